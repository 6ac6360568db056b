#pragma once
// What the three cross-section builders share (the plane, 2D line and 3D
// line builders of visualization_cross_section.h): for the section of a
// view it rebuilds the cut and fills the point values of the displayed
// report, finds the legend range for the plot type, integrates the single
// force equivalent to the displayed stress or flow over the cut, draws what
// all three draw alike (plastic points, element edges, principal
// directions, stress-point colouring, the equivalent-force arrow) and
// answers picking. One kind per kind of cut differs only in how the force
// and its point of application are integrated.
//
// Values of a cut point after InitializeResults, in this order: 0, 1, 2 the
// x, y and z components of the displayed vector quantity, 3 the displayed
// scalar, 4 and 5 the report's second and third scalar (the minimum and
// maximum of an envelope); a slot without a quantity is evaluated for
// ctNone.
//
// A cut element is "shown" when its soil element is neither filtered out
// nor inactive and the view's result filter does not hide it. The helper
// borrows the builder (which must be the one that owns it) and the
// section; both outlive it. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "model/elem_side.h"
#include "reports/report_information.h"
#include "results/crosssections/mesh_cross_section.h"
#include "visualization/visualization_base.h"

namespace vrk::visualization {

// The single force equivalent to the displayed quantity over a cut.
struct TEquivalentForcesRec {
  // An equivalent force exists and may be drawn.
  bool Present = false;
  // The integral of the displayed quantity over the cut.
  double Force = 0;
  // The first moment about the section's first point (line cuts only).
  double Moment = 0;
  // The point of application.
  geometry::TVrkPointRec ArmPos{};
};

// The slots of the point values.
enum TCrossSectionValueSlot : int {
  csvX = 0,
  csvY = 1,
  csvZ = 2,
  csvScalar = 3,
  csvMinEnvelope = 4,
  csvMaxEnvelope = 5
};

// The vector components of a scalar report (ctUtot gives ctUx, ctUy, ctUz;
// ctUy gives ctNone, ctUy, ctNone; ctTemperature itself as x); three
// ctNone for a type outside the groups.
std::array<model::TContourType, 3> CrossSectionVectorComponents(model::TContourType scalar);

// The six contour types of the point values for "report" (null: all
// ctNone). Plastic-point history types become ctNone.
std::array<model::TContourType, 6> CrossSectionContourTypes(const reports::TReportInformation* report);

// The stress quantities whose equivalent force is integrated.
bool IsCrossSectionStressForceType(model::TContourType contourType);

class TCrossSectionHelper {
 public:
  TCrossSectionHelper(TVisualizationBase& visualization, results::TBaseCrossSection& crossSection);
  virtual ~TCrossSectionHelper() = default;
  TCrossSectionHelper(const TCrossSectionHelper&) = delete;
  TCrossSectionHelper& operator=(const TCrossSectionHelper&) = delete;

  results::TBaseCrossSection& CrossSection() const { return FCrossSection; }

  // Prepares the report's results, empties and rebuilds the cut (1e-12)
  // and the structure cuts, then InitializeResults; true when the cut has
  // a soil element.
  bool BuildCrossSectionList(TEquivalentForcesRec& forces);
  // The six values at every cut point, then the equivalent force. Without
  // EvaluatesValues neither (no equivalent force).
  void InitializeResults(TEquivalentForcesRec& forces);
  // Off: the cut carries no values and no results are prepared for it (a
  // view whose quantity is not one of the soil, as the structural forces
  // drawn over a section).
  bool EvaluatesValues = true;
  // Present is cleared; a stress quantity gives the stress integration, a
  // flow or flux quantity the flow integration; any other keeps Force,
  // Moment and ArmPos as they were.
  void CalculateEquivalentForces(TEquivalentForcesRec& forces);
  // The integrand of the flux through the cut: q . N with q built from the
  // values by the main contour type.
  results::TFunctionSampler GetFlowFunctionSampler() const;
  // A scalar report that has vector components.
  bool CanShowAsVector(const reports::TReportInformation* report) const;
  // The legend range for the display manager's plot type.
  void CalcMinMax();
  // One dummy soil side per cut element, in list order.
  void FillDummyElementSide(std::vector<std::unique_ptr<model::T3DElemSide>>& sides) const;

