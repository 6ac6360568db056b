/*
 * Shows a tree of nodes in a QTreeView, with a second view over the same model and selection
 * standing in for the fixed columns. The nodes under FRoot are the source of the structure, and
 * model indexes carry raw pointers to them, so nodes and columns are replaced or reordered inside
 * FModel->Reset. A reset makes the views forget hidden and expanded rows; Relayout puts them back
 * from the flags kept in the nodes. Painting runs from the view through the delegate to the
 * renderer. Clicks and arrow keys end in SetFocusedCell, which first asks the running edit to end.
 */
#include "views/gui/materials/vrk_virtual_tree.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace vrk::views::gui::materials {

namespace {

// The event that runs an editor's delayed action; private to the control.
const QEvent::Type kEditorDelayedActionEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

}  // namespace

// ---- model ----

class TVrkTreeModel : public QAbstractItemModel {
 public:
  explicit TVrkTreeModel(TVrkVirtualTree& tree) : QAbstractItemModel(&tree), FTree(tree) {}

  // Runs the change between the two reset signals, so the views drop their stored indexes, whose
  // internal pointers may name nodes that the change deletes.
  void Reset(const std::function<void()>& change) {
    beginResetModel();
    change();
    endResetModel();
  }

  QModelIndex index(int row, int column, const QModelIndex& parent) const override {
    // An invalid parent index stands for the hidden root, which itself never gets an index.
    const TVrkTreeNode* node = parent.isValid() ? Node(parent) : FTree.FRoot.get();
    if (node == nullptr || row < 0 || row >= static_cast<int>(node->Children.size()) || column < 0 ||
        column >= columnCount({}))
      return {};
    return createIndex(row, column, node->Children[static_cast<std::size_t>(row)].get());
  }
  QModelIndex parent(const QModelIndex& child) const override {
    const TVrkTreeNode* node = Node(child);
    // Top-level nodes answer with an invalid index, because their parent is the hidden root.
    if (node == nullptr || node->Parent == nullptr || node->Parent == FTree.FRoot.get()) return {};
    // The parent's row is its stored Index, so Index must equal the node's position among its
    // siblings; MakeChildren and SortTree keep it so. Column 0 is used because only that column
    // has children.
    return createIndex(node->Parent->Index, 0, node->Parent);
  }
  int rowCount(const QModelIndex& parent) const override {
    // By Qt's convention only the first column of a row carries children.
    if (parent.isValid() && parent.column() != 0) return 0;
    const TVrkTreeNode* node = parent.isValid() ? Node(parent) : FTree.FRoot.get();
    return node != nullptr ? static_cast<int>(node->Children.size()) : 0;
  }
  int columnCount(const QModelIndex&) const override { return static_cast<int>(FTree.FColumns.size()); }
  QVariant data(const QModelIndex& index, int role) const override {
    const TVrkTreeNode* node = Node(index);
    if (node == nullptr) return {};
    // Only the text is offered here; fonts, colours and the drawing itself come from the delegate
    // and the renderer.
    if (role == Qt::DisplayRole && FTree.Renderer() != nullptr)
      return QString::fromStdString(FTree.Renderer()->GetText(*node, index.column()));
    return {};
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount({}))
      return {};
    return QString::fromStdString(FTree.FColumns[static_cast<std::size_t>(section)].Text);
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    // The editable flag is left out: together with NoEditTriggers this keeps Qt's own delegate
    // editors from opening.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (const TVrkTreeNode* node = Node(index); node != nullptr && FTree.CanDragNode(*node))
      flags |= Qt::ItemIsDragEnabled;
    return flags;
  }
  static TVrkTreeNode* Node(const QModelIndex& index) {
    return index.isValid() ? static_cast<TVrkTreeNode*>(index.internalPointer()) : nullptr;
  }

 private:
  TVrkVirtualTree& FTree;
};

// ---- delegate: the renderer paints every cell ----

