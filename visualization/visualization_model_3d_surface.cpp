// The exposed soil faces of TVisualizationModel3D: material faces, outlines,
// inner edges, material texts, and the contour bands and lines on them.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>

#include "model/definitions/contour_type_classes.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "plot/color_table.h"
#include "plot/plot_rec_geometry.h"
#include "reports/flag_manager.h"
#include "runtime/claimed_block_loop.h"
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

TVisualizationModel3D::TSideDrawing TVisualizationModel3D::MakeSideDrawing() {
  const TDisplayManager& display = DisplayManager();
  TSideDrawing drawing;
  drawing.Sides = SoilSides();
  drawing.PlotType = display.PlotType();
  drawing.ContourType = MainContourType();
  drawing.Connectivity = display.IsConnectivityPlot();
  drawing.Materials = IsGeometryFlagSet(detail3d::kSurfaceFlagMaterials);
  drawing.ElementContours = IsGeometryFlagSet(detail3d::kSurfaceFlagElementContours);
  drawing.InnerEdges = drawing.Materials && IsGeometryFlagSet(detail3d::kSurfaceFlagElementDeformationContours);
  if (drawing.Materials) drawing.TextMode = MaterialInfoTextMode();
  drawing.TextOnLastFace = IsConnectivityOrDeformedMesh();
  drawing.ValidRange = display.LegendData().HasValidRange(true);
  drawing.ValidIsoRange = display.LegendData().HasValidRange(false);
  drawing.MeshQuality = model::IsMeshQualityContourType(drawing.ContourType);
  if (drawing.ElementContours) drawing.OutlineColor = SlotColor(detail3d::kSurfaceSlotSoilContour);
  if (drawing.Connectivity) drawing.SafetyColor = SlotColor(detail3d::kSurfaceSlotSafetyNonParticipating);
  drawing.SoilTris = FSoilPlotRecTris;
  drawing.SoilLines = FSoilPlotRecLines;
  drawing.Cache = &FCornerCache;
  FCornerValues = nullptr;
  ResetCornerCache(FCornerCache);
  return drawing;
}

void TVisualizationModel3D::DrawSoilFaces() {
  const TSideDrawing drawing = MakeSideDrawing();
  const reports::TReportInformation* report = DisplayManager().DisplayType();
  const bool wireFrame =
      detail3d::DrawsWireFrameOnly(drawing.PlotType) || (report != nullptr && report->HasPlasticPoints());
  for (const auto& cluster : FResults.Clusters()) {
    if (!cluster->IsActive()) continue;
    for (const model::TSoilElem* soilElem : cluster->SoilElemList()) {
      if (soilElem == nullptr) continue;
      if (!drawing.Connectivity && soilElem->IsMPM() && !drawing.MeshQuality) break;
      if (!IsElemVisible(*soilElem)) continue;
      for (model::TModelComponentType s : drawing.Sides) {
        if (!IsSideDrawn(*soilElem, s)) continue;
        const model::T3DElemSide* side = AddDummyElementSide(*soilElem, s);
        if (soilElem->IsMPM()) {
          DrawFaceInnerEdges(drawing, *soilElem, s);
          DrawFaceOutline(drawing, *soilElem, s);
          DrawFaceMaterialText(drawing, *soilElem, side, s);
        } else if (wireFrame) {
          // The volume as a wire frame, so that the symbols inside show.
          DrawFaceOutline(drawing, *soilElem, s);
        } else {
          DrawMaterialFace(drawing, *soilElem, side, s);
          DrawFaceInnerEdges(drawing, *soilElem, s);
          DrawFaceOutline(drawing, *soilElem, s);
          DrawFaceMaterialText(drawing, *soilElem, side, s);
        }
      }
    }
  }
}

void TVisualizationModel3D::DrawMaterialFace(const TSideDrawing& drawing, const model::TSoilElem& soilElem,
                                             const model::T3DElemSide* side, model::TModelComponentType sideType) {
  if (!drawing.Materials) return;
  plot::TColorValue color = CachedMaterialColor(*drawing.Cache, soilElem);
  if (drawing.Connectivity && IsHiddenSafetySoilElement(soilElem)) color = drawing.SafetyColor;
  const model::TShapeData& shape = soilElem.GetSideShapeData(sideType);
  const bool useOffset = drawing.Connectivity;
  for (int f = 0; f < shape.NrFaces(); ++f)
    drawing.SoilTris->AddTri(SoilNodePosition(soilElem, shape.GetFaceNode(f, 0), useOffset),
                             SoilNodePosition(soilElem, shape.GetFaceNode(f, 1), useOffset),
                             SoilNodePosition(soilElem, shape.GetFaceNode(f, 2), useOffset), color, side);
}

