#pragma once
// The plot-record family: one drawable primitive of a 2D or 3D result plot
// (a triangle, a batch of triangles, a line, a pipe, a symbol, a text, ...).
// Visualization builders create records and hand them to a layer list of a
// view's plot data, which owns and frees them. Renderers read the records;
// the picking pass maps a picked colour back to a record or, through
// GetSubItem, to one of its parts; the views show GetShortDescription of the
// record under the mouse.
//
// Records never own the element side (model::T3DElemSide) they stand for:
// it belongs to the data model or to the builder that made it and must
// outlive the record.

#include <cstdint>
#include <memory>
#include <string>

#include "geometry/box.h"
#include "geometry/point.h"
#include "model/elem_side.h"
#include "plot/system_colors.h"

namespace vrk::plot {

using geometry::TBox;
using geometry::TVrkPoint;
using geometry::TVrkPointRec;
using model::T3DElemSide;
using model::TElemSideKind;

// The four fixed sets of element-side kinds the records use.
constexpr bool IsSoilKind(TElemSideKind kind) { return kind >= 3 && kind <= 12; }
constexpr bool IsSoil3DSideKind(TElemSideKind kind) { return kind >= 4 && kind <= 12; }
constexpr bool IsDescribedStructuralKind(TElemSideKind kind) {
  switch (kind) {
    case model::esBeam:
    case model::esPlate:
    case model::esPointSupport:
    case model::esInterface:
    case model::esGeoGrid:
    case model::esEmbeddedPile:
    case model::esVolumePile:
    case model::esFixedNodeAnchor:
    case model::esNodeToNodeAnchor:
    case model::esAnchorGroutBody:
    case model::esEmbeddedPileRow: return true;
    default: return false;
  }
}
constexpr bool IsGroupedStructuralKind(TElemSideKind kind) {
  return IsDescribedStructuralKind(kind) && kind != model::esFixedNodeAnchor;
}
constexpr bool IsTwoSidedTriangleKind(TElemSideKind kind) {
  return kind == model::esPhreaticSurface || kind == model::esModelSurface || kind == model::esPlate ||
         kind == model::esInterface || kind == model::esGeoGrid;
}

// What a picked record's description reads of the entity model: the
// description of the parent of the entity that wraps the side's soil
// element (soil kinds) or structure (structural kinds); empty when the
// entity has no parent. The data model implements it.
class IPlotModelInfo {
 public:
  virtual ~IPlotModelInfo() = default;
  virtual std::string ParentDescription(const T3DElemSide& side) const = 0;
};

class TPlotRec {
 public:
  // Stores "elemSide" without going through SetElemSide, so an override's
  // side effects do not happen at construction.
  explicit TPlotRec(const T3DElemSide* elemSide = nullptr) : FElemSide(elemSide) {}
  virtual ~TPlotRec() = default;
  TPlotRec(const TPlotRec&) = delete;
  TPlotRec& operator=(const TPlotRec&) = delete;

  // Grows "box" by the record's own points (DoExpandBoundingBox).
  void ExpandBoundingBox(TBox& box) const { DoExpandBoundingBox(box); }

  virtual void DoExpandBoundingBox(TBox& box) const = 0;
  virtual TElemSideKind GetSideKind() const { return model::esNone; }
  virtual void SetElemSide(const T3DElemSide* value) { FElemSide = value; }
  virtual std::string GetShortDescription(const IPlotModelInfo* model) const { return {}; }
  virtual bool IsLinear() const { return false; }
  virtual bool Is2D() const { return false; }
  virtual bool GetIsTransparent() const { return FIsTransparent; }
  virtual bool IsTwoSided() const { return false; }
  virtual bool GetIsDepthSensitive() const { return FIsDepthSensitive; }
  virtual bool GetIsDepthLeading() const { return FIsDepthLeading && FIsDepthSensitive; }
  virtual int GetNrSubItems() const { return 1; }
  virtual TPlotRec* GetSubItem(int index) { return nullptr; }

  // Color becomes the RGB value of "color" (system colours resolved);
  // LineWidth becomes "lineWidth".
  void SetBasicProperties(TColorValue color, double lineWidth);
  void SetBasicProperties(const TPlotRec& other) { SetBasicProperties(other.FColor, other.FLineWidth); }

