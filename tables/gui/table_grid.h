#pragma once
// TTableGrid: the control that shows one table manager.
//
// A QTableView over TTableGridModel, which reads the manager through its
// row and column maps (no copy of the data): model row j is display row j,
// model column i display column i. Cells and the two-line header are
// painted by PaintCell (tables/engine/table_graphics.h) on a QPainter
// canvas; the fixed (row-label) columns are frozen in a second view laid
// over the left edge, which shows the rows on screen (TFrozenRowsModel)
// with the grid's selection and follows its vertical scroll bar. A
// header drag moves the entry of the manager's column map, the only column
// order (grid and exports agree); fixed columns stay in front.
//
// "Grid coordinates" below are the table's own: grid row 0 is the header,
// grid row r > 0 display row r - 1; grid column c display column c.
//
// Mouse: the sort-arrow square of a header sorts by that column (a second
// click turns it round, a click on another key swaps keys); any other
// header click selects the column (Shift widens the selection); a click on
// a fixed cell selects that row of non-fixed columns; a double click on a
// header sizes the column to its texts; the wheel moves the current cell or
// the selection one row per notch; the right button opens the popup menu
// (alignment, number format, digits, view factor, search, filter, print).
// Keys: Ctrl+A select all, Ctrl+F search the current column, Ctrl+G the
// default search column, Ctrl+M / Ctrl+N go to the maximum / minimum, F3
// repeats the last search, Ctrl+Alt+F11 or Ctrl+Shift+F11 (the popup's
// "Save whole table") saves the whole table, every row whole, to the file a
// save dialog names (it proposes the project file's name with ".$ss"
// beside it; UTF-8 with byte-order mark, CR LF).
//
// Deferred commands (queued calls, as the table windows post them):
// GridCommand (1 enable, 2 disable, 3 focus the first data cell),
// SelectCells and SortColumn. Main thread only.

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QPrinter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tables/engine/table_graphics.h"
#include "tables/engine/table_manager.h"

namespace vrk::tables::gui {

class TTableGrid;

class TTableGridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TTableGridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
  void SetManager(TTableManager* manager) { FManager = manager; }
  TTableManager* Manager() const { return FManager; }
  // New row and column counts; views forget their selection.
  void Reset(int rows, int columns);
  // The maps or the formatting changed: everything is painted again.
  void Refresh();

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : FRows; }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : FColumns; }
  // The cell text (DisplayRole), for accessibility and tests.
  QVariant data(const QModelIndex& index, int role) const override;
  // A column's caption as its header shows it, without the caption
  // mark-up (DisplayRole and AccessibleTextRole alike).
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  TTableManager* FManager = nullptr;
  int FRows = 0;
  int FColumns = 0;
};

// The rows of the grid model that the frozen (fixed-column) view shows: a
// window from the grid's top row onwards, as many rows as its height
// holds. The frozen view so keeps records for the rows on screen only,
// not for every row of the table (a view keeps one per row of its model).
class TFrozenRowsModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TFrozenRowsModel(TTableGridModel& source, QObject* parent = nullptr)
      : QAbstractTableModel(parent), FSource(source) {}
  // The grid model row of window row 0.
  int First() const { return FFirst; }
  // Shows "count" rows from grid model row "first" on (fewer at the end of
  // the table); columns stay as they are.
  void SetWindow(int first, int count);
  // The grid model was reset: rows and columns are taken anew.
  void SourceReset();
  // The grid model's index of a window index.
  QModelIndex SourceIndex(const QModelIndex& index) const {
    return FSource.index(index.row() + FFirst, index.column());
  }

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : FRows; }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : FSource.columnCount();
  }
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  int ClippedRows(int first, int count) const;
  TTableGridModel& FSource;
  int FFirst = 0;
  int FWanted = 0;
  int FRows = 0;
};

// Paints the cells through PaintCell.
class TTableCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit TTableCellDelegate(TTableGrid& grid) : QStyledItemDelegate(nullptr), FGrid(grid) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  TTableGrid& FGrid;
};

// The two-line header painted through PaintCell; clicks go to the grid.
class TTableHeaderView : public QHeaderView {
  Q_OBJECT
 public:
  TTableHeaderView(TTableGrid& grid, QWidget* parent);
  QSize sizeHint() const override;
  // The grid is going: from now on the header is a plain one.
  void DetachGrid() { FGrid = nullptr; }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  TTableGrid* FGrid;
  bool FPressed = false;
  QPoint FPressPoint;
  int FPressSection = -1;
  bool FChangedWhilePressed = false;
};

