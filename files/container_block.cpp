/*
 * Implements a block that holds other blocks by handing reading, writing and sizing to the
 * container it owns. Each read starts with a new container, one nesting level deeper, which
 * replaces the previous one and frees its blocks.
 */
#include "files/container_block.h"

#include "files/block_stream.h"
#include "files/block_text_form.h"
#include "files/virtual_block.h"

namespace vrk::files {

TContainerBlock::TContainerBlock(std::string_view name)
    : TVirtualBlock(name, btContainer), FContainer(std::make_unique<TBlocksContainer>()) {}

TContainerBlock::~TContainerBlock() = default;

std::int64_t TContainerBlock::SizeOfContentsInBytes() {
  // A block read from a file reports the size read for it, which may differ from what its children
  // add up to.
  if (FCacheMode != cmInMemory) return FSizeOfContentsRead;
  return FContainer->SizeOfContentsInBytes();
}

bool TContainerBlock::Equals(TVirtualBlock& other) {
  if (this == &other) return true;
  auto* block = dynamic_cast<TContainerBlock*>(&other);
  if (block == nullptr || block->Count() != Count()) return false;
  // Children are compared by position, so the same blocks in another order are unequal.
  for (int i = 0; i < Count(); ++i)
    if (!Get(i).Equals(block->Get(i))) return false;
  return true;
}

void TContainerBlock::ReadContentsFromBinary(TBlockStream& stream, std::int64_t& position, int depth) {
  FContainer = std::make_unique<TBlocksContainer>();
  // Called with depth 0, this reads the children at depth 1; the step lets the container enforce
  // its nesting limit.
  FContainer->ReadContentsFromBinary(stream, position, FCacheMode, FIndexMode, FSizeOfContentsRead, depth + 1);
}

void TContainerBlock::WriteContentsToBinary(TBlockSink& sink) { FContainer->WriteContentsToBinary(sink); }

void TContainerBlock::ReadContentsFromText(TTextFormReader& reader, int count, int depth) {
  FContainer = std::make_unique<TBlocksContainer>();
  FContainer->ReadContentsFromText(reader, count, depth + 1);
}

void TContainerBlock::WriteContentsToText(TTextFormWriter& writer, bool includeLineNumbers) {
  FContainer->WriteContentsToText(writer, includeLineNumbers);
}

}  // namespace vrk::files
