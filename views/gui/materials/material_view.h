#pragma once
// The material views: the parameters of one material set, or of several
// sets of one class side by side, as property trees, one tree per page
// family (general data, model parameters, groundwater, thermal, interfaces,
// initial conditions, contact for soil; mechanical and thermal for
// structure materials). With several families the trees are the tabs of a
// page control; a tab whose tree changed while hidden carries " *".
//
// CreateMaterialView picks the families from the set's class and from the
// material client's thermal and material-point switches. The views do not
// own the sets (they must outlive the view); a view owns its copy of the
// filter it is given. User-interface thread only.

#include <memory>
#include <string>
#include <vector>

#include "materials/base/material.h"
#include "materials/pages/material_tree_controller.h"
#include "objectmodel/observer.h"
#include "runtime/gui/vrk_frame.h"

class QTabWidget;

namespace vrk::materials {
class TMatSoil;
}

namespace vrk::views::gui::materials {

class TMaterialTree;
struct TVrkTreeNode;

// One property tree of one page family.
class TMaterialTreeView : public runtime::gui::TfrVrkFrame {
  Q_OBJECT
 public:
  // "family" is the page's mandatory controller ancestor; its columns
  // definition shapes the tree.
  TMaterialTreeView(QWidget* parent, bool readOnly, const objectmodel::TClassDescriptor& family);

  // A different filter is shown and the family's controller for its first
  // set chosen; the same filter again changes nothing. Not owned.
  void SetMaterials(const vrk::materials::TVrkMaterialListFilter* materials);
  // Asks the registry for the family's controller of the first set's tree
  // target object and loads its tree when it differs from the current one.
  void UpdateTreeController();
  const vrk::materials::TMaterialTreeController* TreeController() const { return FTreeController; }
  const objectmodel::TClassDescriptor& Family() const { return FFamily; }
  TMaterialTree& Tree() const { return *FTree; }

  TVrkTreeNode* GetNode(vrk::materials::TMatPropKind kind, int indexer) const;
  void EditNode(TVrkTreeNode& node);
  // Focuses the tree on the first row of its first group.
  void FocusFirstRow();
  void RefreshTree();

  // A property of the tree changed (with this view).
  std::function<void(TMaterialTreeView*)> OnPropertyInViewChanged;

 private:
  const objectmodel::TClassDescriptor& FFamily;
  const vrk::materials::TVrkMaterialListFilter* FMaterials = nullptr;
  const vrk::materials::TMaterialTreeController* FTreeController = nullptr;
  TMaterialTree* FTree;
};

class TMaterialView : public runtime::gui::TfrVrkFrame {
  Q_OBJECT
 public:
  // One tree view per family, in order; tabs only for more than one.
  TMaterialView(QWidget* parent, const std::vector<const objectmodel::TClassDescriptor*>& families, bool readOnly);
  ~TMaterialView() override;

  // Shows one set (through a filter of it).
  void SetMaterial(vrk::materials::TVrkMaterial* material);
  vrk::materials::TVrkMaterial* Material() const { return FMaterial; }
  // Shows the sets of a filter (copied), one value column per set. A soil
  // set first in it makes the view follow a change of its soil model.
  void SetMaterials(const vrk::materials::TVrkMaterialListFilter& materials);
  const vrk::materials::TVrkMaterialListFilter* Materials() const { return FMaterials.get(); }

  int TreeViewCount() const { return static_cast<int>(FTreeViews.size()); }
  TMaterialTreeView& TreeView(int index) const { return *FTreeViews.at(static_cast<std::size_t>(index)); }
  // The tree view of the active page (the only one without tabs).
  TMaterialTreeView* ActiveTreeView() const;
  bool IsPageControlView() const { return FIsPageControlView; }
  QTabWidget* PageControl() const { return FPageControl; }
  // The caption of page "index" (with " *" when marked).
  std::string PageCaption(int index) const;
  bool PageModified(int index) const;
  // The active page carries no mark: marking it does nothing.
  void SetPageModified(int index, bool value);

  // A page whose tree shows no row (a thermal page of sets without thermal
  // parameters) is not offered; Next and Previous pass it by.
  bool PageShown(int index) const;
  // Next and Previous select the next (previous) shown page, then notify.
  void Next();
  void Previous();
  bool NextVisible() const;
  bool NextEnabled() const;
  bool PreviousVisible() const { return NextVisible(); }
  bool PreviousEnabled() const;
  // Notified whenever the active page may have changed.
  objectmodel::TObservable& NextObservable() const { return *FNextObservable; }

  // Activates the first page whose tree has the parameter's row and
  // focuses its value; nothing without such a page.
  void SetActiveParameter(vrk::materials::TMatPropKind kind, int indexer);

 private:
  void SoilModelChanged();
  void ForgetObservedSoil();
  void UpdateShownPages();
  // The shown page after (before) the active one; -1 for none.
  int NextShownPage(int step) const;

  std::vector<TMaterialTreeView*> FTreeViews;
  vrk::materials::TVrkMaterial* FMaterial = nullptr;
  std::unique_ptr<vrk::materials::TVrkMaterialListFilter> FMaterials;
  std::unique_ptr<objectmodel::TObservable> FNextObservable;
  vrk::materials::TMatSoil* FObservedSoil = nullptr;
  bool FReadOnly;
  bool FIsPageControlView;
  QTabWidget* FPageControl = nullptr;
};

// The families of a set: soil (with or without thermal, material-point
// variant), embedded piles, geogrids, 2D anchors, any other set.
std::vector<const objectmodel::TClassDescriptor*> MaterialViewFamilies(const vrk::materials::TVrkMaterial& material,
                                                                       bool thermal, bool materialPoint);
// A view without parent for the families of the set (the material client's
// switches), nil for nil; the caller sets its sets. The filter form decides
// by the filter's first set and answers nil for an empty filter.
std::unique_ptr<TMaterialView> CreateMaterialView(vrk::materials::TVrkMaterial* material, bool readOnly);
std::unique_ptr<TMaterialView> CreateMaterialView(const vrk::materials::TVrkMaterialListFilter& materials,
                                                  bool readOnly);

}  // namespace vrk::views::gui::materials
