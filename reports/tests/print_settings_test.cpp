/*
 * Checks when print settings count as unchanged and where the two output files live. One object is
 * changed, copied and reset in turn, so each expectation rests on the steps before it, while the
 * path test steers the data folder through the environment.
 */
#include "reports/print_settings.h"

#include <gtest/gtest.h>

namespace vrk::reports {
namespace {

TEST(PrintSettings, DefaultsAndIsDefault) {
  TPrintSettings settings;
  EXPECT_TRUE(settings.IsDefault());
  EXPECT_FALSE(settings.GetDrawRulers());
  EXPECT_TRUE(settings.GetDrawLegend());
  EXPECT_TRUE(settings.GetDrawFrame());
  EXPECT_TRUE(settings.GetWriteProjectDirectory());
  EXPECT_TRUE(settings.GetDrawTitle());
  settings.SetDescription("a");
  EXPECT_FALSE(settings.IsDefault());
  settings.SetDescription("");
  EXPECT_TRUE(settings.IsDefault());
  settings.SetDrawCompanyLogo(true);
  EXPECT_FALSE(settings.IsDefault());
  TPrintSettings copy;
  copy.Assign(settings);
  EXPECT_TRUE(copy.GetDrawCompanyLogo());
  copy.Reset();
  EXPECT_TRUE(copy.IsDefault());
}

TEST(PrintSettings, FilesInTheDataFolder) {
  // The last argument makes setenv replace a value already set, so the expected paths hold
  // whatever environment the tests run in.
  setenv("XDG_DATA_HOME", "/tmp/vrk_print_settings_xdg", 1);
  EXPECT_EQ(GetCompanyLogoFileName(), "/tmp/vrk_print_settings_xdg/Gorvan/Output/companylogo.bmp");
  EXPECT_EQ(PrintDialogSettingsFileName("Copy"), "/tmp/vrk_print_settings_xdg/Gorvan/Output/Copy.settings.xml");
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace vrk::reports
