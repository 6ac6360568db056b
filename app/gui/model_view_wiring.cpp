#include "app/gui/model_view_wiring.h"

#include <QFontInfo>
#include <QObject>
#include <QToolTip>

#include <memory>

#include "app/model_view_hooks.h"
#include "app/output_project_manager.h"
#include "views/gui/hint_box_target.h"

namespace vrk::app::gui {

namespace {

// The hint box of the view: remembers each hit it shows, so that the
// box's value queries are answered for it, and reads the project's state
// afresh for each (the step, its calculation type and the units change
// while the box is open).
class TProjectHintBoxTarget : public views::gui::THintBoxTarget {
 public:
  explicit TProjectHintBoxTarget(TModelViewHooks& hooks) : FHooks(hooks) {}
  void ShowHitInformation(const visualization::THitData& hit) override {
    FHooks.SetCurrentHit(hit);
    Box().SetSource(FHooks.HintSource());
    THintBoxTarget::ShowHitInformation(hit);
  }

 private:
  TModelViewHooks& FHooks;
};

// Owns the hooks and the hint box of one form; goes with the form, after
// its mouse modes.
class TModelViewWiring : public QObject {
 public:
  TModelViewWiring(QObject* parent, std::unique_ptr<TModelViewHooks> hooks)
      : QObject(parent), Hooks(std::move(hooks)), HintTarget(std::make_unique<TProjectHintBoxTarget>(*Hooks)) {
    setObjectName("ModelViewWiring");
  }
  std::unique_ptr<TModelViewHooks> Hooks;
  std::unique_ptr<TProjectHintBoxTarget> HintTarget;
};

}  // namespace

void AttachModelViewHooks(views::gui::TFrmVisualizationModel& form, TProjectViews& owner) {
  TOutputProjectManager& project = owner.VisualizationProject().Project();
  visualization::TSelectionManager* selection = owner.SelectionManager();
  views::gui::TFrmVisualizationModel* formPointer = &form;
  auto viewData = [formPointer]() {
    return dynamic_cast<visualization::TVisualizationDataModel*>(formPointer->VisualizationData());
  };
  auto* wiring = new TModelViewWiring(
      &form, std::make_unique<TModelViewHooks>(project, selection, owner.VisualizationProject().Colors(), viewData));
  TModelViewHooks& hooks = *wiring->Hooks;
  const QFont hintFont = QToolTip::font();
  hooks.SetLabelFont(hintFont.family().toStdString(), QFontInfo(hintFont).pointSize());

  // ---- hint box ----
  views::gui::THintBoxTarget& hint = *wiring->HintTarget;
  hint.OnPrepareResultData = [&hooks](std::span<const model::TContourType> types) { hooks.PrepareResultData(types); };
  hint.OnDisplayQuantities = [&hooks] { return hooks.DisplayQuantities(); };
  hint.OnProcessHitData = [&hooks](visualization::THitData& hit) { hooks.ProcessHitData(hit); };
  hint.OnSoilElemOfSide = [&hooks](const model::T3DElemSide& side) { return hooks.SoilElemOfSide(side); };
  hint.OnStructureOfSide = [&hooks](const model::T3DElemSide& side) { return hooks.StructureOfSide(side); };
  hint.OnNodeStructure = [&hooks](const model::TNode& node) { return hooks.NodeStructure(node); };
  // The box only reads the report.
  hint.DisplayType = [&hooks] { return const_cast<reports::TReportInformation*>(hooks.DisplayType()); };
  hint.StateParameterIndex = [&hooks] { return hooks.StateParameterIndex(); };
  hint.Box().SetSource(hooks.HintSource());

  visualization::TVisualizationDataModel* data = viewData();
  form.ConnectModeTargets(data != nullptr ? &data->DisplayManager() : nullptr, &hint, &hooks);

  // ---- curve points ----
  form.CurveHooks.StructuresUsingNode = [&hooks](int node) { return hooks.StructuresUsingNode(node); };
  form.CurveHooks.UseNodeInCurves = [&hooks](const model::TNode& node, int structureId,
                                             model::TStructureType structureType) {
    hooks.UseNodeInCurves(node, structureId, structureType);
  };
  form.CurveHooks.UseStressPointInCurves = [&hooks](const model::TStressPoint& point) {
    hooks.UseStressPointInCurves(point);
  };
  form.SetNodeSelectorTarget(&hooks);
  hooks.OnSelectionChanged = [formPointer, viewData] {
    if (visualization::TVisualizationDataModel* shown = viewData())
      if (visualization::TVisualizationBase* builder = shown->Visualization())
        builder->Invalidate(plot::VisChange(plot::vcmSelectionChanged));
    formPointer->Plot().update();
  };
  form.CallType = project.GetCallType();

  // ---- structure selection: Escape clears it first ----
  if (selection != nullptr) {
    form.HasSelection = [selection] { return selection->GetElementCount() > 0; };
    form.ClearSelection = [selection] { selection->RemoveAllElements(); };
  }
}

TModelViewHooks* ModelViewHooksOf(views::gui::TFrmVisualizationModel& form) {
  auto* wiring = form.findChild<TModelViewWiring*>("ModelViewWiring", Qt::FindDirectChildrenOnly);
  return wiring != nullptr ? wiring->Hooks.get() : nullptr;
}

views::gui::TFormHintBox* ModelViewHintBoxOf(views::gui::TFrmVisualizationModel& form) {
  auto* wiring = form.findChild<TModelViewWiring*>("ModelViewWiring", Qt::FindDirectChildrenOnly);
  return wiring != nullptr ? &wiring->HintTarget->Box() : nullptr;
}

}  // namespace vrk::app::gui
