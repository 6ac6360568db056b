#pragma once
// Small block files written by the loader tests: a scratch folder per test
// and a writer that puts integer ("I") and double ("R") blocks into a new
// binary block file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"

namespace vrk::results::loader_files {

using TInts = std::vector<std::int32_t>;
using TDoubles = std::vector<double>;

// One block: its 7-character name and its values (the type follows them).
struct TBlockContent {
  std::string Name;
  std::variant<TInts, TDoubles> Values;
};

inline void WriteBlockFile(const std::filesystem::path& path, const std::vector<TBlockContent>& blocks) {
  files::TBinaryFile file;
  for (const TBlockContent& content : blocks) {
    if (const auto* ints = std::get_if<TInts>(&content.Values)) {
      auto& block =
          dynamic_cast<files::TIntegerBlock&>(file.GetOrCreateDataBlock(content.Name, files::btInteger, true));
      block.CopyValuesFromBuffer(ints->data(), static_cast<int>(ints->size()), -1);
    } else {
      const auto& doubles = std::get<TDoubles>(content.Values);
      auto& block = dynamic_cast<files::TDoubleBlock&>(file.GetOrCreateDataBlock(content.Name, files::btDouble, true));
      block.CopyValuesFromBuffer(doubles.data(), static_cast<int>(doubles.size()), -1);
    }
  }
  file.SaveAsBinary(path.string());
}

// A fresh folder under the temporary directory, removed with the object.
class TScratchFolder {
 public:
  TScratchFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    FPath = std::filesystem::temp_directory_path() /
            ("vrk-loaders-" + std::to_string(::getpid()) + "-" + Sanitized(info ? info->name() : "x"));
    std::filesystem::remove_all(FPath);
    std::filesystem::create_directories(FPath);
  }
  ~TScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return FPath; }
  std::string File(const std::string& name) const { return (FPath / name).string(); }

 private:
  static std::string Sanitized(std::string name) {
    for (char& c : name)
      if (c == '/') c = '_';
    return name;
  }
  std::filesystem::path FPath;
};

}  // namespace vrk::results::loader_files
