// The symbols of TVisualizationModel3D inside the volume: arrows at nodes
// and stress points, coloured and labelled nodes and stress points, and the
// regular result grid with its arrows, glyphs and gradient boxes.

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "model/mesh/node.h"
#include "model/mesh/shape_functions.h"
#include "model/mesh/stress_point.h"
#include "runtime/number_format.h"
#include "visualization/visualization_model_3d.h"

namespace vrk::visualization {

namespace detail3d {

// The kPointsSlot numbers are handed to SlotColor and the kPointsFlag number to IsGeometryFlagSet,
// so the two kinds are not interchangeable.
constexpr int kPointsSlotNodes = 52;
constexpr int kPointsSlotStressPoint3D = 58;
constexpr int kPointsSlotDisplacementDirections = 84;
constexpr int kPointsSlotDirectionsWater = 104;
constexpr int kPointsFlagStressPointNumbers = 19;
constexpr double kPointsArrowWidth = 2.0;
constexpr plot::TColorValue kPointsWhite = 0xFFFFFF;

// Stores the address of the node, not a copy, so the argument must be an object that outlives the
// reference, such as a node of the mesh, and never a temporary. StressPointSymbolReference has the
// same rule.
plot::TSymbolReference NodeSymbolReference(const model::TNode& node) {
  plot::TSymbolReference reference;
  reference.Node = &node;
  reference.ID = node.ID();
  return reference;
}

plot::TSymbolReference StressPointSymbolReference(const model::TStressPoint& stressPoint) {
  plot::TSymbolReference reference;
  reference.StressPoint = &stressPoint;
  reference.ID = stressPoint.ID();
  return reference;
}

// Displacements, velocities and accelerations: a glyph along the vector.
bool IsDisplacementGlyphContourType(model::TContourType contourType) {
  // Works on the numeric positions of the enumerators, both ends included: 23 qualifies, 24 does
  // not. Inserting or removing an enumerator of TContourType ahead of these ranges shifts them
  // silently, so they must be adjusted together with the enumeration.
  const int ordinal = static_cast<int>(contourType);
  return (ordinal >= 4 && ordinal <= 23) || (ordinal >= 248 && ordinal <= 251) || (ordinal >= 433 && ordinal <= 436);
}

}  // namespace detail3d

// Expects a vector that is already scaled for display, because the limit, one percent of the
// largest displayed value, goes through ScaleValue before the comparison. Handing in an unscaled
// vector would compare two different units. The comparison is strict, so with a limit of zero a
// zero vector still fails.
bool TVisualizationModel3D::PassesThreshold(const geometry::TVrkPointRec& vector) const {
  const TDisplayManager& display = DisplayManager();
  return vector.GetVectorLength() > display.ScaleValue(0.01 * display.MaxDisplayedValue());
}

// Callers subtract the plain node position from this result to get the scaled displacement.
// Outside the deformation scale group the plain position itself comes back, so that difference is
// zero and no arrow or glyph follows from it under a limit of zero or more.
geometry::TVrkPointRec TVisualizationModel3D::GetDisplacedNodePosition(const model::TNode& node) {
  const geometry::TVrkPointRec position = DeformationHelper().GetNodePosition(node, false, nullptr, nullptr);
  const TDisplayManager& display = DisplayManager();
  if (display.GetScaleGroup() != model::sgDeformation) return position;
  return position + display.ScaleVector(FResults.GetSoilNodeContourTypeVector(MainContourType(), node));
}

// ---- arrows at nodes and stress points ----

void TVisualizationModel3D::DrawNodeArrows() {
  // Works in two passes: the first marks the nodes of the shown elements, the second draws. A node
  // shared by several elements thus gets a single arrow, and the arrows are added in order of ID.
  const model::TNodeList& nodes = DataModel().Nodes();
  // Node IDs start at 1 and are used directly as index, hence one slot more than there are nodes;
  // slot 0 stays unused.
  std::vector<bool> marked(static_cast<std::size_t>(nodes.Count()) + 1, false);
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsShown(*soilElem)) continue;
    // The range test on the ID protects the index into the table.
    for (const model::TNode* node : soilElem->Nodes())
      if (node->ID() > 0 && node->ID() <= nodes.Count()) marked[static_cast<std::size_t>(node->ID())] = true;
  }
  for (std::int32_t id = 1; id <= nodes.Count(); ++id) {
    if (!marked[static_cast<std::size_t>(id)]) continue;
    const model::TNode* node = DataModel().Nodes().Get(id);
    // Nodes a node filter of the view took away get no arrow.
    if (node == nullptr || (VisibilityManager() != nullptr && !VisibilityManager()->PassesFilter(*node))) continue;
    const geometry::TVrkPointRec p1 = DeformationHelper().GetNodePosition(*node, false, nullptr, nullptr);
    const geometry::TVrkPointRec p2 = GetDisplacedNodePosition(*node);
    // The difference of the two positions is the displacement as drawn, already scaled, which is
    // the form PassesThreshold expects.
    if (PassesThreshold(p2 - p1))
      PlotData()->AddArrow(p1, p2, SlotColor(detail3d::kPointsSlotDisplacementDirections), detail3d::kPointsArrowWidth,
                           plot::layerMain);
  }
}

