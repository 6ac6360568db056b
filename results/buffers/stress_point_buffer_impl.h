#pragma once
// Template bodies of TStressPointBuffer; included by stress_point_buffer.h.

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/mesh/cluster.h"
#include "results/buffers/buffer_tasks.h"
#include "results/buffers/wide_lanes.h"
#include "runtime/task_controller.h"
#include "runtime/threaded_loop.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VRK_SMOOTH_QUAD_LANES 1
#endif

namespace vrk::results {

namespace buffer_detail {

constexpr double kSmallDet = 1e-10;

inline bool TakesPart(const model::TSoilElem& element, bool water) {
  if (element.IsFiltered() || !element.IsActive()) return false;
  return !(water && element.Cluster() != nullptr && element.Cluster()->IsDry());
}

// The components of kBuffers values of type V (doubles, vectors or
// tensors), lane by lane, in pairs of doubles (the last pair filled up with
// a copy of the first lane where the count is odd): sums of weighted
// values with the operations of TBufferValue<V>::AddScaled, component by
// component, two at a time.
template <class V, std::size_t kBuffers>
struct TPairedLanes {
  using TPair = double __attribute__((vector_size(16)));
  static constexpr std::size_t kWidth = sizeof(V) / sizeof(double);
  static_assert(sizeof(V) == kWidth * sizeof(double));
  static constexpr std::size_t kLanes = kBuffers * kWidth, kPairs = (kLanes + 1) / 2;
  using TSums = std::array<TPair, kPairs>;

  // The address of lane l of the values at "at".
  template <std::size_t l>
  static const double* Lane(const V* const* values, std::size_t at) {
    constexpr std::size_t m = l < kLanes ? l : 0;
    return reinterpret_cast<const double*>(&values[m / kWidth][at]) + m % kWidth;
  }
  template <std::size_t l>
  static TPair Load(const V* const* values, std::size_t at) {
    if constexpr (l + 1 < kLanes && l / kWidth == (l + 1) / kWidth) {
      TPair pair;
      std::memcpy(&pair, Lane<l>(values, at), sizeof(pair));
      return pair;
    } else {
      return TPair{*Lane<l>(values, at), *Lane<l + 1>(values, at)};
    }
  }
  // sums += weight * (the values at "at").
  static void AddScaled(TSums& sums, double weight, const V* const* values, std::size_t at) {
    const TPair w = {weight, weight};
    [&]<std::size_t... P>(std::index_sequence<P...>) { ((sums[P] += w * Load<2 * P>(values, at)), ...); }
    (std::make_index_sequence<kPairs>());
  }
  // The values at "at", as AddScaled reads them.
  static void Get(TSums& lanes, const V* const* values, std::size_t at) {
    [&]<std::size_t... P>(std::index_sequence<P...>) { ((lanes[P] = Load<2 * P>(values, at)), ...); }
    (std::make_index_sequence<kPairs>());
  }
  static void AddScaledSums(TSums& sums, double weight, const TSums& values) {
    const TPair w = {weight, weight};
    for (std::size_t p = 0; p < kPairs; ++p) sums[p] += w * values[p];
  }
  // The value of buffer b.
  static V Value(const TSums& sums, std::size_t b) {
    if constexpr (kPairs == 0) {
      return V{};
    } else {
      std::array<double, 2 * kPairs> lanes;
      std::memcpy(lanes.data(), sums.data(), sizeof(lanes));
      V value;
      std::memcpy(static_cast<void*>(&value), &lanes[b * kWidth], sizeof(V));
      return value;
    }
  }
};

// Per matrix row, the coefficients ExtrapolateFrom adds (not below 1e-10),
// in stress-point order.
struct TExtrapolationRow {
  int Used = 0;
  std::array<double, model::kMaxStressPoints> Coefficients{};
  std::array<int, model::kMaxStressPoints> StressPoints{};
};

// What the element walk of SmoothAllEntries reads, for the walk four
// doubles wide.
struct TSmoothWalk {
  const TSmoothElementTable* Table = nullptr;
  const TNodeSmoothInformation* Info = nullptr;
  // Per element, the factor its element nodes add with (0: none).
  const double* Scale = nullptr;
  const TExtrapolationRow* Rows = nullptr;
  // The stress points each row reads.
  const std::uint32_t* Reads = nullptr;
  int Width = 0, Count = 0, NrBlocks = 0, Links = 0, Ranges = 1, NrStressPoints = 0;
  bool Bounded = false, ByPlace = false;
  std::size_t PerElement = 0;
};

#ifdef VRK_SMOOTH_QUAD_LANES
// The components of kBuffers values of type V and kOthers of type W in one
// row of lanes (those of V first, value by value), four doubles at a time:
// the operations of TPairedLanes lane by lane, each a multiply and an add of
// its own (never fused), so every lane has the bits of the two-wide walk.
// A sum is kLanes doubles in a row, read and written unaligned; the last
// four lanes are masked where kLanes does not divide by four.
template <class V, std::size_t kBuffers, class W, std::size_t kOthers>
struct TQuadLanes {
  static constexpr std::size_t kWidth = sizeof(V) / sizeof(double), kOtherWidth = sizeof(W) / sizeof(double);
  static_assert(sizeof(V) == kWidth * sizeof(double) && sizeof(W) == kOtherWidth * sizeof(double));
  static constexpr std::size_t kOwn = kBuffers * kWidth, kLanes = kOwn + kOthers * kOtherWidth;
  static constexpr std::size_t kQuads = (kLanes + 3) / 4, kTail = kLanes % 4;
  struct TPoint {
    __m256d Quads[kQuads];
  };

