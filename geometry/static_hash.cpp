/*
 * Builds the nested bucket tree and finds the leaf for a point. Each hash holds the range of the
 * coordinate it splits, and its buckets are hashes holding the range of the next coordinate. A
 * lookup is therefore one GetHash per level, in the order X, Y, Z in which the tree was built.
 */
#include "geometry/static_hash.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "geometry/geometry_errors.h"
#include "runtime/number_format.h"

namespace vrk::geometry {

int TStaticHashList::Count() const { return static_cast<int>(FItems.size()); }

namespace {
void CheckIndex(int i, int count) {
  if (i < 0 || i >= count) throw runtime::EIndexOutOfBounds("List index out of bounds (" + std::to_string(i) + ")");
}
}  // namespace

TStaticHash* TStaticHashList::GetItems(int i) {
  CheckIndex(i, Count());
  return &FItems[i];
}

const TStaticHash* TStaticHashList::GetItems(int i) const {
  CheckIndex(i, Count());
  return &FItems[i];
}

void TStaticHashList::SetItems(int i, TStaticHash&& hash) {
  CheckIndex(i, Count());
  FItems[i] = std::move(hash);
}

void TStaticHashList::Add(TStaticHash&& hash) { FItems.push_back(std::move(hash)); }

void TStaticHash::CreateHashList(int count, double minValue, double maxValue) {
  auto list = std::make_unique<TStaticHashList>();
  // Every bucket gets the same full range, not a slice of its parent's, because it will split a
  // different coordinate.
  for (int i = 0; i < count; ++i) list->Add(TStaticHash(minValue, maxValue));
  FHashList = std::move(list);
}

void TStaticHash::CreateIDList() { FIDList.emplace(); }

TStaticHash* TStaticHash::GetHash(double value) const {
  if (!FHashList || FHashList->Count() == 0)
    throw EGeometryError("TStaticHash.GetHash: the hash over [" + runtime::FloatToStrFullDot(FMinValue) + ", " +
                         runtime::FloatToStrFullDot(FMaxValue) + "] has no buckets");
  const int n = FHashList->Count();
  // A flat model has an empty range in one direction: everything shares
  // bucket 0 there.
  if (FMaxValue == FMinValue) return FHashList->GetItems(0);
  // With 10 buckets over 0 to 5, the value 1.3 gives 2.6 and so bucket 2.
  const double q = std::trunc(n * (value - FMinValue) / (FMaxValue - FMinValue));
  // Must come before the cast, which is undefined for values an int cannot hold. The condition is
  // negated so that NaN, which fails both comparisons, is caught too.
  if (!(q >= std::numeric_limits<std::int32_t>::min() && q <= std::numeric_limits<std::int32_t>::max()))
    throw EGeometryRangeError("TStaticHash.GetHash: the value " + runtime::FloatToStrFullDot(value) +
                              " lies too far outside the range [" + runtime::FloatToStrFullDot(FMinValue) + ", " +
                              runtime::FloatToStrFullDot(FMaxValue) + "]");
  int i = static_cast<int>(q);
  // The maximum itself gives n, one past the last bucket, and belongs in the last one.
  if (i > n - 1) i = n - 1;
  if (i < 0) i = 0;
  return FHashList->GetItems(i);
}

TVrkPointHash::TVrkPointHash(double minX, double maxX, double minY, double maxY, double minZ, double maxZ)
    : TStaticHash(minX, maxX) {
  // The base constructor took the X range, so the 100 buckets made here split X and carry the Y
  // range for the next level.
  CreateHashList(100, minY, maxY);
  for (int i = 0; i < 100; ++i) {
    TStaticHash* level1 = HashList()->GetItems(i);
    level1->CreateHashList(10, minZ, maxZ);
    for (int j = 0; j < 10; ++j) {
      TStaticHash* level2 = level1->HashList()->GetItems(j);
      // The leaves have no buckets of their own, so their range is never used for a lookup.
      level2->CreateHashList(100, 0, 0);
      for (int k = 0; k < 100; ++k) level2->HashList()->GetItems(k)->CreateIDList();
    }
  }
}

TIntegerList* TVrkPointHash::Leaf(double x, double y, double z) const {
  return GetHash(x)->GetHash(y)->GetHash(z)->IDList();
}

}  // namespace vrk::geometry
