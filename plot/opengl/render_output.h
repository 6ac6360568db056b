#pragma once
// The outputs an OpenGL scene renderer draws into. Off-screen outputs hold
// their pixels here; the window output lives in plot/gui/.

#include <cstdint>
#include <string>
#include <vector>

namespace vrk::plot::opengl {

class TRenderOutput {
 public:
  virtual ~TRenderOutput() = default;
  // The class name used in error messages.
  virtual std::string ClassName() const = 0;
};

// A 32-bit image, top row first; each pixel as the bytes B, G, R, A (the
// layout of QImage::Format_ARGB32 on little-endian machines). The renderer
// sizes it to the camera's drawing size on every frame.
class TBitmapOutput : public TRenderOutput {
 public:
  std::string ClassName() const override { return "TBitmap"; }
  int Width = 0;
  int Height = 0;
  std::vector<std::uint8_t> Pixels;

  void Resize(int width, int height) {
    Width = width;
    Height = height;
    Pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
  }
  // The red, green and blue bytes of a pixel (x right, y down).
  void Rgb(int x, int y, std::uint8_t& r, std::uint8_t& g, std::uint8_t& b) const {
    const std::uint8_t* p = &Pixels[(static_cast<std::size_t>(y) * Width + x) * 4];
    b = p[0];
    g = p[1];
    r = p[2];
  }
};

// A window the renderer draws into with the window's own OpenGL context
// (the Qt window output in plot/gui/). The renderer makes that context
// current around each operation and draws into FrameBuffer().
class TWindowOutput : public TRenderOutput {
 public:
  std::string ClassName() const override { return "TWinControl"; }
  virtual bool MakeCurrent() = 0;
  virtual void DoneCurrent() = 0;
  // The frame buffer object of the window (0 for the default one).
  virtual unsigned FrameBuffer() const = 0;
};

}  // namespace vrk::plot::opengl