void TVisualizationModel3D::DrawStressPointArrows() {
  const TDisplayManager& display = DisplayManager();
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    // Unlike DrawNodeArrows, this also drops elements whose result is filtered, since the vector
    // is read from the element's own stress points.
    if (soilElem == nullptr || !IsShown(*soilElem) || IsResultFiltered(*soilElem)) continue;
    for (int i = 0; i < soilElem->NrStressPoints(); ++i) {
      const model::TStressPoint* stressPoint = soilElem->GetStressPoint(i);
      if (stressPoint == nullptr ||
          (VisibilityManager() != nullptr && !VisibilityManager()->PassesFilter(*stressPoint)))
        continue;
      const geometry::TVrkPointRec p1 = GetSoilStressPointPosition(soilElem, *stressPoint);
      // Scaled here once; the same scaled vector then serves both the threshold test and the
      // arrow's end point.
      const geometry::TVrkPointRec vector = display.ScaleVector(FResults.GetSoilStressPointContourTypeVector(
          MainContourType(), *soilElem, *stressPoint, display.StateParameterIndex(), 0));
      if (PassesThreshold(vector))
        PlotData()->AddArrow(p1, p1 + vector, SlotColor(detail3d::kPointsSlotDirectionsWater),
                             detail3d::kPointsArrowWidth, plot::layerGeo);
    }
  }
}

// ---- coloured and labelled points ----

void TVisualizationModel3D::DrawStressPointColoring() {
  // Elements with a filtered result are skipped entirely here, whereas DrawStressPointLabels keeps
  // their symbols and only leaves out the text.
  const TDisplayManager& display = DisplayManager();
  const plot::TLegendData& legend = display.LegendData();
  // Read once before the loops, so all points of one drawing agree on whether they carry numbers.
  const bool numbers = IsGeometryFlagSet(detail3d::kPointsFlagStressPointNumbers);
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsShown(*soilElem) || IsResultFiltered(*soilElem)) continue;
    for (int i = 0; i < soilElem->NrStressPoints(); ++i) {
      const model::TStressPoint* stressPoint = soilElem->GetStressPoint(i);
      if (stressPoint == nullptr ||
          (VisibilityManager() != nullptr && !VisibilityManager()->PassesFilter(*stressPoint)))
        continue;
      const double value = FResults.GetSoilStressPointContourTypeData(MainContourType(), *soilElem, *stressPoint,
                                                                      display.StateParameterIndex(), 0);
      PlotData()->AddStressPoint(
          GetSoilStressPointPosition(soilElem, *stressPoint), detail3d::StressPointSymbolReference(*stressPoint), 0.8,
          legend.GetValueColor(value, SlotColor(detail3d::kPointsSlotStressPoint3D)), true, numbers);
    }
  }
}