  template <std::size_t l>
  static const double* Lane(const V* const* own, const W* const* other, std::size_t at) {
    if constexpr (l < kOwn)
      return reinterpret_cast<const double*>(&own[l / kWidth][at]) + l % kWidth;
    else
      return reinterpret_cast<const double*>(&other[(l - kOwn) / kOtherWidth][at]) + (l - kOwn) % kOtherWidth;
  }
  template <std::size_t l>
  static double LaneValue(const V* const* own, const W* const* other, std::size_t at) {
    if constexpr (l < kLanes)
      return *Lane<l>(own, other, at);
    else
      return 0.0;
  }
  // Whether lanes l to l + 3 lie in one value, next to each other.
  template <std::size_t l>
  static constexpr bool InOneValue() {
    if (l + 4 > kLanes) return false;
    if (l + 4 <= kOwn) return l / kWidth == (l + 3) / kWidth;
    if (l >= kOwn) return (l - kOwn) / kOtherWidth == (l + 3 - kOwn) / kOtherWidth;
    return false;
  }
  template <std::size_t q>
  [[gnu::target("avx2"), gnu::always_inline]] static inline __m256d LoadQuad(const V* const* own, const W* const* other,
                                                                             std::size_t at) {
    constexpr std::size_t l = 4 * q;
    if constexpr (InOneValue<l>())
      return _mm256_loadu_pd(Lane<l>(own, other, at));
    else
      return _mm256_setr_pd(LaneValue<l>(own, other, at), LaneValue<l + 1>(own, other, at),
                            LaneValue<l + 2>(own, other, at), LaneValue<l + 3>(own, other, at));
  }
  template <std::size_t... Q>
  [[gnu::target("avx2"), gnu::always_inline]] static inline void GetQuads(TPoint& point, const V* const* own,
                                                                          const W* const* other, std::size_t at,
                                                                          std::index_sequence<Q...>) {
    ((point.Quads[Q] = LoadQuad<Q>(own, other, at)), ...);
  }
  // The values at "at", as the two-wide walk reads them.
  [[gnu::target("avx2"), gnu::always_inline]] static inline void Get(TPoint& point, const V* const* own,
                                                                     const W* const* other, std::size_t at) {
    GetQuads(point, own, other, at, std::make_index_sequence<kQuads>());
  }
  // value += weight * point.
  [[gnu::target("avx2"), gnu::always_inline]] static inline void AddScaled(TPoint& value, __m256d weight,
                                                                           const TPoint& point) {
    for (std::size_t q = 0; q < kQuads; ++q)
      value.Quads[q] = _mm256_add_pd(value.Quads[q], _mm256_mul_pd(weight, point.Quads[q]));
  }
  // The kLanes doubles at "sum" += weight * value.
  [[gnu::target("avx2"), gnu::always_inline]] static inline void AddScaledTo(double* sum, __m256d weight,
                                                                             const TPoint& value) {
    for (std::size_t q = 0; q + (kTail != 0 ? 1 : 0) < kQuads; ++q)
      _mm256_storeu_pd(sum + 4 * q, _mm256_add_pd(_mm256_loadu_pd(sum + 4 * q), _mm256_mul_pd(weight, value.Quads[q])));
    if constexpr (kTail != 0) {
      const __m256i mask = _mm256_setr_epi64x(-1, kTail > 1 ? -1 : 0, kTail > 2 ? -1 : 0, 0);
      double* last = sum + 4 * (kQuads - 1);
      _mm256_maskstore_pd(
          last, mask, _mm256_add_pd(_mm256_maskload_pd(last, mask), _mm256_mul_pd(weight, value.Quads[kQuads - 1])));
    }
  }
  // The value of buffer b (of the others when "other") in the sum at "sum".
  static V Value(const double* sum, std::size_t b) {
    V value;
    std::memcpy(static_cast<void*>(&value), sum + b * kWidth, sizeof(V));
    return value;
  }
  static W OtherValue(const double* sum, std::size_t b) {
    W value;
    std::memcpy(static_cast<void*>(&value), sum + kOwn + b * kOtherWidth, sizeof(W));
    return value;
  }
};

// Range r of the element walk of SmoothAllEntries (see there), four
// doubles at a time: the same sums with the same operations in the same
// order, kLanes doubles a sum at "sums". "index" is the lead buffer's
// SPIndex.
template <class TLanes, class V, class W, class TIndex>
[[gnu::target("avx2")]] void SmoothWalkQuads(const TSmoothWalk& walk, const V* const* from, const W* const* otherFrom,
                                             const TIndex& index, double* sums, int r) {
  const TSmoothElementTable& table = *walk.Table;
  const TNodeSmoothInformation& info = *walk.Info;
  const auto lo = static_cast<std::int32_t>(static_cast<long long>(walk.Links) * r / walk.Ranges);
  const auto hi = static_cast<std::int32_t>(static_cast<long long>(walk.Links) * (r + 1) / walk.Ranges);
  constexpr int kBlock = TSmoothElementTable::kElementBlock;
  typename TLanes::TPoint points[model::kMaxStressPoints];
  for (int b = 0; b < (walk.Bounded ? walk.NrBlocks : 1); ++b) {
    if (walk.Bounded &&
        (table.BlockMaxNode[static_cast<std::size_t>(b)] < lo || table.BlockMinNode[static_cast<std::size_t>(b)] >= hi))
      continue;
    const int end = walk.Bounded ? std::min(walk.Count, (b + 1) * kBlock) : walk.Count;
    for (int pos = walk.Bounded ? b * kBlock : 0; pos < end; ++pos) {
      const auto p = static_cast<std::size_t>(pos);
      const double invDet = walk.Scale[p];
      if (invDet == 0.0) continue;
      const std::int32_t* nodes = table.Nodes(pos);
      const std::int32_t material = table.Material[p];
      std::array<std::int32_t, model::kExtrapolationRows> targets;
      std::uint32_t read = 0;
      for (int i = 0; i < walk.Width; ++i) {
        const std::int32_t n = nodes[i];
        const std::int32_t t = n >= lo && n < hi ? info.EntryOfNode(n, material) : -1;
        targets[static_cast<std::size_t>(i)] = t;
        if (t >= 0) read |= walk.Reads[i];
      }
      if (read == 0) continue;
      const std::int32_t* ids = walk.ByPlace ? nullptr : &table.StressPointIDs[p * walk.PerElement];
      const std::int32_t first = walk.ByPlace ? table.FirstStressPointByPlace(p) : 0;
      for (int k = 0; k < walk.NrStressPoints; ++k) {
        if ((read & (1u << k)) == 0) continue;
        const std::size_t at = index(ids != nullptr ? ids[k] : first + k);
        TLanes::Get(points[k], from, otherFrom, at);
      }
      const __m256d w = _mm256_set1_pd(invDet);
      for (int i = 0; i < walk.Width; ++i) {
        const std::int32_t t = targets[static_cast<std::size_t>(i)];
        if (t < 0) continue;
        const TExtrapolationRow& row = walk.Rows[i];
        typename TLanes::TPoint value;
        for (__m256d& quad : value.Quads) quad = _mm256_setzero_pd();
        for (int u = 0; u < row.Used; ++u)
          TLanes::AddScaled(value, _mm256_set1_pd(row.Coefficients[static_cast<std::size_t>(u)]),
                            points[row.StressPoints[static_cast<std::size_t>(u)]]);
        TLanes::AddScaledTo(sums + static_cast<std::size_t>(t) * TLanes::kLanes, w, value);
      }
    }
  }
}
#endif

}  // namespace buffer_detail

template <class V>
std::vector<std::uint8_t> TStressPointBuffer<V>::ExtrapolatedElements(const TNodeSmoothInformation& info,
                                                                      const model::TSoilElemList& soilElemList,
                                                                      const TSmoothOptions& options) {
  using namespace buffer_detail;
  if (soilElemList.Count() == 0) return {};
  if (soilElemList.Items(0) == nullptr)
    throw runtime::EIndexOutOfBounds("the element list starts with an empty position");
  std::vector<std::uint8_t> flags(CheckedCount(soilElemList.Count(), 1, 1), 0);
  auto raiseOutOfRange = [](std::int32_t g) {
    throw runtime::EIndexOutOfBounds("element " + std::to_string(g) + " out of range");
  };
  // The table says for each position whether its element takes part, lies
  // in a dry cluster and is filtered out, as the elements do now (Build
  // read them, or found them unchanged).
  const std::shared_ptr<const TSmoothElementTable> table = info.ElementTable(soilElemList);
  if (table != nullptr && table->Count() == soilElemList.Count() &&
      table->Unfiltered.size() == static_cast<std::size_t>(table->Count())) {
    const bool water = options.Water, unfiltered = options.ExtrapolateUnfiltered;
    ForClaimedRanges("Smoothing flags", table->Count(), [&](int first, int last) {
      for (int pos = first; pos <= last; ++pos) {
        const auto p = static_cast<std::size_t>(pos);
        if (unfiltered ? !table->Unfiltered[p] : !table->TakesPart[p] || (water && table->Dry[p])) continue;
        const std::int32_t g = table->GlobalIDs[p];
        if (g < 0 || static_cast<std::size_t>(g) >= flags.size()) raiseOutOfRange(g);
        std::atomic_ref<std::uint8_t>(flags[static_cast<std::size_t>(g)]).store(1, std::memory_order_relaxed);
      }
    });
    return flags;
  }
  // Element by element on all cores: the flags of a large mesh take a
  // visit of every element object, far from each other in memory.
  auto mark = [&](int first, int last) {
    for (int i = first; i <= last; ++i) {
      const model::TSoilElem* element = soilElemList.Items(i);
      if (element == nullptr) continue;
      const bool extrapolate =
          options.ExtrapolateUnfiltered ? !element->IsFiltered() : TakesPart(*element, options.Water);
      if (!extrapolate) continue;
      const std::int32_t g = element->GlobalID().AsOneBasedIndex();
      if (g < 0 || static_cast<std::size_t>(g) >= flags.size()) raiseOutOfRange(g);
      // Relaxed: two entries of one element would only write the same 1.
      std::atomic_ref<std::uint8_t>(flags[static_cast<std::size_t>(g)]).store(1, std::memory_order_relaxed);
    }
  };
  ForClaimedRanges("Smoothing flags", soilElemList.Count(), mark);
  return flags;
}

template <class V>
void TStressPointBuffer<V>::PrepareSmoothing(const TNodeSmoothInformation& info,
                                             const model::TSoilElemList& soilElemList,
                                             const std::vector<std::uint8_t>& extrapolated) {
  FNodeSmoothInformation = &info;
  FNodesPerElement = soilElemList.Count() > 0 ? static_cast<int>(soilElemList.Items(0)->Nodes().size()) : 0;
  FExtrapolated = extrapolated;
  if (FElementNodeData.empty() && soilElemList.Count() > 0)
    FMatrix = model::CreateExtrapolationMatrix(soilElemList.Items(0)->SoilElemType());
  FSmoothOneMaterialValues.clear();
  FSmoothMultiMaterialValues.clear();
  FNodeTable.reset();
  FEntryStates = decltype(FEntryStates)();
  FSized = 0;
  FAvailable = true;
}

template <class V>
void TStressPointBuffer<V>::SizeSmoothed() const {
  // Unset until the smoothing writes every entry.
  FSmoothOneMaterialValues.clear();
  FSmoothOneMaterialValues.resize(static_cast<std::size_t>(FNodeSmoothInformation->GetOneMaterialSize()));
  FSmoothMultiMaterialValues.clear();
  FSmoothMultiMaterialValues.resize(static_cast<std::size_t>(FNodeSmoothInformation->GetMultiMaterialSize()));
  if (FNodeTable != nullptr)
    FEntryStates.assign(FSmoothOneMaterialValues.size() + FSmoothMultiMaterialValues.size(), kNotSmoothed);
  std::atomic_ref<std::uint8_t>(FSized).store(1, std::memory_order_release);
}

template <class V>
void TStressPointBuffer<V>::SizeOnRequestLocked() const {
  static std::mutex sizing;
  std::lock_guard<std::mutex> lock(sizing);
  if (std::atomic_ref<std::uint8_t>(FSized).load(std::memory_order_relaxed) != 0) return;
  SizeSmoothed();
}

template <class V>
void TStressPointBuffer<V>::SmoothNodeData(const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList,
                                           const TSmoothOptions& options) {
  TStressPointBuffer* self = this;
  SmoothNodeData(std::span<TStressPointBuffer* const>(&self, 1), info, soilElemList, options);
}

template <class V>
void TStressPointBuffer<V>::SmoothNodeData(std::span<TStressPointBuffer* const> buffers,
                                           const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList,
                                           const TSmoothOptions& options) {
  using namespace buffer_detail;
  // The buffers smoothed together share the element list and the options,
  // and so which elements they extrapolate.
  if (buffers.empty()) return;
  const std::vector<std::uint8_t> extrapolated = ExtrapolatedElements(info, soilElemList, options);
  try {
    for (TStressPointBuffer* buffer : buffers) buffer->PrepareSmoothing(info, soilElemList, extrapolated);
    // On request when every buffer extrapolates from its stress points and
    // Build's table is at hand; every entry at once otherwise.
    std::shared_ptr<const TSmoothElementTable> table = SmoothOnRequest() ? info.ElementTable(soilElemList) : nullptr;
    for (TStressPointBuffer* buffer : buffers)
      if (!buffer->FElementNodeData.empty()) table = nullptr;
    if (table == nullptr) {
      for (TStressPointBuffer* buffer : buffers) buffer->SizeSmoothed();
      SmoothFused(buffers, info, info.GetSmoothGather(soilElemList, options.Water), options);
      return;
    }
    // The check depends on the size of the stress-point array and the
    // matrix alone: once for the buffers that share them.
    for (std::size_t b = 0; b < buffers.size(); ++b) {
      bool checked = false;
      for (std::size_t a = 0; a < b && !checked; ++a)
        checked = buffers[a]->FStressPointBuffer.size() == buffers[b]->FStressPointBuffer.size() &&
                  buffers[a]->FMatrix == buffers[b]->FMatrix;
      if (!checked) buffers[b]->CheckStressPointsOfTable(*table, options.Water);
    }
    // The arrays and entry states are sized by the first query.
    for (TStressPointBuffer* buffer : buffers) {
      buffer->FAsked = 0;
      buffer->FNodeTableOptions = options;
      buffer->FNodeTable = table;
    }
  } catch (...) {
    // Entries not written would be unset: a failed smoothing keeps none.
    for (TStressPointBuffer* buffer : buffers) {
      buffer->FSmoothOneMaterialValues = decltype(buffer->FSmoothOneMaterialValues)();
      buffer->FSmoothMultiMaterialValues = decltype(buffer->FSmoothMultiMaterialValues)();
      buffer->FNodeTable.reset();
      buffer->FEntryStates = decltype(buffer->FEntryStates)();
      buffer->FSized = 0;
    }
    throw;
  }
}

template <class V>
void TStressPointBuffer<V>::CheckStressPointsOfTable(const TSmoothElementTable& table, bool water) const {
  using namespace buffer_detail;
  const std::size_t perElement = static_cast<std::size_t>(table.StressPointsPerElement);
  const int nrStressPoints = std::min(static_cast<int>(perElement), model::kMaxStressPoints);
  const int width = std::min(table.NodesPerElement, model::kExtrapolationRows);
  // The stress points that some element node reads.
  std::uint32_t read = 0;
  for (int i = 0; i < width; ++i)
    for (int k = 0; k < nrStressPoints; ++k)
      if (!(std::fabs(FMatrix[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]) < 1e-10)) read |= 1u << k;
  const std::size_t size = FStressPointBuffer.size();
  // Nothing can raise when every stress point of the elements that take
  // part lies in the array.
  if (table.Summarized && table.MinStressPointID >= 0 &&
      (table.MaxStressPointID < 0 || static_cast<std::size_t>(table.MaxStressPointID) < size))
    return;
  // Whether element node i of the element at "pos" adds to a smoothed
  // entry: as the gather of its node would take it.
  auto adds = [&](int pos, int i) {
    const std::int32_t node = table.Nodes(pos)[i];
    if (node < 0) return false;
    TNodeSmoothType type;
    int first, last;
    FNodeSmoothInformation->NodeEntries(node, type, first, last);
    if (type == nstOneMaterial) return true;
    for (int j = first; j < last; ++j)
      if (FNodeSmoothInformation->GetMultiMaterialMaterial(j) == table.Material[static_cast<std::size_t>(pos)])
        return true;
    return false;
  };
  ForClaimedRanges("Smoothing check", table.Count(), [&](int first, int last) {
    for (int pos = first; pos <= last; ++pos) {
      const auto p = static_cast<std::size_t>(pos);
      if (!table.TakesPart[p] || !(table.Det[p] > buffer_detail::kSmallDet) || (water && table.Dry[p]) ||
          1.0 / table.Det[p] == 0.0)
        continue;
      std::int32_t scratch[TSmoothElementTable::kScratchPoints];
      const std::int32_t* ids = table.StressPoints(p, scratch);
      for (int k = 0; k < nrStressPoints; ++k) {
        if ((read & (1u << k)) == 0) continue;
        if (ids[k] >= 0 && static_cast<std::size_t>(ids[k]) < size) continue;
        // A stress point outside the array: it raises when an element node
        // that adds to an entry reads it.
        for (int i = 0; i < width; ++i)
          if (!(std::fabs(FMatrix[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)]) < 1e-10) && adds(pos, i))
            SPIndex(ids[k]);
      }
    }
  });
}

