#pragma once
// Memory for one large array of a mesh or a step (its elements, its stress
// points, its element sides), freed with std::free; and zeroed memory for
// one large array of values, freed with FreeZeroedBlock.
//
// A block from 2 MB on lies in huge pages where the system grants them: the
// arrays of a large mesh then take a few hundred page faults instead of tens
// of thousands. Smaller blocks come from the heap as they would otherwise.

#include <cstddef>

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

}  // namespace vrk::runtime
