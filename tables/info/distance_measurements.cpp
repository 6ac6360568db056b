/*
 * Derives how the segment between two picked points changes from the original to the deformed mesh
 * and lays the numbers out as a tree. TMeasurementInfo holds one TMeasurement for the segment
 * before deformation and one after; elongation, transverse displacement, rotation and tilt are
 * recomputed from these two on each call. The normal of the original segment fixes which side
 * counts as positive, so the sign of a rotation follows that of the transverse displacement. Build
 * creates one TMeasurementInfo, adds the general group and, when results are shown, the group of
 * measurements.
 */
#include "tables/info/distance_measurements.h"

#include <cmath>
#include <numbers>

#include "results/datamodel/data_model.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/number_format.h"
#include "runtime/translation.h"
#include "tables/table_texts.h"

namespace vrk::tables {

namespace {

using geometry::TVrkPointRec;

constexpr double kDegrees = 57.29577951308232;
constexpr double kRadians = 0.017453292519943295;

double Length(const TVrkPointRec& v) { return v.GetVectorLength(); }

TVrkPointRec Unit(const TVrkPointRec& v) {
  const double l = Length(v);
  return l > 1e-10 ? (1 / l) * v : v;
}

// The angle between two vectors: 0 when one is shorter than 1e-12 or the
// cosine is at least 0.999999999999, pi when at most -0.999999999999.
double AngleBetween(const TVrkPointRec& a, const TVrkPointRec& b) {
  const double la = Length(a);
  const double lb = Length(b);
  if (la < 1e-12 || lb < 1e-12) return 0;
  const double c = TVrkPointRec::Dot(a, b) / (la * lb);
  // Rounding can push the quotient just past 1 or -1, where acos yields NaN; the two cut-offs
  // catch that. The price is that angles below about 1.4e-6 radians count as 0.
  if (c >= 0.999999999999) return 0;
  if (c <= -0.999999999999) return std::numbers::pi;
  return std::acos(c);
}

}  // namespace

bool IsAlmostVertical(const TVrkPointRec& v, double toleranceDeg) {
  if (toleranceDeg < 0 || toleranceDeg >= 90)
    throw runtime::ERuntimeError(runtime::FormatDot("Invalid tolerance angle: %g", {toleranceDeg}));
  // A near-zero vector stays near zero in Unit, so its cosine is about 0, its angle about 90
  // degrees, and it does not count as vertical.
  const double c = std::clamp(TVrkPointRec::Dot(Unit(v), TVrkPointRec::UnitZ()), -1.0, 1.0);
  const double theta = std::acos(c);
  // Both comparisons are strict. With a tolerance of 5, (1, 0, 20) lies 2.9 degrees off the
  // vertical and passes, (1, 0, 10) lies 5.7 degrees off and fails.
  return theta < toleranceDeg * kRadians || theta > (180 - toleranceDeg) * kRadians;
}

TVrkPointRec TMeasurementInfo::TMeasurement::Normal() const {
  const TVrkPointRec line = Line();
  if (!FIs3D) {
    const TVrkPointRec u = Unit(line);
    return {-u.Y, u.X, 0};
  }
  // Near the vertical, UnitZ x L shrinks towards zero and its direction would swing with tiny
  // changes in X and Y, so the fixed UnitY takes over: L = (0, 0, 2) gives (1, 0, 0).
  if (IsRoughlyVertical()) return Unit(TVrkPointRec::Cross(TVrkPointRec::UnitY(), line));
  // The double product equals UnitZ * |L|^2 - L * L.Z, whose Z part is X^2 + Y^2 and so never
  // negative. L = (1, 0, 1) gives (-1, 0, 1) before normalising.
  return Unit(TVrkPointRec::Cross(line, TVrkPointRec::Cross(TVrkPointRec::UnitZ(), line)));
}

double TMeasurementInfo::TMeasurement::OrientationDeg() const {
  const TVrkPointRec line = Line();
  // The quotient drops the direction of travel: (1, 1) and (-1, -1) both give 45, so swapping the
  // two points leaves the 2D result unchanged.
  if (!FIs3D) return std::fabs(line.X) > 1e-12 ? std::atan(line.Y / line.X) * kDegrees : 90;
  const double h = std::hypot(line.X, line.Y);
  // Without a horizontal part the sign of Z decides; a segment of zero length also ends here and
  // gives 90.
  if (h < 1e-12) return line.Z < 0 ? -90 : 90;
  return std::atan2(line.Z, h) * kDegrees;
}

TMeasurementInfo::TMeasurementInfo(const TVrkPointRec& p0, const TVrkPointRec& p1, const TVrkPointRec& p0Deformed,
                                   const TVrkPointRec& p1Deformed, unsigned options)
    : FOriginal(p0, p1, (options & mioIs3D) != 0),
      FDeformed(p0Deformed, p1Deformed, (options & mioIs3D) != 0),
      FIs3D((options & mioIs3D) != 0),
      FIsUpdatedMesh((options & mioIsUpdatedMesh) != 0) {}

// Equals the displacement of P1 minus that of P0, so moving both points by the same amount gives
// zero.
TVrkPointRec TMeasurementInfo::Deformation() const { return FDeformed.Line() - FOriginal.Line(); }

double TMeasurementInfo::Elongation() const {
  const TVrkPointRec lo = FOriginal.Line();
  const TVrkPointRec ld = FDeformed.Line();
  // On an updated mesh this is the true change in length, otherwise the change along the original
  // direction. For lines (4, 0, 0) and (4, 3, 0) the first gives 5 - 4 = 1, the second 4 - 4 = 0.
  if (FIsUpdatedMesh) return Length(ld) - Length(lo);
  return TVrkPointRec::Dot(Unit(lo), ld) - Length(lo);
}

double TMeasurementInfo::DeformationPerp() const {
  // The sign tells the side: positive when P1 moves, relative to P0, towards the original normal.
  if (!FIs3D || !FOriginal.IsRoughlyVertical()) return TVrkPointRec::Dot(Deformation(), FOriginal.Normal());
  const double e = Elongation();
  const double d = Length(Deformation());
  // What remains of the deformation after taking out the elongation, by Pythagoras: d = 5 and e =
  // 4 give 3. The result has no sign, so RotationDeg is not negative for these segments. The
  // comparison keeps rounding from putting a negative number under the root.
  return d >= std::fabs(e) ? std::sqrt(d * d - e * e) : 0;
}

double TMeasurementInfo::RotationDeg() const {
  const double angle = AngleBetween(FOriginal.Line(), FDeformed.Line()) * kDegrees;
  return DeformationPerp() >= 0 ? angle : -angle;
}

double TMeasurementInfo::Tilt() const {
  const double length = Length(FOriginal.Line());
  if (length <= 1e-12) return 0;
  // In 3D the tilt keeps the sign of the transverse displacement, in 2D it is a magnitude. A 2D
  // segment of length 10 whose end shifts 0.05 sideways has tilt 0.005.
  if (FIs3D) return DeformationPerp() / length;
  return std::fabs(TVrkPointRec::Dot(Deformation(), FOriginal.Normal())) / length;
}

// ---- tree ----

std::string FormatMeasurementValue(double value) {
  return runtime::FloatToStrF(value, runtime::TFloatFormat::ffFixed, 8, 3, runtime::UserFormatSettings());
}

TRootTreeNodeInfoDistanceMeasurements::TRootTreeNodeInfoDistanceMeasurements(const std::string& description,
                                                                             ITableProject* project)
    : TRootTreeNodeInfo(description, project) {
  FColumns = {200, 200, 200};
}

std::vector<int> TRootTreeNodeInfoDistanceMeasurements::ColumnWidths(int clientWidth) const {
  // The last column takes what the first two leave, but at least 200: a client width of 700 gives
  // 300, one of 500 still gives 200.
  return {200, 200, std::max(200, clientWidth - 400)};
}

std::unique_ptr<TRootTreeNodeInfo> TDistanceMeasurementsInfoBuilder::Build(ITableProject* project,
                                                                           const results::TDistPoint& point1,
                                                                           const results::TDistPoint& point2,
                                                                           const std::string& lengthUnit,
                                                                           unsigned options, bool showResults) {
  const TMeasurementInfo info(point1.Position, point2.Position, point1.PosDeformed, point2.PosDeformed, options);
  const bool is3D = info.Is3D();
  auto root = std::make_unique<TRootTreeNodeInfoDistanceMeasurements>(Tr("Distance measurements information"), project);
  std::vector<std::string> generalTexts = {Tr("General"), Tr("Original")};
  if (showResults) generalTexts.push_back(Tr("Deformed"));
  TTreeNodeInfo* general = root->AddChild(generalTexts);

  auto value = [&](double v, const std::string& unit) { return FormatMeasurementValue(v) + " " + unit; };
  auto addValueRow = [&](TTreeNodeInfo& parent, const std::string& caption, double original, double deformed,
                         const std::string& unit) {
    std::vector<std::string> texts = {caption, value(original, unit)};
    if (showResults) texts.push_back(value(deformed, unit));
    TTreeNodeInfo* row = parent.AddChild(std::move(texts));
    for (int i = 0; i <= 2; ++i) row->SetTextType(i, ttGorvan);
  };

  for (const results::TDistPoint* point : {&point1, &point2}) {
    // Another point type gets an empty word, so its caption is a blank and the number.
    const char* kind = point->PointType == 29 ? "Node" : point->PointType == 30 ? "Stress point" : nullptr;
    TTreeNodeInfo* pointRow =
        general->AddChild({runtime::Format("%s %d", {kind != nullptr ? Tr(kind) : std::string(), point->PointNr})});
    addValueRow(*pointRow, "X", point->Position.X, point->PosDeformed.X, lengthUnit);
    addValueRow(*pointRow, "Y", point->Position.Y, point->PosDeformed.Y, lengthUnit);
    if (is3D) addValueRow(*pointRow, "Z", point->Position.Z, point->PosDeformed.Z, lengthUnit);
  }
  const TVrkPointRec lo = info.OriginalMeasurement().Line();
  const TVrkPointRec ld = info.DeformedMeasurement().Line();
  const std::string delta = "\xCE\x94";
  addValueRow(*general, delta + "x", lo.X, ld.X, lengthUnit);
  addValueRow(*general, delta + "y", lo.Y, ld.Y, lengthUnit);
  if (is3D) addValueRow(*general, delta + "z", lo.Z, ld.Z, lengthUnit);
  addValueRow(*general, Tr("Distance"), Length(lo), Length(ld), lengthUnit);
  const std::string degrees = "\xC2\xB0";
  addValueRow(*general, Tr("Orientation"), info.OriginalMeasurement().OrientationDeg(),
              info.DeformedMeasurement().OrientationDeg(), degrees);

  if (showResults) {
    TTreeNodeInfo* measurements = root->AddChild({Tr("Measurements")});
    auto addRow = [&](const std::string& caption, const std::string& text) {
      TTreeNodeInfo* row = measurements->AddChild({caption, text});
      for (int i = 0; i <= 2; ++i) row->SetTextType(i, ttGorvan);
    };
    addRow(Tr("Elongation"), value(info.Elongation(), lengthUnit));
    addRow(Tr("|\xCE\x94u|"), value(Length(info.Deformation()), lengthUnit));
    addRow(Tr("\xCE\x94u_perpendicular#"), value(info.DeformationPerp(), lengthUnit));
    addRow(Tr("Rotation"), value(info.RotationDeg(), degrees));
    const double tilt = info.Tilt();
    std::string tiltText = FormatMeasurementValue(tilt * 100) + " %";
    // The ratio is left out for a tilt of practically zero, where 1 / tilt would overflow or say
    // nothing. A tilt of 0.005 is shown as 0.5 percent and as 1 to 200.
    if (std::fabs(tilt) > 1e-12) tiltText += " = 1 : " + runtime::FormatEngineeringNumberDefault(1 / tilt);
    addRow(Tr("Tilt"), tiltText);
  }
  return root;
}

}  // namespace vrk::tables
