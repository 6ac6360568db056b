// The legend range of TVisualizationModel3D, its value lists (histograms)
// and the scan line between the extremes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/definitions/contour_type_classes.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "reports/flag_manager.h"
#include "reports/report_information.h"
#include "results/datamodel/kept_node_values.h"
#include "runtime/claimed_block_loop.h"
#include "visualization/visualization_model_3d.h"

namespace vrk::visualization {

namespace detail3d {

// The running extremes of a legend-range search: only a strictly smaller
// or larger value replaces an extreme, so the first of equal ones wins.
struct TModel3DRange {
  double Min = 1e100;
  double Max = -1e100;
  std::int32_t MinPoint = -1;
  std::int32_t MaxPoint = -1;
  std::int32_t MinElem = -1;
  std::int32_t MaxElem = -1;
  TMeshPointType PointType = TMeshPointType::mptNode;

  // Non-finite values never win: a NaN fails both comparisons and the
  // infinities are skipped as missing results.
  void Take(double value, std::int32_t point, std::int32_t elem) {
    if (!std::isfinite(value)) return;
    if (value > Max) {
      Max = value;
      MaxPoint = point;
      MaxElem = elem;
    }
    if (value < Min) {
      Min = value;
      MinPoint = point;
      MinElem = elem;
    }
  }
  // A later block's extreme replaces only a strictly better one.
  void Merge(const TModel3DRange& other) {
    if (other.Max > Max) {
      Max = other.Max;
      MaxPoint = other.MaxPoint;
      MaxElem = other.MaxElem;
    }
    if (other.Min < Min) {
      Min = other.Min;
      MinPoint = other.MinPoint;
      MinElem = other.MinElem;
    }
  }
  void HandOver(TDisplayManager& display) const {
    display.SetMinMaxValues(Min, Max, MinPoint, MaxPoint, MinElem, MaxElem, PointType, PointType);
  }
};

// Which nodes a block of elements has met, per worker thread: a stamp per
// node ID, new for every block, so nothing is cleared between blocks and
// nothing is allocated once a thread has seen the model.
class TNodeStamps {
 public:
  void Begin(std::size_t nodeSlots) {
    if (FStamps.size() < nodeSlots) FStamps.resize(nodeSlots, 0);
    if (++FStamp == 0) {
      std::fill(FStamps.begin(), FStamps.end(), 0);
      FStamp = 1;
    }
  }
  // True the first time the block meets the node; IDs outside the table
  // always count as first.
  bool FirstMeeting(std::int32_t nodeID) {
    if (nodeID < 0 || static_cast<std::size_t>(nodeID) >= FStamps.size()) return true;
    std::uint32_t& stamp = FStamps[static_cast<std::size_t>(nodeID)];
    if (stamp == FStamp) return false;
    stamp = FStamp;
    return true;
  }

