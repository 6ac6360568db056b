/*
 * Lists the given structure types by caption and lets the user choose one. The constructor fills
 * the list, and each button ends the dialog with its own result code. The caller reads that code
 * first and then GetSelectedStructure, which looks at the list alone and knows nothing of the
 * button pressed.
 */
#include "views/gui/select_structure_form.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "model/definitions/data_model_texts.h"
#include "runtime/gui/form_placement.h"
#include "runtime/translation.h"

namespace vrk::views::gui {

namespace {

QString SelectStructureText(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

}  // namespace

TSelectStructureForm::TSelectStructureForm(QWidget* owner, const std::set<model::TStructureType>& types)
    : QDialog(owner) {
  setObjectName("SelectStructureForm");
  setWindowTitle(SelectStructureText("Select structures"));
  setMinimumSize(330, 260);
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(SelectStructureText("Choose structure to select"), this);
  Label1->setObjectName("Label1");
  layout->addWidget(Label1);
  lbStructures = new QListWidget(this);
  lbStructures->setObjectName("lbStructures");
  lbStructures->setSelectionMode(QAbstractItemView::SingleSelection);
  layout->addWidget(lbStructures);
  // The types in their enumeration order, which the set keeps.
  for (model::TStructureType type : types) {
    // Types after fsRigidBody get no entry, so the list can be shorter than the set, or empty.
    if (type > model::fsRigidBody) continue;
    auto* item = new QListWidgetItem(
        QString::fromStdString(model::StructureTypeCaptions()[static_cast<std::size_t>(type)]), lbStructures);
    // The type travels with the item because rows count the listed types: types 3 and 7 alone
    // would sit in rows 0 and 1.
    item->setData(Qt::UserRole, static_cast<int>(type));
  }
  if (lbStructures->count() > 0) lbStructures->setCurrentRow(0);

  auto* buttons = new QHBoxLayout;
  btnView = new QPushButton(SelectStructureText("View"), this);
  btnView->setObjectName("btnView");
  btnOK = new QPushButton(SelectStructureText("Select"), this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnCancel = new QPushButton(SelectStructureText("Cancel"), this);
  btnCancel->setObjectName("btnCancel");
  buttons->addStretch();
  buttons->addWidget(btnView);
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  layout->addLayout(buttons);
  // done closes with kViewResult, 6, which differs from Qt's Accepted (1) and Rejected (0).
  connect(btnView, &QPushButton::clicked, this, [this] { done(kViewResult); });
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Where the user left it last time.
  runtime::gui::RestoreFormPlacement(*this, "TSelectStructureForm");
}

// The name must match the one the constructor restores with, or the stored place is not found.
TSelectStructureForm::~TSelectStructureForm() { runtime::gui::SaveFormPlacement(*this, "TSelectStructureForm"); }

model::TStructureType TSelectStructureForm::GetSelectedStructure() const {
  const QListWidgetItem* item = lbStructures->currentItem();
  // Current and selected are separate states in Qt, so an item can be current without being
  // chosen.
  if (item == nullptr || !item->isSelected()) return model::fsNone;
  return static_cast<model::TStructureType>(item->data(Qt::UserRole).toInt());
}

}  // namespace vrk::views::gui
