/*
 * Checks the value count of a block before a reader indexes into it, and counts distinct chain
 * numbers. CheckBlockSize turns away absent blocks and splits the qualified name, then
 * CheckBlockCount does the arithmetic and adds at most one message to the caller's list. A false
 * answer therefore does not always mean a recorded error.
 */
#include "results/loaders/result2d_reader_support.h"

#include <set>
#include <string>

#include "model/structures/structure.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results::reader2d {

bool CheckBlockCount(std::string_view label, std::string_view fullName, long long count, int perItem, int items,
                     bool skipEmpty, TLoadErrors& errors) {
  // Must come before the multiple check, which 0 would pass.
  if (count == 0 && (items == -1 || skipEmpty)) return false;
  // Testing perItem first keeps the remainder from dividing by zero. For 4 items of 3, 10 values
  // fail here, 9 fail below and 12 pass.
  if (perItem <= 0 || count % perItem != 0) {
    errors.Add(runtime::Format(runtime::TranslateUiText("Wrong size of %s.%s. (expected: multiple of %d, actual: %d)"),
                               {std::string(label), std::string(fullName), perItem, count}));
    return false;
  }
  if (items == -1) return true;
  const long long expected = static_cast<long long>(items) * perItem;
  if (count == expected) return true;
  errors.Add(runtime::Format(runtime::TranslateUiText("Wrong size of %s.%s. (expected: %d, actual: %d)"),
                             {std::string(label), std::string(fullName), expected, count}));
  return false;
}

template <class T>
bool CheckBlockSize(const TBlockView<T>& block, int perItem, int items, bool skipEmpty, TLoadErrors& errors) {
  if (!block.Present()) return false;
  // The qualified name is the label, a full stop and the full block name.
  const std::string& name = block.QualifiedName();
  const std::size_t dot = name.find('.');
  const std::string_view qualified = name;
  const std::string_view label = qualified.substr(0, dot);
  const std::string_view fullName = dot == std::string::npos ? qualified : qualified.substr(dot + 1);
  return CheckBlockCount(label, fullName, block.Count(), perItem, items, skipEmpty, errors);
}

// The template's body is in this source file, so a block of another value type needs its own line
// here to link.
template bool CheckBlockSize(const TBlockView<std::int32_t>&, int, int, bool, TLoadErrors&);
template bool CheckBlockSize(const TBlockView<double>&, int, int, bool, TLoadErrors&);

int DistinctChainCount(const model::TStructureList& list) {
  std::set<std::int32_t> chains;
  for (const model::TStructure* structure : list) chains.insert(structure->ChainNo());
  return static_cast<int>(chains.size());
}

}  // namespace vrk::results::reader2d
