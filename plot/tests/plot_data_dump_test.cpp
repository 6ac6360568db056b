/*
 * Pins the plain-text form of plot data: how DumpNumber writes one value, and how DumpPlotData
 * turns a filled TPlotData into one line per record, with a further indented line for a triangle.
 * The expected text is compared whole, so a change in field order, spacing or number format shows
 * up here.
 */
#include "plot/plot_data_dump.h"

#include <gtest/gtest.h>

#include <cmath>

#include "model/elem_side.h"

namespace vrk::plot {
namespace {

TEST(PlotDataDump, NumbersAreRoundedToANanometreWithoutTrailingZeros) {
  const struct {
    double Value;
    const char* Text;
  } cases[] = {{0, "0"},
               {-0.0, "0"},
               {1.5, "1.5"},
               {-2, "-2"},
               {1e-10, "0"},
               {-4e-10, "0"},
               {6e-10, "0.000000001"},
               {1.0000000004, "1"},
               {123.456789012, "123.456789012"},
               {NAN, "nan"},
               {-INFINITY, "-inf"}};
  // Rounding comes before the sign is written: -4e-10 becomes zero and prints as "0", while 6e-10
  // rounds up to one unit in the ninth decimal.
  for (const auto& c : cases) EXPECT_EQ(DumpNumber(c.Value), c.Text) << c.Value;
}

TEST(PlotDataDump, RecordsBatchesAndSymbolsOneLineEach) {
  TPlotData data;
  const model::T3DElemSide side(model::esPlate, 3);
  data.AddPipe({0, 0, 0}, {1, 0.5, 0}, 0x0000FF, 3, layerStructures, &side);
  data.AddLine({0, 0, 0}, {0, 1, 0}, 0x00FF00, TPenStyle::psDash, 0, layerGeo);
  TPlotRecTris* tris = data.AddPlotRecTris(layerGeo, false, true, false);
  tris->AddTri({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 0xFF0000, &side);
  data.AddNodeCollection(layerAboveStructures, true);
  TPlotRecText* text = data.AddText({1, 2, 0}, "+", TAlignment::taCenter, TVerticalAlignment::taVerticalCenter, 0,
                                    "Tahoma", 12, 0, 0x000000, 0xFFFFFF, true, layerStructures);
  ASSERT_NE(text, nullptr);

  TPlotDumpOptions options;
  options.ColorNames = {{0x0000FF, "red"}, {0xFF0000, "blue"}};
  // Records come out grouped by layer, not in the order added: the pipe went in first but follows
  // layerGeo. Colours hold red in the low byte, so 0x0000FF is named red.
  EXPECT_EQ(DumpPlotData(data, options),
            "layerGeo TPlotRecLine c=#00ff00 w=0 s=- ps=1: (0 0 0) (0 1 0)\n"
            "layerGeo TPlotRecTris n=1 two-sided\n"
            "  tri c=blue s=19:3: (0 1 0) (1 0 0) (0 0 0)\n"
            "layerStructures TPlotRecPipe c=red w=3 s=19:3: (0 0 0) (1 0.5 0)\n"
            "layerStructures TPlotRecText c=#000000 w=1 s=- \"+\" size=12 bg=#ffffff: (1 2 0)\n"
            "layerAboveStructures TPlotRecNodeCollectionPointSprite n=0\n");

  options.Layers = {layerStructures};
  EXPECT_EQ(DumpPlotData(data, options).find("layerGeo"), std::string::npos);
}

}  // namespace
}  // namespace vrk::plot
