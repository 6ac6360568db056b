/*
 * Shows one result table in a window with a grid, a status bar and menus, and fills it again
 * whenever the user picks another report, point kind or option. Each such choice changes the table
 * data object and then calls InitializeTable or Refill; both go through Fill, which builds a new
 * table manager, hands it to the grid and only then frees the old one. The constructor makes the
 * window and its menus but no rows, so InitializeTable has to follow it. RegisterResultTableForms
 * does this for each kind of table data and gives no view when the fill runs out of memory.
 */
#include "tables/gui/result_table_form.h"

#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <new>

#include "model/definitions/model_components.h"
#include "model/phases/calculation_settings.h"
#include "model/phases/gen_info.h"
#include "reports/gui/menu_adapter.h"
#include "reports/report_registration.h"
#include "results/datamodel/data_model.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/message_box.h"
#include "runtime/task_controller.h"
#include "tables/results/cs_structure_tables.h"
#include "tables/results/soil_tables.h"
#include "tables/results/structural_forces_tables.h"
#include "tables/table_project.h"
#include "tables/table_texts.h"
#include "views/output_view_list.h"
#include "views/view_factory.h"
#include "visualization/selection_manager.h"
#include "visualization/visualization_sources.h"

namespace vrk::tables::gui {

namespace {

// Translates the text first and then converts it for Qt.
QString QtText(const char* text) { return QString::fromStdString(Tr(text)); }

// The zoom box's entries; "100%" is chosen at start.
constexpr const char* kViewFactors[] = {"300%", "200%", "150%", "100%", "75%", "63%", "50%", "20%"};

// The soil-element components: the table offers the point-kind entries.
bool IsSoilElementComponent(model::TModelComponentType component) {
  // Relies on the enum keeping the soil components together between these two values; a component
  // added in between counts as soil too.
  return component >= model::esSoil_Triangle_2D && component <= model::esSoil_TSide_4;
}

// The number in a cell's text, "*" marks and blanks removed; 0 when none.
std::int32_t CellNumber(const std::string& text) {
  // Blanks inside the number go as well, so "1 234 *" gives 1234.
  std::string digits;
  for (char c : text)
    if (c != '*' && c != ' ') digits += c;
  // std::stoi throws on text without a leading number and on a number too large for an int; both
  // end as 0. It stops at the first character that does not fit, so "12.5" gives 12.
  try {
    return digits.empty() ? 0 : std::stoi(digits);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

// Builds the window from the inside out: grid, status bar, callbacks, then menus, which need the
// table's project. It does not fill the table, because filling ends in AdjustFormMenus, and the
// override in TFrmTableStructures uses menu items that exist only after that class's own
// constructor has run.
TFrmResultTable::TFrmResultTable(std::unique_ptr<TTableDataBase> data, visualization::IVisualizationProject* project,
                                 QWidget* parent)
    : TFrmMDIViewBase(std::move(data), project, parent) {
  setObjectName("FrmResultTable");
  setWindowTitle(QtText("Table of results"));
  auto* client = new QWidget(this);
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  FTableGrid = new TTableGrid(client);
  FTableGrid->setObjectName("TableGrid");
  layout->addWidget(FTableGrid, 1);

  FStatusBar = new QStatusBar(client);
  FStatusBar->setObjectName("AStatusBar");
  FStatusBar->setSizeGripEnabled(false);
  FViewFactorBox = new QComboBox(FStatusBar);
  FViewFactorBox->setObjectName("cbViewFactor");
  for (const char* factor : kViewFactors) FViewFactorBox->addItem(factor);
  // Set before the signal is connected below, so choosing the start value does not call
  // ViewFactorChanged.
  FViewFactorBox->setCurrentText("100%");
  FStatusBar->addWidget(FViewFactorBox);
  FProgressBar = new QProgressBar(FStatusBar);
  FProgressBar->setObjectName("TotalProgressBar");
  FProgressBar->setRange(0, 100);
  FProgressBar->setMaximumWidth(250);
  FProgressBar->hide();
  FStatusBar->addWidget(FProgressBar);
  FStatePanel = new QLabel(FStatusBar);
  FStatePanel->setMinimumWidth(150);
  FStatusBar->addWidget(FStatePanel);
  FRowsPanel = new QLabel(FStatusBar);
  FRowsPanel->setObjectName("RowCountPanel");
  FRowsPanel->setMinimumWidth(150);
  FStatusBar->addWidget(FRowsPanel);
  layout->addWidget(FStatusBar);
  setWidget(client);
  connect(FViewFactorBox, &QComboBox::currentTextChanged, this, [this] { ViewFactorChanged(); });

  FTableGrid->SetOnPopupMenu([this](TTableGrid*, QMenu* popup, int col, int row) { PopupMenu(popup, col, row); });
  // The status bar's count follows every change of the rows shown (a filter
  // and "Show all" as well as a refill).
  connect(FTableGrid, &TTableGrid::RowsShownChanged, this, [this] { UpdateRowCount(); });
  // The grid's own progress goes to the same bar and label as the progress of Fill.
  FTableGrid->SetOnProgress([this](TTableGrid*, TProgressStage stage, int percent, const std::string& message) {
    Progress(percent, message, stage);
  });
  FTableGrid->setFocus();

  FModelTables = std::make_unique<TProjectTables>(this, TableData().Project());
  FModelTables->Update();
  CreateMenus();
  // Has to follow CreateMenus: it appends the report categories after View and Project, and then
  // the Tool menu made there.
  BuildReportMenus();
  FModelTables->FillModelMenus(FModelMenu);
  FModelTables->Update();
  // A Project menu without any action would open as an empty box, so its title is hidden.
  FModelMenu->menuAction()->setVisible(!FModelMenu->actions().isEmpty());
  UpdateRowCount();
}

// The order matters: the grid lets go of the table manager, then the project menus go while their
// owner form still exists, and last the menus that have no Qt parent to delete them.
TFrmResultTable::~TFrmResultTable() {
  // The grid goes with the window: it must not paint from a freed manager.
  FTableGrid->SetTableManager(nullptr);
  FModelTables.reset();
  // The category menus belong to their bar; the others to the window.
  for (QMenu* menu : FMenus)
    if (menu->parent() != FReportBar) delete menu;
}

// The cast holds because the constructor accepts nothing but a TTableDataBase for the base class
// to keep.
TTableDataBase& TFrmResultTable::TableData() const { return static_cast<TTableDataBase&>(*VisualizationData()); }

// Adds a named entry that MenuItem can find later. The action is also added to the window when it
// has a shortcut: these menus are not children of the window, so the key would not work through
// the menu alone. The context limits the key to the window with the focus, so several open tables
// can share Ctrl+C.
QAction* TFrmResultTable::AddItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut) {
  QAction* action = menu->addAction(QtText(caption));
  action->setObjectName(name);
  if (!shortcut.isEmpty()) {
    action->setShortcut(shortcut);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
  }
  return action;
}

// The menus are made without a parent; the destructor deletes them through FMenus. The order of
// FMenus is the order in which the menus are offered.
void TFrmResultTable::CreateMenus() {
  FViewMenu = new QMenu(QtText("&View"));
  FViewMenu->setObjectName("mnuView");
  mnuNodes = AddItem(FViewMenu, "mnuNodes", "&Nodes", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N));
  mnuStressPoints =
      AddItem(FViewMenu, "mnuStressPoints", "&Stress points", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S));
  mnuMaterialPoints =
      AddItem(FViewMenu, "mnuMaterialPoints", "&Material points", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M));
  // The group is exclusive, so checking one kind unchecks the others, and PointKindClicked can
  // read the choice from the check marks.
  auto* kinds = new QActionGroup(FViewMenu);
  for (QAction* kind : {mnuNodes, mnuStressPoints, mnuMaterialPoints}) {
    kind->setCheckable(true);
    kinds->addAction(kind);
    // The triggered signal comes from the user's click only. UpdatePointKindItems also sets the
    // check marks, and with toggled that would start another fill from within a fill.
    connect(kind, &QAction::triggered, this, [this] { PointKindClicked(); });
  }
  mnuNodes->setChecked(true);
  // Stored views are read, never written: "Save view" would do nothing and
  // stays hidden. "Show saved views" shows once the program gives it.
  mnuStoreViewSep = FViewMenu->addSeparator();
  mnuStoreViewSep->setObjectName("mnuStoreViewSep");
  mnuStoreView = AddItem(FViewMenu, "mnuStoreView", "Save view", QKeySequence(Qt::CTRL | Qt::Key_S));
  mnuShowSaveViews = AddItem(FViewMenu, "mnuShowSaveViews", "Show saved views");
  for (QAction* item : {mnuStoreViewSep, mnuStoreView, mnuShowSaveViews}) item->setVisible(false);
  mnuStoreView->setEnabled(false);
  // The entry stays hidden until a handler is given, and the test keeps a trigger without one
  // harmless.
  connect(mnuShowSaveViews, &QAction::triggered, this, [this] {
    if (FShowStoredViews) FShowStoredViews();
  });
  FViewMenu->addSeparator()->setObjectName("mnuSmoothingSep");
  mnuUseResultSmoothing = AddItem(FViewMenu, "mnuUseResultSmoothing", "Use result smoothing");
  mnuUseResultSmoothing->setCheckable(true);
  // The flag goes into the table data first, since the refill reads it from there.
  connect(mnuUseResultSmoothing, &QAction::triggered, this, [this](bool checked) {
    TableData().SetSmoothed(checked);
    InitializeTable();
  });
  FMenus.push_back(FViewMenu);

