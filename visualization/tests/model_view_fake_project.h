/*
 * Answers a view's questions about its project with fixed or test-controlled data, so view data
 * can be exercised without calculation results. The project hands model, colours, selection and
 * call type on to the builders' fake project, and supplies the report catalogue, results and
 * visibility states itself. Public fields act as switches: a test sets them before the view asks,
 * and the next call answers accordingly. The visibility states store what they are told and log
 * the calls for global entity kinds and the step changes, so that a test can check what a view
 * passed on.
 */
#pragma once
// A model-view project for tests of view data and of what is built on it
// (stored views, scripting plots): the builders' fake project with a small
// report catalogue (278 "Connectivity plot", 41 "Total displacements"), two
// entities whose visibility a view keeps, and results that answer nothing.

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "objectmodel/object_manager.h"
#include "visualization/tests/model_2d_fixture.h"
#include "visualization/visualization_data_model.h"

namespace vrk::visualization::viewdata_test {

// Two leaves under one group, as an entity model enumerates them; the
// node group follows the program-wide switches.
class TViewDataStates : public plot::IVisibilityStates {
 public:
  // Has to be declared, because the copy constructor below suppresses the implicit default one.
  TViewDataStates() = default;
  // Copies just what decides visibility: the two leaves, the node switch and the hidden nodes.
  // Calls, Steps and the subscribers of Changed start empty, so a clone logs only what happens to
  // itself and does not notify the listeners of its source.
  TViewDataStates(const TViewDataStates& other)
      : IVisibilityStates(), NodesShown(other.NodesShown), HiddenNodes(other.HiddenNodes) {
    Visible[0] = other.Visible[0];
    Visible[1] = other.Visible[1];
  }
  int EntityCount() const override { return 3; }
  // No range check: the entity must lie in 0..EntityCount() - 1.
  std::string EntityName(int entity) const override {
    static const char* const names[] = {"Soil", "Soil_1", "Plate_1"};
    return names[entity];
  }
  bool EntityIsLeaf(int entity) const override { return entity > 0; }
  // Entity 0 is the group and stores nothing of its own; leaf n is kept in Visible[n - 1], so
  // "Plate_1", entity 2, reads Visible[1].
  plot::TTriState GetTriState(int entity) const override {
    if (entity > 0) return Visible[entity - 1] ? plot::TTriState::sTrue : plot::TTriState::sFalse;
    return Visible[0] && Visible[1] ? plot::TTriState::sTrue : plot::TTriState::sMixed;
  }
  // A call for the group, entity 0, changes nothing, since its state is derived from the leaves.
  void SetVisibility(int entity, bool visible) override {
    if (entity > 0) Visible[entity - 1] = visible;
  }
  void BeginUpdate() override {}
  void EndUpdate(bool) override {}
  std::unique_ptr<plot::IVisibilityStates> Clone() const override { return std::make_unique<TViewDataStates>(*this); }
  // Every kind is logged, but only the node groups have an effect. This method and SetVisibilityOf
  // write the same NodesShown, so whichever is called last decides.
  void SetAutomaticStateOf(plot::TGlobalEntityKind kind, bool state) override {
    Calls.emplace_back(kind, state ? "automatic" : "not automatic");
    if (kind == plot::TGlobalEntityKind::gekNodeGroups) NodesShown = state;
  }
  void SetVisibilityOf(plot::TGlobalEntityKind kind, bool visible) override {
    Calls.emplace_back(kind, visible ? "shown" : "hidden");
    if (kind == plot::TGlobalEntityKind::gekNodeGroups) NodesShown = visible;
  }
  // None of the methods here raises the event; subscribers hear of a change only when a test
  // raises it.
  runtime::TMulticastEvent<plot::TVisibilityStateChanged>* OnStateChanged() override { return &Changed; }
  // Logs the step alone; the phase is dropped.
  void StepChanged(int step, int phase) override { Steps.push_back(step); }

