#pragma once
// Plot annotations: user marks drawn over a result plot. A label sits at a
// point and shows a text, the number of its node or the result value there;
// a line runs between two points with a style, thickness and end caps; a
// measurement is a line that measures. A point is a mesh node (it follows
// the mesh) or a fixed coordinate. Each view keeps a list of its own, the
// project a list of global ones.
//
// Nodes are referenced, never owned: they belong to the loaded mesh. A node
// point keeps the node's ID beside the reference (set together), which is
// what the plot reads of the node.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/point.h"
#include "model/definitions/contour_type.h"
#include "model/elem_side.h"
#include "plot/plot_errors.h"
#include "plot/plot_rec_symbols.h"

namespace vrk::model {
class TNode;
class TSoilElem;
class TStructure;
}  // namespace vrk::model

namespace vrk::plot {

enum class TAnnotationScope : std::uint8_t { asProject, asPhase, asStep };
enum class TCaptionType : std::uint8_t { ctUserDefined, ctID, ctResultValue };
enum class TContextType : std::uint8_t { ctSoilElement, ctStructuralElement };
enum class TLineStyle : std::uint8_t { lsSolid, lsDashed };
enum class TCapStyle : std::uint8_t { csNone, csArrow, csT };

// The annotation writer met a point that is neither a node nor a static point.
class EInvalidPlotAnnotationType : public EPlotError {
 public:
  using EPlotError::EPlotError;
};

// What a label reads of its view's display state; the views' display
// manager implements it.
class IAnnotationDisplay {
 public:
  virtual ~IAnnotationDisplay() = default;
  // The main quantity of the displayed report.
  virtual model::TContourType MainContourType() const = 0;
  virtual std::int32_t StateParameterIndex() const = 0;
  virtual bool UseSmoothing() const = 0;
  virtual std::int32_t SmoothingType() const = 0;
};

// What a label reads of the data model; the data model implements it. The
// two value queries raise results::EDataProviderResultNotAvailable when the
// quantity is not available.
class IAnnotationDataModel {
 public:
  virtual ~IAnnotationDataModel() = default;
  // Null when no element or structure has that number.
  virtual const model::TSoilElem* SoilElemByOneBasedIndex(std::int32_t number) const = 0;
  virtual const model::TStructure* StructureAt(std::int32_t index) const = 0;
  virtual double GetSoilNodeContourTypeData(model::TContourType contourType, const model::TSoilElem& soilElem,
                                            const model::TNode& node, std::int32_t stateParameterIndex,
                                            double defaultResult, bool smoothed) const = 0;
  virtual double GetStructureNodeContourTypeData(model::TContourType contourType, const model::TStructure& structure,
                                                 const model::TNode& node, std::int32_t smoothingType,
                                                 bool reportMissingAsNaN) const = 0;
  // The display symbol of the quantity's unit ("kN/m^2#", ...).
  virtual std::string UnitSymbol(model::TContourType contourType) const = 0;
};

class TAnnotationPoint {
 public:
  virtual ~TAnnotationPoint() = default;
  // A new point of the same class on the same node or coordinate.
  virtual std::unique_ptr<TAnnotationPoint> Clone() const = 0;
  virtual std::string ClassName() const = 0;
};

class TNodeAnnotationPoint : public TAnnotationPoint {
 public:
  TNodeAnnotationPoint(const model::TNode* node, std::int32_t nodeId) : FNode(node), FNodeID(nodeId) {}
  std::unique_ptr<TAnnotationPoint> Clone() const override {
    return std::make_unique<TNodeAnnotationPoint>(FNode, FNodeID);
  }
  std::string ClassName() const override { return "TNodeAnnotationPoint"; }
  const model::TNode* Node() const { return FNode; }
  std::int32_t NodeID() const { return FNodeID; }

 private:
  const model::TNode* FNode;
  std::int32_t FNodeID;
};

class TStaticAnnotationPoint : public TAnnotationPoint {
 public:
  explicit TStaticAnnotationPoint(const geometry::TVrkPointRec& coord) : FCoord(coord) {}
  std::unique_ptr<TAnnotationPoint> Clone() const override { return std::make_unique<TStaticAnnotationPoint>(FCoord); }
  std::string ClassName() const override { return "TStaticAnnotationPoint"; }
  const geometry::TVrkPointRec& Coord() const { return FCoord; }

 private:
  geometry::TVrkPointRec FCoord;
};

class TPlotAnnotation {
 public:
  // Creates its element side: a generic link to the annotation itself.
  TPlotAnnotation();
  virtual ~TPlotAnnotation() = default;
  TPlotAnnotation(const TPlotAnnotation&) = delete;
  TPlotAnnotation& operator=(const TPlotAnnotation&) = delete;

  // A new annotation of the same class with every field of this one
  // (points cloned); the copy stands for the one it copies.
  std::unique_ptr<TPlotAnnotation> Clone() const;

  void SetScopeAndID(TAnnotationScope scope, std::int32_t scopeId) {
    FScope = scope;
    FScopeID = scopeId;
  }

