#pragma once
// Structural forces in a free cross section: the forces and moments of
// volume plates along centre lines that lie in the plane of a free section
// of a 3D project, drawn as diagrams (visualization_item_1d_entity.h) over
// the section's own drawing.
//
//   TVisualizationStructuralForcesCrossSection      the builder: the plane
//       section's plot, a force diagram and a soil line per visible centre
//       line, the legend range of the lines, and with "Local axes"
//       (geometry flag 62) the axes of every calculated centre line instead
//       of the section's
//   TVisualizationDataStructuralForcesCrossSection  the view data: its own
//       cut through the plane of the section of the view it was opened
//       from (the source), the centre lines of the view, the force
//       component shown (N_1 at first)
//
// The source is kept as a reference that the view list clears when the
// source view closes (ViewDataRemoved): OriginalCrossSectionData is then
// null, and this view keeps working on its own cut. The view's cut does
// not follow later moves of the source. Stored views of this kind are not
// reopened. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "results/centerlines/structural_forces.h"
#include "visualization/display_manager_structural_forces.h"
#include "visualization/visualization_cross_section.h"
#include "visualization/visualization_data_cross_section.h"

namespace vrk::visualization {

class TVisualizationStructuralForcesCrossSection final : public TVisualizationCrossSection {
 public:
  // "crossSection" is the view's cut; it and "centerLines" belong to the
  // view data and must outlive the builder.
  TVisualizationStructuralForcesCrossSection(TDisplayManagerCrossSectionStructuralForces& displayManager,
                                             IVisualizationProject& project, const IEntityVisibility* visibility,
                                             results::TBaseCrossSection& crossSection,
                                             results::TStructuralForcesCenterLinesList& centerLines);
  ~TVisualizationStructuralForcesCrossSection() override;

  results::TStructuralForcesCenterLinesList& CenterLines() const { return FCenterLines; }
  // The least and greatest force along the lines (none without lines).
  void CalcMinMax() override;
  // Removes every diagram and soil line, then adds one of each per visible
  // centre line, in list order (diagram first), and redraws.
  void HandleInvalidation();
  const std::vector<plot::TVisualizationItem*>& CenterLineItems() const { return FCenterLineItems; }

 protected:
  // The axes of each calculated centre line at its middle: axis 1 from its
  // first segment's start to its last segment's end, axis 2 the section's
  // normal.
  void DrawCrossSectionAxes() override;

 private:
  void CenterLineAdded(results::TStructuralForcesCenterLine* line);
  void CenterLineDeleted(results::TStructuralForcesCenterLine* line);
  void ContourTypeChanged(model::TContourType contourType);

  results::TStructuralForcesCenterLinesList& FCenterLines;
  std::vector<plot::TVisualizationItem*> FCenterLineItems;
};

class TVisualizationDataStructuralForcesCrossSection final : public TVisualizationDataCrossSection {
 public:
  // A view of the plane of "source" (a free section) with the number
  // "crossSectionNumber"; the view makes its own cut and starts without
  // centre lines.
  TVisualizationDataStructuralForcesCrossSection(IModelViewProject& project, int crossSectionNumber,
                                                 const TVisualizationDataCrossSection& source);
  ~TVisualizationDataStructuralForcesCrossSection() override;

  // The source's cut as it is now; null once the source view has gone.
  results::TBaseCrossSection* OriginalCrossSectionData() const;
  const TVisualizationDataCrossSection* OriginalView() const { return FOriginal; }
  void ViewDataRemoved(const TVisualizationDataBase& removed) override;

  TDisplayManagerCrossSectionStructuralForces& ForcesDisplayManager() const;
  model::TContourType GetContourType() const { return ForcesDisplayManager().GetContourType(); }
  void SetContourType(model::TContourType value) { ForcesDisplayManager().SetContourType(value); }
  results::TStructuralForcesCenterLinesList& GetCenterLines() const {
    return CenterLineVisualizationData().StructuralForcesCenterLines();
  }
  // The plane of the view's cut (n, w with n . p + w = 0), which the
  // segments of its centre lines lie in.
  geometry::TVector4d CutPlane() const;

  // The description of the component's image report and its caption.
  std::string GetContourTitle() const;
  // The contour title with the scale and step, never the section's title.
  TTitleTextArray DetermineTitleText() override;
  std::string GetUnitText() const override;
  // "<call type>, Structural forces in volume plates[, <phase and step>],
  // <contour title>".
  std::string GetDescription() const override;
  void SaveToXML(pugi::xml_node root) const override;
  void LoadFromXML(const pugi::xml_node& root) override;

 protected:
  void CreateVisualization() override;
  std::unique_ptr<TVisualizationData> CreateCopy() const override;
  void DoReInitialize() override;

 private:
  const TVisualizationDataCrossSection* FOriginal;
  // Set once the constructor made the builder.
  bool FConstructed = false;
};

}  // namespace vrk::visualization
