/*
 * Builds the grids on the first position query and answers later queries from them.
 * BuildSoilHashes fills local grids and then publishes them through FBuilt, FindSoilElementAt
 * calls it before every lookup, and ClearSoilHashes resets the state so that the next query
 * rebuilds.
 */
#include "results/datamodel/soil_hashes.h"

#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"

namespace vrk::results {

namespace {

std::unique_ptr<TSoilHash> NewHash(bool is3D, const geometry::TBox& bounds) {
  if (is3D) return std::make_unique<TSoilHash3D>(bounds, TSoilHashes::kCells3D);
  return std::make_unique<TSoilHash2D>(bounds, TSoilHashes::kCells2D);
}

void ElementBox(const model::TSoilElem& element, bool updated, geometry::TBox& box) {
  // The caller reuses one box for all elements, so the previous extent must go first.
  box.Clear();
  for (const model::TNode* node : element.Nodes())
    if (node) box.ExpandToContain(updated ? node->UpdatedCoord() : node->Coord());
}

}  // namespace

void TSoilHashes::BuildSoilHashes() {
  if (FBuilt.load(std::memory_order_acquire)) return;
  std::lock_guard lock(FBuildLock);
  // A thread that waited for the lock finds the grids already made by the one before it.
  if (FSoilHash) return;
  const bool is3D = FModel.Is3D();
  auto soilHash = NewHash(is3D, FModel.GeometryBounds());
  std::unique_ptr<TSoilHash> deformedHash;
  if (FModel.UpdatedMesh()) deformedHash = NewHash(is3D, FModel.DeformedGeometryBounds());
  geometry::TBox box;
  for (model::TSoilElem* element : FModel.SoilElementList()) {
    if (!element || !element->IsActive()) continue;
    ElementBox(*element, false, box);
    soilHash->Add(box, element);
    if (deformedHash) {
      ElementBox(*element, true, box);
      deformedHash->Add(box, element);
    }
  }
  soilHash->Finish();
  if (deformedHash) deformedHash->Finish();
  // The members are set only after both grids are finished, so an exception during the build
  // leaves them unset and a later query tries again.
  FDeformedSoilHash = std::move(deformedHash);
  FSoilHash = std::move(soilHash);
  // Pairs with the acquire load above: a thread that reads true also sees both pointers and the
  // filled cells.
  FBuilt.store(true, std::memory_order_release);
}

void TSoilHashes::ClearSoilHashes() {
  std::lock_guard lock(FBuildLock);
  FBuilt.store(false, std::memory_order_release);
  FSoilHash.reset();
  FDeformedSoilHash.reset();
}

bool TSoilHashes::FindSoilElementAt(const geometry::TVrkPointRec& pos, model::TSoilElem*& soilElem,
                                    const TSoilSelectFunc& selectFunc, bool useDeformedMesh) {
  // Once this returns, FSoilHash is set, so the fallback below needs no null test.
  BuildSoilHashes();
  if (useDeformedMesh && FDeformedSoilHash)
    soilElem = FDeformedSoilHash->GetSoilElemAt(pos, selectFunc, true);
  else
    soilElem = FSoilHash->GetSoilElemAt(pos, selectFunc, useDeformedMesh);
  return soilElem != nullptr;
}

}  // namespace vrk::results
