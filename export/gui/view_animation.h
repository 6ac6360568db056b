#pragma once
// The frames of an animation of a plot view: a private copy (Clone) of the
// view's data, marked as an animation so that its title names the step,
// draws every frame off screen (visualization/gui/view_output.h). The
// legend range, the deformation scale and the extent shown are the same in
// every frame:
//
// - "Use current legend or scale factor": the view's legend range and scale
//   factor;
// - else a colour plot whose legend does not scale by itself keeps the
//   copy's displayed range and scale factor;
// - else the pre-run visits every step: the range covers the minimum and
//   maximum over all steps, the scale factor is the smallest of all steps.
//
// A view completely zoomed out shows in every frame the union of the
// extents of all steps (also gathered in the pre-run). During the frames
// the copy's range is locked at those values; EndFrames unlocks it.
//
// The view itself is only read; the copy goes with this object.

#include <memory>

#include "export/gui/animation_run.h"
#include "geometry/box.h"
#include "visualization/visualization_data.h"

namespace vrk::exports::gui {

struct TViewAnimationChoices {
  bool UseCurrent = false;
  bool Legend = true;
  bool Title = true;
  bool Rulers = false;
  int FontScaling = 96;  // pixels per inch of the frames' fonts
};

class TViewAnimationFrames : public IAnimationFrames {
 public:
  TViewAnimationFrames(const visualization::TVisualizationData& view, const TViewAnimationChoices& choices);
  ~TViewAnimationFrames() override;

  bool NeedsPreRun() override;
  void PreRunStep(int stepIndex) override;
  void BeginFrames() override;
  void EndFrames() override;
  void StepLoaded(int stepIndex) override;
  QImage RenderFrame(const TRenderParams& job, int width, int height) override;

  visualization::TVisualizationData& Copy() const { return *FCopy; }
  // The range and scale of every frame (after NeedsPreRun and the pre-run).
  double MinValue() const { return FMinValue; }
  double MaxValue() const { return FMaxValue; }
  double Scale() const { return FScale; }
  const geometry::TBox& Extent() const { return FBoundingBox; }

 private:
  double CopyScaleFactor() const;
  void DrawCopy();

  const visualization::TVisualizationData& FView;
  TViewAnimationChoices FChoices;
  std::unique_ptr<visualization::TVisualizationData> FCopy;
  geometry::TBox FBoundingBox;
  bool FRangeSearch = false;
  bool FZoomedOut = false;
  double FMinValue = 0;
  double FMaxValue = 0;
  double FScale = 1;
  int FNumberIntervals = 0;
};

}  // namespace vrk::exports::gui
