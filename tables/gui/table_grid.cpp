/*
 * Shows a TTableManager's columns and rows in a QTableView, with the fixed columns repeated in a
 * second view laid over the left edge. Both views draw through PaintGridCell, in which grid row 0
 * is the header and model row r is grid row r + 1. Sorting, filtering and column moves are asked
 * of the manager, whose events come back through TableChanged. Column widths and the row height
 * are kept for a zoom of 100 % and multiplied by the view factor in ApplySizes. Initialize must
 * run before a new manager's rows appear; SetTableManager calls it.
 */
#include "tables/gui/table_grid.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "plot/gui/qpainter_canvas.h"
#include "reports/gui/menu_adapter.h"
#include "reports/gui/print_copy_dialog.h"
#include "reports/proposed_file_name.h"
#include "runtime/format.h"
#include "runtime/message_box.h"
#include "runtime/replace_file.h"
#include "runtime/rounding.h"
#include "runtime/translation.h"
#include "tables/engine/table_filters.h"
#include "tables/engine/table_print_layout.h"
#include "tables/gui/filter_form.h"
#include "tables/gui/table_search_form.h"

namespace vrk::tables::gui {

namespace {

QString UiText(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

int RoundToInt(double value) { return static_cast<int>(runtime::Round(value)); }

// The part of the page a printout uses: the printer's printable area, kept
// at least kPaperMarginMillimetres away from every edge of the paper (a
// printer may report margins of a few points, too little for most printers
// to print in).
constexpr double kPaperMarginMillimetres = 10;

// The viewport is measured from the painter's origin, so the distance of each edge from the
// paper's edge is worked out first and only the shortfall is cut off. At 600 dots per inch the
// margin is 10 * 600 / 25.4 = 236 pixels: a left edge 100 pixels into the paper moves in by 136,
// one already 300 pixels in stays.
QRect PrintBounds(QPrinter& printer, const QRect& viewport) {
  const int margin = RoundToInt(kPaperMarginMillimetres * printer.resolution() / 25.4);
  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
  const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
  // Where the painter's origin lies on the paper.
  const QPoint origin = printer.fullPage() ? paper.topLeft() : page.topLeft();
  const int left = origin.x() - paper.left() + viewport.left();
  const int top = origin.y() - paper.top() + viewport.top();
  const int right = paper.width() - (left + viewport.width());
  const int bottom = paper.height() - (top + viewport.height());
  return viewport.adjusted(std::max(0, margin - left), std::max(0, margin - top), -std::max(0, margin - right),
                           -std::max(0, margin - bottom));
}

// Without a widget the primary screen counts, and 96 stands in where Qt reports no screen at all.
int ScreenDpi(const QWidget* widget) {
  const QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? static_cast<int>(std::lround(screen->logicalDotsPerInch())) : 96;
}

}  // namespace

// ---- model ----

void TTableGridModel::Reset(int rows, int columns) {
  // The counts are copies: the views go on asking for this many rows until the next Reset, even if
  // the manager's own count has changed in between. A negative count becomes 0.
  beginResetModel();
  FRows = std::max(0, rows);
  FColumns = std::max(0, columns);
  endResetModel();
}

void TTableGridModel::Refresh() {
  // An empty table has no valid index(0, 0), so the cell signal needs at least one row and one
  // column, while the header signal needs columns only.
  if (FRows > 0 && FColumns > 0) emit dataChanged(index(0, 0), index(FRows - 1, FColumns - 1));
  if (FColumns > 0) emit headerDataChanged(Qt::Horizontal, 0, FColumns - 1);
}

QVariant TTableGridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || FManager == nullptr || !index.isValid()) return {};
  const TColumn* column = FManager->GetMappedColumn(index.column());
  // The row is tested against the manager's present count, not FRows: the manager may already show
  // fewer rows while the model still waits for its Reset, and such a row yields no text.
  if (column == nullptr || index.row() >= FManager->GetRowCount()) return {};
  // The text the cell shows: its formatter prepared for it, as for painting.
  FManager->SetColumnFormatterValue(index.column(), index.row());
  return QString::fromStdString(column->GetAsString(FManager->GetMappedRowIndex(index.row())));
}

QVariant TTableGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if ((role != Qt::DisplayRole && role != Qt::AccessibleTextRole) || orientation != Qt::Horizontal ||
      FManager == nullptr)
    return {};
  const TColumn* column = FManager->GetMappedColumn(section);
  // The caption as the header shows it and a screen reader reads it: its
  // mark-up resolved ("Phase\_1" is "Phase_1", "@s" is sigma).
  return column != nullptr ? reports::gui::MenuCaptionText(column->Header()) : QVariant();
}

// ---- the frozen view's rows ----

int TFrozenRowsModel::ClippedRows(int first, int count) const {
  // Of 100 source rows, a window of 12 that starts at row 95 holds 5. A start beyond the end gives
  // 0, not a negative count.
  return std::clamp(std::min(count, FSource.rowCount() - first), 0, std::max(0, FSource.rowCount()));
}

// Moves the window over the source without a model reset, so the view keeps its state. The row
// count is corrected first, by adding or removing rows at the end, and FRows has to change between
// the begin and end calls, as Qt's models demand. Only a new first row makes the rows show other
// data, which dataChanged then reports.
void TFrozenRowsModel::SetWindow(int first, int count) {
  first = std::clamp(first, 0, std::max(0, FSource.rowCount() - 1));
  // The wanted count is kept before clipping, so that SourceReset can cut it anew for a source
  // with more or fewer rows.
  FWanted = std::max(0, count);
  const int rows = ClippedRows(first, FWanted);
  if (rows > FRows) {
    beginInsertRows({}, FRows, rows - 1);
    FRows = rows;
    endInsertRows();
  } else if (rows < FRows) {
    beginRemoveRows({}, rows, FRows - 1);
    FRows = rows;
    endRemoveRows();
  }
  if (first == FFirst) return;
  FFirst = first;
  if (FRows > 0 && columnCount() > 0) emit dataChanged(index(0, 0), index(FRows - 1, columnCount() - 1));
}

void TFrozenRowsModel::SourceReset() {
  beginResetModel();
  FFirst = 0;
  FRows = ClippedRows(0, FWanted);
  endResetModel();
}

QVariant TFrozenRowsModel::data(const QModelIndex& index, int role) const {
  return index.isValid() ? FSource.data(SourceIndex(index), role) : QVariant();
}

QVariant TFrozenRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  return orientation == Qt::Horizontal ? FSource.headerData(section, orientation, role) : QVariant();
}

// ---- delegate ----

void TTableCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // One delegate serves both views, and the index's model tells which of them is painting. A fixed
  // cell's index is first turned into the grid's own, because the frozen model holds only a window
  // of the rows. The + 1 steps over grid row 0, the header.
  unsigned state = csNone;
  if (index.model() == &FGrid.FrozenModel()) {
    // A fixed cell shows the grid's selection; it never has the focus.
    const QModelIndex source = FGrid.FrozenModel().SourceIndex(index);
    if (FGrid.selectionModel() != nullptr && FGrid.selectionModel()->isSelected(source)) state |= csSelected;
    FGrid.PaintGridCell(*painter, option.rect, source.column(), source.row() + 1, state);
    return;
  }
  if ((option.state & QStyle::State_Selected) != 0) state |= csSelected;
  if ((option.state & QStyle::State_HasFocus) != 0) state |= csFocused;
  FGrid.PaintGridCell(*painter, option.rect, index.column(), index.row() + 1, state);
}

// ---- header ----

TTableHeaderView::TTableHeaderView(TTableGrid& grid, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), FGrid(&grid) {
  // With Qt's own clicking off, clicks are recognised in the mouse handlers below, which also keep
  // the exact point that HeaderClicked needs to tell the sort arrow from the rest of the section.
  setSectionsClickable(false);
  setSectionsMovable(true);
  setHighlightSections(false);
  setSectionResizeMode(QHeaderView::Interactive);
  setMinimumSectionSize(0);
  // A resize or move while the button is down marks the press as a drag, so that mouseReleaseEvent
  // does not take it for a click.
  connect(this, &QHeaderView::sectionResized, this, [this] {
    if (FPressed) FChangedWhilePressed = true;
  });
  connect(this, &QHeaderView::sectionMoved, this, [this] {
    if (FPressed) FChangedWhilePressed = true;
  });
}

QSize TTableHeaderView::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  // The header is two rows high at the current zoom: a row height of 24 at a factor of 1.5 makes
  // 72 pixels. PrintBand keeps the same proportion on paper.
  if (FGrid != nullptr) size.setHeight(RoundToInt(2 * FGrid->RowHeight() * FGrid->ViewFactor()));
  return size;
}

void TTableHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (FGrid != nullptr) FGrid->PaintGridCell(*painter, rect, logicalIndex, 0, csNone);
}

