#include "views/gui/materials/material_sets_forms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "materials/base/material_list.h"
#include "runtime/gui/translate_component.h"
#include "views/gui/materials/material_view.h"

namespace vrk::views::gui::materials {

namespace mat = vrk::materials;
using runtime::gui::Tr;

namespace {

// Window updates held while a view is rebuilt, released on every path.
class TUpdatesLock {
 public:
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

constexpr int kGroupPointerRole = Qt::UserRole;

}  // namespace

TfrmOutputMultiMaterials::TfrmOutputMultiMaterials(QWidget* owner, const mat::TVrkMaterialList& projectMaterials,
                                                   bool readOnly)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint),
      FProjectMaterials(projectMaterials),
      FReadOnly(readOnly),
      FMaterialGroups(std::make_unique<mat::TMaterialsGroupList>(projectMaterials)),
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
  FMaterialTypes->setSortingEnabled(true);
  auto* listLayout = new QVBoxLayout(list);
  listLayout->setContentsMargins(4, 4, 4, 4);
  listLayout->addWidget(FSetType);
  listLayout->addWidget(FMaterialTypes);

  FViewArea = new QWidget(this);
  FViewArea->setObjectName("pnlView");
  auto* viewLayout = new QVBoxLayout(FViewArea);
  viewLayout->setContentsMargins(0, 0, 0, 0);

  auto* bottom = new QWidget(this);
  bottom->setObjectName("pnlBottom");
  bottom->setFixedHeight(35);
  FNext = new QPushButton(Tr("&Next"), bottom);
  FNext->setObjectName("btnNext");
  FOk = new QPushButton(Tr("C&lose"), bottom);
  FOk->setObjectName("btnOk");
  for (QPushButton* button : {FNext, FOk}) button->setFixedSize(80, 25);
  auto* bottomLayout = new QHBoxLayout(bottom);
  bottomLayout->setContentsMargins(4, 4, 4, 4);
  bottomLayout->addStretch();
  bottomLayout->addWidget(FNext);
  bottomLayout->addWidget(FOk);

  auto* middle = new QHBoxLayout;
  middle->addWidget(list);
  middle->addWidget(FViewArea, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(middle, 1);
  layout->addWidget(bottom);

  // The groups, sorted by their names.
  for (int i = 0; i < FMaterialGroups->Count(); ++i) {
    mat::TMaterialsGroup& group = FMaterialGroups->Group(i);
    auto* item = new QListWidgetItem(QString::fromStdString(group.FullyQualifiedName()));
    item->setData(kGroupPointerRole, QVariant::fromValue(reinterpret_cast<quintptr>(&group)));
    FMaterialTypes->addItem(item);
  }
  // Without a view the Next button does nothing: hidden until a view has
  // more than one page.
  FNext->setVisible(false);
  connect(FMaterialTypes, &QListWidget::currentRowChanged, this, [this] { ShowSelectedGroup(); });
  connect(FNext, &QPushButton::clicked, this, [this] { btnNextClick(); });
  connect(FOk, &QPushButton::clicked, this, &QWidget::close);
  runtime::gui::TranslateComponentTexts(this);
  if (FMaterialTypes->count() > 0) FMaterialTypes->setCurrentRow(0);
}

TfrmOutputMultiMaterials::~TfrmOutputMultiMaterials() {
  FNextObserver->DetachFromAll();
  FMaterialView.reset();
}

void TfrmOutputMultiMaterials::ShowSelectedGroup() {
  QListWidgetItem* item = FMaterialTypes->currentItem();
  if (item == nullptr) return;
  auto* group = reinterpret_cast<mat::TMaterialsGroup*>(item->data(kGroupPointerRole).value<quintptr>());
  if (group == nullptr) return;
  TUpdatesLock lock(*this);
  FNextObserver->DetachFromAll();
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
  UpdateNextButton();
}

void TfrmOutputMultiMaterials::btnNextClick() {
  if (FMaterialView != nullptr) FMaterialView->Next();
}

void TfrmOutputMultiMaterials::UpdateNextButton() {
  FNext->setVisible(FMaterialView != nullptr && FMaterialView->NextVisible());
  FNext->setEnabled(FMaterialView != nullptr && FMaterialView->NextEnabled());
}

TfrmOutputMultiMaterials* ShowMultiMaterialsForm(QWidget* owner, const mat::TVrkMaterialList& materials) {
  auto* form = new TfrmOutputMultiMaterials(owner, materials, true);
  form->show();
  form->raise();
  return form;
}

}  // namespace vrk::views::gui::materials
