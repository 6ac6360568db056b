#pragma once
// TVisualizationModel2D: the plot data of a view of a 2D project. Every face
// of every shown 6- or 15-node triangle is drawn flat into batched records
// (normal (0, 0, -1)), coloured by material, by an element value, or cut
// into contour bands and lines by the legend intervals; outlines, inner
// edges, material labels and the worst-quality marker come with it, and the
// legend range is searched over what is drawn.
//
// The soil elements and their results come through IModel2DResults, which
// the view layer implements over the results data model; like the display
// manager and project of the base it is borrowed and must outlive the
// builder. The element sides the build makes belong to the builder and live
// until the next build, so the records carrying them stay valid while they
// are in the plot data.

#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "model/elem_side.h"
#include "model/mesh/soil_element.h"
#include "results/datamodel/kept_node_values.h"
#include "visualization/contour_triangle.h"
#include "visualization/visualization_base.h"

namespace vrk::visualization {

// The outline of one cluster: node IDs along it, as the mesh stores them.
struct TClusterOutline2D {
  bool HasSoil = true;
  std::vector<std::int32_t> Connectivity;
};

// The geometry lines of a 2D model. The phreatic and frost lines are
// points of their own (where the levels cut the mesh), read as consecutive
// pairs; every boundary list is a run of element sides of SideNodes node
// IDs each.
struct TModel2DLines {
  std::vector<TClusterOutline2D> Clusters;
  std::vector<geometry::TVrkPointRec> PhreaticLine;
  std::vector<geometry::TVrkPointRec> FrostLine;
  int SideNodes = 3;
  std::vector<std::int32_t> ViscousNodes;
  std::vector<std::int32_t> ClosedNodes;
  std::vector<std::int32_t> SeepageNodes;
  std::vector<std::int32_t> InfiltrationNodes;
  std::vector<std::int32_t> FluxNodes;
  std::vector<std::int32_t> HeadNodes;
  // Node-ID lists of the mesh: the input nodes by their input number (0:
  // none), and the nodes fixed in X, in Y and in rotation.
  std::vector<std::int32_t> InputNodes;
  std::vector<std::int32_t> FixationsX;
  std::vector<std::int32_t> FixationsY;
  std::vector<std::int32_t> RotFix;
};

// The soil elements of a 2D model and the result queries of the builder.
// Values are NaN (or the given default) where the results have none.
class IModel2DResults {
 public:
  virtual ~IModel2DResults() = default;
  // Every soil element in model order.
  virtual const model::TSoilElemList& SoilElements() = 0;
  virtual double GetSoilNodeContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                            const model::TNode& node, std::int32_t stateParameterIndex,
                                            double defaultValue, bool useSmoothing) = 0;
  // Where a pass over the nodes takes the answers of
  // GetSoilNodeContourTypeData for that quantity and smoothing (any
  // parameter and default) from: the values kept for the step and the
  // quantity's buffer. Asked when the pass starts, it holds until the pass
  // ends; empty where the results keep none (the pass then asks
  // GetSoilNodeContourTypeData).
  virtual results::TNodeValueSource NodeValueSource(model::TContourType, bool) { return {}; }
  // One value for the whole element (mesh quality, element geometry).
  virtual double GetSoilContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem) = 0;
  virtual double GetSoilStressPointContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                                   const model::TStressPoint& stressPoint,
                                                   std::int32_t stateParameterIndex, double defaultValue) = 0;
  virtual geometry::TVrkPointRec GetSoilStressPointContourTypeVector(model::TContourType contourType,
                                                                     const model::TSoilElem& soilElem,
                                                                     const model::TStressPoint& stressPoint,
                                                                     std::int32_t stateParameterIndex,
                                                                     double defaultValue) = 0;
  virtual double GetStructureNodeContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                                 const model::TNode& node, std::int32_t smoothingType) = 0;
  virtual double GetStructureStressPointContourTypeData(model::TContourType contourType,
                                                        const model::TStructure& structure,
                                                        const model::TStressPoint& stressPoint) = 0;
  // The cluster outlines, water levels and boundary lists.
  virtual const TModel2DLines& Lines() = 0;
  // Chooses between two candidate elements at a point; null for neither.
  using TSelectSoilElem = std::function<model::TSoilElem*(model::TSoilElem*, model::TSoilElem*)>;
  // The element holding the point in the undeformed mesh; null outside.
  // Where elements meet, "select" (when given) decides between them.
  virtual model::TSoilElem* FindSoilElementAt(const geometry::TVrkPointRec& point, const TSelectSoilElem& select) = 0;
  // The element's result at local coordinates.
  virtual double GetSoilContourTypeDataAt(model::TContourType contourType, const model::TSoilElem& soilElem, double xi,
                                          double eta, double zeta, std::int32_t stateParameterIndex,
                                          double defaultValue, bool useSmoothing) = 0;
  // The element is drawn but its result is not.
  virtual bool IsResultFiltered(model::TContourType contourType, const model::TSoilElem& soilElem) = 0;
  // The results come from the in-house results library, which gives the
  // 2D model view no loads.
  virtual bool GetIsRodkin() = 0;
};

