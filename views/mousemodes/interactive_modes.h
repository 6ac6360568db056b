#pragma once
// The identity (tool-bar picture and hint) of the interactive mouse modes
// that a view's mode list holds besides the camera and zoom modes, with the
// behaviour they share: a press that picks nothing of their kind pans or
// rotates as the pan/rotate mode does, and the rectangle modes drag a
// rubber rectangle. The structure modes select through the view's
// selection manager and, for the rectangle, its project's structures; the
// soil rectangle hides soil through the view's target (ISoilRectTarget).

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/definitions/data_model_enums.h"
#include "model/elem_side.h"
#include "plot/manipulator_user_io.h"
#include "plot/system_colors.h"
#include "views/mousemodes/camera_modes.h"
#include "views/mousemodes/selection_volume.h"

namespace vrk::model {
class TSoilElem;
}

namespace vrk::views {

// Joins translated lines with the line break the hints use.
std::string JoinHintLines(std::initializer_list<const char*> lines);

// Clicks select structure elements through the view's selection manager:
// plain the curved group, Shift the small group, Ctrl the element, Alt the
// large group (each toggling), Shift+Ctrl every visible structure of the
// clicked kind. Other presses pan or rotate.
class TManipulatorStructureSelection : public TManipulatorPanRotate {
 public:
  using TManipulatorPanRotate::TManipulatorPanRotate;
  int GetImageIndex() const override { return Is2D() ? 17 : 8; }
  std::string GetHintDescription() const override;
  // A plain left click (no drag) where no structure is clears the
  // selection; a drag there moves the camera.
  void MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) override;
  void MouseMove(int x, int y) override;
  void MouseUp(int x, int y) override;

 private:
  bool FClearOnRelease = false;
  int FPressX = 0, FPressY = 0;
};

// The common base of the rectangle modes: a rubber rectangle from the
// press point while the left button is down, drawn over the model.
class TManipulatorSelectRect : public plot::TManipulatorUserIO {
 public:
  TManipulatorSelectRect(plot::IManipulatorView* view, plot::TColorValue color)
      : plot::TManipulatorUserIO(view), FRectangleColor(color) {}
  void MouseMove(int x, int y) override;
  void Paint() override;
  // At least 2 pixels in both directions.
  static bool IsRectangleLargeEnough(const plot::TClientRect& rect);
  plot::TClientRect GetNormalizedRect(int x, int y) const;

 protected:
  plot::TColorValue FRectangleColor;
};

// A soil element as the soil rectangle tests it: its corner nodes where
// the view draws them.
struct TRectangleSoilElement {
  const model::TSoilElem* Element = nullptr;
  std::vector<TVrkPointRec> Corners;
};

// What the soil rectangle reaches of the view.
class ISoilRectTarget {
 public:
  virtual ~ISoilRectTarget() = default;
  // Loads the results the drawn node positions need.
  virtual void PrepareRectangleResults() = 0;
  // The soil elements that are visible in the view and active, in model
  // order.
  virtual std::vector<TRectangleSoilElement> RectangleSoilElements() = 0;
  // Hides the elements in one announced change of the view's visibility.
  virtual void HideSoilElements(const std::vector<const model::TSoilElem*>& elements) = 0;
};

// Hides the soil a dragged rectangle takes: without Ctrl the elements
// inside it (dragged right to left also those partly inside), with Ctrl
// (held at the press) those outside it (dragged left to right also those
// partly inside). Elements are classified by their corner nodes. Without
// target a drag hides nothing.
class TManipulatorSoilSelectRect : public TManipulatorSelectRect {
 public:
  explicit TManipulatorSoilSelectRect(plot::IManipulatorView* view) : TManipulatorSelectRect(view, 0x008000) {}
  int GetImageIndex() const override { return 19; }
  std::string GetHintDescription() const override;
  void MouseUp(int x, int y) override;

  // Not owned; may be null.
  void SetTarget(ISoilRectTarget* target) { FTarget = target; }

 private:
  void HideSoilElements(const plot::TClientRect& rect, bool rightToLeft, bool ctrl);

  ISoilRectTarget* FTarget = nullptr;
};

// The structure types a rectangle selects.
bool IsRectangleSelectableStructureType(model::TStructureType type);

// A structure of the model as the structure rectangle tests it: the element
// side that names it in the selection, its type, and its nodes and edges at
// the places the view draws them.
struct TRectangleStructure {
  model::T3DElemSide Side;
  model::TStructureType Type = model::fsNone;
  std::vector<TVrkPointRec> Points;
  std::vector<std::pair<TVrkPointRec, TVrkPointRec>> Edges;
};

// What the structure rectangle reaches of the view's project.
class IStructureRectTarget {
 public:
  virtual ~IStructureRectTarget() = default;
  // Loads the results the drawn node positions need.
  virtual void PrepareRectangleResults() = 0;
  // The model's structures in list order.
  virtual std::vector<TRectangleStructure> RectangleStructures() = 0;
  // The kinds of the elements selected now.
  virtual std::set<model::TElemSideKind> SelectedElementTypes() = 0;
  // Adds the elements with their curved groups to the selection.
  virtual void AddElements(const std::vector<model::T3DElemSide>& sides) = 0;
  // Asks which of the types to select (at least two): none when the user
  // cancels; "view" tells whether the answer asks for the structures view.
  virtual std::optional<model::TStructureType> ChooseStructureType(const std::set<model::TStructureType>& types,
                                                                   bool& view) = 0;
};

// Selects the structures a dragged rectangle takes: left to right those
// wholly inside, right to left also those partly inside, an edge crossing
// the rectangle included. With a selection, only its kinds join; without
// one, a rectangle over several types asks for one. Without target a drag
// selects nothing.
class TManipulatorStructureSelectRect : public TManipulatorSelectRect {
 public:
  explicit TManipulatorStructureSelectRect(plot::IManipulatorView* view) : TManipulatorSelectRect(view, 0x0000FF) {}
  int GetImageIndex() const override { return 20; }
  std::string GetHintDescription() const override;
  void MouseUp(int x, int y) override;

  // Not owned; may be null.
  void SetTarget(IStructureRectTarget* target) { FTarget = target; }
  // The last chooser was closed with "View".
  bool NewView() const { return FNewView; }

 private:
  void SelectInRectangle(const plot::TClientRect& rect, bool rightToLeft);
  void KeepSelectedKinds(std::vector<TRectangleStructure>& list);
  void ChooseStructureType(std::vector<TRectangleStructure>& list);

  IStructureRectTarget* FTarget = nullptr;
  bool FNewView = false;
};

// The automatic center-line mode of the structural-forces views: it shows
// the centre-line wizard while it is active (the wizard belongs to the
// view's program side, reached through the hooks below) and hides it when
// it is left. Closing the wizard finishes the mode: the finish handler
// receives no points.
class TManipulatorAutomaticCenterLine : public plot::TManipulatorUserIO {
 public:
  using plot::TManipulatorUserIO::TManipulatorUserIO;
  int GetImageIndex() const override { return 33; }
  std::string GetHintDescription() const override;
  void Activate() override;
  void DeActivate() override;
  void Finish();

  std::function<void()> ShowWizard;
  std::function<void()> HideWizard;
};

}  // namespace vrk::views
