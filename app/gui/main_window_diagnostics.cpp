// The main window's self-checks: the hidden "Run tests" entry opens the
// runner window; a beta build's command-line key "run-testsuite" runs them
// all and ends the program with the failed count.

#include <QAction>
#include <QCoreApplication>

#include <filesystem>
#include <iostream>

#include "app/beta_build.h"
#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "diagnostics/gui/self_check_runner.h"
#include "objectmodel/command_line.h"
#include "runtime/version_info.h"

namespace vrk::app {

void TQovOutMainForm::CreateDiagnostics() {
  connect(FMenus->RunTests, &QAction::triggered, this, &TQovOutMainForm::ShowSelfCheckRunner);
}

void TQovOutMainForm::ShowSelfCheckRunner() {
  diagnostics::gui::TfrmSelfCheckRunner runner(diagnostics::TSelfCheckRegistry::Root(), this);
  runner.exec();
}

bool TQovOutMainForm::RunCommandLineSelfChecks(const objectmodel::TParametersParser& parser) {
  if (!IsBetaBuild() || !parser.HasKey("run-testsuite")) return false;
  const std::string folder = std::filesystem::path(runtime::ExecutableFileName()).parent_path().string();
  const diagnostics::gui::TSelfCheckRunOutcome outcome = diagnostics::gui::RunTestSuiteInRunner(
      diagnostics::TSelfCheckRegistry::Root(), folder, runtime::ProgramVersion().AsText());
  for (const std::string& failure : outcome.Failures) std::cerr << failure << '\n';
  if (!outcome.Error.empty()) std::cerr << outcome.Error << '\n';
  QCoreApplication::exit(outcome.ExitCode);
  return true;
}

}  // namespace vrk::app
