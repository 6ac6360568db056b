#pragma once
// The program's tree-and-grid control for material data: a tree view whose
// nodes carry one reference each, whose rows have their own heights and
// whose cells are painted and described by a renderer object, so that one
// control serves the material property trees and the materials list.
//
// Besides the renderer the control adds the keyboard navigation from
// editable cell to editable cell (across columns and rows, and out of the
// control with Tab or Shift+Tab), columns kept in place while the others
// scroll (a frozen view over the fixed columns, in step with the tree), a
// text dump of its contents (ToString), which tests use as their oracle,
// the mark of a drop over a row (painted by a handler, the renderer or the
// tree itself), and the once-only delayed action an inline editor posts.
//
// Nodes are made eagerly: SetRootNodeCount makes the top-level nodes and
// asks InitNode for each, which sets the node's data, height and child
// count; children are made the same way. User-interface thread only.

#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAbstractItemModel;

namespace vrk::views::gui::materials {

class TVrkVirtualTree;
class TVrkTreeModel;

// One node of the tree; owned by its parent (the hidden root by the tree).
struct TVrkTreeNode {
  TVrkTreeNode* Parent = nullptr;
  int Index = 0;  // among its siblings
  const void* Data = nullptr;
  int Height = 0;
  bool Visible = true;
  bool Expanded = true;
  std::vector<std::unique_ptr<TVrkTreeNode>> Children;
};

// What the tree asks about painting and texts. The tree owns its renderer;
// a renderer installs itself on the tree it is made for.
class TVrkVirtualTreeRenderer_Virtual {
 public:
  // Makes itself the renderer of "owner" (when given), which frees the
  // previous one.
  explicit TVrkVirtualTreeRenderer_Virtual(TVrkVirtualTree* owner);
  virtual ~TVrkVirtualTreeRenderer_Virtual() = default;
  TVrkVirtualTreeRenderer_Virtual(const TVrkVirtualTreeRenderer_Virtual&) = delete;
  TVrkVirtualTreeRenderer_Virtual& operator=(const TVrkVirtualTreeRenderer_Virtual&) = delete;

  TVrkVirtualTree* Tree() const { return FTree; }

  // False keeps the node expanded.
  virtual bool Collapsing(const TVrkTreeNode& node) { return true; }
  // The background of a cell ("cellRect": the whole cell, column 0 from the
  // row's left edge).
  virtual void BeforeCellPaint(QPainter& painter, const TVrkTreeNode& node, int column, const QRect& cellRect) {}
  // The contents of a cell in "contentRect".
  virtual void DrawNode(QPainter& painter, const TVrkTreeNode& node, int column, const QRect& contentRect,
                        bool selected) {}
  // The row height for the font's pixels per inch: the height times
  // pixelsPerInch / 96, rounded up, when a column of the row has text;
  // otherwise unchanged.
  virtual int MeasureItem(const TVrkTreeNode& node, int height, int pixelsPerInch);
  // The mark of a drop on "node" ("rowRect": the whole row); true when the
  // renderer painted one, false leaves it to the tree's own mark (the base).
  virtual bool PaintDropMark(QPainter& painter, const TVrkTreeNode& node, const QRect& rowRect) { return false; }
  // The parent links from the node up to the hidden root: 1 for a
  // top-level node.
  int NodeDepth(const TVrkTreeNode& node) const;
  // The text of a cell; empty in the base.
  virtual std::string GetText(const TVrkTreeNode& node, int column) const { return {}; }

 private:
  TVrkVirtualTree* FTree;
};

class TVrkVirtualTree : public QTreeView {
  Q_OBJECT
 public:
  explicit TVrkVirtualTree(QWidget* parent = nullptr);
  ~TVrkVirtualTree() override;

  // The renderer; setting another frees the current one and repaints.
  TVrkVirtualTreeRenderer_Virtual* Renderer() const { return FRenderer.get(); }
  void SetRenderer(std::unique_ptr<TVrkVirtualTreeRenderer_Virtual> renderer);

  // ---- nodes ----
  // Frees every node.
  void Clear();
  // Makes "count" top-level nodes (after Clear), each initialised through
  // InitNode, their children recursively.
  void SetRootNodeCount(int count);
  int RootNodeCount() const;
  TVrkTreeNode& HiddenRoot() const { return *FRoot; }
  // Every node in tree order (parents before children), visible or not.
  std::vector<TVrkTreeNode*> AllNodes() const;
  // The visible rows in display order (hidden nodes and the children of
  // collapsed ones left out).
  std::vector<TVrkTreeNode*> VisibleNodes() const;
  void SetNodeVisible(TVrkTreeNode& node, bool visible);
  void SetExpanded(TVrkTreeNode& node, bool expanded);
  void FullExpand();
  // Orders the children of every node by "less" (stable), renumbering them.
  void SortTree(const std::function<bool(const TVrkTreeNode&, const TVrkTreeNode&)>& less);
  int DefaultNodeHeight() const { return FDefaultNodeHeight; }
  void SetDefaultNodeHeight(int height) { FDefaultNodeHeight = height; }

