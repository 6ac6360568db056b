#pragma once
// The main window's text commands, as scripts and the remote-scripting
// server send them: "OPENPROJECT <file> <call type> <step>", and commands
// whose first word starts with "ACTIVEPROJECT.ACTIVEVIEW.", "ACTIVEVIEW."
// or "ACTIVEPROJECT.", which go to the active plot view or project.

#include <string>

#include "app/main_window_host.h"

namespace vrk::app {

// Runs a text command; answers empty after success, else the error text.
// Failures of opening a project (an unknown call type) are raised by the
// host as they are.
std::string HandleMainWindowCommand(IMainWindowHost& host, const std::string& command);

}  // namespace vrk::app
