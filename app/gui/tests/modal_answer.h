#pragma once
// Answering a modal window that a user's action brings up, as the user
// would: the window is given to "answer" once it is up, from the action's
// own event loop (a nested question is answered the same way from its).

#include <QApplication>
#include <QObject>
#include <QTest>
#include <QTimer>

#include <functional>

namespace vrk::app::gui_testing {

// Runs "act" while "answer" is given the modal window of class T once it
// is up; whether it came up.
template <class T>
bool AnswerModal(const std::function<void()>& act, const std::function<void(T&)>& answer) {
  bool answered = false;
  QTimer timer;
  timer.setInterval(50);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    if (answered) return;
    if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
      answered = true;
      answer(*modal);
    }
  });
  timer.start();
  act();
  QTest::qWait(50);
  timer.stop();
  return answered;
}

}  // namespace vrk::app::gui_testing
