#pragma once
// TDataModel: the in-memory model of one opened, calculated project at its
// current phase and step. It owns the mesh (nodes, stress points, soil
// elements, clusters), the structures with one list per structure type, the
// general information, calculation settings and reached values, the derived
// geometry (bounds, diagonals, soil hashes) and the result store of the
// step, through which its result facade answers every query.
//
// The project manager creates one per opened project and configures it
// (kind of call, dimension, result preparation); the loaders fill its lists
// and call its hooks after the mesh, after the results of a first load,
// after a reload and after further result groups. A change of step reuses
// the same instance. The phase list is the project manager's and must
// outlive the model. The model owns the project's material list
// ("Materials"); its clusters and state-parameter declarations read it
// unless other material services are handed in (SetMaterials), which must
// then outlive the model. The result providers ask the model for the step's
// values and material answers through IProviderProject.
//
// Hooks called with a kind of call they do not accept raise
// runtime::ERuntimeError ("ProcessAfterResultsLoaded unexpected CallType",
// "Unexpected CallType: <n>"); the model is left as far as it got.
//
// Threads: loads run on the project-load task, everything else on the main
// thread; only the first position query (which builds the soil hashes) may
// come from several threads at once.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "files/calculated_results.h"
#include "geometry/box.h"
#include "geometry/poly.h"
#include "materials/base/material_list.h"
#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/soil_stress_point_table.h"
#include "model/mesh/stress_point.h"
#include "model/phases/boundary_conditions.h"
#include "model/phases/calculation_settings.h"
#include "model/phases/gen_info.h"
#include "model/structures/builder/structure_builder.h"
#include "model/structures/rigid_body.h"
#include "model/structures/safety_data.h"
#include "model/structures/soil_structure_link.h"
#include "model/structures/structure.h"
#include "objectmodel/class_descriptor.h"
#include "objectmodel/root_object.h"
#include "results/buffers/smoothing_strategy.h"
#include "results/buffers/smoothing_type.h"
#include "results/datamodel/data_model_materials.h"
#include "results/datamodel/data_model_soil.h"
#include "results/datamodel/data_model_steps.h"
#include "results/datamodel/kept_node_values.h"
#include "results/datamodel/phreatic_surface.h"
#include "results/datamodel/soil_element_setup.h"
#include "results/datamodel/soil_hashes.h"
#include "results/datamodel/state_parameter_declarations.h"
#include "results/datamodel/step_range_queries.h"
#include "results/datamodel/structure_groups.h"
#include "results/providers/derived_water_providers.h"
#include "results/providers/provider_project.h"
#include "results/store/result_data.h"
#include "results/store/result_project.h"
#include "runtime/unfilled_vector.h"

namespace vrk::model {
class IMesh;
class TPhaseData;
class TPhaseDataList;
}  // namespace vrk::model

namespace vrk::objectmodel {
class TVrkObjectManager;
}

namespace vrk::results::rodkin {
class TRodkinMeshInterface;
}

