#pragma once
// The scene of one result view (TPlotData): ten ordered layers of plot
// records and the hit plane on which a client point is placed when no
// record lies under it (THitPlane).
//
// Each layer owns its records; clearing a layer frees them. The builders of
// a view fill the layers through the Add... operations; the renderer clears
// the layers a change touches and draws the rest.

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "geometry/point.h"
#include "plot/plot_rec.h"
#include "plot/plot_rec_batches.h"
#include "plot/plot_rec_collections.h"
#include "plot/plot_rec_geometry.h"
#include "plot/plot_rec_scanline.h"
#include "plot/plot_rec_symbols.h"

namespace vrk::plot {

enum TPlotRecLayer : int {
  layerMaterial,
  layerMain,
  layerGeo,
  layerStructures,
  layerAboveStructures,
  layerCrossSection,
  layerScanLine,
  layerSelection,
  layerInteraction,
  layerTopMost
};
inline constexpr int kPlotRecLayerCount = 10;

// What a symbol stands for: the node, stress point or element side (by
// the symbol type), with the number the record shows. Not owned.
struct TSymbolReference {
  const model::TNode* Node = nullptr;
  const model::TStressPoint* StressPoint = nullptr;
  const T3DElemSide* ElemSide = nullptr;
  std::int32_t ID = 0;
};

// One node symbol of a batch: where it is drawn, the node it stands for
// and the normal that orients it.
struct TNodeSymbol {
  TVrkPointRec Position;
  const model::TNode* Node = nullptr;
  std::int32_t ID = 0;
  TVrkPointRec Normal;
};

// One stress-point symbol of a batch: where it is drawn and the stress
// point it stands for.
struct TStressPointSymbol {
  TVrkPointRec Position;
  const model::TStressPoint* StressPoint = nullptr;
  std::int32_t ID = 0;
};

// One layer: an owning list of records in drawing order.
using TPlotRecList = std::vector<std::unique_ptr<TPlotRec>>;

// Three points of a plane; y = 0 when new.
class THitPlane {
 public:
  THitPlane();
  void SetYPlane(double yValue);
  void SetZPlane(double zValue);
  void SetPoints(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3);
  // The unit normal of the triangle P1, P2, P3.
  TVrkPointRec Normal() const;
  const TVrkPointRec& P1() const { return FP1; }
  const TVrkPointRec& P2() const { return FP2; }
  const TVrkPointRec& P3() const { return FP3; }

 private:
  TVrkPointRec FP1, FP2, FP3;
};

class TPlotData {
 public:
  TPlotData() = default;
  TPlotData(const TPlotData&) = delete;
  TPlotData& operator=(const TPlotData&) = delete;

  // The list of a layer. Callers may append to it; a record belongs to at
  // most one layer.
  TPlotRecList& GetPlotElementList(TPlotRecLayer layer) { return FPlotElementList[layer]; }
  const TPlotRecList& GetPlotElementList(TPlotRecLayer layer) const { return FPlotElementList[layer]; }
  THitPlane& HitPlane() { return FHitPlane; }
  const THitPlane& HitPlane() const { return FHitPlane; }

  void Add2DModelAxes();
  void Add3DModelAxes();
  TPlotRecArrow* AddArrow(const TVrkPointRec& p1, const TVrkPointRec& p2, TColorValue color, double lineWidth,
                          TPlotRecLayer layer);
  TPlotRecLine* AddLine(const TVrkPointRec& pointA, const TVrkPointRec& pointB, TColorValue color, TPenStyle style,
                        double lineWidth, TPlotRecLayer layer, const T3DElemSide* elemSide = nullptr);
  // The closed outline: one line of width 0 per edge, the last back to the
  // first point. A polygon of fewer than two points adds nothing.
  void AddPolyLine(const std::vector<TVrkPointRec>& poly, TColorValue color, TPenStyle style, TPlotRecLayer layer,
                   const T3DElemSide* elemSide = nullptr);
  TPlotRecPipe* AddPipe(const TVrkPointRec& pointA, const TVrkPointRec& pointB, TColorValue color, double lineWidth,
                        TPlotRecLayer layer, const T3DElemSide* elemSide = nullptr);
  // The open chain: one pipe per edge, no closing pipe; fewer than two
  // points add nothing.
  void AddPolyPipes(const std::vector<TVrkPointRec>& poly, TColorValue color, int lineWidth, TPlotRecLayer layer,
                    const T3DElemSide* elemSide = nullptr);
  // Null (nothing added) when two points are equal; else the triangle with
  // the vertices in reverse order (p3, p2, p1).
  TPlotRecTriangle* AddTriangle(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                                TColorValue color, TPlotRecLayer layer, const T3DElemSide* elemSide, bool isTransparent,
                                bool twoSided);
  // Triangles (p1, p2, p3) and (p1, p3, p4), each dropped when degenerate.
  void AddQuad(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3, const TVrkPointRec& p4,
               TColorValue color, TPlotRecLayer layer, const T3DElemSide* elemSide, bool isTransparent, bool twoSided);

