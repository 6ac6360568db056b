/*
 * Turns a structural-forces centre line into plot records for the force diagram and the coloured
 * soil line, and draws the band of radii of a single segment. For the first two, BuildPlotRecs
 * asks the item's generator for a new sample list, the generator walks segments and polygons into
 * it, and DrawSamplePair turns each pair into triangles, lines or pipes. Change notices run from
 * the centre line through the generator to the item, whose records are then rebuilt. The band
 * needs no samples and reads its segment directly.
 */
#include "visualization/visualization_item_1d_entity.h"

#include <cmath>

#include "plot/plot_rec_geometry.h"
#include "visualization/display_manager.h"

namespace vrk::visualization {

using geometry::TVrkPointRec;

// ---- samples ----

void TSamplesList::Clear() {
  FSamplePairs.clear();
  // FPrevSample may still hold a sample from earlier use; starting a run makes the next AddSample
  // overwrite it before a pair can be formed.
  FShouldCreateDiscontinuity = true;
}

void TSamplesList::AddSample(const T1DSample& sample) {
  if (FShouldCreateDiscontinuity) {
    FPrevSample = sample;
    FShouldCreateDiscontinuity = false;
    return;
  }
  // Both halves are copied into the pair. Samples A, B, C, a discontinuity, then D, E give the
  // pairs AB, BC and DE; C and D are not joined, and a run of one sample gives nothing.
  FSamplePairs.push_back({FPrevSample, sample});
  FPrevSample = sample;
}

TSamplesGenerator::TSamplesGenerator() { runtime::TMulticastEventManager::Register(this); }

TSamplesGenerator::~TSamplesGenerator() { runtime::TMulticastEventManager::Unregister(this); }

std::unique_ptr<TSamplesList> TSamplesGenerator::CreateSamples() {
  auto samples = std::make_unique<TSamplesList>();
  FillSamples(*samples);
  return samples;
}

TSamplesGeneratorCenterLineBase::TSamplesGeneratorCenterLineBase(results::TStructuralForcesCenterLine& centerLine)
    : FCenterLine(centerLine) {
  FCenterLine.OnInvalidated().AddHandler(
      results::TInvalidationEvent::Bind<&TSamplesGeneratorCenterLineBase::CenterLineInvalidated>(this));
}

TSamplesGeneratorCenterLineBase::~TSamplesGeneratorCenterLineBase() = default;

void TSamplesGeneratorCenterLineBase::FillSamples(TSamplesList& samples) {
  // The list then stays empty: the force diagram keeps two empty records and the soil line has
  // none.
  if (!FCenterLine.IsCalculated()) return;
  // One record for the whole walk: what a step does not set keeps its
  // earlier contents.
  T1DSample sample;
  for (const std::unique_ptr<results::TStructuralForcesSegment>& segment : FCenterLine.Segments()) {
    sample.Source = segment.get();
    StartSegment(sample, *segment);
    for (const std::unique_ptr<results::TCrossSectionSoilElem>& polygon :
         segment->GetCrossSection().CrossSectionSoilElemList().Items()) {
      for (const results::TCrossSectionSoilElemPoint& point : polygon->Points()) {
        SetPoint(sample, *polygon, point);
        samples.AddSample(sample);
      }
      // After the last polygon of a segment this also parts it from the next segment, so both
      // samples of a pair share one polygon and one Source. The drawing code relies on that when
      // it takes the element side from the first sample alone.
      samples.AddDiscontinuity();
    }
  }
}

namespace center_line_forces {

void TSamplesGeneratorCenterLine::StartSegment(T1DSample& sample, results::TStructuralForcesSegment& segment) {
  sample.Normal = segment.GetVisualizationNormal(segment.SampleEvaluator().ContourType());
}

void TSamplesGeneratorCenterLine::SetPoint(T1DSample& sample, const results::TCrossSectionSoilElem&,
                                           const results::TCrossSectionSoilElemPoint& point) {
  sample.Coord = point.Coord();
  sample.Value = point.GetValue(0);
}

}  // namespace center_line_forces

namespace center_line_soil_line {

void TSamplesGeneratorCenterLine::StartSegment(T1DSample&, results::TStructuralForcesSegment&) {}

void TSamplesGeneratorCenterLine::SetPoint(T1DSample& sample, const results::TCrossSectionSoilElem& polygon,
                                           const results::TCrossSectionSoilElemPoint& point) {
  // A polygon without a soil element keeps the colour of the polygon walked before it, even one in
  // an earlier segment; if none has had an element yet, the colour is the default 0.
  if (polygon.SoilElem() != nullptr) sample.Color = polygon.SoilElem()->MatColor();
  sample.Coord = point.Coord();
}

}  // namespace center_line_soil_line

// ---- items ----

TVisualizationItem1DEntity::TVisualizationItem1DEntity(const TDisplayManager& displayManager,
                                                       const plot::TColorManager& colorManager,
                                                       std::unique_ptr<TSamplesGenerator> samplesGenerator)
    : FDisplayManager(displayManager), FColorManager(colorManager), FSamplesGenerator(std::move(samplesGenerator)) {
  runtime::TMulticastEventManager::Register(this);
  // The generator is dereferenced at once, so it must not be null.
  FSamplesGenerator->OnInvalidated().AddHandler(
      TSamplesInvalidationEvent::Bind<&TVisualizationItem1DEntity::GeneratorInvalidated>(this));
}

TVisualizationItem1DEntity::~TVisualizationItem1DEntity() {
  runtime::TMulticastEventManager::Unregister(this);
  // Destroys the generator, and with it the event holding a handler bound to this item, before the
  // base part of the item is taken down.
  FSamplesGenerator.reset();
}

void TVisualizationItem1DEntity::BuildPlotRecs() {
  FPlotRecs.clear();
  // Clearing has just destroyed the records that FTris and FLinePieces point to, so the force
  // diagram must set them anew here before its first pair is drawn.
  CreatePlotRecs();
  const std::unique_ptr<TSamplesList> samples = FSamplesGenerator->CreateSamples();
  for (const TSamplePair& pair : samples->SamplePairs()) DrawSamplePair(pair[0], pair[1]);
}

void TVisualizationItemCenterLineForces::CreatePlotRecs() {
  auto tris = std::make_unique<plot::TPlotRecTris>(false, true, false);
  auto lines = std::make_unique<plot::TPlotRecLinePieces>();
  // Moving a unique pointer into FPlotRecs passes on ownership but leaves the record at its
  // address, so these raw pointers hold until the next clear.
  FTris = tris.get();
  FLinePieces = lines.get();
  FPlotRecs.push_back(std::move(tris));
  FPlotRecs.push_back(std::move(lines));
}

void TVisualizationItemCenterLineForces::DrawSamplePair(const T1DSample& a, const T1DSample& b) {
  if (!std::isfinite(a.Value) || !std::isfinite(b.Value)) return;
  // Both magnitudes must exceed the tolerance, so 1e-16 and -5 are not split but go to DrawSegment
  // as a triangle. Unsplit, two opposite values would give a quad with crossing sides in one
  // colour.
  if (std::fabs(a.Value) > kCenterLineZeroValue && std::fabs(b.Value) > kCenterLineZeroValue && a.Value * b.Value < 0) {
    T1DSample zero = a;
    // Linear interpolation to the zero. With 3 at x = 0 and -1 at x = 4, t is 3 / (3 + 1) = 0.75
    // and the zero lies at x = 3. The divisor cannot be zero, as both magnitudes are above the
    // tolerance.
    const double t = std::fabs(a.Value) / (std::fabs(a.Value) + std::fabs(b.Value));
    zero.Coord = a.Coord + t * (b.Coord - a.Coord);
    zero.Value = 0;
    DrawSegment(a, zero);
    DrawSegment(zero, b);
    return;
  }
  DrawSegment(a, b);
}

void TVisualizationItemCenterLineForces::DrawSegment(const T1DSample& p, const T1DSample& q) {
  // The zero end of a split follows the sign of its other end: 3 and 0 give the positive colour, 0
  // and -1 the negative one.
  const bool positive = p.Value >= -kCenterLineZeroValue && q.Value >= -kCenterLineZeroValue;
  const plot::TColorValue fill = FColorManager.GetColor(positive ? kSlotCenterLinePositive : kSlotCenterLineNegative);
  const plot::TColorValue outline = FColorManager.GetColor(kSlotCenterLineForcesContour);
  const TVrkPointRec tipP = p.Coord + FDisplayManager.ScaleVector(p.Value * p.Normal);
  const TVrkPointRec tipQ = q.Coord + FDisplayManager.ScaleVector(q.Value * q.Normal);
  const bool filled = FDisplayManager.PlotType() == plot::ptDistribution;
  const bool pZero = std::fabs(p.Value) <= kCenterLineZeroValue;
  const bool qZero = std::fabs(q.Value) <= kCenterLineZeroValue;
  // The fills stand for p's segment in picking: the radii tool finds the
  // segment under the mouse by its diagram.
  const model::T3DElemSide* side = p.Source != nullptr ? GetElementSide(p.Source) : nullptr;
  if (!pZero && !qZero) {
    if (filled) {
      FTris->AddTri(p.Coord, tipP, tipQ, fill, side);
      FTris->AddTri(tipQ, q.Coord, p.Coord, fill, side);
    }
    // Outline lines carry no element side, so when the fills are left out no record of the diagram
    // leads back to its segment.
    FLinePieces->AddLine(p.Coord, tipP, outline, nullptr);
    FLinePieces->AddLine(tipP, tipQ, outline, nullptr);
    FLinePieces->AddLine(tipQ, q.Coord, outline, nullptr);
    FLinePieces->AddLine(q.Coord, p.Coord, outline, nullptr);
  } else if (pZero && !qZero) {
    if (filled) FTris->AddTri(p.Coord, tipQ, q.Coord, fill, side);
    FLinePieces->AddLine(p.Coord, tipQ, outline, nullptr);
    FLinePieces->AddLine(tipQ, q.Coord, outline, nullptr);
    FLinePieces->AddLine(q.Coord, p.Coord, outline, nullptr);
  } else if (!pZero && qZero) {
    if (filled) FTris->AddTri(p.Coord, tipP, q.Coord, fill, side);
    FLinePieces->AddLine(p.Coord, tipP, outline, nullptr);
    FLinePieces->AddLine(tipP, q.Coord, outline, nullptr);
    FLinePieces->AddLine(q.Coord, p.Coord, outline, nullptr);
  } else {
    FLinePieces->AddLine(q.Coord, p.Coord, outline, nullptr);
  }
}

bool TVisualizationItemCenterLineSoilLine::IsVisible() const {
  const reports::TFlagManager* flags = FDisplayManager.FlagManager();
  return TVisualizationItem1DEntity::IsVisible() && flags != nullptr &&
         flags->IsGeometryFlagSet(kCenterLineMaterialsFlag);
}

void TVisualizationItemCenterLineSoilLine::DrawSamplePair(const T1DSample& a, const T1DSample& b) {
  // Both samples come from one polygon and so have the same colour. ShadeColor changes its
  // argument in place, hence the local copy.
  plot::TColorValue color = a.Color;
  plot::ShadeColor(color, FDisplayManager.ColorScheme());
  FPlotRecs.push_back(std::make_unique<plot::TPlotRecPipe>(a.Coord, b.Coord, color, 2.0,
                                                           a.Source != nullptr ? GetElementSide(a.Source) : nullptr));
}

// ---- radii bands ----

TVisualizationItemCenterLineSegmentRadii::TVisualizationItemCenterLineSegmentRadii(
    results::TStructuralForcesSegment& segment)
    : FSegment(segment) {
  runtime::TMulticastEventManager::Register(this);
  FSegment.OnInvalidated().AddHandler(
      results::TInvalidationEvent::Bind<&TVisualizationItemCenterLineSegmentRadii::SegmentInvalidated>(this));
}

TVisualizationItemCenterLineSegmentRadii::~TVisualizationItemCenterLineSegmentRadii() {
  runtime::TMulticastEventManager::Unregister(this);
}

void TVisualizationItemCenterLineSegmentRadii::SetIsHighlighted(bool value) {
  if (value == FIsHighlighted) return;
  FIsHighlighted = value;
  Invalidate();
}

std::array<TVrkPointRec, 4> TVisualizationItemCenterLineSegmentRadii::Corners() const {
  const TVrkPointRec s = FSegment.SegmentStartPoint(), e = FSegment.SegmentEndPoint();
  const TVrkPointRec n = FSegment.GetCrossSection().Normal();
  const double r0 = FSegment.GetRadius(0), r1 = FSegment.GetRadius(1);
  // The corners go round the band in order, which Contains and BuildPlotRecs both depend on. With
  // s = (0, 0), e = (4, 0), n = (0, 1) and radii 1 and 2 they are (0, 1), (4, 2), (4, -2), (0,
  // -1).
  return {s + r0 * n, e + r1 * n, e - r1 * n, s - r0 * n};
}

bool TVisualizationItemCenterLineSegmentRadii::Contains(const TVrkPointRec& point) const {
  const std::array<TVrkPointRec, 4> c = Corners();
  // Inside a convex quad: on the same side of all four edges.
  int positive = 0, negative = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const TVrkPointRec& a = c[i];
    const TVrkPointRec& b = c[(i + 1) % 4];
    const double cross = (b.X - a.X) * (point.Y - a.Y) - (b.Y - a.Y) * (point.X - a.X);
    // A NaN would raise neither count and so pass for a point inside.
    if (!std::isfinite(cross)) return false;
    if (cross > 0) ++positive;
    if (cross < 0) ++negative;
  }
  // A zero raises neither count, so a point on an edge is inside. In the band (0, 1), (4, 2), (4,
  // -2), (0, -1) the point (2, 0) gives -6, -8, -6, -4 and is inside; (2, 3) gives 6 and then -8
  // and is outside.
  return positive == 0 || negative == 0;
}

