#include "results/loaders/result2d_reader_support.h"

#include <cmath>
#include <limits>
#include <set>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "model/mesh/node.h"
#include "model/structures/structure.h"
#include "results/loaders/result2d_structure_reader.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::results::reader2d {

namespace {

template <typename T, typename TBlock>
TBlockValues<T> CopyStructureBlock(files::TBinaryFile* file, std::string_view name, files::TBlockType type) {
  TBlockValues<T> result;
  if (file == nullptr) return result;
  auto* block = dynamic_cast<TBlock*>(file->GetByName(name, type));
  if (block == nullptr) return result;
  result.Present = true;
  const int count = block->Count();
  result.Values.resize(static_cast<std::size_t>(count));
  block->CopyValuesToBuffer(result.Values.data(), 0, count);
  return result;
}

}  // namespace

TBlockValues<double> Doubles(files::TBinaryFile* file, std::string_view name) {
  return CopyStructureBlock<double, files::TDoubleBlock>(file, name, files::btDouble);
}

TBlockValues<std::int32_t> Integers(files::TBinaryFile* file, std::string_view name) {
  return CopyStructureBlock<std::int32_t, files::TIntegerBlock>(file, name, files::btInteger);
}

std::string QualifiedName(std::string_view label, std::string_view name, bool isInteger) {
  std::string result(label);
  result += '.';
  result += name;
  result += isInteger ? 'I' : 'R';
  return result;
}

std::string WrongSize(std::string_view argument) {
  return runtime::Format(runtime::TranslateUiText("Wrong size of %s"), {argument});
}

std::string UnableToFind(std::string_view argument) {
  return runtime::Format(runtime::TranslateUiText("Unable to find %s"), {argument});
}

std::string InvalidNode(std::int64_t nodeNumber, std::string_view argument) {
  return runtime::Format(runtime::TranslateUiText("Invalid node number %d in %s"),
                         {static_cast<long long>(nodeNumber), argument});
}

bool CheckBlockSize(IResult2DReaderHost& host, std::string_view label, bool present, int count,
                    std::string_view fullName, int perItem, int items, bool skipEmpty) {
  if (!present) return false;
  if (count == 0 && (items == -1 || skipEmpty)) return false;
  if (perItem <= 0 || count % perItem != 0) {
    host.AddError(runtime::Format(runtime::TranslateUiText("Wrong size of %s.%s. (expected: multiple of %d, actual: %d)"),
                                  {label, fullName, perItem, count}));
    return false;
  }
  if (items == -1) return true;
  const long long expected = static_cast<long long>(items) * perItem;
  if (count == expected) return true;
  host.AddError(runtime::Format(runtime::TranslateUiText("Wrong size of %s.%s. (expected: %d, actual: %d)"),
                                {label, fullName, expected, count}));
  return false;
}

std::int32_t NodeNumberFromDouble(double value) {
  if (!std::isfinite(value)) return 0;
  const double rounded = std::nearbyint(value);  // the default mode rounds halves to even
  if (rounded < 1 || rounded > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(rounded);
}

model::TNode* ResolveNode(model::TNodeList& nodes, std::int64_t nodeNumber) {
  if (nodeNumber < 1 || nodeNumber > nodes.Count()) return nullptr;
  return nodes.Get(static_cast<std::int32_t>(nodeNumber));
}

int DistinctChainCount(const model::TStructureList& list) {
  std::set<std::int32_t> chains;
  for (const model::TStructure* structure : list) chains.insert(structure->ChainNo());
  return static_cast<int>(chains.size());
}

}  // namespace vrk::results::reader2d
