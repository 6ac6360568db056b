/*
 * Handles clicks and dragged rectangles that select structures or hide soil, and the mode that
 * shows the center-line wizard. A structure click picks a plot record, and the modifier keys
 * decide how far the selection spreads from its side; a press that finds no structure falls
 * through to pan/rotate. Both rectangle modes normalize the drag on release, project its corners
 * into a selection volume and classify what their target supplies. They read the drag state before
 * the base class handles the release, and have the target load its results before asking it for
 * elements.
 */
#include "views/mousemodes/interactive_modes.h"

#include <array>
#include <cstdlib>
#include <vector>

#include "plot/plot_rec_symbols.h"
#include "plot/plot_world.h"
#include "runtime/translation.h"
#include "views/mousemodes/manipulator_settings.h"
#include "views/mousemodes/partial_geometry_mode.h"
#include "views/mousemodes/rubber_rectangle.h"

namespace vrk::views {

namespace {

// Pixels on each side of a click within which a structure is picked.
constexpr int kStructurePickSize = 3;

}  // namespace

// The break goes in front of a line once there is text, so the result neither starts nor ends with
// one; an empty list gives an empty string.
std::string JoinHintLines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) {
    if (!text.empty()) text += "\r\n";
    text += runtime::TranslateUiText(line);
  }
  return text;
}

std::string TManipulatorStructureSelection::GetHintDescription() const {
  return JoinHintLines({"Select structures", "Ctrl-Click toggles selection of the structure element",
                        "Shift-Click toggles selection of a small group, straight line or plane",
                        "Alt-Click toggles selection of a large group, everything connected",
                        "Ctrl-Shift-Click toggles selection of all structures of the same type",
                        "A click beside the structures or Escape clears the selection",
                        "Enter shows the structure view of your selection"});
}

void TManipulatorStructureSelection::MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) {
  if (button == plot::TManMouseButton::mmbMiddle && !TManipulatorSettings::Instance().MiddleMouseInvertMan()) {
    TManipulatorPanRotate::MouseDown(button, shift, x, y);
    return;
  }
  plot::TRenderer* renderer = FView ? FView->Renderer() : nullptr;
  plot::ISelectionManager* selection = FView ? FView->SelectionManager() : nullptr;
  const plot::TPlotRec* rec = nullptr;
  if (renderer) {
    // A structure is a line a few pixels wide: the nearest one within
    // kStructurePickSize pixels of the click is taken, also where the soil
    // under the pointer lies nearer.
    for (const plot::TPlotRec* candidate : renderer->PlotRecsAt(x, y, kStructurePickSize)) {
      // FindDescribedPlotRec works on a list of non-const records, so each candidate is wrapped in
      // a list of its own. Testing them one by one keeps the order of PlotRecsAt and lets the loop
      // pass over soil to a structure behind it.
      const std::vector<plot::TPlotRec*> one{const_cast<plot::TPlotRec*>(candidate)};
      if (plot::FindDescribedPlotRec(&one) != nullptr && candidate->ElemSide() != nullptr &&
          IsSelectableStructureComponent(candidate->GetSideKind())) {
        rec = candidate;
        break;
      }
    }
  }
  FClearOnRelease = false;
  if (!rec || !rec->ElemSide() || !selection || !IsSelectableStructureComponent(rec->GetSideKind())) {
    // Released where it was pressed, a plain click off the structures
    // clears the selection.
    FClearOnRelease = selection != nullptr && button == plot::TManMouseButton::mmbLeft &&
                      (shift & (plot::ssShift | plot::ssCtrl | plot::ssAlt)) == 0;
    FPressX = x;
    FPressY = y;
    TManipulatorPanRotate::MouseDown(button, shift, x, y);
    return;
  }
  const model::T3DElemSide& side = *rec->ElemSide();
  const plot::TShiftState keys = shift & (plot::ssShift | plot::ssCtrl | plot::ssAlt);
  // Taken from the clicked side before anything changes: a group is removed as a whole if that
  // side was selected and added as a whole if not.
  const plot::TSelectionMode toggle =
      selection->IsSelected(side) ? plot::TSelectionMode::smRemoveElement : plot::TSelectionMode::smAddElement;
  // The exact comparison has to come first, because the bit tests below would take Shift+Ctrl for
  // Shift alone. Other combinations go to the first bit that matches: Shift+Alt acts as Shift,
  // Ctrl+Alt as Ctrl, and all three together as Shift.
  if (keys == (plot::ssShift | plot::ssCtrl)) {
    selection->RemoveAllElements();
    selection->SelectStructuralElementAll(side.FSide, FView->VisibilityManager());
  } else if (keys & plot::ssShift) {
    selection->SelectStructuralElementGroup(side, plot::TStructureGroup::sgSmall, toggle);
  } else if (keys & plot::ssCtrl) {
    if (selection->IsSelected(side))
      selection->RemoveElement(side);
    else
      selection->AddElement(side);
  } else if (keys & plot::ssAlt) {
    selection->SelectStructuralElementGroup(side, plot::TStructureGroup::sgLarge, toggle);
  } else {
    // A plain click replaces the selection. It adds explicitly, since "toggle" may still say
    // remove from before the selection was emptied.
    selection->RemoveAllElements();
    selection->SelectStructuralElementGroup(side, plot::TStructureGroup::sgCurved, plot::TSelectionMode::smAddElement);
  }
}

