#pragma once
// Plot items along centre lines: for every visible structural-forces centre
// line (results/centerlines/structural_forces.h) a view draws the diagram
// of the force component shown and the soil line, the line itself in the
// colours of the materials it runs through. A samples generator walks the
// centre line and makes an ordered list of samples; the item draws each
// consecutive pair. A run of samples breaks after every polygon of a
// segment's primary cut, so no piece bridges a gap between polygons or
// between segments.
//
// Force diagram pieces (samples p, q): filled with the colour of slot 74
// (clPositive) when neither value is below -1e-15, else of slot 75
// (clNegative), outlined with slot 87 (clForcesContour); the tips are
// p + S(value * normal), S the display manager's scaling of the scale group
// shown. A pair whose values change sign is split at the zero between
// them; a pair with a NaN or infinite value is not drawn. A value of at
// most 1e-15 in magnitude counts as zero: a quad becomes a triangle, two
// zeros a single line. Fills are drawn only for the plot type
// ptDistribution; ptDistributionOpen draws the outlines alone.
//
// The fills, the soil line's pipes and a segment's radii band stand for
// their segment in picking: their element side is the item's generic link
// to it (plot::TVisualizationItem::GetElementSide), so the radii tool finds
// the segment under the mouse by what is drawn there.
//
// An item builds its records when drawn after an invalidation; the centre
// line's invalidations reach it through its generator. The generator does
// not own its centre line, which must outlive the item. Main thread only.

#include <array>
#include <memory>
#include <vector>

#include "geometry/point.h"
#include "plot/color_table.h"
#include "plot/plot_rec_batches.h"
#include "plot/visualization_item.h"
#include "results/centerlines/structural_forces.h"
#include "runtime/method.h"
#include "runtime/multicast_event.h"

namespace vrk::visualization {

class TDisplayManager;

// Colour slots of the force diagrams along centre lines.
inline constexpr int kSlotCenterLinePositive = 74;
inline constexpr int kSlotCenterLineNegative = 75;
inline constexpr int kSlotCenterLineForcesContour = 87;
// Geometry flag "Materials": the soil line is drawn only while it is set.
inline constexpr int kCenterLineMaterialsFlag = 3;
// Values of at most this magnitude count as zero.
inline constexpr double kCenterLineZeroValue = 1e-15;

struct T1DSample {
  geometry::TVrkPointRec Coord{};
  // Direction in which Value is drawn from Coord (force diagrams).
  geometry::TVrkPointRec Normal{};
  double Value = 0;
  // Colour value (soil line).
  plot::TColorValue Color = 0;
  // The segment the sample belongs to; not owned.
  const results::TStructuralForcesSegment* Source = nullptr;
};

using TSamplePair = std::array<T1DSample, 2>;

class TSamplesList {
 public:
  TSamplesList() { Clear(); }
  // No pairs; the next sample starts a run.
  void Clear();
  // The first sample of a run forms no pair; each later one a pair with the
  // sample before it.
  void AddSample(const T1DSample& sample);
  // The next sample starts a new run.
  void AddDiscontinuity() { FShouldCreateDiscontinuity = true; }
  const std::vector<TSamplePair>& SamplePairs() const { return FSamplePairs; }

 private:
  std::vector<TSamplePair> FSamplePairs;
  T1DSample FPrevSample{};
  bool FShouldCreateDiscontinuity = true;
};

using TSamplesInvalidationEvent = runtime::TMethod<>;

class TSamplesGenerator {
 public:
  TSamplesGenerator();
  virtual ~TSamplesGenerator();
  TSamplesGenerator(const TSamplesGenerator&) = delete;
  TSamplesGenerator& operator=(const TSamplesGenerator&) = delete;

  runtime::TMulticastEvent<TSamplesInvalidationEvent>& OnInvalidated() { return FOnInvalidated; }
  // A new list filled by FillSamples; the caller owns it.
  std::unique_ptr<TSamplesList> CreateSamples();
  virtual void FillSamples(TSamplesList& samples) = 0;

 protected:
  void RaiseInvalidated() { FOnInvalidated.Notify()(); }

 private:
  runtime::TMulticastEvent<TSamplesInvalidationEvent> FOnInvalidated;
};

// Walks the segments of a centre line (nothing while it is not
// calculated) and the polygons of each segment's primary cut, with a
// discontinuity after every polygon; re-raises the centre line's
// invalidations. The centre line is borrowed.
class TSamplesGeneratorCenterLineBase : public TSamplesGenerator {
 public:
  explicit TSamplesGeneratorCenterLineBase(results::TStructuralForcesCenterLine& centerLine);
  ~TSamplesGeneratorCenterLineBase() override;
  results::TStructuralForcesCenterLine& CenterLine() const { return FCenterLine; }
  void FillSamples(TSamplesList& samples) override;

 protected:
  // Per segment before its polygons, and per point of a polygon.
  virtual void StartSegment(T1DSample& sample, results::TStructuralForcesSegment& segment) = 0;
  virtual void SetPoint(T1DSample& sample, const results::TCrossSectionSoilElem& polygon,
                        const results::TCrossSectionSoilElemPoint& point) = 0;

