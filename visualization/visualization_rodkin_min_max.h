#pragma once
// TRodkinMinMaxCalculator: the legend range of a 3D soil plot when the
// in-house results library holds the step's results. It selects the nodes,
// finite elements and material-point clusters the view shows, asks the
// library's range queries for the extremes over them and hands the range
// with the ids of the extreme points to the display manager.
//
// The results, visibility and display manager are borrowed and must outlive
// the calculator. A failing library call raises and publishes nothing;
// CalculateMinMaxSoil always raises (the library cannot answer element
// values).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <span>
#include <vector>

#include "model/definitions/contour_type.h"
#include "runtime/unfilled_vector.h"
#include "visualization/display_manager.h"
#include "visualization/model_3d_results.h"
#include "visualization/visualization_sources.h"

namespace vrk::visualization {

class TRodkinMinMaxCalculator {
 public:
  TRodkinMinMaxCalculator(IModel3DResults& results, model::TNodeList& nodes, const IEntityVisibility* visibility,
                          TDisplayManager& displayManager, bool is3D);

  void CalculateMinMaxDeformedMesh();
  void CalculateMinMaxConnectivityPlot();
  void CalculateMinMaxSoilNodes(model::TContourType contourType);
  void CalculateMinMaxSoilStressPoints(model::TContourType contourType);
  void CalculateMinMaxPrincipalDirections(model::TContourType contourType);
  // Raises EVisualizationError: element values are not in the library.
  void CalculateMinMaxSoil(model::TContourType contourType);
  // Where the operations that follow record the visibility of every soil
  // element by list position as they ask it: kVisible or kHidden for an
  // active element, kInactive for an inactive one (not asked), and
  // kVisibilityNotAsked for one they had no need to ask about (none at the
  // position, or filtered). The span must stay valid until it is taken
  // back with an empty one; a span of another size than the list records
  // nothing.
  static constexpr std::uint8_t kHidden = 0;
  static constexpr std::uint8_t kVisible = 1;
  static constexpr std::uint8_t kVisibilityNotAsked = 2;
  static constexpr std::uint8_t kInactive = 3;
  void RecordVisibility(std::span<std::uint8_t> visibleAtPosition) {
    FVisibilityRecord = visibleAtPosition;
    FVisibilityRecorded = false;
  }
  // Whether an operation since RecordVisibility filled the whole span.
  bool VisibilityRecorded() const { return FVisibilityRecorded; }

  // The selection of the last operation (for tests and diagnostics).
  const std::vector<std::uint32_t>& RelevantNodes() const { return FRelevantNodes; }
  std::vector<std::uint32_t> RelevantFEMSoilElements() const {
    return {FRelevantFEMSoilElements.begin(), FRelevantFEMSoilElements.end()};
  }
  const std::set<std::uint32_t>& RelevantMPMClusters() const { return FRelevantMPMClusters; }
  std::uint32_t StressPointCountPerElement() const { return FStressPointCountPerElement; }

 private:
  IResultRangeLibrary& Library() const;
  void ResetMinMax();
  void CollectRelevantNodes();
  void CollectRelevantElements(model::TContourType contourType);
  // The corner nodes of the relevant elements (those drawn: active,
  // visible, not filtered), each once, in the node list's order.
  void CollectNodesOfRelevantElements();
  void MergeMinMax(const TRangeAnswer& answer, bool withElements, TMeshPointType pointType);
  void AddNodeMinMax(model::TContourType contourType);
  void AddElementNodeMinMax(model::TContourType contourType);
  void AddMaterialPointMinMax(model::TContourType contourType, int dataSize);
  void AddStressPointMinMax(model::TContourType contourType, int dataSize);
  void PublishMinMax();

  IModel3DResults& FResults;
  model::TNodeList& FNodes;
  const IEntityVisibility* FVisibility;
  std::span<std::uint8_t> FVisibilityRecord;
  bool FVisibilityRecorded = false;
  TDisplayManager& FDisplayManager;
  bool FIs3D;
  std::vector<std::uint32_t> FRelevantNodes;
  // Sized without being filled: the join on all cores writes them whole.
  runtime::TUnfilledVector<std::uint32_t> FRelevantFEMSoilElements;
  runtime::TUnfilledVector<std::uint32_t> FNodeCountPerRelevantFEMElement;
  std::set<std::uint32_t> FRelevantMPMClusters;
  std::uint32_t FStressPointCountPerElement = 0;
  double FMinValue = 1e100;
  double FMaxValue = -1e100;
  std::int32_t FMinPointId = -1;
  std::int32_t FMaxPointId = -1;
  std::int32_t FMinElementId = -1;
  std::int32_t FMaxElementId = -1;
  TMeshPointType FMinPointType = TMeshPointType::mptNode;
  TMeshPointType FMaxPointType = TMeshPointType::mptNode;

  // What one block of the element list selected, at the start of its
  // stretch of the scratch arrays.
  struct TSelectionBlock {
    std::ptrdiff_t Elements = 0;
    std::ptrdiff_t Clusters = 0;
    // Of the block's first selected finite element with stress points.
    std::int64_t StressPoints = 0;
  };
  // Kept between calls, by list position, for up to FScratchCapacity
  // elements; made without being filled, as each block writes only what it
  // reads back. Where every element was selected, the element and node
  // count arrays are the selection as they stand and change places with
  // the selection's (whose room the next call uses).
  std::size_t FScratchCapacity = 0;
  runtime::TUnfilledVector<std::uint32_t> FScratchElements;
  runtime::TUnfilledVector<std::uint32_t> FScratchNodeCounts;
  std::unique_ptr<std::uint32_t[]> FScratchClusters;
  std::vector<TSelectionBlock> FScratchBlocks;
};

}  // namespace vrk::visualization
