#include "app/gui/main_window_menus.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "app/gui/plot_type_tool_bar.h"
#include "app/gui/steps_tool_bar.h"
#include "app/help_links.h"
#include "app/output_project_manager.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/translation.h"

namespace vrk::app::gui {

namespace {

QString QtMenus(std::string_view text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

QAction* AddEntry(QMenu* menu, const char* caption, const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(QtMenus(caption));
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

QAction* NewHiddenEntry(QWidget& owner, const char* caption, const QKeySequence& shortcut) {
  auto* action = new QAction(QtMenus(caption), &owner);
  action->setShortcut(shortcut);
  action->setShortcutContext(Qt::ApplicationShortcut);
  return action;
}

void SetGroup(QObject* object, int group) { object->setProperty("groupIndex", group); }

bool Is2DProjectTypeForMenus(model::TProjectType type) {
  return type == model::pt2DKindA || type == model::pt2DKindB || type == model::pt2DKindD || type == model::pt2DKindE;
}

}  // namespace

TMainWindowMenus::TMainWindowMenus(QMainWindow& window, TStepsToolBar& steps, TPlotTypeToolBar& plotTypes)
    : QObject(&window), FWindow(window), FSteps(steps), FPlotTypes(plotTypes) {
  QMenuBar* bar = window.menuBar();

  FileMenu = bar->addMenu(QtMenus("&File"));
  OpenProject = AddEntry(FileMenu, "&Open project...", QKeySequence(Qt::CTRL | Qt::Key_O));
  SetPicture(OpenProject, 6);
  CloseActiveProject = AddEntry(FileMenu, "Close active p&roject");
  CloseAllProjects = AddEntry(FileMenu, "Close &all projects");
  WorkDirectory = AddEntry(FileMenu, "Work &directory...");
  SetGroup(FileMenu->addSeparator(), kFileTailGroup);
  ExportToFile = AddEntry(FileMenu, "Export to file", QKeySequence(Qt::CTRL | Qt::Key_E));
  ReportGenerator = AddEntry(FileMenu, "Report generator...");
  CreateAnimation = AddEntry(FileMenu, "Create animation...");
  Print = AddEntry(FileMenu, "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P));
  for (QAction* hidden : {ExportToFile, ReportGenerator, CreateAnimation, Print}) ShowAndEnable(hidden, false, false);
  ReopenMenu = FileMenu->addMenu(QtMenus("Reopen"));
  Exit = AddEntry(FileMenu, "E&xit");
  for (QAction* tail : {ExportToFile, ReportGenerator, CreateAnimation, Print, ReopenMenu->menuAction(), Exit})
    SetGroup(tail, kFileTailGroup);

  ViewMenu = bar->addMenu(QtMenus("&View"));
  Settings = AddEntry(ViewMenu, "&Settings...", QKeySequence(Qt::Key_F10));
  // The step entries are not listed: only their shortcuts Ctrl+Up and
  // Ctrl+Down work (a hidden action would take its shortcut with it, so
  // they belong to the window instead of a menu).
  window.addAction(steps.PreviousAction());
  window.addAction(steps.NextAction());

  ExpertMenu = bar->addMenu(QtMenus("&Expert"));
  MacroLibrary = AddEntry(ExpertMenu, "Macro library...");
  RunCommands = AddEntry(ExpertMenu, "Run commands...");
  ExpertMenu->addSeparator();
  PythonMenu = ExpertMenu->addMenu(QtMenus("&Python"));
  PythonToolsMenu = ExpertMenu->addMenu(QtMenus("Python &tools"));
  PythonScriptsMenu = ExpertMenu->addMenu(QtMenus("Python &scripts"));
  ExpertMenu->addSeparator();
  ConfigureServer = AddEntry(ExpertMenu, "Configure remote scripting server");
  ExpertMenu->menuAction()->setVisible(false);

  WindowMenu = bar->addMenu(QtMenus("&Window"));
  ProjectManager = AddEntry(WindowMenu, "Project &manager...");
  DuplicateModelView = AddEntry(WindowMenu, "Duplicate model view");
  CloseWindow = AddEntry(WindowMenu, "&Close window", QKeySequence(Qt::CTRL | Qt::Key_F4));
  WindowMenu->addSeparator();
  Cascade = AddEntry(WindowMenu, "&Cascade");
  TileHorizontally = AddEntry(WindowMenu, "Tile &horizontally");
  TileVertically = AddEntry(WindowMenu, "Tile &vertically");

  HelpMenu = bar->addMenu(QtMenus("&Help"));
  Manuals = AddEntry(HelpMenu, "&Manuals", QKeySequence(Qt::Key_F1));
  CommandReference = AddEntry(HelpMenu, "&Command reference");
  InstructionMovies = AddEntry(HelpMenu, "Instruction movies");
  WebSite = HelpMenu->addAction(QString(kMakerWebSite).remove("https://"));
  HelpMenu->addSeparator();
  Disclaimer = AddEntry(HelpMenu, "&Disclaimer...");
  About = AddEntry(HelpMenu, "&About...");
  About->setToolTip(QtMenus("About gorvan"));
  // Not listed; their shortcuts work through the window.
  GraphicsCardInformation =
      NewHiddenEntry(window, "&Graphics card information", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_G));
  RunTests = NewHiddenEntry(window, "Run tests", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_U));
  window.addAction(GraphicsCardInformation);
  window.addAction(RunTests);

  for (QMenu* menu : {ViewMenu, ExpertMenu, WindowMenu, HelpMenu}) SetGroup(menu->menuAction(), kMainMenuGroup);

  ToolBar = new QToolBar(&window);
  ToolBar->setObjectName("MainToolBar");
  ToolBar->setIconSize(QSize(24, 24));
  window.addToolBar(Qt::TopToolBarArea, ToolBar);
  btnInput = AddButton("Go to input program", 0, "btnInput");
  btnInput->setVisible(false);
  btnOpenFile = AddButton("Open project", 6, "btnOpenFile");
  connect(btnOpenFile, &QAction::triggered, OpenProject, &QAction::trigger);
  SeparatorFile = ToolBar->addSeparator();
  btnCopy = AddButton("Copy to clipboard", 8, "btnCopy");
  btnPrint = AddButton("Print", 9, "btnPrint");
  btnExport = AddButton("Export to file", 33, "btnExport");
  btnCurves = AddButton("Curves manager", 5, "btnCurves");
  btnSoilStructureForces = AddButton("Structural forces in volume plates", 62, "btnSoilStructureForces");
  btnInteractionDiagram = AddButton("Interaction diagram", 17, "btnInteractionDiagram");
  btnCSCurves = AddButton("Cross section curves", 34, "btnCSCurves");
  btnSaveView = AddButton("Stores the view for reports", 10, "btnSaveView");
  btnSaveChart = AddButton("Save chart", 7, "btnSaveChart");
  SeparatorView = ToolBar->addSeparator();
  btnZoomReset = AddButton("Reset view", 12, "btnZoomReset");
  SeparatorManipulators = ToolBar->addSeparator();
  btnZoomIn = AddButton("", 52, "btnZoomIn");
  btnZoomOut = AddButton("", 51, "btnZoomOut");
  btnZoomRes = AddButton("", 53, "btnZoomRes");
  SeparatorZoom = ToolBar->addSeparator();
  btnPan = AddButton("", 50, "btnPan");
  btnRotate = AddButton("", 49, "btnRotate");
  SeparatorPanRotate = ToolBar->addSeparator();
  for (QAction* mirror : {btnZoomIn, btnZoomOut, btnZoomRes, btnPan, btnRotate}) {
    mirror->setCheckable(true);
    mirror->setProperty("mirrorTag", -1);
  }
  btnScale = AddButton("Scale factor", 13, "btnScale");
  btnDisplayUnits = AddButton("", 30, "btnDisplayUnits");
  btnChartSettings = AddButton("Settings", 46, "btnChartSettings");
  btnTable = AddButton("Table", 14, "btnTable");
  tbExtremeValuesTable = AddButton("Extreme values", 66, "tbExtremeValuesTable");
  tbAriasDuration = AddButton("Arias duration", 67, "tbAriasDuration");
  tbAriasDuration->setText(QtMenus("Arias"));
  for (QAction* off : {btnCopy, btnPrint, btnExport, btnCurves}) ShowAndEnable(off, false, false);
  btnDisplayUnits->setVisible(false);

  UpdateInteractionDiagramButton();
  UpdateWindowMenu(false, false);
  UpdateToolButtons(false);
  UpdateActiveProjectControls(nullptr);
}

QAction* TMainWindowMenus::AddButton(const char* hint, int picture, const char* name) {
  QAction* action = ToolBar->addAction(QtMenus(hint));
  action->setObjectName(name);
  action->setToolTip(QtMenus(hint));
  SetPicture(action, picture);
  return action;
}

void TMainWindowMenus::SetPicture(QAction* action, int picture) {
  // An action given an icon has its tool button laid out again, the tool
  // bar with it: the view buttons asked again at each step change keep
  // the picture they show.
  const QVariant shown = action->property("imageIndex");
  if (shown.isValid() && shown.toInt() == picture && (!FImages || !action->icon().isNull())) return;
  action->setProperty("imageIndex", picture);
  if (FImages) action->setIcon(FImages(picture));
}

void TMainWindowMenus::SetImages(std::function<QIcon(int imageIndex)> images) {
  FImages = std::move(images);
  for (QAction* action : FWindow.findChildren<QAction*>()) {
    const QVariant picture = action->property("imageIndex");
    if (picture.isValid() && FImages) action->setIcon(FImages(picture.toInt()));
  }
}

void TMainWindowMenus::ShowAndEnable(QAction* action, bool visible, bool enabled) {
  action->setVisible(visible);
  action->setEnabled(enabled);
}

void TMainWindowMenus::UpdateWindowMenu(bool hasChildWindows, bool hasProjects) {
  WindowMenu->menuAction()->setVisible(hasChildWindows);
  CloseWindow->setEnabled(hasChildWindows);
  CloseActiveProject->setEnabled(hasChildWindows);
  CloseAllProjects->setEnabled(hasProjects);
  ProjectManager->setEnabled(hasProjects);
}

void TMainWindowMenus::UpdateToolButtons(bool hasChildWindows) {
  if (!hasChildWindows) HideViewToolButtons();
  // The copy, print and export controls follow the active view (the main
  // window's UpdatePrintControls).
  for (QAction* off : {btnSaveView, btnCurves, SeparatorFile, SeparatorView}) ShowAndEnable(off, false, false);
}

void TMainWindowMenus::HideViewToolButtons() {
  for (QAction* off : {btnCopy, btnExport, btnPrint, ExportToFile, Print, btnZoomReset, btnScale, btnTable,
                       btnSaveChart, btnChartSettings})
    off->setEnabled(false);
  for (QAction* hidden :
       {btnCopy, btnExport, btnPrint, ExportToFile, Print, btnChartSettings, btnZoomIn, btnZoomOut, btnZoomRes, btnPan,
        btnRotate, SeparatorZoom, SeparatorPanRotate, SeparatorManipulators, tbExtremeValuesTable, tbAriasDuration})
    hidden->setVisible(false);
  FPlotTypes.Clear();
  FSteps.Box().Clear();
}

void TMainWindowMenus::UpdateActiveProjectControls(TOutputProjectManager* project) {
  for (QAction* off : {ReportGenerator, CreateAnimation, btnSaveView, btnCurves, SeparatorFile, SeparatorView})
    ShowAndEnable(off, false, false);
  if (project != nullptr) {
    ShowAndEnable(DuplicateModelView, true, true);
    SetPicture(DuplicateModelView, Is2DProjectTypeForMenus(project->ProjectType()) ? 57 : 58);
    const model::TCallType callType = project->GetCallType();
    FSteps.SetStepPhasesEnabled(callType == model::TCallType::CalculationResults);
    if (callType == model::TCallType::PreviewIntermediateResults) {
      FSteps.Box().SetStepMode(true);
      FSteps.Box().Refill();
    } else if (callType != model::TCallType::CalculationResults) {
      FSteps.Box().SetStepMode(false);
    }
    btnDisplayUnits->setVisible(runtime::IsHiddenToggleOn("OUTPUT_SHOW_UNIT_SELECTOR"));
  } else {
    ShowAndEnable(DuplicateModelView, false, false);
    FSteps.SetStepPhasesEnabled(false);
    btnDisplayUnits->setVisible(false);
  }
  MacroLibrary->setEnabled(project != nullptr);
  RunCommands->setEnabled(project != nullptr);
  ViewMenu->menuAction()->setVisible(project == nullptr);
}

void TMainWindowMenus::UpdateActiveChildButtons(const TActiveChildInfo& child) {
  // A model view of the large 3D kinds uses Ctrl+E itself.
  const bool ownExportKey = child.IsModelView && child.HasProject &&
                            (child.ProjectType == model::pt3DKindD || child.ProjectType == model::pt3DKindH);
  ExportToFile->setShortcut(ownExportKey ? QKeySequence() : QKeySequence(Qt::CTRL | Qt::Key_E));
  if (child.Exists && !child.IsChartView) {
    tbAriasDuration->setVisible(false);
    tbExtremeValuesTable->setVisible(child.IsCrossSectionCurvesView);
  }
  // The steps of a cross-section curves view are its own choice.
  FSteps.SetStepsLocked(child.IsCrossSectionCurvesView);
  if (child.IsChartView) {
    // The buttons a view offers itself ("Save chart", "Reset view") follow
    // the view (the main window's UpdateViewButtons); the plot views' zoom,
    // pan and rotate buttons have nothing to act on in a chart.
    SeparatorView->setVisible(true);
    for (QAction* hidden :
         {btnZoomIn, btnZoomOut, btnZoomRes, btnPan, btnRotate, SeparatorZoom, SeparatorPanRotate, btnSaveView})
      hidden->setVisible(false);
  }
  if (child.HasProject) {
    if (child.Project3D && child.IsCrossSectionView)
      btnSoilStructureForces->setVisible(runtime::IsHiddenToggleOn("STRUCTURAL_FORCES_CROSS_SECTION"));
    const bool piles = child.Project3D && !child.IsCrossSectionView;
    const QString hint = QtMenus(piles ? "Structural forces in volume piles" : "Structural forces in volume plates");
    btnSoilStructureForces->setText(hint);
    btnSoilStructureForces->setToolTip(hint);
    SetPicture(btnSoilStructureForces, piles ? 68 : 62);
    // A section opens the view of its plane only when it is free (not one
    // of structural forces already).
    btnSoilStructureForces->setEnabled(!(child.Project3D && child.IsCrossSectionView &&
                                         (child.IsCrossSection3DLine || !child.OffersSoilStructureForces)));
  }
  UpdateInteractionDiagramButton();
}

void TMainWindowMenus::UpdateInteractionDiagramButton() {
  const bool on = runtime::IsHiddenToggleOn("INTERACTION_DIAGRAM");
  ShowAndEnable(btnInteractionDiagram, on, on);
}

}  // namespace vrk::app::gui
