#pragma once
// "Open project dialog": asked when the calculation step a project was to be
// opened at has no result file. The user opens the generated mesh (call
// type 1), the staged-construction preview (call type 4) or nothing (0:
// Cancel, Escape or the window's close button).

#include <QDialog>

#include <string>

class QPlainTextEdit;
class QPushButton;

namespace vrk::app::gui {

class TFrmOutputCallTypeDialog : public QDialog {
  Q_OBJECT

 public:
  // Shows "message", or when it is empty the default question naming the
  // project file (without a long-path prefix).
  TFrmOutputCallTypeDialog(QWidget* owner, const std::string& projectFileName, const std::string& message);
  // Stores where the window is, for the next time it opens.
  ~TFrmOutputCallTypeDialog() override;

  // The default question for a project file.
  static std::string DefaultMessage(const std::string& projectFileName);

  // The call type chosen: 1, 4, or 0 for none.
  int SelectedCallType() const { return FSelectedCallType; }

  void OnMeshClick();
  void OnPreviewClick();
  void OnCancelClick();

  QPlainTextEdit* mmoCallTypeSelection() const { return FMessage; }
  QPushButton* btnOpenMesh() const { return FOpenMesh; }
  QPushButton* btnPreview() const { return FPreview; }
  QPushButton* btnCancel() const { return FCancel; }

 private:
  int FSelectedCallType = 0;
  QPlainTextEdit* FMessage;
  QPushButton* FOpenMesh;
  QPushButton* FPreview;
  QPushButton* FCancel;
};

}  // namespace vrk::app::gui
