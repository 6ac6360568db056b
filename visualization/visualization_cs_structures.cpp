/*
 * Cuts structures with a section and draws the cut lines with diagrams, arrows, deformed shapes or
 * envelopes on them, then answers picking and supplies curve data. InitializeData rebuilds the cut
 * and records whether it holds a shown structure; BuildPlotData rebuilds it again, sets the legend
 * range and only then draws by plot type. The diagrams work on segments, one for each pair of
 * neighbouring cut points, with a direction that is averaged where pieces of a curve meet. Cuts
 * are filtered at the moment of use by the structure list and the visibility. The curve factory
 * reuses the same segment code without needing the builder.
 */
#include "visualization/visualization_cs_structures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <set>
#include <utility>

#include "geometry/vector_geometry.h"
#include "model/definitions/contour_type_classes.h"
#include "plot/plot_rec_geometry.h"
#include "results/datamodel/data_model.h"
#include "visualization/display_manager_structures.h"
#include "visualization/distribution_diagram.h"
#include "visualization/structure_plot_slots.h"

namespace vrk::visualization {

namespace {

using geometry::TVrkPointRec;
using model::TContourType;

// Largest distance, exclusive, at which two segment ends count as the same point. It absorbs only
// rounding: ends that are really apart are not joined.
constexpr double kMeetTolerance = 1e-10;
constexpr double kCutPipeWidth = 2.5;
constexpr double kCutArrowWidth = 2.0;

// Gate shared by ProcessHitData and GetHitDataContourTypeValues. The second reads the local
// coordinates that the first stores, so both must accept the same component types.
bool IsStructureHitComponent(model::TModelComponentType type) {
  switch (type) {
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

// The diagram direction of a piece: local axis 3 (negated for an interface
// with a stress quantity) in the section plane, perpendicular to the piece.
TVrkPointRec SegmentNormal(const model::TStructure& structure, model::TContourType contourType,
                           const TVrkPointRec& sectionNormal, const TVrkPointRec& a, const TVrkPointRec& b) {
  TVrkPointRec n = structure.LocalCoords().Axis3;
  // The sign change puts interface stresses on the other side of the line than the remaining
  // interface quantities, which keep axis 3 as it is.
  if (structure.StructureType() == model::fsInterface && model::IsStressUnitContourType(contourType)) n = (-1.0) * n;
  // Removes the part of axis 3 that points out of the section, so the diagram lies in the cut
  // plane. The subtraction is exact only for a section normal of unit length.
  n = n - TVrkPointRec::Dot(n, sectionNormal) * sectionNormal;
  const TVrkPointRec d = b - a;
  // d x (n x d) is the part of n perpendicular to the piece, scaled by the squared length of d,
  // hence the normalisation after it. For d = (2,0,0) and n = (1,1,0), n x d = (0,0,-2) and the
  // result is (0,4,0), which becomes (0,1,0).
  n = TVrkPointRec::Cross(d, TVrkPointRec::Cross(n, d));
  n.Normalize();
  return n;
}

// Directions are blended only within one curved group. Where pieces of different groups meet, each
// keeps its own direction and the corner stays sharp.
bool SameCurvedGroup(const model::TStructure* a, const model::TStructure* b) {
  return a->CurvedGroup() == b->CurvedGroup();
}

// The direction at "p" of segment "index": averaged with the first other
// piece of the same curved group that meets it there.
TVrkPointRec SmoothedAt(const std::vector<TDistributionSegment>& segments, std::size_t index, const TVrkPointRec& p) {
  // Reads the plain Normal of both pieces, never a smoothed one, so the order in which segments
  // are handled does not matter. When just two pieces meet, both get the same direction and their
  // diagrams join without a gap: (0,1,0) and (1,0,0) both become about (0.71,0.71,0).
  const TDistributionSegment& segment = segments[index];
  for (std::size_t k = 0; k < segments.size(); ++k) {
    if (k == index) continue;
    const TDistributionSegment& other = segments[k];
    if (!SameCurvedGroup(segment.Structure, other.Structure)) continue;
    // Either end of the other piece may touch, because neighbouring cuts need not run in the same
    // direction. The first match ends the search, so a third piece at the same point has no
    // influence.
    if (TVrkPointRec::Distance(other.PointA, p) < kMeetTolerance ||
        TVrkPointRec::Distance(other.PointB, p) < kMeetTolerance) {
      TVrkPointRec sum = segment.Normal + other.Normal;
      sum.Normalize();
      return sum;
    }
  }
  // A free end, or one that meets only other groups, keeps the direction of its own piece.
  return segment.Normal;
}

// Results are stored by the numeric value of the contour type. A type beyond the stored list
// yields NaN, which means "no value" here, so callers that accumulate or move points must filter
// it.
double ResultOf(const results::TCSStructurePoint& point, TContourType contourType) {
  const auto index = static_cast<std::size_t>(contourType);
  return index < point.StructureResults.size() ? point.StructureResults[index]
                                               : std::numeric_limits<double>::quiet_NaN();
}

// The x, y, z components and total of the displacement families.
struct TDisplacementFamily {
  TContourType X, Y, Z, Total;
};

// Each row ties a total to its components, so that choosing the total gives the full vector
// instead of a bare magnitude. A new displacement family needs a row here, otherwise
// DisplacementVector returns zero for it.
constexpr std::array<TDisplacementFamily, 10> kDisplacementFamilies = {{
    {model::ctUx, model::ctUy, model::ctUz, model::ctUtot},
    {model::ctdUx, model::ctdUy, model::ctdUz, model::ctdUtot},
    {model::ctPUx, model::ctPUy, model::ctPUz, model::ctPUtot},
    {model::ctVx, model::ctVy, model::ctVz, model::ctVtot},
    {model::ctAx, model::ctAy, model::ctAz, model::ctAtot},
    {model::ctIRelUx, model::ctIRelUy, model::ctIRelUz, model::ctIRelUtot},
    {model::ctIReldUx, model::ctIReldUy, model::ctIReldUz, model::ctIReldUtot},
    {model::ctIRelPUx, model::ctIRelPUy, model::ctIRelPUz, model::ctIRelPUtot},
    {model::ctAgx, model::ctAgy, model::ctAgz, model::ctAgtot},
    {model::ctSPUx, model::ctSPUy, model::ctSPUz, model::ctSPUtot},
}};

// Turns the displayed scalar back into a vector. A global component acts along its own axis only,
// so a ctUy of 0.02 gives (0, 0.02, 0); a total collects its three components; local components
// follow the structure's axes; other types give the zero vector. Missing results stay NaN in the
// vector, and the callers clean it with FiniteOrZero.
TVrkPointRec DisplacementVector(const results::TCSStructurePoint& point, const model::TStructure& structure,
                                TContourType c) {
  for (const TDisplacementFamily& family : kDisplacementFamilies) {
    if (c == family.X) return {ResultOf(point, c), 0, 0};
    if (c == family.Y) return {0, ResultOf(point, c), 0};
    if (c == family.Z) return {0, 0, ResultOf(point, c)};
    if (c == family.Total) return {ResultOf(point, family.X), ResultOf(point, family.Y), ResultOf(point, family.Z)};
  }
  const model::TStructureCoordSystem& axes = structure.LocalCoords();
  if (c == model::ctU1 || c == model::ctdU1 || c == model::ctPU1) return ResultOf(point, c) * axes.Axis1;
  if (c == model::ctU2 || c == model::ctdU2 || c == model::ctPU2) return ResultOf(point, c) * axes.Axis2;
  if (c == model::ctU3 || c == model::ctdU3 || c == model::ctPU3) return ResultOf(point, c) * axes.Axis3;
  return {0, 0, 0};
}

// Works per component, so one missing component does not discard the other two. Without it a
// single NaN would reach the coordinates of the plot records.
TVrkPointRec FiniteOrZero(const TVrkPointRec& v) {
  const auto f = [](double x) { return std::isfinite(x) ? x : 0.0; };
  return {f(v.X), f(v.Y), f(v.Z)};
}

}  // namespace

// A cut with n points gives n - 1 segments, so a cut of a single point gives none. An empty filter
// accepts every structure. The function depends on its arguments alone, which lets the curve
// factory call it with its own section and filter.
std::vector<TDistributionSegment> BuildDistributionSegments(results::TBaseCrossSection& section,
                                                            model::TContourType contourType,
                                                            const TShownCutStructure& shown,
                                                            const TSegmentEnvelope& envelope) {
  std::vector<TDistributionSegment> segments;
  const TVrkPointRec sectionNormal = section.Normal();
  for (const auto& cut : section.CrossSectionStructureList()) {
    const model::TStructure* structure = cut->Structure();
    if (structure == nullptr || (shown && !shown(*structure))) continue;
    for (int j = 0; j + 1 < cut->NrPoints(); ++j) {
      const results::TCSStructurePoint& a = cut->GetPoint(j);
      const results::TCSStructurePoint& b = cut->GetPoint(j + 1);
      TDistributionSegment segment;
      segment.Structure = structure;
      segment.PointA = a.Coord;
      segment.PointB = b.Coord;
      segment.ValueA = ResultOf(a, contourType);
      segment.ValueB = ResultOf(b, contourType);
      // The four envelope values are filled only when an envelope is present; otherwise they keep
      // the defaults of TDistributionSegment.
      if (envelope.Present) {
        segment.MinA = ResultOf(a, envelope.Min);
        segment.MaxA = ResultOf(a, envelope.Max);
        segment.MinB = ResultOf(b, envelope.Min);
        segment.MaxB = ResultOf(b, envelope.Max);
      }
      segment.Normal = SegmentNormal(*structure, contourType, sectionNormal, a.Coord, b.Coord);
      segments.push_back(segment);
    }
  }
  // Needs a second pass: SmoothedAt searches the whole list, including segments that come later,
  // so all plain directions must exist first. The search compares each segment with the others, so
  // the cost grows with the square of their number.
  for (std::size_t i = 0; i < segments.size(); ++i) {
    segments[i].NormalSmoothedA = SmoothedAt(segments, i, segments[i].PointA);
    segments[i].NormalSmoothedB = SmoothedAt(segments, i, segments[i].PointB);
  }
  return segments;
}

// Adds the scaled displacement to the cut point. With a scale factor of 100, a ctUz of -0.01 at
// (3,0,-2) gives (3,0,-3). Cleaning comes after scaling, so it also catches values that become
// non-finite there, and a point without results stays in place.
TVrkPointRec GetDeformedCutPoint(const results::TCSStructurePoint& point, const model::TStructure& structure,
                                 model::TContourType contourType, bool isDisplacement,
                                 const std::function<TVrkPointRec(const TVrkPointRec&)>& scale) {
  if (!isDisplacement) return point.Coord;
  return point.Coord + FiniteOrZero(scale(DisplacementVector(point, structure, contourType)));
}

// ---- the builder ----

TVisualizationCSStructures::TVisualizationCSStructures(TDisplayManager& displayManager, IVisualizationProject& project,
                                                       const IEntityVisibility* visibility,
                                                       IStructureResults& structureResults,
                                                       model::TModelComponentSet structureTypes,
                                                       results::TBaseCrossSection* crossSection)
    : TVisualizationBase(displayManager, project, visibility),
      FStructureResults(structureResults),
      FStructureTypes(structureTypes),
      FCrossSectionData(crossSection) {}

// Replaces the earlier selection. Indices outside the list are skipped silently, and the stored
// pointers are borrowed from the data model.
void TVisualizationCSStructures::CreateElementsFromStructureIndices(std::span<const std::int32_t> structureIndices) {
  FStructureList.clear();
  // The section cuts the structures of its own data model.
  const model::TStructureList& list =
      FCrossSectionData != nullptr ? FCrossSectionData->DataModel().StructureList() : DataModel().StructureList();
  for (const std::int32_t index : structureIndices)
    if (index >= 0 && index < list.Count()) FStructureList.push_back(list.Items(index));
}

// Compares object addresses, so it answers only for the very objects in the list. Cut structures
// are tested with IsShownCut instead.
bool TVisualizationCSStructures::GetStructureVisibility(const model::TStructure* structure) const {
  if (structure == nullptr || !TVisualizationBase::GetStructureVisibility(structure)) return false;
  for (const model::TStructure* shown : FStructureList)
    if (shown == structure) return true;
  return false;
}

// Matches on type and ID, so the structure of a cut may be another object than the listed one. The
// base class is asked for the visibility directly, because this class's override compares pointers
// and would reject such an object.
bool TVisualizationCSStructures::IsShownCut(const model::TStructure& structure) const {
  for (const model::TStructure* shown : FStructureList)
    if (shown->StructureType() == structure.StructureType() && shown->ID() == structure.ID())
      return TVisualizationBase::GetStructureVisibility(&structure);
  return false;
}

// One cut point is enough, since DrawCutStructure can show it as a circle, although it produces no
// diagram segment.
bool TVisualizationCSStructures::HasStructures() const {
  if (FCrossSectionData == nullptr) return false;
  for (const auto& cut : FCrossSectionData->CrossSectionStructureList())
    if (cut->Structure() != nullptr && cut->NrPoints() > 0 && IsShownCut(*cut->Structure())) return true;
  return false;
}

// Hands over all structures of the section's data model, including hidden or unlisted ones.
// Filtering happens later through IsShownCut, wherever the cuts are used.
void TVisualizationCSStructures::RebuildCut() {
  if (FCrossSectionData == nullptr) return;
  model::TStructureList& list = FCrossSectionData->DataModel().StructureList();
  std::vector<model::TStructure*> structures;
  structures.reserve(static_cast<std::size_t>(list.Count()));
  for (int i = 0; i < list.Count(); ++i) structures.push_back(list.Items(i));
  FCrossSectionData->BuildStructureList(structures);
}

void TVisualizationCSStructures::InitializeData() {
  if (FCrossSectionData == nullptr) {
    FCorrectData = false;
    return;
  }
  // The cut has to be rebuilt first, because HasStructures reads the list that this call fills.
  RebuildCut();
  FCorrectData = HasStructures();
}

// Scalar 0 of the report is the displayed quantity, 1 the lower bound and 2 the upper bound; only
// image reports with exactly three scalars qualify.
TSegmentEnvelope TVisualizationCSStructures::ReportEnvelope() const {
  TSegmentEnvelope envelope;
  const reports::TReportInformation* report = DisplayManager().DisplayType();
  if (report == nullptr || report->OutputType() != reports::otImage || report->ScalarCount() != 3) return envelope;
  const TContourType first = ReportScalarContour(*report, 1);
  const TContourType second = ReportScalarContour(*report, 2);
  results::TDataModel* dataModel = ProjectManager().ResultDataModel();
  const auto present = [dataModel](TContourType c) {
    return dataModel != nullptr && dataModel->ResultData().IsContourTypePresent(c);
  };
  // One available bound is enough to report an envelope. Both types are still passed on, whichever
  // of them has results.
  if (!present(first) && !present(second)) return envelope;
  envelope.Present = true;
  envelope.Min = first;
  envelope.Max = second;
  return envelope;
}

// Returns an empty list without a section, so loops over the result need no check of their own.
std::vector<TDistributionSegment> TVisualizationCSStructures::BuildSegments(model::TContourType contourType) const {
  if (FCrossSectionData == nullptr) return {};
  return BuildDistributionSegments(
      *FCrossSectionData, contourType, [this](const model::TStructure& structure) { return IsShownCut(structure); },
      ReportEnvelope());
}

// An envelope draws two quantities against one legend, so the range has to cover both: lower
// values -5 and -2 with upper values 3 and 8 give -5 to 8. Otherwise only the main quantity
// counts.
void TVisualizationCSStructures::DetermineMinMax(bool envelope) {
  double minValue = 1e100;
  double maxValue = -1e100;
  std::vector<TContourType> types;
  const reports::TReportInformation* report = DisplayManager().DisplayType();
  if (envelope && report != nullptr && report->ScalarCount() == 3)
    types = {ReportScalarContour(*report, 1), ReportScalarContour(*report, 2)};
  else
    types = {DisplayManager().MainContourType()};
  bool any = false;
  if (FCrossSectionData != nullptr)
    for (const auto& cut : FCrossSectionData->CrossSectionStructureList()) {
      if (cut->Structure() == nullptr || !IsShownCut(*cut->Structure())) continue;
      for (int i = 0; i < cut->NrPoints(); ++i)
        for (const TContourType type : types) {
          const double value = ResultOf(cut->GetPoint(i), type);
          // Skipping non-finite values keeps points without results out of the range.
          if (!std::isfinite(value)) continue;
          any = true;
          minValue = std::min(minValue, value);
          maxValue = std::max(maxValue, value);
        }
    }
  // With no usable value the start limits of plus and minus 1e100 would remain, an inverted range,
  // so the legend gets 0 to 0.
  if (!any) minValue = maxValue = 0;
  DisplayManager().SetMinMaxValues(minValue, maxValue, -1, -1, -1, -1, TMeshPointType::mptNode,
                                   TMeshPointType::mptNode);
}

// Ranges over the main quantity whatever the plot type; BuildPlotData determines the envelope
// range itself.
void TVisualizationCSStructures::CalcMinMax() { DetermineMinMax(false); }

// Appends to the caller's list without clearing it, one entry per point of each shown cut. Missing
// results are included as NaN, unlike in DetermineMinMax.
void TVisualizationCSStructures::GetValues(std::vector<double>& values) {
  if (FCrossSectionData == nullptr) return;
  const TContourType main = DisplayManager().MainContourType();
  for (const auto& cut : FCrossSectionData->CrossSectionStructureList()) {
    if (cut->Structure() == nullptr || !IsShownCut(*cut->Structure())) continue;
    for (int i = 0; i < cut->NrPoints(); ++i) values.push_back(ResultOf(cut->GetPoint(i), main));
  }
}

void TVisualizationCSStructures::BuildPlotData() {
  using namespace plot;
  PrepareResultData();
  RebuildCut();
  TDisplayManager& display = DisplayManager();
  if (const reports::TFlagManager* flags = display.FlagManager(); PlotOutputSettings() != nullptr && flags != nullptr)
    PlotOutputSettings()->DrawAxes = flags->IsViewFlagSet(reports::vfAxes);
  TLegendData& legend = display.LegendData();
  const bool quality = model::IsMeshQualityContourType(display.MainContourType());
  // Only modes 0 and 2 are exchanged. Mode 2 is set for mesh quality and taken back afterwards;
  // any other mode is left alone in both directions.
  if (quality && legend.ColorMode() == 0)
    legend.SetColorMode(2);
  else if (!quality && legend.ColorMode() == 2)
    legend.SetColorMode(0);
  CreateStructurePlotRecs();
  // Both batch records must be created before the switch below, because DrawDiagrams dereferences
  // them. Each build assigns the pointers anew.
  FDistributionTris = PlotData()->AddPlotRecTris(layerMain, false, true, false);
  FDistributionLines = PlotData()->AddPlotRecLinePieces(layerMain);
  const TPlotType plotType = display.PlotType();
  // Comes before all drawing of cuts, so that the draw methods work with the range of the current
  // step and plot type.
  DetermineMinMax(plotType == ptDistributionEnvelope || plotType == ptDistributionEnvelopeOpen);
  DrawCutStructures();
  switch (plotType) {
    case ptNodeArrows: DrawNodeArrows(); break;
    case ptDeformation: DrawDeformations(); break;
    // Every plot type other than arrows and deformation ends here, the envelopes included.
    default: DrawDiagrams(plotType); break;
  }
  DrawStructures();
  DrawFrames();
  DrawStructureGroupAxes();
  DrawAxes();
}

// Callers guarantee a section, a structure and at least one point. Plain records carry the dummy
// side of the structure, which selection records are not given.
void TVisualizationCSStructures::DrawCutStructure(const results::TCrossSectionStructure& cut, plot::TPlotRecLayer layer,
                                                  plot::TColorValue color, bool selected) {
  const model::TStructure& structure = *cut.Structure();
  const geometry::TVrkPoint normal(FCrossSectionData->Normal());
  // A single point has no length for a pipe, so it becomes a circle oriented by the section
  // normal.
  if (cut.NrPoints() == 1) {
    if (selected)
      PlotData()->AddSelectedCircle(cut.GetPoint(0).Coord, 1.0, true, layer, color, &normal);
    else
      PlotData()->AddCircle(cut.GetPoint(0).Coord, 1.0, color, true, layer, GetDummyStructureSide(structure), &normal,
                            true);
    return;
  }
  for (int i = 0; i + 1 < cut.NrPoints(); ++i) {
    if (selected)
      PlotData()->AddSelectedPipe(cut.GetPoint(i).Coord, cut.GetPoint(i + 1).Coord, kCutPipeWidth, layer, color);
    else
      PlotData()->AddPipe(cut.GetPoint(i).Coord, cut.GetPoint(i + 1).Coord, color, kCutPipeWidth, layer,
                          GetDummyStructureSide(structure));
  }
}

void TVisualizationCSStructures::DrawCutStructures() {
  // Geometry flag 3 governs only this plain drawing. The highlight in DrawStructure and the pipes
  // of the arrow and deformation plots do not look at it.
  if (FCrossSectionData == nullptr || !IsGeometryFlagSet(3)) return;
  for (const auto& cut : FCrossSectionData->CrossSectionStructureList()) {
    if (cut->Structure() == nullptr || cut->NrPoints() == 0 || !IsShownCut(*cut->Structure())) continue;
    DrawCutStructure(*cut, plot::layerStructures, GetStructureColor(*cut->Structure()), false);
  }
}

// Matches by address and ignores the visibility, so the structure has to be the section's own
// object. All its cuts are highlighted, not just the first.
void TVisualizationCSStructures::DrawStructure(const model::TStructure& structure, plot::TPlotRecLayer layer,
                                               plot::TColorValue color) {
  if (FCrossSectionData == nullptr) return;
  for (const auto& cut : FCrossSectionData->CrossSectionStructureList())
    if (cut->Structure() == &structure && cut->NrPoints() > 0) DrawCutStructure(*cut, layer, color, true);
}

void TVisualizationCSStructures::DrawNodeArrows() {
  const reports::TReportInformation* report = DisplayManager().DisplayType();
  const TContourType main = DisplayManager().MainContourType();
  // ctNone in the first place marks that the report supplies no vector; the arrows then come from
  // the displayed quantity through DisplacementVector.
  reports::TContourVectorType vector = {model::ctNone, model::ctNone, model::ctNone};
  if (report != nullptr && report->OutputType() == reports::otImage && report->HasVector())
    vector = report->VectorContour();
  const plot::TColorValue arrowColor = SlotColor(structure_slots::clDirectionsWater);
  for (const TDistributionSegment& segment : BuildSegments(main)) {
    PlotData()->AddPipe(segment.PointA, segment.PointB, GetStructureColor(*segment.Structure), kCutPipeWidth,
                        plot::layerStructures, GetDummyStructureSide(*segment.Structure));
  }
  // The arrow of the vector at every cut point but the last of a cut.
  for (const auto& cut : FCrossSectionData->CrossSectionStructureList()) {
    if (cut->Structure() == nullptr || !IsShownCut(*cut->Structure())) continue;
    for (int i = 0; i + 1 < cut->NrPoints(); ++i) {
      const results::TCSStructurePoint& point = cut->GetPoint(i);
      TVrkPointRec v = vector[0] != model::ctNone ? TVrkPointRec{ResultOf(point, vector[0]), ResultOf(point, vector[1]),
                                                                 ResultOf(point, vector[2])}
                                                  : DisplacementVector(point, *cut->Structure(), main);
      v = FiniteOrZero(DisplayManager().ScaleVector(v));
      // Points without results have become zero vectors by now, and they get no arrow.
      if (v.GetVectorLength() <= 1e-15) continue;
      PlotData()->AddArrow(point.Coord, point.Coord + v, arrowColor, kCutArrowWidth, plot::layerStructures);
    }
  }
}

void TVisualizationCSStructures::DrawDeformations() {
  if (FCrossSectionData == nullptr) return;
  const TContourType main = DisplayManager().MainContourType();
  const auto* structuresDisplay = dynamic_cast<const TDisplayManagerStructures*>(&DisplayManager());
  // A structures display manager decides for itself whether the view shows displacements; with
  // another manager the class of the contour type decides.
  const bool displacement = structuresDisplay != nullptr ? structuresDisplay->IsDisplacement()
                                                         : model::IsKinematicOrRelativeDisplacementContourType(main);
  const auto scale = [this](const TVrkPointRec& v) { return DisplayManager().ScaleVector(v); };
  const plot::TColorValue arrowColor = SlotColor(structure_slots::clDeformationsDirections);
  for (const auto& cut : FCrossSectionData->CrossSectionStructureList()) {
    const model::TStructure* structure = cut->Structure();
    if (structure == nullptr || !IsShownCut(*structure)) continue;
    // Holds one entry per cut point in the same order, which lets the arrow loop pair both by
    // index. If the quantity is no displacement, the deformed points equal the cut points and the
    // arrows have zero length.
    std::vector<TVrkPointRec> deformed;
    for (int i = 0; i < cut->NrPoints(); ++i)
      deformed.push_back(GetDeformedCutPoint(cut->GetPoint(i), *structure, main, displacement, scale));
    for (std::size_t i = 0; i + 1 < deformed.size(); ++i)
      PlotData()->AddPipe(deformed[i], deformed[i + 1], GetStructureDrawColor(*structure), kCutPipeWidth,
                          plot::layerStructures, GetDummyStructureSide(*structure));
    for (int i = 0; i < cut->NrPoints(); ++i)
      PlotData()->AddArrow(cut->GetPoint(i).Coord, deformed[static_cast<std::size_t>(i)], arrowColor, kCutArrowWidth,
                           plot::layerStructures);
  }
}

void TVisualizationCSStructures::DrawDiagrams(plot::TPlotType plotType) {
  using namespace plot;
  TDistributionDiagram diagram(DisplayManager(), ProjectManager().ColorManager(), *FDistributionTris,
                               *FDistributionLines);
  // Draws with the smoothed directions at both ends, so neighbouring pieces of a curve share an
  // edge. The envelope cases use the bounds and ignore ValueA and ValueB; types not named fall
  // back to the filled diagram.
  for (const TDistributionSegment& s : BuildSegments(DisplayManager().MainContourType())) {
    const TVrkPointRec &a = s.PointA, &b = s.PointB, &na = s.NormalSmoothedA, &nb = s.NormalSmoothedB;
    switch (plotType) {
      case ptDistributionOpen: diagram.DrawDistributionOutline(a, b, na, nb, s.ValueA, s.ValueB); break;
      case ptDistributionColor: diagram.DrawBandedDistributionSegment(a, b, na, nb, s.ValueA, s.ValueB, nullptr); break;
      case ptDistributionEnvelope:
        diagram.DrawFilledEnvelopeSegment(a, b, na, nb, s.MinA, s.MaxA, s.MinB, s.MaxB, nullptr);
        break;
      case ptDistributionEnvelopeOpen:
        diagram.DrawEnvelopeSegmentOutline(a, b, na, nb, s.MinA, s.MaxA, s.MinB, s.MaxB);
        break;
      default: diagram.DrawFilledDistributionSegment(a, b, na, nb, s.ValueA, s.ValueB, nullptr); break;
    }
  }
}

void TVisualizationCSStructures::DrawStructureGroupAxes() {
  if (FCrossSectionData == nullptr || !IsGeometryFlagSet(62)) return;
  // Checks membership only, without the visibility, so unlike the diagrams the axes also appear
  // for listed structures that are hidden.
  const auto inList = [this](const model::TStructure& structure) {
    for (const model::TStructure* shown : FStructureList)
      if (shown->StructureType() == structure.StructureType() && shown->ID() == structure.ID()) return true;
    return false;
  };
  std::set<const model::TStructureGroupBase*> handled;
  const results::TCrossSectionStructureList& cuts = FCrossSectionData->CrossSectionStructureList();
  for (const auto& cut : cuts) {
    const model::TStructure* structure = cut->Structure();
    if (structure == nullptr || !inList(*structure)) continue;
    const model::TStructureGroupBase* group = structure->SmallGroup();
    // insert reports false for a group met before, so each group gets one set of axes, taken from
    // its first listed cut.
    if (!handled.insert(group).second) continue;
    TVrkPointRec sum{0, 0, 0};
    int count = 0;
    for (const auto& other : cuts) {
      // Collects from all cuts of the group, including structures that are not in the list.
      if (other->Structure() == nullptr || other->Structure()->SmallGroup() != group) continue;
      for (int i = 0; i < other->NrPoints(); ++i) {
        sum = sum + other->GetPoint(i).Coord;
        ++count;
      }
    }
    if (count == 0) continue;
    const model::TStructureCoordSystem& axes = structure->LocalCoords();
    // The position is the mean of the points, not the middle of the length: cut points at x = 0, 1
    // and 4 give 1.67 instead of 2. Ends shared by two cuts count twice.
    DrawLocalAxes((1.0 / count) * sum, axes.Axis3, axes.Axis1, axes.Axis2, axes.Axis3);
  }
}

// ---- picking ----

void TVisualizationCSStructures::ProcessHitData(THitData& hitData) {
  // Other hits pass through unchanged. For structures this fills the local coordinates, which
  // GetHitDataContourTypeValues needs later, and the normal.
  if (!IsStructureHitComponent(hitData.ComponentType) || hitData.Structure == nullptr) return;
  const model::TStructure& structure = *hitData.Structure;
  double xi = 0, eta = 0, zeta = 0;
  // The undeformed geometry is tried first. If the location does not fit it, the hit may lie on
  // the deformed shape, so the factors are sought again with the drawn node positions.
  if (!structure.GetPointFactors(hitData.Location, xi, eta, zeta)) {
    std::vector<TVrkPointRec> positions;
    // A missing node still gets a placeholder, so that the positions keep the same indices as the
    // structure's nodes.
    for (const model::TNode* node : structure.Nodes())
      positions.push_back(node != nullptr ? GetStructureNodePosition(structure, *node, true) : TVrkPointRec{});
    structure.GetDeformedPointFactors(positions, hitData.Location, xi, eta, zeta);
  }
  hitData.Xi = xi;
  hitData.Eta = eta;
  hitData.Zeta = zeta;
  TVrkPointRec n = structure.LocalCoords().Axis3;
  if (FCrossSectionData != nullptr) {
    const TVrkPointRec& s = FCrossSectionData->Normal();
    n = n - TVrkPointRec::Dot(n, s) * s;
  }
  // Applies the same projection as SegmentNormal, but without the sign change for interface
  // stresses. A hit on another record, such as the circle of a one-point cut, has no direction and
  // keeps axis 3 projected into the section.
  if (const auto* pipe = dynamic_cast<const plot::TPlotRecPipe*>(hitData.PlotRec)) {
    const TVrkPointRec d = pipe->EndPoint() - pipe->StartPoint();
    n = TVrkPointRec::Cross(d, TVrkPointRec::Cross(n, d));
  }
  n.Normalize();
  hitData.Normal = n;
}

std::vector<double> TVisualizationCSStructures::GetHitDataContourTypeValues(
    const THitData& hitData, std::span<const model::TContourType> contourTypes) {
  std::vector<double> values;
  for (const TContourType type : contourTypes) {
    if (!IsStructureHitComponent(hitData.ComponentType) || hitData.Structure == nullptr) {
      // The NaN keeps the result aligned with contourTypes, one value for each requested type.
      values.push_back(std::numeric_limits<double>::quiet_NaN());
      continue;
    }
    // Evaluated in the structure at the picked local coordinates, not interpolated between the cut
    // points.
    values.push_back(FStructureResults.GetStructureContourTypeDataAt(type, *hitData.Structure, hitData.Xi, hitData.Eta,
                                                                     hitData.Zeta, DisplayManager().SmoothingType()));
  }
  return values;
}

// ---- curve data ----

TStructureCurveDataFactory TVisualizationCSStructures::CreateCrossSectionDataFactory(
    std::function<void(std::int32_t step, model::TContourType contourType)> changeStep) const {
  // What the view shows now, by value: the curves may outlive the view.
  std::set<std::pair<model::TStructureType, std::int32_t>> shown;
  // Stores type and ID instead of pointers, so the test still works if a step change replaces the
  // structure objects.
  for (const model::TStructure* structure : FStructureList)
    if (structure != nullptr && TVisualizationBase::GetStructureVisibility(structure))
      shown.insert({structure->StructureType(), structure->ID()});
  results::TDataModel* dataModel = FCrossSectionData != nullptr ? &FCrossSectionData->DataModel() : nullptr;
  const int number = FCrossSectionData != nullptr ? FCrossSectionData->CrossSectionNumber() : 0;
  const results::TCrossSectionPoints points =
      FCrossSectionData != nullptr ? FCrossSectionData->GetCSPoints() : results::TCrossSectionPoints{};
  const TVrkPointRec p = FCrossSectionData != nullptr ? FCrossSectionData->P1() : TVrkPointRec{};
  const TVrkPointRec n = FCrossSectionData != nullptr ? FCrossSectionData->Normal() : TVrkPointRec{};
  // The closure holds copies and does not capture the builder. The data model is the exception: it
  // is held by pointer and must live as long as the factory.
  return [dataModel, number, points, p, n, shown = std::move(shown), changeStep = std::move(changeStep)](
             const std::vector<std::int32_t>& steps, model::TContourType contourType) {
    std::vector<std::vector<TStructureCurveGroup>> result;
    result.reserve(steps.size());
    for (const std::int32_t step : steps) {
      // Must run before the section is built, since the cut values are read from whatever step the
      // data model holds. An empty function is allowed and means that the current results are used
      // for each step.
      if (changeStep) changeStep(step, contourType);
      // Every step yields exactly one group, empty if there is no data model or section, so
      // result[i] always belongs to steps[i].
      std::vector<TStructureCurveGroup> groups(1);
      if (dataModel == nullptr) {
        result.push_back(std::move(groups));
        continue;
      }
      // Each step gets its own temporary section from the stored points, so the view's section and
      // its cut list are not touched.
      std::unique_ptr<results::TBaseCrossSection> section =
          results::TBaseCrossSection::CreateFromCSPoints(*dataModel, number, points, results::csdmStructure, nullptr);
      if (section != nullptr) {
        model::TStructureList& list = dataModel->StructureList();
        std::vector<model::TStructure*> structures;
        for (int i = 0; i < list.Count(); ++i) structures.push_back(list.Items(i));
        section->BuildStructureList(structures);
        // The plane comes from the point and normal captured at creation, so it is the same for
        // all steps.
        groups[0].Plane = geometry::PlaneFromPointAndNormal({p.X, p.Y, p.Z}, {n.X, n.Y, n.Z});
        for (const TDistributionSegment& segment :
             BuildDistributionSegments(*section, contourType, [&shown](const model::TStructure& structure) {
               // A structure not active at the step is not there: no value.
               return structure.Enabled() && shown.contains({structure.StructureType(), structure.ID()});
             }))
          groups[0].Segments.push_back({{segment.PointA, segment.ValueA}, {segment.PointB, segment.ValueB}});
      }
      result.push_back(std::move(groups));
    }
    return result;
  };
}

}  // namespace vrk::visualization
