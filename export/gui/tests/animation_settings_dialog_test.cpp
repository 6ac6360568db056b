/*
 * Drives the animation settings dialog through its own controls and checks what its getters, its
 * OK button and the registry say afterwards. TDialogRig keeps one registry in a temporary folder
 * and one context, and each Open builds a new dialog from both. What a test finds in a second
 * dialog has therefore travelled through the registry, while changes to the context, such as
 * switching to 2D, take effect at the next Open.
 */
#include "export/gui/animation_settings_dialog.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "runtime/user_registry.h"
#include "test_support/form_placement_check.h"

namespace vrk::exports::gui {
namespace {

// Typing as a user does: the text changes and the edit says it was edited.
void TypeInto(QLineEdit* edit, const QString& text) {
  // Setting the text by code does not emit textEdited, so the signal is sent by hand. It also
  // passes by the validator, which lets tests enter an empty text.
  edit->setText(text);
  emit edit->textEdited(text);
}

// The defaults describe a 3D view of 800 x 600; a test passes another call type or changes Context
// before it opens a dialog.
struct TDialogRig {
  explicit TDialogRig(bool is3D = true, int callType = 6)
      : Registry(std::filesystem::path(Folder.path().toStdString()) / "registry.json") {
    Context.ViewWidth = 800;
    Context.ViewHeight = 600;
    Context.Is3D = is3D;
    Context.CallType = callType;
    Context.DefaultFileName = "/projects/Untitled.avi";
  }
  std::unique_ptr<TFrmAnimationSettings> Open() { return std::make_unique<TFrmAnimationSettings>(Context, Registry); }
  // Has to stay above Registry: members are built in the order they are declared, and the
  // registry's path is taken from this folder.
  QTemporaryDir Folder;
  runtime::TUserRegistry Registry;
  TAnimationDialogContext Context;
};

// Follows one dialog from its starting values through the locked and unlocked ratio to the inputs
// that disable OK.
TEST(AnimationSettingsDialog, StartsFromTheViewAndKeepsItsAspectWhileLocked) {
  TDialogRig rig;
  std::unique_ptr<TFrmAnimationSettings> dialog = rig.Open();
  EXPECT_EQ(dialog->ImageWidth(), 800);
  EXPECT_EQ(dialog->ImageHeight(), 600);
  EXPECT_TRUE(dialog->cbLockAspect->isChecked());
  EXPECT_FALSE(dialog->edtImageHeight->isEnabled());
  EXPECT_EQ(dialog->AniSpeed(), 30);
  EXPECT_TRUE(dialog->Legend());
  EXPECT_FALSE(dialog->RotateCamera());
  EXPECT_EQ(dialog->NrRotSteps->text(), "90");
  EXPECT_EQ(dialog->AnimationFilename(), "/projects/Untitled.avi");
  EXPECT_EQ(dialog->cbCompressors->itemText(0), "Motion JPEG") << "sorted";
  EXPECT_TRUE(dialog->butOK->isEnabled());

  // The view's ratio (600/800), not the stored size's.
  TypeInto(dialog->edtImageWidth, "333");
  // 333 x 600 / 800 is 249.75, rounded to 250.
  EXPECT_EQ(dialog->ImageHeight(), 250);
  // An emptied width turns into 0 rather than staying blank, and the locked height follows it to
  // 0.
  TypeInto(dialog->edtImageWidth, "");
  EXPECT_EQ(dialog->edtImageWidth->text(), "0");
  EXPECT_FALSE(dialog->butOK->isEnabled()) << "no width: no video";
  EXPECT_FALSE(dialog->lblHint->text().isEmpty());
  dialog->cbLockAspect->click();
  EXPECT_TRUE(dialog->edtImageHeight->isEnabled());
  TypeInto(dialog->edtImageWidth, "640");
  // The 0 dates from the locked state. The new width no longer changes it, so OK needs a height
  // typed as well.
  EXPECT_EQ(dialog->ImageHeight(), 0) << "unlocked: the height stays";
  TypeInto(dialog->edtImageHeight, "480");
  EXPECT_TRUE(dialog->butOK->isEnabled());
  // A typed 0 is taken as a speed and refused, while an empty field falls back to 30.
  TypeInto(dialog->edtAniSpeed, "0");
  EXPECT_FALSE(dialog->butOK->isEnabled());
  TypeInto(dialog->edtAniSpeed, "");
  EXPECT_EQ(dialog->AniSpeed(), 30) << "no number: 30";
  EXPECT_FALSE(dialog->edtImageWidth->validator() == nullptr);
  // The validator is asked directly because TypeInto goes round it. validate takes both arguments
  // by reference, hence the two variables.
  int position = 0;
  QString sevenDigits = "1234567";
  EXPECT_NE(dialog->edtImageWidth->validator()->validate(sevenDigits, position), QValidator::Acceptable);
}

// Settings accepted in one dialog are looked for in the next, first in 3D and then in 2D. The
// inner block destroys the first dialog before the second opens.
TEST(AnimationSettingsDialog, RotationStepsAndTheChoicesRoundTripThroughTheRegistry) {
  TDialogRig rig;
  {
    std::unique_ptr<TFrmAnimationSettings> dialog = rig.Open();
    dialog->cbCameraRotate->click();
    EXPECT_TRUE(dialog->RotateCamera());
    EXPECT_TRUE(dialog->NrRotSteps->isEnabled());
    TypeInto(dialog->NrRotSteps, "0");
    EXPECT_FALSE(dialog->cbCameraRotate->isChecked()) << "0 steps turn the rotation off";
    EXPECT_FALSE(dialog->NrRotSteps->isEnabled());
    // Turning the rotation on again restores 90 and not the 0 that switched it off.
    dialog->cbCameraRotate->click();
    EXPECT_EQ(dialog->NrRotSteps->text(), "90");
    TypeInto(dialog->NrRotSteps, "36");
    dialog->cbTitle->click();
    dialog->cbCompressors->setCurrentText("Uncompressed");
    // Typed without an extension; ".avi" is there once the dialog has been accepted.
    TypeInto(dialog->edtFilename, "/videos/settlement");
    dialog->butOK->click();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->AnimationFilename(), "/videos/settlement.avi");
    EXPECT_EQ(dialog->Compressor(), TAviCompressor::acUncompressed);
  }
  std::unique_ptr<TFrmAnimationSettings> again = rig.Open();
  EXPECT_TRUE(again->RotateCamera());
  EXPECT_EQ(again->RotateSteps(), 36);
  EXPECT_TRUE(again->Title());
  EXPECT_EQ(again->cbCompressors->currentText(), "Uncompressed");
  EXPECT_EQ(again->AnimationFilename(), "/projects/Untitled.avi") << "the name is not remembered";

