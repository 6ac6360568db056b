#pragma once
// TStressPointBuffer<V>: the common core of the buffers that keep one value
// per stress point of the soil elements, give it at the nodes of every
// element (element-node values, extrapolated from the element's stress
// points) and average those into node values with the node smoothing
// information.
//
// V is double (scalars), geometry::TVrkPointRec (vectors), TStressRec or
// TStrainRec; TBufferValue<V> gives the arithmetic.
//
// Element-node values extrapolated from stress points are not stored: an
// element remembers whether the last smoothing gave it element-node values,
// and a query computes the value with the same coefficients and the same
// order of terms, so it has the bits an array filled in the smoothing would
// hold. Elements the last smoothing did not extrapolate give 0. Only values
// that a loader gives per element node are stored.
//
// Values are indexed by stress-point ID (one-based; entry 0 belongs to no
// stress point). A node value asked before the first smoothing is NaN; a
// node value asked through an element that does not contain the node is NaN
// in every component. A smoothed node whose weight is zero (or, for the
// water weights, a rounding residue of zero) is NaN.
//
// A smoothing after a Build of the information works out a smoothed value
// only when it is first asked for (a view asks for the nodes it draws, not
// every node of the mesh), from the information's table of each node's
// element nodes, which the buffer shares: the same sums in the same order
// as smoothing every node at once, so the same bits. Whatever thread asks
// first stores the value for the later queries. What smoothing every node
// at once would raise (a stress point the buffer has no entry for) the
// smoothing still raises at once.
//
// Filling, smoothing, conversion and clearing run in one thread; reading is
// lock-free from any thread once the buffer is smoothed. The smoothing
// information and the element list passed to SmoothNodeData must stay alive
// and unchanged while node values are read, and so must the stress-point
// values (fill them again only to smooth them again). The smoothing leaves the
// information's gather in place for the next buffer; whoever smooths the
// step's buffers calls TNodeSmoothInformation::ReleaseSmoothGathers (or
// ReleaseElementTable, to keep the gathers for the next step) after the
// last one.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_functions.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "results/buffers/buffer_tasks.h"
#include "results/buffers/node_smooth_information.h"
#include "results/tensors/strain_rec.h"
#include "results/tensors/stress_rec.h"
#include "runtime/errors.h"
#include "runtime/zeroed_vector.h"

namespace vrk::results {

template <class V>
struct TBufferValue;

template <>
struct TBufferValue<double> {
  static double Zero() { return 0.0; }
  static double NaN() { return std::numeric_limits<double>::quiet_NaN(); }
  static void AddScaled(double& sum, double weight, const double& value) { sum += weight * value; }
  static void Scale(double& value, double factor) { value = factor * value; }
  static void ZeroSmall(double& value) {
    if (std::fabs(value) < 1e-10) value = 0.0;
  }
};

template <>
struct TBufferValue<geometry::TVrkPointRec> {
  using V = geometry::TVrkPointRec;
  static V Zero() { return V{0, 0, 0}; }
  static V NaN() {
    const double n = std::numeric_limits<double>::quiet_NaN();
    return V{n, n, n};
  }
  static void AddScaled(V& sum, double weight, const V& value) { sum = sum + weight * value; }
  static void Scale(V& value, double factor) { value = factor * value; }
  static void ZeroSmall(V& value) {
    if (std::sqrt(value.X * value.X + value.Y * value.Y + value.Z * value.Z) < 1e-10) value = Zero();
  }
};

// The six-component tensors share their arithmetic.
template <class V>
struct TTensorBufferValue {
  static V Zero() { return V{}; }
  static V NaN() {
    V value;
    double* c = Components(value);
    for (int j = 0; j < 6; ++j) c[j] = std::numeric_limits<double>::quiet_NaN();
    return value;
  }
  static void AddScaled(V& sum, double weight, const V& value) { sum.WeightAdd(weight, value); }
  static void Scale(V& value, double factor) { value.Multiply(factor); }
  static void ZeroSmall(V& value) {
    double* c = Components(value);
    for (int j = 0; j < 6; ++j)
      if (std::fabs(c[j]) < 1e-10) c[j] = 0.0;
  }
  static double* Components(V& value) { return reinterpret_cast<double*>(&value); }
};
template <>
struct TBufferValue<TStressRec> : TTensorBufferValue<TStressRec> {};
template <>
struct TBufferValue<TStrainRec> : TTensorBufferValue<TStrainRec> {};
static_assert(sizeof(TStressRec) == 6 * sizeof(double) && sizeof(TStrainRec) == 6 * sizeof(double));

// Which elements a smoothing gives element-node values and which weights it
// divides by.
struct TSmoothOptions {
  // Use the water weights and leave out the elements of dry clusters.
  bool Water = false;
  // Set smoothed results of magnitude below 1e-10 to 0.
  bool ZeroSmall = true;
  // Extrapolate every unfiltered element, inactive ones included (the
  // separate extrapolation pass of some buffers); otherwise only the
  // elements that take part.
  bool ExtrapolateUnfiltered = false;
};

template <class V>
class TStressPointBuffer {
 public:
  using TValue = TBufferValue<V>;

