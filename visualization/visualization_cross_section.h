#pragma once
// The builders of cross-section views: TVisualizationCrossSection draws the
// cut of a plane section of a 3D model (horizontal, vertical, free) as
// polygons with contour lines, shadings, gradients, arrows, the
// distribution plane, principal directions, stress-point colouring or
// plastic points, the soil fill and outlines, the cut structures and the
// cut phreatic level; TVisualizationCrossSection2D and
// TVisualizationCrossSection3DLine draw line sections (a line through a 2D
// model, a line through a 3D model) as diagrams standing on the line:
// arrows, deformation lines, filled, banded and open distributions and
// envelopes, with the soil under the line as a thick line in material
// colours. All three draw the equivalent-force arrow (geometry flag 87);
// the plane builder also the section's local axes (geometry flag 62).
//
// The cut, its values, the legend range, the equivalent force and picking
// come from a helper (cross_section_helper.h). The expensive work is done in
// PrepareData (the view data's Initialize): cutting, evaluating and
// integrating; BuildPlotData only reads the values, so a change of plot
// type, flags or legend redraws without evaluating again.
//
// The section is borrowed from the view data, which owns it and outlives
// the builder. Main thread only.

#include <memory>
#include <vector>

#include "results/crosssections/cross_section_evaluator.h"
#include "results/crosssections/mesh_cross_section.h"
#include "visualization/cross_section_helper.h"
#include "visualization/visualization_base.h"

namespace vrk::visualization {

// What the three builders share: the helper, the section, whether the last
// rebuild cut anything, one dummy side per cut element and the equivalent
// force.
class TVisualizationCrossSectionBase : public TVisualizationBase {
 public:
  ~TVisualizationCrossSectionBase() override;

  results::TBaseCrossSection& CrossSection() const { return FCrossSectionData; }
  TCrossSectionHelper& Helper() const { return *FCrossSectionHelper; }
  const TEquivalentForcesRec& EquivalentForces() const { return FEquivalentForces; }
  bool CanShowAsVector(const reports::TReportInformation* report) const {
    return FCrossSectionHelper->CanShowAsVector(report);
  }
  // The dummy side of cut element "index"; null outside the list.
  const model::T3DElemSide* DummySide(int index) const;

  // Rebuilds the cut, its values and the equivalent force (PrepareData).
  void InitializeData() override;
  void CalcMinMax() override { FCrossSectionHelper->CalcMinMax(); }
  void ProcessHitData(THitData& hitData) override { FCrossSectionHelper->ProcessHitData(hitData); }
  std::vector<double> GetHitDataContourTypeValues(const THitData& hitData,
                                                  std::span<const model::TContourType> contourTypes) override;
  bool HasCorrectData() const override { return FCorrectData; }
  void GetValues(std::vector<double>& values) override { FCrossSectionHelper->GetValues(values); }

 protected:
  TVisualizationCrossSectionBase(TDisplayManager& displayManager, IVisualizationProject& project,
                                 const IEntityVisibility* visibility, results::TBaseCrossSection& crossSection);
  // Each kind makes its helper in its constructor.
  void SetHelper(std::unique_ptr<TCrossSectionHelper> helper) { FCrossSectionHelper = std::move(helper); }
  bool Flag(int flag) const { return IsGeometryFlagSet(flag); }
  // The legend's colour mode follows mesh-quality quantities.
  void UpdateLegendColorMode();
  // The arrow of a vector (or of a scalar drawn as a vector) at a point:
  // the end point.
  geometry::TVrkPointRec ArrowEnd(const results::TCrossSectionSoilElemPoint& point) const;
  // An arrow from p to q is drawn only when longer than 1 % of the scaled
  // largest displayed value.
  bool IsArrowDrawn(const geometry::TVrkPointRec& p, const geometry::TVrkPointRec& q) const;
  plot::TColorValue ArrowColor() const;
  plot::TColorValue ShadedMaterialColor(const model::TSoilElem& soilElem) const;

