/*
 * Presents an opened project to its views through the interfaces they draw from. Small wrappers
 * around the project's data model supply mesh, results, annotation nodes and forces, while names,
 * units and step data are asked of the project at each call. Step changes travel the other way:
 * the project's events are caught here and sent on to the views' handlers. The entity state model
 * is built on first demand and then shared by the entity model and the visibility states. The
 * project must outlive this object, which keeps references to it and unhooks its handlers on
 * destruction.
 */
#include "app/visualization_project.h"

#include "app/center_lines_manager.h"

#include <cmath>

#include "app/output_project_manager.h"
#include "app/project_entity_states.h"
#include "app/table_project.h"
#include "model/mesh/cluster.h"
#include "model/model_errors.h"
#include "model/phases/boundary_conditions.h"
#include "model/phases/calculation_settings.h"
#include "reports/flag_manager.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "results/datamodel/data_model.h"
#include "results/datamodel/phreatic_surface.h"
#include "runtime/logging.h"
#include "visualization/force_model_source.h"
#include "visualization/model_3d_data_results.h"
#include "visualization/model_3d_results.h"

namespace vrk::app {

namespace {

// The data model's queries take mutable entities but only read them.
template <class T>
T* Writable(const T& entity) {
  // Dropping const is well defined as long as nothing writes to an object that was itself declared
  // const, so the result may go only to calls that just read.
  return const_cast<T*>(&entity);
}

// The states of a project whose entity tree cannot be built: every entity
// is shown and a view keeps no entity visibilities.
class TNoVisibilityStates final : public plot::IVisibilityStates {
 public:
  // With a count of zero, a loop over the entities does nothing; the answers below do not depend
  // on the index.
  int EntityCount() const override { return 0; }
  std::string EntityName(int) const override { return {}; }
  bool EntityIsLeaf(int) const override { return true; }
  plot::TTriState GetTriState(int) const override { return plot::TTriState::sTrue; }
  // The change is dropped, so GetTriState still answers sTrue after an entity was switched off.
  void SetVisibility(int, bool) override {}
  void BeginUpdate() override {}
  void EndUpdate(bool) override {}
  // There is no state to copy, so a new object is already an equal one.
  std::unique_ptr<plot::IVisibilityStates> Clone() const override { return std::make_unique<TNoVisibilityStates>(); }
};

// Lists the nodes straight from the data model, with no copy kept. Positions and IDs are different
// numbers: a position runs from 0 to NodeCount() - 1, while an ID is the node's own number and
// goes through GetNodeByID.
class TProjectAnnotationNodes final : public plot::IAnnotationNodeList {
 public:
  explicit TProjectAnnotationNodes(results::TDataModel& dataModel) : FDataModel(dataModel) {}
  int NodeCount() const override { return FDataModel.Nodes().Count(); }
  const model::TNode* NodeAt(int position) const override { return &FDataModel.Nodes()[position]; }
  std::int32_t NodeIDAt(int position) const override { return FDataModel.Nodes()[position].ID(); }
  const model::TNode* GetNodeByID(std::int32_t id) const override { return FDataModel.Nodes().GetNodeByID(id); }

