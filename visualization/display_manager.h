#pragma once
// TDisplayManager: the display state of one result view, in the least form
// that the builders, the plot core and the views read: the displayed report,
// plot type and allowed plot types, smoothing and transparency switches,
// the displayed value range with the ids of its extremes, the explode
// factor, and the view's legend, scale factors and flag manager, which it
// owns. TDisplayManProjectData is the record of project facts it is created
// with. The "DisplayManager" XML element stores the state of a view.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include <pugixml.hpp>

#include "geometry/point.h"
#include "model/data_point.h"
#include "model/definitions/data_model_enums.h"
#include "model/definitions/data_model_types.h"
#include "model/definitions/project_type.h"
#include "plot/legend_data.h"
#include "plot/plot_annotations.h"
#include "plot/plot_types.h"
#include "plot/scale_factor_manager.h"
#include "reports/flag_manager.h"
#include "reports/report_information.h"
#include "runtime/multicast_event.h"
#include "visualization/visualization_errors.h"

namespace vrk::visualization {

// A stored display state that cannot be applied (a report id the catalogue
// does not have).
class EDisplayManagerError : public EVisualizationError {
 public:
  using EVisualizationError::EVisualizationError;
};

enum class TScanLineType : std::uint8_t { sltOFF, sltMinMax, sltUser, sltPosition };
enum class TMeshPointType : std::uint8_t { mptNode, mptStress, mptMaterial };
enum class TCrossSectionType : std::uint8_t { cstNone, cstVertical, cstHorizontal, cstArbitrary };

// What a display manager takes over of its project when it is created.
struct TDisplayManProjectData {
  model::TProjectType ProjectType = model::ptUndefined;
  model::TCallType CallType = model::TCallType::Undefined;
  double MeshDiagonal = 0;
  bool UsesCamClayModel = false;
  bool UsesSofteningModel = false;
  bool UsesUserDefinedModel = false;
  TCrossSectionType CrossSectionType = TCrossSectionType::cstNone;
  // The data model's look-ups of the state parameters and calculated
  // results (name, units, unit type by index); empty when the project
  // gives none.
  model::TGetStateParamInfoFunction GetStateParameterData = nullptr;
  model::TGetCalcParamInfoFunction GetCalcParameterData = nullptr;
};

using TDisplayChangedEvent = runtime::TMethod<>;
using TPlotTypeSet = std::set<plot::TPlotType>;

class TDisplayManager : public plot::IAnnotationDisplay {
 public:
  // Copies "displayType" when given (the caller keeps its own); "flagManager"
  // may be null for views without geometry flags. Raises what the legend's
  // registry read raises.
  TDisplayManager(const reports::TReportInformation* displayType, const TDisplayManProjectData& projectData,
                  std::unique_ptr<reports::TFlagManager> flagManager);
  ~TDisplayManager() override;
  TDisplayManager(const TDisplayManager&) = delete;
  TDisplayManager& operator=(const TDisplayManager&) = delete;

  // ---- displayed report ----
  // Null while the view shows no report.
  const reports::TReportInformation* DisplayType() const { return FDisplayType.get(); }
  // Copies "report" (null: no report). A plot of vector data whose main
  // contour type is a displacement (the deformed mesh) is drawn on the
  // deformed mesh; any other report is not. A report of another quantity
  // gives up a legend range given for the one before (auto scale again).
  void SetDisplayType(const reports::TReportInformation* report);
  model::TContourType MainContourType() const override;
  std::int32_t StateParameterIndex() const override { return FStateParameterIndex; }
  void SetStateParameterIndex(std::int32_t value) { FStateParameterIndex = value; }
  bool UseSmoothing() const override { return FUseSmoothing; }
  void SetUseSmoothing(bool value) { FUseSmoothing = value; }
  std::int32_t SmoothingType() const override { return FSmoothingType; }
  void SetSmoothingType(std::int32_t value) { FSmoothingType = value; }

