#pragma once
// A growable list of 32-bit integers with a few stack and set operations.
// Indexed access is bounds-tested and raises runtime::EIndexOutOfBounds
// naming the index.

#include <cstdint>
#include <vector>

namespace vrk::geometry {

class TIntegerList {
 public:
  TIntegerList() = default;
  virtual ~TIntegerList() = default;
  TIntegerList(const TIntegerList&) = default;
  TIntegerList& operator=(const TIntegerList&) = default;
  TIntegerList(TIntegerList&&) noexcept = default;
  TIntegerList& operator=(TIntegerList&&) noexcept = default;

  int Count() const { return static_cast<int>(FItems.size()); }
  std::int32_t operator[](int index) const;
  std::int32_t& operator[](int index);
  int Add(std::int32_t value);  // returns the new index
  void Add(std::int32_t a1, std::int32_t a2);
  void Add(std::int32_t a1, std::int32_t a2, std::int32_t a3);
  void Insert(int index, std::int32_t value);
  void Delete(int index);
  void Clear() { FItems.clear(); }
  // Index of the first item equal to "value", or -1.
  int IndexOf(std::int32_t value) const;
  bool Contains(std::int32_t value) const { return IndexOf(value) >= 0; }
  // Clears, then appends all of "source".
  virtual void Assign(const TIntegerList& source);
  void Push(std::int32_t value) { FItems.push_back(value); }
  // Removes and returns the last integer; 0 for an empty list.
  std::int32_t Pop();
  // The largest integer; 0 for an empty list.
  std::int32_t MaxInteger() const;
  // Adds "delta" to every integer. The first item that would overflow raises
  // runtime::EMathError; the items before it are already changed.
  void Offset(std::int32_t delta);
  // Sorts ascending and removes repeated values.
  void SortAndRemoveDuplicates();

  const std::vector<std::int32_t>& Items() const { return FItems; }

 private:
  void CheckIndex(int index) const;
  std::vector<std::int32_t> FItems;
};

}  // namespace vrk::geometry
