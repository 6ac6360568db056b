#pragma once
// The binding of the package's in-house results library ("librodkin.so", C
// interface in rodkin_abi.h): loads it on first use, only by absolute path
// from the program's own library folder, and wraps its three reference-
// counted interfaces in C++ classes that the rest of the program uses.
//
// A failure status of any query raises model::EModelError "<query> failed
// with result code <status>" (model::CheckMeshResult). Answers that index a
// list are checked against that list by the callers that fill it (see
// rodkin_mesh_loader.h). A missing library or entry point raises the
// binding's own ELoadLibrary / EGetProcAddress below (hook of
// delay_load.h): "Could not load librodkin.so." and "Could not load
// CreateMesh from librodkin.so.".
//
// Entry point for the data loaders: TRodkinTools (rodkin_tools.h) creates the
// interfaces; these classes are what it hands out.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "files/project/project_loader.h"
#include "model/mesh/mesh_interface.h"
#include "results/rodkin/delay_load.h"
#include "results/rodkin/rodkin_abi.h"
#include "results/store/in_house_results.h"

namespace vrk::results::rodkin {

// The binding's exceptions, apart from the general ones of delay_load.h so
// that callers can tell a missing results library from another one.
class EDelayedLoadingException : public runtime::EVrkError {
 public:
  using EVrkError::EVrkError;
};
class ELoadLibrary : public EDelayedLoadingException {
 public:
  using EDelayedLoadingException::EDelayedLoadingException;
};
class EGetProcAddress : public EDelayedLoadingException {
 public:
  using EDelayedLoadingException::EDelayedLoadingException;
};

inline constexpr const char* kRodkinLibraryFileName = "librodkin.so";

// The binding's hook: raises the exceptions above for failures of the
// results library and passes everything else to the hook installed before.
// Install remembers that hook; Remove puts it back. Called by the results
// unit.
void InstallRodkinDelayLoadHook();
void RemoveRodkinDelayLoadHook();

// The folder the library is loaded from: the executable's folder unless
// set. "folder" must be absolute (else runtime::ERuntimeError); an empty
// text restores the executable's folder. Interfaces already made keep the
// library they came from.
void SetRodkinLibraryFolder(const std::string& folder);
std::string RodkinLibraryFolder();

class TRodkinLibrary;

class TRodkinProjectInterface : public files::IResultsLibraryProject {
 public:
  // Takes over the reference of "project".
  TRodkinProjectInterface(std::shared_ptr<TRodkinLibrary> library, TRodkinProject* project);
  ~TRodkinProjectInterface() override;
  TRodkinProjectInterface(const TRodkinProjectInterface&) = delete;
  TRodkinProjectInterface& operator=(const TRodkinProjectInterface&) = delete;
  int FirstStep(int phaseIndex) override;
  int LastStep(int phaseIndex) override;
  // The index of the step in the results; negative when it has none.
  std::int64_t ResultIndex(std::int64_t globalStep);

 private:
  std::shared_ptr<TRodkinLibrary> FLibrary;
  TRodkinProject* FProject;
};

class TRodkinMeshInterface : public model::IMesh {
 public:
  TRodkinMeshInterface(std::shared_ptr<TRodkinLibrary> library, TRodkinMesh* mesh);
  ~TRodkinMeshInterface() override;
  TRodkinMeshInterface(const TRodkinMeshInterface&) = delete;
  TRodkinMeshInterface& operator=(const TRodkinMeshInterface&) = delete;

  // model::IMesh: status codes handed back unchecked.
  std::int32_t GetElementCount(std::uint64_t& count) override;
  std::int32_t GetElementMaterialPointCount(std::uint64_t elementIndex, std::uint64_t& count) override;
  std::int32_t GetElementMaterialPointID(std::uint64_t elementIndex, std::uint64_t localIndex,
                                         std::uint64_t& id) override;
  std::int32_t GetClusterMaterialPointCount(std::uint64_t clusterIndex, std::uint64_t& count) override;
  std::int32_t GetClusterIndex(const std::string& clusterName, std::int32_t& index) override;