namespace vrk::results {

class TSoilCutIndex;

// What the structure builder refused or left out, for the loader to show.
class TStructureBuildErrors : public model::IStructureBuildErrors {
 public:
  void AddError(const std::string& text) override { Errors.push_back(text); }
  std::vector<std::string> Errors;
};

// Loads the result groups that a list of quantities needs (the project
// manager's result preparation).
using TOnPrepareResultData = std::function<void(std::span<const model::TContourType> contourTypes)>;

// A node or a stress point of a soil element or structure, as the point
// dispatchers of the result facade take it.
struct TNodeStressPoint {
  model::TNode* Node = nullptr;
  model::TStressPoint* StressPoint = nullptr;
};

// A point of a distribution line: a node (PointType 29) or a stress point
// (30) by number, with its position and its deformed position.
struct TDistPoint {
  std::uint8_t PointType = 0;
  std::int32_t PointNr = 0;
  geometry::TVrkPointRec Position{};
  geometry::TVrkPointRec PosDeformed{};
};

// Where the project manager takes ShowStessForNonPorous from, and what a
// result filter does with the stresses of non-porous materials.
enum TShowStressForNonPorous : std::uint8_t { ssfnpAlways, ssfnpNever, ssfnpFromProjectSetting };

// A plain object of the program (not a declared class with properties): it
// is made and freed by the project that opens it.
class TDataModel : public objectmodel::TRootObject,
                   public IDataModelSoil,
                   public IResultProject,
                   public IProviderProject {
 public:
  static constexpr int kStructureTypeCount = 28;

  // Every owned list empty, step -1, the initial result groups 1 to 38.
  // "phases" may be null (no phase list); it is not owned.
  TDataModel(const model::TPhaseDataList* phases, objectmodel::TVrkObjectManager* objectManager);
  ~TDataModel() override;
  TDataModel(const TDataModel&) = delete;
  TDataModel& operator=(const TDataModel&) = delete;

  // ---- configuration ----
  model::TCallType CallType() const { return FCallType; }
  // Stores the kind of call here and in the store and chooses the initial
  // result groups for it.
  void SetCallType(model::TCallType value);
  bool Is3D() const override { return FIs3D; }
  // Also sets the general information's and the calculation settings' flag.
  void SetIs3D(bool value);
  bool IsPreviewMode() const;
  bool ShouldHaveIsoLevel() const;
  static bool GetIsMPM();
  TResultGroupSet InitialResultGroups() const { return FInitialResultGroups; }
  void SetInitialResultGroups(TResultGroupSet value);
  TResultGroupSet LoadedResultGroups() const { return FResultData->LoadedResultGroups(); }
  void SetLoadedResultGroups(TResultGroupSet value) { FResultData->SetLoadedResultGroups(value); }
  void SetOnPrepareResultData(TOnPrepareResultData handler) { FOnPrepareResultData = std::move(handler); }
  // Replaces the services over the model's own material list (the
  // default); either may be null (no materials). They must outlive the
  // model. Clusters made before keep the services they were made with.
  void SetMaterials(const model::IClusterMaterials* clusterMaterials,
                    const IStateParameterMaterials* stateParameterMaterials);
  // The project's materials, named "Materials"; owned, kept across reloads.
  materials::TVrkMaterialList& MaterialList() { return *FMaterialList; }
  const materials::TVrkMaterialList& MaterialList() const { return *FMaterialList; }
  // Stresses of non-porous materials are shown (the project setting that
  // result filters follow with ssfnpFromProjectSetting); false at first.
  bool ShowStessForNonPorous() const { return FShowStessForNonPorous; }
  void SetShowStessForNonPorous(bool value) { FShowStessForNonPorous = value; }

  std::int32_t Step() const { return FStep; }
  void SetStep(std::int32_t value) { FStep = value; }
  std::int32_t Phase() const { return FPhase; }
  void SetPhase(std::int32_t value) { FPhase = value; }
  std::int32_t NStep() const { return FNStep; }
  void SetNStep(std::int32_t value) { FNStep = value; }
  std::int32_t LFile() const { return FLFile; }
  void SetLFile(std::int32_t value) { FLFile = value; }
  std::int32_t WFile() const { return FWFile; }
  void SetWFile(std::int32_t value) { FWFile = value; }
  // Null when there is no phase list or it has no such phase.
  model::TPhaseData* GetCurrentPhase() const { return GetPhaseData(FPhase); }
  model::TPhaseData* GetPhaseData(std::int32_t phase) const;

  // ---- owned data ----
  model::TNodeList& Nodes() { return FNodes; }
  model::TStressPointList& StressPoints() override { return FStressPoints; }
  model::TSoilElemList& SoilElementList() override { return FSoilElementList; }
  model::TClusterList& Clusters() override { return FClusters; }
  // The structure material sets of the mesh files; in 3D their grout-body
  // sets are merged into the anchor sets once the mesh is loaded.
  model::TQovMatSetList& QovStrMatSets() { return FQovStrMatSets; }
  model::TStructureList& StructureList() { return FStructureList; }
  model::TSoilStructureLink& SoilStructureLink() { return FSoilStructureLink; }
  model::TGenInfo& GenInfo() { return *FGenInfo; }
  const model::TGenInfo& GenInfo() const { return *FGenInfo; }
  model::TCalcInfo& CalcInfo() { return *FCalcInfo; }
  model::TReached& Reached() { return *FReached; }
  TResultData& ResultData() { return *FResultData; }
  TSoilElementSetUp& SoilSetUp() { return FSoilSetUp; }
  TStateParameters& StateParameters() { return FStateParameters; }
  files::TCalculatedResults& CalculatedResults() { return FCalculatedResults; }
  std::vector<std::int32_t>& FixationsX() { return FFixationsX; }
  std::vector<std::int32_t>& FixationsY() { return FFixationsY; }
  std::vector<std::int32_t>& FixationsZ() { return FFixationsZ; }
  // The node lists of the step's boundary conditions, filled by the step
  // loaders.
  model::TBoundaryConditions& BoundaryConditions() { return FBoundaryConditions; }
  // The general phreatic line, two points a segment.
  model::TNodeList& IPhreaticLine() { return FIPhreaticLine; }
  // Configuration and results of the step's rigid bodies.
  model::TRigidBodyInfo& RigidBodyInfo() { return FRigidBodyInfo; }
  std::set<std::string>& ReservedObjectNames() { return FReservedObjectNames; }
  // Stresses are held per stress point (true) or were interpolated from
  // element-node values by the step loader (false).
  bool StressInStressPoints() const { return FStressInStressPoints; }
  void SetStressInStressPoints(bool value) { FStressInStressPoints = value; }
  // The node numbers whose tunnel contraction the step files report, in
  // the order of the mesh file.
  std::vector<std::int32_t>& ContractionNodes() { return FContractionNodes; }
  // The mesh contour, the rotation fixities and the input nodes as the mesh
  // file lists them (node numbers, file order).
  std::vector<std::int32_t>& Contour() { return FContour; }
  std::vector<std::int32_t>& RotFix() { return FRotFix; }
  std::vector<std::int32_t>& InputNodes() { return FInputNodes; }
  // The triangulated model surface: node numbers, three per triangle. The
  // block-file loaders read none; whoever has one stores a copy here.
  const std::vector<std::int32_t>& TriangleArray() const { return FTriangleArray; }
  void SetTriangulatedSurfaceArray(std::span<const std::int32_t> triangleArray) {
    FTriangleArray.assign(triangleArray.begin(), triangleArray.end());
  }
  // The mesh file's node count + 1: where nodes that are not mesh nodes
  // would start.
  std::int32_t LastMeshNodeIndex() const { return FLastMeshNodeIndex; }
  void SetLastMeshNodeIndex(std::int32_t value) { FLastMeshNodeIndex = value; }
  // What the mesh loader says of the first element it left out (one that
  // names a node more than once: "Element 3 of MSH.SOILELMI names node 12
  // more than once: ..."); empty when it left none out. A load that fails
  // tells it, as the failure may be a count that the element misses.
  const std::string& LeftOutElementNote() const { return FLeftOutElementNote; }
  void SetLeftOutElementNote(std::string value) { FLeftOutElementNote = std::move(value); }
  model::TSafetyData& SafetyData() { return FSafetyData; }
  // Whether the loaders read structures, loads and hydraulic conditions
  // (true until the project manager says otherwise).
  bool ShouldReadStructures() const { return FShouldReadStructures; }
  void SetShouldReadStructures(bool value) { FShouldReadStructures = value; }
  // Calls "visit" for every node of the node filter when one is set
  // (call type 6), else for every node, in list order.
  template <class F>
  void ForEachFilteredNode(F&& visit) {
    if (const std::vector<model::TNode*>* filtered = FSoilSetUp.FilteredNodes()) {
      for (model::TNode* node : *filtered) visit(*node);
    } else {
      for (model::TNode& node : FNodes) visit(node);
    }
  }
  // 3D mesh: the polylines of the frame file, the base points of the
  // embedded piles (owned) and the count of the redundant segments of the
  // input file.
  std::vector<std::unique_ptr<geometry::TPoly>>& Frames() { return FFrames; }
  std::vector<std::unique_ptr<geometry::TVrkPoint>>& EmbeddedPileBuildList() { return FEmbeddedPileBuildList; }
  std::int32_t RedundantNumberOfSegments() const { return FRedundantNumberOfSegments; }
  void SetRedundantNumberOfSegments(std::int32_t value) { FRedundantNumberOfSegments = value; }
  const model::TRigidBodyInfo& RigidBodyInfo() const { return FRigidBodyInfo; }

  // ---- in-house results library ----
  // The library's mesh interface when the model is backed by it (the mesh
  // then comes from the library and the mesh-file readers read nothing);
  // null otherwise.
  const std::shared_ptr<rodkin::TRodkinMeshInterface>& RodkinMesh() const { return FRodkinMesh; }
  void SetRodkinMesh(std::shared_ptr<rodkin::TRodkinMeshInterface> mesh) { FRodkinMesh = std::move(mesh); }
  bool GetIsRodkin() const { return FRodkinMesh != nullptr; }

  // ---- derived geometry ----
  const geometry::TBox& GeometryBounds() const override { return FGeometryBounds; }
  const geometry::TBox& DeformedGeometryBounds() const override { return FDeformedGeometryBounds; }
  double XZDiagonal() const { return FXZDiagonal; }
  double MeshDiag() const { return FMeshDiag; }
  void InitializeXZDiagonal();
  void DetermineDeformedGeometryBounds();
  void UpdateCalcInfo();
  // Drops the phreatic level and frost line of the step; the cluster
  // border is asked again whether it still holds (a step change keeps the
  // mesh, and mostly the activity and materials). The count of clears
  // tells a stale build.
  void ClearDerivedGeometry();
  // The phreatic surface of a 3D step, built on first request after the
  // pore pressures it needs are prepared; null when the kind of call has
  // no iso level, no preparation handler is set, or in 2D. Owned; valid
  // until the next clear of the derived geometry.
  TPhreaticSurface* GetPhreaticSurface();
  // The phreatic line and the frost line of a 2D step as segment lists
  // (nodes 2k and 2k + 1), built on first request after their results are
  // prepared; null when the kind of call has no iso level, no preparation
  // handler is set, or in 3D. Owned; valid until the next clear.
  model::TNodeList* GetPhreaticLine();
  model::TNodeList* GetFrostLine();
  // The outline of the active soil of a 3D model, built on first request;
  // owned, valid until the next clear of the derived geometry (after which
  // the same border is handed out again while the mesh and the elements'
  // activity, filtering and materials are those it was built for).
  const model::TClusterBorder3D& GetClusterBorder3D();
  int DerivedGeometryClears() const { return FDerivedGeometryClears; }
  // Builds the soil hashes when needed; false, with a null element, when
  // no active element contains the position.
  bool FindSoilElementAt(const geometry::TVrkPointRec& pos, model::TSoilElem*& soilElem, bool useDeformedMesh);
  // The same, choosing between the elements that contain the position
  // with "selectFunc" (null: the hash's own choice).
  bool FindSoilElementAt(const geometry::TVrkPointRec& pos, model::TSoilElem*& soilElem,
                         const TSoilSelectFunc& selectFunc, bool useDeformedMesh);
  const TSoilHashes& SoilHashes() const { return FSoilHashes; }
  // Where the soil elements lie, for plane cuts (results/crosssections/
  // soil_cut_index.h): made on first request and again after a change of
  // the mesh, the step or the units. Any thread; the index stays valid for
  // its holder while a newer one replaces it.
  std::shared_ptr<const TSoilCutIndex> SoilCutIndex();
  void ClearSoilHashes() { FSoilHashes.ClearSoilHashes(); }
  // Rescales coordinates after a change of the length unit, rebuilds what
  // depends on them and rescales the store's buffers. False, and nothing
  // changed, when the presentation units equal the backup units.
  bool UnitsChanged();

  // True when the quantity needs no result group or one of its groups is
  // loaded.
  bool IsContourTypeAvailable(model::TContourType contourType) const;
  // Whether a result filter over this model (default settings, no extra
  // filters) hides the quantity for the element or structure.
  bool DoSkipResultDisplay(model::TContourType contourType, const model::TSoilElem& soilElem) const;
  bool DoSkipResultDisplay(model::TContourType contourType, const model::TStructure& structure) const;
  // The IDs of the nodes of the active, unfiltered soil (fsSoil) or of the
  // enabled structures of a type; built on first use and kept until the
  // next reload.
  const std::set<std::int32_t>& GetNodeIds(model::TStructureType structureType);

  // The extremes of a quantity of the step over given points, for the
  // legends of the views; forgets its values with the step, the units and
  // the loaded result groups.
  TStepRangeQueries& StepRangeQueries() { return *FStepRangeQueries; }
  // The kept values of that quantity and smoothing over the model's nodes,
  // which the views' drawings read; forgotten with the step, the mesh, the
  // units and the loaded result groups. Null for a quantity without one
  // value per node. Main thread only.
  TKeptNodeValues::TTable* KeptNodeValueTable(model::TContourType contourType, bool smoothed);
  // A number that changes whenever the values the model answers may have
  // changed: another step loaded (also without the views being told), the
  // step's results reset, further result groups loaded, the units changed,
  // a new mesh. Whatever keeps values computed from the model (the
  // evaluated points of a cross section) keeps this number with them and
  // computes them again when it differs. Main thread only.
  std::uint64_t StepValuesVersion() const { return FStepValuesVersion; }
  // The IDs of the nodes in list order and the highest of them (0 without
  // nodes), kept with the mesh so that passes over the node values need
  // not visit every node. Main thread only; the span holds until the mesh
  // or its node list changes.
  std::span<const std::int32_t> NodeIDsInOrder();
  std::int32_t HighestNodeID();
  // Reads the quantity at soil nodes straight from the store where that
  // answers as GetSoilNodeContourTypeData does with any element, smoothing,
  // parameter and default (see TNodeDisplacementReader); not ready for
  // other quantities. It holds until the step, the units or the loaded
  // groups change.
  TNodeDisplacementReader NodeValueReader(model::TContourType contourType);
  // The same at the nodes of soil elements for the effective stresses (see
  // TElementNodeStressReader), smoothed or not; it holds as long.
  TElementNodeStressReader ElementNodeValueReader(model::TContourType contourType, bool smoothed);
  // These for a pass over the nodes of the quantity.
  TNodeValueSource NodeValueSource(model::TContourType contourType, bool smoothed) {
    return {KeptNodeValueTable(contourType, smoothed), NodeValueReader(contourType),
            ElementNodeValueReader(contourType, smoothed)};
  }
  // Counts the meshes loaded or linked anew (their elements, order and
  // neighbours and the elements' stress points); never 0. A step change
  // keeps it.
  std::uint64_t MeshVersion() const { return FMeshVersion; }
  // The soil elements' stress points by element position, for the passes
  // over every element; made on first use after a mesh was loaded, and
  // again when the element or stress-point list has changed its count.
  const model::TSoilStressPointTable& SoilStressPointTable();

  // ---- hooks of the loaders ----
  void ProcessAfterMeshLoaded();
  void ProcessAfterResultsLoaded();
  void ProcessAfterReLoaded();
  void ProcessAfterLoadResultGroups(TResultGroupSet resultGroups);
  // The first step of every reload: forgets everything that belongs to the
  // previous step.
  void ResetReInitializedData();
  void FillStressPointsAndNodesGroup(TResultGroupSet resultGroups);

  // ---- structures ----
  // Raises runtime::EIndexOutOfBounds for a type outside the 28.
  model::TStructureList& GetStructureTypeList(model::TStructureType structureType);
  model::TStructureBuilder& StructureBuilder() { return *FStructureBuilder; }
  const std::vector<std::string>& StructureBuildErrors() const { return FStructureBuildErrors.Errors; }
  std::int32_t AxisStrCount() const { return FAxisStrCount; }
  // 3D: builds the structures from the arrays the loaders gave the builder
  // and records which types exist.
  void InitializeStructuralElements();
  bool GetStructureExists(model::TStructureType structureType) const { return FStructureExists[structureType]; }
  void SetStructureExists(model::TStructureType structureType, bool value) { FStructureExists[structureType] = value; }
  // PostProcessStructures, FillStructureTypeList, BuildStructureGroups.
  void InitializeStructureData();
  // The small/large and the curved groups of the structure list under the
  // normal smoothing strategy; nothing for curve results.
  void BuildStructureGroups();
  // Each structure's smoothed forces over its curved group, then those
  // ignoring discontinuities over temporary groups of the forced strategy;
  // the kept groups are rebuilt afterwards.
  void SmoothStructureStresses();
  const TStructureGroupList& SmallLargeStructureGroupList() const { return FSmallLargeStructureGroupList; }
  const TStructureGroupList& CurvedStructureGroupList() const { return FCurvedStructureGroupList; }
  // Distinct nodes at one place whose results continue across the pair,
  // node to node (the step loader fills it; the nodes belong to Nodes());
  // the normal smoothing treats each pair as one node.
  TContinuousNodePairs& ContinuousNodePairs() { return FContinuousNodePairs; }
  void PostProcessStructures();
  void FillStructureTypeList();
  void DetermineMaxLineLength();
  void AssignStructureStressPointIDs();
  void DetermineAllMagnitudeExtents();
  void InitializeActiveLoadsCounters();
  void FixInterfaceMat();
  // Grout-body material numbers as read follow the embedded-pile ones: they
  // are made relative to their own materials. Nothing without a counter.
  void FixGroutMaterials();
  // Counts the structure materials of the class that belongs to a
  // structure type (the material layer sets it).
  void SetStructureMaterialCounter(std::function<int(model::TStructureType)> counter) {
    FStructureMaterialCounter = std::move(counter);
  }
  // 2D: every embedded beam row learns the soil elements on its two sides.
  void BuildEmbeddedPileRowSoilLink();
  void ClearStructureForces();
  void SwitchOnAllStructures();
  void SwitchOffAllStructures();
  // Positions in the structure list of the structures of that type (only
  // the enabled ones when "filterInactive").
  std::vector<int> GetAllStructureIndices(model::TStructureType structureType, bool filterInactive) const;
  // The first structure whose nodes include the node; null when none.
  model::TStructure* GetNodeStructure(const model::TNode* node) const;
  bool HasLoads() const { return FHasLoads; }
  bool GetHasMovingLoads() const;
  const model::TMagnitudeExtents& MagnitudeExtents() const { return FMagnitudeExtents; }
  // Runs the water-loads post-processor when a water load exists.
  void FixWaterLoadsWithFixities();

  // ---- result facade ----
  double GetSoilContourTypeData(model::TContourType contourType, model::TSoilElem* soilElem);
  double GetSoilNodeContourTypeData(model::TContourType contourType, model::TSoilElem* soilElem, model::TNode* node,
                                    std::int32_t paramIndex, double noStateParameterDefaultResult, bool smoothedData);
  double GetSoilStressPointContourTypeData(model::TContourType contourType, model::TSoilElem* soilElem,
                                           model::TStressPoint* stressPoint, std::int32_t paramIndex,
                                           double noStateParameterDefaultResult);
  double GetSoilMaterialPointContourTypeData(model::TContourType contourType, TMaterialPoint materialPoint,
                                             std::int32_t paramIndex, double noStateParameterDefaultResult);
  // Raises runtime::ERuntimeError "Invalid TNodeStressPoint instance." for
  // a point that is neither.
  double GetSoilPointContourTypeData(model::TContourType contourType, model::TSoilElem* soilElem,
                                     const TNodeStressPoint& point, std::int32_t paramIndex,
                                     double noStateParameterDefaultResult, bool smoothedData);
  double GetSoilContourTypeDataAt(model::TContourType contourType, model::TSoilElem* soilElem, double xi, double eta,
                                  double zeta, std::int32_t paramIndex, double noStateParameterDefaultResult,
                                  bool smoothedData);
  // NaN outside the mesh. On an element corner or edge the value is taken
  // in the element found at pos + offset, when there is one.
  double GetContourTypeDataAtPosition(model::TContourType contourType, const geometry::TVrkPointRec& pos,
                                      std::int32_t paramIndex, double noStateParameterDefaultResult, bool smoothedData,
                                      const geometry::TVrkPointRec& offset, bool useUpdatedMesh);
  double GetStructureContourTypeData(model::TContourType contourType, model::TStructure* structure);
  double GetStructureContourTypeDataAt(model::TContourType contourType, model::TStructure* structure, double xi,
                                       double eta, double zeta, TSmoothingType smoothingType);
  // NaN when no structure of the type lies at the position, or when the
  // only one faces along the direction.
  double GetStructureContourTypeDataAtPosition(model::TContourType contourType, model::TStructureType structureType,
                                               const geometry::TVrkPointRec& pos, TSmoothingType smoothingType,
                                               const geometry::TVrkPointRec& direction);
  // With "nanOnFailure" a failing query gives NaN instead of the store's
  // error mode.
  double GetStructureNodeContourTypeData(model::TContourType contourType, model::TStructure* structure,
                                         model::TNode* node, TSmoothingType smoothingType, bool nanOnFailure);
  double GetStructureStressPointContourTypeData(model::TContourType contourType, model::TStructure* structure,
                                                model::TStressPoint* stressPoint);
  double GetStructurePointContourTypeData(model::TContourType contourType, model::TStructure* structure,
                                          const TNodeStressPoint& point, TSmoothingType smoothingType);
  geometry::TVrkPointRec GetSoilNodeContourTypeVector(model::TContourType contourType, model::TSoilElem* soilElem,
                                                      model::TNode* node, std::int32_t paramIndex,
                                                      double noStateParameterDefaultResult, bool smoothedData);
  geometry::TVrkPointRec GetSoilStressPointContourTypeVector(model::TContourType contourType,
                                                             model::TSoilElem* soilElem,
                                                             model::TStressPoint* stressPoint, std::int32_t paramIndex,
                                                             double noStateParameterDefaultResult);
  geometry::TVrkPointRec GetSoilMaterialPointContourTypeVector(model::TContourType contourType,
                                                               TMaterialPoint materialPoint,
                                                               double noStateParameterDefaultResult);
  model::TTensor GetSoilStressPointContourTypeTensor(model::TContourType contourType, model::TSoilElem* soilElem,
                                                     model::TStressPoint* stressPoint, std::int32_t paramIndex,
                                                     double noStateParameterDefaultResult);
  geometry::TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType contourType,
                                                           model::TStructure* structure, model::TNode* node,
                                                           bool smoothed);

