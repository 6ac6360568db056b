#pragma once
// Opens a damaged copy of the footing2d reference project through the main
// window as a user does: one file of its data folder, chosen by the first
// input byte (its position in the sorted listing), is replaced by the rest
// of the input; the copy is dropped on the window, every phase of the steps
// box is chosen in turn, and all projects are closed. Whatever the bytes,
// nothing may leave the window's roads (an exception, a crash or a
// sanitizer report is a fault), and the project's folder must hold what it
// held before: a damaged project is read, never written. Message boxes are
// recorded, not shown. Shared by the fuzz target and the test that replays
// its corpus; both need a QApplication.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/gui/main_window.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/tests/program_preparation.h"
#include "app/start_handler.h"
#include "materials/client/material_client.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "runtime/message_box.h"
#include "runtime/user_registry.h"

namespace vrk::app::fuzz {

// VRK_SOURCE_DIR is the repository's root (the test build and the fuzz
// build define it).
inline std::filesystem::path OpenProjectFuzzFixture() {
  return std::filesystem::path(VRK_SOURCE_DIR) / "results" / "tests" / "data" / "footing2d";
}

// The files of "folder" with their bytes, below it at any depth.
inline std::map<std::string, std::string> OpenProjectFuzzSnapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
    std::string& bytes = files[entry.path().string()];
    if (!entry.is_regular_file(error)) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

// Runs one input in "scratchFolder" (which must exist; it receives the
// project copy, the registry and the cache). Answers what went wrong,
// empty when the window took the input in order.
inline std::string ExerciseOpenProject(const std::uint8_t* data, std::size_t size, const std::string& scratchFolder) {
  namespace fs = std::filesystem;
  if (size == 0) return {};
  const fs::path scratch(scratchFolder);
  const fs::path project = scratch / "footing2d";
  const fs::path dataFolder = project / "footing2d.v2dxdat";
  fs::remove_all(project);
  fs::copy(OpenProjectFuzzFixture(), project, fs::copy_options::recursive);
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dataFolder)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  if (files.empty()) return {};
  {
    std::ofstream out(files[data[0] % files.size()], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  const auto before = OpenProjectFuzzSnapshot(project);

  ::setenv("XDG_CACHE_HOME", (scratch / "cache").c_str(), 1);
  runtime::TUserRegistry::SetDefaultFile(scratch / "registry.json");
  model::InitializeDataModelTexts();
  materials::RegisterSoilMaterialClass();
  gui_testing::PrepareTestProgram();
  materials::CreateOutputMaterialClient(true, false);
  StartValues().CalledFromInput = false;
  runtime::TMessageBoxRecorder boxes;
  // Questions are answered "no": keep what is there, close nothing asked.
  boxes.DefaultAnswer = runtime::IDNO;
  std::string fault;
  try {
    TQovOutMainForm window;
    window.ScriptingServerActive = [] { return true; };
    window.OpenDroppedFiles({(project / "footing2d.v2dx").string()});
    if (window.ProjectCount() > 0) {
      gui::TStepsToolBar& steps = *window.StepsToolBar();
      steps.Box().Refill();
      const int items = static_cast<int>(steps.Box().Items().size());
      for (int i = 0; i < items && window.ProjectCount() > 0; ++i) steps.Box().Choose(i);
    }
    window.CloseAllProjects();
  } catch (const std::exception& error) {
    fault = std::string("raised: ") + error.what();
  }
  materials::FreeMaterialClient();
  if (fault.empty() && OpenProjectFuzzSnapshot(project) != before) fault = "the project's folder changed";
  return fault;
}

}  // namespace vrk::app::fuzz
