#pragma once
// Block access shared by the 2D structure readers: a numerical block's
// values copied once into a vector, the qualified block names of messages,
// the size check with its two long message forms, and node numbers stored
// as doubles.
//
// A block of another class than asked for counts as missing. Values are
// copied with one read, so a lazily read file is touched once per block;
// every index a reader uses is checked against Count() before it is read.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/definitions/data_model_enums.h"

namespace vrk::files {
class TBinaryFile;
}

namespace vrk::model {
class TNode;
class TNodeList;
class TStructureList;
}  // namespace vrk::model

namespace vrk::results {

class IResult2DReaderHost;

namespace reader2d {

// The values of one integer or double block of a file; Present is false
// when the file is null or holds no such block.
template <typename T>
struct TBlockValues {
  bool Present = false;
  std::vector<T> Values;
  int Count() const { return static_cast<int>(Values.size()); }
  bool HasValues() const { return !Values.empty(); }
  T operator[](int index) const { return Values[static_cast<std::size_t>(index)]; }
};

TBlockValues<double> Doubles(files::TBinaryFile* file, std::string_view name);
TBlockValues<std::int32_t> Integers(files::TBinaryFile* file, std::string_view name);

// "XXX.TRALOADR": label, name and the type letter (I or R).
std::string QualifiedName(std::string_view label, std::string_view name, bool isInteger);
// The translated "Wrong size of %s" and "Unable to find %s" with "argument".
std::string WrongSize(std::string_view argument);
std::string UnableToFind(std::string_view argument);
// The translated "Invalid node number %d in %s": a node number that names no
// node of the model.
std::string InvalidNode(std::int64_t nodeNumber, std::string_view argument);

// Whether a block of "count" values ("present" false: no block) may be read
// as "items" items (-1: any number) of "perItem" values. An absent block, an
// empty one with "items" -1 or "skipEmpty" answer false silently; a count
// that is no multiple of "perItem" or differs from items x perItem records
// the long forms of "Wrong size" with "label" and "fullName" ("TRALOADR").
bool CheckBlockSize(IResult2DReaderHost& host, std::string_view label, bool present, int count,
                    std::string_view fullName, int perItem, int items, bool skipEmpty);
template <typename T>
bool CheckBlockSize(IResult2DReaderHost& host, std::string_view label, const TBlockValues<T>& block,
                    std::string_view name, int perItem, int items, bool skipEmpty) {
  return CheckBlockSize(host, label, block.Present, block.Count(),
                        std::string(name) + (std::is_same_v<T, double> ? "R" : "I"), perItem, items,
                        skipEmpty);
}

// A node number stored as a double: rounded to nearest, halves to even,
// when finite and within the 32-bit range; otherwise 0, which names no node.
std::int32_t NodeNumberFromDouble(double value);
// The node "nodeNumber" names (position nodeNumber - 1 when its ID matches,
// else found by ID), null outside 1 .. node count.
model::TNode* ResolveNode(model::TNodeList& nodes, std::int64_t nodeNumber);

// The number of distinct chain numbers of the structures of "list".
int DistinctChainCount(const model::TStructureList& list);

}  // namespace reader2d
}  // namespace vrk::results
