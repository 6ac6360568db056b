#pragma once
// TBlocksContainer: the ordered, name-indexed list of blocks that a file
// holds at top level and that every container block holds inside it, and
// IBlocksContainer, the operations shared by a file, a container and a
// container block.
//
// A container owns its blocks. Names passed in are upper-cased; a block is
// identified by its name and type (its full name). A container read from a
// file in a mode other than cmInMemory is read-only: Add, Move and Delete
// raise EBlockError "File can not be written to!".
//
// With imIndexOnDemand block headers are read only as far as Get, IndexOf
// and GetByName need; Count reads all remaining headers. Damage found while
// indexing on demand raises EBlockFileError to the caller of the lookup.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/block_types.h"

namespace vrk::files {

class TBlockSink;
class TBlockStream;
class TByteBlock;
class TContainerBlock;
class TDataBlock;
class TDoubleBlock;
class TIntegerBlock;
class TTextBlock;
class TTextFormReader;
class TTextFormWriter;
class TVirtualBlock;

class IBlocksContainer {
 public:
  virtual ~IBlocksContainer() = default;
  // The block of that name and type, or nullptr. The container keeps
  // ownership.
  virtual TVirtualBlock* GetByName(std::string_view blockName, TBlockType blockType) = 0;
  // Position of the block, or -1.
  virtual int IndexOf(std::string_view blockName, TBlockType blockType) = 0;
  // Appends a new empty block and returns it (owned by the container).
  // Raises EBlockError "Unrecognized block type [%d] for block \"%s\"" for a
  // type outside the enumeration.
  virtual TVirtualBlock& Add(std::string_view blockName, TBlockType blockType) = 0;
  TByteBlock& AddByteBlock(std::string_view blockName);
  TIntegerBlock& AddIntegerBlock(std::string_view blockName);
  TDoubleBlock& AddDoubleBlock(std::string_view blockName);
  TTextBlock& AddTextBlock(std::string_view blockName);
  TContainerBlock& AddContainerBlock(std::string_view blockName);
  virtual void Move(int oldPosition, int newPosition) = 0;
  // Removes and frees the block at "blockNr".
  virtual void Delete(int blockNr) = 0;
  // Removes and frees the block of that name and type, if there is one.
  virtual void Delete(std::string_view blockName, TBlockType blockType) = 0;
  virtual TVirtualBlock& Get(int blockNr) = 0;
  virtual int Count() = 0;
};

class TBlocksContainer final : public IBlocksContainer {
 public:
  // An empty container in memory.
  TBlocksContainer();
  ~TBlocksContainer() override;
  TBlocksContainer(const TBlocksContainer&) = delete;
  TBlocksContainer& operator=(const TBlocksContainer&) = delete;

  TVirtualBlock* GetByName(std::string_view blockName, TBlockType blockType) override;
  int IndexOf(std::string_view blockName, TBlockType blockType) override;
  TVirtualBlock& Add(std::string_view blockName, TBlockType blockType) override;
  void Move(int oldPosition, int newPosition) override;
  void Delete(int blockNr) override;
  void Delete(std::string_view blockName, TBlockType blockType) override;
  // Raises runtime::EIndexOutOfBounds when no block "blockNr" exists.
  TVirtualBlock& Get(int blockNr) override;
  int Count() override;

  // Batch update: lookups search the list from the back and the name index
  // is rebuilt once at the end. EndBlocksUpdate without a matching begin
  // raises EBlockError "Lock level must not go < 0".
  void BeginBlocksUpdate();
  void EndBlocksUpdate();

  TCacheMode CacheMode() const { return FCacheMode; }
  TIndexMode IndexMode() const { return FIndexMode; }
  bool ReadOnly() const { return FCacheMode != cmInMemory; }

  // Reads the blocks in the "containedBytes" bytes at "position" of "stream"
  // (the first form normalises the cache mode alone). With imFullIndex all
  // blocks are read now, with imIndexOnDemand the contents are skipped;
  // "position" ends after the contents. "depth" is the nesting level of the
  // container (0 for the top level); nesting beyond kMaxContainerDepth is
  // refused. "stream" must outlive the container.
  void ReadContentsFromBinary(TBlockStream& stream, std::int64_t& position, TCacheMode cacheMode,
                              std::int64_t containedBytes, int depth);
  void ReadContentsFromBinary(TBlockStream& stream, std::int64_t& position, TCacheMode cacheMode, TIndexMode indexMode,
                              std::int64_t containedBytes, int depth);
  // Every block, header and contents, in order (no end block).
  void WriteContentsToBinary(TBlockSink& sink);
  // Sum of 16 plus the written contents size (SizeOfWrittenContents) over
  // the blocks.
  std::int64_t SizeOfContentsInBytes();
  // Reads up to "blocksCount" block entries (-1: no limit) of the text form.
  void ReadContentsFromText(TTextFormReader& reader, int blocksCount, int depth);
  // Each block's text followed by an empty line.
  void WriteContentsToText(TTextFormWriter& writer, bool includeLineNumbers);

  // Deepest container nesting a reader accepts.
  static constexpr int kMaxContainerDepth = 256;

 private:
  void CheckWritable() const;
  void RebuildNameIndex();
  int SearchIndexed(const std::string& fullName) const;
  bool IndexingComplete() const { return FStreamIndexingPos >= FStreamEndPos; }
  // Reads up to "limit" further block headers (and contents as the modes
  // say) from the indexing position; returns the number read.
  int IndexBlocks(int limit);
  // Reads one block at the indexing position; nullptr at the end block.
  TVirtualBlock* IndexOneBlock();
  std::unique_ptr<TVirtualBlock> CreateBlock(std::string_view name, TBlockType type) const;
  void AppendBlock(std::unique_ptr<TVirtualBlock> block, bool subscribe);

  std::vector<std::unique_ptr<TVirtualBlock>> FBlocks;
  std::vector<std::pair<std::string, int>> FBlocksByName;  // sorted by full name
  // The index could not be completed (no memory): names are searched in
  // the list until it is rebuilt.
  bool FNameIndexStale = false;
  TBlockStream* FReadStream = nullptr;  // not owned
  std::int64_t FStreamStartPos = -1;
  std::int64_t FStreamIndexingPos = -1;
  std::int64_t FStreamEndPos = -1;
  TCacheMode FCacheMode = cmInMemory;
  TIndexMode FIndexMode = imFullIndex;
  int FLockLevel = 0;
  int FDepth = 0;
};

}  // namespace vrk::files
