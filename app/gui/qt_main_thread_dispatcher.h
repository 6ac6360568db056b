#pragma once
// The program's dispatcher of the scripting server's main-thread handlers:
// a connection thread's call is queued, and the main thread runs it from its
// event loop, one call at a time between the window's own messages.
//
// A call waits while the main thread is inside a message loop of its own
// (a modal window such as the task window of a project load, a menu, a
// message box) or while a server::TScriptingHandlersPause exists (work that
// processes messages while it runs, like an animation): a script must not
// close or change a project that code further up the main thread's stack
// is using. Waiting calls are looked at again every 50 ms.

#include <QObject>
#include <memory>

#include "server/main_thread_dispatcher.h"

namespace vrk::app::gui {

class TQtMainThreadDispatcher : public server::TQueuedMainThreadDispatcher {
 public:
  // Made on the main thread, which runs the calls.
  TQtMainThreadDispatcher();
  ~TQtMainThreadDispatcher() override;

 protected:
  void Wake() override;
  bool CanRunNow() override;

 private:
  void Process();

  std::unique_ptr<QObject> FReceiver;
};

}  // namespace vrk::app::gui
