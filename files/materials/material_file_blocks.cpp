/*
 * Finds blocks of a material file by name and type and reads values, strings and GUIDs out of
 * them. A caller fetches a block, tests it for null and passes it back to the value methods.
 * Numeric reads go through CheckRange, which ends in Fail when a position does not fit, and Fail
 * throws with the file and block named. Records validates a block's header once, and RecordValue
 * then computes positions from it.
 */
#include "files/materials/material_file_blocks.h"

#include <string>

#include "runtime/errors.h"

namespace vrk::files {

namespace {

template <class TBlock>
TBlock* TypedBlock(TBinaryFile& file, std::string_view name, TBlockType type) {
  // The cast yields null both when GetByName finds nothing and when the block has another class,
  // so callers need a single null test.
  return dynamic_cast<TBlock*>(file.GetByName(name, type));
}

}  // namespace

TByteBlock* TMaterialFileBlocks::Bytes(std::string_view name) const {
  return TypedBlock<TByteBlock>(FFile, name, btByte);
}

TIntegerBlock* TMaterialFileBlocks::Integers(std::string_view name) const {
  return TypedBlock<TIntegerBlock>(FFile, name, btInteger);
}

TDoubleBlock* TMaterialFileBlocks::Doubles(std::string_view name) const {
  return TypedBlock<TDoubleBlock>(FFile, name, btDouble);
}

TTextBlock* TMaterialFileBlocks::Texts(std::string_view name) const {
  return TypedBlock<TTextBlock>(FFile, name, btText);
}

void TMaterialFileBlocks::Fail(TVirtualBlock& block, const std::string& detail) const {
  throw EMaterialFileError("Material file \"" + FFileName + "\": block " + block.Name() + " " +
                           std::string(1, BlockTypeToLetter(block.BlockType())) + ": " + detail);
}

void TMaterialFileBlocks::CheckRange(TVirtualBlock& block, std::int64_t start, std::int64_t count,
                                     std::string_view what) const {
  const std::int64_t available = block.Count();
  // Comparing count with available - start, not start + count with available, keeps a huge count
  // from overflowing the sum. With 10 values, start 8 and count 3 fail because 3 > 2, while start
  // 10 and count 0 pass as an empty range.
  if (start < 0 || count < 0 || start > available || count > available - start) {
    Fail(block, std::string(what) + " needs positions " + std::to_string(start) + " to " +
                    std::to_string(start + count - 1) + ", the block has " + std::to_string(available) + " values");
  }
}

void TMaterialFileBlocks::CheckNotNegative(TVirtualBlock& block, std::int64_t count, std::string_view what) const {
  if (count < 0) Fail(block, std::string(what) + " is negative: " + std::to_string(count));
}

std::uint8_t TMaterialFileBlocks::Byte(TByteBlock& block, std::int64_t position, std::string_view what) const {
  CheckRange(block, position, 1, what);
  return block.GetValue(static_cast<int>(position));
}

std::int32_t TMaterialFileBlocks::Integer(TIntegerBlock& block, std::int64_t position, std::string_view what) const {
  CheckRange(block, position, 1, what);
  return block.GetValue(static_cast<int>(position));
}

double TMaterialFileBlocks::Double(TDoubleBlock& block, std::int64_t position, std::string_view what) const {
  CheckRange(block, position, 1, what);
  return block.GetValue(static_cast<int>(position));
}

std::vector<double> TMaterialFileBlocks::DoubleRange(TDoubleBlock& block, std::int64_t start, std::int64_t count,
                                                     std::string_view what) const {
  // Must come before the vector is built: a negative count cast to size_t would ask for an
  // enormous allocation.
  CheckRange(block, start, count, what);
  std::vector<double> values(static_cast<std::size_t>(count));
  block.CopyValuesToBuffer(values.data(), static_cast<int>(start), static_cast<int>(count));
  return values;
}

std::string TMaterialFileBlocks::String(TByteBlock& block, int index, std::string_view what) const {
  try {
    return block.GetStringFromValues(index);
  } catch (const runtime::EVrkError&) {
    Fail(block, "the block ends before string " + std::to_string(index) + " (" + std::string(what) + ")");
  }
}

std::string TMaterialFileBlocks::StringOrEmpty(TByteBlock& block, int index) const {
  try {
    return block.GetStringFromValues(index);
  } catch (const runtime::EVrkError&) {
    return {};
  }
}

objectmodel::TUniqueID TMaterialFileBlocks::Guid(TTextBlock& block, int index) const {
  // Read outside the try, so only a failed parse is reported as a malformed GUID.
  const std::string line = block.GetStringValue(index);
  try {
    return objectmodel::TUniqueID::FromText(line);
  } catch (const runtime::EVrkError&) {
    Fail(block, "line " + std::to_string(index) + " is no GUID: \"" + line + "\"");
  }
}

TMaterialRecords TMaterialFileBlocks::Records(TIntegerBlock& block, int minRecordLength) const {
  TMaterialRecords records;
  records.Block = &block;
  records.SetCount = Integer(block, 0, "the number of sets");
  records.RecordLength = Integer(block, 1, "the record length");
  CheckNotNegative(block, records.SetCount, "the number of sets");
  if (records.RecordLength < minRecordLength) {
    Fail(block,
         "the record length " + std::to_string(records.RecordLength) + " is below " + std::to_string(minRecordLength));
  }
  // The product is formed in 64 bits, because two large 32-bit values could overflow. 3 sets of
  // record length 4 need 12 values from position 2 on, thus a block of at least 14.
  CheckRange(block, 2, std::int64_t{records.SetCount} * records.RecordLength,
             "the records of " + std::to_string(records.SetCount) + " sets");
  return records;
}

std::int32_t TMaterialFileBlocks::RecordValue(const TMaterialRecords& records, int set, int position,
                                              std::string_view what) const {
  // With record length 4, set 1 and position 2 give 2 + 4 + 2 = 8. The check covers the block, not
  // the record, so the caller keeps position below the record length: position 4 would land on the
  // first value of set 2.
  return Integer(*records.Block, 2 + std::int64_t{set} * records.RecordLength + position, what);
}

}  // namespace vrk::files
