#pragma once
// Helpers of the storage and persister tests: the registered forms, scratch
// files, and running python3 as an independent reader of what we write.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "objectmodel/storage/binary_storage.h"
#include "objectmodel/storage/hierarchic_storage.h"
#include "objectmodel/storage/json_storage.h"
#include "objectmodel/storage/xml_storage.h"

namespace vrk::objectmodel::storage_test {

// The library's unit registers the forms; tests that run before that (or
// after a test unregistered one) get them back here.
inline void EnsureStorageForms() {
  if (THierarchicStorageRegistry::GetStorageByExtension(".xml") == nullptr ||
      THierarchicStorageRegistry::GetStorageByExtension(".json") == nullptr ||
      THierarchicStorageRegistry::GetStorageByExtension(".vrkml") == nullptr) {
    THierarchicStorageRegistry::Clear();
    InitialiseHierarchicStorage();
  }
}

// A fresh scratch folder per test.
inline std::filesystem::path ScratchDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "vrk_storage" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline std::string ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline bool HaveTool(const std::string& tool) {
  return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command; returns its exit status and fills "output" with its
// standard output.
inline int RunCommand(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[4096];
  std::size_t count;
  while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  const int status = pclose(pipe);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string SaveToText(const THierarchicStorage& storage) {
  std::ostringstream stream(std::ios::binary);
  storage.SaveToStream(stream);
  return stream.str();
}

inline std::unique_ptr<THierarchicStorage> LoadFromText(THierarchicStorageClass storageClass, const std::string& name,
                                                        const std::string& text, bool preferCaching = true) {
  auto root = storageClass->CreateRoot(name);
  std::istringstream stream(text, std::ios::binary);
  root->LoadFromStream(stream, preferCaching);
  return root;
}

inline std::vector<std::uint8_t> PatternBytes(std::size_t count, unsigned seed = 7) {
  std::vector<std::uint8_t> bytes(count);
  unsigned state = seed;
  for (std::size_t i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    // Half repetitive, half noisy, so compression matters and is not trivial.
    bytes[i] = (i / 16) % 2 == 0 ? static_cast<std::uint8_t>(i % 7) : static_cast<std::uint8_t>(state >> 16);
  }
  return bytes;
}

}  // namespace vrk::objectmodel::storage_test
