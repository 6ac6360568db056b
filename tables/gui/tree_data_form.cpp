/*
 * Shows a tree of table data in a window, copies it to the clipboard as text, and prints it on
 * framed pages. The model wraps the node tree without copying it, and the delegate draws the cells
 * and sets the row heights. The window owns tree, model and delegate, and refits the columns
 * whenever it is resized or shown. Printing bypasses the Qt model and view: a printer class walks
 * the nodes itself and keeps the current vertical position as shared state. Both paths draw cell
 * text through the same helper, so a new text type has to be handled only there.
 */
#include "tables/gui/tree_data_form.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDate>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QScreen>
#include <algorithm>

#include "plot/gui/qpainter_canvas.h"
#include "plot/plot_frame.h"
#include "plot/rich_text.h"
#include "runtime/gui/form_placement.h"
#include "runtime/gui/translate_component.h"
#include "runtime/rounding.h"
#include "tables/engine/table_types.h"
#include "tables/table_project.h"
#include "tables/table_texts.h"

namespace vrk::tables::gui {

namespace {

// Fills level-1 rows completely and marks the left edge of deeper rows.
const QColor kGroupColor(187, 249, 199);

// With a null widget the primary screen decides. If there is no screen at all, 96 is returned, so
// callers can divide by the result.
int ScreenPixelsPerInch(const QWidget* widget) {
  const QScreen* screen = widget != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
  return screen != nullptr ? static_cast<int>(runtime::Round(screen->logicalDotsPerInch())) : 96;
}

plot::TCanvasFont CanvasFontOf(const QFont& font, bool bold) {
  plot::TCanvasFont result;
  result.Name = font.family().toStdString();
  // Qt reports a pixel size of -1 for a font set in points, so points are converted at 96 dpi: 9
  // pt gives 9 * 96 / 72 + 0.5 = 12.5, cut to 12.
  const int pixels = font.pixelSize() > 0 ? font.pixelSize() : static_cast<int>(font.pointSizeF() * 96 / 72 + 0.5);
  // The height is negative and at least one pixel in size, so it can never become 0.
  result.Height = -std::max(1, pixels);
  result.Bold = bold;
  return result;
}

// One cell's text as the window and the printout draw it.
void DrawNodeText(plot::TDrawCanvas& canvas, const TTreeNodeInfo& node, int column, const plot::TCanvasRect& rect,
                  bool bottomAlignRich, int x) {
  // A node may hold fewer strings than the tree has columns, and such a cell stays blank. The test
  // comes before the text type is looked at, so a user-drawn cell also needs an entry in
  // Strings().
  if (column < 0 || column >= static_cast<int>(node.Strings().size())) return;
  const std::string& text = node.Strings()[static_cast<std::size_t>(column)];
  const int height = rect.Bottom - rect.Top;
  canvas.SetBrushStyle(plot::TBrushStyle::bsClear);
  switch (node.GetTextType(column)) {
    case ttPlain:
      canvas.SetClipRect(rect);
      // Centres by the height of a fixed sample rather than of the text itself, so all cells of a
      // row share one baseline. In a row of 22 with a sample height of 16, the text starts 3 below
      // the top.
      canvas.TextOut(x, rect.Top + (height - canvas.TextHeight("Wg")) / 2, text);
      canvas.SetClipRect(std::nullopt);
      break;
    case ttGorvan: {
      const int y = bottomAlignRich ? rect.Top + height - plot::RichTextHeight(canvas, 0, "W^W#_g#", false, false)
                                    : rect.Top + (height - canvas.TextHeight("Wg")) / 2;
      canvas.SetClipRect(rect);
      plot::DrawRichText(canvas, x, y, 0, text, plot::pLeft, false, false);
      canvas.SetClipRect(std::nullopt);
      break;
    }
    // The node gets the whole cell rectangle; x and the clipping used for the other types do not
    // apply here.
    case ttUser: node.UserDraw(canvas, column, rect); break;
  }
}

}  // namespace

// ---- model ----

TInfoTreeModel::TInfoTreeModel(const TRootTreeNodeInfo& root, QObject* parent)
    : QAbstractItemModel(parent), FRoot(root) {
  MapParents(root);
}

// Records parent and row for every node below the given one, because parent() needs both. The root
// gets no entry. The maps are filled once, in the constructor, so the tree must keep its shape
// while the model lives.
void TInfoTreeModel::MapParents(const TTreeNodeInfo& node) {
  for (int i = 0; i < node.ChildCount(); ++i) {
    const TTreeNodeInfo* child = node.GetChild(i);
    FParents[child] = &node;
    FRows[child] = i;
    MapParents(*child);
  }
}

// An invalid index stands for the root, following Qt's convention, so the result is never null for
// indexes made by this model.
const TTreeNodeInfo* TInfoTreeModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<const TTreeNodeInfo*>(index.internalPointer()) : &FRoot;
}