 private:
  std::vector<std::uint32_t> FStamps;
  std::uint32_t FStamp = 0;
};

TNodeStamps& ThreadNodeStamps() {
  thread_local TNodeStamps stamps;
  return stamps;
}

// Room for a stamp per node ID of the list: its highest ID + 1.
std::size_t NodeSlots(const model::TNodeList& nodes) {
  std::int32_t highestNodeID = 0;
  for (const model::TNode& node : nodes) highestNodeID = std::max(highestNodeID, node.ID());
  return static_cast<std::size_t>(highestNodeID) + 1;
}

// The extremes "take" finds at the nodes of the elements that count. A
// million values for a large model: the elements are split into blocks
// searched on all cores, and the blocks' ranges are merged in list order,
// so that the first of equal extremes still wins. With "nodeSlots" (see
// NodeSlots) each block asks for a node once, at its first meeting; with 0
// at every element it belongs to.
template <typename TCounts, typename TTake>
TModel3DRange ElementNodesRange(std::string_view name, const model::TSoilElemList& elements, std::size_t nodeSlots,
                                const TCounts& counts, const TTake& take) {
  constexpr int kBlock = 4096;
  const int count = elements.Count();
  const int blocks = (count + kBlock - 1) / kBlock;
  std::vector<TModel3DRange> ranges(static_cast<std::size_t>(blocks));
  model::TSoilElem* const* items = count > 0 ? &*elements.begin() : nullptr;
  runtime::ExecuteClaimedBlocks(name, blocks, [&](int b) {
    // Kept in the block's own search and stored once: neighbouring blocks'
    // ranges share cache lines.
    TModel3DRange range;
    TNodeStamps& stamps = ThreadNodeStamps();
    if (nodeSlots > 0) stamps.Begin(nodeSlots);
    for (int i = b * kBlock; i < std::min(count, (b + 1) * kBlock); ++i) {
      // Every element is an object of its own: the next ones are asked
      // for ahead instead of waiting for each from memory.
      if (i + 16 < count) __builtin_prefetch(items[i + 16]);
      const model::TSoilElem* soilElem = items[i];
      if (soilElem == nullptr || !counts(*soilElem)) continue;
      for (const model::TNode* node : soilElem->Nodes())
        if (nodeSlots == 0 || stamps.FirstMeeting(node->ID())) take(range, *soilElem, *node);
    }
    ranges[static_cast<std::size_t>(b)] = range;
  });
  TModel3DRange range;
  for (const TModel3DRange& block : ranges) range.Merge(block);
  return range;
}

bool IsStressPointRangePlotType(plot::TPlotType plotType) {
  switch (plotType) {
    case plot::ptPrincipalDirectionsNoColour:
    case plot::ptStressPointColoring:
    case plot::ptCenterPrincipalDirectionsNoColour:
    case plot::ptStressPointLabels:
    case plot::ptStressPointArrows:
    case plot::ptPrincipalDirections:
    case plot::ptCenterPrincipalDirections: return true;
    default: return false;
  }
}

// The range queries answer for the quantity.
bool RangeLibraryCovers(IModel3DResults& results, model::TContourType contourType) {
  IResultRangeLibrary* library = results.RangeLibrary();
  return library != nullptr && library->Covers(contourType);
}

}  // namespace detail3d

void TVisualizationModel3D::CalcMinMax() {
  TDisplayManager& display = DisplayManager();
  PrepareResultData();
  display.SetDeformedResultView(DataModel().UpdatedMesh());
  const model::TContourType contourType = MainContourType();
  const plot::TPlotType plotType =
      model::IsElementGeometryContourType(contourType) ? plot::ptSoilFill : display.PlotType();
  if (plotType == plot::ptPlasticPoints || model::IsPlasticPointContourType(contourType)) return;
  if (plotType == plot::ptSoilFill) {
    // Marks the display settings changed without changing the type.
    display.SetPlotType(display.PlotType());
    CalcMinMaxSoilElements();
  } else if (model::IsPrincipalDirectionsContourType(contourType)) {
    CalcMinMaxPrincipalDirections();
  } else if (detail3d::IsStressPointRangePlotType(display.PlotType())) {
    CalcMinMaxSoilStressPoints();
  } else if (display.IsDeformedMesh()) {
    CalcMinMaxDeformedMesh();
  } else if (display.IsConnectivityPlot()) {
    CalcMinMaxConnectivity();
  } else {
    CalcMinMaxSoilNodes();
  }
}

void TVisualizationModel3D::CalcMinMaxConnectivity() {
  if (detail3d::RangeLibraryCovers(FResults, model::ctCUtot)) {
    FRodkinMinMaxCalculator->CalculateMinMaxConnectivityPlot();
    return;
  }
  detail3d::TModel3DRange range;
  const model::TNodeList& nodes = DataModel().Nodes();
  for (const model::TNode& node : nodes) {
    if (!node.IsSoilNode() || node.SoilMiddleNode()) continue;
    range.Take(FResults.GetNodeContourTypeData(model::ctCUtot, node), -1, -1);
  }
  range.MinPoint = range.MaxPoint = range.MinElem = range.MaxElem = -1;
  range.HandOver(DisplayManager());
}

void TVisualizationModel3D::CalcMinMaxDeformedMesh() {
  if (detail3d::RangeLibraryCovers(FResults, model::ctUtot)) {
    FRodkinMinMaxCalculator->CalculateMinMaxDeformedMesh();
    return;
  }
  // The extremes of what the view draws: the corner nodes of the shown
  // elements (those of the step's active clusters), each once, and of the
  // enabled structures shown, as in 2D.
  detail3d::TModel3DRange range = detail3d::ElementNodesRange(
      "Deformed mesh range", FResults.SoilElements(), detail3d::NodeSlots(DataModel().Nodes()),
      [this](const model::TSoilElem& soilElem) { return !soilElem.IsFiltered() && IsShown(soilElem); },
      [this](detail3d::TModel3DRange& found, const model::TSoilElem&, const model::TNode& node) {
        if (!node.SoilMiddleNode()) found.Take(FResults.GetNodeContourTypeData(model::ctUtot, node), node.ID(), -1);
      });
  model::TStructureList& structures = DataModel().StructureList();
  for (int i = 0; i < structures.Count(); ++i) {
    const model::TStructure& structure = *structures.Items(i);
    if (structure.StructureType() == model::fsWDistLoad || !structure.Enabled() || !GetStructureVisibility(&structure))
      continue;
    for (const model::TNode* node : structure.Nodes())
      range.Take(
          FResults.GetStructureNodeContourTypeData(model::ctUtot, structure, *node, DisplayManager().SmoothingType()),
          node->ID(), -1);
  }
  range.HandOver(DisplayManager());
}

void TVisualizationModel3D::CalcMinMaxSoilNodes() {
  if (detail3d::RangeLibraryCovers(FResults, MainContourType())) {
    FRodkinMinMaxCalculator->CalculateMinMaxSoilNodes(MainContourType());
    return;
  }
  const TDisplayManager& display = DisplayManager();
  const model::TContourType contourType = MainContourType();
  const bool smoothing = display.UseSmoothing();
  const std::int32_t stateIndex = display.StateParameterIndex();
  // A quantity held per node has one value there, whichever element asks:
  // each block then asks for a node once. A later meeting of the node in
  // the block gives the same value and so can never replace an extreme.
  // (The groundwater quantities are node quantities too, but read at each
  // element's nodes from its own stress points.)
  const bool oneValuePerNode = results::HasOneValuePerNode(contourType);
  const detail3d::TModel3DRange range = detail3d::ElementNodesRange(
      "Legend range", FResults.SoilElements(), oneValuePerNode ? detail3d::NodeSlots(DataModel().Nodes()) : 0,
      [&](const model::TSoilElem& soilElem) {
        return !soilElem.IsFiltered() && IsShown(soilElem) && !FResults.IsResultFiltered(contourType, soilElem);
      },
      [&](detail3d::TModel3DRange& found, const model::TSoilElem& soilElem, const model::TNode& node) {
        found.Take(FResults.GetSoilNodeContourTypeData(contourType, soilElem, node, stateIndex, 0.0, smoothing),
                   node.ID(), soilElem.GlobalID().AsOneBasedIndex());
      });
  range.HandOver(DisplayManager());
}

void TVisualizationModel3D::CalcMinMaxPrincipalDirections() {
  if (detail3d::RangeLibraryCovers(FResults, MainContourType())) {
    FRodkinMinMaxCalculator->CalculateMinMaxPrincipalDirections(MainContourType());
    return;
  }
  detail3d::TModel3DRange range;
  range.PointType = TMeshPointType::mptStress;
  const std::int32_t stateIndex = DisplayManager().StateParameterIndex();
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || soilElem->IsFiltered() || !IsShown(*soilElem) || IsResultFiltered(*soilElem)) continue;
    for (int i = 0; i < soilElem->NrStressPoints(); ++i) {
      const model::TStressPoint* stressPoint = soilElem->GetStressPoint(i);
      if (stressPoint == nullptr) continue;
      const geometry::TVrkPointRec principal =
          FResults.GetSoilStressPointContourTypeVector(MainContourType(), *soilElem, *stressPoint, stateIndex, 0);
      // A missing principal value ends this stress point: the later ones
      // are not looked at.
      for (double value : {principal.X, principal.Y, principal.Z}) {
        if (!std::isfinite(value)) break;
        range.Take(value, stressPoint->ID(), soilElem->GlobalID().AsOneBasedIndex());
      }
    }
  }
  range.HandOver(DisplayManager());
}

