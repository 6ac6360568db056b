#pragma once
// A form's position, size and maximised state kept in a settings file of
// its own ("<form name>.settings.xml" in "Gorvan/<application>/FormPos/" of
// the user's or the common settings folder), for forms that do not keep
// their placement with the main window's. The command-line panel's pop-out
// window uses it.
//
// Save and Load answer whether a position was stored or applied; nothing
// is shown to the user. A file that cannot be read or written is reported
// as settings files report it (logged).

#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

#include "app/form_placement.h"
#include "objectmodel/settings.h"

namespace vrk::app::gui {

class TFormPositionSettings {
 public:
  // "form" may be null (then Save and Load answer false). The form name is
  // "formIdentifier", or the form's class name less its leading "T".
  TFormPositionSettings(QWidget* form, const std::string& appIdentifier, const std::string& formIdentifier,
                        bool discriminateUser);
  ~TFormPositionSettings();

  bool Save();
  bool Load();
  const std::string& FileName() const;

  // The window new forms are centred on when they have no stored position
  // or would be off screen (not owned; null: none).
  static void SetMainWindow(QWidget* mainWindow);
  static QWidget* MainWindow();

 private:
  objectmodel::TVrkOwned<objectmodel::TVrkSettingsWithDefault> FSettings;
  QPointer<QWidget> FForm;
};

bool SaveFormPositionSettings(QWidget* form, const std::string& appIdentifier, const std::string& formIdentifier,
                              bool discriminateUser);
bool LoadFormPositionSettings(QWidget* form, const std::string& appIdentifier, const std::string& formIdentifier,
                              bool discriminateUser);

// The floating dialogs of the views keep their placement in the user's
// settings of this application ("Output").
void InstallViewDialogPlacement();

// The work areas of the monitors, in the window system's order (the
// primary one first).
std::vector<TScreenRect> MonitorWorkAreas();

}  // namespace vrk::app::gui
