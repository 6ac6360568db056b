/*
 * Looks up named blocks of a calculation file, hands out checked access to their values and
 * records what does not fit as message lines. TBlockAccess builds the qualified name, asks the
 * file for the block and answers either a TBlockView, which holds a copy of the values, or a
 * TBlockRanges, which reads them later on request. Both point to the caller's TLoadErrors, so the
 * messages of several blocks stand in the order they were recorded. Failed checks in a view answer
 * false, null or 0, whereas a range outside its block raises an exception.
 */
#include "results/loaders/block_access.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "model/mesh/node.h"
#include "model/structures/structure.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/rounding.h"
#include "runtime/translation.h"

namespace vrk::results {

std::string TLoadErrors::Text() const {
  std::string text;
  for (const std::string& line : FLines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string UnableToFindText(const std::string& qualifiedName) {
  return runtime::Format(runtime::TranslateUiText("Unable to find %s"), {qualifiedName});
}

std::string RepeatedNodeText(std::int64_t element, std::int32_t node, const std::string& qualifiedName) {
  // The pattern takes element, name, node, while the parameters come as element, node, name; the
  // argument list must follow the pattern.
  return runtime::Format(runtime::TranslateUiText("Element %d of %s names node %d more than once"),
                         {element, qualifiedName, node});
}

std::string LeftOutElementText(std::int64_t element, std::int32_t node, const std::string& qualifiedName) {
  return RepeatedNodeText(element, node, qualifiedName) + ": " +
         runtime::TranslateUiText("the element is left out of the mesh");
}

// Compares each entry with those before it, so the repeat completed first wins: 5 7 7 5 gives 7,
// not 5. The work grows with the square of the length, which suits the few nodes of one element.
// Two zeros also answer 0, the value that stands for no repeat.
std::int32_t FirstRepeatedNode(std::span<const std::int32_t> nodes) {
  for (std::size_t i = 1; i < nodes.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (nodes[i] == nodes[j]) return nodes[i];
  return 0;
}

std::optional<TRepeatedNode> FirstRowRepeatingANode(std::span<const std::int32_t> references, int perRow) {
  // A single node cannot repeat, and returning here keeps a zero or negative width out of the
  // division below.
  if (perRow <= 1) return std::nullopt;
  const std::size_t width = static_cast<std::size_t>(perRow);
  // Whole rows only: 10 references at 4 per row make 2 rows, and the last 2 references are not
  // looked at.
  const std::int64_t rows = static_cast<std::int64_t>(references.size() / width);
  constexpr std::int64_t kRowBlock = 1 << 14;
  // Rounded up so that a shorter last block counts too: 40000 rows give (40000 + 16383) / 16384 =
  // 3 blocks, the third holding rows 32768 to 39999.
  const int blocks = static_cast<int>((rows + kRowBlock - 1) / kRowBlock);
  // Each block writes only its own slot, so the threads need no lock. A slot left at its default
  // Row of -1 means that its block found nothing.
  std::vector<TRepeatedNode> firstOfBlock(static_cast<std::size_t>(blocks));
  runtime::ExecuteClaimedBlocks("Element node repeats", blocks, [&](int b) {
    for (std::int64_t row = b * kRowBlock; row < std::min(rows, (b + 1) * kRowBlock); ++row)
      if (const std::int32_t node = FirstRepeatedNode(references.subspan(static_cast<std::size_t>(row) * width, width));
          node != 0) {
        firstOfBlock[static_cast<std::size_t>(b)] = {row, node};
        // Ends this block only. The others run on, since a lower block may still find an earlier
        // row.
        return;
      }
  });
  // The slots follow ascending rows, so the first filled one holds the lowest row, whatever order
  // the threads finished in.
  for (const TRepeatedNode& found : firstOfBlock)
    if (found.Row >= 0) return found;
  return std::nullopt;
}

std::string WrongSizeText(const std::string& qualifiedName) {
  return runtime::Format(runtime::TranslateUiText("Wrong size of %s"), {qualifiedName});
}

std::string InvalidNodeText(std::int64_t nodeNumber, const std::string& qualifiedName) {
  return InvalidNodeText(std::to_string(nodeNumber), qualifiedName);
}

std::string InvalidNodeText(const std::string& nodeNumber, const std::string& qualifiedName) {
  return runtime::Format(runtime::TranslateUiText("Invalid node number %s in %s"), {nodeNumber, qualifiedName});
}

std::string InvalidStressPointText(std::int64_t stressPointID, const std::string& qualifiedName) {
  return runtime::Format(runtime::TranslateUiText("Invalid stress point %d in %s"),
                         {static_cast<long long>(stressPointID), qualifiedName});
}

std::string InvalidValueText(const std::string& value, std::int64_t position, const std::string& qualifiedName,
                             const std::string& reason) {
  return runtime::Format(runtime::TranslateUiText("Invalid value %s at position %d of %s"),
                         {value, static_cast<long long>(position), qualifiedName}) +
         ": " + reason;
}

std::string UnsetStructureNodeText(const model::TStructure& structure) {
  for (int i = 0; i < structure.NodeCount(); ++i) {
    // The node itself is tested before the wall node, so an index that lacks both is reported as
    // "Node". The index goes into the message zero-based.
    const char* what = structure.GetNode(i) == nullptr     ? "Node %d of structure %d of type %d is not set"
                       : structure.GetNodesW(i) == nullptr ? "Wall node %d of structure %d of type %d is not set"
                                                           : nullptr;
    if (what != nullptr)
      return runtime::Format(runtime::TranslateUiText(what),
                             {i, structure.ID(), static_cast<int>(structure.StructureType())});
  }
  return {};
}

std::string NonFiniteCoordinateText(const std::string& value, std::int64_t node, const std::string& qualifiedName) {
  return runtime::Format(runtime::TranslateUiText("Coordinate %s of node %d in %s is not a finite number"),
                         {value, static_cast<long long>(node), qualifiedName});
}

bool NodeNumberFromDouble(double value, std::int32_t& number) {
  // NaN makes both comparisons below false and would slip through them, so it has to be refused
  // first.
  if (!std::isfinite(value)) return false;
  // Compared before rounding so that Round never sees a value it refuses.
  if (value < -2147483648.5 || value > 2147483647.5) return false;
  const std::int64_t rounded = runtime::Round(value);
  // The bounds above let their own values through: 2147483647.5 rounds half to even to 2147483648
  // and is refused here, while -2147483648.5 rounds to -2147483648 and is accepted.
  if (rounded < std::numeric_limits<std::int32_t>::min() || rounded > std::numeric_limits<std::int32_t>::max())
    return false;
  number = static_cast<std::int32_t>(rounded);
  return true;
}

// ---- TBlockView ----

template <class T>
bool TBlockView<T>::CheckOrReport(bool ok) const {
  if (!ok) ReportWrongSize();
  return ok;
}

template <class T>
void TBlockView<T>::ReportWrongSize() const {
  FErrors->Add(WrongSizeText(FName));
}

template <class T>
void TBlockView<T>::ReportInvalidValue(std::int64_t position, const std::string& reason) const {
  // A position outside the block makes at() throw std::out_of_range; a negative one turns into a
  // huge index and throws as well.
  const T value = FValues.at(static_cast<std::size_t>(position));
  std::string text;
  if constexpr (std::is_same_v<T, double>)
    text = runtime::FormatDot("%g", {value});
  else
    text = std::to_string(value);
  FErrors->Add(InvalidValueText(text, position, FName, reason));
}

template <class T>
bool TBlockView<T>::RequireFiniteCoordinates(int perNode) const {
  // Integers are always finite, so an integer view answers true without looking at its values.
  if constexpr (std::is_same_v<T, double>) {
    for (std::size_t k = 0; k < FValues.size(); ++k) {
      if (std::isfinite(FValues[k])) continue;
      // Nodes count from 1: with 3 values per node, position 7 belongs to node 7 / 3 + 1 = 3. The
      // maximum keeps a zero "perNode" from dividing by zero.
      FErrors->Add(NonFiniteCoordinateText(runtime::FormatDot("%g", {FValues[k]}),
                                           static_cast<std::int64_t>(k) / std::max(perNode, 1) + 1, FName));
      // Stops at the first bad value, so a block full of them adds one line, not thousands.
      return false;
    }
  }
  return true;
}

template <class T>
bool TBlockView<T>::RequireCount(std::int64_t count) const {
  // An absent view has zero values, so it passes a required count of 0 and fails any other.
  return CheckOrReport(static_cast<std::int64_t>(FValues.size()) == count);
}

template <class T>
bool TBlockView<T>::RequireAtLeast(std::int64_t count) const {
  return CheckOrReport(static_cast<std::int64_t>(FValues.size()) >= count);
}

template <class T>
bool TBlockView<T>::RequireMultipleOf(std::int64_t per) const {
  // The sign test must come first, as it keeps a zero "per" from reaching the remainder. An empty
  // block passes for every positive "per".
  return CheckOrReport(per > 0 && static_cast<std::int64_t>(FValues.size()) % per == 0);
}

template <class T>
T TBlockView<T>::Get(std::int64_t position) const {
  if (position < 0 || position >= static_cast<std::int64_t>(FValues.size())) {
    if (!FReadPastEnd) ReportWrongSize();
    // Set after the first report, so that a loop running past the end adds one line. Count checks
    // do not touch this flag and record their own.
    FReadPastEnd = true;
    return T{};
  }
  return FValues[static_cast<std::size_t>(position)];
}

template <class T>
bool TBlockView<T>::NodeNumber(std::int64_t position, std::int32_t& number) const {
  if (position < 0 || position >= static_cast<std::int64_t>(FValues.size())) {
    // Called for its report and its flag; the returned 0 is dropped, and "number" stays untouched.
    Get(position);
    return false;
  }
  const T value = FValues[static_cast<std::size_t>(position)];
  if constexpr (std::is_same_v<T, double>) {
    if (!NodeNumberFromDouble(value, number)) {
      FErrors->Add(InvalidNodeText(runtime::FormatDot("%g", {value}), FName));
      return false;
    }
  } else {
    // Integer blocks pass any value on, 0 and negatives included. Whether a node has that number
    // is settled by the look-up in Node.
    number = value;
  }
  return true;
}

template <class T>
model::TNode* TBlockView<T>::OptionalNode(std::int64_t position, model::TNodeList& nodes) const {
  if (position < 0 || position >= static_cast<std::int64_t>(FValues.size())) {
    Get(position);
    return nullptr;
  }
  std::int32_t number = 0;
  if constexpr (std::is_same_v<T, double>) {
    // A double that is no usable number counts as "no node" here and leaves no message, unlike in
    // NodeNumber.
    if (!NodeNumberFromDouble(FValues[static_cast<std::size_t>(position)], number)) return nullptr;
  } else {
    number = FValues[static_cast<std::size_t>(position)];
  }
  return nodes.Get(number);
}

template <class T>
model::TNode* TBlockView<T>::Node(std::int64_t position, model::TNodeList& nodes) const {
  std::int32_t number = 0;
  if (!NodeNumber(position, number)) return nullptr;
  model::TNode* node = nodes.Get(number);
  // NodeNumber has already reported its own failures, so each bad value gets one line. The text
  // shows the rounded number: a stored 12.4 is looked up and reported as 12.
  if (node == nullptr) FErrors->Add(InvalidNodeText(number, FName));
  return node;
}

template <class T>
bool TBlockView<T>::CheckStressPointID(std::int64_t stressPointID, std::int64_t capacity) const {
  // With a capacity of 5 the IDs 1 to 4 pass, while 0 and 5 are reported.
  if (ValidStressPointID(stressPointID, capacity)) return true;
  FErrors->Add(InvalidStressPointText(stressPointID, FName));
  return false;
}

// The member bodies live in this file, so only the types instantiated here can be linked; the
// header declares the same ones extern.
template class TBlockView<std::int32_t>;
template class TBlockView<double>;

// ---- TBlockRanges ----

template <class T>
TBlockRanges<T>::TBlockRanges(std::string qualifiedName, TLoadErrors& errors, TBlock* block)
    : FName(std::move(qualifiedName)), FErrors(&errors), FBlock(block), FCount(block != nullptr ? block->Count() : 0) {}

template <class T>
void TBlockRanges<T>::CheckRange(std::int64_t start, std::int64_t count) const {
  // The end may equal the count: with 100 values, 10 from position 90 pass and 11 raise. An empty
  // range passes in a present block, but without a block every range raises.
  if (FBlock == nullptr || start < 0 || count < 0 || start + count > FCount)
    throw runtime::EIndexOutOfBounds("Block " + FName + ": cannot read " + std::to_string(count) +
                                     " values from position " + std::to_string(start) + ", the block holds " +
                                     std::to_string(FCount) + " values");
}

template <class T>
void TBlockRanges<T>::Read(std::int64_t start, std::int64_t count, T* target) const {
  CheckRange(start, count);
  // Narrowed to int only after the check, when the range is known to lie in the block.
  FBlock->ReadValuesToBuffer(target, static_cast<int>(start), static_cast<int>(count));
}

template <class T>
void TBlockRanges<T>::ReadInPieces(std::int64_t start, std::int64_t count, T* target) const {
  // A range past the end raises before any piece is read.
  CheckRange(start, count);
  // For 1000000 doubles (8 MB) the pieces hold 32768 values each, which makes 31 pieces, the last
  // with 16960. Below 262144 doubles the range is read in one call.
  ReadValuesInPieces(*FBlock, target, static_cast<int>(start), static_cast<int>(count));
}

template class TBlockRanges<std::int32_t>;
template class TBlockRanges<double>;

// ---- TBlockAccess ----

std::string TBlockAccess::QualifiedName(std::string_view blockName, files::TBlockType type) const {
  return FLabel + "." + files::FullBlockName(blockName, type);
}

template <class T>
TBlockView<T> TBlockAccess::Lookup(std::string_view blockName, files::TBlockType type, TBlockNeed need) const {
  using TBlock = std::conditional_t<std::is_same_v<T, double>, files::TDoubleBlock, files::TIntegerBlock>;
  std::string name = QualifiedName(blockName, type);
  // With no file open, even a required block stays unreported; callers see it through Present() or
  // IsOpen().
  if (FFile == nullptr) return TBlockView<T>(std::move(name), FErrors);
  // A block whose class does not fit T casts to null and is treated like one that is not there.
  auto* block = dynamic_cast<TBlock*>(FFile->GetByName(blockName, type));
  if (block == nullptr) {
    if (need == TBlockNeed::Required) FErrors.Add(UnableToFindText(name));
    return TBlockView<T>(std::move(name), FErrors);
  }
  // This constructor reads the whole block, so the cost of the look-up, and any exception of the
  // read, arises here.
  return TBlockView<T>(std::move(name), FErrors, *block);
}

template <class T>
TBlockRanges<T> TBlockAccess::LookupRanges(std::string_view blockName, files::TBlockType type, TBlockNeed need) const {
  using TBlock = typename TBlockRanges<T>::TBlock;
  std::string name = QualifiedName(blockName, type);
  TBlock* block = nullptr;
  if (FFile != nullptr) {
    block = dynamic_cast<TBlock*>(FFile->GetByName(blockName, type));
    // Nothing is read here. An absent block still gives a usable object with count 0, whose
    // Reporter can record messages under the right name.
    if (block == nullptr && need == TBlockNeed::Required) FErrors.Add(UnableToFindText(name));
  }
  return TBlockRanges<T>(std::move(name), FErrors, block);
}

// The value type and the type tag must be changed together: the tag selects the block in the file,
// the value type the class it is cast to.
TBlockRanges<std::int32_t> TBlockAccess::IntRanges(std::string_view blockName, TBlockNeed need) const {
  return LookupRanges<std::int32_t>(blockName, files::btInteger, need);
}

TBlockRanges<double> TBlockAccess::DoubleRanges(std::string_view blockName, TBlockNeed need) const {
  return LookupRanges<double>(blockName, files::btDouble, need);
}

TIntBlockView TBlockAccess::Ints(std::string_view blockName, TBlockNeed need) const {
  return Lookup<std::int32_t>(blockName, files::btInteger, need);
}

TDblBlockView TBlockAccess::Doubles(std::string_view blockName, TBlockNeed need) const {
  return Lookup<double>(blockName, files::btDouble, need);
}

// Needs only the label and the name, not the block, so a reader can call it without having looked
// the block up.
void TBlockAccess::ReportMissing(std::string_view blockName, files::TBlockType type) const {
  FErrors.Add(UnableToFindText(QualifiedName(blockName, type)));
}

void TBlockAccess::ReportWrongSize(std::string_view blockName, files::TBlockType type) const {
  FErrors.Add(WrongSizeText(QualifiedName(blockName, type)));
}

}  // namespace vrk::results
