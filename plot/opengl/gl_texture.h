#pragma once
// Textures of the face-number renderers: a texture made from a 32-bit
// image, padded to power-of-two sizes and handed to OpenGL with a full
// mipmap chain at every Enable (TGLTexture); the luminance form that keeps
// one intensity per texel and takes care of blending and polygon state
// while enabled (TGLLuminanceTexture); a font atlas of a short text with
// the pixel rectangle of each character (TGLLuminanceFontTexture); and
// lists in which enabling one texture disables the others.
//
// Enable, Disable and the drawing between them need the OpenGL context
// current; the texels go into whichever texture object is bound.

#include <GL/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plot/opengl/opengl_runtime_settings.h"
#include "plot/opengl/render_output.h"

namespace vrk::plot::opengl {

class TGLTextureList;

// The smallest power of two not below n (n >= 1); 0 for n <= 0.
int NextPowerOfTwo(int n);

class TGLTexture {
 public:
  TGLTexture() = default;
  virtual ~TGLTexture() = default;
  TGLTexture(const TGLTexture&) = delete;
  TGLTexture& operator=(const TGLTexture&) = delete;

  // Converts "bitmap" (32 bits per pixel) into texels.
  void Initialize(const TBitmapOutput& bitmap);
  // Disables the other textures of its list, sets the filters, hands the
  // texels over and switches 2D texturing on. Nothing when enabled.
  void Enable();
  // Restores the state Enable changed; nothing when not enabled.
  void Disable();

  bool Transparent = false;
  TGLTextureList* TextureList = nullptr;
  // Optional switch cache for blending; not owned.
  TOpenGLRuntimeSettings* OpenGLRuntimeSettings = nullptr;
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int ImageWidth() const { return FImageWidth; }
  int ImageHeight() const { return FImageHeight; }
  bool Enabled() const { return FEnabled; }
  const std::vector<std::uint8_t>& TextureBuffer() const { return FTextureBuffer; }

 protected:
  virtual void Upload() = 0;
  virtual void RestoreState() = 0;
  virtual void SetTextureParameters() = 0;
  virtual void ConvertBitmap(const TBitmapOutput& bitmap) = 0;

  std::vector<std::uint8_t> FTextureBuffer;
  int FWidth = 0, FHeight = 0;
  int FImageWidth = 0, FImageHeight = 0;
  bool FEnabled = false;
};

// Two bytes per texel (luminance = the pixel's blue byte, alpha 255),
// loaded as an intensity texture. While enabled: blending on, both faces
// filled, polygon offset (-2, 0).
class TGLLuminanceTexture : public TGLTexture {
 protected:
  void Upload() override;
  void RestoreState() override;
  void SetTextureParameters() override;
  void ConvertBitmap(const TBitmapOutput& bitmap) override;

 private:
  bool FBlendingWasEnabled = false;
  GLint FPolygonModes[2] = {GL_FILL, GL_FILL};
  GLfloat FPolygonOffsetFactor = 0, FPolygonOffsetUnits = 0;
};

// A character's rectangle in an atlas: pixels from the top-left corner,
// right and bottom exclusive.
struct TCharRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  char16_t Char = 0;
};

// An atlas of a text drawn in the interface font (DejaVu Sans for
// "Tahoma"); "#" splits the text into pieces set half a line lower each.
// Drawn texts take the current colour with the intensity as alpha.
class TGLLuminanceFontTexture : public TGLLuminanceTexture {
 public:
  // "pixelsPerInch" as the render settings' font resolution.
  void InitializeWithText(const std::string& text, double fontSize, int pixelsPerInch = 96);
  // The first rectangle of the character; all zero when absent.
  TCharRect CharRect(char16_t c) const;
  int TextWidth(const std::string& text) const;
  static int TextLines(const std::string& text);
  int TextHeight(const std::string& text) const;
  const std::string& Text() const { return FText; }
  double CharWidth() const { return FCharWidth; }
  double CharHeight() const { return FCharHeight; }
  const std::vector<TCharRect>& CharRectList() const { return FCharRectList; }
  int IndexOfChar(char16_t c) const;

 protected:
  void SetTextureParameters() override;

 private:
  std::string FText;
  double FCharWidth = 0;
  double FCharHeight = 0;
  std::vector<TCharRect> FCharRectList;
};

// Textures of which at most one is enabled; owns them.
class TGLTextureList {
 public:
  // Takes the texture over, sets its list; returns it.
  TGLTexture& Add(std::unique_ptr<TGLTexture> texture);
  void DisableAll();
  int Count() const { return static_cast<int>(FItems.size()); }
  TGLTexture& Items(int index) const { return *FItems.at(index); }
  void SetItems(int index, std::unique_ptr<TGLTexture> texture);
  // The first font texture made from exactly "text"; -1 when none.
  int IndexOfText(const std::string& text) const;

 private:
  std::vector<std::unique_ptr<TGLTexture>> FItems;
};

}  // namespace vrk::plot::opengl
