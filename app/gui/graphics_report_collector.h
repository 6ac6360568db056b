#pragma once
// Gathers the graphics card report (app/graphics_report.h) and puts it on
// the clipboard: the saved render settings, the probed OpenGL support and,
// as the system's description of the display, the output of "glxinfo -B"
// when that program answers within the time-out (else that part is
// empty). Runs on the user-interface thread and blocks it meanwhile.

#include <string>
#include <vector>

namespace vrk::app {

// The lines "program" printed, or none when it is missing, fails or does
// not end within "timeoutMs".
std::vector<std::string> SystemInformationLines(const std::string& program, const std::vector<std::string>& arguments,
                                                int timeoutMs);
void CopyGraphicsCardInformationToClipboard();

}  // namespace vrk::app
