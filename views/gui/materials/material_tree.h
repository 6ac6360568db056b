#pragma once
// The property tree of one or several material sets of one class: the
// groups and rows of a tree definition (from a tree controller), with the
// columns Property, Unit and one Value column per set, and a filler column.
// Each cell is described and drawn by the row viewer of its row; the
// renderer decides colours (the caption column's level bands, white value
// cells, grey locked ones), which rows show (a row while a shown set
// publishes its property, a group while one of its rows shows) and the
// texts.
//
// An editable tree (not ReadOnly) opens the property's inline editor when a
// writable value cell takes the focus, and toggles a Boolean with one
// click; the program's windows show their trees read-only. The tree does
// not own the sets, the filter or the definition: the filter
// and the sets must outlive it, the definition is the controller's.
// User-interface thread only.

#include <QColor>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "materials/pages/material_tree_controller.h"
#include "materials/pages/material_tree_definition.h"
#include "views/gui/materials/vrk_virtual_tree.h"

namespace vrk::objectmodel {
class TObserver;
class TVrkIntrinsicProperty;
class TVrkInterpreter_Virtual;
}  // namespace vrk::objectmodel

namespace vrk::runtime::units {
class TUnitConverter;
}

namespace vrk::views::gui::materials {

class TMaterialTree;
class TBaseIPEditor;
class TIPVirtualTreeViewEditLink;

// The caption column's band colours by level (1 to 3) and by whether the
// node's index among its siblings is even; the neutral cell colour.
QColor LevelBandColour(int level, bool evenIndex);
QColor NeutralCellColour();

class TMaterialTreeRenderer : public TVrkVirtualTreeRenderer_Virtual {
 public:
  explicit TMaterialTreeRenderer(TMaterialTree* owner);
  ~TMaterialTreeRenderer() override;

  // Follows the first set's begin- and end-update notifications (the tree
  // is held in an update meanwhile; visibility is recomputed at the end).
  void SetMaterials(const vrk::materials::TVrkMaterialListFilter* materials);
  // Recomputes the visibility of every row and group.
  void SynchronizeGUI();

  bool Collapsing(const TVrkTreeNode& node) override;
  void BeforeCellPaint(QPainter& painter, const TVrkTreeNode& node, int column, const QRect& cellRect) override;
  void DrawNode(QPainter& painter, const TVrkTreeNode& node, int column, const QRect& contentRect,
                bool selected) override;
  int MeasureItem(const TVrkTreeNode& node, int height, int pixelsPerInch) override;
  std::string GetText(const TVrkTreeNode& node, int column) const override;

 private:
  bool UpdateVisibility(TVrkTreeNode& node);
  TMaterialTree& MaterialTree() const;

  const vrk::materials::TVrkMaterialListFilter* FMaterials = nullptr;
  std::unique_ptr<objectmodel::TObserver> FBeginUpdateObserver;
  std::unique_ptr<objectmodel::TObserver> FEndUpdateObserver;
  // The tree's updates are held by a material's update.
  bool FHeld = false;
};

class TMaterialTree : public TVrkVirtualTree {
  Q_OBJECT
 public:
  // "columnsDefinition" must outlive the tree.
  TMaterialTree(QWidget* parent, const vrk::materials::TMaterialColumnsDefinition& columnsDefinition);
  ~TMaterialTree() override;

  // The shown sets, in column order: builds the columns (once per tree)
  // and follows the sets' parameters. The filter must outlive the tree or
  // be replaced first.
  void SetMaterials(const vrk::materials::TVrkMaterialListFilter* materials);
  const vrk::materials::TVrkMaterialListFilter* Materials() const { return FMaterials; }
  const vrk::materials::TActualColumsArray& ActualColumns() const { return FActualColumns; }

  // Loads a controller's definition: the rows of its root, all expanded,
  // visibility recomputed.
  void LoadTreeDefinition(const vrk::materials::TMaterialTreeController& controller);
  const vrk::materials::TTreeDefinitionGroup* Root() const { return FRoot; }

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool value);

