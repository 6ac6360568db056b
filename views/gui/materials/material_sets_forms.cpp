/*
 * Builds two top-level windows for browsing a project's material sets, along with the selection
 * frame the first one embeds. In both, control runs from a selection widget to a handler that
 * destroys the current view, creates one for the new selection and resets the Next button and side
 * panel. Observers on the material list compare a snapshot of set pointers with the current list
 * to tell an edited set from a replaced one. A replaced set clears the widgets immediately and
 * queues a single rebuild. Teardown order matters throughout: observers are detached first, then
 * views go, then the data they were built from.
 */
#include "views/gui/materials/material_sets_forms.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "materials/base/material_list.h"
#include "materials/soil/soil_material.h"
#include "runtime/gui/translate_component.h"
#include "views/gui/materials/material_property_controls.h"
#include "views/gui/materials/material_view.h"
#include "views/gui/materials/materials_tree.h"

namespace vrk::views::gui::materials {

namespace mat = vrk::materials;
using runtime::gui::Tr;

namespace {

// Window updates held while a view is rebuilt, released on every path.
class TUpdatesLock {
 public:
  // Remembers the earlier state instead of assuming true, so locks can nest: an inner lock records
  // false and restores false, and painting resumes only when the outer one restores true.
  explicit TUpdatesLock(QWidget& widget) : FWidget(widget), FWasEnabled(widget.updatesEnabled()) {
    FWidget.setUpdatesEnabled(false);
  }
  ~TUpdatesLock() { FWidget.setUpdatesEnabled(FWasEnabled); }
  TUpdatesLock(const TUpdatesLock&) = delete;
  TUpdatesLock& operator=(const TUpdatesLock&) = delete;

