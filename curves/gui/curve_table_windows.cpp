/*
 * Shows the curves of a graph in two tool windows, one listing curve points and one extreme
 * values, and prints either table on framed pages. Both windows share one layout builder: a tab
 * picks the curve, a table object is filled from the graph, and the grid is initialized again to
 * show it. Callers pass curve numbers from 1, while the stored indexes start at 0. Rows deleted in
 * the points window stay in its table until they are written back to the curve, so pending edits
 * are settled before another curve is loaded. The windows keep a plain pointer to the graph, so
 * ReleaseGraph must run before that graph goes away.
 */
#include "curves/gui/curve_table_windows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <filesystem>
#include <set>

#include "plot/gui/qpainter_canvas.h"
#include "plot/plot_frame.h"
#include "runtime/format.h"
#include "runtime/gui/form_placement.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "tables/gui/table_grid.h"

namespace vrk::curves::gui {

namespace {

QString TableWindowText(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

QPushButton* AddTableWindowButton(QHBoxLayout* row, QWidget* parent, const char* name, const char* caption,
                                  const char* hint) {
  auto* button = new QPushButton(TableWindowText(caption), parent);
  button->setObjectName(name);
  button->setToolTip(TableWindowText(hint));
  row->addWidget(button);
  return button;
}

// A key of the window, also while the grid has the focus (the grid takes
// Ctrl and a letter itself).
QAction* AddTableWindowKey(QWidget& window, const QKeySequence& key, const char* name) {
  auto* action = new QAction(&window);
  action->setObjectName(name);
  action->setShortcut(key);
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  // The parent given above only settles ownership; the shortcut works because the action is also
  // added to the window.
  window.addAction(action);
  return action;
}

// Tab bar, grid and the row of buttons "C&lose", "&Print", "&Copy".
void BuildTableWindow(QWidget& window, QTabBar*& tabs, tables::gui::TTableGrid*& grid, QPushButton*& close,
                      QPushButton*& print, QPushButton*& copy, const char* closeName) {
  // Qt::Tool makes the widget a window of its own even when it has a parent.
  window.setWindowFlag(Qt::Tool);
  auto* layout = new QVBoxLayout(&window);
  tabs = new QTabBar(&window);
  tabs->setObjectName("tabTables");
  tabs->setExpanding(false);
  layout->addWidget(tabs);
  grid = new tables::gui::TTableGrid(&window);
  grid->setMinimumHeight(300);
  layout->addWidget(grid, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  print = AddTableWindowButton(buttons, &window, "btPrint", "&Print", "Print table");
  copy = AddTableWindowButton(buttons, &window, "btCopy", "&Copy", "Copy table to clipboard");
  close = AddTableWindowButton(buttons, &window, closeName, "C&lose", "Close window");
  layout->addLayout(buttons);
  QObject::connect(close, &QPushButton::clicked, &window, &QWidget::close);
  // The pointers are reference parameters, but [grid] copies the pointer's value, so the lambda
  // stays valid after this function returns. The grid must therefore be created before these
  // connections.
  QObject::connect(copy, &QPushButton::clicked, &window, [grid] { grid->CopyToClipboard(true); });
  QObject::connect(AddTableWindowKey(window, QKeySequence(Qt::CTRL | Qt::Key_C), "actCopy"), &QAction::triggered,
                   &window, [grid] { grid->CopyToClipboard(true); });
  QObject::connect(AddTableWindowKey(window, QKeySequence(Qt::CTRL | Qt::Key_A), "actSelectAll"), &QAction::triggered,
                   &window, [grid] { grid->SelectAll(); });
  window.resize(420, 480);
}

// Replaces all tabs. Removing, adding and selecting tabs can each emit currentChanged, so callers
// set FFilling around the call to keep their own handler quiet. A "selected" outside the titles
// leaves the choice to the tab bar.
void FillCurveTabs(QTabBar& tabs, const std::vector<std::string>& titles, int selected) {
  while (tabs.count() > 0) tabs.removeTab(tabs.count() - 1);
  for (const std::string& title : titles) tabs.addTab(QString::fromStdString(title));
  if (selected >= 0 && selected < tabs.count()) tabs.setCurrentIndex(selected);
}

}  // namespace

// ---- TGridPrinter ----

TGridPrinter::TGridPrinter(QWidget* owner, ICurvesProject* project, TGraph& graph, int activeCurve)
    : FOwner(owner), FProject(project), FGraph(graph), FActiveCurve(activeCurve) {}

// Prints the grid with a frame around each page. A chooser takes the place of the print dialog; if
// it returns false, or the dialog is cancelled, nothing is printed.
void TGridPrinter::Print(tables::gui::TTableGrid& grid, const std::function<bool(QPrinter&)>& chooser) {
  QPrinter printer(QPrinter::HighResolution);
  const std::string description = FProject != nullptr ? FProject->CurrentProjectDescription() : std::string();
  if (chooser) {
    if (!chooser(printer)) return;
  } else {
    QPrintDialog dialog(&printer, FOwner);
    if (dialog.exec() != QDialog::Accepted) return;
  }
  // A file (PDF) needs no printer of the system.
  if (printer.outputFormat() == QPrinter::NativeFormat && !printer.isValid()) {
    runtime::ShowErrorMessage(runtime::TranslateUiText("There is no default printer available."),
                              runtime::TranslateUiText("Error"));
    return;
  }
  printer.setDocName(QString::fromStdString(description));
  std::string output = FGraph.GetChartTitle();
  // An index outside the graph's curves leaves the chart title alone; otherwise the curve title
  // follows in brackets, as in "Chart (Curve)".
  if (FActiveCurve >= 0 && FActiveCurve < FGraph.NrCurves())
    output += " (" + FGraph.Curve(FActiveCurve).CurveTitle + ")";
  plot::TPlotFrameData data = FProject != nullptr ? FProject->PlotFrameData() : plot::TPlotFrameData();
  data.Step = -1;
  const double ownerResolution = FOwner != nullptr ? FOwner->logicalDpiY() : 96;
  // Scales from the owner's screen resolution to the printer's, enlarged by 1.2: 1200 dpi against
  // 96 gives 1200 * 1.2 / 96 = 15. The lower bound of 1 rules out a division by zero.
  const double multiplierY = printer.resolution() * 1.2 / std::max(ownerResolution, 1.0);
  const std::string date = QDate::currentDate().toString(Qt::ISODate).toStdString();
  // The callback captures locals by reference, so it is usable only while Print runs. "content"
  // goes both ways: its width on entry sets the horizontal scale, and on return it holds the area
  // inside the frame.
  grid.OutputToPrinter(printer, [&](const QRect& bounds, QPainter& painter, int pageNumber, QRect& content) {
    plot::gui::TQPainterCanvas canvas(painter);
    plot::TVrkPlotFrame frame(data);
    frame.SetStep(-1);
    // Page width over content width: bounds 4800 wide and content 1200 wide give 4.0. An empty
    // content keeps the scale at 1.
    const double multiplierX = content.width() > 0 ? static_cast<double>(bounds.width()) / content.width() : 1.0;
    frame.SetTableFrameParameters(multiplierX, multiplierY, description, output, bounds.width(), bounds.height(), date,
                                  &canvas);
    frame.SetPageNumber(pageNumber);
    const plot::TCanvasRect inner = frame.DrawFrame(plot::ftTableFrame);
    // normalized() swaps the corners where needed, so the rectangle is well formed whichever way
    // the canvas counts top and bottom.
    content = QRect(QPoint(inner.Left, inner.Top), QPoint(inner.Right, inner.Bottom)).normalized();
  });
}

// ---- TFrmTable ----

TFrmTable::TFrmTable(QWidget* parent) : QWidget(parent) {
  setObjectName("FrmTable");
  BuildTableWindow(*this, FTabs, FTableGrid, btnClose, btPrint, btCopy, "btnClose");
  FTableGrid->SetTableManager(&FTable.Manager());
  FTableGrid->Initialize(false);
  connect(btPrint, &QPushButton::clicked, this, [this] { PrintTable(); });
  connect(FTabs, &QTabBar::currentChanged, this, [this](int index) {
    // Tab indexes start at 0 and UpdateTable counts from 1, so the third tab (index 2) asks for
    // curve 3.
    if (!FFilling && FGraph != nullptr && index >= 0) UpdateTable(*FGraph, index + 1);
  });
  // Steps tables: deleting rows and writing them back, in front of the
  // grid's own entries.
  FTableGrid->SetOnPopupMenu([this](tables::gui::TTableGrid*, QMenu* popup, int, int) {
    if (FGraph == nullptr || FTable.HasSpectrum()) return;
    // With an empty menu "first" is null, and insertAction then appends. Otherwise the order
    // becomes delete, update, separator, then the grid's entries. The popup owns the new actions.
    QAction* first = popup->actions().isEmpty() ? nullptr : popup->actions().front();
    auto* remove = new QAction(TableWindowText("&Delete rows"), popup);
    remove->setObjectName("mnuDeleteRows");
    auto* update = new QAction(TableWindowText("&Update chart"), popup);
    update->setObjectName("mnuUpdateChart");
    popup->insertAction(first, remove);
    popup->insertAction(first, update);
    popup->insertSeparator(first);
    connect(remove, &QAction::triggered, this, &TFrmTable::DeleteSelectedRows);
    connect(update, &QAction::triggered, this, &TFrmTable::UpdateChart);
  });
  connect(AddTableWindowKey(*this, QKeySequence(Qt::Key_Delete), "actDeleteRows"), &QAction::triggered, this,
          &TFrmTable::DeleteSelectedRows);
  // The grid hands on the keys it does not take; Delete without shift keys
  // deletes rows there too.
  FTableGrid->installEventFilter(this);
  runtime::gui::RestoreFormPlacement(*this, "TFrmTable");
}

bool TFrmTable::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FTableGrid && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Returning true keeps the key from the grid; Delete with Shift or Ctrl passes on to it.
    if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
      DeleteSelectedRows();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

TFrmTable::~TFrmTable() {
  runtime::gui::SaveFormPlacement(*this, "TFrmTable");
  // The grid is a child widget, deleted by the QWidget base after this class's members, FTable
  // among them. Detaching the manager keeps the grid from pointing to a destroyed one.
  FTableGrid->SetTableManager(nullptr);
}

// Settles deleted rows that are not yet in the curve. "Yes" writes to FGraph and FActiveCurve, so
// this must run before either is changed. "No" just drops the flag and leaves the curve's points
// as they are.
void TFrmTable::AskForPendingEdits() {
  if (!FValsChanged || FGraph == nullptr) return;
  QWidget* main = QApplication::activeWindow();
  // Blocks the active window, unless it is this one, while the question is open.
  if (main != nullptr && main != this) main->setEnabled(false);
  FTableGrid->setFocus();
  const bool update = runtime::AskYesNo(
      runtime::TranslateUiText("Point values have changed. Do you want to update the curve?"), CurvesMessageCaption());
  if (main != nullptr && main != this) main->setEnabled(true);
  if (update)
    UpdateChart();
  else
    FValsChanged = false;
}

// Loads a curve, numbered from 1, into the grid. A hidden window ignores the call, so it has to be
// shown first.
void TFrmTable::UpdateTable(TGraph& graph, int activeCurve) {
  if (!isVisible()) return;
  AskForPendingEdits();
  FGraph = &graph;
  const std::string file =
      FProject != nullptr ? std::filesystem::path(FProject->ProjectFile()).filename().string() : std::string();
  setWindowTitle(QString::fromStdString(
      runtime::Format(runtime::TranslateUiText("Points - [%s - %s]"), {file, graph.GetChartTitle()})));
  // Clamps the number to the existing curves: with 4 curves, 0 gives index 0 and 9 gives index 3.
  // The graph gets the clamped number back, counted from 1 (here 1 and 4).
  FActiveCurve = std::max(activeCurve - 1, 0);
  if (graph.NrCurves() > 0) FActiveCurve = std::min(FActiveCurve, graph.NrCurves() - 1);
  graph.SettingsFlags.ActiveCurve = FActiveCurve + 1;
  std::vector<std::string> titles;
  for (int i = 0; i < graph.NrCurves(); ++i) titles.push_back(graph.Curve(i).CurveTitle);
  // Without the flag, refilling the tabs would call UpdateTable again from the tab handler.
  FFilling = true;
  FillCurveTabs(*FTabs, titles, FActiveCurve);
  FFilling = false;
  if (graph.NrCurves() == 0) return;
  FTable.Fill(graph, graph.Curve(FActiveCurve), true);
  FTableGrid->Initialize(false);
}

// "curve" counts from 1 and "pointID" is a table row from 0, with negative values taken as 0. The
// curve is loaded only if it isn't the active one.
void TFrmTable::GotoPoint(int curve, int pointID) {
  if (FGraph == nullptr) return;
  if (curve - 1 != FActiveCurve) UpdateTable(*FGraph, curve);
  QApplication::processEvents();
  const int row = std::max(pointID, 0);
  if (row >= FTable.RowCount()) return;
  // Translates the table row to its place in the grid, which can differ from it; a negative result
  // selects nothing. SelectCells gets the row counted from 1.
  const int display = FTable.Manager().GetRowIndex(row);
  if (display >= 0) FTableGrid->SelectCells(0, display + 1);
}

// Does nothing for a graph other than the shown one. Pending deletions are dropped without asking,
// as there is no longer a curve to write them to.
void TFrmTable::ReleaseGraph(const TGraph& graph) {
  if (FGraph != &graph) return;
  FGraph = nullptr;
  FValsChanged = false;
  FTable.Manager().Reset();
  FTableGrid->Initialize(false);
  hide();
}

// Returns table rows, not grid rows. The set merges cells of one row: cells in grid rows 2, 2 and
// 5 give 2 and 5, which are then mapped. Without a selection the current cell's row counts.
std::vector<int> TFrmTable::SelectedRows() {
  std::set<int> displayRows;
  for (const QModelIndex& index : FTableGrid->selectionModel()->selectedIndexes()) displayRows.insert(index.row());
  if (displayRows.empty() && FTableGrid->currentIndex().isValid()) displayRows.insert(FTableGrid->currentIndex().row());
  std::vector<int> rows;
  for (int display : displayRows)
    if (display >= 0 && display < FTable.Manager().GetRowCount())
      rows.push_back(FTable.Manager().GetMappedRowIndex(display));
  return rows;
}

// Changes the window's table only; the curve keeps its points until UpdateChart. The flag is set
// only if rows were really deleted.
void TFrmTable::DeleteSelectedRows() {
  if (FGraph == nullptr || FTable.HasSpectrum()) return;
  if (!FTable.DeleteRows(SelectedRows())) return;
  FTableGrid->Initialize(false);
  FValsChanged = true;
}

void TFrmTable::UpdateChart() {
  if (!FValsChanged || FGraph == nullptr || FActiveCurve >= FGraph->NrCurves()) return;
  // Cleared before the change notice: the refresh it causes reaches AskForPendingEdits, which
  // would otherwise ask about edits already being written.
  FValsChanged = false;
  FTable.WriteBack(FGraph->Curve(FActiveCurve));
  // The chart's change notice draws it again and refreshes this window.
  FGraph->SetChanged(true);
}

void TFrmTable::PrintTable(const std::function<bool(QPrinter&)>& chooser) {
  if (FGraph == nullptr) return;
  TGridPrinter(this, FProject, *FGraph, FActiveCurve).Print(*FTableGrid, chooser);
}

void TFrmTable::closeEvent(QCloseEvent* event) {
  // The last chance to write deleted rows back before the window closes.
  AskForPendingEdits();
  QWidget::closeEvent(event);
}

// ---- TFrmExtremeValueTable ----

TFrmExtremeValueTable::TFrmExtremeValueTable(QWidget* parent) : QWidget(parent) {
  setObjectName("FrmExtremeValueTable");
  setWindowTitle(TableWindowText("Extreme values"));
  BuildTableWindow(*this, FTabs, FTableGrid, btClose, btPrint, btCopy, "btClose");
  FTableGrid->SetTableManager(&FTable.Manager());
  FTableGrid->Initialize(false);
  connect(btPrint, &QPushButton::clicked, this, [this] { PrintTable(); });
  connect(FTabs, &QTabBar::currentChanged, this, [this](int index) {
    if (FFilling || index < 0 || index >= static_cast<int>(FExtremeValuesInfos.size())) return;
    // Kept in step with the tab so that printing names the curve on show.
    FActiveCurveIndex = index;
    ShowCurveTable(index);
  });
}

// Detaches the manager for the same reason as in ~TFrmTable.
TFrmExtremeValueTable::~TFrmExtremeValueTable() { FTableGrid->SetTableManager(nullptr); }

void TFrmExtremeValueTable::UpdateTable(ICurvesProject* project, TGraph& graph, int activeCurveIndex) {
  // Valid numbers run from 1 to the curve count. Any other closes the window after a message and
  // leaves the stored project, graph and values as they were.
  if (activeCurveIndex - 1 < 0 || activeCurveIndex - 1 >= graph.NrCurves()) {
    runtime::ShowErrorMessage(
        runtime::Format(runtime::TranslateUiText("Active curve index %d is not valid"), {activeCurveIndex}),
        CurvesMessageCaption());
    close();
    return;
  }
  FProject = project;
  FGraph = &graph;
  FActiveCurveIndex = activeCurveIndex - 1;
  FExtremeValuesInfos = CreateExtremeValuesInfos(graph);
  ShowCurveTable(FActiveCurveIndex);
}

// Expects an index within FExtremeValuesInfos, since at() throws beyond it. It also runs on a tab
// click, so FFilling has to stop the refilled tabs from calling back here.
void TFrmExtremeValueTable::ShowCurveTable(int index) {
  std::vector<std::string> titles;
  for (const TCurveExtremeValuesInfo& info : FExtremeValuesInfos) titles.push_back(info.CurveCaption);
  FFilling = true;
  FillCurveTabs(*FTabs, titles, index);
  FFilling = false;
  FTable.Fill(FExtremeValuesInfos.at(static_cast<std::size_t>(index)));
  FTableGrid->Initialize(false);
}

void TFrmExtremeValueTable::GotoPoint(double x, double y) {
  const int index = FTable.IndexOfPoint(x, y);
  // A point that isn't found, or lies beyond the rows, leaves the selection as it is.
  if (index >= 0 && index < FTable.Manager().GetRowCount()) FTableGrid->SelectCells(0, index + 1);
}

void TFrmExtremeValueTable::PrintTable(const std::function<bool(QPrinter&)>& chooser) {
  if (FGraph == nullptr) return;
  TGridPrinter(this, FProject, *FGraph, FActiveCurveIndex).Print(*FTableGrid, chooser);
}

void TFrmExtremeValueTable::ReleaseGraph(const TGraph& graph) {
  if (FGraph != &graph) return;
  FGraph = nullptr;
  // With the list empty, the tab handler turns down every index, and PrintTable stops at the null
  // graph.
  FExtremeValuesInfos.clear();
  hide();
}

}  // namespace vrk::curves::gui
