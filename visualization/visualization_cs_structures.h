#pragma once
// TVisualizationCSStructures: the builder of a cross-section structure view.
// The view's section (results/crosssections/mesh_cross_section.h, made in
// structure mode) cuts the shown structures; each cut structure becomes a
// chain of cut points carrying every structure result there, and the
// displayed quantity is drawn along that chain in the section plane: filled,
// open or banded distributions, envelopes, arrows at the cut points or the
// deformed cut, with the cut structures themselves and the local axes of
// their groups.
//
// A diagram is drawn piece by piece (TDistributionSegment): between two
// consecutive cut points, in the direction of the structure's local axis 3
// projected into the section plane and made perpendicular to the piece
// (negated for interfaces shown with a stress quantity), averaged with the
// adjoining piece of the same curved group where two pieces meet.
//
// The section belongs to the view data, the structure results to the
// project; both are borrowed and must outlive the builder. Main thread only.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "results/crosssections/mesh_cross_section.h"
#include "visualization/structure_curve_data.h"
#include "visualization/structure_results.h"
#include "visualization/visualization_base.h"

namespace vrk::visualization {

// One piece of a cut structure between two consecutive cut points, made for
// one drawing.
struct TDistributionSegment {
  const model::TStructure* Structure = nullptr;
  geometry::TVrkPointRec PointA;
  geometry::TVrkPointRec PointB;
  double ValueA = 0;
  double ValueB = 0;
  // The envelope at A and B; 0 when the report has none.
  double MinA = 0;
  double MaxA = 0;
  double MinB = 0;
  double MaxB = 0;
  // The unit direction the diagram stands in on this piece, and the
  // directions at A and B after averaging with the adjoining piece.
  geometry::TVrkPointRec Normal;
  geometry::TVrkPointRec NormalSmoothedA;
  geometry::TVrkPointRec NormalSmoothedB;
};

// The envelope contours of a report (its scalar contours 1 and 2), when it
// has an envelope.
struct TSegmentEnvelope {
  bool Present = false;
  model::TContourType Min = model::ctNone;
  model::TContourType Max = model::ctNone;
};

// Whether a cut structure is one the view shows.
using TShownCutStructure = std::function<bool(const model::TStructure&)>;

// The pieces of every shown cut structure of "section" for "contourType":
// cuts of one point give none.
std::vector<TDistributionSegment> BuildDistributionSegments(results::TBaseCrossSection& section,
                                                            model::TContourType contourType,
                                                            const TShownCutStructure& shown,
                                                            const TSegmentEnvelope& envelope = {});

// The deformed position of a cut point of "structure" when "isDisplacement":
// the point plus "scale" of the displacement vector its results give for
// "contourType" (an x, y or z component alone, a total as its three
// components, a local component 1, 2 or 3 along the structure's local
// axis); the point itself otherwise, and for any other quantity.
geometry::TVrkPointRec GetDeformedCutPoint(
    const results::TCSStructurePoint& point, const model::TStructure& structure, model::TContourType contourType,
    bool isDisplacement, const std::function<geometry::TVrkPointRec(const geometry::TVrkPointRec&)>& scale);

class TVisualizationCSStructures : public TVisualizationBase {
 public:
  // "crossSection" may be null (the builder then has no correct data).
  TVisualizationCSStructures(TDisplayManager& displayManager, IVisualizationProject& project,
                             const IEntityVisibility* visibility, IStructureResults& structureResults,
                             model::TModelComponentSet structureTypes, results::TBaseCrossSection* crossSection);

  // The shown structures: the structure at every index of the model's
  // structure list (indices outside it are left out).
  void CreateElementsFromStructureIndices(std::span<const std::int32_t> structureIndices);
  const std::vector<const model::TStructure*>& StructureList() const { return FStructureList; }
  void SetCrossSectionData(results::TBaseCrossSection* crossSection) { FCrossSectionData = crossSection; }
  results::TBaseCrossSection* CrossSectionData() const { return FCrossSectionData; }
  model::TModelComponentSet StructureTypes() const { return FStructureTypes; }

  // A cut structure is shown when it is one of the view's (by type and ID)
  // and visible.
  bool IsShownCut(const model::TStructure& structure) const;
  // At least one shown structure is cut.
  bool HasStructures() const;
  // The pieces of the shown cut structures for a contour type, with the
  // report's envelope when it has one.
  std::vector<TDistributionSegment> BuildSegments(model::TContourType contourType) const;

  // Cuts the model's structures again (PrepareData).
  void InitializeData() override;
  void BuildPlotData() override;
  bool GetStructureVisibility(const model::TStructure* structure) const override;
  // The highlight of a cut structure: a circle for a one-point cut, pipes
  // of width 2.5 along a longer one.
  void DrawStructure(const model::TStructure& structure, plot::TPlotRecLayer layer, plot::TColorValue color) override;
  void CalcMinMax() override;
  void ProcessHitData(THitData& hitData) override;
  std::vector<double> GetHitDataContourTypeValues(const THitData& hitData,
                                                  std::span<const model::TContourType> contourTypes) override;
  bool HasCorrectData() const override { return FCorrectData; }
  // The displayed quantity at every cut point of every shown cut
  // structure.
  void GetValues(std::vector<double>& values) override;

  // The curve data of the view for a list of steps: per step the section
  // of this view's points cut anew in its data model (after "changeStep"
  // moved the project to the step and prepared the quantity), one group
  // in the section plane with a two-point curve per piece of the
  // structures shown (and visible) when the function was made and active
  // at the step (one empty group for a step that cuts none of them, so
  // that the step's curve has no value). The function keeps copies of the
  // section's points and of the shown structures' kinds and numbers: it
  // may outlive the builder and its view, not the data model.
  TStructureCurveDataFactory CreateCrossSectionDataFactory(
      std::function<void(std::int32_t step, model::TContourType contourType)> changeStep) const;

  // The batched diagram records of the last build; null before one.
  plot::TPlotRecTris* DistributionTris() const { return FDistributionTris; }
  plot::TPlotRecLinePieces* DistributionLines() const { return FDistributionLines; }

 private:
  TSegmentEnvelope ReportEnvelope() const;
  void RebuildCut();
  void DetermineMinMax(bool envelope);
  void DrawCutStructures();
  void DrawCutStructure(const results::TCrossSectionStructure& cut, plot::TPlotRecLayer layer, plot::TColorValue color,
                        bool selected);
  void DrawNodeArrows();
  void DrawDeformations();
  void DrawDiagrams(plot::TPlotType plotType);
  void DrawStructureGroupAxes();

  IStructureResults& FStructureResults;
  model::TModelComponentSet FStructureTypes;
  std::vector<const model::TStructure*> FStructureList;
  results::TBaseCrossSection* FCrossSectionData;
  bool FCorrectData = false;
  plot::TPlotRecTris* FDistributionTris = nullptr;
  plot::TPlotRecLinePieces* FDistributionLines = nullptr;
};

}  // namespace vrk::visualization
