/*
 * Asks a modal three-button question through a QMessageBox and maps the button clicked to an
 * answer, with every caption passing through the UI translation first.
 */
#include "app/gui/modified_project_dialog.h"

#include <QMessageBox>
#include <QPushButton>

#include "runtime/translation.h"

namespace vrk::app::gui {

namespace {

QString QtModified(std::string_view text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

}  // namespace

TModifiedProjectAnswer AskModifiedProjectDialog(QWidget* parent) {
  QMessageBox box(parent);
  box.setObjectName("ModifiedProjectDialog");
  box.setIcon(QMessageBox::Question);
  box.setWindowTitle(QtModified("Modified project"));
  box.setText(QtModified("The project has been modified."));
  QPushButton* reload = box.addButton(QtModified("Reload"), QMessageBox::YesRole);
  QPushButton* keep = box.addButton(QtModified("Continue"), QMessageBox::NoRole);
  QPushButton* close = box.addButton(QtModified("Close"), QMessageBox::RejectRole);
  box.setDefaultButton(reload);
  // Makes Escape and the box's own close control count as a click on this button.
  box.setEscapeButton(close);
  // The result of exec is no help with custom buttons, so the answer is read from clickedButton.
  box.exec();
  if (box.clickedButton() == reload) return TModifiedProjectAnswer::Reload;
  if (box.clickedButton() == keep) return TModifiedProjectAnswer::Continue;
  return TModifiedProjectAnswer::Close;
}

}  // namespace vrk::app::gui
