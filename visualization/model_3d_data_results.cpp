/*
 * Serves the 3D drawing side with results, element searches, side structures and node lists taken
 * from the project's data model. Two classes share the work: TStepRangeLibrary forwards minimum
 * and maximum questions to the model's step range queries, and TModel3DResults answers the rest
 * and holds such a library on the same model. Most calls are plain forwards that keep nothing. The
 * node lists are kept between calls and gathered again by NodeLists() when the model's step or
 * phase has changed, while the model surface among them is compared on every call.
 */
#include "visualization/model_3d_data_results.h"

#include "model/mesh/cluster.h"
#include "model/phases/boundary_conditions.h"
#include "model/structures/soil_structure_link.h"
#include "model/structures/structure_interface.h"

namespace vrk::visualization {

namespace {

// The data model's queries take mutable entities but only read them.
template <class T>
T* Mutable3D(const T& entity) {
  // Removes const for the model's signatures only. The entity belongs to the caller's const view,
  // so a query that changes it must not be called this way.
  return const_cast<T*>(&entity);
}

// Keeps the list's order and duplicates. An empty list gives an empty vector.
std::vector<std::int32_t> IdsOf3D(const objectmodel::TVrkIntegerList& list) {
  std::vector<std::int32_t> ids;
  ids.reserve(static_cast<std::size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) ids.push_back(list.Get(i));
  return ids;
}

}  // namespace

namespace {

// Translates the drawing side's kind into the enumeration of the step range queries. The two are
// matched name by name, not by a numeric cast, so reordering either enumeration does no harm.
results::TStepRangeLocation StepRangeLocation3D(TRangeResultKind kind) {
  switch (kind) {
    case TRangeResultKind::rrkFullyContinuous: return results::TStepRangeLocation::srlFullyContinuous;
    case TRangeResultKind::rrkPartiallyContinuous: return results::TStepRangeLocation::srlPartiallyContinuous;
    case TRangeResultKind::rrkDiscontinuous: return results::TStepRangeLocation::srlDiscontinuous;
    case TRangeResultKind::rrkStressPoint: return results::TStepRangeLocation::srlStressPoint;
    // The material point kind leaves the switch and gets its answer from the final return, which
    // also gives every path a value. With no default label, compilers that check switches over
    // enumerations can report a newly added kind that has no case here.
    case TRangeResultKind::rrkMaterialPoint: break;
  }
  return results::TStepRangeLocation::srlMaterialPoint;
}

}  // namespace

// The lookup that comes before the range questions: the index it fills in is what the MinMax
// methods take as resultIndex. It sets no value of its own in index, so a caller should test the
// returned bool before using it.
bool TStepRangeLibrary::GetResultIndex(model::TContourType contourType, int dataSize, TRangeResultKind kind,
                                       std::uint32_t& index) {
  return FDataModel.StepRangeQueries().GetResultIndex(contourType, dataSize, StepRangeLocation3D(kind), index);
}

TRangeAnswer TStepRangeLibrary::GetNodesMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t> nodeIds) {
  return FDataModel.StepRangeQueries().GetNodesMinMax(resultIndex, nodeIds);
}

// The ids and counts are spans, which own nothing: the caller's arrays must stay alive and
// unchanged until the call returns.
TRangeAnswer TStepRangeLibrary::GetElementNodesMinMax(std::uint32_t resultIndex,
                                                      std::span<const std::uint32_t> elementIds,
                                                      std::span<const std::uint32_t> nodeCounts) {
  return FDataModel.StepRangeQueries().GetElementNodesMinMax(resultIndex, elementIds, nodeCounts);
}

TRangeAnswer TStepRangeLibrary::GetStressPointsMinMax(std::uint32_t resultIndex, std::uint32_t stressPointsPerElement,
                                                      std::span<const std::uint32_t> elementIds) {
  return FDataModel.StepRangeQueries().GetStressPointsMinMax(resultIndex, stressPointsPerElement, elementIds);
}

TRangeAnswer TStepRangeLibrary::GetMaterialPointsMinMax(std::uint32_t resultIndex,
                                                        std::span<const std::uint32_t> clusterIds) {
  return FDataModel.StepRangeQueries().GetMaterialPointsMinMax(resultIndex, clusterIds);
}