template <class V>
V TStressPointBuffer<V>::SmoothEntry(std::int32_t nodeID, bool one, int index) const {
  using namespace buffer_detail;
  const TSmoothElementTable& table = *FNodeTable;
  const TNodeSmoothInformation& info = *FNodeSmoothInformation;
  info.CompleteNodeLists();
  const bool water = FNodeTableOptions.Water;
  const std::int32_t material = one ? 0 : info.GetMultiMaterialMaterial(index);
  const std::size_t perElement = static_cast<std::size_t>(table.StressPointsPerElement);
  constexpr int kLocalBits = TSmoothGather::kLocalBits;
  // The node's element nodes in element order, those that add to this
  // entry: the items of its gather.
  V sum = TValue::Zero();
  const auto n = static_cast<std::size_t>(nodeID);
  for (std::int32_t j = table.NodeOffsets[n]; j < table.NodeOffsets[n + 1]; ++j) {
    const std::uint32_t item = table.NodeItems[static_cast<std::size_t>(j)];
    const std::size_t pos = item >> kLocalBits;
    if (!table.TakesPart[pos] || !(table.Det[pos] > buffer_detail::kSmallDet) || (water && table.Dry[pos])) continue;
    const double invDet = 1.0 / table.Det[pos];
    if (invDet == 0.0 || (!one && table.Material[pos] != material)) continue;
    const int local = static_cast<int>(item & ((1u << kLocalBits) - 1));
    std::int32_t scratch[TSmoothElementTable::kScratchPoints];
    TValue::AddScaled(sum, invDet,
                      ExtrapolateFrom(table.StressPoints(pos, scratch), static_cast<int>(perElement), local));
  }
  return Averaged(sum, EntryWeight(info, water, one, index), FNodeTableOptions.ZeroSmall);
}

