/*
 * Turns the loads of a model into arrows, lines and moment arcs in the plot data. DrawAll runs one
 * pass per kind of load; each pass walks the structures of one type and hands them to a method
 * that draws a single structure. That method takes node positions and vectors from the model,
 * brings the vectors to plot length and adds the shapes. Point, line and area loads and prescribed
 * displacements are scaled through the model's magnitude extents, whereas reaction forces and
 * water loads use a plain linear factor. Model, display settings, colours and plot data are all
 * reached through FContext.
 */
#include "visualization/load_drawing.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "visualization/load_magnitude.h"

namespace vrk::visualization {

namespace {

using geometry::TVrkPointRec;

// Slot numbers passed to FContext.Color. Reaction forces have none of their own and share the
// point load slot.
constexpr int kSlotPointLoad = 130;
constexpr int kSlotLineLoad = 131;
constexpr int kSlotAreaLoad = 132;
constexpr int kLoadSlotPrescribedDisplacements = 99;
constexpr int kLoadSlotWater = 61;
constexpr double kLoadLineWidth = 2.0;
// Fixed colours (BGR) of the moment arcs about the local axes 1, 2, 3.
constexpr plot::TColorValue kMomentColorX = 0x0000FF;
constexpr plot::TColorValue kMomentColorY = 0x008000;
constexpr plot::TColorValue kMomentColorZ = 0xFF0000;
// Pressures closer to zero than this count as neither negative nor positive in DrawWaterLoad.
constexpr double kPressureTolerance = 1e-10;

}  // namespace

// Supplies the smallest and largest magnitude of the type, the display settings and the mesh
// diagonal to the free function of the same name. The namespace qualifier is needed, since the
// bare name would find this member instead.
double TLoadDrawing::GetScaledMagnitude(double value, model::TMagnitudeType magnitudeType,
                                        model::TScaleGroup group) const {
  const model::TMagnitudeExtents& extents = FContext.Model.MagnitudeExtents();
  return visualization::GetScaledMagnitude(value,
                                           {extents.GetMinimum(magnitudeType), extents.GetMaximum(magnitudeType)},
                                           group, FContext.DisplayManager, FContext.Model.MeshDiag());
}

// Keeps the direction and replaces the length by the scaled one. The magnitude passed on is a
// length and so never negative, unlike in AddMomentArc, which passes a signed value.
TVrkPointRec TLoadDrawing::ScaleLoadVector(const TVrkPointRec& vector, model::TMagnitudeType magnitudeType,
                                           model::TScaleGroup group) const {
  return GetScaledMagnitude(vector.GetVectorLength(), magnitudeType, group) * vector.Normalized();
}

// Dereferences the node without a test, as SummedVector does, so the drawing methods call
// HasAllNodes before using either.
TVrkPointRec TLoadDrawing::NodePosition(const model::TStructure& structure, int index) const {
  return FContext.Model.GetStructureNodePosition(structure, *structure.GetNode(index),
                                                 FContext.Model.IsConnectivityPlot());
}

// Adds the static and the dynamic part before any scaling, so one arrow shows the resultant and
// opposite parts cancel.
TVrkPointRec TLoadDrawing::SummedVector(const model::TStructure& structure, int index, model::TContourType first,
                                        model::TContourType second) const {
  const model::TNode& node = *structure.GetNode(index);
  return FContext.Model.GetStructureNodeContourTypeVector(first, structure, node) +
         FContext.Model.GetStructureNodeContourTypeVector(second, structure, node);
}

void TLoadDrawing::DrawAll() {
  DrawPointLoads();
  DrawLineLoads();
  DrawDistributedLoads();
  DrawPrescribedDisplacements();
  DrawReactionForces();
  DrawWaterLoads();
}

void TLoadDrawing::DrawPointLoads() {
  for (const model::TStructure* structure : FContext.Model.GetStructureTypeList(model::fsPointLoad)) {
    if (FContext.Model.IsVisible(*structure)) DrawPointLoad(*structure);
  }
}

void TLoadDrawing::DrawLineLoads() {
  for (const model::TStructure* structure : FContext.Model.GetStructureTypeList(model::fsLineLoad)) {
    if (FContext.Model.IsVisible(*structure)) DrawLineLoad(*structure);
  }
}

void TLoadDrawing::DrawDistributedLoads() {
  for (const model::TStructure* structure : FContext.Model.GetStructureTypeList(model::fsDistLoad)) {
    if (FContext.Model.IsVisible(*structure)) DrawDistributedLoad(*structure);
  }
}

void TLoadDrawing::DrawPrescribedDisplacements() {
  // No visibility test in this loop, because DrawPrescribedDisplacement makes it itself.
  for (const model::TStructure* structure : FContext.Model.GetStructureTypeList(model::fsPrediscDispl)) {
    DrawPrescribedDisplacement(*structure);
  }
}

void TLoadDrawing::DrawReactionForces() {
  // Reaction forces are drawn for the prescribed displacement structures, under one switch for the
  // whole model rather than each structure's visibility.
  if (!FContext.Model.ReactionForcesVisible()) return;
  for (const model::TStructure* structure : FContext.Model.GetStructureTypeList(model::fsPrediscDispl)) {
    DrawReactionForce(*structure);
  }
}

void TLoadDrawing::DrawWaterLoads() {
  for (const model::TStructure* structure : FContext.Model.GetStructureTypeList(model::fsWDistLoad)) {
    if (FContext.Model.IsVisible(*structure)) DrawWaterLoad(*structure);
  }
}

// Uses the first node alone: one arrow for the force and up to three arcs for the moment
// components.
void TLoadDrawing::DrawPointLoad(const model::TStructure& structure) {
  if (structure.Forces().Count() == 0 || !HasAllNodes(structure)) return;
  const TVrkPointRec p = NodePosition(structure, 0);
  const TVrkPointRec force = SummedVector(structure, 0, model::ctF, model::ctFdyn);
  const TVrkPointRec v = ScaleLoadVector(force, model::mtPointLoad, model::sgLoadPoint);
  // The arrow ends at the node, so the load appears to push on it. A downward load scaled to v =
  // (0, 0, -2) starts 2 above the node and points down to it.
  FContext.PlotData.AddArrow(p - v, p, FContext.Color(kSlotPointLoad), kLoadLineWidth, plot::layerMain);

  const TVrkPointRec moment = SummedVector(structure, 0, model::ctM, model::ctMdyn);
  const model::TStructureCoordSystem& axes = structure.LocalCoords();
  // The axes are passed in cyclic order: the first two span the plane of the arc and the third is
  // the local axis the moment turns about. Swapping the first two would reverse the apparent sense
  // of turning.
  AddMomentArc(kMomentColorX, p, axes.Axis2, axes.Axis3, axes.Axis1, moment.X, model::mtBendingMomentX);
  AddMomentArc(kMomentColorY, p, axes.Axis3, axes.Axis1, axes.Axis2, moment.Y, model::mtBendingMomentY);
  AddMomentArc(kMomentColorZ, p, axes.Axis1, axes.Axis2, axes.Axis3, moment.Z, model::mtBendingMomentZ);
}

void TLoadDrawing::AddMomentArc(plot::TColorValue color, const TVrkPointRec& p, const TVrkPointRec& firstAxis,
                                const TVrkPointRec& secondAxis, const TVrkPointRec& thirdAxis, double value,
                                model::TMagnitudeType magnitudeType) {
  // A component that is practically zero gets no arc; this also keeps the sign tests below
  // unambiguous.
  if (std::abs(value) <= 1e-12) return;
  const double r = GetScaledMagnitude(value, magnitudeType, model::sgUndefined);
  constexpr double kFullTurn = 2 * std::numbers::pi;
  // The arrow sits at the end of the arc that shows the sense of turning.
  const double start = value > 0 ? 0.625 * kFullTurn * r : 0;
  // Either sign covers 0.375 of a turn times r. With r = 1 a positive moment runs from 225 to 360
  // degrees with the arrow at the stop, and a negative one from 0 to 135 degrees with the arrow at
  // the start.
  const double stop = value > 0 ? kFullTurn * r : 0.375 * kFullTurn * r;
  plot::TPlotRecTorusSegmentWithArrows* arc =
      FContext.PlotData.AddTorusWithArrow(p, firstAxis, secondAxis, thirdAxis, 0.05, 1.3, start, stop);
  arc->SetUseSymbolSize(true);
  arc->SetColor(color);
  // Zero has been ruled out above, so a positive or negative value shows one arrow, at the end
  // matching its sign.
  arc->FIsStartArrowVisible = value < 0;
  arc->FIsStopArrowVisible = value > 0;
}

void TLoadDrawing::DrawLineLoad(const model::TStructure& structure) {
  if (!HasAllNodes(structure)) return;
  const plot::TColorValue color = FContext.Color(kSlotLineLoad);
  // Limits the loop to nodes that also have a force entry, whichever count is smaller.
  const int count = std::min(structure.Forces().Count(), structure.NodeCount());
  TVrkPointRec previousTail;
  for (int i = 0; i < count; ++i) {
    const TVrkPointRec p = NodePosition(structure, i);
    const TVrkPointRec q = SummedVector(structure, i, model::ctq, model::ctqdyn);
    const TVrkPointRec tail = p - ScaleLoadVector(q, model::mtLineLoad, model::sgLoadLine);
    FContext.PlotData.AddArrow(tail, p, color, kLoadLineWidth, plot::layerMain);
    // Joins neighbouring arrow tails into an open load diagram: three nodes give three arrows and
    // two lines. The first node has no previous tail yet, hence the test.
    if (i > 0) FContext.PlotData.AddLine(previousTail, tail, color, plot::TPenStyle::psSolid, 0, plot::layerMain);
    previousTail = tail;
  }
}

void TLoadDrawing::DrawDistributedLoad(const model::TStructure& structure) {
  if (!FContext.Model.IsVisible(structure) || !HasAllNodes(structure)) return;
  const plot::TColorValue color = FContext.Color(kSlotAreaLoad);
  const int count = std::min(structure.Forces().Count(), structure.NodeCount());
  std::vector<TVrkPointRec> polygon;
  for (int i = 0; i < count; ++i) {
    const TVrkPointRec p = NodePosition(structure, i);
    const TVrkPointRec s = SummedVector(structure, i, model::ctsig, model::ctsigdyn);
    const TVrkPointRec tail = p - ScaleLoadVector(s, model::mtAreaLoad, model::sgLoadArea);
    // Tails are collected in node order, because the outline is drawn through them in the order of
    // the list.
    polygon.push_back(tail);
    FContext.PlotData.AddArrow(tail, p, color, kLoadLineWidth, plot::layerMain);
  }
  FContext.PlotData.AddPolyLine(polygon, color, plot::TPenStyle::psSolid, plot::layerMain);
}

void TLoadDrawing::DrawPrescribedDisplacement(const model::TStructure& structure) {
  if (!FContext.Model.IsVisible(structure) || !HasAllNodes(structure)) return;
  const plot::TColorValue color = FContext.Color(kLoadSlotPrescribedDisplacements);
  const int count = std::min(structure.Forces().Count(), structure.NodeCount());
  std::vector<TVrkPointRec> polygon;
  for (int i = 0; i < count; ++i) {
    const TVrkPointRec p = NodePosition(structure, i);
    const TVrkPointRec u =
        SummedVector(structure, i, model::ctPrescribedDisplacement, model::ctPrescribedDisplacementDynamic);
    // Here the arrow starts at the node and points to where it is moved, the reverse of the load
    // arrows, so the outline joins the heads.
    const TVrkPointRec head = p + ScaleLoadVector(u, model::mtPrescDispl, model::sgPrescDispl);
    polygon.push_back(head);
    FContext.PlotData.AddArrow(p, head, color, kLoadLineWidth, plot::layerMain);
  }
  FContext.PlotData.AddPolyLine(polygon, color, plot::TPenStyle::psSolid, plot::layerMain);
}

void TLoadDrawing::DrawReactionForce(const model::TStructure& structure) {
  if (structure.Forces().Count() == 0 || !HasAllNodes(structure)) return;
  const TVrkPointRec p = NodePosition(structure, 0);
  const TVrkPointRec r =
      FContext.Model.GetStructureNodeContourTypeVector(model::ctReactionForce, structure, *structure.GetNode(0));
  // The length is proportional to the force, without regard to the model's extents. With a mesh
  // diagonal of 100 and a scale factor of 1, k is 5 and a reaction of 2 is drawn 10 long.
  const double k =
      0.05 * FContext.Model.MeshDiag() * FContext.DisplayManager.ScaleFactors().GetScaleFactor(model::sgReactionForce);
  FContext.PlotData.AddArrow(p - k * r, p, FContext.Color(kSlotPointLoad), kLoadLineWidth, plot::layerMain);
}

// Draws the wetted part of a surface: arrows at nodes without positive pressure, and an outline
// cut off where the pressure crosses zero. A structure without nodes returns before the
// wrap-around division by n, since it has no negative pressure.
void TLoadDrawing::DrawWaterLoad(const model::TStructure& structure) {
  if (!structure.Enabled() || !HasAllNodes(structure)) return;
  const int n = structure.NodeCount();
  // All pressures are read first, because the drawing loop also looks at the next node's value.
  std::vector<double> pressure(n);
  bool anySuction = false;
  for (int i = 0; i < n; ++i) {
    pressure[i] = FContext.Model.GetStructureNodeScalar(model::ctPWater, structure, *structure.GetNode(i));
    anySuction = anySuction || pressure[i] < -kPressureTolerance;
  }
  // Pore pressures are negative under water; a load without any has nothing to show.
  if (!anySuction) return;
  const double k =
      0.05 * FContext.Model.MeshDiag() * FContext.DisplayManager.ScaleFactors().GetScaleFactor(model::sgWaterLoad);
  const plot::TColorValue color = FContext.Color(kLoadSlotWater);
  std::vector<TVrkPointRec> positions(n);
  for (int i = 0; i < n; ++i) positions[i] = NodePosition(structure, i);
  std::vector<TVrkPointRec> polygon;
  for (int i = 0; i < n; ++i) {
    // Nodes at about zero pressure are included, so a corner lying on the zero line stays in the
    // outline.
    if (pressure[i] < kPressureTolerance) {
      const TVrkPointRec w =
          FContext.Model.GetStructureNodeContourTypeVector(model::ctWaterLoad, structure, *structure.GetNode(i));
      const TVrkPointRec tail = positions[i] - k * w;
      polygon.push_back(tail);
      FContext.PlotData.AddArrow(tail, positions[i], color, kLoadLineWidth, plot::layerMain);
    }
    // The nodes form a closed ring: the last one is paired with the first, so that edge is tested
    // for a crossing as well.
    const int j = (i + 1) % n;
    // Both ends must lie clearly on opposite sides of zero. A node at about zero has already added
    // its own corner, so no crossing is added beside it.
    const bool signChange = (pressure[i] < -kPressureTolerance && pressure[j] > kPressureTolerance) ||
                            (pressure[i] > kPressureTolerance && pressure[j] < -kPressureTolerance);
    if (signChange) {
      // Linear interpolation of the zero point. Pressures of -30 and 10 give t = 30 / 40 = 0.75,
      // so the point lies three quarters of the way to node j. The divisor cannot be zero, as both
      // values exceed the tolerance.
      const double t = std::abs(pressure[i]) / (std::abs(pressure[i]) + std::abs(pressure[j]));
      polygon.push_back((1 - t) * positions[i] + t * positions[j]);
    }
  }
  // Fewer than three points enclose no area. A four-sided face with two adjacent nodes under water
  // gives two tails and two crossings, so its outline has four points.
  if (polygon.size() > 2) FContext.PlotData.AddPolyLine(polygon, color, plot::TPenStyle::psSolid, plot::layerMain);
}

}  // namespace vrk::visualization
