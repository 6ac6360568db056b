#pragma once
// Helpers of the 2D structure readers on top of the checked block access:
// the size check with its two long message forms, and chain counting.

#include <cstdint>
#include <string_view>

#include "results/loaders/block_access.h"

namespace vrk::model {
class TStructureList;
}

namespace vrk::results::reader2d {

// Whether "block" may be read as "items" items (-1: any number) of
// "perItem" values. An absent block, an empty one with "items" -1 or
// "skipEmpty" answer false silently; a count that is no multiple of
// "perItem" or differs from items x perItem records "Wrong size of
// %s.%s. (expected: multiple of %d, actual: %d)" or "Wrong size of %s.%s.
// (expected: %d, actual: %d)" with the block's label and full name.
template <class T>
bool CheckBlockSize(const TBlockView<T>& block, int perItem, int items, bool skipEmpty, TLoadErrors& errors);
// The same rule over a present block's value count, its label ("XXX") and
// full name ("SOILSTPR").
bool CheckBlockCount(std::string_view label, std::string_view fullName, long long count, int perItem, int items,
                     bool skipEmpty, TLoadErrors& errors);

// The number of distinct chain numbers of the structures of "list".
int DistinctChainCount(const model::TStructureList& list);

}  // namespace vrk::results::reader2d
