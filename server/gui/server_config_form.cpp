#include "server/gui/server_config_form.h"

#include <unistd.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "runtime/gui/translate_component.h"
#include "runtime/message_box.h"
#include "server/app_server.h"
#include "server/server_errors.h"
#include "server/socket_owner.h"

namespace vrk::server::gui {

using runtime::gui::Tr;

namespace {

QPushButton* NewButton(const char* caption, const char* name, QWidget* parent) {
  auto* button = new QPushButton(Tr(caption), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

std::string PasswordStrengthText(const std::string& password) {
  if (password.empty()) return "no password";
  bool lower = false;
  bool upper = false;
  bool digit = false;
  bool other = false;
  std::size_t characters = 0;
  for (unsigned char c : password) {
    if ((c & 0xC0) != 0x80) ++characters;  // UTF-8 lead bytes count characters
    if (c >= 'a' && c <= 'z')
      lower = true;
    else if (c >= 'A' && c <= 'Z')
      upper = true;
    else if (c >= '0' && c <= '9')
      digit = true;
    else
      other = true;
  }
  const int kinds = int(lower) + int(upper) + int(digit) + int(other);
  // A long one of two kinds is as hard to guess (the random password the
  // program makes may hold letters only).
  if ((characters >= 12 && kinds >= 3) || (characters >= 20 && kinds >= 2)) return "strong";
  if (characters >= 8 && kinds >= 2) return "medium";
  return "weak";
}

TfrmConfigureServer::TfrmConfigureServer(TVrkAppServer_Virtual& server, TServerConfigHooks hooks, QWidget* parent)
    : QDialog(parent), FServer(server), FHooks(std::move(hooks)) {
  setObjectName("frmConfigureServer");
  setWindowTitle(Tr("Configure remote scripting server"));
  auto* layout = new QVBoxLayout(this);

  auto* portGroup = new QGroupBox(Tr("Configure port"), this);
  auto* portLayout = new QGridLayout(portGroup);
  auto* portLabel = new QLabel(Tr("Port"), portGroup);
  FPort = new QSpinBox(portGroup);
  FPort->setObjectName("PortEdit");
  FPort->setRange(kMinServerPort, kMaxServerPort);
  FPort->setValue(FServer.Port());
  portLabel->setBuddy(FPort);
  FAvailability = new QLabel(portGroup);
  FAvailability->setObjectName("PortAvailability");
  FFindAvailable = NewButton("&Find available", "FindAvailable", portGroup);
  FResetPort = NewButton("&Reset to default", "ResetPort", portGroup);
  portLayout->addWidget(portLabel, 0, 0);
  portLayout->addWidget(FPort, 0, 1);
  portLayout->addWidget(FAvailability, 0, 2);
  portLayout->addWidget(FFindAvailable, 1, 1);
  portLayout->addWidget(FResetPort, 1, 2);
  layout->addWidget(portGroup);

  auto* actionsGroup = new QGroupBox(Tr("Server actions"), this);
  auto* actionsLayout = new QHBoxLayout(actionsGroup);
  FStart = NewButton("&Start server", "StartServer", actionsGroup);
  FStop = NewButton("S&top server", "StopServer", actionsGroup);
  actionsLayout->addWidget(FStart);
  actionsLayout->addWidget(FStop);
  layout->addWidget(actionsGroup);

  auto* passwordGroup = new QGroupBox(Tr("Configure password"), this);
  auto* passwordLayout = new QGridLayout(passwordGroup);
  FPassword = new QLineEdit(passwordGroup);
  FPassword->setObjectName("PasswordEdit");
  FPassword->setEchoMode(QLineEdit::Password);
  FPassword->setPlaceholderText(Tr("Type a new password"));
  FStrength = new QLabel(Tr("no password"), passwordGroup);
  FStrength->setObjectName("PasswordStrength");
  FShowPassword = new QCheckBox(Tr("Show password"), passwordGroup);
  FShowPassword->setObjectName("ShowPassword");
  FCopyPassword = NewButton("C&opy password", "CopyPassword", passwordGroup);
  FSetPassword = NewButton("Set &password", "SetPassword", passwordGroup);
  FNewPassword = NewButton("&New random password", "NewPassword", passwordGroup);
  FPasswordNote = new QLabel(passwordGroup);
  FPasswordNote->setObjectName("PasswordNote");
  // Unwrapped, as the state below: a wrapped label keeps the height of a
  // line and would cut the file's name.
  FPasswordNote->setTextInteractionFlags(Qt::TextSelectableByMouse);
  if (!FHooks.PasswordFile.empty())
    FPasswordNote->setText(Tr("A client program reads the password from the file\n%1,\nwhich only you can read.")
                               .arg(QString::fromStdString(FHooks.PasswordFile)));
  FPasswordNote->setVisible(!FHooks.PasswordFile.empty());
  passwordLayout->addWidget(FPassword, 0, 0, 1, 3);
  passwordLayout->addWidget(FStrength, 0, 3);
  passwordLayout->addWidget(FShowPassword, 1, 0);
  passwordLayout->addWidget(FCopyPassword, 1, 1);
  passwordLayout->addWidget(FSetPassword, 1, 2);
  passwordLayout->addWidget(FNewPassword, 1, 3);
  passwordLayout->addWidget(FPasswordNote, 2, 0, 1, 4);
  layout->addWidget(passwordGroup);

  auto* stateGroup = new QGroupBox(Tr("Current state"), this);
  auto* stateLayout = new QVBoxLayout(stateGroup);
  FState = new QLabel(stateGroup);
  FState->setObjectName("StateText");
  // Unwrapped: each line of the state keeps its own line, and the window
  // widens for a long one (a wrapped label in a window's layout keeps the
  // height of its first text and would cut lines).
  FState->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  stateLayout->addWidget(FState);
  layout->addWidget(stateGroup);

  auto* notice = new QLabel(
      Tr("While the server runs, every program of yours that knows the password can take control of this "
         "application: it can open and close projects and run any command. The server listens on this computer "
         "only and closes at once a connection from another user account (the administrator's aside); keep the "
         "computer itself secured (firewall, virus scanner, access control) and the password private."),
      this);
  notice->setObjectName("Notice");
  notice->setWordWrap(true);
  // Wide enough to read as sentences. The window itself gets no minimum of
  // its own, so that its layout's minimum holds: it grows with the lines
  // of its state.
  notice->setMinimumWidth(fontMetrics().averageCharWidth() * 72);
  layout->addWidget(notice);

  auto* close = NewButton("&Close", "CloseButton", this);
  auto* closeRow = new QHBoxLayout;
  closeRow->addStretch();
  closeRow->addWidget(close);
  layout->addLayout(closeRow);

  connect(FPort, qOverload<int>(&QSpinBox::valueChanged), this, [this] { UpdateAvailability(); });
  connect(FFindAvailable, &QPushButton::clicked, this, [this] { FindAvailablePort(); });
  connect(FResetPort, &QPushButton::clicked, this,
          [this] { FPort->setValue(TVrkAppServer_Virtual::DefaultServerPort()); });
  connect(FStart, &QPushButton::clicked, this, [this] { StartServer(); });
  connect(FStop, &QPushButton::clicked, this, [this] { StopServer(); });
  connect(FPassword, &QLineEdit::textChanged, this, [this] { UpdatePasswordControls(); });
  // Only what the user typed is a new password: the field shows the one in
  // use until then.
  connect(FPassword, &QLineEdit::textEdited, this, [this] {
    FPasswordEdited = true;
    UpdatePasswordControls();
  });
  connect(FShowPassword, &QCheckBox::toggled, this,
          [this](bool shown) { FPassword->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password); });
  connect(FCopyPassword, &QPushButton::clicked, this,
          [this] { QGuiApplication::clipboard()->setText(QString::fromStdString(FServer.Password())); });
  connect(FSetPassword, &QPushButton::clicked, this, [this] {
    ApplyTypedPassword();
    RefreshState();
  });
  connect(FNewPassword, &QPushButton::clicked, this, [this] { MakeNewPassword(); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  FPasswordError = FHooks.PasswordError;
  ShowCurrentPassword();
  RefreshState();
}

void TfrmConfigureServer::ShowCurrentPassword() {
  FPassword->setText(QString::fromStdString(FServer.Password()));
  FPasswordEdited = false;
  UpdatePasswordControls();
}

void TfrmConfigureServer::PasswordReplaced(const std::string& message) {
  FPasswordError = message;
  ShowCurrentPassword();
  RefreshState();
}

bool TfrmConfigureServer::PasswordTyped() const {
  return FPasswordEdited && !FPassword->text().isEmpty() && FPassword->text().toStdString() != FServer.Password();
}

void TfrmConfigureServer::UpdatePasswordControls() {
  const std::string typed = FPassword->text().toStdString();
  const std::string current = FServer.Password();
  // The password there will be: the typed one once set, else the one in
  // use. So the label never says "no password" while one is configured.
  FStrength->setText(Tr(PasswordStrengthText(typed.empty() ? current : typed).c_str()));
  FSetPassword->setEnabled(PasswordTyped());
  FCopyPassword->setEnabled(!current.empty());
  FNewPassword->setEnabled(static_cast<bool>(FHooks.NewPassword));
}

std::optional<std::uint32_t> TfrmConfigureServer::OtherAccountHolding(TServerPort port) const {
  if (FServer.Active() && port == FServer.Port()) return std::nullopt;
  const std::optional<std::uint32_t> holder = FServer.PortHolder(port);
  if (holder && *holder != static_cast<std::uint32_t>(::geteuid())) return holder;
  return std::nullopt;
}

void TfrmConfigureServer::UpdateAvailability() {
  const auto port = static_cast<TServerPort>(FPort->value());
  if (FServer.Active() && port == FServer.Port()) {
    FAvailability->setText(Tr("used by this server"));
  } else if (FServer.CheckPortAvailable(port)) {
    FAvailability->setText(Tr("available"));
  } else if (const std::optional<std::uint32_t> holder = OtherAccountHolding(port)) {
    FAvailability->setText(
        Tr("held by another user account (%1)").arg(QString::fromStdString(UserAccountName(*holder))));
  } else {
    FAvailability->setText(Tr("in use"));
  }
}

void TfrmConfigureServer::FindAvailablePort() {
  try {
    FPort->setValue(FServer.GetAvailablePort(static_cast<TServerPort>(FPort->value())));
  } catch (const EServerRangeError&) {
    FAvailability->setText(Tr("no free port from here up to 65535"));
  }
}

void TfrmConfigureServer::StartServer() {
  if (ApplyTypedPassword() == TPasswordChange::Refused) return RefreshState();
  if (!FServer.Active()) {
    const auto port = static_cast<TServerPort>(FPort->value());
    FServer.SetPort(port);
    FServer.SetActive(true);
    // Scripts may be aimed at it still when the server runs on another.
    if (!FServer.Active() && OtherAccountHolding(port)) FHeldPort = port;
  }
  RefreshState();
}

void TfrmConfigureServer::StopServer() {
  FServer.SetActive(false);
  RefreshState();
}

// A password that works is replaced only when the user says so: a stray
// key in the field must not lock every client out.
bool TfrmConfigureServer::MayReplaceWorkingPassword() {
  if (FServer.Password().empty()) return true;
  return runtime::AskYesNo(
      Tr("Replace the server password? Client programs that use the current one can no longer reach the server "
         "until they read the new one.")
          .toStdString(),
      Tr("Configure remote scripting server").toStdString());
}

TfrmConfigureServer::TPasswordChange TfrmConfigureServer::ApplyTypedPassword() {
  if (!PasswordTyped()) return TPasswordChange::Kept;
  const std::string password = FPassword->text().toStdString();
  const std::string refusal = FHooks.CheckPassword ? FHooks.CheckPassword(password) : std::string();
  if (!refusal.empty()) {
    FPasswordError = Tr("The password was not changed: %1").arg(QString::fromStdString(refusal)).toStdString();
    return TPasswordChange::Refused;
  }
  if (!MayReplaceWorkingPassword()) {
    // The user keeps the one in use: what was said about another is past.
    FPasswordError.clear();
    ShowCurrentPassword();
    return TPasswordChange::Kept;
  }
  const std::string notKept = FHooks.KeepPassword ? FHooks.KeepPassword(password) : std::string();
  if (!notKept.empty()) {
    FPasswordError = Tr("The password was not changed: %1").arg(QString::fromStdString(notKept)).toStdString();
    return TPasswordChange::Refused;
  }
  TakePassword(password);
  return TPasswordChange::Changed;
}

void TfrmConfigureServer::MakeNewPassword() {
  if (!MayReplaceWorkingPassword()) return RefreshState();
  std::string error;
  const std::string password = FHooks.NewPassword(error);
  if (password.empty()) {
    FPasswordError = Tr("The password was not changed: %1").arg(QString::fromStdString(error)).toStdString();
  } else {
    TakePassword(password);
  }
  RefreshState();
}

void TfrmConfigureServer::TakePassword(const std::string& password) {
  FServer.SetPassword(password);
  FPasswordError.clear();
  ShowCurrentPassword();
  if (FHooks.PasswordChanged) FHooks.PasswordChanged(password);
}

void TfrmConfigureServer::RefreshState() {
  const bool active = FServer.Active();
  const std::string password = FServer.Password();
  QStringList lines;
  if (password.empty())
    lines << Tr("No server password has been configured: the server cannot start.");
  else
    lines << Tr("A server password has been configured.");
  if (!FPasswordError.empty()) lines << QString::fromStdString(FPasswordError);
  if (active)
    lines << Tr("The server runs on port %1, on this computer only (127.0.0.1 and ::1).").arg(FServer.Port());
  else
    lines << Tr("The server is stopped.");
  const std::string error = FServer.LastStartError();
  // What keeps the server from starting (or from serving, a file that
  // went wrong while it runs) is said before a start is tried, and once.
  const std::string problem = FHooks.ServingProblem ? FHooks.ServingProblem() : std::string();
  if (!problem.empty()) lines << QString::fromStdString(problem);
  if (!active && !error.empty() && error != problem)
    lines << Tr("The last start failed: %1").arg(QString::fromStdString(error));
  // The port of the field, the default one scripts are written for, or one
  // a start failed on, held by another account: scripts aimed at it would
  // talk to that account.
  std::vector<TServerPort> watched{static_cast<TServerPort>(FPort->value())};
  for (const std::optional<TServerPort> port : {std::optional(TVrkAppServer_Virtual::DefaultServerPort()), FHeldPort})
    if (port && std::find(watched.begin(), watched.end(), *port) == watched.end()) watched.push_back(*port);
  for (const TServerPort port : watched) {
    const std::optional<std::uint32_t> holder = OtherAccountHolding(port);
    if (!holder) continue;
    // Said once: the failed start names it already.
    const std::string told = PortHeldText(port, *holder);
    if (error.find(told) == std::string::npos) lines << QString::fromStdString(told);
  }
  FState->setText(lines.join("\n"));
  FStart->setEnabled(!active);
  FStop->setEnabled(active);
  FPort->setEnabled(!active);
  FFindAvailable->setEnabled(!active);
  FResetPort->setEnabled(!active);
  if (active) FPort->setValue(FServer.Port());
  UpdateAvailability();
  UpdatePasswordControls();
  // A state of more lines than before: the window grows to show them all,
  // once its layout took the new texts in.
  if (isVisible())
    QTimer::singleShot(0, this, [this] {
      if (isVisible()) resize(size().expandedTo(sizeHint()));
    });
}

}  // namespace vrk::server::gui
