/*
 * Turns UTF-8 text into 8-bit coverage with FreeType. Construction opens one font file and sets
 * the size, from which the line metrics follow; measuring and drawing then decode the text into
 * code points and load one glyph after another from that face. Each load overwrites the face's
 * single glyph slot, which both methods share although they are const. Advances add up in 1/64
 * pixel and are rounded only where whole pixels are needed.
 */
#include "plot/opengl/text_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>

#include "plot/plot_errors.h"

namespace vrk::plot::opengl {

namespace {

const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
};
const char* const kBoldFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/TTF/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans-Bold.ttf",
};

}  // namespace

struct TTextRaster::TFace {
  FT_Library Library = nullptr;
  FT_Face Face = nullptr;
  // The face goes first because it belongs to the library, whose release would free it too. The
  // null checks cover a constructor that threw halfway.
  ~TFace() {
    if (Face) FT_Done_Face(Face);
    if (Library) FT_Done_FreeType(Library);
  }
};

std::vector<char32_t> DecodeUtf8(const std::string& text) {
  std::vector<char32_t> result;
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // A sequence cut off by the end of the text is read as a single byte, which keeps text[i + k]
    // below inside the string.
    if (i + extra >= text.size() + (extra ? 0 : 1)) extra = 0;
    // The mask keeps the lead byte's payload bits: C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
    char32_t code = extra ? c & (0x3F >> extra) : c;
    for (int k = 1; k <= extra; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    result.push_back(code);
    i += 1 + extra;
  }
  return result;
}

TTextRaster::TTextRaster(const std::string& fontName, double pointSize, int pixelsPerInch, bool bold)
    : FFace(std::make_unique<TFace>()) {
  if (FT_Init_FreeType(&FFace->Library) != 0) throw EPlotError("Text: FreeType cannot start");
  // Every font name is drawn with DejaVu Sans: the one font the program can
  // count on.
  (void)fontName;
  for (const char* file : bold ? kBoldFontFiles : kFontFiles)
    if (std::filesystem::exists(file) && FT_New_Face(FFace->Library, file, 0, &FFace->Face) == 0) {
      FFontFile = file;
      break;
    }
  if (!FFace->Face) throw EPlotError("Text: no DejaVu Sans font file found");
  // FreeType takes the size in 1/64 point: 9 points become 576, which is 12 pixels at 96 per inch.
  FT_Set_Char_Size(FFace->Face, 0, static_cast<FT_F26Dot6>(pointSize * 64), pixelsPerInch, pixelsPerInch);
  const FT_Size_Metrics& m = FFace->Face->size->metrics;
  FAscent = static_cast<int>((m.ascender + 63) >> 6);
  FLineHeight = FAscent + static_cast<int>((-m.descender + 63) >> 6);
}

TTextRaster::~TTextRaster() = default;

int TTextRaster::TextWidth(const std::string& text) const {
  long width = 0;
  for (char32_t c : DecodeUtf8(text)) {
    // A character that fails to load adds no width here and no advance in Draw, so the two agree.
    if (FT_Load_Char(FFace->Face, c, FT_LOAD_DEFAULT) != 0) continue;
    width += FFace->Face->glyph->advance.x;
  }
  return static_cast<int>((width + 32) >> 6);
}

void TTextRaster::Draw(TCoverageImage& image, int x, int y, const std::string& text) const {
  long pen = static_cast<long>(x) << 6;
  for (char32_t c : DecodeUtf8(text)) {
    if (FT_Load_Char(FFace->Face, c, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot g = FFace->Face->glyph;
    const int left = static_cast<int>((pen + 32) >> 6) + g->bitmap_left;
    const int top = y + FAscent - g->bitmap_top;
    for (unsigned row = 0; row < g->bitmap.rows; ++row)
      for (unsigned col = 0; col < g->bitmap.width; ++col) {
        const int px = left + static_cast<int>(col), py = top + static_cast<int>(row);
        if (px < 0 || py < 0 || px >= image.Width || py >= image.Height) continue;
        std::uint8_t& cell = image.Coverage[static_cast<std::size_t>(py) * image.Width + px];
        // Overlapping glyphs add up and stop at 255: 200 + 100 stores 255 instead of wrapping to
        // 44.
        cell = static_cast<std::uint8_t>(
            std::min(255, cell + g->bitmap.buffer[row * static_cast<unsigned>(g->bitmap.pitch) + col]));
      }
    pen += g->advance.x;
  }
}

}  // namespace vrk::plot::opengl