enum class TProgressStage { psStarting, psRunning, psEnding };

using TGridPopupMenu = std::function<void(TTableGrid* sender, QMenu* popup, int col, int row)>;
using TGridProgress =
    std::function<void(TTableGrid* sender, TProgressStage stage, int percent, const std::string& msg)>;
// Draws a page frame and narrows the content rectangle to what is left.
using TPrinterPageSetupProcedure =
    std::function<void(const QRect& canvasBounds, QPainter& canvas, int pageNumber, QRect& contentRect)>;

class TTableGrid : public QTableView {
  Q_OBJECT
 public:
  explicit TTableGrid(QWidget* parent = nullptr);
  ~TTableGrid() override;

  // Creates a manager the grid owns when it has none.
  TTableManager* TableManager();
  TTableManager* TableManagerIfAny() const { return FTableManager; }
  // Shows "manager" (not owned; null shows nothing). Frees a manager the
  // grid made itself.
  void SetTableManager(TTableManager* manager);
  // Rebuilds the row map, sizes the columns to their visible texts and,
  // with grabFocus, focuses the first data cell (deferred).
  void Initialize(bool grabFocus);

  int RowHeight() const { return FRowHeight; }
  void SetRowHeight(int value);
  double ViewFactor() const { return FViewFactor; }
  void SetViewFactor(double value);
  void SetOnPopupMenu(TGridPopupMenu handler) { FOnPopupMenu = std::move(handler); }
  void SetOnProgress(TGridProgress handler) { FOnProgress = std::move(handler); }
  void SetFilterIcon(const QIcon& icon) { FFilterIcon = icon; }

  // Grid rows (header and display rows) and the number of fixed columns.
  int GridRowCount() const { return FModel.rowCount() + 1; }
  int FixedColumnCount() const { return FFixedColumns; }
  QTableView* FrozenView() const { return FFrozen; }
  TTableHeaderView* Header() const { return FHeader; }
  TTableGridModel& GridModel() { return FModel; }

  // From the first non-fixed column and the first row to the last ones.
  void SelectAll();
  // The filter dialog for the current column.
  void Filter() { ShowFilterDialog(-1); }
  // The search dialog for the column at the left of the selection.
  void FindValue() { FindValueInColumn(-1); }
  // The selection (else the whole table) as shown, with its header line:
  // tab-separated lines ended by CR LF, each row whole (a group caption
  // that the grid spreads over its rows is written on each of them; see
  // TTableManager::GetRowsAsFormattedText); files are UTF-8 with a
  // byte-order mark. ExportToFile shows an error and answers false when it
  // cannot write.
  void CopyToClipboard(bool onlySelection);
  bool ExportToFile(bool onlySelection, const std::string& fileName);
  // The whole table page by page, each page framed by "pageSetup" (may be
  // empty), the header on every page, at least 10 mm from the paper's
  // edges. Every column shown is printed (LayOutTablePrint): a table wider
  // than the page is printed smaller, and what still does not fit goes
  // onto pages side by side, the fixed columns heading each; the screen's
  // zoom does not change the printout.
  // False when the printer could not be started (a file it cannot write).
  bool OutputToPrinter(QPrinter& printer, const TPrinterPageSetupProcedure& pageSetup);
  // "Print..." of the popup menu: asks for the printer (the program's print
  // dialog, whose "Print to file (PDF)" proposes a file named after the
  // print title, or the chooser set below) and prints the table on it, each
  // page headed by the print title and numbered at its foot. Nothing is
  // printed when the choice is cancelled; a printout that cannot be
  // written is told.
  void PrintTable();
  // What a printout of the table is (project, step, table): by default the
  // title of the view that shows the grid, else the table's caption.
  using TPrintTitle = std::function<std::string()>;
  void SetPrintTitle(TPrintTitle title) { FPrintTitle = std::move(title); }
  std::string PrintTitle() const;
  // Sets the printer up in place of the print dialog and answers whether to
  // print (a window with a print dialog of its own, or a test).
  using TPrinterChooser = std::function<bool(QPrinter& printer)>;
  void SetPrinterChooser(TPrinterChooser chooser) { FPrinterChooser = std::move(chooser); }
  // The text the copy and export commands produce.
  std::string SelectionText(bool onlySelection);

