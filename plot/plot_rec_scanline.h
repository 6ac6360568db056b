#pragma once
// The scan line, which labels the iso lines of a contour plot, and the
// position and direction glyphs.
//
// A scan line is a plane through a line of the plot (between the points of
// minimum and maximum value, or between two points the user picked); each
// piece of iso line offered through CheckScanLine that crosses the plane
// between the two end points is recorded. The position line needs no plane:
// it keeps midpoints of iso-line pieces, thinned so labels do not crowd.
//
// The scan list starts with three fixed entries told apart by their ID:
//   entry 0: the plane (X, Y, Z = normal n, Value = d with n . q = d), ID -1;
//            an empty point with ID -5 for the position line;
//   entries 1, 2: the end points, IDs -2 / -3 (min/max) or -4 (user), -5;
//   entries 3 and on: crossings or midpoints: Value = iso value, ID = the
//            iso-line number.
// The normal list holds one normal per entry, in the same order.

#include <cstdint>

#include "model/data_point.h"
#include "plot/plot_rec_symbols.h"

namespace vrk::plot {

enum class TScanLineType : std::uint8_t { sltOFF, sltMinMax, sltUser, sltPosition };
enum class TPosGlyphType : std::uint8_t { pgtBox, pgtSphere, pgtSuperQuadric };
enum class TDirGlyphType : std::uint8_t { dgtBox, dgtEllips, dgtSuperQuadric };

class TPlotRecScanline : public TPlotRec {
 public:
  TPlotRecScanline() = default;

  void Clear();
  // The plane through SPMin and SPMax containing "normal"; the caller's
  // points get the IDs -2 and -3 as well.
  void CreateMinMaxScanLine(model::TDataPoint& spMin, model::TDataPoint& spMax, const TVrkPointRec& normal);
  // The plane through two user points; the caller's points keep their IDs.
  void CreateUserDefScanLine(const model::TDataPoint& sp1, const model::TDataPoint& sp2, const TVrkPointRec& normal);
  void CreateDistanceScanLine(double modelSize);
  // Offers piece A-B of iso line "num" with value "isoLineValue".
  void CheckScanLine(const TVrkPointRec& a, const TVrkPointRec& b, const TVrkPointRec& normal, std::int32_t num,
                     double isoLineValue);
  // The thinning step of the position line.
  void AddPositionPoint(const TVrkPointRec& m, const TVrkPointRec& normal, std::int32_t id, double value);
  // s = n . (x, y, z) - d; true when s >= 0.
  bool GetPlaneSide(double x, double y, double z, double& s) const;

  void DoExpandBoundingBox(TBox&) const override {}

  model::TDataPointList& ScanList() { return FScanList; }
  const model::TDataPointList& ScanList() const { return FScanList; }
  const std::vector<TVrkPointRec>& ScanPointNormals() const { return FScanPointNormals; }
  double ModelSize() const { return FModelSize; }
  TScanLineType ScanLineType() const { return FScanLineType; }
  void SetScanLineType(TScanLineType value) { FScanLineType = value; }
  bool ScanlineLabel() const { return FScanlineLabel; }
  void SetScanlineLabel(bool value) { FScanlineLabel = value; }

 private:
  void AppendHead(const model::TDataPoint& plane, const model::TDataPoint& p1, const model::TDataPoint& p2,
                  const TVrkPointRec& normal);

  model::TDataPointList FScanList;
  std::vector<TVrkPointRec> FScanPointNormals;
  double FModelSize = 0;
  TScanLineType FScanLineType = TScanLineType::sltOFF;
  bool FScanlineLabel = false;
};

class TPlotRecPositionGlyph : public THelperSymbolPlotRec {
 public:
  double Size() const { return FSize; }
  void SetSize(double value) { FSize = value; }
  TPosGlyphType GlyphType() const { return FGlyphType; }
  void SetGlyphType(TPosGlyphType value) { FGlyphType = value; }

 private:
  double FSize = 1.0;
  TPosGlyphType FGlyphType = TPosGlyphType::pgtSphere;
};

// Three directions with their values and colours. Writing Color1 also sets
// the record's Color; colours are stored unchanged.
class TPlotRecDirectionGlyph : public THelperSymbolPlotRec {
 public:
  void SetAllColors(TColorValue color);
  TColorValue Color1() const { return FColor1; }
  void SetColor1(TColorValue value) {
    FColor1 = value;
    SetColor(value);
  }
  TColorValue Color2() const { return FColor2; }
  void SetColor2(TColorValue value) { FColor2 = value; }
  TColorValue Color3() const { return FColor3; }
  void SetColor3(TColorValue value) { FColor3 = value; }
  const TVrkPointRec& Axis1() const { return FAxis1; }
  void SetAxis1(const TVrkPointRec& value) { FAxis1 = value; }
  const TVrkPointRec& Axis2() const { return FAxis2; }
  void SetAxis2(const TVrkPointRec& value) { FAxis2 = value; }
  const TVrkPointRec& Axis3() const { return FAxis3; }
  void SetAxis3(const TVrkPointRec& value) { FAxis3 = value; }
  double Value1() const { return FValue1; }
  void SetValue1(double value) { FValue1 = value; }
  double Value2() const { return FValue2; }
  void SetValue2(double value) { FValue2 = value; }
  double Value3() const { return FValue3; }
  void SetValue3(double value) { FValue3 = value; }
  TDirGlyphType GlyphType() const { return FGlyphType; }
  void SetGlyphType(TDirGlyphType value) { FGlyphType = value; }

 private:
  TColorValue FColor2 = 0, FColor3 = 0, FColor1 = 0;
  TVrkPointRec FAxis2{0, 1, 0};
  double FValue2 = 2;
  TVrkPointRec FAxis3{0, 0, 1};
  double FValue3 = 3;
  TVrkPointRec FAxis1{1, 0, 0};
  double FValue1 = 1;
  TDirGlyphType FGlyphType = TDirGlyphType::dgtBox;
};

}  // namespace vrk::plot
