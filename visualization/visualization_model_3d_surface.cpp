// The exposed soil faces of TVisualizationModel3D: material faces, outlines,
// inner edges, material texts, and the contour bands and lines on them.

#include <algorithm>
#include <cmath>

#include "model/definitions/contour_type_classes.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "plot/color_table.h"
#include "plot/plot_rec_geometry.h"
#include "reports/flag_manager.h"
#include "runtime/task_controller.h"
#include "visualization/visualization_model_3d.h"

namespace vrk::visualization {

namespace detail3d {

constexpr int kSurfaceFlagElementContours = 1;
constexpr int kSurfaceFlagElementDeformationContours = 2;
constexpr int kSurfaceFlagMaterials = 3;
constexpr int kSurfaceSlotSoilContour = 65;
constexpr int kSurfaceSlotSafetyNonParticipating = 142;

bool DrawsWireFrameOnly(plot::TPlotType plotType) {
  switch (plotType) {
    case plot::ptNodeArrows:
    case plot::ptPrincipalDirectionsNoColour:
    case plot::ptGridPrincipalBoxes:
    case plot::ptGridGradientBoxes:
    case plot::ptGridArrows:
    case plot::ptCenterPrincipalDirectionsNoColour:
    case plot::ptGridGradientGlyphs:
    case plot::ptGridDirGlyphs:
    case plot::ptStressPointArrows:
    case plot::ptPrincipalDirections:
    case plot::ptCenterPrincipalDirections:
    case plot::ptGridPrincipalBoxesNoColour: return true;
    default: return false;
  }
}

}  // namespace detail3d

void TVisualizationModel3D::DrawSoilFaces() {
  const bool connectivity = DisplayManager().IsConnectivityPlot();
  const bool meshQuality = model::IsMeshQualityContourType(MainContourType());
  const reports::TReportInformation* report = DisplayManager().DisplayType();
  const bool wireFrame =
      detail3d::DrawsWireFrameOnly(DisplayManager().PlotType()) || (report != nullptr && report->HasPlasticPoints());
  const std::vector<model::TModelComponentType> sides = SoilSides();
  for (const auto& cluster : FResults.Clusters()) {
    if (!cluster->IsActive()) continue;
    for (const model::TSoilElem* soilElem : cluster->SoilElemList()) {
      if (soilElem == nullptr) continue;
      if (!connectivity && soilElem->IsMPM() && !meshQuality) break;
      if (!IsElemVisible(*soilElem)) continue;
      for (model::TModelComponentType s : sides) {
        if (!IsSideDrawn(*soilElem, s)) continue;
        const model::T3DElemSide* side = AddDummyElementSide(*soilElem, s);
        if (soilElem->IsMPM()) {
          DrawFaceInnerEdges(*soilElem, s);
          DrawFaceOutline(*soilElem, s);
          DrawFaceMaterialText(*soilElem, side, s);
        } else if (wireFrame) {
          // The volume as a wire frame, so that the symbols inside show.
          DrawFaceOutline(*soilElem, s);
        } else {
          DrawMaterialFace(*soilElem, side, s);
          DrawFaceInnerEdges(*soilElem, s);
          DrawFaceOutline(*soilElem, s);
          DrawFaceMaterialText(*soilElem, side, s);
        }
      }
    }
  }
}

void TVisualizationModel3D::DrawMaterialFace(const model::TSoilElem& soilElem, const model::T3DElemSide* side,
                                             model::TModelComponentType sideType) {
  if (!IsGeometryFlagSet(detail3d::kSurfaceFlagMaterials)) return;
  plot::TColorValue color = MaterialColor(soilElem);
  if (DisplayManager().IsConnectivityPlot() && IsHiddenSafetySoilElement(soilElem))
    color = SlotColor(detail3d::kSurfaceSlotSafetyNonParticipating);
  const model::TShapeData& shape = soilElem.GetSideShapeData(sideType);
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  for (int f = 0; f < shape.NrFaces(); ++f)
    FSoilPlotRecTris->AddTri(SoilNodePosition(soilElem, shape.GetFaceNode(f, 0), useOffset),
                             SoilNodePosition(soilElem, shape.GetFaceNode(f, 1), useOffset),
                             SoilNodePosition(soilElem, shape.GetFaceNode(f, 2), useOffset), color, side);
}

void TVisualizationModel3D::DrawFaceOutline(const model::TSoilElem& soilElem, model::TModelComponentType sideType) {
  if (!IsGeometryFlagSet(detail3d::kSurfaceFlagElementContours)) return;
  const model::TShapeData& shape = soilElem.GetSideShapeData(sideType);
  const int n = shape.NrOutSideContour();
  if (n < 2) return;
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  const plot::TColorValue color = SlotColor(detail3d::kSurfaceSlotSoilContour);
  geometry::TVrkPointRec first = SoilNodePosition(soilElem, shape.GetOutsideCountour(0), useOffset);
  geometry::TVrkPointRec previous = first;
  for (int i = 1; i < n; ++i) {
    const geometry::TVrkPointRec current = SoilNodePosition(soilElem, shape.GetOutsideCountour(i), useOffset);
    FSoilPlotRecLines->AddLine(previous, current, color, nullptr);
    previous = current;
  }
  FSoilPlotRecLines->AddLine(previous, first, color, nullptr);
}

void TVisualizationModel3D::DrawFaceInnerEdges(const model::TSoilElem& soilElem, model::TModelComponentType sideType) {
  if (!IsGeometryFlagSet(detail3d::kSurfaceFlagMaterials) ||
      !IsGeometryFlagSet(detail3d::kSurfaceFlagElementDeformationContours))
    return;
  const plot::TColorValue rgb = plot::ColorToRGB(MaterialColor(soilElem));
  // A tenth darker than the faces, so the inner edges read as texture;
  // halves round to even.
  auto darken = [rgb](int shift) {
    return static_cast<plot::TColorValue>(std::nearbyint(((rgb >> shift) & 0xFF) * 0.9)) << shift;
  };
  const plot::TColorValue color = darken(0) | darken(8) | darken(16);
  const model::TShapeData& shape = soilElem.GetSideShapeData(sideType);
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  for (int i = 0; i < shape.NrInsideFaces(); ++i) {
    const int face = shape.GetInsideFaces(i);
    const geometry::TVrkPointRec p0 = SoilNodePosition(soilElem, shape.GetFaceNode(face, 0), useOffset);
    const geometry::TVrkPointRec p1 = SoilNodePosition(soilElem, shape.GetFaceNode(face, 1), useOffset);
    const geometry::TVrkPointRec p2 = SoilNodePosition(soilElem, shape.GetFaceNode(face, 2), useOffset);
    FSoilPlotRecLines->AddLine(p0, p1, color, nullptr);
    FSoilPlotRecLines->AddLine(p1, p2, color, nullptr);
    FSoilPlotRecLines->AddLine(p2, p0, color, nullptr);
  }
}

void TVisualizationModel3D::DrawFaceMaterialText(const model::TSoilElem& soilElem, const model::T3DElemSide* side,
                                                 model::TModelComponentType sideType) {
  if (!IsGeometryFlagSet(detail3d::kSurfaceFlagMaterials) || MaterialInfoTextMode() == plot::TMaterialInfoText::mitNone)
    return;
  const model::TShapeData& shape = soilElem.GetSideShapeData(sideType);
  const bool useOffset = DisplayManager().IsConnectivityPlot();
  const plot::TMaterialInfoText textMode = MaterialInfoTextMode();
  auto at = [&](int localNode) { return SoilNodePosition(soilElem, localNode, useOffset); };
  if (IsConnectivityOrDeformedMesh() || soilElem.IsCurved()) {
    const int last = shape.NrFaces() - 1;
    PlotData()->AddTriAreaText(at(shape.GetFaceNode(last, 0)), at(shape.GetFaceNode(last, 2)),
                               at(shape.GetFaceNode(last, 1)), plot::layerMain, side, textMode, false);
  } else if (shape.NrNodeIndices() == 6) {
    PlotData()->AddTriAreaText(at(shape.GetNodeIndices(0)), at(shape.GetNodeIndices(2)), at(shape.GetNodeIndices(1)),
                               plot::layerMain, side, textMode, false);
  } else if (shape.NrNodeIndices() == 8) {
    PlotData()->AddQuadAreaText(at(shape.GetNodeIndices(0)), at(shape.GetNodeIndices(1)), at(shape.GetNodeIndices(2)),
                                at(shape.GetNodeIndices(3)), plot::layerMain, side, textMode, false);
  }
}

plot::TMaterialInfoText TVisualizationModel3D::MaterialInfoTextMode() const {
  const reports::TFlagManager* flags = DisplayManager().FlagManager();
  if (flags == nullptr) return plot::TMaterialInfoText::mitNone;
  // The two enumerations list the same label kinds in the same order.
  return static_cast<plot::TMaterialInfoText>(flags->GetMaterialInfoText());
}

void TVisualizationModel3D::SetupContourTriangle(TContourTriangle& triangle, bool scanLine) {
  if (scanLine) triangle.OnCheckScanLine = CheckScanLineHandler();
  triangle.Layer = plot::layerMain;
  triangle.DoubleSided = false;
  triangle.Transparent = DisplayManager().ContourTransparent();
  triangle.PlotRecTris = FContourShadingPlotRecTris;
  triangle.PlotRecLinePieces = FIsoPlotRecLinePieces;
}

void TVisualizationModel3D::ResetCornerCache(TFaceCornerCache& cache) const {
  cache.Elem = nullptr;
  cache.ContourType = MainContourType();
  cache.StateParameterIndex = DisplayManager().StateParameterIndex();
  cache.Smoothing = DisplayManager().UseSmoothing();
}

void TVisualizationModel3D::FillFaceCorners(TContourTriangle& triangle, TFaceCornerCache& cache,
                                            const model::TSoilElem& soilElem, const model::TShapeData& shape,
                                            int face) {
  constexpr int kMaxNodes = TFaceCornerCache::kMaxNodes;
  for (int k = 0; k < 3; ++k) {
    const int local = shape.GetFaceNode(face, k);
    const model::TNode& node = *soilElem.Nodes()[local];
    model::TDataPoint& corner = triangle.GetDataPoint(k);
    // The faces of a side share their nodes: each is asked once per side.
    if (cache.Elem != &soilElem || local >= kMaxNodes || !cache.Known[local]) {
      const geometry::TVrkPointRec position = SoilNodePosition(soilElem, local, false);
      const double value = FResults.GetSoilNodeContourTypeData(cache.ContourType, soilElem, node,
                                                               cache.StateParameterIndex, 0.0, cache.Smoothing);
      if (local < kMaxNodes) {
        if (cache.Elem != &soilElem) {
          cache.Known.fill(false);
          cache.Elem = &soilElem;
        }
        cache.Known[local] = true;
        cache.Position[local] = position;
        cache.Value[local] = value;
      }
      corner.SetPoint(position);
      corner.Value = value;
    } else {
      corner.SetPoint(cache.Position[local]);
      corner.Value = cache.Value[local];
    }
    corner.ID = node.ID();
  }
}

void TVisualizationModel3D::DrawContours() {
  ResetCornerCache(FCornerCache);
  TContourTriangle triangle(DisplayManager(), ProjectManager().ColorManager());
  SetupContourTriangle(triangle, true);
  const bool meshQuality = model::IsMeshQualityContourType(MainContourType());
  const std::vector<model::TModelComponentType> sides = SoilSides();
  const model::TSoilElemList& elements = FResults.SoilElements();
  // Bands touch nothing but their own batch, so they can be cut on all
  // cores; not while the drawn positions are being cached, as the cache is
  // filled as it is read.
  const plot::TPlotType plotType = DisplayManager().PlotType();
  FCollectBandSides =
      (plotType == plot::ptShadings || plotType == plot::ptFilterShading) && !DeformationHelper().IsCachingEnabled();
  FBandSides.clear();
  try {
    for (int position : ElementsWithExposedSides()) {
      const model::TSoilElem* soilElem = elements.Items(position);
      if (!IsElemVisible(*soilElem) || !soilElem->IsActive()) continue;
      if (soilElem->IsMPM() && !meshQuality) continue;
      for (model::TModelComponentType s : sides) {
        if (!IsSideDrawn(*soilElem, s)) continue;
        const model::T3DElemSide* side = AddDummyElementSide(*soilElem, s);
        DrawContourFace(triangle, *soilElem, side, s);
        DrawFaceInnerEdges(*soilElem, s);
        DrawFaceOutline(*soilElem, s);
        DrawFaceMaterialText(*soilElem, side, s);
      }
    }
  } catch (...) {
    FCollectBandSides = false;
    FBandSides.clear();
    throw;
  }
  FCollectBandSides = false;
  ContourBandSides();
}

void TVisualizationModel3D::ContourBandSides() {
  const int count = static_cast<int>(FBandSides.size());
  if (count == 0) return;
  constexpr int kSidesPerBlock = 256;
  const int blocks = (count + kSidesPerBlock - 1) / kSidesPerBlock;
  while (static_cast<int>(FBandBlocks.size()) < blocks)
    FBandBlocks.push_back(std::make_unique<plot::TPlotRecTris>(false, false, false));
  auto run = [&](int firstBlock, int lastBlock) {
    TContourTriangle triangle(DisplayManager(), ProjectManager().ColorManager());
    SetupContourTriangle(triangle, false);
    TFaceCornerCache cache;
    ResetCornerCache(cache);
    for (int b = firstBlock; b <= lastBlock; ++b) {
      plot::TPlotRecTris& block = *FBandBlocks[static_cast<std::size_t>(b)];
      block.Clear();
      triangle.PlotRecTris = &block;
      for (int i = b * kSidesPerBlock; i < std::min(count, (b + 1) * kSidesPerBlock); ++i) {
        const TBandSide& bandSide = FBandSides[static_cast<std::size_t>(i)];
        const model::TShapeData& shape = bandSide.SoilElem->GetSideShapeData(bandSide.SideType);
        for (int f = 0; f < shape.NrFaces(); ++f) {
          FillFaceCorners(triangle, cache, *bandSide.SoilElem, shape, f);
          triangle.GenerateContourFaces(bandSide.Side, nullptr, bandSide.Outside);
        }
      }
    }
  };
  runtime::TVrkTaskController::ExecuteThreadedLoopNoProgress("Contour bands", run, blocks, 1);
  for (int b = 0; b < blocks; ++b) FContourShadingPlotRecTris->AppendFrom(*FBandBlocks[static_cast<std::size_t>(b)]);
  FBandSides.clear();
}

void TVisualizationModel3D::DrawContourFace(TContourTriangle& triangle, const model::TSoilElem& soilElem,
                                            const model::T3DElemSide* side, model::TModelComponentType sideType) {
  if (!DisplayManager().LegendData().HasValidRange(true) || IsResultFiltered(soilElem)) {
    DrawMaterialFace(soilElem, side, sideType);
    return;
  }
  const plot::TPlotType plotType = DisplayManager().PlotType();
  // The lines lie on the material faces.
  if (plotType == plot::ptContourLines || plotType == plot::ptColorContourLines)
    DrawMaterialFace(soilElem, side, sideType);
  if (!IsGeometryFlagSet(detail3d::kSurfaceFlagMaterials)) return;
  const model::TShapeData& shape = soilElem.GetSideShapeData(sideType);
  const plot::TColorValue outside = MaterialColor(soilElem);
  if (FCollectBandSides) {
    FBandSides.push_back({&soilElem, side, sideType, outside});
    return;
  }
  for (int f = 0; f < shape.NrFaces(); ++f) {
    FillFaceCorners(triangle, FCornerCache, soilElem, shape, f);
    switch (plotType) {
      case plot::ptContourLines: triangle.GenerateContourLines(side, PlotData()); break;
      case plot::ptColorContourLines: triangle.GenerateColorContourLines(side, PlotData()); break;
      case plot::ptShadings:
      case plot::ptGradient:
      case plot::ptGradientWithLines:
      case plot::ptFilterShading: triangle.GenerateContourFaces(side, PlotData(), outside); break;
      default: break;
    }
  }
}

void TVisualizationModel3D::DrawFaceIsoLine(TContourTriangle& triangle, const model::TSoilElem& soilElem,
                                            const model::T3DElemSide* side, model::TModelComponentType sideType) {
  if (!DisplayManager().LegendData().HasValidRange(false) || IsResultFiltered(soilElem) ||
      !IsGeometryFlagSet(detail3d::kSurfaceFlagMaterials))
    return;
  const model::TShapeData& shape = soilElem.GetSideShapeData(sideType);
  for (int f = 0; f < shape.NrFaces(); ++f) {
    FillFaceCorners(triangle, FCornerCache, soilElem, shape, f);
    triangle.GenerateIsoLine(side, PlotData());
  }
}

void TVisualizationModel3D::DrawGradient() {
  ResetCornerCache(FCornerCache);
  TContourTriangle triangle(DisplayManager(), ProjectManager().ColorManager());
  SetupContourTriangle(triangle, false);
  const bool withLines = DisplayManager().PlotType() == plot::ptGradientWithLines;
  const std::vector<model::TModelComponentType> sides = SoilSides();
  const model::TSoilElemList& elements = FResults.SoilElements();
  for (int position : ElementsWithExposedSides()) {
    const model::TSoilElem* soilElem = elements.Items(position);
    if (!IsShown(*soilElem)) continue;
    for (model::TModelComponentType s : sides) {
      if (!IsSideDrawn(*soilElem, s, true)) continue;
      const model::T3DElemSide* side = AddDummyElementSide(*soilElem, s);
      DrawContourFace(triangle, *soilElem, side, s);
      if (withLines) DrawFaceIsoLine(triangle, *soilElem, side, s);
      DrawFaceInnerEdges(*soilElem, s);
      DrawFaceOutline(*soilElem, s);
      DrawFaceMaterialText(*soilElem, side, s);
    }
  }
}

void TVisualizationModel3D::DrawFilterShading() {
  // The filter hides elements for this pass only; the view's own
  // visibility is never touched, so nothing needs restoring on failure.
  FFilterHidden.clear();
  try {
    ApplyIsoValueFilter();
    // Hidden elements open the faces of their neighbours.
    CacheExposedSides(false);
    DrawContours();
  } catch (...) {
    FFilterHidden.clear();
    ForgetExposedSides();
    throw;
  }
  FFilterHidden.clear();
  ForgetExposedSides();
}

void TVisualizationModel3D::ApplyIsoValueFilter() {
  const double isoValue = DisplayManager().LegendData().IsoValue();
  for (const model::TSoilElem* soilElem : FResults.SoilElements()) {
    if (soilElem == nullptr || soilElem->IsFiltered() || !soilElem->IsActive() || !IsElemVisible(*soilElem)) continue;
    const double value = FResults.GetSoilContourTypeData(MainContourType(), *soilElem);
    // Elements without a value keep their state.
    if (std::isfinite(value) && value > isoValue) FFilterHidden.insert(soilElem);
  }
}

}  // namespace vrk::visualization
