/*
 * Keeps an ordered list of owned blocks, fills it from binary or text contents, and finds blocks
 * by position or by full name. Binary contents are indexed header by header: a full index reads
 * them all at once, while a lazy one lets IndexOf, Get and Count move the shared indexing position
 * on as far as they need. Names are looked up in a sorted vector of names and positions, which is
 * rebuilt when the list changes; a batch postpones that rebuild to its end. Add, Move and Delete
 * require the in-memory mode.
 */
#include "files/blocks_container.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <new>

#include "files/block_stream.h"
#include "files/block_text_form.h"
#include "files/container_block.h"
#include "files/files_errors.h"
#include "files/numerical_block.h"
#include "files/text_block.h"
#include "runtime/errors.h"

namespace vrk::files {

namespace {

// Keeps a batch update open for the lifetime of a scope, also on failure.
class TBatchGuard {
 public:
  // The number of exceptions in flight is taken at entry, so the destructor can tell a failure
  // inside the scope from an exception that was already unwinding when the guard was made.
  explicit TBatchGuard(TBlocksContainer& container) : FContainer(container), FUnwinding(std::uncaught_exceptions()) {
    FContainer.BeginBlocksUpdate();
  }
  // No memory for the name index fails the scope's operation, unless it
  // already fails; the blocks are then found without the index.
  ~TBatchGuard() noexcept(false) {
    if (std::uncaught_exceptions() <= FUnwinding) {
      FContainer.EndBlocksUpdate();
      return;
    }
    // Unwinding is under way here, and a second exception leaving the destructor would end the
    // program. RebuildNameIndex has marked the index stale by then, so dropping bad_alloc costs
    // speed, not correct lookups.
    try {
      FContainer.EndBlocksUpdate();
    } catch (const std::bad_alloc&) {
    }
  }

 private:
  TBlocksContainer& FContainer;
  int FUnwinding;
};

// The cast is unchecked and holds only as long as Add creates the class that belongs to "type";
// CreateBlock and the pairs below must change together.
template <typename T>
T& AddTyped(IBlocksContainer& container, std::string_view name, TBlockType type) {
  return static_cast<T&>(container.Add(name, type));
}

std::string Printable(std::string_view bytes) {
  std::string result;
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) {
      result.push_back(c);
    } else {
      static const char* hex = "0123456789ABCDEF";
      result += "\\x";
      result.push_back(hex[u >> 4]);
      result.push_back(hex[u & 15]);
    }
  }
  return result;
}

}  // namespace

TByteBlock& IBlocksContainer::AddByteBlock(std::string_view name) { return AddTyped<TByteBlock>(*this, name, btByte); }
TIntegerBlock& IBlocksContainer::AddIntegerBlock(std::string_view name) {
  return AddTyped<TIntegerBlock>(*this, name, btInteger);
}
TDoubleBlock& IBlocksContainer::AddDoubleBlock(std::string_view name) {
  return AddTyped<TDoubleBlock>(*this, name, btDouble);
}
TTextBlock& IBlocksContainer::AddTextBlock(std::string_view name) { return AddTyped<TTextBlock>(*this, name, btText); }
TContainerBlock& IBlocksContainer::AddContainerBlock(std::string_view name) {
  return AddTyped<TContainerBlock>(*this, name, btContainer);
}

TBlocksContainer::TBlocksContainer() = default;

TBlocksContainer::~TBlocksContainer() = default;

void TBlocksContainer::CheckWritable() const {
  if (FCacheMode != cmInMemory) throw EBlockError("File can not be written to!");
}

std::unique_ptr<TVirtualBlock> TBlocksContainer::CreateBlock(std::string_view name, TBlockType type) const {
  switch (type) {
    case btByte: return std::make_unique<TByteBlock>(name);
    case btInteger: return std::make_unique<TIntegerBlock>(name);
    case btDouble: return std::make_unique<TDoubleBlock>(name);
    case btText: return std::make_unique<TTextBlock>(name);
    case btContainer: return std::make_unique<TContainerBlock>(name);
  }
  throw EBlockError("Unrecognized block type [" + std::to_string(static_cast<int>(type)) + "] for block \"" +
                    std::string(name) + "\"");
}