  // ---- text forms (general format, 15 significant digits, the user's
  // decimal separator) ----
  std::string GetSoilContourTypeText(model::TContourType contourType, model::TSoilElem* soilElem);
  std::string GetSoilNodeContourTypeText(model::TContourType contourType, model::TSoilElem* soilElem,
                                         model::TNode* node, std::int32_t paramIndex,
                                         double noStateParameterDefaultResult, bool smoothedData);
  // The plastic point gives the caption of the stress point's indicator,
  // the plastic-point history kinds "X" or nothing.
  std::string GetSoilStressPointContourTypeText(model::TContourType contourType, model::TSoilElem* soilElem,
                                                model::TStressPoint* stressPoint, std::int32_t paramIndex,
                                                double noStateParameterDefaultResult);
  std::string GetSoilMaterialPointContourTypeText(model::TContourType contourType, TMaterialPoint materialPoint,
                                                  std::int32_t paramIndex, double noStateParameterDefaultResult);
  std::string GetStructureContourTypeText(model::TContourType contourType, model::TStructure* structure);
  std::string GetStructureNodeContourTypeText(model::TContourType contourType, model::TStructure* structure,
                                              model::TNode* node, TSmoothingType smoothingType);
  std::string GetStructureStressPointContourTypeText(model::TContourType contourType, model::TStructure* structure,
                                                     model::TStressPoint* stressPoint);
  // The presentation unit symbol of the quantity's unit type.
  std::string GetUnit(model::TContourType contourType) const;
  // Fills the positions of a node or stress point by its number; the
  // deformed position adds the total displacement when it is loaded. A
  // number that names no node raises runtime::EIndexOutOfBounds.
  void FillDistPoint(TDistPoint& distPoint);

