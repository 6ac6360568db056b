// Textures, the digit atlas and text labels (DejaVu Sans stands in for
// "Tahoma"; sizes are measured from it).
#include <GL/gl.h>
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <cmath>
#include <filesystem>

#include <unistd.h>

#include "plot/opengl/gl_texture.h"
#include "plot/opengl/text_raster.h"
#include "plot/tests/png_file.h"
#include "plot/tests/quad_test_renderer.h"
#include "runtime/user_registry.h"

namespace vrk::plot::opengl {
namespace {

TEST(GLTexture, NextPowerOfTwo) {
  const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 4}, {5, 8}, {1024, 1024}, {1025, 2048}, {0, 0}, {-3, 0}};
  for (const auto& [n, expected] : cases) EXPECT_EQ(NextPowerOfTwo(n), expected) << n;
}

TEST(GLTexture, DigitAtlas) {
  TGLLuminanceFontTexture atlas;
  atlas.InitializeWithText("0123456789", 12);
  // Expected sizes come from a separate raster with the same font and size, so the test holds for
  // whatever font the system supplies.
  const TTextRaster raster("Tahoma", 12);
  const int h = raster.TextHeight();
  ASSERT_EQ(atlas.CharRectList().size(), 10u);
  // The rectangles must abut without gaps or padding: each one starts at its neighbour's right
  // edge, and after the loop the last right edge equals the image width.
  int previousRight = 0;
  for (int i = 0; i < 10; ++i) {
    const TCharRect& r = atlas.CharRectList()[i];
    EXPECT_EQ(r.Char, u'0' + i);
    EXPECT_EQ(r.Top, 0);
    EXPECT_EQ(r.Bottom, h);
    EXPECT_EQ(r.Left, previousRight);
    EXPECT_EQ(r.Right - r.Left, raster.TextWidth(std::string(1, static_cast<char>('0' + i))));
    previousRight = r.Right;
  }
  EXPECT_EQ(previousRight, atlas.ImageWidth());
  EXPECT_EQ(atlas.ImageHeight(), h);
  EXPECT_DOUBLE_EQ(atlas.CharHeight(), 1.0);
  EXPECT_DOUBLE_EQ(atlas.CharWidth(), static_cast<double>(atlas.ImageWidth()) / raster.TextWidth("W"));
  EXPECT_EQ(atlas.Width(), NextPowerOfTwo(atlas.ImageWidth()));
  // A character the atlas lacks yields an all-zero rectangle and adds no width, which is why "-12"
  // measures the same as "12".
  const TCharRect minus = atlas.CharRect(u'-');
  EXPECT_EQ(minus.Left + minus.Top + minus.Right + minus.Bottom, 0);
  EXPECT_EQ(atlas.TextWidth("-12"), atlas.TextWidth("12"));
  EXPECT_EQ(TGLLuminanceFontTexture::TextLines("12#34"), 2);
  EXPECT_EQ(TGLLuminanceFontTexture::TextLines(""), 1);
  // One line takes 1.5 image heights, and nearbyint rounds halves to the even number in the
  // default mode: a height of 15 gives 22.5 and so 22.
  EXPECT_EQ(atlas.TextHeight("7"), static_cast<int>(std::nearbyint(1.5 * atlas.ImageHeight())));
  // Texels: luminance from the image, alpha 255, zero beyond the image.
  const auto& texels = atlas.TextureBuffer();
  // Two bytes per texel, luminance then alpha, over the whole padded texture. Rows are therefore
  // Width() texels apart, not ImageWidth().
  ASSERT_EQ(texels.size(), static_cast<std::size_t>(atlas.Width()) * atlas.Height() * 2);
  int covered = 0;
  for (int y = 0; y < atlas.ImageHeight(); ++y)
    for (int x = 0; x < atlas.ImageWidth(); ++x) {
      EXPECT_EQ(texels[(y * atlas.Width() + x) * 2 + 1], 255);
      covered += texels[(y * atlas.Width() + x) * 2] > 0;
    }
  // A blank image would pass the alpha checks, so some lit texels are required as well.
  EXPECT_GT(covered, 50);
  // Padding on the right exists only if the image width is not itself a power of two. An image 80
  // wide in a texture 128 wide has its first padding texel at 80, with the alpha in byte 161.
  if (atlas.Width() > atlas.ImageWidth()) {
    EXPECT_EQ(texels[atlas.ImageWidth() * 2 + 1], 0);
  }
}