  // ---- plot type ----
  plot::TPlotType PlotType() const { return FPlotType; }
  // Stores the plot type and marks the display settings changed.
  void SetPlotType(plot::TPlotType value);
  const TPlotTypeSet& PlotTypeSet() const { return FPlotTypeSet; }
  // Stores the allowed set and keeps the current plot type when allowed;
  // else "defaultType" when allowed, else ptDistribution, then
  // ptDistributionPlane, else the first allowed one (ptNone for none).
  void ApplyPlotTypeSet(const TPlotTypeSet& plotTypes, plot::TPlotType defaultType);

  // Chooses the plot types the displayed report offers (ApplyPlotTypeSet);
  // a plain display manager offers what it was given.
  virtual void SetPlotTypes() {}

  // ---- switches ----
  bool SoilTransparent() const { return FSoilTransparent; }
  void SetSoilTransparent(bool value) { FSoilTransparent = value; }
  bool ContourTransparent() const { return FContourTransparent; }
  void SetContourTransparent(bool value) { FContourTransparent = value; }
  bool DeformedResultView() const { return FDeformedResultView; }
  void SetDeformedResultView(bool value) { FDeformedResultView = value; }
  bool ShowDeformedMesh() const { return FShowDeformedMesh; }
  void SetShowDeformedMesh(bool value) { FShowDeformedMesh = value; }
  // Whether the deformed mesh may be drawn scaled (true unless switched
  // off: the view data of a material-point model does).
  virtual bool AllowScaledDeformedMesh() const { return FAllowScaledDeformedMesh; }
  void SetAllowScaledDeformedMesh(bool value) { FAllowScaledDeformedMesh = value; }
  // The deformed mesh is shown and scaling it is allowed.
  bool IsDeformedMesh() const { return FShowDeformedMesh && AllowScaledDeformedMesh(); }
  bool NodeSelection() const { return FNodeSelection; }
  // Marks the display settings changed when the value changes.
  void SetNodeSelection(bool value);
  TScanLineType ScanLineType() const { return FScanLineType; }
  void SetScanLineType(TScanLineType value) { FScanLineType = value; }
  bool ScanlineLabel() const { return FScanlineLabel; }
  void SetScanlineLabel(bool value) { FScanlineLabel = value; }
  // The two points of a user-defined scan line (any other count: none).
  model::TDataPointList& UserScanline() { return FUserScanline; }
  const model::TDataPointList& UserScanline() const { return FUserScanline; }
  // Lightness level 0..4 of shaded faces (2: unchanged).
  int ColorScheme() const { return FColorScheme; }
  void SetColorScheme(int value) { FColorScheme = value; }
  // Results of items that take no part in a safety calculation are shown.
  bool ShouldShowInactiveSafetyClusters() const { return FShowInactiveSafetyClusters; }
  void SetShowInactiveSafetyClusters(bool value) { FShowInactiveSafetyClusters = value; }
  // The report has vector data and its main contour type is ctCUx.
  bool IsConnectivityPlot() const;
  // The displayed report has a legend: a plot of a result quantity without
  // vector (a report with one, as the deformed mesh and the connectivity
  // plot, draws the mesh and no values) other than the plastic points;
  // element geometry measures only while the legend has a valid range.
  virtual bool CanDisplayLegend() const;
  // How the legend is drawn for the current plot type: lines for contour
  // lines, coloured lines for coloured contour lines, the quality legend
  // for mesh-quality measures, the length scale for diagrams filled in the
  // colour of the sign and for envelopes, else the colour bar.
  virtual plot::TLegendMode GetLegendMode() const;
  // The title of the plot: the displayed report's description with the
  // caption of its quantity; for a state parameter or a calculated result
  // the name the look-up gives for the state-parameter index, or "State
  // parameter" / "Calculated result" and the index + 1 without a look-up.
  // Empty without report.
  std::string GetTitle() const;
  // The look-ups of state-parameter and calculated-result names, taken from
  // the project data at creation; a view re-points them at its project.
  void SetStateParamInfoGetter(model::TGetStateParamInfoFunction getter) { FStateParamInfoGetter = std::move(getter); }
  void SetCalcParamInfoGetter(model::TGetCalcParamInfoFunction getter) { FCalcParamInfoGetter = std::move(getter); }
  bool HasStateParamInfoGetter() const { return static_cast<bool>(FStateParamInfoGetter); }
  bool HasCalcParamInfoGetter() const { return static_cast<bool>(FCalcParamInfoGetter); }
  // The result grid: X and Y are the spacings, and the place of grid point
  // (0, 0). A zero step means "one hundredth of the model".
  const geometry::TVrkPointRec& ResultGridStep() const { return FResultGridStep; }
  void SetResultGridStep(const geometry::TVrkPointRec& value) { FResultGridStep = value; }
  const geometry::TVrkPointRec& ResultGridOffSet() const { return FResultGridOffSet; }
  void SetResultGridOffSet(const geometry::TVrkPointRec& value) { FResultGridOffSet = value; }
  double ExplodeFactor() const { return FExplodeFactor; }
  void SetExplodeFactor(double value) { FExplodeFactor = value; }
  // One step of exploding (factor above 1: the clusters move apart) or
  // imploding (below 1: each cluster shrinks towards its centre), outwards
  // (further from 1) or inwards (back towards 1, never past it). A step
  // outwards of the other kind starts again from 1. Steps of 0.1; the
  // factor stays within 0.1 .. 10.
  enum class TExplodeType { exExplode, exImplode };
  enum class TExplodeDir { exOut, exIn };
  void Explode(TExplodeType type, TExplodeDir dir);
  // The parts are drawn apart: |ExplodeFactor - 1| > 1e-5 (1.00001 is not).
  bool DoExplode() const;
  // Smoothed results are smoothed across the model's discontinuities as
  // well: while the view smooths, the smoothing type follows the switch.
  bool IgnoreDiscontinuities() const { return FIgnoreDiscontinuities; }
  void SetIgnoreDiscontinuities(bool value);
  bool ChangedDisplaySettings() const { return FChangedDisplaySettings; }
  void SetChangedDisplaySettings(bool value) { FChangedDisplaySettings = value; }