void TTableHeaderView::mousePressEvent(QMouseEvent* event) {
  // FGrid is null once the grid's destructor has detached the header; only Qt's plain behaviour is
  // left then.
  if (FGrid == nullptr) return QHeaderView::mousePressEvent(event);
  // A right click goes straight to the grid's menu and does not reach the base class, so it starts
  // no drag or resize.
  if (event->button() == Qt::RightButton) {
    FGrid->HeaderRightClicked(logicalIndexAt(event->position().toPoint()), event->globalPosition().toPoint());
    return;
  }
  QHeaderView::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  FPressed = true;
  FPressPoint = event->position().toPoint();
  FPressSection = logicalIndexAt(FPressPoint);
  FChangedWhilePressed = false;
}

void TTableHeaderView::mouseReleaseEvent(QMouseEvent* event) {
  // A click is a left press and release in the same section, with no resize or move in between and
  // less than the drag distance travelled. These facts are collected before the base class handles
  // the release, since that may move sections and change what logicalIndexAt answers. The press
  // point, not the release point, is passed on for the sort-arrow test.
  const bool wasPressed = FPressed && event->button() == Qt::LeftButton;
  FPressed = false;
  const QPoint position = event->position().toPoint();
  const bool sameSection = logicalIndexAt(position) == FPressSection;
  const bool changed = FChangedWhilePressed;
  const bool bigMove = (position - FPressPoint).manhattanLength() >= QApplication::startDragDistance();
  QHeaderView::mouseReleaseEvent(event);
  if (FGrid != nullptr && wasPressed && sameSection && !changed && !bigMove && FPressSection >= 0)
    FGrid->HeaderClicked(*this, FPressSection, FPressPoint, event->modifiers());
}

void TTableHeaderView::mouseDoubleClickEvent(QMouseEvent* event) {
  const int section = logicalIndexAt(event->position().toPoint());
  QHeaderView::mouseDoubleClickEvent(event);
  if (FGrid != nullptr && section >= 0 && event->button() == Qt::LeftButton) FGrid->HeaderDoubleClicked(section);
}

// ---- grid ----

TTableGrid::TTableGrid(QWidget* parent)
    : QTableView(parent),
      FFrozenModel(FModel),
      FDelegate(*this),
      FHeader(new TTableHeaderView(*this, this)),
      FFrozen(new QTableView(this)),
      FFrozenHeader(new TTableHeaderView(*this, FFrozen)),
      FRowHeight((ScreenDpi(parent) * 24 + 48) / 96) {
  // Both events lead to a repaint only. A change in the number of rows or columns has to go
  // through FModel.Reset as well, as in Initialize and RowCountChanged.
  FTableEvents.OnTableDataChanged = [this](TTableManager*) { TableChanged(); };
  FTableEvents.OnFormattingChanged = [this](TTableManager*) { TableChanged(); };
  setHorizontalHeader(FHeader);
  setModel(&FModel);
  setItemDelegate(&FDelegate);
  setShowGrid(false);
  setWordWrap(false);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  // The grid scrolls by whole rows, so the top row normally starts at the viewport's edge;
  // UpdateFrozenRows deals with the exception at the end of the table.
  setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setMinimumSectionSize(1);
  setContextMenuPolicy(Qt::NoContextMenu);
  connect(FHeader, &QHeaderView::sectionMoved, this, &TTableGrid::ColumnMoved);
  connect(FHeader, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    if (FTableManager == nullptr) return;
    // The width is stored for a zoom of 100 %: 150 pixels at a factor of 1.5 are kept as 100. Size
    // 0 is what Qt reports when a section is hidden, and it is not stored, because a stored 0
    // means a hidden column.
    if (TColumn* column = FTableManager->GetMappedColumn(logical); column != nullptr && size > 0)
      column->SetWidth(RoundToInt(size / FViewFactor));
    // The comparison saves a needless second resize when ApplySizes has already set the width in
    // the frozen view.
    if (FFrozen->columnWidth(logical) != size) FFrozen->setColumnWidth(logical, size);
    UpdateFrozenGeometry();
  });

  // The fixed columns: a second view over the left edge.
  FFrozen->setHorizontalHeader(FFrozenHeader);
  FFrozen->setModel(&FFrozenModel);
  FFrozen->setItemDelegate(&FDelegate);
  FFrozen->setFocusPolicy(Qt::NoFocus);
  FFrozen->setShowGrid(false);
  FFrozen->setFrameShape(QFrame::NoFrame);
  FFrozen->verticalHeader()->hide();
  FFrozen->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  FFrozen->verticalHeader()->setMinimumSectionSize(1);
  FFrozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FFrozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Scrolling by pixels lets UpdateFrozenRows shift this view by part of a row.
  FFrozen->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  FFrozen->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The grid's selection is painted on the fixed cells; the view itself
  // selects nothing (its clicks go to the grid).
  FFrozen->setSelectionMode(QAbstractItemView::NoSelection);
  // Column moves are handled by ColumnMoved, which listens to FHeader alone, so the frozen header
  // must not offer them.
  FFrozenHeader->setSectionsMovable(false);
  FFrozen->viewport()->installEventFilter(this);
  // Keeps the grid's viewport below the frozen view; stacked the other way, the scrolled columns
  // would cover the fixed ones.
  viewport()->stackUnder(FFrozen);
  // The frozen model is reset before its window is worked out again, because its row count was
  // taken from the source as it was before the reset.
  connect(&FModel, &QAbstractItemModel::modelReset, this, [this] {
    FFrozenModel.SourceReset();
    UpdateFrozenRows();
  });
  // This needs the selection model that setModel created above. Calling setModel again would
  // create a new one without this connection, and the fixed cells would no longer follow the
  // selection.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, FFrozen->viewport(), qOverload<>(&QWidget::update));
  // The frozen rows follow the scroll bar first; after that ScrolledVertically may move the
  // selected cell into view.
  connect(verticalScrollBar(), &QAbstractSlider::valueChanged, this, [this] {
    UpdateFrozenRows();
    ScrolledVertically();
  });
  FFrozen->hide();
  ApplySizes();
}

TTableGrid::~TTableGrid() {
  // The manager may belong to someone else and live longer than the grid, so it must not keep a
  // pointer to this event record.
  if (FTableManager != nullptr) FTableManager->RemoveEvents(&FTableEvents);
  FModel.SetManager(nullptr);
  // The children outlive this part of the object: they must not call back.
  FHeader->DetachGrid();
  FFrozenHeader->DetachGrid();
  FFrozen->viewport()->removeEventFilter(this);
  // The slots and lambdas behind these signals use members that are destroyed before the base
  // class and its children, so the signals are cut while the members still exist.
  disconnect(verticalScrollBar(), nullptr, this, nullptr);
  disconnect(FHeader, nullptr, this, nullptr);
  disconnect(&FModel, nullptr, this, nullptr);
  // The frozen view uses FFrozenModel and FDelegate, which are destroyed as members after this
  // body, so it has to go first. The null pointer then tells updateGeometries to leave it out.
  delete FFrozen;
  FFrozen = nullptr;
  // A view does not own its delegate; this keeps the base class from holding a pointer to
  // FDelegate after that member is gone.
  setItemDelegate(nullptr);
}

// Creates a manager on first use if none has been set, so the result is not null. The grid owns
// only this one; a manager passed to SetTableManager by a caller stays the caller's.
TTableManager* TTableGrid::TableManager() {
  if (FTableManager == nullptr) {
    auto owned = std::make_unique<TTableManager>();
    SetTableManager(owned.get());
    FOwnedManager = std::move(owned);
  }
  return FTableManager;
}

void TTableGrid::SetTableManager(TTableManager* manager) {
  // The event record is taken out of the old manager while that still exists, since the next line
  // may delete it. Passing the owned manager again keeps it.
  if (FTableManager != nullptr) FTableManager->RemoveEvents(&FTableEvents);
  if (FOwnedManager && FOwnedManager.get() != manager) FOwnedManager.reset();
  FTableManager = manager;
  FModel.SetManager(manager);
  // The remembered column belongs to the old manager, and SearchNext would otherwise go on using
  // it with the new manager's rows.
  FLastSearchColumn = nullptr;
  if (manager != nullptr) {
    // Code 1 enables the grid and code 2, further down, disables it; both take effect only when
    // the event loop runs again. A grid without a parent gets neither.
    if (parentWidget() != nullptr) PostGridCommand(1);
    manager->AddEvents(&FTableEvents);
    Initialize(false);
  } else {
    if (parentWidget() != nullptr) PostGridCommand(2);
    FFixedColumns = 0;
    FModel.Reset(0, 0);
    UpdateFrozenView();
  }
}

