#pragma once
// TCurvesManager: the curves of one opened project. It owns the project's
// charts (the chart list, loaded from the chart file once and written back
// when the manager goes), the curve data container with its two sources
// (the points chosen before the calculation with the kernel's curve data,
// and the points chosen after it with the mined data), and the curve data
// of other projects opened only to take curves from them.
//
// The post-calculation point list is the one the result views' selection
// fills; when it has changed, LoadProjectData mines the available results
// of its points anew. Another project is opened once per canonical path of
// its project file (case-sensitive, two spellings of one file open it
// once) and whether its post-calculation points are included.
//
// Opening chart views belongs to the program's window layer: it installs
// OnShowChart; without it a chart is made and kept, and shown when a
// window layer comes. Main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "curves/charts/graph.h"
#include "curves/data/curve_data_container.h"

namespace vrk::curves {

class TCurvePoints;

// What an opened other project lends the manager: its curve data.
class IExternalCurveProject {
 public:
  virtual ~IExternalCurveProject() = default;
  // Null when the project has no phases.
  virtual TCurveDataContainer* CurveDataContainer() = 0;
  // The named curve points of the project; null when it names none.
  virtual const TCurvePoints* CurvePoints() { return nullptr; }
};
// Opens another project for its curves; raises on failure.
using TExternalCurveProjectOpener =
    std::function<std::unique_ptr<IExternalCurveProject>(const std::string& projectFile, bool includeOutputPoints)>;

enum TCurveDataContainerLoaderMode : std::uint8_t {
  cdlmCurrent,
  cdlmNewExternalCXX,
  cdlmNewExternalAll,
  cdlmExistingExternalCXX,
  cdlmExistingExternalAll
};

class TCurvesManager {
 public:
  // "project" gives the charts their project; "projectDir" and "dataModel"
  // are the opened project's (not owned). The sources read their point
  // files now, reporting each point to "curvePointAdded"; without
  // "includeOutputCurvePoints" the post-calculation file is not read.
  TCurvesManager(IGraphProject* project, files::TProjectDir& projectDir, results::TDataModel& dataModel,
                 const TCurvePointAddedCallback& curvePointAdded, bool includeOutputCurvePoints = true);
  ~TCurvesManager();
  TCurvesManager(const TCurvesManager&) = delete;
  TCurvesManager& operator=(const TCurvesManager&) = delete;

  TGraphList& GraphList() { return *FGraphList; }
  TCurveDataContainer& CurveDataContainer() { return *FCurveDataContainer; }
  model::TNodeStressPointList& PreCalc() { return *FCurveDataContainer->CurvePointsPreCalc(); }
  model::TNodeStressPointList& PostCalc() { return *FCurveDataContainer->CurvePointsPostCalc(); }
  bool HasPoints() { return PreCalc().Count() + PostCalc().Count() > 0; }
  // The points of another project (a curves window's) are not this
  // project's to write back.
  bool IsExternal() const { return FCurveDataContainer->External; }
  void SetExternal(bool value) { FCurveDataContainer->External = value; }
  bool NodeSelection() const { return FNodeSelection; }
  void SetNodeSelection(bool value) { FNodeSelection = value; }

  // Loads the charts and adds the points of their output curves to the
  // post-calculation list.
  void PrepareGraphs();
  void CollectOutputCurvePoints();
  // Mines the post-calculation points' available results when their list
  // has changed and is not empty.
  void LoadProjectData();
  // Whether a chart of the quantity can be made for a point of that kind;
  // a kind without a rule raises ECurvesError "Unsupported NSPMP type
  // encountered: %d".
  static bool CanCreateChartForDisplayType(model::TContourType contourType, model::TNSPMPType kind);
  // A chart of the quantity over the steps at the post-calculation point
  // "pointIndex" (the last point for a negative or unknown index: a caller
  // that picked a point already listed names it, else the chart would show
  // whichever point was listed last); null (nothing made) when the list is
  // empty.
  TGraph* CreateChartFromDisplaytype(model::TContourType contourType, int pointIndex = -1);
  void ShowChart(int index);
  TGraph& CopyChart(int index);
  void DeleteChart(int index);
  // Writes the chart list where it changed (through temporary files);
  // false with the reason. A file not read completely is kept beside it,
  // and the user told where.
  bool SaveCharts(std::string& error);

  TCurveDataContainer* CurveDataContainerLoader(TCurveDataContainerLoaderMode mode, const std::string& projectName);
  // The data of another project, opened once per key; null (and a message
  // "Unable to load project "%s".") when it cannot be opened.
  TCurveDataContainer* GetExternalCurveDataContainer(const std::string& projectFileName, bool includeOutputPoints);
  int ExternalProjectCount() const { return static_cast<int>(FExternalProjects.size()); }
  // The named curve points of the other project whose container this is;
  // null for the project's own container or an unknown one.
  const TCurvePoints* ExternalCurvePointsFor(const TCurveDataContainer& container) const;

  // Installed by the window layer.
  std::function<void(TGraph&)> OnShowChart;
  std::function<void(TGraph&)> OnCloseChartViews;
  TExternalCurveProjectOpener ExternalProjectOpener;

 private:
  IGraphProject* FProject;
  files::TProjectDir& FProjectDir;
  std::unique_ptr<TCurveDataContainer> FCurveDataContainer;
  std::unique_ptr<TGraphList> FGraphList;
  std::map<std::pair<std::string, bool>, std::unique_ptr<IExternalCurveProject>> FExternalProjects;
  bool FNodeSelection = false;
};

}  // namespace vrk::curves
