// Entry point of the results viewer.
//
// Start-up runs every unit's initialisation first (registries, process-wide
// services), checks the result catalogue, settles the product from the
// executable's name and the "@" start of the input program, handles the
// save keys (which end the program before any window), sets up the
// interface language, the crash reports and the disclaimer, builds the
// translated global captions, and then runs the main window until it
// closes. The units are finalised in reverse order on the way out.
//
// The environment variable GORVAN_UNATTENDED (any non-empty value) keeps
// message boxes off the screen: they go to standard error and take their
// safe default answers, so that scripted runs and tests never wait for a
// click.

#include <QApplication>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/app_unit.h"
#include "app/gui/disclaimer.h"
#include "app/gui/form_position_settings.h"
#include "app/gui/main_window.h"
#include "app/gui/program_setup.h"
#include "app/gui/single_instance.h"
#include "app/single_instance_identity.h"
#include "app/start_handler.h"
#include "diagnostics/self_check_registration.h"
#include "diagnostics/test_coverage.h"
#include "export/gui/develop_menus.h"
#include "files/project/compatibility_checker.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "objectmodel/command_line.h"
#include "objectmodel/gui/choose_language.h"
#include "objectmodel/hidden_toggles.h"
#include "reports/consistency_check.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "runtime/crash_report.h"
#include "runtime/gui/qt_message_box.h"
#include "runtime/heap_reuse.h"
#include "runtime/private_folder.h"
#include "runtime/translation.h"
#include "runtime/version_info.h"

namespace {

using namespace vrk;

// Settles the start-up values that need no window; true when the program
// goes on (false: a save key was handled).
bool PrepareStart() {
  app::TStartValues& values = app::StartValues();
  values.ProductType = files::TCompatibilityChecker::DetermineExecutableProductType();
  values.EnglishApplicationName =
      app::EnglishApplicationName(values.ProductType, objectmodel::HiddenSettingEnabled("3DMPM_MODE"));
  const objectmodel::TParametersParser& parser = objectmodel::TParametersParser::GetParser();
  std::vector<std::string> arguments;
  for (int i = 0; i < parser.SourceParametersCount(); ++i) arguments.push_back(parser.GetSourceParameter(i));
  values.CalledFromInput = app::StartedByInputProgram(arguments);
  values.ForcedLanguage.clear();
  if (values.CalledFromInput && objectmodel::gui::TFrmChooseLanguage::GetLanguage(false, false).empty())
    values.ForcedLanguage = "en";
  // The dumps are written before anything is translated or shown; the
  // enumerations they list take their English captions first.
  model::InitializeDataModelTexts();
  return !app::HandleSaveCommandLineKeys(parser);
}

// Language, crash reports, disclaimer; false when the user declined.
bool InitializeApp() {
  app::TStartValues& values = app::StartValues();
  objectmodel::gui::SetupTranslation(values.ForcedLanguage);
  values.ApplicationName = runtime::TranslateUiText(values.EnglishApplicationName);
  values.ModuleName = runtime::TranslateUiText(app::kEnglishModuleName);
  // A private folder of this user for the crash reports of this process.
  app::ClearBugReportFolder();
  const std::filesystem::path reports = app::BugReportFolder();
  std::filesystem::create_directories(reports);
  runtime::InstallCrashHandlers(reports.string());
  const runtime::TVersionInfo version = runtime::ProgramVersion();
  if (!app::gui::AskDisclaimerAgreement(values.EnglishApplicationName + " " + std::to_string(version.Major) + "." +
                                        std::to_string(version.Minor)))
    return false;
  QApplication::setApplicationName(QString::fromStdString(values.ApplicationName + " " + values.ModuleName));
  return true;
}

int RunMainWindow() {
  // The self-checks' coverage recorder and their "Test" suite, after the
  // report catalogue and before the main window.
  diagnostics::TTestCoverage::CreateInstance(*reports::OutputReportInfoManager());
  // The developer menu's "Result used in unittests" copies its text.
  exports::gui::TDevelopMenus::TestCoverageText() = [] {
    const diagnostics::TTestCoverage* coverage = diagnostics::TTestCoverage::Instance();
    return coverage != nullptr ? coverage->ToString() : std::string();
  };
  diagnostics::RegisterInProgramTests();
  // Soil material sets are made by the soil class; the global material
  // client lives for the whole run, starts as a 2D world with y vertical
  // (each project load sets its own) and reads thermal parameters.
  materials::RegisterSoilMaterialClass();
  materials::CreateOutputMaterialClient(true, false)->SetThermal(true);
  app::gui::InstallViewServices();
  int status = 0;
  {
    app::TQovOutMainForm mainWindow;
    // The input program hands us projects over this process's socket.
    std::string error;
    if (!mainWindow.StartRequestServer(error)) std::cerr << error << '\n';
    // A later start with the same executable and temporary folder brings
    // this window forward and then starts all the same.
    const objectmodel::TParametersParser& parser = objectmodel::TParametersParser::GetParser();
    const std::string tempFolder = parser.GetParamValue("tempdir", std::filesystem::temp_directory_path().string());
    app::gui::TSingleInstance instance(app::SingleInstanceSocketName(
        std::filesystem::path(parser.ExeName()).filename().string(), app::SingleInstanceIdentity(tempFolder)));
    instance.Start([&mainWindow] { mainWindow.BringToFront(); });
    mainWindow.show();
    status = QApplication::exec();
  }
  app::gui::RemoveViewServices();
  materials::FreeMaterialClient();
  diagnostics::TTestCoverage::FreeInstance();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // Step changes free and make again arrays of tens of megabytes.
  runtime::KeepFreedMemoryForReuse();
  int status = 0;
  try {
    app::LibraryUnit().Initialise();
    // The result catalogue registered by its unit is written in code; a
    // broken one ends the program here, before any window exists.
    reports::CheckConsistencyOfReportInfoManager();
    if (PrepareStart()) {
      QApplication application(argc, argv);
      const char* unattended = std::getenv("GORVAN_UNATTENDED");
      if (unattended == nullptr || *unattended == '\0') runtime::gui::InstallQtMessageBoxes();
      if (InitializeApp()) {
        app::gui::BuildGlobalCaptions();
        status = RunMainWindow();
      }
    }
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    status = 1;
  }
  try {
    app::ClearBugReportFolder();
    // A folder made in place of one another account holds the name of goes
    // with the program.
    runtime::RemoveEmptySubstituteFolders();
    app::LibraryUnit().Finalise();
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    status = 1;
  }
  return status;
}