class TVrkTreeDelegate : public QStyledItemDelegate {
 public:
  explicit TVrkTreeDelegate(TVrkVirtualTree& tree) : QStyledItemDelegate(&tree), FTree(tree) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const TVrkTreeNode* node = TVrkTreeModel::Node(index);
    TVrkVirtualTreeRenderer_Virtual* renderer = FTree.Renderer();
    if (node == nullptr || renderer == nullptr) return;
    painter->save();
    // The contents may run beyond their cell (a group caption across the
    // row), never beyond the row.
    const QRect content = FTree.ContentRect(*node, index.column(), option.rect);
    QRect row = option.rect;
    row.setRight(std::max(option.rect.right(), FTree.viewport()->width()));
    // The clip covers the whole cell plus the part of the content that lies within the row. For a
    // cell from 0 to 99, content from 0 to 299 and a viewport 250 wide, it runs from 0 to 250.
    painter->setClipRect(option.rect.united(content.intersected(row)));
    // This hook gets the full cell rectangle, whereas DrawNode below gets the content rectangle.
    renderer->BeforeCellPaint(*painter, *node, index.column(), option.rect);
    // Only a cell that may take the focus shows it (the view's own current
    // index may stand on any cell).
    const bool focused = FTree.FocusedNode() == node && FTree.FocusedColumn() == index.column() &&
                         FTree.CanFocusCell(*node, index.column());
    // Set after the hook, so a font chosen there does not leak into the cell's text.
    painter->setFont(option.font);
    // The renderer hears of the focus only while the tree has the keyboard focus; the dotted frame
    // below is drawn in either case.
    renderer->DrawNode(*painter, *node, index.column(), content, focused && FTree.hasFocus());
    if (focused) {
      // The focused cell: a dotted frame (selection colours stay hidden).
      QPen pen(FTree.palette().color(QPalette::WindowText));
      pen.setStyle(Qt::DotLine);
      painter->setPen(pen);
      painter->setBrush(Qt::NoBrush);
      // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and
      // height, hence the -1 on both.
      painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const TVrkTreeNode* node = TVrkTreeModel::Node(index);
    // A height of zero or less in the node means the tree's default height; the renderer may then
    // scale the result.
    int height = node != nullptr && node->Height > 0 ? node->Height : FTree.DefaultNodeHeight();
    if (node != nullptr && FTree.Renderer() != nullptr)
      height = FTree.Renderer()->MeasureItem(*node, height, FTree.logicalDpiY());
    return {index.column() < FTree.HeaderColumnCount() ? FTree.HeaderColumn(index.column()).Width : 0, height};
  }

 private:
  TVrkVirtualTree& FTree;
};

// ---- renderer base ----

TVrkVirtualTreeRenderer_Virtual::TVrkVirtualTreeRenderer_Virtual(TVrkVirtualTree* owner) : FTree(owner) {}

// Scales the height from 96 dots per inch to the given resolution, rounding up, as soon as one
// column has text. A height of 17 at 120 gives 17 * 120 / 96 = 21.25, so 22. A row without text in
// any column keeps the height unscaled.
int TVrkVirtualTreeRenderer_Virtual::MeasureItem(const TVrkTreeNode& node, int height, int pixelsPerInch) {
  if (FTree == nullptr) return height;
  for (int column = 0; column < FTree->HeaderColumnCount(); ++column)
    if (!GetText(node, column).empty())
      return static_cast<int>(std::ceil(static_cast<double>(height) * pixelsPerInch / 96.0));
  return height;
}

// Counts the steps up to the hidden root: the root has depth 0, a top-level node 1.
int TVrkVirtualTreeRenderer_Virtual::NodeDepth(const TVrkTreeNode& node) const {
  int depth = 0;
  for (const TVrkTreeNode* n = &node; n->Parent != nullptr; n = n->Parent) ++depth;
  return depth;
}

// ---- tree ----

