/*
 * Implements a growable array for 32-bit integers and doubles. FValues is sized to FCapacity, and
 * FCount tells how many of its slots are in use. Add and Insert call Grow when the two numbers
 * meet, and a failed test of an index, count or capacity ends in Error, which throws before the
 * array is changed.
 */
#include "geometry/arrays.h"

#include <cstdio>
#include <utility>

#include "runtime/format_settings.h"
#include "runtime/number_format.h"

namespace vrk::geometry {

namespace {
constexpr const char* kIndexError = "Array index out of bounds (%d)";
constexpr const char* kCapacityError = "Array capacity out of bounds (%d)";
constexpr const char* kCountError = "Array count out of bounds (%d)";

std::string ValueText(std::int32_t v) { return std::to_string(v); }
std::string ValueText(double v) { return runtime::FloatToStr(v, runtime::UserFormatSettings()); }
}  // namespace

template <typename T>
TValueArray<T>::TValueArray(const TValueArray* source) {
  // Error does not return, so a null source is not dereferenced below.
  if (source == nullptr) Error(kIndexError, -1);
  *this = *source;
}

template <typename T>
void TValueArray<T>::Error(const char* message, int data) {
  char buffer[128];
  // The message must hold exactly one %d; a text longer than the buffer is cut, not overrun.
  std::snprintf(buffer, sizeof buffer, message, data);
  throw EArrayError(buffer);
}

template <typename T>
void TValueArray<T>::CheckIndex(int index) const {
  if (index < 0 || index >= FCount) Error(kIndexError, index);
}

template <typename T>
void TValueArray<T>::Clear() {
  FCount = 0;
  if (FCapacity > 0) {
    FValues.clear();
    FValues.shrink_to_fit();
    FCapacity = 0;
  }
}

template <typename T>
void TValueArray<T>::Grow() {
  // From empty the capacity runs 0, 4, 8, 12, 28, 44, 60, 76, 95. The step is at least 4, so one
  // call makes room for a new value.
  const int delta = FCapacity > 64 ? FCapacity / 4 : (FCapacity > 8 ? 16 : 4);
  SetCapacity(FCapacity + delta);
}

template <typename T>
int TValueArray<T>::Add(T value) {
  if (FCount == FCapacity) Grow();
  FValues[FCount] = value;
  return FCount++;
}

template <typename T>
void TValueArray<T>::Insert(int index, T value) {
  if (index < 0 || index > FCount) Error(kIndexError, index);
  if (FCount == FCapacity) Grow();
  // Runs from the end down, so each value is moved before its slot is overwritten. With index
  // equal to FCount nothing moves.
  for (int i = FCount; i > index; --i) FValues[i] = FValues[i - 1];
  FValues[index] = value;
  ++FCount;
}

template <typename T>
void TValueArray<T>::Delete(int index) {
  CheckIndex(index);
  // Lowered first, so that i + 1 in the loop stays within the old count.
  --FCount;
  for (int i = index; i < FCount; ++i) FValues[i] = FValues[i + 1];
}

template <typename T>
void TValueArray<T>::Exchange(int index1, int index2) {
  CheckIndex(index1);
  CheckIndex(index2);
  std::swap(FValues[index1], FValues[index2]);
}

template <typename T>
T TValueArray<T>::Get(int index) const {
  CheckIndex(index);
  return FValues[index];
}

template <typename T>
void TValueArray<T>::Put(int index, T value) {
  CheckIndex(index);
  FValues[index] = value;
}

template <typename T>
void TValueArray<T>::Assign(const TValueArray& source) {
  if (&source == this) return;
  // Makes room before the values are written; a larger capacity of the target is kept.
  SetCount(source.Count());
  for (int i = 0; i < source.Count(); ++i) FValues[i] = source.Get(i);
}

template <typename T>
int TValueArray<T>::IsInList(T value) const {
  // Compares with ==, so a NaN is not found even when the array holds one.
  for (int i = 0; i < FCount; ++i)
    if (FValues[i] == value) return i;
  return -1;
}

template <typename T>
std::string TValueArray<T>::AsText() const {
  std::string text;
  for (int i = 0; i < FCount; ++i) {
    text += ValueText(FValues[i]) + " ";
    if (i == 10) text += "\r\n";
  }
  return text;
}

template <typename T>
void TValueArray<T>::SetCapacity(int value) {
  // Keeps FCount <= FCapacity, on which the unchecked accesses to FValues rely.
  if (value < FCount) Error(kCapacityError, value);
  if (value != FCapacity) {
    FValues.resize(static_cast<std::size_t>(value), T{});
    FCapacity = value;
  }
}

template <typename T>
void TValueArray<T>::SetCount(int value) {
  if (value < 0) Error(kCountError, value);
  // Grows to exactly the value asked for, without the steps of Grow.
  if (value > FCapacity) SetCapacity(value);
  FCount = value;
}

// The header declares these two extern, so their code comes from here. Another element type needs
// a line here and a fitting ValueText.
template class TValueArray<std::int32_t>;
template class TValueArray<double>;

}  // namespace vrk::geometry
