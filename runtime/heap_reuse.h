#pragma once
// Keeps the memory of freed large arrays in the process for the next use.
//
// A step's result arrays (megabytes to tens of megabytes each) are freed and
// made again at every step change, and the derivations make and free large
// work arrays. Handed back to the kernel, each comes back as fresh pages the
// kernel zeroes on first touch, one page fault per 4 KB, which costs more
// than the computation that fills them. With this setting the C library
// serves arrays up to its largest heap size from the heap and keeps up to
// a few hundred megabytes of freed heap for the next request, in two heaps
// that all threads share.
//
// Call once at start-up, before other threads allocate. Without the GNU C
// library it does nothing. Answers whether the settings took effect.

namespace vrk::runtime {

bool KeepFreedMemoryForReuse();

}  // namespace vrk::runtime