namespace buffer_detail {

// The weight an entry averages over from its full weight and the weight
// the dry elements leave (the full one without water): 0 for no weight
// left, or only the rounding residue of subtracting the weights of dry
// elements, when there is nothing to average.
inline double EntryWeightFrom(double full, double weight) {
  return !(weight > 0.0) || weight <= 1e-12 * full ? 0.0 : weight;
}

// Entries "first" .. "last" of an information with "nrOne" one-material
// entries (counted first) and the weight arrays "weights": "store(part,
// index, weight)" for each, part 0 for a one-material entry and 1 for a
// multi-material one, "index" within its part. The weights are read from
// the arrays, one part at a time.
template <class F>
inline void ForEntryWeights(const TNodeSmoothInformation::TEntryWeightArrays& weights, bool water, int nrOne, int first,
                            int last, const F& store) {
  for (int part = 0; part < 2; ++part) {
    const int offset = part == 0 ? 0 : nrOne;
    const int from = std::max(first, offset) - offset;
    const int to = (part == 0 ? std::min(last, nrOne - 1) : last) - offset;
    const double* full = weights.Full[static_cast<std::size_t>(part)].data();
    const double* left = water ? weights.Water[static_cast<std::size_t>(part)].data() : full;
    for (int index = from; index <= to; ++index)
      store(part, index, EntryWeightFrom(full[static_cast<std::size_t>(index)], left[static_cast<std::size_t>(index)]));
  }
}

}  // namespace buffer_detail

template <class V>
double TStressPointBuffer<V>::EntryWeight(const TNodeSmoothInformation& info, bool water, bool one, int index) {
  const double full = one ? info.GetOneMaterialWeight(index) : info.GetMultiMaterialWeight(index);
  double weight = full;
  if (water) weight = one ? info.GetWaterOneMaterialWeight(index) : info.GetWaterMultiMaterialWeight(index);
  return buffer_detail::EntryWeightFrom(full, weight);
}

template <class V>
V TStressPointBuffer<V>::Averaged(V sum, double weight, bool zeroSmall) {
  if (!(weight > 0.0)) return TValue::NaN();
  TValue::Scale(sum, 1.0 / weight);
  if (zeroSmall) TValue::ZeroSmall(sum);
  return sum;
}

template <class V>
V TStressPointBuffer<V>::SmoothedOnRequest(std::int32_t nodeID, bool one, int index) const {
  const std::size_t entry =
      one ? static_cast<std::size_t>(index) : FSmoothOneMaterialValues.size() + static_cast<std::size_t>(index);
  std::atomic_ref<std::uint8_t> state(FEntryStates[entry]);
  V& stored = (one ? FSmoothOneMaterialValues : FSmoothMultiMaterialValues)[static_cast<std::size_t>(index)];
  if (state.load(std::memory_order_acquire) == kStored) return stored;
  std::atomic_ref<std::uint8_t> asked(FAsked);
  if (asked.load(std::memory_order_relaxed) == 0) asked.store(1, std::memory_order_relaxed);
  const V value = SmoothEntry(nodeID == 0 ? FNodeSmoothInformation->FirstOneMaterialNode() : nodeID, one, index);
  // Queries that meet here work out the same bits; the first one stores.
  std::uint8_t expected = kNotSmoothed;
  if (state.compare_exchange_strong(expected, kStoring, std::memory_order_relaxed)) {
    stored = value;
    state.store(kStored, std::memory_order_release);
  }
  return value;
}