  // The definition node of a tree node.
  static const vrk::materials::TTreeDefinitionNode* DefinitionOf(const TVrkTreeNode& node);
  // The set of a column: nil for the filler, the first set for the
  // Property and Unit columns.
  vrk::materials::TVrkMaterial* ColumnMaterial(int column) const;
  // The property of a row in the column's set; nil for groups and the
  // filler.
  objectmodel::TVrkIntrinsicProperty* NodeToIntrinsicProperty(const TVrkTreeNode& node, int column) const;
  // The first node whose row is named by the kind's identifier (and the
  // indexer unless -1), ignoring case; nil.
  TVrkTreeNode* GetNode(vrk::materials::TMatPropKind kind, int indexer) const;
  // Focuses the cell of the index-th column of the type; nothing without
  // such a column.
  void EditNodeColumn(TVrkTreeNode& node, vrk::materials::TMaterialColumnType columnType, int index);
  // Value cells of an actual column that can take the focus and have a
  // property.
  bool CanFocusCell(const TVrkTreeNode& node, int column) const override;
  // Value cells of writable properties that have alternatives.
  bool CanEditCell(const TVrkTreeNode& node, int column) const override;
  // True when the value cell is locked (no set, or the property is read-only
  // or not published).
  bool ValueCellIsLocked(const TVrkTreeNode& node, int column) const;
  void LeaveByTab(bool forward) override;
  bool EndCurrentEdit() override;
  // Cancels the current edit: the property keeps its value.
  void CancelCurrentEdit();
  // The link of the open edit; nil while none is open.
  TIPVirtualTreeViewEditLink* ActiveEditLink() const { return FActiveEditLink.get(); }
  // With an interpreter, edits run as command text ("set", "rename").
  objectmodel::TVrkInterpreter_Virtual* Interpreter = nullptr;
  // Handed to the editors (a number with a unit takes its unit's
  // tolerance); none by default.
  const runtime::units::TUnitConverter* UnitConverter = nullptr;
  // Each inline editor right after it is made, before it shows the value
  // (the host offers an object reference's choices here).
  std::function<void(TBaseIPEditor& editor, TVrkTreeNode& node, int column)> OnEditorCreated;

  // After every node initialisation and after a change of a shown
  // parameter.
  std::function<void()> OnPropertyInTreeChanged;
  // After the rows' visibility was recomputed.
  std::function<void()> OnRowsShownChanged;
  // Whether any row or group is shown.
  bool HasShownRows() const;

  static constexpr int kHeaderHeight = 25;
  static constexpr int kIndent = 15;

 protected:
  void InitNode(TVrkTreeNode& node, int& childCount) override;
  QRect ContentRect(const TVrkTreeNode& node, int column, const QRect& cellRect) const override;
  bool CellClicked(TVrkTreeNode& node, int column, const QPoint& position) override;
  void changeEvent(QEvent* event) override;
  void FocusChanged(TVrkTreeNode* node, int column) override;
  // An open editor scrolled under the fixed columns hides, and shows again
  // with the focus when it comes back.
  void scrollContentsBy(int dx, int dy) override;
  void showEvent(QShowEvent* event) override;

 private:
  void RebuildColumns();
  void ParameterChanged(objectmodel::TRootObject* sender);
  void UpdateDefaultNodeHeight();
  void StartEdit(TVrkTreeNode& node, int column);
  // Frees the links of ended edits from the event loop, never inside one of
  // their own handlers.
  void ReleaseEditLinkLater();

  TMaterialTreeRenderer* FMaterialTreeRenderer = nullptr;
  const vrk::materials::TVrkMaterialListFilter* FMaterials = nullptr;
  std::unique_ptr<objectmodel::TObserver> FMaterialsObserver;
  const vrk::materials::TMaterialColumnsDefinition& FColumnsDefinition;
  vrk::materials::TActualColumsArray FActualColumns;
  const vrk::materials::TTreeDefinitionGroup* FRoot = nullptr;
  bool FReadOnly = false;
  std::unique_ptr<TIPVirtualTreeViewEditLink> FActiveEditLink;
  std::vector<std::unique_ptr<TIPVirtualTreeViewEditLink>> FReleasedEditLinks;
};

}  // namespace vrk::views::gui::materials
