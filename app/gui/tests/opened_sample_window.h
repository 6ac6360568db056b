#pragma once
// A fresh copy of a bundled sample (samples/) opened in the real main
// window at its initial phase, as a new user would open it: for the tests
// that try a feature the way a user reaches it.

#include <gtest/gtest.h>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/gui/main_window.h"
#include "app/gui/tests/program_preparation.h"
#include "app/start_handler.h"
#include "files/project/project_dir.h"
#include "files/tests/test_support.h"
#include "materials/client/material_client.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "runtime/user_registry.h"
#include "test_support/private_xserver.h"

namespace vrk::app::gui_testing {

class TOpenedSampleWindow {
 public:
  TOpenedSampleWindow(files::TProductType product, const std::string& sample) {
    std::filesystem::copy(std::filesystem::path(VRK_SOURCE_DIR) / "samples" / sample, Project.Path(),
                          std::filesystem::copy_options::recursive);
    ::setenv("XDG_CACHE_HOME", Cache.Path().c_str(), 1);
    runtime::TUserRegistry::SetDefaultFile(Settings.Path() / "registry.json");
    model::InitializeDataModelTexts();
    PrepareTestProgram(product);
    materials::RegisterSoilMaterialClass();
    materials::CreateOutputMaterialClient(true, false);
    StartValues().CalledFromInput = true;
    Window = std::make_unique<TQovOutMainForm>();
    // Smaller than the program's first size (1024 x 720), large enough for
    // every bar and button: the software driver's work for each frame the
    // tests draw and grab grows with the pixels.
    Window->resize(880, 620);
    Window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(Window.get()));
  }
  ~TOpenedSampleWindow() {
    test_support::NoteChildTeardown();
    Window.reset();
    ::unsetenv("XDG_CACHE_HOME");
    materials::FreeMaterialClient();
  }

  // Opens "projectFile" of the copy at the step it names through the open
  // roads' checks, then lets the views draw.
  ::testing::AssertionResult Open(const std::string& projectFile) {
    return OpenPath((Project.Path() / projectFile).string(), -1);
  }
  // The same at its initial phase (step 0).
  ::testing::AssertionResult OpenInitialPhase(const std::string& projectFile) {
    return OpenPath((Project.Path() / projectFile).string() + "|0", 0);
  }

  files::testing::TTempFolder Project;
  files::testing::TTempFolder Settings;
  files::testing::TTempFolder Cache;
  std::unique_ptr<TQovOutMainForm> Window;

 private:
  // "expectedStep" -1: whatever step the path names.
  ::testing::AssertionResult OpenPath(std::string path, int expectedStep) {
    int step = -1;
    int callType = 6;
    if (!files::TProjectDir::CanGetProjectFile(path, step, callType))
      return ::testing::AssertionFailure() << "no project: " << path;
    if (expectedStep >= 0 && step != expectedStep)
      return ::testing::AssertionFailure() << "opened at step " << step << ", not " << expectedStep;
    if (!Window->CheckProjectBeforeOpen(path, step, callType))
      return ::testing::AssertionFailure() << "refused before opening: " << path;
    if (!Window->OpenSelectedProject(path, step, callType))
      return ::testing::AssertionFailure() << "not opened: " << path;
    QTest::qWait(800);
    return ::testing::AssertionSuccess();
  }
};

}  // namespace vrk::app::gui_testing