void TTableGrid::Initialize(bool grabFocus) {
  if (FTableManager == nullptr) return;
  // The steps build on each other: the row map comes before the row count to which the model is
  // reset, the fixed columns move to the front before widths are measured by position, and the
  // sizes are applied before the frozen view is laid out.
  FTableManager->Initialize();
  FTableManager->CreateRowMap();
  FModel.Reset(FTableManager->GetRowCount(), FTableManager->ColumnList().Count());
  FFixedColumns = FTableManager->MoveFixedColumnsFirst();
  for (int c = 0; c < FModel.columnCount(); ++c) AutoSizeColumn(c);
  ApplySizes();
  UpdateFrozenView();
  // Posted rather than called, so that the first cell is selected and focused after the caller has
  // finished its own work.
  if (grabFocus) PostGridCommand(3);
  emit RowsShownChanged();
}

// The height is meant for a zoom of 100 %, and ApplySizes turns it into pixels: 24 at a factor of
// 1.5 gives rows of 36. The constructor starts from 24 pixels per 96 dots per inch of the screen.
void TTableGrid::SetRowHeight(int value) {
  FRowHeight = value;
  ApplySizes();
}

void TTableGrid::SetViewFactor(double value) {
  FViewFactor = value;
  ApplySizes();
}

TCellPaintGrid TTableGrid::PaintGrid() const {
  TCellPaintGrid grid;
  grid.Manager = FTableManager;
  grid.ColumnCount = FModel.columnCount();
  // One row more than the model has, for the header as grid row 0.
  grid.RowCount = FModel.rowCount() + 1;
  grid.ViewFactor = FViewFactor;
  grid.Color = plot::clWindow;
  return grid;
}

void TTableGrid::PaintGridCell(QPainter& painter, const QRect& rect, int col, int gridRow, unsigned state) {
  plot::gui::TQPainterCanvas canvas(painter);
  // QRect's right() and bottom() name the last pixel inside, while the canvas rectangle ends one
  // past it: a cell 100 wide at 0 has right() 99 and is passed as 0 to 100.
  PaintCell(canvas, PaintGrid(), col, gridRow, {rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}, state,
            true, false, 1.0);
}

void TTableGrid::AutoSizeColumn(int col) {
  if (FTableManager == nullptr) return;
  TColumn* column = FTableManager->GetMappedColumn(col);
  // Width 0 marks a hidden column, which sizing must not bring back.
  if (column == nullptr || column->Width() == 0) return;
  // A grid that has no parent and is not shown is not measured; its column takes a plain width of
  // 100.
  if (parentWidget() == nullptr && !isVisible()) {
    column->SetWidth(100);
    return;
  }
  // Only the header and the rows on screen are measured, so that long
  // tables initialise fast.
  QImage image(1, 1, QImage::Format_RGB32);
  // Gives the image the screen's resolution, so that text in point sizes is measured as it will
  // appear: 96 dots per inch are 96 / 0.0254 = 3780 dots per metre.
  const int dpm = RoundToInt(ScreenDpi(this) / 0.0254);
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  QPainter painter(&image);
  plot::gui::TQPainterCanvas canvas(painter);
  const TCellPaintGrid grid = PaintGrid();
  const plot::TCanvasRect cell{0, 0, 100, RoundToInt(FRowHeight * FViewFactor)};
  // The header's width is the starting value, so that a column of short cells still shows its
  // caption.
  int widest = PaintCell(canvas, grid, col, 0, cell, csNone, false, false, 1.0);
  const int rowPixels = std::max(1, RoundToInt(FRowHeight * FViewFactor));
  // rowAt answers -1 where no row lies at the top, as in an empty table; the loop then starts at 0
  // and ends at once.
  const int top = std::max(0, rowAt(0));
  const int visible = viewport()->height() / rowPixels + 1;
  for (int r = top; r <= top + visible && r < FModel.rowCount(); ++r)
    widest = std::max(widest, PaintCell(canvas, grid, col, r + 1, cell, csNone, false, false, 1.0));
  // The text was measured at the current zoom, so it is divided back to 100 % before the extra 36
  // is added: 90 pixels at a factor of 1.5 become 60 + 36 = 96.
  column->SetWidth(RoundToInt(widest / FViewFactor) + 36);
}

void TTableGrid::ApplySizes() {
  // Setting the row height walks every row of the header: only on a change.
  const int rowPixels = std::max(1, RoundToInt(FRowHeight * FViewFactor));
  if (verticalHeader()->defaultSectionSize() != rowPixels) verticalHeader()->setDefaultSectionSize(rowPixels);
  if (FFrozen->verticalHeader()->defaultSectionSize() != rowPixels)
    FFrozen->verticalHeader()->setDefaultSectionSize(rowPixels);
  UpdateFrozenRows();
  if (FTableManager != nullptr) {
    for (int c = 0; c < FModel.columnCount(); ++c) {
      const TColumn* column = FTableManager->GetMappedColumn(c);
      const int width = column != nullptr ? RoundToInt(column->Width() * FViewFactor) : 0;
      const bool hidden = column == nullptr || column->Width() == 0;
      // The hidden state is set in both directions, so a column whose stored width is no longer 0
      // comes back here. A hidden one is given no width, which keeps its stored 0 untouched.
      setColumnHidden(c, hidden);
      if (!hidden) setColumnWidth(c, width);
      if (!hidden) FFrozen->setColumnWidth(c, width);
    }
  }
  // The header's height follows the row height and the zoom, so it is fixed anew here, and
  // updateGeometries then fits the rest of the view to it.
  FHeader->setFixedHeight(FHeader->sizeHint().height());
  FFrozenHeader->setFixedHeight(FFrozenHeader->sizeHint().height());
  updateGeometries();
  UpdateFrozenView();
}

void TTableGrid::UpdateFrozenView() {
  for (int c = 0; c < FModel.columnCount(); ++c) {
    const TColumn* column = FTableManager != nullptr ? FTableManager->GetMappedColumn(c) : nullptr;
    // The frozen view has the same columns as the grid and hides those from FFixedColumns on, so a
    // column number means the same in both views.
    FFrozen->setColumnHidden(c, c >= FFixedColumns || column == nullptr || column->Width() == 0);
  }
  FFrozen->setVisible(FFixedColumns > 0);
  UpdateFrozenGeometry();
}

// The width is the sum of the fixed columns that are shown: 80 and 120 pixels give a view 200
// wide, and a hidden column adds nothing. The view starts inside the frame and is higher than the
// viewport by the header, since it brings a header of its own.
void TTableGrid::UpdateFrozenGeometry() {
  int width = 0;
  for (int c = 0; c < FFixedColumns && c < FModel.columnCount(); ++c)
    if (!isColumnHidden(c)) width += columnWidth(c);
  FFrozen->setGeometry(frameWidth(), frameWidth(), width, viewport()->height() + FHeader->height());
}

void TTableGrid::UpdateFrozenRows() {
  const int rowPixels = std::max(1, verticalHeader()->defaultSectionSize());
  const int top = std::max(0, rowAt(0));
  // Two rows more than fit whole, because a part of a row can show at the top and another at the
  // bottom: 300 pixels with rows of 24 hold 12 whole rows, and the window takes 14.
  FFrozenModel.SetWindow(top, viewport()->height() / rowPixels + 2);
  // Scrolled to the end, the top row is cut at the viewport's top: the
  // frozen view is moved by the same pixels.
  const int shift = FModel.rowCount() > 0 ? std::max(0, -rowViewportPosition(top)) : 0;
  // The frozen model holds barely more rows than fit, so the bar's range may be smaller than the
  // shift. It is widened first, as setValue would otherwise stop at the old maximum and the two
  // views would be out of line.
  QScrollBar* bar = FFrozen->verticalScrollBar();
  if (bar->maximum() < shift) bar->setMaximum(shift);
  bar->setValue(shift);
}

void TTableGrid::updateGeometries() {
  QTableView::updateGeometries();
  if (FFrozen != nullptr) {
    UpdateFrozenRows();
    UpdateFrozenGeometry();
  }
}

void TTableGrid::resizeEvent(QResizeEvent* event) {
  QTableView::resizeEvent(event);
  UpdateFrozenRows();
  UpdateFrozenGeometry();
}

void TTableGrid::scrollTo(const QModelIndex& index, ScrollHint hint) {
  if (!index.isValid()) return;
  if (index.column() < FFixedColumns) {
    // A fixed cell is always in view horizontally: scroll rows only.
    const int horizontal = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    horizontalScrollBar()->setValue(horizontal);
    return;
  }
  QTableView::scrollTo(index, hint);
  const int frozenWidth = FFrozen->isVisible() ? FFrozen->width() : 0;
  const QRect rect = visualRect(index);
  // The base class knows nothing of the frozen view and takes a cell behind it for visible. With a
  // frozen width of 200 and the cell at 50, the bar goes back by 150 and the cell lands beside the
  // fixed columns.
  if (rect.left() < frozenWidth)
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (frozenWidth - rect.left()));
}

