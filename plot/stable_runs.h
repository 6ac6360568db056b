#pragma once
// TStableRuns<T>: runs of objects side by side, each run in an allocation
// of its own, that keep their addresses until Clear or destruction. A run
// is reserved as raw room, made by the caller (for instance on several
// threads at once) and then committed; a run that was not committed holds
// no objects and is dropped again.

#include <cstddef>
#include <memory>
#include <vector>

namespace vrk::plot {

template <class T>
class TStableRuns {
 public:
  TStableRuns() = default;
  TStableRuns(const TStableRuns&) = delete;
  TStableRuns& operator=(const TStableRuns&) = delete;
  ~TStableRuns() { Clear(); }

  // Room for "count" objects side by side; none is made there. Drops the
  // room of an earlier Reserve that was not committed.
  T* Reserve(std::size_t count) {
    Release();
    FRuns.reserve(FRuns.size() + 1);
    FPending = {std::allocator<T>().allocate(count), count};
    return FPending.Items;
  }
  // The room of the last Reserve now holds its objects, all of them made.
  void Commit() {
    FRuns.push_back(FPending);
    FPending = {};
  }
  // Drops the room of the last Reserve, none of whose objects is made (or
  // whose objects the caller has destroyed again).
  void Release() {
    if (FPending.Items != nullptr) std::allocator<T>().deallocate(FPending.Items, FPending.Count);
    FPending = {};
  }

  // Destroys every object of the committed runs, the newest first, and
  // frees the room.
  void Clear() {
    Release();
    std::allocator<T> allocator;
    for (std::size_t r = FRuns.size(); r-- > 0;) {
      TRun& run = FRuns[r];
      for (std::size_t i = run.Count; i-- > 0;) run.Items[i].~T();
      allocator.deallocate(run.Items, run.Count);
    }
    FRuns.clear();
  }

 private:
  struct TRun {
    T* Items = nullptr;
    std::size_t Count = 0;
  };

  std::vector<TRun> FRuns;
  TRun FPending;
};

}  // namespace vrk::plot
