/*
 * Computes what a plane or line cut through the soil mesh shows: which result types to evaluate,
 * the legend range, the resultant force with its position, and the drawing of stress points,
 * element edges and arrows. BuildCrossSectionList comes first: it refills the section's element
 * list, on which the range, drawing and value-collecting methods iterate, and then has the point
 * values computed. The force integrals read those values, so they run last. The 3D plane and line
 * kinds supply the integration, while the shared code decides whether a stress or a flow resultant
 * applies.
 */
#include "visualization/cross_section_helper.h"

#include <cmath>
#include <limits>

#include "model/definitions/contour_type_classes.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/stress_point.h"
#include "results/datamodel/data_model.h"
#include "visualization/structure_plot_slots.h"

namespace vrk::visualization {

namespace {

using geometry::TVrkPointRec;
using model::TContourType;
using structure_slots::clStressPoint3D;
namespace m = vrk::model;

// x, y, z component and total of every vector group.
constexpr TContourType kVectorGroups[][4] = {
    {m::ctUx, m::ctUy, m::ctUz, m::ctUtot},
    {m::ctdUx, m::ctdUy, m::ctdUz, m::ctdUtot},
    {m::ctPUx, m::ctPUy, m::ctPUz, m::ctPUtot},
    {m::ctVx, m::ctVy, m::ctVz, m::ctVtot},
    {m::ctAx, m::ctAy, m::ctAz, m::ctAtot},
    {m::ctQx, m::ctQy, m::ctQz, m::ctFlowField},
    {m::ctAgx, m::ctAgy, m::ctAgz, m::ctAgtot},
    {m::ctQtx, m::ctQty, m::ctQtz, m::ctQtTot},
    {m::ctQEPPx, m::ctQEPPy, m::ctQEPPz, m::ctQEPP},
    {m::ctVapourFluxX, m::ctVapourFluxY, m::ctVapourFluxZ, m::ctVapourFluxTot},
    {m::ctSPUx, m::ctSPUy, m::ctSPUz, m::ctSPUtot},
    {m::ctHydraulicGradientx, m::ctHydraulicGradienty, m::ctHydraulicGradientz, m::ctHydraulicGradientTot},
};

// Keeps points without a usable number out of the legend range. NaN would fail both comparisons
// anyway, but an infinity would win one of them and become an end of the range.
bool IsFiniteValue(double value) { return std::isfinite(value); }

}  // namespace

// Tells which x, y, z components belong to a scalar type. A component keeps its own axis position,
// so ctUy gives {ctNone, ctUy, ctNone}, while a total expands to its whole group, so ctUtot gives
// {ctUx, ctUy, ctUz}. Temperature is in no group and takes the x position, the same axis
// GetFlowFunctionSampler gives it.
std::array<TContourType, 3> CrossSectionVectorComponents(TContourType scalar) {
  if (scalar == m::ctTemperature) return {m::ctTemperature, m::ctNone, m::ctNone};
  for (const auto& group : kVectorGroups) {
    for (int k = 0; k < 3; ++k)
      if (group[k] == scalar) {
        std::array<TContourType, 3> result = {m::ctNone, m::ctNone, m::ctNone};
        result[static_cast<std::size_t>(k)] = scalar;
        return result;
      }
    if (group[3] == scalar) return {group[0], group[1], group[2]};
  }
  // Three times ctNone means the type has no direction; CanShowAsVector relies on this.
  return {m::ctNone, m::ctNone, m::ctNone};
}

// Lays out the six types to evaluate per section point: positions 0 to 2 hold vector components, 3
// to 5 hold scalars. A vector report supplies its components directly; for a scalar report they
// are derived from its first scalar. Positions without a type stay ctNone, and a null report
// leaves all six that way.
std::array<TContourType, 6> CrossSectionContourTypes(const reports::TReportInformation* report) {
  std::array<TContourType, 6> types;
  types.fill(m::ctNone);
  if (report == nullptr) return types;
  auto& r = const_cast<reports::TReportInformation&>(*report);
  if (r.HasVector()) {
    const reports::TContourVectorType vector = r.VectorContour();
    for (std::size_t k = 0; k < 3; ++k) types[k] = vector[k];
  } else if (r.HasScalar()) {
    const std::array<TContourType, 3> components = CrossSectionVectorComponents(r.GetScalarContour(0));
    for (std::size_t k = 0; k < 3; ++k) types[k] = components[k];
  }
  const int scalars = r.ScalarCount();
  // The bound of 3 keeps the index within the array when a report has more scalars; those beyond
  // the third are ignored. With one scalar only position 3 is filled.
  for (int k = 0; k < 3 && k < scalars; ++k) types[static_cast<std::size_t>(3 + k)] = r.GetScalarContour(k);
  // Runs after both halves are filled, so a plastic point history type is cleared wherever it
  // ended up, among the components or the scalars.
  for (TContourType& type : types)
    if (m::IsPlasticPointHistoryContourType(type)) type = m::ctNone;
  return types;
}

// The types whose integral over the section is treated as a stress resultant.
// CalculateEquivalentForces asks this before the flow test, so a type added here no longer reaches
// the flow branch.
bool IsCrossSectionStressForceType(TContourType c) {
  return c == m::ctEffNormalStress || c == m::ctTotNormalStress || c == m::ctTotShearStress || c == m::ctPExcess ||
         c == m::ctPActive || c == m::ctPActivePhase || c == m::ctPWater;
}

// Both arguments are kept by reference and must outlive the helper.
TCrossSectionHelper::TCrossSectionHelper(TVisualizationBase& visualization, results::TBaseCrossSection& crossSection)
    : FVisualization(visualization), FCrossSection(crossSection) {}

model::TContourType TCrossSectionHelper::MainContourType() const {
  const reports::TReportInformation* report = FVisualization.DisplayManager().DisplayType();
  return report != nullptr ? report->GetMainContourType() : m::ctNone;
}

// Stricter than IsDrawnSoil alone: elements hidden by the result filter also drop out. The ranges
// and GetValues use this test, so filtered elements do not stretch the legend, while some drawing
// methods use only IsDrawnSoil and still show them.
bool TCrossSectionHelper::IsShown(const model::TSoilElem& soilElem) const {
  return IsDrawnSoil(soilElem) && !FVisualization.ResultFilter().IsHidden(soilElem);
}

// Rebuilds the section from scratch and returns whether it cuts any soil element; the return value
// says nothing about the forces. Result data is prepared before anything is evaluated, and the old
// lists are emptied before new ones are built, so that repeated calls do not depend on the
// previous cut.
bool TCrossSectionHelper::BuildCrossSectionList(TEquivalentForcesRec& forces) {
  if (EvaluatesValues) FVisualization.PrepareResultData();
  FCrossSection.EmptyCrossSectionLists();
  FCrossSection.BuildCrossSectionList(1e-12);
  std::vector<model::TStructure*> structures;
  const model::TStructureList& list = FCrossSection.DataModel().StructureList();
  for (int i = 0; i < list.Count(); ++i) structures.push_back(list.Items(i));
  FCrossSection.BuildStructureList(structures);
  const int count = FCrossSection.CrossSectionSoilElemList().Count();
  InitializeResults(forces);
  return count > 0;
}

// Without evaluation just the Present mark is cleared; the other fields of the record keep
// whatever they held, so callers must test Present before reading them.
void TCrossSectionHelper::InitializeResults(TEquivalentForcesRec& forces) {
  if (!EvaluatesValues) {
    forces.Present = false;
    return;
  }
  const std::array<TContourType, 6> types = CrossSectionContourTypes(FVisualization.DisplayManager().DisplayType());
  const TDisplayManager& display = FVisualization.DisplayManager();
  // Must precede the force calculation, because the flow sampler reads the values stored at the
  // section points.
  FCrossSection.CalculateValuesForCrossSectionSoilElemList(types, display.UseSmoothing(),
                                                           display.StateParameterIndex());
  CalculateEquivalentForces(forces);
}

void TCrossSectionHelper::CalculateEquivalentForces(TEquivalentForcesRec& forces) {
  // Cleared first, so a main type that is neither a stress nor a flow type ends with no resultant
  // instead of the one from an earlier call.
  forces.Present = false;
  const TContourType main = MainContourType();
  if (IsCrossSectionStressForceType(main))
    CalculateStressEquivalentForces(forces);
  else if (m::IsFlowOrFluxContourType(main))
    CalculateFlowEquivalentForces(forces);
}

// Returns a function giving the flow through the section at one point, as the dot product of the
// flow vector with the section normal. For ctQy with value 2 and normal (0.6, 0.8, 0) it yields 2
// * 0.8 = 1.6. A total uses the three stored components instead. For an unlisted type the axis
// stays -1, the vector stays zero and so does the integral.
results::TFunctionSampler TCrossSectionHelper::GetFlowFunctionSampler() const {
  const TContourType c = MainContourType();
  const TVrkPointRec normal = FCrossSection.Normal();
  int axis = -1;  // 0..2 a component, 3 the total
  switch (c) {
    case m::ctTemperature:
    case m::ctQx:
    case m::ctQtx:
    case m::ctQEPPx:
    case m::ctVapourFluxX:
    case m::ctHydraulicGradientx: axis = 0; break;
    case m::ctQy:
    case m::ctQty:
    case m::ctQEPPy:
    case m::ctVapourFluxY:
    case m::ctHydraulicGradienty: axis = 1; break;
    case m::ctQz:
    case m::ctQtz:
    case m::ctQEPPz:
    case m::ctVapourFluxZ:
    case m::ctHydraulicGradientz: axis = 2; break;
    case m::ctFlowField:
    case m::ctQtTot:
    case m::ctQEPP:
    case m::ctVapourFluxTot:
    case m::ctHydraulicGradientTot: axis = 3; break;
    default: break;
  }
  // Axis and normal are captured by value, so the returned function does not refer back to this
  // helper or to local variables.
  return [axis, normal](const results::TCrossSectionSoilElemPoint& point) {
    TVrkPointRec q{};
    if (axis == 3) {
      q = {point.GetValue(csvX), point.GetValue(csvY), point.GetValue(csvZ)};
    } else if (axis >= 0) {
      const double v = point.GetValue(csvScalar);
      q = {axis == 0 ? v : 0, axis == 1 ? v : 0, axis == 2 ? v : 0};
    }
    return TVrkPointRec::Dot(q, normal);
  };
}

// Drops a resultant whose point of action lies outside the bounds of the geometry, which can
// happen when positive and negative values nearly cancel and the arm becomes very long. Force and
// Moment are left as computed.
void TCrossSectionHelper::DropOutsideGeometry(TEquivalentForcesRec& forces) const {
  if (forces.Present && !FCrossSection.DataModel().GeometryBounds().Contains(forces.ArmPos)) forces.Present = false;
}

// True for a pure scalar report whose first scalar has at least one component, so a single
// component such as ctUx qualifies as well as a total. A report that already has a vector is
// refused.
bool TCrossSectionHelper::CanShowAsVector(const reports::TReportInformation* report) const {
  if (report == nullptr || report->HasVector() || !report->HasScalar()) return false;
  const std::array<TContourType, 3> components =
      CrossSectionVectorComponents(const_cast<reports::TReportInformation&>(*report).GetScalarContour(0));
  return components[0] != m::ctNone || components[1] != m::ctNone || components[2] != m::ctNone;
}

// ---- legend range ----

void TCrossSectionHelper::CalcMinMax() {
  // The result data must be ready before any of the range methods below reads values.
  FVisualization.PrepareResultData();
  using namespace plot;
  switch (FVisualization.DisplayManager().PlotType()) {
    // These plot types have no value range to compute, but listeners are still told so that they
    // can refresh.
    case ptNone:
    case ptPlasticPoints: FVisualization.DisplayManager().OnMinMaxChanged().Notify()(); break;
    case ptNodeArrows:
    case ptContourLines:
    case ptColorContourLines:
    case ptShadings:
    case ptGradient:
    case ptGradientWithLines:
    case ptDeformationsPlane:
    case ptDistributionPlane:
    case ptDeformation:
    case ptDistribution:
    case ptDistributionOpen:
    case ptStressPointArrows:
    case ptDistributionColor: CalcMinMaxScalarValues(); break;
    case ptPrincipalDirectionsNoColour:
    case ptGridPrincipalBoxes:
    case ptPrincipalDirections:
    case ptGridPrincipalBoxesNoColour: CalcMinMaxPrincipalValues(); break;
    case ptStressPointColoring: CalcMinMaxStressPointValues(); break;
    case ptDistributionEnvelope:
    case ptDistributionEnvelopeOpen: CalcMinMaxEnvelopeValues(); break;
    default: break;
  }
}

// Takes the legend range from the scalar at the visible section points and remembers where both
// extremes lie. The start values are reversed on purpose: if no finite value turns up, 1e100 and
// -1e100 are passed on, a minimum above the maximum.
void TCrossSectionHelper::CalcMinMaxScalarValues() {
  double minValue = 1e100;
  double maxValue = -1e100;
  model::TDataPoint minPoint;
  model::TDataPoint maxPoint;
  for (const auto& element : FCrossSection.CrossSectionSoilElemList()) {
    if (element->SoilElem() == nullptr || !IsShown(*element->SoilElem())) continue;
    for (int i = 0; i < element->NrVisiblePoints(); ++i) {
      const results::TCrossSectionSoilElemPoint& point = element->GetPoint(i);
      const double value = point.GetValue(csvScalar);
      if (!IsFiniteValue(value)) continue;
      if (value < minValue) {
        minValue = value;
        minPoint.SetPoint(point.Coord());
      }
      // A separate test, not an else branch: the first finite value has to become both minimum and
      // maximum. With the values 3, NaN, -2 the range ends as -2 to 3. On equal values the point
      // met first is kept.
      if (value > maxValue) {
        maxValue = value;
        maxPoint.SetPoint(point.Coord());
      }
    }
  }
  TDisplayManager& display = FVisualization.DisplayManager();
  // The -1 arguments stand where the principal value range passes point and element numbers; here
  // the extremes are known by position only.
  display.SetMinMaxValues(minValue, maxValue, -1, -1, -1, -1, TMeshPointType::mptNode, TMeshPointType::mptNode);
  // The scan line needs both extreme points, and these are set only once a finite value was found,
  // hence the check on the range first.
  if (display.LegendData().HasValidRange(false))
    FVisualization.FillScanline(minPoint, maxPoint, FCrossSection.Normal());
}

// Both envelope values of a point compete for both ends of the range, so a section whose envelopes
// are all positive, such as 4 and 7, gives 4 to 7.
void TCrossSectionHelper::CalcMinMaxEnvelopeValues() {
  double minValue = 1e100;
  double maxValue = -1e100;
  for (const auto& element : FCrossSection.CrossSectionSoilElemList()) {
    if (element->SoilElem() == nullptr || !IsShown(*element->SoilElem())) continue;
    for (int i = 0; i < element->NrVisiblePoints(); ++i) {
      const results::TCrossSectionSoilElemPoint& point = element->GetPoint(i);
      for (int slot : {csvMinEnvelope, csvMaxEnvelope}) {
        const double value = point.GetValue(slot);
        if (!IsFiniteValue(value)) continue;
        if (value < minValue) minValue = value;
        if (value > maxValue) maxValue = value;
      }
    }
  }
  FVisualization.DisplayManager().SetMinMaxValues(minValue, maxValue, -1, -1, -1, -1, TMeshPointType::mptNode,
                                                  TMeshPointType::mptNode);
}

const model::TStressPoint* TCrossSectionHelper::StressPointOf(const model::TSoilElem& soilElem, int index) const {
  return soilElem.GetStressPoint(index);
}

// Works on the stress points of the cut elements rather than on the section points, so the range
// covers the whole element, including stress points away from the cut. The element number is
// stored together with the point number for each extreme.
void TCrossSectionHelper::CalcMinMaxPrincipalValues() {
  double minValue = 1e100;
  double maxValue = -1e100;
  std::int32_t minPoint = -1, maxPoint = -1, minElement = -1, maxElement = -1;
  const TContourType main = MainContourType();
  const std::int32_t parameter = FVisualization.DisplayManager().StateParameterIndex();
  for (const auto& element : FCrossSection.CrossSectionSoilElemList()) {
    model::TSoilElem* soilElem = element->SoilElem();
    if (soilElem == nullptr || !IsShown(*soilElem)) continue;
    for (int i = 0; i < soilElem->NrStressPoints(); ++i) {
      const model::TStressPoint* stressPoint = StressPointOf(*soilElem, i);
      if (stressPoint == nullptr) continue;
      const TVrkPointRec values =
          FVisualization.DataModel().GetSoilStressPointContourTypeVector(main, *soilElem, *stressPoint, parameter);
      for (double value : {values.X, values.Y, values.Z}) {
        // Ends the loop over this stress point's three values, not the search: {5, NaN, 9}
        // contributes 5 and the next stress point follows.
        if (!IsFiniteValue(value)) break;
        if (value < minValue) {
          minValue = value;
          minPoint = stressPoint->ID();
          minElement = soilElem->GlobalID().AsOneBasedIndex();
        }
        if (value > maxValue) {
          maxValue = value;
          maxPoint = stressPoint->ID();
          maxElement = soilElem->GlobalID().AsOneBasedIndex();
        }
      }
    }
  }
  FVisualization.DisplayManager().SetMinMaxValues(minValue, maxValue, minPoint, maxPoint, minElement, maxElement,
                                                  TMeshPointType::mptNode, TMeshPointType::mptNode);
}

// The minimum, maximum and point numbers are passed on as running totals that the visualization
// updates for each stress point, so they must be initialized once, before the element loop.
void TCrossSectionHelper::CalcMinMaxStressPointValues() {
  double minValue = 1e100;
  double maxValue = -1e100;
  std::int32_t minPoint = -1, maxPoint = -1;
  for (const auto& element : FCrossSection.CrossSectionSoilElemList()) {
    model::TSoilElem* soilElem = element->SoilElem();
    if (soilElem == nullptr || !IsShown(*soilElem)) continue;
    for (int i = 0; i < soilElem->NrStressPoints(); ++i)
      if (const model::TStressPoint* stressPoint = StressPointOf(*soilElem, i))
        FVisualization.DetermineMinMaxStressPointValues(*soilElem, *stressPoint, minValue, maxValue, minPoint,
                                                        maxPoint);
  }
  FVisualization.DisplayManager().SetMinMaxValues(minValue, maxValue, minPoint, maxPoint, -1, -1,
                                                  TMeshPointType::mptNode, TMeshPointType::mptNode);
}

// Keeps the result parallel to the section's element list: entry i belongs to element i. An
// element without soil therefore gets a null entry instead of being skipped, and users have to
// test for it. The vector owns the sides, and earlier ones are destroyed by the clear.
void TCrossSectionHelper::FillDummyElementSide(std::vector<std::unique_ptr<model::T3DElemSide>>& sides) const {
  sides.clear();
  for (const auto& element : FCrossSection.CrossSectionSoilElemList())
    sides.push_back(element->SoilElem() != nullptr
                        ? model::T3DElemSide::CreateDummySoilSide(*element->SoilElem(), model::esSoil_Tr_Front)
                        : nullptr);
}

// ---- shared drawing ----

void TCrossSectionHelper::DrawPlasticPoints() {
  // One colour serves all points, so the result filter is not consulted here, only IsDrawnSoil.
  const plot::TColorValue color = FVisualization.ProjectManager().ColorManager().GetColor(clStressPoint3D);
  for (const auto& element : FCrossSection.CrossSectionSoilElemList()) {
    model::TSoilElem* soilElem = element->SoilElem();
    if (soilElem == nullptr || !IsDrawnSoil(*soilElem)) continue;
    for (int i = 0; i < soilElem->NrStressPoints(); ++i)
      if (const model::TStressPoint* stressPoint = StressPointOf(*soilElem, i))
        FVisualization.DrawStressPoint(*soilElem, *stressPoint, color);
  }
}

// Draws the edges of the complete cut elements, not the outline of the cut. Each element adds its
// own edges, so an edge shared by two listed elements is added twice.
void TCrossSectionHelper::DrawSoilBoundaries() {
  const reports::TFlagManager* flags = FVisualization.DisplayManager().FlagManager();
  if (flags == nullptr || !flags->IsGeometryFlagSet(14) || FVisualization.PlotData() == nullptr) return;
  for (const auto& element : FCrossSection.CrossSectionSoilElemList()) {
    model::TSoilElem* soilElem = element->SoilElem();
    if (soilElem == nullptr || !IsDrawnSoil(*soilElem)) continue;
    const model::TShapeData& shape = soilElem->ShapeData();
    for (int e = 0; e < shape.NrEdges(); ++e) {
      // The edge holds indices into the element's own node list, not global node numbers.
      const model::TEdge edge = shape.GetEdges(e);
      const TVrkPointRec a = FVisualization.GetSoilNodePosition(
          soilElem, *soilElem->Nodes()[static_cast<std::size_t>(edge.NodeIndex1)], false);
      const TVrkPointRec b = FVisualization.GetSoilNodePosition(
          soilElem, *soilElem->Nodes()[static_cast<std::size_t>(edge.NodeIndex2)], false);
      FVisualization.PlotData()->AddLine(a, b, 0, plot::TPenStyle::psSolid, 0, plot::layerStructures);
    }
  }
}

// Places the directions at the visible section points instead of the stress points, and leaves
// filtered elements out altogether.
void TCrossSectionHelper::DrawCrossSectionDirections() {
  for (const auto& element : FCrossSection.CrossSectionSoilElemList()) {
    model::TSoilElem* soilElem = element->SoilElem();
    if (soilElem == nullptr || !IsShown(*soilElem)) continue;
    for (int i = 0; i < element->NrVisiblePoints(); ++i)
      FVisualization.DrawStressPointDirectionAt(element->GetPoint(i).Coord(), *soilElem);
  }
}

// Draws the stress points of the cut elements coloured by the legend. Elements hidden by the
// result filter are not left out but appear in the neutral stress point colour, so the mesh stays
// recognizable where results are filtered.
void TCrossSectionHelper::DrawSoilStressPointColoring() {
  plot::TPlotData* plotData = FVisualization.PlotData();
  if (plotData == nullptr) return;
  TDisplayManager& display = FVisualization.DisplayManager();
  const plot::TColorValue slotColor = FVisualization.ProjectManager().ColorManager().GetColor(clStressPoint3D);
  const TContourType main = MainContourType();
  const reports::TFlagManager* flags = display.FlagManager();
  const bool numbers = flags != nullptr && flags->IsGeometryFlagSet(19);
  const IEntityVisibility* visibility = FVisualization.VisibilityManager();
  for (const auto& element : FCrossSection.CrossSectionSoilElemList()) {
    model::TSoilElem* soilElem = element->SoilElem();
    if (soilElem == nullptr || !IsDrawnSoil(*soilElem)) continue;
    const bool filtered = FVisualization.ResultFilter().IsHidden(*soilElem);
    for (int i = 0; i < soilElem->NrStressPoints(); ++i) {
      const model::TStressPoint* stressPoint = StressPointOf(*soilElem, i);
      // Without a visibility manager every stress point counts as visible.
      if (stressPoint == nullptr || (visibility != nullptr && !visibility->IsVisible(*stressPoint))) continue;
      const double value = FVisualization.DataModel().GetSoilStressPointContourTypeData(main, *soilElem, *stressPoint,
                                                                                        display.StateParameterIndex());
      const plot::TColorValue color = filtered ? slotColor : display.LegendData().GetValueColor(value, slotColor);
      plotData->AddStressPoint(FVisualization.GetStressPointPosition(soilElem, *stressPoint),
                               plot::TSymbolReference{nullptr, stressPoint, nullptr, stressPoint->ID()}, 0.8, color,
                               true, numbers);
    }
  }
}

// Marks the resultant with an arrow along the section normal at its point of action. Flow types
// are turned away because their calculation can set Present but never sets ArmPos.
void TCrossSectionHelper::DrawEquivalentForcesArrow(const TEquivalentForcesRec& forces, bool bothSides) {
  plot::TPlotData* plotData = FVisualization.PlotData();
  const TContourType main = MainContourType();
  if (!forces.Present || plotData == nullptr || m::IsFlowOrFluxContourType(main)) return;
  const plot::TColorValue color = m::IsGroundwaterContourType(main) ? 0x800000 : 0x800080;
  const TDisplayManager& display = FVisualization.DisplayManager();
  // Picks the displayed extreme of larger magnitude with its sign kept: a range of -50 to 20 gives
  // -50. On a tie such as -30 to 30 the minimum is taken. The arrow length thus follows the scale
  // of the plot, not the size of the force.
  const double extreme = std::fabs(display.MaxDisplayedValue()) > std::fabs(display.MinDisplayedValue())
                             ? display.MaxDisplayedValue()
                             : display.MinDisplayedValue();
  const double s = display.ScaleValue(extreme);
  const TVrkPointRec& normal = FCrossSection.Normal();
  const TVrkPointRec& p = forces.ArmPos;
  plotData->AddArrow(p + (2 * s) * normal, p, color, 2.0, plot::layerStructures);
  // The mirrored arrow meets the first one at the same point from the other side of the section.
  if (bothSides) plotData->AddArrow(p - (2 * s) * normal, p, color, 2.0, plot::layerStructures);
}

// ---- picking and legend ----

void TCrossSectionHelper::ProcessHitData(THitData& hitData) const {
  // Other component types and hits without a soil element are left untouched. For accepted hits
  // the local coordinates are filled from the location, which GetHitDataContourTypeValue needs for
  // its shape functions.
  if (hitData.ComponentType < 3 || hitData.ComponentType > 12 || hitData.SoilElem == nullptr) return;
  auto* soilElem = const_cast<model::TSoilElem*>(hitData.SoilElem);
  soilElem->GetPointFactors(hitData.Location, hitData.Xi, hitData.Eta, hitData.Zeta, false, false);
  hitData.Normal = FCrossSection.Normal();
}

// Evaluates the type anew at the hit's local coordinates instead of interpolating between section
// points, so it also works for a type that is not on display. NaN means the hit is not on a
// section element.
double TCrossSectionHelper::GetHitDataContourTypeValue(TContourType contourType, std::int32_t stateParameterIndex,
                                                       const THitData& hitData) const {
  if (hitData.ComponentType < 3 || hitData.ComponentType > 12 || hitData.SoilElem == nullptr)
    return std::numeric_limits<double>::quiet_NaN();
  auto& soilElem = const_cast<model::TSoilElem&>(*hitData.SoilElem);
  std::unique_ptr<results::TCrossSectionEvaluator> evaluator =
      FCrossSection.CreateCrossSectionEvaluator(soilElem, true);
  const model::TShapeArray shape = soilElem.GetShapeArray(hitData.Xi, hitData.Eta, hitData.Zeta);
  return evaluator->CalculateCrossSectionPointValue(contourType, shape, stateParameterIndex);
}

// Appends to the vector without clearing it, and passes values on unfiltered, so NaN entries can
// occur. A report without a scalar, or one with plastic points, adds nothing.
void TCrossSectionHelper::GetValues(std::vector<double>& values) const {
  const reports::TReportInformation* report = FVisualization.DisplayManager().DisplayType();
  if (report == nullptr || !report->HasScalar() || report->HasPlasticPoints()) return;
  for (const auto& element : FCrossSection.CrossSectionSoilElemList()) {
    if (element->SoilElem() == nullptr || !IsShown(*element->SoilElem())) continue;
    for (int i = 0; i < element->NrVisiblePoints(); ++i) values.push_back(element->GetPoint(i).GetValue(csvScalar));
  }
}

// ---- the kinds ----

void TCrossSectionHelper3DPlane::CalculateStressEquivalentForces(TEquivalentForcesRec& forces) {
  // Uses two perpendicular axes in the plane, u pointing from P2 to P1 and v across it, and takes
  // a moment along each with P1 as origin. Moment divided by force gives the offset: force 10 with
  // moments 20 and -5 puts the arm at P1 + 2u - 0.5v.
  const TVrkPointRec p1 = FCrossSection.P1();
  const TVrkPointRec u = (p1 - FCrossSection.P2()).Normalized();
  const TVrkPointRec v = TVrkPointRec::Cross(u, FCrossSection.Normal()).Normalized();
  forces.Force = FCrossSection.IntegratePlaneValuesForce(ScalarOf);
  const double m1 = FCrossSection.IntegratePlaneValuesMoment(p1, u, ScalarOf);
  const double m2 = FCrossSection.IntegratePlaneValuesMoment(p1, v, ScalarOf);
  // The threshold also guards the divisions below against a force that is zero or nearly so.
  forces.Present = std::fabs(forces.Force) > 1e-10;
  if (forces.Present) forces.ArmPos = p1 + (m1 / forces.Force) * u + (m2 / forces.Force) * v;
  DropOutsideGeometry(forces);
}

// Sets no point of action, so ArmPos must not be used for a flow result.
void TCrossSectionHelper3DPlane::CalculateFlowEquivalentForces(TEquivalentForcesRec& forces) {
  forces.Force = FCrossSection.IntegratePlaneValuesForce(GetFlowFunctionSampler());
  forces.Present = std::fabs(forces.Force) > 1e-10;
}

// The line needs one moment only, which is also kept in the record. The arm is measured from P1
// towards P2: force 4 and moment 6 put it 1.5 along the line.
void TCrossSectionHelperLine::CalculateStressEquivalentForces(TEquivalentForcesRec& forces) {
  const TVrkPointRec p1 = FCrossSection.P1();
  forces.Force = FCrossSection.IntegrateLineValuesForce(ScalarOf);
  forces.Moment = FCrossSection.IntegrateLineValuesMoment(p1, ScalarOf);
  forces.Present = std::fabs(forces.Force) > 1e-10;
  if (forces.Present) {
    const TVrkPointRec d = (FCrossSection.P2() - p1).Normalized();
    forces.ArmPos = p1 + (forces.Moment / forces.Force) * d;
    // Keeps the arm in the z = 0 plane for a planar model, and has to happen before the bounds
    // test that follows.
    if (FPlanar) forces.ArmPos.Z = 0;
  }
  DropOutsideGeometry(forces);
}

// Leaves Moment and ArmPos as they were; only the force and Present are meaningful for flow.
void TCrossSectionHelperLine::CalculateFlowEquivalentForces(TEquivalentForcesRec& forces) {
  forces.Force = FCrossSection.IntegrateLineValuesForce(GetFlowFunctionSampler());
  forces.Present = std::fabs(forces.Force) > 1e-10;
}

}  // namespace vrk::visualization
