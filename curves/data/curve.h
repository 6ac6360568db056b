#pragma once
// TCurve: one curve of a chart (at most 100 a chart). It holds the curve's
// definition (which quantity of which point on each axis, the phases taken
// into account, presentation options, spectrum settings), its points over
// the steps, and for spectral charts the computed spectrum; it derives its
// spectra (Fourier, amplification, Arias intensity, response spectra) from
// its points and reads and writes itself as part of the chart file.
//
// The curve data fill Points, NumSteps and the phases; the chart and the
// curve dialogs read and change the rest. ComputedCurveData is valid until
// ClearSpectrumData or the next fill and is not saved with the chart.
//
// The chart file form ("Curve" element) is described at SaveToXML. A point
// coordinate that is NaN is written "NaN" and read back as NaN (a missing
// attribute still reads 0), so a gap in a curve survives saving.
//
// UI thread only; the response-spectrum fills wait for their task.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "curves/charts/curve_definitions.h"
#include "curves/spectra/fourier.h"
#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"
#include "model/definitions/data_model_types.h"
#include "model/mesh/curve_points.h"

namespace pugi {
class xml_node;
}
namespace vrk::model {
class TGenInfo;
}
namespace vrk::results {
class TDataModel;
}
namespace vrk::runtime::units {
class TUnitPrototype;
}

namespace vrk::curves {

enum TSpecType : std::uint8_t { stFreq = 0, stAngFreq = 1, stPeriod = 2 };
enum TPointShape : std::uint8_t { psSquare = 0, psCircle = 1, psDiamond = 2, psCross = 3 };
enum TFittingType : std::uint8_t {
  ftNone = 0,
  ftSpline = 1,
  ftLineair = 2,
  ftQuadratic = 3,
  ftCubic = 4,
  ftFourthOrder = 5,
  ftFifthOrder = 6
};
enum TCurveDataOrigin : std::uint8_t {
  cdoCXX = 0,
  cdoOutput = 1,
  cdoOtherCXX = 2,
  cdoOtherOutput = 3,
  cdoClipboard = 4
};
// The pen styles of lines and grids, as the chart file stores them.
enum TPenStyle : std::uint8_t {
  psSolid = 0,
  psDash = 1,
  psDot = 2,
  psDashDot = 3,
  psDashDotDot = 4,
  psClear = 5,
  psInsideFrame = 6
};
// A colour as 0x00BBGGRR.
using TColor = std::uint32_t;

// cdoCXX and cdoOtherCXX: before the calculation; cdoOutput,
// cdoOtherOutput, cdoClipboard: after it. Another value raises
// ECurvesError "Unknown TCurveDataOrigin value: %d".
model::TCurvePointCalcOrigin CurveDataOriginToCalcOrigin(TCurveDataOrigin origin);

struct TPointRec {
  std::array<double, 3> FCoordinates{};
  std::int32_t FPrevPoint = 0;
  std::int32_t FPhaseNo = 0;
  std::int32_t FStepNo = 0;
  double GetCoordinate(TAxes axis) const { return FCoordinates[axis]; }
  void SetCoordinate(TAxes axis, double value) { FCoordinates[axis] = value; }
};

struct TPhaseNoRec {
  std::int32_t No = 0;
  static TPhaseNoRec Create(std::int32_t no) { return TPhaseNoRec{no}; }
};

class TPhase {
 public:
  std::int32_t PhaseNo = 0;
  std::int32_t ParentPhaseNo = 0;
  double PhaseTimeStepInSeconds = 0;
  bool Enabled = false;
  bool IsDyn = false;
  std::string Name;
};

class TCurveDisplayOptions {
 public:
  int Interval() const { return FInterval; }
  // Values of 0 or less store 1.
  void SetInterval(int value) { FInterval = value <= 0 ? 1 : value; }
  void Assign(const TCurveDisplayOptions& source);

  TFittingType Fitting = ftNone;
  TPenStyle LineStyle = psSolid;
  TColor LineColor = 0;
  int LineWidth = 0;
  bool Markers = false;
  bool MarkStartOfPhase = false;
  TPointShape MarkerStyle = psSquare;
  int MarkerWidth = 0;
  TColor MarkerColor = 0;

