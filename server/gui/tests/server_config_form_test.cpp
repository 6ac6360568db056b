// The configuration window of the scripting server, driven as a user
// would: the port with its availability, start and stop, the password and
// its strength, and why a start failed.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "server/app_server.h"
#include "server/gui/server_config_form.h"

namespace vrk::server::gui {
namespace {

constexpr const char* kDefault = "Dflt5ecretPw0rd!";

class ConfigureServerTest : public ::testing::Test {
 protected:
  ConfigureServerTest() : Server("GORVAN 2D", "Output", 10000, kDefault, nullptr) {
    Server.SetPort(Server.GetAvailablePort(23000));
    Form = std::make_unique<TfrmConfigureServer>(
        Server, TServerConfigHooks{[this](const std::string& password, bool isDefault) {
          Stored.push_back(isDefault ? std::string("<default>") : password);
        }});
    Form->show();
  }
  ~ConfigureServerTest() override { Form.reset(); }

  std::string State() const { return Form->StateText()->text().toStdString(); }
  void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

  TVrkAppServer Server;
  std::unique_ptr<TfrmConfigureServer> Form;
  std::vector<std::string> Stored;
};

TEST_F(ConfigureServerTest, StartsAndStopsOnTheChosenPort) {
  EXPECT_EQ(Form->windowTitle(), "Configure remote scripting server");
  EXPECT_EQ(Form->PortEdit()->value(), Server.Port());
  EXPECT_EQ(Form->PortAvailability()->text(), "available");
  EXPECT_EQ(Form->PasswordStrength()->text(), "no password");
  EXPECT_NE(State().find("the default password of this computer"), std::string::npos) << State();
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

TEST_F(ConfigureServerTest, ThePasswordIsTypedNeverShownAndAnEmptyOneStopsTheServer) {
  // Nothing in the window holds the default password.
  for (const QLineEdit* edit : Form->findChildren<QLineEdit*>()) EXPECT_NE(edit->text(), kDefault);
  for (const QLabel* label : Form->findChildren<QLabel*>())
    EXPECT_FALSE(label->text().contains(kDefault)) << label->text().toStdString();

  QTest::keyClicks(Form->PasswordEdit(), "abc");
  EXPECT_EQ(Form->PasswordStrength()->text(), "weak");
  EXPECT_EQ(Form->PasswordEdit()->echoMode(), QLineEdit::Password);
  Form->ShowPasswordBox()->setChecked(true);
  EXPECT_EQ(Form->PasswordEdit()->echoMode(), QLineEdit::Normal);
  QTest::keyClicks(Form->PasswordEdit(), "DEF123456!");
  EXPECT_EQ(Form->PasswordStrength()->text(), "strong");
  Click(Form->StartButton());
  ASSERT_TRUE(Server.Active());
  EXPECT_EQ(Server.Password(), "abcDEF123456!");
  EXPECT_EQ(Stored, (std::vector<std::string>{"abcDEF123456!"}));
  EXPECT_TRUE(Form->PasswordEdit()->text().isEmpty());
  EXPECT_NE(State().find("A server password has been configured."), std::string::npos);

  // Setting the empty password stops the server; it cannot start again
  // without one, and says so.
  Click(Form->SetPasswordButton());
  EXPECT_FALSE(Server.Active());
  EXPECT_EQ(Server.Password(), "");
  Click(Form->StartButton());
  EXPECT_FALSE(Server.Active());
  EXPECT_NE(State().find("No server password has been configured: the server cannot start."), std::string::npos);
  EXPECT_NE(State().find("The last start failed: The server needs a password"), std::string::npos) << State();

  Click(Form->DefaultPasswordButton());
  EXPECT_EQ(Server.Password(), kDefault);
  EXPECT_EQ(Stored.back(), "<default>");
  Click(Form->StartButton());
  EXPECT_TRUE(Server.Active());
  EXPECT_EQ(Server.Password(), kDefault);
}

TEST(PasswordStrength, ByLengthAndKindsOfCharacters) {
  EXPECT_EQ(PasswordStrengthText(""), "no password");
  EXPECT_EQ(PasswordStrengthText("aaaaaaaaaaaaaaaa"), "weak");
  EXPECT_EQ(PasswordStrengthText("abcd1234"), "medium");
  EXPECT_EQ(PasswordStrengthText("abcd1234EFGH"), "strong");
  EXPECT_EQ(PasswordStrengthText("äöüäöüä1"), "medium");
}

}  // namespace
}  // namespace vrk::server::gui