void TVisualizationModel3D::DrawStressPointLabels() {
  const TDisplayManager& display = DisplayManager();
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsShown(*soilElem)) continue;
    // Remembered instead of skipping the element: its stress points still get their symbol, but
    // the value is neither fetched nor written.
    const bool filtered = IsResultFiltered(*soilElem);
    for (int i = 0; i < soilElem->NrStressPoints(); ++i) {
      const model::TStressPoint* stressPoint = soilElem->GetStressPoint(i);
      // Shown, and passing the view's stress-point filters.
      if (stressPoint == nullptr ||
          (VisibilityManager() != nullptr &&
           (!VisibilityManager()->IsVisible(*stressPoint) || !VisibilityManager()->PassesFilter(*stressPoint))))
        continue;
      plot::TPlotRecSymbol* symbol = PlotData()->AddStressPoint(
          GetSoilStressPointPosition(soilElem, *stressPoint), detail3d::StressPointSymbolReference(*stressPoint), 0.8,
          SlotColor(detail3d::kPointsSlotStressPoint3D), true, false);
      // Text and script are set on the symbol that AddStressPoint returned, so a null result has
      // to be passed over before they are touched.
      if (filtered || symbol == nullptr) continue;
      symbol->SetText(true);
      symbol->SetScript(runtime::FormatEngineeringNumber(
          FResults.GetSoilStressPointContourTypeData(MainContourType(), *soilElem, *stressPoint,
                                                     display.StateParameterIndex(), 0),
          4));
    }
  }
}

// Walks the elements rather than the node list, because NodeValue needs an element to read the
// node from. The first shown element that reaches a node supplies its value; later elements stop
// at the marked test.
void TVisualizationModel3D::DrawNodeLabels() {
  const model::TNodeList& nodes = DataModel().Nodes();
  std::vector<bool> marked(static_cast<std::size_t>(nodes.Count()) + 1, false);
  const geometry::TVrkPoint labelNormal(0, 1, 0);
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || !IsShown(*soilElem)) continue;
    const bool filtered = IsResultFiltered(*soilElem);
    for (const model::TNode* node : soilElem->Nodes()) {
      // Guards both accesses to the table. A node with an ID outside 1 to Count cannot be marked,
      // so it gets a symbol from each shown element it belongs to.
      const bool known = node->ID() > 0 && node->ID() <= nodes.Count();
      if (known && marked[static_cast<std::size_t>(node->ID())]) continue;
      // Nodes a node filter of the view took away get no label.
      if (VisibilityManager() != nullptr && !VisibilityManager()->PassesFilter(*node)) continue;
      const double value = NodeValue(*soilElem, *node, true);
      plot::TPlotRecSymbol* symbol = PlotData()->AddNode(
          DeformationHelper().GetNodePosition(*node, false, nullptr, nullptr), detail3d::NodeSymbolReference(*node),
          1.0, SlotColor(detail3d::kPointsSlotNodes), true, false, &labelNormal);
      if (!filtered && symbol != nullptr) {
        symbol->SetText(true);
        symbol->SetScript(runtime::FormatEngineeringNumber(value, 4));
      }
      // Marked only after the symbol was added, so a node rejected by the filter stays unmarked
      // and is simply rejected again at the next element.
      if (known) marked[static_cast<std::size_t>(node->ID())] = true;
    }
  }
}

// ---- the result grid ----

void TVisualizationModel3D::EnsureResultGridStep() {
  const geometry::TVrkPointRec& step = DisplayManager().ResultGridStep();
  // A step that was already set is kept; only one of practically zero length is replaced. The test
  // looks at the length of the whole vector, so a step with a single zero component passes here
  // and is caught by the point count in WalkResultGrid.
  if (step.GetVectorLength() > 1e-10) return;
  const geometry::TBox& bounds = DataModel().GeometryBounds();
  // The longest side of the bounds divided by 30, used for all three axes so that the cells are
  // cubes. A model of 30 by 15 by 6 gets a step of 1, which gives 31 by 16 by 7 grid points when
  // the bounds start at the grid's offset.
  const double size = std::max({bounds.Max().X() - bounds.Min().X(), bounds.Max().Y() - bounds.Min().Y(),
                                bounds.Max().Z() - bounds.Min().Z()}) /
                      30;
  DisplayManager().SetResultGridStep({size, size, size});
}

