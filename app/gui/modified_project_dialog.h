#pragma once
// The question about a project whose phases changed on disk since it was
// opened: "The project has been modified." with the buttons "Reload",
// "Continue" and "Close". The main window answers
// IMainWindowHost::AskModifiedProject with it.

#include "app/main_window_host.h"

class QWidget;

namespace vrk::app::gui {

// Shows the question modally; closing the box answers Close.
TModifiedProjectAnswer AskModifiedProjectDialog(QWidget* parent);

}  // namespace vrk::app::gui