void TTableGrid::TableChanged() {
  FModel.Refresh();
  viewport()->update();
  FHeader->viewport()->update();
  FFrozen->viewport()->update();
  FFrozenHeader->viewport()->update();
}

// ---- selection ----

QRect TTableGrid::SelectionRect() const {
  // Answers the smallest rectangle, in columns and model rows, that holds all selected ranges.
  // With nothing selected the current cell counts as the selection; without a current cell either,
  // the result is a null rectangle, for which isEmpty() is true.
  const QItemSelection selection = selectionModel()->selection();
  if (selection.isEmpty()) {
    const QModelIndex current = currentIndex();
    return current.isValid() ? QRect(current.column(), current.row(), 1, 1) : QRect();
  }
  int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
  for (const QItemSelectionRange& range : selection) {
    left = std::min(left, range.left());
    top = std::min(top, range.top());
    right = std::max(right, range.right());
    bottom = std::max(bottom, range.bottom());
  }
  return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Ends outside the table are clamped, not refused. The current cell stays where it is, and callers
// that want it elsewhere move it themselves. The early return for an empty table is needed because
// clamp must not get an upper bound below its lower one.
void TTableGrid::SelectRange(int left, int top, int right, int bottom) {
  if (FModel.rowCount() == 0 || FModel.columnCount() == 0) return;
  left = std::clamp(left, 0, FModel.columnCount() - 1);
  right = std::clamp(right, 0, FModel.columnCount() - 1);
  top = std::clamp(top, 0, FModel.rowCount() - 1);
  bottom = std::clamp(bottom, 0, FModel.rowCount() - 1);
  selectionModel()->select(QItemSelection(FModel.index(top, left), FModel.index(bottom, right)),
                           QItemSelectionModel::ClearAndSelect);
}

void TTableGrid::SelectAll() {
  // The selection leaves the fixed columns out, so a table that has no others selects nothing.
  if (FModel.rowCount() == 0 || FModel.columnCount() <= FFixedColumns) return;
  const QModelIndex first = FModel.index(0, FFixedColumns);
  selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  SelectRange(FFixedColumns, 0, FModel.columnCount() - 1, FModel.rowCount() - 1);
}

void TTableGrid::FocusCell(int col, int row) {
  const QModelIndex index = FModel.index(row, col);
  if (!index.isValid()) return;
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  scrollTo(index);
}

void TTableGrid::FocusCellKeepSelection(int col, int row) {
  // Scrolling can run ScrolledVertically, which replaces a selection of one cell. The selection is
  // therefore saved first and set again as the last step.
  const QItemSelection kept = selectionModel()->selection();
  const QModelIndex index = FModel.index(row, col);
  if (!index.isValid()) return;
  selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
  scrollTo(index);
  selectionModel()->select(kept, QItemSelectionModel::ClearAndSelect);
}

// ---- mouse ----

void TTableGrid::HeaderClicked(QHeaderView& header, int section, const QPoint& position,
                               Qt::KeyboardModifiers modifiers) {
  if (FTableManager == nullptr) return;
  TColumn* column = FTableManager->GetMappedColumn(section);
  if (column == nullptr) return;
  const int left = header.sectionViewportPosition(section);
  const plot::TCanvasRect cell{left, 0, left + header.sectionSize(section), header.height()};
  const plot::TCanvasRect arrow = SortArrowRect(cell, FViewFactor);
  // The arrow is tested before fixed columns are turned away below, so these can be sorted too.
  // The right and bottom edges lie outside the arrow. AddSortColumn only registers the key; Resort
  // puts the rows in order.
  if (position.x() >= arrow.Left && position.x() < arrow.Right && position.y() >= arrow.Top &&
      position.y() < arrow.Bottom) {
    FTableManager->AddSortColumn(column);
    FTableManager->Resort();
    return;
  }
  if (section < FFixedColumns || FModel.rowCount() == 0) return;
  int from = section;
  int to = section;
  // Shift extends the selection to the clicked column. With columns 3 to 5 selected, a click on 2
  // gives 2 to 5 and a click on 8 gives 3 to 8; a click on 4, inside, cuts it to 3 to 4.
  if ((modifiers & Qt::ShiftModifier) != 0 && selectionModel()->hasSelection()) {
    const QRect selection = SelectionRect();
    if (section < selection.left()) {
      from = section;
      to = selection.right();
    } else {
      from = selection.left();
      to = section;
    }
  }
  // NoUpdate moves the current cell without touching the selection, which had to be read above
  // before SelectRange replaces it.
  selectionModel()->setCurrentIndex(FModel.index(0, section), QItemSelectionModel::NoUpdate);
  SelectRange(from, 0, to, FModel.rowCount() - 1);
}

void TTableGrid::HeaderDoubleClicked(int section) {
  // AutoSizeColumn only stores the new width in the column; ApplySizes brings it to both views.
  AutoSizeColumn(section);
  ApplySizes();
}

void TTableGrid::HeaderRightClicked(int section, const QPoint& globalPosition) {
  // The section is -1 for a click beside the last column. Row 0 in the next call asks for the
  // header's menu.
  if (section < 0) return;
  std::unique_ptr<QMenu> menu = BuildPopupMenu(section, 0);
  menu->exec(globalPosition);
}

void TTableGrid::FixedCellClicked(int row, Qt::KeyboardModifiers modifiers) {
  const int last = FModel.columnCount() - 1;
  // A click on a fixed cell selects the cells beside it, so a table of fixed columns only has
  // nothing to select.
  if (last < FFixedColumns) return;
  // Shift stretches the selection to the clicked row and does not shrink it: rows 4 to 6 become 4
  // to 9 for a click on 9 and 2 to 6 for one on 2, while a click on 5 leaves them.
  if ((modifiers & Qt::ShiftModifier) != 0 && selectionModel()->hasSelection()) {
    QRect selection = SelectionRect();
    if (row < selection.top()) selection.setTop(row);
    if (row > selection.bottom()) selection.setBottom(row);
    SelectRange(FFixedColumns, selection.top(), last, selection.bottom());
    return;
  }
  selectionModel()->setCurrentIndex(FModel.index(row, FFixedColumns), QItemSelectionModel::NoUpdate);
  SelectRange(FFixedColumns, row, last, row);
}

void TTableGrid::mousePressEvent(QMouseEvent* event) {
  // The base class does not see a right click, so the selection stays as it is and a change chosen
  // in the menu can reach all the selected columns.
  if (event->button() == Qt::RightButton) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
      std::unique_ptr<QMenu> menu = BuildPopupMenu(index.column(), index.row() + 1);
      menu->exec(event->globalPosition().toPoint());
    }
    return;
  }
  QTableView::mousePressEvent(event);
}

bool TTableGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FFrozen->viewport()) {
    // The wheel is handed to the grid, and the frozen rows follow through the grid's scroll bar.
    if (event->type() == QEvent::Wheel) {
      wheelEvent(static_cast<QWheelEvent*>(event));
      return true;
    }
    // The grid model's row under the mouse, -1 when none.
    const auto rowAt = [this](const QMouseEvent& mouse) {
      const QModelIndex index = FFrozen->indexAt(mouse.position().toPoint());
      return index.isValid() ? FFrozenModel.SourceIndex(index) : QModelIndex();
    };
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex index = rowAt(*mouse);
      if (mouse->button() == Qt::RightButton) {
        if (index.isValid()) BuildPopupMenu(index.column(), index.row() + 1)->exec(mouse->globalPosition().toPoint());
        return true;
      }
      // The pressed row is remembered for the release; -1 stands for a press where there is no row
      // and matches no valid index.
      FFrozen->setProperty("vrkPressRow", index.isValid() ? index.row() : -1);
      return true;  // the row is selected on release
    }
    if (event->type() == QEvent::MouseButtonRelease) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex index = rowAt(*mouse);
      // The row is selected only if the button goes up over the row it went down on, so dragging
      // to another row does nothing.
      if (mouse->button() == Qt::LeftButton && index.isValid() &&
          FFrozen->property("vrkPressRow").toInt() == index.row())
        FixedCellClicked(index.row(), mouse->modifiers());
      return true;
    }
    // Swallowed, so that the frozen view's own mouse handling does not start.
    if (event->type() == QEvent::MouseButtonDblClick || event->type() == QEvent::MouseMove) return true;
  }
  return QTableView::eventFilter(watched, event);
}