TEST(GLTexture, StaircaseOfPieces) {
  TGLLuminanceFontTexture atlas;
  atlas.InitializeWithText("12#34", 10);
  const int h = TTextRaster("Tahoma", 10).TextHeight();
  // The "#" ends a piece and gets no rectangle, so index 2 is the "3". With a line height of 15
  // the second piece starts at row 8 (7.5 rounded to even) and the image is 22 high.
  ASSERT_EQ(atlas.CharRectList().size(), 4u);
  const auto& r = atlas.CharRectList();
  EXPECT_EQ(r[2].Left, r[1].Right);
  EXPECT_EQ(r[2].Top, static_cast<int>(std::nearbyint(0.5 * h)));
  EXPECT_EQ(r[3].Top, r[2].Top);
  EXPECT_EQ(atlas.ImageHeight(), static_cast<int>(std::nearbyint(1.5 * h)));
}

class GLTextureState : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // The context must be current before the test bodies make GL calls. A skip here leaves the
    // body unrun, but TearDown still runs, hence its null test.
    context = TEglContext::Create(error);
    if (!context || !context->MakeCurrent()) VRK_SKIP_UNLESS_CI() << error;
  }
  void TearDown() override {
    if (context) context->Release();
  }
  std::unique_ptr<TEglContext> context;
};

TEST_F(GLTextureState, EnableRestoresBlendingAndListDisablesOthers) {
  TGLTextureList list;
  auto& a = static_cast<TGLLuminanceFontTexture&>(list.Add(std::make_unique<TGLLuminanceFontTexture>()));
  auto& b = static_cast<TGLLuminanceFontTexture&>(list.Add(std::make_unique<TGLLuminanceFontTexture>()));
  a.InitializeWithText("0123456789", 8);
  b.InitializeWithText("12#34", 8);
  EXPECT_EQ(list.IndexOfText("12#34"), 1);
  EXPECT_EQ(list.IndexOfText("12"), -1);
  // Blending starts off and must be off again after b.Disable(). Were a still on when b saved the
  // state, b would restore the blending that a had switched on.
  glDisable(GL_BLEND);
  a.Enable();
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
  a.Enable();  // no change
  b.Enable();
  EXPECT_FALSE(a.Enabled());
  EXPECT_TRUE(b.Enabled());
  b.Disable();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  b.Disable();
  // The opposite start: blending that was on must survive, so Disable() cannot simply switch it
  // off.
  glEnable(GL_BLEND);
  a.Enable();
  a.Disable();
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  // GL keeps an error flag until it is read, so this one call covers the GL calls above it.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// ---- labels ----

class GLLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!GetOpenGLSupport().Facts().ContextCreated) VRK_SKIP_UNLESS_CI() << "no EGL context";
    folder = std::filesystem::temp_directory_path() / ("vrk_lbl_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    registry = std::make_unique<runtime::TUserRegistry>(folder / "registry.json");
    colors = std::make_unique<TColorManager>(*registry);
    settings = std::make_unique<TOpenGLRenderSettings>(GetOpenGLSupport(), *registry);
    camera.SetDrawingWidth(120);
    camera.SetDrawingHeight(80);
    renderer = std::make_unique<TOpenGLRenderer>(colors.get(), nullptr, settings.get());
    renderer->SetPlotWorld(&camera);
    renderer->SetOutputObject(&frame);
    renderer->Render();
  }
  void TearDown() override {
    // The renderer was given the addresses of other members, such as camera and frame, so it goes
    // first.
    renderer.reset();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder;
  std::unique_ptr<runtime::TUserRegistry> registry;
  std::unique_ptr<TColorManager> colors;
  std::unique_ptr<TOpenGLRenderSettings> settings;
  TPlotWorldGimbleLockZTop camera;
  TBitmapOutput frame;
  std::unique_ptr<TOpenGLRenderer> renderer;
};

