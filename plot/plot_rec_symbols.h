#pragma once
// Helper records that mark one point of a plot (symbols for nodes, stress
// points, supports, fixities, plastic points and material points; texts;
// rotation arrows), the arrow between two points, the cross-section mark, and
// the sphere and torus-segment shapes of the structure and sample views.
//
// Node and stress-point references are not owned; they belong to the loaded
// mesh and must outlive the records. A symbol keeps the item's ID beside the
// reference (set together), which is all the plot reads of the item.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "geometry/poly.h"
#include "plot/plot_rec_geometry.h"

namespace vrk::model {
class TNode;
class TStressPoint;
}  // namespace vrk::model

namespace vrk::plot {

enum class TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter };
enum class TVerticalAlignment : std::uint8_t { taAlignTop, taAlignBottom, taVerticalCenter };
// Font style flags, combined as a set.
enum TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = std::uint8_t;

enum class TSymbol : std::uint8_t {
  symDot,
  symPlasticPointRect,
  symNode,
  symStressPoint,
  symHardening,
  symCapHardening,
  symCap,
  symLiquefaction,
  symXFixation,
  symXPFixation,
  symXNFixation,
  symYFixation,
  symYPFixation,
  symYNFixation,
  symZFixation,
  symZPFixation,
  symZNFixation,
  symRoxFix,
  symCircle,
  symRectXZ,
  symPointSupport,
  symPipe,
  symAnchor
};
enum class TFixityType : std::uint8_t { ftX, ftXPos, ftXNeg, ftY, ftYPos, ftYNeg, ftZ, ftZPos, ftZNeg };
enum class TPRCSType : std::uint8_t { prcsline, prcsArea };

// A helper record at one position (a point object held in the record, so
// that a symbol costs one allocation; created at the origin).
class THelperSymbolPlotRec : public THelperPlotRec {
 public:
  THelperSymbolPlotRec() = default;
  TVrkPoint& Position() { return FPosition; }
  const TVrkPoint& Position() const { return FPosition; }
  void DoExpandBoundingBox(TBox& box) const override { box.ExpandToContain(&FPosition); }

 private:
  TVrkPoint FPosition;
};

class TPlotRecSymbol : public THelperSymbolPlotRec {
 public:
  TPlotRecSymbol() = default;
  void SetSymbolProperties(bool isFilled, double relativeSize, bool text, const std::string& script);
  // True when a label is drawn: Text set or Script not empty.
  bool Is2D() const override { return FText || !FScript.empty(); }
  // The number of the item the symbol stands for; 0 here.
  virtual std::int32_t GetID() const { return 0; }
  std::int32_t ID() const { return GetID(); }

  bool IsFilled() const { return FIsFilled; }
  void SetIsFilled(bool value) { FIsFilled = value; }
  double RelativeSize() const { return FRelativeSize; }
  void SetRelativeSize(double value) { FRelativeSize = value; }
  bool Text() const { return FText; }
  void SetText(bool value) { FText = value; }
  const std::string& Script() const { return FScript; }
  void SetScript(const std::string& value) { FScript = value; }

 private:
  bool FIsFilled = true;
  double FRelativeSize = 0.142857;
  bool FText = true;
  std::string FScript;
};

class TPlotRecSymbolFixation : public TPlotRecSymbol {
 public:
  TFixityType FixityType() const { return FFixityType; }
  void SetFixityType(TFixityType value) { FFixityType = value; }

 private:
  TFixityType FFixityType = TFixityType::ftX;
};

class TPlotRecSymbolRotationFixation : public TPlotRecSymbol {};

class TPlotRecSymbolNode : public TPlotRecSymbol {
 public:
  TPlotRecSymbolNode() = default;
  void SetNode(const model::TNode* node, std::int32_t nodeId);
  const model::TNode* Node() const { return FNode; }
  // The 3D renderers place the node's label along this normal.
  TVrkPoint& Normal() { return FNormal; }
  const TVrkPoint& Normal() const { return FNormal; }

  TElemSideKind GetSideKind() const override { return FNode ? model::esNode : model::esNone; }
  // Translated "Node", a space and the ID; empty without node.
  std::string GetShortDescription(const IPlotModelInfo* model) const override;
  std::int32_t GetID() const override { return FNode ? FNodeID : 0; }

