// The main window's self-checks: the hidden "Run tests" entry opens the
// runner window; a beta build's command-line key "run-testsuite" runs them
// all and ends the program with the failed count. A build server checks the
// failure road of that run with the environment variable
// GORVAN_SELF_CHECK_FAILURE, which adds one case that always fails.

#include <QAction>
#include <QCoreApplication>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/beta_build.h"
#include "app/gui/main_window.h"
#include "app/gui/main_window_menus.h"
#include "diagnostics/gui/self_check_runner.h"
#include "objectmodel/command_line.h"
#include "runtime/version_info.h"

namespace vrk::app {

namespace {

class TPlantedSelfCheckFailure : public diagnostics::TSelfCheckCase {
 public:
  void TestFails() { Fail("Planted failure (GORVAN_SELF_CHECK_FAILURE is set)"); }
};

}  // namespace

void TQovOutMainForm::CreateDiagnostics() {
  connect(FMenus->RunTests, &QAction::triggered, this, &TQovOutMainForm::ShowSelfCheckRunner);
}

void TQovOutMainForm::ShowSelfCheckRunner() {
  diagnostics::gui::TfrmSelfCheckRunner runner(diagnostics::TSelfCheckRegistry::Root(), this);
  runner.exec();
}

bool TQovOutMainForm::RunCommandLineSelfChecks(const objectmodel::TParametersParser& parser) {
  if (!IsBetaBuild() || !parser.HasKey("run-testsuite")) return false;
  if (std::getenv("GORVAN_SELF_CHECK_FAILURE") != nullptr)
    diagnostics::TSelfCheckRegistry::Root().Register<TPlantedSelfCheckFailure>(
        "Test", "TPlantedSelfCheckFailure", {{"TestFails", &TPlantedSelfCheckFailure::TestFails}});
  const std::string folder = std::filesystem::path(runtime::ExecutableFileName()).parent_path().string();
  const diagnostics::gui::TSelfCheckRunOutcome outcome = diagnostics::gui::RunTestSuiteInRunner(
      diagnostics::TSelfCheckRegistry::Root(), folder, runtime::ProgramVersion().AsText());
  for (const std::string& failure : outcome.Failures) std::cerr << failure << '\n';
  if (!outcome.Error.empty()) std::cerr << outcome.Error << '\n';
  QCoreApplication::exit(outcome.ExitCode);
  return true;
}

}  // namespace vrk::app
