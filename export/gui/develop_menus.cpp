/*
 * Fills the view's develop menu with exports, dumps and checks, and carries them out. FillMenus
 * wraps each handler in a catch that shows the error, and UpdateEntries works out, when the menu
 * is about to open, which of the remembered actions are enabled. Handlers that depend on such a
 * condition test it again and return quietly if it fails, so a direct call is covered too. Results
 * go to files, the clipboard or dialogs, and a local TFloatingDialogsHidden keeps the view's
 * floating dialogs away while a handler holds one.
 */
#include "export/gui/develop_menus.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

#include <cmath>
#include <exception>
#include <stdexcept>
#include <vector>

#include "export/develop_texts.h"
#include "export/json_exporter.h"
#include "export/pov_renderer.h"
#include "export/stl_exporter.h"
#include "export/visible_mesh_dump.h"
#include "export/voxel_dumper.h"
#include "reports/report_information.h"
#include "reports/report_registration.h"
#include "results/datamodel/data_model.h"
#include "runtime/message_box.h"
#include "views/gui/display_man_form.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/grid_result_size_form.h"
#include "views/gui/histogram_form.h"
#include "views/gui/phase_tree_form.h"
#include "visualization/center_line_visualization.h"
#include "visualization/visualization_base.h"
#include "visualization/visualization_data.h"

namespace vrk::exports::gui {

namespace {

// Null when the form has no visualization data or data of another class, so callers have to test
// the result.
visualization::TVisualizationData* ViewDataOf(views::gui::TFrmVisualization& form) {
  return dynamic_cast<visualization::TVisualizationData*>(form.VisualizationData());
}

// The view drawn anew after its display state changed.
void RedrawAll(views::gui::TFrmVisualization& form) {
  if (visualization::TVisualizationData* data = ViewDataOf(form))
    if (visualization::TVisualizationBase* visualization = data->Visualization())
      visualization->Invalidate(plot::VisChange(plot::vcmAllChanged));
  form.Plot().update();
}

void PutOnClipboard(const std::string& text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(QString::fromStdString(text));
}

// The view's floating dialogs hidden for the life of the object.
class TFloatingDialogsHidden {
 public:
  // Construction hides and destruction restores, so an early return or an exception brings the
  // dialogs back too.
  explicit TFloatingDialogsHidden(views::gui::TFrmVisualization& form) : FForm(form) { FForm.HideFloatingDialogs(); }
  ~TFloatingDialogsHidden() { FForm.RestoreFloatingDialogs(); }
  TFloatingDialogsHidden(const TFloatingDialogsHidden&) = delete;
  TFloatingDialogsHidden& operator=(const TFloatingDialogsHidden&) = delete;

