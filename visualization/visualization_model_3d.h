#pragma once
// TVisualizationModel3D: the plot data of a model view of a 3D project. The
// soil volume (10-node tetrahedra, neighbours known across their sides) is
// shown by its exposed faces: the sides no shown element of the same
// cluster closes. Those faces are drawn in material colours, cut into
// contour bands and lines, or carry node symbols; the volume plots shrink
// every element or cut iso surfaces through it; the vector plots sample a
// regular result grid. The legend range is searched over what is drawn,
// and picked faces are turned into local coordinates for value read-outs.
//
// The soil elements, clusters and their results come through
// IModel3DResults, which the view layer implements over the results data
// model; like the display manager and project of the base it is borrowed
// and must outlive the builder. The element sides a build makes belong to
// the builder and live until the next build, so the records carrying them
// stay valid while they are in the plot data.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "model/elem_side.h"
#include "model/mesh/cluster.h"
#include "model/mesh/soil_element.h"
#include "plot/plot_rec_geometry.h"
#include "runtime/unfilled_vector.h"
#include "visualization/contour_tetra.h"
#include "visualization/contour_triangle.h"
#include "visualization/model_3d_results.h"
#include "visualization/structure_drawing.h"
#include "visualization/visualization_base.h"
#include "visualization/visualization_rodkin_min_max.h"

namespace vrk::visualization {

// An exposed node: its normal over all exposed faces there and one normal
// per cluster (for exploded views, where each cluster has its own copy).
struct TSoilNodeNormal {
  geometry::TVrkPointRec Normal;
  // The first element of the cluster met with an exposed face at the node.
  const model::TSoilElem* SoilElem = nullptr;
};

// The cluster normals of a node, in the order their clusters were met.
// Most nodes lie in one cluster, so the first is held in place and only
// the nodes between clusters take room on the heap: a build fills one list
// per exposed node on all cores, and allocating each one was most of that.
class TSoilNodeNormals {
 public:
  std::size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  TSoilNodeNormal* data() { return FSize > 1 ? FMore.data() : &FFirst; }
  const TSoilNodeNormal* data() const { return FSize > 1 ? FMore.data() : &FFirst; }
  TSoilNodeNormal* begin() { return data(); }
  TSoilNodeNormal* end() { return data() + FSize; }
  const TSoilNodeNormal* begin() const { return data(); }
  const TSoilNodeNormal* end() const { return data() + FSize; }
  TSoilNodeNormal& front() { return *data(); }
  const TSoilNodeNormal& front() const { return *data(); }
  TSoilNodeNormal& operator[](std::size_t index) { return data()[index]; }
  const TSoilNodeNormal& operator[](std::size_t index) const { return data()[index]; }
  void push_back(const TSoilNodeNormal& entry) {
    if (FSize == 0) {
      FFirst = entry;
    } else {
      // From the second on all of them are on the heap, the first copied.
      if (FSize == 1) FMore.assign(1, FFirst);
      FMore.push_back(entry);
    }
    ++FSize;
  }
  // Keeps the heap room for the next build.
  void clear() {
    FSize = 0;
    FMore.clear();
  }

 private:
  TSoilNodeNormal FFirst;
  std::vector<TSoilNodeNormal> FMore;
  std::size_t FSize = 0;
};

struct TNodeData {
  const model::TNode* Node = nullptr;
  geometry::TVrkPointRec Normal;
  TSoilNodeNormals SoilNodeNormalList;