 private:
  QWidget& FWidget;
  bool FWasEnabled;
};

// Item data holding the address of a TMaterialsGroup as a quintptr. The item does not own the
// group, so items must be removed before the group list is destroyed.
constexpr int kGroupPointerRole = Qt::UserRole;
constexpr int kClassPointerRole = Qt::UserRole;

// The set types in the order they are offered.
const char* const kSetTypeNames[] = {"Soil and interfaces", "Plates",         "Geogrids", "Beams",  "Embedded beam row",
                                     "Embedded beams",      "Ground anchors", "Anchors",  "Springs"};

// The distinct classes of the list's sets, in order of first occurrence.
std::vector<mat::TVrkMaterialClass> MaterialClassesOf(const mat::TVrkMaterialList& materials) {
  // Classes are identified by the address of their ClassType() object. Sets of classes A, B, A
  // give {A, B}.
  std::vector<mat::TVrkMaterialClass> classes;
  for (int i = 0; i < materials.Count(); ++i) {
    const mat::TVrkMaterialClass type = &materials.GetMaterial(i)->ClassType();
    if (std::find(classes.begin(), classes.end(), type) == classes.end()) classes.push_back(type);
  }
  return classes;
}

// The group name of a class: that of its first set in the list.
std::string GroupNameOf(const mat::TVrkMaterialList& materials, mat::TVrkMaterialClass type) {
  // An empty name means that no set of the class is in the list; the frame's constructor then
  // finds no matching entry in kSetTypeNames and does not offer the class.
  for (int i = 0; i < materials.Count(); ++i)
    if (&materials.GetMaterial(i)->ClassType() == type) return materials.GetMaterial(i)->GetMaterialGroupName();
  return {};
}

// The bottom row of both windows: Next and Close.
QWidget* MakeBottomRow(QWidget& form, QPushButton*& next, QPushButton*& ok) {
  // Hands the two buttons back through the reference parameters; they are children of the row and
  // the row is a child of the form, so Qt deletes them with the window.
  auto* bottom = new QWidget(&form);
  bottom->setObjectName("pnlBottom");
  bottom->setFixedHeight(35);
  next = new QPushButton(Tr("&Next"), bottom);
  next->setObjectName("btnNext");
  ok = new QPushButton(Tr("C&lose"), bottom);
  ok->setObjectName("btnOk");
  for (QPushButton* button : {next, ok}) button->setFixedSize(80, 25);
  auto* layout = new QHBoxLayout(bottom);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addStretch();
  layout->addWidget(next);
  layout->addWidget(ok);
  // Without a view of several pages Next does nothing: hidden.
  next->setVisible(false);
  return bottom;
}

// Escape, pressed in the window and not taken by one of its controls,
// clicks the window's Close button; true when it did.
bool ClickedOnEscape(QKeyEvent& event, QPushButton& close) {
  // The modifiers must be exactly none, so Shift+Escape is not taken. On false the caller has to
  // pass the event on to QWidget::keyPressEvent.
  if (event.key() != Qt::Key_Escape || event.modifiers() != Qt::NoModifier) return false;
  close.click();
  return true;
}

// The side panel of the property controls (an XY list's points), closed
// until a control opens in it.
QWidget* MakeRightPanel(QWidget& form) {
  auto* panel = new QWidget(&form);
  panel->setObjectName("pnlRight");
  QPalette colours = panel->palette();
  colours.setColor(QPalette::Window, Qt::white);
  panel->setPalette(colours);
  // A plain child widget does not paint its palette's Window colour by itself; without this the
  // white set above would not show.
  panel->setAutoFillBackground(true);
  panel->setFixedWidth(0);
  TMaterialPropertyControls::SetParentControl(panel);
  return panel;
}

// The sets of the list, in order: what a window built its nodes from.
std::vector<const mat::TVrkMaterial*> SetsOf(const mat::TVrkMaterialList& materials) {
  // The pointers serve as a snapshot for comparison by address and position, so a reordered list
  // also counts as changed. Nothing here reads a set through a stored snapshot.
  std::vector<const mat::TVrkMaterial*> sets;
  for (int i = 0; i < materials.Count(); ++i) sets.push_back(materials.GetMaterial(i));
  return sets;
}

// Qt::Window makes the form a separate window even though it has a parent; the owner still deletes
// it when it is itself destroyed. The minimize hint is left out of the set.
constexpr Qt::WindowFlags kMaterialSetsWindowFlags = Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint |
                                                     Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;

}  // namespace

// ---- selection frame ----

TfrmMaterialSelection::TfrmMaterialSelection(QWidget* parent, const mat::TVrkMaterialList& materials,
                                             const std::vector<mat::TVrkMaterialClass>& classes,
                                             TMaterialsTree::TDragDropHandler doOnDragDrop,
                                             TMaterialsTree::TDblClickHandler doOnDblClick)
    : TfrVrkFrame(parent),
      FMaterials(materials),
      FMaterialsObserver(
          std::make_unique<objectmodel::TObserver>([this](objectmodel::TRootObject*) { MaterialsChanged(); })),
      FGroupingOrder(mat::goModelType) {
  setObjectName("frmMaterialSelection");
  auto* setTypeLabel = new QLabel(Tr("Set type"), this);
  setTypeLabel->setObjectName("lblSetType");
  FSetType = new QComboBox(this);
  FSetType->setObjectName("cbSetType");
  auto* bevel = new QFrame(this);
  bevel->setObjectName("BevelProject");
  bevel->setFrameShape(QFrame::HLine);
  auto* groupOrderLabel = new QLabel(Tr("Group order"), this);
  groupOrderLabel->setObjectName("lblGroupOrder");
  FGroupOrder = new QComboBox(this);
  FGroupOrder->setObjectName("cbGroupOrder");
  auto* treePanel = new QWidget(this);
  treePanel->setObjectName("pnlMaterialsTree");
  FMaterialsTree = new TMaterialsTree(treePanel, materials, std::move(doOnDragDrop), std::move(doOnDblClick));
  auto* treeLayout = new QVBoxLayout(treePanel);
  treeLayout->setContentsMargins(0, 0, 0, 0);
  treeLayout->addWidget(FMaterialsTree);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(setTypeLabel, 0, 0);
  layout->addWidget(FSetType, 0, 1);
  layout->addWidget(bevel, 1, 0, 1, 2);
  layout->addWidget(groupOrderLabel, 2, 0);
  layout->addWidget(FGroupOrder, 2, 1);
  layout->addWidget(treePanel, 3, 0, 1, 2);
  layout->setRowStretch(3, 1);
  layout->setColumnStretch(1, 1);

  // Attaching needs a non-const list; the cast serves only to register the observer.
  const_cast<mat::TVrkMaterialList&>(FMaterials).AttachObserver(FMaterialsObserver.get());
  FMaterialsTree->OnFocusChanged = [this] { NotifySelectionUpdate(); };
  // The set types the project has, in their fixed order.
  FFilling = true;
  // The outer loop over the names fixes the order, whatever the order of the classes: classes for
  // Beams and Plates are offered as Plates, Beams. The break allows one entry per name, and a
  // class whose group name is not in the table gets none.
  for (const char* name : kSetTypeNames)
    for (mat::TVrkMaterialClass type : classes)
      if (GroupNameOf(FMaterials, type) == name) {
        FSetType->addItem(Tr(name), QVariant::fromValue(reinterpret_cast<quintptr>(type)));
        break;
      }
  // The index of an entry is cast to TGroupingOrder and back, so these texts must stay in step
  // with the values of that enumeration.
  for (const char* order : {"Model type", "Material type", "Material name", "None"}) FGroupOrder->addItem(Tr(order));
  FFilling = false;
  connect(FSetType, &QComboBox::currentIndexChanged, this, [this] {
    if (!FFilling) cbSetTypeChange();
  });
  connect(FGroupOrder, &QComboBox::currentIndexChanged, this, [this] {
    if (!FFilling) cbGroupOrderChange();
  });
  runtime::gui::TranslateComponentTexts(this);
  FFilling = true;
  // A combo box selects its first item as soon as it is added, so this call may change nothing and
  // emit no signal. The handler is therefore called directly below, with FFilling keeping it from
  // running twice.
  FSetType->setCurrentIndex(FSetType->count() > 0 ? 0 : -1);
  FFilling = false;
  cbSetTypeChange();
  FFilling = true;
  // If the first set type is soil, cbSetTypeChange has just shown the initial goModelType; this
  // replaces it, and cbGroupOrderChange then stores goNone as the remembered grouping. For another
  // class FGroupingOrder keeps goModelType. The tree is filled again by that call, so the first
  // node is selected once more afterwards.
  FGroupOrder->setCurrentIndex(mat::goNone);
  FFilling = false;
  cbGroupOrderChange();
  SelectFirstNode();
}

TfrmMaterialSelection::~TfrmMaterialSelection() {
  // The tree is a child widget and is deleted by the base destructor, after this class's members
  // are gone. Detaching and clearing the callback here keeps late notifications from reaching a
  // half-destroyed frame.
  FMaterialsObserver->DetachFromAll();
  FMaterialsTree->OnFocusChanged = nullptr;
}

void TfrmMaterialSelection::cbSetTypeChange() {
  const int index = FSetType->currentIndex();
  FSelectedMaterialClass =
      index >= 0 ? reinterpret_cast<mat::TVrkMaterialClass>(FSetType->itemData(index).value<quintptr>()) : nullptr;
  // Grouping only for soil sets; they keep the grouping last chosen.
  const bool soil = FSelectedMaterialClass == &mat::TMatSoil::StaticClass();
  // The guard keeps the index change from triggering cbGroupOrderChange and filling the tree
  // twice. Example: with soil grouped by "Material name", switching to plates shows a disabled
  // "None" but leaves FGroupingOrder alone, so returning to soil brings "Material name" back.
  FFilling = true;
  FGroupOrder->setEnabled(soil);
  FGroupOrder->setCurrentIndex(soil ? FGroupingOrder : mat::goNone);
  FFilling = false;
  ApplyViewCriteria();
  SelectFirstNode();
}

void TfrmMaterialSelection::cbGroupOrderChange() {
  // Only a soil choice is remembered, since the "None" shown for other classes is not the user's.
  // An index of -1, meaning no entry, is raised to 0 before the cast.
  if (FSelectedMaterialClass == &mat::TMatSoil::StaticClass())
    FGroupingOrder = static_cast<mat::TGroupingOrder>(std::max(FGroupOrder->currentIndex(), 0));
  ApplyViewCriteria();
}

void TfrmMaterialSelection::MaterialsChanged() {
  // The same pointers in the same order mean that a set itself may have changed, for example in a
  // property that decides its group, so the tree is refilled at once without moving the selection
  // to the first node.
  if (SetsOf(FMaterials) == FShownSets) {
    ApplyViewCriteria();
    return;
  }
  // Sets came or went (a phase's materials read again): nothing may keep
  // pointing at the old ones; the tree is rebuilt once the list settled.
  FMaterialsTree->ClearView();
  // From here to the rebuild the frame counts as showing no sets, so a further notification
  // matches the snapshot only if the list is empty.
  FShownSets.clear();
  // Reports the cleared selection now, so that a listening window can drop its view of an old set
  // without waiting for the queued rebuild.
  NotifySelectionUpdate();
  // Several notifications in a row, say one for each of five removed sets, clear the tree each
  // time but queue one rebuild. With the frame as context object, Qt discards the queued call if
  // the frame is destroyed first.
  if (FRebuildPending) return;
  FRebuildPending = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        // Reset before the rebuild, so that a change arriving during it can queue another.
        FRebuildPending = false;
        ApplyViewCriteria();
        SelectFirstNode();
      },
      Qt::QueuedConnection);
}