void TBlocksContainer::AppendBlock(std::unique_ptr<TVirtualBlock> block, bool subscribe) {
  if (subscribe) block->OnChangeName = [this](TVirtualBlock&) { RebuildNameIndex(); };
  // The block is in the list before the rebuild, so if that runs out of memory the block stays and
  // is found by the linear search.
  FBlocks.push_back(std::move(block));
  RebuildNameIndex();
}

void TBlocksContainer::RebuildNameIndex() {
  // Within a batch the old index is left alone and SearchIndexed does not use it; the outermost
  // EndBlocksUpdate builds it once instead of once per appended block.
  if (FLockLevel > 0) return;
  // Stale until it is complete (an allocation may fail half-way).
  FNameIndexStale = true;
  FBlocksByName.clear();
  FBlocksByName.reserve(FBlocks.size());
  for (std::size_t i = 0; i < FBlocks.size(); ++i)
    FBlocksByName.emplace_back(FBlocks[i]->FullName(), static_cast<int>(i));
  // Pairs sort by name and then by position, so among equal names the lowest position comes first.
  std::sort(FBlocksByName.begin(), FBlocksByName.end());
  FNameIndexStale = false;
}

int TBlocksContainer::SearchIndexed(const std::string& fullName) const {
  // During a batch the index may lag behind the list, so the list itself is searched, from the
  // end. Of equal names this yields the last, whereas the other two branches yield the first.
  if (FLockLevel > 0) {
    for (std::size_t i = FBlocks.size(); i-- > 0;)
      if (FBlocks[i]->FullName() == fullName) return static_cast<int>(i);
    return -1;
  }
  if (FNameIndexStale) {
    // The first of equal names, as the index answers.
    for (std::size_t i = 0; i < FBlocks.size(); ++i)
      if (FBlocks[i]->FullName() == fullName) return static_cast<int>(i);
    return -1;
  }
  // No position is below 0, so the pair with -1 sorts before the entries of that name. With ("A",
  // 2) and ("A", 5) indexed, the search for ("A", -1) lands on position 2.
  const auto it = std::lower_bound(FBlocksByName.begin(), FBlocksByName.end(), std::make_pair(fullName, -1));
  if (it == FBlocksByName.end() || it->first != fullName) return -1;
  return it->second;
}

TVirtualBlock* TBlocksContainer::GetByName(std::string_view blockName, TBlockType blockType) {
  const int position = IndexOf(blockName, blockType);
  return position < 0 ? nullptr : FBlocks[static_cast<std::size_t>(position)].get();
}

int TBlocksContainer::IndexOf(std::string_view blockName, TBlockType blockType) {
  const std::string fullName = FullBlockName(blockName, blockType);
  const int found = SearchIndexed(fullName);
  if (found >= 0 || IndexingComplete()) return found;
  {
    // The batch closes with this scope, before the last search, so that search uses a fresh index
    // unless an outer batch is open.
    TBatchGuard batch(*this);
    while (!IndexingComplete()) {
      const TVirtualBlock* block = IndexOneBlock();
      if (block != nullptr && block->FullName() == fullName) break;
    }
  }
  return SearchIndexed(fullName);
}

TVirtualBlock& TBlocksContainer::Add(std::string_view blockName, TBlockType blockType) {
  CheckWritable();
  std::unique_ptr<TVirtualBlock> block = CreateBlock(UpperCaseName(blockName), blockType);
  CheckNotEndBlockName(block->Name(), blockType, "added");
  TVirtualBlock& result = *block;
  AppendBlock(std::move(block), true);
  return result;
}