void TVisualizationModel3D::CalcMinMaxSoilElements() {
  detail3d::TModel3DRange range;
  range.MinPoint = range.MaxPoint = 0;
  range.MinElem = range.MaxElem = model::TSoilElem::TGlobalID().AsOneBasedIndex();
  const bool meshQuality = model::IsMeshQualityContourType(MainContourType());
  for (const auto& cluster : FResults.Clusters()) {
    if (!cluster->IsActive()) continue;
    for (const model::TSoilElem* soilElem : cluster->SoilElemList()) {
      if (soilElem == nullptr) continue;
      if (soilElem->IsMPM() && !meshQuality) break;
      if (soilElem->IsFiltered() || !IsElemVisible(*soilElem)) continue;
      range.Take(FResults.GetSoilContourTypeData(MainContourType(), *soilElem), 0,
                 soilElem->GlobalID().AsOneBasedIndex());
    }
  }
  range.HandOver(DisplayManager());
}

void TVisualizationModel3D::CalcMinMaxSoilStressPoints() {
  if (detail3d::RangeLibraryCovers(FResults, MainContourType())) {
    FRodkinMinMaxCalculator->CalculateMinMaxSoilStressPoints(MainContourType());
    return;
  }
  detail3d::TModel3DRange range;
  range.PointType = TMeshPointType::mptStress;
  const std::int32_t stateIndex = DisplayManager().StateParameterIndex();
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || soilElem->IsFiltered() || !IsShown(*soilElem) || IsResultFiltered(*soilElem)) continue;
    for (int i = 0; i < soilElem->NrStressPoints(); ++i)
      if (const model::TStressPoint* stressPoint = soilElem->GetStressPoint(i))
        range.Take(
            FResults.GetSoilStressPointContourTypeData(MainContourType(), *soilElem, *stressPoint, stateIndex, 0),
            stressPoint->ID(), soilElem->GlobalID().AsOneBasedIndex());
  }
  range.HandOver(DisplayManager());
}