// Callers can ask this before GetResultIndex(). That lookup takes a contour type but no state
// parameter index, so it could not tell one state parameter from another.
bool TStepRangeLibrary::Covers(model::TContourType contourType) {
  return contourType != model::ctStateParameter && contourType != model::ctCalcParameter;
}

// The filter and the range library are both built on the same borrowed model, so the model must
// outlive this object and any use of its range library.
TModel3DResults::TModel3DResults(results::TDataModel& dataModel)
    : FDataModel(dataModel),
      FResultFilter(std::make_unique<results::TResultFilter>(dataModel)),
      FRangeLibrary(dataModel) {}

TModel3DResults::~TModel3DResults() = default;

const model::TSoilElemList& TModel3DResults::SoilElements() { return FDataModel.SoilElementList(); }

const model::TClusterList& TModel3DResults::Clusters() { return FDataModel.Clusters(); }

double TModel3DResults::GetSoilNodeContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                                   const model::TNode& node, std::int32_t stateParameterIndex,
                                                   double defaultValue, bool useSmoothing) {
  return FDataModel.GetSoilNodeContourTypeData(contourType, Mutable3D(soilElem), Mutable3D(node), stateParameterIndex,
                                               defaultValue, useSmoothing);
}

results::TNodeValueSource TModel3DResults::NodeValueSource(model::TContourType contourType, bool useSmoothing) {
  return FDataModel.NodeValueSource(contourType, useSmoothing);
}

double TModel3DResults::GetSoilContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem) {
  return FDataModel.GetSoilContourTypeData(contourType, Mutable3D(soilElem));
}

double TModel3DResults::GetSoilStressPointContourTypeData(model::TContourType contourType,
                                                          const model::TSoilElem& soilElem,
                                                          const model::TStressPoint& stressPoint,
                                                          std::int32_t stateParameterIndex, double defaultValue) {
  return FDataModel.GetSoilStressPointContourTypeData(contourType, Mutable3D(soilElem), Mutable3D(stressPoint),
                                                      stateParameterIndex, defaultValue);
}

geometry::TVrkPointRec TModel3DResults::GetSoilStressPointContourTypeVector(model::TContourType contourType,
                                                                            const model::TSoilElem& soilElem,
                                                                            const model::TStressPoint& stressPoint,
                                                                            std::int32_t stateParameterIndex,
                                                                            double defaultValue) {
  return FDataModel.GetSoilStressPointContourTypeVector(contourType, Mutable3D(soilElem), Mutable3D(stressPoint),
                                                        stateParameterIndex, defaultValue);
}

double TModel3DResults::GetNodeContourTypeData(model::TContourType contourType, const model::TNode& node) {
  // Asks by node alone, with a null element, no smoothing and 0.0 as the default value. The state
  // parameter index is fixed at 0, so this is not the way to ask for a state parameter with
  // another index; GetSoilNodeContourTypeData() takes one.
  return FDataModel.GetSoilNodeContourTypeData(contourType, nullptr, Mutable3D(node), 0, 0.0, false);
}

geometry::TVrkPointRec TModel3DResults::GetSoilNodeContourTypeVector(model::TContourType contourType,
                                                                     const model::TNode& node) {
  // Uses the same fixed arguments as GetNodeContourTypeData(), so a node's vector and its scalar
  // value are asked under the same conditions. Change them together.
  return FDataModel.GetSoilNodeContourTypeVector(contourType, nullptr, Mutable3D(node), 0, 0.0, false);
}

double TModel3DResults::GetStructureNodeContourTypeData(model::TContourType contourType,
                                                        const model::TStructure& structure, const model::TNode& node,
                                                        std::int32_t smoothingType) {
  // The integer is cast without a range check and must already be a value of TSmoothingType.
  return FDataModel.GetStructureNodeContourTypeData(contourType, Mutable3D(structure), Mutable3D(node),
                                                    static_cast<results::TSmoothingType>(smoothingType), true);
}

double TModel3DResults::GetStructureStressPointContourTypeData(model::TContourType contourType,
                                                               const model::TStructure& structure,
                                                               const model::TStressPoint& stressPoint) {
  return FDataModel.GetStructureStressPointContourTypeData(contourType, Mutable3D(structure), Mutable3D(stressPoint));
}

