#pragma once
// Writing a picture of a plot view to a file for the command language: the
// print record a scripted export draws with, and the file written only once
// the picture exists, so that a failed drawing never destroys an earlier
// image under the same name.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "visualization/print_record.h"

namespace vrk::views {

// The largest side of a picture the off-screen target draws.
inline constexpr int kMaxExportImageSide = 16384;

// The scripted switches of a plot that an exported picture uses.
struct TImageExportSwitches {
  bool DrawFrame = true;
  bool DrawProjectDirectory = false;
  bool DrawTitle = true;
  bool DrawLegend = true;
  bool DrawRulers = false;
  bool DrawLogo = false;
  std::string ProjectDescription;
};

// The print record of an export "height" pixels high: fonts at height / 8
// pixels per inch, rounded up (100 at 800 pixels, 101 at 801).
visualization::TPrintRecord ExportPrintRecord(const TImageExportSwitches& switches, int height);

// Draws the picture; nothing when it cannot be drawn. Raising is a failure
// too.
using TImageRenderer = std::function<std::optional<std::string>(int width, int height)>;

// False, with "file" untouched, when a side is below 1 or above
// kMaxExportImageSide, when drawing fails, or when the picture cannot be
// written beside "file" (a missing folder) or put in its place. The
// picture goes to a temporary file in the same folder first and then
// replaces "file" in one rename.
bool ExportImageFile(const std::filesystem::path& file, int width, int height, const TImageRenderer& render);

}  // namespace vrk::views