  // Sizes the stress-point array to nrStressPoints + 1 entries (kept when the
  // size is unchanged; new entries 0). A negative count raises
  // runtime::EMathError. An empty array is made with zeros nobody writes
  // (a large one lies in fresh pages, which the cores that fill it make).
  void PrepareStressPointFilling(int nrStressPoints) {
    const std::size_t size = CheckedCount(nrStressPoints, 1, 1);
    if (FStressPointBuffer.size() == size) return;
    if (FStressPointBuffer.empty())
      FStressPointBuffer = decltype(FStressPointBuffer)(size);
    else
      FStressPointBuffer.resize(size, TValue::Zero());
  }
  // An ID outside the array raises runtime::EIndexOutOfBounds.
  void SetStressPointValue(std::int32_t stressPointID, const V& value) {
    FStressPointBuffer[SPIndex(stressPointID)] = value;
  }
  const V& GetStressPointValue(std::int32_t stressPointID) const { return FStressPointBuffer[SPIndex(stressPointID)]; }
  // The stress-point array itself, for a loader that has checked every ID
  // it stores against StressPointCapacity (SetStressPointValue checks each).
  std::span<V> CheckedStressPoints() { return {FStressPointBuffer.data(), FStressPointBuffer.size()}; }
  int StressPointCapacity() const { return static_cast<int>(FStressPointBuffer.size()); }

  // True after a smoothing: node values are available.
  bool HasExtrapolatedData() const { return FAvailable; }

  // The value of element "soilElem" at its node "nodeID" (first match in its
  // node list).
  V GetElementNodeValue(std::int32_t nodeID, const model::TSoilElem& soilElem) const {
    if (!FAvailable) return TValue::NaN();
    const int local = soilElem.GetNodeIndex(nodeID);
    if (local < 0) return TValue::NaN();
    return ElementNodeValue(soilElem, local);
  }
  // The values of "soilElem" at the nodes of its list, in its order, each
  // as GetElementNodeValue gives it (a node listed twice has the value of
  // its first place), with the element's stress points looked up once.
  // "values" has an entry per node of the list. Raises where those would,
  // and for any missing stress point of an extrapolated element.
  void GetElementNodeValues(const model::TSoilElem& soilElem, std::span<V> values) const {
    const model::TSoilElemNodes nodes = soilElem.Nodes();
    if (values.size() < nodes.size()) throw runtime::EIndexOutOfBounds("fewer values than element nodes");
    if (!FAvailable) {
      std::fill_n(values.begin(), nodes.size(), TValue::NaN());
      return;
    }
    const std::int32_t g = ElementKey(soilElem);
    const bool extrapolated = FElementNodeData.empty() && FExtrapolated[static_cast<std::size_t>(g)] != 0;
    std::int32_t ids[model::kMaxStressPoints] = {};
    const int nrStressPoints = extrapolated ? std::min(soilElem.NrStressPoints(), model::kMaxStressPoints) : 0;
    for (int k = 0; k < nrStressPoints; ++k) ids[k] = StressPointID(soilElem, k);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      if (nodes[i] == nullptr) {
        values[i] = TValue::NaN();
        continue;
      }
      std::size_t local = i;
      for (std::size_t j = 0; j < i; ++j)
        if (nodes[j] == nodes[i]) {
          local = j;
          break;
        }
      if (!FElementNodeData.empty())
        values[i] = ElementNodeValue(soilElem, static_cast<int>(local));
      else if (!extrapolated || local >= static_cast<std::size_t>(model::kExtrapolationRows))
        values[i] = TValue::Zero();
      else
        values[i] = ExtrapolateFrom(ids, nrStressPoints, static_cast<int>(local));
    }
  }
  // The smoothed value of the node as seen from "soilElem".
  V GetSmoothedNodeValue(std::int32_t nodeID, const model::TSoilElem& soilElem) const {
    if (!FAvailable) return TValue::NaN();
    TNodeSmoothType type;
    int index;
    FNodeSmoothInformation->GetNodeSmoothTypeAndIndex(nodeID, soilElem, type, index);
    if (type == nstOneMaterial || type == nstMultiMaterial) {
      const bool one = type == nstOneMaterial;
      if (FNodeTable != nullptr) SizeOnRequest();
      const V& stored = At(one ? FSmoothOneMaterialValues : FSmoothMultiMaterialValues, index);
      if (FNodeTable == nullptr) return stored;
      return SmoothedOnRequest(nodeID, one, index);
    }
    return GetElementNodeValue(nodeID, soilElem);
  }
  V NodeValue(std::int32_t nodeID, const model::TSoilElem& soilElem, bool smoothed) const {
    return smoothed ? GetSmoothedNodeValue(nodeID, soilElem) : GetElementNodeValue(nodeID, soilElem);
  }

