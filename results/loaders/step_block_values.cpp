/*
 * Copies a typed block out of a block file into a reusable array and builds the qualified name
 * that messages show.
 */
#include "results/loaders/step_block_values.h"

#include "files/binary_file.h"
#include "files/numerical_block.h"

namespace vrk::results::loaders {

std::string QualifiedBlockName(std::string_view label, std::string_view name, files::TBlockType type) {
  std::string result(label);
  result += '.';
  result += files::FullBlockName(name, type);
  return result;
}

template <typename T>
bool TStepBlockValues<T>::Take(files::TBinaryFile* file, std::string_view label, std::string_view name) {
  using TBlock = std::conditional_t<sizeof(T) == 8, files::TDoubleBlock, files::TIntegerBlock>;
  // Reset first, so a failed Take leaves no values of the previous block behind.
  FValues.clear();
  FPresent = false;
  // Set before the lookups, so that a message can name a block that is absent.
  FQualifiedName = QualifiedBlockName(label, name, kType);
  if (file == nullptr) return false;
  auto* block = dynamic_cast<TBlock*>(file->GetByName(name, kType));
  if (block == nullptr) return false;
  const int count = block->Count();
  FValues.resize(static_cast<std::size_t>(count > 0 ? count : 0));
  block->CopyValuesToBuffer(FValues.data(), 0, count);
  // Set last: if the copy throws, Present() stays false.
  FPresent = true;
  return true;
}

// The member template is defined in this source file, so another value type needs its own
// instantiation here.
template class TStepBlockValues<double>;
template class TStepBlockValues<std::int32_t>;

}  // namespace vrk::results::loaders
