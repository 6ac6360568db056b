// The global allocation functions of this test program, replaced: every
// request is served by malloc, and once armed, the n-th following request
// of at least a given size raises std::bad_alloc (once), on whichever
// thread makes it. Only the requests this program's own code makes are
// counted and may fail: what the shared libraries ask for (Qt, the C++
// library, the software OpenGL driver compiling its shaders) depends on
// the machine, the driver and the moment they choose, so that a count of
// them would not name the same point of the program twice; and Qt is not
// made to carry exceptions through its code (what it holds there leaks).
// The program's code is everything linked into this executable (its
// libraries are static). The sanitizers' own allocation functions cannot
// be told to fail (AddressSanitizer ends the program instead of raising),
// nor does a limit of the address space work under them.
#include "app/gui/tests/out_of_memory/allocation_hook.h"

#include <link.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace vrk::app::memory_testing {
namespace {

std::atomic<std::size_t> gMinimum{0};
std::atomic<long> gCountdown{0};  // 0: not armed
std::atomic<long> gAll{0};
std::atomic<long> gCounted{0};
std::atomic<long> gCountedLarge{0};
std::atomic<int> gFailures{0};

// The address ranges of this executable's code, from its program headers
// (the first object dl_iterate_phdr reports is the executable itself).
struct TOwnCode {
  static constexpr int kMaxRanges = 8;
  std::uintptr_t Begin[kMaxRanges] = {};
  std::uintptr_t End[kMaxRanges] = {};
  int Count = 0;

  bool Contains(const void* address) const {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    for (int i = 0; i < Count; ++i)
      if (at >= Begin[i] && at < End[i]) return true;
    return false;
  }
};

TOwnCode FindOwnCode() {
  TOwnCode code;
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& found = *static_cast<TOwnCode*>(data);
        for (int i = 0; i < info->dlpi_phnum && found.Count < TOwnCode::kMaxRanges; ++i) {
          const ElfW(Phdr)& header = info->dlpi_phdr[i];
          if (header.p_type != PT_LOAD || (header.p_flags & PF_X) == 0) continue;
          found.Begin[found.Count] = info->dlpi_addr + header.p_vaddr;
          found.End[found.Count] = info->dlpi_addr + header.p_vaddr + header.p_memsz;
          ++found.Count;
        }
        return 1;  // the executable only
      },
      &code);
  return code;
}

bool MadeByThisProgram(const void* caller) {
  static const TOwnCode own = FindOwnCode();
  return own.Contains(caller);
}

bool TakeFailure(std::size_t size, const void* caller) {
  gAll.fetch_add(1, std::memory_order_relaxed);
  if (!MadeByThisProgram(caller)) return false;
  gCounted.fetch_add(1, std::memory_order_relaxed);
  if (size >= kLargeRequest) gCountedLarge.fetch_add(1, std::memory_order_relaxed);
  if (size < gMinimum.load(std::memory_order_relaxed)) return false;
  long left = gCountdown.load(std::memory_order_relaxed);
  while (left > 0) {
    if (gCountdown.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) {
      if (left != 1) return false;
      gFailures.fetch_add(1, std::memory_order_relaxed);
      return true;
    }
  }
  return false;
}

void* Allocate(std::size_t size, const void* caller) {
  if (TakeFailure(size, caller)) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment, const void* caller) {
  if (TakeFailure(size, caller)) throw std::bad_alloc();
  const auto align = static_cast<std::size_t>(alignment);
  void* block = nullptr;
  if (::posix_memalign(&block, align < sizeof(void*) ? sizeof(void*) : align, size == 0 ? 1 : size) == 0) return block;
  throw std::bad_alloc();
}

}  // namespace

void ArmAfter(long requests, std::size_t minimumSize) {
  gMinimum.store(minimumSize);
  gCountdown.store(requests < 1 ? 1 : requests);
}

void Disarm() {
  gCountdown.store(0);
  gMinimum.store(0);
}

int Failures() { return gFailures.load(); }
long Requests() { return gCounted.load(); }
long LargeRequests() { return gCountedLarge.load(); }
long AllRequests() { return gAll.load(); }

}  // namespace vrk::app::memory_testing

using vrk::app::memory_testing::Allocate;
using vrk::app::memory_testing::AllocateAligned;

void* operator new(std::size_t size) { return Allocate(size, __builtin_return_address(0)); }
void* operator new[](std::size_t size) { return Allocate(size, __builtin_return_address(0)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size, __builtin_return_address(0));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size, __builtin_return_address(0));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment, __builtin_return_address(0));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateAligned(size, alignment, __builtin_return_address(0));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, alignment, __builtin_return_address(0));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  try {
    return AllocateAligned(size, alignment, __builtin_return_address(0));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