  // Multiplies every stored value by "factor"; nothing when it is 1 within
  // the default tolerance. Element-node values computed on demand follow
  // the stress-point values (equal to the scaled array within rounding).
  void ConvertValues(double factor) {
    if (std::fabs(factor - 1.0) <= std::max(1e-12 * std::min(std::fabs(factor), 1.0), 1e-12)) return;
    // Smoothed values have the bits of smoothing first, then scaling.
    SmoothRemainingNodes();
    for (V& v : FStressPointBuffer) TValue::Scale(v, factor);
    for (V& v : FElementNodeData) TValue::Scale(v, factor);
    for (V& v : FSmoothOneMaterialValues) TValue::Scale(v, factor);
    for (V& v : FSmoothMultiMaterialValues) TValue::Scale(v, factor);
  }

  // Empties every array; node values are NaN until the next smoothing.
  void Clear() {
    // Assigning {} would pick the initializer-list overload, which empties
    // a vector but keeps its memory; unloading must give it back.
    FStressPointBuffer = decltype(FStressPointBuffer)();
    FElementNodeData = decltype(FElementNodeData)();
    FSmoothOneMaterialValues = decltype(FSmoothOneMaterialValues)();
    FSmoothMultiMaterialValues = decltype(FSmoothMultiMaterialValues)();
    FExtrapolated = decltype(FExtrapolated)();
    FNodeTable.reset();
    FEntryStates = decltype(FEntryStates)();
    FAsked = 0;
    FSized = 0;
    FAvailable = false;
  }

  // Extrapolates and smooths (see the file comment). Runs the accumulation
  // in parallel over the smoothed entries; each entry sums its elements in
  // list order, so the bits do not depend on the number of tasks.
  void SmoothNodeData(const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList,
                      const TSmoothOptions& options);
  // The same for several buffers of one kind at once, in one pass over the
  // gather, with the bits of smoothing them one by one.
  static void SmoothNodeData(std::span<TStressPointBuffer* const> buffers, const TNodeSmoothInformation& info,
                             const model::TSoilElemList& soilElemList, const TSmoothOptions& options);

  // Works out every smoothed value not asked for yet (on all cores), so
  // that none is left to work out on request; nothing when there is none.
  // A buffer none of whose values has been asked for yet has them all
  // worked out in one pass over the nodes, with the bits of asking for each.
  void SmoothRemainingNodes() {
    TStressPointBuffer* self = this;
    SmoothRemainingNodes(std::span<TStressPointBuffer* const>(&self, 1));
  }
  // The same for several buffers: those none of whose values has been
  // asked for, that smooth from the same table with the same options and
  // extrapolate from stress-point arrays of one size with one matrix, in
  // one pass that finds each element node's coefficients and stress points
  // once for all of them.
  static void SmoothRemainingNodes(std::span<TStressPointBuffer* const> buffers);
  // The same for these buffers and "others", buffers of another kind (the
  // stresses and the pore pressures of a step): those of both that can
  // share the first one's pass, up to eight of each kind, in one walk over
  // the element nodes, the rest as above. The bits are those of smoothing
  // them one by one.
  template <class W>
  static void SmoothRemainingNodes(std::span<TStressPointBuffer* const> buffers,
                                   std::span<TStressPointBuffer<W>* const> others);

  // Bytes held by the buffer's arrays.
  std::size_t MemoryBytes() const {
    return (FStressPointBuffer.capacity() + FElementNodeData.capacity() + FSmoothOneMaterialValues.capacity() +
            FSmoothMultiMaterialValues.capacity()) *
               sizeof(V) +
           FExtrapolated.capacity() + FEntryStates.capacity();
  }

