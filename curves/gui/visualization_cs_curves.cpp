/*
 * Draws curves of a quantity along a cross section, one curve per calculation step, and stores,
 * reloads, copies and reports such views. The data class holds what a view is made from (steps,
 * connection to the section, contour type, or a chart already in the chart list) and creates the
 * view on initialization. The view computes only the steps it does not show yet, puts the cuts
 * into its graph and rebuilds the chart series from that graph. Changes to the graph come back
 * through its OnChanged callback, which refreshes the chart. Stored views depend on services that
 * must be set before such a view is constructed or loaded.
 */
#include "curves/gui/visualization_cs_curves.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <algorithm>
#include <array>
#include <exception>
#include <fstream>
#include <utility>

#include <pugixml.hpp>

#include "curves/charts/curve_chart_fill.h"
#include "curves/charts/curves_manager.h"
#include "curves/crosssection/cs_curves_chart.h"
#include "curves/crosssection/cs_curves_table.h"
#include "curves/curves_errors.h"
#include "curves/gui/curve_chart_data.h"
#include "plot/xml_helpers.h"
#include "reports/report_result_data.h"
#include "reports/rich_text_conversions.h"
#include "runtime/format.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "tables/table_project.h"
#include "visualization/visualization_data_manager.h"

namespace vrk::curves::gui {

namespace {

std::string CsCurvesViewText(const char* text) { return runtime::TranslateUiText(text); }

// The function's own static is constructed on the first call, so the services can be set or read
// at any point of program start without depending on the order of static initialization.
TVisualizationDataCSCurves::TStoredViewServices& CsCurvesStoredViewServices() {
  static TVisualizationDataCSCurves::TStoredViewServices services;
  return services;
}

// Throws both when the CurvesProjectOf service is not set and when it finds no charts for the
// project, so the constructor that takes only a project can dereference the result at once.
ICurvesProject& CsCurvesProjectOf(visualization::IVisualizationProject* project) {
  const auto& services = CsCurvesStoredViewServices();
  ICurvesProject* curves = services.CurvesProjectOf ? services.CurvesProjectOf(project) : nullptr;
  if (curves == nullptr)
    throw ECurvesError(CsCurvesViewText("The project keeps no charts for a cross section curves view."));
  return *curves;
}

// Restores the cursor however the computation ends.
class TCsCurvesWaitCursor {
 public:
  // Qt keeps override cursors on a stack, so each set needs exactly one restore. Copying is
  // deleted because a copy would restore a second time.
  TCsCurvesWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TCsCurvesWaitCursor() { QApplication::restoreOverrideCursor(); }
  TCsCurvesWaitCursor(const TCsCurvesWaitCursor&) = delete;
  TCsCurvesWaitCursor& operator=(const TCsCurvesWaitCursor&) = delete;
};

// Only these two kinds are cut along a line between two points, which is what a stored view writes
// as Point1 and Point2.
bool IsCsCurvesSectionKind(int kind) { return kind == model::cst2D || kind == model::cst3DLine; }

}  // namespace

// Builds the legend text of one step. A step outside every phase, or a source without phases,
// gives "S12"; the last-step style gives the phase's description alone; other styles give the
// phase name and the step, as "Name S12". A time follows if one is known and not zero.
std::string CsCurveStepName(const TStepSelectionSource& source, std::int32_t step, TPhaseSelectionStyle style) {
  const model::TPhaseData* phase = nullptr;
  if (source.Phases != nullptr) {
    const int id = source.Phases->DeterminePhaseIDOfStep(step);
    phase = source.Phases->GetPhase(id);
  }
  std::string name;
  if (phase == nullptr)
    name = runtime::FormatDot("S%d", {step});
  else if (style == pssLastStepOnly)
    name = phase->Description();
  else
    name = runtime::FormatDot("%s S%d", {phase->Name(), step});
  // A "_" of a phase name is no subscript in the legend.
  name = reports::EscapeSubSuperscriptMarkup(name);
  // Dynamic time counts only when the ordinary time sum is exactly zero, and is then given in
  // seconds. With SumMTime 12.3456 and the unit "day" the untranslated text is "t=12.35 day"; with
  // SumMTime 0 and SumMDynTime 0.5 it is "t=0.5 s". The time is appended after the escaping above,
  // so its own symbol markup is still replaced.
  TStepTimes times;
  if (source.StepTimes && source.StepTimes(step, times)) {
    const bool dynamic = times.SumMTime == 0 && times.SumMDynTime != 0;
    const double time = dynamic ? times.SumMDynTime : times.SumMTime;
    if (time != 0) {
      const std::string text = reports::ReplaceSymbolMarkup(
          runtime::FormatDot(CsCurvesViewText("t=%s %s"),
                             {runtime::FormatDot("%.4g", {time}), dynamic ? std::string("s") : source.TimeUnit}));
      if (!text.empty()) name += " " + text;
    }
  }
  return name;
}

// ---- TVisualizationCSCurves ----

TVisualizationCSCurves::TVisualizationCSCurves(ICurvesProject& project, TGraph* graph)
    : TVisualizationCurvesBase(&project), FProject(project), FGraph(graph) {
  // Without a given graph the view adds a new one to the project's chart list. In both cases
  // FGraph is only a pointer: the view never deletes the graph, which has to outlive it.
  if (FGraph == nullptr) {
    TCurvesManager* manager = project.CurvesManager();
    if (manager == nullptr) throw ECurvesError(CsCurvesViewText("The project keeps no charts."));
    FGraph = &manager->GraphList().AddNewGraph();
    FGraph->SetGraphType(gtCrossSectionCurves);
  }
  // The callback captures this view, so the destructor has to clear it; otherwise a later change
  // of the graph would call into a destroyed object.
  FGraph->OnChanged = [this](TGraph&) { RefreshCurves(); };
  if (TVisualizationCurveChart* chart = Chart()) {
    chart->SetShowValues(true);
    chart->SetLegendData(*FGraph);
  }
}

TVisualizationCSCurves::~TVisualizationCSCurves() {
  // The chart stays in the chart list.
  FGraph->OnChanged = nullptr;
  // The legend switches live in the chart while the view is open and are copied back here, so that
  // the graph keeps them after the view is gone.
  if (TVisualizationCurveChart* chart = Chart()) {
    FGraph->ShowLegend = chart->ShowLegend();
    FGraph->ShowLegendInChart = chart->ShowLegendInChart();
  }
}

// Throws when the graph has no cross section state. Callers for which that is a normal case test
// CsCurveGraphState first, as HandleOnSelectStep does.
TCrossSectionCurvesData& TVisualizationCSCurves::CrossSectionCurvesData() const {
  TCsCurveGraphState* state = FGraph->CsCurveGraphState();
  if (state == nullptr) throw ECurvesError(kUnassignedObjectMessage);
  return state->CrossSectionCurvesData();
}

// Makes the shown steps match the requested ones, computing only those that are new. FSteps and
// CrossSectionGeometries run parallel, entry i of one belonging to entry i of the other, so every
// change here is made to both. Returns false when a computation failed; the steps kept from before
// are drawn all the same.
bool TVisualizationCSCurves::Draw(const std::vector<std::int32_t>& requested, const TCsCurvesConnectionData* connection,
                                  model::TContourType contourType) {
  // Kept as a plain pointer and used again by HandleOnSelectStep, so the connection must live as
  // long as steps can still be chosen in this view. It is stored even when the contour type leaves
  // nothing to draw.
  FConnection = connection;
  if (contourType == model::ctUndefined || contourType == model::ctNone) return true;
  FGraph->SetGraphType(gtCrossSectionCurves);
  TCrossSectionCurvesData& data = CrossSectionCurvesData();
  if (data.ContourType != contourType) {
    // Another quantity: every step is computed again.
    data.CrossSectionGeometries.clear();
    data.ContourType = contourType;
    FSteps.clear();
  }
  data.CrossSectionGeometries.resize(std::min(data.CrossSectionGeometries.size(), FSteps.size()));
  data.CrossSectionGeometries.resize(FSteps.size());
  // Runs from the back so that an erase does not shift entries still to be visited. With steps 10,
  // 20, 30 shown and 40, 30 requested, 20 and 10 go with their cuts and 30 stays.
  for (int i = static_cast<int>(FSteps.size()) - 1; i >= 0; --i) {
    if (std::find(requested.begin(), requested.end(), FSteps[static_cast<std::size_t>(i)]) != requested.end()) continue;
    FSteps.erase(FSteps.begin() + i);
    data.CrossSectionGeometries.erase(data.CrossSectionGeometries.begin() + i);
  }
  // Collects requested steps not yet shown, each once even if requested twice. They are appended
  // behind the kept ones, so in the example above the order becomes 30, 40 and not the requested
  // 40, 30.
  std::vector<std::int32_t> added;
  for (const std::int32_t step : requested)
    if (std::find(FSteps.begin(), FSteps.end(), step) == FSteps.end() &&
        std::find(added.begin(), added.end(), step) == added.end())
      added.push_back(step);
  // The section's title is taken only while no step is shown and the chart is not saved, so that
  // adding steps to a filled chart does not overwrite its title. The test has to come before the
  // new steps are inserted.
  if (connection != nullptr && !connection->Title.empty() && !FGraph->OnDisk() && FSteps.empty())
    FGraph->SettingsStrings.ChartTitle = connection->Title;
  bool drawn = true;
  if (!added.empty()) {
    try {
      if (connection == nullptr)
        throw ECurvesError(CsCurvesViewText("The cross section of these curves is not open any more."));
      TCrossSectionCurveStepGroups computed;
      {
        // The scope ends before any error is reported: unwinding restores the cursor first, so the
        // message box does not appear under a wait cursor.
        TCsCurvesWaitCursor wait;
        computed = connection->Factory()(added, contourType);
      }
      // A differing count would attach cuts to the wrong steps. Throwing before FSteps and the
      // geometries are touched keeps the two parallel after a failure.
      if (computed.size() != added.size())
        throw ECurvesError(runtime::FormatDot(CsCurvesViewText("%d steps were asked for, %d were computed."),
                                              {static_cast<int>(added.size()), static_cast<int>(computed.size())}));
      OrderCrossSectionCurveSegments(computed);
      FSteps.insert(FSteps.end(), added.begin(), added.end());
      for (TCrossSectionCurveGroups& groups : computed) data.CrossSectionGeometries.push_back(std::move(groups));
    } catch (const std::exception& error) {
      runtime::ShowErrorMessage(error.what(), CsCurvesViewText("Cross section curves"));
      drawn = false;
    }
  }
  // All names are made anew, those of kept steps too, because the phase selection style may have
  // changed since they were drawn.
  std::vector<std::string> names;
  const TStepSelectionSource source = FProject.StepSelectionSource();
  for (const std::int32_t step : FSteps) names.push_back(CsCurveStepName(source, step, FPhaseSelectionStyle));
  // Moved out of the graph's data first, because the call below receives both the graph and the
  // cuts and fills the one from the other.
  TCrossSectionCurveStepGroups geometries = std::move(data.CrossSectionGeometries);
  // The chart's curves are made anew (one per step), which also sets the
  // labels and points from the cuts.
  CreateCrossSectionCurves(*FGraph, std::move(names), std::move(geometries), contourType);
  FGraph->SetChanged(true);
  return drawn;
}

// Shows the cuts the graph already holds without computing anything. FSteps is emptied because
// these curves were not made by Draw; a graph without cross section state is left as it is.
void TVisualizationCSCurves::DrawUsingSavedGraph() {
  if (FGraph->CsCurveGraphState() == nullptr) return;
  FSteps.clear();
  RefreshCurves();
}

// Keeps the current quantity and connection and changes only steps and naming. Without cross
// section state the type is ctNone, for which Draw returns true and draws nothing.
bool TVisualizationCSCurves::HandleOnSelectStep(const model::TStepList& steps, TPhaseSelectionStyle style) {
  std::vector<std::int32_t> requested;
  for (const model::TStep& step : steps) requested.push_back(step.Step());
  FPhaseSelectionStyle = style;
  const model::TContourType contourType =
      FGraph->CsCurveGraphState() != nullptr ? CrossSectionCurvesData().ContourType : model::ctNone;
  return Draw(requested, FConnection, contourType);
}

// Also the target of the graph's OnChanged. The curves are derived from the cuts again only if the
// graph is of this type and has its state; the chart is rebuilt in any case.
void TVisualizationCSCurves::RefreshCurves() {
  if (FGraph->GraphType() == gtCrossSectionCurves && FGraph->CsCurveGraphState() != nullptr)
    RefreshCrossSectionCurves(*FGraph);
  RefreshChart();
}

void TVisualizationCSCurves::RefreshChart() {
  TVisualizationCurveChart* chart = Chart();
  if (chart == nullptr) return;
  // The extents must be read before the series are freed, since they are compared with those of
  // the refilled chart below to tell whether the data range changed.
  const std::array<double, 4> before = GetChartExtents(*chart);
  chart->FreeAllSeries(false);
  // The callbacks below capture the graph and a guarded chart pointer instead of the view.
  // QPointer becomes null when the chart is deleted, so a hint asked for after that returns an
  // empty text.
  TGraph* graph = FGraph;
  QPointer<TVisualizationCurveChart> guarded(chart);
  for (int i = 0; i < graph->NrCurves(); ++i) {
    TCurve& curve = graph->Curve(i);
    TChartSeries& series = CreateCurveSeries(curve, i, *chart);
    series.OnGetPointerStyle = [graph](const TChartSeries& s, int index) {
      return GetCurvePointMarkerStyle(s, *graph, index);
    };
    // Redrawing is held off while the points are added, so the chart is not repainted for a
    // half-filled series.
    chart->DisableRedraw();
    FillCrossSectionCurveSeries(curve, series);
    chart->EnableRedraw();
    chart->AddMarksTipTool(series, [graph, guarded, i](const TChartSeries& s, int index) -> std::string {
      if (!guarded || !guarded->ShowValues()) return {};
      return CurveHintText(*graph, i, index, s.XValue(index), s.YValue(index), true);
    });
    AddExtremeValueMarks(graph->GraphType(), curve, i, *chart);
  }
  const std::array<double, 4> after = GetChartExtents(*chart);
  ApplyGraphSettingsToChart(*graph, ChartExtentsDiffer(after, before), *chart);
  chart->Refresh();
  if (chart->ShowLegendInChart()) chart->PositionLegend();
  chart->ActivateTools(true);
  if (OnRefreshed) OnRefreshed();
}

// ---- TVisualizationDataCSCurves ----

TVisualizationDataCSCurves::TVisualizationDataCSCurves(ICurvesProject& project, std::vector<std::int32_t> steps,
                                                       const TStepSelectionProperties& properties,
                                                       std::unique_ptr<TCsCurvesConnectionData> connection,
                                                       model::TContourType contourType)
    : TVisualizationDataCurvesBase(project.VisualizationProject(), nullptr),
      FCurvesProject(&project),
      FStepList(std::move(steps)),
      FConnection(std::move(connection)),
      FContourType(contourType),
      FStepSelectionProperties(properties.Clone()) {}

// A view on a chart from the chart list. The non-null graph pointer is what Draw, ReInitialize and
// Clone test to tell this case from a view that computes its own steps.
TVisualizationDataCSCurves::TVisualizationDataCSCurves(ICurvesProject& project, TGraph& graph)
    : TVisualizationDataCurvesBase(project.VisualizationProject(), nullptr),
      FCurvesProject(&project),
      FGraphFromCurvesManager(&graph) {}

TVisualizationDataCSCurves::TVisualizationDataCSCurves(visualization::IVisualizationProject* project)
    : TVisualizationDataCurvesBase(project, nullptr), FCurvesProject(&CsCurvesProjectOf(project)) {}

TVisualizationDataCSCurves::~TVisualizationDataCSCurves() = default;

// The naming style has to be set before the first Draw, which uses it for the curve names.
void TVisualizationDataCSCurves::CreateVisualization() {
  FVisualization = std::make_unique<TVisualizationCSCurves>(*FCurvesProject, FGraphFromCurvesManager);
  FVisualization->SetPhaseSelectionStyle(FStepSelectionProperties.PhaseSelectionStyle);
}

// The view is made once; a repeated call only draws again, since a second view would replace the
// one in use.
void TVisualizationDataCSCurves::Initialize() {
  if (!FVisualization) TVisualizationDataCurvesBase::Initialize();
  Draw();
}

bool TVisualizationDataCSCurves::Draw() {
  if (!FVisualization) return false;
  if (FGraphFromCurvesManager != nullptr) {
    FVisualization->DrawUsingSavedGraph();
    return true;
  }
  return FVisualization->Draw(FStepList, FConnection.get(), FContourType);
}

// The user may have chosen other steps in the view since it was made, so its steps are taken over
// before drawing. Otherwise Draw would return to the original list.
void TVisualizationDataCSCurves::ReInitialize() {
  if (!FVisualization) return;
  if (FGraphFromCurvesManager == nullptr && !FVisualization->Steps().empty()) FStepList = FVisualization->Steps();
  Draw();
}

bool TVisualizationDataCSCurves::GetIs3D() const { return FCurvesProject->Is3D(); }

// Writes the steps now shown, or the original list while the view is missing or empty. A
// connection without a soil section ends the output after the contour type, and LoadFromXML
// accepts such a node without making a connection.
void TVisualizationDataCSCurves::SaveToXML(pugi::xml_node root) const {
  pugi::xml_node steps = root.append_child("Steps");
  const std::vector<std::int32_t>& shown =
      FVisualization && !FVisualization->Steps().empty() ? FVisualization->Steps() : FStepList;
  for (const std::int32_t step : shown) steps.append_child("Step").text().set(step);
  root.append_child("CsCurveContourType").text().set(static_cast<int>(FContourType));
  if (FConnection == nullptr || !FConnection->SoilSection) return;
  const TCsCurvesSoilSection& section = *FConnection->SoilSection;
  pugi::xml_node points = root.append_child("CSPoints");
  points.append_child("CSType").text().set(static_cast<int>(section.Points.CSType));
  plot::WritePointToXML(section.Points.P1, points, "Point1");
  plot::WritePointToXML(section.Points.P2, points, "Point2");
  points.append_child("IsInfinite").text().set(section.Points.IsInfinite);
  root.append_child("UseSmoothing").text().set(section.UseSmoothing);
  root.append_child("StateParameterIndex").text().set(section.StateParameterIndex);
}

void TVisualizationDataCSCurves::LoadFromXML(const pugi::xml_node& root) {
  FStepList.clear();
  for (const pugi::xml_node steps : root.children("Steps"))
    for (const pugi::xml_node step : steps.children("Step")) FStepList.push_back(step.text().as_int());
  // A missing element leaves the contour type as it was, while an empty one gives ctNone.
  if (const pugi::xml_node type = root.child("CsCurveContourType"))
    FContourType = static_cast<model::TContourType>(type.text().as_int(model::ctNone));
  const pugi::xml_node points = root.child("CSPoints");
  if (!points) return;
  const pugi::xml_node kind = points.child("CSType");
  // A missing or empty CSType becomes -1. The number is checked before it is cast to the
  // enumeration, and the message quotes the stored text.
  const int cut = kind ? kind.text().as_int(-1) : -1;
  if (!IsCsCurvesSectionKind(cut))
    throw ECurvesError(
        runtime::Format(CsCurvesViewText("The stored cross section curves view has no line section (CSType \"%s\")"),
                        {std::string(kind ? kind.text().as_string() : "")}));
  TCsCurvesSoilSection section;
  section.Points.CSType = static_cast<model::TCrossSectionType>(cut);
  section.Points.P1 = plot::ReadPointFromXML(points, "Point1");
  section.Points.P2 = plot::ReadPointFromXML(points, "Point2");
  section.Points.IsInfinite = points.child("IsInfinite").text().as_bool();
  section.UseSmoothing = root.child("UseSmoothing").text().as_bool();
  section.StateParameterIndex = root.child("StateParameterIndex").text().as_int();
  const auto& services = CsCurvesStoredViewServices();
  if (!services.SoilSectionConnection)
    throw ECurvesError(CsCurvesViewText("The stored cross section curves view cannot cut its section."));
  // The connection itself is not stored; it is made again from the section's points and settings.
  // Steps and contour type have already been replaced if this throws.
  FConnection = services.SoilSectionConnection(*FCurvesProject, section);
  if (FConnection == nullptr)
    throw ECurvesError(CsCurvesViewText("The stored cross section curves view cannot cut its section."));
}

// A copy of a saved chart's view refers to the same graph. Any other copy gets its own connection
// and the steps now shown, and has no view until it is initialized, when a new graph is added to
// the chart list.
std::unique_ptr<visualization::TVisualizationDataBase> TVisualizationDataCSCurves::Clone() const {
  if (FGraphFromCurvesManager != nullptr)
    return std::make_unique<TVisualizationDataCSCurves>(*FCurvesProject, *FGraphFromCurvesManager);
  const std::vector<std::int32_t>& shown =
      FVisualization && !FVisualization->Steps().empty() ? FVisualization->Steps() : FStepList;
  return std::make_unique<TVisualizationDataCSCurves>(*FCurvesProject, shown, FStepSelectionProperties,
                                                      FConnection ? FConnection->Clone() : nullptr, FContourType);
}

// Needs a chart that is saved and a view that exists, and throws otherwise. The picture is drawn
// from the graph's stored cuts, so no step is computed for a report.
void TVisualizationDataCSCurves::AddImageToReport(reports::TReportResultData& report, const std::string& chapterNr) {
  TGraph* graph = Graph();
  if (graph == nullptr || !graph->OnDisk() || !FVisualization)
    throw ECurvesError(CsCurvesViewText("Tried to make a report of an unsaved CS Curve."));
  visualization::TPrintRecord record;
  record.PrintFrame = true;
  record.PrintProjectDirectory = false;
  record.PrintTitle = true;
  record.PrintLegend = true;
  record.PrintRulers = false;
  record.PrintCompanyLogo = false;
  record.FontScaling = 150;
  record.ProjectDescription = FCurvesProject->CurrentProjectDescription();
  FVisualization->DrawUsingSavedGraph();
  const QByteArray svg = FVisualization->PlotToGraphic(record);
  const std::string caption = chapterNr + " " + graph->GetChartTitle();
  // Directory and file name are joined without a separator, so the working directory has to end
  // with one. The caption, such as "3.2 Title", also serves as the file name once it has been made
  // valid.
  const std::string path = report.WorkingDirectory() + reports::MakeValidReportFileName(caption + ".svg");
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(svg.constData(), svg.size());
  // Closing flushes the buffered data, so the check after it also catches a write that fails only
  // at the end, such as on a full disk. The report gets its entry only after that.
  file.close();
  if (!file) throw ECurvesError(runtime::Format(CsCurvesViewText("Unable to write \"%s\"."), {path}));
  report.Add(chapterNr, reports::ConvertSymbolEscapes(caption), path);
}

// Unlike the image, a missing graph, state or table project is no error here: the report simply
// gets no table.
void TVisualizationDataCSCurves::AddTablesToReport(reports::TReportResultData& report, const std::string& chapterNr,
                                                   bool convertText) {
  TGraph* graph = Graph();
  tables::ITableProject* tableProject = FCurvesProject->TableProject();
  if (graph == nullptr || graph->CsCurveGraphState() == nullptr || tableProject == nullptr) return;
  std::unique_ptr<TTableDataCSCurves> table = tables::TTabelDataModel::Make<TTableDataCSCurves>(
      *tableProject, graph->CsCurveGraphState()->CrossSectionCurvesData());
  table->AddTableToReport(report, 0, chapterNr, convertText);
}

// Replaces all services at once, so a service left empty in the argument is unset afterwards.
// CurvesProjectOf is needed when a view is constructed from a project alone, SoilSectionConnection
// when LoadFromXML finds a section.
void TVisualizationDataCSCurves::SetStoredViewServices(TStoredViewServices services) {
  CsCurvesStoredViewServices() = std::move(services);
}

void RegisterCSCurvesViewKind() {
  visualization::TVisualizationDataManager::Register<TVisualizationDataCSCurves>(kCSCurvesViewKind);
}

}  // namespace vrk::curves::gui