  FModelMenu = new QMenu(QtText("&Project"));
  FModelMenu->setObjectName("mnuModel");
  FMenus.push_back(FModelMenu);

  // Not put into FMenus yet: BuildReportMenus appends it after the report categories, so that it
  // comes last.
  FToolMenu = new QMenu(QtText("&Tool"));
  QMenu* tool = FToolMenu;
  tool->setObjectName("mnuTool");
  connect(AddItem(tool, "mnuCopy", "Copy", QKeySequence(Qt::CTRL | Qt::Key_C)), &QAction::triggered, this,
          [this] { FTableGrid->CopyToClipboard(true); });
  connect(AddItem(tool, "mnuSelectAll", "Select all", QKeySequence(Qt::CTRL | Qt::Key_A)), &QAction::triggered, this,
          [this] { FTableGrid->SelectAll(); });
  connect(AddItem(tool, "mnuFindvalue", "Find value"), &QAction::triggered, this, [this] { FTableGrid->FindValue(); });
  connect(AddItem(tool, "mnuFilter", "Filter"), &QAction::triggered, this, [this] { FTableGrid->Filter(); });
}

// Gathers what the catalogue needs to decide which reports fit this table. The functions stored in
// the result refer to the data model, so the result must not be used after the model is gone.
reports::TMenuVisibiltyData TFrmResultTable::MenuVisibilityData() const {
  TTableDataBase& table = TableData();
  ITableProject& project = table.Project();
  reports::TMenuVisibiltyData situation;
  situation.ProjectType = project.ProjectType();
  situation.CallType = project.CallType();
  model::TModelComponentSet component;
  // The table's single component is turned into the matching structure types; the conversion
  // depends on the dimension.
  component.Include(table.ElementType());
  situation.StructureTypeSet = model::ComponentsToStructureTypes(project.Is3D(), component);
  // A table along a cross-section offers the reports of image output, any other table those of
  // table output.
  situation.OutputTypes = {table.IsCrossection() ? reports::otImage : reports::otTable};
  situation.CSType = table.CrossSectionType();
  if (visualization::IVisualizationProject* views = project.VisualizationProject())
    situation.IsMPM = views->IsMaterialPointProject();
  results::TDataModel* model = project.DataModel();
  // Without a data model the result carries only the project, component and output settings made
  // so far.
  if (model == nullptr) return situation;
  results::TDataModel& data = *model;
  situation.SoilModelTypes = data.SoilSetUp().SoilModelTypes();
  situation.TestableCalculationType = data.CalcInfo().TestableCalculationType();
  // True for every 3D project, and for a 2D project only when it is axisymmetric.
  situation.IsAxissymetricDependent = project.Is3D() || data.GenInfo().Axisymmetric();
  situation.StateParameterCount = data.StateParameters().GetTotalUDSMStateParameterCount();
  situation.GetStateParameterInfo = [&data](std::int32_t index, model::TStateParameterRec& parameter,
                                            model::TUnitType& unitType) {
    data.StateParameters().GetStateParameterData(index, parameter, unitType, nullptr);
  };
  situation.CalcParameterCount = data.GetMaxNumberCalcParameters();
  situation.GetcalcParameterInfo = [&data](std::int32_t index, std::string& name, std::string& units,
                                           model::TUnitType& unitType) {
    data.GetCalcParameterData(index, name, units, unitType);
  };
  situation.IsContourTypePresent = [&data](model::TContourType contourType) {
    return data.ResultData().IsContourTypePresent(contourType);
  };
  situation.CurrentPhase = data.Phase();
  return situation;
}