template <class V>
void TStressPointBuffer<V>::SmoothRemainingNodes(std::span<TStressPointBuffer* const> buffers) {
  // Those that can share the lead's pass, the lead being the first buffer
  // none of whose values has been asked for; up to kFused at once.
  constexpr std::size_t kFused = 8;
  std::vector<TStressPointBuffer*> pass;
  auto runPass = [&] {
    if (pass.empty()) return;
    SmoothAllEntries(pass);
    for (TStressPointBuffer* buffer : pass) {
      buffer->FNodeTable.reset();
      buffer->FEntryStates = decltype(buffer->FEntryStates)();
    }
    pass.clear();
  };
  for (TStressPointBuffer* buffer : buffers) {
    if (buffer == nullptr || buffer->FNodeTable == nullptr) continue;
    buffer->SizeOnRequest();
    if (std::atomic_ref<std::uint8_t>(buffer->FAsked).load(std::memory_order_relaxed) != 0) {
      buffer->SmoothRemainingOnRequest();
      continue;
    }
    if (!pass.empty()) {
      const TStressPointBuffer& lead = *pass[0];
      if (!lead.SharesPass(*buffer) || pass.size() == kFused) runPass();
    }
    pass.push_back(buffer);
  }
  runPass();
}

template <class V>
template <class W>
void TStressPointBuffer<V>::SmoothRemainingNodes(std::span<TStressPointBuffer* const> buffers,
                                                 std::span<TStressPointBuffer<W>* const> others) {
  // The lead: the first buffer of either kind that smooths on request and
  // none of whose values has been asked for.
  constexpr std::size_t kFused = 8;
  auto unasked = [](const auto* buffer) {
    return buffer != nullptr && buffer->FNodeTable != nullptr &&
           std::atomic_ref<std::uint8_t>(buffer->FAsked).load(std::memory_order_relaxed) == 0;
  };
  const TStressPointBuffer* lead = nullptr;
  const TStressPointBuffer<W>* otherLead = nullptr;
  for (TStressPointBuffer* buffer : buffers)
    if (lead == nullptr && unasked(buffer)) lead = buffer;
  for (TStressPointBuffer<W>* buffer : others)
    if (lead == nullptr && otherLead == nullptr && unasked(buffer)) otherLead = buffer;
  std::vector<TStressPointBuffer*> pass;
  std::vector<TStressPointBuffer<W>*> otherPass;
  auto fits = [&](const auto& buffer) {
    return lead != nullptr ? lead->SharesPass(buffer) : otherLead->SharesPass(buffer);
  };
  if (lead != nullptr || otherLead != nullptr) {
    for (TStressPointBuffer* buffer : buffers)
      if (pass.size() < kFused && unasked(buffer) && fits(*buffer)) pass.push_back(buffer);
    for (TStressPointBuffer<W>* buffer : others)
      if (otherPass.size() < kFused && unasked(buffer) && fits(*buffer)) otherPass.push_back(buffer);
  }
  if (!pass.empty() && !otherPass.empty()) {
    for (TStressPointBuffer* buffer : pass) buffer->SizeOnRequest();
    for (TStressPointBuffer<W>* buffer : otherPass) buffer->SizeOnRequest();
    SmoothAllEntries(std::span<TStressPointBuffer* const>(pass), std::span<TStressPointBuffer<W>* const>(otherPass));
    auto done = [](auto* buffer) {
      buffer->FNodeTable.reset();
      buffer->FEntryStates = decltype(buffer->FEntryStates)();
    };
    for (TStressPointBuffer* buffer : pass) done(buffer);
    for (TStressPointBuffer<W>* buffer : otherPass) done(buffer);
  }
  // What is left (all of it when one kind had none to share the pass).
  SmoothRemainingNodes(buffers);
  TStressPointBuffer<W>::SmoothRemainingNodes(others);
}

template <class V>
void TStressPointBuffer<V>::SmoothAllEntries(std::span<TStressPointBuffer* const> buffers) {
  SmoothAllEntries(buffers, std::span<TStressPointBuffer* const>());
}