  // ---- displayed range ----
  double MinDisplayedValue() const { return FMinDisplayedValue; }
  double MaxDisplayedValue() const { return FMaxDisplayedValue; }
  std::int32_t MeshPointNumberMinValue() const { return FMeshPointNumberMinValue; }
  std::int32_t MeshPointNumberMaxValue() const { return FMeshPointNumberMaxValue; }
  std::int32_t ElementNumberMinValue() const { return FElementNumberMinValue; }
  std::int32_t ElementNumberMaxValue() const { return FElementNumberMaxValue; }
  TMeshPointType MinMeshPointType() const { return FMinMeshPointType; }
  TMeshPointType MaxMeshPointType() const { return FMaxMeshPointType; }
  bool MinMaxLocked() const { return FMinMaxLocked; }
  void SetMinMaxLocked(bool value) { FMinMaxLocked = value; }
  // A range was found: minimum <= maximum.
  bool HasMinMax() const { return FMinDisplayedValue <= FMaxDisplayedValue; }
  // Nothing when both extremes, their points, elements and point types
  // equal the displayed ones; else stores them
  // with their points and elements, sets the automatic scale factor of the
  // report's scale group from the largest of |max|, |min| and |max - min|
  // (a found range only), updates the legend range (unless locked while the
  // legend has a valid range) and raises OnMinMaxChanged.
  void SetMinMaxValues(double minValue, double maxValue, std::int32_t minMeshPoint, std::int32_t maxMeshPoint,
                       std::int32_t minElement, std::int32_t maxElement, TMeshPointType minType,
                       TMeshPointType maxType);
  // The range back to unset (1e100, -1e100), ids -1, and the legend's with
  // it unless the range is locked; raises OnMinMaxChanged.
  void ResetMinMaxValues();

  // ---- scaling ----
  // The scale group of the displayed report (sgUndefined without report).
  virtual model::TScaleGroup GetScaleGroup() const;
  // A value or vector times the scale factor of GetScaleGroup.
  double ScaleValue(double value) const;
  geometry::TVrkPointRec ScaleVector(const geometry::TVrkPointRec& vector) const;
  // A displacement times the deformation scale factor; a connectivity
  // (interface) offset times its own factor.
  geometry::TVrkPointRec ScaleDeformation(const geometry::TVrkPointRec& vector) const;
  geometry::TVrkPointRec ScaleInterfaceVector(const geometry::TVrkPointRec& vector) const;