namespace {

// Tells whether a menu has anything to click at any depth. A hidden entry hides all that is under
// it, separators do not count, and a visible submenu counts only if something inside it does.
bool AnyVisible(const reports::TVrkMenuItem& menu) {
  for (int i = 0; i < menu.Count(); ++i) {
    const reports::TVrkMenuItem& item = *menu.Items(i);
    if (!item.Visible() || item.IsSeparator()) continue;
    if (item.Count() == 0 || AnyVisible(item)) return true;
  }
  return false;
}

// Report submenus with exactly one visible entry become that entry,
// deepest first.
void CollapseSingleEntrySubmenus(reports::TVrkMenuItem& menu) {
  // The children go first, so a chain folds up in one pass: if A holds only B and B holds only C,
  // B becomes C, and A then finds a plain entry and becomes C too.
  for (int i = 0; i < menu.Count(); ++i) CollapseSingleEntrySubmenus(*menu.Items(i));
  // Only report entries can be replaced. The five categories are plain menu items, so they stay as
  // menus even with a single entry.
  auto* submenu = dynamic_cast<reports::TReportMenuItem*>(&menu);
  if (submenu == nullptr || menu.Count() == 0) return;
  reports::TReportMenuItem* only = nullptr;
  int visible = 0;
  for (int i = 0; i < menu.Count(); ++i) {
    reports::TVrkMenuItem* item = menu.Items(i);
    if (!item->Visible() || item->IsSeparator()) continue;
    ++visible;
    only = dynamic_cast<reports::TReportMenuItem*>(item);
  }
  // Nothing is folded when there are no or several visible entries, when the one entry is not a
  // report entry, or when it still has entries of its own.
  if (visible != 1 || only == nullptr || only->Count() > 0) return;
  // Everything is copied before the loop below deletes the entries, because "only" is one of them.
  // The submenu keeps its own caption, and hidden entries are deleted along with the visible one.
  submenu->SetImageIndex(only->ImageIndex());
  submenu->SetReportInformation(only->ReportInformation());
  submenu->SetTag(only->Tag());
  submenu->OnExecute = only->OnExecute;
  submenu->OnClick = only->OnClick;
  while (menu.Count() > 0) menu.Delete(menu.Count() - 1);
}

}  // namespace