// The common walk behind all grid drawings: it calls "step" for each grid point that lies in an
// active, visible element, together with that element. The exception for a grid that is too fine
// leaves before the first call, so nothing is drawn in that case.
void TVisualizationModel3D::WalkResultGrid(
    const std::function<void(const geometry::TVrkPointRec&, const model::TSoilElem&)>& step) {
  // Must come before the spacing is read, because the divisions below need a step that is not
  // zero.
  EnsureResultGridStep();
  const geometry::TVrkPointRec& spacing = DisplayManager().ResultGridStep();
  const geometry::TVrkPointRec& offset = DisplayManager().ResultGridOffSet();
  const geometry::TBox& bounds = DataModel().GeometryBounds();
  if (bounds.IsEmpty()) return;
  // Indices of the grid planes counted from the offset. Truncation goes towards zero, so no plane
  // inside the bounds is lost, though one just outside may be added: with step 1 and offset 0,
  // bounds from 2.5 to 4.5 give 2 to 4, and the points at 2 find no element. Bounds from -2.5 to
  // 2.5 give -2 to 2.
  const double low[3] = {std::trunc((bounds.Min().X() - offset.X) / spacing.X),
                         std::trunc((bounds.Min().Y() - offset.Y) / spacing.Y),
                         std::trunc((bounds.Min().Z() - offset.Z) / spacing.Z)};
  const double high[3] = {std::trunc((bounds.Max().X() - offset.X) / spacing.X),
                          std::trunc((bounds.Max().Y() - offset.Y) / spacing.Y),
                          std::trunc((bounds.Max().Z() - offset.Z) / spacing.Z)};
  // Checked before the walk, so that a step far too small for the model
  // costs a message instead of billions of element searches.
  double count = 1;
  // The loops below cast the limits to 32-bit integers, and casting a double outside that range is
  // undefined behaviour, so the size of each index is tested as well as the product.
  bool inRange = true;
  constexpr double kIndexLimit = 2147483647.0;
  for (int a = 0; a < 3; ++a) {
    // Both ends are walked, hence the plus one: 0 to 30 makes 31 points. The product is kept as a
    // double so that huge counts cannot overflow an integer.
    count *= std::abs(high[a] - low[a]) + 1;
    inRange = inRange && std::abs(low[a]) <= kIndexLimit && std::abs(high[a]) <= kIndexLimit;
  }
  // A zero step component turns up here as an infinity or NaN from the division. An infinity fails
  // the index limit, and so does a NaN, because comparisons with NaN are false; both end in the
  // message instead of in the loops.
  if (!std::isfinite(count) || count > kMaxResultGridPoints || !inRange) {
    std::ostringstream message;
    message << "The result grid step (" << spacing.X << ", " << spacing.Y << ", " << spacing.Z << ") gives " << count
            << " grid points; at most " << kMaxResultGridPoints << " are drawn. Choose a larger step.";
    throw runtime::ERangeError(message.str());
  }
  for (auto i = static_cast<std::int32_t>(low[0]); i <= static_cast<std::int32_t>(high[0]); ++i)
    for (auto j = static_cast<std::int32_t>(low[1]); j <= static_cast<std::int32_t>(high[1]); ++j)
      for (auto k = static_cast<std::int32_t>(low[2]); k <= static_cast<std::int32_t>(high[2]); ++k) {
        // Computed from the index each time rather than by adding the step repeatedly, so rounding
        // errors do not build up along the grid.
        const geometry::TVrkPointRec p{offset.X + i * spacing.X, offset.Y + j * spacing.Y, offset.Z + k * spacing.Z};
        const model::TSoilElem* soilElem = FResults.FindSoilElementAt(p, {});
        // Grid points in holes or outside the mesh have no element and are skipped, as are those
        // in inactive or hidden elements.
        if (soilElem != nullptr && soilElem->IsActive() && IsElemVisible(*soilElem)) step(p, *soilElem);
      }
}

// Finds the local coordinates of the point, then sums the nodal values weighted by the shape
// functions there. With two nodes of weight 0.25 and 0.75 and values 10 and 20 the result is 17.5.
// When the point cannot be located it returns false and leaves "value" untouched, so callers must
// test the result first.
bool TVisualizationModel3D::InterpolateNodeValue(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem,
                                                 double& value) {
  double xi = 0, eta = 0, zeta = 0;
  // Point location only reads the element.
  if (!const_cast<model::TSoilElem&>(soilElem).GetPointFactors(p, xi, eta, zeta, false, false)) return false;
  const model::TShapeArray shape = soilElem.GetShapeArray(xi, eta, zeta);
  value = 0;
  const auto& nodes = soilElem.Nodes();
  // Bounded by the shorter of the two lists, so neither is read past its end if their lengths
  // differ.
  for (std::size_t i = 0; i < nodes.size() && i < shape.size(); ++i)
    value += shape[i] * NodeValue(soilElem, *nodes[i], true);
  return true;
}