 private:
  int FInterval = 1;
};

// The definition of one axis of a curve: a point's result quantity, or a
// project quantity (no point, ctNone and a project data type).
class TPointOrigin {
 public:
  TPointOrigin() = default;
  TPointOrigin(const TPointOrigin& other) { Assign(other); }
  TPointOrigin& operator=(const TPointOrigin& other) {
    if (this != &other) Assign(other);
    return *this;
  }
  const model::TNodeStressPoint* NSP() const { return FNSP.get(); }
  // Stores a copy (null allowed).
  void SetNSP(const model::TNodeStressPoint* point);
  void Assign(const TPointOrigin& source);

  model::TContourType FContourType = model::ctUndefined;
  TProjectDataType FProjectDataType = 0;
  std::int32_t FStateParam = 0;

 private:
  std::unique_ptr<model::TNodeStressPoint> FNSP;
};

// The settings of an older chart format, carried along.
struct TOldCurveSettingsFlags {
  std::int32_t CurveNo = 0;
  TFittingType Fitting = ftNone;
  TPenStyle LineStyle = psSolid;
  bool UseFFT = false;
  TColor LineColor = 0;
  std::int32_t LineWidth = 0;
  bool Markers = false;
  TPointShape MarkerStyle = psSquare;
  std::int32_t MarkerWidth = 0;
  std::int32_t Interval = 0;
  TColor MarkerColor = 0;
  std::int32_t NumSteps = 0;
  std::int32_t XType = 0;
  std::int32_t YType = 0;
  std::int32_t XNode = 0;
  std::int32_t YNode = 0;
  bool InvX = false;
  bool InvY = false;
  bool Visible = false;
  bool AutoSpectrum = false;
  std::int32_t NumSeg = 0;
  std::int32_t PtsPerSeg = 0;
  std::int32_t PtsOverlap = 0;
  std::uint8_t DataWindowDummy = 0;
  double FreqStep = 0;
  std::int32_t NumActiveSteps = 0;
};

class TCurve {
 public:
  // "genInfo" (may be null for curves without a project) gives gravity and
  // units; not owned. The data axis is the other one of X and Y.
  TCurve(const model::TGenInfo* genInfo, TAxes spectrumTimeAxis);
  ~TCurve();
  TCurve(const TCurve&) = delete;
  TCurve& operator=(const TCurve&) = delete;

  // Title and project path empty, display options reset (solid line of
  // width 1, markers of width 5 on, black, squares, interval 1), number 0,
  // visible, no steps, no legacy axis settings.
  void Initialize();
  // Copies the settings (not points, phases, origins, damping, inversion or
  // spectrum axes).
  void CopySettings(const TCurve& source);
  // Through the chart file form; the copy has no parameter getters and no
  // computed spectrum.
  std::unique_ptr<TCurve> CreateClone(results::TDataModel* dataModel) const;

  TPointOrigin& PointX() { return FPointX; }
  TPointOrigin& PointY() { return FPointY; }
  TPointOrigin& PointZ() { return FPointZ; }
  const TPointOrigin& PointX() const { return FPointX; }
  const TPointOrigin& PointY() const { return FPointY; }
  const TPointOrigin& PointZ() const { return FPointZ; }
  const TPointOrigin& Origin(TAxes axis) const;
  TCurveDisplayOptions& DisplayOptions() { return FDisplayOptions; }
  const TCurveDisplayOptions& DisplayOptions() const { return FDisplayOptions; }
  const model::TGenInfo* GenInfo() const { return FGenInfo; }

  TCurveDataOrigin DataOrigin = cdoOutput;
  std::string ProjectPath;
  std::string CurveTitle;
  std::int32_t CurveNo = 0;
  bool Visible = false;
  bool IsMinimaShown = true;
  bool IsMaximaShown = true;
  std::int32_t NumActiveSteps = 0;
  // The number of valid entries of Points.
  std::int32_t NumSteps = 0;
  double Zeta = 0.05;
  std::vector<std::unique_ptr<TPhase>> Phases;
  // The spacing of the x values of the points, -1 when not equidistant.
  double TimeStep = -1;
  double DynMax = 0;
  std::vector<TPointRec> Points;
  TOldCurveSettingsFlags SettingsFlags;
  std::int32_t OldXType = 0, OldYType = 0, OldXNode = 0, OldYNode = 0;
  bool Smoothing = false;
  std::int32_t SmoothingSize = 0;
  bool InvX = false;
  bool InvY = false;
  std::vector<TPointRec> ComputedCurveData;

  TAxes SpectrumTimeAxis() const { return FSpectrumTimeAxis; }
  TAxes SpectrumDataAxis() const { return FSpectrumDataAxis; }

