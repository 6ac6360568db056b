/*
 * Turns the force data of a view into plot records: stress diagrams along the boundary sides, and
 * arrows for loads, resultants and nodal forces. In both the 2D and the 3D builder, BuildPlotData
 * first refreshes the scale factors, because the drawing steps read them back from the display
 * manager, then draws what the geometry flags ask for and finally lets the base class add the
 * model. The force data is only read here. In 2D the stress diagrams also share two batches
 * created at the start of each build, so their drawing methods work only after that point.
 */
#include "visualization/visualization_forces.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "model/mesh/node.h"
#include "model/structures/structure.h"
#include "plot/plot_data.h"
#include "plot/plot_rec_batches.h"
#include "plot/scale_factor_manager.h"
#include "reports/flag_manager.h"
#include "visualization/distribution_diagram.h"

namespace vrk::visualization {

namespace {

constexpr double kArrowWidth = 2.0;
// A force (or scaled value) this short counts as zero.
constexpr double kZeroForce = 1e-5;

// Normal and shear stress share one colour slot. The -1 for other kinds means no slot, and callers
// must test for it before asking for a colour; they use colour 0 instead.
int FillSlot(int kind) {
  switch (kind) {
    case 1: return kSlotWaterLoadBg;
    case 2:
    case 3: return kSlotSoilStressBg;
    default: return -1;
  }
}

int LineSlot(int kind) {
  switch (kind) {
    case 1: return kSlotWaterLoadLines;
    case 2:
    case 3: return kSlotSoilStressLines;
    default: return -1;
  }
}

// Fraction of the way from a to b at which a linear value passes zero. It holds only for opposite
// signs, so callers check HasSignChange first; two zeros would divide zero by zero. With a = -30
// and b = 10 it gives 30 / 40 = 0.75, and indeed -30 + 0.75 * 40 = 0.
double ZeroCrossing(double a, double b) { return std::abs(a) / (std::abs(a) + std::abs(b)); }

// Tests the unscaled force, so the outcome does not depend on the current scale factor.
bool IsZeroForce(const TVrkPointRec& force) { return force.GetVectorLength() < kZeroForce; }

// The legend range of a forces view: from no force to the largest one.
void HandForceRangeOver(TDisplayManager& display, const TForceData& forceData) {
  display.SetMinMaxValues(0, forceData.MaxForce(), -1, -1, -1, -1, TMeshPointType::mptNode, TMeshPointType::mptNode);
}

}  // namespace

// =====================================================================
// 2D
// =====================================================================

TVisualizationForces2D::TVisualizationForces2D(TDisplayManager& displayManager, IVisualizationProject& project,
                                               const IEntityVisibility* visibility, IModel2DResults& results,
                                               const TForceData& forceData)
    : TVisualizationModel2D(displayManager, project, visibility, results), FForceData(forceData) {}

// Without a flag manager every flag reads as off, so BuildPlotData adds no force drawing and only
// the model remains.
bool TVisualizationForces2D::Flag(int flag) const {
  const reports::TFlagManager* flags = DisplayManager().FlagManager();
  return flags != nullptr && flags->IsGeometryFlagSet(flag);
}

// Kind 0 falls to the default and gives zero, which DrawTotalStressSegment relies on to address
// the boundary itself as a level. Kind 4 is the sum of kinds 1 and 2, so it varies linearly
// wherever those do.
double TVisualizationForces2D::NodeValue(const TSFForces& forces, int kind) {
  switch (kind) {
    case 1: return forces.WaterLoadValue;
    case 2: return forces.SoilStressNormalLoadValue;
    case 3: return forces.SoilStressShearLoadSValue;
    case 4: return forces.WaterLoadValue + forces.SoilStressNormalLoadValue;
    default: return 0;
  }
}

void TVisualizationForces2D::CalcMinMax() { HandForceRangeOver(DisplayManager(), FForceData); }

void TVisualizationForces2D::UpdateForceScaleFactors() {
  plot::TScaleFactorManager& scale = DisplayManager().ScaleFactors();
  // The multiplier works inversely on the drawn length: 0.4 here goes with arrows of about 0.075
  // times the mesh diagonal, and 0.3 in 3D with about 0.1, the product being 0.03 in both. Both
  // automatic factors must be set before they are copied to the manual ones below.
  scale.SetAutoScaleFactor(model::sgForcesForce, 0.4 * FForceData.MaxForce());
  scale.SetAutoScaleFactor(model::sgForcesLoad, 0.8 * FForceData.MaxStress());
  // The mode of the force group decides for the load group too, so arrows and stress diagrams are
  // never left in different modes. The early return keeps manual factors already in use from being
  // overwritten by the copy below.
  if (scale.GetScalingType(model::sgForcesForce) == plot::stManualScaling) {
    scale.SetScalingType(model::sgForcesForce, plot::stManualScaling);
    scale.SetScalingType(model::sgForcesLoad, plot::stManualScaling);
    return;
  }
  // A later switch to manual scaling starts from the automatic factors.
  for (model::TScaleGroup group : {model::sgForcesForce, model::sgForcesLoad})
    scale.SetScaleFactorOfType(group, plot::stManualScaling, scale.GetScaleFactorOfType(group, plot::stAutoScaling));
}

TVrkPointRec TVisualizationForces2D::NodePosition(const model::TNode& node, bool withOffset) {
  // The offset takes effect only in a connectivity plot, even when asked for. Stress diagrams pass
  // false and the arrows at nodes pass true.
  return DeformationHelper().GetNodePosition(node, withOffset && DisplayManager().IsConnectivityPlot(), nullptr,
                                             nullptr);
}

void TVisualizationForces2D::BuildPlotData() {
  UpdateForceScaleFactors();
  // Both batches are requested anew on every build, and the pointers are replaced before a diagram
  // method uses them. They are null until the first build, which callers of the public accessors
  // must allow for.
  FForcesResultTris =
      PlotData()->AddPlotRecTris(plot::layerStructures, DisplayManager().ContourTransparent(), true, true);
  // The 2D diagrams lie in the drawing plane, so one normal serves the whole batch, whatever the
  // order of the corners in each triangle or quad.
  FForcesResultTris->SetNormal({0, 0, -1});
  FForcesResultLines = PlotData()->AddPlotRecLinePieces(plot::layerStructures);
  if (Flag(52)) {
    if (Flag(58)) DrawTotalStressDistribution();
    if (Flag(49)) DrawDistribution(1);
    if (Flag(50)) DrawDistribution(2);
    if (Flag(51)) DrawDistribution(3);
    if (Flag(46)) DrawLoadArrows(model::fsLineLoad, model::ctF, kSlotForcesLineLoad, model::sgForcesLoad);
    if (Flag(47))
      DrawLoadArrows(model::fsPrediscDispl, model::ctPrescribedDisplacement, kSlotPrescribedDisplacements,
                     model::sgPrescDispl);
  }
  if (Flag(54)) DrawEquivalentForces();
  // Gravity and structure forces belong to both the nodal and the equivalent view. One joint test
  // draws them once when both flags are on.
  if (Flag(53) || Flag(54)) {
    DrawGravityForce();
    DrawStructureArrows();
  }
  if (Flag(53)) {
    DrawNodalForces(false);
    if (Flag(49)) DrawNodalForces(true);
  }
  if (Flag(55)) {
    DrawGravityForce();
    if (Flag(49)) DrawForceArrow(FForceData.TotalWaterPressure(), FForceData.GravityPoint(), true, kSlotWaterLoad);
    DrawForceArrow(FForceData.TotalSoilStress(), FForceData.GravityPoint(), true, kSlotSoilStressLines);
  }
  // The plot type is cleared before the base class builds the model, so that the model comes
  // without a result contour.
  DisplayManager().SetPlotType(plot::ptNone);
  TVisualizationModel2D::BuildPlotData();
}

// ---- stress diagrams ----

TVrkPointRec TVisualizationForces2D::DiagramDirection(const TSFSide& side, int index) const {
  // On a circle the direction is the radius through the node, not the normal of the side. Two
  // sides meeting at a node then get the same line of direction there, and their diagrams join
  // without a gap. The radius is turned where needed to point to the same side as the normal,
  // which keeps the sign convention of straight sides.
  const TVrkPointRec normal = side.Normal();
  if (!side.IsCircle()) return normal;
  TVrkPointRec radial = (side.Nodes(index)->Coord() - side.CircleCenter()).Normalized();
  if (TVrkPointRec::Dot(radial, normal) < 0) radial = -1 * radial;
  return radial;
}

// Blends the two radius vectors before normalising, so t = 0 and t = 1 give exactly the directions
// of DiagramDirection at index and index + 1, and the segments of a total stress diagram connect.
// On a circle it reads node index + 1, so index must not be the last node.
TVrkPointRec TVisualizationForces2D::DiagramDirectionAt(const TSFSide& side, int index, double t) const {
  const TVrkPointRec normal = side.Normal();
  if (!side.IsCircle()) return normal;
  const TVrkPointRec& c = side.CircleCenter();
  TVrkPointRec radial =
      ((1 - t) * (side.Nodes(index)->Coord() - c) + t * (side.Nodes(index + 1)->Coord() - c)).Normalized();
  if (TVrkPointRec::Dot(radial, normal) < 0) radial = -1 * radial;
  return radial;
}

void TVisualizationForces2D::DrawDistribution(int kind) {
  const double scale = DisplayManager().ScaleFactors().GetScaleFactor(model::sgForcesLoad);
  // Works on pairs of neighbouring nodes, so a side of n nodes gives n - 1 pieces and a side with
  // a single node gives none. A pair whose value changes sign is split at the zero point, since a
  // quad over it would cross itself.
  for (const TSFSide* side : FForceData.SideStructure().SideList())
    for (int i = 0; i + 1 < side->NodeCount(); ++i) {
      const double a = NodeValue(side->Forces(i), kind), b = NodeValue(side->Forces(i + 1), kind);
      if (HasSignChange(a, b))
        DrawDistributionTriangles(*side, i, kind, scale);
      else
        DrawDistributionQuad(*side, i, kind, scale);
    }
}

void TVisualizationForces2D::DrawDistributionQuad(const TSFSide& side, int i, int kind, double scale) {
  const double vi = NodeValue(side.Forces(i), kind), vj = NodeValue(side.Forces(i + 1), kind);
  // The piece is left out only if both scaled values are negligible. With one of them zero the
  // quad shrinks to a triangle, which still has to be drawn.
  if (std::abs(vi * scale) <= kZeroForce && std::abs(vj * scale) <= kZeroForce) return;
  const TVrkPointRec pi = NodePosition(*side.Nodes(i), false), pj = NodePosition(*side.Nodes(i + 1), false);
  // The minus sign puts negative values on the side the direction points to and positive ones on
  // the opposite side. With a value of -20 and a scale of 0.01 the diagram stands 0.2 along the
  // direction.
  const TVrkPointRec ai = pi + (-vi * scale) * DiagramDirection(side, i);
  const TVrkPointRec aj = pj + (-vj * scale) * DiagramDirection(side, i + 1);
  const plot::TColorValue fill = FillSlot(kind) >= 0 ? SlotColor(FillSlot(kind)) : 0;
  const plot::TColorValue line = LineSlot(kind) >= 0 ? SlotColor(LineSlot(kind)) : 0;
  // Fill marks negative values, while positive ones get an outline only. The first node can speak
  // for the whole quad because pairs with a sign change went to DrawDistributionTriangles.
  if (vi <= 0) FForcesResultTris->AddQuad(pj, pi, ai, aj, fill, nullptr);
  FForcesResultLines->AddLine(pj, pi, line, nullptr);
  FForcesResultLines->AddLine(pi, ai, line, nullptr);
  FForcesResultLines->AddLine(ai, aj, line, nullptr);
  FForcesResultLines->AddLine(aj, pj, line, nullptr);
}

void TVisualizationForces2D::DrawDistributionTriangles(const TSFSide& side, int i, int kind, double scale) {
  const double vi = NodeValue(side.Forces(i), kind), vj = NodeValue(side.Forces(i + 1), kind);
  const TVrkPointRec pi = NodePosition(*side.Nodes(i), false), pj = NodePosition(*side.Nodes(i + 1), false);
  const TVrkPointRec ai = pi + (-vi * scale) * DiagramDirection(side, i);
  const TVrkPointRec aj = pj + (-vj * scale) * DiagramDirection(side, i + 1);
  // The zero point lies on the boundary and is the common tip of both triangles. For values -30
  // and 10 over a length of 4 it is 3 from the first node; the first triangle is then filled and
  // the second only outlined.
  const TVrkPointRec z = pi + ZeroCrossing(vi, vj) * (pj - pi);
  const plot::TColorValue fill = FillSlot(kind) >= 0 ? SlotColor(FillSlot(kind)) : 0;
  const plot::TColorValue line = LineSlot(kind) >= 0 ? SlotColor(LineSlot(kind)) : 0;
  if (std::abs(vi) > kZeroForce) {
    if (vi < 0) FForcesResultTris->AddTri(pi, ai, z, fill, nullptr);
    FForcesResultLines->AddLine(pi, ai, line, nullptr);
    FForcesResultLines->AddLine(ai, z, line, nullptr);
    FForcesResultLines->AddLine(z, pi, line, nullptr);
  }
  if (std::abs(vj) > kZeroForce) {
    if (vj < 0) FForcesResultTris->AddTri(pj, z, aj, fill, nullptr);
    FForcesResultLines->AddLine(aj, pj, line, nullptr);
    FForcesResultLines->AddLine(pj, z, line, nullptr);
    FForcesResultLines->AddLine(z, aj, line, nullptr);
  }
}

void TVisualizationForces2D::DrawTotalStressDistribution() {
  const double scale = DisplayManager().ScaleFactors().GetScaleFactor(model::sgForcesLoad);
  for (const TSFSide* side : FForceData.SideStructure().SideList())
    for (int i = 0; i + 1 < side->NodeCount(); ++i) {
      // Cuts the stretch between two nodes wherever water pressure, normal stress or their sum
      // changes sign, so that each piece has fixed signs and one drawing case. Water of -10 at
      // both ends with normal stress from -5 to 15 gives a sum from -15 to 5. Normal stress
      // crosses at 5 / 20 = 0.25 and the sum at 15 / 20 = 0.75, giving the pieces 0 to 0.25, 0.25
      // to 0.75 and 0.75 to 1.
      std::vector<double> parameters{0, 1};
      for (int kind : {1, 2, 4}) {
        const double a = NodeValue(side->Forces(i), kind), b = NodeValue(side->Forces(i + 1), kind);
        if (HasSignChange(a, b)) parameters.push_back(ZeroCrossing(a, b));
      }
      // The crossings are added in order of kind, not of position, so they must be sorted before
      // neighbours can be paired. Without a crossing the pair 0 and 1 remains, one piece over the
      // whole stretch; equal crossings give a piece of no width.
      std::sort(parameters.begin(), parameters.end());
      for (std::size_t k = 0; k + 1 < parameters.size(); ++k)
        DrawTotalStressSegment(*side, i, parameters[k], parameters[k + 1], scale);
    }
}

// Draws one piece between the parameters ta and tb as bands between levels, a level being the
// curve of one value kind: 0 the boundary, 1 water, 2 normal stress, 4 their sum. Stacking soil on
// water means drawing the band from level 1 to level 4. The signs must not change inside the
// piece, which the caller's cuts ensure.
void TVisualizationForces2D::DrawTotalStressSegment(const TSFSide& side, int i, double ta, double tb, double scale) {
  const TVrkPointRec pi = NodePosition(*side.Nodes(i), false), pj = NodePosition(*side.Nodes(i + 1), false);
  const auto value = [&](int kind, double t) {
    return (1 - t) * NodeValue(side.Forces(i), kind) + t * NodeValue(side.Forces(i + 1), kind);
  };
  const auto level = [&](int kind, double t) {
    return (1 - t) * pi + t * pj + (-value(kind, t) * scale) * DiagramDirectionAt(side, i, t);
  };
  constexpr double kEps = 1e-5;
  // The sums of the end values stand for the signs of the piece. A value may be zero at a cut, so
  // one end alone could not tell its sign, but the sum of both ends can.
  const double w = value(1, ta) + value(1, tb), n = value(2, ta) + value(2, tb), total = w + n;
  const plot::TColorValue waterFill = SlotColor(kSlotWaterLoadBg), waterLine = SlotColor(kSlotWaterLoadLines);
  const plot::TColorValue soilFill = SlotColor(kSlotSoilStressBg), soilLine = SlotColor(kSlotSoilStressLines);
  // The quad between two levels, filled and outlined as asked.
  const auto band = [&](int upper, int lower, bool filled, plot::TColorValue fill, plot::TColorValue line) {
    // The corners are passed in the order xa, xb, yb, ya, which goes round the band; exchanging
    // the last two would give a crossed quad.
    const TVrkPointRec xa = level(upper, ta), xb = level(upper, tb), ya = level(lower, ta), yb = level(lower, tb);
    if (filled) FForcesResultTris->AddQuad(xa, xb, yb, ya, fill, nullptr);
    FForcesResultLines->AddLine(xa, xb, line, nullptr);
    FForcesResultLines->AddLine(xb, yb, line, nullptr);
    FForcesResultLines->AddLine(yb, ya, line, nullptr);
    FForcesResultLines->AddLine(ya, xa, line, nullptr);
  };
  const auto waterLevelLine = [&] { FForcesResultLines->AddLine(level(1, tb), level(1, ta), waterLine, nullptr); };
  if (w < -kEps) {
    // Both parts are negative, so they add up: water fills from the boundary to its own level and
    // soil from there to the sum. In the example of the caller this is the first piece, with w =
    // -20 and n = -5.
    if (n < -kEps) {
      band(4, 1, true, soilFill, soilLine);
      band(1, 0, true, waterFill, waterLine);
    } else if (n > kEps) {
      // Soil takes away part of the water pressure, so the sum lies between the boundary and the
      // water level. Only the remaining part is filled, in the water colour, and the part taken
      // away is outlined. The second piece of the example falls here, with w = -20, n = 10 and a
      // total of -10.
      if (total < 0) {
        band(4, 0, true, waterFill, waterLine);
        band(4, 1, false, soilFill, soilLine);
        // The soil outline has just covered the water level with its own colour, so that edge is
        // drawn again in the water colour and must come last.
        waterLevelLine();
      } else {
        band(1, 0, false, waterFill, waterLine);
        band(4, 0, true, soilFill, soilLine);
      }
    } else {
      band(1, 0, true, waterFill, waterLine);
    }
  } else if (w > kEps) {
    if (n > kEps) {
      band(4, 1, false, soilFill, soilLine);
      band(1, 0, false, waterFill, waterLine);
    } else if (n < -kEps) {
      if (total < 0) {
        band(4, 0, true, soilFill, soilLine);
        band(1, 0, false, waterFill, waterLine);
      } else {
        band(4, 0, false, waterFill, waterLine);
        band(4, 1, true, soilFill, soilLine);
        waterLevelLine();
      }
    } else {
      band(1, 0, false, waterFill, waterLine);
    }
  } else {
    // Without water the sum equals the normal stress, so its own level is enough and no water band
    // is drawn.
    band(2, 0, n < kEps, soilFill, soilLine);
  }
}

// ---- arrows ----

void TVisualizationForces2D::DrawLoadArrows(model::TStructureType type, model::TContourType quantity, int slot,
                                            model::TScaleGroup group) {
  const IDeformationModel& model = DataModel().DeformationModel();
  const double scale = DisplayManager().ScaleFactors().GetScaleFactor(group);
  const plot::TColorValue color = SlotColor(slot);
  for (const model::TStructure* structure : FForceData.StructureInformation().LoadStructures) {
    // Disabled structures stay in the list and are passed over here, as are those of another type,
    // so that line loads and prescribed displacements can each have their own flag, colour and
    // scale.
    if (!structure->Enabled() || structure->StructureType() != type) continue;
    std::vector<TVrkPointRec> tails;
    for (const model::TNode* node : structure->Nodes()) {
      const TVrkPointRec p = NodePosition(*node, true);
      const TVrkPointRec f = model.GetStructureNodeContourTypeVector(quantity, *structure, *node);
      // The arrow head sits on the node and the tail lies back against the vector. The line
      // through the tails, joined in node order after the loop, shows how the load varies along
      // the structure.
      const TVrkPointRec tail = p - scale * f;
      PlotData()->AddArrow(tail, p, color, kArrowWidth, plot::layerAboveStructures);
      tails.push_back(tail);
    }
    PlotData()->AddPolyLine(tails, color, plot::TPenStyle::psSolid, plot::layerAboveStructures);
  }
}

void TVisualizationForces2D::DrawForceArrow(const TVrkPointRec& force, const TVrkPointRec& at, bool endingThere,
                                            int slot) {
  // Adds the arrow without testing for a zero force; callers that want such forces left out test
  // first. With a scale of 0.01, a force (0, -100) at (5, 2) runs from (5, 3) to (5, 2) if it ends
  // there, and from (5, 2) to (5, 1) otherwise.
  const TVrkPointRec scaled = DisplayManager().ScaleFactors().GetScaleFactor(model::sgForcesForce) * force;
  if (endingThere)
    PlotData()->AddArrow(at - scaled, at, SlotColor(slot), kArrowWidth, plot::layerAboveStructures);
  else
    PlotData()->AddArrow(at, at + scaled, SlotColor(slot), kArrowWidth, plot::layerAboveStructures);
}

void TVisualizationForces2D::DrawGravityForce() {
  if (Flag(45)) DrawForceArrow(FForceData.GravityForce(), FForceData.GravityPoint(), true, kSlotForcesGravity);
}

void TVisualizationForces2D::DrawEquivalentForces() {
  const geometry::TBox& bounds = DataModel().GeometryBounds();
  const auto draw = [&](const TVrkPointRec& force, const TVrkPointRec& at, int slot) {
    // The location of a resultant is calculated and can fall outside the model, where its arrow
    // would stand apart from the drawing.
    if (!IsZeroForce(force) && bounds.Contains(at)) DrawForceArrow(force, at, true, slot);
  };
  for (const auto& part : FForceData.SideStructure().StraightSides()) {
    if (Flag(56)) draw(part->WaterPressureForce, part->WaterPressureLocation, kSlotWaterLoad);
    if (Flag(57)) draw(part->SoilStressForce, part->SoilStressLocation, kSlotSoilStressLines);
  }
  for (const TEQStructureSideList& group : FForceData.StructureInformation().EQStructureSideListList) {
    if (Flag(59) && group.StructureType() == model::fsLineLoad)
      draw(group.EQForce, group.EQForceLocation, kSlotForcesLineLoad);
    if (Flag(60) && group.StructureType() == model::fsPrediscDispl)
      draw(group.EQForce, group.EQForceLocation, kSlotPrescribedDisplacements);
  }
}

void TVisualizationForces2D::DrawStructureArrows() {
  const auto& forces = FForceData.StructureInformation().StructuresForces;
  // An entry may come without a structure. It then counts as type none, so it is not taken for a
  // point load or an anchor but is still drawn with the other structure forces.
  const auto typeOf = [](const TStructuresForce& f) {
    return f.Structure != nullptr ? f.Structure->StructureType() : model::fsNone;
  };
  if (Flag(46))
    for (const TStructuresForce& f : forces)
      if (typeOf(f) == model::fsPointLoad && !IsZeroForce(f.Force))
        DrawForceArrow(f.Force, f.Location, true, kSlotForcesPointLoad);
  if (!Flag(48)) return;
  for (const TStructuresForce& f : forces) {
    const model::TStructureType type = typeOf(f);
    // Point loads have their own flag and were handled above. Anchors wait for the next loop,
    // because their arrows start at the location instead of ending there and carry no moment.
    if (type == model::fsPointLoad || type == model::fsFixedAnchor || type == model::fsNodeToNodeAnchor ||
        IsZeroForce(f.Force))
      continue;
    DrawForceArrow(f.Force, f.Location, true, kSlotStructureForces);
    if (std::abs(f.Moment) > kZeroForce)
      PlotData()->AddRotationArrow(f.Location, f.Moment, SlotColor(kSlotStructureForces), kArrowWidth,
                                   plot::layerAboveStructures);
  }
  for (const TStructuresForce& f : forces) {
    const model::TStructureType type = typeOf(f);
    if ((type == model::fsFixedAnchor || type == model::fsNodeToNodeAnchor) && !IsZeroForce(f.Force))
      DrawForceArrow(f.Force, f.Location, false, kSlotStructureForces);
  }
}

void TVisualizationForces2D::DrawNodalForces(bool water) {
  const double scale = DisplayManager().ScaleFactors().GetScaleFactor(model::sgForcesForce);
  const plot::TColorValue color = SlotColor(water ? kSlotWaterLoad : kSlotSoilStressLines);
  for (const TSFSide* side : FForceData.SideStructure().SideList())
    for (int i = 0; i < side->NodeCount(); ++i) {
      // Each side draws its own share of the force at its nodes. A node that belongs to two sides
      // therefore gets one arrow from each, not a single arrow for their sum.
      const TVrkPointRec p = NodePosition(*side->Nodes(i), true);
      const TSFForces& forces = side->Forces(i);
      const TVrkPointRec f = water ? forces.WaterForce : forces.SoilStressForce;
      PlotData()->AddArrow(p - scale * f, p, color, kArrowWidth, plot::layerAboveStructures);
    }
}

// =====================================================================
// 3D
// =====================================================================

TVisualizationForces3D::TVisualizationForces3D(TDisplayManager& displayManager, IVisualizationProject& project,
                                               const IEntityVisibility* visibility, IModel3DResults& results,
                                               const TForceData& forceData)
    : TVisualizationModel3D(displayManager, project, visibility, results), FForceData(forceData) {}

bool TVisualizationForces3D::Flag(int flag) const {
  const reports::TFlagManager* flags = DisplayManager().FlagManager();
  return flags != nullptr && flags->IsGeometryFlagSet(flag);
}

void TVisualizationForces3D::CalcMinMax() { HandForceRangeOver(DisplayManager(), FForceData); }

void TVisualizationForces3D::UpdateForceScaleFactors() {
  plot::TScaleFactorManager& scale = DisplayManager().ScaleFactors();
  // As in 2D, the mode of the force group is applied to the load group as well. The automatic
  // factors are set in both branches, but here they are not copied to the manual ones.
  if (scale.GetScalingType(model::sgForcesForce) == plot::stManualScaling) {
    scale.SetAutoScaleFactor(model::sgForcesForce, 1.0 * FForceData.MaxForce());
    scale.SetAutoScaleFactor(model::sgForcesLoad, 0.3 * FForceData.MaxStress());
    scale.SetScalingType(model::sgForcesForce, plot::stManualScaling);
    scale.SetScalingType(model::sgForcesLoad, plot::stManualScaling);
  } else {
    scale.SetAutoScaleFactor(model::sgForcesForce, 0.3 * FForceData.MaxForce());
    scale.SetAutoScaleFactor(model::sgForcesLoad, 1.0 * FForceData.MaxStress());
  }
}

TVrkPointRec TVisualizationForces3D::NodePosition(const model::TNode& node) {
  return DeformationHelper().GetNodePosition(node, DisplayManager().IsConnectivityPlot(), nullptr, nullptr);
}

void TVisualizationForces3D::DrawArrow(const TVrkPointRec& force, const TVrkPointRec& at, plot::TColorValue color,
                                       plot::TPlotRecLayer layer) {
  // Every 3D arrow that shows a force passes through here and ends at its location, scaled by the
  // force group. Tractions are scaled by the load group instead and add their arrows directly.
  const TVrkPointRec scaled = DisplayManager().ScaleFactors().GetScaleFactor(model::sgForcesForce) * force;
  PlotData()->AddArrow(at - scaled, at, color, kArrowWidth, layer);
}

void TVisualizationForces3D::BuildPlotData() {
  const reports::TFlagManager* flags = DisplayManager().FlagManager();
  // The output settings are optional. If they exist, the axes are set on every build, and a
  // missing flag manager turns them off.
  if (PlotOutputSettings() != nullptr)
    PlotOutputSettings()->DrawAxes = flags != nullptr && flags->IsViewFlagSet(reports::vfAxes);
  UpdateForceScaleFactors();
  const plot::TColorValue water = SlotColor(kSlotWaterLoad);
  if (Flag(52)) {
    if (Flag(50)) DrawStressSurface(false, kForces3DRed);
    if (Flag(51)) DrawShearTractions();
    if (Flag(49)) DrawStressSurface(true, water);
  }
  // In 3D the soil resultant of each straight part needs no further flag, while its water
  // resultant follows the general water flag.
  if (Flag(54))
    for (const auto& part : FForceData.SideStructure().StraightSides()) {
      if (Flag(49)) DrawArrow(part->WaterPressureForce, part->WaterPressureLocation, water, plot::layerStructures);
      DrawArrow(part->SoilStressForce, part->SoilStressLocation, kForces3DRed, plot::layerStructures);
    }
  if (Flag(55)) {
    if (Flag(45))
      DrawArrow(FForceData.GravityForce(), FForceData.GravityPoint(), kForces3DBlack, plot::layerStructures);
    if (Flag(49)) {
      DrawArrow(FForceData.TotalWaterPressure(), FForceData.GravityPoint(), water, plot::layerStructures);
      DrawArrow(FForceData.TotalSoilStress(), FForceData.GravityPoint(), kForces3DRed, plot::layerStructures);
    }
  }
  if (Flag(53))
    for (const TSFSide* side : FForceData.SideStructure().SideList())
      for (int i = 0; i < side->NodeCount(); ++i) {
        const TVrkPointRec p = NodePosition(*side->Nodes(i));
        DrawArrow(side->Forces(i).SoilStressForce, p, kForces3DRed, plot::layerAboveStructures);
        if (Flag(49)) DrawArrow(side->Forces(i).WaterForce, p, water, plot::layerAboveStructures);
      }
  TVisualizationModel3D::BuildPlotData();
}

void TVisualizationForces3D::DrawStressSurface(bool water, plot::TColorValue color) {
  const double scale = DisplayManager().ScaleFactors().GetScaleFactor(model::sgForcesLoad);
  for (const TSFSide* side : FForceData.SideStructure().SideList()) {
    // The outline and the triangles below use the fixed node numbers 0 to 5, so a side with
    // another node count cannot be drawn this way and is skipped.
    if (side->NodeCount() != TSFSide3D::kNodeCount) continue;
    const TVrkPointRec normal = side->Normal();
    std::vector<TVrkPointRec> q(TSFSide3D::kNodeCount);
    bool drawn = false;
    for (int k = 0; k < side->NodeCount(); ++k) {
      const TSFForces& forces = side->Forces(k);
      const double v = water ? forces.WaterLoadValue : forces.SoilStressNormalLoadValue;
      const TVrkPointRec p = NodePosition(*side->Nodes(k));
      // Computed for zero values too, because the surface needs all its points; such a point stays
      // on the node. One normal serves the whole side. A value of -50 with a scale of 0.002 moves
      // the point 0.1 along the normal.
      q[static_cast<std::size_t>(k)] = p - (v * scale) * normal;
      if (std::abs(v) > kZeroForce) {
        PlotData()->AddArrow(q[static_cast<std::size_t>(k)], p, color, kArrowWidth, plot::layerAboveStructures);
        drawn = true;
      }
    }
    // A side without a noticeable value at any node would only put a coloured surface on top of
    // the boundary itself.
    if (!drawn) continue;
    // The order follows the edge of the side: nodes 0, 1 and 2 are the corners, and 3, 4 and 5 lie
    // between 0 and 1, 1 and 2, and 2 and 0. The four triangles below use the same numbering,
    // three at the corners and one in the middle, so the surface can bend at the midside nodes.
    PlotData()->AddPolyLine({q[0], q[3], q[1], q[4], q[2], q[5]}, color, plot::TPenStyle::psSolid,
                            plot::layerAboveStructures);
    for (const auto& [a, b, c] : {std::array<int, 3>{0, 3, 5}, {3, 1, 4}, {4, 2, 5}, {5, 3, 4}})
      PlotData()->AddTriangle(q[static_cast<std::size_t>(a)], q[static_cast<std::size_t>(b)],
                              q[static_cast<std::size_t>(c)], color, plot::layerAboveStructures, nullptr, true, true);
  }
}

void TVisualizationForces3D::DrawShearTractions() {
  const double scale = DisplayManager().ScaleFactors().GetScaleFactor(model::sgForcesLoad);
  for (const auto& part : FForceData.SideStructure().StraightSides()) {
    // The two shear values refer to the axes of the straight part, which is why this goes through
    // the parts and not through the plain side list. With perpendicular unit axes, shear values of
    // 3 and 4 combine to one traction of length 5.
    const TVrkPointRec s = part->S_Axis(), t = part->T_Axis();
    for (const TSFSide* side : *part)
      for (int k = 0; k < side->NodeCount(); ++k) {
        const TSFForces& forces = side->Forces(k);
        const TVrkPointRec shear = forces.SoilStressShearLoadSValue * s + forces.SoilStressShearLoadTValue * t;
        // The limit applies to the combined traction before scaling, so a node is drawn even if
        // only one of its two shear values differs from zero.
        if (shear.GetVectorLength() <= kZeroForce) continue;
        const TVrkPointRec p = NodePosition(*side->Nodes(k));
        PlotData()->AddArrow(p - scale * shear, p, kForces3DRed, kArrowWidth, plot::layerAboveStructures);
      }
  }
}

}  // namespace vrk::visualization
