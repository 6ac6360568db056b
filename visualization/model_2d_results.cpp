/*
 * Answers the drawing side's questions about an opened 2D project by handing them to the data
 * model and passing its answers back. Values, vectors and element searches are asked afresh on
 * each call, with const references turned into the mutable pointers the model's signatures take.
 * The geometry lines are the exception: Lines() hands out a kept copy and has GatherLines()
 * rebuild it when the step, the phase or the count of geometry clears differs from the remembered
 * one. Whether a result is filtered is asked of a filter built once, in the constructor, on the
 * same model.
 */
#include "visualization/model_2d_results.h"

#include "model/mesh/cluster.h"
#include "model/phases/boundary_conditions.h"

namespace vrk::visualization {

namespace {

// The data model's queries take mutable entities but only read them.
template <class T>
T* Mutable(const T& entity) {
  // The cast holds only while the called query leaves the entity unchanged. A call that writes to
  // it must not go through here, because callers hand in const references and count on them
  // staying as they are.
  return const_cast<T*>(&entity);
}

// Copies the ids in list order, duplicates included, so the gathered lines don't refer back to the
// model's own list.
std::vector<std::int32_t> IdsOf(const objectmodel::TVrkIntegerList& list) {
  std::vector<std::int32_t> ids;
  ids.reserve(list.Count());
  for (int i = 0; i < list.Count(); ++i) ids.push_back(list.Get(i));
  return ids;
}

// A null line gives an empty list, which lets GatherLines() pass on the model's line pointers
// unchecked. The coordinates are copied, so a node that moves later shows up only after the next
// gather.
std::vector<geometry::TVrkPointRec> PointsOf(const model::TNodeList* line) {
  std::vector<geometry::TVrkPointRec> points;
  if (line == nullptr) return points;
  for (int i = 0; i < line->Count(); ++i) points.push_back((*line)[i].Coord());
  return points;
}

}  // namespace

TModel2DResults::TModel2DResults(results::TDataModel& dataModel)
    : FDataModel(dataModel), FResultFilter(std::make_unique<results::TResultFilter>(dataModel)) {}

TModel2DResults::~TModel2DResults() = default;

const model::TSoilElemList& TModel2DResults::SoilElements() { return FDataModel.SoilElementList(); }

double TModel2DResults::GetSoilNodeContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                                   const model::TNode& node, std::int32_t stateParameterIndex,
                                                   double defaultValue, bool useSmoothing) {
  return FDataModel.GetSoilNodeContourTypeData(contourType, Mutable(soilElem), Mutable(node), stateParameterIndex,
                                               defaultValue, useSmoothing);
}

results::TNodeValueSource TModel2DResults::NodeValueSource(model::TContourType contourType, bool useSmoothing) {
  return FDataModel.NodeValueSource(contourType, useSmoothing);
}

double TModel2DResults::GetSoilContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem) {
  return FDataModel.GetSoilContourTypeData(contourType, Mutable(soilElem));
}

double TModel2DResults::GetSoilStressPointContourTypeData(model::TContourType contourType,
                                                          const model::TSoilElem& soilElem,
                                                          const model::TStressPoint& stressPoint,
                                                          std::int32_t stateParameterIndex, double defaultValue) {
  return FDataModel.GetSoilStressPointContourTypeData(contourType, Mutable(soilElem), Mutable(stressPoint),
                                                      stateParameterIndex, defaultValue);
}

geometry::TVrkPointRec TModel2DResults::GetSoilStressPointContourTypeVector(model::TContourType contourType,
                                                                            const model::TSoilElem& soilElem,
                                                                            const model::TStressPoint& stressPoint,
                                                                            std::int32_t stateParameterIndex,
                                                                            double defaultValue) {
  return FDataModel.GetSoilStressPointContourTypeVector(contourType, Mutable(soilElem), Mutable(stressPoint),
                                                        stateParameterIndex, defaultValue);
}

// The smoothing type arrives as a plain integer and the cast checks no range, so the caller must
// pass a number that is a value of TSmoothingType.
double TModel2DResults::GetStructureNodeContourTypeData(model::TContourType contourType,
                                                        const model::TStructure& structure, const model::TNode& node,
                                                        std::int32_t smoothingType) {
  return FDataModel.GetStructureNodeContourTypeData(contourType, Mutable(structure), Mutable(node),
                                                    static_cast<results::TSmoothingType>(smoothingType), true);
}