// Builds the report menus in steps that depend on each other: the categories, the catalogue's
// entries, their visibility, the folding of single entries, and last the Qt menus made from the
// result.
void TFrmResultTable::BuildReportMenus() {
  FReportMenu = std::make_unique<reports::TMainMenu>();
  const struct {
    const char* Name;
    const char* Caption;
  } categories[] = {{"mnuMainMesh", "&Mesh"},
                    {"mnuMainDeformations", "&Deformations"},
                    {"mnuMainInterfaceStresses", "Interface &stresses"},
                    {"mnuMainForces", "F&orces"},
                    {"mnuMainStresses", "&Stresses"}};
  for (const auto& category : categories) {
    // The names become the object names of the Qt menus, by which MenuItem finds them; the view
    // factory hides categories by these names.
    auto item = std::make_unique<reports::TVrkMenuItem>(Tr(category.Caption));
    item->SetName(category.Name);
    FReportMenu->Add(std::move(item));
  }
  if (reports::TOutputReportInfoManager* catalogue = reports::OutputReportInfoManager()) {
    // The click handler holds a guarded pointer, so a click that arrives after the window has gone
    // does nothing.
    QPointer<TFrmResultTable> self(this);
    catalogue->UpdateMainMenu(*FReportMenu, [self](reports::TReportInformation* report, int stateParameterIndex) {
      if (self && report != nullptr) self->ReportClicked(*report, stateParameterIndex);
    });
    // Has to run before the folding, which counts visible entries.
    reports::TOutputReportInfoManager::SetMainMenuVisibilities(*FReportMenu, MenuVisibilityData());
  }
  CollapseSingleEntrySubmenus(*FReportMenu);
  for (int i = 0; i < FReportMenu->Count(); ++i) {
    reports::TVrkMenuItem& category = *FReportMenu->Items(i);
    // A category whose entries are all hidden is hidden itself, so no title opens an empty menu.
    const bool offered = AnyVisible(category);
    category.SetVisible(offered);
    category.SetEnabled(offered);
  }
  // This bar is never shown. It serves to make the Qt menus and to own them, and the menus are
  // then listed in FMenus.
  FReportBar = new QMenuBar(this);
  FReportBar->setObjectName("ReportMenus");
  FReportBar->hide();
  reports::gui::PopulateMenuBar(*FReportBar, *FReportMenu);
  // View, Project, the categories, Tool.
  const QList<QAction*> bar = FReportBar->actions();
  // Pairs the bar's actions with the categories by index, so the bar must hold one action for each
  // category, hidden ones included, in the same order.
  for (int i = 0; i < bar.size(); ++i)
    if (QMenu* menu = bar[i]->menu()) {
      menu->setObjectName(QString::fromStdString(FReportMenu->Items(i)->Name()));
      FMenus.push_back(menu);
    }
  FMenus.push_back(FToolMenu);
}

// Searches the menus in order and returns the first match, or null, which callers have to test
// for. A menu's own name gives the action of its title, so hiding that action hides the whole
// menu.
QAction* TFrmResultTable::MenuItem(const QString& name) const {
  for (QMenu* menu : FMenus) {
    if (menu->objectName() == name) return menu->menuAction();
    // This finds actions owned by the menu or its submenus; the loop below also finds actions that
    // the menu lists but something else owns.
    if (auto* action = menu->findChild<QAction*>(name)) return action;
    for (QAction* action : menu->actions())
      if (action->objectName() == name) return action;
  }
  return nullptr;
}

