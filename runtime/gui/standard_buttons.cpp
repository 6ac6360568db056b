#include "runtime/gui/standard_buttons.h"

#include <QDialog>

#include "runtime/translation.h"

namespace vrk::runtime::gui {

TStandardButton::TStandardButton(QWidget* owner) : QPushButton(owner) { resize(DefaultWidth, DefaultHeight); }

TStandardBottomButton::TStandardBottomButton(QWidget* owner) : TStandardButton(owner) {}

TOKButton::TOKButton(QWidget* owner) : TStandardBottomButton(owner) {
  setText(QString::fromStdString(TranslateUiText("&OK")));
  setDefault(true);
  connect(this, &QPushButton::clicked, this, [this] {
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
      if (auto* dialog = qobject_cast<QDialog*>(widget)) {
        dialog->done(QDialog::Accepted);
        return;
      }
    }
  });
}

}  // namespace vrk::runtime::gui
