#pragma once
// TVirtualBlock: a named, typed block of a block file, and TDataBlock, the
// base of the blocks that hold values (bytes, integers, doubles, texts).
//
// A block is created empty by its container, which owns it. A block added
// to a file held in memory, or read in cmInMemory or from the text form,
// keeps its values in memory and is writable. A block read lazily
// (cmCacheOnDemand, cmNoCache) refers to the open file of its TBinaryFile,
// which must stay alive while the block is used; it is read-only, apart
// from the direct write of a single numerical value into a file opened for
// writing in cmNoCache.
//
// Positions count from 0; a position outside 0..Count-1 raises
// runtime::EIndexOutOfBounds naming the block, unless an operation says
// otherwise. A change of a read-only block raises EBlockError
// "Block \"<full name>\" can not be written to!".

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "files/block_types.h"

namespace vrk::files {

class TBlockStream;
class TBlockSink;
class TTextFormReader;
class TTextFormWriter;

class TVirtualBlock {
 public:
  // Upper-cases "name" (letters a to z).
  TVirtualBlock(std::string_view name, TBlockType type);
  virtual ~TVirtualBlock();
  TVirtualBlock(const TVirtualBlock&) = delete;
  TVirtualBlock& operator=(const TVirtualBlock&) = delete;

  const std::string& Name() const { return FName; }
  // Upper-cases "name"; when it differs from the current name, stores it and
  // calls OnChangeName. The end block's name raises EBlockError.
  void SetName(std::string_view name);
  TBlockType BlockType() const { return FType; }
  // Name and type letter, "UNITS__T".
  std::string FullName() const;
  TCacheMode CacheMode() const { return FCacheMode; }
  TIndexMode IndexMode() const { return FIndexMode; }
  // The values were read into memory on demand.
  bool Cached() const { return FCached; }
  bool BlockIsInMemory() const { return FCached || FCacheMode == cmInMemory; }
  bool ReadOnly() const { return FCacheMode != cmInMemory; }

  // Number of values (of child blocks for a container). Never reads values.
  virtual int Count() = 0;
  // Size of the contents in the binary form: computed from the values when
  // the block is in memory, else the size read from its header.
  virtual std::int64_t SizeOfContentsInBytes() = 0;
  // Size of the contents SaveToBinary writes, and so the size its header
  // states: SizeOfContentsInBytes, except for a lazily read block whose
  // header announced spare bytes after what it holds (text and container
  // blocks): those are not written, so they are not counted either.
  virtual std::int64_t SizeOfWrittenContents() { return SizeOfContentsInBytes(); }

  // Equal contents (names are not compared); see the derived classes.
  virtual bool Equals(TVirtualBlock& other);

  // Called after a rename with the block itself.
  std::function<void(TVirtualBlock&)> OnChangeName;

  // Reads the contents that start at "position" and take "containedBytes"
  // bytes of "stream" (checked against the file length by the caller).
  // Stores the modes (the first form normalises the cache mode alone) and,
  // in every mode but cmInMemory, the stream and the start of the contents;
  // "position" ends after the contents. "depth" is the container nesting
  // level of this block. Raises EBlockFileError for damaged contents.
  void LoadFromBinary(TBlockStream& stream, std::int64_t& position, TCacheMode cacheMode, std::int64_t containedBytes,
                      int depth);
  void LoadFromBinary(TBlockStream& stream, std::int64_t& position, TCacheMode cacheMode, TIndexMode indexMode,
                      std::int64_t containedBytes, int depth);
  // Writes the 16-byte header and the contents. Raises EBlockError for a
  // name that is not 7 characters or is the end block's name.
  void SaveToBinary(TBlockSink& sink);
  // Reads the count line and the values after the container has read the
  // name and letter lines; problems go to the reader's user. A value line
  // numbered otherwise than its place in the block (a line written twice
  // or left out) raises EBlockFileError naming the block and the line.
  void LoadFromText(TTextFormReader& reader, int depth);
  // Writes the name, letter and count lines, the values and the end comment.
  void SaveToText(TTextFormWriter& writer, bool includeLineNumbers);

 protected:
  virtual void ReadContentsFromBinary(TBlockStream& stream, std::int64_t& position, int depth) = 0;
  virtual void WriteContentsToBinary(TBlockSink& sink) = 0;
  virtual void ReadContentsFromText(TTextFormReader& reader, int count, int depth) = 0;
  virtual void WriteContentsToText(TTextFormWriter& writer, bool includeLineNumbers) = 0;

  // Raises the "can not be written to" error unless the block is cmInMemory.
  void CheckWritable() const;
  // Raises runtime::EIndexOutOfBounds unless 0 <= position < count.
  void CheckPosition(std::int64_t position, std::int64_t count) const;

  // Lets the reader ask the user and report. Shared by the derived classes.
  void ReportTextError(TTextFormReader& reader, std::string_view routine, const std::string& message) const;

  std::string FName;
  TBlockType FType;
  TCacheMode FCacheMode = cmInMemory;
  TIndexMode FIndexMode = imFullIndex;
  bool FCached = false;
  TBlockStream* FReadStream = nullptr;  // not owned
  std::int64_t FStreamStartPos = -1;
  std::int64_t FSizeOfContentsRead = 0;
};

class TDataBlock : public TVirtualBlock {
 public:
  using TVirtualBlock::TVirtualBlock;

  // Sets the value at "position" (below Count) from its text form.
  virtual void SetStringValue(int position, std::string_view value) = 0;
  // The value as shown to a user, and in the exact text form of the file.
  virtual std::string GetStringValue(int position) = 0;
  virtual std::string GetAccurateStringValue(int position) = 0;
  // Whether "text" converts to a value of this block.
  virtual bool IsValid(std::string_view text) const = 0;

  // Add(s) = Insert(Count, s); Insert makes room at "index" (0..Count) and
  // sets the value from the text.
  void Add(std::string_view value) { Insert(Count(), value); }
  virtual void Insert(int index, std::string_view value) = 0;
  void AddZero() { InsertZero(Count()); }
  // Inserts a zero value or an empty text.
  virtual void InsertZero(int index) = 0;
  virtual void Delete(int index) = 0;
  // Appends "count" values of "block" from "position"; "block" must be of the
  // same class and held in memory.
  virtual void AddFromBlock(TDataBlock& block, int position, int count) = 0;
  // Empties this block, then appends all values of "block".
  void DuplicateBlockData(TDataBlock& block);

  virtual int Capacity() = 0;
  // Checks writability, then resizes the storage (cutting values).
  void SetCapacity(int capacity);
  void Clear() { SetCapacity(0); }

 protected:
  virtual void DoSetCapacity(int capacity) = 0;
  void ReadContentsFromText(TTextFormReader& reader, int count, int depth) override;
  void WriteContentsToText(TTextFormWriter& writer, bool includeLineNumbers) override;
};

}  // namespace vrk::files