TVrkVirtualTree::TVrkVirtualTree(QWidget* parent) : QTreeView(parent), FRoot(std::make_unique<TVrkTreeNode>()) {
  FModel = new TVrkTreeModel(*this);
  setModel(FModel);
  setItemDelegate(new TVrkTreeDelegate(*this));
  setIndentation(0);
  setRootIsDecorated(false);
  setUniformRowHeights(false);
  setSelectionMode(QAbstractItemView::NoSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setExpandsOnDoubleClick(false);
  // The user cannot expand or collapse rows through Qt, so a collapse goes through SetExpanded,
  // where the renderer can refuse it.
  setItemsExpandable(false);
  setAllColumnsShowFocus(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  header()->setStretchLastSection(true);
  header()->setSectionsMovable(false);
  header()->setSectionResizeMode(QHeaderView::Interactive);

  // The fixed columns: a second view over the same model in front of them,
  // scrolling vertically with the tree, never horizontally.
  FFrozenView = new QTreeView(this);
  FFrozenView->setObjectName("FrozenColumns");
  FFrozenView->setModel(FModel);
  // Must follow setModel, which installs a selection model of its own. Sharing the tree's one
  // gives both views the same current cell.
  FFrozenView->setSelectionModel(selectionModel());
  // The shared delegate also gives both views the same row heights, without which their rows would
  // not line up.
  FFrozenView->setItemDelegate(itemDelegate());
  FFrozenView->setIndentation(0);
  FFrozenView->setRootIsDecorated(false);
  FFrozenView->setUniformRowHeights(false);
  FFrozenView->setSelectionMode(QAbstractItemView::NoSelection);
  FFrozenView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FFrozenView->setItemsExpandable(false);
  // The keyboard focus stays with the tree, which handles the navigation keys.
  FFrozenView->setFocusPolicy(Qt::NoFocus);
  FFrozenView->setFrameShape(QFrame::NoFrame);
  FFrozenView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FFrozenView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FFrozenView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  FFrozenView->header()->setSectionResizeMode(QHeaderView::Fixed);
  FFrozenView->hide();
  // The two bars drive each other without looping, because a scroll bar signals only when its
  // value really changes.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, FFrozenView->verticalScrollBar(), &QScrollBar::setValue);
  connect(FFrozenView->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
  connect(header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
    // The user's width is kept in the column record, from which Relayout restores it.
    if (section < HeaderColumnCount()) FColumns[static_cast<std::size_t>(section)].Width = size;
    UpdateFrozenView();
  });
  // A click in the frozen part is a click on the tree's cell.
  connect(FFrozenView, &QTreeView::pressed, this, [this](const QModelIndex& index) {
    if (TVrkTreeNode* node = NodeOf(index)) {
      setFocus(Qt::MouseFocusReason);
      // The pressed signal carries no position, so the cursor's place is mapped into the frozen
      // viewport. A click that CellClicked uses up does not move the focus.
      if (!CellClicked(*node, index.column(), FFrozenView->viewport()->mapFromGlobal(QCursor::pos())) &&
          CanFocusCell(*node, index.column()))
        SetFocusedCell(node, index.column());
    }
  });
}

TVrkVirtualTree::~TVrkVirtualTree() {
  // The renderer may still be asked while the view goes.
  FFrozenView->setModel(nullptr);
  // Set to null before the tree lets go of its model, because that step can still reach overrides
  // that test this pointer. The widget itself is a child of the tree and is deleted by Qt.
  FFrozenView = nullptr;
  setModel(nullptr);
  FRenderer.reset();
}

void TVrkVirtualTree::SetRenderer(std::unique_ptr<TVrkVirtualTreeRenderer_Virtual> renderer) {
  if (renderer.get() == FRenderer.get()) return;
  FRenderer = std::move(renderer);
  viewport()->update();
  FFrozenView->viewport()->update();
}

void TVrkVirtualTree::Clear() {
  // The drop target is a plain pointer into the nodes; left in place, the next paint would follow
  // it to a deleted node.
  FDropTargetNode = nullptr;
  FDropMode = TDropMode::dmNowhere;
  FModel->Reset([this] { FRoot->Children.clear(); });
}

// Rebuilds the node's children and, depth first, their descendants, with InitNode deciding how
// many each child has. A negative count gives no children. Callers run it inside a model reset,
// since it deletes the old nodes.
void TVrkVirtualTree::MakeChildren(TVrkTreeNode& node, int count) {
  node.Children.clear();
  node.Children.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    auto child = std::make_unique<TVrkTreeNode>();
    child->Parent = &node;
    child->Index = i;
    child->Height = FDefaultNodeHeight;
    int childCount = 0;
    // InitNode sees the parent, index and default height already set and may change the height,
    // but the child is not yet in its parent's list.
    InitNode(*child, childCount);
    // Taken before the move, which leaves the local pointer null; the node itself keeps its
    // address.
    TVrkTreeNode& made = *child;
    node.Children.push_back(std::move(child));
    MakeChildren(made, childCount);
  }
}

// Makes every node anew, even for an unchanged count, so node pointers held from before are no
// longer valid.
void TVrkVirtualTree::SetRootNodeCount(int count) {
  FDropTargetNode = nullptr;
  FDropMode = TDropMode::dmNowhere;
  FModel->Reset([&] { MakeChildren(*FRoot, count); });
  Relayout();
}

int TVrkVirtualTree::RootNodeCount() const { return static_cast<int>(FRoot->Children.size()); }

// Lists parents before their children and includes hidden rows and the contents of collapsed ones.
std::vector<TVrkTreeNode*> TVrkVirtualTree::AllNodes() const {
  std::vector<TVrkTreeNode*> nodes;
  std::function<void(TVrkTreeNode&)> walk = [&](TVrkTreeNode& node) {
    for (auto& child : node.Children) {
      nodes.push_back(child.get());
      walk(*child);
    }
  };
  walk(*FRoot);
  return nodes;
}

// Lists the rows in display order, whether scrolled into view or not. A hidden node drops out with
// its whole subtree; a collapsed one stays but its children do not. With A expanded, A1 hidden and
// A2 shown, the result is A, A2.
std::vector<TVrkTreeNode*> TVrkVirtualTree::VisibleNodes() const {
  std::vector<TVrkTreeNode*> nodes;
  std::function<void(TVrkTreeNode&)> walk = [&](TVrkTreeNode& node) {
    for (auto& child : node.Children) {
      if (!child->Visible) continue;
      nodes.push_back(child.get());
      if (child->Expanded) walk(*child);
    }
  };
  walk(*FRoot);
  return nodes;
}

// Builds the index by climbing to the root, always through column 0 of the ancestors. The hidden
// root and a column out of range give an invalid index.
QModelIndex TVrkVirtualTree::IndexOf(const TVrkTreeNode& node, int column) const {
  if (node.Parent == nullptr) return {};
  const QModelIndex parentIndex = node.Parent == FRoot.get() ? QModelIndex() : IndexOf(*node.Parent, 0);
  return FModel->index(node.Index, column, parentIndex);
}

TVrkTreeNode* TVrkVirtualTree::NodeOf(const QModelIndex& index) const { return TVrkTreeModel::Node(index); }

void TVrkVirtualTree::SetNodeVisible(TVrkTreeNode& node, bool visible) {
  // The flag outlives a model reset, after which ApplyVisibility hides the row again. The node
  // must have a parent, so the hidden root may not be passed.
  node.Visible = visible;
  const QModelIndex parentIndex = node.Parent == FRoot.get() ? QModelIndex() : IndexOf(*node.Parent, 0);
  setRowHidden(node.Index, parentIndex, !visible);
  FFrozenView->setRowHidden(node.Index, parentIndex, !visible);
}

void TVrkVirtualTree::SetExpanded(TVrkTreeNode& node, bool expanded) {
  // Only a collapse can be refused; the renderer is not asked about an expansion.
  if (!expanded && FRenderer != nullptr && !FRenderer->Collapsing(node)) return;
  node.Expanded = expanded;
  const QModelIndex index = IndexOf(node, 0);
  setExpanded(index, expanded);
  FFrozenView->setExpanded(index, expanded);
}

void TVrkVirtualTree::FullExpand() {
  // The flags are set as well as the views, so that VisibleNodes and a later Relayout agree with
  // what is shown.
  for (TVrkTreeNode* node : AllNodes()) node->Expanded = true;
  expandAll();
  FFrozenView->expandAll();
}

// Sorts each group of siblings by itself; nodes that compare equal keep their order.
void TVrkVirtualTree::SortTree(const std::function<bool(const TVrkTreeNode&, const TVrkTreeNode&)>& less) {
  std::function<void(TVrkTreeNode&)> sort = [&](TVrkTreeNode& node) {
    std::stable_sort(
        node.Children.begin(), node.Children.end(),
        [&](const std::unique_ptr<TVrkTreeNode>& a, const std::unique_ptr<TVrkTreeNode>& b) { return less(*a, *b); });
    for (std::size_t i = 0; i < node.Children.size(); ++i) {
      // Renumbered at once, because the model's parent() and IndexOf take a node's row from Index.
      node.Children[i]->Index = static_cast<int>(i);
      sort(*node.Children[i]);
    }
  };
  // Only the owning pointers change places, so node addresses stay valid, but the reset clears the
  // current cell.
  FModel->Reset([&] { sort(*FRoot); });
  Relayout();
}

// Copies the hidden and expanded flags into both views for every descendant, also below collapsed
// nodes, so that expanding one later shows the right rows.
void TVrkVirtualTree::ApplyVisibility(const TVrkTreeNode& parent) {
  const QModelIndex parentIndex = &parent == FRoot.get() ? QModelIndex() : IndexOf(parent, 0);
  for (const auto& child : parent.Children) {
    setRowHidden(child->Index, parentIndex, !child->Visible);
    FFrozenView->setRowHidden(child->Index, parentIndex, !child->Visible);
    const QModelIndex index = IndexOf(*child, 0);
    setExpanded(index, child->Expanded);
    FFrozenView->setExpanded(index, child->Expanded);
    ApplyVisibility(*child);
  }
}

void TVrkVirtualTree::Relayout() {
  for (int i = 0; i < HeaderColumnCount(); ++i) {
    header()->resizeSection(i, FColumns[static_cast<std::size_t>(i)].Width);
    FFrozenView->header()->resizeSection(i, FColumns[static_cast<std::size_t>(i)].Width);
  }
  ApplyVisibility(*FRoot);
  // Row heights follow the nodes.
  FModel->layoutChanged();
  UpdateFrozenView();
}

void TVrkVirtualTree::AddHeaderColumn(const THeaderColumn& column) {
  // The model's column count is read straight from FColumns, so the list may change only inside a
  // reset.
  FModel->Reset([&] { FColumns.push_back(column); });
  Relayout();
}

void TVrkVirtualTree::ClearHeaderColumns() {
  FModel->Reset([&] { FColumns.clear(); });
  Relayout();
}

void TVrkVirtualTree::SetHeaderHeight(int height) {
  FHeaderHeight = height;
  header()->setFixedHeight(height);
  FFrozenView->header()->setFixedHeight(height);
  UpdateFrozenView();
}

// Adds up the widths now on screen, not the stored ones; hidden columns count nothing.
int TVrkVirtualTree::FixedColumnsWidth() const {
  int width = 0;
  for (int i = 0; i < HeaderColumnCount(); ++i)
    if (FColumns[static_cast<std::size_t>(i)].Fixed && !isColumnHidden(i)) width += columnWidth(i);
  return width;
}

// False means that a fixed column needs no scrolling. For other columns the answer is true even
// when no node has the focus and nothing was scrolled.
bool TVrkVirtualTree::ScrollColumnIntoView(int column) {
  if (column >= 0 && column < HeaderColumnCount() && FColumns[static_cast<std::size_t>(column)].Fixed) return false;
  if (TVrkTreeNode* node = FocusedNode()) scrollTo(IndexOf(*node, column));
  return true;
}

void TVrkVirtualTree::UpdateFrozenView() {
  if (FFrozenView == nullptr) return;
  const int fixedWidth = FixedColumnsWidth();
  // Without a visible fixed column there is nothing to freeze.
  if (fixedWidth <= 0) {
    FFrozenView->hide();
    return;
  }
  for (int i = 0; i < HeaderColumnCount(); ++i) {
    // Both views show the same model, so the frozen one has to hide every column that is not
    // fixed.
    FFrozenView->setColumnHidden(i, !FColumns[static_cast<std::size_t>(i)].Fixed);
    FFrozenView->setColumnWidth(i, columnWidth(i));
  }
  FFrozenView->header()->setFixedHeight(header()->height());
  // Placed just inside the frame and tall enough for header and rows: a viewport of 300 with a
  // header of 24 gives 324.
  FFrozenView->setGeometry(frameWidth(), frameWidth(), fixedWidth, viewport()->height() + header()->height());
  FFrozenView->verticalScrollBar()->setValue(verticalScrollBar()->value());
  // Shown only while the tree scrolls sideways: otherwise the tree's own
  // cells stand where the frozen ones would.
  FFrozenView->setVisible(horizontalScrollBar()->value() > 0);
}

void TVrkVirtualTree::resizeEvent(QResizeEvent* event) {
  QTreeView::resizeEvent(event);
  UpdateFrozenView();
}

void TVrkVirtualTree::scrollContentsBy(int dx, int dy) {
  QTreeView::scrollContentsBy(dx, dy);
  if (FFrozenView == nullptr) return;
  // Only a sideways scroll can change whether the frozen view is shown; vertical movement reaches
  // it through the linked scroll bars.
  if (dx != 0) UpdateFrozenView();
  FFrozenView->viewport()->update();
}

// In viewport coordinates; the rectangle is invalid for a row that is hidden or lies under a
// collapsed node.
QRect TVrkVirtualTree::CellRect(const TVrkTreeNode& node, int column) const {
  return visualRect(IndexOf(node, column));
}

QRect TVrkVirtualTree::ContentRect(const TVrkTreeNode&, int, const QRect& cellRect) const {
  // Two pixels of margin on the left and right: a cell 100 wide leaves 96 for its content.
  return cellRect.adjusted(2, 0, -2, 0);
}

TVrkTreeNode* TVrkVirtualTree::FocusedNode() const { return NodeOf(currentIndex()); }

int TVrkVirtualTree::FocusedColumn() const { return currentIndex().isValid() ? currentIndex().column() : -1; }

void TVrkVirtualTree::SetFocusedCell(TVrkTreeNode* node, int column) {
  // An edit that refuses to end keeps the focus where it is, so unfinished input does not lose its
  // cell.
  if (!EndCurrentEdit()) return;
  if (node == nullptr) {
    setCurrentIndex({});
  } else {
    // A column of -1 falls back to the first. Setting the index leads to currentChanged, which
    // reports the move to FocusChanged.
    setCurrentIndex(IndexOf(*node, std::max(column, 0)));
  }
  viewport()->update();
  FFrozenView->viewport()->update();
}

void TVrkVirtualTree::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTreeView::currentChanged(current, previous);
  // The view can still change its current index while the destructor releases the model, when the
  // frozen view is already gone.
  if (FFrozenView == nullptr) return;
  FFrozenView->viewport()->update();
  FocusChanged(NodeOf(current), current.isValid() ? current.column() : -1);
}

