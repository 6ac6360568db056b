/*
 * Tests the walk over a form's controls and the copying of their values to and from settings.
 * TPrintForm supplies one control of each supported kind, nested on two levels, and the fixture
 * redirects the configuration folder so that files are written to a test folder. Some tests go
 * through a real file with two forms one after the other, others use a settings object that lives
 * just in memory.
 */
#include "objectmodel/gui/form_defaults.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "runtime/gui/value_edit.h"

namespace vrk::objectmodel::gui {
namespace {

// A print dialog as the tests need it: controls directly on the form and on
// a frame, a plain label, a picture, an action.
struct TPrintForm {
  // Must stay the first member, as the other initialisers use its address. The form owns the
  // controls through Qt's parent link, so the raw pointers need no delete. The declaration order
  // is also the order of the children, which the walk test expects.
  QDialog Form;
  QLabel* Caption = new QLabel("Scale", &Form);
  runtime::gui::TVrkValueEdit* Scale = new runtime::gui::TVrkValueEdit(&Form);
  QFrame* Frame = new QFrame(&Form);
  QComboBox* Paper = new QComboBox(Frame);
  QLineEdit* Title = new QLineEdit(Frame);
  QCheckBox* Legend = new QCheckBox("Legend", Frame);
  QLabel* Logo = new QLabel(&Form);
  QAction* Colour = new QAction("Colour", &Form);
  // Gets no object name, so the getter gives an empty setting name and the control is skipped.
  QCheckBox* Unnamed = new QCheckBox(&Form);

