/*
 * Builds the check list in code and ties each row to a caller's object by keeping the object's
 * address in the list item. The caller adds its rows with Add, runs the dialog and then asks
 * IsSelected about each object; the check marks live in the list items alone, so they can be read
 * as long as the dialog exists.
 */
#include "views/gui/frm_import_center_lines.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "runtime/gui/form_placement.h"
#include "runtime/translation.h"

namespace vrk::views::gui {

namespace {

QString TrImport(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// Item data role for the object's address; Qt leaves the roles from Qt::UserRole upwards to the
// application, so it does not collide with the item's text or check state.
constexpr int kObjectRole = Qt::UserRole + 1;

}  // namespace

TFrmImportCenterLines::TFrmImportCenterLines(QWidget* parent) : QDialog(parent) {
  setObjectName("FrmImportCenterLines");
  setWindowTitle(TrImport("Select centerlines to import"));
  auto* label = new QLabel(TrImport("Select for which volumes the centerlines need to be imported"), this);
  label->setObjectName("lblSelect");
  clbStrings = new QListWidget(this);
  clbStrings->setObjectName("clbStrings");
  btSelAll = new QPushButton(TrImport("Select all"), this);
  btSelAll->setObjectName("btSelAll");
  btDeselAll = new QPushButton(TrImport("Deselect all"), this);
  btDeselAll->setObjectName("btDeselAll");
  btnOK = new QPushButton(TrImport("OK"), this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btCancel = new QPushButton(TrImport("Cancel"), this);
  btCancel->setObjectName("btCancel");
  connect(btSelAll, &QPushButton::clicked, this, [this] { btSelAllClick(); });
  connect(btDeselAll, &QPushButton::clicked, this, [this] { btDeselAllClick(); });
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  // Cancel leaves the check marks as the user set them, so the caller must look at the dialog's
  // result before acting on IsSelected.
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* selection = new QHBoxLayout;
  selection->addWidget(btSelAll);
  selection->addWidget(btDeselAll);
  selection->addStretch(1);
  auto* bottom = new QHBoxLayout;
  bottom->setObjectName("pnlBottom");
  bottom->addStretch(1);
  bottom->addWidget(btnOK);
  bottom->addWidget(btCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(clbStrings, 1);
  layout->addLayout(selection);
  layout->addLayout(bottom);
  resize(420, 320);
  // Comes after resize, so that the default size cannot overwrite what is restored. The key must
  // be the one the destructor saves under.
  runtime::gui::RestoreFormPlacement(*this, "TFrmImportCenterLines");
}

TFrmImportCenterLines::~TFrmImportCenterLines() { runtime::gui::SaveFormPlacement(*this, "TFrmImportCenterLines"); }

void TFrmImportCenterLines::Add(const std::string& description, const void* object, bool selected) {
  auto* item = new QListWidgetItem(QString::fromStdString(description), clbStrings);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
  // The address is kept as a plain number and serves for comparison; the object itself is not
  // accessed.
  item->setData(kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
}

bool TFrmImportCenterLines::IsSelected(const void* object) const {
  for (int i = 0; i < clbStrings->count(); ++i) {
    const QListWidgetItem* item = clbStrings->item(i);
    // The first row with this address decides: an object added twice is answered by its upper row.
    if (item->data(kObjectRole).value<quintptr>() == reinterpret_cast<quintptr>(object))
      return item->checkState() == Qt::Checked;
  }
  return false;
}

void TFrmImportCenterLines::SetAllChecked(bool checked) {
  for (int i = 0; i < clbStrings->count(); ++i)
    clbStrings->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace vrk::views::gui
