#pragma once
// TGraph: one chart of up to 100 curves of an opened project: its graph
// type, axis settings, titles, legend settings, a copy of general project
// information, a preview picture (PNG bytes) and, for cross-section curves,
// a graph-type state. TGraphList: the charts of a project, loaded once
// from the project's chart file (".gxl") and preview file (".gpv") and
// written back.
//
// What a chart needs of its project (the data model for units and
// parameter names, the phases and their time steps) comes through
// IGraphProject; a chart may have none (no curve can then be added).
//
// Chart file: an XML document, root "GraphList", one "Graph" per stored
// chart ("Version", "Settings", "Curves", "Data"); see graph.cpp for the
// settings in order. Preview file: per stored chart, in list order, a
// 32-bit little-endian byte count N and N bytes of PNG data; N = 0 for a
// chart without a picture, so the records always match the charts.
//
// A file is written only when what the list would write differs from what
// it would have written right after loading (so a project only looked at
// leaves both files as they were, and makes none), through a temporary
// file renamed over the old one, so a failed save keeps the old file and
// says why. A file that was not read completely, or that holds what the
// list does not know (another element than the chart list, entries of the
// list other than charts, preview records beyond the charts), is first
// kept beside its new form as "<name>.unread". Reading checks every
// record's length against the bytes left.
//
// UI thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "curves/charts/curve_definitions.h"
#include "curves/charts/graph_type_state.h"
#include "curves/data/curve.h"
#include "model/definitions/project_type.h"
#include "runtime/write_back.h"

namespace pugi {
class xml_node;
}
namespace vrk::files {
class TProjectDir;
}
namespace vrk::model {
class TGenInfo;
class TPhaseData;
class TPhaseDataList;
}  // namespace vrk::model
namespace vrk::results {
class TDataModel;
}

namespace vrk::curves {

enum TGraphType : std::uint8_t {
  gtNormal = 0,
  gtFourierPower = 1,
  gtPSA = 2,
  gtDRF = 3,
  gtAmplification = 4,
  gtFourierAmplitude = 5,
  gtArias = 6,
  gtCrossSectionCurves = 7
};
inline constexpr int kGraphTypeCount = 8;
inline constexpr int kMaxCurvesPerChart = 100;

// The caption of the program's message boxes (the application's title);
// the program sets it at start-up.
void SetCurvesMessageCaption(const std::string& caption);
const std::string& CurvesMessageCaption();

// What a chart uses of its opened project.
class IGraphProject {
 public:
  virtual ~IGraphProject() = default;
  virtual results::TDataModel* DataModel() = 0;
  virtual const model::TPhaseDataList* PhaseList() = 0;
  virtual model::TProjectType ProjectType() = 0;
  virtual files::TProjectDir* ProjectDir() = 0;
  // The time increments (mTime, mDynTime) of the calculation information of
  // a phase's last step; false when the phase has none.
  virtual bool PhaseTimeSteps(const model::TPhaseData& phase, double& mTime, double& mDynTime) = 0;
};

struct TGeneralFlags {
  std::uint8_t Model = 0;
  std::uint8_t Elements = 0;
  double XAccel = 0;
  double YAccel = 0;
  std::uint8_t DynLoadSystem = 0;
  std::uint8_t B2 = 0;
  std::int32_t unLength = 0;
  std::int32_t unForce = 0;
  std::int32_t unTime = 0;
};

struct TGraphSettingsFlags {
  bool XLin = true, YLin = true;
  bool XAutoScale = true, YAutoScale = true;
  double XMin = 0, XMax = 50, YMin = 0, YMax = 0;
  bool HorGrid = true, VerGrid = true;
  bool Orthonormal = false;
  bool Exchange = false;
  bool XFlip = false, YFlip = false;
  TPenStyle GridStyle = psDot;
  TColor GridCol = 0;
  std::int32_t NumCurves = 0;
  std::uint8_t XAxis = 0, YAxis = 0;
  bool IsSpectrum = false;
  TSpecType SpecType = stFreq;
  TGeneralFlags GeneralInfoFlags;
  std::int32_t ActiveCurve = 0;
  std::int32_t LegendWidth = 0;
  std::int32_t ChartNo = 0;
  bool Is3D = false;
  bool IsAriasCurveInPercentage = false;
};

struct TGeneralStrings {
  std::string User, Company, Title, Comments, UnitL, UnitF, UnitT, UnitTemp, UnitMass, UnitEnergy, UnitPower;
};

struct TGraphSettingsStrings {
  std::string ChartTitle, XLabel, YLabel, XUnit, YUnit;
  TGeneralStrings GeneralInfoStrings;
};

class TGraph {
 public:
  // "project" may be null; not owned.
  explicit TGraph(IGraphProject* project);
  ~TGraph();
  TGraph(const TGraph&) = delete;
  TGraph& operator=(const TGraph&) = delete;