double TModel2DResults::GetStructureStressPointContourTypeData(model::TContourType contourType,
                                                               const model::TStructure& structure,
                                                               const model::TStressPoint& stressPoint) {
  return FDataModel.GetStructureStressPointContourTypeData(contourType, Mutable(structure), Mutable(stressPoint));
}

// Returns a reference to the kept lines, whose contents are replaced by a later gather, so
// pointers or iterators into the lists must not be held across calls.
const TModel2DLines& TModel2DResults::Lines() {
  // One difference in the three keys is enough. Lines gathered at step 5, phase 2 and clear count
  // 3 are gathered again when the count reaches 4, even though step and phase are the same.
  if (FLinesStep != FDataModel.Step() || FLinesPhase != FDataModel.Phase() ||
      FLinesClears != FDataModel.DerivedGeometryClears())
    GatherLines();
  return FLines;
}

void TModel2DResults::GatherLines() {
  // Everything is collected in a local object first. If a query throws halfway, FLines and its
  // keys still belong together and the next Lines() call tries again.
  TModel2DLines lines;
  for (const auto& cluster : FDataModel.Clusters()) {
    TClusterOutline2D outline;
    // The outline carries its own soil flag and connectivity, so whoever draws it needs no access
    // to the cluster. Outlines stay in the order of the model's clusters.
    outline.HasSoil = cluster->HasSoil();
    const geometry::TIntegerArray& connectivity = cluster->GetConnectivity();
    for (int i = 0; i < connectivity.Count(); ++i) outline.Connectivity.push_back(connectivity.Get(i));
    lines.Clusters.push_back(std::move(outline));
  }
  lines.PhreaticLine = PointsOf(FDataModel.GetPhreaticLine());
  lines.FrostLine = PointsOf(FDataModel.GetFrostLine());
  lines.SideNodes = FDataModel.GenInfo().NrSideNodes;
  model::TBoundaryConditions& conditions = FDataModel.BoundaryConditions();
  lines.ViscousNodes = IdsOf(conditions.ViscousNodes());
  lines.ClosedNodes = IdsOf(conditions.ClosedNodes());
  lines.SeepageNodes = IdsOf(conditions.SeepageNodes());
  lines.InfiltrationNodes = IdsOf(conditions.InfiltrationNodes());
  lines.FluxNodes = IdsOf(conditions.FluxNodes());
  lines.HeadNodes = IdsOf(conditions.HeadNodes());
  lines.InputNodes = FDataModel.InputNodes();
  lines.FixationsX = FDataModel.FixationsX();
  lines.FixationsY = FDataModel.FixationsY();
  lines.RotFix = FDataModel.RotFix();
  FLines = std::move(lines);
  // Read after the build: building the levels may prepare results, which
  // must not make the lines look stale at once.
  FLinesStep = FDataModel.Step();
  FLinesPhase = FDataModel.Phase();
  FLinesClears = FDataModel.DerivedGeometryClears();
}

model::TSoilElem* TModel2DResults::FindSoilElementAt(const geometry::TVrkPointRec& point,
                                                     const TSelectSoilElem& select) {
  // Stays null unless the search sets it, so callers have to check the result before using it.
  model::TSoilElem* soilElem = nullptr;
  if (!select) {
    FDataModel.FindSoilElementAt(point, soilElem, false);
    return soilElem;
  }
  // The model's own search takes no selection; its hashes (owned by the
  // mutable model, built on first use) do.
  auto& hashes = const_cast<results::TSoilHashes&>(FDataModel.SoilHashes());
  // Passes the selection into the search itself. Testing the element after an unselective search
  // would not do the same, as a rejected element could hide an acceptable one at the same point.
  hashes.FindSoilElementAt(point, soilElem, select, false);
  return soilElem;
}

double TModel2DResults::GetSoilContourTypeDataAt(model::TContourType contourType, const model::TSoilElem& soilElem,
                                                 double xi, double eta, double zeta, std::int32_t stateParameterIndex,
                                                 double defaultValue, bool useSmoothing) {
  return FDataModel.GetSoilContourTypeDataAt(contourType, Mutable(soilElem), xi, eta, zeta, stateParameterIndex,
                                             defaultValue, useSmoothing);
}

bool TModel2DResults::IsResultFiltered(model::TContourType contourType, const model::TSoilElem& soilElem) {
  return FResultFilter->IsResultFiltered(contourType, soilElem);
}

}  // namespace vrk::visualization