QModelIndex TInfoTreeModel::index(int row, int column, const QModelIndex& parent) const {
  const TTreeNodeInfo* node = NodeOf(parent);
  if (row < 0 || row >= node->ChildCount() || column < 0 || column >= columnCount()) return {};
  // The node pointer travels inside the index, which is how NodeOf() finds it again. The
  // const_cast only satisfies createIndex(); NodeOf() hands the node back as const.
  return createIndex(row, column, const_cast<TTreeNodeInfo*>(node->GetChild(row)));
}

QModelIndex TInfoTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  const TTreeNodeInfo* parent = FParents.at(NodeOf(child));
  // Top-level nodes must answer with an invalid index. This test also protects the lookup below,
  // since FRows has no entry for the root and at() would throw.
  if (parent == &FRoot) return {};
  return createIndex(FRows.at(parent), 0, const_cast<TTreeNodeInfo*>(parent));
}

int TInfoTreeModel::rowCount(const QModelIndex& parent) const {
  // Only column 0 carries children, as Qt's tree views expect.
  if (parent.isValid() && parent.column() != 0) return 0;
  return NodeOf(parent)->ChildCount();
}

int TInfoTreeModel::columnCount(const QModelIndex&) const {
  // At least one column is reported even if the root defines none, so that the nodes stay
  // reachable through index().
  return std::max<int>(1, static_cast<int>(FRoot.Columns().size()));
}

QVariant TInfoTreeModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const TTreeNodeInfo* node = NodeOf(index);
  if (index.column() >= static_cast<int>(node->Strings().size())) return {};
  return QString::fromStdString(node->Strings()[static_cast<std::size_t>(index.column())]);
}

// ---- delegate ----

TInfoTreeDelegate::TInfoTreeDelegate(const TInfoTreeModel& model, const TRootTreeNodeInfo& root, QTreeView& tree)
    : FModel(model), FRoot(root), FTree(tree) {}

// Measures a rich text sample with raised and lowered parts, so ordinary cells have room for both.
// The one-pixel image exists only to give the canvas a painter to measure with.
int TInfoTreeDelegate::DefaultRowHeight() const {
  QImage image(1, 1, QImage::Format_RGB32);
  QPainter painter(&image);
  plot::gui::TQPainterCanvas canvas(painter);
  canvas.SetFont(CanvasFontOf(FTree.font(), false));
  return plot::RichTextHeight(canvas, 0, "W^W#_g#", false, false) + 3;
}

QSize TInfoTreeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  int height = DefaultRowHeight();
  const TTreeNodeInfo* node = FModel.NodeOf(index);
  if (FRoot.RowsTakeUserHeight() && node != nullptr) {
    QImage image(1, 1, QImage::Format_RGB32);
    QPainter painter(&image);
    plot::gui::TQPainterCanvas canvas(painter);
    canvas.SetFont(CanvasFontOf(FTree.font(), false));
    const int column = std::min(FRoot.HeightColumn(), FModel.columnCount() - 1);
    // The wanted height depends on the current column width, taken as at least 100 so that a very
    // narrow column does not produce huge rows. A result of 0 means the node has no wish and the
    // default height stays.
    const int user = node->UserHeight(canvas, std::max(FTree.columnWidth(column), 100));
    if (user != 0) height = user;
  }
  return {option.rect.width(), height};
}

void TInfoTreeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const TTreeNodeInfo* node = FModel.NodeOf(index);
  if (node == nullptr) return;
  const QRect r = option.rect;
  painter->save();
  if (node->Level() == 1)
    painter->fillRect(r, kGroupColor);
  else if (index.column() == 0)
    painter->fillRect(QRect(r.left(), r.top(), 24, r.height()), kGroupColor);
  {
    // The canvas lives in its own block so that it is gone before the painter's state is restored.
    plot::gui::TQPainterCanvas canvas(*painter);
    canvas.SetFont(CanvasFontOf(FTree.font(), node->Level() == 1));
    canvas.SetFontColor(plot::clWindowText);
    // QRect::right() and bottom() name the last pixel inside, while this rectangle ends one past
    // it: left 0 and width 100 give right() 99, hence Right 100.
    const plot::TCanvasRect rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    DrawNodeText(canvas, *node, index.column(), rect, true, rect.Left);
  }
  painter->restore();
}

// ---- window ----

TTreeDataForm::TTreeDataForm(QWidget* owner, std::unique_ptr<TRootTreeNodeInfo> root)
    : QWidget(owner, Qt::Window), FRoot(std::move(root)) {
  // Closing deletes the window, so it has to be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromStdString(Tr("Data tree")));
  auto* layout = new QVBoxLayout(this);
  TreeMain = new QTreeView(this);
  TreeMain->setObjectName("TreeMain");
  // The delegate keeps references to the model, the root and the view, so all three must exist
  // before it is made.
  FModel = std::make_unique<TInfoTreeModel>(*FRoot);
  FDelegate = std::make_unique<TInfoTreeDelegate>(*FModel, *FRoot, *TreeMain);
  TreeMain->setModel(FModel.get());
  TreeMain->setItemDelegate(FDelegate.get());
  // Rows can differ in height, so the view must ask sizeHint() for each of them.
  TreeMain->setUniformRowHeights(false);
  TreeMain->setHeaderHidden(true);
  TreeMain->setRootIsDecorated(true);
  TreeMain->setSelectionMode(QAbstractItemView::NoSelection);
  TreeMain->header()->setStretchLastSection(false);
  layout->addWidget(TreeMain, 1);
  auto* buttons = new QHBoxLayout();
  btnCopy = new QPushButton(QString::fromStdString(Tr("Copy")), this);
  btnPrint = new QPushButton(QString::fromStdString(Tr("Print")), this);
  btnClose = new QPushButton(QString::fromStdString(Tr("Close")), this);
  buttons->addWidget(btnCopy);
  buttons->addWidget(btnPrint);
  buttons->addStretch(1);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
  connect(btnCopy, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(QString::fromStdString(FRoot->ToString())); });
  // The printer lives on the stack for the length of the click, and printing finishes before the
  // handler returns. Cancelling the dialog prints nothing.
  connect(btnPrint, &QPushButton::clicked, this, [this] {
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted) PrintInfoTree(*FRoot, printer);
  });
  runtime::gui::TranslateComponentTexts(this);
  // Set after the translation pass, so the tree's own description is the title that remains.
  setWindowTitle(QString::fromStdString(FRoot->Description()));
  TreeMain->expandAll();
  // Default size, set before the stored placement is applied so that it does not override it.
  resize(700, 450);
  runtime::gui::RestoreFormPlacement(*this, "TTreeDataForm");
}

TTreeDataForm::~TTreeDataForm() {
  // Uses the same key as the restore in the constructor; change both together or the placement is
  // lost.
  runtime::gui::SaveFormPlacement(*this, "TTreeDataForm");
  // The view goes before the model and the tree it shows.
  delete TreeMain;
}

