#pragma once
// The failures of result queries. Every exception that leaves a provider
// chain belongs to the EDataProvider family: a provider that cannot answer
// because the query lacks an entity (the EDataProviderMissingDependency
// branch), any other fault inside a provider (wrapped), or a query that no
// provider answers (EDataProviderResultNotAvailable). Callers that show
// values catch EDataProvider and turn it into "not available".
//
// A family member is created with an empty message; the chain that it leaves
// composes the diagnostic message (the query path, the chain and the query
// context) and stores it with SetMessage, so what() gives the full text.

#include <string>
#include <vector>

#include "runtime/errors.h"

namespace vrk::results {

class EDataProvider : public runtime::EVrkError {
 public:
  explicit EDataProvider(const std::string& message = {}) : EVrkError(message), FMessage(message) {}
  const char* what() const noexcept override { return FMessage.c_str(); }

  const std::string& Message() const { return FMessage; }
  void SetMessage(std::string message) { FMessage = std::move(message); }
  // Extra text appended to the diagnostic message; empty for most members.
  const std::string& ContextInfo() const { return FContextInfo; }
  void SetContextInfo(std::string text) { FContextInfo = std::move(text); }
  // The providers the failing query passed through, innermost first.
  const std::vector<std::string>& QueryPathStackTrace() const { return FQueryPathStackTrace; }
  void AddQueryPathLine(std::string line) { FQueryPathStackTrace.push_back(std::move(line)); }

 private:
  std::string FMessage;
  std::string FContextInfo;
  std::vector<std::string> FQueryPathStackTrace;
};

// Any other exception raised inside a provider. Its context information
// names the wrapped exception's class and message.
class EDataProviderExceptionWrapper : public EDataProvider {
 public:
  EDataProviderExceptionWrapper(const std::string& wrappedClassName, const std::string& wrappedMessage);
};

// No provider of the chain answered the quantity for the entity.
class EDataProviderResultNotAvailable : public EDataProvider {
 public:
  using EDataProvider::EDataProvider;
};

// The query context lacks what a provider needs.
class EDataProviderMissingDependency : public EDataProvider {
 public:
  using EDataProvider::EDataProvider;
};

#define VRK_DATA_PROVIDER_DEPENDENCY_ERROR(NAME)                          \
  class NAME : public EDataProviderMissingDependency {                    \
   public:                                                                \
    using EDataProviderMissingDependency::EDataProviderMissingDependency; \
  };

VRK_DATA_PROVIDER_DEPENDENCY_ERROR(EDataProviderGetResultData)
VRK_DATA_PROVIDER_DEPENDENCY_ERROR(EDataProviderGetSoilElem)
VRK_DATA_PROVIDER_DEPENDENCY_ERROR(EDataProviderGetCluster)
VRK_DATA_PROVIDER_DEPENDENCY_ERROR(EDataProviderGetStructure)
VRK_DATA_PROVIDER_DEPENDENCY_ERROR(EDataProviderGetNode)
VRK_DATA_PROVIDER_DEPENDENCY_ERROR(EDataProviderGetStressPoint)
VRK_DATA_PROVIDER_DEPENDENCY_ERROR(EDataProviderGetForce)
VRK_DATA_PROVIDER_DEPENDENCY_ERROR(EDataProviderGetRootDataProvider)
VRK_DATA_PROVIDER_DEPENDENCY_ERROR(EDataProviderReadVectorData)
VRK_DATA_PROVIDER_DEPENDENCY_ERROR(EDataProviderMaterialMissing)

#undef VRK_DATA_PROVIDER_DEPENDENCY_ERROR

inline EDataProviderExceptionWrapper::EDataProviderExceptionWrapper(const std::string& wrappedClassName,
                                                                    const std::string& wrappedMessage) {
  // No stack-trace provider is installed, so the wrapped trace stays empty.
  SetContextInfo("Wrapped exception class:   " + wrappedClassName + "\nWrapped exception message: " + wrappedMessage +
                 "\n\nWrapped stack-trace:");
}

}  // namespace vrk::results
