#pragma once
// The cross-section curves view's chart and data: one result quantity along
// a cross section, one curve per requested step, over the section's line
// variable.
//
// TVisualizationCSCurves owns the chart control (TVisualizationCurvesBase)
// and draws one chart of the project's chart list (a new one, or a stored
// chart of type gtCrossSectionCurves). Draw computes only what is missing:
// a step that is no longer requested loses its curve and its cut, a step
// already drawn keeps its cut, only new steps go to the connection's
// factory (appended in request order); another quantity computes every
// step again. The chart's cross-section state keeps the cuts, so that a
// stored chart is drawn again without the section (DrawUsingSavedGraph).
// Curve names are the phase's description ("Last step of phase") or
// "<phase name> S<step>" ("Individual steps"), "_" shown as typed, with
// the step's time "t=<time> <unit>" appended when the step has one.
//
// TVisualizationDataCSCurves is the view's data (stored view kind 40): the
// requested steps, the quantity, the step choice they came from and the
// connection to the section (owned). Its stored form is "Steps" with one
// "Step" per requested step, "CsCurveContourType", and, for a soil line
// section, "CSPoints" ("CSType", "Point1", "Point2", "IsInfinite"),
// "UseSmoothing" and "StateParameterIndex", so that a stored view cuts its
// section again; the program installs how a project and a section become a
// connection (SetStoredViewServices). Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "curves/charts/graph.h"
#include "curves/charts/step_selection.h"
#include "curves/crosssection/cs_curve_connection.h"
#include "curves/gui/visualization_curves_base.h"

namespace vrk::reports {
class TReportResultData;
}

namespace vrk::curves::gui {

inline constexpr int kCSCurvesViewKind = 40;

// The name of the curve of "step" (see the file comment); "S<step>" when
// no phase holds it.
std::string CsCurveStepName(const TStepSelectionSource& source, std::int32_t step, TPhaseSelectionStyle style);

class TVisualizationCSCurves : public TVisualizationCurvesBase {
 public:
  // "graph" null: a new chart of the project's chart list. The chart's
  // OnChanged draws the curves again while the visualization lives.
  TVisualizationCSCurves(ICurvesProject& project, TGraph* graph);
  ~TVisualizationCSCurves() override;

  TGraph& Graph() const { return *FGraph; }
  const std::vector<std::int32_t>& Steps() const { return FSteps; }
  TPhaseSelectionStyle PhaseSelectionStyle() const { return FPhaseSelectionStyle; }
  void SetPhaseSelectionStyle(TPhaseSelectionStyle value) { FPhaseSelectionStyle = value; }
  TCrossSectionCurvesData& CrossSectionCurvesData() const;

  // Draws "requested" steps of "contourType" (nothing for ctUndefined or
  // ctNone). A failing factory (or none) shows its message captioned
  // "Cross section curves" and gives false; the steps dropped stay
  // dropped. The factory runs on this thread.
  bool Draw(const std::vector<std::int32_t>& requested, const TCsCurvesConnectionData* connection,
            model::TContourType contourType);
  void DrawUsingSavedGraph();
  // Another step choice: the curves are made anew for "steps".
  bool HandleOnSelectStep(const model::TStepList& steps, TPhaseSelectionStyle style);
  // The curves' points and labels again from the stored cuts, then the
  // chart.
  void RefreshCurves();
  void RefreshChart();
  // Marks the chart stored ("Save chart").
  void SaveGraph() { FGraph->Save(); }
  // Raised after the chart was drawn (the view's tool windows follow).
  std::function<void()> OnRefreshed;