  // Adds the face normal to the node's and to its cluster's normal.
  void Add(const model::TSoilElem& soilElem, const geometry::TVrkPointRec& normal);
  // The same with the element's cluster known ("cluster" is soilElem's).
  void Add(const model::TSoilElem& soilElem, const model::TCluster* cluster, const geometry::TVrkPointRec& normal);
  // Unit lengths; a sum of 1e-10 or less stays as it is.
  void Normalize();
};

// A stress point of a soil element, as the surface passes collect them.
struct TSoilStressPointData {
  const model::TSoilElem* SoilElem = nullptr;
  const model::TStressPoint* StressPoint = nullptr;
};

// The stress points the walks of one block of claims collect and, when
// they are made along with the walks, the symbols of the shown ones.
struct TStressPointBlock {
  std::vector<TSoilStressPointData> Points;
  std::vector<plot::TStressPointSymbol> Symbols;
  // The block's last walks, kept while the mesh stays the same: the claims
  // walked and, claim after claim, the elements met that hold the node,
  // with their stress points and list positions (-1: not at the position
  // of their global ID), before any test of whether the element is shown.
  // A walk depends on the mesh alone.
  struct TWalked {
    const model::TSoilElem* SoilElem = nullptr;
    const model::TStressPoint* StressPoint = nullptr;
    std::int32_t Position = -1;
  };
  std::uint64_t WalkedMeshVersion = 0;
  std::vector<std::pair<const model::TSoilElem*, std::int32_t>> WalkedClaims;
  std::vector<TWalked> Walked;
};

// An exposed node and the element whose walk collects the stress points
// next to it.
struct TStressPointClaim {
  const model::TSoilElem* SoilElem = nullptr;
  const model::TNode* Node = nullptr;
  std::int32_t NodeID = 0;
};

// The exposed nodes of one build by node ID, in the order they were met.
// Its storage is kept from build to build, so that a rebuild allocates
// nothing once the model has been drawn.
class TNodeDataDictionary {
 public:
  // Empties the dictionary for nodes with IDs up to "maxNodeID".
  void Reset(std::int32_t maxNodeID);
  // The entry of the node, made on first use.
  TNodeData& Add(const model::TNode& node);
  // The same by the entry's place in Entries(); "nodeID" is the node's ID,
  // read by the caller.
  int AddSlot(const model::TNode& node, std::int32_t nodeID);
  // For a join of many nodes on all cores: room for IDs up to "maxNodeID";
  // then "count" more entries, each set once by SetEntry (on any thread,
  // each slot by one) before it is read.
  void ReserveIDs(std::int32_t maxNodeID);
  void Extend(int count);
  void SetEntry(int slot, const model::TNode& node, std::int32_t nodeID);
  // The slot of a node ID below IDLimit, -1 when it has none.
  std::int32_t SlotOf(std::int32_t nodeID) const { return FSlot[static_cast<std::size_t>(nodeID)]; }
  // Null when the node has no entry.
  const TNodeData* Find(std::int32_t nodeID) const;
  // Calls "visit" with every entry in increasing node ID: a walk over the
  // ID table, cheaper than sorting the entries by their nodes' IDs.
  template <class TVisit>
  void ForEachInIDOrder(TVisit&& visit) const {
    for (const std::int32_t slot : FSlot)
      if (slot >= 0) visit(&FEntries[static_cast<std::size_t>(slot)]);
  }
  // Calls "visit" with every entry whose node ID lies in [first, last], in
  // increasing ID.
  template <class TVisit>
  void ForEachInIDRange(std::int32_t first, std::int32_t last, TVisit&& visit) const {
    const auto end = std::min(FSlot.size(), static_cast<std::size_t>(std::max(last + 1, 0)));
    for (auto id = static_cast<std::size_t>(std::max(first, 0)); id < end; ++id)
      if (FSlot[id] >= 0) visit(&FEntries[static_cast<std::size_t>(FSlot[id])]);
  }
  // Every entry's node ID lies below this.
  std::int32_t IDLimit() const { return static_cast<std::int32_t>(FSlot.size()); }
  int Count() const { return FCount; }
  std::span<const TNodeData> Entries() const { return {FEntries.data(), static_cast<std::size_t>(FCount)}; }
  std::span<TNodeData> Entries() { return {FEntries.data(), static_cast<std::size_t>(FCount)}; }

 private:
  // Grown without being filled first: Reset fills it on all cores.
  runtime::TUnfilledVector<std::int32_t> FSlot;
  std::vector<TNodeData> FEntries;
  int FCount = 0;
};

class TVisualizationModel3D : public TVisualizationBase {
 public:
  TVisualizationModel3D(TDisplayManager& displayManager, IVisualizationProject& project,
                        const IEntityVisibility* visibility, IModel3DResults& results);
  ~TVisualizationModel3D() override;