void TBlocksContainer::Move(int oldPosition, int newPosition) {
  CheckWritable();
  const int count = Count();
  if (oldPosition < 0 || oldPosition >= count || newPosition < 0 || newPosition >= count)
    throw runtime::EIndexOutOfBounds("Cannot move block " + std::to_string(oldPosition) + " to position " +
                                     std::to_string(newPosition) + " of a container of " + std::to_string(count) +
                                     " blocks");
  auto block = std::move(FBlocks[static_cast<std::size_t>(oldPosition)]);
  FBlocks.erase(FBlocks.begin() + oldPosition);
  // newPosition counts in the list after the removal: moving 0 to 2 in A, B, C leaves B, C, and
  // inserting at 2 gives B, C, A.
  FBlocks.insert(FBlocks.begin() + newPosition, std::move(block));
  RebuildNameIndex();
}

void TBlocksContainer::Delete(int blockNr) {
  CheckWritable();
  Get(blockNr);
  FBlocks.erase(FBlocks.begin() + blockNr);
  RebuildNameIndex();
}

void TBlocksContainer::Delete(std::string_view blockName, TBlockType blockType) {
  CheckWritable();
  const int position = IndexOf(blockName, blockType);
  if (position >= 0) Delete(position);
}

TVirtualBlock& TBlocksContainer::Get(int blockNr) {
  // For block 5 with three blocks indexed, headers are read until six blocks are held or indexing
  // is complete. A negative number reads nothing and fails below.
  if (blockNr >= 0 && static_cast<std::size_t>(blockNr) >= FBlocks.size() && !IndexingComplete()) {
    TBatchGuard batch(*this);
    while (static_cast<std::size_t>(blockNr) >= FBlocks.size() && !IndexingComplete()) IndexOneBlock();
  }
  if (blockNr < 0 || static_cast<std::size_t>(blockNr) >= FBlocks.size())
    throw runtime::EIndexOutOfBounds("Block number " + std::to_string(blockNr) +
                                     " out of bounds: the container holds " + std::to_string(FBlocks.size()) +
                                     " blocks");
  return *FBlocks[static_cast<std::size_t>(blockNr)];
}

int TBlocksContainer::Count() {
  if (!IndexingComplete()) IndexBlocks(-1);
  return static_cast<int>(FBlocks.size());
}

void TBlocksContainer::BeginBlocksUpdate() { ++FLockLevel; }

void TBlocksContainer::EndBlocksUpdate() {
  if (FLockLevel <= 0) throw EBlockError("Lock level must not go < 0");
  // The level drops before the rebuild, so a failed allocation does not leave the container
  // locked. In nested batches only the outermost end rebuilds.
  if (--FLockLevel == 0) RebuildNameIndex();
}

int TBlocksContainer::IndexBlocks(int limit) {
  TBatchGuard batch(*this);
  int read = 0;
  while (!IndexingComplete() && (limit < 0 || read < limit)) {
    if (IndexOneBlock() == nullptr) break;
    ++read;
  }
  return read;
}