 private:
  results::TDataModel& FDataModel;
};

}  // namespace

// The mesh, structures, results and drawn positions of the current step.
class TOutputVisualizationModel final : public visualization::IVisualizationModel,
                                        public visualization::IDeformationModel {
 public:
  explicit TOutputVisualizationModel(results::TDataModel& dataModel) : FDataModel(dataModel) {}

  // ---- IVisualizationModel ----
  model::TNodeList& Nodes() override { return FDataModel.Nodes(); }
  const model::TSoilElemList* SoilElementList() override { return &FDataModel.SoilElementList(); }
  model::TStructureList& StructureList() override { return FDataModel.StructureList(); }
  const model::TStructureList& GetStructureTypeList(model::TStructureType structureType) override {
    return FDataModel.GetStructureTypeList(structureType);
  }
  model::TStressPoint* GetStressPoint(std::int32_t id) override { return FDataModel.StressPoints().Get(id); }
  const model::TSoilElem* GetStressPointSoil(const model::TStressPoint& stressPoint) override {
    return FDataModel.SoilSetUp().GetStressPointSoil(&stressPoint);
  }
  const geometry::TBox& GeometryBounds() const override { return FDataModel.GeometryBounds(); }
  double MeshDiag() const override { return FDataModel.MeshDiag(); }
  bool UpdatedMesh() const override { return FDataModel.UpdatedMesh(); }
  // A static query of the data model's class, so the answer does not belong to this one data
  // model.
  bool IsMaterialPointModel() const override { return results::TDataModel::GetIsMPM(); }
  bool ShouldHaveIsoLevel() const override { return FDataModel.ShouldHaveIsoLevel(); }
  // The overlays of a 3D step, from the data model's derived geometry of
  // the step shown (built there on first request); empty in 2D.
  const visualization::TClusterBorder3D& ClusterBorder3D() override {
    // The result is a member refilled on each call: emptied first, so that lines of an earlier
    // step do not stay. A reference obtained earlier therefore shows the new content.
    FClusterBorder.SoftLines.clear();
    FClusterBorder.HardLines.clear();
    // The border builder reads volume elements; a 2D model has none.
    if (!FDataModel.Is3D()) return FClusterBorder;
    const model::TClusterBorder3D& border = FDataModel.GetClusterBorder3D();
    // The pieces hold node numbers, not coordinates, so the reader looks the nodes up in Nodes().
    // A soft line also carries two normals, a hard line just its two ends.
    for (const model::TSoftLinePiece& piece : border.SoftLines())
      FClusterBorder.SoftLines.push_back({piece.P1, piece.P2, piece.Normal1, piece.Normal2});
    for (const model::THardLinePiece& piece : border.HardLines())
      FClusterBorder.HardLines.push_back({piece.P1, piece.P2});
    return FClusterBorder;
  }
  // Empty when the step has no phreatic surface (2D, or a kind of call
  // without iso level).
  const visualization::TPhreaticSurface& PhreaticSurface() override {
    // Cleared before the surface is asked for, so a step without one gives empty lists and not the
    // previous step's surface.
    FPhreaticSurface.Coordinates.clear();
    FPhreaticSurface.Connectivities.clear();
    if (const results::TPhreaticSurface* surface = FDataModel.GetPhreaticSurface()) {
      // The triangles are indices into the coordinates. Copying the whole coordinate list in its
      // own order keeps those indices valid.
      FPhreaticSurface.Coordinates = surface->Coordinates();
      for (int i = 0; i < surface->TriangleCount(); ++i)
        FPhreaticSurface.Connectivities.push_back(surface->GetConnectivities(i));
    }
    return FPhreaticSurface;
  }
  // Rebuilds the outlines on each call, one polyline for each frame with its points in order and
  // no closing point added. The returned reference is to a member, so the next call replaces its
  // content.
  const std::vector<visualization::TFramePolyline>& Frames() override {
    FFrames.clear();
    for (const auto& poly : FDataModel.Frames()) {
      visualization::TFramePolyline line;
      for (int i = 0; i < poly->Count(); ++i) line.push_back(poly->Item(i).AsRec());
      FFrames.push_back(std::move(line));
    }
    return FFrames;
  }
  double GetSoilNodeContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                    const model::TNode& node, std::int32_t stateParameterIndex,
                                    bool smoothed) override {
    // The interface has no counterpart for the argument before the last; NAN is passed in its
    // place, here and in the stress point queries below.
    return FDataModel.GetSoilNodeContourTypeData(contourType, Writable(soilElem), Writable(node), stateParameterIndex,
                                                 NAN, smoothed);
  }
  double GetSoilStressPointContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                           const model::TStressPoint& stressPoint,
                                           std::int32_t stateParameterIndex) override {
    return FDataModel.GetSoilStressPointContourTypeData(contourType, Writable(soilElem), Writable(stressPoint),
                                                        stateParameterIndex, NAN);
  }
  geometry::TVrkPointRec GetSoilStressPointContourTypeVector(model::TContourType contourType,
                                                             const model::TSoilElem& soilElem,
                                                             const model::TStressPoint& stressPoint,
                                                             std::int32_t stateParameterIndex) override {
    return FDataModel.GetSoilStressPointContourTypeVector(contourType, Writable(soilElem), Writable(stressPoint),
                                                          stateParameterIndex, NAN);
  }
  model::TTensor GetSoilStressPointContourTypeTensor(model::TContourType contourType, const model::TSoilElem& soilElem,
                                                     const model::TStressPoint& stressPoint,
                                                     std::int32_t stateParameterIndex) override {
    return FDataModel.GetSoilStressPointContourTypeTensor(contourType, Writable(soilElem), Writable(stressPoint),
                                                          stateParameterIndex, NAN);
  }
  model::TContourTypeArray GetCalcContourTypes(std::int32_t index) const override {
    return FDataModel.GetCalcContourTypes(index);
  }
  bool IsSafetyCalculation() const override { return FDataModel.CalcInfo().IsSafety(); }
  bool IsParticipating(const model::TSoilElem& soilElem) const override {
    return FDataModel.SafetyData().IsParticipating(soilElem);
  }
  bool IsParticipating(const model::TStructure& structure) const override {
    return FDataModel.SafetyData().IsParticipating(structure);
  }
  // Material points are drawn by their own renderer, which is not bound.
  std::vector<visualization::TMaterialPointCluster> MaterialPointClusters() override { return {}; }
  // The index argument is left as it was, so a caller may read it only after a true result.
  bool GetMaterialPointResultIndex(model::TContourType, int, std::uint32_t&) override { return false; }
  double GetStructureNodeContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                         const model::TNode& node) override {
    // Structure values are requested without smoothing, while for soil nodes the caller decides.
    return FDataModel.GetStructureNodeContourTypeData(contourType, Writable(structure), Writable(node),
                                                      results::stNoSmoothing, true);
  }
  const model::TMagnitudeExtents& MagnitudeExtents() const override { return FDataModel.MagnitudeExtents(); }
  // An empty optional tells the caller that there is no material colour to use.
  std::optional<plot::TColorValue> GetStructureMaterialColor(const model::TStructure&) const override {
    return std::nullopt;
  }
  // The same object serves both interfaces, so the returned reference lives exactly as long as
  // this model.
  const IDeformationModel& DeformationModel() const override { return *this; }

  // ---- IDeformationModel ----
  geometry::TVrkPointRec GetSoilNodeContourTypeVector(model::TContourType contourType, const model::TSoilElem* soilElem,
                                                      const model::TNode& node) const override {
    // The element comes as a pointer and is handed on as it is, null included. Writable takes a
    // reference, so using it here would mean dereferencing first.
    return FDataModel.GetSoilNodeContourTypeVector(contourType, const_cast<model::TSoilElem*>(soilElem), Writable(node),
                                                   0, NAN, false);
  }
  geometry::TVrkPointRec GetSoilStressPointContourTypeVector(model::TContourType contourType,
                                                             const model::TSoilElem* soilElem,
                                                             const model::TStressPoint& stressPoint) const override {
    // Differs from the overload above in taking the element by pointer and no parameter index;
    // index 0 is used instead.
    return FDataModel.GetSoilStressPointContourTypeVector(contourType, const_cast<model::TSoilElem*>(soilElem),
                                                          Writable(stressPoint), 0, NAN);
  }
  geometry::TVrkPointRec GetStructureNodeContourTypeVector(model::TContourType contourType,
                                                           const model::TStructure& structure,
                                                           const model::TNode& node) const override {
    return FDataModel.GetStructureNodeContourTypeVector(contourType, Writable(structure), Writable(node), false);
  }
  double GetContourTypeDataAtPosition(model::TContourType contourType,
                                      const geometry::TVrkPointRec& position) const override {
    return FDataModel.GetContourTypeDataAtPosition(contourType, position, 0, NAN, false, {}, false);
  }
  double GetStructureContourTypeDataAtPosition(model::TContourType contourType, model::TStructureType structureType,
                                               const geometry::TVrkPointRec& position) const override {
    return FDataModel.GetStructureContourTypeDataAtPosition(contourType, structureType, position,
                                                            results::stNoSmoothing, {});
  }
  // An element without a cluster gets a default place. For the others only the ID tells clusters
  // apart, since the centre is that of the whole model and not of the cluster.
  visualization::TClusterPlace SoilElemCluster(const model::TSoilElem& soilElem) const override {
    visualization::TClusterPlace place;
    if (const model::TCluster* cluster = soilElem.Cluster()) {
      place.ClusterID = cluster->ID();
      place.Centre = ModelCentre();
    }
    return place;
  }
  geometry::TVrkPointRec ModelCentre() const override {
    const geometry::TBox& box = FDataModel.GeometryBounds();
    // The midpoint of the bounding box: bounds of 0..10 in x and y and -5..0 in z give (5, 5,
    // -2.5).
    return 0.5 * (box.Min().AsRec() + box.Max().AsRec());
  }
  // The structure is not looked at, so all structures share the one location.
  geometry::TVrkPointRec StructureLocation(const model::TStructure&) const override { return ModelCentre(); }
  bool PositionQueriesAreExpensive() const override { return FDataModel.GetIsRodkin(); }

 private:
  results::TDataModel& FDataModel;
  // These three members hold the results that are returned by reference. They are overwritten by
  // the next call of the same query, so a caller that needs the data longer must copy it.
  visualization::TClusterBorder3D FClusterBorder;
  visualization::TPhreaticSurface FPhreaticSurface;
  std::vector<visualization::TFramePolyline> FFrames;
};

