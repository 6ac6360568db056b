#pragma once
// One run of the recognition of handed-in paths over arbitrary bytes, taken
// as a path inside a folder holding a tiny project: the shared body of the
// fuzz target and of the test that replays its corpus. Nothing may escape,
// crash or hang, and nothing is written.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/project/project_dir.h"

namespace vrk::files::fuzz {

// Makes "folder"/p.v2dx beside p.v2dxdat/ with a project file, a mesh and
// one step.
inline void MakeTinyProject(const std::string& folder) {
  std::filesystem::create_directories(folder + "/p.v2dxdat");
  for (const char* name : {"/p.v2dx", "/p.v2dxdat/data.v2dx", "/p.v2dxdat/data.msh", "/p.v2dxdat/data.inp",
                           "/p.v2dxdat/data.001", "/p.v2dxdat/data.l00", "/p.v2dxdat/data.w00"})
    std::ofstream(folder + name) << "";
}

inline void ExerciseProjectPath(const std::uint8_t* data, std::size_t size, const std::string& folder) {
  std::string path = folder + "/";
  for (std::size_t i = 0; i < size; ++i)
    if (data[i] != 0) path += static_cast<char>(data[i]);
  int step = 0;
  int callType = 0;
  if (TProjectDir::CanGetProjectFile(path, step, callType)) (void)TProjectDir::CheckProjectStatus(path, step, callType);
}

}  // namespace vrk::files::fuzz
