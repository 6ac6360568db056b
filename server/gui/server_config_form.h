#pragma once
// TfrmConfigureServer: the window "Configure remote scripting server",
// where the user starts and stops the scripting server and sets its port
// and password. It is not modal: while it is open the program goes on, and
// scripts that the started server serves run on the main thread between
// its messages.
//
// Port: the field with its availability ("available", "in use", "used by
// this server"), "&Find available" (the first free port from the field's
// value up) and "&Reset to default" (10000); the port can change only while
// the server is stopped.
// Password: the field never shows the server's password, only what the
// user types (in clear with "Show password"); its strength label reads "no
// password" while it is empty. "Set &password" makes the typed text the
// password (an empty one stops the server, which runs only with one);
// "Use &default password" returns to this computer's default. "&Start
// server" takes a typed password too.
// Current state: whether a password is configured, whether and where the
// server runs, and why the last start failed.
// The notice says what a running server allows and how to keep it safe.

#include <QDialog>
#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vrk::server {
class TVrkAppServer_Virtual;
}

namespace vrk::server::gui {

struct TServerConfigHooks {
  // The password was set in the window ("isDefault": back to the default);
  // the program keeps it per user.
  std::function<void(const std::string& password, bool isDefault)> PasswordChanged;
};

// "no password", "weak", "medium" or "strong" (untranslated): by length
// and by the kinds of characters (lower case, upper case, digits, others).
std::string PasswordStrengthText(const std::string& password);

class TfrmConfigureServer : public QDialog {
  Q_OBJECT
 public:
  TfrmConfigureServer(TVrkAppServer_Virtual& server, TServerConfigHooks hooks, QWidget* parent = nullptr);

  // Shows the server's state again (after it changed elsewhere).
  void RefreshState();

  QSpinBox* PortEdit() const { return FPort; }
  QLabel* PortAvailability() const { return FAvailability; }
  QPushButton* FindAvailableButton() const { return FFindAvailable; }
  QPushButton* ResetPortButton() const { return FResetPort; }
  QPushButton* StartButton() const { return FStart; }
  QPushButton* StopButton() const { return FStop; }
  QLineEdit* PasswordEdit() const { return FPassword; }
  QLabel* PasswordStrength() const { return FStrength; }
  QCheckBox* ShowPasswordBox() const { return FShowPassword; }
  QPushButton* SetPasswordButton() const { return FSetPassword; }
  QPushButton* DefaultPasswordButton() const { return FDefaultPassword; }
  QLabel* StateText() const { return FState; }

 private:
  void StartServer();
  void StopServer();
  void ApplyPassword(bool isDefault);
  void FindAvailablePort();
  void UpdateAvailability();

  TVrkAppServer_Virtual& FServer;
  TServerConfigHooks FHooks;
  QSpinBox* FPort;
  QLabel* FAvailability;
  QPushButton* FFindAvailable;
  QPushButton* FResetPort;
  QPushButton* FStart;
  QPushButton* FStop;
  QLineEdit* FPassword;
  QLabel* FStrength;
  QCheckBox* FShowPassword;
  QPushButton* FSetPassword;
  QPushButton* FDefaultPassword;
  QLabel* FState;
};

}  // namespace vrk::server::gui