void TfrmMaterialSelection::ApplyViewCriteria() {
  // The snapshot is taken whenever the tree is filled; MaterialsChanged relies on the two staying
  // in step.
  FShownSets = SetsOf(FMaterials);
  FMaterialsTree->SetViewCriteria(FSelectedMaterialClass,
                                  static_cast<mat::TGroupingOrder>(std::max(FGroupOrder->currentIndex(), 0)));
  NotifySelectionUpdate();
}

void TfrmMaterialSelection::SelectFirstNode() {
  // Takes the first top-level node. When the tree is grouped this can be a group, in which case
  // the reported set is null.
  if (FMaterialsTree->RootNodeCount() == 0) return;
  FMaterialsTree->FocusAndSelect(*FMaterialsTree->HiddenRoot().Children.front());
  NotifySelectionUpdate();
}

void TfrmMaterialSelection::NotifySelectionUpdate() {
  if (FOnMaterialSelectionUpdate) FOnMaterialSelectionUpdate(SelectedMaterial());
}

void TfrmMaterialSelection::SetOnMaterialSelectionUpdate(std::function<void(mat::TVrkMaterial*)> handler) {
  // The selections made in the constructor went out before a handler could be installed, so the
  // report that follows is the first one a listener gets. Passing nullptr ends the reports.
  FOnMaterialSelectionUpdate = std::move(handler);
  NotifySelectionUpdate();
}