// The distance is the sum of the horizontal and vertical offsets, so 2 right and 3 down counts as
// 5. Once it reaches the drag distance the pending clear is dropped for good, even if the pointer
// returns to the press point.
void TManipulatorStructureSelection::MouseMove(int x, int y) {
  if (std::abs(x - FPressX) + std::abs(y - FPressY) >= kCameraDragStartDistance) FClearOnRelease = false;
  TManipulatorPanRotate::MouseMove(x, y);
}

void TManipulatorStructureSelection::MouseUp(int x, int y) {
  // The distance is tested again here, as the release may lie further off than the last reported
  // move. The flag is then reset, so one press can clear the selection at most once.
  const bool clear = FClearOnRelease && std::abs(x - FPressX) + std::abs(y - FPressY) < kCameraDragStartDistance;
  FClearOnRelease = false;
  TManipulatorPanRotate::MouseUp(x, y);
  if (plot::ISelectionManager* selection = FView ? FView->SelectionManager() : nullptr; clear && selection != nullptr)
    selection->RemoveAllElements();
}

std::string TManipulatorSoilSelectRect::GetHintDescription() const {
  return JoinHintLines({"Drag a window to disable the soil in the rectangle",
                        "Ctrl-Drag a window to disable the soil outside the rectangle"});
}

std::string TManipulatorStructureSelectRect::GetHintDescription() const {
  return JoinHintLines({"Drag a window to select structures"});
}

// Orders the corners whatever the drag direction: a start at (120, 80) with the other corner at
// (40, 200) gives left 40, top 80, right 120, bottom 200. The direction is lost in this, so the
// release handlers work it out separately from the start position.
plot::TClientRect TManipulatorSelectRect::GetNormalizedRect(int x, int y) const {
  return {std::min(FStartX, x), std::min(FStartY, y), std::max(FStartX, x), std::max(FStartY, y)};
}

bool TManipulatorSelectRect::IsRectangleLargeEnough(const plot::TClientRect& rect) {
  return std::abs(rect.Right - rect.Left) >= 2 && std::abs(rect.Bottom - rect.Top) >= 2;
}

void TManipulatorSelectRect::MouseMove(int x, int y) {
  TManipulatorUserIO::MouseMove(x, y);
  // Paint draws the rectangle only while the left button is down, so only then does a move need to
  // be announced.
  if (FMouseButton == plot::TManMouseButton::mmbLeft) DoCameraChanged();
}

void TManipulatorSelectRect::Paint() {
  if (FMouseButton != plot::TManMouseButton::mmbLeft || !FView || !FView->Renderer()) return;
  const plot::TClientRect rect = GetNormalizedRect(FPreviousX, FPreviousY);
  DrawRubberRectangle(*FView->Renderer(), rect, FRectangleColor);
}