  // ---- curves ----
  // Callers check OkToAddCurve first.
  TCurve& AddCurve();
  void DeleteCurve(int curveIndex);
  void ExchangeCurves(int index1, int index2);
  // False at 100 curves, after "Maximum number of curves per chart reached.".
  bool OkToAddCurve() const;
  int NrCurves() const { return static_cast<int>(Curves.size()); }
  TCurve& Curve(int index) const;
  // Two tab-separated fields or more a line: x the second-last, y the last.
  void AddCurveFromClipboard(const std::string& clipboardText);

  // ---- axes ----
  void ExchangeAxes();
  void ResetPSADRF();
  std::string GetAxesDescription(TAxes axis);
  // The description followed by " [unit]"; the description alone for a
  // quantity without unit.
  std::string GetAxesDescriptionWithUnits(TAxes axis);
  // The chart must have a curve (runtime::EIndexOutOfBounds otherwise).
  std::string GetUnit(TAxes axis);
  std::string GetChartTitle() const { return SettingsStrings.ChartTitle; }
  std::string GetComments() const;
  void GetGroups();
  static TCurveDataGroup GetCurveDataGroup(model::TContourType contourType, TProjectDataType projectDataType) {
    return curves::GetCurveDataGroup(contourType, projectDataType);
  }
  bool AllCurvesSameResult(TAxes axis) const;
  bool Is3D() const { return FProjectType == model::pt3DKindD || FProjectType == model::pt3DKindH; }
  void UpdateCurvePhaseRecs(TCurve& curve);

  // ---- change tracking and saving ----
  bool Changed() const { return FChanged; }
  void SetChanged(bool value);
  void CreatePreview();
  // Marks the chart stored and unchanged (the list writes the files).
  void Save();
  // Before the chart's view closes: a changed chart that is stored is
  // saved; a changed one that is not asks "Chart has changed. Do you want
  // to save it?" (Yes saves it, No drops the changes, so that it is not
  // asked again). False when the user chose Cancel: the view stays open
  // and the chart as it is.
  bool SaveChangesQuery();
  // The same before a close of the chart's project that the user cannot
  // keep from happening (the program closes the project): a changed chart
  // that is not stored asks "Chart has changed. Do you want to save it?
  // (The project will be closed either way.)" with Yes and No only.
  void SaveChangesBeforeForcedClose();

  // ---- chart file ----
  void SaveToXML(pugi::xml_node& parent);
  void LoadFromXML(const pugi::xml_node& graphNode);

  TGraphType GraphType() const { return FGraphType; }
  void SetGraphType(TGraphType value) { FGraphType = value; }
  // The state of the current graph type, or null when it has none.
  TSpecificGraphTypeState* GraphTypeState() const;
  TCsCurveGraphState* CsCurveGraphState() const;
  TAxes SpectrumTimeAxis() const { return FSpectrumTimeAxis; }
  IGraphProject* Project() const { return FProject; }
  model::TProjectType ProjectType() const { return FProjectType; }
  void SetProjectType(model::TProjectType value) { FProjectType = value; }
  bool OnDisk() const { return FOnDisk; }
  void SetOnDisk(bool value) { FOnDisk = value; }
  const std::vector<std::uint8_t>& Preview() const { return FPreview; }
  void SetPreview(std::vector<std::uint8_t> bytes) { FPreview = std::move(bytes); }

  std::function<void(TGraph&)> OnChanged;
  // A PNG picture of the chart, made by its view; empty for none.
  std::function<std::vector<std::uint8_t>(TGraph&)> OnCreateMetaFile;
  std::string CurrentChartW;
  bool ShowLegend = true;
  bool ShowLegendInChart = false;
  double LegendPosX = 0, LegendPosY = 0;
  double PSAEndTime = 10;
  std::vector<std::unique_ptr<TCurve>> Curves;
  TGraphSettingsFlags SettingsFlags;
  TGraphSettingsStrings SettingsStrings;
  TCurveDataGroup GroupX = cdgNone, GroupY = cdgNone;