  results::TBaseCrossSection& FCrossSectionData;
  std::unique_ptr<TCrossSectionHelper> FCrossSectionHelper;
  bool FCorrectData = false;
  std::vector<std::unique_ptr<model::T3DElemSide>> FDummyElementSides;
  TEquivalentForcesRec FEquivalentForces;
};

// The local axes of a plane section by the rule of free sections from its
// defining points P1, P2 and P3: axis 1 along P1 to P2, axis 2 towards P3
// (from P2 when P1 to P3 is nearly parallel to axis 1), axis 3 normal to
// the plane. A horizontal section has no third point of its own: P1 plus
// (0, 1, 0) serves, so that axis 3 is vertical.
results::TLocalAxes CrossSectionLocalAxes(const results::TBaseCrossSection& section);

class TVisualizationCrossSection : public TVisualizationCrossSectionBase {
 public:
  TVisualizationCrossSection(TDisplayManager& displayManager, IVisualizationProject& project,
                             const IEntityVisibility* visibility, results::TBaseCrossSection& crossSection);

  void BuildPlotData() override;
  void CreateStructurePlotRecs() override;
  void DrawStructure(const model::TStructure& structure, plot::TPlotRecLayer layer, plot::TColorValue color) override;
  void DrawSoilElementHighlight(const model::TSoilElem& soilElem, plot::TPlotRecLayer layer,
                                plot::TColorValue color) override;

  plot::TPlotRecTris* ContourShadingTris() const { return FContourShadingPlotRecTris; }
  plot::TPlotRecTris* SoilTris() const { return FCSSoilPlotRecTris; }
  plot::TPlotRecLinePieces* IsoLinePieces() const { return FIsoPlotRecLinePieces; }

 protected:
  // The local axes at the middle of the section's drawable plane (geometry
  // flag 62).
  virtual void DrawCrossSectionAxes();

 private:
  void DrawArrows();
  void DrawContourLines();
  void DrawShadings(bool gradient);
  void DrawMaterialTexts();
  void DrawDistributionPlane();
  void DrawSoilFillAndOutlines();
  void DrawCutStructures();
  void DrawCutPhreaticLevel();
  void DrawSectionOutline();
  // The structure's cuts as pipes (or a circle for one point), plain or as
  // selection records.
  void DrawCutStructure(const results::TCrossSectionStructure& cut, plot::TPlotRecLayer layer, plot::TColorValue color,
                        bool selected);
  // Fills the three data points of a sub-triangle with coordinates and the
  // displayed scalar; false for a triangle the layout has not.
  bool LoadTriangle(TContourTriangle& contour, const results::TCrossSectionSoilElem& element, int triangle) const;

  plot::TPlotRecTris* FContourShadingPlotRecTris = nullptr;
  plot::TPlotRecTris* FCSSoilPlotRecTris = nullptr;
  plot::TPlotRecLinePieces* FIsoPlotRecLinePieces = nullptr;
};

// The two line builders: they differ in the line width of the soil line and
// highlights, in how the arrows' colour is chosen and in the plot types
// drawn (the 3D line also draws ptDeformationsPlane and ptDistributionPlane).
class TVisualizationCrossSectionLine : public TVisualizationCrossSectionBase {
 public:
  void BuildPlotData() override;
  void DrawSoilElementHighlight(const model::TSoilElem& soilElem, plot::TPlotRecLayer layer,
                                plot::TColorValue color) override;
  bool IsPlanar() const { return FPlanar; }
  // The batched records of the distributions; null before a build.
  plot::TPlotRecTris* DistributionTris() const { return FDistributionTris; }
  plot::TPlotRecLinePieces* DistributionLines() const { return FDistributionLines; }

 protected:
  TVisualizationCrossSectionLine(TDisplayManager& displayManager, IVisualizationProject& project,
                                 const IEntityVisibility* visibility, results::TBaseCrossSection& crossSection,
                                 bool planar);

 private:
  double LineWidth() const { return FPlanar ? 2.0 : 3.75; }
  void DrawSoilLine();
  void DrawLineArrows();
  void DrawDeformationLine();
  void DrawDistributions(plot::TPlotType plotType);

  bool FPlanar;
  plot::TPlotRecTris* FDistributionTris = nullptr;
  plot::TPlotRecLinePieces* FDistributionLines = nullptr;
};

class TVisualizationCrossSection2D : public TVisualizationCrossSectionLine {
 public:
  TVisualizationCrossSection2D(TDisplayManager& displayManager, IVisualizationProject& project,
                               const IEntityVisibility* visibility, results::TBaseCrossSection& crossSection);
};

class TVisualizationCrossSection3DLine : public TVisualizationCrossSectionLine {
 public:
  TVisualizationCrossSection3DLine(TDisplayManager& displayManager, IVisualizationProject& project,
                                   const IEntityVisibility* visibility, results::TBaseCrossSection& crossSection);
};

}  // namespace vrk::visualization