void TVisualizationItemCenterLineSegmentRadii::BuildPlotRecs() {
  FPlotRecs.clear();
  const std::array<TVrkPointRec, 4> c = Corners();
  // The records are already cleared, so a corner that is not finite leaves the item with nothing
  // to draw.
  for (const TVrkPointRec& corner : c)
    if (!std::isfinite(corner.X) || !std::isfinite(corner.Y)) return;
  auto tris = std::make_unique<plot::TPlotRecTris>(true, true, false);
  const plot::TColorValue color = FIsHighlighted ? 255 : 0x8000;
  const model::T3DElemSide* side = GetElementSide(&FSegment);
  tris->AddTri(c[3], c[1], c[0], color, side);
  tris->AddTri(c[2], c[1], c[3], color, side);
  FPlotRecs.push_back(std::move(tris));
}

std::unique_ptr<TVisualizationItemCenterLineForces> CreateCenterLineForcesItem(
    results::TStructuralForcesCenterLine& centerLine, const TDisplayManager& displayManager,
    const plot::TColorManager& colorManager) {
  // The generator has to match the item: this one fills Value and Normal, the soil line's fills
  // Color. The constructor takes either, and with the wrong one the diagram would have zero values
  // throughout and shrink to its base line.
  return std::make_unique<TVisualizationItemCenterLineForces>(
      displayManager, colorManager, std::make_unique<center_line_forces::TSamplesGeneratorCenterLine>(centerLine));
}

std::unique_ptr<TVisualizationItemCenterLineSoilLine> CreateCenterLineSoilLineItem(
    results::TStructuralForcesCenterLine& centerLine, const TDisplayManager& displayManager,
    const plot::TColorManager& colorManager) {
  return std::make_unique<TVisualizationItemCenterLineSoilLine>(
      displayManager, colorManager, std::make_unique<center_line_soil_line::TSamplesGeneratorCenterLine>(centerLine));
}

}  // namespace vrk::visualization