// Column widths are worked out in 96 dpi units and scaled back for the screen. A viewport of 1050
// pixels at 144 dpi is passed as 700, and each returned width is then enlarged again.
void TTreeDataForm::ResizeColumns() {
  const int ppi = ScreenPixelsPerInch(this);
  const int client96 = static_cast<int>(runtime::Round(TreeMain->viewport()->width() * 96.0 / ppi));
  const std::vector<int> widths = FRoot->ColumnWidths(client96);
  for (std::size_t c = 0; c < widths.size() && static_cast<int>(c) < FModel->columnCount(); ++c)
    TreeMain->setColumnWidth(static_cast<int>(c), ScaleForScreen(widths[c], ppi));
  // Row heights depend on the column widths just set, so the rows must be laid out anew.
  if (FRoot->RowsTakeUserHeight()) TreeMain->doItemsLayout();
}

void TTreeDataForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  ResizeColumns();
}

void TTreeDataForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ResizeColumns();
}

// ---- printing ----

namespace {

// Prints the tree from top to bottom. FOffsetY is the top of the next row, and each printing step
// moves it down by the height it used.
class TTreePrinter {
 public:
  TTreePrinter(const TRootTreeNodeInfo& root, QPrinter& printer, QPainter& painter, plot::TDrawCanvas& canvas)
      : FRoot(root), FPrinter(printer), FPainter(painter), FCanvas(canvas) {}

  void Print() {
    plot::TCanvasFont font;
    font.Name = "Tahoma";
    // Ten points in device pixels: at 600 dpi, 10 * 600 / 72 rounds to 83, stored as -83.
    font.Height = -static_cast<int>(runtime::Round(10.0 * FCanvas.PixelsPerInch() / 72));
    FCanvas.SetFont(font);
    FCanvas.SetFontColor(clBlack);
    FCanvas.SetPenColor(clBlack);
    // Converts 96 dpi units to device pixels with an enlargement of 1.2. At 600 dpi k is 7.5, so a
    // height of 22 becomes 165. It must be set before the first frame or Scaled() call.
    k = FCanvas.PixelsPerInch() * 1.2 / 96;
    FOffsetY = PrintPageFrame();
    int width = 0;
    for (int w : FRoot.Columns()) width += Scaled(w);
    // Centres the table. FPageWidth is known only after PrintPageFrame() has run.
    FOffsetX = (FPageWidth - width) / 2;
    for (int g = 0; g < FRoot.ChildCount(); ++g) PrintGroup(*FRoot.GetChild(g));
  }

 private:
  int Scaled(double pixels) const { return static_cast<int>(runtime::Round(k * pixels)); }

  void SetBold(bool bold) {
    plot::TCanvasFont font = FCanvas.Font();
    font.Bold = bold;
    FCanvas.SetFont(font);
  }

  // Draws the frame of the current page, sets its width and bottom limit, and returns the first
  // usable vertical position, which the caller must store in FOffsetY.
  int PrintPageFrame() {
    ++FPage;
    const QRect page = FPainter.viewport();
    FPageWidth = page.width();
    const std::string description =
        FRoot.Project() != nullptr ? FRoot.Project()->CurrentProjectDescription() : std::string();
    plot::TPlotFrameData data = FRoot.Project() != nullptr ? FRoot.Project()->PlotFrameData() : plot::TPlotFrameData();
    data.Step = -1;
    plot::TVrkPlotFrame frame(data);
    frame.SetStep(-1);
    frame.ProjectDescription = description;
    FPrinter.setDocName(QString::fromStdString(description));
    frame.SetTableFrameParameters(k, k, description, FRoot.Description(), page.width(), page.height(),
                                  QDate::currentDate().toString(Qt::ISODate).toStdString(), &FCanvas);
    frame.SetPageNumber(FPage);
    // The frame draws on the same canvas, so the font is saved and put back, and the pen is reset
    // for the table lines.
    const plot::TCanvasFont font = FCanvas.Font();
    const plot::TCanvasRect inner = frame.DrawFrame(plot::ftTableFrame);
    FCanvas.SetFont(font);
    FCanvas.SetPenWidth(1);
    FCanvas.SetPenColor(clBlack);
    FBottomOfPage = inner.Bottom;
    return inner.Top;
  }

