#pragma once
// What the user chose for a picture of a view (print dialog, image export,
// report chapter): which parts to draw, the resolution fonts are drawn at
// and the project description printed in the frame; and where the main
// window's print and copy commands send the picture.

#include <cstdint>
#include <string>

namespace vrk::visualization {

struct TPrintRecord {
  bool PrintFrame = false;
  bool PrintProjectDirectory = false;
  bool PrintTitle = false;
  bool PrintLegend = false;
  bool PrintRulers = false;
  bool PrintCompanyLogo = false;
  // Pixels per inch of fonts, and the resolution of an image target.
  std::int32_t FontScaling = 96;
  std::string ProjectDescription;
};

enum class TCopyDestination : std::uint8_t { cdPrinter, cdWMFFile, cdEMFFile, cdClipBoard, cdExport };

// Pictures for the clipboard, PNG export and report chapters.
inline constexpr int kViewImageWidth = 1800;
inline constexpr int kViewImageHeight = 1250;

}  // namespace vrk::visualization
