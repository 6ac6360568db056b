#pragma once
// The "Table of results" view: one result table (TTableDataBase) of an
// opened project in a table grid, with a status bar (progress, row count,
// zoom box) and menus: "&View" (nodes, stress points or material points;
// result smoothing), "&Project" (the project's model tables and
// information trees), the report catalogue's categories (a report chosen
// turns the view into that report's table) and "&Tool" (copy, select all,
// find value, filter). "Show saved views" opens the project's stored views
// where the program offers them; "Save view" stays hidden, since views are
// not stored by the program. The main window merges the menus into its menu bar
// while the view is active.
//
// A fill builds a new table manager the grid does not show yet and hands
// it over when complete; the constructor whose rows the columns read is
// kept with it. Projects read through the in-house results library are
// filled on the calling thread, others by a task the calling thread waits
// for; progress reaches the status bar on the window's thread. When memory
// runs out the view says so and closes.
//
// TFrmTableStructures adds the structure tables' View entries ("Ignore
// Discontinuities", "Disabled structures").

#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <functional>
#include <memory>

#include "reports/menu_tree.h"
#include "reports/report_manager.h"
#include "tables/gui/project_tables.h"
#include "tables/gui/table_grid.h"
#include "tables/results/result_table_data.h"
#include "tables/results/structure_tables.h"
#include "views/gui/frm_mdi_view_base.h"

namespace vrk::tables::gui {

// What the pop-up menu found under the mouse.
struct TActiveCellData {
  std::int32_t NodeID = 0;
  std::int32_t StressPointID = 0;
  std::int32_t StructureNr = 0;
  model::TContourType ColumnType = model::ctUndefined;
  model::TTableDataType TableDataType = model::tdtUndefined;
};

class TFrmResultTable : public views::gui::TFrmMDIViewBase {
  Q_OBJECT
 public:
  TFrmResultTable(std::unique_ptr<TTableDataBase> data, visualization::IVisualizationProject* project,
                  QWidget* parent = nullptr);
  ~TFrmResultTable() override;

  TTableDataBase& TableData() const;
  TTableGrid* TableGrid() const { return FTableGrid; }
  // The manager the grid shows; null before the first fill.
  TTableManager* TableManager() const { return FTableManager.get(); }
  const TActiveCellData& ActiveCellData() const { return FActiveCellData; }

  // Fills the table and shows it. False when memory ran out: the message
  // is shown and the view closes (at once when it is in no view list yet).
  bool InitializeTable();
  // A report entry: the table of that report (and state parameter).
  void ReportClicked(const reports::TReportInformation& report, int stateParameterIndex);

  // ---- views::TMDIViewBase ----
  std::string GetDescription() const override;
  void ReInitializeDisplay() override;
  void UnitsChanged(const runtime::units::TUnitConverter& oldUnits,
                    const runtime::units::TUnitConverter& newUnits) override;
  void FormActivate() override;

  // ---- menus ----
  const QList<QMenu*>& Menus() const { return FMenus; }
  QList<QMenu*> ChildMenus() const override { return FMenus; }
  QAction* MenuItem(const QString& name) const;
  // The report catalogue's entries (headless) the category menus show.
  reports::TMainMenu& ReportMenu() const { return *FReportMenu; }
  // The view's situation for the report entries.
  reports::TMenuVisibiltyData MenuVisibilityData() const;
  // The "%d rows" text of the status bar, and its zoom box.
  QLabel* RowCountPanel() const { return FRowsPanel; }
  QComboBox* ViewFactorBox() const { return FViewFactorBox; }
  QStatusBar* StatusBar() const { return FStatusBar; }

  // "Show saved views": the program's stored-views dialog of the project.
  // The entry is shown once the program gives it (and enabled for
  // calculation results only); without it the entry stays hidden.
  void SetOnShowStoredViews(std::function<void()> showStoredViews);

 protected:
  // Re-reads the point-kind entries; called before every fill.
  void UpdatePointKindItems();
  // The structure tables' entries, refreshed with the point kinds.
  virtual void AdjustFormMenus() {}
  QMenu* ViewMenu() const { return FViewMenu; }
  QAction* AddItem(QMenu* menu, const char* name, const char* caption, const QKeySequence& shortcut = QKeySequence());
  // Refill in the calling thread (step, unit and option changes).
  void Refill();

 private:
  void CreateMenus();
  // The catalogue's categories with the entries the table offers; built
  // once, at creation.
  void BuildReportMenus();
  void PointKindClicked();
  void ViewFactorChanged();
  void Progress(int percent, const std::string& message, TProgressStage stage);
  void PopupMenu(QMenu* popup, int col, int row);
  void UpdateRowCount();
  // Builds into a new manager; true when it was handed to the grid.
  bool Fill(bool threaded);
  // The window's title (and with it the main window's caption, the Window
  // menu and a printout's name and page heads) follows the caption of the
  // table just filled: the step, the quantity and the units it lists.
  void Caption();

  TTableGrid* FTableGrid = nullptr;
  std::unique_ptr<TTableManager> FTableManager;
  std::unique_ptr<TTableConstructorReport> FTableConstructor;
  TActiveCellData FActiveCellData;
  std::unique_ptr<TProjectTables> FModelTables;
  QStatusBar* FStatusBar = nullptr;
  QProgressBar* FProgressBar = nullptr;
  QLabel* FStatePanel = nullptr;
  QLabel* FRowsPanel = nullptr;
  QComboBox* FViewFactorBox = nullptr;
  QList<QMenu*> FMenus;
  std::unique_ptr<reports::TMainMenu> FReportMenu;
  // Holds the category menus (never shown itself).
  QMenuBar* FReportBar = nullptr;
  QMenu* FViewMenu = nullptr;
  QMenu* FModelMenu = nullptr;
  QMenu* FToolMenu = nullptr;
  QAction* mnuNodes = nullptr;
  QAction* mnuStressPoints = nullptr;
  QAction* mnuMaterialPoints = nullptr;
  QAction* mnuStoreViewSep = nullptr;
  QAction* mnuStoreView = nullptr;
  QAction* mnuShowSaveViews = nullptr;
  QAction* mnuUseResultSmoothing = nullptr;
  std::function<void()> FShowStoredViews;
};

class TFrmTableStructures : public TFrmResultTable {
  Q_OBJECT
 public:
  TFrmTableStructures(std::unique_ptr<TTableDataStructures> data, visualization::IVisualizationProject* project,
                      QWidget* parent = nullptr);
  TTableDataStructures& StructuresData() const;

 protected:
  void AdjustFormMenus() override;

 private:
  QAction* mnuIgnoreDiscontinuities = nullptr;
  QAction* mnuDisabledStructures = nullptr;
};

// Registers the result table views with the view factory (soil element,
// structure, cross-section and cross-section structure tables).
void RegisterResultTableForms();

}  // namespace vrk::tables::gui
