/*
 * Turns Qt events on a plot panel into calls on the view's active mode and asks for a redraw when
 * the view says it is out of date. The mode list supplies that mode through SetManipulatorList,
 * whose change handler keeps FActiveManipulator current. The mouse and wheel handlers look it up
 * with ActiveMode, pass on rounded widget coordinates and end in RedrawIfInvalidated. The resize
 * and paint handlers instead keep the camera's drawing size in step with the widget.
 */
#include "views/gui/plot_panel.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include "plot/plot_world.h"
#include "views/gui/output_image_resources.h"
#include "views/mousemodes/camera_modes.h"

namespace vrk::views {

// Modifiers other than these three are dropped; Ctrl with Shift gives ssShift | ssCtrl.
plot::TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  plot::TShiftState shift = 0;
  if (modifiers & Qt::ShiftModifier) shift |= plot::ssShift;
  if (modifiers & Qt::ControlModifier) shift |= plot::ssCtrl;
  if (modifiers & Qt::AltModifier) shift |= plot::ssAlt;
  return shift;
}

TPlot::TPlot(QWidget* owner, plot::ISelectionManager* selectionManager,
             const plot::TVisibilityManager* visibilityManager)
    : QWidget(owner), FSelectionManager(selectionManager), FVisibilityManager(visibilityManager) {
  // The drawing covers the panel: nothing to erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Without tracking, Qt sends moves just while a button is held, and modes would miss plain
  // hovering.
  setMouseTracking(true);
  // A click takes the focus only when it leaves this view the active one.
  setFocusPolicy(Qt::TabFocus);
}

TPlot::~TPlot() {
  // The list's handler captures this panel, so it must go before the panel does.
  if (FManipulatorList) FManipulatorList->RemoveNotifyChangeHandler(this);
}

void TPlot::UpdateDrawingSize() {
  if (!FPlotWorld) return;
  FPlotWorld->SetDrawingWidth(width());
  FPlotWorld->SetDrawingHeight(height());
}

void TPlot::SetRenderData(plot::TRenderer* renderer, plot::TPlotData* plotData, plot::TPlotWorld* plotWorld) {
  // The camera is stored before UpdateDrawingSize, which reads it. A null camera skips both the
  // sizing and the change mark.
  FRenderer = renderer;
  FPlotData = plotData;
  FPlotWorld = plotWorld;
  UpdateDrawingSize();
  if (FPlotWorld) FPlotWorld->SetChanged(true);
}

void TPlot::SetManipulatorList(TManipulatorList* list) {
  if (FManipulatorList) FManipulatorList->RemoveNotifyChangeHandler(this);
  FManipulatorList = list;
  FActiveManipulator = nullptr;
  if (!list) return;
  // The handler ignores its argument and asks the stored list, so FManipulatorList has to be set
  // before registering.
  list->AddNotifyChangeHandler(
      this, [this](plot::TManipulatorBase*) { FActiveManipulator = &FManipulatorList->ActiveManipulator(); });
  FActiveManipulator = &list->ActiveManipulator();
}

plot::TManipulatorUserIO* TPlot::ActiveMode() const {
  // Null both when no mode is active and when the active one takes no user input; callers test for
  // it.
  return dynamic_cast<plot::TManipulatorUserIO*>(FActiveManipulator);
}

void TPlot::SetScreenCursor(int cursor) {
  FScreenCursor = cursor;
  ApplyScreenCursor(*this, cursor);
}

bool TPlot::ShiftKeyDown() const { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }

void TPlot::RedrawIfInvalidated() {
  // repaint draws at once, where update would queue the drawing until later.
  if (IsInvalidated && IsInvalidated()) repaint();
}

void TPlot::ZoomMouseWheel(int wheelDelta) {
  if (plot::TManipulatorUserIO* mode = ActiveMode()) mode->MouseWheel(wheelDelta);
  RedrawIfInvalidated();
}