void TVisualizationModel3D::DrawFaceOutline(const TSideDrawing& drawing, const model::TSoilElem& soilElem,
                                            model::TModelComponentType sideType) {
  if (!drawing.ElementContours) return;
  const model::TShapeData& shape = soilElem.GetSideShapeData(sideType);
  const int n = shape.NrOutSideContour();
  if (n < 2) return;
  const bool useOffset = drawing.Connectivity;
  const plot::TColorValue color = drawing.OutlineColor;
  geometry::TVrkPointRec first = SoilNodePosition(soilElem, shape.GetOutsideCountour(0), useOffset);
  geometry::TVrkPointRec previous = first;
  for (int i = 1; i < n; ++i) {
    const geometry::TVrkPointRec current = SoilNodePosition(soilElem, shape.GetOutsideCountour(i), useOffset);
    drawing.SoilLines->AddLine(previous, current, color, nullptr);
    previous = current;
  }
  drawing.SoilLines->AddLine(previous, first, color, nullptr);
}

void TVisualizationModel3D::DrawFaceInnerEdges(const TSideDrawing& drawing, const model::TSoilElem& soilElem,
                                               model::TModelComponentType sideType) {
  if (!drawing.InnerEdges) return;
  const plot::TColorValue rgb = plot::ColorToRGB(CachedMaterialColor(*drawing.Cache, soilElem));
  // A tenth darker than the faces, so the inner edges read as texture;
  // halves round to even.
  auto darken = [rgb](int shift) {
    return static_cast<plot::TColorValue>(std::nearbyint(((rgb >> shift) & 0xFF) * 0.9)) << shift;
  };
  const plot::TColorValue color = darken(0) | darken(8) | darken(16);
  const model::TShapeData& shape = soilElem.GetSideShapeData(sideType);
  const bool useOffset = drawing.Connectivity;
  for (int i = 0; i < shape.NrInsideFaces(); ++i) {
    const int face = shape.GetInsideFaces(i);
    const geometry::TVrkPointRec p0 = SoilNodePosition(soilElem, shape.GetFaceNode(face, 0), useOffset);
    const geometry::TVrkPointRec p1 = SoilNodePosition(soilElem, shape.GetFaceNode(face, 1), useOffset);
    const geometry::TVrkPointRec p2 = SoilNodePosition(soilElem, shape.GetFaceNode(face, 2), useOffset);
    drawing.SoilLines->AddLine(p0, p1, color, nullptr);
    drawing.SoilLines->AddLine(p1, p2, color, nullptr);
    drawing.SoilLines->AddLine(p2, p0, color, nullptr);
  }
}