 private:
  // The axis as the descriptions take it: for spectra 0 the time axis, 1
  // the value axis.
  int MappedAxis(TAxes axis) const;
  void AssignStyle(TCurve& curve, int index);
  const model::TGenInfo* GenInfo() const;
  std::unique_ptr<TCurve> NewCurve(TAxes spectrumTimeAxis, bool stateParameterGetter);

  IGraphProject* FProject;
  model::TProjectType FProjectType = model::ptUndefined;
  bool FChanged = false;
  std::vector<std::uint8_t> FPreview;
  bool FOnDisk = false;
  TGraphType FGraphType = gtNormal;
  std::map<TGraphType, std::unique_ptr<TSpecificGraphTypeState>> FSpecificGraphTypeStates;
  TAxes FSpectrumTimeAxis = XAxis;
};

// The result of reading or writing the chart files.
struct TGraphListResult {
  bool Ok = true;
  std::string Error;  // empty when Ok
  // The files not read completely that were kept before they were
  // replaced: the file and its copy.
  std::vector<std::pair<std::string, std::string>> Kept;
};

class TGraphList {
 public:
  explicit TGraphList(IGraphProject* project);
  ~TGraphList();

  int Count() const { return static_cast<int>(FGraphs.size()); }
  TGraph& GetGraph(int index) const;
  // A new chart titled "Chart %d" with the smallest free number.
  TGraph& AddNewGraph();
  // A copy through the chart file form, titled "<title> (Copy)", behind the
  // source; it is stored.
  TGraph& CopyGraph(int index);
  void DeleteGraph(int index);
  // Appends a chart made elsewhere (a cross-section curves view's).
  TGraph& Adopt(std::unique_ptr<TGraph> graph);

  // Once per list: reads the chart file and the previews (the working
  // folder's when it has them, else the data folder's; nothing is copied).
  // A chart file that cannot be read completely shows "Unable to load the
  // charts" (caption "charts") with the file and what is wrong, and keeps
  // the charts read before the failure; a preview file likewise "Unable to
  // load the curves." (caption "Loading curves"), saying that the chart
  // pictures failed; running out of memory is told as such. True when the
  // list has a chart, or there was no file.
  bool Load(files::TProjectDir& projectDir);
  // Writes the stored charts and their previews where they changed (into
  // the working folder); reports a write failure with the old file kept,
  // and the copies kept of files not read completely.
  TGraphListResult Save(files::TProjectDir& projectDir);
  bool LoadedFromDisk() const { return FLoadedFromDisk; }
  bool LoadedCleanly() const { return FChartsAsRead.Clean && FPreviewsAsRead.Clean; }

  // The files' forms, for tests and tools.
  TGraphListResult SaveToFiles(const std::string& chartFile, const std::string& previewFile);
  bool LoadFromFiles(const std::string& chartFile, const std::string& previewFile);
  // Reads preview records into the stored charts: false (and nothing read
  // for that record) when a count is negative or runs past the end, or
  // bytes follow the last record. An empty text is no pictures.
  bool ReadPreviews(const std::string& bytes);
  // The preview records of the stored charts, each picture made anew
  // first by the chart's view (when one shows it).
  std::string WritePreviews();
  // The chart file's text for the stored charts.
  std::string ChartsXML();

  IGraphProject* Project() const { return FProject; }

 private:
  // What is wrong with the preview records; empty when they were read.
  std::string ReadPreviewRecords(const std::string& bytes);
  // The preview records of the pictures the stored charts hold.
  std::string PreviewRecords() const;
  // Writes where the texts changed; the paths are asked only then.
  TGraphListResult SaveTo(const std::function<std::string()>& chartFile,
                          const std::function<std::string()>& previewFile);

  IGraphProject* FProject;
  std::vector<std::unique_ptr<TGraph>> FGraphs;
  bool FLoadedFromDisk = false;
  runtime::TFileAsRead FChartsAsRead;
  runtime::TFileAsRead FPreviewsAsRead;
};

}  // namespace vrk::curves
