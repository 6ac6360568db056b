#pragma once
// A calculated 3D project of any size for the benchmarks, written by
// bench/generate_3d_project.py: N x N x (N + N / 4) boxes of six 10-node
// tetrahedra (32 -> 245,760 tetrahedra, 41 -> 514,386, 51 -> 983,178,
// 65 -> 2,053,350, 88 -> 5,111,040), every block of the reference project.
// The project goes into the run's folder and with it, or into the folder
// VRK_BENCH_PROJECTS names, where a complete one is used again by later
// runs; VRK_BENCH_PROJECT=<project file> takes an existing project instead.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/bench/bench_main_window.h"

namespace vrk::app::bench {

// A generated project of N boxes per edge: written by the generator into
// the run's folder (or VRK_BENCH_PROJECTS, where a complete one is used
// again), or the project VRK_BENCH_PROJECT names.
class TGeneratedProject3D {
 public:
  explicit TGeneratedProject3D(int boxes) {
    if (const char* given = std::getenv("VRK_BENCH_PROJECT"); given != nullptr && *given != '\0') {
      FProjectFile = given;
      return;
    }
    const char* kept = std::getenv("VRK_BENCH_PROJECTS");
    const bool keep = kept != nullptr && *kept != '\0';
    FFolder = (keep ? fs::path(kept) : RunFolder() / "projects") / ("generated_" + std::to_string(boxes));
    FRemove = !keep;
    FProjectFile = (FFolder / "generated3d.v3d").string();
    const fs::path complete = FFolder / "complete";
    if (fs::exists(complete)) return;
    fs::remove_all(FFolder);
    fs::create_directories(FFolder);
    const std::string command = std::string("/usr/bin/python3 ") + VRK_SOURCE_DIR + "/bench/generate_3d_project.py " +
                                FFolder.string() + " " + std::to_string(boxes) + " " + std::to_string(boxes) + " " +
                                std::to_string(boxes + boxes / 4) + " > " + (FFolder / "counts.json").string();
    if (std::system(command.c_str()) != 0) {
      FProblem = "the project generator failed";
      return;
    }
    std::ofstream(complete) << "written by generate_3d_project.py\n";
  }
  ~TGeneratedProject3D() {
    std::error_code ignored;
    if (FRemove) fs::remove_all(FFolder, ignored);
  }
  TGeneratedProject3D(const TGeneratedProject3D&) = delete;
  TGeneratedProject3D& operator=(const TGeneratedProject3D&) = delete;

  const std::string& ProjectFile() const { return FProjectFile; }
  // The data folder beside the project file.
  fs::path DataFolder() const {
    fs::path file(FProjectFile);
    return file.parent_path() / (file.stem().string() + ".v3ddat");
  }
  const std::string& Problem() const { return FProblem; }

 private:
  fs::path FFolder;
  std::string FProjectFile;
  std::string FProblem;
  bool FRemove = false;
};

}  // namespace vrk::app::bench
