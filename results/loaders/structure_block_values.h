#pragma once
// The values of one numeric block as the structure readers of a 3D step see
// them: whether the block is there, its qualified name ("XXX.FSBEAMFR") and
// its values copied once into a contiguous array. Positions are checked by
// the readers against the count before they store anything, so a short
// block never leads to a read past its end.

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/binary_file.h"
#include "files/block_types.h"
#include "files/numerical_block.h"
#include "runtime/rounding.h"

namespace vrk::results::structure_blocks {

template <typename T>
struct TBlockValues {
  bool Present = false;
  std::string QualifiedName;
  std::vector<T> Values;

  int Count() const { return static_cast<int>(Values.size()); }
  bool HasValues() const { return !Values.empty(); }
  // Whether positions 0 .. needed - 1 exist.
  bool Holds(std::int64_t needed) const { return needed <= static_cast<std::int64_t>(Values.size()); }
  T operator[](std::int64_t position) const { return Values[static_cast<std::size_t>(position)]; }
};

using TDoubleValues = TBlockValues<double>;
using TIntegerValues = TBlockValues<std::int32_t>;

template <typename TBlock>
constexpr files::TBlockType BlockTypeOf();
template <>
constexpr files::TBlockType BlockTypeOf<files::TDoubleBlock>() { return files::btDouble; }
template <>
constexpr files::TBlockType BlockTypeOf<files::TIntegerBlock>() { return files::btInteger; }

// The values of a typed block object (all of them).
template <typename T, typename TBlock>
TBlockValues<T> ValuesOf(TBlock& block, std::string_view label) {
  TBlockValues<T> result;
  result.Present = true;
  result.QualifiedName = std::string(label) + "." + files::FullBlockName(block.Name(), BlockTypeOf<TBlock>());
  const int count = block.Count();
  result.Values.resize(static_cast<std::size_t>(count > 0 ? count : 0));
  if (count > 0) block.CopyValuesToBuffer(result.Values.data(), 0, count);
  return result;
}

// The block "name" of the type that T stands for in "file" (labelled
// "label" in messages); absent when the file is null or lacks it.
template <typename T>
TBlockValues<T> Lookup(files::TBinaryFile* file, std::string_view label, std::string_view name) {
  using TBlock = std::conditional_t<std::is_same_v<T, double>, files::TDoubleBlock, files::TIntegerBlock>;
  TBlockValues<T> result;
  result.QualifiedName = std::string(label) + "." + files::FullBlockName(name, BlockTypeOf<TBlock>());
  if (file == nullptr) return result;
  auto* block = dynamic_cast<TBlock*>(file->GetByName(name, BlockTypeOf<TBlock>()));
  if (block == nullptr) return result;
  return ValuesOf<T>(*block, label);
}

inline TDoubleValues LookupDoubles(files::TBinaryFile* file, std::string_view label, std::string_view name) {
  return Lookup<double>(file, label, name);
}
inline TIntegerValues LookupIntegers(files::TBinaryFile* file, std::string_view label, std::string_view name) {
  return Lookup<std::int32_t>(file, label, name);
}

// A number stored as a double that stands for an integer (node or plate
// number): nearest, halves to even; none when not finite or outside the
// 32-bit range.
inline std::optional<std::int32_t> WholeNumber(double value) {
  if (!std::isfinite(value) || value < -2147483648.0 || value > 2147483647.0) return std::nullopt;
  return static_cast<std::int32_t>(runtime::Round(value));
}

}  // namespace vrk::results::structure_blocks