  // ---- state parameters of user-defined soil models ----
  // The declaration of a state parameter by its global index and the unit
  // type of its units, answered through the model's material services; an
  // index beyond the declarations gives "State parameter <index + 1>".
  void GetStateParameterData(std::int32_t index, model::TStateParameterRec& stateParameter,
                             model::TUnitType& unitType) const {
    FStateParameters.GetStateParameterData(index, stateParameter, unitType, FStateParameterMaterials);
  }

  // ---- calculated results (formulas over other quantities) ----
  // Name, units and unit type of a calculated result; out of range the
  // name "Calculated result <index + 1>" and no units.
  void GetCalcParameterData(std::int32_t index, std::string& paramName, std::string& paramUnits,
                            model::TUnitType& unitType) const;
  // NaN for an index out of range, a formula that does not evaluate, or a
  // result that reaches itself through its variables.
  double CalculateNodeContourTypeData(std::int32_t calcParameterIndex, model::TSoilElem* soilElem, model::TNode* node,
                                      double noStateParameterDefaultResult, bool smoothedData);
  double CalculateSoilStressPointContourTypeData(std::int32_t calcParameterIndex, model::TSoilElem* soilElem,
                                                 model::TStressPoint* stressPoint,
                                                 double noStateParameterDefaultResult);
  // The quantities the result needs, in variable order, with those of the
  // results it refers to in place of the reference; a reference back to a
  // result already being expanded is not followed again.
  model::TContourTypeArray GetCalcContourTypes(std::int32_t index) const;
  model::TContourTypeArray GetAllCalcContourTypes() const;
  int GetMaxNumberCalcParameters() const { return FCalculatedResults.Count(); }