class TVisualizationModel2D : public TVisualizationBase {
 public:
  TVisualizationModel2D(TDisplayManager& displayManager, IVisualizationProject& project,
                        const IEntityVisibility* visibility, IModel2DResults& results);
  ~TVisualizationModel2D() override;

  void InitializeData() override {}
  // The whole build: records, legend range, the soil by plot type, the
  // worst-quality marker, the axes last.
  void BuildPlotData() override;
  // The base's shared records, then the five soil records, all in
  // layerMain.
  void CreateStructurePlotRecs() override;
  // Searches the legend range over the entities the plot type draws and
  // hands it to the display manager.
  void CalcMinMax() override;
  // Appends the displayed values (histograms, statistics); the list is not
  // cleared. Non-finite values are skipped.
  void GetValues(std::vector<double>& values) override;
  // Finds the element of a picked node or soil stress point, and the local
  // coordinates of a point picked on an element (in the drawn, possibly
  // deformed element).
  void ProcessHitData(THitData& hitData) override;
  // One value per contour type at the picked item; NaN for other items
  // (structures).
  std::vector<double> GetHitDataContourTypeValues(const THitData& hitData,
                                                  std::span<const model::TContourType> contourTypes) override;
  void DrawSoilElementHighlight(const model::TSoilElem& soilElem, plot::TPlotRecLayer layer,
                                plot::TColorValue color) override;
  // A new non-owning list of the unfiltered elements; unless
  // "includeInactive", only active ones of clusters with soil. Null when
  // none is left.
  std::unique_ptr<model::TSoilElemList> GetVisibleSoilElements(bool includeInactive);
  // The connections, the line structures as thick pipes in a fixed order
  // of types, then the fixed-end anchors.
  void DrawStructures() override;
  // Point loads, line loads, water loads, prescribed displacements and
  // reaction forces, by the base's load drawing; none for results of the
  // in-house library. The forces view replaces it by nothing.
  virtual void DrawLoads();
  // The highlighted form of one structure: selected pipes, 2.0 wide for
  // interfaces, 3.0 for the rest.
  void DrawStructure(const model::TStructure& structure, plot::TPlotRecLayer layer, plot::TColorValue color) override;
  // The dotted rectangle of the model bounds (view flag "model contour").
  void DrawModelContour() override;
  // The cut lines of the cross sections open in other views.
  void DrawCrossSections() override { DrawOpenCrossSections(); }
  // Nothing here; derived builds call it just before the axes.
  virtual void FinishPlotData() {}

  // A node symbol (slot clNodes, its number by geometry flag 17).
  void AddNode(const model::TNode& node, const geometry::TVrkPointRec& position, const geometry::TVrkPoint* normal);

  // Grids of more points are refused: a tiny step would mean billions of
  // element searches.
  static constexpr double kMaxResultGridPoints = 1e6;

  // A fresh side (code esSoil_Tr_Front) for the element, owned until the
  // next build.
  const model::T3DElemSide* AddDummyElementSide(const model::TSoilElem& soilElem);
  // The element sides of the current build.
  int DummyElementSideCount() const { return static_cast<int>(FDummyElementSides.size()); }

  // The batched soil records of the last build (null before one).
  plot::TPlotRecTris* SoilPlotRecTris() const { return FSoilPlotRecTris; }
  plot::TPlotRecTris* ContourShadingPlotRecTris() const { return FContourShadingPlotRecTris; }
  plot::TPlotRecLinePieces* SoilDefContourRecLines() const { return FSoilDefContourRecLines; }
  plot::TPlotRecLinePieces* SoilContourRecLines() const { return FSoilContourRecLines; }
  plot::TPlotRecLinePieces* IsoPlotRecLinePieces() const { return FIsoPlotRecLinePieces; }

