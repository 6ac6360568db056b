/*
 * Loads the stored settings into the controls, keeps FSettings in step with them and writes it to
 * the registry on OK. The constructor fills the controls before it connects a signal, so loading
 * runs no handler and the dependent edits get their enabled state by hand. Later the handlers copy
 * changes into FSettings, and those for size, speed and rotation end in UpdateOk, which asks Hint
 * whether OK may be pressed. Hint and the value getters read the controls, not FSettings, so a
 * hidden rotation or ruler box counts as off while its remembered setting is kept.
 */
#include "export/gui/animation_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "curves/gui/step_selection_dialog.h"
#include "runtime/gui/form_placement.h"
#include "runtime/translation.h"
#include "runtime/user_registry.h"

namespace vrk::exports::gui {

namespace {

QString DialogText(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// Empty text does not parse, so the caller's fallback decides what it means: a width then counts
// as 0 and Hint objects. Six typed digits, at most 999999, fit an int.
int EditNumber(const QLineEdit* edit, int fallback) {
  bool ok = false;
  const int value = edit->text().toInt(&ok);
  return ok ? value : fallback;
}

}  // namespace

TFrmAnimationSettings::TFrmAnimationSettings(const TAnimationDialogContext& context, runtime::TUserRegistry& registry,
                                             QWidget* parent)
    : QDialog(parent), FRegistry(registry) {
  setObjectName("FrmAnimationSettings");
  setWindowTitle(DialogText("Create animation"));
  setModal(true);
  // Height per unit of width: a view of 800 x 600 gives 0.75. The cast avoids integer division,
  // which would give 0 here, and a width of 0 falls back to a square.
  FAspect = context.ViewWidth > 0 ? static_cast<double>(context.ViewHeight) / context.ViewWidth : 1;
  FSettings = TAnimationSettings::Defaults(context.ViewWidth, context.ViewHeight);
  FSettings.ReadFromRegistry(registry);

  auto* layout = new QVBoxLayout(this);
  auto* animation = new QGroupBox(DialogText("Animation "), this);
  auto* animationRow = new QHBoxLayout(animation);
  animationRow->addWidget(new QLabel(DialogText("Name"), animation));
  edtFilename = new QLineEdit(QString::fromStdString(context.DefaultFileName), animation);
  edtFilename->setObjectName("edtFilename");
  animationRow->addWidget(edtFilename, 1);
  auto* browse = new QPushButton("...", animation);
  browse->setObjectName("bntFileDialog");
  animationRow->addWidget(browse);
  cbShowAnimation = new QCheckBox(DialogText("Show animation"), animation);
  animationRow->addWidget(cbShowAnimation);
  layout->addWidget(animation);

  auto* video = new QGroupBox(DialogText("Video Settings"), this);
  auto* grid = new QGridLayout(video);
  const auto numberEdit = [video](const char* name) {
    auto* edit = new QLineEdit(video);
    edit->setObjectName(name);
    // The pattern also accepts an empty edit, so the user can clear it before typing. It checks
    // typing, not setText.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), edit));
    return edit;
  };
  edtImageWidth = numberEdit("edtImageWidth");
  edtImageHeight = numberEdit("edtImageHeight");
  edtAniSpeed = numberEdit("edtAniSpeed");
  NrRotSteps = numberEdit("NrRotSteps");
  grid->addWidget(new QLabel(DialogText("Image width"), video), 0, 0);
  grid->addWidget(edtImageWidth, 0, 1);
  grid->addWidget(new QLabel(DialogText("pixels"), video), 0, 2);
  grid->addWidget(new QLabel(DialogText("Image height"), video), 1, 0);
  grid->addWidget(edtImageHeight, 1, 1);
  grid->addWidget(new QLabel(DialogText("pixels"), video), 1, 2);
  cbLockAspect = new QCheckBox(DialogText("Lock aspect ratio"), video);
  grid->addWidget(cbLockAspect, 2, 1, 1, 2);
  grid->addWidget(new QLabel(DialogText("Animation speed"), video), 3, 0);
  grid->addWidget(edtAniSpeed, 3, 1);
  grid->addWidget(new QLabel(DialogText("frames per second"), video), 3, 2);
  grid->addWidget(new QLabel(DialogText("Compressor"), video), 4, 0);
  cbCompressors = new QComboBox(video);
  cbCompressors->setObjectName("cbCompressors");
  grid->addWidget(cbCompressors, 4, 1, 1, 2);
  // No compressor here has settings of its own.
  btnCompressorsDetails = new QPushButton(DialogText("Details"), video);
  btnCompressorsDetails->setEnabled(false);
  btnAbout = new QPushButton(DialogText("About"), video);
  grid->addWidget(btnCompressorsDetails, 5, 1);
  grid->addWidget(btnAbout, 5, 2);
  cbUseCurrent = new QCheckBox(DialogText("Use current legend or scale factor"), video);
  cbLegend = new QCheckBox(DialogText("Show legend"), video);
  cbTitle = new QCheckBox(DialogText("Show title"), video);
  cbRulers = new QCheckBox(DialogText("Show rulers"), video);
  cbCameraRotate = new QCheckBox(DialogText("Rotate camera around each step"), video);
  int row = 6;
  for (QCheckBox* box : {cbUseCurrent, cbLegend, cbTitle, cbRulers, cbCameraRotate})
    grid->addWidget(box, row++, 0, 1, 3);
  lblRotSteps = new QLabel(DialogText("Nr rotation steps"), video);
  grid->addWidget(lblRotSteps, row, 0);
  grid->addWidget(NrRotSteps, row, 1);
  layout->addWidget(video);

  FrameSelectSteps = new curves::gui::TFrameSelectSteps(this);
  FrameSelectSteps->setObjectName("FrameSelectSteps");
  layout->addWidget(FrameSelectSteps, 1);

  lblHint = new QLabel(this);
  lblHint->setObjectName("lblHint");
  layout->addWidget(lblHint);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  butOK = new QPushButton(DialogText("&OK"), this);
  butOK->setDefault(true);
  butCancel = new QPushButton(DialogText("&Cancel"), this);
  buttons->addWidget(butOK);
  buttons->addWidget(butCancel);
  layout->addLayout(buttons);

  // The stored settings into the controls.
  cbShowAnimation->setChecked(FSettings.ShowAnimation);
  cbLockAspect->setChecked(FSettings.LockAspectRatio);
  edtImageWidth->setText(QString::number(FSettings.ImageWidth));
  edtImageHeight->setText(QString::number(FSettings.ImageHeight));
  edtAniSpeed->setText(QString::number(FSettings.AnimationSpeed));
  cbUseCurrent->setChecked(FSettings.UseCurrentLegendAndDeformation);
  cbLegend->setChecked(FSettings.ShowLegend);
  cbTitle->setChecked(FSettings.ShowTitle);
  cbRulers->setChecked(FSettings.ShowRulers);
  cbCameraRotate->setChecked(FSettings.RotateCamera);
  NrRotSteps->setText(QString::number(FSettings.RotationSteps));
  edtImageHeight->setEnabled(!FSettings.LockAspectRatio);
  NrRotSteps->setEnabled(FSettings.RotateCamera);

  for (const TAviCompressorInfo& info : AviCompressors())
    cbCompressors->addItem(QString::fromStdString(info.Description));
  // After sorting, an item's index no longer tells its place in AviCompressors, so compressors are
  // looked up by their text.
  cbCompressors->model()->sort(0);
  // findText returns -1 for a remembered compressor that is not in the list; the first entry is
  // taken then. The shown text goes back into FSettings by hand, as currentTextChanged is not
  // connected yet.
  const int remembered = cbCompressors->findText(QString::fromStdString(FSettings.Compressor));
  cbCompressors->setCurrentIndex(remembered >= 0 ? remembered : 0);
  FSettings.Compressor = cbCompressors->currentText().toStdString();

  // A generated mesh has no steps to load, so the camera rotation is forced on and its box locked.
  // Coming before the connects, the forced check leaves FSettings.RotateCamera as it was read.
  const bool generatedMesh = context.CallType == 1 || context.CallType == 9;
  if (generatedMesh) {
    cbCameraRotate->setChecked(true);
    cbCameraRotate->setEnabled(false);
    NrRotSteps->setEnabled(true);
  } else if (context.Steps) {
    FrameSelectSteps->LoadList(*context.Steps);
  }
  // Hiding a box does not change its check state, so working in 3D does not clear the remembered
  // ruler choice, nor 2D the rotation.
  if (context.Is3D) {
    cbRulers->setEnabled(false);
    cbRulers->setVisible(false);
  } else {
    for (QWidget* rotation : std::initializer_list<QWidget*>{cbCameraRotate, lblRotSteps, NrRotSteps}) {
      rotation->setVisible(false);
      rotation->setEnabled(false);
    }
  }

  // textEdited fires for typing alone. WidthChanged sets the text of this same edit, so
  // textChanged could call it again from within itself.
  connect(edtImageWidth, &QLineEdit::textEdited, this, [this] { WidthChanged(); });
  // textChanged here, as the height is also set by code: while the aspect is locked, WidthChanged
  // writes the edit and this handler carries the value into FSettings.
  connect(edtImageHeight, &QLineEdit::textChanged, this, [this] {
    FSettings.ImageHeight = EditNumber(edtImageHeight, 0);
    UpdateOk();
  });
  // Toggled, not clicked: a box set by code or by an accessibility tool
  // enables its dependent controls and changes the remembered setting too.
  connect(cbLockAspect, &QCheckBox::toggled, this, [this] { LockClicked(); });
  connect(edtAniSpeed, &QLineEdit::textChanged, this, [this] {
    FSettings.AnimationSpeed = EditNumber(edtAniSpeed, 0);
    UpdateOk();
  });
  connect(NrRotSteps, &QLineEdit::textEdited, this, [this] { RotationStepsChanged(); });
  connect(cbCameraRotate, &QCheckBox::toggled, this, [this] { RotationClicked(); });
  connect(cbShowAnimation, &QCheckBox::toggled, this, [this](bool on) { FSettings.ShowAnimation = on; });
  connect(cbUseCurrent, &QCheckBox::toggled, this, [this](bool on) { FSettings.UseCurrentLegendAndDeformation = on; });
  connect(cbLegend, &QCheckBox::toggled, this, [this](bool on) { FSettings.ShowLegend = on; });
  connect(cbTitle, &QCheckBox::toggled, this, [this](bool on) { FSettings.ShowTitle = on; });
  connect(cbRulers, &QCheckBox::toggled, this, [this](bool on) { FSettings.ShowRulers = on; });
  connect(cbCompressors, &QComboBox::currentTextChanged, this,
          [this](const QString& text) { FSettings.Compressor = text.toStdString(); });
  connect(btnAbout, &QPushButton::clicked, this, [this] {
    if (const TAviCompressorInfo* info = FindAviCompressor(cbCompressors->currentText().toStdString()))
      QMessageBox::about(this, cbCompressors->currentText(), QString::fromStdString(info->About));
  });
  connect(browse, &QPushButton::clicked, this, [this] {
    const QString chosen = QFileDialog::getSaveFileName(this, DialogText("Create animation"), edtFilename->text(),
                                                        DialogText("Movie Files (*.avi)"));
    // Cancelling the file dialog returns an empty string, and the old name stays. setText emits no
    // editingFinished, hence the explicit call that completes the extension.
    if (!chosen.isEmpty()) edtFilename->setText(chosen);
    FileNameLeft();
  });
  connect(edtFilename, &QLineEdit::editingFinished, this, [this] { FileNameLeft(); });
  connect(butOK, &QPushButton::clicked, this, [this] {
    // A click on OK need not take the focus from the name edit, so editingFinished may not have
    // come. Completing the name twice changes nothing.
    FileNameLeft();
    FSettings.WriteToRegistry(FRegistry);
    accept();
  });
  connect(butCancel, &QPushButton::clicked, this, &QDialog::reject);
  edtFilename->setFocus();
  // Stored values can be out of range too, and filling the controls ran no handler, so OK and the
  // hint need this first check.
  UpdateOk();
  runtime::gui::RestoreFormPlacement(*this, "TFrmAnimationSettings");
}

// Runs after OK and Cancel alike. The key must match the one given to RestoreFormPlacement in the
// constructor.
TFrmAnimationSettings::~TFrmAnimationSettings() { runtime::gui::SaveFormPlacement(*this, "TFrmAnimationSettings"); }

// Writing the number back tidies the text: an emptied edit becomes 0, and 06 becomes 6. While
// locked, the height follows, rounded: with a view of 800 x 600 a width of 1025 gives 768.75 and
// so 769.
void TFrmAnimationSettings::WidthChanged() {
  FSettings.ImageWidth = EditNumber(edtImageWidth, 0);
  edtImageWidth->setText(QString::number(FSettings.ImageWidth));
  if (cbLockAspect->isChecked()) edtImageHeight->setText(QString::number(std::lround(FAspect * FSettings.ImageWidth)));
  UpdateOk();
}

// Locking recomputes the height from the width at once through WidthChanged; unlocking leaves the
// height as it is and opens its edit.
void TFrmAnimationSettings::LockClicked() {
  FSettings.LockAspectRatio = cbLockAspect->isChecked();
  edtImageHeight->setEnabled(!FSettings.LockAspectRatio);
  WidthChanged();
}

// Typing 0 turns the rotation off and disables the edit; ticking the box later runs
// RotationClicked, which replaces the 0 by 90. An empty edit is stored as 90, but RotateSteps
// reads it as 0, so OK stays disabled while the rotation is on.
void TFrmAnimationSettings::RotationStepsChanged() {
  if (NrRotSteps->text() == "0") {
    cbCameraRotate->setChecked(false);
    FSettings.RotateCamera = false;
    NrRotSteps->setEnabled(false);
  }
  FSettings.RotationSteps = EditNumber(NrRotSteps, 90);
  UpdateOk();
}

void TFrmAnimationSettings::RotationClicked() {
  const bool on = cbCameraRotate->isChecked();
  // Has to come before the edit is read into RotationSteps below, or the 0 would be stored with
  // the rotation on.
  if (on && NrRotSteps->text() == "0") NrRotSteps->setText("90");
  FSettings.RotateCamera = on;
  FSettings.RotationSteps = EditNumber(NrRotSteps, 90);
  NrRotSteps->setEnabled(on);
  UpdateOk();
}

void TFrmAnimationSettings::FileNameLeft() {
  QString name = edtFilename->text();
  if (name.isEmpty()) return;
  if (name.endsWith('.'))
    name += "avi";
  else if (!std::filesystem::path(name.toStdString()).has_extension())
    name += ".avi";
  edtFilename->setText(name);
}

// Reports the first problem found. RotateCamera is false for a hidden box, so leftover rotation
// steps cannot block OK in 2D.
QString TFrmAnimationSettings::Hint() const {
  if (ImageWidth() < 1 || ImageHeight() < 1)
    return DialogText("The image needs a width and a height of 1 pixel or more.");
  if (AniSpeed() < 1) return DialogText("The animation speed must be 1 frame per second or more.");
  if (RotateCamera() && RotateSteps() < 1) return DialogText("A rotation needs 1 step or more.");
  return {};
}

void TFrmAnimationSettings::UpdateOk() {
  const QString hint = Hint();
  lblHint->setText(hint);
  butOK->setEnabled(hint.isEmpty());
}

int TFrmAnimationSettings::ImageWidth() const { return EditNumber(edtImageWidth, 0); }
int TFrmAnimationSettings::ImageHeight() const { return EditNumber(edtImageHeight, 0); }
double TFrmAnimationSettings::AniSpeed() const { return EditNumber(edtAniSpeed, 30); }
int TFrmAnimationSettings::RotateSteps() const { return EditNumber(NrRotSteps, 0); }
// isHidden asks whether the box itself was hidden. isVisible would also be false once the dialog
// has closed, and the choice would be lost.
bool TFrmAnimationSettings::RotateCamera() const { return cbCameraRotate->isChecked() && !cbCameraRotate->isHidden(); }
bool TFrmAnimationSettings::Legend() const { return cbLegend->isChecked(); }
bool TFrmAnimationSettings::Title() const { return cbTitle->isChecked(); }
bool TFrmAnimationSettings::UseCurrent() const { return cbUseCurrent->isChecked(); }
bool TFrmAnimationSettings::Rulers() const { return !cbRulers->isHidden() && cbRulers->isChecked(); }
bool TFrmAnimationSettings::ShowAnimation() const { return cbShowAnimation->isChecked(); }
std::string TFrmAnimationSettings::AnimationFilename() const { return edtFilename->text().toStdString(); }

// The text in the box is the key; one that is not found, as with an empty list, yields the
// uncompressed kind.
TAviCompressor TFrmAnimationSettings::Compressor() const {
  const TAviCompressorInfo* info = FindAviCompressor(cbCompressors->currentText().toStdString());
  return info != nullptr ? info->Kind : TAviCompressor::acUncompressed;
}

model::TStepList TFrmAnimationSettings::Steps() const { return FrameSelectSteps->CreateSelectedStepsList(); }

}  // namespace vrk::exports::gui
