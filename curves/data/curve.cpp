/*
 * Holds one curve of a chart: points tagged with their phase, the origin of each axis, display
 * options and a spectrum derived from the points. The Fill methods gather the samples of enabled
 * phases, run a spectrum routine and write ComputedCurveData, leaving Points as they are.
 * FSpectrumTimeAxis and FSpectrumDataAxis say which coordinate receives which quantity. The
 * Fourier, amplification and Arias methods rely on TimeStep, which RecalcTimeStep or loading must
 * have set before. SaveToXML and LoadFromXML carry the curve to and from the chart file, and
 * CreateClone copies through the same pair.
 */
#include "curves/data/curve.h"

#include <pugixml.hpp>

#include <cmath>
#include <limits>
#include <numbers>

#include "curves/charts/chart_xml.h"
#include "curves/curves_errors.h"
#include "curves/data/curve_point_xml.h"
#include "curves/data/response_spectra.h"
#include "curves/spectra/arias.h"
#include "model/definitions/contour_type_tables.h"
#include "model/phases/gen_info.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "runtime/task_controller.h"
#include "runtime/translation.h"
#include "runtime/units.h"

namespace vrk::curves {

namespace {

using namespace chartxml;

// A point attribute: "NaN" for NaN; a missing attribute reads 0.
void WriteCoordinate(pugi::xml_node& node, const char* name, double value) {
  node.append_attribute(name).set_value(NumberText(value).c_str());
}

double ReadAttributeNumber(const pugi::xml_node& node, const char* name) {
  const pugi::xml_attribute attribute = node.attribute(name);
  return attribute ? ParseNumber(attribute.value()) : 0.0;
}

int ReadAttributeInt(const pugi::xml_node& node, const char* name) {
  const pugi::xml_attribute attribute = node.attribute(name);
  return attribute ? static_cast<int>(ParseInt(attribute.value())) : 0;
}

template <class E>
void ReadEnum(const pugi::xml_node& parent, const char* name, E& value, int highest) {
  int number = 0;
  if (ReadInt(parent, name, number) && number >= 0 && number <= highest) value = static_cast<E>(number);
}

void SavePointOrigin(pugi::xml_node& parent, const char* name, const TPointOrigin& origin) {
  pugi::xml_node node = parent.append_child(name);
  // The point node is written only when the origin has a point; the three numbers after it are
  // written in either case, so an origin without a point still names its quantity.
  if (const model::TNodeStressPoint* point = origin.NSP()) {
    pugi::xml_node pointNode = node.append_child("NodeStressPointNode");
    WriteNodeStressPointXML(*point, pointNode);
  }
  WriteInt(node, "ContourType", static_cast<int>(origin.FContourType));
  WriteInt(node, "ProjectDataType", origin.FProjectDataType);
  WriteInt(node, "StateParam", origin.FStateParam);
}

void LoadPointOrigin(const pugi::xml_node& parent, const char* name, TPointOrigin& origin,
                     results::TDataModel* dataModel) {
  const pugi::xml_node node = parent.child(name);
  // Without the node the origin keeps what it held before.
  if (!node) return;
  // The point can be resolved only against the lists of a data model. With a null dataModel it is
  // skipped, while the quantity numbers below are still read.
  if (const pugi::xml_node pointNode = node.child("NodeStressPointNode"); pointNode && dataModel != nullptr) {
    model::TNodeStressPoint point{model::TPointVariant()};
    point.LoadFromXML(pointNode, &dataModel->Nodes(), &dataModel->StressPoints(), &dataModel->StructureList());
    // A point the model does not have (an ID it lacks) is not kept.
    if (point.Point().IsAssigned()) origin.SetNSP(&point);
  }
  int contourType = 0;
  // The bound is a count and so is excluded, unlike the inclusive "highest" of ReadEnum.
  if (ReadInt(node, "ContourType", contourType) && contourType >= 0 &&
      contourType < static_cast<int>(model::kContourTypeCount))
    origin.FContourType = static_cast<model::TContourType>(contourType);
  int projectData = 0;
  if (ReadInt(node, "ProjectDataType", projectData) && projectData >= 0 && projectData < kProjectDataTypeCount)
    origin.FProjectDataType = static_cast<TProjectDataType>(projectData);
  ReadInt(node, "StateParam", origin.FStateParam);
}

}  // namespace

model::TCurvePointCalcOrigin CurveDataOriginToCalcOrigin(TCurveDataOrigin origin) {
  switch (origin) {
    case cdoCXX:
    case cdoOtherCXX: return model::cpcoPreCalc;
    case cdoOutput:
    case cdoOtherOutput:
    case cdoClipboard: return model::cpcoPostCalc;
  }
  // Reached only by a number cast to the enum that matches none of its enumerators.
  throw ECurvesError(runtime::FormatDot("Unknown TCurveDataOrigin value: %d", {static_cast<int>(origin)}));
}

double StandardGravityInUnit(const runtime::units::TUnitPrototype& gravityUnit) {
  runtime::units::TUnitConverter metric;
  // Takes standard gravity in m/s2 from the acceleration unit of a freshly made converter to the
  // given unit; for ft/s2 the result is about 32.17.
  return gravityUnit.SourceToProject(9.80665, &metric.UnitPrototype(runtime::units::unAcceleration));
}

// ---- small classes ----

void TCurveDisplayOptions::Assign(const TCurveDisplayOptions& source) {
  SetInterval(source.Interval());
  Fitting = source.Fitting;
  LineStyle = source.LineStyle;
  LineColor = source.LineColor;
  LineWidth = source.LineWidth;
  Markers = source.Markers;
  MarkStartOfPhase = source.MarkStartOfPhase;
  MarkerStyle = source.MarkerStyle;
  MarkerWidth = source.MarkerWidth;
  MarkerColor = source.MarkerColor;
}

// The origin keeps a clone, so the caller may pass the address of a local point, as
// LoadPointOrigin does. Null removes the point.
void TPointOrigin::SetNSP(const model::TNodeStressPoint* point) { FNSP = point != nullptr ? point->Clone() : nullptr; }

void TPointOrigin::Assign(const TPointOrigin& source) {
  // Going through SetNSP gives this origin its own clone instead of the source's point.
  SetNSP(source.NSP());
  FContourType = source.FContourType;
  FProjectDataType = source.FProjectDataType;
  FStateParam = source.FStateParam;
}

// ---- the curve ----

TCurve::TCurve(const model::TGenInfo* genInfo, TAxes spectrumTimeAxis)
    : FGenInfo(genInfo),
      FSpectrumTimeAxis(spectrumTimeAxis),
      FSpectrumDataAxis(spectrumTimeAxis == XAxis ? YAxis : XAxis) {
  SettingsFlags.AutoSpectrum = true;
  SettingsFlags.UseFFT = true;
  SettingsFlags.NumSeg = 1;
  SettingsFlags.PtsOverlap = 0;
  SettingsFlags.FreqStep = -1;
}

TCurve::~TCurve() = default;

// Resets the title, display values and counters, but leaves Points, Phases, the origins and
// TimeStep alone. With NumSteps at 0 the loops bounded by it see no points, even if Points still
// has elements.
void TCurve::Initialize() {
  ProjectPath.clear();
  CurveTitle.clear();
  FDisplayOptions.Fitting = ftNone;
  FDisplayOptions.LineStyle = psSolid;
  FDisplayOptions.LineWidth = 1;
  FDisplayOptions.Markers = true;
  FDisplayOptions.MarkStartOfPhase = false;
  FDisplayOptions.MarkerWidth = 5;
  FDisplayOptions.LineColor = 0;
  FDisplayOptions.MarkerColor = 0;
  FDisplayOptions.MarkerStyle = psSquare;
  FDisplayOptions.SetInterval(1);
  CurveNo = 0;
  Visible = true;
  NumSteps = 0;
  OldXType = OldYType = OldXNode = OldYNode = 0;
}

// Copies no points, phases or axis origins. NumSteps is copied all the same and may then exceed
// the size of this curve's Points, which is one reason why the loops over points take the smaller
// of the two.
void TCurve::CopySettings(const TCurve& source) {
  TimeStep = source.TimeStep;
  DynMax = source.DynMax;
  SettingsFlags = source.SettingsFlags;
  CurveTitle = source.CurveTitle;
  ProjectPath = source.ProjectPath;
  FDisplayOptions.Assign(source.FDisplayOptions);
  Smoothing = source.Smoothing;
  SmoothingSize = source.SmoothingSize;
  DataOrigin = source.DataOrigin;
  CurveNo = source.CurveNo;
  NumSteps = source.NumSteps;
  NumActiveSteps = source.NumActiveSteps;
  Visible = source.Visible;
  IsMinimaShown = source.IsMinimaShown;
  IsMaximaShown = source.IsMaximaShown;
}

// Copies by writing the curve to an in-memory document and reading it back, so a member that
// SaveToXML does not write is missing from the clone. That holds for ComputedCurveData, DynMax,
// the info getters and points beyond NumSteps. A new member must be added to both XML methods to
// be cloned. With a null dataModel the origins lose their points.
std::unique_ptr<TCurve> TCurve::CreateClone(results::TDataModel* dataModel) const {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("Root");
  SaveToXML(root);
  // The axis given here is only a start value; the saved SpectrumTimeAxis replaces it.
  auto clone = std::make_unique<TCurve>(FGenInfo, XAxis);
  clone->LoadFromXML(root.child("Curve"), dataModel);
  return clone;
}

const TPointOrigin& TCurve::Origin(TAxes axis) const {
  switch (axis) {
    case XAxis: return FPointX;
    case YAxis: return FPointY;
    default: return FPointZ;
  }
}

// Returns the first phase with this number, or null. The phase stays owned by Phases, so the
// pointer is dead once LoadFromXML rebuilds that list.
TPhase* TCurve::GetPhase(TPhaseNoRec phaseNo) const {
  for (const auto& phase : Phases)
    if (phase->PhaseNo == phaseNo.No) return phase.get();
  return nullptr;
}

bool TCurve::IsPhaseEnabled(TPhaseNoRec phaseNo) const {
  if (phaseNo.No < 0) return false;
  const TPhase* phase = GetPhase(phaseNo);
  // A point whose phase is not in the list counts as disabled, and so drops out of time steps and
  // spectra.
  return phase != nullptr && phase->Enabled;
}

std::string TCurve::GetPointOriginDescription(const TPointOrigin& origin) const {
  // A project data type takes precedence over the contour type, which is looked at only when the
  // former is 0.
  if (origin.FProjectDataType != 0) return ProjectDataTypeCaption(origin.FProjectDataType);
  if (origin.FContourType == model::ctStateParameter) {
    if (FStateParamInfoGetter) {
      model::TStateParameterRec parameter;
      model::TUnitType unitType = model::utUndefined;
      FStateParamInfoGetter(origin.FStateParam, parameter, unitType);
      return parameter.Name;
    }
    // Without a getter the name is made from the zero-based index: FStateParam 0 reads as "State
    // parameter 1".
    return runtime::TranslateUiText("State parameter") + " " + std::to_string(origin.FStateParam + 1);
  }
  if (origin.FContourType == model::ctCalcParameter) {
    if (FCalcParamInfoGetter) {
      std::string name, units;
      model::TUnitType unitType = model::utUndefined;
      // FStateParam also serves as the index of the calculated result when the contour type is
      // ctCalcParameter.
      FCalcParamInfoGetter(origin.FStateParam, name, units, unitType);
      return name;
    }
    return runtime::TranslateUiText("Calculated result") + " " + std::to_string(origin.FStateParam + 1);
  }
  return model::ContourTypeCaptions()[origin.FContourType];
}

std::string TCurve::GetAxesDescription(TAxes axis) const {
  // An axis other than X is answered with the Y origin.
  return GetPointOriginDescription(axis == XAxis ? FPointX : FPointY);
}

model::TUnitType TCurve::GetUnitType(TAxes axis) const {
  const TPointOrigin& origin = axis == XAxis ? FPointX : FPointY;
  // Stays utUndefined for a state parameter or calculated result when no getter is set.
  model::TUnitType unitType = model::utUndefined;
  if (origin.FContourType == model::ctStateParameter) {
    if (FStateParamInfoGetter) {
      model::TStateParameterRec parameter;
      FStateParamInfoGetter(origin.FStateParam, parameter, unitType);
    }
    return unitType;
  }
  if (origin.FContourType == model::ctCalcParameter) {
    if (FCalcParamInfoGetter) {
      std::string name, units;
      FCalcParamInfoGetter(origin.FStateParam, name, units, unitType);
    }
    return unitType;
  }
  // Here the contour type decides first, and the project data type gives the unit only for ctNone.
  // GetPointOriginDescription asks in the opposite order.
  if (origin.FContourType == model::ctNone) return ProjectDataUnitType(origin.FProjectDataType);
  return model::ContourTypeUnitTypes()[origin.FContourType];
}

// True when the X or the Y origin names no quantity, that is, when its contour type is ctUndefined
// and its project data type is 0. One such axis is enough.
bool TCurve::OldFormat() const {
  const auto names = [](const TPointOrigin& origin) {
    return origin.FContourType != model::ctUndefined || origin.FProjectDataType != 0;
  };
  return !(names(FPointX) && names(FPointY));
}

// Negates the stored coordinates in place, so a second call with the same arguments restores them.
// InvX and InvY are neither read nor changed.
void TCurve::InvertValues(bool invertX, bool invertY) {
  if (!invertX && !invertY) return;
  const int count = std::min(NumSteps, static_cast<int>(Points.size()));
  for (int i = 0; i < count; ++i) {
    TPointRec& point = Points[static_cast<std::size_t>(i)];
    if (invertX) point.FCoordinates[XAxis] = -point.FCoordinates[XAxis];
    if (invertY) point.FCoordinates[YAxis] = -point.FCoordinates[YAxis];
  }
}

void TCurve::ExchangeAxes(bool isSpectralCurve) {
  std::swap(OldXType, OldYType);
  std::swap(OldXNode, OldYNode);
  std::swap(SettingsFlags.XType, SettingsFlags.YType);
  std::swap(SettingsFlags.XNode, SettingsFlags.YNode);
  std::swap(InvX, InvY);
  // For a spectral curve the source Points stay put, since the Fill methods take their samples
  // from fixed coordinates. The two axis roles are swapped along with the computed points, so that
  // a later Fill writes in the exchanged layout too.
  if (isSpectralCurve) {
    for (TPointRec& point : ComputedCurveData) std::swap(point.FCoordinates[XAxis], point.FCoordinates[YAxis]);
    std::swap(FSpectrumTimeAxis, FSpectrumDataAxis);
  } else {
    for (TPointRec& point : Points) std::swap(point.FCoordinates[XAxis], point.FCoordinates[YAxis]);
  }
}

// Sets TimeStep to the common X distance between successive enabled points, or to -1 if there is
// none. X values 0, 0.1, 0.2 give 0.1, while 0, 0.1, 0.3 give -1 because the second distance is
// 0.2. A single enabled point also ends with -1.
void TCurve::RecalcTimeStep() {
  const int count = std::min(NumSteps, static_cast<int>(Points.size()));
  int base = -1;
  // The starting point needs a successor, so the last element of Points is not tried.
  for (int i = 0; i <= NumSteps - 1 && i < static_cast<int>(Points.size()) - 1; ++i)
    if (IsPhaseEnabled(TPhaseNoRec::Create(Points[static_cast<std::size_t>(i)].FPhaseNo))) {
      base = i;
      break;
    }
  if (base < 0) {
    TimeStep = -1;
    return;
  }
  double d = -1;
  for (int i = base + 1; i < count; ++i) {
    const TPointRec& point = Points[static_cast<std::size_t>(i)];
    // Skipped points do not move the base, so the distance is measured across them: with 0, 0.1,
    // 0.2, 0.3 and the point at 0.2 disabled, the last distance is 0.2 and the step is no longer
    // uniform.
    if (!IsPhaseEnabled(TPhaseNoRec::Create(point.FPhaseNo))) continue;
    const double f = point.FCoordinates[XAxis] - Points[static_cast<std::size_t>(base)].FCoordinates[XAxis];
    // The initial -1 marks that no distance is known yet; the first one becomes the reference for
    // those that follow.
    if (d < 0) d = f;
    // The tolerance absorbs the rounding of differences such as 0.3 - 0.2, which is not exactly
    // 0.1 in binary.
    if (std::fabs(f - d) >= 1e-10) {
      TimeStep = -1;
      return;
    }
    base = i;
  }
  TimeStep = d;
}

// ---- spectra ----

bool TCurve::PreparePointData(std::vector<double>& values, TAxes sample) const {
  // Collects one coordinate from the first to the last enabled point. Disabled points in between
  // keep their place as 0, so that the samples stay evenly spaced in time: with points 2, 3 and 5
  // enabled and 4 disabled the result has four values, the third of them 0. On false "values" is
  // empty.
  values.clear();
  if (Points.empty()) return false;
  const int count = std::min(NumSteps, static_cast<int>(Points.size()));
  int first = -1, last = -1;
  for (int i = 0; i < count; ++i)
    if (IsPhaseEnabled(TPhaseNoRec::Create(Points[static_cast<std::size_t>(i)].FPhaseNo))) {
      if (first < 0) first = i;
      last = i;
    }
  // A spectrum needs at least two samples.
  if (first < 0 || last - first + 1 < 2) return false;
  values.assign(static_cast<std::size_t>(last - first + 1), 0.0);
  for (int i = first; i <= last; ++i) {
    const TPointRec& point = Points[static_cast<std::size_t>(i)];
    if (IsPhaseEnabled(TPhaseNoRec::Create(point.FPhaseNo)))
      values[static_cast<std::size_t>(i - first)] = point.FCoordinates[sample];
  }
  return true;
}

bool TCurve::PreparePointYData(std::vector<double>& values) const { return PreparePointData(values, YAxis); }

// Places value i at i * delta and replaces the earlier spectrum. With delta 0.5 and i = 2 the
// position is 1 as a frequency, about 6.283 as an angular frequency and 1 as a period.
void TCurve::FillSpectrumData(const std::vector<double>& values, TSpecType specType, double delta) {
  ComputedCurveData.assign(values.size(), TPointRec{});
  for (std::size_t i = 0; i < values.size(); ++i) {
    TPointRec& point = ComputedCurveData[i];
    const double index = static_cast<double>(i);
    switch (specType) {
      case stFreq:
        point.FCoordinates[FSpectrumTimeAxis] = index * delta;
        point.FCoordinates[FSpectrumDataAxis] = values[i];
        break;
      case stAngFreq:
        point.FCoordinates[FSpectrumTimeAxis] = index * 2 * std::numbers::pi * delta;
        point.FCoordinates[FSpectrumDataAxis] = values[i];
        break;
      // The period is the inverse of the frequency, so after the first point the positions fall as
      // i grows.
      case stPeriod:
        if (i == 0) break;  // the period of frequency 0 is no number: (0, 0)
        point.FCoordinates[FSpectrumTimeAxis] = 1 / (index * delta);
        point.FCoordinates[FSpectrumDataAxis] = values[i];
        break;
    }
  }
}

bool TCurve::FillFourierData(TSpecType specType, TFourierSpectrum spectrum) {
  std::vector<double> samples;
  // On failure ComputedCurveData still holds the previous spectrum, so the caller has to look at
  // the result.
  if (!PreparePointYData(samples)) return false;
  double df = 0;
  std::vector<double> values;
  // Fills df with the frequency spacing that FillSpectrumData needs to place the values.
  FourierSpectrum(spectrum, samples, TimeStep, df, values);
  FillSpectrumData(values, specType, df);
  return true;
}

bool TCurve::FillAmplificationData(TSpecType specType) {
  std::vector<double> top, bottom;
  // The Y coordinate holds the top record and Z the bottom one. Both are cut to the same range of
  // points, so their samples pair up one to one.
  if (!PreparePointData(top, YAxis) || !PreparePointData(bottom, ZAxis)) return false;
  double df = 0, dfBottom = 0;
  std::vector<double> topSpectrum, bottomSpectrum;
  // The powers as they are: each scaled to a unit sum, a top record twice
  // the bottom one would show no amplification at all.
  FourierRawPowerSpectrum(top, TimeStep, df, topSpectrum);
  FourierRawPowerSpectrum(bottom, TimeStep, dfBottom, bottomSpectrum);
  std::vector<double> ratios(topSpectrum.size(), 0.0);
  // Where the bottom power is 1e-10 or less the ratio is set to 0, as dividing by it would give a
  // huge or infinite peak. Powers 4 over 2 give 2, and 4 over 1e-12 gives 0.
  for (std::size_t i = 0; i < topSpectrum.size() && i < bottomSpectrum.size(); ++i)
    ratios[i] = std::fabs(bottomSpectrum[i]) > 1e-10 ? topSpectrum[i] / bottomSpectrum[i] : 0.0;
  FillSpectrumData(ratios, specType, df);
  return true;
}

bool TCurve::FillAriasIntensityData(bool inPercentage, double gravity) {
  std::vector<double> samples;
  if (!PreparePointYData(samples)) return false;
  // Gravity must be in the same unit as the accelerations in Y; the overload that takes a unit
  // converts it first.
  std::vector<double> intensity = AriasIntensity(samples, TimeStep, gravity);
  if (inPercentage) AriasIntensityToPercent(intensity);
  ComputedCurveData.assign(intensity.size(), TPointRec{});
  for (std::size_t i = 0; i < intensity.size(); ++i) {
    // Times count from 0 at the first enabled point, whatever its X value is.
    ComputedCurveData[i].FCoordinates[FSpectrumTimeAxis] = TimeStep * static_cast<double>(i);
    ComputedCurveData[i].FCoordinates[FSpectrumDataAxis] = intensity[i];
  }
  return true;
}

bool TCurve::FillAriasIntensityData(bool inPercentage, const runtime::units::TUnitPrototype& gravityUnit) {
  return FillAriasIntensityData(inPercentage, StandardGravityInUnit(gravityUnit));
}

bool TCurve::FillResponseSpectrum(double endTime, bool relativeDisplacement) {
  std::vector<double> accelerations, times;
  const int count = std::min(NumSteps, static_cast<int>(Points.size()));
  for (int i = 0; i < count; ++i) {
    const TPointRec& point = Points[static_cast<std::size_t>(i)];
    // Disabled points are left out here, not zeroed as in PreparePointData, because each sample
    // brings its own time from X and needs no even spacing. TimeStep plays no part.
    if (!IsPhaseEnabled(TPhaseNoRec::Create(point.FPhaseNo))) continue;
    accelerations.push_back(point.FCoordinates[YAxis]);
    times.push_back(point.FCoordinates[XAxis]);
  }
  if (accelerations.empty()) return false;
  std::vector<double> periods, values;
  // The task works on local variables by reference and its results are read right after the call,
  // so the call must return only when the work is done.
  runtime::TVrkTaskController::ExecuteThreaded(
      runtime::TranslateUiText(relativeDisplacement ? "Calculating DRF" : "Calculating PSA"), [&] {
        if (relativeDisplacement)
          CalcRelativeDisplacementSpectrum(times, accelerations, periods, values, Zeta, endTime);
        else
          CalcPSASpectrum(times, accelerations, periods, values, Zeta, endTime);
      });
  // No period computed (a refused input, or an end time below one period
  // step): there is no spectrum to show.
  if (periods.empty()) return false;
  // Only relative displacements are scaled. When Y is an acceleration in g, each value is
  // multiplied by the model's gravity: 0.02 with a Gravity of 9.81 becomes 0.1962. Without general
  // information the factor stays 1.
  double factor = 1;
  if (relativeDisplacement) {
    // The test rests on the ordinals of the contour types, so inserting or moving enumerators
    // before these four would shift the range.
    const int ordinal = static_cast<int>(FPointY.FContourType);
    const bool inG = ordinal >= 248 && ordinal <= 251;  // ctAgx .. ctAgtot: accelerations in g
    if (inG && FGenInfo != nullptr) factor = FGenInfo->Gravity;
  }
  ComputedCurveData.assign(periods.size(), TPointRec{});
  for (std::size_t i = 0; i < periods.size(); ++i) {
    ComputedCurveData[i].FCoordinates[FSpectrumTimeAxis] = periods[i];
    ComputedCurveData[i].FCoordinates[FSpectrumDataAxis] = values[i] * factor;
  }
  return true;
}

bool TCurve::FillPSAData(double endTime) { return FillResponseSpectrum(endTime, false); }

bool TCurve::FillDRFData(double endTime) { return FillResponseSpectrum(endTime, true); }

// ---- the chart file ----

void TCurve::SaveToXML(pugi::xml_node& root) const {
  pugi::xml_node curve = root.append_child("Curve");
  pugi::xml_node settings = curve.append_child("Settings");
  WriteInt(settings, "CurveNo", CurveNo);
  WriteInt(settings, "NumSteps", NumSteps);
  WriteBool(settings, "InvX", InvX);
  WriteBool(settings, "InvY", InvY);
  WriteBool(settings, "Visible", Visible);
  WriteBool(settings, "AutoSpectrum", SettingsFlags.AutoSpectrum);
  WriteInt(settings, "PtsPerSeg", SettingsFlags.PtsPerSeg);
  WriteNumber(settings, "FreqStep", SettingsFlags.FreqStep);
  WriteInt(settings, "NumActiveSteps", NumActiveSteps);
  WriteText(settings, "ProjectPath", ProjectPath);
  WriteText(settings, "CurveTitle", CurveTitle);
  WriteNumber(settings, "Zeta", Zeta);
  WriteBool(settings, "IsMinimaShown", IsMinimaShown);
  WriteBool(settings, "IsMaximaShown", IsMaximaShown);
  // The data axis is not saved, because LoadFromXML derives it from this one.
  WriteInt(settings, "SpectrumTimeAxis", static_cast<int>(FSpectrumTimeAxis));
  pugi::xml_node phases = curve.append_child("Phases");
  for (const auto& phase : Phases) {
    pugi::xml_node node = phases.append_child("Phase");
    WriteInt(node, "PhaseNo", phase->PhaseNo);
    WriteInt(node, "ParentPhaseNo", phase->ParentPhaseNo);
    WriteNumber(node, "PhaseTimeStepInSeconds", phase->PhaseTimeStepInSeconds);
    WriteBool(node, "Enabled", phase->Enabled);
    WriteBool(node, "IsDyn", phase->IsDyn);
    WriteText(node, "Name", phase->Name);
  }
  pugi::xml_node points = curve.append_child("DataPoints");
  // Only the points in use are written. NumSteps itself was saved above without this limit, so
  // after loading it can still be larger than the list.
  const int count = std::min(NumSteps, static_cast<int>(Points.size()));
  for (int i = 0; i < count; ++i) {
    const TPointRec& point = Points[static_cast<std::size_t>(i)];
    pugi::xml_node node = points.append_child("Point");
    node.append_attribute("Prev").set_value(point.FPrevPoint);
    node.append_attribute("Phase").set_value(point.FPhaseNo);
    node.append_attribute("Step").set_value(point.FStepNo);
    WriteCoordinate(node, "X", point.FCoordinates[XAxis]);
    WriteCoordinate(node, "Y", point.FCoordinates[YAxis]);
    // Z is left out when 0, which is what the reader returns for a missing attribute. NaN differs
    // from 0 and is therefore written.
    if (point.FCoordinates[ZAxis] != 0) WriteCoordinate(node, "Z", point.FCoordinates[ZAxis]);
  }
  SavePointOrigin(curve, "PointX", FPointX);
  SavePointOrigin(curve, "PointY", FPointY);
  SavePointOrigin(curve, "PointZ", FPointZ);
  WriteNumber(curve, "TimeStep", TimeStep);
  WriteBool(curve, "Smoothing", Smoothing);
  WriteNumber(curve, "SmoothingSize", SmoothingSize);
  // Enumerations are stored as numbers here and below, which makes the order of their enumerators
  // part of the file format.
  WriteInt(curve, "DataOrigin", static_cast<int>(DataOrigin));
  pugi::xml_node options = curve.append_child("DisplayOptions");
  WriteInt(options, "Fitting", static_cast<int>(FDisplayOptions.Fitting));
  WriteInt(options, "LineStyle", static_cast<int>(FDisplayOptions.LineStyle));
  WriteInt(options, "LineColor", FDisplayOptions.LineColor);
  WriteInt(options, "LineWidth", FDisplayOptions.LineWidth);
  WriteBool(options, "Markers", FDisplayOptions.Markers);
  WriteBool(options, "MarkStartOfPhase", FDisplayOptions.MarkStartOfPhase);
  WriteInt(options, "MarkerStyle", static_cast<int>(FDisplayOptions.MarkerStyle));
  WriteInt(options, "MarkerWidth", FDisplayOptions.MarkerWidth);
  WriteInt(options, "MarkerColor", FDisplayOptions.MarkerColor);
  WriteInt(options, "Interval", FDisplayOptions.Interval());
}

// Groups of nodes that are absent leave the matching members untouched, so loading into a used
// curve can mix old and new content. CreateClone avoids this by loading into a new one.
void TCurve::LoadFromXML(const pugi::xml_node& curveNode, results::TDataModel* dataModel) {
  if (const pugi::xml_node settings = curveNode.child("Settings")) {
    ReadInt(settings, "CurveNo", CurveNo);
    // The display values of older charts.
    ReadEnum(settings, "Fitting", FDisplayOptions.Fitting, ftFifthOrder);
    ReadEnum(settings, "LineStyle", FDisplayOptions.LineStyle, psInsideFrame);
    ReadBool(settings, "UseFFT", SettingsFlags.UseFFT);
    ReadInt(settings, "LineColor", FDisplayOptions.LineColor);
    ReadInt(settings, "LineWidth", FDisplayOptions.LineWidth);
    ReadBool(settings, "Markers", FDisplayOptions.Markers);
    ReadBool(settings, "MarkStartOfPhase", FDisplayOptions.MarkStartOfPhase);
    ReadEnum(settings, "MarkerStyle", FDisplayOptions.MarkerStyle, psCross);
    ReadInt(settings, "MarkerWidth", FDisplayOptions.MarkerWidth);
    int interval = 0;
    // The interval is read into a local first, since it can only be changed through its setter,
    // and an absent entry must not reset it.
    if (ReadInt(settings, "Interval", interval)) FDisplayOptions.SetInterval(interval);
    ReadInt(settings, "MarkerColor", FDisplayOptions.MarkerColor);
    ReadInt(settings, "NumSteps", NumSteps);
    // SaveToXML does not write these four old fields, so they are lost when a chart is saved
    // again.
    ReadInt(settings, "XType", OldXType);
    ReadInt(settings, "YType", OldYType);
    ReadInt(settings, "XNode", OldXNode);
    ReadInt(settings, "YNode", OldYNode);
    ReadBool(settings, "InvX", InvX);
    ReadBool(settings, "InvY", InvY);
    ReadBool(settings, "Visible", Visible);
    ReadBool(settings, "AutoSpectrum", SettingsFlags.AutoSpectrum);
    ReadInt(settings, "PtsPerSeg", SettingsFlags.PtsPerSeg);
    ReadNumber(settings, "FreqStep", SettingsFlags.FreqStep);
    ReadInt(settings, "NumActiveSteps", NumActiveSteps);
    ReadText(settings, "ProjectPath", ProjectPath);
    ReadText(settings, "CurveTitle", CurveTitle);
    ReadNumber(settings, "Zeta", Zeta);
    ReadBool(settings, "IsMinimaShown", IsMinimaShown);
    ReadBool(settings, "IsMaximaShown", IsMaximaShown);
    ReadEnum(settings, "SpectrumTimeAxis", FSpectrumTimeAxis, ZAxis);
    // Must be derived again after reading the time axis, or both quantities could end up in the
    // same coordinate.
    FSpectrumDataAxis = FSpectrumTimeAxis == YAxis ? XAxis : YAxis;
  }
  if (const pugi::xml_node phases = curveNode.child("Phases")) {
    Phases.clear();
    for (const pugi::xml_node node : phases.children()) {
      auto phase = std::make_unique<TPhase>();
      ReadInt(node, "PhaseNo", phase->PhaseNo);
      ReadInt(node, "ParentPhaseNo", phase->ParentPhaseNo);
      ReadNumber(node, "PhaseTimeStepInSeconds", phase->PhaseTimeStepInSeconds);
      ReadBool(node, "Enabled", phase->Enabled);
      ReadBool(node, "IsDyn", phase->IsDyn);
      ReadText(node, "Name", phase->Name);
      Phases.push_back(std::move(phase));
    }
  }
  // The older layout keeps each value in a child element and has no Z coordinate.
  if (const pugi::xml_node points = curveNode.child("Points")) {
    Points.clear();
    for (const pugi::xml_node node : points.children()) {
      TPointRec& point = Points.emplace_back();
      ReadInt(node, "PrevPoint", point.FPrevPoint);
      ReadInt(node, "PhaseNo", point.FPhaseNo);
      ReadInt(node, "StepNo", point.FStepNo);
      ReadNumber(node, "X", point.FCoordinates[XAxis]);
      ReadNumber(node, "Y", point.FCoordinates[YAxis]);
    }
  }
  // The layout that SaveToXML writes, with the values as attributes. It is read second and clears
  // the list first, so it wins if a file holds both.
  if (const pugi::xml_node points = curveNode.child("DataPoints")) {
    Points.clear();
    for (const pugi::xml_node node : points.children()) {
      TPointRec& point = Points.emplace_back();
      point.FPrevPoint = ReadAttributeInt(node, "Prev");
      point.FPhaseNo = ReadAttributeInt(node, "Phase");
      point.FStepNo = ReadAttributeInt(node, "Step");
      point.FCoordinates[XAxis] = ReadAttributeNumber(node, "X");
      point.FCoordinates[YAxis] = ReadAttributeNumber(node, "Y");
      point.FCoordinates[ZAxis] = ReadAttributeNumber(node, "Z");
    }
  }
  LoadPointOrigin(curveNode, "PointX", FPointX, dataModel);
  LoadPointOrigin(curveNode, "PointY", FPointY, dataModel);
  LoadPointOrigin(curveNode, "PointZ", FPointZ, dataModel);
  ReadNumber(curveNode, "TimeStep", TimeStep);
  ReadBool(curveNode, "Smoothing", Smoothing);
  ReadInt(curveNode, "SmoothingSize", SmoothingSize);
  ReadEnum(curveNode, "DataOrigin", DataOrigin, cdoClipboard);
  // Read after Settings, so these values override the older ones found there.
  if (const pugi::xml_node options = curveNode.child("DisplayOptions")) {
    ReadEnum(options, "Fitting", FDisplayOptions.Fitting, ftFifthOrder);
    ReadEnum(options, "LineStyle", FDisplayOptions.LineStyle, psInsideFrame);
    ReadInt(options, "LineColor", FDisplayOptions.LineColor);
    ReadInt(options, "LineWidth", FDisplayOptions.LineWidth);
    ReadBool(options, "Markers", FDisplayOptions.Markers);
    ReadBool(options, "MarkStartOfPhase", FDisplayOptions.MarkStartOfPhase);
    ReadEnum(options, "MarkerStyle", FDisplayOptions.MarkerStyle, psCross);
    ReadInt(options, "MarkerWidth", FDisplayOptions.MarkerWidth);
    ReadInt(options, "MarkerColor", FDisplayOptions.MarkerColor);
    int interval = 0;
    if (ReadInt(options, "Interval", interval)) FDisplayOptions.SetInterval(interval);
  }
}

}  // namespace vrk::curves