void TVrkVirtualTree::SetIsReadOnly(bool value) {
  // Stored before the hook is called, so the hook already finds the new state; it is called even
  // when the value is the same.
  FIsReadOnly = value;
  IsReadOnlyChanged(value);
}

// Writes the header, the visible columns and then every node, hidden ones included, as lines of
// text.
std::string TVrkVirtualTree::ToString() const {
  const std::string lineBreak = "\r\n";
  std::vector<int> visibleColumns;
  for (int i = 0; i < HeaderColumnCount(); ++i)
    if (!isColumnHidden(i)) visibleColumns.push_back(i);
  std::string text =
      "HEADER:Heigth=" + std::to_string(FHeaderHeight) + ";ColumnCount=" + std::to_string(visibleColumns.size());
  for (std::size_t n = 0; n < visibleColumns.size(); ++n) {
    const THeaderColumn& column = FColumns[static_cast<std::size_t>(visibleColumns[n])];
    // The number counts visible columns only: with columns 0 and 2 shown they become 0 and 1,
    // while GetText below is still asked for 0 and 2.
    text += lineBreak + "COLUMN:Number=" + std::to_string(n) + ";Width=" + std::to_string(column.Width) + ";Text=\"" +
            column.Text + "\"";
  }
  for (const TVrkTreeNode* node : AllNodes()) {
    // The row number is the place among siblings, so it starts again at 0 under each parent.
    text += lineBreak + "ROW:Number=" + std::to_string(node->Index) + ";Height=" + std::to_string(node->Height);
    for (std::size_t n = 0; n < visibleColumns.size(); ++n)
      text += lineBreak + "COLUMN:Number=" + std::to_string(n) + ";Text=\"" +
              (FRenderer != nullptr ? FRenderer->GetText(*node, visibleColumns[n]) : std::string()) + "\"";
  }
  return text;
}

