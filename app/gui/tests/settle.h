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

namespace vrk::app::gui_testing {

// Runs the event loop until it has been idle for `quietMs` (longer than the
// program's own retry and repaint timers) or `atMostMs` have passed.
inline void Settle(int atMostMs, int quietMs = 150) {
  const QDeadlineTimer deadline(atMostMs);
  QElapsedTimer quiet;
  quiet.start();
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  while (!deadline.hasExpired()) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (dispatcher->processEvents(QEventLoop::AllEvents))
      quiet.restart();
    else if (quiet.elapsed() >= quietMs)
      return;
    else
      QThread::msleep(5);
  }
}

}  // namespace vrk::app::gui_testing
