#pragma once
// Memory for one large array of a mesh or a step (its elements, its stress
// points, its element sides), freed with std::free; and zeroed memory for
// one large array of values, freed with FreeZeroedBlock.
//
// A block from 2 MB on lies in huge pages where the system grants them: the
// arrays of a large mesh then take a few hundred page faults instead of tens
// of thousands. Smaller blocks come from the heap as they would otherwise.

#include <cstddef>
#include <cstdint>

namespace vrk::runtime {

// The size of a huge page, the step in which large blocks are laid out.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// At least `bytes` (one byte for none), aligned for any object; nullptr when
// there is no memory for it.
void* AllocateLargeBlock(std::size_t bytes);

// At least `bytes` (one byte for none) that read as zero, aligned for any
// object; nullptr when there is no memory for it. A block from 2 MB on is
// mapped fresh from the system, in huge pages where it grants them: nothing
// writes its zeros, and its pages are made by whichever thread first
// touches them. Free it with FreeZeroedBlock and the same `bytes`.
void* AllocateZeroedBlock(std::size_t bytes);
void FreeZeroedBlock(void* block, std::size_t bytes);

// The blocks of a loop on all cores that writes, for the first time, the
// `count` items of `itemBytes` bytes laid out from `first` in a large block,
// each block the items whose start lies in its run of huge pages (one page,
// or as many as `minItems` items need).
//
// Tasks take blocks one after the other, so that two neighbouring blocks
// begin at about the same moment. Where they share a huge page, both fault
// it while the kernel makes and zeroes it, each gets a page of its own, and
// one of the two is thrown away: blocks of a third of a page made almost
// twice the memory the items need. Here a block's first item starts on its
// first page; that page is shared only with the previous block's last item,
// which that block writes at its end.
class THugePageBlocks {
 public:
  THugePageBlocks(const void* first, std::size_t itemBytes, std::size_t count, std::size_t minItems);
  int Count() const { return FCount; }
  // The first item of a block; Begin(Count()) is `count`.
  std::size_t Begin(int block) const;

 private:
  std::uintptr_t FFirst = 0;
  // Where block 1 begins.
  std::uintptr_t FSecondBlock = 0;
  std::size_t FItemBytes = 1;
  std::size_t FItems = 0;
  std::size_t FBlockBytes = kHugePageBytes;
  int FCount = 0;
};

}  // namespace vrk::runtime