// The same scheme as InterpolateNodeValue, applied to vectors. The nodal displacements come from
// GetDisplacedNodePosition and are therefore already scaled, so the result can be drawn and given
// to PassesThreshold directly; scaling it again would count the factor twice.
bool TVisualizationModel3D::InterpolateDisplacement(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem,
                                                    geometry::TVrkPointRec& vector) {
  double xi = 0, eta = 0, zeta = 0;
  if (!const_cast<model::TSoilElem&>(soilElem).GetPointFactors(p, xi, eta, zeta, false, false)) return false;
  const model::TShapeArray shape = soilElem.GetShapeArray(xi, eta, zeta);
  vector = {};
  const auto& nodes = soilElem.Nodes();
  for (std::size_t i = 0; i < nodes.size() && i < shape.size(); ++i) {
    const geometry::TVrkPointRec displacement =
        GetDisplacedNodePosition(*nodes[i]) - DeformationHelper().GetNodePosition(*nodes[i], false, nullptr, nullptr);
    vector = vector + shape[i] * displacement;
  }
  return true;
}

// Adds the six faces of an axis-aligned box centred on "p". FBoxPlotRecTris has to be set before
// the first call, as it is used without a test.
void TVisualizationModel3D::AddBox(const geometry::TVrkPointRec& p, const geometry::TVrkPointRec& halfSize,
                                   plot::TColorValue color) {
  // Picks a corner by the sign along each axis: with centre (1, 1, 1) and half size 0.25, the
  // signs (-1, 1, 1) give (0.75, 1.25, 1.25).
  auto corner = [&](int sx, int sy, int sz) {
    return geometry::TVrkPointRec{p.X + sx * halfSize.X, p.Y + sy * halfSize.Y, p.Z + sz * halfSize.Z};
  };
  // All six quads list their corners in the same sense: by the right-hand rule each normal points
  // into the box. A changed or added face has to keep that order, or it would be oriented opposite
  // to the others.
  FBoxPlotRecTris->AddQuad(corner(-1, -1, -1), corner(-1, 1, -1), corner(-1, 1, 1), corner(-1, -1, 1), color, nullptr);
  FBoxPlotRecTris->AddQuad(corner(1, -1, -1), corner(1, -1, 1), corner(1, 1, 1), corner(1, 1, -1), color, nullptr);
  FBoxPlotRecTris->AddQuad(corner(-1, -1, -1), corner(-1, -1, 1), corner(1, -1, 1), corner(1, -1, -1), color, nullptr);
  FBoxPlotRecTris->AddQuad(corner(-1, 1, -1), corner(1, 1, -1), corner(1, 1, 1), corner(-1, 1, 1), color, nullptr);
  FBoxPlotRecTris->AddQuad(corner(-1, -1, -1), corner(1, -1, -1), corner(1, 1, -1), corner(-1, 1, -1), color, nullptr);
  FBoxPlotRecTris->AddQuad(corner(-1, -1, 1), corner(-1, 1, 1), corner(1, 1, 1), corner(1, -1, 1), color, nullptr);
}

void TVisualizationModel3D::DrawGridArrows() {
  WalkResultGrid([this](const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem) {
    DrawDisplacementArrowAt(p, soilElem);
  });
}

void TVisualizationModel3D::DrawGridGradientBoxes() {
  WalkResultGrid([this](const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem) {
    const plot::TLegendData& legend = DisplayManager().LegendData();
    double value = 0;
    // The interpolation has to come first, since it fills the value that the range test reads.
    // Values outside the legend get no box at all.
    if (!InterpolateNodeValue(p, soilElem, value) || !legend.InRange(value)) return;
    // A quarter of the step as half size makes the box half a step wide, leaving an equal gap to
    // its neighbour: with step 1, the box at 1 ends at 1.25 and the next one starts at 1.75.
    AddBox(p, 0.25 * DisplayManager().ResultGridStep(), legend.GetValueColor(value, detail3d::kPointsWhite));
  });
}

