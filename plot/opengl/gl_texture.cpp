/*
 * Turns a 32-bit bitmap into one-channel texels padded to power-of-two sizes, and switches OpenGL
 * between drawing with such a texture and the state found before. Initialize sets the sizes first
 * and then lets the subclass fill the buffer; Enable hands that buffer to OpenGL, and Disable puts
 * back what the upload saved. A font atlas takes the same path: it draws its text into a coverage
 * image, records a rectangle per character and passes the image to Initialize. A list links its
 * textures through a back pointer, so that enabling one first disables the rest.
 */
#include "plot/opengl/gl_texture.h"

#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "plot/opengl/text_raster.h"
#include "plot/pixel_rounding.h"

namespace vrk::plot::opengl {

// Doubles once for each bit of n - 1, so exact powers stay as they are: 5 gives m = 4, three
// shifts and 8; 8 gives m = 7, three shifts and 8; 1 gives no shift and 1.
int NextPowerOfTwo(int n) {
  if (n <= 0) return 0;
  int result = 1;
  for (auto m = static_cast<std::uint32_t>(n - 1); m != 0; m >>= 1) result *= 2;
  return result;
}

void TGLTexture::Initialize(const TBitmapOutput& bitmap) {
  FTextureBuffer.clear();
  FImageWidth = bitmap.Width;
  FImageHeight = bitmap.Height;
  FWidth = NextPowerOfTwo(FImageWidth);
  FHeight = NextPowerOfTwo(FImageHeight);
  // Must come last, because the conversion sizes and indexes the buffer by the four sizes set
  // above.
  ConvertBitmap(bitmap);
}

void TGLTexture::Enable() {
  if (FEnabled) return;
  // Runs while FEnabled is still false, so the list's sweep passes over this texture. It also lets
  // the previous texture restore its state before Upload saves the current one; otherwise that
  // texture's settings would be saved as the state to return to.
  if (TextureList) TextureList->DisableAll();
  FEnabled = true;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // This filter needs a complete mipmap chain, which the luminance form's Upload builds.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  SetTextureParameters();
  Upload();
  glEnable(GL_TEXTURE_2D);
}

void TGLTexture::Disable() {
  if (!FEnabled) return;
  FEnabled = false;
  RestoreState();
  glDisable(GL_TEXTURE_2D);
}

void TGLLuminanceTexture::ConvertBitmap(const TBitmapOutput& bitmap) {
  // Zero fill leaves the padding right of and below the image at no intensity.
  FTextureBuffer.assign(static_cast<std::size_t>(FWidth) * FHeight * 2, 0);
  for (int r = 0; r < FImageHeight; ++r)
    for (int i = 0; i < FImageWidth; ++i) {
      // Rows are FWidth texels apart here but bitmap.Width pixels apart in the source. With an
      // image 5 wide and a texture 8 wide, pixel 2 of row 1 is read at byte 28 and written at byte
      // 20.
      std::uint8_t* texel = &FTextureBuffer[(static_cast<std::size_t>(r) * FWidth + i) * 2];
      texel[0] = bitmap.Pixels[(static_cast<std::size_t>(r) * bitmap.Width + i) * 4];  // blue
      texel[1] = 255;
    }
}

void TGLLuminanceTexture::SetTextureParameters() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_BLEND);
}

void TGLLuminanceTexture::Upload() {
  // The intensity format keeps the luminance byte as the single channel, used for both colour and
  // alpha.
  gluBuild2DMipmaps(GL_TEXTURE_2D, GL_INTENSITY, FWidth, FHeight, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                    FTextureBuffer.data());
  if (OpenGLRuntimeSettings) {
    FBlendingWasEnabled = OpenGLRuntimeSettings->Blend();
    // On this path the blend function is left as the settings object has it; the direct path below
    // sets it itself.
    if (!FBlendingWasEnabled) OpenGLRuntimeSettings->SetBlend(true);
  } else {
    FBlendingWasEnabled = glIsEnabled(GL_BLEND);
    if (!FBlendingWasEnabled) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
  }
  // OpenGL returns two values, front then back, which RestoreState puts back separately.
  glGetIntegerv(GL_POLYGON_MODE, FPolygonModes);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &FPolygonOffsetFactor);
  glGetFloatv(GL_POLYGON_OFFSET_UNITS, &FPolygonOffsetUnits);
  glPolygonOffset(-2.0f, 0.0f);
}

void TGLLuminanceTexture::RestoreState() {
  // Blending is switched off only if Upload switched it on, and by the same route, so the settings
  // object's record stays in step.
  if (!FBlendingWasEnabled) {
    if (OpenGLRuntimeSettings)
      OpenGLRuntimeSettings->SetBlend(false);
    else
      glDisable(GL_BLEND);
  }
  glPolygonMode(GL_FRONT, static_cast<GLenum>(FPolygonModes[0]));
  glPolygonMode(GL_BACK, static_cast<GLenum>(FPolygonModes[1]));
  glPolygonOffset(FPolygonOffsetFactor, FPolygonOffsetUnits);
}

