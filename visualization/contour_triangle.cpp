#include "visualization/contour_triangle.h"

#include <cmath>
#include <utility>

#include "model/definitions/contour_type_classes.h"
#include "plot/checked_index.h"
#include "visualization/contour_edge.h"

namespace vrk::visualization {

using geometry::TVrkPointRec;

namespace {
constexpr int kColorContourIsolines = 85;
constexpr int kColorContourIsolinesTemperatures = 86;
constexpr int kColorContourIsolinesWater = 103;
constexpr int kMaterialsFlag = 3;
constexpr double kOutsideBound = 1e100;
constexpr double kMinBatchedArea = 1e-10;

// The triangles of the band [a, b] over the sorted corners l, m, h, in the
// order of the band table; "emit" gets each in the orientation of (l, m, h).
template <class TEmit>
void CutBand(const model::TDataPoint& l, const model::TDataPoint& m, const model::TDataPoint& h, double a, double b,
             TEmit&& emit) {
  const TVrkPointRec pl = CornerPoint(l), pm = CornerPoint(m), ph = CornerPoint(h);
  if (a <= l.Value) {
    if (b >= h.Value) {
      emit(pl, pm, ph);
    } else if (b > m.Value) {
      const TVrkPointRec lhB = EdgePoint(l, h, b);
      emit(pl, pm, lhB);
      emit(pm, EdgePoint(m, h, b), lhB);
    } else {
      emit(pl, EdgePoint(l, m, b), EdgePoint(l, h, b));
    }
  } else if (a <= m.Value) {
    const TVrkPointRec lmA = EdgePoint(l, m, a), lhA = EdgePoint(l, h, a);
    if (b >= h.Value) {
      emit(lmA, pm, lhA);
      emit(pm, ph, lhA);
    } else if (b > m.Value) {
      const TVrkPointRec lhB = EdgePoint(l, h, b);
      emit(lmA, pm, lhA);
      emit(pm, lhB, lhA);
      emit(pm, EdgePoint(m, h, b), lhB);
    } else {
      const TVrkPointRec lmB = EdgePoint(l, m, b), lhB = EdgePoint(l, h, b);
      emit(lmA, lmB, lhA);
      emit(lmB, lhB, lhA);
    }
  } else {
    const TVrkPointRec mhA = EdgePoint(m, h, a), lhA = EdgePoint(l, h, a);
    if (b >= h.Value) {
      emit(mhA, ph, lhA);
    } else {
      const TVrkPointRec lhB = EdgePoint(l, h, b);
      emit(mhA, EdgePoint(m, h, b), lhB);
      emit(mhA, lhB, lhA);
    }
  }
}

// The first index i below "count" with !(values[i] < value), or "count":
// a bisection without branches, as the levels a face falls between are
// anyone's guess.
int FirstNotBelow(const double* values, int count, double value) {
  if (count == 0) return 0;
  const double* base = values;
  for (int n = count; n > 1;) {
    const int half = n / 2;
    base = base[half - 1] < value ? base + half : base;
    n -= half;
  }
  return static_cast<int>(base - values) + (*base < value ? 1 : 0);
}

// "value" snapped onto the level at or above it (k) or the one below (k - 1)
// when either lies within the tolerance; of separated levels only these two
// can.
double SnapToNearLevel(const std::vector<double>& levels, int k, double tolerance, double value) {
  if (k > 0 && std::abs(value - levels[static_cast<std::size_t>(k - 1)]) < tolerance)
    return levels[static_cast<std::size_t>(k - 1)];
  if (k < static_cast<int>(levels.size()) && std::abs(value - levels[static_cast<std::size_t>(k)]) < tolerance)
    return levels[static_cast<std::size_t>(k)];
  return value;
}
}  // namespace

TContourTriangle::TContourTriangle(TDisplayManager& displayManager, const plot::TColorManager& colorManager)
    : FDisplayManager(displayManager), FColorManager(colorManager) {
  FLowPoint = &FDataPoint[0];
  FMidPoint = &FDataPoint[1];
  FHighPoint = &FDataPoint[2];
}

model::TDataPoint& TContourTriangle::GetDataPoint(int index) {
  return plot::CheckedAt(FDataPoint, index, "contour triangle corner");
}

void TContourTriangle::KeepLevels() {
  const plot::TLegendData& legend = FDisplayManager.LegendData();
  FKeptIntervals = legend.ContourIntervalArray();
  FKeptCount = legend.NumberIntervals();
  FKeptLevels.clear();
  FKeptHighs.clear();
  FKeptSeparated = false;
  FLevelsKept = true;
  // A short table raises at the first face, as without the copy.
  if (FKeptCount <= 0 || FKeptCount > static_cast<int>(FKeptIntervals.size())) return;
  FKeptTolerance = (legend.MaxValue() - legend.MinValue()) / FKeptCount * 1e-6;
  // The levels in the order the snapping takes them: the lower boundary of
  // every interval, then the upper one of the last.
  for (int i = 0; i < FKeptCount; ++i) {
    FKeptLevels.push_back(FKeptIntervals[static_cast<std::size_t>(i)].Low);
    FKeptHighs.push_back(FKeptIntervals[static_cast<std::size_t>(i)].High);
  }
  FKeptLevels.push_back(FKeptHighs.back());
  // Rising levels more than four tolerances apart: at most one lies within
  // the tolerance of a value, so a value snaps onto that one or stays as
  // the scan over all levels would have it; and with rising upper
  // boundaries too, the intervals cutting a face are consecutive.
  FKeptSeparated = FKeptTolerance > 0;
  for (int i = 0; i < FKeptCount; ++i) {
    FKeptSeparated =
        FKeptSeparated &&
        FKeptLevels[static_cast<std::size_t>(i + 1)] - FKeptLevels[static_cast<std::size_t>(i)] > 4 * FKeptTolerance;
    if (i + 1 < FKeptCount)
      FKeptSeparated =
          FKeptSeparated && FKeptHighs[static_cast<std::size_t>(i + 1)] >= FKeptHighs[static_cast<std::size_t>(i)];
  }
}

const plot::TContourInterval& TContourTriangle::Interval(int index) const {
  return plot::CheckedAt(FLevelsKept ? FKeptIntervals : FDisplayManager.LegendData().ContourIntervalArray(), index,
                         "legend contour interval");
}

bool TContourTriangle::HasFiniteValues() const {
  for (const model::TDataPoint& p : FDataPoint) {
    if (!std::isfinite(p.Value)) return false;
  }
  return true;
}

void TContourTriangle::StoreTargets(const model::T3DElemSide* elementSide, plot::TPlotData* plotData) {
  FPlotData = plotData;
  FElementSide = elementSide;
}

void TContourTriangle::SortDataPoints() {
  int low = 0, mid = 1, high = 2;
  bool flipped = false;
  if (FFinite) {
    const double w0 = FDataPoint[0].Value, w1 = FDataPoint[1].Value, w2 = FDataPoint[2].Value;
    if (w1 >= w0 && w2 >= w0) {
      low = 0;
      flipped = !(w2 >= w1);
      mid = flipped ? 2 : 1;
      high = flipped ? 1 : 2;
    } else if (w2 > w1) {
      low = 1;
      flipped = w2 >= w0;
      mid = flipped ? 0 : 2;
      high = flipped ? 2 : 0;
    } else {
      low = 2;
      flipped = !(w1 >= w0);
      mid = flipped ? 1 : 0;
      high = flipped ? 0 : 1;
    }
  }
  FLowPoint = &FDataPoint[low];
  FMidPoint = &FDataPoint[mid];
  FHighPoint = &FDataPoint[high];
  FFlipped = flipped != InvertNormal;
}

const plot::TContourInterval* TContourTriangle::CheckedIntervals(int& count) const {
  count = FLevelsKept ? FKeptCount : FDisplayManager.LegendData().NumberIntervals();
  // Checking the last interval once covers every index the loops use.
  return &Interval(count - 1) - (count - 1);
}

void TContourTriangle::SnapValuesToLevels() {
  const plot::TLegendData& legend = FDisplayManager.LegendData();
  int count = 0;
  const plot::TContourInterval* intervals = CheckedIntervals(count);
  if (!FFinite) return;
  if (FLevelsKept && FKeptSeparated) {
    // The corners are sorted: the levels at or above the middle and the
    // high value are found by stepping on from the low value's.
    const int levels = static_cast<int>(FKeptLevels.size());
    const double* level = FKeptLevels.data();
    const double low = FLowPoint->Value, mid = FMidPoint->Value, high = FHighPoint->Value;
    int k = FirstNotBelow(level, levels, low);
    FLowPoint->Value = SnapToNearLevel(FKeptLevels, k, FKeptTolerance, low);
    while (k < levels && level[k] < mid) ++k;
    FMidPoint->Value = SnapToNearLevel(FKeptLevels, k, FKeptTolerance, mid);
    while (k < levels && level[k] < high) ++k;
    FHighPoint->Value = SnapToNearLevel(FKeptLevels, k, FKeptTolerance, high);
    return;
  }
  const double tolerance = (legend.MaxValue() - legend.MinValue()) / count * 1e-6;
  // The three corners are distinct points: their values are snapped in
  // locals and written back once.
  double low = FLowPoint->Value, mid = FMidPoint->Value, high = FHighPoint->Value;
  auto snap = [&](double boundary) {
    if (std::abs(low - boundary) < tolerance) low = boundary;
    if (std::abs(mid - boundary) < tolerance) mid = boundary;
    if (std::abs(high - boundary) < tolerance) high = boundary;
  };
  for (int i = 0; i < count; ++i) snap(intervals[i].Low);
  snap(intervals[count - 1].High);
  FLowPoint->Value = low;
  FMidPoint->Value = mid;
  FHighPoint->Value = high;
}

void TContourTriangle::Prepare(const model::T3DElemSide* elementSide, plot::TPlotData* plotData) {
  StoreTargets(elementSide, plotData);
  FFinite = HasFiniteValues();
  SortDataPoints();
  SnapValuesToLevels();
}

void TContourTriangle::EmitTriangle(const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3,
                                    plot::TColorValue color, bool areaTest) {
  const TVrkPointRec& a = FFlipped ? p3 : p1;
  const TVrkPointRec& c = FFlipped ? p1 : p3;
  if (PlotRecTris != nullptr) {
    // AddTri(a, p2, c) with one cross product and one root for the area
    // test and the normal, to the bit: TriNormal(a, p2, c) is the unit of
    // Cross(p2 - a, a - c) (Normalized divides by its length when above
    // 1e-10), the negative of the Cross(p2 - a, c - a) whose length TriArea
    // halves; and TriNormal's edge test needs no root for an edge whose
    // square is clearly above 1e-20.
    const TVrkPointRec u = p2 - a;
    const TVrkPointRec w = a - c;
    const TVrkPointRec cross = TVrkPointRec::Cross(u, w);
    const double length = cross.GetVectorLength();
    if (areaTest && 0.5 * length < kMinBatchedArea) return;
    auto shortEdge = [](const TVrkPointRec& edge) {
      const double square = edge.GetSqrVectorLength();
      return square <= 4e-20 && std::sqrt(square) < 1e-10;
    };
    TVrkPointRec normal = cross;
    if (shortEdge(u) || shortEdge(w))
      normal = TVrkPointRec::UnitZ();
    else if (length > 1e-10)
      normal = {cross.X / length, cross.Y / length, cross.Z / length};
    PlotRecTris->AddNormaledTri(c, p2, a, normal, normal, normal, color, FElementSide);
  } else if (FPlotData != nullptr) {
    FPlotData->AddTriangle(a, p2, c, color, Layer, FElementSide, Transparent, DoubleSided);
  }
}

bool TContourTriangle::BandTakesFace(double low, double high, bool openBottom, bool closedTop) const {
  const double l = FLowPoint->Value, h = FHighPoint->Value;
  // A flat face goes whole to the one band holding its value; a face that
  // only touches a band with an edge or a corner gives it no area.
  if (l == h) return (openBottom ? l > low : l >= low) && (closedTop ? l <= high : l < high);
  return l < high && h > low;
}

void TContourTriangle::FillBandInRecord(double low, double high, plot::TColorValue color, bool closedTop) {
  // A face with a non-finite corner has no bands of its own; the outside
  // bands paint it.
  if (!FFinite || !BandTakesFace(low, high, false, closedTop)) return;
  CutBand(*FLowPoint, *FMidPoint, *FHighPoint, low, high,
          [&](const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3) {
            EmitTriangle(p1, p2, p3, color, true);
          });
}

void TContourTriangle::FillBand(double low, double high, plot::TColorValue color, bool openBottom, bool closedTop) {
  if (!FFinite) {
    EmitTriangle(CornerPoint(FDataPoint[0]), CornerPoint(FDataPoint[1]), CornerPoint(FDataPoint[2]), color, false);
    return;
  }
  if (!BandTakesFace(low, high, openBottom, closedTop)) return;
  CutBand(*FLowPoint, *FMidPoint, *FHighPoint, low, high,
          [&](const TVrkPointRec& p1, const TVrkPointRec& p2, const TVrkPointRec& p3) {
            EmitTriangle(p1, p2, p3, color, false);
          });
}

void TContourTriangle::GenerateContourFaces(const model::T3DElemSide* elementSide, plot::TPlotData* plotData,
                                            plot::TColorValue outsideColour) {
  Prepare(elementSide, plotData);
  int count = 0;
  const plot::TContourInterval* intervals = CheckedIntervals(count);
  // Every value belongs to one band: [Low, High) per interval, the last one
  // closed at the top, and the outside bands below Low of the first and
  // above High of the last.
  int first = 0, last = count;
  if (PlotRecTris != nullptr && FFinite && FLevelsKept && FKeptSeparated) {
    // Only the consecutive intervals from the first ending at or above the
    // low value to the last starting at or below the high value can take a
    // part of the face; the others are not asked.
    first = FirstNotBelow(FKeptHighs.data(), count, FLowPoint->Value);
    last = first;
    while (last < count && FKeptLevels[static_cast<std::size_t>(last)] <= FHighPoint->Value) ++last;
  }
  for (int i = first; i < last; ++i) {
    const plot::TContourInterval& interval = intervals[i];
    const bool closedTop = i == count - 1;
    if (PlotRecTris != nullptr) {
      // Most bands miss a small face: asked here before the call.
      if (FFinite && BandTakesFace(interval.Low, interval.High, false, closedTop))
        FillBandInRecord(interval.Low, interval.High, interval.Color, closedTop);
    } else {
      FillBand(interval.Low, interval.High, interval.Color, false, closedTop);
    }
  }
  const reports::TFlagManager* flags = FDisplayManager.FlagManager();
  if (ShowSoil && flags != nullptr && flags->IsGeometryFlagSet(kMaterialsFlag)) {
    FillBand(-kOutsideBound, intervals[0].Low, outsideColour, false, false);
    FillBand(intervals[count - 1].High, kOutsideBound, outsideColour, true, true);
  }
}

bool TContourTriangle::LevelLine(double level, TVrkPointRec& a, TVrkPointRec& b) const {
  // A face with a non-finite corner has no level lines.
  if (!FFinite) return false;
  if (level < FLowPoint->Value || level >= FHighPoint->Value) return false;
  a = EdgePoint(*FLowPoint, *FHighPoint, level);
  b = level < FMidPoint->Value ? EdgePoint(*FLowPoint, *FMidPoint, level) : EdgePoint(*FMidPoint, *FHighPoint, level);
  return true;
}

void TContourTriangle::AddLevelLines(bool intervalColours) {
  plot::TColorValue lineColor = 0;
  if (!intervalColours) {
    const model::TContourType contourType = FDisplayManager.MainContourType();
    const int slot = contourType == model::ctTemperature            ? kColorContourIsolinesTemperatures
                     : model::IsGroundwaterContourType(contourType) ? kColorContourIsolinesWater
                                                                    : kColorContourIsolines;
    lineColor = FColorManager.GetColor(slot);
  }
  const int count = FLevelsKept ? FKeptCount : FDisplayManager.LegendData().NumberIntervals();
  for (int i = 0; i < count; ++i) {
    const plot::TContourInterval& interval = Interval(i);
    TVrkPointRec a, b;
    if (!LevelLine(interval.Low, a, b)) continue;
    const plot::TColorValue color = intervalColours ? interval.Color : lineColor;
    if (PlotRecLinePieces != nullptr) {
      PlotRecLinePieces->AddLine(a, b, color, FElementSide);
    } else if (FPlotData != nullptr) {
      FPlotData->AddLine(a, b, color, plot::TPenStyle::psSolid, 0, Layer, FElementSide);
    }
    if (OnCheckScanLine) {
      const TVrkPointRec normal =
          TVrkPointRec::TriNormal(CornerPoint(FDataPoint[0]), CornerPoint(FDataPoint[1]), CornerPoint(FDataPoint[2]));
      OnCheckScanLine(a, b, normal, i);
    }
  }
}

void TContourTriangle::GenerateContourLines(const model::T3DElemSide* elementSide, plot::TPlotData* plotData) {
  Prepare(elementSide, plotData);
  AddLevelLines(false);
}

void TContourTriangle::GenerateColorContourLines(const model::T3DElemSide* elementSide, plot::TPlotData* plotData) {
  Prepare(elementSide, plotData);
  AddLevelLines(true);
}

void TContourTriangle::GenerateIsoLine(const model::T3DElemSide* elementSide, plot::TPlotData* plotData) {
  Prepare(elementSide, plotData);
  const plot::TLegendData& legend = FDisplayManager.LegendData();
  TVrkPointRec a, b;
  if (!LevelLine(legend.IsoValue(), a, b)) return;
  if (PlotRecLinePieces != nullptr) {
    PlotRecLinePieces->AddLine(a, b, legend.IsoColor(), FElementSide);
  } else if (FPlotData != nullptr) {
    FPlotData->AddLine(a, b, legend.IsoColor(), plot::TPenStyle::psSolid, 0, Layer, FElementSide);
  }
}

void TContourTriangle::GenerateTextureContourFaces(const model::T3DElemSide* elementSide) {
  auto* record = dynamic_cast<plot::TPlotRecContourTris*>(PlotRecTris);
  if (record == nullptr) {
    throw EVisualizationError("texture contour faces need a contour-triangle record as PlotRecTris");
  }
  const plot::TLegendData& legend = FDisplayManager.LegendData();
  const double minValue = legend.MinValue();
  const double range = legend.MaxValue() - minValue;
  auto relative = [&](int corner) { return (FDataPoint[corner].Value - minValue) / range; };
  record->AddTri(CornerPoint(FDataPoint[0]), CornerPoint(FDataPoint[1]), CornerPoint(FDataPoint[2]), relative(0),
                 relative(1), relative(2), elementSide);
}

}  // namespace vrk::visualization