// Reads the header at the indexing position, appends its block and moves on to the next header;
// nullptr means the end block. A block whose loading throws is not appended, and the position
// stays at its header.
TVirtualBlock* TBlocksContainer::IndexOneBlock() {
  const std::int64_t headerPos = FStreamIndexingPos;
  const std::int64_t remaining = FStreamEndPos - headerPos;
  const std::string& fileName = FReadStream->FileName();
  const std::string inside = FDepth == 0 ? std::string("the file") : std::string("its container");
  if (remaining < kBlockHeaderSize)
    throw EBlockFileError("File \"" + fileName + "\" is damaged: the block header at byte " +
                          std::to_string(headerPos) + " needs 16 bytes, but " + inside + " ends after " +
                          std::to_string(remaining));
  char header[kBlockHeaderSize];
  FReadStream->ReadAt(headerPos, header, sizeof header, "the block header");
  // Layout of the 16 bytes: "$$", the 7-byte name from 2, the type letter at 9, "##" at 10 and the
  // size at 12.
  if (std::memcmp(header, "$$", 2) != 0 || std::memcmp(header + 10, "##", 2) != 0)
    throw EBlockFileError("File \"" + fileName + "\" is damaged: Invalid header found in binary file: \"" +
                          Printable(std::string_view(header, 12)) + "\" at byte " + std::to_string(headerPos));
  const std::string_view rawName(header + 2, kBlockNameLength);
  if (rawName == kEndBlockName) {
    FStreamIndexingPos = FStreamEndPos;
    return nullptr;
  }
  TBlockType type;
  if (!LetterToBlockType(header[9], type))
    throw EBlockFileError("File \"" + fileName +
                          "\" is damaged: Unknown block type: " + Printable(std::string_view(header + 9, 1)) +
                          " (block " + Printable(rawName) + " at byte " + std::to_string(headerPos) + ")");
  std::int32_t size = 0;
  // The size is taken in the machine's byte order. Stored sizes of 2^31 and more come out negative
  // and are refused below.
  std::memcpy(&size, header + 12, sizeof size);
  const std::string fullName = FullBlockName(rawName, type);
  const std::int64_t contentsStart = headerPos + kBlockHeaderSize;
  if (size < 0)
    throw EBlockFileError("File \"" + fileName + "\" is damaged: block " + Printable(fullName) + " at byte " +
                          std::to_string(headerPos) + " declares a negative size " + std::to_string(size));
  if (size > FStreamEndPos - contentsStart)
    throw EBlockFileError("File \"" + fileName + "\" is damaged: block " + Printable(fullName) + " at byte " +
                          std::to_string(headerPos) + " declares " + std::to_string(size) + " bytes of contents, but " +
                          inside + " ends " + std::to_string(FStreamEndPos - contentsStart) +
                          " bytes after its header");
  // The contents of a container count as one level deeper than the container itself. The check
  // comes before loading, so a damaged file cannot push the nesting further.
  if (type == btContainer && FDepth + 1 > kMaxContainerDepth)
    throw EBlockFileError("File \"" + fileName + "\" is damaged: container block " + Printable(fullName) + " at byte " +
                          std::to_string(headerPos) + " is nested deeper than " + std::to_string(kMaxContainerDepth) +
                          " levels");
  std::unique_ptr<TVirtualBlock> block = CreateBlock(rawName, type);
  std::int64_t position = contentsStart;
  block->LoadFromBinary(*FReadStream, position, FCacheMode, FIndexMode, size, FDepth);
  // The next header follows from the declared size, not from how far loading moved "position": a
  // header at 80 with size 40 has its contents at 96 and the next header at 136.
  FStreamIndexingPos = contentsStart + size;
  TVirtualBlock* result = block.get();
  AppendBlock(std::move(block), false);
  return result;
}

void TBlocksContainer::ReadContentsFromBinary(TBlockStream& stream, std::int64_t& position, TCacheMode cacheMode,
                                              std::int64_t containedBytes, int depth) {
  TIndexMode indexMode = FIndexMode;
  NormalizeCacheAndIndexMode(cacheMode, indexMode);
  ReadContentsFromBinary(stream, position, cacheMode, indexMode, containedBytes, depth);
}