  void InitializeData() override {}
  // The whole build: records, legend range, the soil by plot type, the
  // exposed nodes and their symbols, the axes last.
  void BuildPlotData() override;
  // The base's shared records, then the seven soil records, all in
  // layerMain.
  void CreateStructurePlotRecs() override;
  // The cut lines of the cross sections open in other views.
  void DrawCrossSections() override { DrawOpenCrossSections(); }
  // Searches the legend range over what the plot type draws and hands it to
  // the display manager.
  void CalcMinMax() override;
  // Appends the displayed values (histograms, statistics); the list is not
  // cleared. Non-finite values are skipped.
  void GetValues(std::vector<double>& values) override;
  // Finds the element of a picked node or stress point, and the local
  // coordinates of a point picked on a face (in the drawn element).
  void ProcessHitData(THitData& hitData) override;
  // One value per contour type at the picked item; NaN for other items.
  std::vector<double> GetHitDataContourTypeValues(const THitData& hitData,
                                                  std::span<const model::TContourType> contourTypes) override;
  void DrawSoilElementHighlight(const model::TSoilElem& soilElem, plot::TPlotRecLayer layer,
                                plot::TColorValue color) override;
  void DrawSoilSideHighlight(const model::TSoilElem& soilElem, model::TModelComponentType side,
                             plot::TPlotRecLayer layer, plot::TColorValue color);
  // In an exploded view one label per cluster copy of each selected curve
  // node on the surface; otherwise as the base draws them.
  void DrawSelectedCurveNodes() override;

  // Grids of more points are refused: a tiny step would mean billions of
  // element searches.
  static constexpr double kMaxResultGridPoints = 1e6;

  // ---- the exposed-face rule ----
  // True when the side is drawn: no shown element closes it (in an
  // exploded view: or the neighbour is of another cluster) and, unless
  // exploded or "structureTestWhenExploded", no visible structure covers it.
  bool IsSideExposed(const model::TSoilElem& soilElem, model::TModelComponentType side,
                     bool structureTestWhenExploded = false) const;
  bool IsSideCoveredByStructure(const model::TSoilElem& soilElem, model::TModelComponentType side) const;
  // IsSideExposed through the side masks of the running build when they
  // are known (CacheExposedSides), else computed.
  bool IsSideDrawn(const model::TSoilElem& soilElem, model::TModelComponentType side,
                   bool structureTestWhenExploded = false) const;
  bool IsConnectivityOrDeformedMesh() const;

  // ---- exposed nodes ----
  // Collects the exposed nodes of the shown clusters with their normals;
  // NodeDataDictionary is valid until FreeNodeList or the next call.
  void BuildNodeList();
  void FreeNodeList() { FNodeListBuilt = false; }
  // Null outside BuildNodeList .. FreeNodeList.
  const TNodeDataDictionary* NodeDataDictionary() const { return FNodeListBuilt ? &FNodeDataDictionary : nullptr; }

  // A side for the element, owned by the builder and valid until the next
  // build, which refills it.
  const model::T3DElemSide* AddDummyElementSide(const model::TSoilElem& soilElem, model::TModelComponentType side);
  int DummyElementSideCount() const { return FDummyElementSideCount + FBlockElementSideCount; }

  // Six quads of the box around P with the given half sizes, each facing
  // outward, into the gradient-box record.
  void AddBox(const geometry::TVrkPointRec& p, const geometry::TVrkPointRec& halfSize, plot::TColorValue color);
  // A zero step becomes a thirtieth of the largest model extent and stays.
  void EnsureResultGridStep();
  // Calls "step" at every grid point inside a shown element, X outer, Z
  // inner. A grid of more than kMaxResultGridPoints points, or with indices
  // beyond 32 bits, raises runtime::ERangeError naming the step and draws
  // nothing.
  void WalkResultGrid(const std::function<void(const geometry::TVrkPointRec&, const model::TSoilElem&)>& step);

  // The batched soil records of the last build (null before one).
  plot::TPlotRecTris* SoilPlotRecTris() const { return FSoilPlotRecTris; }
  plot::TPlotRecLinePieces* SoilPlotRecLines() const { return FSoilPlotRecLines; }
  plot::TPlotRecTris* QualityPlotRecTris() const { return FQualityPlotRecTris; }
  plot::TPlotRecTris* ContourShadingPlotRecTris() const { return FContourShadingPlotRecTris; }
  plot::TPlotRecTris* IsoPlotRecTris() const { return FIsoPlotRecTris; }
  plot::TPlotRecLinePieces* IsoPlotRecLinePieces() const { return FIsoPlotRecLinePieces; }
  plot::TPlotRecTris* BoxPlotRecTris() const { return FBoxPlotRecTris; }