  TPrintForm() {
    Caption->setObjectName("Caption");
    Scale->setObjectName("Scale");
    Frame->setObjectName("Frame");
    Paper->setObjectName("Paper");
    // The blanks around "Letter" matter: the matching test needs an entry that fits after trimming
    // alone.
    Paper->addItems({"A4", " Letter ", "A3"});
    Title->setObjectName("Title");
    Legend->setObjectName("Legend");
    Logo->setObjectName("Logo");
    // Without a pixmap Logo would count as a plain label and the walk would pass over it.
    QPixmap blank(4, 3);
    blank.fill(Qt::white);
    Logo->setPixmap(blank);
    Colour->setObjectName("Colour");
    Colour->setCheckable(true);
  }
};

TSettingNameGetter ByObjectName() { return &TFormDefaultsManager::GetDefaultSettingNameForControl; }

class FormDefaultsTest : public ::testing::Test {
 protected:
  // The variable has to be set before a test builds a manager that loads from the default
  // location. The old value is kept for TearDown.
  void SetUp() override {
    FHome = std::filesystem::path(::testing::TempDir()) /
            ("form_defaults_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(FHome);
    const char* previous = std::getenv("XDG_CONFIG_HOME");
    FPrevious = previous ? previous : "";
    setenv("XDG_CONFIG_HOME", FHome.c_str(), 1);
  }
  void TearDown() override {
    // SetUp records an unset variable as an empty text, so empty means it is removed again.
    if (FPrevious.empty())
      unsetenv("XDG_CONFIG_HOME");
    else
      setenv("XDG_CONFIG_HOME", FPrevious.c_str(), 1);
  }
  std::filesystem::path FHome;
  std::string FPrevious;
};

// Pre-order shows in the result: Frame comes before its own three controls, and Logo, the form's
// next child, after them. Caption is passed over by the walk itself, while Unnamed is reached and
// dropped by the name filter here.
TEST_F(FormDefaultsTest, WalkReachesFrameThenItsControlsAndSkipsPlainLabels) {
  TPrintForm print;
  std::vector<QString> reached;
  TComponentsGeneratorForSettings walk(&print.Form);
  while (walk.Next())
    if (!walk.GetCurrentComponent()->objectName().isEmpty())
      reached.push_back(walk.GetCurrentComponent()->objectName());
  EXPECT_EQ(reached, (std::vector<QString>{"Scale", "Frame", "Paper", "Title", "Legend", "Logo", "Colour"}));
  EXPECT_EQ(walk.GetCurrentComponent(), nullptr);
}

TEST_F(FormDefaultsTest, ValuesRoundTripThroughTheSettingsFile) {
  {
    // This form and its manager end with the block, so the second form can get the values from the
    // file alone.
    TPrintForm print;
    print.Scale->SetValue(250);
    print.Paper->setCurrentIndex(2);
    print.Title->setText("Phase 3 – deformed mesh");
    print.Legend->setChecked(true);
    print.Colour->setChecked(true);
    QPixmap red(2, 2);
    red.fill(QColor(200, 10, 10));
    print.Logo->setPixmap(red);
    TFormDefaultsManager manager(&print.Form, ByObjectName(), "Output", "Print", true);
    manager.SaveControlsToSettings();
  }
  EXPECT_TRUE(std::filesystem::exists(FHome / "Gorvan" / "Output" / "Print.settings.xml"));

  TPrintForm print;
  int toggles = 0;
  // Connected before the values are loaded, in order to count how often the action runs.
  QObject::connect(print.Colour, &QAction::triggered, [&] { ++toggles; });
  TFormDefaultsManager manager(&print.Form, ByObjectName(), "Output", "Print", true);
  manager.InitializeControlsFromSettings();
  EXPECT_EQ(print.Scale->Value(), 250);
  EXPECT_EQ(print.Paper->currentIndex(), 2);
  EXPECT_EQ(print.Title->text(), QString::fromUtf8("Phase 3 – deformed mesh"));
  EXPECT_TRUE(print.Legend->isChecked());
  EXPECT_TRUE(print.Colour->isChecked());
  EXPECT_EQ(toggles, 1);  // the action ran once to reach the stored state
  // A new form's logo measures 4x3, so 2x2 proves that the stored picture replaced it.
  EXPECT_EQ(print.Logo->pixmap().size(), QSize(2, 2));
  EXPECT_EQ(print.Logo->pixmap().toImage().pixelColor(1, 1), QColor(200, 10, 10));
}

TEST_F(FormDefaultsTest, ComboMatchesIgnoringCaseAndBlanksAndFiresOnce) {
  auto settings = VrkNew<TVrkSettingsWithDefault>(nullptr);
  // "  LETTER" and the entry " Letter " both trim to the same word apart from case, which selects
  // index 1. The box starts at index 0, so this is one change.
  settings->SetString("Paper", "  LETTER");
  TPrintForm print;
  int changes = 0;
  QObject::connect(print.Paper, &QComboBox::currentIndexChanged, [&] { ++changes; });
  TFormDefaultsManager manager(&print.Form, ByObjectName(), settings.get());
  manager.InitializeControlsFromSettings();
  EXPECT_EQ(print.Paper->currentIndex(), 1);
  EXPECT_EQ(changes, 1);
  manager.InitializeControlsFromSettings();
  EXPECT_EQ(changes, 1);  // already selected: no second change
}

TEST_F(FormDefaultsTest, NothingStoredKeepsEveryControlAndEmptyNamesAreSkipped) {
  TPrintForm print;
  print.Paper->setCurrentIndex(2);
  print.Title->setText("kept");
  print.Unnamed->setChecked(true);
  auto settings = VrkNew<TVrkSettingsWithDefault>(nullptr);
  TFormDefaultsManager manager(&print.Form, ByObjectName(), settings.get());
  manager.InitializeControlsFromSettings();
  EXPECT_EQ(print.Paper->currentIndex(), 2);
  EXPECT_EQ(print.Title->text(), QString("kept"));

  // A settings object that was never loaded or saved has no file to write.
  try {
    manager.SaveControlsToSettings();
    FAIL() << "saving without a cached file name must raise";
  } catch (const runtime::EVrkError& error) {
    EXPECT_NE(std::string(error.what()).find("hasn't been cached yet"), std::string::npos) << error.what();
  }
  // The controls were copied before the write raised, so the title is in the settings object.
  EXPECT_EQ(settings->GetString("Title", ""), "kept");
  // Unnamed was checked; finding false under the empty name shows that it was not stored.
  EXPECT_FALSE(settings->GetBoolean("", false));
}

}  // namespace
}  // namespace vrk::objectmodel::gui
