#pragma once
// Memory for one large array of a mesh or a step (its elements, its stress
// points, its element sides), freed with std::free.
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

}  // namespace vrk::runtime
