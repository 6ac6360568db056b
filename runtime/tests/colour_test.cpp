/*
 * Checks the colour conversions, the lightness levels and the pixel scaling against fixed values,
 * then compares both conversions with Python's colorsys over a grid of colours. The last test
 * needs python3 on the path and fails without it.
 */
#include "runtime/colour.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace vrk::runtime {
namespace {

// Grey has no hue or saturation, and both are expected as 0; 128 of 255 is 50.2 percent, hence
// lightness 50.
TEST(ColourTest, HslOfPrimariesAndGrey) {
  EXPECT_EQ(RGBToHSL(255, 0, 0), (THSL{0, 100, 50}));
  EXPECT_EQ(RGBToHSL(0, 0, 255), (THSL{240, 100, 50}));
  EXPECT_EQ(RGBToHSL(128, 128, 128), (THSL{0, 0, 50}));
  EXPECT_EQ(HSLToRGB(240, 100, 50), (TRGB{0, 0, 255}));
}

TEST(ColourTest, PackedFormKeepsRedInTheLowByte) {
  const TColor color = RGBToColor(0x12, 0x34, 0x56);
  EXPECT_EQ(color, 0x563412u);
  EXPECT_EQ(ColorToRGBComponents(color), (TRGB{0x12, 0x34, 0x56}));
}

TEST(ColourTest, LightnessLevelsAreClampedAndKeepWhiteOffWhite) {
  TColor white = RGBToColor(255, 255, 255);
  AdjustColorLightness(white, 2);
  // 95 percent of 255 is 242.25, which gives 242.
  EXPECT_EQ(white, RGBToColor(242, 242, 242));  // lightness 95

  const TColor base = RGBToColor(40, 120, 200);
  TColor high = base, four = base, low = base, zero = base;
  AdjustColorLightness(high, 7);
  AdjustColorLightness(four, 4);
  AdjustColorLightness(low, -3);
  AdjustColorLightness(zero, 0);
  // Levels 7 and 4 agree, as do -3 and 0, so the range in use is 0 to 4. The base has lightness
  // (200 + 40) / 510, rounded to 47; level 4 takes it to 27 and level 0 to 67.
  EXPECT_EQ(high, four);
  EXPECT_EQ(low, zero);
  const TRGB darker = ColorToRGBComponents(four);
  const TRGB lighter = ColorToRGBComponents(zero);
  EXPECT_EQ(RGBToHSL(darker.Red, darker.Green, darker.Blue).Lightness, RGBToHSL(40, 120, 200).Lightness - 20);
  EXPECT_EQ(RGBToHSL(lighter.Red, lighter.Green, lighter.Blue).Lightness, RGBToHSL(40, 120, 200).Lightness + 20);
}

TEST(ColourTest, ScaleForPixelsPerInchRoundsUp) {
  // 10 * 120 / 96 is 12.5 and becomes 13. A resolution of 0 leaves the size as it is.
  EXPECT_EQ(ScaleForPixelsPerInch(10, 120), 13);
  EXPECT_EQ(ScaleForPixelsPerInch(10, 96), 10);
  EXPECT_EQ(ScaleForPixelsPerInch(10, 0), 10);
}

// Runs Python's colorsys on a table of colours and compares. colorsys works
// in floating point [0, 1] and Python's round() is half-to-even as ours is;
// the hue may differ by one where the two formulas round a .5 differently
// after their different scaling, so the comparison allows that one step.
TEST(ColourTest, AgreesWithPythonColorsys) {
  std::vector<TRGB> colours;
  // Six reds, four greens and five blues (7, 69, 131, 193, 255) give 120 colours; the two added
  // below make 122.
  for (int r = 0; r <= 255; r += 51)
    for (int g = 0; g <= 255; g += 85)
      for (int b = 7; b <= 255; b += 62) colours.push_back({r, g, b});
  colours.push_back({255, 255, 255});
  colours.push_back({1, 2, 3});

  std::ostringstream script;
  // The script prints one line per colour, in the order of the list, which the reading loop relies
  // on. colorsys orders its values hue, lightness, saturation, so the script swaps the last two.
  // It converts back from the rounded numbers, so both sides start from the same integers.
  script << "import colorsys\nfor r,g,b in [";
  for (const TRGB& c : colours) script << "(" << c.Red << "," << c.Green << "," << c.Blue << "),";
  script << "]:\n"
            "  h,l,s = colorsys.rgb_to_hls(r/255,g/255,b/255)\n"
            "  H,S,L = round(h*360)%360, min(round(s*100),100), min(round(l*100),100)\n"
            "  R,G,B = colorsys.hls_to_rgb(H/360, L/100, S/100)\n"
            "  print(H,S,L,min(round(R*255),255),min(round(G*255),255),min(round(B*255),255))\n";
  const std::string path = ::testing::TempDir() + "colour_check.py";
  FILE* file = std::fopen(path.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs(script.str().c_str(), file);
  std::fclose(file);
  FILE* pipe = popen(("python3 " + path).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  // The pipe is read to its end before the close, and a non-zero exit status stops the test before
  // any output is parsed.
  ASSERT_EQ(pclose(pipe), 0) << "python3 with colorsys is needed";

  std::istringstream lines(output);
  for (const TRGB& c : colours) {
    int h, s, l, r, g, b;
    ASSERT_TRUE(lines >> h >> s >> l >> r >> g >> b);
    const THSL hsl = RGBToHSL(c.Red, c.Green, c.Blue);
    // Hue is a circle: 0 and 359 are one step apart but differ by 359, which the remainder turns
    // into 0. A difference of 1 stays 1, and 358 still fails.
    const int hueDifference = std::abs(hsl.Hue - h) % 359;
    EXPECT_LE(hueDifference, 1) << c.Red << "," << c.Green << "," << c.Blue;
    EXPECT_EQ(hsl.Saturation, s) << c.Red << "," << c.Green << "," << c.Blue;
    EXPECT_EQ(hsl.Lightness, l) << c.Red << "," << c.Green << "," << c.Blue;
    // Starts from Python's numbers, not ours, so a hue that is one step off does not spread into
    // this comparison.
    const TRGB back = HSLToRGB(h, s, l);
    EXPECT_NEAR(back.Red, r, 1);
    EXPECT_NEAR(back.Green, g, 1);
    EXPECT_NEAR(back.Blue, b, 1);
  }
}

}  // namespace
}  // namespace vrk::runtime