  // ---- IDataModelSoil ----
  const model::IClusterMaterials* ClusterMaterials() const override { return FClusterMaterials; }
  bool UpdatedMesh() const override { return FCalcInfo->UpdatedMesh; }
  int NodesPerElement() const override { return FGenInfo->NrNodesPerElement; }
  int IntegrationPointsPerElement() const override { return FGenInfo->NrStressPointsPerElement; }
  TSoilMaterialFacts GetMaterialFacts(const model::TCluster& cluster) const override;

  // ---- IResultProject ----
  const runtime::units::TUnitConverter& StorageUnitConverter() const override;
  const runtime::units::TUnitConverter& PresentationUnitConverter() const override;
  const runtime::units::TUnitConverter& BackupUnitConverter() const override;
  const runtime::units::TUnitPrototype& UnitOfType(const runtime::units::TUnitConverter& converter,
                                                   model::TUnitType unitType) const override;
  std::int32_t NrSoilElements() const override { return FGenInfo->NrSoilElements; }
  std::int32_t NrStressPointsPerElement() const override { return FGenInfo->NrStressPointsPerElement; }
  std::int32_t NrNodes() const override { return FGenInfo->NrNodes; }
  std::int32_t NrNodesPerElement() const override { return FGenInfo->NrNodesPerElement; }
  TStrainGenInfo StrainGenInfo() const override;
  bool IsUpdatedMesh() const override { return FCalcInfo->UpdatedMesh; }
  std::int32_t CountSoilMaterials() const override;
  bool GetEmbeddedPileSection(std::int32_t materialNumber, double& area, double& izz, double& iyy) const override;