// ---- keyboard navigation ----

void TVrkVirtualTree::KeyPress_FocusNextNodeVertical(bool down, TVrkTreeNode* startNode, int columnIndex) {
  // A negative column means the focused one. A null start node marks the call from a key; the
  // recursive calls below pass a node and so skip the last block, which leaves the control.
  if (columnIndex < 0) columnIndex = FocusedColumn();
  TVrkTreeNode* focusedNode = FocusedNode();
  const int focusedColumn = FocusedColumn();
  const std::vector<TVrkTreeNode*> rows = VisibleNodes();
  if (!rows.empty() && columnIndex >= 0) {
    // The candidates: the start node itself, then the rows after (before)
    // it; without a start node the rows after (before) the focused one.
    std::vector<TVrkTreeNode*> candidates;
    const TVrkTreeNode* from = startNode != nullptr ? startNode : focusedNode;
    // When nothing is focused, or the focused row is not among the visible ones, the search finds
    // nothing and all rows become candidates, from the top going down or from the bottom going up.
    auto at = std::find(rows.begin(), rows.end(), from);
    if (down) {
      if (at == rows.end())
        at = rows.begin();
      else if (startNode == nullptr)
        ++at;
      candidates.assign(at, rows.end());
    } else {
      // A reverse iterator points one element before its base, so at + 1 makes it start on the
      // found row. With rows A, B, C and the focus on B, going up tries A only; with B as start
      // node it tries B, then A.
      auto rat = std::make_reverse_iterator(at == rows.end() ? rows.end() : at + 1);
      if (at == rows.end())
        rat = rows.rbegin();
      else if (startNode == nullptr)
        ++rat;
      candidates.assign(rat, rows.rend());
    }
    for (TVrkTreeNode* candidate : candidates)
      if (CanEditCell(*candidate, columnIndex)) {
        SetFocusedCell(candidate, columnIndex);
        return;
      }
    // No row fits in this column: going down continues at the top of the next column, going up at
    // the bottom of the previous one. The recursion ends at the last or first column.
    if (down && columnIndex < HeaderColumnCount() - 1)
      KeyPress_FocusNextNodeVertical(true, rows.front(), columnIndex + 1);
    else if (!down && columnIndex > 0)
      KeyPress_FocusNextNodeVertical(false, rows.back(), columnIndex - 1);
  }
  if (startNode == nullptr) {
    // An unchanged focus means that no cell was found or the edit refused to end. Asking the edit
    // again tells the two apart: only when it agrees does the focus leave the control.
    if (FocusedNode() == focusedNode && FocusedColumn() == focusedColumn && EndCurrentEdit()) LeaveByTab(down);
    viewport()->update();
  }
}

