#pragma once
// The caption of the main window (also the application title): the
// application's name and "Output", the version when a debugger is attached
// or "DISPLAY_BUILD_IN_CAPTION" is on, the note of an active
// remote-scripting server, and the title of the active view (which names
// its project) in brackets, as a maximised view's title extends it:
// "Gorvan 2D Output - [footing2d - Model]".

#include <string>
#include <string_view>

#include "runtime/version_info.h"

namespace vrk::app {

struct TCaptionSource {
  // The translated application name.
  std::string Package;
  bool ShowVersion = false;
  runtime::TVersionInfo Version;
  bool ServerActive = false;
  int ServerPort = 0;
  bool ServerHasPassword = false;
  // The active view's title; empty while no view is active.
  std::string ActiveViewTitle;
};

std::string MainWindowCaption(const TCaptionSource& source);
// Whether the version belongs in the caption: a debugger is attached or the
// hidden toggle "DISPLAY_BUILD_IN_CAPTION" is on. Whether a debugger is
// attached is asked of the system at most once a second (and again in a
// forked process).
bool ShowVersionInCaption();
// Whether the text of /proc/<pid>/status names a tracing process (a
// "TracerPid:" line with a number other than 0).
bool TracerNamedInStatus(std::string_view status);

}  // namespace vrk::app
