#pragma once
// The main window's text commands, as scripts and the remote-scripting
// server send them: "OPENPROJECT <file> <call type> <step>", and commands
// whose first word starts with "ACTIVEPROJECT.ACTIVEVIEW.", "ACTIVEVIEW."
// or "ACTIVEPROJECT.", which go to the active plot view or project.

#include <string>
#include <string_view>
#include <vector>

#include "app/main_window_host.h"

namespace vrk::app {

// The words of a command: separated by blanks; a word in double quotes may
// hold blanks (the quotes are dropped).
std::vector<std::string> SplitCommandWords(std::string_view command);

// Runs a text command; answers empty after success, else the error text.
// Failures of opening a project (an unknown call type) are raised by the
// host as they are.
std::string HandleMainWindowCommand(IMainWindowHost& host, const std::string& command);

}  // namespace vrk::app