// The model and result wrappers are created before the handlers are added, so a step event cannot
// reach an object whose members are still being built.
TOutputVisualizationProject::TOutputVisualizationProject(TOutputProjectManager& project)
    : FProject(project),
      FModel(std::make_unique<TOutputVisualizationModel>(project.Data())),
      FResults2D(std::make_unique<visualization::TModel2DResults>(project.Data())),
      FResults3D(std::make_unique<visualization::TModel3DResults>(project.Data())),
      FStructureResults(std::make_unique<visualization::TStructureResults>(project.Data())),
      FAnnotationNodes(std::make_unique<TProjectAnnotationNodes>(project.Data())),
      FForceModel(std::make_unique<visualization::TDataModelForceModel>(project.Data())) {
  runtime::TMulticastEventManager::Register(this);
  FProject.OnStepChanged().AddHandler(TStepChangedEvent::Bind<&TOutputVisualizationProject::ProjectStepChanged>(this));
  FProject.OnBeforeStepChange().AddHandler(
      TStepChangedEvent::Bind<&TOutputVisualizationProject::ProjectBeforeStepChange>(this));
}

// Undoes the constructor's registrations. A handler is found again by an equal binding, so each
// Bind has to name the same method and object as when it was added. This runs before the members
// are destroyed, so no event reaches a half-destroyed object.
TOutputVisualizationProject::~TOutputVisualizationProject() {
  FProject.OnStepChanged().RemoveHandler(
      TStepChangedEvent::Bind<&TOutputVisualizationProject::ProjectStepChanged>(this));
  FProject.OnBeforeStepChange().RemoveHandler(
      TStepChangedEvent::Bind<&TOutputVisualizationProject::ProjectBeforeStepChange>(this));
  runtime::TMulticastEventManager::Unregister(this);
}