  // ---- IProviderProject (the step's values in presentation units; the
  // materials of the clusters and of the material list) ----
  TProviderStepInfo StepInfo() const override;
  TSoilMaterialGates MaterialGates(const model::TCluster& cluster) const override;
  TMaterialProperties SoilMaterialProperties(const model::TCluster& cluster) const override;
  bool IsAxisymmetric() const override { return FGenInfo->Axisymmetric(); }
  bool InterfaceStrength(std::int32_t soilMaterialNumber, TInterfaceStrength& strength) const override;
  bool StructureSpacing(model::TStructureType structureType, std::int32_t materialNumber,
                        double& spacing) const override;

 protected:
  // Runs one step of a hook's list; the hooks run every step through here.
  virtual void RunStep(TDataModelStep step);

 private:
  void RunSteps(const TDataModelSteps& steps);
  // Forgets the values read for the step's legend ranges and drawings.
  void ForgetStepValues();
  void BuildPhreaticLevel();
  void BuildFrostLine();
  void DetermineMagnitudeExtents(model::TMagnitudeType magnitudeType, model::TStructureType structureType,
                                 model::TContourType first, model::TContourType second, double minimumStart);
  double EvaluateCalculatedResult(std::int32_t index,
                                  const std::function<double(const files::TExtendedContourType&)>& value);
  void AppendCalcContourTypes(std::int32_t index, std::vector<std::int32_t>& path,
                              model::TContourTypeArray& result) const;