// Walks cell by cell along the row and on into the neighbouring siblings, wrapping at both ends,
// until an editable cell is found. Unlike the vertical search it does not enter other levels of
// the tree and does not leave the control.
void TVrkVirtualTree::KeyPress_FocusNextNodeHorizontal(bool right) {
  TVrkTreeNode* node = FocusedNode();
  if (node == nullptr || HeaderColumnCount() == 0) return;
  const TVrkTreeNode* startNode = node;
  int startColumn = FocusedColumn();
  int column = startColumn;
  const auto& siblings = node->Parent->Children;
  bool first = true;
  // The bound exceeds the number of cells, so the loop ends in any case: 3 siblings with 2 columns
  // have 6 cells and allow 4 * 3 = 12 steps.
  for (int guard = 0; guard < (static_cast<int>(siblings.size()) + 1) * (HeaderColumnCount() + 1); ++guard) {
    // One step, staying among the siblings of the row.
    if (right) {
      // Past the last column the walk goes to column 0 of the next sibling, and from the last
      // sibling to the first.
      if (++column >= HeaderColumnCount()) {
        column = 0;
        const std::size_t next = static_cast<std::size_t>(node->Index + 1);
        node = next < siblings.size() ? siblings[next].get() : siblings.front().get();
      }
    } else {
      if (--column < 0) {
        column = HeaderColumnCount() - 1;
        node = node->Index > 0 ? siblings[static_cast<std::size_t>(node->Index - 1)].get() : siblings.back().get();
      }
    }
    if (startColumn == -1 && first) {
      startColumn = column;
      startNode = node;
    } else if (node == startNode && column == startColumn) {
      // A full round without an editable cell: the focus stays where it was.
      return;
    }
    first = false;
    if (node->Visible && CanEditCell(*node, column)) {
      SetFocusedCell(node, column);
      return;
    }
  }
}

