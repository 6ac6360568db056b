#pragma once
// The "Data tree" window: one information tree (tables/info/info_tree.h),
// owned by the window, which frees itself when closed.
//
// Every child of the root is a row, and below it, recursively, its own
// children, all expanded; the root has no row and gives the window its
// caption. Group rows (level 1) are bold on a green background across all
// columns; other rows get a green strip 24 pixels wide in column 0. Plain
// texts are centred vertically; rich texts are drawn bottom-aligned with
// room for sub- and superscripts; ttUser texts are drawn by their node
// (word-wrapped comments), and rows whose root asks for it take the height
// their node needs. Column widths are the root's, given at 96 pixels per
// inch, scaled to the screen.
//
// "Copy" puts the tree's text export on the clipboard; "Print" prints it as
// a boxed table in the project's table frame, the description and page
// number on every page.

#include <QAbstractItemModel>
#include <QPrinter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QWidget>
#include <memory>
#include <unordered_map>

#include "tables/info/info_tree.h"

namespace vrk::tables::gui {

class TInfoTreeModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  explicit TInfoTreeModel(const TRootTreeNodeInfo& root, QObject* parent = nullptr);
  const TTreeNodeInfo* NodeOf(const QModelIndex& index) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  // The text (DisplayRole), for accessibility and tests.
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  void MapParents(const TTreeNodeInfo& node);
  const TRootTreeNodeInfo& FRoot;
  std::unordered_map<const TTreeNodeInfo*, const TTreeNodeInfo*> FParents;
  std::unordered_map<const TTreeNodeInfo*, int> FRows;
};

class TInfoTreeDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  TInfoTreeDelegate(const TInfoTreeModel& model, const TRootTreeNodeInfo& root, QTreeView& tree);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The rich-text height of "W^W#_g#" plus 3 pixels.
  int DefaultRowHeight() const;

 private:
  const TInfoTreeModel& FModel;
  const TRootTreeNodeInfo& FRoot;
  QTreeView& FTree;
};

class TTreeDataForm : public QWidget {
  Q_OBJECT
 public:
  // A window of "owner" (may be null) that owns the tree.
  TTreeDataForm(QWidget* owner, std::unique_ptr<TRootTreeNodeInfo> root);
  ~TTreeDataForm() override;

  const TRootTreeNodeInfo& Root() const { return *FRoot; }
  TInfoTreeModel& Model() const { return *FModel; }
  // Lays the columns out for the tree's width (the root's widths scaled to
  // the screen) and the rows that take their own height.
  void ResizeColumns();

  QTreeView* TreeMain;
  QPushButton* btnCopy;
  QPushButton* btnPrint;
  QPushButton* btnClose;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<TRootTreeNodeInfo> FRoot;
  std::unique_ptr<TInfoTreeModel> FModel;
  std::unique_ptr<TInfoTreeDelegate> FDelegate;
};

// Prints the tree as a boxed table centred on the pages, each page framed
// with the project's table frame (description, output title, date, page
// number); group rows bold. A one-column tree measures its rows on that
// column.
void PrintInfoTree(const TRootTreeNodeInfo& root, QPrinter& printer);

}  // namespace vrk::tables::gui