void TVisualizationModel3D::DrawFaceMaterialText(const TSideDrawing& drawing, const model::TSoilElem& soilElem,
                                                 const model::T3DElemSide* side, model::TModelComponentType sideType) {
  if (drawing.TextMode == plot::TMaterialInfoText::mitNone) return;
  const model::TShapeData& shape = soilElem.GetSideShapeData(sideType);
  const bool useOffset = drawing.Connectivity;
  auto at = [&](int localNode) { return SoilNodePosition(soilElem, localNode, useOffset); };
  TFaceText text;
  text.Side = side;
  if (drawing.TextOnLastFace || soilElem.IsCurved()) {
    const int last = shape.NrFaces() - 1;
    text.Corners = {at(shape.GetFaceNode(last, 0)), at(shape.GetFaceNode(last, 2)), at(shape.GetFaceNode(last, 1))};
  } else if (shape.NrNodeIndices() == 6) {
    text.Corners = {at(shape.GetNodeIndices(0)), at(shape.GetNodeIndices(2)), at(shape.GetNodeIndices(1))};
  } else if (shape.NrNodeIndices() == 8) {
    text.Quad = true;
    text.Corners = {at(shape.GetNodeIndices(0)), at(shape.GetNodeIndices(1)), at(shape.GetNodeIndices(2)),
                    at(shape.GetNodeIndices(3))};
  } else {
    return;
  }
  // A block drawn on a worker keeps its texts: the plot data takes them in
  // order when the blocks are joined.
  if (drawing.Block != nullptr) {
    drawing.Block->Texts.push_back(text);
  } else if (text.Quad) {
    PlotData()->AddQuadAreaText(text.Corners[0], text.Corners[1], text.Corners[2], text.Corners[3], plot::layerMain,
                                side, drawing.TextMode, false);
  } else {
    PlotData()->AddTriAreaText(text.Corners[0], text.Corners[1], text.Corners[2], plot::layerMain, side,
                               drawing.TextMode, false);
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
  // The legend does not change during a pass.
  triangle.KeepLevels();
}

void TVisualizationModel3D::ResetCornerCache(TFaceCornerCache& cache) const {
  cache.Elem = nullptr;
  for (TFaceCornerCache::TShapeFaces& entry : cache.Shapes) entry.Shape = nullptr;
  cache.NextShape = 0;
  cache.ColourKnown = false;
  cache.ContourType = MainContourType();
  cache.StateParameterIndex = DisplayManager().StateParameterIndex();
  cache.Smoothing = DisplayManager().UseSmoothing();
  cache.Values = FCornerValues;
}

const std::vector<std::array<int, 3>>& TVisualizationModel3D::ShapeFaces(TFaceCornerCache& cache,
                                                                         const model::TShapeData& shape) {
  for (const TFaceCornerCache::TShapeFaces& entry : cache.Shapes)
    if (entry.Shape == &shape) return entry.Faces;
  TFaceCornerCache::TShapeFaces& entry = cache.Shapes[static_cast<std::size_t>(cache.NextShape)];
  cache.NextShape = (cache.NextShape + 1) % static_cast<int>(cache.Shapes.size());
  entry.Shape = &shape;
  entry.Faces.clear();
  for (int f = 0; f < shape.NrFaces(); ++f)
    entry.Faces.push_back({shape.GetFaceNode(f, 0), shape.GetFaceNode(f, 1), shape.GetFaceNode(f, 2)});
  return entry.Faces;
}

plot::TColorValue TVisualizationModel3D::CachedMaterialColor(TFaceCornerCache& cache,
                                                             const model::TSoilElem& soilElem) const {
  // The colour is the cluster's (shading it is slow), and the elements of a
  // cluster come one after the other.
  if (!cache.ColourKnown || cache.ColourCluster != soilElem.Cluster()) {
    cache.Colour = MaterialColor(soilElem);
    cache.ColourCluster = soilElem.Cluster();
    cache.ColourKnown = true;
  }
  return cache.Colour;
}

void TVisualizationModel3D::FillFaceCorners(TContourTriangle& triangle, TFaceCornerCache& cache,
                                            const model::TSoilElem& soilElem, const std::array<int, 3>& face) {
  constexpr int kMaxNodes = TFaceCornerCache::kMaxNodes;
  for (int k = 0; k < 3; ++k) {
    const int local = face[static_cast<std::size_t>(k)];
    const model::TNode& node = *soilElem.Nodes()[local];
    model::TDataPoint& corner = triangle.GetDataPoint(k);
    // The faces of a side share their nodes: each is asked once per side.
    if (cache.Elem != &soilElem || local >= kMaxNodes || !cache.Known[local]) {
      const geometry::TVrkPointRec position = SoilNodePosition(soilElem, local, false);
      auto read = [&] {
        return FResults.GetSoilNodeContourTypeData(cache.ContourType, soilElem, node, cache.StateParameterIndex, 0.0,
                                                   cache.Smoothing);
      };
      const double value = cache.Values != nullptr ? cache.Values->Get(soilElem, node.ID(), read) : read();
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

const model::T3DElemSide* TVisualizationModel3D::MakeElementSide(const TSideDrawing& drawing,
                                                                 const model::TSoilElem& soilElem,
                                                                 model::TModelComponentType sideType) {
  TSideBlock* block = drawing.Block;
  if (block == nullptr) return AddDummyElementSide(soilElem, sideType);
  while (block->ChunkAt < block->SideChunks.size() && block->ChunkUsed == block->SideChunkSizes[block->ChunkAt]) {
    ++block->ChunkAt;
    block->ChunkUsed = 0;
  }
  if (block->ChunkAt == block->SideChunks.size()) {
    // New sides only while the surface grows: the block's expected count
    // at once, a few more where it was short.
    constexpr int kFewSides = 16;
    const int sides = std::max(kFewSides, block->SidesExpected - block->SideCount);
    block->SideChunks.push_back(std::make_unique<model::T3DElemSide[]>(static_cast<std::size_t>(sides)));
    block->SideChunkSizes.push_back(sides);
  }
  model::T3DElemSide& entry = block->SideChunks[block->ChunkAt][static_cast<std::size_t>(block->ChunkUsed++)];
  ++block->SideCount;
  FillElementSide(entry, soilElem, sideType);
  return &entry;
}

void TVisualizationModel3D::DrawContourElements(const TSideDrawing& drawing, TContourTriangle& triangle,
                                                std::span<const int> positions) {
  const model::TSoilElemList& elements = FResults.SoilElements();
  // The elements of a surface and their nodes lie all over the heap, and
  // waiting for each of them to come from memory was most of the pass. So
  // the next elements are asked for ahead, in three steps: the element
  // three ahead, the node list of the one two ahead, the nodes of the next
  // one; an element takes far longer to draw than memory takes to answer.
  const std::size_t count = positions.size();
  auto elementAt = [&](std::size_t i) { return elements.Items(positions[i]); };
  auto prefetch = [&](std::size_t i) {
    if (i + 3 < count) {
      const char* next = reinterpret_cast<const char*>(elementAt(i + 3));
      __builtin_prefetch(next);
      __builtin_prefetch(next + 64);
    }
    if (i + 2 < count) {
      const model::TSoilElemNodes nodes = elementAt(i + 2)->Nodes();
      for (std::size_t k = 0; k < nodes.size(); k += 8) __builtin_prefetch(nodes.data() + k);
    }
    if (i + 1 < count) {
      for (const model::TNode* node : elementAt(i + 1)->Nodes()) {
        if (node == nullptr) continue;
        // The position may straddle two cache lines.
        const auto* position = reinterpret_cast<const char*>(&node->Coord());
        __builtin_prefetch(position);
        __builtin_prefetch(position + sizeof(geometry::TVrkPointRec) - 1);
      }
    }
  };
  for (std::size_t i = 0; i < count; ++i) {
    prefetch(i);
    const model::TSoilElem* soilElem = elementAt(i);
    if (!IsElemVisible(*soilElem) || !soilElem->IsActive()) continue;
    if (soilElem->IsMPM() && !drawing.MeshQuality) continue;
    for (model::TModelComponentType s : drawing.Sides) {
      if (!IsSideDrawn(*soilElem, s)) continue;
      const model::T3DElemSide* side = MakeElementSide(drawing, *soilElem, s);
      DrawContourFace(drawing, triangle, *soilElem, side, s);
      DrawFaceInnerEdges(drawing, *soilElem, s);
      DrawFaceOutline(drawing, *soilElem, s);
      DrawFaceMaterialText(drawing, *soilElem, side, s);
    }
  }
}

void TVisualizationModel3D::DrawContours() {
  const TSideDrawing drawing = MakeSideDrawing();
  // Most corners of the surface are asked again in the next build of the
  // step (a new legend, camera or visibility): the results keep them.
  const TFaceCornerCache& query = FCornerCache;
  FCornerSource = FResults.NodeValueSource(query.ContourType, query.Smoothing);
  FCornerValues = FCornerCache.Values = &FCornerSource;
  // The source holds only until the step changes.
  struct TForget {
    TVisualizationModel3D& Builder;
    ~TForget() {
      Builder.FCornerValues = Builder.FCornerCache.Values = nullptr;
      Builder.FCornerSource = {};
    }
  } forget{*this};
  const std::vector<int> positions = ElementsWithExposedSides();
  // Shadings touch nothing but their own records, so blocks of elements
  // are drawn on all cores. Not the contour lines, whose scan-line handler
  // takes the lines in drawing order, nor while the drawn positions are
  // cached, as the cache is filled as it is read.
  const bool onAllCores = (drawing.PlotType == plot::ptShadings || drawing.PlotType == plot::ptFilterShading) &&
                          !DeformationHelper().IsCachingEnabled();
  if (onAllCores) {
    DrawContourBlocks(drawing, positions);
    return;
  }
  TContourTriangle triangle(DisplayManager(), ProjectManager().ColorManager());
  SetupContourTriangle(triangle, true);
  DrawContourElements(drawing, triangle, positions);
}

void TVisualizationModel3D::DrawContourBlocks(const TSideDrawing& drawing, std::span<const int> positions) {
  const int count = static_cast<int>(positions.size());
  if (count == 0) return;
  constexpr int kElementsPerBlock = 256;
  const int blocks = (count + kElementsPerBlock - 1) / kElementsPerBlock;
  while (static_cast<int>(FSideBlocks.size()) < blocks) FSideBlocks.push_back(std::make_unique<TSideBlock>());
  // A cluster finds its material colour on first use: found here, the
  // workers only read it.
  for (const auto& cluster : FResults.Clusters()) cluster->SoilMatColor();
  // The blocks are handed out one at a time to whichever task asks next,
  // not in fixed shares: a worker woken late (the pool wakes them one after
  // the other, and on a busy machine a wake can take milliseconds) then
  // finds the work done by the others instead of holding up the loop.
  auto run = [&](const auto& next) {
    TContourTriangle triangle(DisplayManager(), ProjectManager().ColorManager());
    SetupContourTriangle(triangle, false);
    TFaceCornerCache cache;
    ResetCornerCache(cache);
    for (int b = next(); b >= 0; b = next()) {
      TSideBlock& block = *FSideBlocks[static_cast<std::size_t>(b)];
      block.Bands.Clear();
      block.SoilTris.Clear();
      block.SoilLines.Clear();
      block.Texts.clear();
      block.SideCount = 0;
      block.ChunkAt = 0;
      block.ChunkUsed = 0;
      TSideDrawing local = drawing;
      local.SoilTris = &block.SoilTris;
      local.SoilLines = &block.SoilLines;
      local.Cache = &cache;
      local.Block = &block;
      triangle.PlotRecTris = &block.Bands;
      const int first = b * kElementsPerBlock;
      ReserveRecords(drawing, block, positions.subspan(first, std::min(kElementsPerBlock, count - first)));
      DrawContourElements(local, triangle, positions.subspan(first, std::min(kElementsPerBlock, count - first)));
    }
  };
  runtime::ExecuteClaimedBlockTasks("Contour sides", blocks, run);
  JoinSideBlocks(drawing, blocks);
}

void TVisualizationModel3D::ReserveRecords(const TSideDrawing& drawing, TSideBlock& block,
                                           std::span<const int> positions) const {
  block.SidesExpected = 0;
  if (!FExposedValid) return;
  int sides = 0;
  for (const int position : positions) {
    const std::int32_t index = FMeshTableIndex[static_cast<std::size_t>(position)];
    if (index >= 0) sides += std::popcount(FExposedSides[static_cast<std::size_t>(index)]);
  }
  // A side of six nodes is drawn as four faces, and where a band edge
  // crosses a face it is cut into a few triangles: room for five a side
  // spares the batch most of its regrowth (a copy each) in the first build.
  // Its outline is six pieces, its inner edges twelve.
  constexpr int kTrianglesPerSide = 5;
  constexpr int kOutlinePiecesPerSide = 6;
  constexpr int kInnerEdgePiecesPerSide = 12;
  block.SidesExpected = sides;
  const int triangles = sides * kTrianglesPerSide;
  if (block.Bands.Capacity() < triangles) block.Bands.SetCapacity(triangles);
  const int pieces = sides * ((drawing.ElementContours ? kOutlinePiecesPerSide : 0) +
                              (drawing.InnerEdges ? kInnerEdgePiecesPerSide : 0));
  if (block.SoilLines.Capacity() < pieces) block.SoilLines.SetCapacity(pieces);
}

void TVisualizationModel3D::JoinSideBlocks(const TSideDrawing& drawing, int blocks) {
  std::vector<const plot::TPlotRecTris*> bands, soilTris;
  std::vector<const plot::TPlotRecLinePieces*> soilLines;
  for (int b = 0; b < blocks; ++b) {
    const TSideBlock& block = *FSideBlocks[static_cast<std::size_t>(b)];
    bands.push_back(&block.Bands);
    soilTris.push_back(&block.SoilTris);
    soilLines.push_back(&block.SoilLines);
  }
  // The three batches in one pass on all cores, which also finds their
  // corners for the plot's bounding box.
  plot::TBatchJoin join;
  join.Add(*FContourShadingPlotRecTris, bands);
  join.Add(*FSoilPlotRecTris, soilTris);
  join.Add(*FSoilPlotRecLines, soilLines);
  join.Run();
  for (int b = 0; b < blocks; ++b) {
    TSideBlock& block = *FSideBlocks[static_cast<std::size_t>(b)];
    // The block keeps its sides until the next build refills it.
    FBlockElementSideCount += block.SideCount;
    for (const TFaceText& text : block.Texts) {
      if (text.Quad)
        PlotData()->AddQuadAreaText(text.Corners[0], text.Corners[1], text.Corners[2], text.Corners[3], plot::layerMain,
                                    text.Side, drawing.TextMode, false);
      else
        PlotData()->AddTriAreaText(text.Corners[0], text.Corners[1], text.Corners[2], plot::layerMain, text.Side,
                                   drawing.TextMode, false);
    }
    block.Texts.clear();
  }
}

void TVisualizationModel3D::DrawContourFace(const TSideDrawing& drawing, TContourTriangle& triangle,
                                            const model::TSoilElem& soilElem, const model::T3DElemSide* side,
                                            model::TModelComponentType sideType) {
  if (!drawing.ValidRange || FResults.IsResultFiltered(drawing.ContourType, soilElem)) {
    DrawMaterialFace(drawing, soilElem, side, sideType);
    return;
  }
  const plot::TPlotType plotType = drawing.PlotType;
  // The lines lie on the material faces.
  if (plotType == plot::ptContourLines || plotType == plot::ptColorContourLines)
    DrawMaterialFace(drawing, soilElem, side, sideType);
  if (!drawing.Materials) return;
  TFaceCornerCache& cache = *drawing.Cache;
  const plot::TColorValue outside = CachedMaterialColor(cache, soilElem);
  for (const std::array<int, 3>& face : ShapeFaces(cache, soilElem.GetSideShapeData(sideType))) {
    FillFaceCorners(triangle, cache, soilElem, face);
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

void TVisualizationModel3D::DrawFaceIsoLine(const TSideDrawing& drawing, TContourTriangle& triangle,
                                            const model::TSoilElem& soilElem, const model::T3DElemSide* side,
                                            model::TModelComponentType sideType) {
  if (!drawing.ValidIsoRange || FResults.IsResultFiltered(drawing.ContourType, soilElem) || !drawing.Materials) return;
  TFaceCornerCache& cache = *drawing.Cache;
  for (const std::array<int, 3>& face : ShapeFaces(cache, soilElem.GetSideShapeData(sideType))) {
    FillFaceCorners(triangle, cache, soilElem, face);
    triangle.GenerateIsoLine(side, PlotData());
  }
}

void TVisualizationModel3D::DrawGradient() {
  const TSideDrawing drawing = MakeSideDrawing();
  TContourTriangle triangle(DisplayManager(), ProjectManager().ColorManager());
  SetupContourTriangle(triangle, false);
  const bool withLines = drawing.PlotType == plot::ptGradientWithLines;
  const model::TSoilElemList& elements = FResults.SoilElements();
  for (int position : ElementsWithExposedSides()) {
    const model::TSoilElem* soilElem = elements.Items(position);
    if (!IsShown(*soilElem)) continue;
    for (model::TModelComponentType s : drawing.Sides) {
      if (!IsSideDrawn(*soilElem, s, true)) continue;
      const model::T3DElemSide* side = AddDummyElementSide(*soilElem, s);
      DrawContourFace(drawing, triangle, *soilElem, side, s);
      if (withLines) DrawFaceIsoLine(drawing, triangle, *soilElem, side, s);
      DrawFaceInnerEdges(drawing, *soilElem, s);
      DrawFaceOutline(drawing, *soilElem, s);
      DrawFaceMaterialText(drawing, *soilElem, side, s);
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