model::TSoilElem* TModel3DResults::FindSoilElementAt(const geometry::TVrkPointRec& point,
                                                     const TSelectSoilElem& select) {
  // Null is the answer when neither search sets an element, so the result needs a check before
  // use.
  model::TSoilElem* soilElem = nullptr;
  if (!select) {
    FDataModel.FindSoilElementAt(point, soilElem, false);
    return soilElem;
  }
  // The model's own search takes no selection; its hashes (owned by the
  // mutable model, built on first use) do.
  auto& hashes = const_cast<results::TSoilHashes&>(FDataModel.SoilHashes());
  // The selection takes part in the search, so an element it turns down need not block another one
  // at the same point, for example on a shared face.
  hashes.FindSoilElementAt(point, soilElem, select, false);
  return soilElem;
}

double TModel3DResults::GetSoilContourTypeDataAt(model::TContourType contourType, const model::TSoilElem& soilElem,
                                                 double xi, double eta, double zeta, std::int32_t stateParameterIndex,
                                                 double defaultValue, bool useSmoothing) {
  return FDataModel.GetSoilContourTypeDataAt(contourType, Mutable3D(soilElem), xi, eta, zeta, stateParameterIndex,
                                             defaultValue, useSmoothing);
}

bool TModel3DResults::IsResultFiltered(model::TContourType contourType, const model::TSoilElem& soilElem) {
  return FResultFilter->IsResultFiltered(contourType, soilElem);
}

// Tells whether the filter's answer for this contour type holds per cluster, in which case a
// caller can ask IsResultFiltered() for one element of a cluster and reuse the answer for its
// others.
bool TModel3DResults::IsResultFilteredPerCluster(model::TContourType contourType) {
  return FResultFilter->AnswersPerCluster(contourType);
}

// Collects what is linked to one side of a soil element. The interface and the other structure are
// looked up separately, so a side can report both, one or neither.
TSideStructures TModel3DResults::GetSideStructures(const model::TSoilElem& soilElem, model::TModelComponentType side) {
  const model::TSoilStructureLink& links = FDataModel.SoilStructureLink();
  TSideStructures result;
  // The interface's own soil element is read only when a link was found. Without one, both
  // interface fields stay as TSideStructures initialises them.
  if (const model::TStructureInterface* linked = links.GetLinkedInterface(&soilElem, side)) {
    result.Interface = linked;
    result.InterfaceSoilElem = linked->SoilElem();
  }
  result.Other = links.GetLinkedNonInterface(&soilElem, side);
  return result;
}

// Returns a reference to the kept lists. A later call may replace their contents, so don't hold
// iterators into them across calls.
const TModel3DNodeLists& TModel3DResults::NodeLists() {
  if (FListsStep != FDataModel.Step() || FListsPhase != FDataModel.Phase()) GatherNodeLists();
  // The model surface belongs to the mesh and may be handed in later.
  if (FNodeLists.ModelSurface != FDataModel.TriangleArray()) FNodeLists.ModelSurface = FDataModel.TriangleArray();
  return FNodeLists;
}

void TModel3DResults::GatherNodeLists() {
  // Filled apart from FNodeLists, so a query that throws leaves the earlier lists with their own
  // step and phase.
  TModel3DNodeLists lists;
  lists.FixationsX = FDataModel.FixationsX();
  lists.FixationsY = FDataModel.FixationsY();
  lists.FixationsZ = FDataModel.FixationsZ();
  lists.RotFix = FDataModel.RotFix();
  model::TBoundaryConditions& conditions = FDataModel.BoundaryConditions();
  lists.SeepageNodes = IdsOf3D(conditions.SeepageNodes());
  lists.ClosedNodes = IdsOf3D(conditions.ClosedNodes());
  lists.HeadNodes = IdsOf3D(conditions.HeadNodes());
  lists.ModelSurface = FDataModel.TriangleArray();
  FNodeLists = std::move(lists);
  // The keys are set after the move, once the lists they describe are in place. Setting them
  // earlier would make a failed gather look finished, and NodeLists() would go on returning the
  // old lists.
  FListsStep = FDataModel.Step();
  FListsPhase = FDataModel.Phase();
}

}  // namespace vrk::visualization