  TPlotRecTorusSegmentWithArrows* AddTorusWithArrow(const TVrkPointRec& p, const TVrkPointRec& localAxis1,
                                                    const TVrkPointRec& localAxis2, const TVrkPointRec& localAxis3,
                                                    double radius, double lineWidth, double start, double stop);
  TPlotRecDisk* AddCircle(const TVrkPointRec& m, double r, TColorValue color, bool fill, TPlotRecLayer layer,
                          const T3DElemSide* elemSide, const TVrkPoint* normal, bool asSymbol);
  // Transparent exactly in layerInteraction.
  TPlotRecDiskSelected* AddSelectedCircle(const TVrkPointRec& m, double r, bool fill, TPlotRecLayer layer,
                                          TColorValue color, const TVrkPoint* normal);
  TPlotRecRotationArrow* AddRotationArrow(const TVrkPointRec& p1, double value, TColorValue color, double lineWidth,
                                          TPlotRecLayer layer);
  TPlotRecSoftClusterPipe* AddSoftClusterPipe(const TVrkPointRec& pointA, const TVrkPointRec& pointB,
                                              const TVrkPointRec& normal1, const TVrkPointRec& normal2,
                                              TColorValue color, double lineWidth, TPlotRecLayer layer,
                                              const T3DElemSide* elemSide);
  // Transparent exactly in layerInteraction.
  TPlotRecPipeSelected* AddSelectedPipe(const TVrkPointRec& pointA, const TVrkPointRec& pointB, double lineWidth,
                                        TPlotRecLayer layer, TColorValue color);
  // Reverse vertex order; transparent when asked or in layerInteraction;
  // depth leading unless asked transparent; no degenerate test.
  TPlotRecTriangleSelected* AddSelectedTriangle(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                                                bool isTransparent, bool twoSided, TPlotRecLayer layer,
                                                TColorValue color);
  // Null when two points are equal.
  TPlotRecTriText* AddTriAreaText(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                                  TPlotRecLayer layer, const T3DElemSide* elemSide, TMaterialInfoText materialInfoText,
                                  bool twoSided);
  // A quad text, or a triangle text when exactly one edge collapsed;
  // nothing with two or more.
  void AddQuadAreaText(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3, const TVrkPointRec& p4,
                       TPlotRecLayer layer, const T3DElemSide* elemSide, TMaterialInfoText materialInfoText,
                       bool twoSided);
  TPlotRecText* AddText(const TVrkPointRec& p, const std::string& s, TAlignment horizontalAlignment,
                        TVerticalAlignment verticalAlignment, double justify, const std::string& fontName,
                        std::int32_t size, TFontStyles style, TColorValue color, TColorValue bcolor, bool transparent,
                        TPlotRecLayer layer);
  // The record class by symbol type (fixations with their fixity type);
  // symDot, symCircle and symRectXZ raise EPlotError "This symbol type is
  // not supported yet." and add nothing.
  TPlotRecSymbol* AddSymbol(const TVrkPointRec& p, TSymbol symbolType, const TSymbolReference& reference, double rel,
                            TColorValue color, bool fill, bool text, TPlotRecLayer layer,
                            const TVrkPoint* nodeNormalVector, bool selected);
  // Into the current node collection (AddNodeCollection first).
  TPlotRecSymbolNode* AddNode(const TVrkPointRec& p, const TSymbolReference& reference, double rel, TColorValue color,
                              bool fill, bool text, const TVrkPoint* nodeNormalVector);
  // Transparent exactly in layerInteraction; the description as script.
  TPlotRecSymbolNodeSelected* AddSelectedNode(const TVrkPointRec& p, const TSymbolReference& reference, double rel,
                                              const std::string& description, TPlotRecLayer layer, TColorValue color,
                                              const TVrkPoint* nodeNormalVector);
  // AddNode for "count" symbols in order, all with the same looks;
  // symbolAt (i) gives the i-th (from 0) and is asked on any thread, as the
  // symbols are made on all cores.
  void AddNodes(int count, const std::function<TNodeSymbol(int)>& symbolAt, double rel, TColorValue color, bool fill,
                bool text);
  // Into the current stress-point collection.
  TPlotRecSymbolStressPoint* AddStressPoint(const TVrkPointRec& p, const TSymbolReference& reference, double rel,
                                            TColorValue color, bool fill, bool text);
  // AddStressPoint for "count" symbols in order, all with the same looks;
  // symbolAt (i) gives the i-th (from 0) and is asked on any thread, as the
  // symbols are made on all cores.
  void AddStressPoints(int count, const std::function<TStressPointSymbol(int)>& symbolAt, double rel, TColorValue color,
                       bool fill, bool text);
  TPlotRecSymbolStressPointSelected* AddSelectedStressPoint(const TVrkPointRec& p, const TSymbolReference& reference,
                                                            double rel, const std::string& description,
                                                            TPlotRecLayer layer, TColorValue color);
  // Cross-section number "num"; not depth leading; returns 0.
  int AddCrossSectionLine(const TVrkPointRec& p1, const TVrkPointRec& p2, int num, TColorValue color, TPenStyle style,
                          TPlotRecLayer layer);
  int AddCrossSectionPlane(const std::vector<TVrkPointRec>& poly, int num, TColorValue color, TPenStyle style,
                           TPlotRecLayer layer);
  // Appended after every property is set.
  TPlotRecDirectionGlyph* AddDirGlyph(const TVrkPointRec& pos, TColorValue color1, TColorValue color2,
                                      TColorValue color3, const TVrkPointRec& axis1, const TVrkPointRec& axis2,
                                      const TVrkPointRec& axis3, double value1, double value2, double value3,
                                      TDirGlyphType glyphType, TPlotRecLayer layer);
  TPlotRecDirectionGlyph* AddDirGlyph(const TVrkPointRec& pos, TColorValue color, const TVrkPointRec& axis1,
                                      const TVrkPointRec& axis2, const TVrkPointRec& axis3, double value1,
                                      double value2, double value3, TDirGlyphType glyphType, TPlotRecLayer layer);
  // The colour is stored as given (no line width).
  TPlotRecPositionGlyph* AddPosGlyph(const TVrkPointRec& pos, double size, TColorValue color, TPosGlyphType glyphType,
                                     TPlotRecLayer layer);
  // The collection becomes the current one, for AddNode / AddStressPoint.
  TPlotRecNodeCollection* AddNodeCollection(TPlotRecLayer layer, bool asPointSprite);
  TPlotRecStressPointCollection* AddStressPointCollection(TPlotRecLayer layer);
  TPlotRecNodeCollection* PlotRecNodeCollection() const { return FPlotRecNodeCollection; }
  TPlotRecStressPointCollection* PlotRecStressPointCollection() const { return FPlotRecStressPointCollection; }
  TPlotRecTris* AddPlotRecTris(TPlotRecLayer layer, bool transparent, bool twoSided, bool oneNormal);
  TPlotRecContourTris* AddPlotContourRecTris(TPlotRecLayer layer, bool transparent, bool twoSided, bool oneNormal);
  TPlotRecLinePieces* AddPlotRecLinePieces(TPlotRecLayer layer);
  TPlotRecScanline* AddScanline(TPlotRecLayer layer);

  // Appends a record made elsewhere; returns it.
  template <class T>
  T* Append(std::unique_ptr<T> rec, TPlotRecLayer layer) {
    T* raw = rec.get();
    FPlotElementList[layer].push_back(std::move(rec));
    return raw;
  }

 private:
  std::array<TPlotRecList, kPlotRecLayerCount> FPlotElementList;
  THitPlane FHitPlane;
  // The collections made last; owned by their layer lists.
  TPlotRecStressPointCollection* FPlotRecStressPointCollection = nullptr;
  TPlotRecNodeCollection* FPlotRecNodeCollection = nullptr;
};

}  // namespace vrk::plot
