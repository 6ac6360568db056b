#pragma once
// TStepRangeQueries: the extremes of one quantity of the loaded step over a
// given set of nodes, element nodes or stress points, with the ids of the
// points and elements where they lie. A legend asks for the range of what
// a view shows. Quantities with one value per node are read once per
// quantity from the model's result facade and kept until the model forgets
// its step (a reload, a change of units or of the loaded result groups
// calls Clear); the others are read at the elements a query is asked over,
// and only the answer is kept, for the same question asked again (a
// legend asks at every rebuild of its view).
//
// A quantity is asked for by a result index that GetResultIndex hands out
// for (quantity, values per point, where the values lie). Quantities with
// one value per node (HasOneValuePerNode: displacements and the like) are
// fully continuous; other quantities, the groundwater ones among the node
// quantities too, are read at element nodes smoothed (partially continuous)
// or as they are (discontinuous), or at stress points; a quantity with one
// value per node asked at element nodes has the same value in every element
// at a node, so it is read once per node. The effective stresses at
// element nodes come straight from their buffer where the model reads them
// so (TElementNodeStressReader). Quantities that depend
// on a state or user parameter are not answered, nor are material points:
// a block-file step has none.
//
// Ties go to the point met first: nodes in the order given, element nodes
// and stress points element by element in the order given, then in the
// element's own order. Non-finite values are missing results and never an
// extreme; at a stress point with several values (principal values) a
// missing one ends that point's values.
//
// Main thread only; the first query of a quantity reads its values on all
// cores, and a query over many elements walks them on all cores
// (block by block, the blocks' extremes joined in the order given, so ties
// still go to the point met first). The model must outlive this object.

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "model/definitions/contour_type.h"
#include "results/datamodel/range_search.h"
#include "runtime/unfilled_vector.h"

namespace vrk::model {
class TSoilElem;
}

namespace vrk::results {

class TDataModel;

enum class TStepRangeLocation : std::uint8_t {
  srlFullyContinuous,
  srlPartiallyContinuous,
  srlDiscontinuous,
  srlStressPoint,
  srlMaterialPoint
};

class TStepRangeQueries {
 public:
  explicit TStepRangeQueries(TDataModel& dataModel);
  ~TStepRangeQueries();
  TStepRangeQueries(const TStepRangeQueries&) = delete;
  TStepRangeQueries& operator=(const TStepRangeQueries&) = delete;

  // False when the step's results cannot give the quantity there; "dataSize"
  // is 1 at nodes, 1 to 3 at stress points (3: the three values of a vector
  // query, such as the principal values).
  bool GetResultIndex(model::TContourType contourType, int dataSize, TStepRangeLocation location, std::uint32_t& index);

