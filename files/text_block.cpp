/*
 * Keeps a list of texts as their stored bytes and moves them between memory and the binary layout:
 * a 32-bit count, a 32-bit length for each string, then the strings back to back. Reading checks
 * the count and lengths and records where each string lies; the cache mode decides whether the
 * bytes follow at once, at the first access or at each access. GetStoredValue hides that
 * difference from decoding, copying and writing. Edits work on the strings in memory and encode
 * new texts as UTF-7, while untouched strings keep the bytes they were read with.
 */
#include "files/text_block.h"

#include <cstring>

#include "files/block_stream.h"
#include "files/block_text_form.h"
#include "files/files_errors.h"
#include "runtime/errors.h"
#include "runtime/text_utils.h"

namespace vrk::files {

TTextBlock::TTextBlock(std::string_view name) : TDataBlock(name, btText) {}

TTextBlock::~TTextBlock() = default;

int TTextBlock::Count() { return static_cast<int>(BlockIsInMemory() ? FStrings.size() : FStringPositions.size()); }

std::int64_t TTextBlock::SizeOfContentsInBytes() {
  // A block cached on demand goes on reporting the size from the header even after its strings are
  // loaded.
  if (!BlockIsInMemory() || FCacheMode != cmInMemory) return FSizeOfContentsRead;
  std::int64_t size = 4 + 4 * static_cast<std::int64_t>(FStrings.size());
  for (const std::string& s : FStrings) size += static_cast<std::int64_t>(s.size());
  return size;
}

// Must agree with what WriteContentsToBinary writes: "ab" and "c" give 4 + 8 + 3 = 15. This can be
// less than the size read, because the reader accepts unused bytes after the last string.
std::int64_t TTextBlock::SizeOfWrittenContents() {
  std::int64_t size = 4 + 4 * static_cast<std::int64_t>(Count());
  if (BlockIsInMemory()) {
    for (const std::string& s : FStrings) size += static_cast<std::int64_t>(s.size());
  } else {
    for (const TStringPosition& p : FStringPositions) size += p.Length;
  }
  return size;
}

int TTextBlock::Capacity() {
  return static_cast<int>(BlockIsInMemory() ? FStrings.capacity() : FStringPositions.size());
}

void TTextBlock::EnsureCached() {
  if (BlockIsInMemory() || FCacheMode != cmCacheOnDemand) return;
  ReadAllStrings();
  // Set after the read, so a read that throws leaves the block marked as not cached.
  FCached = true;
}

void TTextBlock::ReadAllStrings() {
  // The strings lie back to back after the lengths: read them in one go.
  std::int64_t total = 0;
  for (const TStringPosition& p : FStringPositions) total += p.Length;
  std::string bytes(static_cast<std::size_t>(total), '\0');
  // The guard also covers a block without strings, where front() would be undefined. One read
  // suffices because the positions are contiguous, as ReadContentsFromBinary builds them.
  if (total > 0)
    FReadStream->ReadAt(FStringPositions.front().Start, bytes.data(), bytes.size(), "the texts of block " + FullName());
  FStrings.clear();
  FStrings.reserve(FStringPositions.size());
  std::size_t offset = 0;
  for (const TStringPosition& p : FStringPositions) {
    FStrings.emplace_back(bytes, offset, static_cast<std::size_t>(p.Length));
    offset += static_cast<std::size_t>(p.Length);
  }
}

std::string TTextBlock::GetStoredValue(int position) {
  // The position is checked before caching, so a wrong one does not load the block.
  CheckPosition(position, Count());
  EnsureCached();
  if (BlockIsInMemory()) return FStrings[static_cast<std::size_t>(position)];
  const TStringPosition& p = FStringPositions[static_cast<std::size_t>(position)];
  std::string stored(static_cast<std::size_t>(p.Length), '\0');
  if (p.Length > 0) FReadStream->ReadAt(p.Start, stored.data(), stored.size(), "a text of block " + FullName());
  return stored;
}

std::string TTextBlock::GetStringValue(int position) {
  return runtime::DecodeUTF7WithFallback(GetStoredValue(position));
}

void TTextBlock::SetStringValue(int position, std::string_view value) {
  CheckWritable();
  CheckPosition(position, Count());
  FStrings[static_cast<std::size_t>(position)] = runtime::EncodeUTF7(value);
}

void TTextBlock::Insert(int index, std::string_view value) {
  CheckWritable();
  // An index equal to Count() is allowed and appends: with 3 texts, 0 to 3 are valid.
  if (index < 0 || index > Count())
    throw runtime::EIndexOutOfBounds("Block \"" + FullName() + "\": cannot insert at position " +
                                     std::to_string(index) + ", the block holds " + std::to_string(Count()) +
                                     " values");
  FStrings.insert(FStrings.begin() + index, runtime::EncodeUTF7(value));
}

void TTextBlock::InsertZero(int index) { Insert(index, std::string_view()); }

void TTextBlock::Delete(int index) {
  CheckWritable();
  CheckPosition(index, Count());
  FStrings.erase(FStrings.begin() + index);
}

void TTextBlock::AddFromBlock(TDataBlock& block, int position, int count) {
  CheckWritable();
  auto* source = dynamic_cast<TTextBlock*>(&block);
  if (source == nullptr)
    throw EBlockError("Block \"" + FullName() + "\" cannot take values of block \"" + block.FullName() +
                      "\": the blocks are of different types");
  // Comes after the type check but before the range check: copying nothing from a text block
  // succeeds whatever the position.
  if (count <= 0) return;
  // The sum is taken in 64 bits, since position 2147483647 plus count 1 would overflow an int.
  if (position < 0 || static_cast<std::int64_t>(position) + count > source->Count())
    throw runtime::EIndexOutOfBounds("Block \"" + source->FullName() + "\": cannot copy " + std::to_string(count) +
                                     " values from position " + std::to_string(position) + ", the block holds " +
                                     std::to_string(source->Count()) + " values");
  // The block may be its own source: GetStoredValue returns a copy, so growing FStrings cannot
  // invalidate it, and the number of rounds is fixed beforehand.
  for (int i = 0; i < count; ++i) FStrings.push_back(source->GetStoredValue(position + i));
}

// Decoded texts are compared, so the same text stored once as UTF-7 and once as UTF-8 counts as
// equal.
bool TTextBlock::Equals(TVirtualBlock& other) {
  if (this == &other) return true;
  auto* block = dynamic_cast<TTextBlock*>(&other);
  if (block == nullptr || block->Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (GetStringValue(i) != block->GetStringValue(i)) return false;
  return true;
}

// A capacity below the count cuts off the last texts. FStrings is resized downwards only, because
// growing it would add empty texts; reserve makes room without changing the count.
void TTextBlock::DoSetCapacity(int capacity) {
  if (capacity == 0) {
    FStrings.clear();
    FStrings.shrink_to_fit();
  } else {
    if (static_cast<std::size_t>(capacity) < FStrings.size()) FStrings.resize(static_cast<std::size_t>(capacity));
    FStrings.reserve(static_cast<std::size_t>(capacity));
  }
  // The positions are cut as well, since they give the count of a block not in memory: 5 positions
  // and capacity 2 leave 2 texts.
  if (static_cast<std::size_t>(capacity) < FStringPositions.size())
    FStringPositions.resize(static_cast<std::size_t>(capacity));
}

void TTextBlock::ReadContentsFromBinary(TBlockStream& stream, std::int64_t& position, int) {
  FStrings.clear();
  FStringPositions.clear();
  const std::int64_t start = position;
  const std::int64_t size = FSizeOfContentsRead;
  const std::string where = "File \"" + stream.FileName() + "\": text block " + FullName() + " at byte " +
                            std::to_string(start - kBlockHeaderSize);
  if (size < 4) throw EBlockFileError(where + " has " + std::to_string(size) + " bytes, too few for its count");
  std::int32_t count = 0;
  stream.ReadAt(start, &count, sizeof count, "the count of text block " + FullName());
  // 64-bit arithmetic: 4 + 4 * count must not wrap around.
  if (count < 0 || 4 + 4 * static_cast<std::int64_t>(count) > size)
    throw EBlockFileError(where + " declares " + std::to_string(count) + " strings, but " + std::to_string(size) +
                          " bytes hold at most " + std::to_string((size - 4) / 4));
  // Allocated after the check above, so a damaged count cannot ask for more memory than the
  // declared size justifies. With 15 bytes, at most (15 - 4) / 4 = 2 strings pass.
  std::vector<std::int32_t> lengths(static_cast<std::size_t>(count));
  if (count > 0)
    stream.ReadAt(start + 4, lengths.data(), lengths.size() * sizeof(std::int32_t),
                  "the string lengths of text block " + FullName());
  FStringPositions.reserve(lengths.size());
  std::int64_t next = start + 4 + 4 * static_cast<std::int64_t>(count);
  const std::int64_t end = start + size;
  for (std::size_t i = 0; i < lengths.size(); ++i) {
    // Comparing with the room left keeps next at or below end. With start 100, size 15 and lengths
    // 2 and 1, the strings lie at 112 and 114 and end at 115.
    if (lengths[i] < 0 || lengths[i] > end - next)
      throw EBlockFileError(where + ": string " + std::to_string(i) + " of " + std::to_string(lengths[i]) +
                            " bytes does not fit in the block's " + std::to_string(size) + " bytes");
    FStringPositions.push_back({next, lengths[i]});
    next += lengths[i];
  }
  // Set to the end of the contents, not of the last string, so that unused bytes are skipped and
  // the next block is found.
  position = end;
  if (FCacheMode == cmInMemory) {
    // ReadAllStrings works from the positions, so they may be cleared only after it.
    ReadAllStrings();
    FStringPositions.clear();
    FCached = true;
  }
}

void TTextBlock::WriteContentsToBinary(TBlockSink& sink) {
  const int count = Count();
  sink.WriteInt32(count);
  for (int i = 0; i < count; ++i) {
    // Lengths come from memory or from the positions, so this pass reads no strings from the file.
    const std::int64_t length = BlockIsInMemory()
                                    ? static_cast<std::int64_t>(FStrings[static_cast<std::size_t>(i)].size())
                                    : FStringPositions[static_cast<std::size_t>(i)].Length;
    sink.WriteInt32(static_cast<std::int32_t>(length));
  }
  for (int i = 0; i < count; ++i) {
    // The first call may cache the whole block. Count and lengths stay the same, so the bytes
    // still match the lengths already written.
    const std::string stored = GetStoredValue(i);
    sink.Write(stored.data(), stored.size());
  }
}

}  // namespace vrk::files
