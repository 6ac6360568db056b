/*
 * A set that is not a master passes the calls it shares on to its master, while a master answers
 * from its base class or its project. The list makes sets on demand and finds them by group
 * number, with null entries for groups not made yet.
 */
#include "app/project_print_settings.h"

#include "app/project_manager.h"

namespace vrk::app {

std::string TProjectPrintSettings::GetDescription() const {
  // The master's project manager decides the text; one given to a dependent set is not used here.
  if (!IsMaster()) return FMasterSettings->GetDescription();
  return FProjectManager != nullptr ? FProjectManager->CurrentProjectDescription() : std::string();
}

bool TProjectPrintSettings::GetDrawCompanyLogo() const {
  return IsMaster() ? TPrintSettings::GetDrawCompanyLogo() : FMasterSettings->GetDrawCompanyLogo();
}

void TProjectPrintSettings::SetDrawCompanyLogo(bool value) {
  if (IsMaster())
    TPrintSettings::SetDrawCompanyLogo(value);
  else
    FMasterSettings->SetDrawCompanyLogo(value);
}

bool TProjectPrintSettings::GetPrintAllWindows() const {
  return IsMaster() ? TPrintSettings::GetPrintAllWindows() : FMasterSettings->GetPrintAllWindows();
}

void TProjectPrintSettings::SetPrintAllWindows(bool value) {
  if (IsMaster())
    TPrintSettings::SetPrintAllWindows(value);
  else
    FMasterSettings->SetPrintAllWindows(value);
}

TProjectPrintSettings& TProjectPrintSettingsList::Add(std::unique_ptr<TProjectPrintSettings> settings) {
  return *FList.emplace_back(std::move(settings));
}

// Asking for psgPlot, number 2, in an empty list leaves three null entries.
void TProjectPrintSettingsList::FillUpTo(TPrintSettingsGroup group) {
  while (Count() <= static_cast<int>(group)) FList.emplace_back();
}

TProjectPrintSettings& TProjectPrintSettingsList::GetItems(TPrintSettingsGroup group) {
  FillUpTo(group);
  std::unique_ptr<TProjectPrintSettings>& entry = FList[static_cast<std::size_t>(group)];
  // For psgMaster this entry is itself still null, so the new set gets no master and becomes one.
  if (!entry) entry = std::make_unique<TProjectPrintSettings>(FList[psgMaster].get());
  return *entry;
}

void TProjectPrintSettingsList::SetItems(TPrintSettingsGroup group, std::unique_ptr<TProjectPrintSettings>& settings) {
  FillUpTo(group);
  std::unique_ptr<TProjectPrintSettings>& entry = FList[static_cast<std::size_t>(group)];
  if (entry) {
    // Copying into the existing set keeps its address, which other sets may hold as their master.
    if (settings) entry->Assign(*settings);
  } else {
    entry = std::move(settings);
  }
}

}  // namespace vrk::app
