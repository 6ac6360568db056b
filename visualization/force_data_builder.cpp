/*
 * Cuts the visible, active soil free from the mesh and fills a TForceData with its weight,
 * boundary sides, structure forces, water forces and soil stress forces, with one builder for 2D
 * and one for 3D. Both Build methods clear the target first and then run their steps in a fixed
 * order, because each step reads what earlier ones left in the builder's members or in the
 * TForceData. Negative pore pressure means wet in both builders. In 2D the sides are linked
 * through Next, and nodal forces are merged at corners and summed along these links, while 3D adds
 * up its sides directly. In an axisymmetric 2D model, sizes are multiplied by X, so weights and
 * forces hold per radian.
 */
#include "visualization/force_data_builder.h"

#include <algorithm>
#include <cmath>

#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/soil_element.h"
#include "model/structures/structure.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines.h"

namespace vrk::visualization {

namespace {

// The loops over the sides of an element step from the first code to the last, so the side
// enumerators must stay consecutive. The 3D loops begin at the same first code and end at
// kLastSide3D.
constexpr int kFirstSide2D = model::esSoil_TSide_1;
constexpr int kLastSide2D = model::esSoil_TSide_3;
constexpr int kLastSide3D = model::esSoil_TSide_4;
// Side normals of one plane differ by at most this distance.
constexpr double kEqualNormals = 0.001;

using model::TStructureForces;

TVrkPointRec UnitVector(const TVrkPointRec& v) { return v.Normalized(); }

// Result record "index" of a structure; a zero record where the structure
// has none.
const TStructureForces& ForceRecord(const model::TStructure& structure, int index) {
  // Static because the function returns a reference: the zero record has to outlive the call.
  static const TStructureForces kNone;
  const model::TStructureForcesList& forces = structure.Forces();
  // Callers that ask for the last record as Count() - 1 pass -1 for an empty list, so the lower
  // bound is needed as well as the upper one.
  if (index < 0 || index >= forces.Count()) return kNone;
  return forces[index];
}

// Compares unit normals, so 0.001 is an angle of about 0.06 degrees, while a side and its reversed
// copy lie a distance of 2 apart. Callers can therefore take a failed test as the sign that a side
// runs the wrong way and has to be reversed.
bool SameNormal(const TSFSide& a, const TSFSide& b) {
  return TVrkPointRec::Distance(a.Normal(), b.Normal()) <= kEqualNormals;
}

// The point where the linear pressure between i and j is 0; P(i) when the
// pressures are equal within "tolerance".
TVrkPointRec ZeroPressurePoint(const TVrkPointRec& pi, const TVrkPointRec& pj, double vi, double vj, double tolerance) {
  // Guards the division below: equal pressures have no single zero point.
  if (std::abs(vi - vj) <= tolerance) return pi;
  // t is the fraction of the way from i to j. With vi = -10 and vj = 30, t = 10 / 40 = 0.25, so
  // the zero point lies a quarter of the way from i.
  const double t = (0 - vi) / (vj - vi);
  return (1 - t) * pi + t * pj;
}

// Takes the nodes in the order of the element's side table, which fixes the direction of the side
// and with it the normal. SetNodes fills the outside nodes too, so both sets are equal until a
// caller sets others. The side must have been made with SideNodeCount for the same code, or the
// indices run past the table.
void FillNodesFromShape(TSFSide& side, const model::TSoilElem& soilElem, int sideCode) {
  const model::TShapeData& shape = soilElem.GetSideShapeData(static_cast<model::TModelComponentType>(sideCode));
  for (int j = 0; j < side.NodeCount(); ++j)
    side.SetNodes(j, soilElem.Nodes()[static_cast<std::size_t>(shape.GetNodeIndices(j))]);
}

int SideNodeCount(const model::TSoilElem& soilElem, int sideCode) {
  return soilElem.GetSideShapeData(static_cast<model::TModelComponentType>(sideCode)).NrNodeIndices();
}

// Whether every soil element and structure of the model has all its
// nodes: the builders take each node of what they sum as set (the loaders
// refuse a model with a node reference that names no node).
bool ForceModelNodesSet(IForceModel& model) {
  for (const model::TSoilElem* e : model.SoilElements()) {
    // An empty slot in the list is not an unset node. The loops over soil elements in both
    // builders skip such slots as well.
    if (e == nullptr) continue;
    for (const model::TNode* node : e->Nodes())
      if (node == nullptr) return false;
  }
  for (const model::TStructure* s : model.StructureList()) {
    if (s == nullptr) continue;
    for (const model::TNode* node : s->Nodes())
      if (node == nullptr) return false;
  }
  return true;
}

}  // namespace

TSideTraction ResolveTraction2D(double sigxx, double sigyy, double sigxy, const TVrkPointRec& n) {
  const double nx = n.X, ny = n.Y;
  return {sigxx * nx * nx + sigyy * ny * ny + 2 * sigxy * nx * ny,
          nx * ny * (sigxx - sigyy) - sigxy * (nx * nx - ny * ny)};
}

// Area of the part of the triangle where the linearly interpolated pressure is negative. The
// corners are ranked by pressure, and the zero line then cuts off either the wettest corner or the
// driest one, so one small triangle is enough to find the answer.
double GetWetTriangleArea(const std::array<TVrkPointRec, 3>& points, const std::array<double, 3>& pressures) {
  constexpr double kTol = 1e-12;
  // Differences up to the tolerance count as equal, so rounding noise in equal pressures does not
  // change the ranking.
  const auto greater = [&pressures](int a, int b) { return pressures[a] - pressures[b] > kTol; };
  int lo = 0, mid = 1, hi = 2;
  const auto order = [&](int low, int a, int b) {
    lo = low;
    hi = greater(a, b) ? a : b;
    mid = greater(a, b) ? b : a;
  };
  // Finds the lowest corner first; order() then ranks the other two. If corner 0 is above 1 or 2,
  // the lower of 1 and 2 must be the lowest of all, so a single further comparison settles it.
  if (!greater(0, 1) && !greater(0, 2))
    order(0, 1, 2);
  else if (!greater(1, 2))
    order(1, 0, 2);
  else
    order(2, 0, 1);
  const auto p = [&pressures](int k) { return pressures[k]; };
  const auto z = [&](int i, int j) { return ZeroPressurePoint(points[i], points[j], p(i), p(j), kTol); };
  const double area = TVrkPointRec::TriArea(points[0], points[1], points[2]);
  // The lowest pressure is positive, so the triangle is dry throughout. The opposite test on the
  // highest pressure follows and returns the full area.
  if (p(lo) > kTol) return 0;
  if (p(hi) < -kTol) return area;
  // Pressures that are zero at all corners count as dry, in line with ClassifyWetness.
  if (std::abs(p(hi)) <= kTol && std::abs(p(lo)) <= kTol) return 0;
  // Only the lowest corner is wet, and the zero line cuts both edges that leave it. Pressures -10,
  // 10, 10 cut these edges in the middle, which leaves a quarter of the area wet.
  if (p(mid) > kTol) return TVrkPointRec::TriArea(z(lo, hi), z(lo, mid), points[lo]);
  // Only the highest corner is dry, so its triangle is taken off the whole. Pressures -10, -10, 10
  // give three quarters of the area. A middle corner at zero also fits here: its cut point is then
  // the corner itself.
  return area - TVrkPointRec::TriArea(z(lo, hi), z(mid, hi), points[hi]);
}

// The counterpart of GetWetTriangleArea for a tetrahedron with linear pressure. The number of wet
// corners decides the shape of the wet part: a corner tetrahedron, a wedge, or the whole less a
// corner tetrahedron. The comparisons are exact, without a tolerance.
double GetWetTetraVolume(const std::array<TVrkPointRec, 4>& points, const std::array<double, 4>& pressures) {
  std::array<int, 4> order{0, 1, 2, 3};
  // Sorting indices instead of values keeps points and pressures paired. The stable sort leaves
  // corners of equal pressure in their given order.
  std::stable_sort(order.begin(), order.end(), [&pressures](int a, int b) { return pressures[a] < pressures[b]; });
  const int lo = order[0], second = order[1], third = order[2], hi = order[3];
  const auto p = [&pressures](int k) { return pressures[k]; };
  const auto z = [&](int i, int j) {
    // Equal pressures would divide by zero below; the first point stands in for the cut.
    if (p(i) == p(j)) return points[i];
    const double t = -p(i) / (p(j) - p(i));
    return (1 - t) * points[i] + t * points[j];
  };
  const auto& pt = points;
  const double volume = TVrkPointRec::Volume(pt[0], pt[1], pt[2], pt[3]);
  if (p(lo) > 0) return 0;
  if (p(hi) < 0) return volume;
  if (p(lo) == 0 && p(hi) == 0) return 0;
  // One wet corner. Pressures -1, 1, 1, 1 cut its three edges halfway, so the wet part is 1/2 *
  // 1/2 * 1/2 = 1/8 of the volume.
  if (p(second) >= 0) return TVrkPointRec::Volume(z(lo, second), z(lo, third), z(lo, hi), pt[lo]);
  // Two wet corners: the zero plane cuts the four edges between the wet and the dry pair, and the
  // wet part is a wedge along the edge from lo to second, added up from tetrahedra. Pressures -1,
  // -1, 1, 1 give half the volume.
  if (p(third) >= 0)
    return TVrkPointRec::Volume(z(lo, third), z(lo, hi), z(second, third), pt[lo]) +
           TVrkPointRec::Volume(z(second, third), z(lo, hi), pt[second], pt[lo]) +
           TVrkPointRec::Volume(z(second, hi), z(lo, hi), pt[second], pt[lo]) +
           TVrkPointRec::Volume(z(lo, hi), z(second, third), z(second, hi), pt[second]);
  // Three wet corners: the dry tetrahedron at the highest corner is taken off. Pressures -1, -1,
  // -1, 1 leave 7/8 wet. With the highest pressure at exactly 0 the cut points fall on that corner
  // and nothing is taken off.
  return volume - TVrkPointRec::Volume(z(lo, hi), z(second, hi), z(third, hi), pt[hi]);
}

// =====================================================================
// 2D
// =====================================================================

TForceDataBuilder::TForceDataBuilder(IForceModel& model) : FModel(model), FIsAxiSymetric(model.IsAxisymmetric()) {}

bool TForceDataBuilder::IsVisible(const model::TSoilElem& soilElem) const { return FVisibility->IsVisible(soilElem); }

bool TForceDataBuilder::IsVisible(const model::TStructure& structure) const {
  return FVisibility->IsVisible(structure);
}

bool TForceDataBuilder::IsBodyElement(const model::TSoilElem& soilElem) const {
  // This test decides which soil belongs to the body. BuildGravity, FillSelectedNodes and
  // BuildSoilSides all use it, so that weight, loads and boundary describe the same piece of soil.
  return !soilElem.IsFiltered() && soilElem.IsActive() && IsVisible(soilElem);
}

bool TForceDataBuilder::IsSelected(const model::TNode* node) const {
  // Goes by node ID against the set made in FillSelectedNodes, so it answers false for every node
  // until that step has run.
  return node != nullptr && FSelectedNodes.contains(node->ID());
}

model::TContourType TForceDataBuilder::PorePressureContourType() const {
  // This pressure only splits elements into wet and dry for the weight. The water forces on the
  // sides read ctPActive in either case.
  return FModel.IsFullyCoupled() ? model::ctPActive : model::ctPSteadyWithSuction;
}

// Serves as the radius in an axisymmetric model. A null node yields 0 and thereby removes the
// contribution it would scale.
double TForceDataBuilder::NodeX(const model::TNode* node) const { return node == nullptr ? 0 : node->Coord().X; }

// FillSelectedNodes must come before BuildStructureInformation, which picks loads by those nodes
// and also clears the list that the two Add steps append to. BuildSoilSides clears the side
// structure, so BuildStructureSides has to follow it. BuildTopology needs all sides, and the last
// two steps need its links and straight parts.
void TForceDataBuilder::Build(TForceData& forceData, const IEntityVisibility& visibility) {
  FForceData = &forceData;
  FVisibility = &visibility;
  // Clearing before the node check makes an early return leave an empty model instead of the
  // content of the previous build.
  FForceData->Clear();
  // A model with an unset node has no forces to show, not a crash.
  if (!ForceModelNodesSet(FModel)) return;
  BuildGravity();
  FillSelectedNodes();
  BuildStructureInformation();
  BuildSoilSides();
  BuildStructureSides();
  AddConnectedStructureForces();
  AddFixityForces();
  BuildTopology();
  BuildWaterPressures();
  BuildSoilStresses();
}

// ---- weight ----

int TForceDataBuilder::ClassifyWetness(const model::TSoilElem& soilElem) {
  // The limits start beyond any real pressure, so the first node replaces both.
  double smallest = 1e100, largest = -1e100;
  const model::TContourType contourType = PorePressureContourType();
  for (const model::TNode* node : soilElem.Nodes()) {
    const double p = FModel.GetSoilNodeContourTypeData(contourType, soilElem, *node);
    smallest = std::min(smallest, p);
    largest = std::max(largest, p);
  }
  // The codes are 1 for wet at every node, 2 for mixed and 0 for dry. Pressures within 1e-12 of
  // zero count as dry, so an element with zero pressure everywhere gets 0.
  if (largest < -1e-12) return 1;
  if (smallest < -1e-12) return 2;
  return 0;
}

// Only a mixed element has to be cut. Its shape data divides it into small triangles between
// neighbouring nodes, and each is cut on its own, so the pressures at the nodes between the
// corners count too.
TForceDataBuilder::TWetDry TForceDataBuilder::SplitWetDryArea(const model::TSoilElem& soilElem) {
  TWetDry result;
  const double area = soilElem.Det() / 2;
  switch (ClassifyWetness(soilElem)) {
    case 0: result.Dry = area; break;
    case 1: result.Wet = area; break;
    default: {
      const model::TShapeData& shape = soilElem.ShapeData();
      const model::TContourType contourType = PorePressureContourType();
      for (int f = 0; f < shape.NrFaces(); ++f) {
        std::array<TVrkPointRec, 3> points;
        std::array<double, 3> pressures;
        for (int k = 0; k < 3; ++k) {
          const model::TNode* node = soilElem.Nodes()[static_cast<std::size_t>(shape.GetFaceNode(f, k))];
          points[k] = node->Coord();
          pressures[k] = FModel.GetSoilNodeContourTypeData(contourType, soilElem, *node);
        }
        result.Wet += GetWetTriangleArea(points, pressures);
      }
      // Dry is the remainder rather than a second sum, so the two parts add up to the element area
      // whatever the rounding in the cuts.
      result.Dry = area - result.Wet;
    }
  }
  // Turns the areas into volumes per radian by the mean X of all nodes of the element; there is no
  // factor 2 pi. The test for nodes protects the division.
  if (FIsAxiSymetric && !soilElem.Nodes().empty()) {
    double sumX = 0;
    for (const model::TNode* node : soilElem.Nodes()) sumX += NodeX(node);
    const double meanX = sumX / static_cast<double>(soilElem.Nodes().size());
    result.Wet *= meanX;
    result.Dry *= meanX;
  }
  return result;
}

// Adds up weights and weight times centre for soil and plates, and divides at the end to get the
// centre of gravity. An element with 2 wet and 1 dry units of area, at 20 and 17, weighs 2 * 20 +
// 1 * 17 = 57.
void TForceDataBuilder::BuildGravity() {
  double sum = 0;
  TVrkPointRec p;
  for (model::TSoilElem* e : FModel.SoilElements()) {
    if (e == nullptr || !IsBodyElement(*e)) continue;
    const TSoilUnitWeights gamma = FModel.SoilUnitWeights(*e);
    const TWetDry parts = SplitWetDryArea(*e);
    const double w = parts.Wet * gamma.GammaSat + parts.Dry * gamma.GammaUnsat;
    if (std::abs(w) <= 1e-12) continue;
    sum += w;
    const auto& nodes = e->Nodes();
    // The first three nodes are the corners, and their mean is the centroid of the triangle. The
    // mid nodes are left out.
    p = p + (w / 3) * (nodes[0]->Coord() + nodes[1]->Coord() + nodes[2]->Coord());
  }
  // Plates have no area in the 2D mesh, so their weight is the length along the nodes times a
  // weight per unit of length.
  for (model::TStructure* plate : FModel.StructureList()) {
    if (plate->StructureType() != model::fsPlate2D || !plate->Enabled() || !IsVisible(*plate)) continue;
    double length = 0;
    for (int i = 0; i + 1 < plate->NodeCount(); ++i)
      length += TVrkPointRec::Distance(plate->GetNode(i)->Coord(), plate->GetNode(i + 1)->Coord());
    if (std::abs(length) <= 1e-12) continue;
    double w = length * FModel.StructureWeights(*plate).Weight;
    // For a plate the radius is the X of its middle node, where soil elements use the mean of all
    // nodes.
    if (FIsAxiSymetric) w *= NodeX(plate->GetNode(plate->NodeCount() / 2));
    TVrkPointRec mean;
    for (const model::TNode* node : plate->Nodes()) mean = mean + node->Coord();
    sum += w;
    p = p + (w / plate->NodeCount()) * mean;
  }
  FForceData->SetWeight(sum);
  // Without weight there is nothing to divide by; for an empty body p is then still the origin.
  if (sum > 1e-10) p = (1 / sum) * p;
  FForceData->SetGravityPoint(p);
  FForceData->SetGravityForce({0, -sum, 0});
}

// ---- nodes and structure forces ----

void TForceDataBuilder::FillSelectedNodes() {
  // The builder can be used for several builds, and IDs left from an earlier view would select
  // loads outside the present body.
  FSelectedNodes.clear();
  for (model::TSoilElem* e : FModel.SoilElements())
    if (e != nullptr && IsBodyElement(*e))
      for (const model::TNode* node : e->Nodes()) FSelectedNodes.insert(node->ID());
  // Visible plates and geogrids count as part of the body, so a load on a plate is kept even where
  // no visible soil touches it.
  for (model::TStructure* s : FModel.StructureList())
    if ((s->StructureType() == model::fsPlate2D || s->StructureType() == model::fsGeoGrid2D) && s->Enabled() &&
        IsVisible(*s))
      for (const model::TNode* node : s->Nodes()) FSelectedNodes.insert(node->ID());
}

// Collects the loads and anchors that act on selected nodes. Point loads and anchors become single
// forces straight away; line loads and prescribed displacements are only listed, then grouped and
// replaced by equivalent forces at the end.
void TForceDataBuilder::BuildStructureInformation() {
  TStructureInformation& info = FForceData->StructureInformation();
  info.Clear();
  // Scales a force at a node by its X in an axisymmetric model, the same factor the side forces
  // get, so that they can be compared and added.
  const auto axi = [this](const TVrkPointRec& force, const model::TNode* node) {
    return FIsAxiSymetric ? NodeX(node) * force : force;
  };
  for (model::TStructure* s : FModel.GetStructureTypeList(model::fsPointLoad)) {
    if (!s->Enabled() || !IsSelected(s->FirstNode())) continue;
    // The reference is good only until the next emplace_back, which may move the vector's content.
    // It is therefore filled in at once and not kept.
    TStructuresForce& force = info.StructuresForces.emplace_back(s);
    force.Location = s->FirstNode()->Coord();
    force.Force = axi(ForceRecord(*s, 0).GetResultVector(TStructureForces::rtvLoad), s->FirstNode());
  }
  // The middle node decides. A load that merely touches the body with one end is left out, since
  // its middle node is not selected.
  for (model::TStructureType type : {model::fsLineLoad, model::fsPrediscDispl})
    for (model::TStructure* s : FModel.GetStructureTypeList(type))
      if (s->Enabled() && s->NodeCount() > 0 && IsSelected(s->GetNode(s->NodeCount() / 2)))
        info.LoadStructures.push_back(s);
  for (model::TStructure* s : FModel.GetStructureTypeList(model::fsFixedAnchor)) {
    if (!s->Enabled() || !IsSelected(s->FirstNode())) continue;
    const double n = ForceRecord(*s, 0).GetResult(TStructureForces::rtN);
    // A structure of this type that is not a TStructureFixedAnchor object gets angle 0, so its
    // force lies along X. Angle goes into cos and sin as it is and must be in radians.
    const auto* anchor = dynamic_cast<const model::TStructureFixedAnchor*>(s);
    const double angle = anchor == nullptr ? 0 : anchor->Angle();
    TStructuresForce& force = info.StructuresForces.emplace_back(s);
    force.Location = s->FirstNode()->Coord();
    force.Force = axi({std::cos(angle) * n, std::sin(angle) * n, 0}, s->FirstNode());
  }
  for (model::TStructure* s : FModel.GetStructureTypeList(model::fsNodeToNodeAnchor)) {
    // Each end inside the body gets its own force along the anchor towards the other end, so a
    // positive N pulls the node inwards along the anchor. With both ends selected and no
    // axisymmetry, the two forces are opposite and cancel in the sum.
    if (!s->Enabled() || s->NodeCount() < 2) continue;
    const double n = ForceRecord(*s, 0).GetResult(TStructureForces::rtN);
    const model::TNode* p0 = s->FirstNode();
    const model::TNode* p1 = s->GetNode(1);
    if (IsSelected(p0)) {
      TStructuresForce& force = info.StructuresForces.emplace_back(s);
      force.Location = p0->Coord();
      force.Force = axi(n * UnitVector(p1->Coord() - p0->Coord()), p0);
    }
    if (IsSelected(p1)) {
      TStructuresForce& force = info.StructuresForces.emplace_back(s);
      force.Location = p1->Coord();
      force.Force = axi(n * UnitVector(p0->Coord() - p1->Coord()), p1);
    }
  }
  // Grouping reads LoadStructures and the equivalent forces read the groups, so these two calls
  // have to stay last and in this order.
  info.BuildStraightSides();
  BuildEquivalentLoadForces();
}

// Replaces each group by one force at one point. Every nodal load is split along the line
// direction and its normal and multiplied by its tributary length; the normal parts give both a
// sum and a moment, and their quotient is the position.
void TForceDataBuilder::BuildEquivalentLoadForces() {
  for (TEQStructureSideList& group : FForceData->StructureInformation().EQStructureSideListList) {
    // The first structure sets the line for the whole group, so a group must hold at least one
    // structure, and the positions are exact only where the others lie on the same line.
    const model::TStructure& first = *group.Structures.front();
    const TVrkPointRec start = first.FirstNode()->Coord();
    const TVrkPointRec dir = UnitVector(first.LastNode()->Coord() - start);
    const TVrkPointRec nrm{dir.Y, -dir.X, 0};
    // Distance has no sign, so positions are measured from a point far behind the start, where
    // every node of the line lies ahead. With MeshDiag 10 the reference is 20 back: loads 10 at 0
    // and 30 at 2 give (10 * 20 + 30 * 22) / 40 = 21.5, which is 1.5 past the start.
    const TVrkPointRec ref = start - (2 * FModel.MeshDiag()) * dir;
    double normal = 0, tangent = 0, moment = 0;
    // Where a group without a normal load acts: the middle of its loaded
    // length.
    double length = 0, lengthMoment = 0;
    for (const model::TStructure* s : group.Structures)
      for (int k = 0; k < s->NodeCount(); ++k) {
        const TVrkPointRec q = ForceRecord(*s, k).GetResultVector(TStructureForces::rtvLoad);
        TVrkPointRec qn = TVrkPointRec::Dot(nrm, q) * nrm;
        TVrkPointRec qt = q - qn;
        double ell = TEQStructureSideList::SideLength(*s, k);
        // Changes the length into an area per radian, so nodes farther from the axis weigh more in
        // the force and in its position.
        if (FIsAxiSymetric) ell *= TEQStructureSideList::SideAvgX(*s, k);
        qn = ell * qn;
        qt = ell * qt;
        const double distance = TVrkPointRec::Distance(ref, s->GetNode(k)->Coord());
        length += ell;
        lengthMoment += ell * distance;
        // The vector lengths are unsigned; the dot product restores the sign, so opposite loads in
        // one group reduce the sum.
        if (TVrkPointRec::Dot(qt, dir) > 1e-12)
          tangent += qt.GetVectorLength();
        else
          tangent -= qt.GetVectorLength();
        if (TVrkPointRec::Dot(qn, nrm) > 1e-12) {
          normal += qn.GetVectorLength();
          moment += qn.GetVectorLength() * distance;
        } else {
          normal -= qn.GetVectorLength();
          moment -= qn.GetVectorLength() * distance;
        }
      }
    // Moment over force has no meaning when the normal loads cancel or are absent, as for a purely
    // tangential load. The middle of the loaded length is used then, or the start if that length
    // is zero.
    if (std::abs(normal) > 1e-10)
      group.EQForceLocation = ref + (moment / normal) * dir;
    else
      group.EQForceLocation = length > 0 ? ref + (lengthMoment / length) * dir : start;
    group.EQForce = normal * nrm + tangent * dir;
  }
}

// ---- sides ----

std::unique_ptr<TSFSide> TForceDataBuilder::CreateSoilSide(model::TSoilElem& soilElem, int sideCode) const {
  auto side = std::make_unique<TSFSide>(SideNodeCount(soilElem, sideCode));
  FillNodesFromShape(*side, soilElem, sideCode);
  side->SetInsideSoil(&soilElem);
  // The side code is kept because SetCircleSides needs it, together with the element, to find the
  // structure on this side.
  side->SetInsideSide(static_cast<std::uint8_t>(sideCode));
  return side;
}

// Follows the structure's own node order, which need not match the adjacent soil. Callers compare
// normals and reverse the side where its direction matters. The inside soil stays null.
std::unique_ptr<TSFSide> TForceDataBuilder::CreateStructureSide(const model::TStructure& structure) const {
  auto side = std::make_unique<TSFSide>(structure.NodeCount());
  for (int i = 0; i < structure.NodeCount(); ++i) side->SetNodes(i, structure.GetNode(i));
  return side;
}

// BuildSoilSides leaves such sides out because BuildStructureSides makes the sides along visible
// structures; without this check they would be in the boundary twice.
bool TForceDataBuilder::IsSideOnSelectedStructure(const model::TSoilElem& soilElem, int sideCode) const {
  const model::TStructure* s = FModel.SoilStructureLink().GetLinkedNonInterface(&soilElem, sideCode);
  return s != nullptr && s->Enabled() && IsVisible(*s);
}

// Looks at each side of each body element and keeps those where the body ends. What lies across
// decides where the forces come from later: a hidden or inactive neighbour, an interface, or
// nothing at the edge of the model.
void TForceDataBuilder::BuildSoilSides() {
  TSFSideStructure& structure = FForceData->SideStructure();
  structure.Clear();
  const model::TSoilStructureLink& link = FModel.SoilStructureLink();
  for (model::TSoilElem* e : FModel.SoilElements()) {
    if (e == nullptr || !IsBodyElement(*e)) continue;
    for (int c = kFirstSide2D; c <= kLastSide2D; ++c) {
      if (IsSideOnSelectedStructure(*e, c)) continue;
      model::TSoilElem* a = e->GetAdjacentElement(static_cast<model::TModelComponentType>(c));
      if (a != nullptr) {
        // Visible, active soil on both sides makes this an inner edge, and the forces across it
        // cancel.
        if (a->IsActive() && IsVisible(*a)) continue;
        std::unique_ptr<TSFSide> s = CreateSoilSide(*e, c);
        s->SetOutSideSoil(a);
        s->SetOutSideType(model::fsSoil);
        structure.SideList().AddSide(std::move(s));
        continue;
      }
      // No direct neighbour can also mean that a structure or interface separates the elements.
      // The link finds the element across it and that element's own side code.
      model::TSoilElem* o = nullptr;
      int co = 0;
      link.GetSoilOtherSide(e, c, o, co);
      if (o != nullptr && o->IsActive() && IsVisible(*o)) continue;
      // The outer edge of the model: the side keeps outside type fsNone, and its forces come from
      // water loads or, on a fixed side, from the inside soil.
      if (o == nullptr) {
        structure.SideList().AddSide(CreateSoilSide(*e, c));
        continue;
      }
      if (model::TStructureInterface* i = link.GetLinkedInterface(e, c)) {
        std::unique_ptr<TSFSide> s = CreateStructureSide(*i);
        s->SetOutSideType(model::fsInterface);
        s->SetOutSideStructure(i);
        s->SetInsideSoil(e);
        s->SetInsideSide(static_cast<std::uint8_t>(c));
        // The interface may be numbered against the element side. Reversing gives the boundary one
        // direction, which the links and the sign of the normal rely on.
        if (!SameNormal(*s, *CreateSoilSide(*e, c))) s->Reverse();
        structure.SideList().AddSide(std::move(s));
        continue;
      }
      std::unique_ptr<TSFSide> s = CreateSoilSide(*e, c);
      s->SetOutSideSoil(o);
      s->SetOutSideType(model::fsSoil);
      // The neighbour runs along the common side the other way.
      const model::TShapeData& shape = o->GetSideShapeData(static_cast<model::TModelComponentType>(co));
      // Node j of the neighbour's side lies opposite node n - 1 - j of this one: of three nodes, 0
      // pairs with 2, 1 with 1 and 2 with 0. The minimum keeps the index in range if the counts
      // differ.
      const int n = std::min(shape.NrNodeIndices(), s->NodeCount());
      for (int j = 0; j < n; ++j)
        s->SetOutSideNodes(n - 1 - j, o->Nodes()[static_cast<std::size_t>(shape.GetNodeIndices(j))]);
      structure.SideList().AddSide(std::move(s));
    }
  }
  SetCircleSides();
}

// Runs at the end of BuildSoilSides and so sees only sides of soil elements; BuildStructureSides
// marks its own. A structure found here is hidden or disabled, because sides on a visible, enabled
// one were not created.
void TForceDataBuilder::SetCircleSides() {
  const model::TSoilStructureLink& link = FModel.SoilStructureLink();
  for (TSFSide* side : FForceData->SideStructure().SideList()) {
    if (side->InsideSoil() == nullptr || side->InsideSide() == 0) continue;
    const model::TStructure* s = link.GetLinkedNonInterface(side->InsideSoil(), side->InsideSide());
    if (s != nullptr && s->LocalCoords().IsCircle) {
      side->SetIsCircle(true);
      side->SetCircleCenter(s->LocalCoords().Location);
    }
  }
}

void TForceDataBuilder::BuildStructureSides() {
  TSFSideList& sides = FForceData->SideStructure().SideList();
  const model::TSoilStructureLink& link = FModel.SoilStructureLink();
  for (model::TStructure* p : FModel.StructureList()) {
    const model::TStructureType type = p->StructureType();
    if ((type != model::fsPlate2D && type != model::fsGeoGrid2D && type != model::fsEmbeddedPileRow) || !p->Enabled() ||
        !IsVisible(*p))
      continue;
    model::TSoilElem *a = nullptr, *b = nullptr;
    int ca = 0, cb = 0;
    link.GetLinkedSoil(p, a, b, ca, cb);
    const auto present = [this](model::TSoilElem*& x) {
      if (x != nullptr && !(IsVisible(*x) && x->IsActive())) x = nullptr;
    };
    present(a);
    present(b);
    // Adds either the side it is given or, for null, a new one along the structure's own nodes.
    // The circle data are set in this one place, so both kinds of side get them. The returned
    // reference stays valid because the list holds pointers to the sides.
    const auto addStructureSide = [&](std::unique_ptr<TSFSide> side) -> TSFSide& {
      if (!side) {
        side = CreateStructureSide(*p);
        side->SetOutSideType(model::fsNone);
      }
      if (p->LocalCoords().IsCircle) {
        side->SetIsCircle(true);
        side->SetCircleCenter(p->LocalCoords().Location);
      }
      return sides.AddSide(std::move(side));
    };
    const auto addSoilFaceSide = [&](model::TSoilElem& x, int c) {
      TSFSide& side = addStructureSide(CreateSoilSide(x, c));
      side.SetOutSideSoil(&x);
      side.SetOutSideType(model::fsSoil);
      side.Reverse();
    };
    const auto hasSameNormal = [&](const TSFSide& side, model::TSoilElem& x, int c) {
      return SameNormal(side, *CreateSoilSide(x, c));
    };
    // Without soil on either side the structure gets two sides over the same nodes. The second is
    // reversed, so their normals are opposite.
    if (a == nullptr && b == nullptr) {
      addStructureSide(nullptr);
      addStructureSide(nullptr).Reverse();
    } else if (a != nullptr && b != nullptr) {
      addSoilFaceSide(*a, ca);
      addSoilFaceSide(*b, cb);
    } else if (a != nullptr) {
      addSoilFaceSide(*a, ca);
      TSFSide& s = addStructureSide(nullptr);
      if (!hasSameNormal(s, *a, ca)) s.Reverse();
    } else {
      TSFSide& s = addStructureSide(nullptr);
      if (!hasSameNormal(s, *b, cb)) s.Reverse();
      addSoilFaceSide(*b, cb);
    }
  }
}

// The directions in which section forces at a node act. On a circle they turn with the node: b
// points from the centre to the node and a is b turned by -90 degrees, so a node to the right of
// the centre has b = (1, 0) and a = (0, -1). Otherwise the fixed axes of the plate apply.
void TForceDataBuilder::PlateAxes(const model::TStructure& plate, const model::TNode& node, TVrkPointRec& a,
                                  TVrkPointRec& b) const {
  const model::TStructureCoordSystem& coords = plate.LocalCoords();
  if (coords.IsCircle) {
    const TVrkPointRec r = UnitVector(node.Coord() - coords.Location);
    a = {r.Y, -r.X, 0};
    b = r;
  } else {
    a = coords.Axis1;
    b = coords.Axis2;
  }
}

model::TStructure* TForceDataBuilder::FindConnectedStructure(const model::TStructure& plate,
                                                             const model::TNode* node) const {
  // The first match in list order is returned, whether visible or not; the caller tests its
  // visibility.
  for (model::TStructure* q : FModel.StructureList())
    if (q->StructureType() == plate.StructureType() && q->Enabled() && q != &plate &&
        (q->LastNode() == node || q->FirstNode() == node))
      return q;
  return nullptr;
}

// Where a visible plate continues in a hidden one, the body is cut through the plate, and the
// section forces of the hidden part act on the cut. The forces are turned from the plate's axes at
// the node to X and Y. BuildStructureInformation must have run, as it clears the list filled here.
void TForceDataBuilder::AddConnectedStructureForces() {
  TStructureInformation& info = FForceData->StructureInformation();
  for (model::TStructure* p : FModel.StructureList()) {
    if ((p->StructureType() != model::fsPlate2D && p->StructureType() != model::fsGeoGrid2D) || !p->Enabled() ||
        !IsVisible(*p) || p->NodeCount() == 0)
      continue;
    TVrkPointRec a, b;
    if (model::TStructure* q = FindConnectedStructure(*p, p->FirstNode()); q != nullptr && !IsVisible(*q)) {
      PlateAxes(*p, *p->FirstNode(), a, b);
      const TStructureForces& r = ForceRecord(*q, q->NodeCount() - 1);
      TStructuresForce& force = info.StructuresForces.emplace_back(q);
      force.Location = q->LastNode()->Coord();
      force.Force = r.GetResult(TStructureForces::rtNxx) * a + r.GetResult(TStructureForces::rtQxy) * b;
      force.Moment = r.GetResult(TStructureForces::rtMxx);
      if (FIsAxiSymetric) force.Force = NodeX(p->FirstNode()) * force.Force;
    }
    if (model::TStructure* q = FindConnectedStructure(*p, p->LastNode()); q != nullptr && !IsVisible(*q)) {
      PlateAxes(*p, *p->LastNode(), a, b);
      const TStructureForces& r = ForceRecord(*q, 0);
      TStructuresForce& force = info.StructuresForces.emplace_back(q);
      force.Location = q->FirstNode()->Coord();
      force.Force = -1 * (r.GetResult(TStructureForces::rtNxx) * a + r.GetResult(TStructureForces::rtQxy) * b);
      force.Moment = -r.GetResult(TStructureForces::rtMxx);
      if (FIsAxiSymetric) force.Force = NodeX(p->LastNode()) * force.Force;
    }
  }
}

void TForceDataBuilder::AddFixityForces() {
  TStructureInformation& info = FForceData->StructureInformation();
  for (model::TStructure* p : FModel.StructureList()) {
    if ((p->StructureType() != model::fsPlate2D && p->StructureType() != model::fsGeoGrid2D) || !p->Enabled() ||
        !IsVisible(*p) || p->NodeCount() == 0)
      continue;
    for (const bool atFirst : {true, false}) {
      const model::TNode* node = atFirst ? p->FirstNode() : p->LastNode();
      // A support that holds only one direction can react only in that direction, so the other
      // component is set to zero below. With only X fixed, a force (5, -3) becomes (5, 0) before
      // the sign change.
      const bool fixedX = FModel.IsFixed(TFixity::fxX, node->ID());
      const bool fixedY = FModel.IsFixed(TFixity::fxY, node->ID());
      if (!fixedX && !fixedY) continue;
      TVrkPointRec a, b;
      PlateAxes(*p, *node, a, b);
      // The first and last records are those of the two ends. Without records the index is -1 or
      // 0, and ForceRecord answers with its zero record.
      const TStructureForces& r = ForceRecord(*p, atFirst ? 0 : p->Forces().Count() - 1);
      TStructuresForce& force = info.StructuresForces.emplace_back(p);
      force.Location = node->Coord();
      const TVrkPointRec f = r.GetResult(TStructureForces::rtNxx) * a + r.GetResult(TStructureForces::rtQxy) * b;
      force.Force = atFirst ? f : -1 * f;
      if (!fixedX) force.Force.X = 0;
      if (!fixedY) force.Force.Y = 0;
      if (FModel.IsFixed(TFixity::fxRotation, node->ID()))
        force.Moment = (atFirst ? -1 : 1) * r.GetResult(TStructureForces::rtMxx);
      if (FIsAxiSymetric) force.Force = NodeX(node) * force.Force;
      force.Force = -1 * force.Force;
    }
  }
}

// The first pass links what fits exactly, and only the ends left open are then bridged. Bridging
// sides arrive unlinked, hence the second LinkSides, which leaves existing links alone. The
// straight parts follow Next and must come last.
void TForceDataBuilder::BuildTopology() {
  TSFSideStructure& structure = FForceData->SideStructure();
  structure.SideList().LinkSides();
  structure.AddNodeSides();
  structure.SideList().LinkSides();
  structure.BuildStraightSides();
}

// ---- side forces ----

bool TForceDataBuilder::IsSideFixed(const TSFSide& side) const {
  // The middle node is tested because a corner may be fixed by the neighbouring side only. Of
  // three nodes this is index 1.
  const model::TNode* middle = side.Nodes(side.NodeCount() / 2);
  return middle != nullptr &&
         (FModel.IsFixed(TFixity::fxX, middle->ID()) || FModel.IsFixed(TFixity::fxY, middle->ID()));
}

// Finds the external water load on the same nodes as the side, in either direction, and returns
// its pressure at node "index". Each load is filed under both end nodes, so looking up the first
// node of the side is enough. It needs the tables that BuildWaterPressures fills, and returns 0
// without a match.
double TForceDataBuilder::GetWaterLoadPressure(const TSFSide& side, int index) const {
  double result = 0;
  const model::TNode* node = side.Nodes(index);
  const auto [begin, end] = FWaterLoads.equal_range(side.FirstNode());
  std::vector<std::size_t> candidates;
  for (auto it = begin; it != end; ++it) candidates.push_back(it->second);
  // The list order of the water loads decides which match wins.
  std::sort(candidates.begin(), candidates.end());
  // A later match overwrites an earlier one, so the last load in the list counts.
  for (const std::size_t index : candidates) {
    const model::TStructure* w = FWaterLoadList[index];
    if (w->NodeCount() != side.NodeCount()) continue;
    const bool sameEnds = (w->FirstNode() == side.FirstNode() && w->LastNode() == side.LastNode()) ||
                          (w->FirstNode() == side.LastNode() && w->LastNode() == side.FirstNode());
    if (!sameEnds) continue;
    // Nodes are matched by identity and not by position, since the load may run against the side.
    // The result is minus the length of the load vector, so it never becomes positive: a load (0,
    // -12, 0) gives -12.
    for (int k = 0; k < w->NodeCount(); ++k)
      if (w->GetNode(k) == node)
        result = -ForceRecord(*w, k).GetResultVector(TStructureForces::rtvWaterLoad).GetVectorLength();
  }
  return result;
}

// First files the water loads by end node, then gives each side node a pressure and a force, and
// last merges, totals and forms the resultants. The tables are rebuilt each time because they
// point to structures of the current model.
void TForceDataBuilder::BuildWaterPressures() {
  FWaterLoads.clear();
  FWaterLoadList.clear();
  for (model::TStructure* w : FModel.GetStructureTypeList(model::fsWDistLoad))
    if (w->Enabled() && w->NodeCount() > 0) {
      const std::size_t index = FWaterLoadList.size();
      FWaterLoadList.push_back(w);
      FWaterLoads.emplace(w->FirstNode(), index);
      // A load whose ends are one node is filed once, or it would be found twice.
      if (w->LastNode() != w->FirstNode()) FWaterLoads.emplace(w->LastNode(), index);
    }
  for (TSFSide* s : FForceData->SideStructure().SideList()) {
    const TVrkPointRec normal = s->Normal();
    for (int i = 0; i < s->NodeCount(); ++i) {
      double p = 0;
      if (s->OutSideType() == model::fsSoil && s->OutSideSoil() != nullptr) {
        model::TSoilElem& o = *s->OutSideSoil();
        // The outside nodes are used with the outside element, since across a structure the
        // neighbour has its own nodes. A filtered result leaves the pressure at 0.
        if (!FModel.IsResultFiltered(model::ctPActive, o))
          p = FModel.GetSoilNodeContourTypeData(model::ctPActive, o, *s->OutSideNodes(i));
      } else if (s->OutSideType() == model::fsInterface && s->OutSideStructure() != nullptr) {
        p = FModel.GetStructureNodeContourTypeData(model::ctPActive, *s->OutSideStructure(), *s->OutSideNodes(i));
      } else {
        p = GetWaterLoadPressure(*s, i);
        // No water load was found here. On a fixed side the support carries the water pressure, so
        // the pressure of the inside soil is taken; a free side stays at 0.
        if (std::abs(p) <= 1e-12 && IsSideFixed(*s) && s->InsideSoil() != nullptr &&
            !FModel.IsResultFiltered(model::ctPActive, *s->InsideSoil()))
          p = FModel.GetSoilNodeContourTypeData(model::ctPActive, *s->InsideSoil(), *s->Nodes(i));
      }
      TSFForces& forces = s->Forces(i);
      forces.WaterLoadValue = p;
      // A negative pressure gives a force against the normal. With p = -10, normal (1, 0) and a
      // part size of 0.5 the force is (-5, 0). On the axis of an axisymmetric model X is 0 and so
      // is the force.
      forces.WaterForce = p * normal;
      if (FIsAxiSymetric) forces.WaterForce = NodeX(s->Nodes(i)) * forces.WaterForce;
      forces.WaterForce = s->PartSize(i) * forces.WaterForce;
    }
  }
  // The total relies on merged corners, so merging has to come before SumForces. The resultants
  // read WaterLoadValue, which merging does not touch.
  MergeCornerForces(&TSFForces::WaterForce);
  FForceData->SetTotalWaterPressure(SumForces(&TSFForces::WaterForce));
  BuildWaterResultants();
}

TSideTraction TForceDataBuilder::SoilTraction(const model::TSoilElem& soilElem, const model::TNode* node,
                                              const TVrkPointRec& n) {
  const double sxx = FModel.GetSoilNodeContourTypeData(model::ctSigxxE, soilElem, *node);
  const double syy = FModel.GetSoilNodeContourTypeData(model::ctSigyyE, soilElem, *node);
  const double sxy = FModel.GetSoilNodeContourTypeData(model::ctSigxy, soilElem, *node);
  return ResolveTraction2D(sxx, syy, sxy, n);
}

// Takes the traction from the outside soil, from the interface records, or on a fixed side from
// the inside soil, in that order. Normal and shear values are stored per node and the force is
// built from them with the side's tributary sizes.
void TForceDataBuilder::BuildSoilStresses() {
  for (TSFSide* s : FForceData->SideStructure().SideList()) {
    const TVrkPointRec n = s->Normal();
    for (int i = 0; i < s->NodeCount(); ++i) {
      TSideTraction traction;
      if (s->OutSideType() == model::fsSoil && s->OutSideSoil() != nullptr) {
        traction = SoilTraction(*s->OutSideSoil(), s->OutSideNodes(i), n);
      } else if (s->OutSideType() == model::fsInterface && s->OutSideStructure() != nullptr) {
        const TStructureForces& r = ForceRecord(*s->OutSideStructure(), i);
        traction = {r.GetResult(TStructureForces::rtTrn), r.GetResult(TStructureForces::rtTrs)};
      } else if (IsSideFixed(*s) && s->InsideSoil() != nullptr) {
        traction = SoilTraction(*s->InsideSoil(), s->Nodes(i), n);
      }
      TSFForces& forces = s->Forces(i);
      forces.SoilStressNormalLoadValue = traction.Normal;
      forces.SoilStressShearLoadSValue = traction.Shear;
      forces.SoilStressForce = s->PartSize(i) * (traction.Normal * n + traction.Shear * TVrkPointRec{n.Y, -n.X, 0});
      if (FIsAxiSymetric) forces.SoilStressForce = NodeX(s->Nodes(i)) * forces.SoilStressForce;
    }
  }
  // As with the water forces, the sum below expects merged corners. The resultants work from the
  // stored stress values instead.
  MergeCornerForces(&TSFForces::SoilStressForce);
  BuildSoilStressResultants();
  FForceData->SetTotalSoilStress(SumForces(&TSFForces::SoilStressForce));
}

// Linked sides meet in one corner, where each holds only its own share. Both get the sum, so the
// corner has one force whichever side is read: shares of 1 and 1 become 2 on both. Calling this
// twice for one member would double the corners.
void TForceDataBuilder::MergeCornerForces(TVrkPointRec TSFForces::*force) {
  // A side without Next keeps its end force to itself.
  for (TSFSide* s : FForceData->SideStructure().SideList()) {
    TSFSide* next = s->Next();
    if (next == nullptr || s->NodeCount() == 0 || next->NodeCount() == 0) continue;
    TSFForces& last = s->Forces(s->NodeCount() - 1);
    TSFForces& first = next->Forces(0);
    last.*force = last.*force + first.*force;
    first.*force = last.*force;
  }
}

TVrkPointRec TForceDataBuilder::SumForces(TVrkPointRec TSFForces::*force) const {
  // After the merge a side's last node carries the force of the next
  // side's first node; an unlinked end carries only its own.
  TVrkPointRec sum;
  for (const TSFSide* s : FForceData->SideStructure().SideList()) {
    // Leaving out the last node of a linked side counts each merged corner once. Two linked sides
    // in an open chain with nodal forces 1, 4, 1 hold 1, 4, 2 and 2, 4, 1 after the merge; the sum
    // is (1 + 4) + (2 + 4 + 1) = 12, equal to the unmerged total.
    const int count = s->Next() == nullptr ? s->NodeCount() : s->NodeCount() - 1;
    for (int i = 0; i < count; ++i) sum = sum + s->Forces(i).*force;
  }
  return sum;
}

// One resultant for each straight part, placed where it has the same moment about the start point
// as the nodal pressures. Pressures -10 and -30 of weight 1 at distances 0 and 2 give w = -40 and
// m = -60, so the force acts at 1.5.
void TForceDataBuilder::BuildWaterResultants() {
  for (const auto& list : FForceData->SideStructure().StraightSides()) {
    const TVrkPointRec n = list->Normal();
    const TVrkPointRec p0 = list->StartPoint();
    double w = 0, m = 0;
    for (const TSFSide* side : *list)
      for (int i = 0; i < side->NodeCount(); ++i) {
        double weight = side->PartSize(i);
        if (FIsAxiSymetric) weight *= NodeX(side->Nodes(i));
        const double pw = side->Forces(i).WaterLoadValue * weight;
        w += pw;
        // The unsigned distance serves as lever arm because the start point is the first node of
        // the part, with the rest ahead of it.
        m += pw * TVrkPointRec::Distance(p0, side->Nodes(i)->Coord());
      }
    // Pressures that cancel or are absent have no defined position, so location and force are both
    // set to zero.
    if (std::abs(w) <= 1e-10) {
      list->WaterPressureLocation = list->WaterPressureForce = {};
    } else {
      list->WaterPressureLocation = p0 + (m / w) * list->Direction();
      list->WaterPressureForce = w * n;
    }
  }
}

// Works like BuildWaterResultants. Only the normal stress sets the position, as shear acts along
// the part and has no lever arm about a point on it. A part whose normal sum vanishes gets a zero
// force, shear included.
void TForceDataBuilder::BuildSoilStressResultants() {
  for (const auto& list : FForceData->SideStructure().StraightSides()) {
    const TVrkPointRec n = list->Normal();
    const TVrkPointRec p0 = list->StartPoint();
    double normal = 0, shear = 0, m = 0;
    for (const TSFSide* side : *list)
      for (int i = 0; i < side->NodeCount(); ++i) {
        double weight = side->PartSize(i);
        if (FIsAxiSymetric) weight *= NodeX(side->Nodes(i));
        const TSFForces& forces = side->Forces(i);
        normal += forces.SoilStressNormalLoadValue * weight;
        shear += forces.SoilStressShearLoadSValue * weight;
        m += forces.SoilStressNormalLoadValue * weight * TVrkPointRec::Distance(p0, side->Nodes(i)->Coord());
      }
    if (std::abs(normal) <= 1e-10) {
      list->SoilStressLocation = list->SoilStressForce = {};
    } else {
      // Turning the normal back by 90 degrees gives the direction along the part: for direction
      // (1, 0) the normal is (0, -1), and (-n.Y, n.X) is (1, 0) again.
      list->SoilStressLocation = p0 + (m / normal) * TVrkPointRec{-n.Y, n.X, 0};
      list->SoilStressForce = normal * n + shear * TVrkPointRec{n.Y, -n.X, 0};
    }
  }
}

// =====================================================================
// 3D
// =====================================================================

TForceDataBuilder3D::TForceDataBuilder3D(IForceModel& model) : FModel(model) {}

bool TForceDataBuilder3D::IsVisible(const model::TSoilElem& soilElem) const { return FVisibility->IsVisible(soilElem); }

bool TForceDataBuilder3D::IsVisible(const model::TStructure& structure) const {
  return FVisibility->IsVisible(structure);
}

bool TForceDataBuilder3D::IsBodyElement(const model::TSoilElem& soilElem) const {
  return !soilElem.IsFiltered() && soilElem.IsActive() && IsVisible(soilElem);
}

bool TForceDataBuilder3D::IsSelected(const model::TNode* node) const {
  return node != nullptr && FSelectedNodes.contains(node->ID());
}

// The 3D steps follow the 2D order but link no sides. The plane parts must exist before the
// stresses, because BuildSoilStresses reaches the sides only through them.
void TForceDataBuilder3D::Build(TForceData& forceData, const IEntityVisibility& visibility) {
  FForceData = &forceData;
  FVisibility = &visibility;
  FForceData->Clear();
  // A model with an unset node has no forces to show, not a crash.
  if (!ForceModelNodesSet(FModel)) return;
  BuildGravity();
  FillSelectedNodes();
  BuildStructureInformation();
  BuildSoilSides();
  BuildStructureSides();
  FForceData->SideStructure().BuildStraightSides3D();
  BuildWaterPressures();
  BuildSoilStresses();
}

TForceDataBuilder3D::TWetDry TForceDataBuilder3D::SplitWetDryVolume(const model::TSoilElem& soilElem) {
  TWetDry result;
  const double volume = soilElem.Det();
  const model::TContourType contourType = FModel.IsFullyCoupled() ? model::ctPActive : model::ctPSteadyWithSuction;
  double smallest = 1e100, largest = -1e100;
  for (const model::TNode* node : soilElem.Nodes()) {
    const double p = FModel.GetSoilNodeContourTypeData(contourType, soilElem, *node);
    smallest = std::min(smallest, p);
    largest = std::max(largest, p);
  }
  // The limits run over all nodes of the element, but the cut below uses only the first four, the
  // corners, with linear pressure between them. An element that is negative only at a mid node
  // therefore comes out dry. There is no tolerance here, unlike in 2D.
  if (largest < 0) {
    result.Wet = volume;
  } else if (smallest < 0 && soilElem.Nodes().size() >= 4) {
    std::array<TVrkPointRec, 4> points;
    std::array<double, 4> pressures;
    for (int k = 0; k < 4; ++k) {
      const model::TNode* node = soilElem.Nodes()[static_cast<std::size_t>(k)];
      points[k] = node->Coord();
      pressures[k] = FModel.GetSoilNodeContourTypeData(contourType, soilElem, *node);
    }
    result.Wet = GetWetTetraVolume(points, pressures);
    result.Dry = volume - result.Wet;
  } else {
    result.Dry = volume;
  }
  return result;
}

// Sums weights and moments as in 2D, with volumes for soil, area times D for plates and length
// times A for beams. A plate of area 6 with D = 0.3 and Gamma = 25 weighs 6 * 0.3 * 25 = 45.
// Gravity acts along -Z here.
void TForceDataBuilder3D::BuildGravity() {
  double sum = 0;
  TVrkPointRec p;
  for (model::TSoilElem* e : FModel.SoilElements()) {
    if (e == nullptr || !IsBodyElement(*e)) continue;
    const TSoilUnitWeights gamma = FModel.SoilUnitWeights(*e);
    const TWetDry parts = SplitWetDryVolume(*e);
    const double w = parts.Wet * gamma.GammaSat + parts.Dry * gamma.GammaUnsat;
    if (w == 0) continue;
    sum += w;
    const auto& nodes = e->Nodes();
    // The centre of a tetrahedron is the mean of its four corners, hence the factor 0.25; further
    // nodes are left out.
    p = p + (0.25 * w) * (nodes[0]->Coord() + nodes[1]->Coord() + nodes[2]->Coord() + nodes[3]->Coord());
  }
  for (model::TStructureType type : {model::fsPlate, model::fsBeam})
    for (model::TStructure* s : FModel.GetStructureTypeList(type)) {
      if (!s->Enabled() || !IsVisible(*s) || s->NodeCount() == 0) continue;
      const double size = s->GetAreaLength();
      if (size == 0) continue;
      const TStructureWeights material = FModel.StructureWeights(*s);
      const double w = size * (type == model::fsPlate ? material.D : material.A) * material.Gamma;
      TVrkPointRec mean;
      for (const model::TNode* node : s->Nodes()) mean = mean + node->Coord();
      sum += w;
      p = p + (w / s->NodeCount()) * mean;
    }
  FForceData->SetWeight(sum);
  if (sum > 1e-10) p = (1 / sum) * p;
  FForceData->SetGravityPoint(p);
  FForceData->SetGravityForce({0, 0, -sum});
}

void TForceDataBuilder3D::FillSelectedNodes() {
  FSelectedNodes.clear();
  for (model::TSoilElem* e : FModel.SoilElements())
    if (e != nullptr && IsBodyElement(*e))
      for (const model::TNode* node : e->Nodes()) FSelectedNodes.insert(node->ID());
  // Only plates add nodes here, so loads attached to a beam alone are not selected, although
  // visible beams do count in the weight.
  for (model::TStructure* s : FModel.StructureList())
    if (s->StructureType() == model::fsPlate && s->Enabled() && IsVisible(*s))
      for (const model::TNode* node : s->Nodes()) FSelectedNodes.insert(node->ID());
}

// Point loads become forces, and the other loads are only listed. A line load is chosen by its
// middle node, a distributed load or prescribed displacement only if all its nodes are selected.
// The loads are not grouped in 3D, so no equivalent forces arise.
void TForceDataBuilder3D::BuildStructureInformation() {
  TStructureInformation& info = FForceData->StructureInformation();
  info.Clear();
  for (model::TStructure* s : FModel.GetStructureTypeList(model::fsPointLoad)) {
    if (!s->Enabled() || !IsSelected(s->FirstNode())) continue;
    TStructuresForce& force = info.StructuresForces.emplace_back(s);
    force.Location = s->FirstNode()->Coord();
    force.Force = ForceRecord(*s, 0).GetResultVector(TStructureForces::rtvLoad);
  }
  for (model::TStructure* s : FModel.GetStructureTypeList(model::fsLineLoad))
    if (s->Enabled() && s->NodeCount() > 0 && IsSelected(s->GetNode(s->NodeCount() / 2)))
      info.LoadStructures.push_back(s);
  for (model::TStructureType type : {model::fsDistLoad, model::fsPrediscDispl})
    for (model::TStructure* s : FModel.GetStructureTypeList(type))
      if (s->Enabled() && std::all_of(s->Nodes().begin(), s->Nodes().end(),
                                      [this](const model::TNode* node) { return IsSelected(node); }))
        info.LoadStructures.push_back(s);
}

std::unique_ptr<TSFSide> TForceDataBuilder3D::CreateSoilSide(model::TSoilElem& soilElem, int sideCode) const {
  auto side = std::make_unique<TSFSide3D>(SideNodeCount(soilElem, sideCode));
  FillNodesFromShape(*side, soilElem, sideCode);
  side->SetInsideSoil(&soilElem);
  return side;
}

std::unique_ptr<TSFSide> TForceDataBuilder3D::CreateStructureSide(const model::TStructure& structure) const {
  auto side = std::make_unique<TSFSide3D>(structure.NodeCount());
  for (int i = 0; i < structure.NodeCount(); ++i) side->SetNodes(i, structure.GetNode(i));
  return side;
}

// Follows the 2D scheme over four faces for each tetrahedron, but sets no separate outside nodes,
// so these stay equal to the side's own nodes. The structure is cleared here, before
// BuildStructureSides adds to it.
void TForceDataBuilder3D::BuildSoilSides() {
  TSFSideStructure& structure = FForceData->SideStructure();
  structure.Clear();
  const model::TSoilStructureLink& link = FModel.SoilStructureLink();
  for (model::TSoilElem* e : FModel.SoilElements()) {
    if (e == nullptr || !IsBodyElement(*e)) continue;
    for (int c = kFirstSide2D; c <= kLastSide3D; ++c) {
      const model::TStructure* onSide = link.GetLinkedNonInterface(e, c);
      if (onSide != nullptr && onSide->Enabled() && IsVisible(*onSide)) continue;
      model::TSoilElem* a = e->GetAdjacentElement(static_cast<model::TModelComponentType>(c));
      if (a != nullptr) {
        if (a->IsActive() && IsVisible(*a)) continue;
        std::unique_ptr<TSFSide> s = CreateSoilSide(*e, c);
        // An inactive neighbour is not recorded as outside soil. The side then has type fsNone,
        // and pressures and stresses come from the inside element.
        if (a->IsActive()) {
          s->SetOutSideSoil(a);
          s->SetOutSideType(model::fsSoil);
        }
        structure.SideList().AddSide(std::move(s));
        continue;
      }
      model::TSoilElem* o = nullptr;
      int co = 0;
      link.GetSoilOtherSide(e, c, o, co);
      if (o != nullptr && o->IsActive() && IsVisible(*o)) continue;
      // The interface is used even when no soil lies across it; in 2D that case is handled as a
      // plain side at the edge of the model.
      if (model::TStructureInterface* i = link.GetLinkedInterface(e, c)) {
        std::unique_ptr<TSFSide> s = CreateStructureSide(*i);
        s->SetOutSideType(model::fsInterface);
        s->SetOutSideStructure(i);
        s->SetInsideSoil(e);
        if (TVrkPointRec::Distance(s->Normal(), CreateSoilSide(*e, c)->Normal()) > kEqualNormals) s->Reverse();
        structure.SideList().AddSide(std::move(s));
        continue;
      }
      std::unique_ptr<TSFSide> s = CreateSoilSide(*e, c);
      if (o != nullptr) {
        s->SetOutSideSoil(o);
        s->SetOutSideType(model::fsSoil);
      }
      structure.SideList().AddSide(std::move(s));
    }
  }
}

void TForceDataBuilder3D::BuildStructureSides() {
  TSFSideList& sides = FForceData->SideStructure().SideList();
  const model::TSoilStructureLink& link = FModel.SoilStructureLink();
  for (model::TStructure* p : FModel.StructureList()) {
    if (p->StructureType() != model::fsPlate || !p->Enabled() || !IsVisible(*p)) continue;
    model::TSoilElem *a = nullptr, *b = nullptr;
    int ca = 0, cb = 0;
    link.GetLinkedSoil(p, a, b, ca, cb);
    // Handles one face of the plate, with x the soil on that face and y the soil on the other.
    // Visible, active soil gives no side, because the body continues there. Hidden or inactive
    // soil gives a side with that soil outside, and no soil gives a side on the plate's own nodes.
    const auto face = [&](model::TSoilElem* x, int cx, model::TSoilElem* y, int cy) {
      if (x == nullptr) {
        std::unique_ptr<TSFSide> s = CreateStructureSide(*p);
        s->SetOutSideType(model::fsNone);
        if (y != nullptr && TVrkPointRec::Distance(s->Normal(), CreateSoilSide(*y, cy)->Normal()) < kEqualNormals)
          s->Reverse();
        sides.AddSide(std::move(s));
      } else if (!(IsVisible(*x) && x->IsActive())) {
        std::unique_ptr<TSFSide> s = CreateSoilSide(*x, cx);
        s->SetOutSideSoil(x);
        s->SetOutSideType(model::fsSoil);
        s->Reverse();
        sides.AddSide(std::move(s));
      }
    };
    face(a, ca, b, cb);
    face(b, cb, a, ca);
  }
}

// Sets the pressures and forces of all sides and then the resultant of each plane part. A side
// without outside soil or interface takes the pressure of its inside soil whether it is fixed or
// not. The corners are not merged, so the total is simply the running sum.
void TForceDataBuilder3D::BuildWaterPressures() {
  TVrkPointRec total;
  for (TSFSide* s : FForceData->SideStructure().SideList()) {
    const TVrkPointRec normal = s->Normal();
    for (int i = 0; i < s->NodeCount(); ++i) {
      double p = 0;
      if (s->OutSideType() == model::fsSoil && s->OutSideSoil() != nullptr) {
        if (!FModel.IsResultFiltered(model::ctPActive, *s->OutSideSoil()))
          p = FModel.GetSoilNodeContourTypeData(model::ctPActive, *s->OutSideSoil(), *s->Nodes(i));
      } else if (s->OutSideType() == model::fsInterface && s->OutSideStructure() != nullptr) {
        p = FModel.GetStructureNodeContourTypeData(model::ctPActive, *s->OutSideStructure(), *s->OutSideNodes(i));
      } else if (s->InsideSoil() != nullptr && !FModel.IsResultFiltered(model::ctPActive, *s->InsideSoil())) {
        p = FModel.GetSoilNodeContourTypeData(model::ctPActive, *s->InsideSoil(), *s->Nodes(i));
      }
      TSFForces& forces = s->Forces(i);
      forces.WaterLoadValue = p;
      forces.WaterForce = (p * s->PartSize(i)) * normal;
      total = total + forces.WaterForce;
    }
  }
  for (const auto& list : FForceData->SideStructure().StraightSides()) {
    // The position in a plane needs two lever arms, one along T and one along S. They are signed
    // projections, so the start point may lie anywhere in the part. Pressure loads of -10 at 0 and
    // -30 at 4 along T give -120 / -40 = 3.
    const TVrkPointRec t = list->T_Axis(), sAxis = list->S_Axis(), n = list->Normal(), p0 = list->StartPoint();
    double w = 0, wu = 0, wv = 0;
    for (const TSFSide* side : *list)
      for (int i = 0; i < side->NodeCount(); ++i) {
        const double pw = side->Forces(i).WaterLoadValue * side->PartSize(i);
        const TVrkPointRec d = side->Nodes(i)->Coord() - p0;
        w += pw;
        wu += pw * TVrkPointRec::Dot(d, t);
        wv += pw * TVrkPointRec::Dot(d, sAxis);
      }
    if (std::abs(w) > 1e-10) {
      list->WaterPressureLocation = p0 + (wu / w) * t + (wv / w) * sAxis;
      list->WaterPressureForce = w * n;
    } else {
      list->WaterPressureLocation = list->WaterPressureForce = {};
    }
  }
  FForceData->SetTotalWaterPressure(total);
}

TVrkPointRec TForceDataBuilder3D::Traction(const model::TSoilElem& soilElem, const model::TNode* node,
                                           const TVrkPointRec& n) {
  const auto value = [&](model::TContourType contourType) {
    return FModel.GetSoilNodeContourTypeData(contourType, soilElem, *node);
  };
  const double sxx = value(model::ctSigxxE), syy = value(model::ctSigyyE), szz = value(model::ctSigzzE);
  const double sxy = value(model::ctSigxy), syz = value(model::ctSigyz), szx = value(model::ctSigzx);
  // The stress tensor times the normal. The tensor is symmetric, so each shear component appears
  // in two rows. The caller projects the vector on its own axes.
  return {n.X * sxx + n.Y * sxy + n.Z * szx, n.X * sxy + n.Y * syy + n.Z * syz, n.X * szx + n.Y * syz + n.Z * szz};
}

// Runs over the plane parts rather than the side list, so that all sides of a part use the same
// normal and S and T axes. Only then can their shear values be added into one resultant.
void TForceDataBuilder3D::BuildSoilStresses() {
  TVrkPointRec total;
  for (const auto& list : FForceData->SideStructure().StraightSides()) {
    const TVrkPointRec n = list->Normal(), sAxis = list->S_Axis(), tAxis = list->T_Axis(), p0 = list->StartPoint();
    double normal = 0, shearS = 0, shearT = 0, mu = 0, mv = 0;
    for (TSFSide* s : *list)
      for (int i = 0; i < s->NodeCount(); ++i) {
        double sn = 0, ts = 0, tt = 0;
        // Stays null for an interface, whose records already hold the normal and both shear
        // values. For soil the traction is computed from the stress tensor below.
        const model::TSoilElem* source = nullptr;
        if (s->OutSideType() == model::fsSoil && s->OutSideSoil() != nullptr) {
          source = s->OutSideSoil();
        } else if (s->OutSideType() == model::fsInterface && s->OutSideStructure() != nullptr) {
          const TStructureForces& r = ForceRecord(*s->OutSideStructure(), i);
          sn = r.GetResult(TStructureForces::rtTrn);
          ts = r.GetResult(TStructureForces::rtTrs);
          tt = r.GetResult(TStructureForces::rtTrsz);
        } else if (s->InsideSoil() != nullptr) {
          source = s->InsideSoil();
        }
        if (source != nullptr) {
          const TVrkPointRec t = Traction(*source, s->Nodes(i), n);
          sn = TVrkPointRec::Dot(n, t);
          ts = TVrkPointRec::Dot(sAxis, t);
          tt = TVrkPointRec::Dot(tAxis, t);
        }
        TSFForces& forces = s->Forces(i);
        forces.SoilStressNormalLoadValue = sn;
        forces.SoilStressShearLoadSValue = ts;
        forces.SoilStressShearLoadTValue = tt;
        const double size = s->PartSize(i);
        forces.SoilStressForce = size * (sn * n + ts * sAxis + tt * tAxis);
        total = total + forces.SoilStressForce;
        const TVrkPointRec d = s->Nodes(i)->Coord() - p0;
        normal += sn * size;
        shearS += ts * size;
        shearT += tt * size;
        mu += sn * size * TVrkPointRec::Dot(d, tAxis);
        mv += sn * size * TVrkPointRec::Dot(d, sAxis);
      }
    // Only the normal stress sets the position, as in 2D. If it sums to nearly zero there is no
    // position, and location and force are both cleared, the shear sums with them.
    if (std::abs(normal) > 1e-10) {
      list->SoilStressLocation = p0 + (mu / normal) * tAxis + (mv / normal) * sAxis;
      list->SoilStressForce = normal * n + shearS * sAxis + shearT * tAxis;
    } else {
      list->SoilStressLocation = list->SoilStressForce = {};
    }
  }
  FForceData->SetTotalSoilStress(total);
}

}  // namespace vrk::visualization
