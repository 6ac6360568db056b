#include "app/gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <stdexcept>

#include "app/beta_build.h"
#include "app/call_type_for_status.h"
#include "app/file_requester.h"
#include "app/gui/call_type_dialog.h"
#include "app/gui/cross_section_curves.h"
#include "app/gui/disclaimer.h"
#include "app/gui/drag_drop_files_handler.h"
#include "app/gui/graphics_report_collector.h"
#include "app/gui/input_request_server.h"
#include "app/gui/main_window_menus.h"
#include "app/gui/manipulator_panel.h"
#include "app/gui/model_view_wiring.h"
#include "app/gui/modified_project_dialog.h"
#include "app/gui/plot_type_tool_bar.h"
#include "app/gui/plot_view_renderer.h"
#include "app/gui/project_file_dialog.h"
#include "app/gui/startup_form.h"
#include "app/gui/steps_tool_bar.h"
#include "app/gui/structure_view_wiring.h"
#include "app/gui/table_views.h"
#include "app/help_links.h"
#include "app/main_window_caption.h"
#include "app/main_window_commands.h"
#include "app/project_views.h"
#include "app/start_handler.h"
#include "app/startup_config.h"
#include "app/zipped_project.h"
#include "curves/gui/chart_view.h"
#include "curves/gui/curves_manager_window.h"
#include "curves/gui/form_cs_curves.h"
#include "files/calculated_results.h"
#include "files/project/project_dir.h"
#include "model/definitions/data_model_texts.h"
#include "objectmodel/command_line.h"
#include "objectmodel/gui/choose_language.h"
#include "objectmodel/hidden_toggles.h"
#include "plot/color_table.h"
#include "plot/gui/opengl_window_output.h"
#include "plot/manipulator_base.h"
#include "plot/opengl_support.h"
#include "reports/gui/print_copy_dialog.h"
#include "runtime/crash_report.h"
#include "runtime/format.h"
#include "runtime/gui/form_placement.h"
#include "runtime/gui/units_selector.h"
#include "runtime/logging.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "runtime/user_registry.h"
#include "runtime/version_info.h"
#include "tables/gui/result_table_form.h"
#include "views/gui/frm_visualization.h"
#include "views/gui/frm_visualization_cross_section.h"
#include "views/gui/frm_visualization_structural_forces.h"
#include "views/gui/output_image_resources.h"
#include "views/gui/settings_dialog.h"
#include "views/gui/stored_views_form.h"
#include "views/mousemodes/manipulator_settings.h"
#include "views/stored_views.h"
#include "visualization/global_settings.h"
#include "visualization/visualization_data.h"

namespace vrk::app {

namespace {

constexpr const char* kOutputKey = "\\Software\\Gorvan\\Output\\";

std::string Tr(std::string_view text) { return runtime::TranslateUiText(text); }

// Logs why the window's bars could not be brought up to date (the memory
// ran out).
void NoteUpdateFailure(const std::exception& error) noexcept {
  runtime::LogFailureNoThrow("The window was not brought up to date", error.what());
}

// Collects what goes wrong while one road opens a project. Questions go
// on to the user at once; notices (boxes with only an OK button) are held
// back, so that a project that does not open is told in one box naming it
// and every reason, and a project that opens shows its notices afterwards
// as usual. The load may show boxes from its task thread.
class TMessageCapture : public runtime::IMessageBoxPresenter {
 public:
  TMessageCapture() : FPrevious(runtime::SetMessageBoxPresenter(this)) {}
  ~TMessageCapture() override { Restore(); }
  TMessageCapture(const TMessageCapture&) = delete;
  TMessageCapture& operator=(const TMessageCapture&) = delete;

  int ShowMessageBox(const std::string& text, const std::string& caption, int flags) override {
    if ((flags & 0x0F) == runtime::MB_OK) {
      std::lock_guard guard(FLock);
      FHeld.push_back({text, caption, flags});
      return runtime::IDOK;
    }
    if (FPrevious != nullptr) return FPrevious->ShowMessageBox(text, caption, flags);
    // No window side: the safe default answers, as without any presenter.
    if ((flags & 0x0F) == runtime::MB_YESNO) return runtime::IDNO;
    if ((flags & 0x0F) == runtime::MB_OKCANCEL) return runtime::IDCANCEL;
    return runtime::IDOK;
  }

  // The held notices' texts, one per line, without repeats.
  std::string Texts() const {
    std::lock_guard guard(FLock);
    std::string texts;
    std::vector<std::string> seen;
    for (const runtime::TMessageBoxRecorder::TEntry& entry : FHeld) {
      if (entry.Text.empty() || std::find(seen.begin(), seen.end(), entry.Text) != seen.end()) continue;
      seen.push_back(entry.Text);
      if (!texts.empty()) texts += '\n';
      texts += entry.Text;
    }
    return texts;
  }
  // Stops collecting; the held notices are dropped ("replay" false) or
  // shown now as they came.
  void Finish(bool replay) {
    std::vector<runtime::TMessageBoxRecorder::TEntry> held;
    {
      std::lock_guard guard(FLock);
      held.swap(FHeld);
    }
    Restore();
    if (replay)
      for (const auto& entry : held) runtime::ShowAMessage(entry.Text, entry.Caption, entry.Flags);
  }

 private:
  void Restore() {
    if (FRestored) return;
    FRestored = true;
    runtime::SetMessageBoxPresenter(FPrevious);
  }

