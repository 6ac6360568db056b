/*
 * Turns a picked position into the curve points meant by it. PickCurvePoints collects nearby
 * candidates through the TDataModelPointSearch adapter, cuts their number, drops those behind an
 * interface and lets SelectCandidatesInCluster choose around the first one of the wanted kind. The
 * interface tests work in two ways: by the normal at an interface node, and by cutting the soil
 * along a line and looking for neighbouring elements linked across an interface. The order of the
 * candidates carries meaning throughout, since the first match decides.
 */
#include "curves/data/curve_point_picking.h"

#include <cmath>

#include "curves/curves_errors.h"
#include "model/mesh/soil_element.h"
#include "model/structures/soil_structure_link.h"
#include "model/structures/structure.h"
#include "model/structures/structure_interface.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/datamodel/data_model.h"
#include "results/materialpoints/material_points_in_sphere.h"
#include "results/rodkin/rodkin_library.h"
#include "results/store/result_data.h"

namespace vrk::curves {

using geometry::TVrkPointRec;

namespace {

// A pick looks at no more than the nearest candidates: the interface
// tests behind it may cut the soil once per candidate.
constexpr int kMaxPickCandidates = 50;
// The soil elements hold as many sides as the element kinds define.
constexpr int kSideTypeCount = 40;

// A type outside the three kinds matches no point.
bool IsPickedKind(const model::TNodeStressPoint& point, model::TCurvePointType type) {
  switch (type) {
    case model::cptNode: return point.IsNode();
    case model::cptStressPoint: return point.IsStressPoint();
    case model::cptMaterialPoint: return point.IsMaterialPoint();
  }
  return false;
}

// Lets RemovePointsBehindInterfaces leave early, so a model without interfaces pays for no section
// and no copying.
bool HasInterfaces(results::TDataModel& dataModel) {
  for (const model::TStructure* structure : dataModel.StructureList())
    if (structure != nullptr && structure->StructureType() == model::fsInterface) return true;
  return false;
}

std::unique_ptr<model::TNodeStressPointList> NewPointList(results::TDataModel& dataModel) {
  return std::make_unique<model::TNodeStressPointList>(&dataModel.Nodes(), &dataModel.StressPoints(),
                                                       &dataModel.StructureList());
}

// The sign of the first interface at the node that decides: +1 when its
// normal runs along the direction, -1 against it, 0 when none decides.
int InterfaceSideOfNode(results::TDataModel& dataModel, const model::TNodeStressPoint& point,
                        const TVrkPointRec& direction) {
  // Stress points and material points get 0, so the node tests built on this neither reject nor
  // prefer them.
  if (!point.IsNode() || point.Node() == nullptr) return 0;
  const TVrkPointRec coord = point.Coord();
  const model::TStructureList users = dataModel.StructureList().CreateStructureListUsingNode(point.ID());
  for (const model::TStructure* structure : users) {
    if (structure == nullptr || structure->StructureType() != model::fsInterface) continue;
    double xi = 0, eta = 0, zeta = 0;
    // An interface that gives no local factors for the position has no usable normal there; the
    // next one is asked.
    if (!structure->GetPointFactors(coord, xi, eta, zeta)) continue;
    // Only the sign counts. Normal (0, 0, 1) with direction (0, 0, -1) gives -1, the right side. A
    // product of 0, as for a normal at right angles to the direction or a zero direction, leaves
    // the decision to the next interface.
    const double along = TVrkPointRec::Dot(structure->GetNormalAt(xi, eta, zeta), direction);
    if (along > 0) return 1;
    if (along < 0) return -1;
  }
  return 0;
}

// A cheap filter ahead of the costly section. Both points must lie within reach of the same
// interface node: with a reach of 0.5, distances 0.3 and 0.4 pass, while 0.3 and 0.6 do not.
bool IsNearCommonInterfaceNode(results::TDataModel& dataModel, const TVrkPointRec& p1, const TVrkPointRec& p2) {
  const double reach = dataModel.SoilSetUp().GetMinApproximateSoilElementSize();
  for (const model::TStructure* structure : dataModel.StructureList()) {
    if (structure == nullptr || structure->StructureType() != model::fsInterface) continue;
    for (const model::TNode* node : structure->Nodes()) {
      if (node == nullptr) continue;
      if (TVrkPointRec::Distance(p1, node->Coord()) < reach && TVrkPointRec::Distance(p2, node->Coord()) < reach)
        return true;
    }
  }
  return false;
}

}  // namespace

// ---- the search model ----

model::TNodeList& TDataModelPointSearch::Nodes() { return FDataModel.Nodes(); }
model::TStressPointList& TDataModelPointSearch::StressPoints() { return FDataModel.StressPoints(); }
const model::TStructureList& TDataModelPointSearch::Structures() { return FDataModel.StructureList(); }
const model::TSoilElemList& TDataModelPointSearch::SoilElements() { return FDataModel.SoilElementList(); }

const model::TSoilElem* TDataModelPointSearch::FindSoilElementAt(const TVrkPointRec& point) {
  model::TSoilElem* found = nullptr;
  // The pointer is handed on only when the search reports success, so a miss answers null.
  return FDataModel.FindSoilElementAt(point, found, false) ? found : nullptr;
}

// All three conditions are needed, because MaterialPointsInSphere passes the mesh and the results
// on without testing them again.
bool TDataModelPointSearch::IsMaterialPointModel() const {
  return results::TDataModel::GetIsMPM() && FDataModel.RodkinMesh() != nullptr &&
         FDataModel.ResultData().RodkinResults() != nullptr;
}

std::vector<model::TMaterialPointWithCoordinateRec> TDataModelPointSearch::MaterialPointsInSphere(
    const TVrkPointRec& centre, double radius) {
  if (!IsMaterialPointModel()) return {};
  return results::TMaterialPointsTemporaryInterface::CreateMaterialPointsList_PointsInSphere(
      FDataModel.RodkinMesh(), FDataModel.ResultData().RodkinResults(), FDataModel.Step(), centre.X, centre.Y, centre.Z,
      radius, 0);
}

// ---- picking ----

std::unique_ptr<model::TNodeStressPointList> PickCurvePoints(results::TDataModel& dataModel,
                                                             model::TCurvePointCalcOrigin origin,
                                                             model::TCurvePointType type, const TVrkPointRec& coord,
                                                             const TVrkPointRec& direction, std::int32_t clusterID) {
  // Refuses values above the last kind, before any search is made.
  if (type > model::cptMaterialPoint) throw ECurvesError("Invalid TCurvePointType enum value.");
  // Structure points are curve points only after the calculation, and they
  // belong to no cluster.
  const int filterType = origin == model::cpcoPostCalc && clusterID == -1 ? 0 : 1;
  TDataModelPointSearch search(dataModel);
  visualization::TClosestPointSearchCriteria criteria(coord);
  std::unique_ptr<model::TNodeStressPointList> found =
      visualization::FindNodesAndStressPoints(search, criteria, filterType);
  // The cut counts candidates of all kinds and comes before the interface tests, which bounds the
  // number of sections to 50 per pick.
  if (found->Count() > kMaxPickCandidates) found->SetCount(kMaxPickCandidates);
  RemovePointsBehindInterfaces(dataModel, coord, direction, *found);
  // The first entry of the wanted kind settles the pick: its selection is returned even when the
  // cluster leaves it empty, and later entries are not tried as a new start. Without such an entry
  // the caller gets an empty list, not null.
  for (const auto& entry : *found)
    if (IsPickedKind(*entry, type)) return SelectCandidatesInCluster(dataModel, *entry, *found, clusterID, direction);
  return NewPointList(dataModel);
}

// Works in two passes: the first marks entries by index while the list stays unchanged, the second
// rebuilds the list from copies.
void RemovePointsBehindInterfaces(results::TDataModel& dataModel, const TVrkPointRec& coord,
                                  const TVrkPointRec& direction, model::TNodeStressPointList& list) {
  if (!HasInterfaces(dataModel)) return;
  // The line of sight starts a small step along the direction away from the picked position. With
  // a zero direction it starts at the position itself.
  const TVrkPointRec from = coord + dataModel.SoilSetUp().GetSoilEpsilon() * direction;
  // Deleting an entry deletes every entry of its point (a node listed as
  // soil node and as structure node): the kept ones are copied instead.
  std::vector<bool> keep(static_cast<std::size_t>(list.Count()), true);
  for (int i = list.Count() - 1; i >= 0; --i) {
    const model::TNodeStressPoint& entry = list.GetNodeStresspoint(i);
    // The node test comes first because it is cheaper; a section is built only for entries that
    // pass it.
    if (IsInterfaceNodeWrongSide(dataModel, entry, direction) || IsSeparatedByInterface(dataModel, from, entry.Coord()))
      keep[static_cast<std::size_t>(i)] = false;
  }
  std::vector<std::unique_ptr<model::TNodeStressPoint>> kept;
  for (int i = 0; i < list.Count(); ++i)
    if (keep[static_cast<std::size_t>(i)]) kept.push_back(list.GetNodeStresspoint(i).Clone());
  // The clones must exist before this call, since the entries they were copied from go with it.
  list.Clear();
  for (auto& point : kept) list.AddIfNotExistsAndFree(std::move(point));
}

// A node whose interface normal runs along the direction is on the wrong side. An undecided node
// is neither wrong nor right, so this is not the negation of IsInterfaceNodeRightSide.
bool IsInterfaceNodeWrongSide(results::TDataModel& dataModel, const model::TNodeStressPoint& point,
                              const TVrkPointRec& direction) {
  return InterfaceSideOfNode(dataModel, point, direction) > 0;
}

bool IsInterfaceNodeRightSide(results::TDataModel& dataModel, const model::TNodeStressPoint& point,
                              const TVrkPointRec& direction) {
  return InterfaceSideOfNode(dataModel, point, direction) < 0;
}

// Cuts the soil along the line from p1 to p2 and answers true when two successive elements of the
// cut are linked across an interface.
bool IsSeparatedByInterface(results::TDataModel& dataModel, const TVrkPointRec& p1, const TVrkPointRec& p2) {
  // A section between coincident points has no direction: nothing lies
  // between them.
  if (p1 == p2) return false;
  if (!IsNearCommonInterfaceNode(dataModel, p1, p2)) return false;
  const results::TCrossSectionPoints points = dataModel.Is3D()
                                                  ? results::TCrossSectionPoints::Create3DLineCSPoints(p1, p2, false)
                                                  : results::TCrossSectionPoints::Create2DCSPoints(p1, p2, false);
  std::unique_ptr<results::TBaseCrossSection> section =
      results::TBaseCrossSection::CreateFromCSPoints(dataModel, 0, points, results::csdmSoil, nullptr);
  if (section == nullptr) return false;
  section->BuildCrossSectionList(1e-12);
  const std::vector<model::TSoilElem*> crossed = section->CrossSectionSoilElemList().CreateSoilElemList();
  // Compares each element with the one before it, so a line that stays within one element, or
  // meets none, separates nothing. For elements A, B, C the pairs are A-B and B-C.
  for (std::size_t i = 1; i < crossed.size(); ++i)
    if (crossed[i - 1] != nullptr && crossed[i] != nullptr &&
        AreLinkedByInterface(dataModel, *crossed[i - 1], *crossed[i]))
      return true;
  return false;
}

// Goes through the sides of the first element and asks for the interface pair at each. Both halves
// must exist, and the far one must belong to the second element, compared by address.
bool AreLinkedByInterface(results::TDataModel& dataModel, const model::TSoilElem& first,
                          const model::TSoilElem& second) {
  const model::TSoilStructureLink& link = dataModel.SoilStructureLink();
  for (int side = 0; side < kSideTypeCount; ++side) {
    // The loop runs over the side types of all element kinds; those this element lacks must not be
    // looked up.
    if (!first.SupportsSideType(side)) continue;
    const auto [own, across] = link.GetLinkedInterfacePair(&first, side);
    if (own != nullptr && across != nullptr && across->SoilElem() == &second) return true;
  }
  return false;
}

// For a stress point or material point the answer is at most one point, for a node it may be
// several nodes at one position. The candidates are pointers into "list", which must stay
// unchanged until the result is filled.
std::unique_ptr<model::TNodeStressPointList> SelectCandidatesInCluster(results::TDataModel& dataModel,
                                                                       const model::TNodeStressPoint& first,
                                                                       const model::TNodeStressPointList& list,
                                                                       std::int32_t clusterID,
                                                                       const TVrkPointRec& direction) {
  std::unique_ptr<model::TNodeStressPointList> result = NewPointList(dataModel);
  if (!first.IsNode()) {
    const bool stressPoint = first.IsStressPoint();
    // Starts from the head of the list, not from "first": when "first" lies outside the cluster,
    // the next entry of its kind inside it is taken.
    for (const auto& entry : list) {
      if (!(stressPoint ? entry->IsStressPoint() : entry->IsMaterialPoint())) continue;
      if (!IsPointInCluster(dataModel, *entry, clusterID)) continue;
      result->AddIfNotExists(entry.get());
      break;
    }
    return result;
  }
  const TVrkPointRec at = first.Coord();
  std::vector<const model::TNodeStressPoint*> candidates;
  for (const auto& entry : list) {
    if (!entry->IsNode()) continue;
    // Relies on nodes at one position following each other in the list: the first node elsewhere
    // ends the search. Entries of other kinds in between are passed over.
    if (!(entry->Coord() == at)) break;
    if (IsPointInCluster(dataModel, *entry, clusterID)) candidates.push_back(entry.get());
  }
  const bool hasDirection = direction.X != 0 || direction.Y != 0 || direction.Z != 0;
  // Nodes on both sides of an interface can share a position. The direction then picks the first
  // one on the right side; if none is, or there is no direction, all of them are returned.
  if (candidates.size() > 1 && hasDirection) {
    for (const model::TNodeStressPoint* candidate : candidates)
      if (IsInterfaceNodeRightSide(dataModel, *candidate, direction)) {
        result->AddIfNotExists(candidate);
        return result;
      }
  }
  for (const model::TNodeStressPoint* candidate : candidates) result->AddIfNotExists(candidate);
  return result;
}

bool IsPointInCluster(results::TDataModel& dataModel, const model::TNodeStressPoint& point, std::int32_t clusterID) {
  // -1 stands for no restriction and answers before the kind of the point is checked.
  if (clusterID == -1) return true;
  const bool node = point.IsNode();
  if (!node && !point.IsStressPoint() && !point.IsMaterialPoint())
    throw ECurvesError("Curvepoint is neither a node, stress point nor material point.");
  const TVrkPointRec coord = node ? TVrkPointRec{} : point.Coord();
  for (model::TSoilElem* element : dataModel.SoilElementList()) {
    if (element == nullptr || element->ClusterID() != clusterID) continue;
    // A node belongs to the cluster when one of its elements uses it, whatever its position. A
    // node on the border of two clusters is thus in both, while coincident nodes at an interface
    // are told apart by their elements. Other points are tested by position.
    if (node ? element->GetNodeIndex(point.ID()) >= 0 : element->ContainsPoint(coord, false)) return true;
  }
  return false;
}

}  // namespace vrk::curves
