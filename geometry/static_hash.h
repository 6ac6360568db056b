#pragma once
// A fixed spatial bucket grid for merging equal points. TStaticHash maps one
// coordinate range onto a fixed number of equal buckets; TVrkPointHash nests
// three levels (X in 100 buckets, then Y in 10, then Z in 100) whose 100,000
// leaves each hold an ID list, all created up front. Nothing is rehashed or
// resized. Values outside the range land in the first or last bucket; two
// points on either side of a bucket border are never in the same leaf.

#include <memory>
#include <optional>
#include <vector>

#include "geometry/integer_list.h"

namespace vrk::geometry {

class TStaticHash;

// An owning list of hashes. The hashes are stored one after another, so a
// lookup follows one pointer per level.
class TStaticHashList {
 public:
  // Out of line: the element type is still incomplete here.
  int Count() const;
  // Entry i, owned by the list; indices outside the list raise
  // runtime::EIndexOutOfBounds. Pointers stay valid until the list changes
  // size.
  TStaticHash* GetItems(int i);
  const TStaticHash* GetItems(int i) const;
  // Replaces (and frees the subtree of) entry i.
  void SetItems(int i, TStaticHash&& hash);
  void Add(TStaticHash&& hash);

 private:
  std::vector<TStaticHash> FItems;
};

class TStaticHash {
 public:
  // A hash over [minValue, maxValue] with no buckets and no ID list.
  TStaticHash(double minValue, double maxValue) : FMinValue(minValue), FMaxValue(maxValue) {}
  virtual ~TStaticHash() = default;
  TStaticHash(const TStaticHash&) = delete;
  TStaticHash& operator=(const TStaticHash&) = delete;
  TStaticHash(TStaticHash&&) = default;
  TStaticHash& operator=(TStaticHash&&) = default;

  // Replaces the bucket list by "count" new hashes over [minValue, maxValue].
  void CreateHashList(int count, double minValue, double maxValue);
  // Replaces the ID list by a new empty one.
  void CreateIDList();
  // The bucket of "value": Trunc(n * (value - min) / (max - min)) clamped to
  // 0..n-1. A range that is empty (min = max) maps every value to bucket 0.
  // A quotient that does not fit a 32-bit integer (NaN included) raises
  // EGeometryRangeError; a hash without buckets (a leaf) raises
  // EGeometryError.
  TStaticHash* GetHash(double value) const;

  // The ID list of a leaf; null before CreateIDList.
  TIntegerList* IDList() { return FIDList ? &*FIDList : nullptr; }
  const TIntegerList* IDList() const { return FIDList ? &*FIDList : nullptr; }
  // The buckets; null before CreateHashList.
  TStaticHashList* HashList() const { return FHashList.get(); }
  double MinValue() const { return FMinValue; }
  double MaxValue() const { return FMaxValue; }

 private:
  double FMinValue;
  double FMaxValue;
  std::optional<TIntegerList> FIDList;
  std::unique_ptr<TStaticHashList> FHashList;
};

class TVrkPointHash : public TStaticHash {
 public:
  // Builds the whole three-level tree over the given bounds.
  TVrkPointHash(double minX, double maxX, double minY, double maxY, double minZ, double maxZ);

  // The ID list of the leaf that holds (x, y, z).
  TIntegerList* Leaf(double x, double y, double z) const;
};

}  // namespace vrk::geometry
