// A view asked to close inside a command closes once the event loop runs.
#include "views/gui/delayed_view_close.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QObject>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "views/tests/logged_view.h"

namespace vrk::views::gui {
namespace {

using test_fakes::TLoggedView;

TEST(DelayedViewClose, ClosesWhenTheEventLoopRunsAndOnlyAViewStillOpen) {
  std::vector<std::string> log;
  TOutputViewList list(nullptr);
  auto first = std::make_unique<TLoggedView>("first", TLoggedView::kModel, log);
  auto second = std::make_unique<TLoggedView>("second", TLoggedView::kModel, log);
  TMDIViewBase* firstView = first.get();
  TMDIViewBase* secondView = second.get();
  list.AddView(std::move(first));
  list.AddView(std::move(second));
  QObject context;
  DelayedCloseView(&context, list, firstView);
  DelayedCloseView(&context, list, secondView);
  // Nothing happens inside the command.
  EXPECT_EQ(list.Count(), 2);
  // The second view is closed by other means before the loop runs.
  list.Close(secondView);
  ASSERT_EQ(list.Count(), 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "free view first"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "free view second"), 1);
}

TEST(DelayedViewClose, DroppedWithItsContext) {
  std::vector<std::string> log;
  TOutputViewList list(nullptr);
  auto view = std::make_unique<TLoggedView>("view", TLoggedView::kModel, log);
  TMDIViewBase* raw = view.get();
  list.AddView(std::move(view));
  {
    QObject context;
    DelayedCloseView(&context, list, raw);
  }
  QCoreApplication::processEvents();
  EXPECT_EQ(list.Count(), 1);
}

}  // namespace
}  // namespace vrk::views::gui
