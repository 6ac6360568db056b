// The "OpenGL properties" window, and the window output showing the same
// picture as the off-screen output.
#include <gtest/gtest.h>
#include <QApplication>
#include <QImage>
#include <QTableWidget>
#include "test_support/requirements.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "plot/gui/form_opengl_prop.h"
#include "plot/gui/opengl_window_output.h"
#include "plot/tests/quad_test_renderer.h"
#include "runtime/user_registry.h"
#include "test_support/form_placement_check.h"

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

// Run in a child process with an X server (see the test below): the
// widget needs a window system with OpenGL, which the offscreen platform of
// the other widget tests does not give.
TEST(OpenGLWindowOutput, DISABLED_MatchesTheOffScreenImageInChild) {
  ASSERT_TRUE(GetOpenGLSupport().Facts().ContextCreated) << "no EGL context";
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
  int windowPoint[2] = {-1, -1}, offScreenPoint[2] = {-2, -2};
  auto render = [&](opengl::TRenderOutput* output, TOpenGLWindowOutput* window) {
    opengl::TOpenGLRenderer renderer(&colors, nullptr, &settings);
    renderer.SetRendererFactoryMaker(
        [](opengl::TOpenGLRenderer& r) { return std::make_unique<testing::TQuadFactory>(r); });
    renderer.SetPlotData(&data);
    renderer.SetPlotWorld(&camera);
    if (window) {
      window->SetRenderer(&renderer);
      window->resize(80, 60);
      window->show();
      const QImage image = window->grabFramebuffer();
      // Outside a paint event the conversions make the widget's context
      // current themselves, and agree with the off-screen output.
      renderer.WorldToClient(TVrkPointRec{0.5, 0.6, 0}, windowPoint[0], windowPoint[1]);
      window->SetRenderer(nullptr);
      EXPECT_EQ(renderer.OutputObject(), nullptr);
      return image;
    }
    renderer.SetOutputObject(output);
    renderer.Render();
    renderer.WorldToClient(TVrkPointRec{0.5, 0.6, 0}, offScreenPoint[0], offScreenPoint[1]);
    const auto& frame = static_cast<opengl::TBitmapOutput&>(*output);
    return QImage(frame.Pixels.data(), frame.Width, frame.Height, QImage::Format_ARGB32).copy();
  };
  opengl::TBitmapOutput bitmap;
  const QImage offScreen = render(&bitmap, nullptr);
  TOpenGLWindowOutput window;
  const QImage onScreen = render(nullptr, &window);
  onScreen.save("gl_window.png");
  ASSERT_EQ(onScreen.width(), 80);
  ASSERT_EQ(onScreen.height(), 60);
  EXPECT_EQ(windowPoint[0], offScreenPoint[0]);
  EXPECT_EQ(windowPoint[1], offScreenPoint[1]);
  EXPECT_GT(windowPoint[0], 40);
  for (int y = 0; y < 60; y += 5)
    for (int x = 0; x < 80; x += 5)
      EXPECT_EQ(onScreen.pixel(x, y) & 0xFFFFFF, offScreen.pixel(x, y) & 0xFFFFFF) << x << "," << y;
  std::filesystem::remove_all(folder);
}

// Starts a private X server (Xvfb picks a free display and writes its number
// to a pipe) and runs the test above in a child process on it.
TEST(OpenGLWindowOutput, MatchesTheOffScreenImage) {
  if (::access("/usr/bin/Xvfb", X_OK) != 0) VRK_SKIP_UNLESS_CI() << "Xvfb is not installed";
  int displayPipe[2];
  ASSERT_EQ(::pipe(displayPipe), 0);
  const std::string fd = std::to_string(displayPipe[1]);
  const char* serverArgs[] = {"Xvfb",       "-displayfd", fd.c_str(), "-screen", "0",
                              "320x240x24", "-nolisten",  "tcp",      nullptr};
  pid_t server = 0;
  ASSERT_EQ(::posix_spawn(&server, "/usr/bin/Xvfb", nullptr, nullptr, const_cast<char**>(serverArgs), environ), 0);
  ::close(displayPipe[1]);
  std::string display;
  char c;
  while (::read(displayPipe[0], &c, 1) == 1 && c != '\n') display += c;
  ::close(displayPipe[0]);
  const auto stopServer = [&] {
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
  };
  if (display.empty()) {
    stopServer();
    FAIL() << "Xvfb did not start";
  }
  // The X keyboard library reads its names with strndup from buffers that
  // are bounded but not terminated, which AddressSanitizer's strict string
  // checks report; they stay on for everything else.
  std::vector<std::string> environment;
  std::string asanOptions = "ASAN_OPTIONS=";
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0)
      asanOptions = entry + ":";
    else if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0)
      environment.push_back(entry);
  }
  environment.push_back(asanOptions + "strict_string_checks=0");
  environment.push_back("DISPLAY=:" + display);
  environment.push_back("QT_QPA_PLATFORM=xcb");
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const char* childArgs[] = {"opengl_window_child", "--gtest_also_run_disabled_tests",
                             "--gtest_filter=OpenGLWindowOutput.DISABLED_MatchesTheOffScreenImageInChild", nullptr};
  pid_t child = 0;
  const int spawned =
      ::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, const_cast<char**>(childArgs), envp.data());
  int status = -1;
  if (spawned == 0) ::waitpid(child, &status, 0);
  stopServer();
  ASSERT_EQ(spawned, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child test failed (status " << status << ")";
}

// Every window output made is listed until it goes, also when its parent
// takes it along.
TEST(OpenGLWindowOutput, ExistingListsTheOutputsAlive) {
  const std::vector<TOpenGLWindowOutput*> before = TOpenGLWindowOutput::Existing();
  const auto added = [&before] {
    const std::vector<TOpenGLWindowOutput*>& existing = TOpenGLWindowOutput::Existing();
    if (existing.size() < before.size() || !std::equal(before.begin(), before.end(), existing.begin()))
      return std::vector<TOpenGLWindowOutput*>{nullptr};
    return std::vector<TOpenGLWindowOutput*>(existing.begin() + static_cast<std::ptrdiff_t>(before.size()),
                                             existing.end());
  };
  {
    QWidget parent;
    auto* first = new TOpenGLWindowOutput(&parent);
    auto alone = std::make_unique<TOpenGLWindowOutput>();
    auto* third = new TOpenGLWindowOutput(&parent);
    EXPECT_EQ(added(), (std::vector<TOpenGLWindowOutput*>{first, alone.get(), third}));
    alone.reset();
    EXPECT_EQ(added(), (std::vector<TOpenGLWindowOutput*>{first, third}));
    delete first;
    EXPECT_EQ(added(), (std::vector<TOpenGLWindowOutput*>{third}));
  }
  EXPECT_EQ(added(), std::vector<TOpenGLWindowOutput*>{});
}

// The statistics window opens where it was left, with the size it gives
// itself.
TEST(OpenGLPropertiesWindow, OpensWhereItWasLeft) {
  test_support::ExpectReopensWhereLeft(
      "TFormOpenGLProp",
      [] {
        TFormOpenGLProp::FreeInstance();
        TFormOpenGLProp::UpdateDisplayInfo({});
        return static_cast<QWidget*>(TFormOpenGLProp::Instance());
      },
      [](QWidget*) { TFormOpenGLProp::FreeInstance(); }, true);
}

}  // namespace
}  // namespace vrk::plot::gui
