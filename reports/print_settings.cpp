/*
 * Keeps the options of a printout as plain fields that are reset, copied and compared as a group,
 * and builds the paths of the output program's per-user files. The constructor fills a new object
 * through ResetFields, so the object behind DefaultPrintSettings, which IsDefault compares with,
 * gets its values there too. Both file name functions go through OutputDataFolder, so asking for a
 * name also tries to create the folder.
 */
#include "reports/print_settings.h"

#include <cstdlib>
#include <filesystem>

namespace vrk::reports {

void TPrintSettings::ResetFields() {
  FDrawRulers = false;
  FDrawLegend = true;
  FDrawFrame = true;
  FPrintAllWindows = false;
  FWriteProjectDirectory = true;
  FDrawCompanyLogo = false;
  FDescription.clear();
  FDrawTitle = true;
}

// A new field has to be added here, in ResetFields and in IsDefault alike.
void TPrintSettings::Assign(const TPrintSettings& source) {
  FDrawRulers = source.FDrawRulers;
  FDrawLegend = source.FDrawLegend;
  FDrawFrame = source.FDrawFrame;
  FPrintAllWindows = source.FPrintAllWindows;
  FWriteProjectDirectory = source.FWriteProjectDirectory;
  FDrawCompanyLogo = source.FDrawCompanyLogo;
  FDescription = source.FDescription;
  FDrawTitle = source.FDrawTitle;
}

bool TPrintSettings::IsDefault() const {
  const TPrintSettings& d = DefaultPrintSettings();
  return FDrawRulers == d.FDrawRulers && FDrawLegend == d.FDrawLegend && FDrawFrame == d.FDrawFrame &&
         FPrintAllWindows == d.FPrintAllWindows && FWriteProjectDirectory == d.FWriteProjectDirectory &&
         FDrawCompanyLogo == d.FDrawCompanyLogo && FDescription == d.FDescription && FDrawTitle == d.FDrawTitle;
}

const TPrintSettings& DefaultPrintSettings() {
  static const TPrintSettings defaults;
  return defaults;
}

std::string OutputDataFolder() {
  std::filesystem::path base;
  // An empty variable counts as unset, so the next choice applies.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".local" / "share";
  else
    base = std::filesystem::temp_directory_path();
  const std::filesystem::path folder = base / "Gorvan" / "Output";
  std::error_code error;
  // With an error_code a failure does not throw: the path is returned even when the folder could
  // not be made.
  std::filesystem::create_directories(folder, error);
  return folder.string() + "/";
}

std::string GetCompanyLogoFileName() { return OutputDataFolder() + "companylogo.bmp"; }

std::string PrintDialogSettingsFileName(const std::string& settingsIdentifier) {
  return OutputDataFolder() + settingsIdentifier + ".settings.xml";
}

}  // namespace vrk::reports