  bool Visible[2] = {true, true};
  bool NodesShown = true;
  // Not owned and compared by address only, so an entry hides that very node object and not
  // another one with the same number.
  std::set<const model::TNode*> HiddenNodes;
  std::vector<std::pair<plot::TGlobalEntityKind, std::string>> Calls;
  std::vector<int> Steps;
  runtime::TMulticastEvent<plot::TVisibilityStateChanged> Changed;
};

// States that also tell the view's builder which nodes are hidden.
class TViewDataNodeStates : public TViewDataStates, public IEntityVisibility {
 public:
  TViewDataNodeStates() = default;
  TViewDataNodeStates(const TViewDataNodeStates& other) : TViewDataStates(other), IEntityVisibility() {}
  // Overridden again because the inherited Clone would return a plain TViewDataStates, and the
  // copy would no longer answer as IEntityVisibility.
  std::unique_ptr<plot::IVisibilityStates> Clone() const override {
    return std::make_unique<TViewDataNodeStates>(*this);
  }
  bool IsVisible(const model::TStructure&) const override { return true; }
  bool IsVisible(const model::TSoilElem&) const override { return true; }
  bool IsVisible(const model::TStressPoint&) const override { return true; }
  // A node shows only if the node groups are switched on and it is not in HiddenNodes. With
  // NodesShown false the set no longer matters.
  bool IsVisible(const model::TNode& node) const override { return NodesShown && !HiddenNodes.contains(&node); }
  bool PassesFilter(const model::TStressPoint&) const override { return true; }
  bool AreReactionForcesVisible() const override { return true; }
};

class TViewDataNodes : public plot::IAnnotationNodeList {
 public:
  // An empty list: the count is 0 and every look-up answers null or 0, so a caller finds no node
  // to annotate.
  int NodeCount() const override { return 0; }
  const model::TNode* NodeAt(int) const override { return nullptr; }
  std::int32_t NodeIDAt(int) const override { return 0; }
  const model::TNode* GetNodeByID(std::int32_t) const override { return nullptr; }
};

class TViewData3DResults : public IModel3DResults {
 public:
  const model::TSoilElemList& SoilElements() override { return Elements; }
  const model::TClusterList& Clusters() override { return ClusterList; }
  // Methods that receive a value hand it back unchanged, so what the caller passed in shows
  // through; those without one answer 0, a zero vector or null.
  double GetSoilNodeContourTypeData(model::TContourType, const model::TSoilElem&, const model::TNode&, std::int32_t,
                                    double value, bool) override {
    return value;
  }
  double GetSoilContourTypeData(model::TContourType, const model::TSoilElem&) override { return 0; }
  double GetSoilStressPointContourTypeData(model::TContourType, const model::TSoilElem&, const model::TStressPoint&,
                                           std::int32_t, double value) override {
    return value;
  }
  geometry::TVrkPointRec GetSoilStressPointContourTypeVector(model::TContourType, const model::TSoilElem&,
                                                             const model::TStressPoint&, std::int32_t,
                                                             double) override {
    return {};
  }
  double GetNodeContourTypeData(model::TContourType, const model::TNode&) override { return 0; }
  geometry::TVrkPointRec GetSoilNodeContourTypeVector(model::TContourType, const model::TNode&) override { return {}; }
  double GetStructureNodeContourTypeData(model::TContourType, const model::TStructure&, const model::TNode&,
                                         std::int32_t) override {
    return 0;
  }
  model::TSoilElem* FindSoilElementAt(const geometry::TVrkPointRec&, const TSelectSoilElem&) override {
    return nullptr;
  }
  double GetSoilContourTypeDataAt(model::TContourType, const model::TSoilElem&, double, double, double, std::int32_t,
                                  double value, bool) override {
    return value;
  }
  bool IsResultFiltered(model::TContourType, const model::TSoilElem&) override { return false; }
  model::TSoilElemList Elements{false};
  model::TClusterList ClusterList;
};

// A model-view project over the builders' fake project.
class TModelViewFakeProject : public IModelViewProject {
 public:
  // Base is built from the registry that Folder holds, so Folder must exist first. The dimension
  // is set here, before a caller can ask Is3D().
  explicit TModelViewFakeProject(bool is3D) : Folder("viewdata"), Base(*Folder.Registry) {
    Base.ThreeD = is3D;
    // The catalogue takes over each report; 278 and 41 are the only numbers a look-up can find.
    for (int id : {278, 41}) {
      auto report = std::make_unique<reports::TReportInformation>();
      report->SetID(id);
      report->SetDescription(id == 278 ? "Connectivity plot" : "Total displacements");
      Catalogue.Add(std::move(report));
    }
  }
  IVisualizationModel& Model() override { return Base.Model(); }
  const plot::TColorManager& ColorManager() const override { return Base.ColorManager(); }
  TSelectionManager* SelectionManager() override { return Base.SelectionManager(); }
  bool Is3D() const override { return Base.Is3D(); }
  bool IsMaterialPointProject() const override { return false; }
  model::TCallType CallType() const override { return Base.CallType(); }
  bool HasReactionForces() const override { return Base.HasReactionForces(); }
  void PrepareResultData(std::span<const model::TContourType>) override {}
  bool FindCurvePointLabel(const model::TNodeStressPoint&, model::TCurvePointCalcOrigin, std::string&) const override {
    return false;
  }
  const reports::TReportInformationList& ReportCatalogue() const override { return Catalogue; }
  // Look-ups of the state-parameter names, while there are any.
  TDisplayManProjectData DisplayProjectData() const override {
    // Without names the callback stays empty, which a caller can test for. With names, the lambda
    // keeps a pointer to this project, so the returned data must not be used after the project is
    // gone.
    TDisplayManProjectData data;
    if (!StateParameterNames.empty())
      data.GetStateParameterData = [this](std::int32_t index, model::TStateParameterRec& parameter,
                                          model::TUnitType& unitType) {
        // With the names {"a", "b"}, index 1 gives "b" in kPa with index 1. The vector's at()
        // throws std::out_of_range for an index past the end, and for a negative one too, as the
        // cast turns it into a huge number.
        parameter = {StateParameterNames.at(static_cast<std::size_t>(index)), "kPa", index};
        unitType = model::utStress;
      };
    return data;
  }
  std::unique_ptr<reports::TFlagManager> CreateFlagManager() override {
    return reports::TFlagManager::Create<reports::TFlagManager>(5, false);
  }
  // The switch is read at the moment of creation: states already handed out keep their type, so a
  // test sets StatesAnswerVisibility before it builds the view.
  std::unique_ptr<plot::IVisibilityStates> CreateVisibilityStates() override {
    if (StatesAnswerVisibility) return std::make_unique<TViewDataNodeStates>();
    return std::make_unique<TViewDataStates>();
  }
  const plot::IAnnotationNodeList& AnnotationNodes() const override { return Nodes; }
  runtime::TMulticastEvent<TViewStepChanged>* OnStepChanged() override { return &StepChanged; }
  // Null stands for a project without centre lines. The manager itself exists in either case and
  // stays owned by the project.
  objectmodel::TVrkObjectManager* CenterLinesObjectManager() override {
    return WithCenterLines ? &CenterLinesManager : nullptr;
  }
  IModel2DResults& Model2DResults() override { return Results2D; }
  IModel3DResults& Model3DResults() override { return Results3D; }
  std::string CallTypeName() const override { return "Calculation results"; }
  std::string PhaseStepDescription() const override { return PhaseStep; }

  // Must stay declared before Base: members are initialised in order of declaration, and Base
  // takes the registry from it. In reverse, Base is destroyed while the registry still exists.
  base_test::TRegistryFolder Folder;
  base_test::TFakeProject Base;
  reports::TReportInformationList Catalogue;
  TViewDataNodes Nodes;
  model2d_test::TFake2DResults Results2D;
  TViewData3DResults Results3D;
  std::string PhaseStep = "Phase_1 [Phase_1], Step 4";
  runtime::TMulticastEvent<TViewStepChanged> StepChanged;
  bool WithCenterLines = false;
  bool StatesAnswerVisibility = false;
  // Read on each look-up, so names changed later are seen by callbacks handed out earlier.
  std::vector<std::string> StateParameterNames;
  objectmodel::TVrkObjectManager CenterLinesManager;
};

}  // namespace vrk::visualization::viewdata_test
