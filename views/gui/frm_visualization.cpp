#include "views/gui/frm_visualization.h"

#include <QKeyEvent>

#include "plot/plot_world.h"
#include "views/mousemodes/zoom_modes.h"
#include "views/view_factory.h"
#include "visualization/gui/view_output.h"
#include "visualization/visualization_data_model.h"

namespace vrk::views::gui {

TFrmVisualization::TFrmVisualization(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                     visualization::IVisualizationProject* project, const TViewModeContext& modes,
                                     QWidget* parent)
    : TFrmMDIViewBase(std::move(data), project, parent), FIs3D(modes.Is3D) {
  setObjectName("FrmVisualization");
  FPlot = new TPlot(this, nullptr);
  setWidget(FPlot);
  TViewModeHandlers handlers;
  handlers.CameraChange = [this] { HandlePlotPanelCameraChange(); };
  handlers.Redraw = [this] { HandleManipulatorRedraw(); };
  handlers.Close = [this] { SetDefaultManipulator(); };
  handlers.Reset = [this] { ResetManipulator(); };
  handlers.PartialGeometryChanged = [] {};
  handlers.SoilChange = [this] {
    Invalidate(true);
    SetDefaultManipulator();
  };
  BuildManipulatorList(FManipulatorList, FPlot, modes, handlers);
  FManipulatorList.AddNotifyChangeHandler(this, [this](plot::TManipulatorBase*) { CheckActiveManipulator(); });
  FPlot->SetManipulatorList(&FManipulatorList);
}

TFrmVisualization::~TFrmVisualization() {
  FManipulatorList.RemoveNotifyChangeHandler(this);
  // The panel's change handler goes with the panel; the modes before it.
  FPlot->SetManipulatorList(nullptr);
}

void TFrmVisualization::SetRenderData(plot::TRenderer* renderer, plot::TPlotData* plotData,
                                      plot::TPlotWorld* plotWorld) {
  FPlot->SetRenderData(renderer, plotData, plotWorld);
  HandlePlotPanelCameraChange();
}

void TFrmVisualization::PrintDisplay(visualization::TCopyDestination destination,
                                     const visualization::TPrintRecord& record) {
  auto* view = dynamic_cast<visualization::TVisualizationData*>(VisualizationData());
  if (view == nullptr) return;
  FPrinting = destination == visualization::TCopyDestination::cdPrinter;
  try {
    visualization::gui::PrintDisplay(*view, destination, record, Printer ? Printer() : nullptr,
                                     visualization::gui::ExportFileDialog(this), view->GetDescription());
  } catch (...) {
    FPrinting = false;
    throw;
  }
  FPrinting = false;
}

std::optional<std::string> TFrmVisualization::PlotToGraphic(const visualization::TPrintRecord& record) {
  auto* view = dynamic_cast<visualization::TVisualizationData*>(VisualizationData());
  if (view == nullptr) return std::nullopt;
  return visualization::gui::PlotToPng(*view, record, visualization::kViewImageWidth, visualization::kViewImageHeight);
}

void TFrmVisualization::SetDefaultManipulator() { FManipulatorList.ActivateDefault(); }

void TFrmVisualization::Invalidate(bool everything) {
  if (OnInvalidate) OnInvalidate(everything);
  FPlot->update();
}

void TFrmVisualization::HandlePlotPanelCameraChange() {
  const plot::TPlotWorld* camera = FPlot->Camera();
  FManipulatorList.EnableManipulatorbyType<TManipulatorZoomOut>(camera && camera->IsZoomOutAvailable());
  Invalidate(false);
}

void TFrmVisualization::PaintInteraction() { FManipulatorList.ActiveManipulator().Paint(); }

void TFrmVisualization::CheckActiveManipulator() {
  // A disabled mode gives way to the default mode.
  plot::TManipulatorBase& active = FManipulatorList.ActiveManipulator();
  if (!active.Enabled() && FManipulatorList.Count() > 0 && &active != &FManipulatorList.GetManipulator(0))
    SetDefaultManipulator();
}

void TFrmVisualization::FormActivate() {
  TFrmMDIViewBase::FormActivate();
  FManipulatorList.ActiveManipulator().Activate();
}

void TFrmVisualization::FormDeactivate() {
  FManipulatorList.ActiveManipulator().DeActivate();
  TFrmMDIViewBase::FormDeactivate();
}

void TFrmVisualization::DeactivateForm() { FormDeactivate(); }

namespace {

// Qt keys as the modes know them (the program's virtual key codes).
std::uint16_t VirtualKey(int key) {
  switch (key) {
    case Qt::Key_Left: return plot::kVkLeft;
    case Qt::Key_Up: return plot::kVkUp;
    case Qt::Key_Right: return plot::kVkRight;
    case Qt::Key_Down: return plot::kVkDown;
    case Qt::Key_Plus: return plot::kVkAdd;
    case Qt::Key_Minus: return plot::kVkSubtract;
    default: return static_cast<std::uint16_t>(key & 0xFFFF);
  }
}

}  // namespace

void TFrmVisualization::keyPressEvent(QKeyEvent* event) {
  const plot::TShiftState shift = ShiftStateOf(event->modifiers());
  if (event->key() == Qt::Key_Escape) {
    if (HasSelection && HasSelection()) {
      if (ClearSelection) ClearSelection();
    } else {
      SetDefaultManipulator();
    }
    return;
  }
  if (FPlot->hasFocus()) {
    std::uint16_t key = VirtualKey(event->key());
    FManipulatorList.ActiveManipulator().KeyDown(this, key, shift);
  }
  if (FormKeyDown(event->key(), shift)) return;
  TFrmMDIViewBase::keyPressEvent(event);
}

void TFrmVisualization::keyReleaseEvent(QKeyEvent* event) {
  std::uint16_t key = VirtualKey(event->key());
  FManipulatorList.ActiveManipulator().KeyUp(this, key, ShiftStateOf(event->modifiers()));
  TFrmMDIViewBase::keyReleaseEvent(event);
}

TFrmVisualizationModel::TFrmVisualizationModel(std::unique_ptr<visualization::TVisualizationDataBase> data,
                                               visualization::IVisualizationProject* project,
                                               const TViewModeContext& modes, QWidget* parent)
    : TFrmVisualization(std::move(data), project, modes, parent) {
  setObjectName("FrmVisualizationModel");
}

bool TFrmVisualizationModel::FormKeyDown(int key, plot::TShiftState shift) {
  if (key < 'A' || key > 'Z') return false;
  const TModelViewKeyAction action = ModelViewKeyAction(static_cast<char>(key), shift, FIs3D, ForcesViewVisible);
  if (action == TModelViewKeyAction::mkaNone) return false;
  if (OnKeyAction) OnKeyAction(action);
  switch (action) {
    case TModelViewKeyAction::mkaExplodeOut:
    case TModelViewKeyAction::mkaExplodeIn:
    case TModelViewKeyAction::mkaImplodeOut:
    case TModelViewKeyAction::mkaImplodeIn:
    case TModelViewKeyAction::mkaAllSoilVisible:
    case TModelViewKeyAction::mkaNoSoilVisible: Invalidate(true); break;
    default: break;
  }
  return true;
}

void RegisterModelViewForm() {
  TViewFactory::RegisterViewCreator<visualization::TVisualizationDataModel>(
      [](std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
         int) -> std::unique_ptr<TMDIViewBase> {
        auto& model = dynamic_cast<visualization::TVisualizationDataModel&>(*data);
        TViewModeContext modes;
        modes.Set = TViewModeSet::vmsModel;
        modes.Is3D = model.Is3D();
        modes.CallType = static_cast<int>(model.Project().DisplayProjectData().CallType);
        modes.IsMPM = project != nullptr && project->IsMaterialPointProject();
        plot::TPlotData& plotData = model.PlotData();
        plot::TPlotWorld& camera = model.PlotWorld();
        auto form = std::make_unique<TFrmVisualizationModel>(std::move(data), project, modes);
        form->SetRenderData(nullptr, &plotData, &camera);
        return form;
      });
}

}  // namespace vrk::views::gui
