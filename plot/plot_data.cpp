/*
 * Builds the records that make up a plot: each Add method creates a record, fills in its geometry,
 * colour and flags, and passes it with a layer to Append, returning a plain pointer where the
 * caller may want to adjust it further. Single nodes and stress points take another path, as they
 * are created inside a collection that AddNodeCollection or AddStressPointCollection must have
 * made first. The selected variants share a rule that ties transparency to layerInteraction. A
 * small plane class, given by three points, stands at the top.
 */
#include "plot/plot_data.h"

#include "plot/plot_errors.h"

namespace vrk::plot {

// The default points span the plane y = 0, the same three that SetYPlane(0) would set.
THitPlane::THitPlane() : FP1{0, 0, 0}, FP2{1, 0, 0}, FP3{0, 0, 1} {}

// The first point lies on the axis at the given height and the other two lie one unit away along
// the two remaining axes, so the three can never fall on one line.
void THitPlane::SetYPlane(double y) { SetPoints({0, y, 0}, {1, y, 0}, {0, y, 1}); }
void THitPlane::SetZPlane(double z) { SetPoints({0, 0, z}, {1, 0, z}, {0, 1, z}); }
// The points are stored unchecked. They should not lie on one line, because such points span no
// plane and have no usable normal.
void THitPlane::SetPoints(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3) {
  FP1 = p1;
  FP2 = p2;
  FP3 = p3;
}
// Computed afresh from the current points at each call. The order of the points matters: swapping
// two of them turns the normal to the other side.
TVrkPointRec THitPlane::Normal() const { return TVrkPointRec::TriNormal(FP1, FP2, FP3); }

void TPlotData::Add2DModelAxes() { Append(std::make_unique<TPlotRec2DModelAxis>(), layerTopMost); }
void TPlotData::Add3DModelAxes() { Append(std::make_unique<TPlotRec3DModelAxis>(), layerTopMost); }

TPlotRecArrow* TPlotData::AddArrow(const TVrkPointRec& p1, const TVrkPointRec& p2, TColorValue color, double lineWidth,
                                   TPlotRecLayer layer) {
  auto rec = std::make_unique<TPlotRecArrow>();
  rec->SetBasicProperties(color, lineWidth);
  rec->SetHelperObjectProperties(p1, p2);
  // The record is moved into Append, so from here on the returned pointer is the only way for the
  // caller to reach it, and it must not be deleted.
  return Append(std::move(rec), layer);
}

TPlotRecLine* TPlotData::AddLine(const TVrkPointRec& pointA, const TVrkPointRec& pointB, TColorValue color,
                                 TPenStyle style, double lineWidth, TPlotRecLayer layer, const T3DElemSide* elemSide) {
  auto rec = std::make_unique<TPlotRecLine>();
  rec->SetBasicProperties(color, lineWidth);
  rec->SetElemSide(elemSide);
  rec->SetLineProperties(pointA, pointB, style);
  return Append(std::move(rec), layer);
}

// Draws a closed outline: after the consecutive pairs, a last line joins the final point to the
// first. Four points a, b, c, d give ab, bc, cd and da, so the caller should not repeat the first
// point at the end.
void TPlotData::AddPolyLine(const std::vector<TVrkPointRec>& poly, TColorValue color, TPenStyle style,
                            TPlotRecLayer layer, const T3DElemSide* elemSide) {
  const std::size_t n = poly.size();
  // Fewer than two points make no line. This also protects the index n - 1 below, which would wrap
  // around for an empty list.
  if (n < 2) return;
  for (std::size_t i = 0; i + 1 < n; ++i) AddLine(poly[i], poly[i + 1], color, style, 0, layer, elemSide);
  AddLine(poly[n - 1], poly[0], color, style, 0, layer, elemSide);
}

TPlotRecPipe* TPlotData::AddPipe(const TVrkPointRec& pointA, const TVrkPointRec& pointB, TColorValue color,
                                 double lineWidth, TPlotRecLayer layer, const T3DElemSide* elemSide) {
  return Append(std::make_unique<TPlotRecPipe>(pointA, pointB, color, lineWidth, elemSide), layer);
}

// Draws an open chain, unlike AddPolyLine: four points give three pipes and nothing joins the last
// to the first. A closed ring needs its first point repeated at the end.
void TPlotData::AddPolyPipes(const std::vector<TVrkPointRec>& poly, TColorValue color, int lineWidth,
                             TPlotRecLayer layer, const T3DElemSide* elemSide) {
  // Adding 1 to the index instead of subtracting 1 from the unsigned size keeps the loop from
  // running on an empty list.
  for (std::size_t i = 0; i + 1 < poly.size(); ++i)
    AddPipe(poly[i], poly[i + 1], color, static_cast<double>(lineWidth), layer, elemSide);
}

// Returns null, and adds nothing, when two corners coincide, so a caller that uses the result has
// to test it.
TPlotRecTriangle* TPlotData::AddTriangle(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                                         TColorValue color, TPlotRecLayer layer, const T3DElemSide* elemSide,
                                         bool isTransparent, bool twoSided) {
  if (p1 == p2 || p2 == p3 || p1 == p3) return nullptr;
  // The corners go in reversed, p3, p2, p1, which flips the winding compared with the arguments.
  // The text and selected triangles do the same, so their facing agrees; change them together.
  return Append(std::make_unique<TPlotRecTriangle>(p3, p2, p1, color, isTransparent, twoSided, elemSide), layer);
}

// Splits the quad along the diagonal p1-p3, both halves keeping the winding of the quad. If two
// neighbouring corners coincide, AddTriangle drops the flat half and the other remains: with p1
// equal to p2 only p1, p3, p4 is drawn. If p1 equals p3, neither half is drawn.
void TPlotData::AddQuad(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3, const TVrkPointRec& p4,
                        TColorValue color, TPlotRecLayer layer, const T3DElemSide* elemSide, bool isTransparent,
                        bool twoSided) {
  AddTriangle(p1, p2, p3, color, layer, elemSide, isTransparent, twoSided);
  AddTriangle(p1, p3, p4, color, layer, elemSide, isTransparent, twoSided);
}

TPlotRecTorusSegmentWithArrows* TPlotData::AddTorusWithArrow(const TVrkPointRec& p, const TVrkPointRec& localAxis1,
                                                             const TVrkPointRec& localAxis2,
                                                             const TVrkPointRec& localAxis3, double radius,
                                                             double lineWidth, double start, double stop) {
  // The layer is fixed here rather than chosen by the caller, unlike in most of the methods around
  // it.
  return Append(std::make_unique<TPlotRecTorusSegmentWithArrows>(p, localAxis1, localAxis2, localAxis3, radius,
                                                                 lineWidth, start, stop),
                layerAboveStructures);
}

// The normal may be null here as far as this method is concerned; it is handed on unchanged,
// together with the choice of drawing the disk as a symbol.
TPlotRecDisk* TPlotData::AddCircle(const TVrkPointRec& m, double r, TColorValue color, bool fill, TPlotRecLayer layer,
                                   const T3DElemSide* elemSide, const TVrkPoint* normal, bool asSymbol) {
  auto rec = std::make_unique<TPlotRecDisk>();
  rec->SetBasicProperties(color, 1);
  rec->SetElemSide(elemSide);
  rec->SetDiskProperties(m, r, fill, normal, asSymbol);
  return Append(std::move(rec), layer);
}

// Differs from AddCircle in that the disk is always a symbol and carries no element side.
TPlotRecDiskSelected* TPlotData::AddSelectedCircle(const TVrkPointRec& m, double r, bool fill, TPlotRecLayer layer,
                                                   TColorValue color, const TVrkPoint* normal) {
  auto rec = std::make_unique<TPlotRecDiskSelected>();
  rec->SetBasicProperties(color, 1);
  rec->SetDiskProperties(m, r, fill, normal, true);
  // Transparency is not a parameter: it follows from the layer, so moving the selection to another
  // layer also changes how it looks.
  rec->SetIsTransparent(layer == layerInteraction);
  return Append(std::move(rec), layer);
}

TPlotRecRotationArrow* TPlotData::AddRotationArrow(const TVrkPointRec& p1, double value, TColorValue color,
                                                   double lineWidth, TPlotRecLayer layer) {
  auto rec = std::make_unique<TPlotRecRotationArrow>();
  rec->SetBasicProperties(color, lineWidth);
  rec->Position().SetPoint(p1);
  rec->SetValue(value);
  return Append(std::move(rec), layer);
}

TPlotRecSoftClusterPipe* TPlotData::AddSoftClusterPipe(const TVrkPointRec& pointA, const TVrkPointRec& pointB,
                                                       const TVrkPointRec& normal1, const TVrkPointRec& normal2,
                                                       TColorValue color, double lineWidth, TPlotRecLayer layer,
                                                       const T3DElemSide* elemSide) {
  return Append(std::make_unique<TPlotRecSoftClusterPipe>(pointA, pointB, normal1, normal2, color, lineWidth, elemSide),
                layer);
}

TPlotRecPipeSelected* TPlotData::AddSelectedPipe(const TVrkPointRec& pointA, const TVrkPointRec& pointB,
                                                 double lineWidth, TPlotRecLayer layer, TColorValue color) {
  // The same layer test as for the other selected records is given to the constructor, and the
  // null at the end means that no element side is attached.
  return Append(
      std::make_unique<TPlotRecPipeSelected>(pointA, pointB, layer == layerInteraction, color, lineWidth, nullptr),
      layer);
}

// Unlike AddTriangle, this does not test for coinciding corners, so a record is added for any
// three points and the result is not null by that route.
TPlotRecTriangleSelected* TPlotData::AddSelectedTriangle(const TVrkPointRec& p1, const TVrkPointRec& p2,
                                                         const TVrkPointRec& p3, bool isTransparent, bool twoSided,
                                                         TPlotRecLayer layer, TColorValue color) {
  // The record becomes transparent if the caller asks for it or if it goes to layerInteraction;
  // either is enough.
  auto rec = std::make_unique<TPlotRecTriangleSelected>(p3, p2, p1, color, isTransparent || layer == layerInteraction,
                                                        twoSided, nullptr);
  // Depth leading follows the caller's argument alone, not the combined value above. A triangle
  // requested as opaque on layerInteraction is therefore transparent and still depth leading.
  rec->SetIsDepthLeading(!isTransparent);
  return Append(std::move(rec), layer);
}

// Puts only the material text on a triangle, without its own fill. Like AddTriangle it returns
// null for coinciding corners and passes the corners on in reverse.
TPlotRecTriText* TPlotData::AddTriAreaText(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                                           TPlotRecLayer layer, const T3DElemSide* elemSide,
                                           TMaterialInfoText materialInfoText, bool twoSided) {
  if (p1 == p2 || p2 == p3 || p1 == p3) return nullptr;
  auto rec = std::make_unique<TPlotRecTriText>(p3, p2, p1, 0, false, twoSided, elemSide);
  rec->SetMaterialInfoText(materialInfoText);
  rec->SetAreaFormat(TAreaFormat::afTextOnly);
  rec->SetIsDepthLeading(false);
  return Append(std::move(rec), layer);
}

// Chooses the record by the number of edges that have shrunk to a point: none gives a quad text,
// one gives a triangle text on the three distinct corners. With two or more no area is left to
// write on, and nothing is added.
void TPlotData::AddQuadAreaText(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                                const TVrkPointRec& p4, TPlotRecLayer layer, const T3DElemSide* elemSide,
                                TMaterialInfoText materialInfoText, bool twoSided) {
  const bool e12 = p1 == p2, e23 = p2 == p3, e34 = p3 == p4, e41 = p4 == p1;
  // Each bool counts as 0 or 1 in the sum, so this is the number of collapsed edges.
  const int collapsed = e12 + e23 + e34 + e41;
  if (collapsed == 0) {
    auto rec = std::make_unique<TPlotRecQuadText>(p4, p3, p2, p1, 0, false, twoSided, elemSide);
    rec->SetMaterialInfoText(materialInfoText);
    rec->SetAreaFormat(TAreaFormat::afTextOnly);
    rec->SetIsDepthLeading(false);
    Append(std::move(rec), layer);
  } else if (collapsed == 1) {
    // Of the two equal corners one is left out. If p2 equals p3, the triangle is p1, p2, p4. The
    // last branch serves both remaining cases, since p4 repeats p3 or p1 and can be dropped either
    // way.
    if (e12)
      AddTriAreaText(p1, p3, p4, layer, elemSide, materialInfoText, twoSided);
    else if (e23)
      AddTriAreaText(p1, p2, p4, layer, elemSide, materialInfoText, twoSided);
    else
      AddTriAreaText(p1, p2, p3, layer, elemSide, materialInfoText, twoSided);
  }
}

TPlotRecText* TPlotData::AddText(const TVrkPointRec& p, const std::string& s, TAlignment horizontalAlignment,
                                 TVerticalAlignment verticalAlignment, double justify, const std::string& fontName,
                                 std::int32_t size, TFontStyles style, TColorValue color, TColorValue bcolor,
                                 bool transparent, TPlotRecLayer layer) {
  auto rec = std::make_unique<TPlotRecText>();
  rec->SetBasicProperties(color, 1);
  rec->SetTextProperties(TVrkPoint(p), s, horizontalAlignment, verticalAlignment, justify, fontName, size, style,
                         bcolor, transparent);
  return Append(std::move(rec), layer);
}

namespace {

// Sets what all symbols have in common, whichever way the record was created. What a symbol refers
// to, such as its node or stress point, is set by the caller, as that differs by class.
void SetSymbol(TPlotRecSymbol& rec, const TVrkPointRec& p, TColorValue color, bool fill, double rel, bool text,
               const std::string& script) {
  rec.SetBasicProperties(color, 1);
  rec.SetSymbolProperties(fill, rel, text, script);
  rec.Position().SetPoint(p);
}

// Creates the record class that belongs to a symbol type and sets the part of the reference this
// class needs; the other members of the reference are ignored. The normal is used for nodes, pipes
// and anchors only, and "selected" changes the class for anchors only.
std::unique_ptr<TPlotRecSymbol> MakeSymbol(TSymbol type, const TSymbolReference& ref, const TVrkPoint* normal,
                                           bool selected) {
  // The two helpers take the record as the base class that has the setter and return it as a plain
  // symbol, so each case below only has to name its concrete class.
  auto stress = [&](std::unique_ptr<TPlotRecSymbolStressPoint> rec) -> std::unique_ptr<TPlotRecSymbol> {
    rec->SetStressPoint(ref.StressPoint, ref.ID);
    return rec;
  };
  auto node = [&](std::unique_ptr<TPlotRecSymbolNode> rec) -> std::unique_ptr<TPlotRecSymbol> {
    rec->SetNode(ref.Node, ref.ID);
    if (normal) rec->Normal().SetPoint(*normal);
    return rec;
  };
  switch (type) {
    case TSymbol::symPlasticPointRect: return stress(std::make_unique<TPlotRecSymbolPlasticPointRect>());
    case TSymbol::symNode: return node(std::make_unique<TPlotRecSymbolNode>());
    case TSymbol::symStressPoint: return stress(std::make_unique<TPlotRecSymbolStressPoint>());
    case TSymbol::symHardening: return stress(std::make_unique<TPlotRecSymbolHardening>());
    case TSymbol::symCapHardening: return stress(std::make_unique<TPlotRecSymbolCapHardening>());
    case TSymbol::symCap: return stress(std::make_unique<TPlotRecSymbolCap>());
    case TSymbol::symLiquefaction: return stress(std::make_unique<TPlotRecSymbolLiquefaction>());
    case TSymbol::symXFixation:
    case TSymbol::symXPFixation:
    case TSymbol::symXNFixation:
    case TSymbol::symYFixation:
    case TSymbol::symYPFixation:
    case TSymbol::symYNFixation:
    case TSymbol::symZFixation:
    case TSymbol::symZPFixation:
    case TSymbol::symZNFixation: {
      auto rec = std::make_unique<TPlotRecSymbolFixation>();
      // The fixity is the distance of the symbol from symXFixation, which itself gives 0. This
      // works only while TFixityType lists its values in the same order and without gaps as these
      // symbols; inserting or moving one in either enum would silently change the fixity.
      rec->SetFixityType(static_cast<TFixityType>(static_cast<int>(type) - static_cast<int>(TSymbol::symXFixation)));
      return rec;
    }
    case TSymbol::symRoxFix: return std::make_unique<TPlotRecSymbolRotationFixation>();
    case TSymbol::symPointSupport: {
      auto rec = std::make_unique<TPlotRecSymbolPointSupport>();
      rec->SetElemSide(ref.ElemSide);
      return rec;
    }
    case TSymbol::symPipe: return node(std::make_unique<TPlotRecSymbolPipe>());
    case TSymbol::symAnchor: {
      std::unique_ptr<TPlotRecSymbolAnchor> rec;
      // The selected class is held through the ordinary anchor type, so the element side and
      // normal below are set in one place for both.
      if (selected)
        rec = std::make_unique<TPlotRecSymbolAnchorSelected>();
      else
        rec = std::make_unique<TPlotRecSymbolAnchor>();
      rec->SetElemSide(ref.ElemSide);
      if (normal) rec->Normal().SetPoint(*normal);
      return rec;
    }
    // A newly added symbol type ends up here until it gets a case of its own.
    default: throw EPlotError("This symbol type is not supported yet.");
  }
}

}  // namespace

TPlotRecSymbol* TPlotData::AddSymbol(const TVrkPointRec& p, TSymbol symbolType, const TSymbolReference& reference,
                                     double rel, TColorValue color, bool fill, bool text, TPlotRecLayer layer,
                                     const TVrkPoint* nodeNormalVector, bool selected) {
  // Made before anything is appended, so an unsupported type raises while the plot data is still
  // unchanged.
  std::unique_ptr<TPlotRecSymbol> rec = MakeSymbol(symbolType, reference, nodeNormalVector, selected);
  SetSymbol(*rec, p, color, fill, rel, text, "");
  return Append(std::move(rec), layer);
}

// Adds a node to the current collection rather than as a record of its own, so it has no layer
// parameter: the layer is that of the collection. The returned record belongs to the collection.
TPlotRecSymbolNode* TPlotData::AddNode(const TVrkPointRec& p, const TSymbolReference& reference, double rel,
                                       TColorValue color, bool fill, bool text, const TVrkPoint* nodeNormalVector) {
  if (!FPlotRecNodeCollection) throw EPlotError("AddNode: no node collection was made");
  TPlotRecSymbolNode& rec = FPlotRecNodeCollection->AddNew();
  rec.SetNode(reference.Node, reference.ID);
  SetSymbol(rec, p, color, fill, rel, text, "");
  if (nodeNormalVector) rec.Normal().SetPoint(*nodeNormalVector);
  return &rec;
}

// Adds a whole run of nodes at once, asking symbolAt for the data of each index. Size, colour and
// flags are the same for the complete run.
void TPlotData::AddNodes(int count, const std::function<TNodeSymbol(int)>& symbolAt, double rel, TColorValue color,
                         bool fill, bool text) {
  if (!FPlotRecNodeCollection) throw EPlotError("AddNode: no node collection was made");
  // The lambda captures by reference, so it is valid only during this call; AddNewRun must not
  // keep it for later.
  FPlotRecNodeCollection->AddNewRun(count, [&](TPlotRecSymbolNode& rec, int i) {
    const TNodeSymbol symbol = symbolAt(i);
    rec.SetNode(symbol.Node, symbol.ID);
    SetSymbol(rec, symbol.Position, color, fill, rel, text, "");
    // Set without a test, because here the normal is a value inside the symbol and not an optional
    // pointer as in AddNode.
    rec.Normal().SetPoint(symbol.Normal);
  });
}

// A selected node is appended as a record of its own and needs no node collection. It is always
// filled and has its text switched on, with the description as that text's script.
TPlotRecSymbolNodeSelected* TPlotData::AddSelectedNode(const TVrkPointRec& p, const TSymbolReference& reference,
                                                       double rel, const std::string& description, TPlotRecLayer layer,
                                                       TColorValue color, const TVrkPoint* nodeNormalVector) {
  auto rec = std::make_unique<TPlotRecSymbolNodeSelected>();
  rec->SetNode(reference.Node, reference.ID);
  SetSymbol(*rec, p, color, true, rel, true, description);
  rec->SetIsTransparent(layer == layerInteraction);
  if (nodeNormalVector) rec->Normal().SetPoint(*nodeNormalVector);
  return Append(std::move(rec), layer);
}

// The counterpart of AddNode for stress points, with its own collection and no normal.
// AddStressPointCollection has to be called first, otherwise this raises.
TPlotRecSymbolStressPoint* TPlotData::AddStressPoint(const TVrkPointRec& p, const TSymbolReference& reference,
                                                     double rel, TColorValue color, bool fill, bool text) {
  if (!FPlotRecStressPointCollection) throw EPlotError("AddStressPoint: no stress-point collection was made");
  TPlotRecSymbolStressPoint& rec = FPlotRecStressPointCollection->AddNew();
  rec.SetStressPoint(reference.StressPoint, reference.ID);
  SetSymbol(rec, p, color, fill, rel, text, "");
  return &rec;
}

void TPlotData::AddStressPoints(int count, const std::function<TStressPointSymbol(int)>& symbolAt, double rel,
                                TColorValue color, bool fill, bool text) {
  if (!FPlotRecStressPointCollection) throw EPlotError("AddStressPoint: no stress-point collection was made");
  // As with the nodes, the callback refers to the arguments of this method and must be finished
  // with when the call returns.
  FPlotRecStressPointCollection->AddNewRun(count, [&](TPlotRecSymbolStressPoint& rec, int i) {
    const TStressPointSymbol symbol = symbolAt(i);
    rec.SetStressPoint(symbol.StressPoint, symbol.ID);
    SetSymbol(rec, symbol.Position, color, fill, rel, text, "");
  });
}

TPlotRecSymbolStressPointSelected* TPlotData::AddSelectedStressPoint(const TVrkPointRec& p,
                                                                     const TSymbolReference& reference, double rel,
                                                                     const std::string& description,
                                                                     TPlotRecLayer layer, TColorValue color) {
  auto rec = std::make_unique<TPlotRecSymbolStressPointSelected>();
  rec->SetStressPoint(reference.StressPoint, reference.ID);
  SetSymbol(*rec, p, color, true, rel, true, description);
  rec->SetIsTransparent(layer == layerInteraction);
  return Append(std::move(rec), layer);
}

// The line is stored as a polygon of two points, and prcsline tells it apart from the area that
// AddCrossSectionPlane makes with the same class. The result is 0 in every case and carries no
// information.
int TPlotData::AddCrossSectionLine(const TVrkPointRec& p1, const TVrkPointRec& p2, int num, TColorValue color,
                                   TPenStyle style, TPlotRecLayer layer) {
  auto rec = std::make_unique<TPlotRecCrossSec>(num);
  rec->SetIsDepthLeading(false);
  rec->SetBasicProperties(color, 1);
  rec->SetLineStyle(style);
  rec->Poly().Add(p1);
  rec->Poly().Add(p2);
  rec->SetPRCSType(TPRCSType::prcsline);
  Append(std::move(rec), layer);
  return 0;
}

int TPlotData::AddCrossSectionPlane(const std::vector<TVrkPointRec>& poly, int num, TColorValue color, TPenStyle style,
                                    TPlotRecLayer layer) {
  auto rec = std::make_unique<TPlotRecCrossSec>(num);
  rec->SetIsDepthLeading(false);
  rec->SetIsTransparent(true);
  rec->SetBasicProperties(color, 1);
  rec->SetLineStyle(style);
  // The points are taken over in the given order, without a closing point being added and without
  // a check on their number.
  for (const TVrkPointRec& p : poly) rec->Poly().Add(p);
  rec->SetPRCSType(TPRCSType::prcsArea);
  Append(std::move(rec), layer);
  return 0;
}

namespace {

// Shared by both AddDirGlyph overloads, which differ only in how they set the colours. Each value
// belongs to the axis of the same number, so axes and values must be reordered together.
void SetDirGlyph(TPlotRecDirectionGlyph& rec, const TVrkPointRec& pos, const TVrkPointRec& axis1,
                 const TVrkPointRec& axis2, const TVrkPointRec& axis3, double value1, double value2, double value3,
                 TDirGlyphType glyphType) {
  rec.Position().SetPoint(pos);
  rec.SetAxis1(axis1);
  rec.SetAxis2(axis2);
  rec.SetAxis3(axis3);
  rec.SetValue1(value1);
  rec.SetValue2(value2);
  rec.SetValue3(value3);
  rec.SetGlyphType(glyphType);
}

}  // namespace

TPlotRecDirectionGlyph* TPlotData::AddDirGlyph(const TVrkPointRec& pos, TColorValue color1, TColorValue color2,
                                               TColorValue color3, const TVrkPointRec& axis1, const TVrkPointRec& axis2,
                                               const TVrkPointRec& axis3, double value1, double value2, double value3,
                                               TDirGlyphType glyphType, TPlotRecLayer layer) {
  auto rec = std::make_unique<TPlotRecDirectionGlyph>();
  rec->SetColor1(color1);
  rec->SetColor2(color2);
  rec->SetColor3(color3);
  SetDirGlyph(*rec, pos, axis1, axis2, axis3, value1, value2, value3, glyphType);
  return Append(std::move(rec), layer);
}

TPlotRecDirectionGlyph* TPlotData::AddDirGlyph(const TVrkPointRec& pos, TColorValue color, const TVrkPointRec& axis1,
                                               const TVrkPointRec& axis2, const TVrkPointRec& axis3, double value1,
                                               double value2, double value3, TDirGlyphType glyphType,
                                               TPlotRecLayer layer) {
  auto rec = std::make_unique<TPlotRecDirectionGlyph>();
  // One colour for all three axes, where the other overload takes one for each.
  rec->SetAllColors(color);
  SetDirGlyph(*rec, pos, axis1, axis2, axis3, value1, value2, value3, glyphType);
  return Append(std::move(rec), layer);
}

TPlotRecPositionGlyph* TPlotData::AddPosGlyph(const TVrkPointRec& pos, double size, TColorValue color,
                                              TPosGlyphType glyphType, TPlotRecLayer layer) {
  auto rec = std::make_unique<TPlotRecPositionGlyph>();
  rec->Position().SetPoint(pos);
  rec->SetSize(size);
  rec->SetColor(color);
  rec->SetGlyphType(glyphType);
  return Append(std::move(rec), layer);
}

// Makes the collection that AddNode and AddNodes fill from now on. Calling it again redirects
// later nodes to the new collection, while nodes added before stay in the old one.
TPlotRecNodeCollection* TPlotData::AddNodeCollection(TPlotRecLayer layer, bool asPointSprite) {
  std::unique_ptr<TPlotRecNodeCollection> rec;
  if (asPointSprite)
    rec = std::make_unique<TPlotRecNodeCollectionPointSprite>();
  else
    rec = std::make_unique<TPlotRecNodeCollection>();
  // Only a plain pointer is kept, as the record itself has been moved into Append. It must not be
  // used once that record is gone.
  FPlotRecNodeCollection = Append(std::move(rec), layer);
  return FPlotRecNodeCollection;
}

TPlotRecStressPointCollection* TPlotData::AddStressPointCollection(TPlotRecLayer layer) {
  FPlotRecStressPointCollection = Append(std::make_unique<TPlotRecStressPointCollection>(), layer);
  return FPlotRecStressPointCollection;
}

// Adds a record without any triangles in it; the caller fills it through the returned pointer. The
// contour triangles, line pieces and scanline below are handed out in the same way.
TPlotRecTris* TPlotData::AddPlotRecTris(TPlotRecLayer layer, bool transparent, bool twoSided, bool oneNormal) {
  return Append(std::make_unique<TPlotRecTris>(transparent, twoSided, oneNormal), layer);
}

TPlotRecContourTris* TPlotData::AddPlotContourRecTris(TPlotRecLayer layer, bool transparent, bool twoSided,
                                                      bool oneNormal) {
  return Append(std::make_unique<TPlotRecContourTris>(transparent, twoSided, oneNormal), layer);
}

TPlotRecLinePieces* TPlotData::AddPlotRecLinePieces(TPlotRecLayer layer) {
  return Append(std::make_unique<TPlotRecLinePieces>(), layer);
}

TPlotRecScanline* TPlotData::AddScanline(TPlotRecLayer layer) {
  return Append(std::make_unique<TPlotRecScanline>(), layer);
}

}  // namespace vrk::plot
