#pragma once
// TSoilHashes: the data model's two soil hashes (on the undeformed mesh and,
// for updated-mesh calculations, on the deformed one), built from the
// elements active at the first position query and kept until the next
// reload clears them.
//
// Table and curve tasks may make the first position query at the same time,
// so the build runs once under a lock; queries after it take no lock.
// ClearSoilHashes must not run while queries are under way (the data model
// clears them at a reload, when nothing reads).

#include <atomic>
#include <memory>
#include <mutex>

#include "results/datamodel/data_model_soil.h"
#include "results/datamodel/soil_hash.h"

namespace vrk::results {

class TSoilHashes {
 public:
  // Budgets of cells: 100 per axis in 2D, 99 per axis in 3D.
  static constexpr int kCells2D = 10000;
  static constexpr int kCells3D = 1000000;

  // "model" must outlive the hashes.
  explicit TSoilHashes(IDataModelSoil& model) : FModel(model) {}

  // Builds both hashes unless the undeformed one exists.
  void BuildSoilHashes();
  // Frees both; the next query builds them again.
  void ClearSoilHashes();
  // Builds the hashes when needed, then looks the position up: in the
  // deformed hash when "useDeformedMesh" and it exists, else in the
  // undeformed hash (with the updated-coordinate test when
  // "useDeformedMesh"). False, with a null element, when none contains it.
  bool FindSoilElementAt(const geometry::TVrkPointRec& pos, model::TSoilElem*& soilElem,
                         const TSoilSelectFunc& selectFunc, bool useDeformedMesh);

  const TSoilHash* SoilHash() const { return FSoilHash.get(); }
  const TSoilHash* DeformedSoilHash() const { return FDeformedSoilHash.get(); }

 private:
  IDataModelSoil& FModel;
  std::unique_ptr<TSoilHash> FSoilHash;
  std::unique_ptr<TSoilHash> FDeformedSoilHash;
  std::mutex FBuildLock;
  std::atomic<bool> FBuilt = false;
};

}  // namespace vrk::results
