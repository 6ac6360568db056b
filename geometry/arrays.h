#pragma once
// Small growable arrays with tested indices and a capacity that grows in
// steps (4 while the capacity is at most 8, 16 while at most 64, then a
// quarter): TIntegerArray and TDoubleArray. Every bad index or size raises
// EArrayError with a message naming the value. Values beyond the count stay
// in the storage: raising the count again shows zeros in never-used slots
// and old values in slots left behind by Delete or a smaller count.

#include <cstdint>
#include <string>
#include <vector>

#include "geometry/geometry_errors.h"

namespace vrk::geometry {

class EArrayError : public EGeometryError {
 public:
  using EGeometryError::EGeometryError;
};

template <typename T>
class TValueArray {
 public:
  TValueArray() = default;
  // A copy of "source" (count, capacity and values); a null source raises
  // EArrayError "Array index out of bounds (-1)".
  explicit TValueArray(const TValueArray* source);
  TValueArray(const TValueArray&) = default;
  TValueArray& operator=(const TValueArray&) = default;
  virtual ~TValueArray() = default;

  int Count() const { return FCount; }
  int Capacity() const { return FCapacity; }
  // Count 0 and the storage freed.
  virtual void Clear();
  // Appends; returns the index.
  int Add(T value);
  // 0 <= index <= Count.
  void Insert(int index, T value);
  void Delete(int index);
  void Exchange(int index1, int index2);
  virtual T Get(int index) const;
  virtual void Put(int index, T value);
  T First() const { return Get(0); }
  T Last() const { return Get(FCount - 1); }
  // SetCount(source.Count), then the values one by one.
  void Assign(const TValueArray& source);
  // Index of the first exactly equal value, -1 when none.
  int IsInList(T value) const;
  // Every value followed by " " (doubles in the shortest general form with
  // the user's settings); a CR LF after the eleventh value.
  std::string AsText() const;
  // Below the count raises "Array capacity out of bounds (%d)".
  void SetCapacity(int value);
  // Below 0 raises "Array count out of bounds (%d)".
  void SetCount(int value);

 protected:
  virtual void Grow();
  [[noreturn]] static void Error(const char* message, int data);

 private:
  void CheckIndex(int index) const;
  std::vector<T> FValues;  // its size is the capacity
  int FCount = 0;
  int FCapacity = 0;
};

using TIntegerArray = TValueArray<std::int32_t>;
using TDoubleArray = TValueArray<double>;

extern template class TValueArray<std::int32_t>;
extern template class TValueArray<double>;

}  // namespace vrk::geometry
