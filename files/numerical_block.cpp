#include "files/numerical_block.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <typeinfo>
#include <vector>

#include "files/block_stream.h"
#include "files/block_text_form.h"
#include "files/block_types.h"
#include "files/files_errors.h"
#include "runtime/errors.h"
#include "runtime/number_format.h"
#include "runtime/text_utils.h"

namespace vrk::files {

namespace {

bool ParseDecimalInteger(std::string_view text, std::int64_t& value) {
  text = TrimBlanksAndControls(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ParseTextFormDouble(std::string_view text, double& value) {
  const std::string_view trimmed = TrimBlanksAndControls(text);
  const std::string upper = UpperCaseName(trimmed);
  if (upper == "NAN") {
    const std::uint64_t bits = 0xFFF8000000000000ULL;
    std::memcpy(&value, &bits, sizeof value);
    return true;
  }
  if (runtime::TryStrToFloat(trimmed, value, runtime::DotFormatSettings())) return true;
  if (runtime::TryStrToFloat(trimmed, value, runtime::UserFormatSettings())) return true;
  if (upper == "INF") {
    value = std::numeric_limits<double>::infinity();
    return true;
  }
  if (upper == "-INF") {
    value = -std::numeric_limits<double>::infinity();
    return true;
  }
  return false;
}

}  // namespace

TNumericalBlock::TNumericalBlock(std::string_view name, TBlockType type, int itemSize)
    : TDataBlock(name, type), FItemSize(itemSize) {}

TNumericalBlock::~TNumericalBlock() = default;

void TNumericalBlock::Reallocate(std::int64_t capacityBytes) {
  if (capacityBytes >= kMaxBlockContentsBytes)
    throw runtime::EIndexOutOfBounds("Block \"" + FullName() + "\" cannot hold " +
                                     std::to_string(capacityBytes / FItemSize) +
                                     " values: a block holds at most 2 GiB");
  TValueStorage storage;
  if (capacityBytes > 0) {
    storage = TValueStorage(capacityBytes);
    const std::int64_t kept = std::min(FBytesUsed, capacityBytes);
    if (kept > 0) std::memcpy(storage.get(), FBytes.get(), static_cast<std::size_t>(kept));
    // Storage that was grown reads as zero.
    if (capacityBytes > kept) std::memset(storage.get() + kept, 0, static_cast<std::size_t>(capacityBytes - kept));
  }
  FBytes = std::move(storage);
  FCapacityBytes = capacityBytes;
  FBytesUsed = std::min(FBytesUsed, capacityBytes);
}

void TNumericalBlock::GrowForInsert() {
  const std::int64_t count = Count();
  if (count < Capacity()) return;
  const std::int64_t delta = std::max<std::int64_t>(count / 4, 8);
  Reallocate((count + delta) * FItemSize);
}

void TNumericalBlock::DoSetCapacity(int capacity) { Reallocate(static_cast<std::int64_t>(capacity) * FItemSize); }

void TNumericalBlock::EnsureCached() {
  if (FCacheMode == cmInMemory || FCached) return;
  if (FCacheMode != cmCacheOnDemand) return;
  TValueStorage storage;
  if (FSizeOfContentsRead > 0) {
    storage = TValueStorage(FSizeOfContentsRead);
    FReadStream->ReadAt(FStreamStartPos, storage.get(), static_cast<std::size_t>(FSizeOfContentsRead),
                        "the values of block " + FullName());
  }
  FBytes = std::move(storage);
  FCapacityBytes = FSizeOfContentsRead;
  FBytesUsed = FSizeOfContentsRead;
  FCached = true;
}

void TNumericalBlock::ReadItem(int position, void* target) {
  CheckPosition(position, Count());
  EnsureCached();
  const std::int64_t offset = static_cast<std::int64_t>(position) * FItemSize;
  if (BlockIsInMemory()) {
    std::memcpy(target, FBytes.get() + offset, static_cast<std::size_t>(FItemSize));
    return;
  }
  FReadStream->ReadAt(FStreamStartPos + offset, target, static_cast<std::size_t>(FItemSize),
                      "a value of block " + FullName());
}

void TNumericalBlock::CheckCopyRange(int startFrom, int values) {
  const std::int64_t count = Count();
  if (startFrom < 0 || static_cast<std::int64_t>(startFrom) + values > count)
    throw runtime::EIndexOutOfBounds("Block \"" + FullName() + "\": cannot copy " + std::to_string(values) +
                                     " values from position " + std::to_string(startFrom) + ", the block holds " +
                                     std::to_string(count) + " values");
}

void TNumericalBlock::CopyValuesToBuffer(void* target, int startFrom, int values) {
  if (values <= 0) return;
  CheckCopyRange(startFrom, values);
  EnsureCached();
  CopyCheckedRange(target, startFrom, values);
}

void TNumericalBlock::ReadValuesToBuffer(void* target, int startFrom, int values) {
  if (values <= 0) return;
  CheckCopyRange(startFrom, values);
  CopyCheckedRange(target, startFrom, values);
}

void TNumericalBlock::CopyCheckedRange(void* target, int startFrom, int values) {
  const std::int64_t offset = static_cast<std::int64_t>(startFrom) * FItemSize;
  const std::size_t bytes = static_cast<std::size_t>(values) * static_cast<std::size_t>(FItemSize);
  if (BlockIsInMemory())
    CopyBytes(target, FBytes.get() + offset, bytes);
  else
    FReadStream->ReadAt(FStreamStartPos + offset, target, bytes, "the values of block " + FullName());
}

void TNumericalBlock::CopyValuesFromBuffer(const void* source, int values, int position) {
  if (values == 1 && SupportsDirectWrites()) {
    CheckPosition(position, Count());
    if (!FReadStream->Writable())
      throw EBlockError("Block \"" + FullName() + "\" can not be written to! (its file is open for reading only)");
    FReadStream->WriteAt(FStreamStartPos + static_cast<std::int64_t>(position) * FItemSize, source,
                         static_cast<std::size_t>(FItemSize), "a value of block " + FullName());
    return;
  }
  CheckWritable();
  if (values <= 0) return;
  const std::int64_t target = position < 0 ? FBytesUsed : static_cast<std::int64_t>(position) * FItemSize;
  const std::int64_t end = target + static_cast<std::int64_t>(values) * FItemSize;
  if (end > FCapacityBytes) Reallocate(end);
  std::memcpy(FBytes.get() + target, source, static_cast<std::size_t>(end - target));
  FBytesUsed = std::max(FBytesUsed, end);
}

void TNumericalBlock::InsertValueFromBuffer(const void* source, int position) {
  CheckWritable();
  const std::int64_t count = Count();
  if (position < 0 || position > count)
    throw runtime::EIndexOutOfBounds("Block \"" + FullName() + "\": cannot insert at position " +
                                     std::to_string(position) + ", the block holds " + std::to_string(count) +
                                     " values");
  GrowForInsert();
  const std::int64_t offset = static_cast<std::int64_t>(position) * FItemSize;
  std::memmove(FBytes.get() + offset + FItemSize, FBytes.get() + offset, static_cast<std::size_t>(FBytesUsed - offset));
  std::memcpy(FBytes.get() + offset, source, static_cast<std::size_t>(FItemSize));
  FBytesUsed += FItemSize;
}

void TNumericalBlock::ZeroOut() {
  CheckWritable();
  if (FBytesUsed > 0) std::memset(FBytes.get(), 0, static_cast<std::size_t>(FBytesUsed));
}

void TNumericalBlock::SetStringValue(int position, std::string_view value) {
  const int count = Count();
  if (position < 0 || position >= count)
    throw EBlockError("TNumericalBlock.SetStringValue: can not set at position " + std::to_string(position) +
                      " for a block containing " + std::to_string(count) + " values");
  std::uint64_t raw = 0;
  ValueFromString(value, &raw);
  CopyValuesFromBuffer(&raw, 1, position);
}

void TNumericalBlock::Insert(int index, std::string_view value) {
  CheckWritable();
  std::uint64_t raw = 0;
  ValueFromString(value, &raw);
  InsertValueFromBuffer(&raw, index);
}

void TNumericalBlock::InsertZero(int index) {
  const std::uint64_t zero = 0;
  InsertValueFromBuffer(&zero, index);
}

void TNumericalBlock::Delete(int index) {
  CheckWritable();
  CheckPosition(index, Count());
  const std::int64_t offset = static_cast<std::int64_t>(index) * FItemSize;
  std::memmove(FBytes.get() + offset, FBytes.get() + offset + FItemSize,
               static_cast<std::size_t>(FBytesUsed - offset - FItemSize));
  FBytesUsed -= FItemSize;
  if (FBytesUsed < FCapacityBytes / 2) Reallocate((Count() + 1) * static_cast<std::int64_t>(FItemSize));
}

void TNumericalBlock::AddFromBlock(TDataBlock& block, int position, int count) {
  CheckWritable();
  auto* source = dynamic_cast<TNumericalBlock*>(&block);
  if (source == nullptr || typeid(*source) != typeid(*this))
    throw EBlockError("Block \"" + FullName() + "\" cannot take values of block \"" + block.FullName() +
                      "\": the blocks are of different types");
  if (count <= 0) return;
  if (position < 0 || static_cast<std::int64_t>(position) + count > source->Count())
    throw runtime::EIndexOutOfBounds("Block \"" + source->FullName() + "\": cannot copy " + std::to_string(count) +
                                     " values from position " + std::to_string(position) + ", the block holds " +
                                     std::to_string(source->Count()) + " values");
  const std::int64_t end = FBytesUsed + static_cast<std::int64_t>(count) * FItemSize;
  if (end > FCapacityBytes) Reallocate(end);
  source->CopyValuesToBuffer(FBytes.get() + FBytesUsed, position, count);
  FBytesUsed = end;
}

bool TNumericalBlock::Equals(TVirtualBlock& other) {
  if (this == &other) return true;
  auto* block = dynamic_cast<TNumericalBlock*>(&other);
  if (block == nullptr || typeid(*block) != typeid(*this) || block->Count() != Count()) return false;
  EnsureCached();
  block->EnsureCached();
  const int count = Count();
  if (count == 0) return true;
  // Compare in slices so that blocks left in the file need no full copy.
  constexpr int kSlice = 8192;
  std::vector<std::byte> left(static_cast<std::size_t>(std::min(count, kSlice)) * FItemSize);
  std::vector<std::byte> right(left.size());
  for (int start = 0; start < count; start += kSlice) {
    const int n = std::min(kSlice, count - start);
    CopyValuesToBuffer(left.data(), start, n);
    block->CopyValuesToBuffer(right.data(), start, n);
    if (std::memcmp(left.data(), right.data(), static_cast<std::size_t>(n) * FItemSize) != 0) return false;
  }
  return true;
}

void TNumericalBlock::ReadContentsFromBinary(TBlockStream& stream, std::int64_t& position, int) {
  if (FSizeOfContentsRead % FItemSize != 0)
    throw EBlockFileError("File \"" + stream.FileName() + "\": block " + FullName() + " at byte " +
                          std::to_string(position - kBlockHeaderSize) + " has " + std::to_string(FSizeOfContentsRead) +
                          " bytes, not a whole number of " + std::to_string(FItemSize) + "-byte values");
  FBytes = TValueStorage();
  FCapacityBytes = 0;
  FBytesUsed = 0;
  if (FCacheMode == cmInMemory && FSizeOfContentsRead > 0) {
    // The caller has checked the size against the file length, so this
    // allocation is bounded by the file.
    FBytes = TValueStorage(FSizeOfContentsRead);
    FCapacityBytes = FSizeOfContentsRead;
    stream.ReadAt(position, FBytes.get(), static_cast<std::size_t>(FSizeOfContentsRead),
                  "the values of block " + FullName());
    FCached = true;
  }
  FBytesUsed = FSizeOfContentsRead;
  position += FSizeOfContentsRead;
}

void TNumericalBlock::WriteContentsToBinary(TBlockSink& sink) {
  if (BlockIsInMemory() || FCacheMode == cmCacheOnDemand) {
    EnsureCached();
    if (FBytesUsed > 0) sink.Write(FBytes.get(), static_cast<std::size_t>(FBytesUsed));
    return;
  }
  // cmNoCache: copy from the file in slices.
  std::vector<std::byte> slice(std::min<std::int64_t>(FBytesUsed, 1 << 20));
  for (std::int64_t done = 0; done < FBytesUsed;) {
    const std::int64_t n = std::min<std::int64_t>(static_cast<std::int64_t>(slice.size()), FBytesUsed - done);
    FReadStream->ReadAt(FStreamStartPos + done, slice.data(), static_cast<std::size_t>(n),
                        "the values of block " + FullName());
    sink.Write(slice.data(), static_cast<std::size_t>(n));
    done += n;
  }
}

// --- TByteBlock ---

std::string TByteBlock::GetStringValue(int position) { return std::to_string(GetValue(position)); }

std::string TByteBlock::GetAccurateStringValue(int position) { return std::to_string(GetValue(position)); }

bool TByteBlock::IsValid(std::string_view text) const {
  std::int64_t value = 0;
  return ParseDecimalInteger(text, value) && value >= 0 && value <= 255;
}

void TByteBlock::ValueFromString(std::string_view text, void* value) const {
  std::int64_t number = 0;
  if (!ParseDecimalInteger(text, number))
    throw EBlockConvertError("\"" + std::string(text) + "\" is not a valid integer value (block " + FullName() + ")");
  const auto byte = static_cast<std::uint8_t>(number & 0xFF);
  std::memcpy(value, &byte, 1);
}

void TByteBlock::AddStringToValues(std::string_view text) {
  CheckWritable();
  const std::string stored = runtime::EncodeUTF7Limited(text, 255);
  const auto length = static_cast<std::uint8_t>(stored.size());
  CopyValuesFromBuffer(&length, 1, -1);
  if (!stored.empty()) CopyValuesFromBuffer(stored.data(), static_cast<int>(stored.size()), -1);
}

std::string TByteBlock::GetStringFromValues(int indexOfString) {
  const int count = Count();
  if (indexOfString < 0)
    throw runtime::EIndexOutOfBounds("Block \"" + FullName() + "\": no string " + std::to_string(indexOfString));
  int position = 0;
  for (int n = 0; n < indexOfString; ++n) {
    if (position >= count)
      throw EBlockFileError("Block \"" + FullName() + "\" holds fewer than " + std::to_string(indexOfString + 1) +
                            " strings");
    position += 1 + GetValue(position);
  }
  if (position >= count)
    throw EBlockFileError("Block \"" + FullName() + "\" holds fewer than " + std::to_string(indexOfString + 1) +
                          " strings");
  const int length = GetValue(position);
  if (position + 1 + length > count)
    throw EBlockFileError("Block \"" + FullName() + "\": string " + std::to_string(indexOfString) + " of " +
                          std::to_string(length) + " bytes runs past the end of the block");
  std::string stored(static_cast<std::size_t>(length), '\0');
  if (length > 0) CopyValuesToBuffer(stored.data(), position + 1, length);
  return runtime::DecodeUTF7WithFallback(stored);
}

// --- TIntegerBlock ---

std::string TIntegerBlock::GetStringValue(int position) { return std::to_string(GetValue(position)); }

std::string TIntegerBlock::GetAccurateStringValue(int position) { return std::to_string(GetValue(position)); }

bool TIntegerBlock::IsValid(std::string_view text) const {
  std::int64_t value = 0;
  return ParseDecimalInteger(text, value) && value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

void TIntegerBlock::ValueFromString(std::string_view text, void* value) const {
  if (!IsValid(text))
    throw EBlockConvertError("\"" + std::string(text) + "\" is not a valid integer value (block " + FullName() + ")");
  std::int64_t number = 0;
  ParseDecimalInteger(text, number);
  const auto integer = static_cast<std::int32_t>(number);
  std::memcpy(value, &integer, sizeof integer);
}

// --- TDoubleBlock ---

std::string TDoubleBlock::GetStringValue(int position) {
  return runtime::FloatToStrF(GetValue(position), runtime::TFloatFormat::ffGeneral, 7, 0,
                              runtime::UserFormatSettings());
}

std::string TDoubleBlock::GetAccurateStringValue(int position) { return FormatTextFormDouble(GetValue(position)); }

bool TDoubleBlock::IsValid(std::string_view text) const {
  double value = 0;
  return ParseTextFormDouble(text, value);
}

void TDoubleBlock::ValueFromString(std::string_view text, void* value) const {
  double number = 0;
  if (!ParseTextFormDouble(text, number))
    throw EBlockConvertError("\"" + std::string(text) + "\" is not a valid floating point value (block " + FullName() +
                             ")");
  std::memcpy(value, &number, sizeof number);
}

}  // namespace vrk::files