  void SetStateParamInfoGetter(model::TGetStateParamInfoFunction getter) { FStateParamInfoGetter = std::move(getter); }
  void SetCalcParamInfoGetter(model::TGetCalcParamInfoFunction getter) { FCalcParamInfoGetter = std::move(getter); }
  bool HasStateParamInfoGetter() const { return static_cast<bool>(FStateParamInfoGetter); }

  // The first phase with that number; null when none.
  TPhase* GetPhase(TPhaseNoRec phaseNo) const;
  // False for a negative number and for a number without a phase.
  bool IsPhaseEnabled(TPhaseNoRec phaseNo) const;
  // The caption of the quantity on the axis (Z: that of the y origin).
  std::string GetAxesDescription(TAxes axis) const;
  // A state parameter or calculated result without its getter gives
  // utUndefined (no getter is called that is not there).
  model::TUnitType GetUnitType(TAxes axis) const;
  // True unless both x and y name a quantity.
  bool OldFormat() const;
  void InvertValues(bool invertX, bool invertY);
  void ExchangeAxes(bool isSpectralCurve);
  void RecalcTimeStep();

  // ---- spectra (each fills ComputedCurveData) ----
  bool FillFourierData(TSpecType specType, TFourierSpectrum spectrum);
  // The power of the y samples over that of the z samples (raw powers, so
  // a top record twice the bottom one amplifies 4 times); 0 where the
  // bottom power is at most 1e-10.
  bool FillAmplificationData(TSpecType specType);
  // "gravity": 9.80665 m/s^2 in the unit of the accelerations.
  bool FillAriasIntensityData(bool inPercentage, double gravity);
  bool FillAriasIntensityData(bool inPercentage, const runtime::units::TUnitPrototype& gravityUnit);
  // False without a point of an enabled phase, and when no period could be
  // computed (the routine's message has been shown).
  bool FillPSAData(double endTime);
  bool FillDRFData(double endTime);
  void ClearSpectrumData() { ComputedCurveData.clear(); }
  bool PreparePointYData(std::vector<double>& values) const;
  bool PreparePointData(std::vector<double>& values, TAxes sample) const;
  void FillSpectrumData(const std::vector<double>& values, TSpecType specType, double delta);

  // The "Curve" element appended to "root":
  //   "Settings": CurveNo, NumSteps, InvX, InvY, Visible, AutoSpectrum,
  //     PtsPerSeg, FreqStep, NumActiveSteps, ProjectPath, CurveTitle, Zeta,
  //     IsMinimaShown, IsMaximaShown, SpectrumTimeAxis;
  //   "Phases": one "Phase" each (PhaseNo, ParentPhaseNo,
  //     PhaseTimeStepInSeconds, Enabled, IsDyn, Name);
  //   "DataPoints": one "Point" per step, attributes Prev, Phase, Step, X,
  //     Y and Z (Z left out when 0; NaN written "NaN");
  //   "PointX", "PointY", "PointZ": "NodeStressPointNode" (when there is a
  //     point), ContourType, ProjectDataType, StateParam;
  //   TimeStep, Smoothing, SmoothingSize, DataOrigin;
  //   "DisplayOptions": Fitting, LineStyle, LineColor, LineWidth, Markers,
  //     MarkStartOfPhase, MarkerStyle, MarkerWidth, MarkerColor, Interval.
  void SaveToXML(pugi::xml_node& root) const;
  // Reads each value that is present (older charts' "Settings" display
  // values and "Points" too); the points of the origins are found in the
  // data model's lists (none without a data model). A value that cannot be
  // read raises ECurvesError.
  void LoadFromXML(const pugi::xml_node& curveNode, results::TDataModel* dataModel);

 private:
  bool FillResponseSpectrum(double endTime, bool relativeDisplacement);
  std::string GetPointOriginDescription(const TPointOrigin& origin) const;

  const model::TGenInfo* FGenInfo;
  TCurveDisplayOptions FDisplayOptions;
  TPointOrigin FPointX, FPointY, FPointZ;
  TAxes FSpectrumTimeAxis;
  TAxes FSpectrumDataAxis;
  model::TGetStateParamInfoFunction FStateParamInfoGetter;
  model::TGetCalcParamInfoFunction FCalcParamInfoGetter;
};

// 9.80665 m/s^2 in the given acceleration unit.
double StandardGravityInUnit(const runtime::units::TUnitPrototype& gravityUnit);

}  // namespace vrk::curves
