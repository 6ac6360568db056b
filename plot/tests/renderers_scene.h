#pragma once
// A scene renderer (3D or 2D) that takes its primitive renderers from the
// renderer factories and draws off-screen (EGL, no display) into a small
// bitmap, for the tests of the renderer families: frames are written as
// PNG into the build folder and read back with libpng.

#include <gtest/gtest.h>
#include "test_support/requirements.h"

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "plot/opengl/opengl_renderer_2d.h"
#include "plot/renderers/renderer_factory.h"
#include "plot/tests/png_file.h"
#include "runtime/user_registry.h"

namespace vrk::plot::testing {

inline constexpr TColorValue kSceneBackground = 100 | (150 << 8) | (200 << 16);

template <class TSceneRenderer = opengl::TOpenGLRenderer, class TCamera = TPlotWorldGimbleLockZTop>
class TRendererScene {
 public:
  // False (with a skip outside CI) when no context can be made.
  bool SetUp(const std::string& tag, int width = 80, int height = 60) {
    if (!GetOpenGLSupport().Facts().ContextCreated) return false;
    Folder = std::filesystem::temp_directory_path() / ("vrk_rnd_" + tag + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder);
    Registry = std::make_unique<runtime::TUserRegistry>(Folder / "registry.json");
    Colors = std::make_unique<TColorManager>(*Registry);
    Colors->SetColor(0, kSceneBackground);
    Settings = std::make_unique<TOpenGLRenderSettings>(GetOpenGLSupport(), *Registry);
    Settings->SetAAMode(TAAModes::aaNone);
    Camera.SetDrawingWidth(width);
    Camera.SetDrawingHeight(height);
    SetBox({-1, -1, -1}, {1, 1, 1});
    // Symbol sizes follow the mesh's diagonal.
    Camera.SetMeshDiag(3.4641);
    Renderer = std::make_unique<TSceneRenderer>(Colors.get(), nullptr, Settings.get());
    renderers::UseRendererFactories(*Renderer);
    Renderer->SetPlotData(&Data);
    Renderer->SetPlotWorld(&Camera);
    Renderer->SetPlotOutputSettings(&Output);
    Renderer->SetOutputObject(&Frame);
    return true;
  }
  ~TRendererScene() {
    Renderer.reset();
    if (!Folder.empty()) std::filesystem::remove_all(Folder);
  }
  void SetBox(TVrkPointRec lo, TVrkPointRec hi) {
    TBox box;
    box.ExpandToContain(lo);
    box.ExpandToContain(hi);
    Camera.SetBoundingBox(box);
  }
  // Level as the render settings keep it (with their fall-backs). Frees
  // every renderer and every record: the caller adds its records anew.
  void SetLevel(int level) {
    Settings->SetHardwareMode(level);
    Renderer->Prepare(VisChange(vcmAllChanged));
  }
  // Renders, writes "<name>.png" into the scene's folder and reads it back.
  TRgbImage RenderToPng(const std::string& name) {
    Renderer->Render();
    const std::string path = (Folder / (name + ".png")).string();
    EXPECT_TRUE(WritePng(path, Frame));
    TRgbImage image;
    EXPECT_TRUE(ReadPng(path, image));
    return image;
  }

  std::filesystem::path Folder;
  std::unique_ptr<runtime::TUserRegistry> Registry;
  std::unique_ptr<TColorManager> Colors;
  std::unique_ptr<TOpenGLRenderSettings> Settings;
  TPlotOutputSettings Output;
  TPlotData Data;
  TCamera Camera;
  opengl::TBitmapOutput Frame;
  std::unique_ptr<TSceneRenderer> Renderer;
};

}  // namespace vrk::plot::testing