void TVisualizationModel3D::FillExtremesScanline() {
  const TDisplayManager& display = DisplayManager();
  const reports::TFlagManager* flags = display.FlagManager();
  if (flags == nullptr || !flags->IsViewFlagSet(reports::vfLegend)) return;
  if (!display.LegendData().HasValidRange(false)) return;
  if (!(display.MinDisplayedValue() < display.MaxDisplayedValue())) return;
  model::TDataPoint spMin;
  model::TDataPoint spMax;
  model::TNodeList& nodes = DataModel().Nodes();
  // TNodeList::Get tries the list position first and falls back to the ID.
  if (const model::TNode* node = nodes.Get(display.MeshPointNumberMinValue()))
    spMin.SetPoint(DeformationHelper().GetNodePosition(*node, false, nullptr, nullptr));
  if (const model::TNode* node = nodes.Get(display.MeshPointNumberMaxValue()))
    spMax.SetPoint(DeformationHelper().GetNodePosition(*node, false, nullptr, nullptr));
  FillScanline(spMin, spMax, {0, 0, 1});
}

// ---- value lists ----

void TVisualizationModel3D::GetValues(std::vector<double>& values) {
  TDisplayManager& display = DisplayManager();
  PrepareResultData();
  display.SetDeformedResultView(DataModel().UpdatedMesh());
  if (display.IsConnectivityPlot() || display.IsDeformedMesh()) {
    GetDisplacementValues(values);
    return;
  }
  const reports::TReportInformation* report = display.DisplayType();
  if (report == nullptr || !report->HasScalar() || report->HasPlasticPoints()) return;
  const model::TContourType contourType = MainContourType();
  if (model::IsElementGeometryContourType(contourType))
    GetSoilElementValues(values);
  else if (model::IsNodeContourType(contourType))
    GetSoilNodeValues(values);
  else
    GetSoilStressPointValues(values);
}

namespace detail3d {

void AppendFiniteValue(std::vector<double>& values, double value) {
  if (std::isfinite(value)) values.push_back(value);
}

}  // namespace detail3d

void TVisualizationModel3D::GetDisplacementValues(std::vector<double>& values) {
  const bool deformed = DisplayManager().IsDeformedMesh();
  const model::TContourType contourType = deformed ? model::ctUtot : model::ctCUtot;
  const bool smoothing = DisplayManager().UseSmoothing();
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || soilElem->IsFiltered() || !IsShown(*soilElem)) continue;
    for (const model::TNode* node : soilElem->Nodes())
      detail3d::AppendFiniteValue(
          values, FResults.GetSoilNodeContourTypeData(contourType, *soilElem, *node,
                                                      DisplayManager().StateParameterIndex(), 0, smoothing));
  }
  if (!deformed) return;
  model::TStructureList& structures = DataModel().StructureList();
  for (int i = 0; i < structures.Count(); ++i) {
    const model::TStructure& structure = *structures.Items(i);
    if (!GetStructureVisibility(&structure)) continue;
    for (const model::TNode* node : structure.Nodes())
      detail3d::AppendFiniteValue(values, FResults.GetStructureNodeContourTypeData(model::ctUtot, structure, *node,
                                                                                   DisplayManager().SmoothingType()));
  }
}

void TVisualizationModel3D::GetSoilNodeValues(std::vector<double>& values) {
  const bool smoothing = DisplayManager().UseSmoothing();
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || soilElem->IsFiltered() || !IsShown(*soilElem) || IsResultFiltered(*soilElem)) continue;
    for (const model::TNode* node : soilElem->Nodes())
      detail3d::AppendFiniteValue(values, NodeValue(*soilElem, *node, smoothing));
  }
}

void TVisualizationModel3D::GetSoilElementValues(std::vector<double>& values) {
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || soilElem->IsFiltered() || !IsShown(*soilElem)) continue;
    detail3d::AppendFiniteValue(values, FResults.GetSoilContourTypeData(MainContourType(), *soilElem));
  }
}

void TVisualizationModel3D::GetSoilStressPointValues(std::vector<double>& values) {
  // A missing value is skipped like in the other collectors; stopping at
  // it would cut the histogram short without a word.
  const std::int32_t stateIndex = DisplayManager().StateParameterIndex();
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || soilElem->IsFiltered() || !IsShown(*soilElem) || IsResultFiltered(*soilElem)) continue;
    for (int i = 0; i < soilElem->NrStressPoints(); ++i)
      if (const model::TStressPoint* stressPoint = soilElem->GetStressPoint(i))
        detail3d::AppendFiniteValue(values, FResults.GetSoilStressPointContourTypeData(MainContourType(), *soilElem,
                                                                                       *stressPoint, stateIndex, 0));
  }
}

}  // namespace vrk::visualization
