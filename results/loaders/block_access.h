#pragma once
// The one bounds-checked way in which every loader reads the blocks of a
// calculation file.
//
// TLoadErrors is the list of message lines a loader collects. TBlockAccess
// binds an open block file (or none), the file's label ("INP", "MSH",
// "XXX", "LXX", ...) and that list; it looks blocks up by 7-character name
// and type and answers a TBlockView. A view names its block the way every
// message does ("MSH.SOILELMI": label, full stop, name, type letter), holds
// the block's values as one contiguous copy, and checks every read: a count
// that breaks a reader's rule or a read past the end records
// "Wrong size of %s", a missing required block "Unable to find %s", a node
// number that names no node or a stress-point ID beyond its buffer a message
// naming the block. Readers check counts before they store anything, so a
// failing reader leaves the model as it was.
//
// Lifetimes: a TBlockAccess and its views refer to the file and the error
// list without owning them; both must outlive them. The views copy the
// values, so they stay valid when the block is not touched again; a block
// of a file read on demand is read straight into its view and not cached.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "files/block_types.h"
#include "results/buffers/buffer_tasks.h"

namespace vrk::files {
class TBinaryFile;
class TDoubleBlock;
class TIntegerBlock;
}  // namespace vrk::files

namespace vrk::model {
class TNode;
class TNodeList;
class TStructure;
}  // namespace vrk::model

namespace vrk::results {

// The message lines of one loader, in the order they were recorded.
class TLoadErrors {
 public:
  void Add(std::string line) { FLines.push_back(std::move(line)); }
  bool Any() const { return !FLines.empty(); }
  const std::vector<std::string>& Lines() const { return FLines; }
  // Every line followed by CR LF.
  std::string Text() const;
  void Clear() { FLines.clear(); }

 private:
  std::vector<std::string> FLines;
};

// The message patterns of the readers, translated and filled with the
// qualified block name.
std::string UnableToFindText(const std::string& qualifiedName);
std::string WrongSizeText(const std::string& qualifiedName);
// "Invalid node number %s in %s" and "Invalid stress point %d in %s".
std::string InvalidNodeText(std::int64_t nodeNumber, const std::string& qualifiedName);
// The same for a value that is no integer ("NAN", "1E300").
std::string InvalidNodeText(const std::string& nodeNumber, const std::string& qualifiedName);
std::string InvalidStressPointText(std::int64_t stressPointID, const std::string& qualifiedName);

// "Invalid value %s at position %d of %s", then ": " and the reason.
std::string InvalidValueText(const std::string& value, std::int64_t position, const std::string& qualifiedName,
                             const std::string& reason);
// "Node %d of structure %d of type %d is not set" (or "Wall node ...") for
// the first node of "structure" that the files left unset (a node number
// that names no node of the mesh); empty when every node is set.
std::string UnsetStructureNodeText(const model::TStructure& structure);
// "Coordinate %s of node %d in %s is not a finite number".
std::string NonFiniteCoordinateText(const std::string& value, std::int64_t node, const std::string& qualifiedName);

// "Element %d of %s names node %d more than once".
std::string RepeatedNodeText(std::int64_t element, std::int32_t node, const std::string& qualifiedName);
// The same for an element the mesh is read without (its corners coincide),
// followed by ": the element is left out of the mesh".
std::string LeftOutElementText(std::int64_t element, std::int32_t node, const std::string& qualifiedName);
// The first node that "nodes" names a second time; 0 when none.
std::int32_t FirstRepeatedNode(std::span<const std::int32_t> nodes);

// The first row of "references" (rows of "perRow" node numbers, one an
// element) that names a node more than once, as its zero-based row and the
// node; none when every row names each of its nodes once. On all cores.
struct TRepeatedNode {
  std::int64_t Row = -1;
  std::int32_t Node = 0;
};
std::optional<TRepeatedNode> FirstRowRepeatingANode(std::span<const std::int32_t> references, int perRow);

// A node number stored as a double: the nearest integer, halves to even,
// when "value" is finite and the result lies in the 32-bit range; false
// otherwise ("number" is then untouched).
bool NodeNumberFromDouble(double value, std::int32_t& number);

// Reads the values [start, start + count) of "block" into "target"; a
// range of a few megabytes in pieces on all cores: a read on one thread
// would leave the others waiting (the file's stream itself shares out only
// larger reads). Pieces of blocks on disk are read as the ranges of a
// TBlockRanges are, each on its own.
template <class T, class TBlock>
void ReadValuesInPieces(TBlock& block, T* target, int start, int count) {
  // Ranges of 2 MB and more, in pieces of 256 kB: a few megabytes make
  // enough pieces for every core, so that a worker that wakes late holds
  // up the others by a small piece only.
  constexpr int kSharedValues = static_cast<int>((std::size_t{2} << 20) / sizeof(T));
  constexpr int kPieceValues = static_cast<int>((std::size_t{256} << 10) / sizeof(T));
  if (count < kSharedValues || runtime::LogicalProcessorCount() <= 1 || runtime::TInlineClaimedBlocks::Active()) {
    block.ReadValuesToBuffer(target, start, count);
    return;
  }
  const int pieces = (count - 1) / kPieceValues + 1;
  runtime::ExecuteClaimedBlocks("Read block", pieces, [&](int piece) {
    const int from = piece * kPieceValues;
    block.ReadValuesToBuffer(target + from, start + from, std::min(kPieceValues, count - from));
  });
}

// The values of one block of a calculation file, or of none (Present()
// false). T is std::int32_t (type letter I) or double (R).
template <class T>
class TBlockView {
 public:
  // The values' array: made without zeroing it first, as it is read into
  // right after.
  using TValues = std::vector<T, buffer_detail::TUnsetValueAllocator<T>>;

