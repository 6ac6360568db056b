/*
 * Works out drawing positions by starting from a stored coordinate, applying the display manager's
 * current scaling, and moving the result for an exploded view. Soil nodes and soil stress points
 * share one explode rule based on their cluster, while structures are shifted by their own
 * location. Displacements and offsets are fetched from the model on each call, and only finished
 * soil node positions are ever kept. Those kept positions depend on the display settings at the
 * time, so caching must be disabled, which empties the map, before a setting changes.
 */
#include "visualization/deformation_helper.h"

#include <cmath>

namespace vrk::visualization {

using geometry::TVrkPointRec;

namespace {

// The structure types asked, in this order, for a displacement at a load's
// position that the soil does not answer.
constexpr model::TStructureType kDisplacementSources[] = {model::fsBeam,
                                                          model::fsPlate,
                                                          model::fsPlate2D,
                                                          model::fsInterface,
                                                          model::fsGeoGrid,
                                                          model::fsEmbeddedPile,
                                                          model::fsVolumePile,
                                                          model::fsNodeToNodeAnchor,
                                                          model::fsAnchorGroutBody,
                                                          model::fsGeoGrid2D,
                                                          model::fsSurfaceDrain,
                                                          model::fsEmbeddedPileRow};

// Chooses who is asked for the connectivity offset: these three types answer from the structure
// itself, while a null structure or another type falls back to the soil node query.
bool CarriesOwnConnectivity(const model::TStructure* structure) {
  if (structure == nullptr) return false;
  const model::TStructureType type = structure->StructureType();
  return type == model::fsBeam || type == model::fsPlate || type == model::fsPlate2D;
}
}  // namespace

TDeformationHelper::TDeformationHelper(const TDisplayManager& displayManager, const IDeformationModel& model)
    : FDisplayManager(displayManager), FModel(model) {}

// Entries already in the map are not dropped here, so each pass has to end with
// DisableSoilElemPositionCaching.
void TDeformationHelper::EnableSoilElemPositionCaching() { FIsCachingEnabled = FModel.PositionQueriesAreExpensive(); }

void TDeformationHelper::DisableSoilElemPositionCaching() {
  FIsCachingEnabled = false;
  FSoilNodePositionCache.clear();
}

TVrkPointRec TDeformationHelper::GetNodePosition(const model::TNode& node, bool useConnectivityOffset,
                                                 const model::TStructure* structure,
                                                 const model::TSoilElem* soilElem) const {
  TVrkPointRec position = node.Coord();
  if (useConnectivityOffset) {
    const TVrkPointRec offset = CarriesOwnConnectivity(structure)
                                    ? FModel.GetStructureNodeContourTypeVector(model::ctCUtot, *structure, node)
                                    : FModel.GetSoilNodeContourTypeVector(model::ctCUtot, soilElem, node);
    // Offset and displacement go through separate scale groups, so enlarging one in the view
    // leaves the other as it is.
    position = (position + FDisplayManager.ScaleInterfaceVector(offset));
  }
  const bool deformedMesh = FDisplayManager.IsDeformedMesh();
  if (deformedMesh) {
    position = (position +
                FDisplayManager.ScaleDeformation(FModel.GetSoilNodeContourTypeVector(model::ctUtot, soilElem, node)));
  }
  // The updated coordinate replaces the position instead of adding to it, so an offset applied
  // above does not carry over into this case.
  if (FDisplayManager.DeformedResultView() && !deformedMesh) position = node.UpdatedCoord();
  return position;
}

// Below 1 each cluster shrinks about its own centre; above 1 it keeps its size and moves away from
// the model centre. Along one axis, with position 14, cluster centre 10 and model centre 4, factor
// 0.5 gives 10 + 4 * 0.5 = 12, and factor 1.5 gives 14 + 6 * 0.5 = 17.
TVrkPointRec TDeformationHelper::Explode(const TVrkPointRec& position, const model::TSoilElem* soilElem) const {
  if (soilElem == nullptr || !FDisplayManager.DoExplode()) return position;
  const double f = FDisplayManager.ExplodeFactor();
  const TVrkPointRec centre = FModel.SoilElemCluster(*soilElem).Centre;
  if (f < 1) return (centre + TVrkPointRec::MultiplyBy((position - centre), f));
  return (position + TVrkPointRec::MultiplyBy((centre - FModel.ModelCentre()), f - 1));
}

TVrkPointRec TDeformationHelper::GetSoilNodePosition(const model::TSoilElem* soilElem, const model::TNode& node,
                                                     bool useConnectivityOffset) {
  if (!FIsCachingEnabled) return Explode(GetNodePosition(node, useConnectivityOffset, nullptr, soilElem), soilElem);
  // A null element gets -1, the default ClusterID. The element itself is not in the key, so
  // elements of one cluster share the position computed for whichever asked first.
  const std::int32_t cluster = soilElem != nullptr ? FModel.SoilElemCluster(*soilElem).ClusterID : -1;
  const auto key = std::make_tuple(node.ID(), useConnectivityOffset, cluster);
  if (const auto found = FSoilNodePositionCache.find(key); found != FSoilNodePositionCache.end()) {
    return found->second;
  }
  const TVrkPointRec position = Explode(GetNodePosition(node, useConnectivityOffset, nullptr, soilElem), soilElem);
  FSoilNodePositionCache.emplace(key, position);
  return position;
}

// Follows the same deformed or updated choice as GetNodePosition, but has no connectivity offset
// and leaves exploding to GetSoilStressPointPosition.
TVrkPointRec TDeformationHelper::GetStressPointPosition(const model::TSoilElem* soilElem,
                                                        const model::TStressPoint& stressPoint) const {
  TVrkPointRec position = stressPoint.Coord();
  const bool deformedMesh = FDisplayManager.IsDeformedMesh();
  if (deformedMesh) {
    position = (position + FDisplayManager.ScaleDeformation(
                               FModel.GetSoilStressPointContourTypeVector(model::ctUtot, soilElem, stressPoint)));
  }
  if (FDisplayManager.DeformedResultView() && !deformedMesh) position = stressPoint.UpdatedCoord();
  return position;
}

TVrkPointRec TDeformationHelper::GetSoilStressPointPosition(const model::TSoilElem* soilElem,
                                                            const model::TStressPoint& stressPoint) const {
  return Explode(GetStressPointPosition(soilElem, stressPoint), soilElem);
}

// NaN means "no answer", so the first source with a number wins and later types are not asked. The
// result is still NaN when all fail, which the caller has to test.
double TDeformationHelper::GetDeformationAtPosition(model::TContourType component, const TVrkPointRec& position) const {
  double value = FModel.GetContourTypeDataAtPosition(component, position);
  for (const model::TStructureType type : kDisplacementSources) {
    if (!std::isnan(value)) break;
    value = FModel.GetStructureContourTypeDataAtPosition(component, type, position);
  }
  return value;
}

TVrkPointRec TDeformationHelper::GetStructureNodePosition(const model::TStructure& structure, const model::TNode& node,
                                                          bool useConnectivityOffset) const {
  TVrkPointRec position;
  const model::TStructureType type = structure.StructureType();
  if (type == model::fsLineLoad || type == model::fsPointLoad) {
    position = FModel.GetStructureNodeContourTypeVector(model::ctXYZ, structure, node);
    if (FDisplayManager.IsDeformedMesh()) {
      // Each component is looked up on its own at the undeformed position, so position must not be
      // changed until all three are known.
      const TVrkPointRec displacement{GetDeformationAtPosition(model::ctUx, position),
                                      GetDeformationAtPosition(model::ctUy, position),
                                      GetDeformationAtPosition(model::ctUz, position)};
      // A load where nothing answers a displacement stays where it was
      // put, instead of vanishing at a NaN position.
      if (std::isfinite(displacement.X) && std::isfinite(displacement.Y) && std::isfinite(displacement.Z)) {
        position = (position + FDisplayManager.ScaleDeformation(displacement));
      }
    }
  } else {
    // The null soil element means that the displacement comes from the soil node query without an
    // element, even for a structure.
    position = GetNodePosition(node, useConnectivityOffset, &structure, nullptr);
  }
  // Only factors above 1 move a structure; shrinking leaves it in place. The whole structure
  // shifts rigidly: with its location at 8, the model centre at 4 and factor 1.5, each node moves
  // by 4 * 0.5 = 2.
  if (FDisplayManager.DoExplode() && FDisplayManager.ExplodeFactor() > 1) {
    position = (position + TVrkPointRec::MultiplyBy((FModel.StructureLocation(structure) - FModel.ModelCentre()),
                                                    FDisplayManager.ExplodeFactor() - 1));
  }
  return position;
}

}  // namespace vrk::visualization