void TVrkVirtualTree::LeaveByTab(bool forward) {
  // The window's focus chain: the next (previous) control takes the focus.
  QWidget* target = forward ? nextInFocusChain() : previousInFocusChain();
  // Qt's focus chain is a ring, so reaching the tree again means that no other control can take
  // the focus. The guard limits the walk in addition.
  for (int guard = 0; target != nullptr && target != this && guard < 1000; ++guard) {
    // Widgets inside the tree, such as an open editor, are passed over, since moving there would
    // not leave the control.
    if (target->isVisible() && target->isEnabled() && (target->focusPolicy() & Qt::TabFocus) != 0 &&
        target != FFrozenView && !isAncestorOf(target)) {
      target->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
    target = forward ? target->nextInFocusChain() : target->previousInFocusChain();
  }
}

// There is one slot: an action posted before the event is handled replaces the earlier one, and
// the surplus event then finds nothing to run. Qt owns and deletes the posted event.
void TVrkVirtualTree::PostEditorDelayedAction(std::function<void()> action) {
  FEditorDelayedAction = std::move(action);
  QCoreApplication::postEvent(this, new QEvent(kEditorDelayedActionEvent));
}

bool TVrkVirtualTree::event(QEvent* event) {
  if (event->type() == kEditorDelayedActionEvent) {
    // Once: the action is cleared before it runs (it may post another).
    if (std::function<void()> action = std::exchange(FEditorDelayedAction, nullptr)) action();
    return true;
  }
  return QTreeView::event(event);
}

void TVrkVirtualTree::SetDropTarget(TVrkTreeNode* node, TDropMode mode) {
  // A null node and dmNowhere imply each other, so node and mode are either both set or both
  // empty.
  if (node == nullptr) mode = TDropMode::dmNowhere;
  if (mode == TDropMode::dmNowhere) node = nullptr;
  // A drag reports many moves within the same zone; these cause no repaint.
  if (node == FDropTargetNode && mode == FDropMode) return;
  FDropTargetNode = node;
  FDropMode = mode;
  viewport()->update();
}

// The top and bottom quarters of a row mean above and below, the middle means on the node. For a
// row from 100 to 119 the quarter is 5: y up to 104 is above, 105 to 114 on the node, from 115
// below. Rows under 4 pixels high use a quarter of 1.
TVrkVirtualTree::TDropMode TVrkVirtualTree::DropModeAt(const QRect& rowRect, int y) {
  const int quarter = std::max(rowRect.height() / 4, 1);
  if (y < rowRect.top() + quarter) return TDropMode::dmAbove;
  if (y > rowRect.bottom() - quarter) return TDropMode::dmBelow;
  return TDropMode::dmOnNode;
}

void TVrkVirtualTree::PaintDefaultDropMark(QPainter& painter, const QRect& rowRect, TDropMode mode) const {
  const QColor colour = palette().color(QPalette::Active, QPalette::Highlight);
  switch (mode) {
    case TDropMode::dmAbove: painter.fillRect(QRect(rowRect.left(), rowRect.top(), rowRect.width(), 2), colour); break;
    case TDropMode::dmBelow:
      // The bottom edge is inclusive, so a bar 2 pixels high starts one pixel above it to stay
      // within the row.
      painter.fillRect(QRect(rowRect.left(), rowRect.bottom() - 1, rowRect.width(), 2), colour);
      break;
    case TDropMode::dmOnNode:
      painter.setPen(QPen(colour, 2));
      painter.setBrush(Qt::NoBrush);
      // The inset of one pixel keeps the 2-pixel outline inside the row.
      painter.drawRect(rowRect.adjusted(1, 1, -1, -1));
      break;
    case TDropMode::dmNowhere: break;
  }
}

void TVrkVirtualTree::paintEvent(QPaintEvent* event) {
  // The rows are painted first, so the drop mark lies on top of them.
  QTreeView::paintEvent(event);
  if (FDropTargetNode == nullptr || FDropMode == TDropMode::dmNowhere) return;
  QRect row = CellRect(*FDropTargetNode, 0);
  if (!row.isValid()) return;
  // The mark spans the whole viewport, not just the first column's cell.
  row.setLeft(0);
  row.setRight(viewport()->width() - 1);
  QPainter painter(viewport());
  // The callback takes precedence over the renderer, and the default mark appears only when there
  // is no renderer or its PaintDropMark returns false.
  if (OnPaintDropMark)
    OnPaintDropMark(painter, *FDropTargetNode, row, FDropMode);
  else if (FRenderer == nullptr || !FRenderer->PaintDropMark(painter, *FDropTargetNode, row))
    PaintDefaultDropMark(painter, row, FDropMode);
}

void TVrkVirtualTree::keyPressEvent(QKeyEvent* event) {
  // The arrow keys do not reach QTreeView, whose own handling would move the current index without
  // asking CanEditCell.
  switch (event->key()) {
    case Qt::Key_Left: KeyPress_FocusNextNodeHorizontal(false); return;
    case Qt::Key_Right: KeyPress_FocusNextNodeHorizontal(true); return;
    case Qt::Key_Up: KeyPress_FocusNextNodeVertical(false, nullptr, -1); return;
    case Qt::Key_Down: KeyPress_FocusNextNodeVertical(true, nullptr, -1); return;
    default: QTreeView::keyPressEvent(event);
  }
}

// The base class is not called, so a press moves the current cell only by way of CanFocusCell and
// SetFocusedCell. A press on empty space just gives the tree the keyboard focus.
void TVrkVirtualTree::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  TVrkTreeNode* node = NodeOf(index);
  setFocus(Qt::MouseFocusReason);
  if (node == nullptr) return;
  if (CellClicked(*node, index.column(), event->position().toPoint())) return;
  if (CanFocusCell(*node, index.column())) SetFocusedCell(node, index.column());
}

}  // namespace vrk::views::gui::materials
