// The model overlays of TVisualizationBase: cluster borders, phreatic
// surface, dotted bounding box, model and local axes, frames and the scan
// line, and the cut lines of cross sections open in other views.
#include "plot/checked_index.h"
#include "visualization/visualization_base.h"

namespace vrk::visualization {

namespace {

// These plain integers repeat the positions of the enumerators named beside them, so the compiler
// gives no warning if the enumeration is renumbered; the colour slots below depend on the same
// agreement.
constexpr int kPhreaticLevelFlag = 4;     // gfPhreaticLevel
constexpr int kElementContoursFlag = 1;   // gfElementContours
constexpr int kClusterContoursFlag = 15;  // gfClusterContours
constexpr int kFramesFlag = 74;           // gfFrames

constexpr int kPenColorSlot = 3;                            // clPenColor
constexpr int kPhreaticLevelContourSlot = 62;               // clPhreaticLevelContour
constexpr int kPhreaticLevelSurfaceSlot = 63;               // clPhreaticLevelSurface
constexpr int kContourAxisSlot = 93;                        // clContourAxis
constexpr int kContourAxisBgSlot = 94;                      // clContourAxisBg
constexpr int kClusterContourSlot = 98;                     // clClusterContour
constexpr std::array<int, 3> kAxesSlots = {125, 126, 127};  // clAxes1 .. clAxes3

constexpr plot::TColorValue kFrameColor = 0x00FF00;
constexpr double kOverlayPipeWidth = 1.25;
constexpr double kAxisArrowWidth = 2.0;

// A display manager without a flag manager counts as having the flag off, so the overlay is left
// out instead of null being dereferenced.
bool OverlayViewFlagSet(const TDisplayManager& displayManager, reports::TViewFlag flag) {
  const reports::TFlagManager* flags = displayManager.FlagManager();
  return flags && flags->IsViewFlagSet(flag);
}

}  // namespace

// Moves a point away from the model centre in proportion to its distance from it. With a factor of
// 1.5, a centre at x = 10 and a point at x = 14, the result is 14 + 0.5 * 4 = 16. Factors up to 1
// return the point unchanged, so overlays are not pulled inwards.
geometry::TVrkPointRec TVisualizationBase::ExplodeOverlayPoint(const geometry::TVrkPointRec& p) const {
  const double factor = FDisplayManager.ExplodeFactor();
  if (factor <= 1) return p;
  return p + (factor - 1) * (p - FModelCenter);
}

void TVisualizationBase::DrawClusterBorders() {
  // Material point models get their borders whatever the flag says; other models need the flag.
  if (!FDataModel->IsMaterialPointModel() && !IsGeometryFlagSet(kClusterContoursFlag)) return;
  const TClusterBorder3D& border = FDataModel->ClusterBorder3D();
  const bool updated = FDataModel->UpdatedMesh();
  model::TNodeList& nodes = FDataModel->Nodes();
  // A piece whose node the mesh lacks is left out rather than drawn to
  // nowhere.
  const auto position = [&](std::int32_t id, geometry::TVrkPointRec& result) {
    const model::TNode* node = nodes.Get(id);
    if (!node) return false;
    result = ExplodeOverlayPoint(updated ? node->UpdatedCoord() : node->Coord());
    return true;
  };
  const plot::TColorValue color = SlotColor(kClusterContourSlot);
  geometry::TVrkPointRec a, b;
  // The test stops at the first missing node, and a pipe is added only once both a and b have been
  // filled, so a position left from an earlier piece is not drawn. Soft pieces also pass on their
  // two normals, which the hard ones below do without.
  for (const TSoftLinePiece& piece : border.SoftLines)
    if (position(piece.P1, a) && position(piece.P2, b))
      FPlotData->AddSoftClusterPipe(a, b, piece.Normal1, piece.Normal2, color, kOverlayPipeWidth, plot::layerGeo,
                                    nullptr);
  for (const THardLinePiece& piece : border.HardLines)
    if (position(piece.P1, a) && position(piece.P2, b))
      FPlotData->AddPipe(a, b, color, kOverlayPipeWidth, plot::layerGeo, nullptr);
}

void TVisualizationBase::DrawPhreaticSurface() {
  if (!FPhreaticTris || !IsGeometryFlagSet(kPhreaticLevelFlag) || !FDataModel->ShouldHaveIsoLevel()) return;
  const plot::TColorValue edgeColor = SlotColor(kPhreaticLevelContourSlot);
  plot::TColorValue faceColor = SlotColor(kPhreaticLevelSurfaceSlot);
  // Shades faceColor in place, which is why it is not const; the edge colour stays as the slot
  // gives it.
  plot::ShadeColor(faceColor, FDisplayManager.ColorScheme());
  const bool edges = IsGeometryFlagSet(kElementContoursFlag);
  const TPhreaticSurface& surface = FDataModel->PhreaticSurface();
  // A borrowed pointer shared by the triangles and lines added here; ownership stays with
  // FPhreaticElementSide.
  const model::T3DElemSide* side = FPhreaticElementSide.get();
  for (const std::array<std::int32_t, 3>& triangle : surface.Connectivities) {
    std::array<geometry::TVrkPointRec, 3> p;
    for (int k = 0; k < 3; ++k)
      p[k] = ExplodeOverlayPoint(plot::CheckedAt(surface.Coordinates, triangle[k], "phreatic surface point"));
    FPhreaticTris->AddTri(p[0], p[1], p[2], faceColor, side);
    if (!edges) continue;
    // Three lines close the triangle. Each triangle adds its own, so an edge shared by two
    // triangles is added twice.
    FPhreaticLines->AddLine(p[0], p[1], edgeColor, side);
    FPhreaticLines->AddLine(p[1], p[2], edgeColor, side);
    FPhreaticLines->AddLine(p[2], p[0], edgeColor, side);
  }
}

void TVisualizationBase::DrawModelContour() {
  if (!OverlayViewFlagSet(FDisplayManager, reports::vfModelContour)) return;
  const geometry::TBox& bounds = FDataModel->GeometryBounds();
  if (bounds.IsEmpty()) return;
  const double x0 = bounds.MinX(), y0 = bounds.MinY(), z0 = bounds.MinZ();
  const double x1 = bounds.MaxX(), y1 = bounds.MaxY(), z1 = bounds.MaxZ();
  // A flat model (every 2D model) has no box to show.
  if (x0 == x1 || y0 == y1 || z0 == z1) return;
  const plot::TColorValue color = SlotColor(kContourAxisSlot);
  const plot::TPenStyle style = plot::TPenStyle::psDot;
  // The corners go round the rectangle, so neighbours in the list differ in one coordinate;
  // another order would draw a diagonal across the face.
  FPlotData->AddPolyLine({{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}, color, style, plot::layerGeo);
  FPlotData->AddPolyLine({{x0, y0, z1}, {x0, y1, z1}, {x1, y1, z1}, {x1, y0, z1}}, color, style, plot::layerGeo);
  for (const auto& [x, y] : {std::pair{x0, y0}, std::pair{x0, y1}, std::pair{x1, y1}, std::pair{x1, y0}})
    FPlotData->AddLine({x, y, z0}, {x, y, z1}, color, style, 1.0, plot::layerGeo);
}

void TVisualizationBase::DrawAxes(bool besidePlot) {
  if (!OverlayViewFlagSet(FDisplayManager, reports::vfAxes)) return;
  if (FProjectManager->Is3D()) {
    FPlotData->Add3DModelAxes();
    return;
  }
  // The unique_ptr keeps the box alive until Draw2DModelAxes returns, as that gets only a raw
  // pointer. A missing or empty box becomes nullptr, which makes the callee fall back to the
  // geometry bounds.
  const std::unique_ptr<geometry::TBox> plotBounds = besidePlot ? CreatePlotBoundingBox() : nullptr;
  Draw2DModelAxes(plotBounds != nullptr && !plotBounds->IsEmpty() ? plotBounds.get() : nullptr);
}

void TVisualizationBase::Draw2DModelAxes(const geometry::TBox* corner) {
  // For a mesh diagonal of 100 the arrows are 10 long. With the lower left corner at (0, 0) the
  // origin is (-5, -5), the X arrow ends at (5, -5) and its label is centred at (7, -5), just past
  // the tip.
  const double a = 0.1 * FDataModel->MeshDiag();
  const geometry::TBox& bounds = corner != nullptr ? *corner : FDataModel->GeometryBounds();
  // Without geometry there is no corner to put the axes at.
  if (bounds.IsEmpty()) return;
  const geometry::TVrkPointRec origin{bounds.MinX() - a / 2, bounds.MinY() - a / 2, bounds.MinZ()};
  const std::array<geometry::TVrkPointRec, 2> directions = {geometry::TVrkPointRec{1, 0, 0},
                                                            geometry::TVrkPointRec{0, 1, 0}};
  const std::array<const char*, 2> labels = {"X", "Y"};
  for (int k = 0; k < 2; ++k) {
    FPlotData->AddArrow(origin, origin + a * directions[k], SlotColor(kAxesSlots[k]), kAxisArrowWidth, plot::layerGeo);
    FPlotData->AddText(origin + 1.2 * a * directions[k], labels[k], plot::TAlignment::taCenter,
                       plot::TVerticalAlignment::taVerticalCenter, 0, "Tahoma", 8, plot::fsBold,
                       SlotColor(kPenColorSlot), SlotColor(kContourAxisBgSlot), true, plot::layerGeo);
  }
}

void TVisualizationBase::DrawLocalAxes(const geometry::TVrkPointRec& origin,
                                       const geometry::TVrkPointRec& offsetDirection,
                                       const geometry::TVrkPointRec& axis1, const geometry::TVrkPointRec& axis2,
                                       const geometry::TVrkPointRec& axis3) {
  // The arrows take 2% of the mesh diagonal times the user's scale. A diagonal of 100 and a scale
  // of 1 give x = 2, a start 0.2 along a unit offsetDirection and labels 2.2 from there. The
  // vectors are not normalised here, so a longer axis vector gives a longer arrow.
  const double x = 0.02 * FDataModel->MeshDiag() * FDisplayManager.ScaleFactors().GetScaleFactor(model::sgLocalAxes);
  const geometry::TVrkPointRec start = origin + 0.1 * x * offsetDirection;
  const std::array<const geometry::TVrkPointRec*, 3> axes = {&axis1, &axis2, &axis3};
  const std::array<const char*, 3> labels = {"1", "2", "3"};
  for (int k = 0; k < 3; ++k) {
    FPlotData->AddArrow(start, start + x * *axes[k], SlotColor(kAxesSlots[k]), kAxisArrowWidth, plot::layerStructures);
    FPlotData->AddText(start + 1.1 * x * *axes[k], labels[k], plot::TAlignment::taCenter,
                       plot::TVerticalAlignment::taVerticalCenter, 0, "Tahoma", 10, plot::fsBold,
                       SlotColor(kPenColorSlot), SlotColor(kContourAxisBgSlot), true, plot::layerStructures);
  }
}

void TVisualizationBase::DrawFrames() {
  const std::vector<TFramePolyline>& frames = FDataModel->Frames();
  if (frames.empty() || !IsGeometryFlagSet(kFramesFlag)) return;
  // Each pipe joins a point to the one before it, so a frame with fewer than two points adds
  // nothing, and the last point is not joined to the first.
  for (const TFramePolyline& frame : frames)
    for (std::size_t i = 1; i < frame.size(); ++i)
      FPlotData->AddPipe(ExplodeOverlayPoint(frame[i - 1]), ExplodeOverlayPoint(frame[i]), kFrameColor,
                         kOverlayPipeWidth, plot::layerGeo, nullptr);
}

void TVisualizationBase::FillScanline(model::TDataPoint& spMin, model::TDataPoint& spMax,
                                      const geometry::TVrkPointRec& normal) {
  if (!FScanLine) return;
  switch (FDisplayManager.ScanLineType()) {
    // A scan line that is off is still built like the min/max one; the off state is passed on by
    // SetScanLineType below.
    case TScanLineType::sltOFF:
    case TScanLineType::sltMinMax: FScanLine->CreateMinMaxScanLine(spMin, spMax, normal); break;
    case TScanLineType::sltUser: {
      const model::TDataPointList& points = FDisplayManager.UserScanline();
      // A user line needs exactly two points; with any other number the line is cleared, so that a
      // previous one does not linger.
      if (points.Count() == 2)
        FScanLine->CreateUserDefScanLine(points.GetItems(0), points.GetItems(1), normal);
      else
        FScanLine->Clear();
      break;
    }
    case TScanLineType::sltPosition: FScanLine->CreateDistanceScanLine(FDataModel->MeshDiag()); break;
  }
  // The cast carries the bare number over, so the two enumerations must keep the same values. Type
  // and label are set after the line has been built or cleared, whichever case ran.
  FScanLine->SetScanLineType(static_cast<plot::TScanLineType>(FDisplayManager.ScanLineType()));
  FScanLine->SetScanlineLabel(FDisplayManager.ScanlineLabel());
}

void TVisualizationBase::DrawOpenCrossSections() {
  // Both pointers are dereferenced below, so null has to be stopped here.
  if (FProjectManager == nullptr || FPlotData == nullptr) return;
  AddOpenCrossSectionLines(FProjectManager->ViewList(), *FPlotData);
}

}  // namespace vrk::visualization