template <class V>
template <class W>
void TStressPointBuffer<V>::SmoothAllEntries(std::span<TStressPointBuffer* const> buffers,
                                             std::span<TStressPointBuffer<W>* const> others) {
  using namespace buffer_detail;
  constexpr std::size_t kFused = 8;
  const TStressPointBuffer& lead = *buffers[0];
  const TSmoothElementTable& table = *lead.FNodeTable;
  const TNodeSmoothInformation& info = *lead.FNodeSmoothInformation;
  const TSmoothOptions options = lead.FNodeTableOptions;
  const std::size_t nrBuffers = buffers.size(), nrOthers = others.size();
  const std::size_t perElement = static_cast<std::size_t>(table.StressPointsPerElement);
  const int nrStressPoints = std::min(static_cast<int>(perElement), model::kMaxStressPoints);
  constexpr int kLocalBits = TSmoothGather::kLocalBits;
  // Per matrix row, the coefficients ExtrapolateFrom adds (not below
  // 1e-10), in stress-point order.
  using TRow = TExtrapolationRow;
  std::array<TRow, model::kExtrapolationRows> rows{};
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int k = 0; k < nrStressPoints; ++k) {
      const double c = lead.FMatrix[r][static_cast<std::size_t>(k)];
      if (std::fabs(c) < 1e-10) continue;
      rows[r].Coefficients[static_cast<std::size_t>(rows[r].Used)] = c;
      rows[r].StressPoints[static_cast<std::size_t>(rows[r].Used++)] = k;
    }
  std::array<const V*, kFused> values{};
  for (std::size_t b = 0; b < nrBuffers; ++b) values[b] = buffers[b]->FStressPointBuffer.data();
  std::array<const W*, kFused> otherValues{};
  for (std::size_t b = 0; b < nrOthers; ++b) otherValues[b] = others[b]->FStressPointBuffer.data();
  // Where the averaged entries go, part 0 the one-material values and 1 the
  // multi-material ones, and whether each buffer zeroes small values.
  struct TAverageTargets {
    std::array<std::array<V*, kFused>, 2> Own{};
    std::array<std::array<W*, kFused>, 2> Other{};
    std::array<bool, kFused> OwnZeroSmall{}, OtherZeroSmall{};
  };
  TAverageTargets targets;
  for (std::size_t b = 0; b < nrBuffers; ++b) {
    targets.Own[0][b] = buffers[b]->FSmoothOneMaterialValues.data();
    targets.Own[1][b] = buffers[b]->FSmoothMultiMaterialValues.data();
    targets.OwnZeroSmall[b] = buffers[b]->FNodeTableOptions.ZeroSmall;
  }
  for (std::size_t b = 0; b < nrOthers; ++b) {
    targets.Other[0][b] = others[b]->FSmoothOneMaterialValues.data();
    targets.Other[1][b] = others[b]->FSmoothMultiMaterialValues.data();
    targets.OtherZeroSmall[b] = others[b]->FNodeTableOptions.ZeroSmall;
  }
  // Per element of the table, the factor its element nodes add with: 1 /
  // Det, or 0 for one that adds to no entry (SmoothEntry's tests).
  std::vector<double, TUnsetValueAllocator<double>> scale(static_cast<std::size_t>(table.Count()));
  ForClaimedRanges("Smoothing factors", table.Count(), [&](int first, int last) {
    for (int pos = first; pos <= last; ++pos) {
      const auto p = static_cast<std::size_t>(pos);
      const bool adds =
          table.TakesPart[p] && table.Det[p] > buffer_detail::kSmallDet && !(options.Water && table.Dry[p]);
      scale[p] = adds ? 1.0 / table.Det[p] : 0.0;
    }
  });
  // Element node "j" of a node's list as an entry of "material" (any one
  // when "one") takes it: its extrapolation row, the factor it adds with
  // and its element's stress-point IDs (or, by place, the first of them);
  // no row when it adds nothing.
  struct TItem {
    const TRow* Row = nullptr;
    double InvDet = 0.0;
    const std::int32_t* IDs = nullptr;
    std::int32_t First = 0;
    // The ID of the element's stress point k.
    std::int32_t ID(int k) const { return IDs != nullptr ? IDs[k] : First + k; }
  };
  const bool byPlace = table.StressPointsByPlace;
  auto itemOf = [&](std::int32_t j, bool one, std::int32_t material) {
    const std::uint32_t item = table.NodeItems[static_cast<std::size_t>(j)];
    const std::size_t pos = item >> kLocalBits;
    const double invDet = scale[pos];
    if (invDet == 0.0 || (!one && table.Material[pos] != material)) return TItem{};
    const TRow* row = &rows[static_cast<std::size_t>(item & ((1u << kLocalBits) - 1))];
    if (byPlace) return TItem{row, invDet, nullptr, table.FirstStressPointByPlace(pos)};
    return TItem{row, invDet, &table.StressPointIDs[pos * perElement]};
  };
  // Entry "index" of node "n" as SmoothEntry works it out, for every buffer.
  auto smoothEntry = [&](std::size_t n, bool one, int index) {
    const std::int32_t material = one ? 0 : info.GetMultiMaterialMaterial(index);
    std::array<V, kFused> sums;
    for (std::size_t b = 0; b < nrBuffers; ++b) sums[b] = TValue::Zero();
    std::array<W, kFused> otherSums;
    for (std::size_t b = 0; b < nrOthers; ++b) otherSums[b] = TBufferValue<W>::Zero();
    for (std::int32_t j = table.NodeOffsets[n]; j < table.NodeOffsets[n + 1]; ++j) {
      const TItem found = itemOf(j, one, material);
      if (found.Row == nullptr) continue;
      const TRow& row = *found.Row;
      const double invDet = found.InvDet;
      std::array<std::size_t, model::kMaxStressPoints> at;
      for (int u = 0; u < row.Used; ++u)
        at[static_cast<std::size_t>(u)] = lead.SPIndex(found.ID(row.StressPoints[static_cast<std::size_t>(u)]));
      for (std::size_t b = 0; b < nrBuffers; ++b) {
        V value = TValue::Zero();
        for (int u = 0; u < row.Used; ++u)
          TValue::AddScaled(value, row.Coefficients[static_cast<std::size_t>(u)],
                            values[b][at[static_cast<std::size_t>(u)]]);
        TValue::AddScaled(sums[b], invDet, value);
      }
      for (std::size_t b = 0; b < nrOthers; ++b) {
        W value = TBufferValue<W>::Zero();
        for (int u = 0; u < row.Used; ++u)
          TBufferValue<W>::AddScaled(value, row.Coefficients[static_cast<std::size_t>(u)],
                                     otherValues[b][at[static_cast<std::size_t>(u)]]);
        TBufferValue<W>::AddScaled(otherSums[b], invDet, value);
      }
    }
    const double weight = EntryWeight(info, options.Water, one, index);
    for (std::size_t b = 0; b < nrBuffers; ++b) {
      TStressPointBuffer& buffer = *buffers[b];
      (one ? buffer.FSmoothOneMaterialValues : buffer.FSmoothMultiMaterialValues)[static_cast<std::size_t>(index)] =
          Averaged(sums[b], weight, buffer.FNodeTableOptions.ZeroSmall);
    }
    for (std::size_t b = 0; b < nrOthers; ++b) {
      TStressPointBuffer<W>& buffer = *others[b];
      (one ? buffer.FSmoothOneMaterialValues : buffer.FSmoothMultiMaterialValues)[static_cast<std::size_t>(index)] =
          TStressPointBuffer<W>::Averaged(otherSums[b], weight, buffer.FNodeTableOptions.ZeroSmall);
    }
  };
  // The same sums element by element in list order: each element's stress
  // points are read once, its element nodes extrapolated from them and
  // added to the entries of their nodes. An entry takes its element nodes
  // in element order and, within an element, in node order, as the node's
  // list holds them, so each sum has the terms of smoothEntryOf in its
  // order. Each task owns a range of node IDs and walks the element blocks
  // that reach into it; the sums are then averaged entry by entry.
  auto scatterWith = [&]<std::size_t kBuffers, std::size_t kOthers>() {
    using TLanes = TPairedLanes<V, kBuffers>;
    using TOtherLanes = TPairedLanes<W, kOthers>;
    struct TSums {
      typename TLanes::TSums Own;
      typename TOtherLanes::TSums Other;
    };
    const int links = info.LinkCount();
    const int nrOne = info.GetOneMaterialSize();
    const int nrEntries = nrOne + info.GetMultiMaterialSize();
    runtime::TZeroedVector<TSums> sums(static_cast<std::size_t>(nrEntries));
    const std::array<const V*, kFused> from = values;
    const std::array<const W*, kFused> otherFrom = otherValues;
    // The stress points each row reads.
    std::array<std::uint32_t, model::kExtrapolationRows> reads{};
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (int u = 0; u < rows[r].Used; ++u) reads[r] |= 1u << rows[r].StressPoints[static_cast<std::size_t>(u)];
    const int width = std::min(table.NodesPerElement, model::kExtrapolationRows);
    const int count = table.Count();
    constexpr int kBlock = TSmoothElementTable::kElementBlock;
    const int nrBlocks = static_cast<int>(table.BlockMinNode.size());
    const bool bounded =
        nrBlocks == (count + kBlock - 1) / kBlock && table.BlockMaxNode.size() == table.BlockMinNode.size();
    const int ranges = std::max(1, std::min(runtime::LogicalProcessorCount(), links));
    runtime::ExecuteClaimedBlocks("Smoothing", ranges, [&](int r) {
      const auto lo = static_cast<std::int32_t>(static_cast<long long>(links) * r / ranges);
      const auto hi = static_cast<std::int32_t>(static_cast<long long>(links) * (r + 1) / ranges);
      std::array<TSums, model::kMaxStressPoints> points;
      for (int b = 0; b < (bounded ? nrBlocks : 1); ++b) {
        if (bounded && (table.BlockMaxNode[static_cast<std::size_t>(b)] < lo ||
                        table.BlockMinNode[static_cast<std::size_t>(b)] >= hi))
          continue;
        const int end = bounded ? std::min(count, (b + 1) * kBlock) : count;
        for (int pos = bounded ? b * kBlock : 0; pos < end; ++pos) {
          const auto p = static_cast<std::size_t>(pos);
          const double invDet = scale[p];
          if (invDet == 0.0) continue;
          const std::int32_t* nodes = table.Nodes(pos);
          const std::int32_t material = table.Material[p];
          std::array<std::int32_t, model::kExtrapolationRows> targets;
          std::uint32_t read = 0;
          for (int i = 0; i < width; ++i) {
            const std::int32_t n = nodes[i];
            const std::int32_t t = n >= lo && n < hi ? info.EntryOfNode(n, material) : -1;
            targets[static_cast<std::size_t>(i)] = t;
            if (t >= 0) read |= reads[static_cast<std::size_t>(i)];
          }
          if (read == 0) continue;
          const TItem found = byPlace ? TItem{nullptr, invDet, nullptr, table.FirstStressPointByPlace(p)}
                                      : TItem{nullptr, invDet, &table.StressPointIDs[p * perElement]};
          for (int k = 0; k < nrStressPoints; ++k) {
            if ((read & (1u << k)) == 0) continue;
            const std::size_t at = lead.SPIndex(found.ID(k));
            TSums& point = points[static_cast<std::size_t>(k)];
            TLanes::Get(point.Own, from.data(), at);
            TOtherLanes::Get(point.Other, otherFrom.data(), at);
          }
          for (int i = 0; i < width; ++i) {
            const std::int32_t t = targets[static_cast<std::size_t>(i)];
            if (t < 0) continue;
            const TRow& row = rows[static_cast<std::size_t>(i)];
            typename TLanes::TSums value{};
            typename TOtherLanes::TSums otherValue{};
            for (int u = 0; u < row.Used; ++u) {
              const double c = row.Coefficients[static_cast<std::size_t>(u)];
              const TSums& point = points[static_cast<std::size_t>(row.StressPoints[static_cast<std::size_t>(u)])];
              TLanes::AddScaledSums(value, c, point.Own);
              TOtherLanes::AddScaledSums(otherValue, c, point.Other);
            }
            TSums& sum = sums[static_cast<std::size_t>(t)];
            TLanes::AddScaledSums(sum.Own, invDet, value);
            TOtherLanes::AddScaledSums(sum.Other, invDet, otherValue);
          }
        }
      }
    });
    const auto weights = info.EntryWeightArrays(options.Water);
    ForClaimedRanges("Smoothing", nrEntries, [&](int first, int last) {
      ForEntryWeights(weights, options.Water, nrOne, first, last, [&](int part, int index, double weight) {
        const TSums& sum = sums[static_cast<std::size_t>(part == 0 ? index : nrOne + index)];
        for (std::size_t b = 0; b < kBuffers; ++b)
          targets.Own[static_cast<std::size_t>(part)][b][index] =
              Averaged(TLanes::Value(sum.Own, b), weight, targets.OwnZeroSmall[b]);
        for (std::size_t b = 0; b < kOthers; ++b)
          targets.Other[static_cast<std::size_t>(part)][b][index] =
              TStressPointBuffer<W>::Averaged(TOtherLanes::Value(sum.Other, b), weight, targets.OtherZeroSmall[b]);
      });
    });
  };
