/*
 * Lets the mouse modes and the forces key of a model view form act on the view's data.
 * AttachVisibilityEditing creates one object that holds both edit targets, makes it a child of the
 * form and hands the targets to the matching modes. The targets look up the view data anew at each
 * call and do nothing without it, while the hooks are held by reference and must outlive those
 * calls. AttachModelViewKeys wraps the form's key handler, so it has to run after that handler is
 * set.
 */
#include "app/gui/model_view_visibility.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

#include "app/model_view_hooks.h"
#include "app/output_project_manager.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/structures/structure.h"
#include "views/gui/frm_visualization_forces.h"
#include "views/gui/frm_visualization_structural_forces.h"
#include "views/model_view_menus.h"
#include "views/mousemodes/interactive_modes.h"
#include "views/mousemodes/partial_geometry_mode.h"
#include "visualization/selection_manager.h"
#include "visualization/visualization_data_model.h"

namespace vrk::app::gui {

namespace {

// The view data of the form; null once it is gone.
class TFormViewData {
 public:
  explicit TFormViewData(views::gui::TFrmVisualizationModel& form) : FForm(&form) {}
  // Also null when the form's data is of another type, so callers need just one test. The pointer
  // is meant for the current call and is not to be kept.
  visualization::TVisualizationDataModel* operator()() const {
    return FForm ? dynamic_cast<visualization::TVisualizationDataModel*>(FForm->VisualizationData()) : nullptr;
  }

 private:
  QPointer<views::gui::TFrmVisualizationModel> FForm;
};

// Translates the clicked element side into the soil element or structure it belongs to, through
// the hooks, and passes that to the edit of the view data.
class TViewPartialGeometryTarget : public views::IPartialGeometryTarget {
 public:
  TViewPartialGeometryTarget(TFormViewData data, TModelViewHooks& hooks) : FData(data), FHooks(hooks) {}

  void DeleteSoilElementClusterGroup(const model::T3DElemSide& side) override {
    if (auto* data = FData()) data->DeleteSoilElementClusterGroup(FHooks.SoilElemOfSide(side));
  }
  void DeleteSoilElementCluster(const model::T3DElemSide& side) override {
    if (auto* data = FData()) data->DeleteSoilElementCluster(FHooks.SoilElemOfSide(side));
  }
  void AddAdjacentSoilElement(const model::T3DElemSide& side) override {
    // Besides the element, the edit needs the number of the clicked face to find the neighbour
    // across it.
    if (auto* data = FData()) data->AddAdjacentSoilElement(FHooks.SoilElemOfSide(side), static_cast<int>(side.FSide));
  }
  void DeleteSoilElement(const model::T3DElemSide& side) override {
    if (auto* data = FData()) data->DeleteSoilElement(FHooks.SoilElemOfSide(side));
  }
  void DeleteSoilElementClusterException(const model::T3DElemSide& side) override {
    if (auto* data = FData()) data->DeleteSoilElementClusterException(FHooks.SoilElemOfSide(side));
  }
  void DeleteStructureGroup(const model::T3DElemSide& side) override {
    const model::TStructure* structure = FHooks.StructureOfSide(side);
    // The group is read from the structure itself, so a side without a structure has to stop here.
    if (auto* data = FData(); data != nullptr && structure != nullptr)
      data->DeleteStructureGroup(structure->SmallGroup());
  }
  void DeleteStructure(const model::T3DElemSide& side) override {
    if (auto* data = FData()) data->DeleteStructure(FHooks.StructureOfSide(side));
  }
  void DeleteSoilElementExceptNode(int nodeNumber) override {
    if (auto* data = FData()) data->DeleteSoilElementExceptNode(nodeNumber);
  }

 private:
  TFormViewData FData;
  TModelViewHooks& FHooks;
};

// Gives the soil rectangle the elements it can take, with their corners as drawn, and hides the
// ones it took.
class TViewSoilRectTarget : public views::ISoilRectTarget {
 public:
  TViewSoilRectTarget(TFormViewData data, TModelViewHooks& hooks) : FData(data), FHooks(hooks) {}

  void PrepareRectangleResults() override {
    std::vector<model::TContourType> quantities = FHooks.DisplayQuantities();
    // The total displacement is added whatever the view displays, because the corner positions
    // below can be those of the deformed mesh.
    quantities.push_back(model::ctUtot);
    FHooks.PrepareResultData(quantities);
  }

