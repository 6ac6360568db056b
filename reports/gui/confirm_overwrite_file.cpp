/*
 * Builds the overwrite dialog by hand and wraps it in a callback. Either button stores its action
 * and closes the window, and the callback reads that action and the check box once exec() has
 * returned.
 */
#include "reports/gui/confirm_overwrite_file.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <filesystem>

#include "runtime/gui/translate_component.h"
#include "runtime/translation.h"

namespace vrk::reports::gui {

using runtime::gui::Tr;

TConfirmOverwriteFile::TConfirmOverwriteFile(QWidget* owner) : QDialog(owner) {
  setWindowTitle("^Title");
  resize(434, 112);
  setMinimumSize(450, 150);
  auto* body = new QWidget(this);
  body->setGeometry(0, 0, 434, 71);
  body->setAutoFillBackground(true);
  body->setBackgroundRole(QPalette::Light);
  lblBody = new QLabel("^Body", body);
  lblBody->setWordWrap(true);
  lblBody->setGeometry(10, 20, 414, 51);
  auto* strip = new QWidget(this);
  strip->setGeometry(0, 71, 434, 41);
  cbApplyToAll = new QCheckBox(Tr("&Do this for all conflicts"), strip);
  cbApplyToAll->setGeometry(8, 15, 200, 17);
  btnSkip = new QPushButton(Tr("&Skip"), strip);
  btnSkip->setGeometry(257, 8, 75, 25);
  btnOverwrite = new QPushButton(Tr("&Overwrite"), strip);
  btnOverwrite->setGeometry(338, 8, 88, 25);
  // Enter answers Overwrite unless another button has the focus.
  btnOverwrite->setDefault(true);
  connect(btnSkip, &QPushButton::clicked, this, [this] {
    FAction = oaSkip;
    close();
  });
  connect(btnOverwrite, &QPushButton::clicked, this, [this] {
    FAction = oaOverwrite;
    close();
  });
}

void TConfirmOverwriteFile::SetFilename(const std::string& filename) {
  QString text = Tr("The file \"%s\" already exists. What would you like to do?");
  // For "out/ch1.html" the question names "ch1.html". The name is put in as plain text, so a
  // percent sign in it is not read as a format.
  text.replace("%s", QString::fromStdString(std::filesystem::path(filename).filename().string()));
  lblBody->setText(text);
}

bool TConfirmOverwriteFile::ApplyToAll() const { return cbApplyToAll->isChecked(); }

TOverwriteQuestion MakeOverwriteQuestion(QWidget* owner) {
  // The owner is held as a bare pointer and must outlive the callback. Every call builds a new
  // dialog, so the box starts unticked and the action at oaNone; remembering an answer for later
  // conflicts is left to the caller.
  return [owner](const std::string& filename) {
    TConfirmOverwriteFile dialog(owner);
    dialog.setWindowTitle(Tr("Report generator"));
    dialog.SetFilename(filename);
    dialog.exec();
    return TOverwriteAnswer{dialog.Action(), dialog.ApplyToAll()};
  };
}

}  // namespace vrk::reports::gui
