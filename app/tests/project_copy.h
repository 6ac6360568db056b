#pragma once
// A private copy of the calculated 2D reference project for tests that
// change its files (remove results, add preview pictures).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "files/project/project_dir.h"
#include "objectmodel/image_codec.h"

namespace vrk::app::testing {

inline std::filesystem::path ReferenceProjectFolder() {
  return std::filesystem::path(VRK_SOURCE_DIR) / "files/tests/data/projects/footing2d";
}

class TProjectCopy {
 public:
  explicit TProjectCopy(const std::string& tag) {
    FFolder = std::filesystem::path(::testing::TempDir()) / ("t39-" + tag);
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder);
    std::filesystem::copy(ReferenceProjectFolder() / "footing2d.v2dx", FFolder / "footing2d.v2dx");
    std::filesystem::copy(ReferenceProjectFolder() / "footing2d.v2dxdat", FFolder / "footing2d.v2dxdat");
  }
  ~TProjectCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(FFolder, ignored);
  }
  std::string ProjectFile() const { return (FFolder / "footing2d.v2dx").string(); }
  std::filesystem::path DataFile(const std::string& name) const { return FFolder / "footing2d.v2dxdat" / name; }
  void Remove(const std::string& name) const { std::filesystem::remove(DataFile(name)); }
  // Writes a "width" x "height" PNG of one colour where the loaders look for
  // the picture with "suffix" (".stage<n>.png" or ".geometry.png").
  void AddPicture(const std::string& suffix, std::uint32_t rgba, int width = 60, int height = 40) const {
    files::TProjectDir directory(ProjectFile(), "", files::omNormal);
    const std::string path = std::filesystem::path(directory.Project()).replace_extension(suffix).string();
    const auto bytes = objectmodel::EncodePng(objectmodel::TRasterImage::Filled(width, height, rgba));
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

 private:
  std::filesystem::path FFolder;
};

}  // namespace vrk::app::testing
