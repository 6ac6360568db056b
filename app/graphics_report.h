#pragma once
// The graphics card report the user copies to the clipboard for support:
// the render settings in use, what the OpenGL driver supports and the
// system's own description of the display, each under its heading.
// Plain text building only; the Qt side gathers the parts and fills the
// clipboard (app/gui/graphics_report_collector.h).

#include <string>
#include <vector>

#include "plot/opengl_support.h"

namespace vrk::app {

// "Off", "2x", "2q", ... "16q".
std::string AAModeName(plot::TAAModes mode);

// Keeps only the sections "[System Summary]" and "[Display]" of a system
// report when it has either; a report without them stays whole.
void KeepSummaryAndDisplaySections(std::vector<std::string>& lines);

// The report's lines in order: the settings, the card support and the
// system information, separated by lines of 65 "=".
std::vector<std::string> GraphicsReportLines(plot::TAAModes aaMode, int hardwareMode, const std::string& supportList,
                                             std::vector<std::string> systemInformation);

}  // namespace vrk::app