 private:
  const model::TNode* FNode = nullptr;
  std::int32_t FNodeID = 0;
  TVrkPoint FNormal{0, 1, 0};
};

class TPlotRecSymbolNodeSelected : public TPlotRecSymbolNode {};
class TPlotRecSymbolPipe : public TPlotRecSymbolNode {};

class TPlotRecSymbolStressPoint : public TPlotRecSymbol {
 public:
  void SetStressPoint(const model::TStressPoint* stressPoint, std::int32_t stressPointId);
  const model::TStressPoint* StressPoint() const { return FStressPoint; }

  TElemSideKind GetSideKind() const override { return FStressPoint ? model::esStressPoint : model::esNone; }
  // Translated "Stress point", a space and the ID; empty without one.
  std::string GetShortDescription(const IPlotModelInfo* model) const override;
  std::int32_t GetID() const override { return FStressPoint ? FStressPointID : 0; }

 private:
  const model::TStressPoint* FStressPoint = nullptr;
  std::int32_t FStressPointID = 0;
};

class TPlotRecSymbolStressPointSelected : public TPlotRecSymbolStressPoint {};
class TPlotRecSymbolPlasticPointRect : public TPlotRecSymbolStressPoint {};
class TPlotRecSymbolHardening : public TPlotRecSymbolStressPoint {};
class TPlotRecSymbolCapHardening : public TPlotRecSymbolStressPoint {};
class TPlotRecSymbolCap : public TPlotRecSymbolStressPoint {};
class TPlotRecSymbolLiquefaction : public TPlotRecSymbolCap {};

// A point support, identified by the record's element side; its number is
// the side's own element field.
class TPlotRecSymbolPointSupport : public TPlotRecSymbol {
 public:
  TElemSideKind GetSideKind() const override { return model::esPointSupport; }
  // Translated "Spring", a space and the number; empty without element side.
  std::string GetShortDescription(const IPlotModelInfo* model) const override;
  std::int32_t GetID() const override { return FElemSide ? FElemSide->FElem : 0; }
};

class TPlotRecSymbolAnchor : public TPlotRecSymbolPointSupport {
 public:
  TPlotRecSymbolAnchor() = default;
  TVrkPoint& Normal() { return FNormal; }
  const TVrkPoint& Normal() const { return FNormal; }

 private:
  TVrkPoint FNormal{0, 1, 0};
};

class TPlotRecSymbolAnchorSelected : public TPlotRecSymbolAnchor {};

// A material point picked through the material-point renderer.
class TPlotRecSymbol_MPMPoint : public TPlotRecSymbol {
 public:
  explicit TPlotRecSymbol_MPMPoint(std::uint64_t materialPointId) : FMaterialPointID(materialPointId) {}
  TElemSideKind GetSideKind() const override { return model::kElemSideMaterialPoint; }
  // The translated "Material point %d" with the ID.
  std::string GetShortDescription(const IPlotModelInfo* model) const override;
  std::uint64_t MaterialPointID() const { return FMaterialPointID; }

 private:
  std::uint64_t FMaterialPointID;
};

class TPlotRecText : public THelperSymbolPlotRec {
 public:
  TPlotRecText() = default;
  // Copies the position's coordinates (the caller keeps "position"); the
  // background colour is resolved to RGB.
  void SetTextProperties(const TVrkPoint& position, const std::string& text, TAlignment horizontalAlignment,
                         TVerticalAlignment verticalAlignment, double justify, const std::string& fontName,
                         std::int32_t fontSize, TFontStyles fontStyle, TColorValue backgroundColor, bool transparent);

  std::string GetShortDescription(const IPlotModelInfo*) const override { return FText; }
  bool Is2D() const override { return true; }
  // The Transparent field (background not painted), not IsTransparent.
  bool GetIsTransparent() const override { return FTransparent; }

