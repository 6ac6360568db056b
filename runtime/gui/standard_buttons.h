#pragma once
// Buttons of the one standard size dialogs use, and the usual OK button.

#include <QPushButton>

namespace vrk::runtime::gui {

// A push button created 84 x 24 pixels.
class TStandardButton : public QPushButton {
  Q_OBJECT
 public:
  static constexpr int DefaultWidth = 84;
  static constexpr int DefaultHeight = 24;
  explicit TStandardButton(QWidget* owner = nullptr);
};

// The same button, for the row at the bottom of a dialog.
class TStandardBottomButton : public TStandardButton {
  Q_OBJECT
 public:
  explicit TStandardBottomButton(QWidget* owner = nullptr);
};

// "&OK"; a click closes the modal dialog it sits on with the OK result
// (QDialog::Accepted), without any handler of the form.
class TOKButton : public TStandardBottomButton {
  Q_OBJECT
 public:
  explicit TOKButton(QWidget* owner = nullptr);
};

}  // namespace vrk::runtime::gui