 protected:
  IModel2DResults& Results() const { return FResults; }
  model::TContourType MainContourType() const { return DisplayManager().MainContourType(); }
  // FIsActive and shown by the visibility manager.
  bool IsActiveAndVisible(const model::TSoilElem& soilElem) const;
  bool IsResultFiltered(const model::TSoilElem& soilElem) const;
  // The element's i-th stress point (from 0); null when the list has none.
  const model::TStressPoint* ElementStressPoint(const model::TSoilElem& soilElem, int index) const;

  // ---- soil plot ----
  void BuildSoilPlot();
  void BuildMaterialPlot();
  void BuildSoilFillPlot();
  void BuildGradientPlot();
  void BuildShadingPlot();
  void BuildContourLinePlot();
  void AddMinMaxScanLine();

  // ---- per element ----
  void DrawMaterialElement(const model::TSoilElem& soilElem, const model::T3DElemSide* side);
  void DrawSoilFillElement(const model::TSoilElem& soilElem, const model::T3DElemSide* side);
  void DrawElementOutline(const model::TSoilElem& soilElem);
  void DrawElementInnerEdges(const model::TSoilElem& soilElem);
  void DrawGradientElement(const model::TSoilElem& soilElem, const model::T3DElemSide* side,
                           TContourTriangle& triangle);
  void DrawShadingElement(const model::TSoilElem& soilElem, const model::T3DElemSide* side, TContourTriangle& triangle);
  void DrawContourLinesElement(const model::TSoilElem& soilElem, const model::T3DElemSide* side,
                               TContourTriangle& triangle);
  void DrawMaterialLabel(const model::TSoilElem& soilElem, const model::T3DElemSide* side);
  void DrawMaterialLabels();
  void DrawWorstQualityElement();

  // ---- nodes and stress points ----
  bool IsStressPointVisible(const model::TStressPoint& stressPoint) const;
  // The stress point passes the view's filter states.
  bool PassesStressPointFilter(const model::TStressPoint& stressPoint) const;
  // Visible in the view and passing its filter states.
  bool IsNodeVisible(const model::TNode& node) const;
  void DrawNodes();
  void DrawNodeLabels();
  void DrawStressPoints();
  void DrawStressPointSymbol(const model::TStressPoint& stressPoint, const model::TSoilElem& soilElem,
                             plot::TColorValue color);
  void BuildStressPointColoringPlot();
  void DrawStressPointColoring(const model::TSoilElem& soilElem);
  void DrawStressPointLabels();
  // Geometry flag 12: the input nodes with their input number.
  void DrawInputNodes();
  // Geometry flag 10: X, Y and rotation fixities, once per build.
  void DrawFixities();
  // The plastic state of every stress point of the shown soil (hidden ones
  // too).
  void DrawPlasticPoints();
  // The plastic states of the interfaces, for calculation results and
  // intermediate previews.
  void AddStructurePlasticPoints();
  // The symbol of the plastic state "status" of a stress point (0 elastic:
  // a plain stress point in "color"); with the plastic-point quantity shown
  // only states whose geometry flag is set, otherwise none for elastic.
  void DrawPlasticState(const model::TStressPoint& stressPoint, const geometry::TVrkPointRec& position,
                        plot::TColorValue color, plot::TPlotRecLayer layer, double status);

  // ---- arrows and the result grid ----
  void BuildStressPointArrowPlot();
  void DrawStressPointArrows(const model::TSoilElem& soilElem);
  void DrawNodeArrowPlot();
  void DrawStructureNodeArrows();
  // "nodes" ascending by ID.
  void DrawNodeArrows(const std::vector<const model::TNode*>& nodes);
  // Principal directions at every stress point of the shown elements,
  // and at element centres (stress points 4 to 6 of 12-point elements).
  void BuildPrincipalDirectionPlot();
  void BuildSoilWith(const std::function<void(const model::TSoilElem&)>& perElement);
  void BuildCenterPrincipalDirectionPlot();
  void DrawStressPointPrincipalDirectionsOfElement(const model::TSoilElem& soilElem);
  void DrawCenterPrincipalDirections(const model::TSoilElem& soilElem);
  void EnsureResultGridStep();
  // Flow quantities as water-coloured arrows, others as vector arrows.
  void DrawGridArrows();
  void DrawGridPrincipalBoxes();
  // Vector, flow or tensor glyphs by the kind of the displayed quantity.
  void DrawGridDirGlyphs();
  void DrawGridGradientBoxes();
  void DrawGridGradientGlyphs();
  // Calls "step" at every grid point inside an element, i outer, j inner,
  // both ascending. A grid of more than kMaxResultGridPoints points, or
  // with indices beyond 32 bits, raises runtime::ERangeError naming the
  // step and draws nothing.
  void WalkResultGrid(const std::function<void(const geometry::TVrkPointRec&, const model::TSoilElem&)>& step);
  // The nodal values (vectors) of the element interpolated at P; false when
  // P is not inside.
  bool InterpolateNodeValue(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem, double& value);
  bool InterpolateNodeVector(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem,
                             geometry::TVrkPointRec& vector);
  // Longer than one hundredth of the legend maximum.
  bool PassesThreshold(const geometry::TVrkPointRec& vector) const;
  // The flow vector of a flow quantity at P, from the nodal values of its
  // components; false for other quantities or P outside the element.
  bool InterpolateFlowVector(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem,
                             geometry::TVrkPointRec& vector);
  void DrawVectorGlyph(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem);
  void DrawFlowGlyph(const geometry::TVrkPointRec& p, const model::TSoilElem& soilElem);
  void DrawTensorGlyph(const geometry::TVrkPointRec& p, model::TSoilElem& soilElem);

