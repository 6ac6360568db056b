/*
 * Builds the texts of a plot's title block that depend on what is shown: the note on scale, sign
 * and step, and the two lines with the extreme values. DetermineRangeLines reads the range from
 * the display manager and appends to each extreme the place GetMinMaxLocationText composes for it.
 * Fixed wording goes through the translation before values are put in.
 */
#include "visualization/view_title.h"

#include <cmath>

#include "model/definitions/contour_type_classes.h"
#include "reports/rich_text_conversions.h"
#include "runtime/translation.h"

namespace vrk::visualization {

namespace {

std::string TitleText(const char* text) { return runtime::TranslateUiText(text); }

// The translated "format" with its one placeholder ("%s" or "%d") filled.
std::string FillTitleFormat(const char* format, const std::string& value) {
  // The placeholder is searched after translating, so a translation may move it within the
  // sentence. Only the first one found is replaced, "%s" before "%d": "(Step %d)" with 12 gives
  // "(Step 12)". A translation without a placeholder is returned without the value.
  std::string text = TitleText(format);
  for (const char* placeholder : {"%s", "%d"})
    if (const std::size_t at = text.find(placeholder); at != std::string::npos) return text.replace(at, 2, value);
  return text;
}

// Plots of these types get no scale, sign or step note at all.
bool IsConnectivityDisplacement(model::TContourType type) {
  return type == model::ctCUx || type == model::ctCUy || type == model::ctCUz || type == model::ctCUtot;
}

// The types whose title carries the reminder that pressure is negative.
bool IsPressure(model::TContourType type) {
  switch (type) {
    case model::ctPExcess:
    case model::ctPActive:
    case model::ctPSteady:
    case model::ctPSteadyWithSuction:
    case model::ctPExcessTotalMin:
    case model::ctPExcessTotalMax:
    case model::ctPExcessPhaseMin:
    case model::ctPExcessPhaseMax:
    case model::ctPActivePhase:
    case model::ctPWater: return true;
    default: return false;
  }
}

// Decides whether the number of an extreme is called a stress point or a node.
bool IsStressPointPlot(plot::TPlotType plotType) {
  switch (plotType) {
    case plot::ptPrincipalDirectionsNoColour:
    case plot::ptStressPointColoring:
    case plot::ptCenterPrincipalDirectionsNoColour:
    case plot::ptStressPointLabels:
    case plot::ptStressPointArrows:
    case plot::ptPrincipalDirections:
    case plot::ptCenterPrincipalDirections: return true;
    default: return false;
  }
}

}  // namespace

std::string GetScaleAndStepText(const TScaleTextInput& input) {
  std::string result = " ";
  if (IsConnectivityDisplacement(input.MainContourType)) return result;
  if (input.Scalable) {
    // The sign of the factor is dropped, so a reversed scale is still reported as a positive
    // enlargement.
    const double factor = std::fabs(input.ScaleFactor);
    // The tolerance is far below the spacing of doubles near 1, so only a factor of exactly 1 or
    // -1 passes. It counts as true scale for displacements alone; other quantities then report
    // their factor.
    if (input.ScalingType == plot::stTrueScaling || (std::fabs(factor - 1) < 1e-20 && input.IsDisplacement))
      result = " " + TitleText("(at true scale)");
    else if (input.ScalingType == plot::stAutoScaling || input.ScalingType == plot::stManualScaling)
      result = " " + FillTitleFormat("(scaled up %s times)", reports::FloatToRichText(factor, 3));
    else
      result = " " + FillTitleFormat("(logarithmically scaled up %s times)", reports::FloatToRichText(factor, 3));
  }
  // The remaining notes are independent of each other and bring their own leading space, so any
  // combination can be appended.
  if (IsPressure(input.MainContourType)) result += " " + TitleText("(Pressure = negative)");
  if (!input.StepTimeText.empty()) result += " " + input.StepTimeText;
  if (input.Animation) result += " " + FillTitleFormat("(Step %d)", std::to_string(input.StepNumber));
  return result;
}

// The number -1 means that element or point is unknown. Element 12 and node 34 give " (Element 12
// at Node 34)", the element alone " (Element 12)", the node alone " (at Node 34)", and neither an
// empty text. The leading space lets the caller append the result directly to the unit.
std::string GetMinMaxLocationText(std::int32_t elementNumber, std::int32_t meshPointNumber,
                                  model::TContourType mainContourType, plot::TPlotType plotType,
                                  TMeshPointType meshPointType) {
  std::string element;
  if (elementNumber != -1) element = "(" + TitleText("Element") + " " + std::to_string(elementNumber);
  std::string point;
  // Values of element geometry belong to a whole element, so a point number is ignored for them.
  if (!model::IsElementGeometryContourType(mainContourType) && meshPointNumber != -1) {
    std::string kind = IsStressPointPlot(plotType) ? TitleText("Stress point") : TitleText("Node");
    // The material point type overrides the name chosen from the plot type.
    if (meshPointType == TMeshPointType::mptMaterial) kind = TitleText("Material point");
    point = TitleText("at") + " " + kind + " " + std::to_string(meshPointNumber) + ")";
  }
  // The element part was opened without a closing bracket and the point part closed without an
  // opening one; this completes whichever stands alone and joins the two with a space.
  if (!element.empty() && point.empty())
    element += ")";
  else if (element.empty() && !point.empty())
    point = "(" + point;
  else if (!element.empty() && !point.empty())
    point = " " + point;
  const std::string text = element + point;
  return text.empty() ? text : " " + text;
}

// Writes lines[1] and lines[2] only; the other entries stay as the caller left them. The maximum
// is shown for non-connectivity types and the minimum for signed ones, so a type that is neither
// clears both.
void DetermineRangeLines(const TDisplayManager& display, const std::string& unitText, TTitleTextArray& lines) {
  const model::TContourType main = display.MainContourType();
  const bool notConnectivity = model::IsNotConnectivityPlotContourType(main);
  const bool isSigned = model::IsSignedContourType(main);
  if (!notConnectivity && !isSigned) {
    lines[1].clear();
    lines[2].clear();
    return;
  }
  const double maxValue = display.MaxDisplayedValue();
  const double minValue = display.MinDisplayedValue();
  // Nothing was drawn with a value (a quantity the step lacks): the legend
  // may still hold the range of what the view showed before, but there is
  // no extreme to tell.
  if (!display.HasMinMax()) {
    // This check must precede the legend's range test, which could otherwise report extremes of an
    // earlier plot.
    lines[1] = TitleText("No results");
    lines[2] = " ";
    return;
  }
  if (display.LegendData().HasValidRange(false)) {
    // A type with just one of the two properties gets a single space in the other line.
    lines[1] = notConnectivity
                   ? TitleText("Maximum value") + " = " + reports::FloatToRichText(maxValue, 4) + " " + unitText +
                         GetMinMaxLocationText(display.ElementNumberMaxValue(), display.MeshPointNumberMaxValue(), main,
                                               display.PlotType(), display.MaxMeshPointType())
                   : " ";
    lines[2] = isSigned ? TitleText("Minimum value") + " = " + reports::FloatToRichText(minValue, 4) + " " + unitText +
                              GetMinMaxLocationText(display.ElementNumberMinValue(), display.MeshPointNumberMinValue(),
                                                    main, display.PlotType(), display.MinMeshPointType())
                        : " ";
    return;
  }
  // No usable range remains here. A minimum above the maximum, with the maximum below 1e-50, is
  // treated as no value found; otherwise the maximum stands for the one value shown everywhere,
  // without a location.
  if (minValue > maxValue && maxValue < 1e-50)
    lines[1] = TitleText("No results");
  else
    lines[1] = TitleText("Uniform value of") + " " + reports::FloatToRichText(maxValue, 4) + " " + unitText;
  lines[2] = " ";
}

}  // namespace vrk::visualization
