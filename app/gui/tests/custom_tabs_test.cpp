// The tab strip as a user meets it: drawing, hover, clicks with and without
// the owner's veto, separators, marked and hidden tabs.

#include "app/gui/custom_tabs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

namespace vrk::app {
namespace {

// Delivers a left press and release straight to the strip through sendEvent, so its handlers have
// run before this returns and a test can check the outcome on the next line.
void Click(TframeCustomTabs& strip, QPointF point) {
  QMouseEvent press(QEvent::MouseButtonPress, point, strip.mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, point, strip.mapToGlobal(point), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(&strip, &press);
  QApplication::sendEvent(&strip, &release);
}

// Reads the current outline without a null check, so the tab must have one; ask again after any
// layout change.
QPointF CentreOf(TframeCustomTabs& strip, int tab) { return strip.TabOutline(tab)->boundingRect().center(); }

class CustomTabsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FStrip.resize(600, 30);
    FStrip.show();
    // The order fixes the indices used below: Model 0, separator 1, Forces 2, Cross section 3.
    FStrip.AddTab("Model");
    FStrip.AddSeparatorTab();
    FStrip.AddTab("Forces", QColor(200, 120, 40));
    FStrip.AddTab("Cross section");
  }
  TframeCustomTabs FStrip;
};

TEST_F(CustomTabsTest, ShapesWithAndWithoutCaption) {
  const QPainterPath* first = FStrip.TabOutline(0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->elementAt(0).x, 4);  // pen width 2 x spacing, no notch
  EXPECT_EQ(first->elementCount(), 6);  // five corners and the closing point
  EXPECT_EQ(FStrip.TabOutline(2)->elementCount(), 7);

  FStrip.SetCaption("Views");
  EXPECT_GT(FStrip.TabOutline(0)->elementAt(0).x, 4);
  EXPECT_EQ(FStrip.TabOutline(0)->elementCount(), 7);  // a notch after the caption

  FStrip.SetTabSpacing(1);
  // The caption has to go as well, since it pushes the first tab right; then the left edge is 2 x
  // 1 = 2.
  FStrip.SetCaption("");
  EXPECT_EQ(FStrip.TabOutline(0)->elementAt(0).x, 2);

  QImage image = FStrip.grab().toImage();
  image.save(QString(::testing::TempDir().c_str()) + "custom_tabs.png");
}

TEST_F(CustomTabsTest, ActiveTabOnlyAmongSelectableTabs) {
  FStrip.SetActiveTabIndex(2);
  EXPECT_EQ(FStrip.ActiveTabIndex(), 2);
  // The separator, no tab, one past the last tab and far beyond: each must leave tab 2 active
  // rather than clear the choice.
  for (int index : {1, -1, 4, 99}) {
    FStrip.SetActiveTabIndex(index);
    EXPECT_EQ(FStrip.ActiveTabIndex(), 2) << index;
  }
}

TEST_F(CustomTabsTest, ClicksAskTheOwner) {
  bool allow = false;
  int asked = -1;
  // Captures the test's locals by reference, so clicks must stay within this test body.
  FStrip.SetOnBeforeUserTabChange([&](TframeCustomTabs*, int index) {
    asked = index;
    return allow;
  });
  FStrip.SetActiveTabIndex(0);
  Click(FStrip, CentreOf(FStrip, 3));
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(FStrip.ActiveTabIndex(), 0);
  allow = true;
  Click(FStrip, CentreOf(FStrip, 3));
  EXPECT_EQ(FStrip.ActiveTabIndex(), 3);
  // A separator cannot be clicked active, nor is the owner asked.
  asked = -1;
  // Widened so that a point 15 to the right of its notch lies inside the separator.
  FStrip.SetSeparatorWidth(30);
  const QPainterPath::Element notch = FStrip.TabOutline(1)->elementAt(5);
  // Proves the click lands on the separator; a miss would also leave asked at -1.
  ASSERT_EQ(FStrip.TabIndexAt(QPointF(notch.x + 15, notch.y)), 1);
  Click(FStrip, QPointF(notch.x + 15, notch.y));
  EXPECT_EQ(asked, -1);
  EXPECT_EQ(FStrip.ActiveTabIndex(), 3);
}

TEST_F(CustomTabsTest, PositionsNameTheRightTabsWhenOneIsHidden) {
  FStrip.GetCustomTab(2)->SetIsMarked(true);
  const QStringList lines = FStrip.TabsAndPositionsAsText().split("\r\n");
  ASSERT_EQ(lines.size(), 5);  // four lines, each ending in CR LF
  EXPECT_TRUE(lines[2].endsWith("\tForces *"));
  EXPECT_EQ(lines[4], "");

  // Taken before hiding, to compare with the centre after the new layout.
  const QPointF crossSection = CentreOf(FStrip, 3);
  FStrip.GetCustomTab(0)->SetIsVisible(false);
  const QStringList hidden = FStrip.TabsAndPositionsAsText().split("\r\n");
  // A hidden tab keeps its line, with position 0, so line numbers still match tab indices.
  EXPECT_EQ(hidden[0], "0\tModel");
  EXPECT_NE(hidden[3].section('\t', 0, 0).toInt(), 0);
  EXPECT_EQ(FStrip.TabIndexAt(CentreOf(FStrip, 3)), 3);
  EXPECT_NE(CentreOf(FStrip, 3), crossSection);  // the tabs moved left
}

}  // namespace
}  // namespace vrk::app