 private:
  void CenterLineInvalidated() { RaiseInvalidated(); }
  results::TStructuralForcesCenterLine& FCenterLine;
};

namespace center_line_forces {
// Samples of the force diagram: the point, value 0 (the evaluated force)
// and the segment's drawing normal for its evaluator's contour type.
class TSamplesGeneratorCenterLine final : public TSamplesGeneratorCenterLineBase {
 public:
  using TSamplesGeneratorCenterLineBase::TSamplesGeneratorCenterLineBase;

 protected:
  void StartSegment(T1DSample& sample, results::TStructuralForcesSegment& segment) override;
  void SetPoint(T1DSample& sample, const results::TCrossSectionSoilElem& polygon,
                const results::TCrossSectionSoilElemPoint& point) override;
};
}  // namespace center_line_forces

namespace center_line_soil_line {
// Samples of the soil line: the point and the material colour of the
// polygon's soil element.
class TSamplesGeneratorCenterLine final : public TSamplesGeneratorCenterLineBase {
 public:
  using TSamplesGeneratorCenterLineBase::TSamplesGeneratorCenterLineBase;

 protected:
  void StartSegment(T1DSample& sample, results::TStructuralForcesSegment& segment) override;
  void SetPoint(T1DSample& sample, const results::TCrossSectionSoilElem& polygon,
                const results::TCrossSectionSoilElemPoint& point) override;
};
}  // namespace center_line_soil_line

class TVisualizationItem1DEntity : public plot::TVisualizationItem {
 public:
  // Takes the generator over; the display manager and colour manager are
  // borrowed and must outlive the item.
  TVisualizationItem1DEntity(const TDisplayManager& displayManager, const plot::TColorManager& colorManager,
                             std::unique_ptr<TSamplesGenerator> samplesGenerator);
  ~TVisualizationItem1DEntity() override;
  TSamplesGenerator& SamplesGenerator() const { return *FSamplesGenerator; }

 protected:
  void BuildPlotRecs() override;
  virtual void CreatePlotRecs() {}
  virtual void DrawSamplePair(const T1DSample& first, const T1DSample& second) = 0;

  const TDisplayManager& FDisplayManager;
  const plot::TColorManager& FColorManager;

 private:
  void GeneratorInvalidated() { Invalidate(); }
  std::unique_ptr<TSamplesGenerator> FSamplesGenerator;
};

class TVisualizationItemCenterLineForces final : public TVisualizationItem1DEntity {
 public:
  using TVisualizationItem1DEntity::TVisualizationItem1DEntity;
  // The records of the last build (null before the first).
  const plot::TPlotRecTris* Tris() const { return FTris; }
  const plot::TPlotRecLinePieces* LinePieces() const { return FLinePieces; }

 protected:
  void CreatePlotRecs() override;
  void DrawSamplePair(const T1DSample& first, const T1DSample& second) override;

 private:
  void DrawSegment(const T1DSample& p, const T1DSample& q);
  plot::TPlotRecTris* FTris = nullptr;
  plot::TPlotRecLinePieces* FLinePieces = nullptr;
};

class TVisualizationItemCenterLineSoilLine final : public TVisualizationItem1DEntity {
 public:
  using TVisualizationItem1DEntity::TVisualizationItem1DEntity;
  // Also needs geometry flag 3 ("Materials") of the display manager.
  bool IsVisible() const override;

 protected:
  void DrawSamplePair(const T1DSample& first, const T1DSample& second) override;
};

// The band of a segment's radii: the quad s + r0 n, e + r1 n, e - r1 n,
// s - r0 n (s, e the segment's start and end, n the normal of its primary
// cut, r0, r1 its radii), transparent, red while highlighted, else green.
// A change of the segment (a radius) invalidates the band. The segment is
// borrowed and must outlive the item.
class TVisualizationItemCenterLineSegmentRadii final : public plot::TVisualizationItem {
 public:
  explicit TVisualizationItemCenterLineSegmentRadii(results::TStructuralForcesSegment& segment);
  ~TVisualizationItemCenterLineSegmentRadii() override;
  results::TStructuralForcesSegment& Segment() const { return FSegment; }
  bool IsHighlighted() const { return FIsHighlighted; }
  void SetIsHighlighted(bool value);
  // The band's corners A, B, C, D as drawn last (computing the segment).
  std::array<geometry::TVrkPointRec, 4> Corners() const;
  // Whether the band holds the point (in the model plane, x and y).
  bool Contains(const geometry::TVrkPointRec& point) const;

 protected:
  void BuildPlotRecs() override;

 private:
  void SegmentInvalidated() { Invalidate(); }
  results::TStructuralForcesSegment& FSegment;
  bool FIsHighlighted = false;
};

// The force diagram and the soil line of a centre line, as the views make
// them.
std::unique_ptr<TVisualizationItemCenterLineForces> CreateCenterLineForcesItem(
    results::TStructuralForcesCenterLine& centerLine, const TDisplayManager& displayManager,
    const plot::TColorManager& colorManager);
std::unique_ptr<TVisualizationItemCenterLineSoilLine> CreateCenterLineSoilLineItem(
    results::TStructuralForcesCenterLine& centerLine, const TDisplayManager& displayManager,
    const plot::TColorManager& colorManager);

}  // namespace vrk::visualization
