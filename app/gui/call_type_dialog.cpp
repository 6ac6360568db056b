/*
 * Asks one question and keeps the answer as a number that can be read after the dialog has closed.
 * Each button's handler stores its call type and then ends the dialog, with accept() for the two
 * views and reject() for Cancel. The constructor restores the window's place and the destructor
 * saves it under the same name.
 */
#include "app/gui/call_type_dialog.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "files/project/project_dir.h"
#include "runtime/format.h"
#include "runtime/gui/form_placement.h"
#include "runtime/gui/translate_component.h"
#include "runtime/translation.h"

namespace vrk::app::gui {

using runtime::gui::Tr;

std::string TFrmOutputCallTypeDialog::DefaultMessage(const std::string& projectFileName) {
  // The path is put in after translation, so each translated text has to keep its "%s".
  return runtime::Format(
      runtime::TranslateUiText("The selected calculation step was not found. The file \"%s\" has probably been "
                               "removed. Do you want to view the generated mesh or the staged construction preview?"),
      {files::RemoveLongPathPrefix(projectFileName)});
}

TFrmOutputCallTypeDialog::TFrmOutputCallTypeDialog(QWidget* owner, const std::string& projectFileName,
                                                   const std::string& message)
    : QDialog(owner) {
  setObjectName("FrmOutputCallTypeDialog");
  setWindowTitle(Tr("Open project dialog"));
  // A fixed dialog frame with the system menu only.
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint);

  FMessage = new QPlainTextEdit(this);
  FMessage->setObjectName("mmoCallTypeSelection");
  FMessage->setReadOnly(true);
  FMessage->setFrameShape(QFrame::NoFrame);
  // The text box serves as a label: without focus it takes no part in the Tab order, which leaves
  // just the buttons.
  FMessage->setFocusPolicy(Qt::NoFocus);
  FMessage->viewport()->setAutoFillBackground(false);
  FMessage->setStyleSheet("QPlainTextEdit { background: transparent; }");
  FMessage->setPlainText(QString::fromStdString(message.empty() ? DefaultMessage(projectFileName) : message));

  FOpenMesh = new QPushButton(Tr("Open &mesh"), this);
  FOpenMesh->setObjectName("btnOpenMesh");
  FPreview = new QPushButton(Tr("Open &preview"), this);
  FPreview->setObjectName("btnPreview");
  FCancel = new QPushButton(Tr("&Cancel"), this);
  FCancel->setObjectName("btnCancel");
  // Qt makes push buttons in a dialog auto-default. With that off for all three, Enter does not
  // pick an answer the user has not moved to.
  FOpenMesh->setAutoDefault(false);
  FPreview->setAutoDefault(false);
  FCancel->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FMessage);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(FOpenMesh);
  buttons->addWidget(FPreview);
  buttons->addWidget(FCancel);
  layout->addLayout(buttons);
  setFixedSize(440, 160);

  connect(FOpenMesh, &QPushButton::clicked, this, [this] { OnMeshClick(); });
  connect(FPreview, &QPushButton::clicked, this, [this] { OnPreviewClick(); });
  connect(FCancel, &QPushButton::clicked, this, [this] { OnCancelClick(); });

  runtime::gui::TranslateComponentTexts(this);
  // A dialog of fixed size: only its place is taken.
  runtime::gui::RestoreFormPlacement(*this, "TFrmOutputCallTypeDialog", {}, true);
}

TFrmOutputCallTypeDialog::~TFrmOutputCallTypeDialog() {
  runtime::gui::SaveFormPlacement(*this, "TFrmOutputCallTypeDialog");
}

void TFrmOutputCallTypeDialog::OnMeshClick() {
  // Stored before accept(), because a slot connected to the dialog's end may read the choice at
  // once.
  FSelectedCallType = 1;
  accept();
}

void TFrmOutputCallTypeDialog::OnPreviewClick() {
  FSelectedCallType = 4;
  accept();
}

void TFrmOutputCallTypeDialog::OnCancelClick() {
  // Clears an earlier choice. Escape goes to reject() without passing here and relies on the
  // initial 0.
  FSelectedCallType = 0;
  reject();
}

}  // namespace vrk::app::gui
