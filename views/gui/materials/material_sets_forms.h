#pragma once
// The "Material sets" window of an opened project that shows the sets of a
// material group side by side: the project's material groups (one per soil
// model, per user-defined soil model and per structure material type) in a
// sorted list on the left, and all sets of the selected group in one
// material view, one value column per set. The first group shows at once.
//
// The window is modeless, stays on top and frees itself when closed. It
// only reads the sets: every view is read-only. Printing, copying and the
// display-units choice are not offered. The material list must outlive the
// window (the opened project closes its windows before its data).
// User-interface thread only.

#include <QWidget>

#include <memory>

#include "materials/client/materials_group.h"
#include "objectmodel/observer.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace vrk::views::gui::materials {

class TMaterialView;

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

 private:
  void UpdateNextButton();

  const vrk::materials::TVrkMaterialList& FProjectMaterials;
  bool FReadOnly;
  std::unique_ptr<vrk::materials::TMaterialsGroupList> FMaterialGroups;
  std::unique_ptr<vrk::materials::TVrkMaterialListFilter> FMaterialListFilter;
  std::unique_ptr<objectmodel::TObserver> FNextObserver;
  std::unique_ptr<TMaterialView> FMaterialView;
  QWidget* FViewArea;
  QLabel* FSetType;
  QListWidget* FMaterialTypes;
  QPushButton* FNext;
  QPushButton* FOk;
};

// Opens the window on a project's sets and shows it; the window frees
// itself when closed.
TfrmOutputMultiMaterials* ShowMultiMaterialsForm(QWidget* owner, const vrk::materials::TVrkMaterialList& materials);

}  // namespace vrk::views::gui::materials