  // ---- owned parts ----
  plot::TLegendData& LegendData() { return *FLegendData; }
  const plot::TLegendData& LegendData() const { return *FLegendData; }
  plot::TScaleFactorManager& ScaleFactors() { return *FScaleFactors; }
  const plot::TScaleFactorManager& ScaleFactors() const { return *FScaleFactors; }
  // Null for a view without geometry flags.
  reports::TFlagManager* FlagManager() { return FFlagManager.get(); }
  const reports::TFlagManager* FlagManager() const { return FFlagManager.get(); }
  // The project facts it was created with (the look-ups are kept apart,
  // see SetStateParamInfoGetter).
  const TDisplayManProjectData& ProjectData() const { return FProjectData; }
  void SetMeshDiagonal(double length);

  runtime::TMulticastEvent<TDisplayChangedEvent>& OnMinMaxChanged() { return FOnMinMaxChanged; }

  // Adds "DisplayManager" under "parent" with the call type, switches,
  // displayed report ("DisplayType", its ID), state-parameter index, colour
  // scheme, plot type, result grid ("ResultGridStep", "ResultGridOffSet"),
  // scan-line settings ("ScanLineType", "ScanlineLabel", "UserScanline" of
  // "DataPoint" elements), "ShowInactiveSafetyClusters", explode factor,
  // scale factors, flags and legend.
  void SaveToXML(pugi::xml_node parent) const;
  // Reads the first "DisplayManager" at any depth below "node" (none:
  // nothing changes); a missing child keeps its setting. A "DisplayType" ID
  // missing from "catalogue", or a plot type, scan-line type, colour scheme
  // or point ID out of range, raises EDisplayManagerError naming the value,
  // and malformed text raises runtime::EConvertError; either way nothing
  // changes.
  void LoadFromXML(pugi::xml_node node, const reports::TReportInformationList& catalogue);

 private:
  // SetDisplayType without its care for the legend (a stored view brings
  // its own).
  void AssignDisplayType(const reports::TReportInformation* report);
  TDisplayManProjectData FProjectData;
  std::unique_ptr<reports::TReportInformation> FDisplayType;
  std::int32_t FStateParameterIndex = 0;
  model::TGetStateParamInfoFunction FStateParamInfoGetter;
  model::TGetCalcParamInfoFunction FCalcParamInfoGetter;
  bool FUseSmoothing = false;
  std::int32_t FSmoothingType = 0;
  plot::TPlotType FPlotType = plot::ptNone;
  TPlotTypeSet FPlotTypeSet;
  bool FSoilTransparent = false;
  bool FContourTransparent = false;
  bool FDeformedResultView = false;
  bool FShowDeformedMesh = false;
  bool FAllowScaledDeformedMesh = true;
  bool FNodeSelection = false;
  bool FChangedDisplaySettings = false;
  bool FIgnoreDiscontinuities = false;
  TScanLineType FScanLineType = TScanLineType::sltOFF;
  bool FScanlineLabel = false;
  model::TDataPointList FUserScanline;
  int FColorScheme = 2;
  bool FShowInactiveSafetyClusters = false;
  geometry::TVrkPointRec FResultGridStep;
  geometry::TVrkPointRec FResultGridOffSet;
  double FExplodeFactor = 1;
  double FMinDisplayedValue = 1e100;
  double FMaxDisplayedValue = -1e100;
  std::int32_t FMeshPointNumberMinValue = -1;
  std::int32_t FMeshPointNumberMaxValue = -1;
  std::int32_t FElementNumberMinValue = -1;
  std::int32_t FElementNumberMaxValue = -1;
  TMeshPointType FMinMeshPointType = TMeshPointType::mptNode;
  TMeshPointType FMaxMeshPointType = TMeshPointType::mptNode;
  bool FMinMaxLocked = false;
  std::unique_ptr<plot::TLegendData> FLegendData;
  std::unique_ptr<plot::TScaleFactorManager> FScaleFactors;
  std::unique_ptr<reports::TFlagManager> FFlagManager;
  runtime::TMulticastEvent<TDisplayChangedEvent> FOnMinMaxChanged;
};

}  // namespace vrk::visualization