  // The queries raise runtime::EIndexOutOfBounds for a result index that
  // GetResultIndex did not hand out or that does not lie at such points,
  // and for an id naming no node or element of the model.
  TStepRange GetNodesMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t> nodeIds);
  // "nodeCounts" runs parallel to "elementIds": the first that many nodes
  // of each element count.
  TStepRange GetElementNodesMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t> elementIds,
                                   std::span<const std::uint32_t> nodeCounts);
  TStepRange GetStressPointsMinMax(std::uint32_t resultIndex, std::uint32_t stressPointsPerElement,
                                   std::span<const std::uint32_t> elementIds);
  // A block-file step has no material points: never found.
  TStepRange GetMaterialPointsMinMax(std::uint32_t resultIndex, std::span<const std::uint32_t> clusterIds);

  // Forgets the values read so far; the result indices stay valid.
  void Clear();

 private:
  template <class T>
  using TUnfilledVector = runtime::TUnfilledVector<T>;
  // Values by node ID or by place.
  using TValues = TUnfilledVector<double>;

  // The elements, their node counts and the mesh (its version and element
  // count) a kept walk went over.
  struct TWalkedOver {
    bool Valid = false;
    std::uint64_t MeshVersion = 0;
    std::size_t ElementCount = 0;
    TUnfilledVector<std::uint32_t> ElementIds;
    TUnfilledVector<std::uint32_t> NodeCounts;
  };

  // The answer of the last walk over an element-wise result, for the
  // elements, counts and mesh it was walked over: a legend asks again at
  // every rebuild of a view, mostly over the same elements.
  struct TKeptAnswer : TWalkedOver {
    std::uint32_t StressPointsPerElement = 0;
    TStepRange Range;
  };

  struct TResult {
    model::TContourType ContourType{};
    int DataSize = 1;
    TStepRangeLocation Location{};
    bool Filled = false;
    // Nodes: by node ID. Element nodes of a quantity with one value per
    // node (ByNode): by node ID too, each place taking its node's value.
    // Other element-wise results keep no values: a query reads those of
    // the elements it is asked over and keeps its answer only.
    TValues Values;
    bool ByNode = false;
    // The mesh and element count the values were read for.
    std::uint64_t MeshVersion = 0;
    std::size_t ElementCount = 0;
    TKeptAnswer Kept;
  };

  TResult& Result(std::uint32_t resultIndex, bool elementWise);
  void Fill(TResult& result);
  void FillNodes(TResult& result);
  void FillElements(TResult& result);
  // The values of a node quantity by node ID, each read once: from its
  // buffer by node where the model reads it so (TNodeDisplacementReader),
  // else through the first element of the walk over the element list that
  // has the node.
  TValues ReadNodeValuesOnce(model::TContourType contourType, bool smoothed);
  // The extremes of the element-wise values at the places of the elements
  // and counts given, read element by element on all cores; a node's value
  // from "nodeValues" (by node ID) where the quantity has one per node and
  // the node lies in it. Stress points: "nodeCounts" is empty and
  // "stressPointsPerElement" the count of each element.
  TStepRange WalkElementNodes(const TResult& result, std::span<const std::uint32_t> elementIds,
                              std::span<const std::uint32_t> nodeCounts, const TValues& nodeValues);
  TStepRange WalkStressPoints(const TResult& result, std::uint32_t stressPointsPerElement,
                              std::span<const std::uint32_t> elementIds);
  bool KeptAnswerHolds(const TResult& result, std::span<const std::uint32_t> elementIds,
                       std::span<const std::uint32_t> nodeCounts, std::uint32_t stressPointsPerElement) const;
  void KeepAnswer(TResult& result, std::span<const std::uint32_t> elementIds, std::span<const std::uint32_t> nodeCounts,
                  std::uint32_t stressPointsPerElement, const TStepRange& range);
  // Each node of the given elements once, with the element of the place
  // where a walk over the elements' places first meets it, in the order
  // of those first places (FFirstPlaces). A quantity held per node has the
  // same value at all places of a node, so a walk over these finds the
  // extremes where the walk over the places would (ties included).
  // WalkFirstNodePlaces finds them for the elements and counts given in
  // one walk over the elements' own node lists, and the extremes of
  // "values" (by node ID) over them; false where a place has no node or
  // one outside "values" (nothing kept then).
  bool WalkFirstNodePlaces(const TValues& values, std::span<const std::uint32_t> elementIds,
                           std::span<const std::uint32_t> nodeCounts, TStepRange& range);
  // The extremes of "values" (by node ID) over the kept first places.
  TStepRange KeptFirstPlacesRange(const TValues& values) const;
  // Whether a kept walk went over these elements and counts of the mesh as
  // it is now.
  bool WalkedOverHolds(const TWalkedOver& walked, std::span<const std::uint32_t> elementIds,
                       std::span<const std::uint32_t> nodeCounts) const;
  // Whether the kept first places are those of these elements and counts
  // in the current mesh, their nodes all below "nodeSlots".
  bool FirstNodePlacesHold(std::span<const std::uint32_t> elementIds, std::span<const std::uint32_t> nodeCounts,
                           std::size_t nodeSlots) const;
  // The element of that one-based ID; raises runtime::EIndexOutOfBounds
  // where there is none.
  model::TSoilElem* ElementOfId(std::uint32_t id) const;

  TDataModel& FDataModel;
  std::vector<TResult> FResults;
  // The room of a table of node values the last step read, for the next
  // step's: a table a step change made anew (megabytes) had every page of
  // it faulted in again by the pass that fills it.
  TValues FSpareValues;
  // What WalkFirstNodePlaces found for the elements and counts asked last,
  // and the mesh and element count it holds for.
  struct TFirstPlaces : TWalkedOver {
    // Above the highest node ID of the places.
    std::size_t NodeSlots = 0;
    // Node ID, one-based element id; by block of the walk, in order.
    std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> Places;
  };
  TFirstPlaces FFirstPlaces;
};

}  // namespace vrk::results