  const model::TPhaseDataList* FPhases;
  objectmodel::TVrkOwned<materials::TVrkMaterialList> FMaterialList;
  TDataModelMaterials FOwnMaterials{*FMaterialList};
  const model::IClusterMaterials* FClusterMaterials = nullptr;
  const IStateParameterMaterials* FStateParameterMaterials = nullptr;
  model::TNodeList FNodes;
  model::TStressPointList FStressPoints;
  model::TSoilElemList FSoilElementList{true};
  model::TClusterList FClusters;
  model::TQovMatSetList FQovStrMatSets;
  model::TStructureList FStructureList;
  std::vector<model::TStructureList> FStructureTypeList;  // one non-owning list per type
  std::array<bool, kStructureTypeCount> FStructureExists{};
  model::TSoilStructureLink FSoilStructureLink;
  TStructureBuildErrors FStructureBuildErrors;
  std::function<int(model::TStructureType)> FStructureMaterialCounter;
  std::map<model::TStructureType, std::set<std::int32_t>> FNodeIDCache;
  std::unique_ptr<model::TStructureBuilder> FStructureBuilder;
  std::unique_ptr<model::TGenInfo> FGenInfo;
  std::unique_ptr<model::TReached> FReached;
  std::unique_ptr<model::TCalcInfo> FCalcInfo;
  std::unique_ptr<TResultData> FResultData;
  std::unique_ptr<TPhreaticSurface> FPhreaticSurface;
  std::unique_ptr<model::TNodeList> FPhreaticLine;
  std::unique_ptr<model::TNodeList> FFrostLine;
  std::unique_ptr<model::TClusterBorder3D> FClusterBorder;
  // What the border was built for, and whether it was checked against the
  // elements since the last clear.
  std::uint64_t FClusterBorderMesh = 0;
  runtime::TUnfilledVector<std::uintptr_t> FClusterBorderStates;
  bool FClusterBorderChecked = false;
  std::shared_ptr<rodkin::TRodkinMeshInterface> FRodkinMesh;
  TSoilHashes FSoilHashes{*this};
  std::mutex FSoilCutIndexLock;
  std::shared_ptr<const TSoilCutIndex> FSoilCutIndex;
  TSoilElementSetUp FSoilSetUp{*this};
  TStateParameters FStateParameters;
  files::TCalculatedResults FCalculatedResults;
  std::vector<std::int32_t> FFixationsX, FFixationsY, FFixationsZ;
  model::TBoundaryConditions FBoundaryConditions;
  model::TNodeList FIPhreaticLine;
  model::TRigidBodyInfo FRigidBodyInfo;
  std::set<std::string> FReservedObjectNames;
  bool FStressInStressPoints = true;
  std::vector<std::int32_t> FContractionNodes;
  std::vector<std::int32_t> FContour, FRotFix, FInputNodes;
  std::vector<std::int32_t> FTriangleArray;
  std::uint64_t FMeshVersion = 1;
  model::TSoilStressPointTable FSoilStressPointTable;
  std::unique_ptr<TStepRangeQueries> FStepRangeQueries = std::make_unique<TStepRangeQueries>(*this);
  TKeptNodeValues FKeptNodeValues;
  std::uint64_t FStepValuesVersion = 0;
  // The node IDs in list order and the highest of them, for the mesh with
  // that version (version 0: not listed yet).
  void KeepNodeIDsCurrent();
  // Made without being filled first: the pass on all cores writes it whole.
  runtime::TUnfilledVector<std::int32_t> FNodeIDsInOrder;
  std::int32_t FHighestNodeID = 0;
  std::uint64_t FNodeIDsMesh = 0;
  std::int32_t FLastMeshNodeIndex = 0;
  std::string FLeftOutElementNote;
  model::TSafetyData FSafetyData;
  bool FShouldReadStructures = true;
  std::vector<std::unique_ptr<geometry::TPoly>> FFrames;
  std::vector<std::unique_ptr<geometry::TVrkPoint>> FEmbeddedPileBuildList;
  std::int32_t FRedundantNumberOfSegments = 0;
  TContinuousNodePairs FContinuousNodePairs;
  TStructureGroupList FSmallLargeStructureGroupList;
  TStructureGroupList FCurvedStructureGroupList;
  TResultGroupSet FInitialResultGroups;
  // The groups a result-group hook fills; the loaded groups otherwise.
  std::optional<TResultGroupSet> FStepResultGroups;
  TOnPrepareResultData FOnPrepareResultData;
  model::TMagnitudeExtents FMagnitudeExtents;
  geometry::TBox FGeometryBounds;
  geometry::TBox FDeformedGeometryBounds;
  model::TCallType FCallType = model::TCallType::Undefined;
  bool FIs3D = false;
  bool FHasLoads = false;
  bool FShowStessForNonPorous = false;
  std::int32_t FStep = -1;
  std::int32_t FNStep = 0;
  std::int32_t FLFile = 0;
  std::int32_t FWFile = 0;
  std::int32_t FPhase = 0;
  std::int32_t FAxisStrCount = 0;
  double FXZDiagonal = 0;
  double FMeshDiag = 0;
  int FDerivedGeometryClears = 0;
};

}  // namespace vrk::results
