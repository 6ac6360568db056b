/*
 * Builds the blocks of one small 2D project in memory and writes them to block files that a loader
 * can open. A test takes the sets from SmallInputBlocks and SmallMeshBlocks, changes or erases
 * entries, and passes each to WriteSmallBlockFile with a path from TLoader2DFolder. The sets are
 * returned by value, so a change in one test does not reach the next. The folder object must
 * outlive the use of its files.
 */
#pragma once
// A small, valid 2D project (input and mesh file) that the 2D loader tests
// change block by block: two 6-node triangles on a 2 x 2 square with nine
// nodes numbered row by row from the bottom left, one cluster.

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "files/binary_file.h"
#include "files/numerical_block.h"

namespace vrk::results::testing2d {

using TIntValues = std::vector<std::int32_t>;
using TDblValues = std::vector<double>;
using TBlockValues = std::variant<TIntValues, TDblValues>;

// Blocks by full name ("NODECOOR"), written in name order.
using TBlockSet = std::map<std::string, TBlockValues>;

inline void WriteSmallBlockFile(const std::filesystem::path& path, const TBlockSet& blocks,
                                const std::string& header = "") {
  files::TBinaryFile file;
  if (!header.empty()) file.SetHeader(header);
  for (const auto& [fullName, values] : blocks) {
    // The key's eighth letter is cut off and never checked: the variant's type alone picks an
    // integer or a double block. SOILELMI and SOILELMR thus become two blocks with the one name
    // SOILELM. An empty vector still creates its block.
    const std::string name = fullName.substr(0, 7);
    if (const auto* ints = std::get_if<TIntValues>(&values)) {
      auto& block = dynamic_cast<files::TIntegerBlock&>(file.GetOrCreateDataBlock(name, files::btInteger, true));
      block.CopyValuesFromBuffer(ints->data(), static_cast<int>(ints->size()), -1);
    } else {
      const auto& doubles = std::get<TDblValues>(values);
      auto& block = dynamic_cast<files::TDoubleBlock&>(file.GetOrCreateDataBlock(name, files::btDouble, true));
      block.CopyValuesFromBuffer(doubles.data(), static_cast<int>(doubles.size()), -1);
    }
  }
  file.SaveAsBinary(path.string());
}

inline TBlockSet SmallInputBlocks() {
  return {{"COUNTERI", TIntValues{2, 9, 0, 9, 0, 0, 0}},
          {"GENERALI", TIntValues{6, 3, 0, 3}},
          {"GENERALR", TDblValues{-90, 10}},
          {"GRAVITYR", TDblValues{9.81}}};
}

inline TBlockSet SmallMeshBlocks() {
  TDblValues coordinates;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) coordinates.insert(coordinates.end(), {1.0 * column, 1.0 * row});
  // SOILELMI holds a leading 0 and then six node numbers per triangle, corners first: 1, 3, 9 with
  // the mid-side nodes 2, 6, 5. In GPOINTSR the first stress point is (1.5, 0.5) and the fourth
  // (0.5, 1.5).
  return {{"NODECOOR", coordinates},
          {"CLUSTERI", TIntValues{3, 2, -1, 1, 3, 9}},
          {"CONTOURI", TIntValues{1, 2, 3}},
          {"SOILELMI", TIntValues{0, 1, 3, 9, 2, 6, 5, 1, 9, 7, 5, 8, 4}},
          {"SOILELMR", TDblValues{4, 4}},
          // x of the six stress points, then y.
          {"GPOINTSR", TDblValues{1.5, 1.2, 1.8, 0.5, 0.2, 0.8, 0.5, 0.2, 0.8, 1.5, 1.2, 1.8}},
          {"INTCHAII", TIntValues{}},
          {"INTFACEI", TIntValues{}},
          {"MINBEAMI", TIntValues{}},
          {"TEXTILEI", TIntValues{}},
          {"NODANCHI", TIntValues{}},
          {"FIXANCHI", TIntValues{}},
          {"NFORCESI", TIntValues{0, 0}},
          {"NFORCESR", TDblValues{}},
          {"TRALOADI", TIntValues{-1, -1, -1}},
          {"TRALOADR", TDblValues{}}};
}

// A fresh folder under the temporary directory, removed with the object.
class TLoader2DFolder {
 public:
  TLoader2DFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "-" + info->name() : "x";
    // Parameterized tests have a slash in their names, which would otherwise split the folder name
    // into nested folders.
    for (char& c : name)
      if (c == '/') c = '_';
    // The name depends on process and test only, so a second object in the same test would empty
    // the first one's folder.
    FPath = std::filesystem::temp_directory_path() / ("vrk-2d-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(FPath);
    std::filesystem::create_directories(FPath);
  }
  ~TLoader2DFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  // A copy would remove the folder while the first object still uses it.
  TLoader2DFolder(const TLoader2DFolder&) = delete;
  TLoader2DFolder& operator=(const TLoader2DFolder&) = delete;
  const std::filesystem::path& Path() const { return FPath; }
  std::string File(const std::string& name) const { return (FPath / name).string(); }

 private:
  std::filesystem::path FPath;
};

}  // namespace vrk::results::testing2d
