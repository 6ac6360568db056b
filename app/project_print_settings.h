#pragma once
// The print settings of an opened project: one master set and one set per
// group of printouts. Every set answers the project's current description;
// the company logo and "all windows" choices are shared with the master
// (reading and writing them on any set reaches the master), the other
// choices are kept per set. The list owns its sets; main thread only.

#include <memory>
#include <vector>

#include "reports/print_settings.h"

namespace vrk::app {

class TProjectManager;

enum TPrintSettingsGroup { psgMaster, psgTable, psgPlot, psgCurves, psgChart, psgCalculationInformation };

class TProjectPrintSettings : public reports::TPrintSettings {
 public:
  // "masterSettings" null (or this set) makes a master; not owned.
  explicit TProjectPrintSettings(TProjectPrintSettings* masterSettings) : FMasterSettings(masterSettings) {}

  TProjectManager* ProjectManager() const { return FProjectManager; }
  void SetProjectManager(TProjectManager* value) { FProjectManager = value; }
  bool IsMaster() const { return FMasterSettings == nullptr || FMasterSettings == this; }

  std::string GetDescription() const override;
  void SetDescription(const std::string&) override {}
  bool GetDrawCompanyLogo() const override;
  void SetDrawCompanyLogo(bool value) override;
  bool GetPrintAllWindows() const override;
  void SetPrintAllWindows(bool value) override;

 private:
  TProjectPrintSettings* FMasterSettings;
  TProjectManager* FProjectManager = nullptr;
};

class TProjectPrintSettingsList {
 public:
  TProjectPrintSettings& Add(std::unique_ptr<TProjectPrintSettings> settings);
  // The set of the group, made (with the master as its master) on first
  // request.
  TProjectPrintSettings& GetItems(TPrintSettingsGroup group);
  // An existing set takes over the values of "settings", which stays the
  // caller's (then null is passed back unchanged); an empty entry takes
  // "settings" itself.
  void SetItems(TPrintSettingsGroup group, std::unique_ptr<TProjectPrintSettings>& settings);
  int Count() const { return static_cast<int>(FList.size()); }
  // The entry as it is, null when not made yet.
  TProjectPrintSettings* Entry(int index) const {
    return index >= 0 && index < Count() ? FList[static_cast<std::size_t>(index)].get() : nullptr;
  }

 private:
  void FillUpTo(TPrintSettingsGroup group);

  std::vector<std::unique_ptr<TProjectPrintSettings>> FList;
};

}  // namespace vrk::app
