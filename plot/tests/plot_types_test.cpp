// Plot types and the shared view definitions.
#include <gtest/gtest.h>

#include "plot/plot_types.h"

namespace vrk::plot {
namespace {

// The sampled rows include both ends of the table, 0 and 38, and the count is pinned too, so a
// type inserted or dropped in between shifts a later row and fails here.
TEST(PlotTypes, TablePinned) {
  InitGUIDefinitionTexts();
  EXPECT_EQ(kPlotTypeCount, 39);
  EXPECT_EQ(ptDistributionColor, 38);
  struct TCase {
    TPlotType Type;
    const char* Identifier;
    const char* Caption;
    int Image;
    bool Scaled;
  };
  const TCase cases[] = {
      {ptNone, "ptNone", "None", -1, true},
      {ptNodeArrows, "ptNodeArrows", "Arrows", 17, true},
      {ptShadings, "ptShadings", "Shadings", 20, false},
      {ptIsoAreas, "ptIsoAreas", "Iso surfaces", 48, false},
      {ptUnused2, "ptUnused2", "Unused", -1, false},
      {ptPlasticPoints, "ptPlasticPoints", "Plastic points", 44, false},
      {ptGridDirGlyphs, "ptGridDirGlyphs", "Grid directory glyphs", 27, true},
      {ptStressPointArrows, "ptStressPointArrows", "Arrows", 17, true},
      {ptPrincipalDirections, "ptPrincipalDirections", "Coloured Principal directions", 54, true},
      {ptFilterShading, "ptFilterShading", "Shadings with cutoff value", 20, false},
      {ptDistributionEnvelopeOpen, "ptDistributionEnvelopeOpen", "Wireframe distribution envelope", 59, true},
      {ptDistributionColor, "ptDistributionColor", "Colored distribution", 39, true},
  };
  // Each row is checked in the three parallel tables with the type's number as the index; that
  // number is printed on failure to tell the row.
  for (const TCase& c : cases) {
    EXPECT_EQ(PlotTypeIdentifiers()[c.Type], c.Identifier) << int(c.Type);
    EXPECT_EQ(PlotTypeCaptions()[c.Type], c.Caption) << int(c.Type);
    EXPECT_EQ(PlotTypeImageIndices()[c.Type], c.Image) << int(c.Type);
    EXPECT_EQ(IsScaledPlotType(c.Type), c.Scaled) << int(c.Type);
  }
  // Covers the types left out of the sample: 7 of the 12 rows above are scaled, so the other 27
  // types must supply 13.
  int scaled = 0;
  for (int t = 0; t < kPlotTypeCount; ++t) scaled += IsScaledPlotType(static_cast<TPlotType>(t));
  EXPECT_EQ(scaled, 20);
  EXPECT_FALSE(ProgramDescriptionText().empty());
}

// Case is ignored but the rest must match the identifier in full. A caption, a trailing space or
// empty text gives ptNone, not an error.
TEST(PlotTypes, StrToPlotType) {
  struct TCase {
    const char* Text;
    TPlotType Expected;
  };
  for (const TCase& c : {TCase{"PTSHADINGS", ptShadings}, TCase{"ptShadings", ptShadings},
                         TCase{"ptdistributioncolor", ptDistributionColor}, TCase{"", ptNone},
                         TCase{"Shadings", ptNone}, TCase{"ptShadings ", ptNone}})
    EXPECT_EQ(StrToPlotType(c.Text), c.Expected) << c.Text;
}

// Codes map in runs, tested at their ends: 1 to 5 add 39, 11 to 15 add 65, 16 to 18 add 72, and 6
// stands alone as 92. Codes outside, negative ones included, fall back to 85.
TEST(PlotTypes, PlasticPointFlags) {
  struct TCase {
    int Code, Flag;
  };
  for (const TCase& c : {TCase{0, 85}, TCase{1, 40}, TCase{5, 44}, TCase{6, 92}, TCase{7, 85}, TCase{10, 85},
                         TCase{11, 76}, TCase{15, 80}, TCase{16, 88}, TCase{18, 90}, TCase{19, 85}, TCase{-1, 85}})
    EXPECT_EQ(PlasticPointTypeToGeometryFlag(c.Code), c.Flag) << c.Code;
}

TEST(PlotTypes, RecordsAndWrapper) {
  const TPlotContourChangeInfo info(static_cast<model::TContourType>(12), -1);
  EXPECT_EQ(info.FContourType, 12);
  EXPECT_EQ(info.FStateParameterIndex, -1);
  TAvailablePlotTypes available;
  // With 39 types, one bit each needs a mask wider than 32 bits; the highest type shows whether it
  // survives.
  available.Types = PlotTypeBit(ptShadings) | PlotTypeBit(ptDistributionColor);
  EXPECT_TRUE(available.Types & PlotTypeBit(ptDistributionColor));
  // The second form compiles only while the wrapper's constructor stays implicit.
  const TRTTIWrapper<model::TContourType> a(static_cast<model::TContourType>(5)),
      b = static_cast<model::TContourType>(5);
  EXPECT_TRUE(a == b);
  EXPECT_EQ(static_cast<model::TContourType>(a), 5);
}

}  // namespace
}  // namespace vrk::plot