void TPlot::mousePressEvent(QMouseEvent* event) {
  const int x = qRound(event->position().x()), y = qRound(event->position().y());
  const plot::TShiftState shift = ShiftStateOf(event->modifiers());
  if (event->button() == Qt::LeftButton) {
    // Read before the mode and the base class handle the press, since either may change the active
    // view.
    const void* activeBefore = ActiveView ? ActiveView() : nullptr;
    if (plot::TManipulatorUserIO* mode = ActiveMode()) mode->MouseDown(plot::TManMouseButton::mmbLeft, shift, x, y);
    QWidget::mousePressEvent(event);
    RedrawIfInvalidated();
    if (!ActiveView || ActiveView() == activeBefore) setFocus(Qt::MouseFocusReason);
    return;
  }
  if (event->button() == Qt::MiddleButton) {
    // The base handler is left out here, so the event stays accepted and does not travel on to the
    // parent.
    if (plot::TManipulatorUserIO* mode = ActiveMode()) mode->MouseDown(plot::TManMouseButton::mmbMiddle, shift, x, y);
    RedrawIfInvalidated();
    return;
  }
  QWidget::mousePressEvent(event);
}

void TPlot::mouseReleaseEvent(QMouseEvent* event) {
  const int x = qRound(event->position().x()), y = qRound(event->position().y());
  if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
    if (plot::TManipulatorUserIO* mode = ActiveMode()) mode->MouseUp(x, y);
    if (event->button() == Qt::LeftButton) QWidget::mouseReleaseEvent(event);
    RedrawIfInvalidated();
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

void TPlot::mouseDoubleClickEvent(QMouseEvent* event) {
  const int x = qRound(event->position().x()), y = qRound(event->position().y());
  const plot::TShiftState shift = ShiftStateOf(event->modifiers());
  if (event->button() == Qt::LeftButton || event->button() == Qt::MiddleButton) {
    // Qt's base handler calls mousePressEvent, so on a left double click the mode gets MouseDown
    // before MouseDoubleClick. A middle one brings MouseDoubleClick alone.
    if (event->button() == Qt::LeftButton) QWidget::mouseDoubleClickEvent(event);
    const plot::TManMouseButton button =
        event->button() == Qt::LeftButton ? plot::TManMouseButton::mmbLeft : plot::TManMouseButton::mmbMiddle;
    if (plot::TManipulatorUserIO* mode = ActiveMode()) mode->MouseDoubleClick(button, shift, x, y);
    RedrawIfInvalidated();
    return;
  }
  QWidget::mouseDoubleClickEvent(event);
}

void TPlot::mouseMoveEvent(QMouseEvent* event) {
  const int x = qRound(event->position().x()), y = qRound(event->position().y());
  if (plot::TManipulatorUserIO* mode = ActiveMode()) {
    // The camera modes read Ctrl at every move.
    if (auto* camera = dynamic_cast<TManipulatorCameraDrag*>(mode))
      camera->MouseMoveWithKeys(x, y, ShiftStateOf(event->modifiers()));
    else
      mode->MouseMove(x, y);
  }
  QWidget::mouseMoveEvent(event);
  RedrawIfInvalidated();
}

void TPlot::wheelEvent(QWheelEvent* event) {
  // One notch away from the user, 120 in Qt, reaches the mode as -120.
  ZoomMouseWheel(-event->angleDelta().y());
  event->accept();
}

void TPlot::resizeEvent(QResizeEvent* event) {
  if (FPlotWorld) {
    UpdateDrawingSize();
    FPlotWorld->SetChanged(true);
  }
  update();
  QWidget::resizeEvent(event);
}

void TPlot::paintEvent(QPaintEvent*) {
  // Sets the size again without marking the camera changed, so painting does not itself ask for
  // another redraw.
  UpdateDrawingSize();
  if (OnPaint) OnPaint(*this);
}

}  // namespace vrk::views