 private:
  views::gui::TFrmVisualization& FForm;
};

}  // namespace

// The form is the QObject parent and deletes this object with itself. The project is held by
// reference and must outlive it.
TDevelopMenus::TDevelopMenus(views::gui::TFrmVisualization& form, IDevelopProject& project)
    : QObject(&form), FForm(form), FProject(project) {
  setObjectName("DevelopMenus");
}

// One function shared by all instances, assigned through the returned reference. It has to be set
// before FillMenus, which hides the coverage entry while the function is empty.
std::function<std::string()>& TDevelopMenus::TestCoverageText() {
  static std::function<std::string()> text;
  return text;
}

// The directory comes from the project file, the name from ProjectName: the file /work/dam.prj and
// the name dam give /work/dam.stl for the extension .stl.
std::filesystem::path TDevelopMenus::BesideProject(const std::string& extension) const {
  return FProject.ProjectFile().parent_path() / (FProject.ProjectName() + extension);
}

void TDevelopMenus::FillMenus() {
  int separators = 0;
  const auto separator = [&] {
    // The counter gives each separator an object name of its own, sepDevelop1 to sepDevelop5.
    const std::string name = "sepDevelop" + std::to_string(++separators);
    FForm.AddDevelopItem(name.c_str(), nullptr);
  };
  // An entry runs its work; what fails is shown in an error box.
  const auto entry = [this](const char* name, const char* caption, std::function<void()> work) {
    QAction* action = FForm.AddDevelopItem(name, caption);
    if (action == nullptr) return action;
    // With this as context, the connection ends when the object is destroyed. The catch is needed
    // because Qt does not support exceptions that leave a slot.
    connect(action, &QAction::triggered, this, [work = std::move(work)] {
      try {
        work();
      } catch (const std::exception& error) {
        runtime::ShowErrorMessage(error.what());
      }
    });
    return action;
  };
  // An entry the program gives no tool for is hidden.
  const auto missing = [](QAction* action) {
    if (action == nullptr) return;
    action->setVisible(false);
    action->setEnabled(false);
  };
  separator();
  entry("mnuDisplayView", "Display view", [this] { DisplayView(); });
  entry("mnuGridSize", "Grid size", [this] { GridSize(); });
  entry("mnuException", "Exception", [] { throw std::runtime_error("Test if exception handling works"); });
  separator();
  entry("mnuExportPOV", "Export POV", [this] { ExportPov(); });
  FExportJson = entry("mnuExportJSON", "Export JSON", [this] { ExportJson(); });
  FExportStl = entry("mnuExportSTL", "Export STL", [this] { ExportStl(); });
  FDumpRaw = entry("mnuDumpRaw", "Dump raw", [this] { DumpRaw(); });
  FDumpDf3 = entry("mnuDumpDf3", "Dump df3", [this] { DumpDf3(); });
  entry("mnuCodeExport", "Code export", [this] { CodeExport(); });
  separator();
  entry("mnuStructureToText", "Structure to text", [this] { StructureToText(); });
  FInspectSecondary = entry("mnuInspectSecondaryCrossSections", "Inspect secondary cross sections",
                            [this] { InspectSecondaryCrossSections(); });
  entry("mnuContourInMenu", "Contour in Menu", [this] { ContourInMenu(); });
  entry("mnuContourOptions", "Contour options", [this] { ContourOptions(); });
  entry("mnuTestPrepareContourType", "Test prepare countourtype", [this] { TestPrepareContourTypes(); });
  separator();
  FHistogram = entry("mnuHistogram", "Histogram", [this] { Histogram(); });
  entry("mnuCornerNodeInfluences", "Corner node influences histogram", [this] { NodeInfluencesHistogram(true); });
  entry("mnuMidNodeInfluences", "Mid node influences histogram", [this] { NodeInfluencesHistogram(false); });
  QAction* coverage =
      entry("mnuResultUsedInUnittests", "Result used in unittests", [this] { ResultUsedInUnittests(); });
  if (!TestCoverageText()) missing(coverage);
  FPhaseTree = entry("mnuPhaseTree", "Phase tree", [this] { PhaseTree(); });
  // An entry without effect: present, never enabled.
  if (QAction* testMat = entry("mnuTestMat", "test mat", [] {})) testMat->setEnabled(false);
  separator();
  entry("mnuExportVisibleContours", "Export visible contours", [this] { ExportVisibleContours(); });
  FForm.DevelopMenuFilled();
  // The report, the visualization and the center lines can change between two openings, so the
  // states are worked out anew. The direct call below covers the time before the first opening.
  if (QMenu* menu = FForm.DevelopMenu()) connect(menu, &QMenu::aboutToShow, this, &TDevelopMenus::UpdateEntries);
  UpdateEntries();
}

// False without view data and without a chosen report.
bool TDevelopMenus::HasScalarReport() const {
  visualization::TVisualizationData* data = ViewDataOf(FForm);
  const reports::TReportInformation* report = data != nullptr ? data->DisplayManager().DisplayType() : nullptr;
  return report != nullptr && report->HasScalar();
}

// Lines that exist but hold no segments do not count; the search stops at the first line that has
// some.
bool TDevelopMenus::HasCenterLineSegments() const {
  visualization::TVisualizationData* data = ViewDataOf(FForm);
  if (data == nullptr) return false;
  const results::TStructuralForcesCenterLinesList& lines =
      data->CenterLineVisualizationData().StructuralForcesCenterLines();
  for (int i = 0; i < lines.Count(); ++i)
    if (!lines.Item(i)->Segments().empty()) return true;
  return false;
}

// STL and JSON exclude each other: a 3D project enables the first, a 2D project the second. The
// raw and df3 dumps need 3D and a scalar report together, so a 3D view without such a report
// leaves them off.
void TDevelopMenus::UpdateEntries() {
  const bool is3D = FProject.Is3D();
  const auto enable = [](QAction* action, bool enabled) {
    if (action != nullptr) action->setEnabled(enabled);
  };
  enable(FExportStl, is3D);
  enable(FExportJson, !is3D);
  enable(FDumpRaw, is3D && HasScalarReport());
  enable(FDumpDf3, is3D && HasScalarReport());
  visualization::TVisualizationData* data = ViewDataOf(FForm);
  enable(FHistogram, data != nullptr && data->Visualization() != nullptr);
  enable(FInspectSecondary, HasCenterLineSegments());
  enable(FPhaseTree, FProject.Phases() != nullptr);
}

void TDevelopMenus::DisplayView() {
  visualization::TVisualizationData* data = ViewDataOf(FForm);
  const reports::TOutputReportInfoManager* catalogue = reports::OutputReportInfoManager();
  if (data == nullptr || catalogue == nullptr) return;
  // The form is modeless and outlives this call, so it is made with new and deletes itself on
  // closing. A TFloatingDialogsHidden here would end on return, with the form still open.
  auto* form = new views::gui::TDisplayManForm(&FForm, catalogue->ReportInformationList());
  form->setAttribute(Qt::WA_DeleteOnClose);
  form->setObjectName("DisplayManForm");
  form->DoDraw = [this] { RedrawAll(FForm); };
  form->SetDisplayMan(&data->DisplayManager());
  form->show();
}

void TDevelopMenus::GridSize() {
  visualization::TVisualizationData* data = ViewDataOf(FForm);
  if (data == nullptr) return;
  // Declared before the dialog and so destroyed after it: the floating dialogs return once the
  // dialog is gone, whether it was accepted or cancelled.
  const TFloatingDialogsHidden hidden(FForm);
  visualization::TDisplayManager& display = data->DisplayManager();
  const geometry::TBox& bounds = FProject.DataModel().GeometryBounds();
  // The extent along each axis: bounds from -10 to 40 give 50.
  const geometry::TVrkPointRec size{bounds.Max().X() - bounds.Min().X(), bounds.Max().Y() - bounds.Min().Y(),
                                    bounds.Max().Z() - bounds.Min().Z()};
  views::gui::TGridResultSizeForm dialog(nullptr);
  dialog.setObjectName("GridResultSizeForm");
  dialog.SetGridData(FProject.Is3D() ? views::TGridResultType::grtxyz : views::TGridResultType::grtxy,
                     display.ResultGridOffSet(), display.ResultGridStep(), size);
  if (dialog.exec() != QDialog::Accepted) return;
  display.SetResultGridOffSet(dialog.GetResultGridOffSet());
  display.SetResultGridStep(dialog.GetResultGridStep());
  RedrawAll(FForm);
}

void TDevelopMenus::ExportStl() {
  if (!FProject.Is3D()) return;
  TSTLExporter exporter;
  exporter.Export(StlModelOf(FProject.DataModel()), BesideProject(".stl"));
}

// The view's plot written by a scene renderer of its own: copies of the
// view renderer's settings and camera (800 x 600, the better quality, the
// screen's resolution, background slot 1), the view's plot data itself.
void TDevelopMenus::ExportPov() {
  plot::TRenderer* view = FForm.Plot().Renderer();
  visualization::TVisualizationData* data = ViewDataOf(FForm);
  if (view == nullptr || view->PlotWorld() == nullptr || data == nullptr || data->Visualization() == nullptr) return;
  // Declared before the renderer, which gets a pointer to it, so that it is destroyed after the
  // renderer.
  plot::TColorManager colours;
  colours.Assign(FProject.Colours());
  TPovRenderer renderer(&colours, &data->Visualization()->VisualizationItems());
  auto settings = std::make_unique<plot::TOpenGLRenderSettings>();
  settings->Assign(view->RenderSettings());
  // Set after Assign, which would otherwise overwrite it; the same holds for the background index
  // below.
  settings->FRenderQuality = plot::TRenderQuality::rqBetter;
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Rounded to whole dots per inch, 143.9 giving 144; 96 is used when there is no screen.
  settings->FFontResolution = screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
  renderer.SetRenderSettings(std::move(settings));
  renderer.SetPlotData(view->PlotData());
  // The clone takes the fixed size, so the view's own plot world keeps its drawing width and
  // height.
  std::unique_ptr<plot::TPlotWorld> world = view->PlotWorld()->Clone();
  world->SetDrawingWidth(800);
  world->SetDrawingHeight(600);
  renderer.SetPlotWorld(std::move(world));
  auto output = std::make_unique<plot::TPlotOutputSettings>();
  if (view->PlotOutputSettings() != nullptr) output->Assign(*view->PlotOutputSettings());
  output->BackgroundColorIndex = 1;
  renderer.SetPlotOutputSettings(std::move(output));
  // A bare file name, without the project's directory that BesideProject would add.
  renderer.SetFilename(FProject.ProjectName() + ".pov");
  renderer.Render();
}

void TDevelopMenus::ExportJson() {
  if (FProject.Is3D()) return;
  const reports::TOutputReportInfoManager* catalogue = reports::OutputReportInfoManager();
  if (catalogue == nullptr) return;
  const model::TContourType groups[] = {model::ctUx, model::ctdUx, model::ctPUx};
  FProject.PrepareResultData(groups);
  // The extension is replaced in a copy of the project path: /work/dam.prj gives /work/dam.json.
  // The name follows the file here, not ProjectName as in BesideProject.
  TJSONExporter(FProject.DataModel(), FProject.Colours(), FProject.DisplayProjectData(),
                catalogue->ReportInformationList())
      .Export(std::filesystem::path(FProject.ProjectFile()).replace_extension(".json"));
}

void TDevelopMenus::CodeExport() {
  TCodeExporter().Export(BesideProject(kCodeExportExtension), FProject.CodeExportProject(), FProject.DataModel());
}

void TDevelopMenus::ExportVisibleContours() {
  // The predicate tells which elements the view shows. The output directory is the current one of
  // the process, not the project's.
  DumpVisibleMesh(
      FProject.DataModel(), [this](const model::TSoilElem& element) { return FProject.IsShownInView(element); },
      FProject.Is3D(), std::filesystem::current_path());
}

void TDevelopMenus::Dump(bool raw) {
  if (!FProject.Is3D() || !HasScalarReport()) return;
  // HasScalarReport was true, so the view data and the report both exist and are used without
  // another test.
  const reports::TReportInformation* report = ViewDataOf(FForm)->DisplayManager().DisplayType();
  std::unique_ptr<IVoxelSource> source = VoxelSourceOf(FProject.DataModel(), report->GetMainContourType());
  // The qualification is needed: inside the class, plain DumpRaw would find the member function,
  // which takes no arguments.
  if (raw)
    exports::DumpRaw(*source, FProject.ProjectName() + ".raw");
  else
    exports::DumpDF3(*source, FProject.ProjectName() + ".df3x");
}

void TDevelopMenus::DumpRaw() { Dump(true); }
void TDevelopMenus::DumpDf3() { Dump(false); }

void TDevelopMenus::StructureToText() {
  // The file name is fixed, so projects in the same directory share one structures.txt.
  WriteTextLines(FProject.ProjectFile().parent_path() / "structures.txt",
                 StructureTexts(FProject.DataModel().StructureList()), true);
}

// Returns 0 when there is nothing to inspect, otherwise the result of the visualization's method.
// The callback leaves adding the view to the project, which gets the reason text by reference.
int TDevelopMenus::InspectSecondaryCrossSections() {
  visualization::TVisualizationData* data = ViewDataOf(FForm);
  if (data == nullptr || !HasCenterLineSegments()) return 0;
  const TFloatingDialogsHidden hidden(FForm);
  visualization::TCenterLineVisualization lines(*data);
  return lines.InspectSecondaryCrossSections([this](const results::TCrossSectionPoints& points, std::string& reason) {
    return FProject.AddCrossSectionView(points, reason);
  });
}

void TDevelopMenus::ContourInMenu() {
  const reports::TOutputReportInfoManager* catalogue = reports::OutputReportInfoManager();
  if (catalogue == nullptr) return;
  PutOnClipboard(ContourInMenuText(catalogue->ReportInformationList(), FProject.DataModel().GenInfo()));
}

void TDevelopMenus::ContourOptions() { PutOnClipboard(ContourOptionsText(FProject.DataModel().GenInfo())); }

// Prepares one contour type per call, casting the index to the enum, which relies on values that
// run from 0 to kContourTypeCount - 1. A type that throws ends the loop, and the menu entry shows
// its message.
void TDevelopMenus::TestPrepareContourTypes() {
  for (std::size_t i = 0; i < model::kContourTypeCount; ++i) {
    const model::TContourType one[] = {static_cast<model::TContourType>(i)};
    FProject.PrepareResultData(one);
  }
}

// Modal: returns when the histogram is closed, so the floating dialogs hidden by the callers stay
// hidden until then.
void TDevelopMenus::ShowHistogram(const std::vector<double>& values) {
  views::TFormHistogram form(&FForm);
  form.setObjectName("FormHistogram");
  form.SetValues(values);
  form.exec();
}

void TDevelopMenus::Histogram() {
  visualization::TVisualizationData* data = ViewDataOf(FForm);
  if (data == nullptr || data->Visualization() == nullptr) return;
  const TFloatingDialogsHidden hidden(FForm);
  std::vector<double> values;
  data->Visualization()->GetValues(values);
  ShowHistogram(values);
}

// Works from the data model alone and needs no visualization. Both sets of counts are made on each
// call, and corner picks the one shown.
void TDevelopMenus::NodeInfluencesHistogram(bool corner) {
  const TFloatingDialogsHidden hidden(FForm);
  results::TDataModel& dataModel = FProject.DataModel();
  const TNodeInfluences counts =
      NodeInfluenceCounts(dataModel.SoilElementList(), dataModel.LastMeshNodeIndex(), FProject.Is3D());
  ShowHistogram(corner ? counts.Corner : counts.Mid);
}

void TDevelopMenus::ResultUsedInUnittests() {
  // The first parentheses fetch the shared function, the second call it. Calling an empty
  // std::function would throw, hence the test.
  if (TestCoverageText()) PutOnClipboard(TestCoverageText()());
}

void TDevelopMenus::PhaseTree() {
  const model::TPhaseDataList* phases = FProject.Phases();
  // The menu entry is disabled without phases; the test covers a direct call, as the form needs a
  // list to refer to.
  if (phases == nullptr) return;
  views::gui::TPhaseTreeForm form(&FForm, *phases);
  form.setObjectName("PhaseTreeForm");
  form.exec();
}

}  // namespace vrk::exports::gui