// Brings the check marks and enabled states in line with the table data. It runs before each fill,
// as the report or point kind may have changed since the last one.
void TFrmResultTable::UpdatePointKindItems() {
  TTableDataBase& data = TableData();
  results::TDataModel* model = data.Project().DataModel();
  // Only projects with material points in their elements show this entry.
  mnuMaterialPoints->setVisible(model != nullptr && model->GenInfo().NrMaterialPointsPerElement > 0);
  const model::TNSPMPTypeSet offered = data.TableType().NSPMPTypeSet();
  int kinds = 0;
  // Each offered kind adds one: a report for nodes and stress points gives 2.
  for (model::TNSPMPType kind : {model::nspmpNode, model::nspmpStressPoint, model::nspmpSoilMaterialPoint})
    kinds += offered.Contains(kind);
  // There is a choice only for a soil table outside a cross-section whose report offers at least
  // two kinds. With one kind the entries are all disabled, since there is nothing to switch to.
  if (!data.IsCrossection() && IsSoilElementComponent(data.ElementType()) && kinds >= 2) {
    FViewMenu->menuAction()->setVisible(true);
    mnuNodes->setEnabled(offered.Contains(model::nspmpNode));
    mnuStressPoints->setEnabled(offered.Contains(model::nspmpStressPoint));
    mnuMaterialPoints->setEnabled(offered.Contains(model::nspmpSoilMaterialPoint));
    // Display types other than nodes and material points are shown as stress points.
    switch (data.DisplayType()) {
      case model::tdElementNodes: mnuNodes->setChecked(true); break;
      case model::tdSoilMaterialPoints: mnuMaterialPoints->setChecked(true); break;
      default: mnuStressPoints->setChecked(true); break;
    }
  } else {
    for (QAction* kind : {mnuNodes, mnuStressPoints, mnuMaterialPoints}) kind->setEnabled(false);
  }
  mnuUseResultSmoothing->setChecked(data.Smoothed());
  // The hook for derived windows, called last, so that they can set their own items for the same
  // table data.
  AdjustFormMenus();
}

// Translates the check marks into a display type; nodes are the choice when neither of the other
// two is checked.
void TFrmResultTable::PointKindClicked() {
  model::TTableDataType type = model::tdElementNodes;
  if (mnuMaterialPoints->isChecked())
    type = model::tdSoilMaterialPoints;
  else if (mnuStressPoints->isChecked())
    type = model::tdElementStressPoints;
  // Clicking the kind that is already shown must not cost a new fill.
  if (type == TableData().DisplayType()) return;
  TableData().SetDisplayType(type);
  InitializeTable();
}

// Both settings have to be in the table data before the fill, which reads them to build the
// columns.
void TFrmResultTable::ReportClicked(const reports::TReportInformation& report, int stateParameterIndex) {
  TableData().SetTableType(report);
  TableData().SetStateParameterIndex(stateParameterIndex);
  InitializeTable();
}

void TFrmResultTable::ViewFactorChanged() {
  QString text = FViewFactorBox->currentText();
  // "150%" gives 150 and so a factor of 1.5. A text that is not a number gives 0 and is replaced
  // by 100, so the grid never gets a factor of zero or less.
  const int percent = text.left(text.indexOf('%')).toInt();
  FTableGrid->SetViewFactor((percent > 0 ? percent : 100) / 100.0);
}

// Takes progress from the fill and from the grid. The stage decides whether the bar appears, just
// moves, or goes.
void TFrmResultTable::Progress(int percent, const std::string& message, TProgressStage stage) {
  // A task's progress comes from its thread: the window takes it on its
  // own.
  if (QThread::currentThread() != thread()) {
    // Widgets may be touched only on their own thread. The call is queued with copies of its
    // values, and the guarded pointer is tested when it runs, as the window may have closed in the
    // meantime.
    QPointer<TFrmResultTable> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, percent, message, stage] {
          if (self) self->Progress(percent, message, stage);
        },
        Qt::QueuedConnection);
    return;
  }
  switch (stage) {
    case TProgressStage::psStarting:
      FProgressBar->show();
      FStatePanel->setText(QString::fromStdString(message));
      break;
    case TProgressStage::psRunning: break;
    case TProgressStage::psEnding:
      FStatePanel->setText(QString::fromStdString(message));
      FProgressBar->hide();
      break;
  }
  FProgressBar->setValue(percent);
}

// The panel is blank while there is no table manager, which is the case until the first fill
// succeeds.
void TFrmResultTable::UpdateRowCount() {
  FRowsPanel->setText(FTableManager
                          ? QString::fromStdString(runtime::Format(Tr("%d rows"), {FTableManager->GetRowCount()}))
                          : QString());
}

// Builds into a local manager, so when the build throws, the members still hold the previous
// table. Failures leave as exceptions; the result is true whenever the method returns.
bool TFrmResultTable::Fill(bool threaded) {
  auto manager = std::make_unique<TTableManager>();
  std::unique_ptr<TTableConstructorReport> constructor;
  const TTableProgress progress = [this](int percent, const std::string& message) {
    Progress(percent, message, TProgressStage::psRunning);
  };
  TTableDataBase& data = TableData();
  // Captures local variables by reference, which is sound only because this method does not go on
  // until the build has finished, on whichever thread it runs.
  const auto build = [&] { constructor = data.Build(*manager, progress); };
  results::TDataModel* model = data.Project().DataModel();
  // Projects read through the in-house results library are filled here;
  // the others by a task this thread waits for.
  if (!threaded || model == nullptr || model->GetIsRodkin())
    build();
  else
    runtime::TVrkTaskController::ExecuteThreaded(Tr("Initializing table data..."), build);
  // The grid has to get the new manager before the next line frees the old one, or it would be
  // left pointing at freed memory.
  FTableGrid->SetTableManager(manager.get());
  FTableManager = std::move(manager);
  FTableConstructor = std::move(constructor);
  return true;
}

