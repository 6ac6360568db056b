#pragma once
// Waiting for the main window after a user's action.
//
// What a menu entry, a button or a command does runs in the main thread's
// event handlers (a threaded task is waited for there, a modal dialog is
// answered within the action), so once the event loop has found nothing to
// do for a while the window shows the action's result: its queued calls
// have run and its views have painted. A test then goes on at once instead
// of sitting out a fixed time sized for the slowest machine.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QThread>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <system_error>

namespace vrk::app::gui_testing {

// Nanoseconds the threads of this process have waited for a processor
// while they could run (the kernel's scheduler statistics; 0 where it keeps
// none).
inline std::int64_t RunQueueWaitNs() {
  std::int64_t total = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    std::ifstream stat(task.path() / "schedstat");
    std::int64_t onProcessor = 0, waiting = 0;
    if (stat >> onProcessor >> waiting) total += waiting;
  }
  return total;
}

// Runs the event loop until it has been idle for `quietMs` (longer than the
// program's own retry and repaint timers) or `atMostMs` have passed. On a
// loaded machine (the sanitizer suite runs a test per processor) the time
// the program waited for a processor does not count towards `atMostMs`, up
// to ten times `atMostMs` in all.
inline void Settle(int atMostMs, int quietMs = 150) {
  const QDeadlineTimer hardDeadline(10LL * atMostMs);
  QElapsedTimer since;
  since.start();
  const std::int64_t waitedAtStart = RunQueueWaitNs();
  std::int64_t waited = 0;
  QElapsedTimer quiet;
  quiet.start();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  while (!hardDeadline.hasExpired()) {
    if (since.elapsed() >= atMostMs) {
      // The wait only grows (a thread that ended takes its share along).
      waited = std::max(waited, RunQueueWaitNs() - waitedAtStart);
      if (since.elapsed() - waited / 1000000 >= atMostMs) return;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (dispatcher->processEvents(QEventLoop::AllEvents))
      quiet.restart();
    else if (quiet.elapsed() >= quietMs)
      return;
    else
      QThread::msleep(5);
  }
}

// Settles until `done` holds, for an outcome that a chain of queued calls
// brings about: on a loaded machine one settle can end while the chain is
// still running. Gives up after `atMostMs` of settling; returns `done()`.
inline bool SettleUntil(const std::function<bool()>& done, int atMostMs = 5000) {
  QElapsedTimer since;
  since.start();
  while (!done()) {
    if (since.elapsed() >= atMostMs) return false;
    Settle(100, 50);
  }
  return true;
}

}  // namespace vrk::app::gui_testing
