#pragma once
// TContainerBlock: a block whose contents are further blocks. It owns its
// own TBlocksContainer and forwards the container operations, its count and
// its contents to it, so nested blocks follow the file's cache and index
// modes.

#include <memory>

#include "files/blocks_container.h"
#include "files/virtual_block.h"

namespace vrk::files {

class TContainerBlock final : public TVirtualBlock, public IBlocksContainer {
 public:
  explicit TContainerBlock(std::string_view name);
  ~TContainerBlock() override;

  // Number of child blocks (all indexed first).
  int Count() override { return FContainer->Count(); }
  std::int64_t SizeOfContentsInBytes() override;
  // What the children write, in every mode: a container read from a file
  // may announce spare bytes after an end block inside it.
  std::int64_t SizeOfWrittenContents() override { return FContainer->SizeOfContentsInBytes(); }
  // Same number of children, pairwise equal.
  bool Equals(TVirtualBlock& other) override;

  TVirtualBlock* GetByName(std::string_view blockName, TBlockType blockType) override {
    return FContainer->GetByName(blockName, blockType);
  }
  int IndexOf(std::string_view blockName, TBlockType blockType) override {
    return FContainer->IndexOf(blockName, blockType);
  }
  TVirtualBlock& Add(std::string_view blockName, TBlockType blockType) override {
    return FContainer->Add(blockName, blockType);
  }
  void Move(int oldPosition, int newPosition) override { FContainer->Move(oldPosition, newPosition); }
  void Delete(int blockNr) override { FContainer->Delete(blockNr); }
  void Delete(std::string_view blockName, TBlockType blockType) override { FContainer->Delete(blockName, blockType); }
  TVirtualBlock& Get(int blockNr) override { return FContainer->Get(blockNr); }
  TBlocksContainer& Container() { return *FContainer; }

 protected:
  void ReadContentsFromBinary(TBlockStream& stream, std::int64_t& position, int depth) override;
  void WriteContentsToBinary(TBlockSink& sink) override;
  void ReadContentsFromText(TTextFormReader& reader, int count, int depth) override;
  void WriteContentsToText(TTextFormWriter& writer, bool includeLineNumbers) override;

 private:
  std::unique_ptr<TBlocksContainer> FContainer;
};

}  // namespace vrk::files
