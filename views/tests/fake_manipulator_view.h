/*
 * Lets a mouse mode run without a window, by giving it a camera, a renderer, a cursor and a Shift
 * key through one view object. The view builds either a 3D or a 2D camera when constructed and
 * uses that one for its whole life. Pans and rotations are counted and then passed on, so the real
 * camera still moves. The renderer works on the view's own plot data and finds nothing under the
 * mouse unless a derived class overrides the picking.
 */
#pragma once
// A view for mouse-mode tests: cameras that count their pans and rotations,
// a renderer without output whose world points are the client points, and
// a cursor and Shift key the test sets.

#include <memory>

#include "plot/manipulator_user_io.h"
#include "plot/plot_data.h"
#include "plot/plot_world.h"
#include "plot/renderer.h"

namespace vrk::views::test_views {

struct TMoveCounts {
  int Pans = 0;
  int Rotations = 0;
};

// A camera of kind TCamera that counts its pans and rotations.
template <class TCamera>
class TCountingCamera : public TCamera {
 public:
  TMoveCounts Counts;
  void Pan(double x, double y) override {
    ++Counts.Pans;
    TCamera::Pan(x, y);
  }
  void Rotate(double x, double y) override {
    ++Counts.Rotations;
    TCamera::Rotate(x, y);
  }
};

using TCountingCamera3D = TCountingCamera<plot::TPlotWorldGimbleLock>;
using TCountingCamera2D = TCountingCamera<plot::TPlotWorld2D>;

class TClientRenderer : public plot::TRenderer {
 public:
  explicit TClientRenderer(plot::TPlotData* data) : plot::TRenderer(nullptr, nullptr, nullptr) { SetPlotData(data); }
  double GetSymbolDrawFactor() const override { return 1; }
  plot::TVrkPointRec ClientToWorldNoHit(int x, int y) override { return {double(x), double(y), 0}; }

 protected:
  // Clears the result instead of leaving it alone, so hits from an earlier call cannot remain in a
  // reused vector.
  void DoPlotRecsAt(int, int, int, std::vector<plot::TPlotRec*>& result) override { result.clear(); }
};

class TFakeView : public plot::IManipulatorView {
 public:
  explicit TFakeView(bool is3D) {
    if (is3D) {
      FCamera3D = std::make_unique<TCountingCamera3D>();
      FCamera = FCamera3D.get();
    } else {
      FCamera2D = std::make_unique<TCountingCamera2D>();
      FCamera = FCamera2D.get();
    }
    // Both cameras get a drawing area of 800 by 600, since no window exists to supply one.
    FCamera->SetDrawingWidth(800);
    FCamera->SetDrawingHeight(600);
  }
  // Returns a copy: a result kept by a test does not follow later moves. One of the two cameras
  // exists, and that one is read.
  TMoveCounts Counts() const { return FCamera3D ? FCamera3D->Counts : FCamera2D->Counts; }
  plot::TPlotData Data;
  // Takes the address of Data, which is therefore declared before it.
  TClientRenderer Render{&Data};
  int Cursor = 0;
  bool Shift = false;
  plot::TPlotWorld* Camera() override { return FCamera; }
  plot::TRenderer* Renderer() override { return &Render; }
  plot::ISelectionManager* SelectionManager() override { return nullptr; }
  const plot::TVisibilityManager* VisibilityManager() override { return nullptr; }
  int ScreenCursor() const override { return Cursor; }
  void SetScreenCursor(int cursor) override { Cursor = cursor; }
  bool ShiftKeyDown() const override { return Shift; }

 private:
  std::unique_ptr<TCountingCamera3D> FCamera3D;
  std::unique_ptr<TCountingCamera2D> FCamera2D;
  // Points to whichever camera above was built and does not own it.
  plot::TPlotWorld* FCamera = nullptr;
};

}  // namespace vrk::views::test_views
