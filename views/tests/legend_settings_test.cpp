// The legend of a plot as scripts see it.
#include "views/legend_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "objectmodel/object_manager.h"
#include "runtime/user_registry.h"

namespace vrk::views {
namespace {

// Every test gets a fresh legend on top of a registry file whose name carries the process id, so
// that test processes running side by side do not share it. The member order matters: FLegend is
// built from FStore, and FSettings, which points at the legend, is declared last and so goes
// first.
class LegendSettings : public ::testing::Test {
 protected:
  LegendSettings()
      : FStore(std::filesystem::path(::testing::TempDir()) / ("legend_" + std::to_string(::getpid()) + ".json")),
        FLegend(FStore) {}
  void SetUp() override {
    FLegend.SetMinMaxValues(-2.0, 8.0);
    FSettings = objectmodel::VrkNew<TLegendSettings>(&FManager, &FLegend);
  }
  runtime::TUserRegistry FStore;
  plot::TLegendData FLegend;
  objectmodel::TVrkObjectManager FManager;
  objectmodel::TVrkOwned<TLegendSettings> FSettings;
};

TEST_F(LegendSettings, IntervalsKeepTheRangeAndStopAutoScaling) {
  // Auto scaling is off while the limits are set and on again before the property is used, so that
  // the check below sees the interval setter switch it off. The limits are read after that, so the
  // test compares with the range in force.
  FLegend.SetAutoScale(false);
  FLegend.SetMinValue(-1.0);
  FLegend.SetMaxValue(4.0);
  FLegend.SetAutoScale(true);
  const double low = FLegend.MinValue(), high = FLegend.MaxValue();
  FSettings->Property(TLegendSettings::Intervals).SetValue(5);
  EXPECT_EQ(FLegend.NumberIntervals(), 5);
  EXPECT_FALSE(FLegend.AutoScale());
  EXPECT_DOUBLE_EQ(FLegend.MinValue(), low);
  EXPECT_DOUBLE_EQ(FLegend.MaxValue(), high);
  EXPECT_EQ(FSettings->Property(TLegendSettings::Intervals).Value(), 5);
  FSettings->Property(TLegendSettings::Intervals).SetValue(255);
  EXPECT_EQ(FLegend.NumberIntervals(), 255);
}

// An empty table or an unbounded allocation is refused before the legend
// changes.
TEST_F(LegendSettings, RefusesCountsOutsideOneTo255) {
  FSettings->Property(TLegendSettings::Intervals).SetValue(12);
  // 0 and 256 lie just outside the accepted range.
  for (int value : {0, -3, 256, 2000000000}) {
    try {
      FSettings->Property(TLegendSettings::Intervals).SetValue(value);
      // Reached only when nothing was thrown; the loop goes on to the other values.
      ADD_FAILURE() << value;
    } catch (const objectmodel::EIntrinsicPropertyAssignError& error) {
      EXPECT_EQ(std::string(error.what()),
                "Invalid value " + std::to_string(value) + " for Intervals, value from 1 to 255 expected");
    }
    EXPECT_EQ(FLegend.NumberIntervals(), 12);
  }
}

TEST_F(LegendSettings, RangeAndGreyscale) {
  FSettings->Property(TLegendSettings::MinValue).SetValue(-0.5);
  FSettings->Property(TLegendSettings::MaxValue).SetValue(3.5);
  EXPECT_FALSE(FLegend.AutoScale());
  EXPECT_DOUBLE_EQ(FLegend.MinValue(), -0.5);
  EXPECT_DOUBLE_EQ(FLegend.MaxValue(), 3.5);
  FSettings->Property(TLegendSettings::Grayscale).SetValue(true);
  EXPECT_TRUE(FLegend.IsGrayScale());
  // The identifier and the caption are spelled differently, and scripts depend on the identifier.
  EXPECT_EQ(FSettings->Property(TLegendSettings::Grayscale).Caption(), "Greyscale");
  EXPECT_EQ(FSettings->Property(TLegendSettings::MinValue).Caption(), "Minimum value");
}

}  // namespace
}  // namespace vrk::views
