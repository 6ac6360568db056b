// The configuration window of the scripting server, driven as a user
// would: the port with its availability, start and stop, the password and
// its strength, and why a start failed.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "runtime/message_box.h"
#include "server/app_server.h"
#include "server/gui/server_config_form.h"
#include "server/socket_owner.h"
#include "server/tests/child_client.h"

namespace vrk::server::gui {
namespace {

constexpr const char* kDefault = "Dflt5ecretPw0rd!";
constexpr const char* kPasswordFile = "/home/user/.config/Gorvan/server-password";

class ConfigureServerTest : public ::testing::Test {
 protected:
  ConfigureServerTest() : Server("GORVAN 2D", "Output", 10000, kDefault, nullptr) {
    Boxes.DefaultAnswer = runtime::IDYES;
    Server.SetPort(Server.GetAvailablePort(23000));
    MakeForm();
  }
  ~ConfigureServerTest() override { Form.reset(); }

  void MakeForm(std::string startError = {}) {
    Form.reset();
    TServerConfigHooks hooks;
    hooks.CheckPassword = [](const std::string& password) -> std::string {
      if (password.size() < 16) return "Shorter than 16 characters.";
      return {};
    };
    hooks.KeepPassword = [this](const std::string& password) -> std::string {
      if (password == "refused one, but long enough") return "Refused on purpose.";
      Stored.push_back(password);
      return {};
    };
    hooks.NewPassword = [this](std::string& error) -> std::string {
      if (FailNewPassword) {
        error = "No room for it.";
        return {};
      }
      Stored.push_back("random-" + std::to_string(++Made));
      return Stored.back();
    };
    hooks.PasswordChanged = [this](const std::string& password) { Taken.push_back(password); };
    hooks.PasswordFile = kPasswordFile;
    hooks.PasswordError = std::move(startError);
    Form = std::make_unique<TfrmConfigureServer>(Server, std::move(hooks));
    Form->show();
  }

  std::string State() const { return Form->StateText()->text().toStdString(); }
  std::string Strength() const { return Form->PasswordStrength()->text().toStdString(); }
  void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  // Answers the question before a working password is replaced.
  runtime::TMessageBoxRecorder Boxes;
  TVrkAppServer Server;
  std::unique_ptr<TfrmConfigureServer> Form;
  std::vector<std::string> Stored;
  std::vector<std::string> Taken;
  int Made = 0;
  bool FailNewPassword = false;
};

TEST_F(ConfigureServerTest, StartsAndStopsOnTheChosenPort) {
  EXPECT_EQ(Form->windowTitle(), "Configure remote scripting server");
  EXPECT_EQ(Form->PortEdit()->value(), Server.Port());
  EXPECT_EQ(Form->PortAvailability()->text(), "available");
  EXPECT_EQ(Strength(), "strong");
  EXPECT_NE(State().find("A server password has been configured."), std::string::npos) << State();
  EXPECT_NE(State().find("The server is stopped."), std::string::npos);
  EXPECT_FALSE(Form->StopButton()->isEnabled());

  Click(Form->StartButton());
  ASSERT_TRUE(Server.Active()) << Server.LastStartError();
  EXPECT_NE(State().find("The server runs on port " + std::to_string(Server.Port())), std::string::npos) << State();
  EXPECT_EQ(Form->PortAvailability()->text(), "used by this server");
  EXPECT_FALSE(Form->PortEdit()->isEnabled());
  EXPECT_FALSE(Form->StartButton()->isEnabled());
  Click(Form->StopButton());
  EXPECT_FALSE(Server.Active());
  EXPECT_TRUE(Form->PortEdit()->isEnabled());

  // A taken port: shown as such, skipped by "Find available", refused with
  // the reason when started anyway.
  TVrkAppServer other("GORVAN 2D", "Output", Server.Port(), "pw", nullptr);
  other.SetActive(true);
  ASSERT_TRUE(other.Active());
  Form->PortEdit()->setValue(Server.Port() + 1);
  Form->PortEdit()->setValue(other.Port());
  EXPECT_EQ(Form->PortAvailability()->text(), "in use");
  Click(Form->StartButton());
  EXPECT_FALSE(Server.Active());
  EXPECT_NE(State().find("The last start failed: Cannot listen on 127.0.0.1 port " + std::to_string(other.Port())),
            std::string::npos)
      << State();
  Click(Form->FindAvailableButton());
  EXPECT_GT(Form->PortEdit()->value(), other.Port());
  EXPECT_EQ(Form->PortAvailability()->text(), "available");
  Click(Form->ResetPortButton());
  EXPECT_EQ(Form->PortEdit()->value(), 10000);
}

// Another account's program holds the port: the window says whose it is,
// a start there fails saying what it means, and once the server runs on
// the next free port the window still says that scripts aimed at the held
// one would talk to that account.
TEST_F(ConfigureServerTest, APortHeldByAnotherAccountIsSaid) {
  if (!server::testing::CanBeAnotherUser()) {
    RecordProperty("skipped", "another user needs a test run as root");
    return;
  }
  const TServerPort held = Server.Port();
  server::testing::TChildProcess squatter([&](int report, int) {
    server::testing::ReportLine(report, server::testing::ListenOn(held) >= 0 ? "listening" : "not listening");
    ::pause();
  });
  ASSERT_EQ(squatter.ReadLine(), "listening");
  const std::string name = UserAccountName(server::testing::kOtherUser);
  const std::string told = PortHeldText(held, server::testing::kOtherUser);
  EXPECT_EQ(told, "Port " + std::to_string(held) + " is held by another user account (" + name +
                      ", user id 65534): scripts aimed at it would talk to that account's program, not to this one.");
  Form->PortEdit()->setValue(held + 1);
  Form->PortEdit()->setValue(held);
  EXPECT_EQ(Form->PortAvailability()->text().toStdString(), "held by another user account (" + name + ")");
  Form->RefreshState();
  EXPECT_NE(State().find(told), std::string::npos) << State();

  Click(Form->StartButton());
  EXPECT_FALSE(Server.Active());
  EXPECT_NE(State().find("The last start failed: Cannot listen on 127.0.0.1 port " + std::to_string(held) +
                         ": Address already in use. " + told),
            std::string::npos)
      << State();
  EXPECT_EQ(State().find(told), State().rfind(told)) << "said twice: " << State();

  Click(Form->FindAvailableButton());
  EXPECT_GT(Form->PortEdit()->value(), held);
  EXPECT_EQ(Form->PortAvailability()->text(), "available");
  Click(Form->StartButton());
  ASSERT_TRUE(Server.Active()) << Server.LastStartError();
  EXPECT_NE(State().find("The server runs on port " + std::to_string(Form->PortEdit()->value())), std::string::npos);
  EXPECT_NE(State().find(told), std::string::npos) << State();
  Click(Form->StopButton());
}

// The password is there to be given to a client: shown on request, copied,
// and where a client reads it said; a typed one replaces it, a refused one
// does not.
TEST_F(ConfigureServerTest, ThePasswordIsShownCopiedAndReplaced) {
  EXPECT_EQ(Form->PasswordEdit()->text().toStdString(), kDefault);
  EXPECT_EQ(Form->PasswordEdit()->echoMode(), QLineEdit::Password);
  Form->ShowPasswordBox()->setChecked(true);
  EXPECT_EQ(Form->PasswordEdit()->echoMode(), QLineEdit::Normal);
  EXPECT_FALSE(Form->SetPasswordButton()->isEnabled()) << "the password in use is set already";
  Click(Form->CopyPasswordButton());
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), kDefault);
  EXPECT_TRUE(Form->PasswordNote()->text().contains(kPasswordFile)) << Form->PasswordNote()->text().toStdString();
  EXPECT_FALSE(Form->windowTitle().contains(kDefault));

