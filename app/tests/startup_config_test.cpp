// The start page's rules that need no window.
#include "app/startup_config.h"

#include <gtest/gtest.h>

namespace vrk::app {
namespace {

// Spaces must come out as %20 and the ampersand as %26: a bare & would end the Subject value,
// cutting the name to "GORVAN 2D Output ".
TEST(StartupConfig, SupportMailtoKeepsTheApplicationNameWhole) {
  // Read back with Python's urllib.parse (urlparse, parse_qs): path
  // "support@gorvan.example", Subject "GORVAN 2D Output & Co.".
  EXPECT_EQ(SupportMailto("support@gorvan.example", "GORVAN 2D Output & Co."),
            "mailto:support@gorvan.example?Subject=GORVAN%202D%20Output%20%26%20Co.");
  EXPECT_EQ(SupportMailto("a@b", "GORVAN 3D"), "mailto:a@b?Subject=GORVAN%203D");
}

TEST(StartupConfig, RecoverTexts) {
  // An empty path selects the unsaved-project wording; any quotes appear only around a real path.
  EXPECT_EQ(RecoverItemText("GORVAN 2D", ""),
            "It looks like GORVAN 2D crashed while working on an unsaved project. "
            "The recovery function will attempt to rescue this project.");
  EXPECT_EQ(RecoverItemText("GORVAN 2D", "/p/dam.v2dx"),
            "It looks like GORVAN 2D crashed while working on \"/p/dam.v2dx\". "
            "The recovery function will attempt to rescue this project.");
}

TEST(StartupConfig, ShortcutDigitsAndWidth) {
  // Zero-based indexes 0 to 8 give the digits 1 to 9; from index 9 on there is no digit left,
  // which -1 reports.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(RecentProjectShortcutDigit(i), i + 1);
  EXPECT_EQ(RecentProjectShortcutDigit(9), -1);
  EXPECT_EQ(RecentProjectShortcutDigit(12), -1);
  // 480 is a lower bound: 300 is raised to it, while 480 and 550 pass unchanged.
  EXPECT_EQ(StartupClientWidth(300), 480);
  EXPECT_EQ(StartupClientWidth(480), 480);
  EXPECT_EQ(StartupClientWidth(550), 550);
}

TEST(StartupConfig, DroppedFilesPassTheFilter) {
  TStartupFormConfig config;
  EXPECT_TRUE(CollectDroppedFiles(config, {"/a.txt", "/b.v2dx"}));  // no filter: all
  EXPECT_EQ(config.DroppedFilesCount(), 2);
  config.OnBeforeAcceptDroppedFile = [](const std::string& name) { return name.ends_with(".v2dx"); };
  // The same config is used again, so a count of 2 rather than 4 shows that each drop replaces the
  // names of the one before.
  EXPECT_TRUE(CollectDroppedFiles(config, {"/a.txt", "/b.v2dx", "/c.v2dx"}));
  ASSERT_EQ(config.DroppedFilesCount(), 2);
  EXPECT_EQ(config.GetDroppedFile(0), "/b.v2dx");
  EXPECT_EQ(config.GetDroppedFile(1), "/c.v2dx");
  // A drop with no accepted file returns false and still clears the earlier names.
  EXPECT_FALSE(CollectDroppedFiles(config, {"/a.txt"}));
  EXPECT_EQ(config.DroppedFilesCount(), 0);
}

}  // namespace
}  // namespace vrk::app