void TTableGrid::wheelEvent(QWheelEvent* event) {
  // The wheel moves the selection, and scrolling follows from that. Qt counts 120 units as one
  // notch, and finer devices send less at a time, so the rest is carried over: 200 units make one
  // notch and leave 80, and 40 more make the next. The sign is kept, negative meaning down.
  FWheelRemainder += event->angleDelta().y();
  const int notches = FWheelRemainder / 120;
  FWheelRemainder -= notches * 120;
  event->accept();
  const int rows = FModel.rowCount();
  if (rows == 0) return;
  for (int n = 0; n < std::abs(notches); ++n) {
    const bool down = notches < 0;
    const QRect selection = SelectionRect();
    // A single cell, or no selection at all, is moved as the current cell and stops at the first
    // and last row. Without a current cell the count starts from row 0 of the first column that is
    // not fixed.
    if (selection.isEmpty() || (selection.width() == 1 && selection.height() == 1)) {
      const QModelIndex current = currentIndex();
      const int col = current.isValid() ? current.column() : FFixedColumns;
      const int row = current.isValid() ? current.row() : 0;
      const int next = down ? std::min(row + 1, rows - 1) : std::max(row - 1, 0);
      FocusCell(col, next);
    } else if (down && selection.bottom() < rows - 1) {
      // A larger selection moves as a block until it touches the table's end: rows 3 to 5 become 4
      // to 6, and row 6 is brought into view. The local rectangle still holds the old rows, so + 1
      // is right in both calls.
      SelectRange(selection.left(), selection.top() + 1, selection.right(), selection.bottom() + 1);
      FocusCellKeepSelection(selection.left(), selection.bottom() + 1);
    } else if (!down && selection.top() > 0) {
      SelectRange(selection.left(), selection.top() - 1, selection.right(), selection.bottom() - 1);
      FocusCellKeepSelection(selection.left(), selection.top() - 1);
    }
  }
}

void TTableGrid::ScrolledVertically() {
  if (FAdjustingScroll || FModel.rowCount() == 0) return;
  const QRect selection = SelectionRect();
  // Only a selection of one cell follows the scroll bar; a larger one may leave the view.
  if (selection.isEmpty() || selection.width() != 1 || selection.height() != 1) return;
  const int top = rowAt(0);
  const int rowPixels = std::max(1, verticalHeader()->defaultSectionSize());
  // The last row that is shown whole: with row 10 at the top, 245 pixels and rows of 24, ten rows
  // fit and the answer is 19. A selected row 25 then moves to 19, and a selected row 5 moves to
  // 10.
  const int lastFull = std::min(FModel.rowCount() - 1, top + viewport()->height() / rowPixels - 1);
  int row = selection.top();
  if (row < top)
    row = top;
  else if (row > lastFull && lastFull >= top)
    row = lastFull;
  else
    return;
  // Making a cell current can scroll the grid and so bring control back here; the flag ends that
  // at the first line.
  FAdjustingScroll = true;
  selectionModel()->setCurrentIndex(FModel.index(row, selection.left()), QItemSelectionModel::ClearAndSelect);
  FAdjustingScroll = false;
}

void TTableGrid::ColumnMoved(int, int oldVisual, int newVisual) {
  if (FMovingColumn || FTableManager == nullptr) return;
  // The header keeps its order; the manager's column map moves instead.
  FMovingColumn = true;
  {
    // The move back would otherwise be reported as another drag. Afterwards logical and visual
    // positions are equal again, which the calls to GetMappedColumn with a section number depend
    // on.
    const QSignalBlocker blocker(FHeader);
    FHeader->moveSection(newVisual, oldVisual);
  }
  FTableManager->MoveColumn(oldVisual, newVisual);
  FMovingColumn = false;
  // Widths belong to the columns, not to the sections, so the sections take theirs again after the
  // move.
  ApplySizes();
}

// ---- keys ----

void TTableGrid::keyPressEvent(QKeyEvent* event) {
  // The base class acts first; its own selection for Ctrl+A is then replaced by SelectAll, which
  // leaves the fixed columns out.
  if (event->key() != Qt::Key_Control) QTableView::keyPressEvent(event);
  if (FTableManager == nullptr) return;
  // Without the keypad flag the modifiers can be compared for equality, whichever part of the
  // keyboard the key is on.
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  // Ctrl+Alt+F11 switches the console on a Linux desktop and never reaches
  // us there: Ctrl+Shift+F11 does the same.
  if (event->key() == Qt::Key_F11 && (modifiers == (Qt::ControlModifier | Qt::AltModifier) ||
                                      modifiers == (Qt::ControlModifier | Qt::ShiftModifier))) {
    event->accept();
    SaveTableDump();
    return;
  }
  if (event->key() == Qt::Key_F3) {
    event->accept();
    SearchNext();
    return;
  }
  if (modifiers != Qt::ControlModifier) return;
  // Letters are taken in either case, also when no column is shown.
  if (event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z) event->accept();
  const QModelIndex current = currentIndex();
  TColumn* column = current.isValid() ? FTableManager->GetMappedColumn(current.column()) : nullptr;
  if (column == nullptr) return;
  const TRowMap* map = FTableManager->GetRowMapLink();
  switch (event->key()) {
    case Qt::Key_A: SelectAll(); break;
    case Qt::Key_F: GoToDataRow(ShowSearchDialog(column)); break;
    case Qt::Key_G:
      if (FTableManager->DefaultSearchColumn() != nullptr)
        GoToDataRow(ShowSearchDialog(FTableManager->DefaultSearchColumn()));
      break;
    case Qt::Key_M: GoToDataRow(column->GetIndexOfMaximum(map)); break;
    case Qt::Key_N: GoToDataRow(column->GetIndexOfMinimum(map)); break;
    default: break;
  }
}

void TTableGrid::GoToDataRow(int dataRow) {
  if (dataRow < 0) return;
  // The searches answer with a data row, and this finds the place where the current sorting and
  // filtering show it. A negative place ends the jump, and the current column is kept otherwise.
  const int row = FTableManager->GetRowIndex(dataRow);
  const QModelIndex current = currentIndex();
  if (row < 0 || !current.isValid() || row == current.row()) return;
  FocusCell(current.column(), row);
}