void TFrmResultTable::Caption() { RefreshCaption(); }

// The full fill, with a wait cursor and, where possible, the build in a task. Running out of
// memory ends in a message and false; any other failure is passed on after the cursor and the
// status bar have been restored.
bool TFrmResultTable::InitializeTable() {
  FProgressBar->show();
  FStatePanel->setText(QtText("Filling..."));
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  // Comes before the fill so that the menus already match the new report or point kind.
  UpdatePointKindItems();
  try {
    Fill(true);
  } catch (const std::bad_alloc&) {
    // Restored before the message, so that the user does not get a wait cursor over the message
    // box. Each override needs exactly one restore, as Qt keeps them on a stack.
    QGuiApplication::restoreOverrideCursor();
    FProgressBar->hide();
    FStatePanel->clear();
    runtime::ShowErrorMessage(Tr("Not enough memory for filling the table."), Tr("Error"));
    // The grid shows nothing of the failed fill; the view goes.
    if (ViewList() != nullptr) {
      QPointer<TFrmResultTable> self(this);
      // The close waits for the event loop, because the callers up the stack still use this
      // window. Both the window and its list are tested again, as the window may be gone by then.
      QTimer::singleShot(0, [self] {
        if (self && self->ViewList() != nullptr) self->ViewList()->Close(self.data());
      });
    }
    return false;
  } catch (...) {
    QGuiApplication::restoreOverrideCursor();
    FProgressBar->hide();
    FStatePanel->clear();
    throw;
  }
  // Has to follow the fill, since GetDescription takes its text from the new table manager.
  Caption();
  // The grid lays itself out from the new manager only now; Fill has merely handed it over.
  FTableGrid->Initialize(true);
  FProgressBar->setValue(0);
  FProgressBar->hide();
  FStatePanel->clear();
  QGuiApplication::restoreOverrideCursor();
  UpdateRowCount();
  return true;
}

// The plain fill for changes in how the same table is displayed: it builds on this thread and sets
// no wait cursor. All exceptions, a shortage of memory included, go to the caller once the status
// bar is restored.
void TFrmResultTable::Refill() {
  FProgressBar->show();
  FStatePanel->setText(QtText("Filling..."));
  UpdatePointKindItems();
  try {
    Fill(false);
  } catch (...) {
    FProgressBar->hide();
    FStatePanel->clear();
    throw;
  }
  Caption();
  FTableGrid->Initialize(true);
  FProgressBar->setValue(0);
  FProgressBar->hide();
  FStatePanel->clear();
  UpdateRowCount();
}

void TFrmResultTable::ReInitializeDisplay() { Refill(); }

// The converters are not needed: the whole table is built anew and takes up the changed units on
// the way.
void TFrmResultTable::UnitsChanged(const runtime::units::TUnitConverter&, const runtime::units::TUnitConverter&) {
  Refill();
}

// Before the first fill there is no caption to take, so a general text stands in.
std::string TFrmResultTable::GetDescription() const {
  return FTableManager ? FTableManager->Caption() : Tr("Table of results");
}

// Has the project prepare the results this table shows before the base class handles the
// activation, and then brings the menu items and the surrounding window's controls up to date.
void TFrmResultTable::FormActivate() {
  TTableDataBase& data = TableData();
  model::TContourTypeArray contourTypes = data.TableType().GetContourTypes();
  results::TDataModel* model = data.Project().DataModel();
  // When a table report's last contour type is the calculation parameter, the model's full list of
  // such types replaces the report's list, so that all of them are prepared. The test for an empty
  // list must precede back, which is undefined on an empty one.
  if (data.TableType().OutputType() == reports::otTable && !contourTypes.empty() &&
      contourTypes.back() == model::ctCalcParameter && model != nullptr)
    contourTypes = model->GetAllCalcContourTypes();
  if (visualization::IVisualizationProject* project = data.Project().VisualizationProject())
    project->PrepareResultData(contourTypes);
  TFrmMDIViewBase::FormActivate();
  // Stored views are views of calculation results.
  const bool results = data.Project().CallType() == model::TCallType::CalculationResults;
  for (QAction* item : {mnuStoreViewSep, mnuShowSaveViews}) item->setEnabled(results);
  mnuUseResultSmoothing->setChecked(data.Smoothed());
  // The three callbacks are optional, and each is tested because calling an empty std::function
  // throws.
  if (OnUpdateStepsComboBox) OnUpdateStepsComboBox(this);
  if (OnUpdatePlotTypeComboBox) OnUpdatePlotTypeComboBox(this);
  if (OnActiveFormChanged) OnActiveFormChanged(this);
}

// The handler decides whether the entry is visible, the call type whether it is enabled. Passing
// an empty function hides the entry again.
void TFrmResultTable::SetOnShowStoredViews(std::function<void()> showStoredViews) {
  FShowStoredViews = std::move(showStoredViews);
  const bool offered = static_cast<bool>(FShowStoredViews);
  mnuStoreViewSep->setVisible(offered);
  mnuShowSaveViews->setVisible(offered);
  mnuShowSaveViews->setEnabled(offered && TableData().Project().CallType() == model::TCallType::CalculationResults);
}