mat::TVrkMaterial* TfrmMaterialSelection::SelectedMaterial() const { return FMaterialsTree->SelectedMaterial(); }

bool TfrmMaterialSelection::SelectMaterial(const mat::TVrkMaterial* material) {
  // Looks the set up by its unique id, not its address.
  return material != nullptr && FMaterialsTree->SelectMaterial(material->UniqueID());
}

void TfrmMaterialSelection::SetSelectedMaterialClass(mat::TVrkMaterialClass materialClass) {
  // The guard is held around both index changes and cbSetTypeChange is called directly, so the
  // tree is filled once even if the class was already the chosen one.
  FFilling = true;
  FSetType->setCurrentIndex(-1);
  FFilling = false;
  FSelectedMaterialClass = nullptr;
  if (materialClass == nullptr) return;
  for (int i = 0; i < FSetType->count(); ++i)
    if (reinterpret_cast<mat::TVrkMaterialClass>(FSetType->itemData(i).value<quintptr>()) == materialClass) {
      FFilling = true;
      FSetType->setCurrentIndex(i);
      FFilling = false;
      cbSetTypeChange();
      return;
    }
}

// ---- one set at a time ----

TfrmOutputMaterials::TfrmOutputMaterials(QWidget* owner, const mat::TVrkMaterialList& projectMaterials, bool readOnly)
    : QWidget(owner, kMaterialSetsWindowFlags),
      FReadOnly(readOnly),
      FNextObserver(
          std::make_unique<objectmodel::TObserver>([this](objectmodel::TRootObject*) { UpdateNextButton(); })) {
  setObjectName("frmOutputMaterials");
  // The window deletes itself on close, so it must be created with new.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Tr("Material sets"));
  setMinimumSize(700, 556);
  resize(992, 556);
  auto* list = new QWidget(this);
  list->setObjectName("pnlMaterialList");
  list->setFixedWidth(280);
  FMaterialSelectionFrame = new TfrmMaterialSelection(list, projectMaterials, MaterialClassesOf(projectMaterials));
  auto* listLayout = new QVBoxLayout(list);
  listLayout->setContentsMargins(0, 0, 0, 0);
  listLayout->addWidget(FMaterialSelectionFrame);
  FViewArea = new QWidget(this);
  FViewArea->setObjectName("pnlView");
  auto* viewLayout = new QVBoxLayout(FViewArea);
  viewLayout->setContentsMargins(0, 0, 0, 0);
  QWidget* bottom = MakeBottomRow(*this, FNext, FOk);
  auto* middle = new QHBoxLayout;
  middle->addWidget(list);
  middle->addWidget(FViewArea, 1);
  FRightPanel = MakeRightPanel(*this);
  middle->addWidget(FRightPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(middle, 1);
  layout->addWidget(bottom);
  connect(FNext, &QPushButton::clicked, this, [this] {
    if (FMaterialView != nullptr) FMaterialView->Next();
  });
  connect(FOk, &QPushButton::clicked, this, &QWidget::close);
  runtime::gui::TranslateComponentTexts(this);
  // Installed last because it calls ShowSelectedMaterial at once, which uses the view area, the
  // side panel and the Next button.
  FMaterialSelectionFrame->SetOnMaterialSelectionUpdate(
      [this](mat::TVrkMaterial* material) { ShowSelectedMaterial(material); });
}

TfrmOutputMaterials::~TfrmOutputMaterials() {
  // The frame is a child widget and outlives this class's members, so its handler is removed
  // first. The view is then destroyed here, while its parent widgets still exist; deleting it
  // removes it from its parent, so Qt does not delete it a second time.
  FMaterialSelectionFrame->SetOnMaterialSelectionUpdate(nullptr);
  FNextObserver->DetachFromAll();
  FMaterialView.reset();
}

void TfrmOutputMaterials::ShowSelectedMaterial(mat::TVrkMaterial* material) {
  // The frame may report one selection several times; an unchanged set returns here and its view
  // is not rebuilt.
  if (FMaterialView != nullptr && FMaterialView->Material() == material) return;
  if (FMaterialView == nullptr && material == nullptr) return;
  TUpdatesLock lock(*this);
  // Detached before the view goes, so that its destruction cannot call UpdateNextButton through
  // the observer.
  FNextObserver->DetachFromAll();
  FMaterialView.reset();
  if (material != nullptr) FMaterialView = CreateMaterialView(material, true);
  if (FMaterialView != nullptr) {
    FViewArea->layout()->addWidget(FMaterialView.get());
    // Attached before the view is filled, so changes to its Next state while filling are noticed.
    // The explicit show() is needed because a widget added to a visible parent stays hidden.
    FMaterialView->NextObservable().AttachObserver(FNextObserver.get());
    FMaterialView->SetMaterial(material);
    FMaterialView->show();
  }
  // Closes the side panel, which may still be open from a property of the previous view.
  FRightPanel->setFixedWidth(0);
  UpdateNextButton();
}

void TfrmOutputMaterials::keyPressEvent(QKeyEvent* event) {
  if (!ClickedOnEscape(*event, *FOk)) QWidget::keyPressEvent(event);
}

void TfrmOutputMaterials::UpdateNextButton() {
  // Without a view the button is both hidden and disabled. Called after each change of view as
  // well as by the observer on the view's Next state.
  FNext->setVisible(FMaterialView != nullptr && FMaterialView->NextVisible());
  FNext->setEnabled(FMaterialView != nullptr && FMaterialView->NextEnabled());
}

TfrmOutputMultiMaterials::TfrmOutputMultiMaterials(QWidget* owner, const mat::TVrkMaterialList& projectMaterials,
                                                   bool readOnly)
    : QWidget(owner, kMaterialSetsWindowFlags),
      FProjectMaterials(projectMaterials),
      FReadOnly(readOnly),
      FMaterialGroups(std::make_unique<mat::TMaterialsGroupList>(projectMaterials)),
      FMaterialsObserver(
          std::make_unique<objectmodel::TObserver>([this](objectmodel::TRootObject*) { MaterialsChanged(); })),
      FNextObserver(
          std::make_unique<objectmodel::TObserver>([this](objectmodel::TRootObject*) { UpdateNextButton(); })) {
  setObjectName("frmOutputMultiMaterials");
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(Tr("Material sets"));
  setMinimumSize(700, 556);
  resize(992, 556);

  auto* list = new QWidget(this);
  list->setObjectName("pnlMaterialList");
  list->setFixedWidth(217);
  FSetType = new QLabel(Tr("Set type:"), list);
  FSetType->setObjectName("lblSetType");
  FMaterialTypes = new QListWidget(list);
  FMaterialTypes->setObjectName("lbxMaterialTypes");
  // Sorting separates rows from group indexes: groups named B and A appear as A in row 0 and B in
  // row 1. That is why each item carries its group's address.
  FMaterialTypes->setSortingEnabled(true);
  auto* listLayout = new QVBoxLayout(list);
  listLayout->setContentsMargins(4, 4, 4, 4);
  listLayout->addWidget(FSetType);
  listLayout->addWidget(FMaterialTypes);

  FViewArea = new QWidget(this);
  FViewArea->setObjectName("pnlView");
  auto* viewLayout = new QVBoxLayout(FViewArea);
  viewLayout->setContentsMargins(0, 0, 0, 0);

  QWidget* bottom = MakeBottomRow(*this, FNext, FOk);

  auto* middle = new QHBoxLayout;
  middle->addWidget(list);
  middle->addWidget(FViewArea, 1);
  FRightPanel = MakeRightPanel(*this);
  middle->addWidget(FRightPanel);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(middle, 1);
  layout->addWidget(bottom);

  FillGroupList();
  connect(FMaterialTypes, &QListWidget::currentRowChanged, this, [this] { ShowSelectedGroup(); });
  const_cast<mat::TVrkMaterialList&>(FProjectMaterials).AttachObserver(FMaterialsObserver.get());
  connect(FNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
  connect(FOk, &QPushButton::clicked, this, &QWidget::close);
  runtime::gui::TranslateComponentTexts(this);
  // Done last: the row change runs ShowSelectedGroup through the connection made above, which
  // builds the first view and needs all widgets in place.
  if (FMaterialTypes->count() > 0) FMaterialTypes->setCurrentRow(0);
}

TfrmOutputMultiMaterials::~TfrmOutputMultiMaterials() {
  FMaterialsObserver->DetachFromAll();
  FNextObserver->DetachFromAll();
  FMaterialView.reset();
}

void TfrmOutputMultiMaterials::FillGroupList() {
  FShownSets = SetsOf(FProjectMaterials);
  // Clearing the list changes its current row; with signals blocked ShowSelectedGroup does not run
  // while the items are being replaced.
  const QSignalBlocker hold(FMaterialTypes);
  FMaterialTypes->clear();
  // The groups, sorted by their names.
  for (int i = 0; i < FMaterialGroups->Count(); ++i) {
    mat::TMaterialsGroup& group = FMaterialGroups->Group(i);
    // The text is both the sort key and the name by which MaterialsChanged finds the group again
    // after a rebuild.
    auto* item = new QListWidgetItem(QString::fromStdString(group.FullyQualifiedName()));
    item->setData(kGroupPointerRole, QVariant::fromValue(reinterpret_cast<quintptr>(&group)));
    FMaterialTypes->addItem(item);
  }
}

void TfrmOutputMultiMaterials::MaterialsChanged() {
  // Changes within unchanged sets are ignored here; unlike the selection frame, this window does
  // not regroup for them.
  if (SetsOf(FProjectMaterials) == FShownSets) return;
  // Sets came or went (a phase's materials read again): the view and the
  // groups go at once, and come back once the list settled, on the group of
  // the same name when there still is one.
  const QString shown = FMaterialTypes->currentItem() != nullptr ? FMaterialTypes->currentItem()->text() : QString();
  // Released from user to source: the view reads the filter, the filter was built from a group's
  // list, and the items hold group addresses. Destroying the groups earlier would leave the others
  // pointing at freed objects.
  FNextObserver->DetachFromAll();
  FMaterialView.reset();
  FMaterialListFilter.reset();
  {
    const QSignalBlocker hold(FMaterialTypes);
    FMaterialTypes->clear();
  }
  FMaterialGroups.reset();
  FShownSets.clear();
  UpdateNextButton();
  // The first notification queues the rebuild with the name that was selected then. Later ones
  // find the list already cleared and get an empty name, but return here, so the first name is the
  // one restored.
  if (FRebuildPending) return;
  FRebuildPending = true;
  QMetaObject::invokeMethod(
      this,
      [this, shown] {
        FRebuildPending = false;
        FMaterialGroups = std::make_unique<mat::TMaterialsGroupList>(FProjectMaterials);
        FillGroupList();
        // If nothing was selected or the group is gone, the first row is taken instead. Either
        // choice changes the current row from none and so rebuilds the view through
        // ShowSelectedGroup; with no groups left the window stays without a view.
        const auto same = FMaterialTypes->findItems(shown, Qt::MatchExactly);
        if (!same.isEmpty())
          FMaterialTypes->setCurrentItem(same.front());
        else if (FMaterialTypes->count() > 0)
          FMaterialTypes->setCurrentRow(0);
      },
      Qt::QueuedConnection);
}

void TfrmOutputMultiMaterials::ShowSelectedGroup() {
  QListWidgetItem* item = FMaterialTypes->currentItem();
  // Without a current item the existing view is left as it is.
  if (item == nullptr) return;
  auto* group = reinterpret_cast<mat::TMaterialsGroup*>(item->data(kGroupPointerRole).value<quintptr>());
  if (group == nullptr) return;
  TUpdatesLock lock(*this);
  FNextObserver->DetachFromAll();
  // The view must go before the filter it shows is replaced in the next statement. The filter is a
  // member so that it lives as long as the new view.
  FMaterialView.reset();
  FMaterialListFilter =
      std::make_unique<mat::TVrkMaterialListFilter>(group->ModelsList(), true, &mat::TVrkMaterial::StaticClass());
  FMaterialView = CreateMaterialView(*FMaterialListFilter, true);
  if (FMaterialView != nullptr) {
    FViewArea->layout()->addWidget(FMaterialView.get());
    FMaterialView->NextObservable().AttachObserver(FNextObserver.get());
    FMaterialView->SetMaterials(*FMaterialListFilter);
    FMaterialView->show();
  }
  FRightPanel->setFixedWidth(0);
  UpdateNextButton();
}

void TfrmOutputMultiMaterials::btnNextClick() {
  if (FMaterialView != nullptr) FMaterialView->Next();
}

void TfrmOutputMultiMaterials::keyPressEvent(QKeyEvent* event) {
  if (!ClickedOnEscape(*event, *FOk)) QWidget::keyPressEvent(event);
}

void TfrmOutputMultiMaterials::UpdateNextButton() {
  FNext->setVisible(FMaterialView != nullptr && FMaterialView->NextVisible());
  FNext->setEnabled(FMaterialView != nullptr && FMaterialView->NextEnabled());
}

TfrmOutputMaterials* ShowMaterialsForm(QWidget* owner, const mat::TVrkMaterialList& materials) {
  // The returned pointer is not owned by the caller and becomes invalid once the window is closed
  // or its owner destroyed.
  auto* form = new TfrmOutputMaterials(owner, materials, true);
  form->show();
  form->raise();
  return form;
}

TfrmOutputMultiMaterials* ShowMultiMaterialsForm(QWidget* owner, const mat::TVrkMaterialList& materials) {
  auto* form = new TfrmOutputMultiMaterials(owner, materials, true);
  form->show();
  form->raise();
  return form;
}

}  // namespace vrk::views::gui::materials