void TManipulatorSoilSelectRect::MouseUp(int x, int y) {
  if (FView) FView->SetScreenCursor(FDefaultCursor);
  if (FMouseButton != plot::TManMouseButton::mmbLeft) {
    TManipulatorUserIO::MouseUp(x, y);
    return;
  }
  const plot::TClientRect rect = GetNormalizedRect(x, y);
  if (IsRectangleLargeEnough(rect) && FTarget && FView && FView->Renderer()) {
    // Must precede HideSoilElements, which asks the target for corners at their drawn positions.
    FTarget->PrepareRectangleResults();
    HideSoilElements(rect, DraggedRightToLeft(FStartX, FPreviousX), (FShiftState & plot::ssCtrl) != 0);
  }
  // Comes after the work above, which still needs the start point, the last position and the shift
  // state of this drag. The update that follows is sent for a left release even when the rectangle
  // was too small to hide anything.
  TManipulatorUserIO::MouseUp(x, y);
  DoUpdate(nullptr);
}

void TManipulatorSoilSelectRect::HideSoilElements(const plot::TClientRect& rect, bool rightToLeft, bool ctrl) {
  plot::TRenderer& renderer = *FView->Renderer();
  // The corners run around the rectangle from top left, so neighbours in the array are neighbours
  // on screen.
  const std::array<TVrkPointRec, 4> corners = {
      renderer.ClientToWorldNoHit(rect.Left, rect.Top), renderer.ClientToWorldNoHit(rect.Right, rect.Top),
      renderer.ClientToWorldNoHit(rect.Right, rect.Bottom), renderer.ClientToWorldNoHit(rect.Left, rect.Bottom)};
  const plot::TPlotWorld* camera = FView->Camera();
  std::optional<TVrkPointRec> eye;
  // Only a camera that is not two-dimensional supplies an eye point; with a 2D camera, or none,
  // the volume gets the four corners alone.
  if (camera && !dynamic_cast<const plot::TPlotWorld2D*>(camera)) eye = camera->CamPosition();
  const TSelectionVolume volume(corners, eye);
  std::vector<const model::TSoilElem*> hidden;
  for (const TRectangleSoilElement& element : FTarget->RectangleSoilElements())
    if (HidesSoilElement(volume.ClassifyPoints(element.Corners), ctrl, rightToLeft)) hidden.push_back(element.Element);
  // The elements are collected first and handed over in one call; when the rectangle takes none,
  // the target is not called.
  if (!hidden.empty()) FTarget->HideSoilElements(hidden);
}

// A structure type not listed here is skipped by the rectangle, so a new type has to be added
// before it can be selected.
bool IsRectangleSelectableStructureType(model::TStructureType type) {
  switch (type) {
    case model::fsBeam:
    case model::fsPlate:
    case model::fsPlate2D:
    case model::fsInterface:
    case model::fsGeoGrid:
    case model::fsEmbeddedPile:
    case model::fsVolumePile:
    case model::fsFixedAnchor:
    case model::fsNodeToNodeAnchor:
    case model::fsAnchorGroutBody:
    case model::fsGeoGrid2D:
    case model::fsEmbeddedPileRow: return true;
    default: return false;
  }
}

void TManipulatorStructureSelectRect::MouseUp(int x, int y) {
  if (FView) FView->SetScreenCursor(FDefaultCursor);
  if (FMouseButton != plot::TManMouseButton::mmbLeft) {
    TManipulatorUserIO::MouseUp(x, y);
    return;
  }
  const plot::TClientRect rect = GetNormalizedRect(x, y);
  if (IsRectangleLargeEnough(rect) && FTarget && FView && FView->Renderer()) {
    FTarget->PrepareRectangleResults();
    SelectInRectangle(rect, DraggedRightToLeft(FStartX, FPreviousX));
  }
  TManipulatorUserIO::MouseUp(x, y);
  // Any left release ends the mode, also one whose rectangle was too small or took nothing;
  // releases of other buttons return earlier and leave it running.
  DoCameraChanged();
  DoFinished(nullptr);
}

