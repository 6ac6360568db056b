#include "files/container_block.h"

#include "files/block_stream.h"
#include "files/block_text_form.h"
#include "files/virtual_block.h"

namespace vrk::files {

TContainerBlock::TContainerBlock(std::string_view name)
    : TVirtualBlock(name, btContainer), container_(std::make_unique<TBlocksContainer>()) {}

TContainerBlock::~TContainerBlock() = default;

std::int64_t TContainerBlock::SizeOfContentsInBytes() {
  if (cacheMode_ != cmInMemory) return sizeOfContentsRead_;
  return container_->SizeOfContentsInBytes();
}

bool TContainerBlock::Equals(TVirtualBlock& other) {
  if (this == &other) return true;
  auto* block = dynamic_cast<TContainerBlock*>(&other);
  if (block == nullptr || block->Count() != Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (!Get(i).Equals(block->Get(i))) return false;
  return true;
}

void TContainerBlock::ReadContentsFromBinary(TBlockStream& stream, std::int64_t& position, int depth) {
  container_ = std::make_unique<TBlocksContainer>();
  container_->ReadContentsFromBinary(stream, position, cacheMode_, indexMode_, sizeOfContentsRead_, depth + 1);
}

void TContainerBlock::WriteContentsToBinary(TBlockSink& sink) { container_->WriteContentsToBinary(sink); }

void TContainerBlock::ReadContentsFromText(TTextFormReader& reader, int count, int depth) {
  container_ = std::make_unique<TBlocksContainer>();
  container_->ReadContentsFromText(reader, count, depth + 1);
}

void TContainerBlock::WriteContentsToText(TTextFormWriter& writer, bool includeLineNumbers) {
  container_->WriteContentsToText(writer, includeLineNumbers);
}

}  // namespace vrk::files
