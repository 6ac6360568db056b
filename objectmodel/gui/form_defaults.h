#pragma once
// Remembering what the user last entered in a dialog.
//
// TFormDefaultsManager walks the widgets of a form, asks a callback for the
// setting name of each (an empty name skips it), and copies the values of
// the supported control kinds from and into a settings object with a
// default location. Kinds, tried in this order: numeric value edits
// (TVrkValueEdit), combo boxes, line edits, actions (menu items), image
// controls (labels showing a picture) and check boxes.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objectmodel/settings.h"
#include "objectmodel/vrk_object.h"

class QWidget;

namespace vrk::objectmodel::gui {

// Gives the setting name of a component; an empty name skips it.
using TSettingNameGetter = std::function<void(QObject* component, std::string& name)>;

// A depth-first, pre-order walk over what a component owns: widgets,
// picture labels and actions are reached; any other object (layouts,
// timers, plain labels) is passed over together with everything it owns;
// the children of a reached widget are walked right after it.
class TComponentsGeneratorForSettings {
 public:
  explicit TComponentsGeneratorForSettings(QObject* parentComponent);

  // Moves to the next component; false past the last one.
  bool Next();
  // The component reached, or none before the first and past the end.
  QObject* GetCurrentComponent() const;

 private:
  std::unique_ptr<TComponentsGeneratorForSettings> FChildGenerator;
  QObject* FParent;
  int FComponentIndex = -1;
  int FComponentIndexForWhichChildrenExamined = -1;
};

class TFormDefaultsManager {
 public:
  // Uses "settings" without owning it; it must outlive the manager.
  TFormDefaultsManager(QWidget* form, TSettingNameGetter settingNameGetter, TVrkSettingsWithDefault* settings);
  // Makes and owns a settings object loaded with LoadFromDefault for the
  // three arguments.
  TFormDefaultsManager(QWidget* form, TSettingNameGetter settingNameGetter, const std::string& appIdentifier,
                       const std::string& settingsIdentifier, bool discriminateUser);

  TVrkSettingsWithDefault& Settings() const { return *FSettings; }

  // The component's own (object) name: a ready-made setting-name getter.
  static void GetDefaultSettingNameForControl(QObject* component, std::string& name);

  // Puts the stored values into the controls.
  void InitializeControlsFromSettings();
  // Takes the controls' values into the settings object and writes it with
  // SaveToCachedFileName (so a settings object never loaded or saved raises
  // the "hasn't been cached yet" message).
  void SaveControlsToSettings();

 private:
  std::vector<std::pair<QObject*, std::string>> NamedComponents() const;

  QWidget* FForm;
  TSettingNameGetter FSettingNameGetter;
  TVrkOwned<TVrkSettingsWithDefault> FOwnedSettings;
  TVrkSettingsWithDefault* FSettings;
};

}  // namespace vrk::objectmodel::gui