void TGLLuminanceFontTexture::SetTextureParameters() {
  // Clamping keeps glyphs at one edge of the atlas from bleeding in at the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

namespace {

std::vector<std::string> SplitPieces(const std::string& text) {
  // Starts with one piece, so k separators give k + 1 pieces, empty ones included: "a##b" gives
  // "a", "" and "b".
  std::vector<std::string> pieces(1);
  for (char c : text) {
    if (c == '#')
      pieces.emplace_back();
    else
      pieces.back() += c;
  }
  return pieces;
}

}  // namespace

void TGLLuminanceFontTexture::InitializeWithText(const std::string& text, double fontSize, int pixelsPerInch) {
  FCharRectList.clear();
  FText = text;
  TTextRaster raster("Tahoma", fontSize, pixelsPerInch);
  const int h = raster.TextHeight();
  const std::vector<std::string> pieces = SplitPieces(text);
  const int n = static_cast<int>(pieces.size());
  int w = 0;
  for (const std::string& piece : pieces) w += raster.TextWidth(piece);
  TCoverageImage image;
  image.Width = w;
  // Pieces overlap by half a line: three pieces at h = 16 need 16 * 2 = 32 rows, and the last one
  // spans rows 16 to 32.
  image.Height = RoundHalfEven(h * (n / 2.0 + 0.5));
  image.Coverage.assign(static_cast<std::size_t>(image.Width) * image.Height, 0);
  int x = 0;
  for (int k = 0; k < n; ++k) {
    const int top = RoundHalfEven(k * 0.5 * h);
    raster.Draw(image, x, top, pieces[k]);
    const std::vector<char32_t> chars = DecodeUtf8(pieces[k]);
    std::string prefix;
    for (char32_t c : chars) {
      std::string one;
      if (c < 0x80) {
        one = std::string(1, static_cast<char>(c));
      } else {
        // Re-encode: the rectangles are per code unit of the interface's
        // 16-bit strings; the digit atlases never leave the basic plane.
        if (c < 0x800) {
          // Two-byte UTF-8, for example U+00B0 becomes C2 B0.
          one = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        } else {
          // Three-byte UTF-8, for example U+20AC becomes E2 82 AC.
          one = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                 static_cast<char>(0x80 | (c & 0x3F))};
        }
      }
      // Measures the whole prefix instead of adding up single widths, so the rectangle follows the
      // raster's own measure of the text before it.
      const int left = x + raster.TextWidth(prefix);
      FCharRectList.push_back(
          {left, top, left + raster.TextWidth(one), RoundHalfEven((k * 0.5 + 1.0) * h), static_cast<char16_t>(c)});
      prefix += one;
    }
    x += raster.TextWidth(pieces[k]);
  }
  // The atlas size in units of a "W" and of one text line, not in pixels.
  FCharWidth = static_cast<double>(image.Width) / raster.TextWidth("W");
  FCharHeight = static_cast<double>(image.Height) / raster.TextHeight();
  TBitmapOutput bitmap;
  bitmap.Resize(image.Width, image.Height);
  for (std::size_t i = 0; i < image.Coverage.size(); ++i)
    for (int b = 0; b < 3; ++b) bitmap.Pixels[i * 4 + b] = image.Coverage[i];  // white on black
  Initialize(bitmap);
}

// A character that occurs twice has two rectangles; the first one is found.
int TGLLuminanceFontTexture::IndexOfChar(char16_t c) const {
  for (std::size_t i = 0; i < FCharRectList.size(); ++i)
    if (FCharRectList[i].Char == c) return static_cast<int>(i);
  return -1;
}

TCharRect TGLLuminanceFontTexture::CharRect(char16_t c) const {
  const int i = IndexOfChar(c);
  if (i < 0) return {};
  TCharRect r = FCharRectList[i];
  return r;
}

// Characters without a rectangle add nothing. That includes "#", which the split removes, so the
// widths of all pieces are summed.
int TGLLuminanceFontTexture::TextWidth(const std::string& text) const {
  int width = 0;
  for (char32_t c : DecodeUtf8(text)) {
    const int i = IndexOfChar(static_cast<char16_t>(c));
    if (i >= 0) width += FCharRectList[i].Right - FCharRectList[i].Left;
  }
  return width;
}

int TGLLuminanceFontTexture::TextLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '#')) + 1;
}

int TGLLuminanceFontTexture::TextHeight(const std::string& text) const {
  return RoundHalfEven(FImageHeight * (TextLines(text) * 0.5 + 1.0));
}

// The reference stays valid while the list grows, since the vector moves only the owning pointers.
TGLTexture& TGLTextureList::Add(std::unique_ptr<TGLTexture> texture) {
  texture->TextureList = this;
  FItems.push_back(std::move(texture));
  return *FItems.back();
}

void TGLTextureList::DisableAll() {
  for (auto& texture : FItems) texture->Disable();
}

// Destroys the texture held at the index before; an index outside the list throws
// std::out_of_range.
void TGLTextureList::SetItems(int index, std::unique_ptr<TGLTexture> texture) {
  texture->TextureList = this;
  FItems.at(index) = std::move(texture);
}

// Only the text is compared, so an atlas of the same text in another font size matches too.
int TGLTextureList::IndexOfText(const std::string& text) const {
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (const auto* font = dynamic_cast<const TGLLuminanceFontTexture*>(FItems[i].get()); font && font->Text() == text)
      return static_cast<int>(i);
  return -1;
}

}  // namespace vrk::plot::opengl