  // The row height of a node: what it asks for at the width of its height
  // column (the last column of a one-column tree), else 22 at 96 dpi.
  int RowHeight(const TTreeNodeInfo& node) {
    const std::vector<int>& columns = FRoot.Columns();
    // Without columns this gives -1, and the fixed height is used.
    const int column = std::min<int>(1, static_cast<int>(columns.size()) - 1);
    const int user = column >= 0 ? node.UserHeight(FCanvas, Scaled(columns[static_cast<std::size_t>(column)])) : 0;
    return user != 0 ? user : Scaled(22);
  }

  void PrintCells(const TTreeNodeInfo& node, int top, int height) {
    int x = FOffsetX;
    const std::vector<int>& columns = FRoot.Columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const int w = Scaled(columns[i]);
      const plot::TCanvasRect rect{x, top, x + w, top + height};
      DrawNodeText(FCanvas, node, static_cast<int>(i), rect, false, x + Scaled(10));
      x += w;
    }
    // The right edge is a by-product of drawing the cells, so the border lines can be drawn only
    // after this call.
    FRightOfPage = x;
  }

  // Draws the left, top and right borders but no bottom line; that comes from whatever closes the
  // table.
  void PrintGroupHeader(const TTreeNodeInfo& node) {
    SetBold(true);
    const int height = Scaled(22);
    PrintCells(node, FOffsetY, height);
    const int bottom = FOffsetY + height;
    FCanvas.Line(FOffsetX, bottom, FOffsetX, FOffsetY);
    FCanvas.Line(FOffsetX, FOffsetY, FRightOfPage, FOffsetY);
    FCanvas.Line(FRightOfPage, FOffsetY, FRightOfPage, bottom);
    FOffsetY = bottom;
  }

  void PrintRow(const TTreeNodeInfo& node) {
    SetBold(false);
    const int height = RowHeight(node);
    PrintCells(node, FOffsetY, height);
    const int bottom = FOffsetY + height;
    FCanvas.Line(FOffsetX, FOffsetY, FOffsetX, bottom);
    FCanvas.Line(FRightOfPage, FOffsetY, FRightOfPage, bottom);
    FOffsetY = bottom;
    for (int i = 0; i < node.ChildCount(); ++i) PrintRow(*node.GetChild(i));
  }

  bool FitsOnPage(const TTreeNodeInfo& node) {
    // UserHeight() measures with the canvas font, so the regular weight used by PrintRow() must be
    // set first, or the test could disagree with the printed height.
    SetBold(false);
    return FOffsetY + RowHeight(node) < FBottomOfPage;
  }

  void StartNewPage() {
    // Closes the table on the old page, so it has to come before newPage().
    FCanvas.Line(FRightOfPage, FOffsetY, FOffsetX, FOffsetY);
    FPrinter.newPage();
    FOffsetY = PrintPageFrame();
    PrintGroupHeader(FRoot);
  }

  void PrintGroup(const TTreeNodeInfo& group) {
    PrintGroupHeader(group);
    for (int i = 0; i < group.ChildCount(); ++i) {
      if (!FitsOnPage(*group.GetChild(i))) StartNewPage();
      PrintRow(*group.GetChild(i));
    }
    // Rows draw only their sides, so the group is closed here, at the bottom of its last row.
    FCanvas.Line(FRightOfPage, FOffsetY, FOffsetX, FOffsetY);
  }

  const TRootTreeNodeInfo& FRoot;
  QPrinter& FPrinter;
  QPainter& FPainter;
  plot::TDrawCanvas& FCanvas;
  double k = 1;
  int FOffsetX = 0;
  int FOffsetY = 0;
  int FBottomOfPage = 0;
  int FRightOfPage = 0;
  int FPageWidth = 0;
  int FPage = 0;
};

}  // namespace

void PrintInfoTree(const TRootTreeNodeInfo& root, QPrinter& printer) {
  QPainter painter(&printer);
  // The painter stays inactive if it could not begin on the printer, and then nothing is printed
  // and no error is reported.
  if (!painter.isActive()) return;
  plot::gui::TQPainterCanvas canvas(painter);
  TTreePrinter(root, printer, painter, canvas).Print();
}

}  // namespace vrk::tables::gui
