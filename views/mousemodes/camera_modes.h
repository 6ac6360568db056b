#pragma once
// The camera modes of a plot view: the combined pan/rotate mode that follows
// the mouse settings (and is the base of the default mode and of most
// interactive modes), the explicit rotate and pan modes of the tool bar and
// the 2D pan mode. A left or middle drag pans or rotates by the decision
// table below; the right button never moves the camera. The modes keep no
// state beyond the base's gesture; the view must outlive them.

#include <string>

#include "plot/manipulator_user_io.h"

namespace vrk::views {

enum class TDragAction { daNone, daPan, daRotate };
enum class TCameraModeKind { cmkPanRotate, cmkRotate, cmkPan };

// What a drag does. "ctrlOnly": the modifiers are exactly Ctrl (Ctrl with
// Shift or Alt counts as none). The rotate mode ignores "panDefault"; the
// pan mode ignores it and the dimension.
TDragAction ChooseDragAction(TCameraModeKind kind, bool panDefault, bool middleInvert, bool is2D,
                             plot::TManMouseButton button, bool ctrlOnly);

inline constexpr int kCursorPan = 401;
inline constexpr int kCursorRotate = 402;

// The cursor that shows what a drag would do: 401 pan, 402 rotate, 0 for no
// left or middle button (the cursor then stays). A rotate in 2D moves the
// camera like a pan and shows the pan cursor, except in the pan mode,
// which does not look at the dimension.
int DragCursor(TCameraModeKind kind, bool panDefault, bool middleInvert, bool is2D, plot::TManMouseButton button,
               bool ctrlOnly);

class TManipulatorCameraDrag : public plot::TManipulatorUserIO {
 public:
  using plot::TManipulatorUserIO::TManipulatorUserIO;
  virtual TCameraModeKind Kind() const = 0;

  void MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) override;
  void MouseMove(int x, int y) override;
  void MouseUp(int x, int y) override;
  void KeyDown(void* sender, std::uint16_t& key, plot::TShiftState shift) override;
  void KeyUp(void* sender, std::uint16_t& key, plot::TShiftState shift) override;

  // A move that knows the keys held now: Ctrl is taken from them (Shift
  // and Alt keep their state from the press), so that pressing or
  // releasing Ctrl mid-drag switches at this move.
  void MouseMoveWithKeys(int x, int y, plot::TShiftState keys);

  TDragAction CurrentDragAction() const;
  bool Is2D() const;

 protected:
  void UpdateCursor();
  bool CtrlOnly() const;

 private:
  // The pointer left the press point by more than a hand's tremor: the
  // camera follows from then on (a click moves nothing).
  bool FDragStarted = false;
};

// Pixels (across and down together) a pressed pointer moves before a drag
// moves the camera.
inline constexpr int kCameraDragStartDistance = 3;

class TManipulatorPanRotate : public TManipulatorCameraDrag {
 public:
  using TManipulatorCameraDrag::TManipulatorCameraDrag;
  TCameraModeKind Kind() const override { return TCameraModeKind::cmkPanRotate; }
};

// The default mode and the center-line import button: a pan/rotate mode
// whose picture and (untranslated) hint are given.
class TManipulatorButton : public TManipulatorPanRotate {
 public:
  TManipulatorButton(plot::IManipulatorView* view, int imageIndex, std::string hintDescription)
      : TManipulatorPanRotate(view), FImageIndex(imageIndex), FHintDescription(std::move(hintDescription)) {}
  // The default mode of every view.
  static constexpr int kResetImageIndex = 22;
  int GetImageIndex() const override { return FImageIndex; }
  std::string GetHintDescription() const override { return FHintDescription; }

 private:
  int FImageIndex;
  std::string FHintDescription;
};

class TManipulatorRotate : public TManipulatorCameraDrag {
 public:
  using TManipulatorCameraDrag::TManipulatorCameraDrag;
  TCameraModeKind Kind() const override { return TCameraModeKind::cmkRotate; }
  int GetImageIndex() const override { return 0; }
  std::string GetHintDescription() const override;
};

class TManipulatorPan : public TManipulatorCameraDrag {
 public:
  using TManipulatorCameraDrag::TManipulatorCameraDrag;
  TCameraModeKind Kind() const override { return TCameraModeKind::cmkPan; }
  int GetImageIndex() const override { return 1; }
  std::string GetHintDescription() const override;
};

// Pan in a 2D view: the middle button acts as the left one.
class TManipulatorPan2D : public TManipulatorPan {
 public:
  using TManipulatorPan::TManipulatorPan;
  void MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) override;
};

}  // namespace vrk::views
