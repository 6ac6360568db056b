/*
 * Turns the values at the two ends of a segment into triangles and lines appended to the two plot
 * records. The four single-value draw methods pack their arguments into a TPart for DrawSegment,
 * which drops non-finite values, splits the segment where the sign changes and gives each piece to
 * DrawPart. The two envelope methods go to DrawEnvelope instead, which does not split, because its
 * band lies between two curves and not against the base line. Nothing is remembered between calls.
 */
#include "visualization/distribution_diagram.h"

#include <cmath>

#include "plot/checked_index.h"

namespace vrk::visualization {

using geometry::TVrkPointRec;

namespace {
// Tolerance of the sign tests. DrawPart and DrawOutline compare with exact 0 instead, which suits
// split segments because DrawSegment passes a literal 0 at the crossing.
constexpr double kZero = 1e-15;
constexpr int kColorPositive = 74;
constexpr int kColorNegative = 75;
constexpr int kColorForcesContour = 87;
constexpr int kColorEnvelope = 109;
constexpr int kColorEnvelopeLine = 110;

}  // namespace

// With both magnitudes above the tolerance the product cannot underflow to zero, and
// GetZeroCrossing gets a nonzero divisor.
bool HasSignChange(double a, double b) { return std::abs(a) > kZero && std::abs(b) > kZero && a * b < 0; }

// Needs at least one nonzero value, or the division gives NaN. The crossing divides the segment by
// the magnitudes: 3 at X = 0 and -1 at X = 4 give t = 0.75, so X = 3.
TVrkPointRec GetZeroCrossing(const TVrkPointRec& pointA, const TVrkPointRec& pointB, double a, double b) {
  const double t = std::abs(a) / (std::abs(a) + std::abs(b));
  return {pointA.X + t * (pointB.X - pointA.X), pointA.Y + t * (pointB.Y - pointA.Y),
          pointA.Z + t * (pointB.Z - pointA.Z)};
}

TDistributionDiagram::TDistributionDiagram(const TDisplayManager& displayManager,
                                           const plot::TColorManager& colorManager, plot::TPlotRecTris& tris,
                                           plot::TPlotRecLinePieces& lines)
    : FDisplayManager(displayManager), FColorManager(colorManager), FTris(tris), FLines(lines) {}

// Scaling applies to the offset alone, not to the base point. Fills and outlines both take their
// corners from here, so their edges coincide.
TVrkPointRec TDistributionDiagram::ValuePoint(const TVrkPointRec& base, const TVrkPointRec& dir, double value) const {
  return (base + FDisplayManager.ScaleVector(TVrkPointRec::MultiplyBy(dir, value)));
}

// A zero end does not decide the colour: (3, 0) is positive, (0, -2) is negative, and (0, 0)
// counts as positive.
plot::TColorValue TDistributionDiagram::GetDistributionColor(double a, double b) const {
  return FColorManager.GetColor(a >= -kZero && b >= -kZero ? kColorPositive : kColorNegative);
}

void TDistributionDiagram::DrawSegment(const TPart& segment, TPartKind kind, const model::T3DElemSide* side) {
  // This has to come first: NaN fails the comparisons in HasSignChange and would reach DrawPart
  // like an ordinary value.
  if (!std::isfinite(segment.ValueA) || !std::isfinite(segment.ValueB)) return;
  if (HasSignChange(segment.ValueA, segment.ValueB)) {
    // Each part keeps one sign, so its fill colour is that of the sign.
    const TVrkPointRec c = GetZeroCrossing(segment.A, segment.B, segment.ValueA, segment.ValueB);
    // At the crossing the value is 0, so the direction there has no effect and each part can use
    // that of its own end. Values 3 and -1 become the parts (3, 0) and (0, -1), both triangles.
    DrawPart({segment.A, c, segment.DirA, segment.DirA, segment.ValueA, 0}, kind, side);
    DrawPart({c, segment.B, segment.DirB, segment.DirB, 0, segment.ValueB}, kind, side);
  } else {
    DrawPart(segment, kind, side);
  }
}

void TDistributionDiagram::DrawOutline(const TPart& part, plot::TColorValue color) {
  const TVrkPointRec a1 = ValuePoint(part.A, part.DirA, part.ValueA);
  const TVrkPointRec b1 = ValuePoint(part.B, part.DirB, part.ValueB);
  // Two nonzero ends give a four-sided outline and one gives a triangle; with both zero just the
  // base line is drawn.
  if (part.ValueA != 0 && part.ValueB != 0) {
    FLines.AddLine(part.A, a1, color, nullptr);
    FLines.AddLine(a1, b1, color, nullptr);
    FLines.AddLine(b1, part.B, color, nullptr);
  } else if (part.ValueB != 0) {
    FLines.AddLine(part.A, b1, color, nullptr);
    FLines.AddLine(b1, part.B, color, nullptr);
  } else if (part.ValueA != 0) {
    FLines.AddLine(part.A, a1, color, nullptr);
    FLines.AddLine(a1, part.B, color, nullptr);
  }
  FLines.AddLine(part.B, part.A, color, nullptr);
}

void TDistributionDiagram::DrawPart(const TPart& part, TPartKind kind, const model::T3DElemSide* side) {
  const double a = part.ValueA, b = part.ValueB;
  const TVrkPointRec a1 = ValuePoint(part.A, part.DirA, a);
  const TVrkPointRec b1 = ValuePoint(part.B, part.DirB, b);
  switch (kind) {
    case TPartKind::pkValueLine: FLines.AddLine(a1, b1, GetDistributionColor(a, b), nullptr); return;
    case TPartKind::pkOutline: DrawOutline(part, GetDistributionColor(a, b)); return;
    case TPartKind::pkFilled: {
      const plot::TColorValue fill = GetDistributionColor(a, b);
      if (a != 0 && b != 0) {
        FTris.AddQuad(part.A, a1, b1, part.B, fill, side);
      } else if (b != 0) {
        FTris.AddTri(part.A, b1, part.B, fill, side);
      } else if (a != 0) {
        FTris.AddTri(part.A, a1, part.B, fill, side);
      }
      break;
    }
    case TPartKind::pkBanded: {
      const plot::TLegendData& legend = FDisplayManager.LegendData();
      // The smaller signed value picks one colour for the whole part: ends 2 and 7 are ranked by
      // 2, ends -3 and -8 by -8.
      const double m = std::min(a, b);
      for (int i = 0; i < legend.NumberIntervals(); ++i) {
        const plot::TContourInterval& interval =
            plot::CheckedAt(legend.ContourIntervalArray(), i, "legend contour interval");
        // Keeps intervals with Low <= m < High, so a value on a shared bound belongs to the upper
        // one. If no interval holds m, the part gets its outline but no fill.
        if (m >= interval.High || interval.Low > m) continue;
        if (interval.Low < m) {
          FTris.AddQuad(part.A, a1, b1, part.B, interval.Color, side);
        } else {
          FTris.AddQuad(part.A, a > b ? a1 : b1, a <= b ? a1 : b1, part.B, interval.Color, side);
        }
      }
      break;
    }
  }
  DrawOutline(part, FColorManager.GetColor(kColorForcesContour));
}

// The part's own values carry the first curve, secondA and secondB the second. One non-finite
// value among the four drops the whole segment.
void TDistributionDiagram::DrawEnvelope(const TPart& part, double secondA, double secondB,
                                        const model::T3DElemSide* side, bool fill) {
  for (const double v : {part.ValueA, secondA, part.ValueB, secondB}) {
    if (!std::isfinite(v)) return;
  }
  // The corners run round the band. First values 5 and 4 with second values 2 and 1 give the
  // offsets 2, 5, 4, 1; swapping p3 and p4 would make the quad cross itself.
  const TVrkPointRec p1 = ValuePoint(part.A, part.DirA, secondA);
  const TVrkPointRec p2 = ValuePoint(part.A, part.DirA, part.ValueA);
  const TVrkPointRec p3 = ValuePoint(part.B, part.DirB, part.ValueB);
  const TVrkPointRec p4 = ValuePoint(part.B, part.DirB, secondB);
  if (fill) FTris.AddQuad(p1, p2, p3, p4, FColorManager.GetColor(kColorEnvelope), side);
  const plot::TColorValue line = FColorManager.GetColor(kColorEnvelopeLine);
  FLines.AddLine(p1, p2, line, nullptr);
  FLines.AddLine(p1, p4, line, nullptr);
  FLines.AddLine(p4, p3, line, nullptr);
  FLines.AddLine(p2, p3, line, nullptr);
}

void TDistributionDiagram::DrawFilledDistributionSegment(const TVrkPointRec& pointA, const TVrkPointRec& pointB,
                                                         const TVrkPointRec& dirA, const TVrkPointRec& dirB,
                                                         double valueA, double valueB, const model::T3DElemSide* side) {
  DrawSegment({pointA, pointB, dirA, dirB, valueA, valueB}, TPartKind::pkFilled, side);
}

void TDistributionDiagram::DrawBandedDistributionSegment(const TVrkPointRec& pointA, const TVrkPointRec& pointB,
                                                         const TVrkPointRec& dirA, const TVrkPointRec& dirB,
                                                         double valueA, double valueB, const model::T3DElemSide* side) {
  DrawSegment({pointA, pointB, dirA, dirB, valueA, valueB}, TPartKind::pkBanded, side);
}

void TDistributionDiagram::DrawOpenDistributionSegment(const TVrkPointRec& pointA, const TVrkPointRec& pointB,
                                                       const TVrkPointRec& dirA, const TVrkPointRec& dirB,
                                                       double valueA, double valueB) {
  DrawSegment({pointA, pointB, dirA, dirB, valueA, valueB}, TPartKind::pkValueLine, nullptr);
}

void TDistributionDiagram::DrawDistributionOutline(const TVrkPointRec& pointA, const TVrkPointRec& pointB,
                                                   const TVrkPointRec& dirA, const TVrkPointRec& dirB, double valueA,
                                                   double valueB) {
  DrawSegment({pointA, pointB, dirA, dirB, valueA, valueB}, TPartKind::pkOutline, nullptr);
}

void TDistributionDiagram::DrawFilledEnvelopeSegment(const TVrkPointRec& pointA, const TVrkPointRec& pointB,
                                                     const TVrkPointRec& dirA, const TVrkPointRec& dirB, double firstA,
                                                     double secondA, double firstB, double secondB,
                                                     const model::T3DElemSide* side) {
  DrawEnvelope({pointA, pointB, dirA, dirB, firstA, firstB}, secondA, secondB, side, true);
}

void TDistributionDiagram::DrawEnvelopeSegmentOutline(const TVrkPointRec& pointA, const TVrkPointRec& pointB,
                                                      const TVrkPointRec& dirA, const TVrkPointRec& dirB, double firstA,
                                                      double secondA, double firstB, double secondB) {
  DrawEnvelope({pointA, pointB, dirA, dirB, firstA, firstB}, secondA, secondB, nullptr, false);
}

}  // namespace vrk::visualization