 protected:
  IModel3DResults& Results() const { return FResults; }
  model::TContourType MainContourType() const { return DisplayManager().MainContourType(); }
  bool IsElemVisible(const model::TSoilElem& soilElem) const;
  // Active, visible and not a material-point element.
  bool IsShown(const model::TSoilElem& soilElem) const;
  bool IsResultFiltered(const model::TSoilElem& soilElem) const;
  // The soil sides (4..12) the first element supports, in order.
  std::vector<model::TModelComponentType> SoilSides() const;
  geometry::TVrkPointRec SoilNodePosition(const model::TSoilElem& soilElem, int localNode, bool useOffset);
  plot::TColorValue MaterialColor(const model::TSoilElem& soilElem) const;
  double NodeValue(const model::TSoilElem& soilElem, const model::TNode& node, bool smoothed);
  // The kind of material text on the faces (none without a flag manager).
  plot::TMaterialInfoText MaterialInfoTextMode() const;

  // ---- surface ----
  void DrawSoilFaces();
  void DrawContours();
  void DrawGradient();
  void DrawFilterShading();
  void ApplyIsoValueFilter();

  // ---- volume ----
  void DrawShrinkPlot();
  void DrawShrinkContours();
  void DrawShrunkElements();
  void DrawSingleIsoArea();
  void DrawIsoSurface();
  void DrawIsoAreas();
  double GetShrinkNodeValue(const model::TNode& node, const model::TSoilElem& soilElem);
  // The four corners of sub-tetrahedron "index" (0..7); false for an
  // element that is not a 10-node tetrahedron.
  bool SetSubTetraDataPoints(int index, const model::TSoilElem& soilElem, TContourTetra& tetra);

  // ---- nodes, stress points, arrows and the grid ----
  // The node of a fixity, boundary or surface list by its ID; null for an
  // ID that names no node.
  const model::TNode* ListNode(std::int32_t id) const;
  // Fixities at the exposed soil nodes (their symbol points along the
  // surface normal), at the nodes of visible structures, and in rotation.
  void DrawSoilFixities();
  void DrawStructureFixities();
  void DrawRotationFixities();
  // Flow-boundary symbols at the exposed nodes of the boundary lists whose
  // geometry flags are set.
  void DrawFlowBoundaries();
  void DrawFlowBoundaryNodes(std::span<const std::int32_t> ids, plot::TColorValue color);
  // The stress points next to the exposed nodes and the selected ones.
  void DrawSurfaceStressPoints();
  // For every exposed node, once per build, the stress points for that
  // node of the elements holding it, walked from an element with an
  // exposed side through neighbours that hold the node too.
  // With "placeSymbols" the walks also make the symbols DrawStressPoint
  // would add (CanPlaceStressPointsOnAnyThread), kept by block, and the
  // points stay in their blocks instead of joining the list.
  void CollectSurfaceStressPoints(std::vector<TSoilStressPointData>& list, bool placeSymbols = false);
  // Lists each exposed node of the element (one with an entry in the node
  // dictionary) in the order of the element's shape data, as a claim of
  // the element for the walk around that node; the first claim of a node
  // in the pass is the one walked.
  void CollectNodeStressPoints(std::vector<TStressPointClaim>& claims, const model::TSoilElem& soilElem) const;
  // The walks of the claims (on all cores), their stress points appended
  // to the list in the order of the claims (without "placeSymbols").
  void WalkStressPointClaims(std::vector<TSoilStressPointData>& list, bool placeSymbols);
  // The project's selected stress points not yet in the list (nor, with
  // "inBlocks", in the walked blocks).
  void AddSelectedStressPoints(std::vector<TSoilStressPointData>& list, bool inBlocks);
  void DrawInterfacePlasticPoints();
  // The model-surface triangles at their input positions.
  void DrawModelSurface();
  void DrawSurfaceNodes();
  void DrawSoilPlasticPoints();
  void DrawPrincipalDirections();
  void DrawCenterPrincipalDirections();
  void DrawGridPrincipalDirections();
  void DrawNodeArrows();
  void DrawStressPointArrows();
  void DrawStressPointColoring();
  void DrawStressPointLabels();
  void DrawNodeLabels();
  void DrawGridArrows();
  void DrawGridGradientBoxes();
  void DrawGridGradientGlyphs();
  void DrawGridDirGlyphs();
  void DrawDisplacementGlyph(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem);
  // The glyph or direction of the displayed tensor quantity (or of the pore
  // pressure) interpolated from the element's nodes at P; nothing when P is
  // outside or the quantity has no glyph.
  void DrawTensorGlyph(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem);
  void DrawDisplacementArrowAt(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem);
  // The scaled displacements of the element's nodes interpolated at P;
  // false when P is not inside.
  bool InterpolateDisplacement(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem,
                               geometry::TVrkPointRec& vector);
  bool InterpolateNodeValue(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem, double& value);
  // The drawn position plus the scaled displacement of a displacement
  // report.
  geometry::TVrkPointRec GetDisplacedNodePosition(const model::TNode& node);
  // Longer than one hundredth of the legend maximum.
  bool PassesThreshold(const geometry::TVrkPointRec& vector) const;

