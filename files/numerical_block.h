#pragma once
// Blocks of fixed-size values: TByteBlock (unsigned 8-bit), TIntegerBlock
// (signed 32-bit) and TDoubleBlock (IEEE 754 binary64), over the common
// TNumericalBlock.
//
// Values are kept as raw little-endian bytes. Count is known from the block
// header without reading values. Loaders copy many values at once with
// CopyValuesToBuffer, which in cmNoCache reads straight from the file into
// the caller's buffer and in cmCacheOnDemand reads the block once, or with
// ReadValuesToBuffer, which reads straight into the caller's buffer unless
// the block is held in memory already.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "files/value_storage.h"
#include "files/virtual_block.h"

namespace vrk::files {

class TNumericalBlock : public TDataBlock {
 public:
  TNumericalBlock(std::string_view name, TBlockType type, int itemSize);
  ~TNumericalBlock() override;

  int ItemSize() const { return FItemSize; }
  int Count() override { return static_cast<int>(FBytesUsed / FItemSize); }
  std::int64_t SizeOfContentsInBytes() override { return FBytesUsed; }
  int Capacity() override { return static_cast<int>(FCapacityBytes / FItemSize); }
  // True in cmNoCache: single values may be written into the open file.
  bool SupportsDirectWrites() const { return FCacheMode == cmNoCache; }

  // Copies "values" raw values from position "startFrom" into "target"
  // (nothing when "values" is 0 or less). The range must lie in 0..Count.
  void CopyValuesToBuffer(void* target, int startFrom, int values);
  // The same, except that a block of a cmCacheOnDemand file not cached yet
  // is read straight into "target" and stays uncached: for a reader that
  // takes the values once, so that they are not held twice.
  void ReadValuesToBuffer(void* target, int startFrom, int values);
  // Writes "values" raw values from "source" at "position", or appends them
  // when "position" is negative; grows the block as needed. A single value
  // of a cmNoCache block goes straight into the file (position below Count).
  void CopyValuesFromBuffer(const void* source, int values, int position);
  // Inserts one raw value at "position" (0..Count).
  void InsertValueFromBuffer(const void* source, int position);
  // Sets every value to zero (block held in memory).
  void ZeroOut();

  // Sets the value at "position" from text; "position" must lie below Count,
  // else EBlockError "TNumericalBlock.SetStringValue: can not set at
  // position %d for a block containing %d values".
  void SetStringValue(int position, std::string_view value) override;
  void Insert(int index, std::string_view value) override;
  void InsertZero(int index) override;
  void Delete(int index) override;
  void AddFromBlock(TDataBlock& block, int position, int count) override;
  // Same class, same count, same raw bytes.
  bool Equals(TVirtualBlock& other) override;

 protected:
  // Converts "text" into one raw value; raises EBlockConvertError.
  virtual void ValueFromString(std::string_view text, void* value) const = 0;
  void DoSetCapacity(int capacity) override;
  void ReadContentsFromBinary(TBlockStream& stream, std::int64_t& position, int depth) override;
  void WriteContentsToBinary(TBlockSink& sink) override;
  // Reads one raw value (checked position) in any cache mode.
  void ReadItem(int position, void* target);
  // Reads the whole contents into memory once (cmCacheOnDemand).
  void EnsureCached();

 private:
  void Reallocate(std::int64_t capacityBytes);
  void GrowForInsert();
  void CheckCopyRange(int startFrom, int values);
  // From memory when the block is held there, else from the file.
  void CopyCheckedRange(void* target, int startFrom, int values);

  int FItemSize;
  TValueStorage FBytes;
  std::int64_t FCapacityBytes = 0;
  std::int64_t FBytesUsed = 0;
};

// Numerical block of the value type T.
template <typename T, TBlockType Type>
class TTypedNumericalBlock : public TNumericalBlock {
 public:
  explicit TTypedNumericalBlock(std::string_view name) : TNumericalBlock(name, Type, sizeof(T)) {}

  T GetValue(int position) {
    T value;
    ReadItem(position, &value);
    return value;
  }
  // In memory a position at or past Count grows the block so that it ends
  // after the written value (the values between are zero); in cmNoCache the
  // position must lie below Count.
  void SetValue(int position, T value) {
    if (position < 0) CheckPosition(position, Count());
    CopyValuesFromBuffer(&value, 1, position);
  }
  using TDataBlock::Add;
  using TNumericalBlock::Insert;
  void Insert(int position, T value) { InsertValueFromBuffer(&value, position); }
  void Add(T value) { Insert(Count(), value); }
};

class TByteBlock final : public TTypedNumericalBlock<std::uint8_t, btByte> {
 public:
  using TTypedNumericalBlock::TTypedNumericalBlock;
  std::string GetStringValue(int position) override;
  std::string GetAccurateStringValue(int position) override;
  // A decimal integer from 0 to 255.
  bool IsValid(std::string_view text) const override;
  // Appends the stored form of "text" (its longest leading part whose UTF-7
  // form fits in 255 bytes) as a length byte and the bytes.
  void AddStringToValues(std::string_view text);
  // The n-th length-prefixed string (from 0), decoded. Raises EBlockFileError
  // when the values end before it.
  std::string GetStringFromValues(int indexOfString);

 protected:
  void ValueFromString(std::string_view text, void* value) const override;
};

class TIntegerBlock final : public TTypedNumericalBlock<std::int32_t, btInteger> {
 public:
  using TTypedNumericalBlock::TTypedNumericalBlock;
  std::string GetStringValue(int position) override;
  std::string GetAccurateStringValue(int position) override;
  // A decimal 32-bit integer.
  bool IsValid(std::string_view text) const override;

 protected:
  void ValueFromString(std::string_view text, void* value) const override;
};

class TDoubleBlock final : public TTypedNumericalBlock<double, btDouble> {
 public:
  using TTypedNumericalBlock::TTypedNumericalBlock;
  // "%.7g" with the user's decimal separator.
  std::string GetStringValue(int position) override;
  // 17 significant digits with "." (the text form of the file).
  std::string GetAccurateStringValue(int position) override;
  // A number with "." or the user's decimal separator, or NAN, INF, -INF.
  bool IsValid(std::string_view text) const override;

 protected:
  void ValueFromString(std::string_view text, void* value) const override;
};

}  // namespace vrk::files