  std::string FText;
  TAlignment FHorizontalAlignment = TAlignment::taLeftJustify;
  TVerticalAlignment FVerticalAlignment = TVerticalAlignment::taVerticalCenter;
  double FJustify = 0;
  std::string FFontName = "Tahoma";
  std::int32_t FFontSize = 8;
  TFontStyles FFontStyle = 0;
  TColorValue FBackgroundColor = 0;
  bool FTransparent = false;
  TVrkPointRec FPixelOffset;
};

class TPlotRecRotationArrow : public THelperSymbolPlotRec {
 public:
  std::string GetShortDescription(const IPlotModelInfo*) const override { return "Rotation Arrow"; }
  double Value() const { return FValue; }
  void SetValue(double value) { FValue = value; }

 private:
  double FValue = 0;
};

class TPlotRecArrow : public THelperObjectPlotRec {
 public:
  std::string GetShortDescription(const IPlotModelInfo*) const override { return "Arrow"; }
  bool FIndependentRadius = false;
  bool FLineActive = true;
  bool FArrowHeadActive = true;
};

class TPlotRecCrossSec : public THelperPlotRec {
 public:
  explicit TPlotRecCrossSec(std::int32_t crossSectionNumber)
      : FPoly(std::make_unique<geometry::TPoly>()), FCrossSecIndex(crossSectionNumber) {}
  void DoExpandBoundingBox(TBox& box) const override { box.ExpandToContain(FPoly.get()); }
  geometry::TPoly& Poly() { return *FPoly; }
  const geometry::TPoly& Poly() const { return *FPoly; }
  TPenStyle LineStyle() const { return FLineStyle; }
  void SetLineStyle(TPenStyle value) { FLineStyle = value; }
  std::int32_t CrossSecIndex() const { return FCrossSecIndex; }
  void SetCrossSecIndex(std::int32_t value) { FCrossSecIndex = value; }
  TPRCSType PRCSType() const { return FPRCSType; }
  void SetPRCSType(TPRCSType value) { FPRCSType = value; }

 private:
  std::unique_ptr<geometry::TPoly> FPoly;
  TPenStyle FLineStyle = TPenStyle::psSolid;
  std::int32_t FCrossSecIndex;
  TPRCSType FPRCSType = TPRCSType::prcsArea;
};

class TPlotRecSphere : public TPlotRec {
 public:
  TPlotRecSphere(const TVrkPointRec& p, double radius) : FRadius(radius), FP(p) {}
  // The corners P -/+ (Radius, Radius, Radius).
  void DoExpandBoundingBox(TBox& box) const override;
  double Radius() const { return FRadius; }
  const TVrkPointRec& P() const { return FP; }

 private:
  double FRadius;
  TVrkPointRec FP;
};

// A torus segment with an arrow head at each end, as a rotation symbol.
// Unlike the other records it starts neither depth sensitive nor depth
// leading.
class TPlotRecTorusSegmentWithArrows : public TPlotRec {
 public:
  TPlotRecTorusSegmentWithArrows(const TVrkPointRec& p, const TVrkPointRec& localAxis1, const TVrkPointRec& localAxis2,
                                 const TVrkPointRec& localAxis3, double radius, double lineWidth, double start,
                                 double stop);
  // The corners P -/+ (Radius, Radius, Radius), whatever the angles.
  void DoExpandBoundingBox(TBox& box) const override;
  const TVrkPointRec& P() const { return FP; }
  const TVrkPointRec& LocalAxis1() const { return FLocalAxis1; }
  const TVrkPointRec& LocalAxis2() const { return FLocalAxis2; }
  const TVrkPointRec& LocalAxis3() const { return FLocalAxis3; }
  double Radius() const { return FRadius; }
  double Start() const { return FStart; }
  double Stop() const { return FStop; }
  bool FIsStartArrowVisible = true;
  bool FIsStopArrowVisible = true;

 private:
  TVrkPointRec FP, FLocalAxis1, FLocalAxis2, FLocalAxis3;
  double FStop, FStart, FRadius;
};

// The first record of "plotRecs" (nearest first) that stands for something
// that can be described or selected: nil entries, model records without
// element side, node symbols without node, point supports without element
// side and stress-point symbols without stress point are skipped. Null when
// every entry is skipped or the list is null.
TPlotRec* FindDescribedPlotRec(const std::vector<TPlotRec*>* plotRecs);

}  // namespace vrk::plot