void TOutputVisualizationProject::ProjectStepChanged(model::TModel*, int step, int phase) {
  // The model argument is dropped: handlers here get only the step and phase, and read the data
  // through this object.
  FOnStepChanged.Notify()(step, phase);
}

objectmodel::TVrkObjectManager* TOutputVisualizationProject::CenterLinesObjectManager() {
  return &FProject.ObjectManager();
}

results::IStructuralForcesProject* TOutputVisualizationProject::StructuralForcesProject() {
  return &FProject.StructuralForces();
}

// The numbers are those of the step being changed to, not of the one shown so far.
void TOutputVisualizationProject::ProjectBeforeStepChange(model::TModel*, int newStep, int newPhase) {
  FOnBeforeStepChange.Notify()(newStep, newPhase);
}

visualization::IVisualizationModel& TOutputVisualizationProject::Model() { return *FModel; }
bool TOutputVisualizationProject::Is3D() const { return FProject.GetIs3D(); }
bool TOutputVisualizationProject::IsMaterialPointProject() const { return FProject.IsMPM(); }
model::TCallType TOutputVisualizationProject::CallType() const { return FProject.GetCallType(); }

void TOutputVisualizationProject::PrepareResultData(std::span<const model::TContourType> contourTypes) {
  FProject.PrepareResultData(contourTypes);
}

