/*
 * Keeps one table row per plot type and answers from it which identifier, caption, image and
 * scaling belong to a type. The numeric value of a plot type is the index of its row, both when a
 * name is parsed and when a property is looked up. Identifiers and scaling can be read at once,
 * whereas captions, image indices and the program description are filled in by
 * InitGUIDefinitionTexts, which has to run before they are used. A separate function maps plastic
 * point types to geometry flags.
 */
#include "plot/plot_types.h"

#include <cctype>

#include "runtime/translation.h"

namespace vrk::plot {

namespace {

struct TPlotTypeRow {
  std::string_view Identifier;
  const char* Caption;  // source text
  int ImageIndex;
  bool Scaled;
};

// The order of the rows must follow the values of TPlotType. The unused rows hold their places:
// removing one would shift every later type to the wrong row. Surplus rows do not compile, but a
// missing one does, leaving a last row with an empty identifier and a null caption.
const TPlotTypeRow kPlotTypeRows[kPlotTypeCount] = {
    {"ptNone", "None", -1, true},
    {"ptNodeArrows", "Arrows", 17, true},
    {"ptContourLines", "Contour lines", 19, false},
    {"ptColorContourLines", "Coloured contour lines", 18, false},
    {"ptShadings", "Shadings", 20, false},
    {"ptIsoAreas", "Iso surfaces", 48, false},
    {"ptGradient", "Gradient", 20, false},
    {"ptGradientWithLines", "Gradient with line", 21, false},
    {"ptPrincipalDirectionsNoColour", "Principal directions", 22, true},
    {"ptDeformationsPlane", "Deformations plane", 41, true},
    {"ptDistributionPlane", "Distribution plane", 43, true},
    {"ptDeformation", "Deformations", 40, true},
    {"ptDistribution", "Distribution", 39, true},
    {"ptDistributionOpen", "Wireframe distribution", 60, true},
    {"ptStressPointColoring", "Stress point coloring", 24, false},
    {"ptShrinkShading", "Shading in model", 25, false},
    {"ptShrinkContourLines", "Contour lines in model", 25, false},
    {"ptShrinkColorContourLines", "Coloured contour lines in model", 25, false},
    {"ptSoilFill", "Colour soil", 25, false},
    {"ptGridPrincipalBoxes", "Principal boxes", 64, true},
    {"ptGridGradientBoxes", "Grid gradient boxes", 27, false},
    {"ptGridArrows", "Grid arrows", 65, true},
    {"ptUnused1", "Unused", -1, false},
    {"ptUnused2", "Unused", -1, false},
    {"ptPlasticPoints", "Plastic points", 44, false},
    {"ptCenterPrincipalDirectionsNoColour", "Center principal directions", 47, true},
    {"ptNodeLabels", "Node labels", 45, false},
    {"ptStressPointLabels", "Stress point labels", 45, false},
    {"ptGridGradientGlyphs", "Grid gradient glyphs", 27, true},
    {"ptGridDirGlyphs", "Grid directory glyphs", 27, true},
    {"ptSingleIsoArea", "Iso surface", 18, false},
    {"ptStressPointArrows", "Arrows", 17, true},
    {"ptPrincipalDirections", "Coloured Principal directions", 54, true},
    {"ptCenterPrincipalDirections", "Coloured center principal directions", 55, true},
    {"ptGridPrincipalBoxesNoColour", "Grid principal boxes", 26, true},
    {"ptFilterShading", "Shadings with cutoff value", 20, false},
    {"ptDistributionEnvelope", "Distribution envelope", 38, true},
    {"ptDistributionEnvelopeOpen", "Wireframe distribution envelope", 59, true},
    {"ptDistributionColor", "Colored distribution", 39, true},
};

// Before initialization the captions are empty and the image indices are 0, not the -1 that the
// table uses for "None".
struct TTexts {
  std::array<std::string, kPlotTypeCount> Captions;
  std::array<int, kPlotTypeCount> ImageIndices{};
  std::string ProgramDescription;
};

// Created at the first call, so it can be used from the initialization of other static objects
// regardless of their order.
TTexts& Texts() {
  static TTexts texts;
  return texts;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // Keeps b[i] within range below and rules out matches on a mere beginning of a name. The casts
  // to unsigned char are needed because tolower is undefined for negative values other than EOF.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

const std::array<std::string_view, kPlotTypeCount>& PlotTypeIdentifiers() {
  // Built once, at the first call. The views point into string literals, so they stay valid for
  // the whole run.
  static const std::array<std::string_view, kPlotTypeCount> identifiers = [] {
    std::array<std::string_view, kPlotTypeCount> ids;
    for (int i = 0; i < kPlotTypeCount; ++i) ids[static_cast<std::size_t>(i)] = kPlotTypeRows[i].Identifier;
    return ids;
  }();
  return identifiers;
}

// These three return references to the shared texts, so a reference taken earlier shows the new
// contents after another initialization.
const std::array<std::string, kPlotTypeCount>& PlotTypeCaptions() { return Texts().Captions; }
const std::array<int, kPlotTypeCount>& PlotTypeImageIndices() { return Texts().ImageIndices; }
const std::string& ProgramDescriptionText() { return Texts().ProgramDescription; }

// May be called again, for the entries are overwritten in place. For the same reason it must not
// run while another thread reads the texts.
void InitGUIDefinitionTexts() {
  TTexts& texts = Texts();
  // Each caption is looked up on its own, so the two "Arrows" and the two
  // "Unused" entries are translated separately.
  for (int i = 0; i < kPlotTypeCount; ++i) {
    texts.Captions[static_cast<std::size_t>(i)] = runtime::TranslateUiText(kPlotTypeRows[i].Caption);
    texts.ImageIndices[static_cast<std::size_t>(i)] = kPlotTypeRows[i].ImageIndex;
  }
  texts.ProgramDescription = runtime::TranslateUiText("Results of geotechnical finite-element analyses");
}

// Compares whole identifiers, not captions: "PTSHADINGS" gives ptShadings, but "Shadings" gives
// ptNone. An unknown name therefore cannot be told from "ptNone" by the result.
TPlotType StrToPlotType(std::string_view text) {
  for (int i = 0; i < kPlotTypeCount; ++i)
    if (EqualIgnoringCase(text, kPlotTypeRows[i].Identifier)) return static_cast<TPlotType>(i);
  return ptNone;
}

// The bound is tested before the table is read, so a value from kPlotTypeCount upwards gives
// false. ptNone counts as scaled.
bool IsScaledPlotType(TPlotType plotType) { return plotType < kPlotTypeCount && kPlotTypeRows[plotType].Scaled; }

// Each range is shifted by its own offset: 1 to 5 become 40 to 44, 11 to 15 become 76 to 80, and
// 16 to 18 become 88 to 90. Type 6 stands alone with 92. Everything else, including 0, 7 to 10 and
// negative numbers, ends at 85, which none of the ranges produces.
int PlasticPointTypeToGeometryFlag(int plasticPointType) {
  if (plasticPointType >= 1 && plasticPointType <= 5) return 39 + plasticPointType;
  if (plasticPointType == 6) return 92;
  if (plasticPointType >= 11 && plasticPointType <= 15) return 65 + plasticPointType;
  if (plasticPointType >= 16 && plasticPointType <= 18) return 72 + plasticPointType;
  return 85;  // an elastic point
}

}  // namespace vrk::plot
