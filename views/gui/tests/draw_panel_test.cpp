// The collapsible splitter beside a model explorer, and the draw panel.
#include "views/gui/draw_panel.h"

#include <gtest/gtest.h>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QTest>
#include <QVBoxLayout>

namespace vrk::views {
namespace {

// An explorer, a left splitter and the client area side by side.
struct TSplitterRig {
  // Without margins or spacing the widths add up exactly: 150 for the explorer, 6 for the splitter
  // and the remaining 444 of 600 for the client. The widgets are children of Parent, which deletes
  // them, so the raw pointers hold as long as the rig.
  TSplitterRig() {
    Parent.resize(600, 200);
    auto* layout = new QHBoxLayout(&Parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    Explorer = new QWidget(&Parent);
    Explorer->setFixedWidth(150);
    Splitter = new TVrkSplitter(&Parent, TSplitterAlign::saLeft);
    Client = new QWidget(&Parent);
    Client->setMinimumWidth(100);
    layout->addWidget(Explorer);
    layout->addWidget(Splitter);
    layout->addWidget(Client, 1);
    Parent.show();
    // Places the widgets at once, as the tests read sizes without first running the event loop.
    layout->activate();
  }
  // Both points are in the splitter's own coordinates, and the target may lie outside it because
  // the event is sent to it directly. The move names no changed button but the left one as held,
  // which makes it a drag and not a hover.
  void Drag(QPoint from, QPoint to) {
    QTest::mousePress(Splitter, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), Splitter->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Splitter, &move);
    QTest::mouseRelease(Splitter, Qt::LeftButton, Qt::NoModifier, to);
  }
  QWidget Parent;
  QWidget* Explorer;
  TVrkSplitter* Splitter;
  QWidget* Client;
};

TEST(VrkSplitter, GripClickCollapsesAndRestores) {
  TSplitterRig rig;
  ASSERT_EQ(rig.Splitter->height(), 200);
  EXPECT_EQ(rig.Splitter->FindControl(), rig.Explorer);
  // The grip lies about the middle of the 200 high splitter: y 100 is on it, y 40 is not.
  EXPECT_TRUE(rig.Splitter->IsOverGrip(3, 100));
  EXPECT_FALSE(rig.Splitter->IsOverGrip(3, 40));
  EXPECT_TRUE(rig.Splitter->Opened());
  EXPECT_EQ(rig.Splitter->ArrowDirection(), TArrowDirection::adLeft);
  QMouseEvent hover(QEvent::MouseMove, QPointF(3, 100), rig.Splitter->mapToGlobal(QPointF(3, 100)), Qt::NoButton,
                    Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(rig.Splitter, &hover);
  QTest::mouseClick(rig.Splitter, Qt::LeftButton, Qt::NoModifier, QPoint(3, 100));
  EXPECT_EQ(rig.Explorer->width(), 0);
  EXPECT_FALSE(rig.Splitter->Opened());
  EXPECT_EQ(rig.Splitter->ArrowDirection(), TArrowDirection::adRight);
  // The splitter has moved to the left edge by now, but the grip keeps its local position, so the
  // same point hits it again.
  QApplication::sendEvent(rig.Splitter, &hover);
  QTest::mouseClick(rig.Splitter, Qt::LeftButton, Qt::NoModifier, QPoint(3, 100));
  EXPECT_EQ(rig.Explorer->width(), 150);
}

// The drags start at y 10, off the grip, so that the press does not collapse the neighbour. Below
// the minimum of 30 the direction decides: 150 - 130 = 20 closes it, while 0 + 10 = 10 opens it to
// 30.
TEST(VrkSplitter, DragsSnapBelowTheMinimumAndStopAtTheMaximum) {
  TSplitterRig rig;
  int moved = 0;
  rig.Splitter->OnMoved = [&] { ++moved; };
  rig.Drag(QPoint(3, 10), QPoint(3 - 130, 10));  // open neighbour down to 20
  EXPECT_EQ(rig.Explorer->width(), 0);
  rig.Drag(QPoint(3, 10), QPoint(13, 10));  // closed neighbour out to 10
  EXPECT_EQ(rig.Explorer->width(), 30);
  rig.Drag(QPoint(3, 10), QPoint(2000, 10));
  EXPECT_EQ(rig.Explorer->width(), 600 - 6 - 100) << "the client keeps its minimum";
  EXPECT_GT(moved, 0);
}

TEST(VrkSplitter, TopAlignedSplitterHasNoGrip) {
  QWidget parent;
  parent.resize(300, 400);
  auto* layout = new QVBoxLayout(&parent);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* top = new QWidget(&parent);
  top->setFixedHeight(120);
  auto* splitter = new TVrkSplitter(&parent, TSplitterAlign::saTop);
  layout->addWidget(top);
  layout->addWidget(splitter);
  layout->addWidget(new QWidget(&parent), 1);
  parent.show();
  layout->activate();
  splitter->SetShowGrip(true);
  EXPECT_FALSE(splitter->ShowGrip());
  // The middle of the 300 wide splitter, where a grip would be hit; the neighbour must keep its
  // 120.
  QTest::mouseClick(splitter, Qt::LeftButton, Qt::NoModifier, QPoint(150, 3));
  EXPECT_EQ(top->height(), 120);
}

// With the opaque attribute Qt does not clear the background before a paint, so the callback has
// to cover the whole panel.
TEST(VrkDrawPanel, OwnerPaintingNeverErases) {
  TVrkDrawPanel panel;
  EXPECT_FALSE(panel.testAttribute(Qt::WA_OpaquePaintEvent));
  int painted = 0;
  panel.SetOnPaint([&](TVrkDrawPanel&) { ++painted; });
  EXPECT_TRUE(panel.testAttribute(Qt::WA_OpaquePaintEvent));
  panel.resize(50, 50);
  panel.show();
  // Renders the panel immediately, so the count does not depend on a paint event from the window
  // system.
  panel.grab();
  EXPECT_GT(painted, 0);
}

}  // namespace
}  // namespace vrk::views