  Form->PasswordEdit()->clear();
  QTest::keyClicks(Form->PasswordEdit(), "abc");
  EXPECT_EQ(Strength(), "weak");
  EXPECT_TRUE(Form->SetPasswordButton()->isEnabled());
  QTest::keyClicks(Form->PasswordEdit(), "DEF123456!xyz");
  EXPECT_EQ(Strength(), "strong");
  Click(Form->StartButton());
  ASSERT_TRUE(Server.Active());
  EXPECT_EQ(Server.Password(), "abcDEF123456!xyz");
  EXPECT_EQ(Stored, (std::vector<std::string>{"abcDEF123456!xyz"}));
  EXPECT_EQ(Taken, Stored);
  EXPECT_EQ(Form->PasswordEdit()->text().toStdString(), "abcDEF123456!xyz");
  ASSERT_EQ(Boxes.Entries().size(), 1u) << "asked before the working one was replaced";
  EXPECT_EQ(Boxes.Entries()[0].Text,
            "Replace the server password? Client programs that use the current one can no longer reach the server "
            "until they read the new one.");

  // A refused password changes nothing and says why.
  Form->PasswordEdit()->selectAll();
  QTest::keyClicks(Form->PasswordEdit(), "refused one, but long enough");
  Click(Form->SetPasswordButton());
  EXPECT_EQ(Server.Password(), "abcDEF123456!xyz");
  EXPECT_TRUE(Server.Active());
  EXPECT_NE(State().find("The password was not changed: Refused on purpose."), std::string::npos) << State();
  EXPECT_EQ(Taken.size(), 1u);

  // A new random one replaces it while the server runs.
  Click(Form->NewPasswordButton());
  EXPECT_EQ(Server.Password(), "random-1");
  EXPECT_EQ(Form->PasswordEdit()->text().toStdString(), "random-1");
  EXPECT_EQ(Taken.back(), "random-1");
  EXPECT_EQ(State().find("not changed"), std::string::npos) << State();
  EXPECT_TRUE(Server.Active());
  FailNewPassword = true;
  Click(Form->NewPasswordButton());
  EXPECT_EQ(Server.Password(), "random-1");
  EXPECT_NE(State().find("The password was not changed: No room for it."), std::string::npos) << State();
}

