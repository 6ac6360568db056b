/*
 * Turns structures into value curves grouped by plane, for one loaded step or for a list of steps.
 * The geometry function filters the structures, derives each one's plane, finds or opens the group
 * by rounded key and appends one curve. The factory wraps it in a function that first moves to
 * each step, because the active state and the results are read at whatever step is loaded.
 */
#include "visualization/structure_curve_data.h"

#include <cmath>
#include <map>

#include "geometry/vector_geometry.h"

namespace vrk::visualization {

namespace {

constexpr double kPlaneGrid = 1e-10;

bool IsPileForceInElasticSoilCurve(IStructureResults& results, const model::TStructure& structure,
                                   model::TContourType contourType) {
  // The cheap tests on type and quantity come first, so the results are asked about the soil only
  // for an embedded pile with one of the three forces.
  if (structure.StructureType() != model::fsEmbeddedPile) return false;
  if (contourType != model::ctLinearStructureTskin && contourType != model::ctLinearStructureTlat &&
      contourType != model::ctLinearStructureTlat2)
    return false;
  return results.IsInElasticSoil(structure);
}

}  // namespace

TPlaneKey PlaneKeyOf(const geometry::TVector4d& plane) {
  TPlaneKey key{};
  // With 0.5 the key is 5000000000; 0.50000000003 rounds to the same key, 0.50000000007 to the
  // next one. A component must stay below about 9.2e8 in size, or the quotient no longer fits 64
  // bits.
  for (std::size_t i = 0; i < 4; ++i) key[i] = static_cast<std::int64_t>(std::llround(plane[i] / kPlaneGrid));
  return key;
}

std::vector<TStructureCurveGroup> CreateCrossSectionCurveGeometry(IStructureResults& results,
                                                                  std::span<const model::TStructure* const> structures,
                                                                  const IEntityVisibility* visibility, bool is3D,
                                                                  model::TContourType contourType,
                                                                  std::int32_t smoothingType) {
  std::vector<TStructureCurveGroup> groups;
  std::map<TPlaneKey, std::size_t> byKey;
  for (const model::TStructure* structure : structures) {
    // The first node fixes the plane, so a structure without it cannot be placed in a group.
    if (structure == nullptr || structure->FirstNode() == nullptr) continue;
    if (visibility != nullptr && !visibility->IsVisible(*structure)) continue;
    // A structure not active at the step has no values there.
    if (!structure->Enabled()) continue;
    if (is3D && IsPileForceInElasticSoilCurve(results, *structure, contourType)) continue;
    const geometry::TVrkPointRec& p = structure->FirstNode()->Coord();
    const geometry::TVrkPointRec& n = structure->LocalCoords().Axis3;
    const geometry::TVector4d plane = geometry::PlaneFromPointAndNormal({p.X, p.Y, p.Z}, {n.X, n.Y, n.Z});
    // The index stored for a new key is the size before push_back, which is the place the new
    // group then takes. Indices stay right when the vector grows, where pointers to groups would
    // not.
    const auto [entry, added] = byKey.try_emplace(PlaneKeyOf(plane), groups.size());
    // The group keeps the unrounded plane of its first structure; later ones with the same key
    // only add curves.
    if (added) groups.push_back({plane, {}});
    std::vector<TStructureCurvePoint>& curve = groups[entry->second].Segments.emplace_back();
    for (const model::TNode* node : structure->Nodes()) {
      // A missing node is left out, so a curve can hold fewer points than the structure has node
      // entries.
      if (node == nullptr) continue;
      curve.push_back(
          {node->Coord(), results.GetStructureNodeContourTypeData(contourType, *structure, *node, smoothingType)});
    }
  }
  return groups;
}

TStructureCurveDataFactory CreateLinearStructuresCrossSectionCurveDataFactory(
    IStructureResults& results, std::vector<const model::TStructure*> structures, const IEntityVisibility* visibility,
    bool is3D, std::int32_t smoothingType,
    std::function<void(std::int32_t step, model::TContourType contourType)> changeStep) {
  // The structure list is moved into the returned function, but its pointers, the results and the
  // visibility stay borrowed.
  return [&results, structures = std::move(structures), visibility, is3D, smoothingType,
          changeStep = std::move(changeStep)](const std::vector<std::int32_t>& steps, model::TContourType contourType) {
    std::vector<std::vector<TStructureCurveGroup>> result;
    result.reserve(steps.size());
    for (const std::int32_t step : steps) {
      // Must run before the geometry is taken. Without a callback every step reads the state
      // already loaded. Nothing moves back to the earlier step after the loop.
      if (changeStep) changeStep(step, contourType);
      result.push_back(
          CreateCrossSectionCurveGeometry(results, structures, visibility, is3D, contourType, smoothingType));
    }
    return result;
  };
}

}  // namespace vrk::visualization