  // ---- legend range ----
  void CalcMinMaxConnectivity();
  void CalcMinMaxDeformedMesh();
  void CalcMinMaxSoilNodes();
  void CalcMinMaxPrincipalDirections();
  void CalcMinMaxSoilElements();
  void CalcMinMaxSoilStressPoints();
  void FillExtremesScanline();
  void GetDisplacementValues(std::vector<double>& values);
  void GetSoilNodeValues(std::vector<double>& values);
  void GetSoilElementValues(std::vector<double>& values);
  void GetSoilStressPointValues(std::vector<double>& values);

 private:
  // Elements hidden for one pass of the filter shading.
  bool IsFilterHidden(const model::TSoilElem& soilElem) const {
    return !FFilterHidden.empty() && FFilterHidden.contains(&soilElem);
  }
  // The drawn positions and values of the nodes of the element whose faces
  // are being contoured (by local node index), so that the faces of a side
  // ask for each node once.
  struct TFaceCornerCache {
    static constexpr int kMaxNodes = 16;
    const model::TSoilElem* Elem = nullptr;
    // The query of the pass, fixed by ResetCornerCache.
    model::TContourType ContourType{};
    std::int32_t StateParameterIndex = 0;
    bool Smoothing = false;
    // Where a contour pass takes the answers of that query; null: each
    // corner is asked.
    const results::TNodeValueSource* Values = nullptr;
    std::array<bool, kMaxNodes> Known{};
    std::array<geometry::TVrkPointRec, kMaxNodes> Position{};
    std::array<double, kMaxNodes> Value{};
    // The face corners of the side shapes met last (the shapes are shared
    // tables), so that a side does not ask its shape corner by corner.
    struct TShapeFaces {
      const model::TShapeData* Shape = nullptr;
      std::vector<std::array<int, 3>> Faces;
    };
    std::array<TShapeFaces, 8> Shapes{};
    int NextShape = 0;
    // The material colour of the cluster asked last.
    bool ColourKnown = false;
    const model::TCluster* ColourCluster = nullptr;
    plot::TColorValue Colour = 0;
  };
  // A material text of a side drawn on a worker, kept until the blocks are
  // joined in order.
  struct TFaceText {
    std::array<geometry::TVrkPointRec, 4> Corners;
    bool Quad = false;
    const model::T3DElemSide* Side = nullptr;
  };
  // The output of one block of elements drawn on a worker, kept from build
  // to build so that a rebuild allocates nothing. Blocks next to each other
  // are drawn at the same time on different cores, so no two share a cache
  // line (nor the pair of lines processors fetch together): their counts
  // change with every triangle.
  struct alignas(128) TSideBlock {
    plot::TPlotRecTris Bands{false, false, false};
    plot::TPlotRecTris SoilTris{false, false, false};
    plot::TPlotRecLinePieces SoilLines;
    std::vector<TFaceText> Texts;
    // The block's element sides, in arrays that never move (the records
    // point at them) and are kept for the next build, which refills them:
    // one allocation for the sides a block expects instead of one a side,
    // which the workers would wait for each other to make. This build's
    // are the first SideCount, filled up to ChunkUsed in chunk ChunkAt.
    std::vector<std::unique_ptr<model::T3DElemSide[]>> SideChunks;
    std::vector<int> SideChunkSizes;
    int SideCount = 0;
    int SidesExpected = 0;
    std::size_t ChunkAt = 0;
    int ChunkUsed = 0;
  };
  // A pass over the exposed sides: what it asks once instead of at every
  // side, and where it draws (the builder's records, or a block's own).
  struct TSideDrawing {
    std::vector<model::TModelComponentType> Sides;
    plot::TPlotType PlotType{};
    model::TContourType ContourType{};
    bool Connectivity = false;
    // Geometry flag 3 ("Materials"), flag 1, and flags 3 and 2 together.
    bool Materials = false;
    bool ElementContours = false;
    bool InnerEdges = false;
    plot::TMaterialInfoText TextMode = plot::TMaterialInfoText::mitNone;
    // Connectivity or deformed mesh: the text goes on the last face.
    bool TextOnLastFace = false;
    // The legend range is usable, single values allowed / not allowed.
    bool ValidRange = false;
    bool ValidIsoRange = false;
    bool MeshQuality = false;
    plot::TColorValue OutlineColor = 0;
    plot::TColorValue SafetyColor = 0;
    plot::TPlotRecTris* SoilTris = nullptr;
    plot::TPlotRecLinePieces* SoilLines = nullptr;
    TFaceCornerCache* Cache = nullptr;
    // Null: the sides are the builder's and the texts go to the plot data.
    TSideBlock* Block = nullptr;
  };