  // The filter dialog for grid column "gridColumn" (-1: the current one).
  virtual void ShowFilterDialog(int gridColumn);
  virtual bool CanFilter() const { return true; }
  // The search dialog; answers a data row or -1.
  int ShowSearchDialog(TColumn* column);
  // The popup menu of grid cell (col, row), built as a right click builds it.
  std::unique_ptr<QMenu> BuildPopupMenu(int col, int row);
  // Saves the whole table to the file the save dialog (or the chooser set
  // below) names (Ctrl+Alt+F11, Ctrl+Shift+F11); nothing when cancelled.
  void SaveTableDump();
  // Names the dump's file in place of the save dialog, given the proposal;
  // empty: cancelled (a test).
  using TDumpFileChooser = std::function<std::string(const std::string& proposal)>;
  void SetDumpFileChooser(TDumpFileChooser chooser) { FDumpFileChooser = std::move(chooser); }

  Q_INVOKABLE void GridCommand(int code);
  Q_INVOKABLE void SelectCells(int column, int row);
  Q_INVOKABLE void SortColumn(int columnIndex, int direction);
  // The same, posted to run from the event loop.
  void PostGridCommand(int code);
  // Lies in a view of a multi-document area that is not its active one.
  bool InInactiveView() const;
  void PostSelectCells(int column, int row);
  void PostSortColumn(int columnIndex, int direction);

  // What the delegate and the header paint with.
  void PaintGridCell(QPainter& painter, const QRect& rect, int col, int gridRow, unsigned state);
  // The rows the frozen view shows.
  TFrozenRowsModel& FrozenModel() { return FFrozenModel; }
  // Header clicks (logical section, position in the header).
  void HeaderClicked(QHeaderView& header, int section, const QPoint& position, Qt::KeyboardModifiers modifiers);
  void HeaderDoubleClicked(int section);
  void HeaderRightClicked(int section, const QPoint& globalPosition);
  void AutoSizeColumn(int col);
  void ApplySizes();

 signals:
  // The rows shown changed in number: a filter, "Show all" or Initialize.
  void RowsShownChanged();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void updateGeometries() override;

 private:
  void TableChanged();
  // Prints display columns "columns" from display row "firstRow" on, the
  // header first, as many rows as "content" holds; answers their number.
  int PrintBand(QPainter& painter, const TCellPaintGrid& grid, const std::vector<int>& columns, double scale,
                double factor, int rowPixels, const QRect& content, int firstRow);
  void UpdateFrozenView();
  void UpdateFrozenGeometry();
  // The frozen view's window follows the top row and the height.
  void UpdateFrozenRows();
  TCellPaintGrid PaintGrid() const;
  QRect SelectionRect() const;
  void SelectRange(int left, int top, int right, int bottom);
  void FocusCell(int col, int row);
  void FocusCellKeepSelection(int col, int row);
  void GoToDataRow(int dataRow);
  void FindValueInColumn(int gridColumn);
  void SearchNext();
  void ApplyFilter(TBaseFilter& filter);
  void ShowAllRows();
  void RowCountChanged();
  void ApplyFormatterChange(int gridColumn, const std::function<void(TColumnFormatter&)>& change);
  void ProgressStart(const std::string& text);
  void ProgressStep(int percent);
  void ProgressEnd();
  void FixedCellClicked(int row, Qt::KeyboardModifiers modifiers);
  void ScrolledVertically();
  void ColumnMoved(int logicalIndex, int oldVisual, int newVisual);

  TTableGridModel FModel;
  TFrozenRowsModel FFrozenModel;
  TTableCellDelegate FDelegate;
  TTableHeaderView* FHeader;
  QTableView* FFrozen;
  TTableHeaderView* FFrozenHeader;
  TTableManager* FTableManager = nullptr;
  std::unique_ptr<TTableManager> FOwnedManager;
  TTableEvents FTableEvents;
  int FRowHeight;
  double FViewFactor = 1.0;
  int FFixedColumns = 0;
  TGridPopupMenu FOnPopupMenu;
  TGridProgress FOnProgress;
  TPrinterChooser FPrinterChooser;
  TPrintTitle FPrintTitle;
  TDumpFileChooser FDumpFileChooser;
  TColumn* FLastSearchColumn = nullptr;
  QIcon FFilterIcon;
  int FWheelRemainder = 0;
  bool FMovingColumn = false;
  bool FAdjustingScroll = false;
};

}  // namespace vrk::tables::gui
