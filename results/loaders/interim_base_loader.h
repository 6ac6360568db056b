/*
 * Runs the loading of one block file: Load opens it, calls the derived class's ReadBlocks and
 * turns exceptions into entries of the same list that AddError fills. Success means that this list
 * is empty. The free helpers word the usual messages and copy a block's values into a vector, so
 * that the caller does not depend on the block object afterwards.
 */
#pragma once
// Stand-in for the shared block loader base until it lands on this branch:
// opens the file in memory with a full index, runs ReadBlocks and collects
// the problems as message lines.

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "results/datamodel/data_model.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results {

class TBaseloader {
 public:
  // The data model is kept by pointer and not owned, so it must outlive the loader. The file is
  // not touched until Load.
  TBaseloader(std::string fileName, TDataModel& dataModel) : FDataModel(&dataModel), FFileName(std::move(fileName)) {}
  virtual ~TBaseloader() = default;
  bool Load() {
    try {
      FBinFile = std::make_unique<files::TBinaryFile>(FFileName, files::cmInMemory, files::imFullIndex);
      ReadBlocks();
    } catch (const std::exception& e) {
      AddError(e.what());
    }
    // ReadBlocks may report a problem and return normally, so the list decides and not the absence
    // of an exception. Load does not clear it: messages added earlier also make the result false.
    return FErrorList.empty();
  }
  void AddError(const std::string& message) { FErrorList.push_back(message); }
  bool HasErrors() const { return !FErrorList.empty(); }
  std::string ErrorText() const {
    std::string text;
    // Each message ends with a line break, the last one included; no messages give an empty text.
    for (const auto& line : FErrorList) text += line + "\r\n";
    return text;
  }

 protected:
  virtual void ReadBlocks() = 0;
  std::unique_ptr<files::TBinaryFile> FBinFile;
  TDataModel* FDataModel;
  std::string FFileName;

 private:
  std::vector<std::string> FErrorList;
};

inline std::string InterimUnableToFind(std::string_view qualifiedName) {
  return runtime::Format(runtime::TranslateUiText("Unable to find %s"), {qualifiedName});
}
inline std::string InterimWrongSize(std::string_view qualifiedName) {
  return runtime::Format(runtime::TranslateUiText("Wrong size of %s"), {qualifiedName});
}

// Block values copied out, or nothing for an absent block.
template <class TBlock, class TValue>
std::optional<std::vector<TValue>> InterimValues(files::TBinaryFile& file, std::string_view name,
                                                 files::TBlockType type) {
  // The cast gives null both for a null result and for a block of another class, so the two look
  // the same to the caller.
  auto* block = dynamic_cast<TBlock*>(file.GetByName(name, type));
  if (block == nullptr) return std::nullopt;
  // A block with no values gives an empty vector, which differs from the nullopt of an absent one.
  std::vector<TValue> values(static_cast<std::size_t>(block->Count()));
  block->CopyValuesToBuffer(values.data(), 0, block->Count());
  return values;
}
inline std::optional<std::vector<std::int32_t>> InterimInts(files::TBinaryFile& file, std::string_view name) {
  return InterimValues<files::TIntegerBlock, std::int32_t>(file, name, files::btInteger);
}
inline std::optional<std::vector<double>> InterimDoubles(files::TBinaryFile& file, std::string_view name) {
  return InterimValues<files::TDoubleBlock, double>(file, name, files::btDouble);
}

class TBaseMeshLoader : public TBaseloader {
 public:
  using TBaseloader::TBaseloader;

 protected:
  void ReadContractionNodes() {}
};

}  // namespace vrk::results