  void SetupContourTriangle(TContourTriangle& triangle, bool scanLine);
  // Empties the cache and fixes the node-value query for a pass.
  void ResetCornerCache(TFaceCornerCache& cache) const;
  // The three corners of a face from the local node numbers of its corners.
  void FillFaceCorners(TContourTriangle& triangle, TFaceCornerCache& cache, const model::TSoilElem& soilElem,
                       const std::array<int, 3>& face);
  // The faces of a side shape in order, each as the local node numbers of
  // its corners, asked of the shape once per pass.
  static const std::vector<std::array<int, 3>>& ShapeFaces(TFaceCornerCache& cache, const model::TShapeData& shape);
  // MaterialColor through the cache.
  plot::TColorValue CachedMaterialColor(TFaceCornerCache& cache, const model::TSoilElem& soilElem) const;
  TSideDrawing MakeSideDrawing();
  // One side each, as the pass "drawing" asks.
  void DrawMaterialFace(const TSideDrawing& drawing, const model::TSoilElem& soilElem, const model::T3DElemSide* side,
                        model::TModelComponentType sideType);
  void DrawFaceOutline(const TSideDrawing& drawing, const model::TSoilElem& soilElem,
                       model::TModelComponentType sideType);
  void DrawFaceInnerEdges(const TSideDrawing& drawing, const model::TSoilElem& soilElem,
                          model::TModelComponentType sideType);
  void DrawFaceMaterialText(const TSideDrawing& drawing, const model::TSoilElem& soilElem,
                            const model::T3DElemSide* side, model::TModelComponentType sideType);
  void DrawContourFace(const TSideDrawing& drawing, TContourTriangle& triangle, const model::TSoilElem& soilElem,
                       const model::T3DElemSide* side, model::TModelComponentType sideType);
  void DrawFaceIsoLine(const TSideDrawing& drawing, TContourTriangle& triangle, const model::TSoilElem& soilElem,
                       const model::T3DElemSide* side, model::TModelComponentType sideType);
  // The element side of a drawn side: the builder's next one, or the
  // block's next one when drawn on a worker.
  const model::T3DElemSide* MakeElementSide(const TSideDrawing& drawing, const model::TSoilElem& soilElem,
                                            model::TModelComponentType sideType);
  // Makes "entry" the side of the element, as AddDummyElementSide does.
  static void FillElementSide(model::T3DElemSide& entry, const model::TSoilElem& soilElem,
                              model::TModelComponentType sideType);
  // The sides of the elements at the given list positions, in order.
  void DrawContourElements(const TSideDrawing& drawing, TContourTriangle& triangle, std::span<const int> positions);
  // DrawContourElements on all cores, each block of elements into records
  // of its own; the blocks are joined in element order, so the records are
  // the same as a pass in one thread makes.
  void DrawContourBlocks(const TSideDrawing& drawing, std::span<const int> positions);
  // Makes room in the block's band and line batches for what its
  // elements' exposed sides are expected to give.
  void ReserveRecords(const TSideDrawing& drawing, TSideBlock& block, std::span<const int> positions) const;
  void JoinSideBlocks(const TSideDrawing& drawing, int blocks);

