#include "views/gui/materials/material_view.h"

#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "materials/base/material_list.h"
#include "materials/client/material_client.h"
#include "materials/pages/non_soil_tree_controllers.h"
#include "materials/pages/soil_tree_controllers.h"
#include "materials/soil/soil_material.h"
#include "materials/structures/anchor_materials.h"
#include "materials/structures/embedded_beam_materials.h"
#include "materials/structures/geogrid_material.h"
#include "runtime/translation.h"
#include "views/gui/materials/material_tree.h"

namespace vrk::views::gui::materials {

namespace mat = vrk::materials;
namespace om = vrk::objectmodel;

namespace {

// The component name of a family's tree view: the class name with "<",
// "." and "," as "_", blanks and ">" dropped.
QString TreeViewName(const om::TClassDescriptor& family) {
  std::string name;
  for (char c : std::string(family.ClassName())) {
    if (c == '<' || c == '.' || c == ',')
      name += '_';
    else if (c != ' ' && c != '>')
      name += c;
  }
  return QString::fromStdString(name);
}

const std::string kModifiedMark = " *";

}  // namespace

// ---- one tree ----

TMaterialTreeView::TMaterialTreeView(QWidget* parent, bool readOnly, const om::TClassDescriptor& family)
    : TfrVrkFrame(parent), FFamily(family) {
  setObjectName(TreeViewName(family));
  const mat::TMaterialColumnsDefinition* columns = nullptr;
  // The family's columns: every page of this program has the same.
  for (mat::TMaterialTreeController* controller : mat::TMaterialTreeControllers::GetAssociatedObjectList(&family))
    if ((columns = controller->ColumnsDefinition()) != nullptr) break;
  FTree = new TMaterialTree(this, columns != nullptr ? *columns : mat::MaterialPropertyColumns());
  FTree->setFont(font());
  FTree->SetReadOnly(readOnly);
  FTree->SetIsReadOnly(readOnly);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTree);
  FTree->OnPropertyInTreeChanged = [this] {
    if (OnPropertyInViewChanged) OnPropertyInViewChanged(this);
  };
}

void TMaterialTreeView::SetMaterials(const mat::TVrkMaterialListFilter* materials) {
  if (materials == FMaterials) return;
  FMaterials = materials;
  FTree->SetMaterials(materials);
  UpdateTreeController();
}

void TMaterialTreeView::UpdateTreeController() {
  if (FMaterials == nullptr || FMaterials->Count() == 0) return;
  om::TVrkObject* target = FMaterials->GetMaterial(0)->TreeTargetObject();
  if (target == nullptr) return;
  const mat::TMaterialTreeController* controller =
      mat::TMaterialTreeControllers::GetAssociatedObjectFor(target, &FFamily);
  if (controller == nullptr || controller == FTreeController) return;
  FTreeController = controller;
  FTree->LoadTreeDefinition(*controller);
}

TVrkTreeNode* TMaterialTreeView::GetNode(mat::TMatPropKind kind, int indexer) const {
  return FTree->GetNode(kind, indexer);
}

void TMaterialTreeView::EditNode(TVrkTreeNode& node) { FTree->EditNodeColumn(node, mat::mcValue, 0); }

void TMaterialTreeView::FocusFirstRow() {
  FTree->setFocus();
  TVrkTreeNode& root = FTree->HiddenRoot();
  if (root.Children.empty() || root.Children.front()->Children.empty()) return;
  TVrkTreeNode* first = root.Children.front()->Children.front().get();
  FTree->EditNodeColumn(*first, mat::mcValue, 0);
  if (FTree->FocusedNode() != nullptr && !FTree->CanEditCell(*FTree->FocusedNode(), FTree->FocusedColumn()))
    FTree->KeyPress_FocusNextNodeVertical(true, nullptr, -1);
}

void TMaterialTreeView::RefreshTree() { FTree->viewport()->update(); }

// ---- the view ----