// Adds nothing to the menu. It records which cell was clicked, by contour type and node or stress
// point number, and sets the project's selection mode to suit it.
void TFrmResultTable::PopupMenu(QMenu*, int col, int row) {
  TTableDataBase& data = TableData();
  const model::TCallType call = data.Project().CallType();
  // Row 0 of the grid is the header, so rows with data start at 1.
  if (data.IsCrossection() || !FTableManager || row < 1) return;
  if (call != model::TCallType::CalculationResults && call != model::TCallType::PreviewIntermediateResults) return;
  TTableManager& manager = *FTableManager;
  if (col < 0 || col >= manager.ColumnList().Count()) return;
  TColumn* column = manager.GetMappedColumn(col);
  // Only cells with floating-point values are of interest; a click on any other column leaves the
  // recorded cell as it was.
  const auto* doubles = dynamic_cast<const TColumnDataAdaptorDouble*>(column->ColumnDataAdaptor());
  if (doubles == nullptr) return;
  // A column that belongs to a report knows its contour type; any other column of doubles is
  // recorded as undefined.
  const auto* report = dynamic_cast<const TColumnDataAdaptorReport*>(doubles);
  FActiveCellData.ColumnType = report != nullptr ? report->ContourType() : model::ctUndefined;
  FActiveCellData.TableDataType = data.DisplayType();
  // The grid counts the rows shown, while the columns are read by data row. Grid row 5 is shown
  // row 4, and the manager maps that to its data row, which differs once rows are filtered or
  // reordered.
  const int dataRow = manager.GetMappedRowIndex(row - 1);
  const auto numberIn = [&](int columnIndex) {
    // A table with too few columns gives 0, the same as a cell without a number.
    if (columnIndex >= manager.ColumnList().Count()) return 0;
    return CellNumber(manager.ColumnList().Items(columnIndex)->GetAsString(dataRow));
  };
  bool found = true;
  switch (data.DisplayType()) {
    // Soil tables are read as having the point number in the fourth column, index 3; structure
    // tables below have it in the third, index 2. Changing the leading columns of these tables
    // means changing these numbers.
    case model::tdElementNodes: FActiveCellData.NodeID = numberIn(3); break;
    case model::tdElementStressPoints: FActiveCellData.StressPointID = numberIn(3); break;
    case model::tdStructureNodes:
    case model::tdStructureStressPoints: {
      const std::int32_t number = numberIn(2);
      if (data.DisplayType() == model::tdStructureNodes) {
        FActiveCellData.NodeID = number;
      } else {
        // For structure stress points the table data type is set back to undefined, replacing the
        // display type stored above.
        FActiveCellData.StressPointID = number;
        FActiveCellData.TableDataType = model::tdtUndefined;
      }
      const auto* rows =
          dynamic_cast<const TColumnDataAdaptorReport*>(manager.ColumnList().Items(0)->ColumnDataAdaptor());
      // The structure number comes from the first column, read as an integer. If that column is
      // not a report column, the earlier number stays.
      if (rows != nullptr)
        FActiveCellData.StructureNr = rows->AsInteger(manager.ColumnList().Items(0)->GetItems(dataRow));
      break;
    }
    case model::tdStructureMaterialPoints:
      throw runtime::ERuntimeError("Not yet implemented: Structure material points");
    default: found = false; break;
  }
  if (!found) return;
  visualization::IVisualizationProject* project = data.Project().VisualizationProject();
  visualization::TSelectionManager* selection = project != nullptr ? project->SelectionManager() : nullptr;
  if (selection == nullptr) return;
  visualization::TNodeSelectionMode mode = selection->NodeSelectionMode();
  const bool structures =
      data.DisplayType() == model::tdStructureNodes || data.DisplayType() == model::tdStructureStressPoints;
  // Only the post-calculation mode has a counterpart for structures here; any other mode is set
  // again unchanged.
  if (structures && mode == visualization::TNodeSelectionMode::nsmPostCalc)
    mode = visualization::TNodeSelectionMode::nsmPostCalcStructures;
  selection->SetNodeSelectionMode(mode);
}

// ---- structure tables ----