// A stray key in the field, or a password too short, never replaces the
// one that works: what the field holds is stored only when the user typed
// it, it is valid, and the user agreed to replace the working one.
TEST_F(ConfigureServerTest, AStrayKeyDoesNotReplaceTheWorkingPassword) {
  // The field shows the password in use, selected as a click would: a key
  // typed replaces the text.
  Form->PasswordEdit()->setFocus();
  Form->PasswordEdit()->selectAll();
  QTest::keyClicks(Form->PasswordEdit(), "e");
  EXPECT_EQ(Form->PasswordEdit()->text().toStdString(), "e");
  Click(Form->StartButton());
  EXPECT_FALSE(Server.Active()) << "started with the stray key as its password";
  EXPECT_EQ(Server.Password(), kDefault);
  EXPECT_TRUE(Stored.empty());
  EXPECT_NE(State().find("The password was not changed: Shorter than 16 characters."), std::string::npos) << State();
  EXPECT_TRUE(Boxes.Entries().empty()) << "nothing to ask about";

  // A valid one typed, but the user keeps the working one: the server starts
  // with it.
  Form->PasswordEdit()->selectAll();
  QTest::keyClicks(Form->PasswordEdit(), "a valid new password");
  Boxes.QueueAnswer(runtime::IDNO);
  Click(Form->StartButton());
  EXPECT_TRUE(Server.Active());
  EXPECT_EQ(Server.Password(), kDefault);
  EXPECT_TRUE(Stored.empty());
  EXPECT_EQ(Form->PasswordEdit()->text().toStdString(), kDefault);
  EXPECT_EQ(Boxes.Entries().size(), 1u);
  EXPECT_EQ(State().find("not changed"), std::string::npos) << "the refusal of the stray key is past: " << State();
  EXPECT_FALSE(Form->SetPasswordButton()->isEnabled());

  // Text put in the field by the program is no password typed.
  Form->PasswordEdit()->setText("set by the program, not typed");
  EXPECT_FALSE(Form->SetPasswordButton()->isEnabled());
  Click(Form->StopButton());
  Click(Form->StartButton());
  EXPECT_EQ(Server.Password(), kDefault);
  EXPECT_TRUE(Stored.empty());

  // "New random password" asks too.
  Boxes.QueueAnswer(runtime::IDNO);
  Click(Form->NewPasswordButton());
  EXPECT_EQ(Server.Password(), kDefault);
  EXPECT_EQ(Made, 0);
}

// The strength label and the state agree whether a password is configured,
// whatever the field holds (the label rated the empty field "no password"
// while the state said a password was configured).
TEST_F(ConfigureServerTest, TheWindowSaysOneThingAboutThePassword) {
  struct TCase {
    const char* What;
    std::string ServerPassword;
    const char* Typed;
  };
  const TCase cases[] = {{"a password, shown", kDefault, nullptr},
                         {"a password, the field emptied", kDefault, ""},
                         {"a password, another typed", kDefault, "x"},
                         {"none, nothing typed", "", nullptr},
                         {"none, one typed", "", "abcd1234"}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    Server.SetPassword(c.ServerPassword);
    MakeForm();
    if (c.Typed != nullptr) Form->PasswordEdit()->setText(c.Typed);
    const bool none = State().find("No server password has been configured") != std::string::npos;
    const bool some = State().find("A server password has been configured") != std::string::npos;
    EXPECT_NE(none, some) << State();
    // The label rates a typed password that is not set yet.
    const bool typed = c.Typed != nullptr && *c.Typed != '\0';
    EXPECT_EQ(Strength() == "no password", none && !typed) << Strength() << " / " << State();
    EXPECT_EQ(none, c.ServerPassword.empty());
  }
  // A password that could not be read at the start is said.
  Server.SetPassword("");
  MakeForm("The server password cannot be read from \"/x\": Permission denied");
  EXPECT_NE(State().find("cannot be read from \"/x\""), std::string::npos) << State();
  EXPECT_EQ(Strength(), "no password");
}

TEST(PasswordStrength, ByLengthAndKindsOfCharacters) {
  EXPECT_EQ(PasswordStrengthText(""), "no password");
  EXPECT_EQ(PasswordStrengthText("aaaaaaaaaaaaaaaa"), "weak");
  EXPECT_EQ(PasswordStrengthText("abcd1234"), "medium");
  EXPECT_EQ(PasswordStrengthText("abcd1234EFGH"), "strong");
  EXPECT_EQ(PasswordStrengthText("äöüäöüä1"), "medium");
  // A random one of the program's that happens to hold letters only.
  EXPECT_EQ(PasswordStrengthText("KPeCxLHTrmDKTiPFTIstiGIc"), "strong");
  EXPECT_EQ(PasswordStrengthText(std::string(30, 'a')), "weak");
}

}  // namespace
}  // namespace vrk::server::gui