  // ---- columns ----
  struct THeaderColumn {
    std::string Text;
    int Width = 0;
    bool Fixed = false;
  };
  void AddHeaderColumn(const THeaderColumn& column);
  void ClearHeaderColumns();
  int HeaderColumnCount() const { return static_cast<int>(FColumns.size()); }
  const THeaderColumn& HeaderColumn(int index) const { return FColumns.at(static_cast<std::size_t>(index)); }
  int HeaderHeight() const { return FHeaderHeight; }
  void SetHeaderHeight(int height);
  // The width of the visible fixed columns.
  int FixedColumnsWidth() const;
  // Scrolling to a fixed column does nothing (false); true otherwise.
  bool ScrollColumnIntoView(int column);

  // ---- focus ----
  TVrkTreeNode* FocusedNode() const;
  int FocusedColumn() const;
  // Focuses the cell (nil node: no focus); nothing when the current edit
  // cannot end (its editor refuses what was typed).
  void SetFocusedCell(TVrkTreeNode* node, int column);
  // Ends the current inline edit; false when it stays open. True without
  // one (the base has none).
  virtual bool EndCurrentEdit() { return true; }
  bool IsReadOnly() const { return FIsReadOnly; }
  void SetIsReadOnly(bool value);

  // The model index of a cell, and back.
  QModelIndex IndexOf(const TVrkTreeNode& node, int column) const;
  TVrkTreeNode* NodeOf(const QModelIndex& index) const;
  // The rectangle of a cell in viewport coordinates; column 0 from the
  // row's left edge.
  QRect CellRect(const TVrkTreeNode& node, int column) const;

  // "HEADER:", "COLUMN:" and "ROW:" lines joined with CR LF (see the
  // source): header height and columns, then every node with its height
  // and the renderer's text of each column.
  std::string ToString() const;

  // ---- keyboard navigation ----
  virtual bool CanEditCell(const TVrkTreeNode& node, int column) const { return false; }
  // The next editable cell above or below (from "startNode" itself, or
  // from the focused row), going on in the next or previous column; in the
  // outermost call a tree with nowhere to go leaves by Tab.
  virtual void KeyPress_FocusNextNodeHorizontal(bool right);
  virtual void KeyPress_FocusNextNodeVertical(bool down, TVrkTreeNode* startNode, int columnIndex);
  // Moves the focus to the next (previous) control of the window.
  virtual void LeaveByTab(bool forward);

  // ---- editors' delayed actions ----
  // Runs "action" once from the event loop, after the handlers now running
  // (an inline editor's action that may change the tree). A second post
  // before the first ran replaces it.
  void PostEditorDelayedAction(std::function<void()> action);
  bool HasEditorDelayedAction() const { return static_cast<bool>(FEditorDelayedAction); }

  // ---- drop marks ----
  // Where a dragged object would go relative to the node under the cursor.
  enum class TDropMode { dmNowhere, dmAbove, dmOnNode, dmBelow };
  // The node a drag is over and where (nil, dmNowhere: none); repaints.
  void SetDropTarget(TVrkTreeNode* node, TDropMode mode);
  TVrkTreeNode* DropTargetNode() const { return FDropTargetNode; }
  TDropMode DropMode() const { return FDropMode; }
  // Paints the drop mark in place of the renderer's and the tree's own
  // mark when set.
  std::function<void(QPainter& painter, const TVrkTreeNode& node, const QRect& rowRect, TDropMode mode)>
      OnPaintDropMark;
  // The mode of a point in a row: the upper quarter above, the lower
  // quarter below, else on the node.
  static TDropMode DropModeAt(const QRect& rowRect, int y);

 protected:
  // Sets the node's data, height and child count (base: no children).
  virtual void InitNode(TVrkTreeNode& node, int& childCount) {}
  virtual void IsReadOnlyChanged(bool value) {}
  // The content rectangle of a cell inside its cell rectangle.
  virtual QRect ContentRect(const TVrkTreeNode& node, int column, const QRect& cellRect) const;
  // A click on a cell; true when handled (the focus then stays).
  virtual bool CellClicked(TVrkTreeNode& node, int column, const QPoint& position) { return false; }
  // Whether a cell may take the focus (base: every cell).
  virtual bool CanFocusCell(const TVrkTreeNode& node, int column) const { return true; }
  // After the focused cell changed.
  virtual void FocusChanged(TVrkTreeNode* node, int column) {}
  // Whether the node may be dragged (base: none).
  virtual bool CanDragNode(const TVrkTreeNode& node) const { return false; }
  // The tree's own drop mark: a line above or below the row, or a frame
  // around it.
  void PaintDefaultDropMark(QPainter& painter, const QRect& rowRect, TDropMode mode) const;

  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override {}

  // The model changed shape (nodes, columns, visibility).
  void Relayout();

 private:
  friend class TVrkTreeModel;
  friend class TVrkTreeDelegate;
  void MakeChildren(TVrkTreeNode& node, int count);
  void ApplyVisibility(const TVrkTreeNode& parent);
  void UpdateFrozenView();

  std::unique_ptr<TVrkTreeNode> FRoot;
  std::vector<THeaderColumn> FColumns;
  std::unique_ptr<TVrkVirtualTreeRenderer_Virtual> FRenderer;
  TVrkTreeModel* FModel = nullptr;
  QTreeView* FFrozenView = nullptr;
  int FDefaultNodeHeight = 18;
  int FHeaderHeight = 0;
  bool FIsReadOnly = false;
  std::function<void()> FEditorDelayedAction;
  TVrkTreeNode* FDropTargetNode = nullptr;
  TDropMode FDropMode = TDropMode::dmNowhere;
};

}  // namespace vrk::views::gui::materials
