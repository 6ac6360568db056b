#include "app/gui/qt_main_thread_dispatcher.h"

#include <QApplication>
#include <QThread>
#include <QTimer>

namespace vrk::app::gui {

TQtMainThreadDispatcher::TQtMainThreadDispatcher() : FReceiver(std::make_unique<QObject>()) {}

TQtMainThreadDispatcher::~TQtMainThreadDispatcher() {
  Cancel();
  FReceiver.reset();
}

void TQtMainThreadDispatcher::Wake() {
  // Queued to the receiver's (the main) thread; dropped with the receiver.
  QMetaObject::invokeMethod(
      FReceiver.get(), [this] { Process(); }, Qt::QueuedConnection);
}

bool TQtMainThreadDispatcher::CanRunNow() {
  // The program's own event loop is level 1 (0 while tests pump events
  // without one); a deeper level is a modal window, menu or dialog.
  return server::TQueuedMainThreadDispatcher::CanRunNow() && QApplication::activeModalWidget() == nullptr &&
         QApplication::activePopupWidget() == nullptr && QThread::currentThread()->loopLevel() <= 1;
}

void TQtMainThreadDispatcher::Process() {
  if (ProcessPending()) QTimer::singleShot(50, FReceiver.get(), [this] { Process(); });
}

}  // namespace vrk::app::gui
