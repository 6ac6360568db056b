#pragma once
// The question the report run asks when a chapter file exists already:
// "Skip" or "Overwrite", with "Do this for all conflicts". Closing the
// window otherwise answers oaNone (the file is left in place and the next
// conflict asks again). Main thread only.

#include <QDialog>
#include <string>

#include "reports/report_result_data.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace vrk::reports::gui {

class TConfirmOverwriteFile : public QDialog {
  Q_OBJECT

 public:
  explicit TConfirmOverwriteFile(QWidget* owner = nullptr);

  // Shows the file's name (without its folder) in the question.
  void SetFilename(const std::string& filename);
  TOverwriteAction Action() const { return FAction; }
  bool ApplyToAll() const;

  QLabel* lblBody = nullptr;
  QCheckBox* cbApplyToAll = nullptr;
  QPushButton* btnSkip = nullptr;
  QPushButton* btnOverwrite = nullptr;

 private:
  TOverwriteAction FAction = oaNone;
};

// A question provider for TReportResultData that shows the dialog modally
// over "owner" with the caption "Report generator".
TOverwriteQuestion MakeOverwriteQuestion(QWidget* owner);

}  // namespace vrk::reports::gui
