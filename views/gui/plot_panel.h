#pragma once
// The panel of a plot view (TPlot): shows the view's drawing, keeps the
// camera's drawing size equal to its client size, leaves painting to its
// owner (OnPaint) and forwards the left and middle mouse buttons, every
// move and the wheel to the active mode of the view's mode list, with the
// modifier keys of each event. The right button stays with the widget
// (context menus). It is also what the modes reach of their view: camera,
// renderer, selection and the screen cursor.
//
// The renderer, plot data, camera, selection manager and mode list belong
// to the view and must outlive the panel.

#include <QWidget>
#include <functional>

#include "plot/manipulator_user_io.h"
#include "views/mousemodes/manipulator_list.h"

namespace vrk::views {

class TPlot : public QWidget, public plot::IManipulatorView {
  Q_OBJECT

 public:
  TPlot(QWidget* owner, plot::ISelectionManager* selectionManager,
        const plot::TVisibilityManager* visibilityManager = nullptr);
  ~TPlot() override;

  // Stores them, sets the camera's drawing size to the client size and
  // marks the camera changed.
  void SetRenderData(plot::TRenderer* renderer, plot::TPlotData* plotData, plot::TPlotWorld* plotWorld);
  // The project's selection, which the modes select structures in (not
  // owned; may be null: then they select nothing).
  void SetSelectionManager(plot::ISelectionManager* selectionManager) { FSelectionManager = selectionManager; }
  // Follows the list's active mode from now on.
  void SetManipulatorList(TManipulatorList* list);
  // The wheel as the view form hands it on (already negated).
  void ZoomMouseWheel(int wheelDelta);

  plot::TManipulatorBase* ActiveManipulator() const { return FActiveManipulator; }
  plot::TPlotData* PlotData() const { return FPlotData; }

  // Draws the view (binds to the visualization's DrawPlot).
  std::function<void(TPlot& sender)> OnPaint;
  // Whether the view's visualization asks for a redraw.
  std::function<bool()> IsInvalidated;
  // The project's active view, compared before and after a left press: a
  // press that made another view active leaves the focus where it went.
  std::function<const void*()> ActiveView;

  // plot::IManipulatorView
  plot::TPlotWorld* Camera() override { return FPlotWorld; }
  plot::TRenderer* Renderer() override { return FRenderer; }
  plot::ISelectionManager* SelectionManager() override { return FSelectionManager; }
  const plot::TVisibilityManager* VisibilityManager() override { return FVisibilityManager; }
  int ScreenCursor() const override { return FScreenCursor; }
  void SetScreenCursor(int cursor) override;
  bool ShiftKeyDown() const override;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  plot::TManipulatorUserIO* ActiveMode() const;
  void RedrawIfInvalidated();
  void UpdateDrawingSize();

  plot::ISelectionManager* FSelectionManager;
  const plot::TVisibilityManager* FVisibilityManager;
  plot::TRenderer* FRenderer = nullptr;
  plot::TPlotData* FPlotData = nullptr;
  plot::TPlotWorld* FPlotWorld = nullptr;
  TManipulatorList* FManipulatorList = nullptr;
  plot::TManipulatorBase* FActiveManipulator = nullptr;
  int FScreenCursor = 0;
};

// The modifier keys of a Qt event as a mode's shift state.
plot::TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);

}  // namespace vrk::views