TMaterialView::TMaterialView(QWidget* parent, const std::vector<const om::TClassDescriptor*>& families, bool readOnly)
    : TfrVrkFrame(parent),
      FNextObservable(std::make_unique<om::TObservable>()),
      FReadOnly(readOnly),
      FIsPageControlView(families.size() > 1) {
  setObjectName("MaterialView");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  if (FIsPageControlView) {
    FPageControl = new QTabWidget(this);
    FPageControl->setObjectName("pc");
    layout->addWidget(FPageControl);
  }
  for (const om::TClassDescriptor* family : families) {
    auto* view = new TMaterialTreeView(FIsPageControlView ? nullptr : this, readOnly, *family);
    view->Tree().OnRowsShownChanged = [this] { UpdateShownPages(); };
    view->OnPropertyInViewChanged = [this](TMaterialTreeView* changed) {
      const auto at = std::find(FTreeViews.begin(), FTreeViews.end(), changed);
      if (FIsPageControlView && at != FTreeViews.end())
        SetPageModified(static_cast<int>(at - FTreeViews.begin()), true);
    };
    if (FIsPageControlView) {
      FPageControl->addTab(view, QString());
    } else {
      layout->addWidget(view);
    }
    FTreeViews.push_back(view);
  }
  if (FIsPageControlView) {
    FPageControl->setCurrentIndex(0);
    connect(FPageControl, &QTabWidget::currentChanged, this, [this](int index) {
      // Opening a page removes its mark.
      SetPageModified(index, false);
      FNextObservable->NotifyObservers();
      if (TMaterialTreeView* view = ActiveTreeView()) view->FocusFirstRow();
    });
  }
}

TMaterialView::~TMaterialView() {
  // A later change of the set's soil model must not reach a freed view.
  ForgetObservedSoil();
  for (TMaterialTreeView* view : FTreeViews) {
    view->OnPropertyInViewChanged = nullptr;
    view->Tree().OnRowsShownChanged = nullptr;
  }
}

bool TMaterialView::PageShown(int index) const {
  if (index < 0 || index >= TreeViewCount()) return false;
  return !FIsPageControlView || FPageControl->isTabVisible(index);
}

void TMaterialView::UpdateShownPages() {
  if (!FIsPageControlView || FMaterials == nullptr) return;
  for (int i = 0; i < TreeViewCount(); ++i) FPageControl->setTabVisible(i, TreeView(i).Tree().HasShownRows());
  if (!PageShown(FPageControl->currentIndex()))
    for (int i = 0; i < TreeViewCount(); ++i)
      if (PageShown(i)) {
        FPageControl->setCurrentIndex(i);
        break;
      }
  FNextObservable->NotifyObservers();
}

int TMaterialView::NextShownPage(int step) const {
  if (!FIsPageControlView) return -1;
  for (int i = FPageControl->currentIndex() + step; i >= 0 && i < TreeViewCount(); i += step)
    if (PageShown(i)) return i;
  return -1;
}

void TMaterialView::SetMaterial(mat::TVrkMaterial* material) {
  FMaterial = material;
  if (material == nullptr) return;
  const mat::TVrkMaterialListFilter single(material);
  SetMaterials(single);
}

void TMaterialView::SetMaterials(const mat::TVrkMaterialListFilter& materials) {
  std::unique_ptr<mat::TVrkMaterialListFilter> copy = mat::TVrkMaterialListFilter::CreateCopy(materials);
  for (std::size_t i = 0; i < FTreeViews.size(); ++i) {
    FTreeViews[i]->SetMaterials(copy.get());
    if (FIsPageControlView && FTreeViews[i]->TreeController() != nullptr)
      FPageControl->setTabText(
          static_cast<int>(i),
          QString::fromStdString(runtime::TranslateUiText(FTreeViews[i]->TreeController()->RootCaption())));
  }
  // The old copy goes only once no tree shows it any more.
  FMaterials = std::move(copy);
  UpdateShownPages();
  ForgetObservedSoil();
  FObservedSoil = FMaterials->Count() > 0 ? dynamic_cast<mat::TMatSoil*>(FMaterials->GetMaterial(0)) : nullptr;
  if (FObservedSoil != nullptr) {
    FObservedSoil->OnChangeOfStrategyClass = [this](mat::TMatSoil*) { SoilModelChanged(); };
    // A set freed before the view: the view forgets it then.
    FObservedSoil->AddPermanentDestroyCallback(this, [this](om::TVrkObject*) { FObservedSoil = nullptr; });
  }
}

void TMaterialView::ForgetObservedSoil() {
  if (FObservedSoil == nullptr) return;
  FObservedSoil->OnChangeOfStrategyClass = nullptr;
  FObservedSoil->RemovePermanentDestroyCallbacksOf(this);
  FObservedSoil = nullptr;
}

void TMaterialView::SoilModelChanged() {
  for (TMaterialTreeView* view : FTreeViews) view->UpdateTreeController();
  UpdateShownPages();
}

TMaterialTreeView* TMaterialView::ActiveTreeView() const {
  if (FTreeViews.empty()) return nullptr;
  if (!FIsPageControlView) return FTreeViews.front();
  const int index = FPageControl->currentIndex();
  return index >= 0 && index < TreeViewCount() ? FTreeViews[static_cast<std::size_t>(index)] : nullptr;
}