void TVisualizationModel3D::DrawGridGradientGlyphs() {
  WalkResultGrid([this](const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem) {
    const TDisplayManager& display = DisplayManager();
    const plot::TLegendData& legend = display.LegendData();
    double value = 0;
    if (!InterpolateNodeValue(p, soilElem, value) || !legend.InRange(value)) return;
    // The size grows with the distance from one end of the displayed range, and the legend's
    // direction decides which end. For a range of 10 to 50 and a value of 20, the distance is 10
    // when Up holds and 30 otherwise, before scaling.
    const double size = legend.Up() ? display.ScaleValue(value - display.MinDisplayedValue())
                                    : display.ScaleValue(display.MaxDisplayedValue() - value);
    PlotData()->AddPosGlyph(p, size, legend.GetValueColor(value, detail3d::kPointsWhite),
                            plot::TPosGlyphType::pgtSuperQuadric, plot::layerMain);
  });
}

void TVisualizationModel3D::DrawGridDirGlyphs() {
  // The contour type is the same for the whole grid, so the choice is made once and captured by
  // value instead of being repeated at every point.
  const bool vector = detail3d::IsDisplacementGlyphContourType(MainContourType());
  WalkResultGrid([this, vector](const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem) {
    if (vector)
      DrawDisplacementGlyph(p, soilElem);
    else
      DrawTensorGlyph(p, soilElem);
  });
}

// Works in two switches over the contour type: the first turns the interpolated tensor into
// principal axes and values, the second draws them. A new principal quantity has to be added to
// both; in the second alone it would be drawn with the unit axes and zero values set as defaults.
void TVisualizationModel3D::DrawTensorGlyph(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem) {
  using model::TContourType;
  double xi = 0, eta = 0, zeta = 0;
  // Point location only reads the element.
  if (!const_cast<model::TSoilElem&>(soilElem).GetPointFactors(p, xi, eta, zeta, false, false)) return;
  const TContourType contourType = MainContourType();
  results::TStrainRec strain{};
  results::TStressRec stress{};
  double pressure = 0;
  InterpolateTensorAt(strain, stress, pressure, contourType, soilElem, soilElem.GetShapeArray(xi, eta, zeta));
  // Defaults for quantities without principal directions. The pore pressure cases pass through the
  // first switch unchanged and use only the pressure.
  geometry::TVrkPointRec axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double values[3] = {0, 0, 0};
  switch (contourType) {
    case model::ctEps1:
    case model::ctEps2:
    case model::ctEps3:
    case model::ctdEps1:
    case model::ctdEps2:
    case model::ctdEps3:
    case model::ctPEps1:
    case model::ctPEps2:
    case model::ctPEps3:
    case model::ctPhasePrincipalStrain:
    case model::ctTotPrincipalStrain:
    case model::ctIncPrincipalStrain:
      strain.DeterminePrincipalDirections(axes[0], axes[1], axes[2]);
      strain.DeterminePrincipalStrains(values[0], values[1], values[2]);
      break;
    case model::ctSigmaTotal1:
    case model::ctSigmaTotal2:
    case model::ctSigmaTotal3:
    case model::ctPrincipalTotalStress:
    case model::ctPrincipalEffectiveStress:
    case model::ctSigmaEffective1:
    case model::ctSigmaEffective2:
    case model::ctSigmaEffective3:
      stress.DeterminePrincipalDirections(axes[0], axes[1], axes[2]);
      stress.DeterminePrincipalStresses(values[0], values[1], values[2]);
      break;
    default: break;
  }
  const TDisplayManager& display = DisplayManager();
  const plot::TLegendData& legend = display.LegendData();
  // Given to GetValueColor as the second colour in all glyphs below, so the three axes of a glyph
  // share one fallback.
  const plot::TColorValue fallback = legend.MakeLegendColor(0, 0);
  switch (contourType) {
    case model::ctEps1:
    case model::ctdEps1:
    case model::ctPEps1:
    case model::ctSigmaEffective1: DrawPrincipalDirection(p, axes[0], values[0]); break;
    case model::ctEps2:
    case model::ctdEps2:
    case model::ctPEps2:
    case model::ctSigmaEffective2: DrawPrincipalDirection(p, axes[1], values[1]); break;
    case model::ctEps3:
    case model::ctdEps3:
    case model::ctPEps3:
    case model::ctSigmaEffective3: DrawPrincipalDirection(p, axes[2], values[2]); break;
    // Total stresses: the effective ones plus the pore pressure.
    case model::ctSigmaTotal1: DrawPrincipalDirection(p, axes[0], values[0] + pressure); break;
    case model::ctSigmaTotal2: DrawPrincipalDirection(p, axes[1], values[1] + pressure); break;
    case model::ctSigmaTotal3: DrawPrincipalDirection(p, axes[2], values[2] + pressure); break;
    case model::ctPrincipalTotalStress:
    case model::ctPhasePrincipalStrain:
    case model::ctTotPrincipalStrain:
    case model::ctIncPrincipalStrain:
    case model::ctPrincipalEffectiveStress: {
      // Only the total stress needs the pressure added, equally to all three values: -100, -60 and
      // -40 with a pressure of -20 become -120, -80 and -60. An equal shift does not turn the
      // principal directions, so the axes found from the effective stress remain valid. It has to
      // happen before the colours and sizes are taken from the values.
      if (contourType == model::ctPrincipalTotalStress)
        for (double& value : values) value += pressure;
      PlotData()->AddDirGlyph(p, legend.GetValueColor(values[0], fallback), legend.GetValueColor(values[1], fallback),
                              legend.GetValueColor(values[2], fallback), axes[0], axes[1], axes[2],
                              display.ScaleValue(values[0]), display.ScaleValue(values[1]),
                              display.ScaleValue(values[2]), plot::TDirGlyphType::dgtSuperQuadric, plot::layerMain);
      break;
    }
    // Pore pressures: a sphere-like glyph of the pressure.
    case model::ctPExcess:
    case model::ctPActive:
    case model::ctPSteady:
    case model::ctPSteadyWithSuction:
    case model::ctPActivePhase:
    case model::ctPWater: {
      // One size for all three axes, so the directions passed along have no influence on the
      // proportions.
      const double size = display.ScaleValue(pressure);
      PlotData()->AddDirGlyph(p, legend.GetValueColor(pressure, fallback), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, size, size,
                              size, plot::TDirGlyphType::dgtSuperQuadric, plot::layerMain);
      break;
    }
    default: break;
  }
}

