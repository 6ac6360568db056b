#include "app/gui/structure_view_wiring.h"

#include <QFontInfo>
#include <QObject>
#include <QToolTip>

#include <memory>
#include <optional>
#include <vector>

#include "app/gui/develop_menu_wiring.h"
#include "app/gui/model_view_wiring.h"
#include "app/model_view_hooks.h"
#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "app/visualization_project.h"
#include "curves/charts/curves_manager.h"
#include "model/definitions/model_components.h"
#include "model/structures/structure.h"
#include "reports/report_information.h"
#include "results/datamodel/data_model.h"
#include "views/gui/frm_visualization_cs_structures.h"
#include "visualization/selection_manager.h"
#include "visualization/visualization_data.h"

namespace vrk::app::gui {

namespace {

// The ruler's target of one structures view; goes with the form.
class TStructureViewWiring : public QObject {
 public:
  TStructureViewWiring(QObject* parent, std::unique_ptr<TModelViewHooks> hooks)
      : QObject(parent), Hooks(std::move(hooks)) {
    setObjectName("StructureViewWiring");
  }
  std::unique_ptr<TModelViewHooks> Hooks;
};

}  // namespace

void AttachStructureViewHooks(views::gui::TFrmVisualizationStructures& form, TProjectViews& owner) {
  TOutputProjectManager& project = owner.VisualizationProject().Project();
  visualization::TSelectionManager* selection = owner.SelectionManager();
  views::gui::TFrmVisualizationStructures* formPointer = &form;
  form.CallType = project.GetCallType();
  auto* wiring = new TStructureViewWiring(
      &form,
      std::make_unique<TModelViewHooks>(project, selection, owner.VisualizationProject().Colors(), [formPointer] {
        return dynamic_cast<visualization::TVisualizationData*>(formPointer->VisualizationData());
      }));
  const QFont hintFont = QToolTip::font();
  wiring->Hooks->SetLabelFont(hintFont.family().toStdString(), QFontInfo(hintFont).pointSize());
  form.ConnectModeTargets(&form.StructureData().DisplayManager(), nullptr, wiring->Hooks.get());
  form.CurveHooks.StructuresUsingNode = [&project](int nodeNumber) {
    const model::TStructureList users = project.Data().StructureList().CreateStructureListUsingNode(nodeNumber);
    std::vector<const model::TStructure*> result;
    for (int i = 0; i < users.Count(); ++i) result.push_back(users.Items(i));
    return result;
  };
  form.StructureUsingStressPoint = [&project](const model::TStressPoint& point) -> const model::TStructure* {
    return project.Data().StructureList().GetStructuresUsingStressPoint(&point);
  };
  form.CurveHooks.UseNodeInCurves = [selection](const model::TNode& node, int structureId,
                                                model::TStructureType structureType) {
    if (selection != nullptr) selection->AddNode(node, structureType, structureId);
  };
  form.UseStructureStressPointInCurves = [selection](const model::TStressPoint& point, int, model::TStructureType) {
    if (selection != nullptr) selection->AddStressPoint(point);
  };
  // ---- "&Select points for curves": the selector toggles a node as a node
  // of the shown kinds of structure using it; the choice of points docks in
  // the view's point panel ----
  for (int kind = 0; kind < model::kModelComponentTypeCount; ++kind)
    if (form.StructureTypes().Contains(static_cast<model::TModelComponentType>(kind)))
      wiring->Hooks->CurvePointComponents.insert(static_cast<model::TModelComponentType>(kind));
  form.SetNodeSelectorTarget(wiring->Hooks.get());
  wiring->Hooks->OnSelectionChanged = [formPointer] {
    if (auto* data = dynamic_cast<visualization::TVisualizationData*>(formPointer->VisualizationData()))
      if (visualization::TVisualizationBase* builder = data->Visualization())
        builder->Invalidate(plot::VisChange(plot::vcmSelectionChanged));
    formPointer->Plot().update();
  };
  DockCurvePointChoice(form, owner);
  // The developer menu (shown in a beta build).
  AttachDevelopMenu(form, owner.VisualizationProject());

  // ---- "Create chart": the node of the structure, now among the curve
  // points, charted with the view's main quantity (the total displacement
  // over a deformed mesh) ----
  form.CurveHooks.CanCreateChart = [formPointer, &project](bool forNodes) {
    const reports::TReportInformation* report = formPointer->StructureData().DisplayManager().DisplayType();
    if (report == nullptr || project.CurvesManager() == nullptr) return false;
    return curves::TCurvesManager::CanCreateChartForDisplayType(report->GetMainContourType(),
                                                                forNodes ? model::nspmpNode : model::nspmpStressPoint);
  };
  TProjectViews* ownerPointer = &owner;
  form.CreateChartOfStructureNode = [formPointer, &project, selection, ownerPointer](
                                        const model::TNode& node, int structureId,
                                        model::TStructureType structureType) {
    curves::TCurvesManager* manager = project.CurvesManager();
    const visualization::TDisplayManager& display = formPointer->StructureData().DisplayManager();
    const reports::TReportInformation* report = display.DisplayType();
    if (manager == nullptr || selection == nullptr || report == nullptr) return;
    int pointIndex = -1;
    const model::TPointVariant picked(const_cast<model::TNode*>(&node));
    model::TNodeStressPointList& points = selection->GetActiveCurvePoints();
    for (int i = 0; &points == &manager->PostCalc() && i < points.Count() && pointIndex < 0; ++i)
      if (points.GetNodeStresspoint(i).IsEqual(picked, structureType, structureId)) pointIndex = i;
    // The chart views are the project's.
    ownerPointer->CurvesProject();
    manager->CreateChartFromDisplaytype(display.IsDeformedMesh() ? model::ctUtot : report->GetMainContourType(),
                                        pointIndex);
  };

  // ---- menus: the catalogue's entries of the shown structure kinds ----
  form.MenuVisibilityData = [formPointer, &project]() -> std::optional<reports::TMenuVisibiltyData> {
    reports::TMenuVisibiltyData situation = ProjectMenuVisibilityData(project);
    situation.StructureTypeSet = model::ComponentsToStructureTypes(project.GetIs3D(), formPointer->StructureTypes());
    situation.SoilModelTypes = {model::smNone};
    // Along a section: the entries the section's kind offers.
    if (const auto* section = dynamic_cast<const views::gui::TFormVisualizationCSStructures*>(formPointer))
      situation.CSType = section->CSStructureData().CrossSectionType();
    return situation;
  };
  form.AdjustMenuToCurrentView();
}

}  // namespace vrk::app::gui