void TTableGrid::SaveTableDump() {
  if (FTableManager == nullptr) return;
  const std::string& project = FTableManager->ProjectFileName();
  if (project.empty()) {
    runtime::ShowWarningMessage(runtime::TranslateUiText("The table cannot be saved: it belongs to no project file."));
    return;
  }
  // The proposal lies beside the project file: a project data/run1.prj gives data/run1.$ss.
  const std::string proposal = std::filesystem::path(project).replace_extension(".$ss").string();
  std::string path;
  // An installed chooser takes the place of the dialog. In both cases an empty path means that
  // nothing is to be written.
  if (FDumpFileChooser) {
    path = FDumpFileChooser(proposal);
  } else {
    QFileDialog dialog(this, QString::fromStdString(runtime::TranslateUiText("Save whole table")), QString(),
                       QString::fromStdString(runtime::TranslateUiText("Table files (*.$ss);;Text files (*.txt)")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Qt's own dialog, which asks before it replaces a file, on every
    // desktop alike.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectFile(QString::fromStdString(proposal));
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
      path = dialog.selectedFiles().front().toStdString();
  }
  if (path.empty()) return;
  const std::string text = JoinTableLines(FTableManager->GetAllRowsAsText(), true);
  // The file is replaced only once the whole table is written.
  std::string error;
  if (!runtime::ReplaceFileContents(path, text, error))
    runtime::ShowErrorMessage(runtime::Format(runtime::TranslateUiText("Unable to write \"%s\"."), {path}));
}

// ---- search ----

int TTableGrid::ShowSearchDialog(TColumn* column) {
  // Returns a data row, not a grid row, or -1 when there is nothing to go to. Callers turn it into
  // a grid row with GetRowIndex.
  if (column == nullptr || FTableManager == nullptr) return -1;
  TTableSearchForm form(this);
  form.SetCaptionText(column->SearchData().Caption);
  form.SetLabeltText(column->SearchData().SearchText);
  form.SetSearchString(column->SearchData().SearchString);
  const int result = form.exec();
  const TRowMap* map = FTableManager->GetRowMapLink();
  switch (result) {
    case kSearchResultFind: {
      const std::string text = form.SearchString();
      if (text.empty()) return -1;
      // Remembered before the search runs, so F3 continues in this column even if the text is not
      // found now.
      FLastSearchColumn = column;
      // A text that is nowhere answers -1; numbers always find the nearest.
      const int position = column->SearchFor(-1, text, map);
      if (position < 0) return -1;
      // Only a text that was found is stored, so a failed search leaves the earlier one for
      // SearchNext. SearchFor answers a position among the shown rows, which the next line turns
      // into a data row.
      column->SearchData().SearchString = text;
      return FTableManager->GetMappedRowIndex(position);
    }
    case kSearchResultMinimum: return column->GetIndexOfMinimum(map);
    case kSearchResultMaximum: return column->GetIndexOfMaximum(map);
    default: return -1;
  }
}

void TTableGrid::SearchNext() {
  if (FLastSearchColumn == nullptr || FTableManager == nullptr) return;
  const QModelIndex current = currentIndex();
  int dataRow;
  // Without a stored text there is nothing to repeat, so the dialog is opened for the same column.
  if (FLastSearchColumn->SearchData().SearchString.empty()) {
    dataRow = ShowSearchDialog(FLastSearchColumn);
  } else {
    // The search continues from the current row; -1 stands for no current row, as in the first
    // search from the dialog.
    const int start = current.isValid() ? current.row() : -1;
    const int position = FLastSearchColumn->SearchFor(start, FLastSearchColumn->SearchData().SearchString,
                                                      FTableManager->GetRowMapLink());
    dataRow =
        position >= 0 && position < FTableManager->GetRowCount() ? FTableManager->GetMappedRowIndex(position) : -1;
  }
  if (dataRow < 0) return;
  const int row = FTableManager->GetRowIndex(dataRow);
  if (row < 0 || (current.isValid() && row == current.row())) return;
  int col = 0;
  for (int c = 0; c < FModel.columnCount(); ++c)
    if (FTableManager->GetMappedColumn(c) == FLastSearchColumn) col = c;
  // The selection is kept off the fixed columns: for a hit in one of them the rest of its row is
  // selected instead.
  if (col < FFixedColumns) {
    SelectRange(FFixedColumns, row, FModel.columnCount() - 1, row);
    FocusCellKeepSelection(FFixedColumns, row);
  } else {
    FocusCell(col, row);
  }
}

void TTableGrid::FindValueInColumn(int gridColumn) {
  if (FTableManager == nullptr) return;
  // A negative column means the leftmost selected one. With no selection and no current cell the
  // null rectangle's left() is 0, so the first column is searched.
  const int col = gridColumn >= 0 ? gridColumn : SelectionRect().left();
  TColumn* column = FTableManager->GetMappedColumn(col);
  if (column == nullptr) return;
  const int dataRow = ShowSearchDialog(column);
  if (dataRow < 0) return;
  const int row = FTableManager->GetRowIndex(dataRow);
  if (row < 0 || row == currentIndex().row()) return;
  if (col >= FFixedColumns) {
    FocusCell(col, row);
  } else {
    SelectRange(FFixedColumns, row, FModel.columnCount() - 1, row);
    FocusCellKeepSelection(FFixedColumns, row);
  }
}

// ---- popup menu ----

std::unique_ptr<QMenu> TTableGrid::BuildPopupMenu(int col, int row) {
  // Builds the menu for one cell, or for the header when row is 0. An unknown column gives an
  // empty menu, without a call to FOnPopupMenu. The actions keep the column's position, not its
  // pointer, and look the column up again when they are chosen.
  auto menu = std::make_unique<QMenu>(this);
  TColumn* column = FTableManager != nullptr ? FTableManager->GetMappedColumn(col) : nullptr;
  if (column == nullptr) return menu;
  TColumnFormatter& formatter = *column->ColumnFormatter();

  QMenu* align = menu->addMenu(UiText("Align"));
  // Header and cells have separate alignments; the action below makes the same choice by row, so
  // the checked entry is the one it changes.
  const TJustify justify = row > 0 ? formatter.GetJustify() : formatter.GetHeaderJustify();
  const std::pair<const char*, TJustify> placements[] = {{"Left", jfLeft}, {"Center", jfCenter}, {"Right", jfRight}};
  for (const auto& [caption, placement] : placements) {
    QAction* action = align->addAction(UiText(caption));
    action->setCheckable(true);
    action->setChecked(justify == placement);
    const TJustify value = placement;
    connect(action, &QAction::triggered, this, [this, col, row, value] {
      ApplyFormatterChange(col, [row, value](TColumnFormatter& f) {
        if (row > 0)
          f.SetJustify(value);
        else
          f.SetHeaderJustify(value);
      });
    });
  }
  menu->addSeparator();

  if (ColumnHoldsRealNumbers(*column) || dynamic_cast<TDoubleContainerColumn*>(column) != nullptr) {
    QAction* decimal = menu->addAction(UiText("Decimal"));
    decimal->setCheckable(true);
    decimal->setChecked(formatter.GetDoubleFormat() == dfDecimal);
    connect(decimal, &QAction::triggered, this,
            [this, col] { ApplyFormatterChange(col, [](TColumnFormatter& f) { f.SetDoubleFormat(dfDecimal); }); });
    QAction* scientific = menu->addAction(UiText("Scientific"));
    scientific->setCheckable(true);
    scientific->setChecked(formatter.GetDoubleFormat() == dfScientific);
    connect(scientific, &QAction::triggered, this,
            [this, col] { ApplyFormatterChange(col, [](TColumnFormatter& f) { f.SetDoubleFormat(dfScientific); }); });
    QMenu* digits = menu->addMenu(UiText("Decimal digits"));
    for (int d = 1; d <= 8; ++d) {
      QAction* action = digits->addAction(QString::number(d));
      action->setCheckable(true);
      action->setChecked(formatter.GetDoubleDigits() == d);
      connect(action, &QAction::triggered, this,
              [this, col, d] { ApplyFormatterChange(col, [d](TColumnFormatter& f) { f.SetDoubleDigits(d); }); });
    }
    menu->addSeparator();
    if (formatter.GetDoubleFormat() == dfDecimal) {
      QMenu* factors = menu->addMenu(UiText("View factor"));
      const int f = formatter.GetDoubleExpFactor();
      // Offers the current exponent and two steps of three on either side: from 0 the entries are
      // -6, -3, (none), 3 and 6, from 3 they are -3, (none), 3, 6 and 9. The middle one, i == 0,
      // is the current value and is checked.
      for (int i = -2; i <= 2; ++i) {
        const int factor = f + 3 * i;
        QAction* action = factors->addAction(
            factor == 0 ? QString("(none)") : QString::fromStdString(runtime::FormatDot("10E%d", {factor})));
        action->setCheckable(true);
        action->setChecked(i == 0);
        connect(action, &QAction::triggered, this, [this, col, factor] {
          ApplyFormatterChange(col, [factor](TColumnFormatter& fm) { fm.SetDoubleExpFactor(factor); });
        });
      }
    } else {
      menu->addAction(UiText("View factor"))->setEnabled(false);
    }
    menu->addSeparator();
  }

  QAction* find = menu->addAction(QString::fromStdString(column->SearchData().Caption));
  find->setShortcut(QKeySequence("Ctrl+F"));
  connect(find, &QAction::triggered, this, [this, col] { FindValueInColumn(col); });
  TColumn* defaultColumn = FTableManager->DefaultSearchColumn();
  // The default search column has an entry of its own only when another column was clicked, since
  // the entry above would be the same.
  if (defaultColumn != nullptr && defaultColumn != column) {
    const int defaultGridColumn = FTableManager->DisplayColumnOf(defaultColumn);
    QAction* findDefault = menu->addAction(QString::fromStdString(defaultColumn->SearchData().Caption));
    findDefault->setShortcut(QKeySequence("Ctrl+G"));
    connect(findDefault, &QAction::triggered, this,
            [this, defaultGridColumn] { FindValueInColumn(defaultGridColumn); });
  }
  if (CanFilter()) {
    menu->addSeparator();
    QAction* filter = menu->addAction(FFilterIcon, UiText("Filter"));
    connect(filter, &QAction::triggered, this, [this, col] { ShowFilterDialog(col); });
  }
  menu->addSeparator();
  connect(menu->addAction(UiText("Print...")), &QAction::triggered, this, [this] { PrintTable(); });
  // The whole-table dump, named here with the key a desktop lets through.
  QAction* dump = menu->addAction(UiText("Save whole table"));
  dump->setObjectName("mnuSaveWholeTable");
  dump->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11));
  // SaveTableDump derives its proposal from the project's file name, so the entry is off while
  // there is none.
  dump->setEnabled(!FTableManager->ProjectFileName().empty());
  connect(dump, &QAction::triggered, this, [this] { SaveTableDump(); });
  // Called last, so that the callback gets the finished menu and can add to it or change it.
  if (FOnPopupMenu) FOnPopupMenu(this, menu.get(), col, row);
  return menu;
}

void TTableGrid::ApplyFormatterChange(int gridColumn, const std::function<void(TColumnFormatter&)>& change) {
  TColumn* clicked = FTableManager->GetMappedColumn(gridColumn);
  if (clicked == nullptr) return;
  // The clicked column is changed in any case. The other selected columns follow only if the click
  // lay inside the selection: with columns 2 to 4 selected, a click on 3 changes all three, a
  // click on 6 changes only 6.
  change(*clicked->ColumnFormatter());
  const QRect selection = SelectionRect();
  if (!selection.isEmpty() && gridColumn >= selection.left() && gridColumn <= selection.right())
    for (int c = selection.left(); c <= selection.right(); ++c) {
      TColumn* column = FTableManager->GetMappedColumn(c);
      if (column == nullptr || column == clicked) continue;
      // A column with some other kind of formatter is passed over, unless it was the one clicked.
      if (auto* formatter = dynamic_cast<TDefaultColumnFormatter*>(column->ColumnFormatter())) change(*formatter);
    }
  // One notice after all the changes, which comes back as a single repaint through
  // OnFormattingChanged.
  FTableManager->NotifyFormattingChanged();
}