  // ---- outlines, water levels and boundaries ----
  // Needs the geometry flag "Cluster contours" (15) in every caller.
  void AddEmptyClusterOutlines(plot::TPlotRecLayer layer);
  void DrawPhreaticLevel();
  void DrawFrostLine();
  void DrawViscousBoundary();
  void DrawClosedBoundary();
  void DrawSeepageBoundary();
  void DrawInfiltrationBoundary();
  void DrawFluxBoundary();
  void DrawHeadBoundary();

  void DrawStructureLines(model::TStructureType type);
  // With structure material numbers (81), material numbers (26) and group
  // numbering (82): one label per curved group, at the middle of its middle
  // structure.
  void DrawStructureGroupLabels(model::TStructureType type);
  void DrawFixedEndAnchors();
  plot::TColorValue StructureColor(const model::TStructure& structure) const;

  // ---- legend range ----
  void CalcMinMaxNodes();
  void CalcMinMaxDeformedMesh();
  void CalcMinMaxElements();
  void CalcMinMaxPrincipalValues();
  void CalcMinMaxStressPoints();
  void GetDisplacementValues(std::vector<double>& values);
  void GetElementValues(std::vector<double>& values);
  void GetNodeValues(std::vector<double>& values);
  void GetStressPointValues(std::vector<double>& values);

 private:
  // A structure's material-set number at "p".
  void AddStructureLabel(const model::TStructure& structure, const geometry::TVrkPointRec& p);
  // The visible structures of one type, in list order.
  std::vector<const model::TStructure*> VisibleStructures(model::TStructureType type) const;
  void DrawLevelPairs(const std::vector<geometry::TVrkPointRec>& points, int slot);
  void DrawBoundaryChains(const std::vector<std::int32_t>& nodeIDs, int slot, plot::TPlotRecLayer layer);
  // The drawn position of the element's local node "index".
  geometry::TVrkPointRec ElementNodePosition(const model::TSoilElem& soilElem, int index, bool useOffset);
  // The shaded material colour of the element.
  plot::TColorValue ShadedMaterialColor(const model::TSoilElem& soilElem) const;
  void AddElementFaces(const model::TSoilElem& soilElem, const model::T3DElemSide* side, plot::TColorValue color);
  // Writes the corners of face "face" of the element into the triangle.
  void FillFaceCorners(const model::TSoilElem& soilElem, int face, TContourTriangle& triangle);
  // The pass that gradient, shading and contour-line builders share.
  void BuildContourPass(bool doubleSided, bool linesOnly, bool gradient);
  void DrawBandElement(const model::TSoilElem& soilElem, const model::T3DElemSide* side, TContourTriangle& triangle,
                       bool isoLines);

  IModel2DResults& FResults;
  // The picked node whose element is being searched; null otherwise.
  const model::TNode* FHitNode = nullptr;
  std::vector<std::unique_ptr<model::T3DElemSide>> FDummyElementSides;
  plot::TPlotRecTris* FSoilPlotRecTris = nullptr;
  plot::TPlotRecTris* FContourShadingPlotRecTris = nullptr;
  plot::TPlotRecLinePieces* FSoilDefContourRecLines = nullptr;
  plot::TPlotRecLinePieces* FSoilContourRecLines = nullptr;
  plot::TPlotRecLinePieces* FIsoPlotRecLinePieces = nullptr;
  // Where the contour pass under way takes its node values (empty outside
  // one).
  results::TNodeValueSource FCornerValues;
};

}  // namespace vrk::visualization
