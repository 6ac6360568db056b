#pragma once
// The radii tool of the 2D structural-forces view: while it is active every
// segment of the view's manual centre lines is drawn as the band of its
// radii (the half-widths its secondary cuts reach to either side); the band
// of the segment drawn under the mouse (its band, its force diagram or its
// soil line, found by picking) is highlighted; a drag that starts in the first third of
// a band changes the start radius, in the last third the end radius, else
// both (exactly 1/3 and 2/3 count as the middle); moving away from the
// centre line on the side where the drag started widens the band, towards
// it narrows it, never below 0. A double-click on a band opens the dialog
// of both radii; under the hidden toggle OUTPUT_STRUCTURAL_FORCES_DEBUGGING
// a double-click with Shift and Ctrl held (and no other key) opens instead
// a cross-section view of each secondary cut of that segment. What the tool
// draws and asks lives in the view: it reaches it through IEditRadiiTarget.

#include "geometry/point.h"
#include "plot/manipulator_user_io.h"

namespace vrk::results {
class TStructuralForcesSegment;
}

namespace vrk::views {

class IEditRadiiTarget {
 public:
  virtual ~IEditRadiiTarget() = default;
  // The bands are drawn (true) or removed.
  virtual void ShowRadiiBands(bool shown) = 0;
  // The segment a picked record was drawn for ("linkedItem", the linked
  // item of its element side), when the view holds a band of that very
  // segment; null otherwise.
  virtual results::TStructuralForcesSegment* RadiiSegmentOf(const void* linkedItem) = 0;
  virtual void HighlightRadiiSegment(const results::TStructuralForcesSegment* segment) = 0;
  // The dialog of both radii.
  virtual void EditRadii(results::TStructuralForcesSegment& segment) = 0;
  // A cross-section view of each secondary cut of the segment; the number
  // of views opened.
  virtual int InspectSecondaryCrossSections(results::TStructuralForcesSegment& segment) = 0;
};

// What a drag from parameter "t" along a segment (0 at its start, 1 at its
// end) changes: 0 the start radius, 1 the end radius, 2 both.
int RadiusIndexAt(double t);

class TManipulatorEditRadii : public plot::TManipulatorUserIO {
 public:
  using plot::TManipulatorUserIO::TManipulatorUserIO;
  // The hidden toggle OUTPUT_STRUCTURAL_FORCES_DEBUGGING, read when the
  // views library starts (ReadHiddenToggles).
  static bool StructuralForcesDebugging;
  static void ReadHiddenToggles();
  int GetImageIndex() const override { return 26; }
  std::string GetHintDescription() const override;
  // Null: the tool shows and changes nothing.
  void SetTarget(IEditRadiiTarget* target) { FTarget = target; }

  void Activate() override;
  void DeActivate() override;
  void MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) override;
  void MouseMove(int x, int y) override;
  void MouseUp(int x, int y) override;
  void MouseDoubleClick(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) override;

  results::TStructuralForcesSegment* SelectedSegment() const { return FSelectedSegment; }
  // The segment drawn at the client point: the first record there that
  // stands for a model entity, when it was drawn for a segment with a band.
  results::TStructuralForcesSegment* FindSegmentAt(int x, int y) const;
  // -1 while no drag runs.
  int PointIndex() const { return FPointIndex; }

 private:
  geometry::TVrkPointRec WorldAt(int x, int y) const;
  void SetSelectedSegment(results::TStructuralForcesSegment* segment);

  IEditRadiiTarget* FTarget = nullptr;
  results::TStructuralForcesSegment* FSelectedSegment = nullptr;
  int FPointIndex = -1;
  geometry::TVrkPointRec FDragStart{};
  geometry::TVrkPointRec FDragPrevious{};
};

}  // namespace vrk::views