// Takes the modes as they are: cmInMemory needs imFullIndex here, because the stream is let go at
// the end. In the other cache modes the stream is kept by pointer and must outlive its use by this
// container.
void TBlocksContainer::ReadContentsFromBinary(TBlockStream& stream, std::int64_t& position, TCacheMode cacheMode,
                                              TIndexMode indexMode, std::int64_t containedBytes, int depth) {
  // Contents past the end of the file are found by the reads themselves,
  // which name the block; here only what no position can express.
  if (position < 0 || containedBytes < 0 || containedBytes > std::numeric_limits<std::int64_t>::max() - position)
    throw runtime::EIndexOutOfBounds("File \"" + stream.FileName() + "\": contents of " +
                                     std::to_string(containedBytes) + " bytes at byte " + std::to_string(position) +
                                     " lie beyond any file position");
  FBlocks.clear();
  FBlocksByName.clear();
  FNameIndexStale = false;
  FReadStream = &stream;
  FStreamStartPos = position;
  FStreamIndexingPos = position;
  FStreamEndPos = position + containedBytes;
  FCacheMode = cacheMode;
  FIndexMode = indexMode;
  FDepth = depth;
  if (FIndexMode == imFullIndex) IndexBlocks(-1);
  position = FStreamEndPos;
  if (FCacheMode == cmInMemory) FReadStream = nullptr;
}

void TBlocksContainer::WriteContentsToBinary(TBlockSink& sink) {
  // Count() finishes the indexing first; a loop over FBlocks alone would leave out blocks not yet
  // reached.
  const int count = Count();
  for (int i = 0; i < count; ++i) FBlocks[static_cast<std::size_t>(i)]->SaveToBinary(sink);
}

std::int64_t TBlocksContainer::SizeOfContentsInBytes() {
  // Each block adds its 16-byte header: contents of 8 and 20 bytes give 24 + 36 = 60. No end block
  // is counted.
  std::int64_t size = 0;
  const int count = Count();
  for (int i = 0; i < count; ++i)
    size += kBlockHeaderSize + FBlocks[static_cast<std::size_t>(i)]->SizeOfWrittenContents();
  return size;
}

void TBlocksContainer::ReadContentsFromText(TTextFormReader& reader, int blocksCount, int depth) {
  if (depth > kMaxContainerDepth)
    throw EBlockFileError("container blocks are nested deeper than " + std::to_string(kMaxContainerDepth) + " levels");
  TBatchGuard batch(*this);
  FCacheMode = cmInMemory;
  FIndexMode = imFullIndex;
  FReadStream = nullptr;
  FDepth = depth;
  std::string line;
  // An entry counts even when it is skipped as malformed, so a blocksCount of 3 with one bad name
  // adds at most two blocks. A negative count reads until the lines run out.
  for (int entries = 0; blocksCount < 0 || entries < blocksCount; ++entries) {
    bool found = false;
    while (reader.ReadLine(line)) {
      const std::string_view text = TrimLeftBlanksAndControls(line);
      if (text.empty() || text.front() == '#') continue;
      found = true;
      break;
    }
    if (!found) break;
    // This must be a copy, because the same line buffer receives the type letter next. Trailing
    // blanks stay and count towards the seven bytes.
    const std::string name = UpperCaseName(TrimLeftBlanksAndControls(line));
    if (name.size() != kBlockNameLength) continue;
    found = false;
    while (reader.ReadLine(line)) {
      const std::string_view text = TrimLeftBlanksAndControls(line);
      // Only comment lines are skipped between name and letter. An empty line is taken as the
      // letter line, and the entry is then dropped for its length.
      if (!text.empty() && text.front() == '#') continue;
      found = true;
      break;
    }
    if (!found) break;
    const std::string_view letter = TrimLeftBlanksAndControls(line);
    if (letter.size() != 1) continue;
    TBlockType type;
    if (!LetterToBlockType(letter.front(), type))
      throw EBlockFileError("Unknown block type: " + Printable(letter) + " (block " + name + ")");
    std::unique_ptr<TVirtualBlock> block = CreateBlock(name, type);
    block->LoadFromText(reader, depth);
    AppendBlock(std::move(block), false);
  }
}

void TBlocksContainer::WriteContentsToText(TTextFormWriter& writer, bool includeLineNumbers) {
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    FBlocks[static_cast<std::size_t>(i)]->SaveToText(writer, includeLineNumbers);
    // Separates the blocks; ReadContentsFromText skips empty lines before a name.
    writer.WriteLine("");
  }
}

}  // namespace vrk::files
