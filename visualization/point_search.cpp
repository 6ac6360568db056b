/*
 * Collects the mesh points near a position, or with a given ID, into one list.
 * FindNodesAndStressPoints turns the filter type into flags, lets the criterion prepare itself,
 * walks the kinds of point asked for, and hands the filled list back to the criterion for a last
 * step. The closest-point criterion takes its radius from the size of a soil element near the
 * position, so its tests depend on Initialize having run. Its Finalize then puts the list in
 * distance order.
 */
#include "visualization/point_search.h"

#include <cmath>
#include <limits>
#include <string>
#include <unordered_set>

#include "visualization/visualization_errors.h"

namespace vrk::visualization {

using geometry::TVrkPointRec;

// The flags combine as bits: type 0 gives 1 + 2 + 4 + 8 = 15, type 1 gives 7 and type 2 gives 1.
std::uint8_t FilterTypeToSearchFlags(int filterType) {
  switch (filterType) {
    case 0: return psfSoilNodes | psfStressPoints | psfMaterialPoints | psfStructureNodes;
    case 1: return psfSoilNodes | psfStressPoints | psfMaterialPoints;
    case 2: return psfSoilNodes;
    default:
      throw EVisualizationError("Fatal error: unexpected node stress point filter type: " + std::to_string(filterType));
  }
}

// The radius follows the local mesh size, so a coarse region gets a wider search than a fine one.
// The factor is the ratio of a cube's diagonal to its edge: an element of size 2 gives about 3.46.
double GetSearchRadius(const TVrkPointRec& point, const ISoilElemLocator& locator) {
  int holder = locator.FindSoilElementAt(point);
  if (holder < 0) {
    double nearest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < locator.SoilElemCount(); ++i) {
      const double distance = TVrkPointRec::Distance(point, locator.CenterPoint(i));
      // The strict comparison keeps the first of equally near centres and passes over a NaN
      // distance.
      if (distance < nearest) {
        nearest = distance;
        holder = i;
      }
    }
  }
  return holder < 0 ? 0 : locator.ApproximateSize(holder) * std::sqrt(3.0);
}

bool IsCloserCurvePoint(const TVrkPointRec& point, const model::TNodeStressPoint& candidate,
                        const model::TNodeStressPoint& other) {
  const bool candidateRigid = candidate.StructureType() == model::fsRigidBody;
  const bool otherRigid = other.StructureType() == model::fsRigidBody;
  // Distance decides only between two points of the same rank: a rigid body 5 away still precedes
  // a soil node 1 away. The order stays strict, with equal points in neither order, as a sort
  // comparison needs.
  if (candidateRigid != otherRigid) return candidateRigid;
  return TVrkPointRec::Distance(candidate.Coord(), point) < TVrkPointRec::Distance(other.Coord(), point);
}

void SortNodeStressPointListByDistance(const TVrkPointRec& point, model::TNodeStressPointList& list) {
  list.Sort([&point](const model::TNodeStressPoint& a, const model::TNodeStressPoint& b) {
    return IsCloserCurvePoint(point, a, b);
  });
}

namespace {

// The soil elements of a search model, by position in its list.
class TSearchModelLocator : public ISoilElemLocator {
 public:
  explicit TSearchModelLocator(IPointSearchModel& model) : FModel(model) {}
  int SoilElemCount() const override { return FModel.SoilElements().Count(); }
  // Translates the model's element pointer into a list position by a linear scan. An element that
  // is not in the list also gives -1, which sends GetSearchRadius to the nearest centre.
  int FindSoilElementAt(const TVrkPointRec& point) const override {
    const model::TSoilElem* holder = FModel.FindSoilElementAt(point);
    if (holder == nullptr) return -1;
    const model::TSoilElemList& elements = FModel.SoilElements();
    for (int i = 0; i < elements.Count(); ++i) {
      if (elements.Items(i) == holder) return i;
    }
    return -1;
  }
  TVrkPointRec CenterPoint(int soilElem) const override {
    return FModel.SoilElements().Items(soilElem)->GetCenterPoint();
  }
  double ApproximateSize(int soilElem) const override {
    return FModel.SoilElements().Items(soilElem)->GetApproximateSize();
  }