  TBlockView(std::string qualifiedName, TLoadErrors& errors) : FName(std::move(qualifiedName)), FErrors(&errors) {}
  TBlockView(std::string qualifiedName, TLoadErrors& errors, TValues values)
      : FName(std::move(qualifiedName)), FErrors(&errors), FPresent(true), FValues(std::move(values)) {}
  // The values of "block", read once (the block is not kept in memory for
  // them).
  template <class TBlock>
  TBlockView(std::string qualifiedName, TLoadErrors& errors, TBlock& block)
      : TBlockView(std::move(qualifiedName), errors, ReadValues(block)) {}

  const std::string& QualifiedName() const { return FName; }
  // The block's own name, without label and type letter: "ANCHRFO" of
  // "XXX.ANCHRFOR".
  std::string_view BlockName() const {
    const std::size_t dot = FName.find('.');
    const std::size_t start = dot == std::string::npos ? 0 : dot + 1;
    return std::string_view(FName).substr(start, FName.size() > start ? FName.size() - start - 1 : 0);
  }
  bool Present() const { return FPresent; }
  // Present with at least one value.
  bool HasValues() const { return !FValues.empty(); }
  int Count() const { return static_cast<int>(FValues.size()); }
  std::span<const T> Values() const { return FValues; }

  // Count checks. On a mismatch they record "Wrong size of %s" and answer
  // false. "RequireCount" wants exactly "count" values, "RequireAtLeast" at
  // least "count", "RequireMultipleOf" a whole number of items of "per"
  // values (a non-positive "per" always fails).
  bool RequireCount(std::int64_t count) const;
  bool RequireAtLeast(std::int64_t count) const;
  bool RequireMultipleOf(std::int64_t per) const;
  // Records "Wrong size of %s" for this block.
  void ReportWrongSize() const;
  // Records InvalidValueText for the value at "position" (which must lie in
  // the block) with the reason.
  void ReportInvalidValue(std::int64_t position, const std::string& reason) const;
  // Whether every value is a finite number; the first that is not records
  // NonFiniteCoordinateText for node (position / "perNode" + 1). For
  // coordinate blocks of "perNode" values per node.
  bool RequireFiniteCoordinates(int perNode) const;

  // The value at "position"; a position outside the block records
  // "Wrong size of %s" (once per view) and answers 0.
  T Get(std::int64_t position) const;
  // Whether a read of this view went past the end.
  bool ReadPastEnd() const { return FReadPastEnd; }

  // The node that the value at "position" names (double values round by
  // NodeNumberFromDouble), resolved as TNodeList::Get does: null, after
  // "Invalid node number %d in %s", when it names no node (0, negative,
  // above the count, not finite); a read past the end as Get.
  model::TNode* Node(std::int64_t position, model::TNodeList& nodes) const;
  // The same without a message for a value that names no node (a read past
  // the end is still reported): for blocks where 0 means "no node".
  model::TNode* OptionalNode(std::int64_t position, model::TNodeList& nodes) const;
  // The node number at "position" (rounded for double values); false, after
  // "Invalid node number %d in %s", when it is not a usable 32-bit number.
  bool NodeNumber(std::int64_t position, std::int32_t& number) const;

  // Whether "stressPointID" addresses an entry of a buffer of "capacity"
  // entries indexed by ID (1 .. capacity - 1); else records
  // "Invalid stress point %d in %s" and answers false.
  bool CheckStressPointID(std::int64_t stressPointID, std::int64_t capacity) const;
  // The test of CheckStressPointID without its report.
  static bool ValidStressPointID(std::int64_t stressPointID, std::int64_t capacity) {
    return stressPointID >= 1 && stressPointID < capacity;
  }

