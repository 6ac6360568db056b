// The program's dispatcher of the scripting server's main-thread handlers:
// a call from a connection thread runs in the main thread's event loop,
// and waits while a modal window, a menu, a nested event loop or a
// scripting-handlers pause is running; it runs once that has ended.

#include "app/gui/qt_main_thread_dispatcher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenu>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <thread>

namespace vrk::app::gui {
namespace {

// Lets the main thread take its messages for "milliseconds".
void PumpFor(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < milliseconds) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Pumps until "done" holds or five seconds are up; whether it held.
bool PumpUntil(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

// A state of the main thread in which handlers must wait: "Enter" runs
// "whileIn" inside it and leaves it afterwards.
struct THoldingState {
  const char* Case;
  std::function<void(const std::function<void()>& whileIn)> Enter;
};

TEST(QtMainThreadDispatcher, HandlersWaitWhileTheMainThreadRunsALoopOfItsOwn) {
  const THoldingState states[] = {
      {"a modal window",
       [](const std::function<void()>& whileIn) {
         QDialog dialog;
         dialog.setWindowTitle("Modal");
         QTimer::singleShot(0, &dialog, [&] {
           whileIn();
           dialog.accept();
         });
         dialog.exec();
       }},
      {"a menu",
       [](const std::function<void()>& whileIn) {
         QMenu menu;
         menu.addAction("Entry");
         menu.popup(QPoint(20, 20));
         PumpUntil([] { return QApplication::activePopupWidget() != nullptr; });
         whileIn();
         menu.close();
       }},
      {"a nested event loop (a task window's wait)",
       [](const std::function<void()>& whileIn) {
         QEventLoop nested;
         QTimer::singleShot(0, &nested, [&] {
           whileIn();
           nested.quit();
         });
         nested.exec();
       }},
      {"a scripting-handlers pause (an animation that takes messages)",
       [](const std::function<void()>& whileIn) {
         const server::TScriptingHandlersPause pause;
         whileIn();
       }},
  };
  TQtMainThreadDispatcher dispatcher;
  // As in the program, everything happens inside the main event loop.
  QEventLoop program;
  QTimer::singleShot(0, &program, [&] {
    for (const THoldingState& state : states) {
      SCOPED_TRACE(state.Case);
      std::atomic<bool> ran{false};
      std::atomic<bool> returned{false};
      bool ranWhileHeld = false;
      std::thread connection;
      state.Enter([&] {
        connection = std::thread([&] {
          EXPECT_TRUE(dispatcher.RunInMainThread([&] {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            ran = true;
          }));
          returned = true;
        });
        // Long enough for several of the dispatcher's looks (every 50 ms).
        PumpFor(400);
        ranWhileHeld = ran.load();
        EXPECT_EQ(dispatcher.PendingCount(), 1u);
      });
      EXPECT_FALSE(ranWhileHeld);
      // Back in the program's own loop the call runs, and its caller goes on.
      EXPECT_TRUE(PumpUntil([&] { return returned.load(); }));
      EXPECT_TRUE(ran.load());
      connection.join();
    }
    // Without any of them a call runs at once.
    std::atomic<bool> ran{false};
    std::thread connection([&] { dispatcher.RunInMainThread([&] { ran = true; }); });
    EXPECT_TRUE(PumpUntil([&] { return ran.load(); }));
    connection.join();
    program.quit();
  });
  program.exec();
}

TEST(QtMainThreadDispatcher, CancellingReleasesAWaitingCaller) {
  TQtMainThreadDispatcher dispatcher;
  QEventLoop program;
  QTimer::singleShot(0, &program, [&] {
    std::atomic<bool> ran{false};
    std::atomic<int> answer{-1};
    std::thread connection;
    {
      const server::TScriptingHandlersPause pause;
      connection = std::thread([&] { answer = dispatcher.RunInMainThread([&] { ran = true; }) ? 1 : 0; });
      PumpUntil([&] { return dispatcher.PendingCount() == 1; });
      // The project closes while the call waits: its caller is let go
      // without the call having run.
      dispatcher.Cancel();
      connection.join();
    }
    EXPECT_EQ(answer.load(), 0);
    PumpFor(100);
    EXPECT_FALSE(ran.load());
    program.quit();
  });
  program.exec();
}

}  // namespace
}  // namespace vrk::app::gui
