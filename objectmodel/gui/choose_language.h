#pragma once
// The interface language: chosen once per installation folder, stored per
// user, and set up at start-up before any window exists.
//
// The saved choice lives in the per-user configuration store under the key
// "\Software\Gorvan\Language"; the value is named after the folder of the
// running executable (with its trailing "/"), so every installation keeps
// its own choice, and holds the language code ("en", "ja", "zh").
// Catalogues are looked for in CatalogueDirectory() (by default the folder
// "locale" beside the executable) as "<code>/LC_MESSAGES/default.mo".

#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/gui/standard_buttons.h"

namespace vrk::objectmodel::gui {

class TFrmChooseLanguage : public QDialog {
  Q_OBJECT
 public:
  static constexpr int MaxLanguages = 10;

  // Offers the first ten of "languages" (codes) by their English names;
  // the entry whose code or name equals "defaultLanguage" (ignoring case
  // and blanks) is pre-selected and counts as the choice until another one
  // is clicked.
  TFrmChooseLanguage(QWidget* owner, const std::vector<std::string>& languages, const std::string& defaultLanguage);

  // The chosen language code; empty until one is selected.
  const std::string& Choice() const { return FChoice; }

  QRadioButton* LanguageButton(int index) const { return FButtons[index]; }
  runtime::gui::TOKButton* OkButton() const { return FBtOK; }

  // The language: the command-line key "language" (trimmed) when given,
  // never stored; else the saved choice of this installation. When there is
  // none (or it is empty), or "forceSelection" is set, and
  // "canUseSelectionForm" allows it, the user is asked (SelectLanguage) and
  // the answer is stored, even when empty.
  static std::string GetLanguage(bool forceSelection, bool canUseSelectionForm);
  // Stores "language" as this installation's choice.
  static void SaveLanguage(const std::string& language);
  // Deletes this installation's choice; with "notifyUser" says so in a box.
  static void ResetLanguage(bool notifyUser);
  // The executable's folder, then the language code and a "/".
  static std::string GetLanguageDir(bool forceSelection);
  // The English name of the language, "English" when unknown or empty.
  static std::string GetExpandedLanguageName(bool forceSelection);
  // True when at least one catalogue exists.
  static bool SupportsMultipleLanguages();

  // Codes with a catalogue, in code order, without "es"; "en" first when
  // several remain and none of them is English.
  static std::vector<std::string> ListAvailableLanguages();
  // None: empty; one: that one, without asking; several: asks with the form.
  static std::string SelectLanguage(const std::string& defaultLanguage);

  // Where catalogues are looked for, and the folder naming this
  // installation's saved value; both default to the executable's folder
  // (catalogues in its "locale" subfolder). Tests point them elsewhere.
  static std::filesystem::path CatalogueDirectory();
  static void SetCatalogueDirectory(const std::filesystem::path& directory);
  static std::string InstallationFolder();
  static void SetInstallationFolder(const std::string& folder);

 private:
  void LanguageClicked(QRadioButton* button);

  QLabel* FImgEarth;
  QLabel* FTntLabel1;
  runtime::gui::TOKButton* FBtOK;
  std::array<QRadioButton*, MaxLanguages> FButtons{};
  std::string FChoice;
};

// Runs once at start-up, before any window: unless the hidden toggle
// "TRANSLATION_OFF" is on, takes "forcedLanguage" (stored as the choice)
// or asks GetLanguage(false, true), installs that language's catalogue and
// activates translation when a language was found.
void SetupTranslation(const std::string& forcedLanguage);

}  // namespace vrk::objectmodel::gui