  bool FViewSpecific = false;
  TAnnotationScope FScope = TAnnotationScope::asProject;
  std::int32_t FScopeID = 0;
  const model::T3DElemSide& ElemSide() const { return *FElemSide; }

 protected:
  // A new annotation of the class with the class's own fields.
  virtual std::unique_ptr<TPlotAnnotation> CreateCopy() const = 0;

 private:
  std::unique_ptr<model::T3DElemSide> FElemSide;
};

class TLabelAnnotation : public TPlotAnnotation {
 public:
  TLabelAnnotation() = default;
  ~TLabelAnnotation() override;

  // Owns "value" from then on; the old position is freed (setting the one
  // already held changes nothing).
  void SetPosition(TAnnotationPoint* value);
  void SetPosition(std::unique_ptr<TAnnotationPoint> value) { SetPosition(value.release()); }
  const TAnnotationPoint* Position() const { return FPosition; }

  // The text the label shows: its caption (user defined); "Node %d" on a
  // node, else "ID N/A" (ID); the value with 4 significant digits and the
  // unit symbol, or "Result N/A" (result value). Texts translated. An
  // unknown caption or context type raises EPlotError.
  std::string GetDisplayedCaption(const IAnnotationDataModel& dataModel,
                                  const IAnnotationDisplay& displayManager) const;
  std::string GetDisplayedCaption(const IAnnotationDataModel& dataModel, const IAnnotationDisplay& displayManager,
                                  TCaptionType captionType, TContextType contextType, std::int32_t contextId) const;
  // The value of the displayed quantity at the label's node, in the soil
  // element or structure of the context; NaN off a node, for a context that
  // names nothing, or when the data model has no value.
  double GetResultValue(const IAnnotationDataModel& dataModel, const IAnnotationDisplay& displayManager) const;
  double GetResultValue(const IAnnotationDataModel& dataModel, const IAnnotationDisplay& displayManager,
                        TContextType contextType, std::int32_t contextId) const;

  TCaptionType FCaptionType = TCaptionType::ctUserDefined;
  std::string FCaption;
  TAlignment FHorizontalAlignment = TAlignment::taCenter;
  TVerticalAlignment FVerticalAlignment = TVerticalAlignment::taVerticalCenter;
  geometry::TVrkPointRec FStaticOffset;
  TContextType FContextType = TContextType::ctSoilElement;
  // One-based soil element number, or structure index counted from 0.
  std::int32_t FContextID = 0;
  bool FSmartPositioning = true;

 protected:
  std::unique_ptr<TPlotAnnotation> CreateCopy() const override;

 private:
  TAnnotationPoint* FPosition = nullptr;
};

// Both ends may hold the same point object; it is then freed once.
class TLineAnnotation : public TPlotAnnotation {
 public:
  TLineAnnotation() = default;
  ~TLineAnnotation() override;

  // Owns "value" from then on; the old point is freed unless the other end
  // still holds it (setting the one already held changes nothing).
  void SetStartPoint(TAnnotationPoint* value);
  void SetEndPoint(TAnnotationPoint* value);
  void SetStartPoint(std::unique_ptr<TAnnotationPoint> value) { SetStartPoint(value.release()); }
  void SetEndPoint(std::unique_ptr<TAnnotationPoint> value) { SetEndPoint(value.release()); }
  const TAnnotationPoint* StartPoint() const { return FStartPoint; }
  const TAnnotationPoint* EndPoint() const { return FEndPoint; }

  TLineStyle FLineStyle = TLineStyle::lsSolid;
  double FThickness = 3.0;
  TCapStyle FStartCapStyle = TCapStyle::csNone;
  TCapStyle FEndCapStyle = TCapStyle::csNone;

 protected:
  std::unique_ptr<TPlotAnnotation> CreateCopy() const override;
  // A new line of this class, without fields.
  virtual std::unique_ptr<TLineAnnotation> CreateEmpty() const { return std::make_unique<TLineAnnotation>(); }

 private:
  TAnnotationPoint* FStartPoint = nullptr;
  TAnnotationPoint* FEndPoint = nullptr;
};

// A line that measures; its class alone marks it.
class TMeasurementAnnotation : public TLineAnnotation {
 protected:
  std::unique_ptr<TLineAnnotation> CreateEmpty() const override { return std::make_unique<TMeasurementAnnotation>(); }
};

// Owns its annotations.
class TPlotAnnotationList {
 public:
  void Add(std::unique_ptr<TPlotAnnotation> annotation) { FItems.push_back(std::move(annotation)); }
  void Clear() { FItems.clear(); }
  int Count() const { return static_cast<int>(FItems.size()); }
  TPlotAnnotation& Items(int index) const;
  // Clears this list, then appends a clone of each annotation of "source".
  void Assign(const TPlotAnnotationList& source);

 private:
  std::vector<std::unique_ptr<TPlotAnnotation>> FItems;
};

}  // namespace vrk::plot
