// libFuzzer target of the main window's open path with damaged projects;
// build with build.sh. Each input replaces one file of a copy of footing2d
// (open_project_exercise.h); a fault is reported as a crash.

#include <unistd.h>

#include <QApplication>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app_unit.h"
#include "app/gui/fuzz/open_project_exercise.h"

namespace {
const std::string& ScratchFolder() {
  static const std::string folder = [] {
    const auto path = std::filesystem::temp_directory_path() / ("vrk-open-project-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path.string();
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  static QApplication application(*argc, *argv);
  vrk::app::LibraryUnit().Initialise();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fault = vrk::app::fuzz::ExerciseOpenProject(data, size, ScratchFolder());
  if (!fault.empty()) {
    std::fprintf(stderr, "open project fault: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