  const T3DElemSide* ElemSide() const { return FElemSide; }
  // The writer stores the value as given, without colour conversion.
  TColorValue Color() const { return FColor; }
  void SetColor(TColorValue value) { FColor = value; }
  double LineWidth() const { return FLineWidth; }
  void SetLineWidth(double value) { FLineWidth = value; }
  bool IsTransparent() const { return GetIsTransparent(); }
  void SetIsTransparent(bool value) { FIsTransparent = value; }
  bool IsDepthSensitive() const { return GetIsDepthSensitive(); }
  void SetIsDepthSensitive(bool value) { FIsDepthSensitive = value; }
  bool IsDepthLeading() const { return GetIsDepthLeading(); }
  void SetIsDepthLeading(bool value) { FIsDepthLeading = value; }
  bool UseSymbolSize() const { return FUseSymbolSize; }
  void SetUseSymbolSize(bool value) { FUseSymbolSize = value; }

 protected:
  const T3DElemSide* FElemSide;
  TColorValue FColor = 0;
  double FLineWidth = 1.0;
  bool FIsTransparent = false;
  bool FIsDepthSensitive = true;
  bool FIsDepthLeading = true;
  bool FUseSymbolSize = false;
};

// A record that stands for model geometry (an element side).
class TModelPlotRec : public TPlotRec {
 public:
  using TPlotRec::TPlotRec;

  // SetBasicProperties with "other", then SetElemSide with its side (so a
  // triangle that copies another record re-derives its TwoSided flag).
  void SetModelProperties(const TModelPlotRec& other);

  TElemSideKind GetSideKind() const override;
  // Picked-item texts: "%s %d (cluster %d)" (2D soil, translated),
  // "%s %d (cluster %d) [%s]" (3D soil sides, translated), "%s %d [%s]"
  // (described structural kinds); empty otherwise.
  std::string GetShortDescription(const IPlotModelInfo* model) const override;

  // The element side's numbers; 0 without element side.
  std::int32_t ChainNo() const { return FElemSide ? FElemSide->GetChainNo() : 0; }
  std::int32_t ElemNo() const { return FElemSide ? FElemSide->GetElemNo() : 0; }
  // The structure's group objects for grouped structural kinds; else null.
  const void* LargeGroup() const;
  const void* SmallGroup() const;
};

// A record that stands for no model geometry.
class THelperPlotRec : public TPlotRec {
 public:
  using TPlotRec::TPlotRec;
};

class THelperObjectPlotRec : public THelperPlotRec {
 public:
  THelperObjectPlotRec() = default;
  void SetHelperObjectProperties(const TVrkPointRec& startPoint, const TVrkPointRec& endPoint) {
    FStartPoint = startPoint;
    FEndPoint = endPoint;
  }
  const TVrkPointRec& StartPoint() const { return FStartPoint; }
  const TVrkPointRec& EndPoint() const { return FEndPoint; }
  void DoExpandBoundingBox(TBox& box) const override;

 protected:
  TVrkPointRec FEndPoint;
  TVrkPointRec FStartPoint;
};

// Owns two point objects: start (0, 0, 0) and end (0, 1, 0) at creation.
class TModelObjectPlotRec : public TModelPlotRec {
 public:
  TModelObjectPlotRec();
  TVrkPoint& StartPoint() { return *FStartPoint; }
  TVrkPoint& EndPoint() { return *FEndPoint; }
  const TVrkPoint& StartPoint() const { return *FStartPoint; }
  const TVrkPoint& EndPoint() const { return *FEndPoint; }
  void DoExpandBoundingBox(TBox& box) const override;

 protected:
  std::unique_ptr<TVrkPoint> FEndPoint;
  std::unique_ptr<TVrkPoint> FStartPoint;
};

// Markers: the plot data adds one to its top-most layer to have the model
// axes drawn. They never grow a bounding box.
class TPlotRec3DModelAxis : public TPlotRec {
 public:
  TPlotRec3DModelAxis() = default;
  void DoExpandBoundingBox(TBox&) const override {}
};

class TPlotRec2DModelAxis : public TPlotRec {
 public:
  TPlotRec2DModelAxis() = default;
  void DoExpandBoundingBox(TBox&) const override {}
};

}  // namespace vrk::plot