#ifdef VRK_SMOOTH_QUAD_LANES
  // The same walk four doubles at a time, the buffers' lanes side by side
  // (the stresses and the six pore pressures: three vectors of four).
  auto quadScatterWith = [&]<std::size_t kBuffers, std::size_t kOthers>() {
    using TLanes = TQuadLanes<V, kBuffers, W, kOthers>;
    const int nrOne = info.GetOneMaterialSize();
    const int nrEntries = nrOne + info.GetMultiMaterialSize();
    // Zeros from the allocator, from a cache line on (a large block starts
    // 16 bytes into its first page): the sums' four-double loads and stores
    // then never straddle two lines.
    constexpr std::size_t kLine = 64 / sizeof(double);
    runtime::TZeroedVector<double> sumLanes(static_cast<std::size_t>(nrEntries) * TLanes::kLanes + kLine);
    double* const sums =
        sumLanes.data() + (kLine - reinterpret_cast<std::uintptr_t>(sumLanes.data()) / sizeof(double) % kLine) % kLine;
    std::array<std::uint32_t, model::kExtrapolationRows> reads{};
    for (std::size_t r = 0; r < rows.size(); ++r)
      for (int u = 0; u < rows[r].Used; ++u) reads[r] |= 1u << rows[r].StressPoints[static_cast<std::size_t>(u)];
    TSmoothWalk walk;
    walk.Table = &table;
    walk.Info = &info;
    walk.Scale = scale.data();
    walk.Rows = rows.data();
    walk.Reads = reads.data();
    walk.Width = std::min(table.NodesPerElement, model::kExtrapolationRows);
    walk.Count = table.Count();
    walk.NrBlocks = static_cast<int>(table.BlockMinNode.size());
    walk.Bounded =
        walk.NrBlocks == (walk.Count + TSmoothElementTable::kElementBlock - 1) / TSmoothElementTable::kElementBlock &&
        table.BlockMaxNode.size() == table.BlockMinNode.size();
    walk.Links = info.LinkCount();
    walk.Ranges = std::max(1, std::min(runtime::LogicalProcessorCount(), walk.Links));
    walk.ByPlace = byPlace;
    walk.PerElement = perElement;
    walk.NrStressPoints = nrStressPoints;
    const std::array<const V*, kFused> from = values;
    const std::array<const W*, kFused> otherFrom = otherValues;
    auto index = [&](std::int32_t id) { return lead.SPIndex(id); };
    runtime::ExecuteClaimedBlocks("Smoothing", walk.Ranges, [&](int r) {
      SmoothWalkQuads<TLanes>(walk, from.data(), otherFrom.data(), index, sums, r);
    });
    const auto weights = info.EntryWeightArrays(options.Water);
    ForClaimedRanges("Smoothing", nrEntries, [&](int first, int last) {
      ForEntryWeights(weights, options.Water, nrOne, first, last, [&](int part, int index, double weight) {
        const double* sum = &sums[static_cast<std::size_t>(part == 0 ? index : nrOne + index) * TLanes::kLanes];
        for (std::size_t b = 0; b < kBuffers; ++b)
          targets.Own[static_cast<std::size_t>(part)][b][index] =
              Averaged(TLanes::Value(sum, b), weight, targets.OwnZeroSmall[b]);
        for (std::size_t b = 0; b < kOthers; ++b)
          targets.Other[static_cast<std::size_t>(part)][b][index] =
              TStressPointBuffer<W>::Averaged(TLanes::OtherValue(sum, b), weight, targets.OtherZeroSmall[b]);
      });
    });
  };
  // Four doubles at a time where the processor has them.
  auto scatter = [&]<std::size_t kBuffers, std::size_t kOthers>() {
    if (WideLanesChosen())
      quadScatterWith.template operator()<kBuffers, kOthers>();
    else
      scatterWith.template operator()<kBuffers, kOthers>();
  };