 protected:
  static std::size_t CheckedCount(long long count, long long factor, long long extra) {
    const long long size = (count + extra) * factor;
    if (count < 0 || size > 0x7fffffffLL)
      throw runtime::EMathError("buffer size " + std::to_string(count) + " overflows");
    return static_cast<std::size_t>(size);
  }
  std::size_t SPIndex(std::int32_t stressPointID) const {
    if (stressPointID < 0 || static_cast<std::size_t>(stressPointID) >= FStressPointBuffer.size())
      throw runtime::EIndexOutOfBounds("stress point ID " + std::to_string(stressPointID) + " out of range");
    return static_cast<std::size_t>(stressPointID);
  }
  template <class A>
  static const V& At(const std::vector<V, A>& array, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= array.size())
      throw runtime::EIndexOutOfBounds("smoothed index " + std::to_string(index) + " out of range");
    return array[static_cast<std::size_t>(index)];
  }
  std::int32_t ElementKey(const model::TSoilElem& soilElem) const {
    const std::int32_t g = soilElem.GlobalID().AsOneBasedIndex();
    if (g < 0 || static_cast<std::size_t>(g) >= FExtrapolated.size())
      throw runtime::EIndexOutOfBounds("element " + std::to_string(g) + " out of range");
    return g;
  }
  // The value of "soilElem" at local node "local" from its stress points,
  // summed in stress-point order, coefficients below 1e-10 skipped. The
  // smoothing and the queries both come here, so they give the same bits.
  V ExtrapolateFrom(const std::int32_t* stressPointIDs, int nrStressPoints, int local) const {
    V sum = TValue::Zero();
    const auto& row = FMatrix[static_cast<std::size_t>(local)];
    for (int k = 0; k < nrStressPoints && k < model::kMaxStressPoints; ++k) {
      const double c = row[static_cast<std::size_t>(k)];
      if (std::fabs(c) < 1e-10) continue;
      TValue::AddScaled(sum, c, FStressPointBuffer[SPIndex(stressPointIDs[k])]);
    }
    return sum;
  }
  static std::int32_t StressPointID(const model::TSoilElem& soilElem, int k) {
    const model::TStressPoint* sp = soilElem.GetStressPoint(k);
    if (sp == nullptr)
      throw runtime::EIndexOutOfBounds("element " + std::to_string(soilElem.GlobalID().AsOneBasedIndex()) +
                                       " has no stress point " + std::to_string(k + 1));
    return sp->ID();
  }
  V Extrapolate(const model::TSoilElem& soilElem, int local) const {
    std::int32_t ids[model::kMaxStressPoints] = {};
    const int nrStressPoints = std::min(soilElem.NrStressPoints(), model::kMaxStressPoints);
    for (int k = 0; k < nrStressPoints; ++k)
      if (!(std::fabs(FMatrix[static_cast<std::size_t>(local)][static_cast<std::size_t>(k)]) < 1e-10))
        ids[k] = StressPointID(soilElem, k);
    return ExtrapolateFrom(ids, nrStressPoints, local);
  }
  V ElementNodeValue(const model::TSoilElem& soilElem, int local) const {
    const std::int32_t g = ElementKey(soilElem);
    if (!FElementNodeData.empty()) {
      const std::size_t at = static_cast<std::size_t>(g) * FNodesPerElement + static_cast<std::size_t>(local);
      if (at >= FElementNodeData.size()) throw runtime::EIndexOutOfBounds("element-node entry out of range");
      return FElementNodeData[at];
    }
    if (!FExtrapolated[static_cast<std::size_t>(g)] || local >= model::kExtrapolationRows) return TValue::Zero();
    return Extrapolate(soilElem, local);
  }
  // Per global element ID (entries 0 .. Count): 1 for the elements the
  // options extrapolate; empty for an empty list.
  // When the information holds Build's table of the list, the flags of
  // the elements that take part come from it, without a visit of every
  // element object.
  static std::vector<std::uint8_t> ExtrapolatedElements(const TNodeSmoothInformation& info,
                                                        const model::TSoilElemList& soilElemList,
                                                        const TSmoothOptions& options);
  // The accumulation of SmoothNodeData over a prepared gather.
  static void SmoothFused(std::span<TStressPointBuffer* const> buffers, const TNodeSmoothInformation& info,
                          const TSmoothGather& gather, const TSmoothOptions& options);
  // Takes the element type of the first element and the flags of
  // ExtrapolatedElements; the smoothed arrays stay empty (SizeSmoothed).
  void PrepareSmoothing(const TNodeSmoothInformation& info, const model::TSoilElemList& soilElemList,
                        const std::vector<std::uint8_t>& extrapolated);
  // Sizes the smoothed arrays to the information's entries (and, on
  // request, the entry states), which works the information out.
  void SizeSmoothed() const;
  // On request the arrays are sized by the first query that needs them,
  // from any thread, once.
  void SizeOnRequest() const {
    if (std::atomic_ref<std::uint8_t>(FSized).load(std::memory_order_acquire) == 0) SizeOnRequestLocked();
  }
  void SizeOnRequestLocked() const;
  // Smoothing on request: raises what the smoothing of every entry would
  // (an element that adds to an entry reading a stress point outside the
  // array).
  void CheckStressPointsOfTable(const TSmoothElementTable& table, bool water) const;
  // The smoothed value of the entry (one-material or multi-material at
  // "index") of node "nodeID", from the shared table, with the sums of
  // SmoothFused; stored by the first query that gets to it.
  V SmoothedOnRequest(std::int32_t nodeID, bool one, int index) const;
  V SmoothEntry(std::int32_t nodeID, bool one, int index) const;
  // The weight that entry "index" (one-material or multi-material) of the
  // information averages over, 0 when there is nothing to average.
  static double EntryWeight(const TNodeSmoothInformation& info, bool water, bool one, int index);
  // "sum" over "weight" (EntryWeight), NaN for none.
  static V Averaged(V sum, double weight, bool zeroSmall);
  // SmoothRemainingNodes of buffers that asked for some value, or share no
  // pass with others: entry by entry as they are asked for.
  void SmoothRemainingOnRequest();
  // SmoothRemainingNodes of buffers none of whose values has been asked
  // for, smoothing from one table with one matrix (see there).
  static void SmoothAllEntries(std::span<TStressPointBuffer* const> buffers);
  // The same pass for "buffers" (at least one) and "others" together.
  template <class W>
  static void SmoothAllEntries(std::span<TStressPointBuffer* const> buffers,
                               std::span<TStressPointBuffer<W>* const> others);
  // Whether "buffer" can smooth in this one's pass: from the same table
  // and information with the same weights, and from a stress-point array
  // of the same size with the same matrix (each keeps its own ZeroSmall).
  template <class W>
  bool SharesPass(const TStressPointBuffer<W>& buffer) const {
    return buffer.FNodeTable == FNodeTable && buffer.FNodeSmoothInformation == FNodeSmoothInformation &&
           buffer.FNodeTableOptions.Water == FNodeTableOptions.Water &&
           buffer.FStressPointBuffer.size() == FStressPointBuffer.size() && buffer.FMatrix == FMatrix;
  }

  template <class>
  friend class TStressPointBuffer;

  // Zeroed memory: grown without a value only when it is made (see
  // runtime::TZeroedAllocator), with TValue::Zero() otherwise.
  runtime::TZeroedVector<V> FStressPointBuffer;
  // Element-node values given by a loader (entry G * N + i); empty when they
  // come from the stress points.
  std::vector<V> FElementNodeData;
  // Written entry by entry by SmoothNodeData (every entry, or none when it
  // fails, which empties them).
  // On request, the first query of an entry writes it (mutable).
  mutable std::vector<V, buffer_detail::TUnsetValueAllocator<V>> FSmoothOneMaterialValues;
  mutable std::vector<V, buffer_detail::TUnsetValueAllocator<V>> FSmoothMultiMaterialValues;
  // Smoothing on request: the information's table (null when every entry
  // is written), the options, and per entry (the one-material ones first)
  // kNotSmoothed, kStoring (one query writes it) or kStored.
  std::shared_ptr<const TSmoothElementTable> FNodeTable;
  TSmoothOptions FNodeTableOptions;
  mutable std::vector<std::uint8_t> FEntryStates;
  // Set (through an atomic_ref) by the first query that works out a value
  // on request.
  mutable std::uint8_t FAsked = 0;
  // Set (through an atomic_ref) once the smoothed arrays are sized.
  mutable std::uint8_t FSized = 0;
  static constexpr std::uint8_t kNotSmoothed = 0, kStoring = 1, kStored = 2;
  // Per global element ID: 1 when the last smoothing extrapolated it.
  std::vector<std::uint8_t> FExtrapolated;
  model::TExtrapolationMatrix FMatrix{};
  int FNodesPerElement = 0;
  const TNodeSmoothInformation* FNodeSmoothInformation = nullptr;
  bool FAvailable = false;
};

}  // namespace vrk::results

#include "results/buffers/stress_point_buffer_impl.h"