// ---- filters ----

void TTableGrid::ProgressStart(const std::string& text) {
  // The progress callback is optional. A run is one start, any number of steps and one end, and
  // the percentage counts only in the steps.
  if (FOnProgress) FOnProgress(this, TProgressStage::psStarting, 0, text);
}

void TTableGrid::ProgressStep(int percent) {
  if (FOnProgress) FOnProgress(this, TProgressStage::psRunning, percent, {});
}

void TTableGrid::ProgressEnd() {
  if (FOnProgress) FOnProgress(this, TProgressStage::psEnding, 0, {});
}

void TTableGrid::ShowFilterDialog(int gridColumn) {
  if (FTableManager == nullptr) return;
  // A negative column stands for the current one; the function ends here if that is missing too.
  if (gridColumn < 0) gridColumn = currentIndex().isValid() ? currentIndex().column() : -1;
  if (FTableManager->GetMappedColumn(gridColumn) == nullptr) return;
  ProgressStart(runtime::TranslateUiText("Filling filter..."));
  TFilterList filters;
  int activeIndex = 0;
  const int count = FModel.columnCount();
  const TRowMap* map = FTableManager->GetRowMapLink();
  // The steps run from 10 to 100 over the columns, so three columns report 10, 55 and 100.
  for (int c = 0; c < count; ++c) {
    // A single column is all the work there is: 100.
    ProgressStep(count > 1 ? RoundToInt(10 + 90.0 * c / (count - 1)) : 100);
    TColumn* column = FTableManager->GetMappedColumn(c);
    std::unique_ptr<TColumnFilter> filter;
    // A column's own filter is cloned, so the form works on a copy. Other columns get a number
    // filter unless their search data is text; a text column without its own filter is left out of
    // the form.
    if (const auto* own = dynamic_cast<const TColumnFilter*>(column->Filter()))
      filter = own->Clone();
    else if (column->SearchData().SearchDataType != sdtString)
      filter = std::make_unique<TDoubleColumnFilter>(column);
    if (!filter) continue;
    filter->Initialize(map);
    // The form counts filters, not columns. If column 0 has no filter and columns 1 and 2 have
    // one, a click on column 2 opens index 1. A clicked column without a filter leaves the index
    // at 0.
    if (c == gridColumn) activeIndex = static_cast<int>(filters.size());
    filters.push_back(std::make_unique<TFilter>(std::move(filter), [this](TBaseFilter& f) { ApplyFilter(f); }));
  }
  // Ended before the early return and before the form opens, so that the progress display is
  // closed in both cases.
  ProgressEnd();
  if (filters.empty()) return;
  TFilterForm form(this);
  form.SetFilters(std::move(filters));
  form.SetActiveIndex(activeIndex);
  form.SetOnShowAll([this] { ShowAllRows(); });
  if (form.CanShow()) form.exec();
}

void TTableGrid::ApplyFilter(TBaseFilter& filter) {
  const auto* column = dynamic_cast<const TColumnFilter*>(&filter);
  if (column == nullptr || FTableManager == nullptr) return;
  FTableManager->ApplyFilter(*column);
  RowCountChanged();
}

void TTableGrid::ShowAllRows() {
  if (FTableManager == nullptr) return;
  FTableManager->ShowAllRows();
  RowCountChanged();
}

void TTableGrid::RowCountChanged() {
  // The new count must reach the model first, because ApplySizes works out the frozen rows from
  // it. The signal comes last, when the grid is consistent again.
  FModel.Reset(FTableManager->GetRowCount(), FTableManager->ColumnList().Count());
  ApplySizes();
  TableChanged();
  emit RowsShownChanged();
}

// ---- output ----

std::string TTableGrid::SelectionText(bool onlySelection) {
  if (FTableManager == nullptr) return {};
  std::vector<std::string> lines;
  const QRect selection = SelectionRect();
  // SelectionRect falls back to the current cell, so asking for the selection with nothing
  // selected gives that one cell. The whole table is taken only when there is no current cell
  // either, or when onlySelection is false.
  if (onlySelection && !selection.isEmpty() && FModel.rowCount() > 0)
    lines = FTableManager->GetRowsAsFormattedText(selection.left(), selection.right(), selection.top(),
                                                  selection.bottom(), nullptr);
  else
    lines = FTableManager->GetRowsAsFormattedText(0, FTableManager->ColumnList().Count() - 1, 0,
                                                  FTableManager->GetRowCount() - 1, nullptr);
  return JoinTableLines(lines, false);
}

void TTableGrid::CopyToClipboard(bool onlySelection) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(SelectionText(onlySelection)));
}

bool TTableGrid::ExportToFile(bool onlySelection, const std::string& fileName) {
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  // The first three bytes are the UTF-8 byte order mark, which tells programs that open the file
  // how the text is encoded.
  file << "\xEF\xBB\xBF" << SelectionText(onlySelection);
  if (file) return true;
  runtime::ShowErrorMessage(runtime::Format(runtime::TranslateUiText("Unable to write \"%s\"."), {fileName}));
  return false;
}

bool TTableGrid::OutputToPrinter(QPrinter& printer, const TPrinterPageSetupProcedure& pageSetup) {
  // Without a manager there is nothing to print, and that counts as success; false is kept for a
  // printer that could not be started.
  if (FTableManager == nullptr) return true;
  QPainter painter(&printer);
  if (!painter.isActive()) return false;
  const double dpiScale = printer.resolution() / 96.0;
  const QRect bounds = PrintBounds(printer, painter.viewport());
  // The printout's own size, whatever the zoom on screen: the columns'
  // widths are kept at 100 %.
  TCellPaintGrid grid = PaintGrid();
  grid.ViewFactor = 1;
  std::vector<int> widths(static_cast<std::size_t>(FModel.columnCount()), 0);
  for (int c = 0; c < FModel.columnCount(); ++c)
    if (const TColumn* column = FTableManager->GetMappedColumn(c))
      widths[static_cast<std::size_t>(c)] = column->Width();
  TTablePrintLayout layout;
  double factor = dpiScale;
  int rowPixels = 1;
  bool laidOut = false;
  int row = 0;
  int page = 0;
  while (true) {
    // One page per band, each with the same rows.
    int rowsOnPage = 0;
    // The bands are groups of columns printed on separate pages. With 100 rows, 40 to a page and
    // two bands, rows 0 to 39 take pages 1 and 2, rows 40 to 79 pages 3 and 4, and the rest pages
    // 5 and 6.
    for (std::size_t band = 0;; ++band) {
      if (page > 0) printer.newPage();
      ++page;
      QRect content = bounds;
      if (pageSetup) pageSetup(bounds, painter, page, content);
      // The layout has to wait for the first page setup, which decides how wide the content is,
      // and it then holds for all pages. At 600 dots per inch dpiScale is 6.25; a layout scale of
      // 0.8 gives a factor of 5, and a row height of 24 becomes 120 pixels.
      if (!laidOut) {
        layout = LayOutTablePrint(widths, FFixedColumns, content.width() / dpiScale);
        factor = dpiScale * layout.Scale;
        rowPixels = std::max(1, RoundToInt(FRowHeight * factor));
        laidOut = true;
      }
      if (band < layout.Bands.size())
        rowsOnPage = PrintBand(painter, grid, layout.Bands[band], layout.Scale, factor, rowPixels, content, row);
      if (band + 1 >= layout.Bands.size()) break;
    }
    row += rowsOnPage;
    // A page too low for even one row would otherwise repeat for ever, as row would not advance.
    // An empty table also ends here, after its header is printed.
    if (row >= FModel.rowCount() || rowsOnPage == 0) break;
  }
  return true;
}

