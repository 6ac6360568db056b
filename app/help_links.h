#pragma once
// Where the Help menu leads: the manuals below the program's folder, in the
// folder of the chosen interface language, and the maker's web pages.

#include <string>

#include "app/startup_config.h"

namespace vrk::app {

inline constexpr const char* kMakerWebSite = "https://www.gorvan.example";
// The support address is the start page's (kSupportEmail).

// "<executable folder>/Manuals/<English language name>/", with a delimiter
// between the parts and at the end.
std::string ManualsFolder(const std::string& executableFolder, const std::string& languageName);
// The manual ("contents.pdf") and the command reference ("contents.html").
std::string ManualFile(const std::string& manualsFolder);
std::string CommandReferenceFile(const std::string& manualsFolder);
// The instruction-movie page for 2D or for 3D products.
std::string InstructionMoviesAddress(bool product3D);
// What the Help entry says after copying the graphics card report.
std::string GraphicsCardCopiedMessage();

}  // namespace vrk::app
