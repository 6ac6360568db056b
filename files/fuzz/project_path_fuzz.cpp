// libFuzzer target of the recognition of handed-in paths; build with
// build.sh.

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "files/files_unit.h"
#include "files/fuzz/project_path_exercise.h"

namespace {
// The folder is made on the first call only, and later inputs reuse it, since the exercise writes
// nothing there. The process id in the name gives parallel fuzzing processes separate folders, so
// none rewrites the files another is looking at.
const std::string& Folder() {
  static const std::string folder = [] {
    const std::string name =
        (std::filesystem::temp_directory_path() / ("vrk-path-fuzz-" + std::to_string(::getpid()))).string();
    vrk::files::fuzz::MakeTinyProject(name);
    return name;
  }();
  return folder;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vrk::files::LibraryUnit().Initialise();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vrk::files::fuzz::ExerciseProjectPath(data, size, Folder());
  return 0;
}
