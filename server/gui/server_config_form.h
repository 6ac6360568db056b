#pragma once
// TfrmConfigureServer: the window "Configure remote scripting server",
// where the user starts and stops the scripting server and sets its port
// and password. It is not modal: while it is open the program goes on, and
// scripts that the started server serves run on the main thread between
// its messages.
//
// Port: the field with its availability ("available", "in use", "held by
// another user account (<name>)", "used by this server"), "&Find
// available" (the first free port from the field's value up) and "&Reset
// to default" (10000); the port can change only while the server is
// stopped. The field's port, the default one or one a start failed on,
// held by another account, is said in the state: scripts aimed at it would
// talk to that account's program.
// Password: the field shows the server's password (hidden unless "Show
// password" is ticked), so that the user can give it to a client;
// "C&opy password" puts it on the clipboard, and the note says where a
// client program reads it. Typing another one and "Set &password" (or
// "&Start server") makes it the password, once the hooks found it valid
// and the user agreed to replace the one in use; "&New random password"
// makes a new one that nobody can guess (asking the same). What the field
// holds is stored only when the user typed it. The strength label rates what the field
// holds, else the password in use: it reads "no password" exactly when no
// password is configured.
// Current state: whether a password is configured, whether and where the
// server runs, why the last start failed and why a password could not be
// kept.
// The notice says what a running server allows and how to keep it safe.

#include <QDialog>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "server/app_server.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace vrk::server::gui {

struct TServerConfigHooks {
  // Why a password the user typed cannot be the password, or "".
  std::function<std::string(const std::string& password)> CheckPassword;
  // Keeps a password the user set, before the server takes it: the reason
  // when it cannot be kept, else "".
  std::function<std::string(const std::string& password)> KeepPassword;
  // Makes and keeps a new random password: "" with the reason in "error"
  // when it cannot.
  std::function<std::string(std::string& error)> NewPassword;
  // The server took a new password.
  std::function<void(const std::string& password)> PasswordChanged;
  // Where a client program reads the password (nothing said when empty).
  std::string PasswordFile;
  // Why the password could not be read or kept when the program started.
  std::string PasswordError;
  // Why the server cannot serve now (what keeps it from starting, or a
  // running one from serving), or "".
  std::function<std::string()> ServingProblem;
};

// "no password", "weak", "medium" or "strong" (untranslated): by length
// and by the kinds of characters (lower case, upper case, digits, others):
// strong from 12 characters of three kinds or 20 of two.
std::string PasswordStrengthText(const std::string& password);

class TfrmConfigureServer : public QDialog {
  Q_OBJECT
 public:
  TfrmConfigureServer(TVrkAppServer_Virtual& server, TServerConfigHooks hooks, QWidget* parent = nullptr);

  // Shows the server's state again (after it changed elsewhere).
  void RefreshState();
  // The server took a new password elsewhere: shown, with why.
  void PasswordReplaced(const std::string& message);

  QSpinBox* PortEdit() const { return FPort; }
  QLabel* PortAvailability() const { return FAvailability; }
  QPushButton* FindAvailableButton() const { return FFindAvailable; }
  QPushButton* ResetPortButton() const { return FResetPort; }
  QPushButton* StartButton() const { return FStart; }
  QPushButton* StopButton() const { return FStop; }
  QLineEdit* PasswordEdit() const { return FPassword; }
  QLabel* PasswordStrength() const { return FStrength; }
  QCheckBox* ShowPasswordBox() const { return FShowPassword; }
  QPushButton* CopyPasswordButton() const { return FCopyPassword; }
  QPushButton* SetPasswordButton() const { return FSetPassword; }
  QPushButton* NewPasswordButton() const { return FNewPassword; }
  QLabel* PasswordNote() const { return FPasswordNote; }
  QLabel* StateText() const { return FState; }

 private:
  void StartServer();
  void StopServer();
  enum class TPasswordChange { Changed, Kept, Refused };
  // Kept: nothing typed, or the user kept the password in use.
  TPasswordChange ApplyTypedPassword();
  bool MayReplaceWorkingPassword();
  // Whether the field holds a password the user typed that is not the one
  // in use.
  bool PasswordTyped() const;
  void MakeNewPassword();
  void TakePassword(const std::string& password);
  void ShowCurrentPassword();
  void UpdatePasswordControls();
  void FindAvailablePort();
  void UpdateAvailability();
  // The account, not the user's, whose program listens on the port (not
  // this server's).
  std::optional<std::uint32_t> OtherAccountHolding(TServerPort port) const;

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
  QPushButton* FCopyPassword;
  QPushButton* FSetPassword;
  QPushButton* FNewPassword;
  QLabel* FPasswordNote;
  QLabel* FState;
  std::string FPasswordError;
  bool FPasswordEdited = false;
  // The port a start failed on because another account held it.
  std::optional<TServerPort> FHeldPort;
};

}  // namespace vrk::server::gui