bool TOutputVisualizationProject::FindCurvePointLabel(const model::TNodeStressPoint&, model::TCurvePointCalcOrigin,
                                                      std::string&) const {
  return false;
}

// Collects pointers to stress points the project owns, in list order and with the pre-calculation
// points first. The vector is a copy, but what it points to belongs to the project.
std::vector<const model::TStressPoint*> TOutputVisualizationProject::SelectedStressPoints() const {
  std::vector<const model::TStressPoint*> points;
  curves::TCurvesManager* curvePoints = FProject.CurvePoints();
  // A project without a curves manager simply has no selected points.
  if (curvePoints == nullptr) return points;
  // The lists mix nodes and stress points, and nodes are passed over: a list with a node followed
  // by stress point 7 adds only point 7.
  auto take = [&points](const model::TNodeStressPointList& list) {
    for (int i = 0; i < list.Count(); ++i)
      if (const model::TNodeStressPoint& entry = list.GetNodeStresspoint(i); entry.IsStressPoint())
        points.push_back(entry.StressPoint());
  };
  // Points chosen before the calculation count while they are chosen; the
  // output's own points while the project picks curve points.
  if (FProject.GetCallType() == model::TCallType::MeshPointSelection) take(curvePoints->PreCalc());
  if (FProject.IsPostCalc()) take(curvePoints->PostCalc());
  return points;
}

results::TDataModel* TOutputVisualizationProject::ResultDataModel() { return &FProject.Data(); }

const reports::TReportInformationList& TOutputVisualizationProject::ReportCatalogue() const {
  // The catalogue comes from a common manager and not from the project, so it is not tailored to
  // the project's type.
  return reports::OutputReportInfoManager()->ReportInformationList();
}

// The plain fields are a snapshot taken now and do not follow later changes of the project; the
// two look-ups do.
visualization::TDisplayManProjectData TOutputVisualizationProject::DisplayProjectData() const {
  visualization::TDisplayManProjectData data;
  data.ProjectType = FProject.ProjectType();
  data.CallType = FProject.GetCallType();
  data.MeshDiagonal = FProject.Data().MeshDiag();
  const results::TSoilElementSetUp& soil = FProject.Data().SoilSetUp();
  data.UsesCamClayModel = soil.CamClay();
  data.UsesSofteningModel = soil.Softening();
  data.UsesUserDefinedModel = soil.UserDefined();
  // Asked at call time: the look-ups follow the data model the project
  // holds then.
  TOutputProjectManager* project = &FProject;
  data.GetStateParameterData = [project](std::int32_t index, model::TStateParameterRec& parameter,
                                         model::TUnitType& unitType) {
    project->Data().GetStateParameterData(index, parameter, unitType);
  };
  data.GetCalcParameterData = [project](std::int32_t index, std::string& name, std::string& units,
                                        model::TUnitType& unitType) {
    project->Data().GetCalcParameterData(index, name, units, unitType);
  };
  return data;
}

std::unique_ptr<reports::TFlagManager> TOutputVisualizationProject::CreateFlagManager() {
  // The flag manager takes the call type as a plain byte, hence the cast from the enumeration.
  return reports::TFlagManager::Create<reports::TFlagManager>(static_cast<std::uint8_t>(FProject.GetCallType()),
                                                              FProject.GetIs3D());
}

// Returns null when the project has no entity model, so callers must check. Otherwise the pointer
// is into FStateModel and stays valid as long as this object keeps it.
model::TModel* TOutputVisualizationProject::EntityModel() {
  model::TModel* entities = FProject.Model();
  if (entities == nullptr) return nullptr;
  // Built once by whichever of this method and CreateVisibilityStates is called first. Both need
  // the same instance, so that the visibility states refer to the entities that are handed out
  // here.
  if (!FStateModel) FStateModel = std::make_unique<TProjectStateModel>(FProject.Data(), *entities);
  return &FStateModel->EntityModel();
}

