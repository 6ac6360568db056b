// The "OpenGL properties" window, and the window output showing the same
// picture as the off-screen output.
#include <QApplication>
#include <QImage>
#include <QTableWidget>
#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <filesystem>

#include <unistd.h>

#include "plot/gui/form_opengl_prop.h"
#include "plot/gui/opengl_window_output.h"
#include "plot/tests/quad_test_renderer.h"
#include "runtime/user_registry.h"

namespace vrk::plot::gui {
namespace {

TEST(FormOpenGLProp, ShowAndUpdate) {
  TFormOpenGLProp::FreeInstance();
  TFormOpenGLProp::ShowDisplayInfo();
  ASSERT_NE(TFormOpenGLProp::Instance(), nullptr);
  EXPECT_EQ(TFormOpenGLProp::Instance()->windowTitle(), "OpenGL properties");
  EXPECT_EQ(TFormOpenGLProp::Instance()->ValueListEditor()->rowCount(), 0);
  TOpenGLDisplayInfo info;
  info.HasMemoryInfo = true;
  TFormOpenGLProp::UpdateDisplayInfo(info);
  QTableWidget* table = TFormOpenGLProp::Instance()->ValueListEditor();
  EXPECT_EQ(table->rowCount(), 14);
  EXPECT_EQ(table->item(1, 0)->text(), "Memory");
  info.HasMemoryInfo = false;
  info.SelectVBOCount = 2;
  TFormOpenGLProp::UpdateDisplayInfo(info);
  EXPECT_EQ(table->rowCount(), 13);
  EXPECT_EQ(table->item(6, 1)->text(), "2 0/2");
  TFormOpenGLProp::FreeInstance();
}

TEST(OpenGLWindowOutput, MatchesTheOffScreenImage) {
  if (!GetOpenGLSupport().Facts().ContextCreated) VRK_SKIP_UNLESS_CI() << "no EGL context";
  const auto folder = std::filesystem::temp_directory_path() / ("vrk_win_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  runtime::TUserRegistry registry(folder / "registry.json");
  TColorManager colors(registry);
  colors.SetColor(0, 100 | (150 << 8) | (200 << 16));
  TOpenGLRenderSettings settings(GetOpenGLSupport(), registry);
  settings.SetAAMode(TAAModes::aaNone);
  TPlotData data;
  data.Append(std::make_unique<testing::TTestQuad>(
                  std::array<TVrkPointRec, 4>{TVrkPointRec{-1, 0.2, 0}, {1, 0.2, 0}, {1, 1, 0}, {-1, 1, 0}}, 0x0000FF),
              layerMain);
  TPlotWorldGimbleLockZTop camera;
  TBox box;
  box.ExpandToContain(TVrkPointRec{-1, -1, -1});
  box.ExpandToContain(TVrkPointRec{1, 1, 1});
  camera.SetBoundingBox(box);
  camera.TopView();
  camera.SetDrawingWidth(80);
  camera.SetDrawingHeight(60);
  auto render = [&](opengl::TRenderOutput* output, TOpenGLWindowOutput* window) {
    opengl::TOpenGLRenderer renderer(&colors, nullptr, &settings);
    renderer.SetRendererFactoryMaker(
        [](opengl::TOpenGLRenderer& r) { return std::make_unique<testing::TQuadFactory>(r); });
    renderer.SetPlotData(&data);
    renderer.SetPlotWorld(&camera);
    if (window) {
      window->SetRenderer(&renderer);
      window->resize(80, 60);
      const QImage image = window->grab().toImage();
      window->SetRenderer(nullptr);
      return image;
    }
    renderer.SetOutputObject(output);
    renderer.Render();
    const auto& frame = static_cast<opengl::TBitmapOutput&>(*output);
    return QImage(frame.Pixels.data(), frame.Width, frame.Height, QImage::Format_ARGB32).copy();
  };
  opengl::TBitmapOutput bitmap;
  const QImage offScreen = render(&bitmap, nullptr);
  TOpenGLWindowOutput window;
  const QImage onScreen = render(nullptr, &window);
  onScreen.save("gl_window.png");
  ASSERT_EQ(onScreen.width(), 80);
  for (int y = 0; y < 60; y += 5)
    for (int x = 0; x < 80; x += 5)
      EXPECT_EQ(onScreen.pixel(x, y) & 0xFFFFFF, offScreen.pixel(x, y) & 0xFFFFFF) << x << "," << y;
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vrk::plot::gui