  runtime::IMessageBoxPresenter* FPrevious;
  mutable std::mutex FLock;
  std::vector<runtime::TMessageBoxRecorder::TEntry> FHeld;
  bool FRestored = false;
};

bool IsKnownCallType(int callType) { return (callType >= 1 && callType <= 6) || (callType >= 9 && callType <= 11); }

std::string WithTrailingSlash(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

TQovOutMainForm::TQovOutMainForm(QWidget* parent) : QMainWindow(parent), FProductType(StartValues().ProductType) {
  setObjectName("QovOutMainForm");
  // The user's formulas, for the whole run: read only under the hidden
  // toggle FORMULA_EDITOR; a damaged file leaves the list empty, and is
  // told once the window shows.
  FUserFormulasFile = files::TCalculatedResults::GetGlobalFilename();
  FUserFormulasProblem = files::GlobalCalculatedResults().LoadFromFile(FUserFormulasFile);
  // The print dialog's default logo names the product.
  reports::gui::SetProductLogoName(StartValues().EnglishApplicationName);
  FMdiArea = new QMdiArea(this);
  FMdiArea->setObjectName("MdiArea");
  FMdiArea->setBackground(QColor(0x78, 0x76, 0x74));
  connect(FMdiArea, &QMdiArea::subWindowActivated, this, &TQovOutMainForm::SubWindowActivated);
  // Tool bar 1 with the menus, then the steps box (Ctrl+Up and Ctrl+Down
  // work wherever the focus is in the window) and the plot-type buttons.
  FStepsToolBar = new gui::TStepsToolBar(*this, this);
  FStepsToolBar->setObjectName("ToolBar2");
  FPlotTypeToolBar = new gui::TPlotTypeToolBar(*this, this);
  FPlotTypeToolBar->setObjectName("ToolBar3");
  FActivePlotView.OnPlotTypeChanged = [this](views::gui::TFrmVisualization& form, plot::TPlotType plotType) {
    PlotTypeChosen(form, plotType);
  };
  CreateMenus();
  CreateExpertTools();
  CreateScriptingServer();
  CreateDiagnostics();
  addToolBar(FStepsToolBar);
  addToolBar(FPlotTypeToolBar);
  FStepsToolBar->PreviousAction()->setShortcutContext(Qt::WindowShortcut);
  FStepsToolBar->NextAction()->setShortcutContext(Qt::WindowShortcut);
  CreateManipulatorPanel();
  FUnitsSelector = new runtime::gui::TdmUnitsSelector(this);
  FProjectManagerDialog = new gui::TFrmOutputProjectManagerDialog(this, &FProjectList, this);
  AskCallTypeForStatus = [this](int status, const std::string& fileName) {
    return static_cast<int>(app::AskCallTypeForStatus(status, fileName, [this](const std::string& projectFile) {
      gui::TFrmOutputCallTypeDialog dialog(this, projectFile, "");
      dialog.exec();
      return static_cast<model::TCallType>(dialog.SelectedCallType());
    }));
  };
  FRecentFiles = std::make_unique<TRecentFilesList>(runtime::TUserRegistry::Default());
  FRecentFiles->Load();
  RebuildRecentMenu();
  RestorePlacement();
  FDropHandler = new TDragDropFilesHandler(this);
  FDropHandler->SetOnDropped([this] {
    const std::vector<std::string> names = FDropHandler->DroppedFiles();
    QTimer::singleShot(0, this, [this, names] { OpenDroppedFiles(names); });
  });
  FDropHandler->EnableDragDrop();
  ReadWorkDirectory();
  FCurrentWorkDirectory = FWorkDirectory;
  TProjectViews::SetOnViewCreated(
      [this](views::TMDIViewBase& view, TProjectViews& owner) { ViewCreated(view, owner); });
  TProjectViews::SetOnViewClosing([](views::TMDIViewBase& view) {
    if (auto* plotForm = dynamic_cast<views::gui::TFrmVisualization*>(&view)) gui::DetachPlotRenderer(*plotForm);
  });
  // The builders ask every open view to repaint after a change.
  visualization::TVisualizationBase::SetRepaintAllViews([this] {
    // The canvases inside the MDI area, found from the canvases up: the
    // views' menus give the area thousands of objects to walk down.
    for (plot::gui::TOpenGLWindowOutput* canvas : plot::gui::TOpenGLWindowOutput::Existing())
      for (const QObject* above = canvas->parent(); above != nullptr; above = above->parent())
        if (above == FMdiArea) {
          canvas->update();
          break;
        }
  });
  UpdateCaption();
  // The start decisions run once the message loop runs.
  QTimer::singleShot(0, this, &TQovOutMainForm::DeferredStart);
}

TQovOutMainForm::~TQovOutMainForm() {
  // No script reaches a project while the window takes them down.
  DestroyScriptingServer();
  delete FRequestServer;
  FRequestServer = nullptr;
  // The views take their drawing out as they close: the handlers go after.
  CloseAllProjects();
  FExpertTools.reset();
  delete FProjectManagerDialog;
  FProjectManagerDialog = nullptr;
  visualization::TVisualizationBase::SetRepaintAllViews({});
  TProjectViews::SetOnViewCreated({});
  TProjectViews::SetOnViewClosing({});
  delete FDropHandler;
  files::GlobalCalculatedResults().Clear();
}

void TQovOutMainForm::CreateMenus() {
  // The pictures of the main menu's image list on the menus and every tool
  // bar (the plot-type buttons are made at the first showing).
  const auto mainMenuImage = [](int index) {
    return views::TOutputImageResources::Icon(views::TOutputImageResources::Instance().MainMenuImages(), index);
  };
  FStepsToolBar->Images = mainMenuImage;
  FPlotTypeToolBar->Images = mainMenuImage;
  FMenus = new gui::TMainWindowMenus(*this, *FStepsToolBar, *FPlotTypeToolBar);
  FMenus->SetImages(mainMenuImage);
  FMenus->ToolBar->setObjectName("ToolBar1");
  FMenus->FileMenu->setObjectName("FileMenu");
  FMenus->WindowMenu->setObjectName("WindowMenu");
  FMenus->HelpMenu->setObjectName("HelpMenu");
  FMenus->ReopenMenu->setObjectName("ReopenMenu");
  FMenus->OpenProject->setObjectName("actOpenProject");
  FMenus->CloseActiveProject->setObjectName("actCloseActiveProject");
  FMenus->Exit->setObjectName("actExit");
  ConnectMenus();
}

void TQovOutMainForm::ConnectMenus() {
  gui::TMainWindowMenus& menus = *FMenus;
  connect(menus.OpenProject, &QAction::triggered, this, &TQovOutMainForm::OpenProjectFromMenu);
  connect(menus.CloseActiveProject, &QAction::triggered, this, [this] { CloseActiveProject(false); });
  connect(menus.CloseAllProjects, &QAction::triggered, this, [this] {
    if (!MayCloseAllProjects()) return;
    CloseAllProjects();
    ShowQuickSelectStart();
  });
  connect(menus.WorkDirectory, &QAction::triggered, this, &TQovOutMainForm::ChooseWorkDirectory);
  const auto printOrCopy = [this](QAction* action, visualization::TCopyDestination destination) {
    connect(action, &QAction::triggered, this, [this, destination] { PrintOrCopy(destination); });
  };
  printOrCopy(menus.btnCopy, visualization::TCopyDestination::cdClipBoard);
  printOrCopy(menus.btnPrint, visualization::TCopyDestination::cdPrinter);
  printOrCopy(menus.Print, visualization::TCopyDestination::cdPrinter);
  printOrCopy(menus.btnExport, visualization::TCopyDestination::cdExport);
  printOrCopy(menus.ExportToFile, visualization::TCopyDestination::cdExport);
  connect(menus.Exit, &QAction::triggered, this, &QWidget::close);
  connect(menus.Settings, &QAction::triggered, this, &TQovOutMainForm::ShowSettingsDialog);
  connect(menus.ProjectManager, &QAction::triggered, this, [this] {
    if (FProjectManagerDialog == nullptr) return;
    FProjectManagerDialog->OnUpdate();
    FProjectManagerDialog->show();
    FProjectManagerDialog->raise();
  });
  connect(menus.DuplicateModelView, &QAction::triggered, this, [this] {
    if (TOutputProjectManager* project = GetActiveProject()) AddModelView(*project);
  });
  connect(menus.CloseWindow, &QAction::triggered, this, [this] {
    if (auto* view = qobject_cast<views::gui::TFrmMDIViewBase*>(FMdiArea->currentSubWindow())) CloseView(view);
  });
  connect(menus.WindowMenu, &QMenu::aboutToShow, this, &TQovOutMainForm::UpdateWindowList);
  connect(menus.Cascade, &QAction::triggered, this, &TQovOutMainForm::CascadeSubWindows);
  connect(menus.TileHorizontally, &QAction::triggered, this, [this] { TileSubWindows(Qt::Horizontal); });
  connect(menus.TileVertically, &QAction::triggered, this, [this] { TileSubWindows(Qt::Vertical); });
  // Each entry tells the user when there is nothing to open or nothing to
  // open it with, rather than doing nothing.
  const auto openDocument = [this](const std::string& file, const char* title) {
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file, missing)) {
      runtime::ShowInfoMessage(runtime::Format(Tr("\"%s\" is not installed with this program."), {file}), Tr(title));
      return;
    }
    if (!OpenExternal(QUrl::fromLocalFile(QString::fromStdString(file))))
      runtime::ShowInfoMessage(runtime::Format(Tr("No program was found to open \"%s\"."), {file}), Tr(title));
  };
  const auto openAddress = [this](const std::string& address, const char* title) {
    if (!OpenExternal(QUrl(QString::fromStdString(address))))
      runtime::ShowInfoMessage(
          runtime::Format(Tr("No web browser was found to open %s. Please open it in yours."), {address}), Tr(title));
  };
  const auto manualsFolder = [] {
    return ManualsFolder(
        std::filesystem::path(objectmodel::TParametersParser::GetParser().ExeName()).parent_path().string(),
        objectmodel::gui::TFrmChooseLanguage::GetExpandedLanguageName(false));
  };
  connect(menus.Manuals, &QAction::triggered, this,
          [openDocument, manualsFolder] { openDocument(ManualFile(manualsFolder()), "Manuals"); });
  connect(menus.CommandReference, &QAction::triggered, this,
          [openDocument, manualsFolder] { openDocument(CommandReferenceFile(manualsFolder()), "Command reference"); });
  connect(menus.InstructionMovies, &QAction::triggered, this, [openAddress] {
    const files::TProductType product = StartValues().ProductType;
    openAddress(InstructionMoviesAddress(product == files::pt3D), "Instruction movies");
  });
  connect(menus.WebSite, &QAction::triggered, this, [openAddress] { openAddress(kMakerWebSite, "Web site"); });
  connect(menus.GraphicsCardInformation, &QAction::triggered, this, [] {
    CopyGraphicsCardInformationToClipboard();
    runtime::ShowInfoMessage(GraphicsCardCopiedMessage(), Tr("Graphics card information"));
  });
  connect(menus.btnDisplayUnits, &QAction::triggered, this, [this] { ShowUnitsSelector(QCursor::pos()); });
  // The buttons that act on the active view.
  using TButton = views::gui::TFrmMDIViewBase::TMainViewButton;
  const std::pair<QAction*, TButton> viewButtons[] = {{menus.btnZoomReset, TButton::mvbResetView},
                                                      {menus.btnScale, TButton::mvbScale},
                                                      {menus.btnTable, TButton::mvbTable},
                                                      {menus.btnSoilStructureForces, TButton::mvbSoilStructureForces},
                                                      {menus.btnCSCurves, TButton::mvbCrossSectionCurves},
                                                      {menus.btnSaveChart, TButton::mvbSaveChart},
                                                      {menus.btnChartSettings, TButton::mvbChartSettings},
                                                      {menus.tbExtremeValuesTable, TButton::mvbExtremeValues},
                                                      {menus.tbAriasDuration, TButton::mvbAriasDuration}};
  for (const auto& [action, button] : viewButtons)
    connect(action, &QAction::triggered, this, [this, button] {
      if (auto* view = dynamic_cast<views::gui::TFrmMDIViewBase*>(FMdiArea->currentSubWindow()))
        if (view->ViewList() != nullptr) view->MainViewButtonClicked(button);
    });
  connect(menus.Disclaimer, &QAction::triggered, this, [] { gui::ShowDisclaimerForm(); });
  connect(menus.About, &QAction::triggered, this,
          [] { gui::ShowAboutBox(StartValues().ApplicationName, StartValues().ModuleName); });
}

void TQovOutMainForm::CreateManipulatorPanel() {
  gui::TMainWindowMenus& menus = *FMenus;
  FManipulatorPanel =
      new gui::TManipulatorPanel({menus.btnRotate, menus.btnPan, menus.btnZoomIn, menus.btnZoomOut, menus.btnZoomRes},
                                 menus.SeparatorZoom, menus.SeparatorPanRotate, this);
  FManipulatorPanel->Images = [](int picture) {
    const std::vector<QPixmap>& images = views::TOutputImageResources::Instance().ManipulationImages();
    return picture >= 0 && picture < static_cast<int>(images.size()) ? QIcon(images[static_cast<std::size_t>(picture)])
                                                                     : QIcon();
  };
  FManipulatorPanel->OnManipulatorChosen = [this](int index) {
    views::gui::TFrmVisualization* form = ManipulatorView();
    if (form == nullptr || form != ActivePlotForm()) return;
    views::TManipulatorList& list = form->ManipulatorList();
    if (index >= 0 && index < list.Count()) list.SetActiveManipulator(&list.GetManipulator(index));
  };
  auto* frame = new QWidget(this);
  frame->setObjectName("MainFrame");
  auto* layout = new QHBoxLayout(frame);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(FManipulatorPanel);
  layout->addWidget(FMdiArea, 1);
  setCentralWidget(frame);
}

void TQovOutMainForm::CreateViewButtons() {
  if (FViewButtonsCreated) return;
  FViewButtonsCreated = true;
  FPlotTypeToolBar->CreatePlotTypeButtons();
}

QToolBar* TQovOutMainForm::MainToolBar() const { return FMenus->ToolBar; }
QMenu* TQovOutMainForm::FileMenu() const { return FMenus->FileMenu; }
QMenu* TQovOutMainForm::WindowMenu() const { return FMenus->WindowMenu; }
QMenu* TQovOutMainForm::HelpMenu() const { return FMenus->HelpMenu; }

// ---- start ----

void TQovOutMainForm::DeferredStart() {
  if (FStarted) return;
  FStarted = true;
  if (!FUserFormulasProblem.empty())
    runtime::ShowWarningMessage(Tr("The user formulas were not read.") + "\n" +
                                    runtime::Format(Tr("%s: %s"), {FUserFormulasFile, FUserFormulasProblem}),
                                Tr("User formulas"));
  // The input program sends its request (or a request already opened a
  // project); nothing to decide here.
  if (StartValues().CalledFromInput || FProjectList.Count() > 0) return;
  const objectmodel::TParametersParser& parser = objectmodel::TParametersParser::GetParser();
  if (parser.SourceParametersCount() == 0)
    ShowQuickSelectStart();
  else
    ProcessCommandLine(parser);
}

void TQovOutMainForm::ProcessCommandLine(const objectmodel::TParametersParser& parser) {
  if (RunCommandLineSelfChecks(parser)) return;
  const bool hasCallType = parser.HasKey("calltype");
  int callType = static_cast<int>(model::GetCallTypeFromString(parser.GetParamValue("calltype", "CurveResults")));
  int step = parser.GetParamIntValue("step", -1);
  (void)parser.GetParamValue("memoryname", "");

  // The arguments that are no keys name the project; "@" is no name.
  std::string named;
  for (int i = 0; i < parser.SourceParametersCount(); ++i) {
    const std::string& argument = parser.GetSourceParameter(i);
    if (argument.rfind("--", 0) != 0 && argument != "@") {
      named = argument;
      break;
    }
  }
  bool standing = false;
  std::string path;
  std::string given;
  if (!parser.ExistingFileNames().empty()) {
    path = parser.ExistingFileNames().front();
    given = path;
    if (hasCallType) {
      StartValues().CalledFromInput = true;
      standing = true;
    } else {
      step = -1;
      standing = files::TProjectDir::CanGetProjectFile(path, step, callType);
    }
    if (!standing) {
      FailCommandLine(given, Tr("It is not a project of this program."));
      return;
    }
  } else if (!named.empty()) {
    std::error_code error;
    FailCommandLine(named, std::filesystem::is_directory(named, error)
                               ? Tr("It is a folder; name the project file in it.")
                               : Tr("The file does not exist."));
    return;
  }

  if (standing) {
    bool tried = false;
    std::string reasons;
    const bool opened = RunOpening(
        [&](bool& loading) {
          if (!CheckProjectBeforeOpen(path, step, callType)) return false;
          loading = true;
          return OpenSelectedProject(path, step, callType);
        },
        reasons, tried);
    if (!opened) {
      if (reasons.empty() && !tried) reasons = Tr("The project cannot be opened in the state it is in.");
      FailCommandLine(given, reasons);
    }
    return;
  }
  if (!ServerActive()) OpenProjectFromMenu();
}

bool TQovOutMainForm::RunOpening(const std::function<bool(bool& loading)>& open, std::string& reasons, bool& loading) {
  TMessageCapture capture;
  bool opened = false;
  std::string failure;
  loading = false;
  try {
    opened = open(loading);
  } catch (const std::bad_alloc&) {
    failure = Tr("Not enough memory to load this model.");
    loading = true;
  } catch (const std::exception& error) {
    failure = error.what();
    loading = true;
  }
  if (opened) {
    capture.Finish(true);
    return true;
  }
  reasons = capture.Texts();
  capture.Finish(false);
  if (!failure.empty()) reasons += (reasons.empty() ? "" : "\n") + failure;
  return false;
}

bool TQovOutMainForm::OpenOnRoad(const std::string& path, const std::function<bool(bool& loading)>& open) {
  bool loading = false;
  std::string reasons;
  if (RunOpening(open, reasons, loading)) return true;
  // The user declined the project before its load: nothing to tell.
  if (!loading && reasons.empty()) return false;
  runtime::ShowErrorMessage(OpenFailureText(path, reasons), Tr("Error"));
  return false;
}

std::string TQovOutMainForm::OpenFailureText(const std::string& path, const std::string& reasons) {
  return runtime::Format(Tr("Cannot open the project \"%s\":"), {files::RemoveLongPathPrefix(path)}) + "\n" +
         (reasons.empty() ? Tr("The project could not be loaded.") : reasons);
}

void TQovOutMainForm::FailCommandLine(const std::string& path, const std::string& reason) {
  const std::string text = OpenFailureText(path, reason);
  std::cerr << text << std::endl;
  runtime::ShowErrorMessage(text, Tr("Error"));
  QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
}

void TQovOutMainForm::ShowQuickSelectStart() {
  if (ServerActive()) return;
  TStartupFormConfig config;
  config.ApplicationName = StartValues().ApplicationName;
  config.ShowNew = false;
  config.ShouldCloseOnEscape = true;
  config.ShouldTerminateOnClose = false;
  for (const std::string& entry : FRecentFiles->AcceptedEntries(FProductType, 4)) config.AddRecentProject(entry);
  TfrmStartup page(this, QPixmap(), config);
  FStartupForm = &page;
  page.ShowModal();
  FStartupForm = nullptr;
  switch (config.SelectedMode) {
    case smNone: break;
    case smOpen: OpenProjectFromMenu(); break;
    case smOpenRecent: OpenRecentFile(config.GetRecentProject(config.SelectedRecentProject)); break;
    case smDragDropFiles: OpenDroppedFiles(config.DroppedFilesList()); break;
    default:
      throw std::runtime_error(runtime::Format("Unexpected startmode: %d", {static_cast<int>(config.SelectedMode)}));
  }
}

// ---- opening ----

bool TQovOutMainForm::AskProjectToOpen(std::string& path, int& step, int& callType) {
  for (;;) {
    TFileRequester requester;
    if (FProductType == files::ptUnsupported || FProductType == files::pt2DX)
      requester.AddFileReader(std::make_unique<T2DXFileReader>());
    if (FProductType == files::ptUnsupported || FProductType == files::pt3D)
      requester.AddFileReader(std::make_unique<TV3DFileReader>());
    requester.SetFilename(FCurrentWorkDirectory);
    requester.SetShowSteps(true);
    if (!ExecuteFileRequester(requester, this)) return false;
    std::string chosen = requester.Filename();
    UnpackZippedProject(chosen);
    step = -1;
    if (!files::TProjectDir::CanGetProjectFile(chosen, step, callType)) return false;
    path = chosen;
    if (CheckProjectBeforeOpen(path, step, callType)) return true;
  }
}

bool TQovOutMainForm::CheckProjectBeforeOpen(std::string& path, int& step, int& callType) {
  // Without its data folder a project has nothing to show; saying so beats
  // the status check's words about steps and meshes.
  if (const std::string dataFolder = files::TProjectDir::MissingDataFolder(path); !dataFolder.empty()) {
    runtime::ShowErrorMessage(
        runtime::Format(Tr("The data folder \"%s\" of the project \"%s\" is missing."),
                        {files::RemoveLongPathPrefix(dataFolder), files::RemoveLongPathPrefix(path)}),
        Tr("Error"));
    callType = 0;
    return false;
  }
  const int status = files::TProjectDir::CheckProjectStatus(path, step, callType);
  if (status < 5) {
    if (AskCallTypeForStatus) {
      callType = AskCallTypeForStatus(status, path);
    } else if (status == 2 || status == 4) {
      callType = 1;
    } else {
      runtime::ShowErrorMessage(Tr("The selected calculation step was not found.") + "\n" +
                                    runtime::Format(Tr("The selected project \"%s\" cannot be opened with output."),
                                                    {files::RemoveLongPathPrefix(path)}),
                                Tr("Error"));
      callType = 0;
    }
    if (status != 4) step = -1;
  }
  if (callType == 1) step = 0;
  return callType == 1 || callType == 4 || callType == 5 || callType == 10;
}

bool TQovOutMainForm::OpenSelectedProject(const std::string& projectFile, int step, int callType) {
  if (!IsKnownCallType(callType)) throw std::runtime_error(runtime::Format("Unexpected CallType: %d", {callType}));
  const TOpenMode mode = StartValues().CalledFromInput ? smAutomation : smStandalone;
  const bool opened = LoadAndShowProject(projectFile, step, callType, mode);
  StartValues().CalledFromInput = false;
  return opened;
}

bool TQovOutMainForm::LoadAndShowProject(const std::string& projectFile, int step, int callType, TOpenMode openMode) {
  auto project = std::make_unique<TOutputProjectManager>(this, FUserName, projectFile,
                                                         static_cast<model::TCallType>(callType), openMode, nsmNone);
  project->SetOnUpdate([this](TProjectManager*) { PostUpdateMainForm(); });
  project->SetOnUpdateMRUFileList([this](TProjectManager* changed) { UpdateMRUFileList(changed); });
  TProjectViews& projectViews = AttachProjectViews(*project);
  projectViews.Views().OnUpdate = [this](const void*) { PostUpdateMainForm(); };
  projectViews.Views().OnUpdatePlotTypeComboBox = [this](const void*) { OnUpdatePlotTypeComboBox(); };
  projectViews.Views().OnUpdateStepsComboBox = [this](const void*) { FStepsToolBar->Box().Refill(); };
  // A view that joins the list is the active one: the main window follows
  // it (menus, buttons, steps) once it is in the list.
  projectViews.Views().OnActiveFormChanged = [this](const void*) { OnActiveFormChanged(); };
  project->PlotFactoryProject().SetViews(this);
  // The first view needs the graphics driver: it is loaded while the
  // project is read, on every processor count. Begun after the step's data
  // instead, on two processors it ran beside the end of the opening (the
  // entity tree, the result type mapper, the script objects), which waited
  // for its dynamic loader's lock, and the first view then waited for the
  // rest of it; beside the reading it takes what the reading's tasks leave
  // of the processors.
  plot::StartOpenGLProbe();
  if (!project->InitializeProject(step)) return false;
  TOutputProjectManager* raw = project.get();
  FProjectList.Add(std::move(project));
  projectViews.AddModelView(this);
  // The project's stored views, for its tables' "Show saved views".
  raw->LoadStoredViews();
  FCurrentWorkDirectory =
      WithTrailingSlash(std::filesystem::path(raw->HomeProjectDirectoryName()).parent_path().string());
  UpdateMRUFileList(raw);
  if (!isVisible()) show();
  OnActiveFormChanged();
  PostUpdateMainForm();
  return true;
}

void TQovOutMainForm::AddProject(std::unique_ptr<TOutputProjectManager> project) {
  if (project == nullptr) return;
  project->PlotFactoryProject().SetViews(this);
  FProjectList.Add(std::move(project));
  PostUpdateMainForm();
}

TOutputProjectManager* TQovOutMainForm::Project(int index) const {
  return dynamic_cast<TOutputProjectManager*>(FProjectList.Items(index));
}

void TQovOutMainForm::OpenDroppedFiles(const std::vector<std::string>& names) {
  for (const std::string& dropped : names) {
    if (dropped.empty()) continue;
    OpenOnRoad(dropped, [this, name = dropped](bool& loading) mutable {
      UnpackZippedProject(name);
      int step = -1;
      int callType = 0;
      if (!files::TProjectDir::CanGetProjectFile(name, step, callType) || !CheckProjectBeforeOpen(name, step, callType))
        return false;
      loading = true;
      return OpenSelectedProject(name, step, callType);
    });
  }
}

void TQovOutMainForm::OpenRecentFile(const std::string& entry) {
  const TRecentFileRequest parts = ParseRecentFileEntry(entry);
  const std::string& path = parts.Path;
  const std::string& stepText = parts.StepText;
  std::string request = path + "|" + stepText;
  int step = -1;
  int callType = 0;
  if (!files::TProjectDir::CanGetProjectFile(request, step, callType)) {
    const std::filesystem::path file(path);
    request = (file.parent_path() / "Data").string() + file.extension().string() + "|" + stepText;
    step = -1;
    if (!files::TProjectDir::CanGetProjectFile(request, step, callType)) {
      runtime::ShowWarningMessage(Tr("Unable to find project."), Tr("Warning"));
      return;
    }
  }
  OpenOnRoad(path, [&](bool& loading) {
    if (!CheckProjectBeforeOpen(request, step, callType)) return false;
    loading = true;
    return OpenSelectedProject(request, step, callType);
  });
}

void TQovOutMainForm::OpenProjectFromMenu() {
  std::string path;
  int step = -1;
  int callType = 0;
  try {
    if (!AskProjectToOpen(path, step, callType)) return;
  } catch (const std::exception& error) {
    runtime::ShowErrorMessage(error.what(), Tr("Error"));
    return;
  }
  OpenOnRoad(path, [&](bool& loading) {
    loading = true;
    return OpenSelectedProject(path, step, callType);
  });
}

// ---- views ----

void TQovOutMainForm::ViewCreated(views::TMDIViewBase& view, TProjectViews& owner) {
  auto* form = dynamic_cast<views::gui::TFrmMDIViewBase*>(&view);
  if (form == nullptr) return;
  // The caption follows the active view's title (a step change renames
  // it), also once the view is no longer maximised: leaving that state
  // puts back the caption the view found when it was maximised.
  connect(form, &QWidget::windowTitleChanged, this, &TQovOutMainForm::UpdateCaption);
  connect(form, &QMdiSubWindow::windowStateChanged, this, &TQovOutMainForm::UpdateCaption, Qt::QueuedConnection);
  if (auto* plotForm = dynamic_cast<views::gui::TFrmVisualization*>(form)) {
    if (auto* data = dynamic_cast<visualization::TVisualizationData*>(view.VisualizationData()))
      gui::AttachPlotRenderer(*plotForm, *data, owner.VisualizationProject().Colors());
    // "&Curves manager...": the project's charts, when it keeps any.
    if (auto* anyModelForm = dynamic_cast<views::gui::TFrmVisualizationModel*>(plotForm)) {
      TOutputProjectManager* project = &owner.VisualizationProject().Project();
      if (project->CurvesManager() != nullptr)
        anyModelForm->OnCurvesManager = [this, project] { ShowCurvesManager(project); };
    }
    // A structure view is a model view form with hooks of its own. Each
    // part adjusts the menus when attached: they are adjusted once, after
    // the last.
    plotForm->AdjustMenuOnceAfter([plotForm, &owner] {
      if (auto* structuresForm = dynamic_cast<views::gui::TFrmVisualizationStructures*>(plotForm)) {
        gui::AttachStructureViewHooks(*structuresForm, owner);
        gui::AttachStructureViewTables(*structuresForm, owner);
        gui::AttachStructureCrossSectionCurves(*structuresForm, owner);
      } else if (auto* modelForm = dynamic_cast<views::gui::TFrmVisualizationModel*>(plotForm)) {
        gui::AttachModelViewHooks(*modelForm, owner);
        gui::AttachModelViewTables(*modelForm, owner);
        if (auto* forcesForm = dynamic_cast<views::gui::TFrmVisualizationStructuralForces*>(modelForm))
          gui::AttachCenterLinesCsCurves(*forcesForm, owner);
        if (auto* sectionForm = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(modelForm)) {
          gui::AttachCrossSectionViewHooks(*sectionForm, owner);
          gui::AttachCrossSectionCurves(*sectionForm, owner);
        }
      }
    });
    // A double click on a structure (or the rectangle's "View") opens the
    // table of selected anchors, else a structures view of the selection.
    plotForm->OnSelection = [this, &owner, plotForm] {
      // In a plane section, selected plates, interfaces or geogrids open
      // their view along the section.
      if (auto* section = dynamic_cast<views::gui::TFrmVisualizationCrossSection*>(plotForm);
          section != nullptr && section->OnCrossSectionStructures && section->OffersCrossSectionStructures()) {
        section->OnCrossSectionStructures();
        return;
      }
      if (!gui::OpenSelectionTable(*plotForm, owner)) owner.AddStructuresView(this);
    };
    // The pop-up's "Structures" (and Enter in the view): what fits the
    // selection, as a double click opens it.
    plotForm->OnStructures = [this, &owner, plotForm] {
      if (!gui::OpenSelectionTable(*plotForm, owner)) owner.AddStructuresView(this);
    };
    // Another report shown: its plot types on tool bar 3.
    plotForm->OnDisplayTypeChanged = [this, plotForm] {
      if (plotForm == ActivePlotForm()) OnUpdatePlotTypeComboBox();
    };
  }
  // The view's own buttons on tool bar 1 follow it while it is active.
  form->OnMainViewButtonsChanged = [this, form] {
    if (form == FMdiArea->currentSubWindow()) UpdateViewButtons();
  };
  if (!owner.OnClosing) {
    // Curves from another project: a project file of the same product.
    TOutputProjectManager* project = &owner.VisualizationProject().Project();
    owner.CurvesProject().ChooseProjectFile = [this, project] {
      const QString extension = QString::fromStdString(project->ProjectFileExtension());
      const QString folder =
          QString::fromStdString(std::filesystem::path(project->CompleteProjectFileName()).parent_path().string());
      return QFileDialog::getOpenFileName(this, QString::fromStdString(Tr("Open project")), folder,
                                          QString::fromStdString(Tr("Projects")) + " (*" + extension + ")")
          .toStdString();
    };
    // The curves manager window follows the project's charts and lets go
    // of the project when its views go.
    TProjectViews* views = &owner;
    owner.OnChartsChanged = [this] {
      if (FCurvesManagerWindow != nullptr) FCurvesManagerWindow->FillChartList();
    };
    owner.OnClosing = [this, views] {
      if (FCurvesManagerWindow != nullptr && FCurvesManagerWindow->Project() == &views->CurvesProject())
        FCurvesManagerWindow->UpdateProject(nullptr);
    };
  }
  if (auto* chart = dynamic_cast<curves::gui::TFrmChart*>(form)) {
    TOutputProjectManager* project = &owner.VisualizationProject().Project();
    TProjectViews* views = &owner;
    chart->OnSaveCharts = [project, views](std::string& error) {
      curves::TCurvesManager* manager = project->CurvesManager();
      if (manager == nullptr) return true;
      const bool saved = manager->SaveCharts(error);
      if (views->OnChartsChanged) views->OnChartsChanged();
      return saved;
    };
    if (IsBetaBuild()) chart->SetExportMenu([this, chart] { ExportViewMenu(*chart); });
  }
  if (auto* curves = dynamic_cast<curves::gui::TFormCSCurves*>(form)) {
    TOutputProjectManager* project = &owner.VisualizationProject().Project();
    TProjectViews* views = &owner;
    curves->OnSaveCharts = [project, views](std::string& error) {
      curves::TCurvesManager* manager = project->CurvesManager();
      if (manager == nullptr) return true;
      const bool saved = manager->SaveCharts(error);
      if (views->OnChartsChanged) views->OnChartsChanged();
      return saved;
    };
    if (IsBetaBuild()) curves->SetExportMenu([this, curves] { ExportViewMenu(*curves); });
  }
  if (auto* table = dynamic_cast<tables::gui::TFrmResultTable*>(form)) {
    TProjectViews* views = &owner;
    table->SetOnShowStoredViews([this, views, table] { ShowStoredViews(*views, table); });
  }
  form->DetermineCaption(owner.VisualizationProject().Project().ProjectName(), false);
  // A second view showing what another shows (a duplicated model view, two
  // views of one structure) is told apart by its number.
  form->TellApartFrom(owner.Views());
  connect(form, &QMdiSubWindow::windowStateChanged, this, [this, form](Qt::WindowStates, Qt::WindowStates state) {
    if (state.testFlag(Qt::WindowMaximized))
      FMaximizedViews.insert(form);
    else
      FMaximizedViews.erase(form);
  });
  // Told from the view's destructor, where nothing may raise: with the
  // memory short the next view just stays as it is.
  connect(form, &QObject::destroyed, this, [this](QObject* gone) {
    if (FMaximizedViews.erase(gone) == 0) return;
    try {
      MaximizeActiveViewLater();
    } catch (const std::exception& error) {
      NoteUpdateFailure(error);
    }
  });
  FMdiArea->addSubWindow(form);
  // A normal size of its own (the size it takes when another view is
  // maximized): with an empty plot the window system would drop the
  // plot's picture, which then stays black when the view is maximized
  // again.
  form->resize(std::max(FMdiArea->width() * 3 / 4, 400), std::max(FMdiArea->height() * 3 / 4, 300));
  form->showMaximized();
}

void TQovOutMainForm::ShowStoredViews(TProjectViews& owner, QWidget* parent) {
  TOutputProjectManager& project = owner.VisualizationProject().Project();
  views::gui::TStoredViewsForm::ShowStoredViews(
      project.StoredViewList(), owner.Views(), project.StoredViewsFile(), this, parent != nullptr ? parent : this,
      [this, &owner](const views::TStoredView& stored) { return owner.AddFromStoredView(stored, this); });
}

curves::gui::TChartMainForm* TQovOutMainForm::ShowCurvesManager(TOutputProjectManager* project) {
  if (project == nullptr) project = GetActiveProject();
  TProjectViews* views = project != nullptr ? ProjectViewsOf(*project) : nullptr;
  if (views == nullptr) return nullptr;
  if (FCurvesManagerWindow == nullptr) FCurvesManagerWindow = new curves::gui::TChartMainForm(this);
  FCurvesManagerWindow->UpdateProject(&views->CurvesProject());
  UpdateCurvePointSearch();
  FCurvesManagerWindow->show();
  FCurvesManagerWindow->raise();
  return FCurvesManagerWindow;
}

void TQovOutMainForm::MaximizeActiveViewLater() {
  // After the area has chosen the view that follows.
  QTimer::singleShot(0, this, [this] {
    QMdiSubWindow* next = FMdiArea->currentSubWindow();
    if (next != nullptr && next->isVisible() && !next->isMaximized() && !next->isMinimized()) next->showMaximized();
  });
}

void TQovOutMainForm::SubWindowActivated(QMdiSubWindow* window) {
  // Qt tells of the activation also while a view's window is destroyed (a
  // project that closes), where nothing may raise: a failure there (the
  // memory ran out) leaves the bars as they were until the next update.
  try {
    if (auto* view = dynamic_cast<views::gui::TFrmMDIViewBase*>(window)) view->FormActivate();
    OnActiveFormChanged();
    PostUpdateMainForm();
  } catch (const std::exception& error) {
    NoteUpdateFailure(error);
  }
}

TOutputProjectManager* TQovOutMainForm::GetActiveProject() const {
  auto* view = dynamic_cast<views::gui::TFrmMDIViewBase*>(FMdiArea->currentSubWindow());
  if (view == nullptr) return nullptr;
  // Looked up without a list of its own: closing a project asks first, and
  // must not fail for want of memory before it frees any.
  for (int i = 0; i < FProjectList.Count(); ++i)
    if (auto* project = dynamic_cast<TOutputProjectManager*>(FProjectList.Items(i)))
      if (TProjectViews* projectViews = ProjectViewsOf(*project))
        if (projectViews->Views().IndexOfView(view) >= 0) return project;
  return nullptr;
}

void TQovOutMainForm::CloseView(views::gui::TFrmMDIViewBase* view) {
  // The list that holds the view closes it, whichever view is active.
  if (view == nullptr || view->ViewList() == nullptr) return;
  view->ViewList()->Close(view);
}

void TQovOutMainForm::DelayedCloseView(views::gui::TFrmMDIViewBase* view) {
  QPointer<views::gui::TFrmMDIViewBase> guarded(view);
  QTimer::singleShot(0, this, [this, guarded] {
    if (guarded) CloseView(guarded.data());
  });
}

// ---- closing ----

void TQovOutMainForm::RemoveProject(TOutputProjectManager* project) {
  if (FProjectList.IndexOf(project) < 0) return;
  if (FActiveProject == project) FActiveProject = nullptr;
  // The list takes it out before freeing it: closing its views reports
  // back here.
  FProjectList.Remove(project);
  try {
    PostUpdateMainForm();
  } catch (const std::exception& error) {
    NoteUpdateFailure(error);
  }
}

bool TQovOutMainForm::CloseActiveProject(bool exitWhenEmpty) {
  if (TOutputProjectManager* project = GetActiveProject()) {
    if (!MayCloseProject(*project)) return false;
    RemoveProject(project);
  }
  FActiveProject = GetActiveProject();
  // The project is gone; what follows brings the bars and the start page up
  // to date, and a failure there (the memory ran out) leaves them for the
  // next update rather than ending the program.
  try {
    FMenus->UpdateActiveProjectControls(FActiveProject);
    if (OnActiveProjectChanged) OnActiveProjectChanged(FActiveProject);
    if (!exitWhenEmpty && NoChildFormVisible()) QTimer::singleShot(0, this, &TQovOutMainForm::ShowQuickSelectStart);
  } catch (const std::exception& error) {
    NoteUpdateFailure(error);
  }
  return true;
}

bool TQovOutMainForm::MayCloseAllProjects() {
  for (int i = ProjectCount() - 1; i >= 0; --i)
    if (TOutputProjectManager* project = Project(i); project != nullptr && !MayCloseProject(*project)) return false;
  return true;
}

void TQovOutMainForm::CloseAllProjects() {
  FActiveProject = nullptr;
  FProjectList.Clear();
  if (FProjectManagerDialog != nullptr) FProjectManagerDialog->hide();
  FActivePlotView.SetForm(nullptr);
  FMenus->UpdateActiveProjectControls(nullptr);
  if (OnActiveProjectChanged) OnActiveProjectChanged(nullptr);
}

void TQovOutMainForm::closeEvent(QCloseEvent* event) {
  // File > Exit comes here too: a view that stays open keeps the program.
  if (!MayCloseAllProjects()) {
    event->ignore();
    return;
  }
  SavePlacement();
  CloseAllProjects();
  event->accept();
}

bool TQovOutMainForm::NoChildFormVisible() const {
  for (QMdiSubWindow* window : FMdiArea->subWindowList())
    if (window->isVisible()) return false;
  return true;
}

void TQovOutMainForm::PostUpdateMainForm() {
  if (FUpdatePosted) return;
  // Marked once posted: a post that fails (memory short) leaves the next
  // one to be made.
  QTimer::singleShot(0, this, [this] {
    FUpdatePosted = false;
    OnUpdateMainForm();
  });
  FUpdatePosted = true;
}

void TQovOutMainForm::OnUpdateMainForm() {
  if (OnProjectsChanged) OnProjectsChanged();
  // A project closed from the project manager window is gone already.
  if (FActiveProject != nullptr && FProjectList.IndexOf(FActiveProject) < 0) FActiveProject = nullptr;
  // A view activated while its project was still being opened named no
  // project then: the project's controls follow now.
  if (GetActiveProject() != FActiveProject) OnActiveFormChanged();
  const bool hasChildWindows = !FMdiArea->subWindowList().isEmpty();
  FMenus->UpdateWindowMenu(hasChildWindows, FProjectList.Count() > 0);
  FMenus->UpdateToolButtons(hasChildWindows);
  UpdatePrintControls();
  UpdateManipulatorButtons();
  if (FProjectManagerDialog != nullptr) FProjectManagerDialog->OnUpdate();
  CloseProjectsWithoutViews();
  if (FMdiArea->subWindowList().isEmpty()) {
    FStepsToolBar->Box().Clear();
    FPlotTypeToolBar->Clear();
  } else {
    FStepsToolBar->Box().Refill();
    OnUpdatePlotTypeComboBox();
  }
  FStepsToolBar->Sync();
  UpdateCaption();
}

void TQovOutMainForm::CloseProjectsWithoutViews() {
  if (FProjectList.Count() == 0) return;
  bool closed = false;
  for (int i = ProjectCount() - 1; i >= 0; --i) {
    TOutputProjectManager* project = Project(i);
    TProjectViews* projectViews = project != nullptr ? ProjectViewsOf(*project) : nullptr;
    if (projectViews != nullptr && projectViews->Views().Count() == 0) {
      RemoveProject(project);
      closed = true;
    }
  }
  if (closed && NoChildFormVisible() && isVisible()) ShowQuickSelectStart();
}

// ---- recent files and work directory ----

void TQovOutMainForm::UpdateMRUFileList(TProjectManager* project) {
  if (project == nullptr) return;
  FRecentFiles->Add(project->FileListText());
  RebuildRecentMenu();
}

void TQovOutMainForm::RebuildRecentMenu() {
  QMenu* reopen = FMenus->ReopenMenu;
  reopen->clear();
  for (const std::string& entry : FRecentFiles->AcceptedEntries(FProductType)) {
    QAction* action = reopen->addAction(QString::fromStdString(entry));
    connect(action, &QAction::triggered, this, [this, entry] { OpenRecentFile(entry); });
  }
  reopen->menuAction()->setVisible(!reopen->actions().isEmpty());
}

void TQovOutMainForm::ReadWorkDirectory() {
  runtime::TUserRegistry& registry = runtime::TUserRegistry::Default();
  if (!registry.KeyExists(kOutputKey)) {
    FWorkDirectory.clear();
    return;
  }
  const std::optional<std::string> value = registry.ReadString(kOutputKey, "WorkDir");
  FWorkDirectory = value ? *value : objectmodel::TParametersParser::GetParser().ExeName();
}

void TQovOutMainForm::ChooseWorkDirectory() {
  const QString folder = QFileDialog::getExistingDirectory(this, QString::fromStdString(Tr("Choose work directory")),
                                                           QString::fromStdString(FWorkDirectory));
  if (folder.isEmpty()) return;
  FWorkDirectory = WithTrailingSlash(folder.toStdString());
  FCurrentWorkDirectory = FWorkDirectory;
  runtime::TUserRegistry::Default().WriteString(kOutputKey, "WorkDir", FWorkDirectory);
}

// ---- placement ----

void TQovOutMainForm::RestorePlacement() {
  if (!runtime::gui::RestoreFormPlacement(*this, "TQovOutMainForm")) resize(1024, 720);
}

void TQovOutMainForm::SavePlacement() { runtime::gui::SaveFormPlacement(*this, "TQovOutMainForm"); }

// ---- host of the steps box, text commands and requests ----

std::vector<TOutputProjectManager*> TQovOutMainForm::Projects() {
  std::vector<TOutputProjectManager*> projects;
  for (int i = 0; i < FProjectList.Count(); ++i)
    if (auto* project = dynamic_cast<TOutputProjectManager*>(FProjectList.Items(i))) projects.push_back(project);
  return projects;
}

void TQovOutMainForm::FocusActiveView() {
  if (QMdiSubWindow* window = FMdiArea->currentSubWindow()) {
    if (QWidget* content = window->widget())
      content->setFocus();
    else
      window->setFocus();
  }
}

bool TQovOutMainForm::IsModalFormOpen() { return QApplication::activeModalWidget() != nullptr; }

std::string TQovOutMainForm::ActiveChildCaption() {
  QMdiSubWindow* window = FMdiArea->currentSubWindow();
  return window != nullptr ? window->windowTitle().toStdString() : std::string();
}

TModifiedProjectAnswer TQovOutMainForm::AskModifiedProject() { return gui::AskModifiedProjectDialog(this); }

std::string TQovOutMainForm::HandleCommand(const std::string& command) {
  return HandleMainWindowCommand(*this, command);
}

void TQovOutMainForm::ShowInputRequestError(const std::string& message) {
  runtime::ShowErrorMessage(message, Tr("Error"));
}

void TQovOutMainForm::OpenRequestedProject(const std::string& path, std::int32_t step, model::TCallType callType,
                                           std::function<void(bool opened)> done) {
  bool opened = false;
  try {
    std::string resolved = path;
    int derivedStep = step;
    int derivedCallType = static_cast<int>(callType);
    if (files::TProjectDir::CanGetProjectFile(resolved, derivedStep, derivedCallType)) {
      // The open dialog and the start page give way to the request.
      if (FStartupForm) FStartupForm->reject();
      if (QWidget* modal = QApplication::activeModalWidget())
        if (qobject_cast<QFileDialog*>(modal) != nullptr) modal->close();
      opened = LoadAndShowProject(resolved, step, static_cast<int>(callType), smAutomation);
      StartValues().CalledFromInput = false;
      if (opened) BringToFront();
    }
  } catch (const std::exception&) {
    opened = false;
  }
  done(opened);
}

void TQovOutMainForm::StartNewProjectAutomation() {
  if (auto* page = qobject_cast<TfrmStartup*>(FStartupForm.data())) page->StartNewProjectAutomation();
}

bool TQovOutMainForm::StartRequestServer(std::string& error) {
  if (FRequestServer == nullptr) FRequestServer = new gui::TInputRequestServer(*this, this);
  return FRequestServer->Listen(error);
}

void TQovOutMainForm::BringToFront() {
  if (isMinimized()) showNormal();
  show();
  raise();
  activateWindow();
}

void TQovOutMainForm::UpdateCaption() {
  TCaptionSource source;
  source.Package = StartValues().ApplicationName;
  source.ShowVersion = ShowVersionInCaption();
  source.Version = runtime::ProgramVersion();
  source.ServerActive = ServerActive();
  const TCaptionServerFields server = ServerCaptionFields();
  source.ServerPort = server.Port;
  source.ServerHasPassword = server.HasPassword;
  // The active view names itself (and its project) whether it is maximised,
  // tiled or cascaded. A maximised view extends the caption in the same
  // form, so the sub-window finds its title there and adds nothing.
  if (const QMdiSubWindow* active = FMdiArea != nullptr ? FMdiArea->currentSubWindow() : nullptr)
    source.ActiveViewTitle = active->windowTitle().toStdString();
  // The caption only: a display name set for the application would be
  // added to it once more by the window system whenever a maximised view
  // extends the title.
  setWindowTitle(QString::fromStdString(MainWindowCaption(source)));
}

// ---- redraw lock and keys ----

void TQovOutMainForm::LockMainWindowRedraw() {
  if (FRedrawLocks++ == 0) setUpdatesEnabled(false);
}

void TQovOutMainForm::UnlockMainWindowRedraw() {
  if (FRedrawLocks > 0 && --FRedrawLocks == 0) {
    setUpdatesEnabled(true);
    update();
  }
}

void TQovOutMainForm::keyPressEvent(QKeyEvent* event) {
  // Ctrl+Alt+Shift with R or F3: the language is asked again at the next
  // start.
  if (event->modifiers() == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier) &&
      (event->key() == Qt::Key_R || event->key() == Qt::Key_F3) && QApplication::mouseButtons() == Qt::NoButton) {
    ResetLanguageChoice();
    return;
  }
  if (event->key() == Qt::Key_F5) FF5Down = true;
  if (event->key() == Qt::Key_F9) FF9Down = true;
  // F5 with F9: a manual bug report, when the toggle allows it.
  if (FF5Down && FF9Down && !event->isAutoRepeat() && objectmodel::HiddenSettingEnabled("MANUAL_BUGREPORT")) {
    runtime::ReportException(std::make_exception_ptr(std::runtime_error("Exception for manual bugreport.")),
                             "manual bug report");
  }
  QMainWindow::keyPressEvent(event);
}

void TQovOutMainForm::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F5) FF5Down = false;
  if (event->key() == Qt::Key_F9) FF9Down = false;
  QMainWindow::keyReleaseEvent(event);
}

}  // namespace vrk::app
