#pragma once
// The list of material sets on the left of the "Material sets" window: the
// sets of exactly one material class of a project's list, as a flat list of
// names or under folder nodes grouped by soil model, by drainage type or by
// the first letter of the name; groups and sets sorted by caption (letters
// a to z without regard to case). Every set line starts with a swatch of
// the set's colour.
//
// The tree does not own the list or the sets; both must outlive it. It
// offers no dragging of sets: the window that shows it takes no drops.
// User-interface thread only.

#include <deque>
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

class TMaterialsTree : public TVrkVirtualTree {
  Q_OBJECT
 public:
  TMaterialsTree(QWidget* parent, const vrk::materials::TVrkMaterialList& materials);
  ~TMaterialsTree() override;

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
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

 private:
  void SetMultiLevel(bool multiLevel);

  const vrk::materials::TVrkMaterialList& FMaterials;
  vrk::materials::TVrkMaterialClass FMaterialClass = nullptr;
  vrk::materials::TGroupingOrder FGroupingOrder = vrk::materials::goNone;
  std::unique_ptr<vrk::materials::TVrkMaterialListFilter> FMaterialsFilter;
  // The group keys of the current grouping, ascending.
  std::vector<int> FGroupValues;
  std::vector<std::string> FGroupNames;
  std::deque<TMaterialsTreeNodeData> FNodeData;
  bool FIsMultiLevel = false;
};

}  // namespace vrk::views::gui::materials