  // The exposed sides of every element by list position, found once per
  // build on all cores (the rule reads each element and its neighbours,
  // which is most of a surface build); bit s - 4 for soil side s.
  void CacheExposedSides(bool structureTestWhenExploded);
  void ForgetExposedSides() { FExposedValid = false; }
  // Fills the dictionary from the sides the node pass found in its
  // "blocks" blocks, over a walk of "segments" clusters.
  void FillNodeDataDictionary(int blocks, int segments);
  // The exposed-face rule once it is known whether the neighbour closes
  // the side.
  bool IsSideExposedBy(const model::TSoilElem& soilElem, model::TModelComponentType side,
                       const model::TSoilElem* neighbour, bool closed, bool structureTestWhenExploded) const;
  // Membership in a table of element addresses sorted by std::less, for
  // elements met mostly in increasing address (as they were made): the
  // table is walked along with them instead of searched each time.
  class TSortedElementCursor {
   public:
    explicit TSortedElementCursor(const std::vector<const model::TSoilElem*>& sorted) : FSorted(sorted) {}
    bool Contains(const model::TSoilElem* soilElem);

   private:
    const std::vector<const model::TSoilElem*>& FSorted;
    std::size_t FAt = 0;
    const model::TSoilElem* FPrevious = nullptr;
  };
  // The list positions of the elements with an exposed side, in order;
  // every position when the masks are not known.
  std::vector<int> ElementsWithExposedSides() const;

  // The view's visibility of every element by list position, as the
  // legend range's pass over the elements asked it at the start of a
  // build, answered from there until the build ends (the visibility does
  // not change during one): the passes over the elements ask it of each
  // several times, and each asking looks the element's entity up.
  // Filter-hidden elements are not in it; where the range was found
  // another way, or an element was not asked about, it is asked again.
  void RecordElementVisibility();
  void TakeRecordedVisibility();
  void ForgetElementVisibility();
  runtime::TUnfilledVector<std::uint8_t> FVisibleAtPosition;
  const model::TSoilElem* const* FVisibleItems = nullptr;
  std::int32_t FVisibleCount = 0;
  bool FVisibleKnown = false;

