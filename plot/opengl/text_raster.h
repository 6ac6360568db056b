#pragma once
// Text rendered into 8-bit coverage images with FreeType, for labels and
// the digit atlases of the face-number renderers. The interface font
// "Tahoma" (and any font not installed) is drawn with DejaVu Sans, the
// font every installation of the program has.
//
// A TTextRaster is cheap to keep; not thread-safe.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vrk::plot::opengl {

// One byte of coverage per pixel, top row first.
struct TCoverageImage {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Coverage;
  std::uint8_t At(int x, int y) const { return Coverage[static_cast<std::size_t>(y) * Width + x]; }
};

class TTextRaster {
 public:
  // "fontName" at "pointSize" points for a screen of "pixelsPerInch". An
  // unknown font falls back to DejaVu Sans; raises EPlotError when no font
  // file can be opened at all.
  TTextRaster(const std::string& fontName, double pointSize, int pixelsPerInch = 96, bool bold = false);
  ~TTextRaster();
  TTextRaster(const TTextRaster&) = delete;
  TTextRaster& operator=(const TTextRaster&) = delete;

  // Pixels from the start of the first character to past the last (sum of
  // the advances, UTF-8 text).
  int TextWidth(const std::string& text) const;
  // The line height in pixels, the same for every text.
  int TextHeight() const { return FLineHeight; }
  int Ascent() const { return FAscent; }
  // Draws "text" with its line's top-left corner at (x, y), adding to the
  // coverage already there (clipped to the image).
  void Draw(TCoverageImage& image, int x, int y, const std::string& text) const;
  // The font file in use.
  const std::string& FontFile() const { return FFontFile; }

 private:
  struct TFace;
  std::unique_ptr<TFace> FFace;
  std::string FFontFile;
  int FLineHeight = 0;
  int FAscent = 0;
};

// Code points of a UTF-8 text (malformed bytes are taken one by one).
std::vector<char32_t> DecodeUtf8(const std::string& text);

}  // namespace vrk::plot::opengl