  std::vector<views::TRectangleSoilElement> RectangleSoilElements() override {
    std::vector<views::TRectangleSoilElement> result;
    visualization::TVisualizationDataModel* data = FData();
    if (data == nullptr) return result;
    const model::TSoilElemList* elements = data->ModelProject().Model().SoilElementList();
    if (elements == nullptr) return result;
    visualization::TVisualizationBase* builder = data->Visualization();
    for (const model::TSoilElem* e : *elements) {
      // Soil that is inactive or already hidden is left out, so the rectangle cannot take what the
      // user does not see.
      if (e == nullptr || !e->IsActive() || !data->EntityVisibility().IsVisible(*e)) continue;
      views::TRectangleSoilElement& entry = result.emplace_back();
      entry.Element = e;
      const model::TShapeData& shape = e->ShapeData();
      // The shape data maps its own corner order to positions in the element's node list, so the
      // two indices must not be mixed up.
      for (int i = 0; i < shape.NrNodeIndices(); ++i) {
        const model::TNode* node = e->Nodes()[static_cast<std::size_t>(shape.GetNodeIndices(i))];
        // Without a builder there are no drawn positions, and the node's own coordinates serve
        // instead.
        entry.Corners.push_back(builder != nullptr ? builder->DeformationHelper().GetSoilNodePosition(e, *node, false)
                                                   : node->Coord());
      }
    }
    return result;
  }

  void HideSoilElements(const std::vector<const model::TSoilElem*>& elements) override {
    visualization::TVisualizationDataModel* data = FData();
    visualization::IEntityVisibilityEditor* editor = data != nullptr ? data->VisibilityEditor() : nullptr;
    // Leaves before BeginUpdate, so that each begin has its matching end.
    if (editor == nullptr) return;
    // The bracket joins the single changes: hiding 200 elements is announced once and not 200
    // times. The list must hold no null, as each entry is dereferenced.
    editor->BeginUpdate();
    for (const model::TSoilElem* e : elements) editor->SetVisible(*e, false);
    editor->EndUpdate(true);
  }

 private:
  TFormViewData FData;
  TModelViewHooks& FHooks;
};

// Owns the targets of one form; goes with the form.
class TVisibilityEditing : public QObject {
 public:
  // The form as parent deletes this object with itself. The modes get plain pointers to the two
  // members, so it must not be deleted earlier.
  TVisibilityEditing(views::gui::TFrmVisualizationModel& form, TModelViewHooks& hooks)
      : QObject(&form), PartialGeometry(TFormViewData(form), hooks), SoilRect(TFormViewData(form), hooks) {}
  TViewPartialGeometryTarget PartialGeometry;
  TViewSoilRectTarget SoilRect;
};

}  // namespace

// The owner is kept as a plain pointer in the key handler and must outlive the form's use of it. A
// handler assigned to the form after this call replaces the forces key as well, unless it calls on
// to this one.
void AttachModelViewKeys(views::gui::TFrmVisualizationModel& form, TProjectViews& owner) {
  QPointer<views::gui::TFrmVisualizationModel> guarded(&form);
  TProjectViews* views = &owner;
  form.ForcesViewVisible = views::IsResultsCallType(owner.VisualizationProject().Project().GetCallType()) &&
                           dynamic_cast<views::gui::TFrmVisualizationForces*>(&form) == nullptr &&
                           dynamic_cast<views::gui::TFrmVisualizationStructuralForces*>(&form) == nullptr;
  // The forces key first; every other key goes to the handler set before.
  std::function<void(views::TModelViewKeyAction)> previous = form.OnKeyAction;
  form.OnKeyAction = [guarded, views, previous](views::TModelViewKeyAction action) {
    // The forces key ends here and does not reach the earlier handler. Its call is queued with the
    // form as context, so Qt drops it if the form is destroyed before the event loop gets to it.
    if (action == views::TModelViewKeyAction::mkaForcesView) {
      // After the key: the new view takes the focus.
      if (guarded)
        QMetaObject::invokeMethod(
            guarded.data(), [views] { views->AddForcesView(nullptr); }, Qt::QueuedConnection);
      return;
    }
    // The form may have had no handler, and calling an empty std::function throws.
    if (previous) previous(action);
  };
}

void AttachVisibilityEditing(views::gui::TFrmVisualizationModel& form, TModelViewHooks& hooks) {
  auto* editing = new TVisibilityEditing(form, hooks);
  // The modes must be in the form's list by now, as one added later gets no target. Modes of other
  // kinds are left as they are.
  for (int i = 0; i < form.ManipulatorList().Count(); ++i) {
    plot::TManipulatorBase& mode = form.ManipulatorList().GetManipulator(i);
    if (auto* partial = dynamic_cast<views::TManipulatorPartialGeometry*>(&mode))
      partial->SetTarget(&editing->PartialGeometry);
    else if (auto* rectangle = dynamic_cast<views::TManipulatorSoilSelectRect*>(&mode))
      rectangle->SetTarget(&editing->SoilRect);
  }
}

}  // namespace vrk::app::gui