  IModel3DResults& FResults;
  std::vector<std::uint16_t> FExposedSides;
  runtime::TUnfilledVector<std::uint8_t> FExposedAtPosition;
  // IsShown of every element by list position, found with the masks.
  runtime::TUnfilledVector<std::uint8_t> FShownAtPosition;
  // The list position of each element's neighbour across each soil side
  // (-1: none or not in the list), kept from build to build.
  runtime::TUnfilledVector<std::int32_t> FNeighbourPositions;
  // The mesh as the exposed-side pass reads it, by list position: index
  // by global ID, the sides the element has (bit k: k-th soil side) and
  // whether it is of the material-point kind. Together with the neighbour
  // positions it stands for the mesh while the results answer the mesh
  // version it was made for (0: not made, or the mesh is not one the
  // table can stand for), so a rebuild of an unchanged mesh reads only
  // these arrays and the elements with an open side.
  runtime::TUnfilledVector<std::int32_t> FMeshTableIndex;
  runtime::TUnfilledVector<std::uint16_t> FMeshTableSides;
  runtime::TUnfilledVector<std::uint8_t> FMeshTableMaterialPoint;
  std::uint64_t FMeshTableVersion = 0;
  runtime::TUnfilledVector<std::uint8_t> FMaterialPointAtPosition;
  // The elements with an exposed side or of the material-point kind, by
  // address: the only ones the node pass has to look at.
  std::vector<const model::TSoilElem*> FNodePassElements;
  bool FExposedValid = false;
  bool FExposedStructureTest = false;
  int FExposedSideCount = 0;
  // What one block of the exposed-side pass found: its elements for the
  // node pass, sorted by address, and its number of exposed sides. Blocks
  // are written by different threads at once: each has cache lines of its
  // own.
  struct alignas(64) TExposedBlock {
    std::vector<const model::TSoilElem*> NodePass;
    // The list positions of its elements with an exposed side, in order.
    std::vector<int> Exposed;
    int SideCount = 0;
  };
  std::vector<TExposedBlock> FExposedBlocks;
  // The blocks of the last exposed-side pass.
  int FExposedBlockCount = 0;
  // The node pass in blocks of its walk over the active clusters' element
  // lists: the exposed sides met, each with its face normal and its nodes
  // (Count entries of the block's node list from First), and the
  // material-point elements met (walk segment, place in the walk).
  struct TNodePassSide {
    const model::TSoilElem* SoilElem;
    const model::TCluster* Cluster;
    geometry::TVrkPointRec Normal;
    std::int32_t Segment;
    std::int32_t Sequence;
    std::int32_t First;
    std::int32_t Count;
  };
  struct TNodePassNode {
    const model::TNode* Node;
    std::int32_t ID;
  };
  // An element of a block that the side masks do not rule out, with its
  // walk segment and place in the walk.
  struct TNodePassCandidate {
    const model::TSoilElem* SoilElem;
    std::int32_t Segment;
    std::int32_t Step;
  };
  struct alignas(64) TNodePassBlock {
    std::vector<TNodePassCandidate> Candidates;
    std::vector<TNodePassSide> Sides;
    std::vector<TNodePassNode> Nodes;
    std::vector<std::pair<std::int32_t, std::int32_t>> MaterialPoints;
  };
  // A node met on a side: its dictionary entry and the side.
  struct TNodeOccurrence {
    std::int32_t Slot;
    const TNodePassSide* Side;
  };
  std::vector<TNodePassBlock> FNodePassBlocks;
  // The occurrences by groups of entries, each group in the order met;
  // grown without writing them, as the pass that lays them out writes every
  // place.
  std::vector<runtime::TUnfilledVector<TNodeOccurrence>> FNodeOccurrences;
  // The number of each node ID's first occurrence in the join.
  runtime::TUnfilledVector<std::uint32_t> FNodeFirstOccurrences;
  // The node symbols of DrawSurfaceNodes by blocks of node IDs.
  struct alignas(64) TNodeSymbolBlock {
    std::vector<const TNodeData*> Entries;
    std::vector<TStructureDrawing::TSoilNodeSymbol> Symbols;
  };
  std::vector<TNodeSymbolBlock> FNodeSymbolBlocks;
  std::unique_ptr<TRodkinMinMaxCalculator> FRodkinMinMaxCalculator;
  TNodeDataDictionary FNodeDataDictionary;
  bool FNodeListBuilt = false;
  // The picked node whose element is being searched; null otherwise.
  const model::TNode* FHitNode = nullptr;
  // The sides of this build are the first FDummyElementSideCount.
  std::vector<std::unique_ptr<model::T3DElemSide>> FDummyElementSides;
  int FDummyElementSideCount = 0;
  // The sides of this build that the blocks of drawing on all cores hold.
  int FBlockElementSideCount = 0;
  std::unordered_set<const model::TSoilElem*> FFilterHidden;
  TFaceCornerCache FCornerCache;
  // Where the contour pass under way takes its node values; null outside
  // one.
  results::TNodeValueSource FCornerSource;
  const results::TNodeValueSource* FCornerValues = nullptr;
  // The soil sides of the walks around exposed nodes and the claims of a
  // build, kept between builds.
  std::vector<model::TModelComponentType> FWalkSides;
  std::vector<TStressPointClaim> FStressPointClaims;
  // The element lists of the pass that claims the exposed nodes, where
  // each starts in the pass, the nodes listed by each block of the pass
  // and the nodes claimed by node ID.
  std::vector<const model::TSoilElemList*> FClaimPassLists;
  std::vector<int> FClaimPassStarts;
  std::vector<std::vector<TStressPointClaim>> FClaimBlocks;
  std::vector<std::uint8_t> FClaimedNodes;
  // The stress points of each block of claims; the first
  // FStressPointBlockCount are those of this build.
  std::vector<TStressPointBlock> FStressPointBlocks;
  int FStressPointBlockCount = 0;
  // Where the symbols of each block start among all, and the symbols of
  // the selected stress points.
  std::vector<int> FStressPointSymbolStarts;
  std::vector<plot::TStressPointSymbol> FSelectedStressPointSymbols;
  std::vector<TSoilStressPointData> FSurfaceStressPoints;
  // The blocks of DrawContourBlocks, kept for the next build.
  std::vector<std::unique_ptr<TSideBlock>> FSideBlocks;
  plot::TPlotRecTris* FSoilPlotRecTris = nullptr;
  plot::TPlotRecLinePieces* FSoilPlotRecLines = nullptr;
  plot::TPlotRecTris* FQualityPlotRecTris = nullptr;
  plot::TPlotRecTris* FContourShadingPlotRecTris = nullptr;
  plot::TPlotRecTris* FIsoPlotRecTris = nullptr;
  plot::TPlotRecTris* FBoxPlotRecTris = nullptr;
  plot::TPlotRecLinePieces* FIsoPlotRecLinePieces = nullptr;
};

}  // namespace vrk::visualization
