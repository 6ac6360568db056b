#pragma once
// The "Material sets" windows of an opened project. TfrmOutputMaterials
// lists the sets of one set type at a time (optionally grouped) and shows
// the selected set; TfrmOutputMultiMaterials lists the project's material
// groups (one per soil model, per user-defined soil model and per structure
// material type) sorted, and shows all sets of the selected group side by
// side, one value column per set. The set-type and grouping controls of the
// first live in the frame TfrmMaterialSelection.
//
// The windows follow the list: when sets come or go (a phase's materials
// are read again), they drop at once whatever shows the old sets and
// rebuild from the event loop.
//
// The windows are modeless, stay on top and free themselves when closed.
// They only read the sets: every view is read-only. A window's right-hand
// panel takes the property controls of a focused writable property (the
// points of an XY list), shown read-only. Printing, copying and
// the display-units choice are not offered. The material list must outlive
// a window (the opened project closes its windows before its data).
// User-interface thread only.

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "materials/client/materials_group.h"
#include "objectmodel/observer.h"
#include "runtime/gui/vrk_frame.h"
#include "views/gui/materials/materials_tree.h"

class QComboBox;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;

namespace vrk::views::gui::materials {

class TMaterialView;

// The set type ("Soil and interfaces", "Plates", ... in a fixed order, as
// far as the project has them), the group order (soil sets only) and the
// tree of the chosen type's sets. Follows every change of the list.
class TfrmMaterialSelection : public runtime::gui::TfrVrkFrame {
  Q_OBJECT
 public:
  // "classes": the distinct classes of the list's sets; a new frame shows
  // the first set type ungrouped with its first set selected. The handlers
  // go to the tree (either may be empty).
  TfrmMaterialSelection(QWidget* parent, const vrk::materials::TVrkMaterialList& materials,
                        const std::vector<vrk::materials::TVrkMaterialClass>& classes,
                        TMaterialsTree::TDragDropHandler doOnDragDrop = {},
                        TMaterialsTree::TDblClickHandler doOnDblClick = {});
  ~TfrmMaterialSelection() override;

  // Called with the selected set (nil for none or a group) whenever the
  // selection changes; setting it reports the current selection at once.
  void SetOnMaterialSelectionUpdate(std::function<void(vrk::materials::TVrkMaterial*)> handler);
  vrk::materials::TVrkMaterial* SelectedMaterial() const;
  // False for nil or a set the tree does not show.
  bool SelectMaterial(const vrk::materials::TVrkMaterial* material);
  vrk::materials::TVrkMaterialClass SelectedMaterialClass() const { return FSelectedMaterialClass; }
  // Chooses the set type of the class (none for a class not offered).
  void SetSelectedMaterialClass(vrk::materials::TVrkMaterialClass materialClass);

  QComboBox* cbSetType() const { return FSetType; }
  QComboBox* cbGroupOrder() const { return FGroupOrder; }
  TMaterialsTree* MaterialsTree() const { return FMaterialsTree; }
  // The tree's (not owned).
  TMaterialsTreeDragStrategy* DragStrategy() const { return FMaterialsTree->DragStrategy(); }
  void SetDragStrategy(TMaterialsTreeDragStrategy* strategy) { FMaterialsTree->SetDragStrategy(strategy); }

 private:
  void cbSetTypeChange();
  void cbGroupOrderChange();
  void MaterialsChanged();
  void ApplyViewCriteria();
  void SelectFirstNode();
  void NotifySelectionUpdate();

  const vrk::materials::TVrkMaterialList& FMaterials;
  std::unique_ptr<objectmodel::TObserver> FMaterialsObserver;
  vrk::materials::TGroupingOrder FGroupingOrder;
  vrk::materials::TVrkMaterialClass FSelectedMaterialClass = nullptr;
  std::function<void(vrk::materials::TVrkMaterial*)> FOnMaterialSelectionUpdate;
  QComboBox* FSetType;
  QComboBox* FGroupOrder;
  TMaterialsTree* FMaterialsTree;
  bool FFilling = false;
  std::vector<const vrk::materials::TVrkMaterial*> FShownSets;
  bool FRebuildPending = false;
};

class TfrmOutputMaterials : public QWidget {
  Q_OBJECT
 public:
  TfrmOutputMaterials(QWidget* owner, const vrk::materials::TVrkMaterialList& projectMaterials, bool readOnly);
  ~TfrmOutputMaterials() override;

  // Shows the set (nil: no view); the set already shown is kept as it is.
  void ShowSelectedMaterial(vrk::materials::TVrkMaterial* material);
  TMaterialView* MaterialView() const { return FMaterialView.get(); }
  TfrmMaterialSelection* MaterialSelectionFrame() const { return FMaterialSelectionFrame; }
  QPushButton* btnNext() const { return FNext; }
  QPushButton* btnOk() const { return FOk; }

 protected:
  // Escape closes the window as its Close button does (a control that
  // takes the key, such as an open list, keeps it).
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void UpdateNextButton();

  bool FReadOnly;
  std::unique_ptr<objectmodel::TObserver> FNextObserver;
  std::unique_ptr<TMaterialView> FMaterialView;
  TfrmMaterialSelection* FMaterialSelectionFrame;
  QWidget* FViewArea;
  QWidget* FRightPanel;
  QPushButton* FNext;
  QPushButton* FOk;
};

class TfrmOutputMultiMaterials : public QWidget {
  Q_OBJECT
 public:
  TfrmOutputMultiMaterials(QWidget* owner, const vrk::materials::TVrkMaterialList& projectMaterials, bool readOnly);
  ~TfrmOutputMultiMaterials() override;

  // Shows the sets of the selected group (nothing without a selection).
  void ShowSelectedGroup();
  // Calls Next of the view (nothing without one).
  void btnNextClick();

  TMaterialView* MaterialView() const { return FMaterialView.get(); }
  QListWidget* lbxMaterialTypes() const { return FMaterialTypes; }
  QPushButton* btnNext() const { return FNext; }
  QPushButton* btnOk() const { return FOk; }
  const vrk::materials::TMaterialsGroupList& MaterialGroups() const { return *FMaterialGroups; }

 protected:
  // Escape closes the window as its Close button does.
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void UpdateNextButton();
  void FillGroupList();
  void MaterialsChanged();

  const vrk::materials::TVrkMaterialList& FProjectMaterials;
  bool FReadOnly;
  std::unique_ptr<vrk::materials::TMaterialsGroupList> FMaterialGroups;
  std::unique_ptr<objectmodel::TObserver> FMaterialsObserver;
  std::vector<const vrk::materials::TVrkMaterial*> FShownSets;
  bool FRebuildPending = false;
  std::unique_ptr<vrk::materials::TVrkMaterialListFilter> FMaterialListFilter;
  std::unique_ptr<objectmodel::TObserver> FNextObserver;
  std::unique_ptr<TMaterialView> FMaterialView;
  QWidget* FViewArea;
  QWidget* FRightPanel;
  QLabel* FSetType;
  QListWidget* FMaterialTypes;
  QPushButton* FNext;
  QPushButton* FOk;
};

// Open a window on a project's sets and show it; the window frees itself
// when closed.
TfrmOutputMultiMaterials* ShowMultiMaterialsForm(QWidget* owner, const vrk::materials::TVrkMaterialList& materials);
TfrmOutputMaterials* ShowMaterialsForm(QWidget* owner, const vrk::materials::TVrkMaterialList& materials);

}  // namespace vrk::views::gui::materials
