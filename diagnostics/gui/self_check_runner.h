#pragma once
// TfrmSelfCheckRunner: the runner window of the built-in self-checks. It
// lists the registry's suites with their methods, each with a check box;
// "Run" runs the checked methods in order and shows, as the run goes, the
// methods run, passed and failed, each method's result in its row and the
// failures' messages below.
//
// RunTestSuiteInRunner is the command-line run: the window made on the
// registry, shown, every method checked and run; the results file written
// beside the program (see self_check.h); the failed count answered.

#include <QDialog>
#include <string>
#include <vector>

#include "diagnostics/self_check.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vrk::diagnostics::gui {

class TfrmSelfCheckRunner : public QDialog {
  Q_OBJECT
 public:
  explicit TfrmSelfCheckRunner(const TSelfCheckRegistry& registry, QWidget* parent = nullptr);

  void SelectAll(bool checked = true);
  // Runs the checked methods; answers the failed count.
  int RunSelected();

  int RunCount() const { return FRun; }
  int PassedCount() const { return FPassed; }
  int FailedCount() const { return FRun - FPassed; }

  QTreeWidget* Tree() const { return FTree; }
  QPushButton* RunButton() const { return FRunButton; }
  QLabel* CountsLabel() const { return FCounts; }
  QPlainTextEdit* FailureList() const { return FFailures; }
  // "<suite>.<method>: <message>" of each method failed in the last run.
  const std::vector<std::string>& Failures() const { return FFailureLines; }

 private:
  void ShowCounts(int total);
  QTreeWidgetItem* MethodItem(int suite, int method) const;

  const TSelfCheckRegistry& FRegistry;
  QTreeWidget* FTree;
  QPushButton* FRunButton;
  QLabel* FCounts;
  QPlainTextEdit* FFailures;
  std::vector<std::string> FFailureLines;
  int FRun = 0;
  int FPassed = 0;
};

struct TSelfCheckRunOutcome {
  int Failed = 0;
  // The results file; empty when it could not be written (then "Error").
  std::string ResultsFile;
  std::string Error;
  // What the process ends with: the failed count kept to 1..255 (see
  // SelfCheckExitCode), and at least 1 when the results file could not be
  // written.
  int ExitCode = 0;
  // "<suite>.<method>: <message>" of each failed method.
  std::vector<std::string> Failures;
};

// "folder": where the results file goes (the program's folder);
// "version": the program's file version.
TSelfCheckRunOutcome RunTestSuiteInRunner(const TSelfCheckRegistry& registry, const std::string& folder,
                                          const std::string& version);

}  // namespace vrk::diagnostics::gui
