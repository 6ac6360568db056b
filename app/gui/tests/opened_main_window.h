#pragma once
// The main window with a reference project opened as the command line
// names it (and as the input program would start us: no start page), for
// the tests that drive the real window: its views, frames and pictures.

#include <gtest/gtest.h>
#include <QImage>
#include <QMdiArea>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/tests/program_preparation.h"
#include "app/gui/tests/window_pictures.h"
#include "app/start_handler.h"
#include "app/tests/opened_project_support.h"
#include "files/project/project_dir.h"
#include "materials/client/output_material_client.h"
#include "plot/gui/opengl_window_output.h"
#include "runtime/user_registry.h"
#include "test_support/private_xserver.h"
#include "views/gui/frm_visualization.h"
#include "visualization/visualization_data.h"

namespace vrk::app::gui_testing {

class TOpenedMainWindow {
 public:
  TOpenedMainWindow(files::TProductType product, const std::string& folder, const std::string& projectFile)
      : Footing(folder, projectFile) {
    runtime::TUserRegistry::SetDefaultFile(FSettings.Path() / "registry.json");
    PrepareTestProgram(product);
    materials::CreateOutputMaterialClient(true, false);
    StartValues().CalledFromInput = true;
    Window = std::make_unique<TQovOutMainForm>();
    // Smaller than the program's first size (1024 x 720), large enough for
    // every bar and button: the software driver's work for each frame the
    // tests draw and grab grows with the pixels.
    Window->resize(880, 620);
    Window->ScriptingServerActive = [] { return true; };
    Window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }
  ~TOpenedMainWindow() {
    test_support::NoteChildTeardown();
    Window.reset();
  }

  // Opens a project file through the open roads' status check; no events
  // are processed after the opening.
  bool Open(const std::string& projectFile) {
    std::string path = projectFile;
    int step = -1;
    int callType = 6;
    if (!files::TProjectDir::CanGetProjectFile(path, step, callType)) return false;
    if (!Window->CheckProjectBeforeOpen(path, step, callType)) return false;
    return Window->OpenSelectedProject(path, step, callType);
  }
  bool Open() { return Open(Footing.ProjectFile()); }

  views::gui::TFrmVisualization* ActiveForm() const { return Window->ActivePlotForm(); }
  visualization::TVisualizationData& ActiveData() const {
    return dynamic_cast<visualization::TVisualizationData&>(*ActiveForm()->VisualizationData());
  }
  static plot::gui::TOpenGLWindowOutput* Canvas(QWidget& form) {
    return form.findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  }
  // The active view's frame as its plot widget draws it now.
  QImage Frame() const {
    plot::gui::TOpenGLWindowOutput* canvas = Canvas(*ActiveForm());
    return canvas != nullptr ? canvas->grabFramebuffer().convertToFormat(QImage::Format_RGB32) : QImage();
  }
  // What the active view shows: the plot with its legend and title.
  QImage ViewPicture() const { return ActiveForm()->widget()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

  files::testing::TTempFolder FSettings;
  opened_project_testing::TFootingCopy Footing;
  std::unique_ptr<TQovOutMainForm> Window;
};

}  // namespace vrk::app::gui_testing