  // ---- shared drawing ----
  void DrawPlasticPoints();
  // Geometry flag 14: the whole edges of every cut element.
  void DrawSoilBoundaries();
  void DrawCrossSectionDirections();
  void DrawSoilStressPointColoring();
  // Nothing unless present and not a flow quantity: an arrow towards the
  // point of application from 2 s N (s the scaled legend extreme), and from
  // -2 s N as well when "bothSides".
  void DrawEquivalentForcesArrow(const TEquivalentForcesRec& forces, bool bothSides);

  // ---- picking and legend ----
  void ProcessHitData(THitData& hitData) const;
  // NaN unless the hit is on a soil element.
  double GetHitDataContourTypeValue(model::TContourType contourType, std::int32_t stateParameterIndex,
                                    const THitData& hitData) const;
  // Value 3 of every visible point of every shown element (nothing for a
  // report without scalar or with plastic points).
  void GetValues(std::vector<double>& values) const;

  // The element's results are drawn (the "shown" test of the header), and
  // the weaker test without the result filter.
  bool IsShown(const model::TSoilElem& soilElem) const;
  static bool IsDrawnSoil(const model::TSoilElem& soilElem) { return !soilElem.IsFiltered() && soilElem.IsActive(); }
  model::TContourType MainContourType() const;

 protected:
  virtual void CalculateStressEquivalentForces(TEquivalentForcesRec& forces) = 0;
  virtual void CalculateFlowEquivalentForces(TEquivalentForcesRec& forces) = 0;
  // Present is cleared when the point of application lies outside the
  // model's geometry box.
  void DropOutsideGeometry(TEquivalentForcesRec& forces) const;
  static double ScalarOf(const results::TCrossSectionSoilElemPoint& point) { return point.GetValue(csvScalar); }

  TVisualizationBase& FVisualization;
  results::TBaseCrossSection& FCrossSection;

 private:
  void CalcMinMaxScalarValues();
  void CalcMinMaxEnvelopeValues();
  void CalcMinMaxPrincipalValues();
  void CalcMinMaxStressPointValues();
  // The i-th stress point of a soil element; null when there is none.
  const model::TStressPoint* StressPointOf(const model::TSoilElem& soilElem, int index) const;
};

// Horizontal, vertical and free planes: the force over the cut polygons and
// its point from the moments along u = P1 - P2 and v = u x N.
class TCrossSectionHelper3DPlane : public TCrossSectionHelper {
 public:
  using TCrossSectionHelper::TCrossSectionHelper;

 protected:
  void CalculateStressEquivalentForces(TEquivalentForcesRec& forces) override;
  void CalculateFlowEquivalentForces(TEquivalentForcesRec& forces) override;
};

// Line cuts: the force along the chains and its point on the line from the
// moment about P1; the 2D kind keeps the point in the model plane (z 0).
class TCrossSectionHelperLine : public TCrossSectionHelper {
 public:
  TCrossSectionHelperLine(TVisualizationBase& visualization, results::TBaseCrossSection& crossSection, bool planar)
      : TCrossSectionHelper(visualization, crossSection), FPlanar(planar) {}

 protected:
  void CalculateStressEquivalentForces(TEquivalentForcesRec& forces) override;
  void CalculateFlowEquivalentForces(TEquivalentForcesRec& forces) override;

 private:
  bool FPlanar;
};

class TCrossSectionHelper2DLine : public TCrossSectionHelperLine {
 public:
  TCrossSectionHelper2DLine(TVisualizationBase& visualization, results::TBaseCrossSection& crossSection)
      : TCrossSectionHelperLine(visualization, crossSection, true) {}
};

class TCrossSectionHelper3DLine : public TCrossSectionHelperLine {
 public:
  TCrossSectionHelper3DLine(TVisualizationBase& visualization, results::TBaseCrossSection& crossSection)
      : TCrossSectionHelperLine(visualization, crossSection, false) {}
};

}  // namespace vrk::visualization
