/*
 * Builds a fixed-size modal prompt in which each button ends the dialog with its own result code.
 * The caller sets title, prompt and starting text after construction, runs the dialog, then reads
 * the code and SearchString. Placement is restored as the last step of construction and saved on
 * destruction under the same key.
 */
#include "tables/gui/table_search_form.h"

#include "runtime/gui/form_placement.h"
#include "runtime/gui/translate_component.h"

namespace vrk::tables::gui {

TTableSearchForm::TTableSearchForm(QWidget* owner) : QDialog(owner) {
  setFixedSize(335, 133);
  QFont tahoma = font();
  tahoma.setFamily("Tahoma");
  setFont(tahoma);
  lblAskText = new QLabel(this);
  lblAskText->move(8, 13);
  edtSearch = new QLineEdit(this);
  edtSearch->setGeometry(8, 40, 318, edtSearch->sizeHint().height());
  btnMin = new QPushButton("Min value", this);
  btnMin->setGeometry(8, 100, 75, 25);
  btnMax = new QPushButton("Max value", this);
  btnMax->setGeometry(89, 100, 75, 25);
  btnSearch = new QPushButton("Search", this);
  btnSearch->setGeometry(170, 100, 75, 25);
  btnSearch->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setGeometry(251, 100, 75, 25);
  setTabOrder(edtSearch, btnMin);
  setTabOrder(btnMin, btnMax);
  setTabOrder(btnMax, btnSearch);
  setTabOrder(btnSearch, btnCancel);
  connect(btnMin, &QPushButton::clicked, this, [this] { done(kSearchResultMinimum); });
  connect(btnMax, &QPushButton::clicked, this, [this] { done(kSearchResultMaximum); });
  connect(btnSearch, &QPushButton::clicked, this, [this] { done(kSearchResultFind); });
  // 0 equals QDialog::Rejected, which is also what Escape gives.
  connect(btnCancel, &QPushButton::clicked, this, [this] { done(0); });
  // Runs after the buttons are made, so that their captions exist to be translated.
  runtime::gui::TranslateComponentTexts(this);
  edtSearch->setFocus();
  runtime::gui::RestoreFormPlacement(*this, "TTableSearchForm", {}, true);
}

TTableSearchForm::~TTableSearchForm() { runtime::gui::SaveFormPlacement(*this, "TTableSearchForm"); }

void TTableSearchForm::SetCaptionText(const std::string& text) { setWindowTitle(QString::fromStdString(text)); }

void TTableSearchForm::SetLabeltText(const std::string& text) {
  lblAskText->setText(QString::fromStdString(text));
  // No layout sizes this label, so without the call a longer prompt would be clipped at the old
  // width.
  lblAskText->adjustSize();
}

std::string TTableSearchForm::SearchString() const { return edtSearch->text().toStdString(); }

void TTableSearchForm::SetSearchString(const std::string& text) {
  edtSearch->setText(QString::fromStdString(text));
  // With everything selected, typing replaces the earlier text.
  edtSearch->selectAll();
}

}  // namespace vrk::tables::gui
