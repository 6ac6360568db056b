#pragma once
// TValueStorage: the raw bytes of a numerical block held in memory.
//
// Storage of 2 MiB and more is taken on huge pages, which the kernel maps
// with far fewer faults when hundreds of megabytes of values are read at
// once. While the files unit is initialised, large storage that is freed is
// kept in a bounded pool (at most 1 GiB, oldest given back first) and
// handed to the next block of a similar size, so that reading the next step
// of a project does not pay again for mapping fresh storage. Pooled pages go
// back to the system (MADV_DONTNEED): the storage keeps its mapping on huge
// pages, which its next user faults in again 2 MiB at a time.
//
// The contents of new storage are undefined; its users write every byte
// they later read.

#include <cstddef>
#include <cstdint>

namespace vrk::files {

class TValueStorage {
 public:
  TValueStorage() = default;
  // At least "bytes" bytes (none for 0). Raises std::bad_alloc.
  explicit TValueStorage(std::int64_t bytes);
  ~TValueStorage();
  TValueStorage(TValueStorage&& other) noexcept;
  TValueStorage& operator=(TValueStorage&& other) noexcept;
  TValueStorage(const TValueStorage&) = delete;
  TValueStorage& operator=(const TValueStorage&) = delete;

  std::byte* get() const { return FData; }

 private:
  void Release() noexcept;
  std::byte* FData = nullptr;
  std::size_t FReserved = 0;
};

// Called by the files unit: starts and ends keeping freed large storage.
// Ending frees what the pool holds; storage freed afterwards goes straight
// back to the system. Neither may run while another thread frees storage.
void StartValueStoragePool();
void EndValueStoragePool();

// Frees the pooled storage that was already in the pool at the previous
// call and has not been taken since: storage of a size no later read asks
// for (a mesh file's blocks, read once at opening) does not stay held for
// good, while a step's storage, given back and taken again at every step
// change, stays. Called when a step's data have been read. Answers the
// bytes freed.
std::size_t ReleaseUnusedValueStorage();

}  // namespace vrk::files
