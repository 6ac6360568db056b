#pragma once
// TTextBlock: a block holding a list of texts.
//
// Texts are stored in their file form (UTF-7 as this program writes them)
// and decoded when read: UTF-7 when the bytes are well-formed UTF-7, else
// UTF-8, else the ANSI code page, so values written by other producers read
// back as written. A lazily read block keeps the position and length of each
// string and reads the bytes at the first access (cmCacheOnDemand) or at
// every access (cmNoCache).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "files/virtual_block.h"

namespace vrk::files {

class TTextBlock final : public TDataBlock {
 public:
  explicit TTextBlock(std::string_view name);
  ~TTextBlock() override;

  int Count() override;
  // 4 + 4 N + the sum of the stored lengths when in memory, else the size
  // from the header.
  std::int64_t SizeOfContentsInBytes() override;
  // 4 + 4 N + the sum of the stored lengths in every mode.
  std::int64_t SizeOfWrittenContents() override;
  int Capacity() override;

  // The decoded text (both forms are the same for texts).
  std::string GetStringValue(int position) override;
  std::string GetAccurateStringValue(int position) override { return GetStringValue(position); }
  // The bytes as stored in the file.
  std::string GetStoredValue(int position);
  // Every text is valid.
  bool IsValid(std::string_view) const override { return true; }
  // Stores the UTF-7 form of "value" at "position" (below Count).
  void SetStringValue(int position, std::string_view value) override;
  void Insert(int index, std::string_view value) override;
  void InsertZero(int index) override;
  void Delete(int index) override;
  // Copies the stored strings unchanged.
  void AddFromBlock(TDataBlock& block, int position, int count) override;
  // Same count and the same decoded texts.
  bool Equals(TVirtualBlock& other) override;

 protected:
  void DoSetCapacity(int capacity) override;
  void ReadContentsFromBinary(TBlockStream& stream, std::int64_t& position, int depth) override;
  void WriteContentsToBinary(TBlockSink& sink) override;

 private:
  struct TStringPosition {
    std::int64_t Start;
    std::int32_t Length;
  };
  void EnsureCached();
  void ReadAllStrings();

  std::vector<std::string> FStrings;
  std::vector<TStringPosition> FStringPositions;
};

}  // namespace vrk::files
