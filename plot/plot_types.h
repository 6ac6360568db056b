#pragma once
// The definitions the result views share: the plot types with their
// captions and tool-button images, the records and event types passed when
// a view's plot type or contour type changes, a few mappings, and the
// program description handed to the plot frame. The texts are filled once
// at start-up by InitGUIDefinitionTexts, after the interface language is
// chosen; until then the captions are empty.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/definitions/contour_type.h"

namespace vrk::plot {

// The ways a view can draw a result (ordinals fixed).
enum TPlotType : std::uint8_t {
  ptNone,
  ptNodeArrows,
  ptContourLines,
  ptColorContourLines,
  ptShadings,
  ptIsoAreas,
  ptGradient,
  ptGradientWithLines,
  ptPrincipalDirectionsNoColour,
  ptDeformationsPlane,
  ptDistributionPlane,
  ptDeformation,
  ptDistribution,
  ptDistributionOpen,
  ptStressPointColoring,
  ptShrinkShading,
  ptShrinkContourLines,
  ptShrinkColorContourLines,
  ptSoilFill,
  ptGridPrincipalBoxes,
  ptGridGradientBoxes,
  ptGridArrows,
  ptUnused1,
  ptUnused2,
  ptPlasticPoints,
  ptCenterPrincipalDirectionsNoColour,
  ptNodeLabels,
  ptStressPointLabels,
  ptGridGradientGlyphs,
  ptGridDirGlyphs,
  ptSingleIsoArea,
  ptStressPointArrows,
  ptPrincipalDirections,
  ptCenterPrincipalDirections,
  ptGridPrincipalBoxesNoColour,
  ptFilterShading,
  ptDistributionEnvelope,
  ptDistributionEnvelopeOpen,
  ptDistributionColor,
};
inline constexpr int kPlotTypeCount = 39;
// A set of plot types: bit n is the type of ordinal n.
using TPlotTypes = std::uint64_t;
constexpr TPlotTypes PlotTypeBit(TPlotType type) { return TPlotTypes(1) << type; }

// The enumerator names, "ptNone" .. "ptDistributionColor".
const std::array<std::string_view, kPlotTypeCount>& PlotTypeIdentifiers();
// Translated captions (empty before InitGUIDefinitionTexts).
const std::array<std::string, kPlotTypeCount>& PlotTypeCaptions();
// Image index in the main window's tool-button images; -1 for none.
const std::array<int, kPlotTypeCount>& PlotTypeImageIndices();
// The translated one-line description of the program for the plot frame.
const std::string& ProgramDescriptionText();

// Fills the captions and the program description through the translation
// call, and the image indices. Call once on the main thread at start-up.
void InitGUIDefinitionTexts();

// The type whose enumerator name equals "text" (ASCII case ignored);
// ptNone when none does.
TPlotType StrToPlotType(std::string_view text);
// True for the types that draw a scaled quantity (arrows, principal
// directions, deformed shapes, distributions, grid boxes and glyphs), and
// for ptNone.
bool IsScaledPlotType(TPlotType plotType);
// The geometry flag that switches the plastic points of a status code:
// 1..5 -> 40..44, 6 -> 92, 11..15 -> 76..80, 16..18 -> 88..90, else 85.
int PlasticPointTypeToGeometryFlag(int plasticPointType);

struct TPlotContourChangeInfo {
  TPlotContourChangeInfo(model::TContourType contourType, std::int32_t stateParameterIndex)
      : FContourType(contourType), FStateParameterIndex(stateParameterIndex) {}
  model::TContourType FContourType;
  // -1 when no state parameter is shown.
  std::int32_t FStateParameterIndex;
};

struct TAvailablePlotTypes {
  TPlotTypes Types = 0;
  TPlotType Default = ptNone;
};

// Wraps one value so generic notifier code can hand it around; converts
// both ways unchanged and compares by value.
template <class T>
struct TRTTIWrapper {
  T Value{};
  TRTTIWrapper() = default;
  TRTTIWrapper(T value) : Value(value) {}
  operator T() const { return Value; }
  friend bool operator==(const TRTTIWrapper&, const TRTTIWrapper&) = default;
};

using TPlotContourTypeChanged = std::function<void(const TPlotContourChangeInfo& contourChangeInfo)>;
using TPlotTypeChanged = std::function<void(TPlotType plotType)>;
using TFormContourTypeChanged =
    std::function<void(model::TContourType contourType, const TAvailablePlotTypes& availablePlotTypes)>;

}  // namespace vrk::plot
