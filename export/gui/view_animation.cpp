/*
 * Draws the frames of an animation from a private copy of a view, so the range, scale and camera
 * set for the video do not touch the view itself. NeedsPreRun decides whether the value range,
 * scale factor and bounding box must first be gathered over the steps, and PreRunStep gathers
 * them. BeginFrames then fixes range and scale on the copy, StepLoaded redraws it for a new step,
 * RenderFrame turns the camera and makes the picture, and EndFrames lifts the lock. NeedsPreRun
 * has to come first, as it fills the fields the others use.
 */
#include "export/gui/view_animation.h"

#include <QOpenGLContext>
#include <algorithm>
#include <numbers>
#include <stdexcept>

#include "plot/plot_world.h"
#include "plot/scale_factor_manager.h"
#include "visualization/display_manager.h"
#include "visualization/gui/view_output.h"
#include "visualization/print_record.h"
#include "visualization/visualization_base.h"

namespace vrk::exports::gui {

namespace {

// Colour plots whose legend range stays as set while the legend does not
// scale by itself.
bool IsColourPlotType(plot::TPlotType type) {
  // For these types NeedsPreRun keeps the range already set if the legend does not scale itself;
  // other types get their range from the pre-run.
  switch (type) {
    case plot::ptColorContourLines:
    case plot::ptShadings:
    case plot::ptIsoAreas:
    case plot::ptGradient:
    case plot::ptStressPointColoring:
    case plot::ptShrinkShading:
    case plot::ptShrinkColorContourLines:
    case plot::ptSingleIsoArea: return true;
    default: return false;
  }
}

// Clone returns the base type, so the copy is cast back, and a view of another kind is refused
// with an exception.
std::unique_ptr<visualization::TVisualizationData> CloneView(const visualization::TVisualizationData& view) {
  std::unique_ptr<visualization::TVisualizationDataBase> copy = view.Clone();
  auto* data = dynamic_cast<visualization::TVisualizationData*>(copy.get());
  if (data == nullptr) throw std::invalid_argument("The view cannot be animated.");
  // Ownership is given up only after the cast is known to have worked; when the exception is
  // thrown, the copy is still freed.
  copy.release();
  return std::unique_ptr<visualization::TVisualizationData>(data);
}

double ScaleFactorOf(const visualization::TDisplayManager& display) {
  return display.ScaleFactors().GetScaleFactor(display.GetScaleGroup());
}

}  // namespace

// Keeps a reference to the view, which must outlive this object, and owns the copy.
TViewAnimationFrames::TViewAnimationFrames(const visualization::TVisualizationData& view,
                                           const TViewAnimationChoices& choices)
    : FView(view), FChoices(choices), FCopy(CloneView(view)) {
  FCopy->SetAnimation(true);
  // Starts from the view's own box, so the pre-run can only enlarge it.
  FBoundingBox.Assign(view.PlotWorld().BoundingBox());
}

TViewAnimationFrames::~TViewAnimationFrames() = default;

double TViewAnimationFrames::CopyScaleFactor() const { return ScaleFactorOf(FCopy->DisplayManager()); }

// Initialize comes first, since the builder is asked for afterwards; without a builder nothing is
// drawn.
void TViewAnimationFrames::DrawCopy() {
  FCopy->Initialize();
  if (visualization::TVisualizationBase* builder = FCopy->Visualization()) builder->DrawPlot();
}

bool TViewAnimationFrames::NeedsPreRun() {
  FZoomedOut = FCopy->PlotWorld().IsCompleteZoomOut();
  const visualization::TDisplayManager& copy = FCopy->DisplayManager();
  FRangeSearch = false;
  // Three cases: the limits and scale the view shows now, the fixed range of a colour plot, or a
  // search over all steps.
  if (FChoices.UseCurrent) {
    const visualization::TDisplayManager& view = FView.DisplayManager();
    FMinValue = view.LegendData().MinValue();
    FMaxValue = view.LegendData().MaxValue();
    FScale = ScaleFactorOf(view);
  } else if (IsColourPlotType(copy.PlotType()) && !copy.LegendData().AutoScale()) {
    FMinValue = copy.MinDisplayedValue();
    FMaxValue = copy.MaxDisplayedValue();
    FScale = CopyScaleFactor();
  } else {
    FRangeSearch = true;
  }
  // Even with a known range, a view zoomed out completely needs the pre-run, for the box that
  // holds every step.
  return FRangeSearch || FZoomedOut;
}

void TViewAnimationFrames::PreRunStep(int stepIndex) {
  DrawCopy();
  if (visualization::TVisualizationBase* builder = FCopy->Visualization()) builder->CalcMinMax();
  const visualization::TDisplayManager& copy = FCopy->DisplayManager();
  if (FRangeSearch) {
    // The first step sets the range, and so does a later one while the range is still 0 to 0. If
    // step 0 gives 0..0 and step 1 gives 5..9, the result is 5..9 and not 0..9.
    if (stepIndex == 0 || (FMinValue == 0 && FMaxValue == 0)) {
      FMinValue = copy.MinDisplayedValue();
      FMaxValue = copy.MaxDisplayedValue();
      FScale = CopyScaleFactor();
    } else {
      FMinValue = std::min(FMinValue, copy.MinDisplayedValue());
      FMaxValue = std::max(FMaxValue, copy.MaxDisplayedValue());
      // The smallest factor of all steps is used, so no step is drawn larger than its own scaling
      // would make it.
      FScale = std::min(FScale, CopyScaleFactor());
    }
  }
  if (FZoomedOut) {
    const geometry::TBox& box = FCopy->PlotWorld().BoundingBox();
    // An empty box has no corners worth adding, so such a step leaves the gathered box alone.
    if (!box.IsEmpty()) {
      FBoundingBox.ExpandToContain(&box.Min());
      FBoundingBox.ExpandToContain(&box.Max());
    }
  }
}

// Gives all frames one range and one scale, so colours and displacements can be compared between
// steps.
void TViewAnimationFrames::BeginFrames() {
  visualization::TDisplayManager& display = FCopy->DisplayManager();
  FNumberIntervals = display.LegendData().NumberIntervals();
  // The lock is off while the limits are written and on again before the first frame; EndFrames
  // takes it off for good.
  display.SetMinMaxLocked(false);
  display.SetMinMaxValues(FMinValue, FMaxValue, 0, 0, 0, 0, visualization::TMeshPointType::mptNode,
                          visualization::TMeshPointType::mptNode);
  const model::TScaleGroup group = display.GetScaleGroup();
  // The factor is stored for manual scaling before that type is made the active one.
  display.ScaleFactors().SetScaleFactorOfType(group, plot::stManualScaling, FScale);
  display.ScaleFactors().SetScalingType(group, plot::stManualScaling);
  display.SetMinMaxLocked(true);
  if (visualization::TVisualizationBase* builder = FCopy->Visualization())
    builder->Invalidate(plot::VisChange(plot::vcmAllChanged));
}

void TViewAnimationFrames::EndFrames() { FCopy->DisplayManager().SetMinMaxLocked(false); }

void TViewAnimationFrames::StepLoaded(int) { DrawCopy(); }

QImage TViewAnimationFrames::RenderFrame(const TRenderParams& job, int width, int height) {
  visualization::TDisplayManager& display = FCopy->DisplayManager();
  // The number of intervals noted in BeginFrames is set again for each frame, so the legend keeps
  // its division; 0 means there is none to restore.
  if (FNumberIntervals > 0) display.LegendData().SetNumberIntervals(FNumberIntervals);
  plot::TPlotWorld& world = FCopy->PlotWorld();
  // Set for each frame, because the redraw for a new step may have changed the box.
  world.SetBoundingBox(FBoundingBox);
  // The first angle is shifted by a quarter turn and the second changes sign: angles of pi/2 and
  // 0.3 become 0 and -0.3.
  world.SetViewPoint(job.Angle1 - std::numbers::pi / 2, -job.Angle2);
  visualization::TPrintRecord record;
  record.PrintTitle = FChoices.Title;
  // The user's choice alone is not enough; the plot must also be able to show a legend.
  record.PrintLegend = FChoices.Legend && display.CanDisplayLegend();
  record.PrintRulers = FChoices.Rulers;
  record.FontScaling = FChoices.FontScaling;
  // The views repainted while the steps changed and may have left their
  // window's context current; the off-screen renderer needs its own.
  if (QOpenGLContext* current = QOpenGLContext::currentContext()) current->doneCurrent();
  return visualization::gui::PlotToBitmap(*FCopy, width, height, record);
}

}  // namespace vrk::exports::gui