  // A 2D view hides the rotation (and does not rotate) and shows rulers.
  rig.Context.Is3D = false;
  std::unique_ptr<TFrmAnimationSettings> plane = rig.Open();
  EXPECT_TRUE(plane->cbCameraRotate->isHidden());
  // The registry still says that the camera rotates, as the 3D dialog just showed, yet a 2D view
  // answers false.
  EXPECT_FALSE(plane->RotateCamera());
  EXPECT_FALSE(plane->cbRulers->isHidden());
  TypeInto(plane->edtFilename, "/videos/run.");
  // Changing the text by code does not finish the edit, so the signal is sent here. The trailing
  // dot becomes ".avi" without OK being pressed.
  emit plane->edtFilename->editingFinished();
  EXPECT_EQ(plane->AnimationFilename(), "/videos/run.avi");
}

// What an accessibility tool does to a check box: its toggle action, which
// turns the box over without a click.
void ToggleAsAnAccessibilityTool(QCheckBox* box) {
  // An ASSERT leaves only this helper, not the calling test, and needs a function that returns
  // void.
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
  ASSERT_NE(face, nullptr);
  ASSERT_NE(face->actionInterface(), nullptr);
  ASSERT_TRUE(face->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
  face->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

// Changes boxes by their toggle action or by setChecked, neither of which is a mouse click, so
// dependent fields and stored values have to follow the state of the box itself.
TEST(AnimationSettingsDialog, BoxesTurnedOverWithoutAClickTakeEffectAndAreRemembered) {
  TDialogRig rig;
  {
    std::unique_ptr<TFrmAnimationSettings> dialog = rig.Open();
    ToggleAsAnAccessibilityTool(dialog->cbCameraRotate);
    EXPECT_TRUE(dialog->cbCameraRotate->isChecked());
    EXPECT_TRUE(dialog->NrRotSteps->isEnabled()) << "the steps follow the box";
    EXPECT_TRUE(dialog->RotateCamera());
    dialog->cbLockAspect->setChecked(false);
    EXPECT_TRUE(dialog->edtImageHeight->isEnabled()) << "an unlocked ratio frees the height";
    // The boxes set by code, each away from its default.
    dialog->cbShowAnimation->setChecked(true);
    ToggleAsAnAccessibilityTool(dialog->cbUseCurrent);
    dialog->cbLegend->setChecked(false);
    ToggleAsAnAccessibilityTool(dialog->cbTitle);
    // Accepting the dialog comes last, after every box has been moved off its default, so that a
    // box that was not stored would show in the second dialog.
    dialog->butOK->click();
  }
  std::unique_ptr<TFrmAnimationSettings> again = rig.Open();
  EXPECT_TRUE(again->RotateCamera());
  EXPECT_TRUE(again->NrRotSteps->isEnabled());
  EXPECT_FALSE(again->cbLockAspect->isChecked());
  EXPECT_TRUE(again->edtImageHeight->isEnabled());
  EXPECT_TRUE(again->ShowAnimation());
  EXPECT_TRUE(again->UseCurrent());
  EXPECT_FALSE(again->Legend());
  EXPECT_TRUE(again->Title());

  // The rulers of a 2D view likewise.
  rig.Context.Is3D = false;
  {
    std::unique_ptr<TFrmAnimationSettings> plane = rig.Open();
    ToggleAsAnAccessibilityTool(plane->cbRulers);
    plane->butOK->click();
  }
  // The dialog is a temporary that lives to the end of this statement, long enough to be asked.
  EXPECT_TRUE(rig.Open()->Rulers());
}

// With call type 9 the rotation is on and its box is locked, even though a new registry holds no
// such choice and the list of steps is empty.
TEST(AnimationSettingsDialog, GeneratedMeshesTurnTheCameraWithoutSteps) {
  TDialogRig rig(true, 9);
  std::unique_ptr<TFrmAnimationSettings> dialog = rig.Open();
  EXPECT_TRUE(dialog->RotateCamera());
  EXPECT_FALSE(dialog->cbCameraRotate->isEnabled());
  EXPECT_TRUE(dialog->Steps().empty());
  EXPECT_TRUE(dialog->cbRulers->isHidden()) << "3D";
}

TEST(AnimationSettingsDialog, OpensWhereItWasLeft) {
  TDialogRig rig;
  // Takes the dialog as a plain pointer and deletes it through the last argument; the rig with its
  // registry outlives both.
  test_support::ExpectReopensWhereLeft(
      "TFrmAnimationSettings", [&rig] { return rig.Open().release(); }, [](QWidget* form) { delete form; });
}

}  // namespace
}  // namespace vrk::exports::gui