 private:
  IPointSearchModel& FModel;
};

// Shared by the soil node and stress point passes, so both leave out the same elements. The
// nearest-centre fallback of GetSearchRadius does not use it and also counts inactive and filtered
// elements.
bool IsSearchedSoilElem(const model::TSoilElem* soilElem) {
  return soilElem != nullptr && soilElem->IsActive() && !soilElem->IsFiltered();
}

}  // namespace

void TClosestPointSearchCriteria::Initialize(IPointSearchModel& model, model::TNodeStressPointList&) {
  FMaxDistance = GetSearchRadius(FPoint, TSearchModelLocator(model));
}

void TClosestPointSearchCriteria::Finalize(model::TNodeStressPointList& list) {
  SortNodeStressPointListByDistance(FPoint, list);
}

bool TClosestPointSearchCriteria::DoesItPass(const model::TNode& node) const {
  // The bound is inclusive: a point exactly on the sphere passes, and with radius 0 a point at the
  // position itself still does.
  return TVrkPointRec::Distance(FPoint, node.Coord()) <= FMaxDistance;
}

bool TClosestPointSearchCriteria::DoesItPass(const model::TStressPoint& stressPoint) const {
  return TVrkPointRec::Distance(FPoint, stressPoint.Coord()) <= FMaxDistance;
}

std::vector<model::TMaterialPointWithCoordinateRec> TClosestPointSearchCriteria::CreatePassingMaterialPointList(
    IPointSearchModel& model) {
  return model.MaterialPointsInSphere(FPoint, FMaxDistance);
}

std::unique_ptr<model::TNodeStressPointList> FindNodesAndStressPoints(IPointSearchModel& model,
                                                                      IPointSearchCriteria& criteria, int filterType) {
  // Done first, so an unknown filter type raises before the criterion is touched.
  const std::uint8_t flags = FilterTypeToSearchFlags(filterType);
  auto list = std::make_unique<model::TNodeStressPointList>(&model.Nodes(), &model.StressPoints(), &model.Structures());
  // Must precede the tests below: the closest-point criterion holds radius 0 until this call.
  criteria.Initialize(model, *list);
  if (flags & psfSoilNodes) {
    // A node shared by many elements is tested once.
    std::unordered_set<const model::TNode*> seen;
    for (const model::TSoilElem* soilElem : model.SoilElements()) {
      if (!IsSearchedSoilElem(soilElem)) continue;
      for (model::TNode* node : soilElem->Nodes()) {
        // The node is marked as seen before it is tested, so one that fails is not tested again
        // through a neighbouring element either.
        if (node == nullptr || !seen.insert(node).second) continue;
        if (criteria.DoesItPass(*node)) list->AddIfNotExists(model::TPointVariant(node));
      }
    }
  }
  if (flags & psfStructureNodes) {
    for (const model::TStructure* structure : model.Structures()) {
      if (structure == nullptr || !structure->Enabled()) continue;
      for (model::TNode* node : structure->Nodes()) {
        if (node != nullptr && criteria.DoesItPass(*node)) {
          // Type and ID of the structure go along with the node; IsCloserCurvePoint later reads
          // the type to rank rigid bodies first.
          list->AddIfNotExists(model::TPointVariant(node), structure->StructureType(), structure->ID());
        }
      }
    }
  }
  if (flags & psfStressPoints) {
    for (const model::TSoilElem* soilElem : model.SoilElements()) {
      if (!IsSearchedSoilElem(soilElem)) continue;
      for (int i = 0; i < soilElem->NrStressPoints(); ++i) {
        model::TStressPoint* stressPoint = soilElem->GetStressPoint(i);
        if (stressPoint != nullptr && criteria.DoesItPass(*stressPoint)) {
          list->AddIfNotExists(model::TPointVariant(stressPoint));
        }
      }
    }
  }
  if (model.IsMaterialPointModel() && (flags & psfMaterialPoints)) {
    for (const model::TMaterialPointWithCoordinateRec& point : criteria.CreatePassingMaterialPointList(model)) {
      list->AddIfNotExists(model::TPointVariant(point));
    }
  }
  criteria.Finalize(*list);
  return list;
}

}  // namespace vrk::visualization
