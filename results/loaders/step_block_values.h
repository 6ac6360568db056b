#pragma once
// TStepBlockValues: the values of one numerical block of a step's files,
// copied in one piece into a reusable array so that the readers index plain
// memory and can never read past the block's end.
//
// A reader first asks for the block (Take), then checks that every position
// it will read lies below Count() before it stores anything; the qualified
// name ("XXX.SOILSTPR") is what its messages show. The values are a copy:
// the block file may be freed while they are still in use.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <type_traits>

#include "files/block_types.h"

namespace vrk::files {
class TBinaryFile;
}

namespace vrk::results::loaders {

template <typename T>
class TStepBlockValues {
 public:
  // Copies the block "name" of "type" of "file" (null: no file). False when
  // the file is null or lacks the block, or holds it with another class.
  // Damage met while reading raises the block file's exception.
  bool Take(files::TBinaryFile* file, std::string_view label, std::string_view name);

  bool Present() const { return FPresent; }
  std::int64_t Count() const { return static_cast<std::int64_t>(FValues.size()); }
  bool Empty() const { return FValues.empty(); }
  // Value at a position the caller has checked against Count().
  T operator[](std::int64_t position) const { return FValues[static_cast<std::size_t>(position)]; }
  const T* Data() const { return FValues.data(); }
  // "XXX.SOILSTPR": label, full stop, name and type letter.
  const std::string& QualifiedName() const { return FQualifiedName; }

  static constexpr files::TBlockType kType = sizeof(T) == 8 ? files::btDouble : files::btInteger;

 private:
  std::vector<T> FValues;
  std::string FQualifiedName;
  bool FPresent = false;
};

using TStepDoubles = TStepBlockValues<double>;
using TStepIntegers = TStepBlockValues<std::int32_t>;

// "XXX.SOILSTPR" of a label, a block name and a type.
std::string QualifiedBlockName(std::string_view label, std::string_view name, files::TBlockType type);

extern template class TStepBlockValues<double>;
extern template class TStepBlockValues<std::int32_t>;

}  // namespace vrk::results::loaders