TEST_F(GLLabels, LabelImageSizesAndColours) {
  testing::TQuadTestRenderer base(*renderer);
  const TTextRaster raster("Tahoma", 9);
  const int tw = raster.TextWidth("Node 12"), th = raster.TextHeight();
  const auto clear = base.MakeLabelImage("Node 12", "Tahoma", 9, false, 0x000000, 0xFFFFFF, true, true);
  // Integer division makes the width a multiple of four greater than tw + 2: tw = 40 gives 42 / 4
  // = 10 and so 44.
  EXPECT_EQ(clear.Width, 4 * ((tw + 2) / 4 + 1));
  EXPECT_EQ(clear.Height, th + 2);
  int alpha = 0;
  for (std::size_t i = 3; i < clear.Rgba.size(); i += 4) alpha += clear.Rgba[i] > 0;
  EXPECT_GT(alpha, 20);  // black text still shows through its alpha
  // Colours carry red in the low byte, so 0x0000FF becomes the bytes 255, 0, 0. Red is 255 in the
  // text and in the white background alike; green tells them apart.
  const auto opaque = base.MakeLabelImage("Node 12", "Tahoma", 9, false, 0x0000FF, 0xFFFFFF, false, false);
  EXPECT_EQ(opaque.Width, 4 * ((tw + 5) / 4 + 1));
  EXPECT_EQ(opaque.Height, th + 4);
  for (std::size_t i = 0; i < opaque.Rgba.size(); i += 4) {
    EXPECT_EQ(opaque.Rgba[i + 3], 255);
    // Unsmoothed: only text colour or background.
    const bool text = opaque.Rgba[i] == 255 && opaque.Rgba[i + 1] == 0;
    const bool back = opaque.Rgba[i] == 255 && opaque.Rgba[i + 1] == 255;
    EXPECT_TRUE(text || back);
  }
  EXPECT_EQ(opaque.Rgba[1], 0);  // the frame's corner has the text colour
}

TEST_F(GLLabels, DrawnAtTheProjectedPosition) {
  testing::TQuadTestRenderer base(*renderer);
  std::string error;
  auto context = TEglContext::Create(error);
  ASSERT_TRUE(context && context->MakeCurrent());
  TFBORenderingHelper buffers(GetOpenGLSupport());
  buffers.DrawingWidth = 120;
  buffers.DrawingHeight = 80;
  ASSERT_TRUE(buffers.NormalSetup(TAAModes::aaNone));
  glViewport(0, 0, 120, 80);
  glClearColor(1, 1, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, 120, 0, 80, -1, 1);  // one world unit per pixel
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  const auto image = base.MakeLabelImage("42", "Tahoma", 12, false, 0x0000FF, 0xFFFFFF, false, false);
  base.DrawLabelTextAt({60, 40, 0}, "42", TAlignment::taCenter, TVerticalAlignment::taVerticalCenter, 0, "Tahoma", 12,
                       false, 0x0000FF, 0xFFFFFF, false, false);
  TBitmapOutput read;
  buffers.NormalCopytoBitmap(read);
  ASSERT_TRUE(testing::WritePng("gl_label.png", read));
  // Red (frame and digits) exactly within the centred box.
  const int x0 = 60 - static_cast<int>(std::nearbyint(image.Width / 2.0));
  // An odd height shows the rounding: 19 / 2 = 9.5 goes to 10, so the label covers rows 30 to 48.
  const int y0 = 40 - static_cast<int>(std::nearbyint(image.Height / 2.0));  // window rows, from the bottom
  // The start values lie outside the image, so finding no red pixel at all fails the checks below.
  int minX = 999, maxX = -1, minRow = 999, maxRow = -1;
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) {
      std::uint8_t r, g, b;
      read.Rgb(x, y, r, g, b);
      if (r == 255 && g == 0 && b == 0) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        // Bitmap rows count from the top and window rows from the bottom, so y = 0 is row 79.
        minRow = std::min(minRow, 79 - y);
        maxRow = std::max(maxRow, 79 - y);
      }
    }
  EXPECT_EQ(minX, x0);
  EXPECT_EQ(maxX, x0 + image.Width - 1);
  EXPECT_EQ(minRow, y0);
  EXPECT_EQ(maxRow, y0 + image.Height - 1);
  buffers.NormalCleanup();
  context->Release();
}

}  // namespace
}  // namespace vrk::plot::opengl
