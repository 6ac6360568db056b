#pragma once
// Helpers shared by the tests of the files library.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>

#include <stdlib.h>
#include <unistd.h>

namespace vrk::files::testing {

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string Hex(std::string_view bytes) {
  static const char* digits = "0123456789abcdef";
  std::string result;
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    result.push_back(digits[u >> 4]);
    result.push_back(digits[u & 15]);
  }
  return result;
}

inline std::string DoubleBits(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  static const char* digits = "0123456789ABCDEF";
  std::string result(16, '0');
  for (int i = 15; i >= 0; --i, bits >>= 4) result[static_cast<std::size_t>(i)] = digits[bits & 15];
  return result;
}

// A fresh folder under the system's temporary folder, removed with the
// object.
class TTempFolder {
 public:
  TTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vrk-files-XXXXXX").string();
    FPath = ::mkdtemp(pattern.data());
  }
  ~TTempFolder() {
    std::error_code error;
    std::filesystem::remove_all(FPath, error);
  }
  const std::filesystem::path& Path() const { return FPath; }
  std::string File(std::string_view name) const { return (FPath / name).string(); }

 private:
  std::filesystem::path FPath;
};

// Every file below "folder" with its bytes ("<folder>" for folders): two
// snapshots are equal when nothing in the folder was written.
inline std::map<std::string, std::string> FolderSnapshot(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    files[entry.path().string()] = entry.is_regular_file() ? ReadFileBytes(entry.path()) : "<folder>";
  return files;
}

// A copy of a reference project of files/tests/data/projects in a fresh
// folder; while the object lives, the user's cache folder (where working
// copies of changed files go) is a fresh folder too.
class TReferenceProjectCopy {
 public:
  explicit TReferenceProjectCopy(std::string_view name) {
    std::filesystem::copy(std::filesystem::path(VRK_TEST_DATA_DIR) / "projects" / name, FFolder.Path(),
                          std::filesystem::copy_options::recursive);
    ::setenv("XDG_CACHE_HOME", FCache.Path().c_str(), 1);
  }
  ~TReferenceProjectCopy() { ::unsetenv("XDG_CACHE_HOME"); }
  TReferenceProjectCopy(const TReferenceProjectCopy&) = delete;
  TReferenceProjectCopy& operator=(const TReferenceProjectCopy&) = delete;

  const TTempFolder& Folder() const { return FFolder; }
  const TTempFolder& Cache() const { return FCache; }
  std::map<std::string, std::string> Snapshot() const { return FolderSnapshot(FFolder.Path()); }

 private:
  TTempFolder FFolder;
  TTempFolder FCache;
};

}  // namespace vrk::files::testing

namespace vrk::files::testing {

// The bytes of one block in the binary form.
inline std::string BlockBytes(std::string_view name, char letter, std::string_view contents) {
  std::string bytes = "$$";
  bytes.append(name);
  bytes.push_back(letter);
  bytes.append("##");
  const auto size = static_cast<std::int32_t>(contents.size());
  bytes.append(reinterpret_cast<const char*>(&size), sizeof size);
  bytes.append(contents);
  return bytes;
}

template <typename T>
std::string RawValues(std::initializer_list<T> values) {
  std::string bytes;
  for (T value : values) bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
  return bytes;
}

// An 80-byte header holding "text", padded with 0x1A.
inline std::string HeaderBytes(std::string_view text) {
  std::string header(text);
  header.resize(80, '\x1A');
  return header;
}

inline const std::string& EndBlockBytes() {
  static const std::string bytes = BlockBytes("ENDOFFI", 'I', "");
  return bytes;
}

}  // namespace vrk::files::testing
