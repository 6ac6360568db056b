#pragma once
// The list of material sets on the left of the "Material sets" window: the
// sets of exactly one material class of a project's list, as a flat list of
// names or under folder nodes grouped by soil model, by drainage type or by
// the first letter of the name; groups and sets sorted by caption (letters
// a to z without regard to case). Every set line starts with a swatch of
// the set's colour.
//
// Sets may be dragged from one materials tree onto another (never onto the
// tree itself): a set node may be dragged unless a drag strategy refuses
// its set, and the strategy hears of the start and the end of every drag;
// the receiving tree marks the row under the cursor and hands the drop to
// the handler it was made with. A tree made without a drop handler takes
// no drags, and no drag starts while no other tree could take it: the
// "Material sets" windows make their trees so, and the mouse selects sets
// there as before.
//
// The tree does not own the list, the sets or the drag strategy; the list
// and the sets must outlive it. User-interface thread only.

#include <QMimeData>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "materials/base/material.h"
#include "materials/kinds/material_types.h"
#include "views/gui/materials/vrk_virtual_tree.h"

namespace vrk::objectmodel {
class TUniqueID;
}

namespace vrk::views::gui::materials {

// What every node of the tree carries.
struct TMaterialsTreeNodeData {
  std::string Caption;
  int SoilModel = 0;
  int Drainage = 0;
  vrk::materials::TVrkMaterial* Material = nullptr;  // nil on group nodes
};

class TMaterialsTree;

// Decides which sets may be dragged out of a materials tree and hears of
// the start and the end of each drag.
class TMaterialsTreeDragStrategy : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;
  virtual bool IsDragAllowed(const vrk::materials::TVrkMaterial& material) const = 0;
  virtual void StartDrag() = 0;
  virtual void EndDrag() = 0;
};

// What a drag out of a materials tree carries: the tree and the dragged
// sets (also as their names, one a line, in kMimeType).
class TMaterialsTreeMimeData : public QMimeData {
  Q_OBJECT
 public:
  static constexpr const char* kMimeType = "application/x-gorvan-material-sets";
  TMaterialsTreeMimeData(TMaterialsTree* source, std::vector<vrk::materials::TVrkMaterial*> materials);
  // Nil once the tree is gone.
  TMaterialsTree* Source() const { return FSource; }
  const std::vector<vrk::materials::TVrkMaterial*>& Materials() const { return FMaterials; }

 private:
  QPointer<TMaterialsTree> FSource;
  std::vector<vrk::materials::TVrkMaterial*> FMaterials;
};

class TMaterialsTree : public TVrkVirtualTree {
  Q_OBJECT
 public:
  // A drop of sets from another tree: the receiving tree, the tree they
  // come from, the row under the cursor (nil over empty space) and where
  // relative to it.
  using TDragDropHandler =
      std::function<void(TMaterialsTree& target, TMaterialsTree& source, TVrkTreeNode* targetNode, TDropMode mode)>;
  using TDblClickHandler = std::function<void(TMaterialsTree& tree)>;

  // Either handler may be empty.
  TMaterialsTree(QWidget* parent, const vrk::materials::TVrkMaterialList& materials, TDragDropHandler doOnDragDrop = {},
                 TDblClickHandler doOnDblClick = {});
  ~TMaterialsTree() override;

  // Not owned; nil (the default) lets every set node be dragged.
  TMaterialsTreeDragStrategy* DragStrategy() const { return FDragStrategy; }
  void SetDragStrategy(TMaterialsTreeDragStrategy* strategy) { FDragStrategy = strategy; }
  // The tree a drag comes from when this tree takes it: another materials
  // tree, and this tree has a drop handler; nil otherwise.
  TMaterialsTree* AcceptedDragSource(const QMimeData* data) const;

  // Rebuilds the tree for the sets of exactly the class, in the grouping
  // order; a nil class leaves it unchanged.
  void SetViewCriteria(vrk::materials::TVrkMaterialClass materialClass, vrk::materials::TGroupingOrder order);
  vrk::materials::TGroupingOrder GroupingOrder() const { return FGroupingOrder; }
  vrk::materials::TVrkMaterialClass MaterialClass() const { return FMaterialClass; }
  // The sets shown, in list order (nil before the first criteria).
  const vrk::materials::TVrkMaterialListFilter* MaterialsFilter() const { return FMaterialsFilter.get(); }

  // No nodes and no filter (the criteria stay for the next rebuild).
  void ClearView();
  // Clears the selection, then selects and focuses the first set node of
  // the identifier; false when no set has it.
  bool SelectMaterial(const objectmodel::TUniqueID& uniqueID);
  // The set of the focused node; nil without one or on a group node.
  vrk::materials::TVrkMaterial* SelectedMaterial() const;
  // The sets of the selected nodes in tree order (groups skipped).
  std::vector<vrk::materials::TVrkMaterial*> SelectedMaterials() const;
  // The last unselected node before the focused one, else the first after
  // it; its set (nil for none or a group).
  vrk::materials::TVrkMaterial* GetUnselectedMaterialNearFocusedNode() const;
  static const TMaterialsTreeNodeData* DataOf(const TVrkTreeNode& node);
  // Whether the node is selected.
  bool IsSelected(const TVrkTreeNode& node) const;
  // Makes the node the focused and only selected one.
  void FocusAndSelect(TVrkTreeNode& node);

  // The focused node changed.
  std::function<void()> OnFocusChanged;

 protected:
  void InitNode(TVrkTreeNode& node, int& childCount) override;
  QRect ContentRect(const TVrkTreeNode& node, int column, const QRect& cellRect) const override;
  void FocusChanged(TVrkTreeNode* node, int column) override;
  // Set nodes, unless the drag strategy refuses their set, while another
  // tree takes drops.
  bool CanDragNode(const TVrkTreeNode& node) const override;
  void startDrag(Qt::DropActions supportedActions) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

 private:
  void SetMultiLevel(bool multiLevel);
  // The live trees with a drop handler.
  static std::vector<TMaterialsTree*>& DropTargets();
  // Whether another tree could take a drag from this one.
  bool CanDropElsewhere() const;
  // The row under a point of the viewport (nil over empty space) and where
  // a drop there would go.
  TVrkTreeNode* DropPlace(const QPoint& position, TDropMode& mode) const;

  const vrk::materials::TVrkMaterialList& FMaterials;
  vrk::materials::TVrkMaterialClass FMaterialClass = nullptr;
  vrk::materials::TGroupingOrder FGroupingOrder = vrk::materials::goNone;
  std::unique_ptr<vrk::materials::TVrkMaterialListFilter> FMaterialsFilter;
  // The group keys of the current grouping, ascending.
  std::vector<int> FGroupValues;
  std::vector<std::string> FGroupNames;
  std::deque<TMaterialsTreeNodeData> FNodeData;
  bool FIsMultiLevel = false;
  TDragDropHandler FDoOnDragDrop;
  TDblClickHandler FDoOnDblClick;
  QPointer<TMaterialsTreeDragStrategy> FDragStrategy;
};

}  // namespace vrk::views::gui::materials
