#pragma once
// The plot builder of 3D structural-forces views (volume piles): the 3D
// model plot of the soil the view shows, with the force diagram and the
// soil line (visualization_item_1d_entity.h) of every visible centre line
// of the view's list. Every change of the list, of a centre line's
// visibility or of its evaluation (a centre line's OnInvalidated) rebuilds
// all items from scratch. The legend range is the least and greatest force
// along the lines, whose largest magnitude also sets the automatic scale of
// the diagrams.
//
// The centre-line list belongs to the view data and must outlive the
// builder; the display manager must be a TDisplayManagerStructuralForces.
// The rebuild always runs on the main thread: an invalidation raised on
// another thread is handed to it (runtime::Synchronize) and waits for it.

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "results/centerlines/structural_forces.h"
#include "visualization/display_manager_structural_forces.h"
#include "visualization/visualization_item_1d_entity.h"
#include "visualization/visualization_model_2d.h"
#include "visualization/visualization_model_3d.h"

namespace vrk::visualization {

class TVisualizationStructuralForces : public TVisualizationModel3D {
 public:
  TVisualizationStructuralForces(TDisplayManagerStructuralForcesBase& displayManager, IVisualizationProject& project,
                                 const IEntityVisibility* visibility, IModel3DResults& results,
                                 results::TStructuralForcesCenterLinesList& centerLines);
  ~TVisualizationStructuralForces() override;

  results::TStructuralForcesCenterLinesList& CenterLines() const { return FCenterLines; }
  TDisplayManagerStructuralForcesBase& StructuralForcesDisplayManager() const { return FStructuralDisplayManager; }
  void CalcMinMax() override;
  // Removes every diagram and soil-line item, then adds one of each per
  // visible centre line, in list order (diagram first); on the main thread
  // whichever thread calls.
  void HandleInvalidation();
  // The items made by the last rebuild: a diagram and a soil line per
  // visible centre line.
  const std::vector<plot::TVisualizationItem*>& CenterLineItems() const { return FCenterLineItems; }

 private:
  void CenterLineAdded(results::TStructuralForcesCenterLine* line);
  void CenterLineDeleted(results::TStructuralForcesCenterLine* line);
  // Every segment evaluates "contourType" (only what changed is invalidated).
  void ContourTypeChanged(model::TContourType contourType);
  void RebuildCenterLineItems();

  TDisplayManagerStructuralForcesBase& FStructuralDisplayManager;
  results::TStructuralForcesCenterLinesList& FCenterLines;
  std::vector<plot::TVisualizationItem*> FCenterLineItems;
};

// The plot builder of 2D structural-forces views (volume plates): the 2D
// model plot with a force diagram and a soil line per centre line of the
// view's list. Unlike the 3D builder it keeps the items of each line: a
// line added gets its two items (diagram first), a line deleted loses
// them, and any line's invalidation gives every line's items its
// visibility. Lines already in the list when the builder is made get no
// items. The list belongs to the view data and must outlive the builder.
class TVisualizationSoilStructureForces : public TVisualizationModel2D {
 public:
  TVisualizationSoilStructureForces(TDisplayManagerStructuralForcesBase& displayManager, IVisualizationProject& project,
                                    const IEntityVisibility* visibility, IModel2DResults& results,
                                    results::TStructuralForcesCenterLinesList& centerLines);
  ~TVisualizationSoilStructureForces() override;

  results::TStructuralForcesCenterLinesList& CenterLines() const { return FCenterLines; }
  void CalcMinMax() override;
  // The items of a line (diagram, soil line); none for a line without.
  std::vector<plot::TVisualizationItem*> ItemsOf(const results::TStructuralForcesCenterLine& line) const;
  std::size_t ItemsCount() const { return FItemsByCenterLine.size(); }
  // The first soil line's (diagram's) visibility; false without items.
  bool ShowSoilLine() const;
  bool ShowForces() const;
  void SetShowSoilLine(bool value);
  void SetShowForces(bool value);
  // Whether the cut polygons of the segments' primary (secondary) cross
  // sections are drawn with a red tick across the cut at every point
  // (ticks of 0.001 mesh diagonals to either side); both off at first.
  bool ShowPrimarySamplePoints() const { return FShowPrimarySamplePoints; }
  bool ShowSecondarySamplePoints() const { return FShowSecondarySamplePoints; }
  void SetShowPrimarySamplePoints(bool value) { FShowPrimarySamplePoints = value; }
  void SetShowSecondarySamplePoints(bool value) { FShowSecondarySamplePoints = value; }
  // The cut lines of the open cross sections, then the sample points.
  void DrawCrossSections() override;

  // The bands of the segments' radii (the radii tool): one per segment of
  // each line that RadiiFilter passes (all without one), made anew when a
  // line joins while shown.
  std::function<bool(const results::TStructuralForcesCenterLine& line)> RadiiFilter;
  void SetShowRadii(bool value);
  bool ShowRadii() const { return FShowRadii; }
  const std::vector<TVisualizationItemCenterLineSegmentRadii*>& RadiiItems() const { return FRadiiItems; }
  // The segment at "item" (a picked record's linked item) when a band of
  // that very segment is shown; null otherwise.
  results::TStructuralForcesSegment* RadiiSegmentOf(const void* item) const;
  void HighlightRadiiSegment(const results::TStructuralForcesSegment* segment);

 private:
  void OnCenterLineAdded(results::TStructuralForcesCenterLine* line);
  void OnCenterLineDeleted(results::TStructuralForcesCenterLine* line);
  void UpdateItemsVisibility();
  void ContourTypeChanged(model::TContourType contourType);
  void AddItemForCenterLine(results::TStructuralForcesCenterLine& line, std::unique_ptr<plot::TVisualizationItem> item);

  void RebuildRadiiItems();
  void RemoveRadiiItems();
  void DrawSamplePoints();
  void DrawCrossSectionSamplePoints(const results::TBaseCrossSection& crossSection);

  TDisplayManagerStructuralForcesBase& FStructuralDisplayManager;
  results::TStructuralForcesCenterLinesList& FCenterLines;
  bool FShowRadii = false;
  std::vector<TVisualizationItemCenterLineSegmentRadii*> FRadiiItems;
  bool FShowPrimarySamplePoints = false;
  bool FShowSecondarySamplePoints = false;
  std::map<const results::TStructuralForcesCenterLine*, std::vector<plot::TVisualizationItem*>> FItemsByCenterLine;
};

// Hands the least and greatest value along the centre lines to the display
// manager (no mesh location); nothing when the list has none.
void HandCenterLinesRange(results::TStructuralForcesCenterLinesList& centerLines, TDisplayManager& displayManager);
// Every segment of every line: its evaluator takes "contourType" and, when
// it had another, the segment is invalidated without being cut anew.
// Types a segment's evaluator does not support leave that segment as it is.
void SetCenterLinesContourType(results::TStructuralForcesCenterLinesList& centerLines, model::TContourType contourType);

}  // namespace vrk::visualization