void TManipulatorStructureSelectRect::SelectInRectangle(const plot::TClientRect& rect, bool rightToLeft) {
  plot::TRenderer& renderer = *FView->Renderer();
  const std::array<TVrkPointRec, 4> corners = {
      renderer.ClientToWorldNoHit(rect.Left, rect.Top), renderer.ClientToWorldNoHit(rect.Right, rect.Top),
      renderer.ClientToWorldNoHit(rect.Right, rect.Bottom), renderer.ClientToWorldNoHit(rect.Left, rect.Bottom)};
  const plot::TPlotWorld* camera = FView->Camera();
  std::optional<TVrkPointRec> eye;
  if (camera && !dynamic_cast<const plot::TPlotWorld2D*>(camera)) eye = camera->CamPosition();
  const TSelectionVolume volume(corners, eye);

  std::vector<TRectangleStructure> list;
  // The target returns the list by value, so the structures that are taken can be moved out of it.
  for (TRectangleStructure& structure : FTarget->RectangleStructures()) {
    if (!IsRectangleSelectableStructureType(structure.Type)) continue;
    if (TakesStructure(volume.ClassifyStructure(structure.Points, structure.Edges, rightToLeft), rightToLeft))
      list.push_back(std::move(structure));
  }
  // Has to run before AddElements: it reads the kinds selected before this drag, and the new
  // elements would otherwise count among them.
  KeepSelectedKinds(list);
  std::vector<model::T3DElemSide> sides;
  for (const TRectangleStructure& structure : list) sides.push_back(structure.Side);
  FTarget->AddElements(sides);
  if (FNewView) DoSelection();
}

void TManipulatorStructureSelectRect::KeepSelectedKinds(std::vector<TRectangleStructure>& list) {
  const std::set<model::TElemSideKind> kinds = FTarget->SelectedElementTypes();
  if (kinds.empty()) {
    ChooseStructureType(list);
    return;
  }
  // An existing selection filters by the kind of side, without a question to the user; the chooser
  // below filters by structure type instead.
  std::erase_if(list, [&kinds](const TRectangleStructure& structure) { return !kinds.contains(structure.Side.FSide); });
}

void TManipulatorStructureSelectRect::ChooseStructureType(std::vector<TRectangleStructure>& list) {
  std::set<model::TStructureType> types;
  for (const TRectangleStructure& structure : list)
    if (structure.Type != model::fsNone) types.insert(structure.Type);
  // With no type or just one there is nothing to ask. For two plates and a beam the set holds two
  // types, so the user is asked; choosing plates leaves two entries, and cancelling empties the
  // list.
  if (types.size() < 2) return;
  bool view = false;
  const std::optional<model::TStructureType> chosen = FTarget->ChooseStructureType(types, view);
  if (!chosen)
    list.clear();
  else
    std::erase_if(list, [&chosen](const TRectangleStructure& structure) { return structure.Type != *chosen; });
  // A cancelled chooser gives false here, whatever it left in "view".
  FNewView = chosen && view;
}

std::string TManipulatorAutomaticCenterLine::GetHintDescription() const {
  return JoinHintLines(
      {"Detect center lines automatically", "Opens a wizard to select the criteria for detecting center lines"});
}

void TManipulatorAutomaticCenterLine::Activate() {
  plot::TManipulatorUserIO::Activate();
  // The hooks are optional; without them the mode still activates and deactivates, but shows no
  // wizard.
  if (ShowWizard) ShowWizard();
}

void TManipulatorAutomaticCenterLine::DeActivate() {
  plot::TManipulatorUserIO::DeActivate();
  if (HideWizard) HideWizard();
}

// Only reports the end of the mode, with null for the points; the wizard is hidden by DeActivate.
void TManipulatorAutomaticCenterLine::Finish() { DoFinished(nullptr); }

}  // namespace vrk::views