int TTableGrid::PrintBand(QPainter& painter, const TCellPaintGrid& grid, const std::vector<int>& columns, double scale,
                          double factor, int rowPixels, const QRect& content, int firstRow) {
  painter.save();
  // A column wider than the page is cut at its edge.
  painter.setClipRect(content);
  plot::gui::TQPainterCanvas canvas(painter);
  std::vector<int> lefts;
  double sum = 0;
  for (int c : columns) {
    // Positions are rounded from the running sum, not added up from rounded widths, so the error
    // does not grow. Three widths of 41 at a factor of 1.3 end at 53, 107 and 160; rounding each
    // width first would end at 159.
    lefts.push_back(content.left() + RoundToInt(sum * factor));
    sum += FTableManager->GetMappedColumn(c)->Width();
  }
  const int right = content.left() + RoundToInt(sum * factor);
  // Each cell ends where the next one begins, so rounding leaves no gaps between columns.
  const auto paintRow = [&](int gridRow, int top, int height) {
    for (std::size_t i = 0; i < columns.size(); ++i)
      PaintCell(canvas, grid, columns[i], gridRow,
                {lefts[i], top, i + 1 < columns.size() ? lefts[i + 1] : right, top + height}, csNone, true, true,
                scale);
  };
  const int headerPixels = 2 * rowPixels;
  int y = content.top();
  paintRow(0, y, headerPixels);
  y += headerPixels;
  int row = firstRow;
  // Only whole rows are printed. With the content from 0 to 999, a header of 240 and rows of 120,
  // the sixth row ends at 960 and a seventh would not fit.
  while (row < FModel.rowCount() && y + rowPixels <= content.bottom()) {
    paintRow(row + 1, y, rowPixels);
    y += rowPixels;
    ++row;
  }
  // The band's outline: its last column and its last row need not be the
  // table's, which alone draw the table's outer frame.
  painter.setPen(QPen(Qt::black, 0));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRect(QPoint(content.left(), content.top()), QPoint(right - 1, y - 1)));
  painter.restore();
  // Returns how many rows were printed; OutputToPrinter advances by it and stops at 0.
  return row - firstRow;
}

// The callback's title comes first, then that of the nearest enclosing subwindow with a title,
// then the table's caption.
std::string TTableGrid::PrintTitle() const {
  if (FPrintTitle) return FPrintTitle();
  for (const QWidget* widget = parentWidget(); widget != nullptr; widget = widget->parentWidget())
    if (qobject_cast<const QMdiSubWindow*>(widget) != nullptr && !widget->windowTitle().isEmpty())
      return widget->windowTitle().toStdString();
  return FTableManager != nullptr ? FTableManager->Caption() : std::string();
}

void TTableGrid::PrintTable() {
  if (FTableManager == nullptr) return;
  const std::string title = PrintTitle();
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(title));
  // An installed chooser replaces the dialog, and false from it cancels the printout.
  if (FPrinterChooser) {
    if (!FPrinterChooser(printer)) return;
  } else {
    reports::gui::TPrintCopyDialog dialog(this, false, false, false, reports::pcPrint, false);
    dialog.setObjectName("PrintCopyDialog");
    dialog.HideFrameOptions();
    dialog.ShowDefaultCheckBox(false);
    dialog.SetPrinter(&printer);
    dialog.SetPrintFileProposal(reports::ProposedFileName(title, ".pdf"));
    if (dialog.exec() != QDialog::Accepted) return;
    // Only native output needs a printer; a PDF file can be written without one.
    if (printer.outputFormat() == QPrinter::NativeFormat && !reports::gui::TPrintCopyDialog::IsPrinterAvailable()) {
      runtime::ShowErrorMessage(runtime::TranslateUiText("There is no default printer available."),
                                runtime::TranslateUiText("Error"));
      return;
    }
  }
  // The title at the head of each page, the page number at its foot.
  const QString heading = QString::fromStdString(title);
  const bool printed =
      OutputToPrinter(printer, [&heading](const QRect& bounds, QPainter& painter, int pageNumber, QRect& content) {
        // The strip is two text lines high, and the heading takes more if it wraps. With a text
        // height of 100, a heading 100 high needs 200, one 200 high needs 200 + 100 = 300.
        const int line = painter.fontMetrics().height() * 2;
        // A title longer than the page's width goes on to a second line.
        const int headHeight =
            std::max(line, painter.boundingRect(bounds, Qt::AlignLeft | Qt::TextWordWrap, heading).height() + line / 2);
        const QRect head(bounds.left(), bounds.top(), bounds.width(), headHeight);
        painter.drawText(head, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, heading);
        const QRect foot(bounds.left(), bounds.bottom() - line, bounds.width(), line);
        painter.drawText(foot, Qt::AlignHCenter | Qt::AlignVCenter,
                         QString::fromStdString(runtime::Format(runtime::TranslateUiText("Page %d"), {pageNumber})));
        // The table gets the space between head and foot. OutputToPrinter takes the rows of a page
        // from its last band, so this height must be the same on all pages of a set, and here it
        // depends only on the title.
        content.setTop(head.bottom() + 1);
        content.setBottom(foot.top() - 1);
      });
  if (!printed)
    runtime::ShowErrorMessage(
        printer.outputFormat() == QPrinter::PdfFormat
            ? runtime::Format(runtime::TranslateUiText("The printout could not be written to \"%s\"."),
                              {printer.outputFileName().toStdString()})
            : runtime::TranslateUiText("The printer could not be started."),
        runtime::TranslateUiText("Error"));
}

// ---- deferred commands ----

void TTableGrid::GridCommand(int code) {
  // Reached by name through PostGridCommand, so the name and the int parameter must agree with the
  // strings there. Code 3 selects the first cell outside the fixed columns, and takes the focus
  // only in the active view.
  switch (code) {
    case 1: setEnabled(true); break;
    case 2: setEnabled(false); break;
    case 3:
      if (FModel.rowCount() > 0 && FModel.columnCount() > FFixedColumns) {
        selectionModel()->setCurrentIndex(FModel.index(0, FFixedColumns), QItemSelectionModel::ClearAndSelect);
        scrollTo(FModel.index(0, FFixedColumns));
      }
      if (!InInactiveView()) setFocus();
      break;
    default: break;
  }
}

// The row is a grid row, the column a shown position, and a negative value leaves that direction
// open. Column 2 with row 5 selects the cell in model row 4, column 2 with row -1 the whole
// column, and column -1 with row 5 the whole model row 4.
void TTableGrid::SelectCells(int column, int row) {
  const int lastRow = FModel.rowCount() - 1;
  const int lastColumn = FModel.columnCount() - 1;
  if (lastRow < 0 || lastColumn < 0) return;
  // Grid row 0 is the header: the first data row stands for it.
  const int modelRow = std::max(row - 1, 0);
  if (column >= 0 && row >= 0) {
    selectionModel()->setCurrentIndex(FModel.index(modelRow, std::min(column, lastColumn)),
                                      QItemSelectionModel::ClearAndSelect);
  } else if (column >= 0) {
    SelectRange(column, 0, column, lastRow);
  } else if (row >= 0) {
    SelectRange(0, modelRow, lastColumn, modelRow);
  }
}

void TTableGrid::SortColumn(int columnIndex, int direction) {
  // The index counts in the manager's column list, not in the order on screen, so it goes through
  // Items and not through GetMappedColumn.
  if (FTableManager == nullptr || columnIndex < 0 || columnIndex >= FTableManager->ColumnList().Count()) return;
  TColumn* column = FTableManager->ColumnList().Items(columnIndex);
  // An always-sorted column has no key to set.
  if (column->ColumnUserInterface()->GetIsAlwaysSorted()) return;
  FTableManager->AddSortColumn(column);
  // The direction belongs to the column asked for (its record is now the
  // most significant key), not to whichever key happens to be first.
  TColumnSortRecList* keys = FTableManager->ColumnSortRecList();
  const int index = keys != nullptr ? keys->IndexOfColumn(column) : -1;
  if (index < 0) return;
  // A positive direction sorts ascending; 0 and negative ones sort descending. It is set before
  // Resort, which puts the rows in order by it.
  keys->Items(index).SetAscending(direction > 0);
  FTableManager->Resort();
}

bool TTableGrid::InInactiveView() const {
  // The focus would make the area activate this view: a table filled
  // anew for another step must not take the user away from the view the
  // step was changed in.
  for (const QWidget* parent = parentWidget(); parent != nullptr; parent = parent->parentWidget())
    if (const auto* view = qobject_cast<const QMdiSubWindow*>(parent))
      return view->mdiArea() != nullptr && view->mdiArea()->currentSubWindow() != view;
  return false;
}

// The call is queued: it runs from the event loop, in the order posted, and Qt drops it if the
// grid is destroyed first.
void TTableGrid::PostGridCommand(int code) {
  QMetaObject::invokeMethod(this, "GridCommand", Qt::QueuedConnection, Q_ARG(int, code));
}

void TTableGrid::PostSelectCells(int column, int row) {
  QMetaObject::invokeMethod(this, "SelectCells", Qt::QueuedConnection, Q_ARG(int, column), Q_ARG(int, row));
}

void TTableGrid::PostSortColumn(int columnIndex, int direction) {
  QMetaObject::invokeMethod(this, "SortColumn", Qt::QueuedConnection, Q_ARG(int, columnIndex), Q_ARG(int, direction));
}

}  // namespace vrk::tables::gui
