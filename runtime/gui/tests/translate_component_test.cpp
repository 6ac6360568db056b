/*
 * Builds a small German catalogue with msgfmt, loads it, and checks that the texts of a form
 * change only after translation is active. The form is translated twice: once before loading, as a
 * control, and once after. The catalogue and the active flag outlive the form, so the test clears
 * both before it deletes its directory.
 */
#include "runtime/gui/translate_component.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "runtime/translation.h"
#include "test_support/requirements.h"

namespace vrk::runtime::gui {
namespace {

namespace fs = std::filesystem;

TEST(TranslateComponentTest, TranslatesEveryTextOfAFormOnlyWhenActive) {
  if (std::system("msgfmt --version >/dev/null 2>&1") != 0) VRK_SKIP_UNLESS_CI() << "msgfmt missing";
  // The process id keeps test processes that run at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("vrk_translate_form_" + std::to_string(getpid()));
  // The loader is given only the root and "de"; the catalogue lies below them as
  // de/LC_MESSAGES/default.mo, the usual gettext layout.
  fs::create_directories(dir / "de" / "LC_MESSAGES");
  std::ofstream(dir / "de" / "LC_MESSAGES" / "default.po")
      << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n"
         "msgid \"Settings\"\nmsgstr \"Einstellungen\"\n"
         "msgid \"Length\"\nmsgstr \"L\u00e4nge\"\n"
         "msgid \"Apply\"\nmsgstr \"Anwenden\"\n"
         "msgid \"Geometry\"\nmsgstr \"Geometrie\"\n"
         "msgid \"Copy\"\nmsgstr \"Kopieren\"\n"
         "msgid \"Linear\"\nmsgstr \"Linear (de)\"\n"
         "msgid \"Press\\\\nhere\"\nmsgstr \"Hier\\\\ndr\u00fccken\"\n";
  const std::string po = (dir / "de" / "LC_MESSAGES" / "default.po").string();
  const std::string mo = (dir / "de" / "LC_MESSAGES" / "default.mo").string();
  ASSERT_EQ(std::system(("msgfmt -o '" + mo + "' '" + po + "'").c_str()), 0);

  QWidget form;
  form.setWindowTitle("Settings");
  auto* layout = new QVBoxLayout(&form);
  auto* label = new QLabel("Length");
  auto* button = new QPushButton("Apply");
  // The tool tip holds a backslash and an "n", not a line break, and so does the msgid once msgfmt
  // has read its doubled backslash. The translated tool tip is expected to hold a real line break.
  button->setToolTip("Press\\nhere");
  auto* group = new QGroupBox("Geometry");
  auto* combo = new QComboBox;
  combo->addItems({"Linear", "Unknown item"});
  // Adding a widget to the form's layout makes the form its parent, which is how the translation
  // finds it.
  layout->addWidget(label);
  layout->addWidget(button);
  layout->addWidget(group);
  layout->addWidget(combo);
  auto* action = new QAction("Copy", &form);

  TranslateComponentTexts(&form);  // not active: nothing changes
  EXPECT_EQ(label->text(), "Length");

  ASSERT_TRUE(LoadTranslationLanguage(dir, "de"));
  TranslateComponentTexts(&form);
  EXPECT_EQ(form.windowTitle(), "Einstellungen");
  EXPECT_EQ(label->text(), QString::fromUtf8("L\u00e4nge"));
  EXPECT_EQ(button->text(), "Anwenden");
  EXPECT_EQ(button->toolTip(), QString::fromUtf8("Hier\ndr\u00fccken"));
  EXPECT_EQ(group->title(), "Geometrie");
  EXPECT_EQ(combo->itemText(0), "Linear (de)");
  // A text without a catalogue entry stays as it is.
  EXPECT_EQ(combo->itemText(1), "Unknown item");
  EXPECT_EQ(action->text(), "Kopieren");

  InstallTranslationCatalogue(nullptr);
  SetTranslationActive(false);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace vrk::runtime::gui
