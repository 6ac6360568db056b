#pragma once
// The texts of a plot view's title block: the suffix of title line 0
// (scaling, sign convention, step time and animation step), the location
// of an extreme ("(Element 12 at Node 345)") and the maximum and minimum
// lines. Texts are translated; numbers are written as rich text.

#include <array>
#include <cstdint>
#include <string>

#include "model/definitions/contour_type.h"
#include "plot/plot_types.h"
#include "plot/scale_factor_manager.h"
#include "visualization/display_manager.h"

namespace vrk::visualization {

// Line 0 title, 1 maximum, 2 minimum, 3 extra (plastic-point rows).
using TTitleTextArray = std::array<std::string, 4>;

// What the scale suffix needs of the view.
struct TScaleTextInput {
  model::TContourType MainContourType = model::ctNone;
  bool Scalable = false;
  double ScaleFactor = 1.0;
  plot::TScalingType ScalingType = plot::stAutoScaling;
  // The quantity is a displacement or a deformation.
  bool IsDisplacement = false;
  // The step time of the project's current step; empty for none.
  std::string StepTimeText;
  bool Animation = false;
  std::int32_t StepNumber = 0;
};

// " " followed by the scaling ("(at true scale)", "(scaled up 12.5
// times)", "(logarithmically scaled up ...)"), "(Pressure = negative)" for
// pore and water pressures, the step time and, for an animation frame,
// "(Step n)". Connectivity-plot displacements get no scaling text.
std::string GetScaleAndStepText(const TScaleTextInput& input);

// " (Element 12 at Node 345)", " (Element 12)", " (at Stress point 7)" or
// empty when both numbers are -1; element geometry measures name no point.
std::string GetMinMaxLocationText(std::int32_t elementNumber, std::int32_t meshPointNumber,
                                  model::TContourType mainContourType, plot::TPlotType plotType,
                                  TMeshPointType meshPointType);

// Lines 1 and 2 (maximum and minimum) of the title for the displayed range
// of "display" with the unit text; both empty for quantities that are
// neither non-connectivity nor signed.
void DetermineRangeLines(const TDisplayManager& display, const std::string& unitText, TTitleTextArray& lines);

}  // namespace vrk::visualization
