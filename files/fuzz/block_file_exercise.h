#pragma once
// Opens bytes as a block file in every cache and index mode and touches
// everything a loader could: counts, every value, strings in byte blocks,
// the application block and both written forms. Failures must be
// EVrkError exceptions; anything else (a crash, a sanitizer report, an
// unbounded allocation) is a fault of the reader. Shared by the fuzz target
// and the test that replays its corpus.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/container_block.h"
#include "files/numerical_block.h"
#include "files/text_block.h"
#include "runtime/errors.h"

namespace vrk::files::fuzz {

inline void TouchBlocks(IBlocksContainer& container) {
  const int count = container.Count();
  for (int i = 0; i < count; ++i) {
    TVirtualBlock& block = container.Get(i);
    (void)container.GetByName(block.Name(), block.BlockType());
    (void)block.SizeOfContentsInBytes();
    if (auto* numerical = dynamic_cast<TNumericalBlock*>(&block)) {
      const int values = numerical->Count();
      std::vector<std::byte> buffer(static_cast<std::size_t>(numerical->SizeOfContentsInBytes()));
      numerical->CopyValuesToBuffer(buffer.data(), 0, values);
      if (values > 0) (void)numerical->GetStringValue(values - 1);
      if (auto* bytes = dynamic_cast<TByteBlock*>(numerical)) {
        for (int n = 0; n < 4; ++n) {
          try {
            (void)bytes->GetStringFromValues(n);
          } catch (const runtime::EVrkError&) {
            break;
          }
        }
      }
    } else if (auto* texts = dynamic_cast<TTextBlock*>(&block)) {
      for (int j = 0; j < texts->Count(); ++j) (void)texts->GetStringValue(j);
    } else if (auto* nested = dynamic_cast<TContainerBlock*>(&block)) {
      TouchBlocks(*nested);
    }
  }
}

// Writes "data" to "scratchFile" and reads it in every mode.
inline void ExerciseBlockFile(const std::uint8_t* data, std::size_t size, const std::string& scratchFile) {
  {
    std::ofstream out(scratchFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  static const TCacheMode kCacheModes[] = {cmInMemory, cmCacheOnDemand, cmNoCache};
  static const TIndexMode kIndexModes[] = {imFullIndex, imIndexOnDemand};
  for (TCacheMode cacheMode : kCacheModes) {
    for (TIndexMode indexMode : kIndexModes) {
      if (cacheMode == cmInMemory && indexMode == imIndexOnDemand) continue;
      try {
        TBinaryFile file(scratchFile, cacheMode, indexMode);
        (void)file.GetByName("ABSENT_", btInteger);
        TouchBlocks(file);
        TApplicationBlockRec record;
        (void)file.TryReadApplicationBlock(record);
        (void)file.BinaryImage();
        (void)file.TextImage(indexMode == imFullIndex);
      } catch (const runtime::EVrkError&) {
        // A refused file or value is the expected outcome for damaged input.
      }
    }
  }
}

}  // namespace vrk::files::fuzz
