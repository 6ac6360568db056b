#pragma once
// Keeps the memory of freed large arrays in the process for the next use.
//
// A step's result arrays (megabytes to tens of megabytes each) are freed and
// made again at every step change, and the derivations make and free large
// work arrays. Handed back to the kernel, each comes back as fresh pages the
// kernel zeroes on first touch, one page fault per 4 KB, which costs more
// than the computation that fills them. With this setting the C library
// serves arrays up to its largest heap size from the heap and keeps up to
// a few hundred megabytes of freed heap for the next request, in one heap
// that all threads share.
//
// Call once at start-up, before other threads allocate. Without the GNU C
// library it does nothing. Answers whether the settings took effect.

#include <cstddef>

namespace vrk::runtime {

bool KeepFreedMemoryForReuse();

// For work whose large transient memory no later work reuses, such as the
// frame buffers, the rasteriser's bins and the pixel copies of a picture:
// kept, it would stay in the heaps as free memory for the rest of the run.
// While one lives, in a process that keeps freed memory for reuse, arrays
// from "fromBytes" on that the heaps' free memory cannot hold are mapped on
// their own instead of growing a heap, and go back to the system as soon
// as they are freed; when the last one goes, the heaps' own threshold
// comes back and their free memory goes back to the system. Nested scopes
// keep the outermost one's size. Without the GNU C library, or when the
// process does not keep freed memory, it does nothing.
class TReturnLargeArraysScope {
 public:
  explicit TReturnLargeArraysScope(std::size_t fromBytes = kReturnedArrayBytes);
  ~TReturnLargeArraysScope();
  TReturnLargeArraysScope(const TReturnLargeArraysScope&) = delete;
  TReturnLargeArraysScope& operator=(const TReturnLargeArraysScope&) = delete;

  // An eighth of a full-HD picture of 32-bit pixels.
  static constexpr std::size_t kReturnedArrayBytes = std::size_t{1} << 20;

 private:
  bool FActive = false;
};

}  // namespace vrk::runtime
