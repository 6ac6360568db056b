// The rows of the "OpenGL properties" window.
#include <gtest/gtest.h>

#include "plot/opengl_display_info.h"

namespace vrk::plot {
namespace {

TEST(DisplayInfo, Rows) {
  TOpenGLDisplayInfo info;
  // Milliseconds, shown as seconds with three decimals: 1234 becomes "1.234 s".
  info.Elapsed = 1234;
  info.CallListsCount = 10;
  // The CallLists row shows the sum before the two parts: 10 + 3 gives "13 10/3".
  info.SelectCallListsCount = 3;
  info.VBOCount = 7;
  info.CameraPos = {1, 2.5, -3};
  info.FOV = 0.5;
  info.ClipNear = 0.1;
  info.ClipFar = 20;
  info.ScreenX = 640;
  info.ScreenY = 480;
  auto rows = DisplayInfoRows(info);
  // Comparing the whole vector pins the order of the rows as well as their texts. Fields not set
  // above appear as zeros, and there is no Memory row while HasMemoryInfo is unset.
  const std::vector<std::pair<std::string, std::string>> expected = {{"Elapsed", "1.234 s"},
                                                                     {"Areas", "0"},
                                                                     {"Lines", "0"},
                                                                     {"Symbols", "0"},
                                                                     {"Arrows", "0"},
                                                                     {"CallLists", "13 10/3"},
                                                                     {"VBOs", "7"},
                                                                     {"Camera", "1.000 / 2.500 / -3.000"},
                                                                     {"Look At", "0.000 / 0.000 / 0.000"},
                                                                     {"VUV", "0.000 / 0.000 / 0.000"},
                                                                     {"FOV", "0.500"},
                                                                     {"Clip", "0.100 / 20.000"},
                                                                     {"Screen size", "640 / 480"}};
  EXPECT_EQ(rows, expected);
  info.HasMemoryInfo = true;
  // Kilobytes, shown as whole megabytes: the 5 left over after 4096 * 1024 is dropped.
  info.TotalMemory = 4096 * 1024 + 5;
  // One short of 2 MB: 2047 / 1024 is cut to 1, where rounding would give 2.
  info.FreemMemory = 2047;
  rows = DisplayInfoRows(info);
  // The Memory row goes in directly after Elapsed and moves the rows behind it down by one.
  EXPECT_EQ(rows[1], (std::pair<std::string, std::string>{"Memory", "1 of 4096 Mb"}));
}

}  // namespace
}  // namespace vrk::plot