 private:
  bool CheckOrReport(bool ok) const;
  template <class TBlock>
  static TValues ReadValues(TBlock& block) {
    const int count = block.Count();
    TValues values(static_cast<std::size_t>(std::max(count, 0)));
    ReadValuesInPieces(block, values.data(), 0, count);
    return values;
  }

  std::string FName;
  TLoadErrors* FErrors;
  bool FPresent = false;
  TValues FValues;
  mutable bool FReadPastEnd = false;
};

using TIntBlockView = TBlockView<std::int32_t>;
using TDblBlockView = TBlockView<double>;

// A block of a calculation file found but not read (or none: Present()
// false): its count from the block's header, its values read range by
// range straight into the caller's memory, so that a reader of a large
// block holds no copy of it. Ranges may be read on several threads at
// once. A view without values (Reporter) records the block's messages.
template <class T>
class TBlockRanges {
 public:
  using TBlock = std::conditional_t<std::is_same_v<T, double>, files::TDoubleBlock, files::TIntegerBlock>;

  TBlockRanges(std::string qualifiedName, TLoadErrors& errors, TBlock* block);

  bool Present() const { return FBlock != nullptr; }
  std::int64_t Count() const { return FCount; }
  bool HasValues() const { return FCount > 0; }
  // Reads the values [start, start + count) into "target"; the range must
  // lie in the block (runtime::EIndexOutOfBounds otherwise), a damaged file
  // raises as a block read does.
  void Read(std::int64_t start, std::int64_t count, T* target) const;
  // The same, a range of a few megabytes in pieces on all cores, as a
  // block view reads its values (ReadValuesInPieces).
  void ReadInPieces(std::int64_t start, std::int64_t count, T* target) const;
  // A view of the block's name without values, for its messages.
  TBlockView<T> Reporter() const { return TBlockView<T>(FName, *FErrors); }
  void ReportWrongSize() const { Reporter().ReportWrongSize(); }

 private:
  // Raises runtime::EIndexOutOfBounds unless [start, start + count) lies
  // in the block.
  void CheckRange(std::int64_t start, std::int64_t count) const;

  std::string FName;
  TLoadErrors* FErrors;
  TBlock* FBlock;
  std::int64_t FCount = 0;
};

// Whether a block must be there: a missing required block records
// "Unable to find %s".
enum class TBlockNeed : std::uint8_t { Required, Optional };

class TBlockAccess {
 public:
  // "file" may be null (no file of that kind open): every look-up then
  // answers an absent view and records nothing.
  TBlockAccess(files::TBinaryFile* file, std::string_view label, TLoadErrors& errors)
      : FFile(file), FLabel(label), FErrors(errors) {}

  bool IsOpen() const { return FFile != nullptr; }
  files::TBinaryFile* File() const { return FFile; }
  const std::string& Label() const { return FLabel; }
  TLoadErrors& Errors() const { return FErrors; }

  // Label, ".", the block name and its type letter: "XXX.CONTRRVR".
  std::string QualifiedName(std::string_view blockName, files::TBlockType type) const;

  // The integer (double) block "blockName" (7 characters, without type
  // letter). A block of the same name but another type is another block.
  TIntBlockView Ints(std::string_view blockName, TBlockNeed need = TBlockNeed::Required) const;
  TDblBlockView Doubles(std::string_view blockName, TBlockNeed need = TBlockNeed::Required) const;
  // The same blocks without reading their values.
  TBlockRanges<std::int32_t> IntRanges(std::string_view blockName, TBlockNeed need = TBlockNeed::Required) const;
  TBlockRanges<double> DoubleRanges(std::string_view blockName, TBlockNeed need = TBlockNeed::Required) const;

  // Records the two standard messages for a block of this file.
  void ReportMissing(std::string_view blockName, files::TBlockType type) const;
  void ReportWrongSize(std::string_view blockName, files::TBlockType type) const;

 private:
  template <class T>
  TBlockView<T> Lookup(std::string_view blockName, files::TBlockType type, TBlockNeed need) const;
  template <class T>
  TBlockRanges<T> LookupRanges(std::string_view blockName, files::TBlockType type, TBlockNeed need) const;

  files::TBinaryFile* FFile;
  std::string FLabel;
  TLoadErrors& FErrors;
};

extern template class TBlockView<std::int32_t>;
extern template class TBlockView<double>;
extern template class TBlockRanges<std::int32_t>;
extern template class TBlockRanges<double>;

}  // namespace vrk::results
