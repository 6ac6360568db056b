/*
 * Keeps a per-user record of agreed product versions and asks for agreement when the current one
 * is missing from it. The question reads the record first and writes to it only after the user
 * both agrees and ticks the box. The same disclaimer text serves the question and the plain
 * information message.
 */
#include "app/gui/disclaimer.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include <sstream>

#include "objectmodel/hidden_toggles.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "runtime/user_registry.h"
#include "runtime/version_info.h"

namespace vrk::app::gui {

bool DisclaimerAgreed(const std::string& productVersion) {
  const std::optional<std::string> agreed = runtime::TUserRegistry::Default().ReadString(kDisclaimerKey, "Agreed");
  if (!agreed) return false;
  // Whole lines are compared, so a recorded "GORVAN 2D 0.1" does not count as agreement to "GORVAN
  // 2D 0.10".
  std::istringstream lines(*agreed);
  for (std::string line; std::getline(lines, line);)
    if (line == productVersion) return true;
  return false;
}

void RecordDisclaimerAgreement(const std::string& productVersion) {
  if (DisclaimerAgreed(productVersion)) return;
  runtime::TUserRegistry& registry = runtime::TUserRegistry::Default();
  std::string agreed = registry.ReadString(kDisclaimerKey, "Agreed").value_or("");
  // The line break is added just where the stored text lacks one: "A" and a new "B" become "A\nB",
  // while an empty record becomes "B" without a blank first line.
  if (!agreed.empty() && agreed.back() != '\n') agreed += '\n';
  registry.WriteString(kDisclaimerKey, "Agreed", agreed + productVersion);
}

namespace {

QString DisclaimerText() {
  return QString::fromStdString(runtime::TranslateUiText(
      "This program presents the results of calculations. The user remains responsible for checking them and for "
      "every decision based on them."));
}

}  // namespace

bool AskDisclaimerAgreement(const std::string& productVersion, QWidget* owner) {
  if (objectmodel::HiddenSettingEnabled("NO_DISCLAIMER") || DisclaimerAgreed(productVersion)) return true;
  QMessageBox box(owner);
  box.setWindowTitle(QString::fromStdString(runtime::TranslateUiText("Disclaimer")));
  box.setText(DisclaimerText());
  QPushButton* agree =
      box.addButton(QString::fromStdString(runtime::TranslateUiText("&I agree")), QMessageBox::AcceptRole);
  box.addButton(QMessageBox::Cancel);
  auto* again = new QCheckBox(QString::fromStdString(runtime::TranslateUiText("Do not show this message again")));
  box.setCheckBox(again);
  box.exec();
  // Cancel and closing the box both end here, so a ticked box without agreement records nothing.
  if (box.clickedButton() != agree) return false;
  if (again->isChecked()) RecordDisclaimerAgreement(productVersion);
  return true;
}

void ShowDisclaimerForm() {
  runtime::ShowInfoMessage(DisclaimerText().toStdString(), runtime::TranslateUiText("Disclaimer"));
}

void ShowAboutBox(const std::string& applicationName, const std::string& moduleName) {
  runtime::ShowInfoMessage(applicationName + " " + moduleName + "\n" + runtime::TranslateUiText("Version") + " " +
                               runtime::ProgramVersion().AsText(),
                           runtime::TranslateUiText("About") + " " + applicationName);
}

}  // namespace vrk::app::gui
