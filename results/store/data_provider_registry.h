#pragma once
// TDataProviderRegistry: the eight global provider chains, one per kind of
// entity a result can be asked for, and the choice of chain for an entity.
//
// The provider classes live above the store: each registers a factory under
// its class name (RegisterDataProviderClass) when its unit initialises. The
// registry knows which classes form each chain, in which order; a chain is
// built from the classes registered at that moment, leaving out those not
// registered. The chains are built on first use and again by ReInitialize,
// which also reads the hidden toggle OUTPUT_RODKIN anew: when it is on, the
// in-house library providers head the soil-node, soil-stress-point and
// material-point chains.
//
// The chains answer every result store alike. Queries on them are read-only
// and may run on several threads; ReInitialize and class registration run
// only while no query is in progress, and a caller never keeps a chain
// across them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "results/store/data_provider.h"
#include "results/store/data_query_context.h"

namespace vrk::model {
class TNode;
class TSoilElem;
class TStressPoint;
class TStructure;
}  // namespace vrk::model

namespace vrk::results {

class TResultData;

enum TDataProviderChain : std::uint8_t {
  dpcSoilElement = 0,
  dpcSoilNode = 1,
  dpcSoilStressPoint = 2,
  dpcMaterialPoint = 3,
  dpcStructure = 4,
  dpcStructureNode = 5,
  dpcStructureStressPoint = 6,
  dpcWaterLoadNode = 7,
};
inline constexpr int kDataProviderChainCount = 8;

using TDataProviderFactory = std::function<std::unique_ptr<TDataProvider>(TRootDataProvider*)>;

// Registers (or replaces) the factory of a provider class under its name
// ("TAtomicSoilDataProvider") and drops the built chains, so that the next
// query builds them with it. "factory" must create the provider with the
// root it is given.
void RegisterDataProviderClass(const std::string& className, TDataProviderFactory factory);
// Removes every registered class and the built chains (for tests).
void UnregisterAllDataProviderClasses();

// Registers provider class P under "className".
template <class P>
void RegisterDataProviderClass(const std::string& className) {
  RegisterDataProviderClass(
      className, [](TRootDataProvider* root) -> std::unique_ptr<TDataProvider> { return std::make_unique<P>(root); });
}

class TDataProviderRegistry {
 public:
  // The chain of the entity kind; the result store and entities only pick
  // the overload, except that a structure node of a distributed water load
  // gets the water-load chain. The chain stays the registry's.
  static TRootDataProvider& GetDataProviderFor(TResultData* resultData, model::TSoilElem* soilElem);
  static TRootDataProvider& GetDataProviderFor(TResultData* resultData, model::TSoilElem* soilElem, model::TNode* node);
  static TRootDataProvider& GetDataProviderFor(TResultData* resultData, model::TSoilElem* soilElem,
                                               model::TStressPoint* stressPoint);
  static TRootDataProvider& GetDataProviderFor(TResultData* resultData, TMaterialPoint materialPoint);
  static TRootDataProvider& GetDataProviderFor(TResultData* resultData, model::TStructure* structure);
  static TRootDataProvider& GetDataProviderFor(TResultData* resultData, model::TStructure* structure,
                                               model::TNode* node);
  static TRootDataProvider& GetDataProviderFor(TResultData* resultData, model::TStructure* structure,
                                               model::TStressPoint* stressPoint);
  static TRootDataProvider& Chain(TDataProviderChain chain);

  // Frees every chain with its providers and builds them again.
  static void ReInitialize();
  // Frees the chains (unit finalisation); the next query builds them.
  static void Finalize();

  // The provider classes of a chain in order, with OUTPUT_RODKIN as given,
  // whether or not they are registered.
  static std::vector<std::string> ChainClassNames(TDataProviderChain chain, bool rodkin);
};

}  // namespace vrk::results