// Returns an object in every case it completes, never null, so a view needs no special path for a
// project without entities. Each call makes a new set of states, which lets views hide different
// entities, while the state model beneath them is shared.
std::unique_ptr<plot::IVisibilityStates> TOutputVisualizationProject::CreateVisibilityStates() {
  model::TModel* entities = FProject.Model();
  if (entities == nullptr) return std::make_unique<TNoVisibilityStates>();
  if (!FStateModel) FStateModel = std::make_unique<TProjectStateModel>(FProject.Data(), *entities);
  try {
    // The states refer to the state model they are given, so they are not meant to be used after
    // this object is destroyed.
    return std::make_unique<TProjectVisibilityStates>(*FStateModel);
  } catch (const std::exception& error) {
    // The view still opens, showing everything.
    runtime::LogInfo(std::string("Entity visibility unavailable: ") + error.what());
    // The reason goes to the log only; the caller cannot tell this fallback from that of a project
    // without entities.
    return std::make_unique<TNoVisibilityStates>();
  }
}

const plot::IAnnotationNodeList& TOutputVisualizationProject::AnnotationNodes() const { return *FAnnotationNodes; }

visualization::IModel2DResults& TOutputVisualizationProject::Model2DResults() { return *FResults2D; }
visualization::IModel3DResults& TOutputVisualizationProject::Model3DResults() { return *FResults3D; }
plot::TPlotFrameData TOutputVisualizationProject::PlotFrameData() const { return ProjectPlotFrameData(FProject); }

std::string TOutputVisualizationProject::CallTypeName() const { return FProject.GetCallTypeName(); }
std::string TOutputVisualizationProject::PhaseStepDescription() const { return FProject.GetPhaseStepDescription(); }

// Ordinary contour types take their unit from the project's unit set, for instance "m" for ctUtot,
// and ignore the index. For state and calculated parameters the index picks the parameter.
std::string TOutputVisualizationProject::UnitText(model::TContourType contourType, std::int32_t index) const {
  results::TDataModel& data = FProject.Data();
  if (contourType != model::ctStateParameter && contourType != model::ctCalcParameter) return data.GetUnit(contourType);
  // A state or calculated parameter carries its own unit: the symbol of
  // its unit type, else the units text it was declared with.
  std::string units;
  // Starts as undefined, so that a look-up which leaves it alone falls through to the units text
  // below.
  model::TUnitType unitType = model::utUndefined;
  if (contourType == model::ctStateParameter) {
    model::TStateParameterRec parameter;
    data.StateParameters().GetStateParameterData(index, parameter, unitType, nullptr);
    units = parameter.Units;
  } else {
    std::string name;
    data.GetCalcParameterData(index, name, units, unitType);
  }
  // An undefined type is not converted but treated as an empty symbol. So a parameter declared
  // with the text "kPa" and no unit type shows "kPa", and one with neither shows nothing.
  const std::string symbol = unitType == model::utUndefined ? std::string() : data.GenInfo().UnitTypeToString(unitType);
  return symbol.empty() ? units : symbol;
}

std::string TOutputVisualizationProject::FormattedStepTime() const {
  // The step is the one the data model holds now, the same that CurrentStepNumber returns, so
  // number and time in a title belong together.
  return FProject.GetFormattedStepTime(FProject.Data().Step(), "");
}

std::int32_t TOutputVisualizationProject::CurrentStepNumber() const { return FProject.Data().Step(); }

std::string TOutputVisualizationProject::UnitTypeText(model::TUnitType unitType) const {
  return FProject.Data().GenInfo().UnitTypeToString(unitType);
}

bool TOutputVisualizationProject::IsContourTypePresent(model::TContourType contourType) {
  return FProject.Data().ResultData().IsContourTypePresent(contourType);
}

bool TOutputVisualizationProject::IsAxisymmetric() const { return FProject.Data().IsAxisymmetric(); }

// Gives the unsmoothed value at a node, or NaN if the data model throws. NaN is unequal even to
// itself, so callers have to test with std::isnan and not by comparison.
double TOutputVisualizationProject::SoilNodeValue(model::TContourType contourType, const model::TNode& node,
                                                  std::int32_t stateParameterIndex) {
  try {
    // No element is named, so the null pointer leaves the query to go by the node alone.
    return FProject.Data().GetSoilNodeContourTypeData(contourType, nullptr, Writable(node), stateParameterIndex,
                                                      std::nan(""), false);
  } catch (const std::exception&) {
    // One value that cannot be obtained thus does not break off a caller that walks over many
    // nodes.
    return std::nan("");
  }
}

}  // namespace vrk::app
