#pragma once
// TOutputVisualizationProject: what the result views read of one opened
// project, answered by its data model. It is the project as the model
// views, their view data and the plot builders see it
// (visualization::IModelViewProject): the mesh, structures and results of
// the current step, drawn positions, the cluster border and phreatic
// surface of a 3D step, the report catalogue, the start state of a new
// view and the project's colour table. Material points are not handed
// over: their renderer is not bound.
//
// The opened project must outlive this object, and this object every view
// of the project. Each view keeps its entity visibility over the project's
// entity model (TProjectVisibilityStates), which follows the project's
// step changes; a project whose entity tree cannot be built shows every
// entity, with an empty visibility list. Main thread only, but for the result queries, which the builders may ask from
// several threads at once (the data model answers them read-only).

#include <memory>
#include <string>

#include "plot/color_table.h"
#include "runtime/multicast_event.h"
#include "visualization/model_2d_results.h"
#include "visualization/structure_results_data.h"
#include "visualization/visualization_data_structures.h"

namespace vrk::model {
class TModel;
}

namespace vrk::app {

class TOutputProjectManager;
class TOutputVisualizationModel;
class TProjectStateModel;

class TOutputVisualizationProject : public visualization::IStructureViewProject {
 public:
  explicit TOutputVisualizationProject(TOutputProjectManager& project);
  ~TOutputVisualizationProject() override;
  TOutputVisualizationProject(const TOutputVisualizationProject&) = delete;
  TOutputVisualizationProject& operator=(const TOutputVisualizationProject&) = delete;

  TOutputProjectManager& Project() const { return FProject; }
  // The project's colour table, as the renderers of its views take it.
  plot::TColorManager& Colors() { return FColors; }
  // The project's open views, whose cross sections the model views draw;
  // not owned, null until set, and it must outlive this object's use.
  void SetViewList(const visualization::IOpenViewList* viewList) { FViewList = viewList; }
  // The entity model of the current step, built at the first ask once the
  // project is loaded (the one the views' visibility reads).
  model::TModel* EntityModel();
  // The project's selection (curve points and structures); not owned, null
  // until set.
  void SetSelectionManager(visualization::TSelectionManager* selection) { FSelectionManager = selection; }

  // visualization::IVisualizationProject
  visualization::IVisualizationModel& Model() override;
  const plot::TColorManager& ColorManager() const override { return FColors; }
  visualization::TSelectionManager* SelectionManager() override { return FSelectionManager; }
  bool Is3D() const override;
  bool IsMaterialPointProject() const override;
  model::TCallType CallType() const override;
  bool HasReactionForces() const override { return false; }
  void PrepareResultData(std::span<const model::TContourType> contourTypes) override;
  bool FindCurvePointLabel(const model::TNodeStressPoint& point, model::TCurvePointCalcOrigin origin,
                           std::string& label) const override;
  const visualization::IOpenViewList* ViewList() const override { return FViewList; }
  // The stress points among the curve points: those chosen before the
  // calculation in a mesh-point selection, and the output's own while the
  // project picks curve points after the calculation; in list order.
  std::vector<const model::TStressPoint*> SelectedStressPoints() const override;
  visualization::IForceModel* ForceModel() override { return FForceModel.get(); }
  // The project's data model, which cross-section views cut.
  results::TDataModel* ResultDataModel() override;

  // visualization::IViewDataProject
  const reports::TReportInformationList& ReportCatalogue() const override;
  visualization::TDisplayManProjectData DisplayProjectData() const override;
  std::unique_ptr<reports::TFlagManager> CreateFlagManager() override;
  std::unique_ptr<plot::IVisibilityStates> CreateVisibilityStates() override;
  const plot::IAnnotationNodeList& AnnotationNodes() const override;
  // The project's step changes, passed on to the views.
  runtime::TMulticastEvent<visualization::TViewStepChanged>* OnStepChanged() override { return &FOnStepChanged; }
  runtime::TMulticastEvent<visualization::TViewStepChanged>* OnBeforeStepChange() override {
    return &FOnBeforeStepChange;
  }
  // The views' structural-forces centre lines: made under the project's
  // object manager, computing over the project's results.
  objectmodel::TVrkObjectManager* CenterLinesObjectManager() override;
  results::IStructuralForcesProject* StructuralForcesProject() override;

  // visualization::IModelViewProject
  visualization::IModel2DResults& Model2DResults() override;
  visualization::IModel3DResults& Model3DResults() override;
  plot::TPlotFrameData PlotFrameData() const override;
  std::string CallTypeName() const override;
  std::string PhaseStepDescription() const override;
  std::string UnitText(model::TContourType contourType, std::int32_t index) const override;
  std::string UnitTypeText(model::TUnitType unitType) const override;
  std::string FormattedStepTime() const override;
  std::int32_t CurrentStepNumber() const override;

  // visualization::IStructureViewProject
  visualization::IStructureResults& StructureResults() override { return *FStructureResults; }
  bool IsContourTypePresent(model::TContourType contourType) override;
  bool IsAxisymmetric() const override;
  double SoilNodeValue(model::TContourType contourType, const model::TNode& node,
                       std::int32_t stateParameterIndex) override;

 private:
  TOutputProjectManager& FProject;
  plot::TColorManager FColors;
  std::unique_ptr<TOutputVisualizationModel> FModel;
  std::unique_ptr<visualization::TModel2DResults> FResults2D;
  std::unique_ptr<visualization::IModel3DResults> FResults3D;
  std::unique_ptr<visualization::TStructureResults> FStructureResults;
  std::unique_ptr<plot::IAnnotationNodeList> FAnnotationNodes;
  std::unique_ptr<visualization::IForceModel> FForceModel;
  const visualization::IOpenViewList* FViewList = nullptr;
  visualization::TSelectionManager* FSelectionManager = nullptr;
  // Made at the first view's states, once the project is loaded.
  std::unique_ptr<TProjectStateModel> FStateModel;
  runtime::TMulticastEvent<visualization::TViewStepChanged> FOnStepChanged;
  runtime::TMulticastEvent<visualization::TViewStepChanged> FOnBeforeStepChange;

  void ProjectStepChanged(model::TModel* model, int step, int phase);
  void ProjectBeforeStepChange(model::TModel* model, int newStep, int newPhase);
};

}  // namespace vrk::app