TFrmTableStructures::TFrmTableStructures(std::unique_ptr<TTableDataStructures> data,
                                         visualization::IVisualizationProject* project, QWidget* parent)
    : TFrmResultTable(std::move(data), project, parent) {
  // Replaces the object name that the base constructor has set.
  setObjectName("FrmTableStructures");
  // The base constructor has already made the View menu, so these entries come after the smoothing
  // entry.
  ViewMenu()->addSeparator();
  mnuIgnoreDiscontinuities = AddItem(ViewMenu(), "mnuIgnoreDiscontinuities", "Ignore Discontinuities");
  mnuIgnoreDiscontinuities->setCheckable(true);
  ViewMenu()->addSeparator();
  mnuDisabledStructures = AddItem(ViewMenu(), "mnuDisabledStructures", "Disabled structures");
  mnuDisabledStructures->setCheckable(true);
  // Just the starting state: AdjustFormMenus takes the real value from the table data at each
  // fill.
  mnuDisabledStructures->setChecked(true);
  // The two options change the data and then refill through ReInitializeDisplay, on this thread
  // and without a wait cursor.
  connect(mnuIgnoreDiscontinuities, &QAction::triggered, this, [this](bool checked) {
    StructuresData().SetIgnoreDiscontinuities(checked);
    ReInitializeDisplay();
  });
  connect(mnuDisabledStructures, &QAction::triggered, this, [this](bool checked) {
    StructuresData().SetShowDisabledStructures(checked);
    ReInitializeDisplay();
  });
}

// The cast holds because the constructor of this class takes only a TTableDataStructures.
TTableDataStructures& TFrmTableStructures::StructuresData() const {
  return static_cast<TTableDataStructures&>(TableData());
}

// Called from UpdatePointKindItems before each fill. Setting a check mark does not emit triggered,
// so it starts no refill.
void TFrmTableStructures::AdjustFormMenus() {
  mnuIgnoreDiscontinuities->setChecked(StructuresData().IgnoreDiscontinuities());
  mnuDisabledStructures->setChecked(StructuresData().ShowDisabledStructures());
}

// ---- view factory ----

void RegisterResultTableForms() {
  // The more special kinds of table data first: the first that matches
  // decides. A table of structures along a section has neither smoothing
  // (its cut is made from the smoothed node values) nor disabled
  // structures to show.
  // A table of structural forces in volumes lists its own quantities along
  // its own centre lines: no reports to choose, and no smoothing (the
  // lines' segments keep the smoothing they were made with).
  views::TViewFactory::RegisterViewCreator<TTableDataStructuralForces>(
      [](std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
         int) -> std::unique_ptr<views::TMDIViewBase> {
        // The creator was registered for this type, so the cast holds. Ownership moves straight
        // from the one smart pointer to the other, so the data is freed even if making the form
        // throws.
        std::unique_ptr<TTableDataBase> table(static_cast<TTableDataBase*>(data.release()));
        auto form = std::make_unique<TFrmResultTable>(std::move(table), project);
        form->setObjectName("FrmTableStructuralForces");
        // Names cover entries of the View menu as well as whole category menus. Names that are not
        // found are skipped, and the fill below changes only the check mark of the smoothing
        // entry, not whether it is visible.
        for (const char* name : {"mnuUseResultSmoothing", "mnuSmoothingSep", "mnuMainMesh", "mnuMainDeformations",
                                 "mnuMainInterfaceStresses", "mnuMainForces", "mnuMainStresses"})
          if (QAction* item = form->MenuItem(name)) item->setVisible(false);
        // A failed fill destroys the form here, and the caller gets no view. The close that
        // InitializeTable may have queued then finds its guarded pointer empty.
        if (!form->InitializeTable()) return nullptr;
        return form;
      });
  views::TViewFactory::RegisterViewCreator<TTableDataCSStructures>(
      [](std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
         int) -> std::unique_ptr<views::TMDIViewBase> {
        std::unique_ptr<TTableDataBase> table(static_cast<TTableDataBase*>(data.release()));
        auto form = std::make_unique<TFrmResultTable>(std::move(table), project);
        form->setObjectName("FrmTableCSStructures");
        // The separator above the smoothing entry is hidden with it, so that no stray line
        // remains.
        if (QAction* smoothing = form->MenuItem("mnuUseResultSmoothing")) smoothing->setVisible(false);
        if (QAction* separator = form->MenuItem("mnuSmoothingSep")) separator->setVisible(false);
        if (!form->InitializeTable()) return nullptr;
        return form;
      });
  views::TViewFactory::RegisterViewCreator<TTableDataStructures>(
      [](std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
         int) -> std::unique_ptr<views::TMDIViewBase> {
        std::unique_ptr<TTableDataStructures> table(static_cast<TTableDataStructures*>(data.release()));
        // This kind needs its own window class, which adds the entries for discontinuities and
        // disabled structures.
        auto form = std::make_unique<TFrmTableStructures>(std::move(table), project);
        if (!form->InitializeTable()) return nullptr;
        return form;
      });
  // Has to stay last: TTableDataBase is the base of the kinds above, so registered earlier it
  // would match them too and they would lose their own windows.
  views::TViewFactory::RegisterViewCreator<TTableDataBase>(
      [](std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject* project,
         int) -> std::unique_ptr<views::TMDIViewBase> {
        std::unique_ptr<TTableDataBase> table(static_cast<TTableDataBase*>(data.release()));
        auto form = std::make_unique<TFrmResultTable>(std::move(table), project);
        if (!form->InitializeTable()) return nullptr;
        return form;
      });
}

}  // namespace vrk::tables::gui
