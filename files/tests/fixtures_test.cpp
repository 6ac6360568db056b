// Reads every block file of the independent fixtures in every cache and
// index mode, in both forms, and compares with the manifest; writes them
// back and compares the bytes; refuses the damaged ones.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <tuple>
#include <vector>

#include "files/binary_file.h"
#include "files/container_block.h"
#include "files/files_errors.h"
#include "files/numerical_block.h"
#include "files/tests/test_support.h"
#include "files/text_block.h"

namespace vrk::files {
namespace {

using nlohmann::json;
using testing::DoubleBits;
using testing::Hex;
using testing::ReadFileBytes;

const std::string kDir = std::string(VRK_TEST_DATA_DIR) + "/blockfile/";

const json& Manifest() {
  static const json manifest = json::parse(ReadFileBytes(kDir + "manifest.json"));
  return manifest;
}

std::vector<json> FilesWhere(const char* expect) {
  std::vector<json> result;
  for (const json& file : Manifest()["files"])
    if (file["expect"] == expect) result.push_back(file);
  return result;
}

TBlockType TypeOf(const json& block) {
  TBlockType type;
  const std::string letter = block["type"];
  EXPECT_TRUE(LetterToBlockType(letter[0], type));
  return type;
}

struct TCheck {
  bool StoredBytes;  // compare stored text bytes, sizes and offsets
};

// Compares the blocks of "container" with the manifest list "blocks";
// "offset" is where the first block header stands in the binary form.
void ExpectBlocks(IBlocksContainer& container, const json& blocks, std::int64_t offset, const TCheck& check,
                  const std::string& where) {
  // Walk by position first (indexes on demand), then the count.
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const json& expected = blocks[i];
    const std::string name = expected["name"];
    const TBlockType type = TypeOf(expected);
    const std::string context = where + "/" + name + std::string(expected["type"]);
    SCOPED_TRACE(context);
    TVirtualBlock& block = container.Get(static_cast<int>(i));
    EXPECT_EQ(block.Name(), name);
    EXPECT_EQ(block.BlockType(), type);
    EXPECT_EQ(block.Count(), expected["count"].get<int>());
    if (check.StoredBytes) {
      EXPECT_EQ(offset, expected["offset"].get<std::int64_t>());
      EXPECT_EQ(block.SizeOfContentsInBytes(), expected["size"].get<std::int64_t>());
    }
    EXPECT_EQ(container.GetByName(name, type), &block);
    const int count = block.Count();
    switch (type) {
      case btByte: {
        auto& bytes = dynamic_cast<TByteBlock&>(block);
        std::vector<std::uint8_t> all(static_cast<std::size_t>(count));
        bytes.CopyValuesToBuffer(all.data(), 0, count);
        for (int j = 0; j < count; ++j) {
          EXPECT_EQ(bytes.GetValue(j), expected["values"][j].get<int>()) << j;
          EXPECT_EQ(all[static_cast<std::size_t>(j)], expected["values"][j].get<int>()) << j;
        }
        if (expected.contains("strings")) {
          for (std::size_t k = 0; k < expected["strings"].size(); ++k)
            EXPECT_EQ(bytes.GetStringFromValues(static_cast<int>(k)), expected["strings"][k].get<std::string>());
        }
        break;
      }
      case btInteger: {
        auto& integers = dynamic_cast<TIntegerBlock&>(block);
        std::vector<std::int32_t> all(static_cast<std::size_t>(count));
        integers.CopyValuesToBuffer(all.data(), 0, count);
        for (int j = 0; j < count; ++j) {
          EXPECT_EQ(integers.GetValue(j), expected["values"][j].get<std::int32_t>()) << j;
          EXPECT_EQ(all[static_cast<std::size_t>(j)], expected["values"][j].get<std::int32_t>()) << j;
        }
        break;
      }
      case btDouble: {
        auto& doubles = dynamic_cast<TDoubleBlock&>(block);
        std::vector<double> all(static_cast<std::size_t>(count));
        doubles.CopyValuesToBuffer(all.data(), 0, count);
        for (int j = 0; j < count; ++j) {
          EXPECT_EQ(DoubleBits(doubles.GetValue(j)), expected["bits"][j].get<std::string>()) << j;
          EXPECT_EQ(DoubleBits(all[static_cast<std::size_t>(j)]), expected["bits"][j].get<std::string>()) << j;
          EXPECT_EQ(doubles.GetAccurateStringValue(j), expected["values"][j].get<std::string>()) << j;
        }
        break;
      }
      case btText: {
        auto& texts = dynamic_cast<TTextBlock&>(block);
        for (int j = 0; j < count; ++j) {
          EXPECT_EQ(texts.GetStringValue(j), expected["values"][j].get<std::string>()) << j;
          if (check.StoredBytes) {
            EXPECT_EQ(Hex(texts.GetStoredValue(j)), expected["stored_hex"][j].get<std::string>()) << j;
          }
        }
        break;
      }
      case btContainer:
        ExpectBlocks(dynamic_cast<TContainerBlock&>(block), expected["blocks"], offset + 16, check, context);
        break;
    }
    offset += 16 + expected["size"].get<std::int64_t>();
  }
  EXPECT_EQ(container.Count(), static_cast<int>(blocks.size()));
}

void ExpectHeader(const TBinaryFile& file, const json& expected) {
  EXPECT_EQ(Hex(file.Header()), expected["header_hex"].get<std::string>());
}

// Written back from the binary form, stored text bytes are kept as they are;
// only a missing end block (or bytes after it) changes the file.
std::string ExpectedBinaryWrittenBack(const json& expected) {
  if (expected["end_marker"].get<bool>() && expected["trailing_bytes"].get<int>() == 0)
    return ReadFileBytes(kDir + expected["file"].get<std::string>());
  return ReadFileBytes(kDir + expected["roundtrip"]["canonical_binary"].get<std::string>());
}

// Converted from the text form, every text is stored in this writer's form.
std::string ExpectedBinaryAfterRoundTrip(const json& expected) {
  const json& roundtrip = expected["roundtrip"];
  if (roundtrip.is_string()) return ReadFileBytes(kDir + expected["file"].get<std::string>());
  return ReadFileBytes(kDir + roundtrip["canonical_binary"].get<std::string>());
}

using TMode = std::tuple<TCacheMode, TIndexMode>;

const std::vector<TMode> kModes = {
    {cmInMemory, imFullIndex},      {cmCacheOnDemand, imFullIndex}, {cmCacheOnDemand, imIndexOnDemand},
    {cmNoCache, imFullIndex},       {cmNoCache, imIndexOnDemand},   {cmIndexOnDemand, imFullIndex},
    {cmFullIndex, imIndexOnDemand},
};

TEST(BlockFileFixtures, BinaryFormReadsAsManifestInEveryMode) {
  for (const json& expected : FilesWhere("accept")) {
    for (const auto& [cacheMode, indexMode] : kModes) {
      const std::string name = expected["file"];
      SCOPED_TRACE(name + " mode " + std::to_string(cacheMode) + "/" + std::to_string(indexMode));
      TBinaryFile file(kDir + name, cacheMode, indexMode);
      EXPECT_EQ(file.StorageMode(), smBinary);
      EXPECT_EQ(file.ReadOnly(), cacheMode != cmInMemory);
      ExpectHeader(file, expected);
      ExpectBlocks(file, expected["blocks"], 80, {true}, name);
      // The whole file written back from any mode: blocks still in the file
      // are copied from it.
      EXPECT_EQ(Hex(file.BinaryImage()), Hex(ExpectedBinaryWrittenBack(expected)));
    }
  }
}

TEST(BlockFileFixtures, BinaryFormWritesBackTheTextForm) {
  for (const json& expected : FilesWhere("accept")) {
    const std::string name = expected["file"];
    SCOPED_TRACE(name);
    TBinaryFile file(kDir + name, cmInMemory, imFullIndex);
    EXPECT_EQ(file.TextImage(expected["text_line_numbers"].get<bool>()),
              ReadFileBytes(kDir + expected["text_form"].get<std::string>()));
  }
}

TEST(BlockFileFixtures, TextFormReadsAsManifestAndConvertsBack) {
  for (const json& expected : FilesWhere("accept")) {
    const std::string name = expected["text_form"];
    const bool identical = expected["roundtrip"].is_string();
    for (TCacheMode mode : {cmInMemory, cmNoCache, cmCacheOnDemand}) {
      SCOPED_TRACE(name + " mode " + std::to_string(mode));
      // A text-form file is always read whole into memory and is writable.
      TBinaryFile file(kDir + name, mode, imIndexOnDemand);
      EXPECT_EQ(file.StorageMode(), smText);
      EXPECT_FALSE(file.ReadOnly());
      EXPECT_TRUE(file.TextReadMessages().empty());
      ExpectHeader(file, expected);
      ExpectBlocks(file, expected["blocks"], 80, {identical}, name);
      EXPECT_EQ(Hex(file.BinaryImage()), Hex(ExpectedBinaryAfterRoundTrip(expected)));
      EXPECT_EQ(file.TextImage(expected["text_line_numbers"].get<bool>()), ReadFileBytes(kDir + name));
    }
  }
}

TEST(BlockFileFixtures, ApplicationBlockGivesTheLastValueOfEachKey) {
  for (const json& expected : FilesWhere("accept")) {
    if (!expected.contains("application")) continue;
    const json& application = expected["application"];
    TBinaryFile file(kDir + expected["file"].get<std::string>(), true);
    const TApplicationBlockRec record = file.ReadApplicationBlock();
    EXPECT_EQ(record.WrittenBy, application["WrittenBy"].get<std::string>());
    EXPECT_EQ(record.AppLocation, application["AppLocation"].get<std::string>());
    EXPECT_EQ(record.CurrentDir, application["CurrentDir"].get<std::string>());
    EXPECT_EQ(record.VersionInfo.Major, application["Version"]["Major"].get<int>());
    EXPECT_EQ(record.VersionInfo.Minor, application["Version"]["Minor"].get<int>());
    EXPECT_EQ(record.VersionInfo.UpdatePack, application["Version"]["UpdatePack"].get<int>());
    EXPECT_EQ(record.VersionInfo.Build, application["Version"]["Build"].get<int>());
  }
}

// What the error of each damage must say besides the file name.
std::vector<std::string> ExpectedWords(const json& expected) {
  const std::string check = expected["check"];
  if (check == "bad-marker") return {"Invalid header", "byte 100"};
  if (check == "block-header-truncated") return {"block header", "needs 16 bytes"};
  if (check == "short-file") return {"fewer than the 80-byte"};
  if (check == "size-past-end") return {"declares", "bytes of contents"};
  if (check == "text-count-exceeds-size") return {"NAMES__T", "declares 1073741825 strings"};
  ADD_FAILURE() << "no words for check " << check;
  return {};
}

TEST(BlockFileFixtures, DamagedFilesAreRefusedWithTheFileAndTheDamageNamed) {
  for (const json& expected : FilesWhere("reject")) {
    const std::string name = expected["file"];
    for (const auto& [cacheMode, indexMode] : kModes) {
      SCOPED_TRACE(name + " mode " + std::to_string(cacheMode) + "/" + std::to_string(indexMode));
      std::string message;
      try {
        // Indexing on demand finds the damage at the first lookup that
        // reaches it; Count reaches every block.
        TBinaryFile file(kDir + name, cacheMode, indexMode);
        file.Count();
        for (int i = 0; i < file.Count(); ++i) {
          if (auto* block = dynamic_cast<TNumericalBlock*>(&file.Get(i))) {
            std::vector<std::byte> values(static_cast<std::size_t>(block->SizeOfContentsInBytes()));
            block->CopyValuesToBuffer(values.data(), 0, block->Count());
          }
        }
        ADD_FAILURE() << "accepted";
      } catch (const EFilesError& e) {
        message = e.what();
      }
      EXPECT_NE(message.find(name), std::string::npos) << message;
      for (const std::string& word : ExpectedWords(expected))
        EXPECT_NE(message.find(word), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace vrk::files
