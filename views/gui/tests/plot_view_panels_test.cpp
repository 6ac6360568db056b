// The title panel's height: kept per resolution, it must stay what a fresh
// measurement of the current title gives, whatever the title's lines.
#include "views/gui/plot_view_panels.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <vector>

namespace vrk::views::gui {
namespace {

plot::TTitleDrawer Title(const plot::TTitleTextArray& lines, bool plasticPoints = false) {
  plot::TTitleDrawer title;
  title.SetTitleText(lines);
  title.IsPlasticPointsTitle = plasticPoints;
  title.PaintFailurePoint = title.PaintTensionCutOff = plasticPoints;
  return title;
}

TEST(ScreenTitleHeight, KeptHeightIsAFreshMeasureForEveryTitleAndResolution) {
  const std::vector<plot::TTitleDrawer> titles = {
      Title({}),
      Title({"Deformed mesh |u|", "", "", ""}),
      Title({"Total displacements |u| (scaled up 50.0*10#^3# times)", "Maximum value = 0.1234*10#^-3# m (Element 12",
             "Phase 4 [Step 21]", "Second line of the user's own text with #_subscript#"}),
      Title({"Plastic points", "Phase 2 [Step 7]", "", ""}, true),
  };
  // Back to an earlier resolution too: what was kept for another must not
  // answer.
  for (const double pixelsPerInch : {96.0, 144.0, 72.0, 96.0, 120.0, 120.0}) {
    for (std::size_t i = 0; i < titles.size(); ++i) {
      SCOPED_TRACE(testing::Message() << pixelsPerInch << " ppi, title " << i);
      EXPECT_EQ(TitleHeightAt(titles[i], pixelsPerInch), MeasureTitleHeight(titles[i], pixelsPerInch));
    }
  }
  // The resolution matters, so keeping by it is not keeping one figure.
  EXPECT_LT(MeasureTitleHeight(titles[1], 72.0), MeasureTitleHeight(titles[1], 144.0));

  const QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  for (const plot::TTitleDrawer& title : titles)
    EXPECT_EQ(ScreenTitleHeight(title), MeasureTitleHeight(title, screen->logicalDotsPerInchY()));
}

}  // namespace
}  // namespace vrk::views::gui
