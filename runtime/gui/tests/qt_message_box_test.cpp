// A box asked for on a task thread is shown on the user-interface thread,
// and its answer reaches the task.

#include "runtime/gui/qt_message_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>

namespace vrk::runtime::gui {
namespace {

TEST(QtMessageBox, BoxOfATaskThreadIsShownOnTheUserInterfaceThread) {
  TQtMessageBoxPresenter presenter;
  std::atomic<QThread*> shownOn{nullptr};
  // Answers the box with Yes as soon as it is up.
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shownOn = QThread::currentThread();
      box->button(QMessageBox::Yes)->click();
    }
  });
  answer.start(10);

  std::atomic<int> result{0};
  std::atomic<bool> done{false};
  QEventLoop loop;
  std::thread task([&] {
    result = presenter.ShowMessageBox("Go on?", "Question", MB_YESNO | MB_ICONQUESTION);
    done = true;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });
  QTimer::singleShot(10000, &loop, &QEventLoop::quit);
  loop.exec();
  task.join();
  ASSERT_TRUE(done);
  EXPECT_EQ(result, IDYES);
  EXPECT_EQ(shownOn.load(), QApplication::instance()->thread());
}

}  // namespace
}  // namespace vrk::runtime::gui