  // The mesh queries; a failure status raises.
  std::uint64_t ClusterCount();
  std::uint64_t ElementCount();
  std::uint64_t NodeCount();
  std::uint64_t StressPointCount();
  std::uint64_t MaterialPointCount();
  std::uint64_t ClusterElementCount(std::uint64_t cluster);
  std::uint64_t ElementNodeCount(std::uint64_t element);
  std::uint64_t ElementMaterialPointCount(std::uint64_t element);
  std::uint64_t ClusterMaterialPointCount(std::uint64_t cluster);
  std::uint64_t ClusterElement(std::uint64_t cluster, std::uint64_t position);
  std::uint64_t ElementNode(std::uint64_t element, std::uint64_t localNode);
  std::array<double, 3> NodeCoordinates(std::uint64_t node);
  std::array<double, 3> StressPointCoordinates(std::uint64_t element, std::uint64_t localStressPoint);

 private:
  std::shared_ptr<TRodkinLibrary> FLibrary;
  TRodkinMesh* FMesh;
};

class TRodkinResultsInterface : public IResults {
 public:
  TRodkinResultsInterface(std::shared_ptr<TRodkinLibrary> library, TRodkinResults* results);
  ~TRodkinResultsInterface() override;
  TRodkinResultsInterface(const TRodkinResultsInterface&) = delete;
  TRodkinResultsInterface& operator=(const TRodkinResultsInterface&) = delete;

  // IResults: status codes handed back unchecked.
  std::int32_t GetResultCount(std::uint64_t& count) override;
  std::int32_t GetResultName(std::uint64_t index, std::string& name) override;
  std::int32_t GetResultDataSize(std::uint64_t index, std::uint32_t& size) override;
  std::int32_t GetResultLocation(std::uint64_t index, std::string& location) override;
  std::int32_t GetNodeResultContinuity(std::uint64_t index, std::string& continuity) override;
  std::int32_t GetNodeScalar(std::uint64_t result, std::int64_t element, std::int64_t node, double& value) override;
  std::int32_t GetNodeVector(std::uint64_t result, std::int64_t element, std::int64_t node, double* values) override;
  std::int32_t GetNodeTensor(std::uint64_t result, std::int64_t element, std::int64_t node, double* values) override;
  std::int32_t GetStressPointScalar(std::uint64_t result, std::int64_t element, std::int64_t stressPoint,
                                    double& value) override;
  std::int32_t GetStressPointVector(std::uint64_t result, std::int64_t element, std::int64_t stressPoint,
                                    double* values) override;
  std::int32_t GetStressPointTensor(std::uint64_t result, std::int64_t element, std::int64_t stressPoint,
                                    double* values) override;
  std::int32_t GetMaterialPointScalar(std::uint64_t result, std::uint64_t materialPoint, double& value) override;
  std::int32_t GetMaterialPointVector(std::uint64_t result, std::uint64_t materialPoint, double* values) override;
  std::int32_t GetMaterialPointTensor(std::uint64_t result, std::uint64_t materialPoint, double* values) override;
  std::int32_t GetMaterialPointCoordinates(std::uint64_t materialPoint, double& x, double& y, double& z) override;

  // A failure status raises.
  bool ElementIsActive(std::uint64_t element);
  std::string ClusterMaterial(std::uint64_t cluster);
  std::array<double, 14> CalculationInfo(std::uint64_t globalStep);

 private:
  std::shared_ptr<TRodkinLibrary> FLibrary;
  TRodkinResults* FResults;
};

// The loaded library and its entry points. Each call opens the library when
// needed and raises the binding's exceptions when it or the entry point is
// missing; a failure status of the entry point raises model::EModelError.
class TRodkinLibrary : public std::enable_shared_from_this<TRodkinLibrary> {
 public:
  // The library of the current folder (one per folder, kept while used).
  static std::shared_ptr<TRodkinLibrary> Get();

  explicit TRodkinLibrary(const std::string& folder);
  std::unique_ptr<TRodkinProjectInterface> CreateProject(const std::string& fileName, bool is3D);
  std::shared_ptr<TRodkinMeshInterface> CreateMesh(const std::string& fileName, const std::string& phaseName,
                                                   bool is3D);
  std::shared_ptr<TRodkinResultsInterface> CreateResults(const std::string& fileName, const std::string& phaseName,
                                                         std::uint64_t resultIndex, bool is3D);

 private:
  TDelayLoadedLibrary FLibrary;
};

}  // namespace vrk::results::rodkin