std::string TMaterialView::PageCaption(int index) const {
  if (!FIsPageControlView || index < 0 || index >= TreeViewCount()) return {};
  return FPageControl->tabText(index).toStdString();
}

bool TMaterialView::PageModified(int index) const {
  const std::string caption = PageCaption(index);
  const std::size_t star = caption.find('*');
  return star != std::string::npos && star + 1 == caption.size();
}

void TMaterialView::SetPageModified(int index, bool value) {
  if (!FIsPageControlView || index < 0 || index >= TreeViewCount()) return;
  const bool effective = index == FPageControl->currentIndex() ? false : value;
  if (effective == PageModified(index)) return;
  std::string caption = PageCaption(index);
  if (effective) {
    caption += kModifiedMark;
  } else {
    caption.pop_back();
    while (!caption.empty() && caption.back() == ' ') caption.pop_back();
    while (!caption.empty() && caption.front() == ' ') caption.erase(caption.begin());
  }
  FPageControl->setTabText(index, QString::fromStdString(caption));
}

void TMaterialView::Next() {
  if (const int next = NextShownPage(1); next >= 0) FPageControl->setCurrentIndex(next);
  FNextObservable->NotifyObservers();
}

void TMaterialView::Previous() {
  if (const int previous = NextShownPage(-1); previous >= 0) FPageControl->setCurrentIndex(previous);
  FNextObservable->NotifyObservers();
}

bool TMaterialView::NextVisible() const {
  int shown = 0;
  for (int i = 0; i < TreeViewCount(); ++i) shown += PageShown(i) ? 1 : 0;
  return FIsPageControlView && shown > 1;
}

bool TMaterialView::NextEnabled() const { return NextShownPage(1) >= 0; }

bool TMaterialView::PreviousEnabled() const { return NextShownPage(-1) >= 0; }

void TMaterialView::SetActiveParameter(mat::TMatPropKind kind, int indexer) {
  for (std::size_t i = 0; i < FTreeViews.size(); ++i)
    if (TVrkTreeNode* node = FTreeViews[i]->GetNode(kind, indexer)) {
      if (FIsPageControlView) FPageControl->setCurrentIndex(static_cast<int>(i));
      FTreeViews[i]->EditNode(*node);
      return;
    }
}

// ---- creators ----

std::vector<const om::TClassDescriptor*> MaterialViewFamilies(const mat::TVrkMaterial& material, bool thermal,
                                                              bool materialPoint) {
  const om::TClassDescriptor& type = material.ClassType();
  if (type.InheritsFrom(&mat::TMatSoil::StaticClass())) {
    if (materialPoint)
      return {&mat::TSoilGeneralTreeController::StaticClass(), &mat::TSoilParametersTreeController::StaticClass(),
              &mat::TSoilInitialTreeController::StaticClass(), &mat::TSoilContactTreeController::StaticClass()};
    std::vector<const om::TClassDescriptor*> families = {&mat::TSoilGeneralTreeController::StaticClass(),
                                                         &mat::TSoilParametersTreeController::StaticClass(),
                                                         &mat::TSoilFlowParametersTreeController::StaticClass()};
    if (thermal) families.push_back(&mat::TSoilThermalParametersTreeController::StaticClass());
    families.push_back(&mat::TSoilInterfacesTreeController::StaticClass());
    families.push_back(&mat::TSoilInitialTreeController::StaticClass());
    return families;
  }
  const om::TClassDescriptor* mechanical = &mat::TNonSoilTreeController::StaticClass();
  if (type.InheritsFrom(&mat::TMatEmbeddedPile::StaticClass()) || !thermal) return {mechanical};
  if (type.InheritsFrom(&mat::TMatGeoGrid::StaticClass())) return {mechanical, &mat::GeoGridThermalWithAreaPage()};
  if (type.InheritsFrom(&mat::TMatAnchor2D::StaticClass())) return {mechanical, &mat::Anchor2DThermalWithAreaPage()};
  return {mechanical, &mat::TNonSoilThermalParametersTreeController::StaticClass()};
}

std::unique_ptr<TMaterialView> CreateMaterialView(mat::TVrkMaterial* material, bool readOnly) {
  if (material == nullptr) return nullptr;
  return std::make_unique<TMaterialView>(
      nullptr, MaterialViewFamilies(*material, mat::MaterialClientThermal(), mat::IsMPMMode()), readOnly);
}

std::unique_ptr<TMaterialView> CreateMaterialView(const mat::TVrkMaterialListFilter& materials, bool readOnly) {
  if (materials.Count() == 0) return nullptr;
  return CreateMaterialView(materials.GetMaterial(0), readOnly);
}

}  // namespace vrk::views::gui::materials