 private:
  ICurvesProject& FProject;
  TGraph* FGraph;
  std::vector<std::int32_t> FSteps;
  TPhaseSelectionStyle FPhaseSelectionStyle = pssLastStepOnly;
  const TCsCurvesConnectionData* FConnection = nullptr;
};

class TVisualizationDataCSCurves : public TVisualizationDataCurvesBase {
 public:
  // A view of a section: "steps" are requested, "connection" (taken over)
  // makes their cuts.
  TVisualizationDataCSCurves(ICurvesProject& project, std::vector<std::int32_t> steps,
                             const TStepSelectionProperties& properties,
                             std::unique_ptr<TCsCurvesConnectionData> connection, model::TContourType contourType);
  // A view of a stored chart (no connection, no result menu).
  TVisualizationDataCSCurves(ICurvesProject& project, TGraph& graph);
  // The empty view data a stored view reads into; raises ECurvesError when
  // the program installed no services for "project".
  explicit TVisualizationDataCSCurves(visualization::IVisualizationProject* project);
  ~TVisualizationDataCSCurves() override;

  ICurvesProject& CurvesProject() const { return *FCurvesProject; }
  const std::vector<std::int32_t>& StepList() const { return FStepList; }
  model::TContourType ContourType() const { return FContourType; }
  void SetContourType(model::TContourType value) { FContourType = value; }
  TStepSelectionProperties& StepSelectionProperties() { return FStepSelectionProperties; }
  TCsCurvesConnectionData* ConnectionData() const { return FConnection.get(); }
  bool IsGraphFromCurvesManager() const { return FGraphFromCurvesManager != nullptr; }
  // Null before Initialize.
  TVisualizationCSCurves* VisualizationCSCurves() const { return FVisualization.get(); }
  TVisualizationCurveChart* Chart() const { return FVisualization ? FVisualization->Chart() : nullptr; }
  TGraph* Graph() const { return FVisualization ? &FVisualization->Graph() : FGraphFromCurvesManager; }

  // The stored chart's curves, or every requested step; false when the
  // steps could not be computed (the user was told).
  void Initialize() override;
  bool Draw();
  // After a step, unit or quantity change: the steps shown are requested
  // again and drawn.
  void ReInitialize() override;

  // "<chapter> <chart title>.svg" in the report's working directory; raises
  // ECurvesError "Tried to make a report of an unsaved CS Curve." for a view
  // of no stored chart.
  void AddImageToReport(reports::TReportResultData& report, const std::string& chapterNr);
  // The table of the curves as "<chapter> <caption>.TXT".
  void AddTablesToReport(reports::TReportResultData& report, const std::string& chapterNr, bool convertText);

  // ---- TVisualizationDataBase ----
  bool GetIs3D() const override;
  void SaveToXML(pugi::xml_node root) const override;
  // Raises ECurvesError when the stored section cannot be cut again.
  void LoadFromXML(const pugi::xml_node& root) override;
  std::unique_ptr<visualization::TVisualizationDataBase> Clone() const override;
  TVisualizationCurvesBase* GetVisualizationCurvesBase() const override { return FVisualization.get(); }

  // How a stored view finds its curves project and cuts its soil section
  // again; installed by the program.
  struct TStoredViewServices {
    std::function<ICurvesProject*(visualization::IVisualizationProject*)> CurvesProjectOf;
    std::function<std::unique_ptr<TCsCurvesConnectionData>(ICurvesProject&, const TCsCurvesSoilSection&)>
        SoilSectionConnection;
  };
  static void SetStoredViewServices(TStoredViewServices services);

 protected:
  void CreateVisualization() override;

 private:
  ICurvesProject* FCurvesProject;
  std::vector<std::int32_t> FStepList;
  std::unique_ptr<TVisualizationCSCurves> FVisualization;
  std::unique_ptr<TCsCurvesConnectionData> FConnection;
  model::TContourType FContourType = model::ctNone;
  TStepSelectionProperties FStepSelectionProperties;
  TGraph* FGraphFromCurvesManager = nullptr;
};

// Registers TVisualizationDataCSCurves as stored view kind 40.
void RegisterCSCurvesViewKind();

}  // namespace vrk::curves::gui
