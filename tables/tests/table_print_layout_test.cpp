#include "tables/engine/table_print_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vrk::tables {
namespace {

// The scales and bands worked out by hand: at scale s a band holds what
// fits s x its widths into the page; the fixed columns head each band.
TEST(TablePrintLayout, EveryShownColumnOnceAtTheLargestScaleThatFits) {
  struct TCase {
    const char* What;
    std::vector<int> Widths;
    int Fixed;
    double Page;
    double Scale;
    std::vector<std::vector<int>> Bands;
  };
  const TCase cases[] = {
      {"fits at the screen's size", {50, 100, 100}, 1, 300, 1.0, {{0, 1, 2}}},
      {"exactly the page's width", {50, 100, 100}, 1, 250, 1.0, {{0, 1, 2}}},
      {"printed smaller: 200 / 250", {50, 100, 100}, 1, 200, 0.8, {{0, 1, 2}}},
      {"the smallest scale still one band", {50, 100, 100}, 1, 175, 0.7, {{0, 1, 2}}},
      // At 0.7: 35 + 70 + 70 fits 200, a third 70 does not: two bands; the
      // largest scale with two bands: 50 s + 200 s <= 200, s = 0.8.
      {"two bands, the fixed column heading each", {50, 100, 100, 100, 100}, 1, 200, 0.8, {{0, 1, 2}, {0, 3, 4}}},
      {"a hidden column is left out", {50, 0, 100}, 1, 300, 1.0, {{0, 2}}},
      // 150 + 100 never fits 100: the fixed column stands alone, each other
      // column too, at the screen's size.
      {"fixed columns too wide to head the bands", {150, 100, 100}, 1, 100, 1.0, {{0}, {1}, {2}}},
      // 400 is wider than the page at any scale: alone, cut at the edge.
      {"a column wider than the page", {20, 400, 30}, 1, 100, 1.0, {{0}, {1}, {2}}},
      {"fixed columns only", {50, 50}, 2, 60, 1.0, {{0}, {1}}},
      {"two fixed columns heading three bands",
       {20, 20, 100, 100, 100},
       2,
       140,
       1.0,
       {{0, 1, 2}, {0, 1, 3}, {0, 1, 4}}},
      {"nothing shown", {0, 0}, 1, 100, 1.0, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    const TTablePrintLayout layout = LayOutTablePrint(c.Widths, c.Fixed, c.Page);
    EXPECT_NEAR(layout.Scale, c.Scale, 1e-12);
    EXPECT_EQ(layout.Bands, c.Bands);
  }
}

// Whatever the widths and the page: every shown column in exactly one band
// besides the repeated fixed ones, each band within the page unless it holds
// a single own column, and the scale between the smallest and 1.
TEST(TablePrintLayout, NoColumnLostAndNoBandPastThePage) {
  for (int page = 40; page <= 700; page += 37) {
    for (int columns = 1; columns <= 12; ++columns) {
      std::vector<int> widths;
      for (int c = 0; c < columns; ++c) widths.push_back(c % 5 == 3 ? 0 : 30 + (c * 37) % 90);
      const int fixed = columns > 2 ? 2 : 0;
      SCOPED_TRACE("page " + std::to_string(page) + ", " + std::to_string(columns) + " columns");
      const TTablePrintLayout layout = LayOutTablePrint(widths, fixed, page);
      EXPECT_GE(layout.Scale, kMinPrintScale);
      EXPECT_LE(layout.Scale, 1.0);
      std::vector<int> printed(widths.size(), 0);
      for (const std::vector<int>& band : layout.Bands) {
        double width = 0;
        int own = 0;
        for (int c : band) {
          ++printed[static_cast<std::size_t>(c)];
          width += widths[static_cast<std::size_t>(c)] * layout.Scale;
          own += c >= fixed;
        }
        if (own > 1) {
          EXPECT_LE(width, page * (1 + 1e-9));
        }
      }
      const bool repeated = layout.Bands.size() > 1 && fixed > 0 && layout.Bands[1].front() == 0;
      for (std::size_t c = 0; c < widths.size(); ++c) {
        const int expected =
            widths[c] == 0 ? 0 : (repeated && static_cast<int>(c) < fixed ? static_cast<int>(layout.Bands.size()) : 1);
        EXPECT_EQ(printed[c], expected) << "column " << c;
      }
    }
  }
}

}  // namespace
}  // namespace vrk::tables