#else
  auto scatter = [&]<std::size_t kBuffers, std::size_t kOthers>() {
    scatterWith.template operator()<kBuffers, kOthers>();
  };
#endif
  auto walk = [&](const auto& entry) {
    ForClaimedRanges("Smoothing", info.LinkCount(), [&](int first, int last) {
      for (int n = first; n <= last; ++n) {
        TNodeSmoothType type;
        int from, to;
        info.NodeEntries(n, type, from, to);
        if (type != nstOneMaterial && type != nstMultiMaterial) continue;
        for (int index = from; index < to; ++index) entry(static_cast<std::size_t>(n), type == nstOneMaterial, index);
      }
    });
  };
  if (nrBuffers == 1 && nrOthers == 6)
    scatter.template operator()<1, 6>();
  else if (nrBuffers == 1 && nrOthers == 0)
    scatter.template operator()<1, 0>();
  else if (nrBuffers == 6 && nrOthers == 0)
    scatter.template operator()<6, 0>();
  else {
    info.CompleteNodeLists();
    walk(smoothEntry);
  }
}

template <class V>
void TStressPointBuffer<V>::SmoothRemainingOnRequest() {
  using namespace buffer_detail;
  if (FNodeTable == nullptr) return;
  const TNodeSmoothInformation& info = *FNodeSmoothInformation;
  ForClaimedRanges("Smoothing", info.LinkCount(), [&](int first, int last) {
    for (int n = first; n <= last; ++n) {
      TNodeSmoothType type;
      int from, to;
      info.NodeEntries(n, type, from, to);
      if (type != nstOneMaterial && type != nstMultiMaterial) continue;
      for (int index = from; index < to; ++index) SmoothedOnRequest(n, type == nstOneMaterial, index);
    }
  });
  FNodeTable.reset();
  FEntryStates = decltype(FEntryStates)();
}

template <class V>
void TStressPointBuffer<V>::SmoothFused(std::span<TStressPointBuffer* const> buffers,
                                        const TNodeSmoothInformation& info, const TSmoothGather& gather,
                                        const TSmoothOptions& options) {
  using namespace buffer_detail;
  const int nrOne = info.GetOneMaterialSize();
  const int nrTargets = nrOne + info.GetMultiMaterialSize();
  constexpr int kLocalBits = TSmoothGather::kLocalBits;
  constexpr std::size_t kFused = 8;
  const std::size_t perElement = static_cast<std::size_t>(gather.StressPointsPerElement);
  for (std::size_t from = 0; from < buffers.size(); from += kFused) {
    const std::size_t nrFused = std::min(kFused, buffers.size() - from);
    TStressPointBuffer* const* fused = &buffers[from];
    // Buffers that all extrapolate from stress-point arrays of one size with
    // one matrix share each item's coefficients and checked positions: the
    // lead buffer's ExtrapolateFrom, found once per item rather than once
    // per buffer, with the same sums in the same order.
    bool shared = true;
    for (std::size_t b = 0; b < nrFused; ++b)
      shared = shared && fused[b]->FElementNodeData.empty() &&
               fused[b]->FStressPointBuffer.size() == fused[0]->FStressPointBuffer.size() &&
               fused[b]->FMatrix == fused[0]->FMatrix;
    std::array<const V*, kFused> values{};
    for (std::size_t b = 0; b < nrFused; ++b) values[b] = fused[b]->FStressPointBuffer.data();
    const int nrStressPoints = std::min(static_cast<int>(perElement), model::kMaxStressPoints);
    auto smoothRange = [&](int first, int last) {
      std::array<V, kFused> sums;
      for (int t = first; t <= last; ++t) {
        for (std::size_t b = 0; b < nrFused; ++b) sums[b] = TValue::Zero();
        for (std::int32_t j = gather.Offsets[t]; j < gather.Offsets[t + 1]; ++j) {
          const std::uint32_t item = gather.Items[static_cast<std::size_t>(j)];
          const std::size_t pos = item >> kLocalBits;
          const int local = static_cast<int>(item & ((1u << kLocalBits) - 1));
          const std::int32_t* ids = &gather.StressPointIDs[pos * perElement];
          const double invDet = gather.InvDet[pos];
          if (shared) {
            const auto& row = fused[0]->FMatrix[static_cast<std::size_t>(local)];
            std::array<double, model::kMaxStressPoints> coefficients;
            std::array<std::size_t, model::kMaxStressPoints> at;
            int used = 0;
            for (int k = 0; k < nrStressPoints; ++k) {
              const double c = row[static_cast<std::size_t>(k)];
              if (std::fabs(c) < 1e-10) continue;
              coefficients[static_cast<std::size_t>(used)] = c;
              at[static_cast<std::size_t>(used++)] = fused[0]->SPIndex(ids[k]);
            }
            for (std::size_t b = 0; b < nrFused; ++b) {
              V value = TValue::Zero();
              for (int u = 0; u < used; ++u)
                TValue::AddScaled(value, coefficients[static_cast<std::size_t>(u)],
                                  values[b][at[static_cast<std::size_t>(u)]]);
              TValue::AddScaled(sums[b], invDet, value);
            }
            continue;
          }
          for (std::size_t b = 0; b < nrFused; ++b) {
            const TStressPointBuffer& buffer = *fused[b];
            const V value = buffer.FElementNodeData.empty()
                                ? buffer.ExtrapolateFrom(ids, static_cast<int>(perElement), local)
                                : buffer.ElementNodeValue(*gather.Elements[pos], local);
            TValue::AddScaled(sums[b], invDet, value);
          }
        }
        const bool one = t < nrOne;
        const int index = one ? t : t - nrOne;
        const double weight = EntryWeight(info, options.Water, one, index);
        for (std::size_t b = 0; b < nrFused; ++b) {
          TStressPointBuffer& buffer = *fused[b];
          (one ? buffer.FSmoothOneMaterialValues : buffer.FSmoothMultiMaterialValues)[static_cast<std::size_t>(index)] =
              Averaged(sums[b], weight, options.ZeroSmall);
        }
      }
    };
    ForClaimedRanges("Smoothing", nrTargets, smoothRange);
  }
}

}  // namespace vrk::results