// Draws an elongated glyph whose long axis follows the displacement and whose other two axes are a
// fifth as long.
void TVisualizationModel3D::DrawDisplacementGlyph(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem) {
  geometry::TVrkPointRec vector;
  // The order matters: the vector is filled by the interpolation, and the threshold test then
  // removes short vectors before the division by the length. With a limit of zero or more that
  // includes the zero vector.
  if (!InterpolateDisplacement(p, soilElem, vector) || !PassesThreshold(vector)) return;
  const double length = vector.GetVectorLength();
  const geometry::TVrkPointRec a1 = (1.0 / length) * vector;
  // Near either pole the cross product with the z axis vanishes, so the
  // y axis takes its place (a displacement straight down gets a glyph too).
  const geometry::TVrkPointRec up{0, 0, 1};
  // Both vectors have unit length, so a difference of 0.01 corresponds to an angle of about 0.6
  // degrees from the z axis, upwards or downwards.
  const bool nearPole = (a1 - up).GetVectorLength() <= 0.01 || (a1 + up).GetVectorLength() <= 0.01;
  // Any direction perpendicular to the displacement will do here, as the two cross axes get the
  // same size. For a1 = (0, 0, -1) the y axis is used, giving a2 = (1, 0, 0) and then a3 = (0, -1,
  // 0).
  const geometry::TVrkPointRec a2 = geometry::TVrkPointRec::Cross(a1, nearPole ? geometry::TVrkPointRec{0, 1, 0} : up);
  const geometry::TVrkPointRec a3 = geometry::TVrkPointRec::Cross(a1, a2);
  PlotData()->AddDirGlyph(p, SlotColor(detail3d::kPointsSlotDisplacementDirections), a1, a2, a3, length, 0.2 * length,
                          0.2 * length, plot::TDirGlyphType::dgtSuperQuadric, plot::layerMain);
}

// The grid counterpart of DrawNodeArrows: the arrow starts at the grid point and uses the same
// colour slot, width and threshold, but its vector is interpolated inside the element.
void TVisualizationModel3D::DrawDisplacementArrowAt(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem) {
  geometry::TVrkPointRec vector;
  if (!InterpolateDisplacement(p, soilElem, vector) || !PassesThreshold(vector)) return;
  PlotData()->AddArrow(p, p + vector, SlotColor(detail3d::kPointsSlotDisplacementDirections),
                       detail3d::kPointsArrowWidth, plot::layerMain);
}

}  // namespace vrk::visualization
