/*
 * Keeps one 3D vector per node in a flat array and derives stress-point vectors from it on
 * request. InterpolateStressPoints computes no vector: it checks the elements and records how a
 * stress-point ID leads to an element and a local point, and GetStressPointVector does the sum.
 * Results must stay those of the moment of interpolation, so methods that change node values call
 * KeepInterpolationSource first, and ConvertValues also lists its factor. The element list is held
 * by pointer and read again at each request, so it must outlive the interpolation unchanged.
 * InterpolateUpdatedCoord stands apart and writes into the stress points themselves.
 */
#include "results/buffers/node_vector_buffer.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <cmath>
#include <memory>
#include <span>
#include <string>

#include "model/mesh/node.h"
#include "model/mesh/shape_functions.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "results/buffers/buffer_tasks.h"
#include "runtime/claimed_block_loop.h"
#include "runtime/errors.h"
#include "runtime/task_controller.h"

namespace vrk::results {

namespace {

// Callers work the size out in 64 bits, so that a product too large for 32 bits arrives here whole
// and raises instead of wrapping. The largest signed 32-bit value still passes.
std::size_t Checked(long long size) {
  if (size < 0 || size > 0x7fffffffLL)
    throw runtime::EMathError("node vector buffer size " + std::to_string(size) + " overflows");
  return static_cast<std::size_t>(size);
}

// Gives the place of the x component; y and z follow it. An array made for 10 nodes has 33
// entries, since ID 0 has a triple too: ID 10 starts at 30 and ends at 32, which fits, while ID 11
// would start at 33 and raises.
std::size_t Index(const std::vector<double>& array, std::int32_t id, const char* what) {
  const long long at = 3LL * id;
  if (id < 0 || static_cast<std::size_t>(at) + 2 >= array.size())
    throw runtime::EIndexOutOfBounds(std::string(what) + " " + std::to_string(id) + " out of range");
  return static_cast<std::size_t>(at);
}

// Runs "perElement"(position, element, shape functions) for every
// unfiltered element, in parallel over positions.
template <class F>
void ForUnfilteredElements(const model::TSoilElemList& soilElems, const char* name, F&& perElement) {
  // The list must have a first element that is not null: the shape functions of its type serve the
  // whole pass, whatever type the later elements have.
  const model::TVrkShapeFunctions& shapeFunctions = model::TVrkShapeFunctions::Of(soilElems.Items(0)->SoilElemType());
  auto range = [&](int first, int last) {
    for (int pos = first; pos <= last; ++pos) {
      model::TSoilElem* element = soilElems.Items(pos);
      if (element == nullptr || element->IsFiltered()) continue;
      // InterpolateAt gathers node vectors in an array of kMaxShapeNodes entries without a check
      // of its own, so the limit has to be enforced in the pass before it.
      if (element->Nodes().size() > static_cast<std::size_t>(model::kMaxShapeNodes))
        throw runtime::EIndexOutOfBounds("element with " + std::to_string(element->Nodes().size()) + " nodes");
      perElement(pos, *element, shapeFunctions);
    }
  };
  buffer_detail::ForClaimedRanges(name, soilElems.Count(), range);
}

// As ForUnfilteredElements, with every node of the element checked to lie
// in "nodeArray" first, noting on the way the node IDs of every position in
// "note" (see TNotedNodeRows): also those of the filtered elements, which
// are not checked. False, and nothing visited, when the rows of the first
// element's width cannot be noted; the note stays empty when an element of
// another width turns up (the checks are made all the same).
template <class F>
bool CheckNotingNodeRows(const model::TSoilElemList& soilElems, const std::vector<double>& nodeArray,
                         TNotedNodeRows& note, F&& perElement) {
  // The note is emptied first and filled after the pass has ended, so a check that raises halfway
  // leaves no partly filled note behind.
  note.Clear();
  const int count = soilElems.Count();
  std::size_t width = 0;
  for (const model::TSoilElem* element : soilElems)
    if (element != nullptr) {
      width = element->Nodes().size();
      break;
    }
  if (width == 0 || width > static_cast<std::size_t>(model::kMaxShapeNodes)) return false;
  const model::TVrkShapeFunctions& shapeFunctions = model::TVrkShapeFunctions::Of(soilElems.Items(0)->SoilElemType());
  // Both counts are taken before any element is read. A change counted while the pass runs then
  // leaves the note with an older count than the current one, instead of passing for up to date.
  const std::uint64_t nodeChanges = model::TSoilElem::NodeChangeCount();
  const std::uint64_t filterChanges = model::TSoilElem::FilterChangeCount();
  constexpr int kBlock = TNotedNodeRows::kBlock;
  const auto blocks = static_cast<std::size_t>((count + kBlock - 1) / kBlock);
  TNotedNodeRows::TRows rows(static_cast<std::size_t>(count) * width);
  std::vector<std::int32_t> blockMin(blocks, INT32_MAX), blockMax(blocks, -1);
  const auto positions = static_cast<std::size_t>(count);
  TNotedNodeRows::TColumn<model::TCluster*> clusters(positions);
  TNotedNodeRows::TColumn<double> dets(positions);
  TNotedNodeRows::TColumn<std::int32_t> globalIDs(positions);
  TNotedNodeRows::TColumn<std::uint8_t> unfilteredAt(positions);
  // A plain bool array rather than std::vector<bool>, whose packed bits neighbouring tasks could
  // not write at the same time. Its entries start unset, so the loop below has to write one for
  // every position, null elements included.
  std::unique_ptr<bool[]> activeAt = std::make_unique_for_overwrite<bool[]>(positions);
  std::atomic<bool> sameWidth{true};
  model::TSoilElem* const* items = std::to_address(soilElems.begin());
  auto range = [&](int first, int last) {
    // The node range of the block at hand; a block that another range
    // shares is merged with its part.
    int block = first / kBlock;
    // An empty range is INT32_MAX .. -1. Since high starts at -1, the -1 of a missing node never
    // raises it, and flushBlock leaves a block without nodes untouched.
    std::int32_t low = INT32_MAX, high = -1;
    auto flushBlock = [&] {
      if (high < 0) return;
      buffer_detail::MergeNodeRange(blockMin[static_cast<std::size_t>(block)],
                                    blockMax[static_cast<std::size_t>(block)], low, high);
      low = INT32_MAX;
      high = -1;
    };
    for (int pos = first; pos <= last; ++pos) {
      if (pos / kBlock != block) {
        flushBlock();
        block = pos / kBlock;
      }
      model::TSoilElem* element = items[pos];
      std::int32_t* row = rows.data() + static_cast<std::size_t>(pos) * width;
      const auto p = static_cast<std::size_t>(pos);
      if (element == nullptr) {
        std::fill_n(row, width, -1);
        clusters[p] = nullptr;
        dets[p] = 0;
        globalIDs[p] = 0;
        unfilteredAt[p] = 0;
        activeAt[p] = false;
        continue;
      }
      const model::TSoilElemNodes nodes = element->Nodes();
      const bool filtered = element->IsFiltered();
      clusters[p] = element->Cluster();
      dets[p] = element->Det();
      globalIDs[p] = element->GlobalID().AsOneBasedIndex();
      unfilteredAt[p] = filtered ? 0 : 1;
      activeAt[p] = element->IsActive();
      if (!filtered && nodes.size() > static_cast<std::size_t>(model::kMaxShapeNodes))
        throw runtime::EIndexOutOfBounds("element with " + std::to_string(nodes.size()) + " nodes");
      // Another width would not fit the row, so the row gets -1 and the node loop below runs for
      // the checks alone. A filtered element with too many nodes ends up here as well, because
      // width itself is at most kMaxShapeNodes.
      const bool noted = nodes.size() == width;
      if (!noted) {
        sameWidth.store(false, std::memory_order_relaxed);
        std::fill_n(row, width, -1);
      }
      for (std::size_t j = 0; j < nodes.size(); ++j) {
        const model::TNode* node = nodes[j];
        const std::int32_t id = node != nullptr ? node->ID() : -1;
        // A filtered element may refer to nodes outside the array: its IDs are noted but not
        // checked, as no vector is interpolated from them.
        if (node != nullptr && !filtered) Index(nodeArray, id, "node");
        if (!noted) continue;
        row[j] = id;
        high = std::max(high, id);
        if (id >= 0) low = std::min(low, id);
      }
      if (!filtered) perElement(pos, *element, shapeFunctions);
    }
    flushBlock();
  };
  buffer_detail::ForClaimedRanges("Interpolating node vectors", count, range);
  // Still true, although the note stays empty: every unfiltered element has been checked and
  // visited, so the caller must not run the ordinary pass again.
  if (!sameWidth.load()) return true;
  note.List = &soilElems;
  note.Count = count;
  note.NodeChanges = nodeChanges;
  note.Width = static_cast<int>(width);
  note.Rows = std::move(rows);
  note.BlockMin = std::move(blockMin);
  note.BlockMax = std::move(blockMax);
  note.FilterChanges = filterChanges;
  note.Clusters = std::move(clusters);
  note.Dets = std::move(dets);
  note.GlobalIDs = std::move(globalIDs);
  note.Unfiltered = std::move(unfilteredAt);
  note.Active = std::move(activeAt);
  return true;
}

}  // namespace

void TBufNodeVectorData::PrepareNodeFilling(int nrNodes) {
  // One triple more than there are nodes, so that one-based IDs index directly. For nrNodes = -1
  // the product is 0 and passes the check, hence the separate test of the sign below.
  const std::size_t size = Checked(3 * (static_cast<long long>(nrNodes) + 1));
  if (nrNodes < 0) Checked(-1);
  // A buffer that already has the size keeps its values; a caller that needs zeros calls
  // ZeroValues.
  if (FNodeBuffer.size() == size) return;
  KeepInterpolationSource();
  // Storage set aside by ClearKeepingStorage is taken back when the size matches exactly. It still
  // holds the old vectors, so it is zeroed, in parallel with one triple per index.
  if (FNodeBuffer.empty() && FKeptStorage.size() == size) {
    FNodeBuffer.swap(FKeptStorage);
    double* values = FNodeBuffer.data();
    buffer_detail::ForClaimedRanges("Zeroing node vectors", static_cast<int>(size / 3), [&](int first, int last) {
      std::fill(values + 3 * static_cast<std::size_t>(first), values + 3 * (static_cast<std::size_t>(last) + 1), 0.0);
    });
    return;
  }
  // Kept storage that was not taken back is freed before the resize, so that both blocks are not
  // held at once. Resizing a filled buffer keeps the leading values and zeroes the entries added.
  FKeptStorage = decltype(FKeptStorage)();
  FNodeBuffer.resize(size, 0.0);
}

void TBufNodeVectorData::ZeroValues() {
  KeepInterpolationSource();
  std::fill(FNodeBuffer.begin(), FNodeBuffer.end(), 0.0);
}

void TBufNodeVectorData::SetVector(std::int32_t nodeID, double x, double y, double z) {
  // The ID is checked before the source is kept, so a bad ID raises without first costing a copy
  // of the whole array.
  const std::size_t at = Index(FNodeBuffer, nodeID, "node");
  KeepInterpolationSource();
  FNodeBuffer[at] = x;
  FNodeBuffer[at + 1] = y;
  FNodeBuffer[at + 2] = z;
}

geometry::TVrkPointRec TBufNodeVectorData::GetVector(std::int32_t nodeID) const {
  const std::size_t at = Index(FNodeBuffer, nodeID, "node");
  return {FNodeBuffer[at], FNodeBuffer[at + 1], FNodeBuffer[at + 2]};
}

// Sums shape value times node vector for the zero-based local point k; the shape function rows
// count from 1. It takes the node array as an argument because the caller may pass the kept source
// instead of the current buffer. Missing nodes count as zero vectors.
geometry::TVrkPointRec TBufNodeVectorData::InterpolateAt(const std::vector<double>& nodes,
                                                         const model::TSoilElem& element,
                                                         const model::TVrkShapeFunctions& shapeFunctions, int k) {
  std::array<geometry::TVrkPointRec, model::kMaxShapeNodes> vectors;
  const auto& elementNodes = element.Nodes();
  for (std::size_t i = 0; i < elementNodes.size(); ++i) {
    if (elementNodes[i] == nullptr) {
      vectors[i] = {0, 0, 0};
    } else {
      const std::size_t at = Index(nodes, elementNodes[i]->ID(), "node");
      vectors[i] = {nodes[at], nodes[at + 1], nodes[at + 2]};
    }
  }
  const model::TShapeArray& row = shapeFunctions.GetStressPointShapeFunction(k + 1);
  geometry::TVrkPointRec v{0, 0, 0};
  // Leaving out negligible weights keeps a NaN or infinite vector at a node without influence from
  // spoiling the sum. The negated comparison lets a NaN weight through, so that it shows in the
  // result.
  for (std::size_t i = 0; i < elementNodes.size(); ++i)
    if (!(std::fabs(row[i]) < 1e-10)) v = v + row[i] * vectors[i];
  return v;
}

geometry::TVrkPointRec TBufNodeVectorData::GetStressPointVector(std::int32_t stressPointID) const {
  if (stressPointID < 0 || stressPointID > FStressPointCount || FInterpolatedElements == nullptr)
    throw runtime::EIndexOutOfBounds("stress point " + std::to_string(stressPointID) + " out of range");
  const geometry::TVrkPointRec zero{0, 0, 0};
  // ID 0 gives a zero vector. It has to leave before the division below, where (0 - 1) % n would
  // give the local point -1.
  if (stressPointID == 0 && FStressPointOwners.empty()) return zero;
  // Points in their places need no table: with 4 points an element, ID 7 gives position 6 / 4 = 1
  // and local point 6 % 4 = 2, the third point of the second element.
  int position = (stressPointID - 1) / FStressPointsPerElement;
  int k = (stressPointID - 1) % FStressPointsPerElement;
  // With the owner table the ID is looked up instead. An owner of -1 marks an ID that no
  // unfiltered element had at the interpolation, ID 0 among them.
  if (!FStressPointOwners.empty()) {
    const std::int32_t owner = FStressPointOwners[static_cast<std::size_t>(stressPointID)];
    if (owner < 0) return zero;
    position = owner / model::kMaxStressPoints;
    k = owner % model::kMaxStressPoints;
  }
  if (FInterpolated[static_cast<std::size_t>(position)] == 0) return zero;
  // An empty source means that the node values have not changed since the interpolation, so the
  // buffer itself still serves.
  const std::vector<double>& source = FInterpolationSource.empty() ? FNodeBuffer : FInterpolationSource;
  geometry::TVrkPointRec v = InterpolateAt(source, *FInterpolatedElements->Items(position), *FShapeFunctions, k);
  // The factors of later ConvertValues calls are applied one after another in call order, the way
  // the node values themselves were multiplied.
  for (const double factor : FStressPointFactors) v = factor * v;
  return v;
}

// The short way through the checks, which reads the arrays kept by the element list instead of
// each element. False raises nothing and means only that the question is open:
// InterpolateStressPoints then runs the full pass, which raises for the element at fault.
bool TBufNodeVectorData::CheckStressPointsByPlace(const model::TSoilElemList& soilElems, int pointsByPlace) {
  const model::TSoilElem* first = soilElems.Items(0);
  if (pointsByPlace <= 0 || first == nullptr || first->NrStressPoints() != pointsByPlace) return false;
  const std::span<const std::uint8_t> unfiltered = soilElems.KeptUnfiltered();
  const auto width = static_cast<int>(first->Nodes().size());
  const std::shared_ptr<const model::TSoilElemList::TNodeIDRows> rows = soilElems.KeptNodeIDs(width);
  if (unfiltered.empty() || rows == nullptr || width > model::kMaxShapeNodes) return false;
  // Every node of an unfiltered element within the node array (node IDs
  // are not negative; -1 in a row is no node): a block of rows whose
  // largest ID is known by that, the others row by row.
  const auto nodes = static_cast<long long>(FNodeBuffer.size() / 3);
  auto inArray = [nodes](std::int32_t id) { return id == -1 || (id >= 0 && id < nodes); };
  const model::TSoilElemList::TNodeIDBounds& bounds = soilElems.KeptNodeIDBounds();
  const int count = soilElems.Count();
  constexpr int kBlock = model::TSoilElemList::kNodeIDBlock;
  const int blocks = (count + kBlock - 1) / kBlock;
  std::atomic<bool> outside{false};
  std::atomic<bool> anyUnfiltered{false};
  // One task takes 64 blocks: 130 blocks make 3 groups, the last with blocks 128 and 129.
  runtime::ExecuteClaimedBlocks("Checking node vectors", (blocks + 63) / 64, [&](int group) {
    bool own = false;
    for (int b = group * 64; b < std::min(blocks, (group + 1) * 64); ++b) {
      const int from = b * kBlock;
      const int to = std::min(count, from + kBlock);
      bool some = false;
      for (int e = from; e < to; ++e) some |= unfiltered[static_cast<std::size_t>(e)] != 0;
      if (!some) continue;
      own = true;
      const auto at = static_cast<std::size_t>(b);
      // A larger maximum does not prove an error, since it may come from a filtered element of the
      // block; the rows of the unfiltered ones decide.
      if (!bounds.Max.empty() && bounds.Max[at] < nodes) continue;
      for (int e = from; e < to; ++e) {
        if (unfiltered[static_cast<std::size_t>(e)] == 0) continue;
        const std::int32_t* row = rows->data() + static_cast<std::size_t>(e) * static_cast<std::size_t>(width);
        for (int j = 0; j < width; ++j)
          if (!inArray(row[j])) outside.store(true, std::memory_order_relaxed);
      }
    }
    if (own) anyUnfiltered.store(true, std::memory_order_relaxed);
  });
  if (outside.load()) return false;
  // Points in their places have IDs 1 .. count x pointsByPlace, in order:
  // only the shape functions' rows are left to check.
  if (anyUnfiltered.load()) {
    // Asked for when some element is unfiltered, as in the full pass, so that a list of filtered
    // elements alone does not raise for a missing row.
    const model::TVrkShapeFunctions& shapeFunctions = model::TVrkShapeFunctions::Of(first->SoilElemType());
    for (int k = 0; k < pointsByPlace; ++k) shapeFunctions.GetStressPointShapeFunction(k + 1);
  }
  FInterpolated.assign(unfiltered.begin(), unfiltered.end());
  return true;
}

// Takes over the outcome of a pass that another buffer made over the same list. Equal buffer sizes
// make its node checks valid here too. The kept source and the factors are not taken, since the
// vectors come from this buffer's own nodes. Elements must not have changed since that pass; if
// list or sizes differ, the full check runs.
void TBufNodeVectorData::InterpolateStressPointsAs(const TBufNodeVectorData& checked,
                                                   const model::TSoilElemList& soilElems) {
  if (checked.FInterpolatedElements != &soilElems || checked.FNodeBuffer.size() != FNodeBuffer.size() ||
      soilElems.Count() == 0 || checked.FInterpolated.size() != static_cast<std::size_t>(soilElems.Count())) {
    InterpolateStressPoints(soilElems);
    return;
  }
  ForgetInterpolation();
  FInterpolated = checked.FInterpolated;
  FStressPointOwners = checked.FStressPointOwners;
  FInterpolatedElements = checked.FInterpolatedElements;
  FShapeFunctions = checked.FShapeFunctions;
  FStressPointsPerElement = checked.FStressPointsPerElement;
  FStressPointCount = checked.FStressPointCount;
}

void TBufNodeVectorData::InterpolateStressPoints(const model::TSoilElemList& soilElems, int pointsByPlace,
                                                 TNotedNodeRows* noteRows) {
  if (noteRows != nullptr) noteRows->Clear();
  if (soilElems.Count() == 0) return;
  const long long perElement = soilElems.Items(0)->NrStressPoints();
  const long long count = Checked(perElement * soilElems.Count());
  // The old interpolation goes before the checks. If one of them raises, FInterpolatedElements is
  // still null and GetStressPointVector raises for every ID instead of mixing old and new data.
  ForgetInterpolation();
  if (CheckStressPointsByPlace(soilElems, pointsByPlace)) {
    FInterpolatedElements = &soilElems;
    FShapeFunctions = &model::TVrkShapeFunctions::Of(soilElems.Items(0)->SoilElemType());
    FStressPointsPerElement = static_cast<int>(perElement);
    FStressPointCount = static_cast<int>(count);
    return;
  }
  // Each task checks its own elements (the same checks as computing their
  // vectors) and marks them; nothing else is written but the rows noted.
  FInterpolated.assign(static_cast<std::size_t>(soilElems.Count()), 0);
  std::atomic<bool> otherNumbering{false};
  auto checkPoints = [&](int position, model::TSoilElem& element, const model::TVrkShapeFunctions& shapeFunctions) {
    // The IDs of the element's points at once (0 for a missing one), as
    // GetStressPoint(k)->ID() gives them, without reading the points that
    // lie in their places.
    const int nrPoints = element.NrStressPoints();
    if (pointsByPlace > 0 && nrPoints == pointsByPlace && nrPoints == perElement) {
      // Points in their places, as the caller knows: their IDs follow from
      // the position, in range and in order.
      for (int k = 0; k < nrPoints; ++k) shapeFunctions.GetStressPointShapeFunction(k + 1);
      FInterpolated[static_cast<std::size_t>(position)] = 1;
      return;
    }
    std::int32_t ids[model::kMaxStressPoints];
    const bool atOnce = nrPoints <= model::kMaxStressPoints;
    // The IDs go into a fixed array on the stack; an element with more points than it holds is
    // asked for them one by one below.
    if (atOnce) element.GetStressPointIDs(std::span<std::int32_t>(ids, static_cast<std::size_t>(nrPoints)));
    for (int k = 0; k < nrPoints; ++k) {
      shapeFunctions.GetStressPointShapeFunction(k + 1);  // a row beyond the table raises here
      const std::int32_t id = atOnce ? ids[k] : element.GetStressPointID(k);
      if (id == 0) throw runtime::EIndexOutOfBounds("missing stress point of an element");
      if (id < 0 || id > count)
        throw runtime::EIndexOutOfBounds("stress point " + std::to_string(id) + " out of range");
      // With 4 points an element, local point 1 at position 2 should have ID 2 * 4 + 1 + 1 = 10. A
      // single point elsewhere is enough to require the owner table for the whole mesh.
      if (k >= perElement || id != position * perElement + k + 1) otherNumbering.store(true, std::memory_order_relaxed);
    }
    FInterpolated[static_cast<std::size_t>(position)] = 1;
  };
  // The noting pass makes the same checks on the way. The ordinary pass runs when no note is
  // wanted or when the first element's width cannot be noted.
  if (noteRows == nullptr || !CheckNotingNodeRows(soilElems, FNodeBuffer, *noteRows, checkPoints))
    ForUnfilteredElements(
        soilElems, "Interpolating node vectors",
        [&](int position, model::TSoilElem& element, const model::TVrkShapeFunctions& shapeFunctions) {
          for (const model::TNode* node : element.Nodes())
            if (node != nullptr) Index(FNodeBuffer, node->ID(), "node");
          checkPoints(position, element, shapeFunctions);
        });
  if (otherNumbering.load()) {
    // One entry more than there are points, so that the ID is the index. Position and local point
    // are packed into one number, which GetStressPointVector splits again by division and
    // remainder. The loop is serial: if two elements share an ID, the later one in the list owns
    // it.
    FStressPointOwners.assign(static_cast<std::size_t>(count) + 1, -1);
    for (int position = 0; position < soilElems.Count(); ++position) {
      if (FInterpolated[static_cast<std::size_t>(position)] == 0) continue;
      const model::TSoilElem& element = *soilElems.Items(position);
      for (int k = 0; k < element.NrStressPoints(); ++k)
        FStressPointOwners[static_cast<std::size_t>(element.GetStressPoint(k)->ID())] =
            static_cast<std::int32_t>(position * model::kMaxStressPoints + k);
    }
  }
  // Set last, after the checks have passed, because these fields make the interpolation visible to
  // GetStressPointVector.
  FInterpolatedElements = &soilElems;
  FShapeFunctions = &model::TVrkShapeFunctions::Of(soilElems.Items(0)->SoilElemType());
  FStressPointsPerElement = static_cast<int>(perElement);
  FStressPointCount = static_cast<int>(count);
}

// Must run before the node values change. The first change after an interpolation copies the
// array; later ones find the copy and cost nothing more, so the source stays at the values of the
// interpolation. Without an interpolation no copy is made.
void TBufNodeVectorData::KeepInterpolationSource() {
  if (FStressPointCount > 0 && FInterpolationSource.empty()) FInterpolationSource = FNodeBuffer;
}

// Assigning fresh containers releases their memory, which clear() would keep as capacity.
void TBufNodeVectorData::ForgetInterpolation() {
  FInterpolatedElements = nullptr;
  FShapeFunctions = nullptr;
  FStressPointsPerElement = 0;
  FStressPointCount = 0;
  FInterpolated = decltype(FInterpolated)();
  FStressPointOwners = decltype(FStressPointOwners)();
  FInterpolationSource = decltype(FInterpolationSource)();
  FStressPointFactors = decltype(FStressPointFactors)();
}

void TBufNodeVectorData::InterpolateUpdatedCoord(const model::TSoilElemList& soilElems) {
  if (soilElems.Count() == 0) return;
  ForUnfilteredElements(soilElems, "Interpolating updated coordinates",
                        [&](int, model::TSoilElem& element, const model::TVrkShapeFunctions& shapeFunctions) {
                          const auto& nodes = element.Nodes();
                          // Elements are handled in parallel and each writes to its own stress
                          // points, so two unfiltered elements must not share one.
                          for (int k = 0; k < element.NrStressPoints(); ++k) {
                            const model::TShapeArray& row = shapeFunctions.GetStressPointShapeFunction(k + 1);
                            geometry::TVrkPointRec c{0, 0, 0};
                            for (std::size_t i = 0; i < nodes.size(); ++i)
                              if (nodes[i] != nullptr && !(std::fabs(row[i]) < 1e-10))
                                c = c + row[i] * nodes[i]->UpdatedCoord();
                            model::TStressPoint* sp = element.GetStressPoint(k);
                            if (sp == nullptr) throw runtime::EIndexOutOfBounds("missing stress point of an element");
                            sp->SetUpdatedCoord(c);
                          }
                        });
}

void TBufNodeVectorData::ConvertValues(double factor) {
  // A factor within 1e-12 of 1 changes nothing: the inner term is at most 1e-12, so the tolerance
  // comes out as 1e-12 for every factor.
  if (std::fabs(factor - 1.0) <= std::max(1e-12 * std::min(std::fabs(factor), 1.0), 1e-12)) return;
  // Keeping the source first stops the factor from counting twice. A node value 2 converted by
  // 1000 becomes 2000 in the buffer, while a stress point starts from the kept 2 and applies the
  // listed 1000. Starting from the converted buffer it would reach 2000000.
  KeepInterpolationSource();
  for (double& v : FNodeBuffer) v *= factor;
  if (FStressPointCount > 0) FStressPointFactors.push_back(factor);
}

void TBufNodeVectorData::Clear() {
  FNodeBuffer = decltype(FNodeBuffer)();
  FKeptStorage = decltype(FKeptStorage)();
  ForgetInterpolation();
}

void TBufNodeVectorData::ClearKeepingStorage() {
  // Memory kept at the last clear and not taken back since goes now.
  FKeptStorage = decltype(FKeptStorage)();
  // The swap leaves the node buffer empty, which PrepareNodeFilling requires before it takes the
  // storage back. A second clear with no filling in between finds nothing to keep, so the memory
  // is then released.
  if (!FNodeBuffer.empty()) FKeptStorage.swap(FNodeBuffer);
  ForgetInterpolation();
}

}  // namespace vrk::results
