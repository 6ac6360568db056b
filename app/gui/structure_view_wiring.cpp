#include "app/gui/structure_view_wiring.h"

#include <QFontInfo>
#include <QObject>
#include <QToolTip>

#include <memory>
#include <vector>

#include "app/gui/develop_menu_wiring.h"
#include "app/model_view_hooks.h"
#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "app/visualization_project.h"
#include "model/structures/structure.h"
#include "results/datamodel/data_model.h"
#include "visualization/selection_manager.h"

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
  form.CallType = project.GetCallType();
  views::gui::TFrmVisualizationStructures* formPointer = &form;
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
  form.UseStressPointInCurves = [selection](const model::TStressPoint& point, int, model::TStructureType) {
    if (selection != nullptr) selection->AddStressPoint(point);
  };
  // The developer menu (shown in a beta build).
  AttachDevelopMenu(form, owner.VisualizationProject());
}

}  // namespace vrk::app::gui
