/*
 * Tests how the interface language is found, asked for, stored and activated. The fixture gives
 * each test a fresh folder with its own registry file and compiled catalogues, and a command line
 * made from a list of strings. Since the language form is modal, a test first queues an answer
 * with AnswerForm and then makes the call that opens the form. Parser, registry, toggles and
 * translation are shared by the whole process, which is why the fixture resets them around each
 * test.
 */
#include "objectmodel/gui/choose_language.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "objectmodel/command_line.h"
#include "objectmodel/hidden_toggles.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "runtime/user_registry.h"

namespace vrk::objectmodel::gui {
namespace {

// A parser whose source is a given list of strings instead of the arguments of the test program.
// ReadSourceParameters hands over that list for parsing.
class TFixedArguments : public TParametersParser {
 public:
  TFixedArguments(TConstructionKey key, std::vector<std::string> arguments)
      : TParametersParser(key), FArguments(std::move(arguments)) {}

 protected:
  void ReadSourceParameters() override { FSourceParameters = FArguments; }

 private:
  std::vector<std::string> FArguments;
};

// Each test gets its own configuration store, catalogue folder and command
// line; catalogues are compiled from .po sources with msgfmt.
class ChooseLanguageTest : public ::testing::Test {
 protected:
  // The folder carries the test's name and is emptied first, so files left by an earlier run
  // cannot add catalogues or a saved language. The registry and catalogue paths must be set before
  // a test asks for a language.
  void SetUp() override {
    FFolder = std::filesystem::path(::testing::TempDir()) /
              ("choose_language_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder / "locale");
    runtime::TUserRegistry::SetDefaultFile(FFolder / "registry.json");
    TFrmChooseLanguage::SetCatalogueDirectory(FFolder / "locale");
    TFrmChooseLanguage::SetInstallationFolder("/opt/gorvan/bin/");
    SetArguments({});
    runtime::SetTranslationActive(false);
    runtime::InstallTranslationCatalogue(nullptr);
  }
  // Undoes the process-wide changes, including the toggle that just one test sets, so that the
  // next test does not inherit them.
  void TearDown() override {
    runtime::SetTranslationActive(false);
    runtime::InstallTranslationCatalogue(nullptr);
    ClearHiddenSetting("TRANSLATION_OFF");
    TParametersParser::FreeParser();
    runtime::TUserRegistry::SetDefaultFile({});
  }

  void SetArguments(std::vector<std::string> arguments) {
    TParametersParser::InstallParser(TParametersParser::CreateParsed<TFixedArguments>(std::move(arguments)));
  }

  // Builds a real catalogue with a single message. Without a translation the message stands for
  // itself, which is enough for tests that merely need the language to exist.
  void AddCatalogue(const std::string& code, const std::string& translatedOk = "") {
    const auto dir = FFolder / "locale" / code / "LC_MESSAGES";
    std::filesystem::create_directories(dir);
    const auto po = dir / "default.po";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before msgfmt reads it.
    std::ofstream(po) << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                      << "msgid \"Language reset\"\nmsgstr \""
                      << (translatedOk.empty() ? "Language reset" : translatedOk) << "\"\n";
    const std::string command = "msgfmt -o " + (dir / "default.mo").string() + " " + po.string();
    // A failed ASSERT leaves this helper but not the calling test, which then runs on without the
    // catalogue.
    ASSERT_EQ(std::system(command.c_str()), 0) << "msgfmt (gettext) is needed";
  }

  // Reads the stored language directly, past the class under test. The value is named after the
  // installation folder set in SetUp; an empty optional means nothing is stored.
  static std::optional<std::string> Saved() {
    return runtime::TUserRegistry::Default().ReadString("\\Software\\Gorvan\\Language", "/opt/gorvan/bin/");
  }

  // Clicks the radio button of "index" (or none when -1) and OK on the next
  // language form; counts the forms shown.
  void AnswerForm(int index) {
    // The timer fires once an event loop runs, which is the form's own modal loop. AnswerForm
    // therefore has to come before the call that shows the form.
    QTimer::singleShot(0, [this, index] {
      auto* form = qobject_cast<TFrmChooseLanguage*>(QApplication::activeModalWidget());
      if (!form) {
        // No language form is active yet, so the same answer is queued again for the next turn of
        // the event loop.
        AnswerForm(index);
        return;
      }
      ++FFormsShown;
      FVisibleEntries = 0;
      for (int i = 0; i < TFrmChooseLanguage::MaxLanguages; ++i)
        FVisibleEntries += form->LanguageButton(i)->isVisibleTo(form) ? 1 : 0;
      if (index >= 0) form->LanguageButton(index)->click();
      // With no language selected OK is disabled and a click would do nothing; rejecting ends the
      // modal loop, so the test cannot hang there.
      if (form->OkButton()->isEnabled())
        form->OkButton()->click();
      else
        form->reject();
    });
  }

  std::filesystem::path FFolder;
  // Counts over the whole test, whereas FVisibleEntries is restarted for each form and describes
  // the last one.
  int FFormsShown = 0;
  int FVisibleEntries = 0;
};

// Catalogues are added as zh, es, ja and expected as en, ja, zh: English is listed without a
// catalogue, Spanish is left out in spite of having one, and the rest is sorted.
TEST_F(ChooseLanguageTest, AvailableLanguagesSkipSpanishAndPutEnglishFirst) {
  AddCatalogue("zh");
  AddCatalogue("es");
  AddCatalogue("ja");
  EXPECT_EQ(TFrmChooseLanguage::ListAvailableLanguages(), (std::vector<std::string>{"en", "ja", "zh"}));
  EXPECT_TRUE(TFrmChooseLanguage::SupportsMultipleLanguages());
}

// The blanks around "zh" are dropped and the key wins although no zh catalogue exists. The saved
// "ja" must survive, so a command-line language holds for that run alone.
TEST_F(ChooseLanguageTest, CommandLineKeyWinsAndIsNotSaved) {
  AddCatalogue("en");
  AddCatalogue("ja");
  TFrmChooseLanguage::SaveLanguage("ja");
  SetArguments({"--language= zh "});
  EXPECT_EQ(TFrmChooseLanguage::GetLanguage(true, true), "zh");
  EXPECT_EQ(Saved(), "ja");
  EXPECT_EQ(FFormsShown, 0);
}

// No answer is queued: a form opening here would block the test. The language folder is the
// installation folder followed by the code and a slash.
TEST_F(ChooseLanguageTest, OneCatalogueIsTakenWithoutAskingAndStored) {
  AddCatalogue("ja");
  EXPECT_EQ(TFrmChooseLanguage::GetLanguage(false, true), "ja");
  EXPECT_EQ(Saved(), "ja");
  EXPECT_EQ(TFrmChooseLanguage::GetExpandedLanguageName(false), "Japanese");
  EXPECT_EQ(TFrmChooseLanguage::GetLanguageDir(false), "/opt/gorvan/bin/ja/");
}

TEST_F(ChooseLanguageTest, FormAsksWhenSavedValueIsEmptyAndStoresTheClick) {
  AddCatalogue("en");
  AddCatalogue("ja");
  AddCatalogue("zh");
  TFrmChooseLanguage::SaveLanguage("");
  EXPECT_EQ(TFrmChooseLanguage::GetLanguage(false, false), "");  // may not ask
  // Button 2 is zh, as the entries stand in the order en, ja, zh.
  AnswerForm(2);
  EXPECT_EQ(TFrmChooseLanguage::GetLanguage(false, true), "zh");
  EXPECT_EQ(FFormsShown, 1);
  EXPECT_EQ(FVisibleEntries, 3);
  EXPECT_EQ(Saved(), "zh");
  // The saved choice is read back without asking again.
  EXPECT_EQ(TFrmChooseLanguage::GetLanguage(false, true), "zh");
  EXPECT_EQ(FFormsShown, 1);
}

// The first argument is true here, and the form appears although "ja" is already saved; with false
// the saved value is returned without asking, as the test above shows.
TEST_F(ChooseLanguageTest, PreselectedLanguageIsStoredByOk) {
  AddCatalogue("en");
  AddCatalogue("ja");
  TFrmChooseLanguage::SaveLanguage("ja");
  AnswerForm(-1);  // OK without touching the pre-selected entry
  EXPECT_EQ(TFrmChooseLanguage::GetLanguage(true, true), "ja");
  EXPECT_EQ(FFormsShown, 1);
  EXPECT_EQ(Saved(), "ja");
}

// Twelve codes are offered and ten buttons become visible. Button 3 is the fourth code, "de". The
// form is never executed, hence isVisibleTo, which tells whether a button would show if the form
// did. With no language preselected OK stays disabled.
TEST_F(ChooseLanguageTest, FormOffersAtMostTenLanguages) {
  std::vector<std::string> codes = {"ar", "cs", "da", "de", "el", "en", "fi", "fr", "it", "ja", "ko", "nl"};
  TFrmChooseLanguage form(nullptr, codes, "");
  int visible = 0;
  for (int i = 0; i < TFrmChooseLanguage::MaxLanguages; ++i) visible += form.LanguageButton(i)->isVisibleTo(&form);
  EXPECT_EQ(visible, 10);
  EXPECT_EQ(form.LanguageButton(3)->text(), QString("German"));
  EXPECT_FALSE(form.OkButton()->isEnabled());
  EXPECT_EQ(form.windowTitle(), QString("Choose language"));

  // The size is fixed before rendering, so the two sampled pixels lie at known places of the
  // drawing.
  form.resize(360, 300);
  QImage image(form.size(), QImage::Format_ARGB32);
  form.render(&image);
  EXPECT_EQ(image.size(), QSize(360, 300));
  EXPECT_NE(image.pixel(5, 5), image.pixel(30, 30));  // background and globe differ
  image.save("choose_language.png");
}

TEST_F(ChooseLanguageTest, SetupTranslationActivatesTheChosenCatalogue) {
  AddCatalogue("ja", "言語のリセット");
  // An empty code leaves the choice to the stored or available languages; "ja" has the one
  // catalogue and is taken without a form.
  SetupTranslation("");
  EXPECT_TRUE(runtime::TranslationActive());
  EXPECT_EQ(runtime::TranslateUiText("Language reset"), "言語のリセット");

  // The recorder has to exist before ResetLanguage, whose message box it collects. The translated
  // caption shows that the catalogue is still in use when the box appears, although the stored
  // language is gone.
  runtime::TMessageBoxRecorder boxes;
  TFrmChooseLanguage::ResetLanguage(true);
  EXPECT_FALSE(Saved());
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_EQ(boxes.Entries()[0].Caption, "言語のリセット");
}

// Both a catalogue and an explicit code are given, so translation would start if the toggle were
// ignored. Nothing may be stored either.
TEST_F(ChooseLanguageTest, TranslationOffToggleSkipsEverything) {
  AddCatalogue("ja");
  SetHiddenSetting("TRANSLATION_OFF", true);
  SetupTranslation("ja");
  EXPECT_FALSE(runtime::TranslationActive());
  EXPECT_FALSE(Saved());
}

}  // namespace
}  // namespace vrk::objectmodel::gui
