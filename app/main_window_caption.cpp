#include "app/main_window_caption.h"

#include <cstdlib>
#include <fstream>
#include <string>

#include "objectmodel/names.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/translation.h"

namespace vrk::app {

namespace {

// Linux names the tracing process in /proc/self/status.
bool DebuggerAttachedForCaption() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("TracerPid:", 0) == 0) return std::strtol(line.c_str() + 10, nullptr, 10) != 0;
  }
  return false;
}

}  // namespace

bool ShowVersionInCaption() {
  return DebuggerAttachedForCaption() || runtime::IsHiddenToggleOn("DISPLAY_BUILD_IN_CAPTION");
}

std::string MainWindowCaption(const TCaptionSource& source) {
  std::string caption = source.Package + " " + runtime::TranslateUiText("Output");
  if (source.ShowVersion) caption = source.Version.AsFormCaptionText(caption);
  if (source.ServerActive)
    caption += objectmodel::ServerActiveCaptionSuffix(source.ServerPort, source.ServerHasPassword ? "*" : "");
  return caption;
}

}  // namespace vrk::app
