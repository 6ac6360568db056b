#pragma once
// TFrmAnimationSettings, the modal dialog "Create animation": the target
// file, the frame size (the aspect ratio of the view kept while locked),
// the frame rate, the video compressor, what each frame shows, the camera
// turning around each step (3D) and the steps. The choices but the file
// name and the steps are read from and, on OK, written to the registry
// (TAnimationSettings).
//
// A speed, width or height below 1, or a rotation of 0 steps, cannot make a
// video: OK stays disabled and the hint says why. The width, height, speed
// and rotation edits take up to six digits.

#include <QDialog>
#include <optional>
#include <string>

#include "curves/charts/step_selection.h"
#include "export/animation_settings.h"
#include "export/avi_writer.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vrk::runtime {
class TUserRegistry;
}
namespace vrk::curves::gui {
class TFrameSelectSteps;
}

namespace vrk::exports::gui {

struct TAnimationDialogContext {
  int ViewWidth = 512;  // the view's drawing size in pixels
  int ViewHeight = 512;
  bool Is3D = false;
  int CallType = 6;  // 1 and 9: generated meshes, without steps
  std::string DefaultFileName;
  // The project's steps; none: the step list stays empty.
  std::optional<curves::TStepSelectionSource> Steps;
};

class TFrmAnimationSettings : public QDialog {
  Q_OBJECT

 public:
  TFrmAnimationSettings(const TAnimationDialogContext& context, runtime::TUserRegistry& registry,
                        QWidget* parent = nullptr);
  // Stores where the window is, for the next time it opens.
  ~TFrmAnimationSettings() override;

  int ImageWidth() const;
  int ImageHeight() const;
  double AniSpeed() const;  // 30 when the edit holds no number
  int RotateSteps() const;
  bool RotateCamera() const;  // checked and shown
  bool Legend() const;
  bool Title() const;
  bool UseCurrent() const;
  bool Rulers() const;  // checked and shown
  bool ShowAnimation() const;
  std::string AnimationFilename() const;
  TAviCompressor Compressor() const;
  model::TStepList Steps() const;
  const TAnimationSettings& Settings() const { return FSettings; }
  // Why OK is disabled; empty while it is enabled.
  QString Hint() const;

  QLineEdit* edtFilename;
  QCheckBox* cbShowAnimation;
  QLineEdit* edtImageWidth;
  QLineEdit* edtImageHeight;
  QCheckBox* cbLockAspect;
  QLineEdit* edtAniSpeed;
  QComboBox* cbCompressors;
  QPushButton* btnCompressorsDetails;
  QPushButton* btnAbout;
  QCheckBox* cbUseCurrent;
  QCheckBox* cbLegend;
  QCheckBox* cbTitle;
  QCheckBox* cbRulers;
  QCheckBox* cbCameraRotate;
  QLabel* lblRotSteps;
  QLineEdit* NrRotSteps;
  QLabel* lblHint;
  QPushButton* butOK;
  QPushButton* butCancel;
  curves::gui::TFrameSelectSteps* FrameSelectSteps;

 private:
  void WidthChanged();
  void LockClicked();
  void RotationStepsChanged();
  void RotationClicked();
  void FileNameLeft();
  void UpdateOk();

  runtime::TUserRegistry& FRegistry;
  TAnimationSettings FSettings;
  double FAspect = 1;
};

}  // namespace vrk::exports::gui
