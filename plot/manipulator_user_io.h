#pragma once
// The common base of the mouse tools of a plot view (TManipulatorUserIO):
// remembers the button, shift state and positions of the current gesture,
// keeps the tool's screen cursor, zooms about the mouse point on a wheel
// turn, pans and rotates by pixels, and selects structural elements on a
// double click. TManipulatorNull is the tool with only this behaviour.
//
// The view data, renderer, selection manager and cursor belong to layers
// above this library; a tool reaches them through IManipulatorView, which
// the view implements. The view must outlive its tools.

#include <cstdint>

#include "plot/manipulator_base.h"
#include "plot/renderer.h"
#include "plot/visibility_manager.h"

namespace vrk::plot {

enum class TManMouseButton : std::uint8_t { mmbNone, mmbLeft, mmbRight, mmbMiddle };

// The groups of a structure a double click selects.
enum class TStructureGroup : std::uint8_t { sgSmall, sgLarge, sgCurved };
enum class TSelectionMode : std::uint8_t { smAddElement, smRemoveElement };

// The element selection of the project, as the tools use it.
class ISelectionManager {
 public:
  virtual ~ISelectionManager() = default;
  virtual void RemoveAllElements() = 0;
  virtual void AddElement(const T3DElemSide& side) = 0;
  virtual void RemoveElement(const T3DElemSide& side) = 0;
  virtual bool IsSelected(const T3DElemSide& side) const = 0;
  // Every visible structural element of the kind.
  virtual void SelectStructuralElementAll(TElemSideKind kind, const TVisibilityManager* visibility) = 0;
  // The group of the side's structure.
  virtual void SelectStructuralElementGroup(const T3DElemSide& side, TStructureGroup group, TSelectionMode mode) = 0;
};

// What a tool reaches of its view.
class IManipulatorView {
 public:
  virtual ~IManipulatorView() = default;
  virtual TPlotWorld* Camera() = 0;
  virtual TRenderer* Renderer() = 0;
  virtual ISelectionManager* SelectionManager() = 0;
  virtual const TVisibilityManager* VisibilityManager() = 0;
  // The screen cursor (0 = the default arrow).
  virtual int ScreenCursor() const = 0;
  virtual void SetScreenCursor(int cursor) = 0;
  // Whether the Shift key is down now.
  virtual bool ShiftKeyDown() const = 0;
};

class TManipulatorUserIO : public TManipulatorBase {
 public:
  // "view" may be null (a tool without view does nothing).
  explicit TManipulatorUserIO(IManipulatorView* view) : FView(view) {}

  void Activate() override;
  void DeActivate() override;
  virtual void MouseWheel(int wheelDelta);
  virtual void MouseDown(TManMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(int x, int y);
  virtual void MouseUp(int x, int y);
  virtual void MouseDoubleClick(TManMouseButton button, TShiftState shift, int x, int y);

  // Pan or rotate by pixels; nothing for (0, 0) or an empty drawing.
  void PanBy(int dx, int dy);
  void RotateBy(int dx, int dy);
  void NotifySelection() { DoSelection(); }

  int DefaultCursor() const { return FDefaultCursor; }
  void SetDefaultCursor(int value) { FDefaultCursor = value; }
  int DrawingWidth() const;
  int DrawingHeight() const;
  TManMouseButton MouseButton() const { return FMouseButton; }
  TShiftState ShiftState() const { return FShiftState; }
  int StartX() const { return FStartX; }
  int StartY() const { return FStartY; }
  int PreviousX() const { return FPreviousX; }
  int PreviousY() const { return FPreviousY; }

 protected:
  TPlotWorld* Camera() const { return FView ? FView->Camera() : nullptr; }

  IManipulatorView* FView;
  TManMouseButton FMouseButton = TManMouseButton::mmbNone;
  TShiftState FShiftState = 0;
  int FStartX = 0, FStartY = 0;
  int FPreviousX = 0, FPreviousY = 0;
  int FDefaultCursor = 0;
};

class TManipulatorNull : public TManipulatorUserIO {
 public:
  using TManipulatorUserIO::TManipulatorUserIO;
  int GetImageIndex() const override { return 0; }
  std::string GetHintDescription() const override { return {}; }
};

}  // namespace vrk::plot
