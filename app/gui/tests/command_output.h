#pragma once
// What a command of the system (pdftotext, pdfinfo, ...) prints, for the
// main-window tests that read back what the program wrote.

#include <cstdio>
#include <string>

namespace vrk::app::gui_testing {

// What "command" prints to standard output (empty when it cannot run).
inline std::string CommandOutput(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    ::pclose(pipe);
  }
  return output;
}

}  // namespace vrk::app::gui_testing
