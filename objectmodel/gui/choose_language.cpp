/*
 * Finds the interface language, asks for it when needed, remembers it per installation and starts
 * translation with it. SetupTranslation is the entry point: it takes a forced language or calls
 * GetLanguage, which tries the command line, then the saved value, then the form through
 * SelectLanguage. The form offers what ListAvailableLanguages finds in the catalogue directory.
 * The two folders behind all this are shared state under one mutex, and replacing them changes
 * both where catalogues are sought and which saved value is used.
 */
#include "objectmodel/gui/choose_language.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <mutex>

#include "objectmodel/command_line.h"
#include "objectmodel/gui/language_names.h"
#include "objectmodel/hidden_toggles.h"
#include "runtime/gui/translate_component.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "runtime/user_registry.h"

namespace vrk::objectmodel::gui {

using runtime::gui::Tr;

namespace {

constexpr const char* kLanguageKey = "\\Software\\Gorvan\\Language";

// Cuts every byte up to the space character, so tabs and line ends go too. The unsigned parameter
// keeps UTF-8 bytes above 127 from turning negative and counting as blank.
std::string Trim(std::string text) {
  const auto blank = [](unsigned char c) { return c <= ' '; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  return text.substr(start);
}

// Changes ASCII letters only, which leaves multi-byte UTF-8 characters intact.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

std::string ExecutableFolder() {
  std::error_code error;
  // With the error_code overload an unreadable link does not throw; the current directory then
  // stands in for the executable's folder.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
  std::string folder = error ? std::filesystem::current_path().string() : exe.parent_path().string();
  // The trailing slash is part of the result's contract: GetLanguageDir appends the language code
  // directly, and the folder text is also the name of the saved value.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// An empty field means "not set"; the getters then work out the default from the executable's
// folder.
struct TPaths {
  std::mutex Mutex;
  std::filesystem::path Catalogues;
  std::string Installation;
};

TPaths& Paths() {
  static TPaths paths;
  return paths;
}

// The picture of the form: a globe drawn by the program.
QPixmap EarthPicture() {
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(70, 130, 200));
  painter.setPen(QPen(QColor(30, 60, 120), 1.5));
  painter.drawEllipse(QRectF(2, 2, 44, 44));
  painter.setBrush(QColor(90, 170, 90));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QRectF(10, 10, 16, 12));
  painter.drawEllipse(QRectF(24, 26, 14, 10));
  return pixmap;
}

class TClickableLabel : public QLabel {
 public:
  using QLabel::QLabel;
  std::function<void()> OnClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override {
    // An unset handler is skipped, because calling an empty std::function throws.
    if (event->button() == Qt::LeftButton && OnClick) OnClick();
  }
};

}  // namespace

std::filesystem::path TFrmChooseLanguage::CatalogueDirectory() {
  std::lock_guard lock(Paths().Mutex);
  // The path is returned by value, so the caller's copy stays valid after the lock is released.
  if (!Paths().Catalogues.empty()) return Paths().Catalogues;
  return std::filesystem::path(ExecutableFolder()) / "locale";
}

void TFrmChooseLanguage::SetCatalogueDirectory(const std::filesystem::path& directory) {
  std::lock_guard lock(Paths().Mutex);
  Paths().Catalogues = directory;
}

std::string TFrmChooseLanguage::InstallationFolder() {
  std::lock_guard lock(Paths().Mutex);
  return Paths().Installation.empty() ? ExecutableFolder() : Paths().Installation;
}

void TFrmChooseLanguage::SetInstallationFolder(const std::string& folder) {
  std::lock_guard lock(Paths().Mutex);
  // Stored exactly as given, so the caller supplies the trailing "/" that GetLanguageDir builds
  // on.
  Paths().Installation = folder;
}

TFrmChooseLanguage::TFrmChooseLanguage(QWidget* owner, const std::vector<std::string>& languages,
                                       const std::string& defaultLanguage)
    : QDialog(owner) {
  setObjectName("FrmChooseLanguage");
  setWindowTitle(Tr("Choose language"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setAutoFillBackground(true);
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);

  auto* earth = new TClickableLabel(this);
  earth->OnClick = [this] {
    runtime::ShowAMessage(runtime::TranslateUiText("The globe picture is drawn by the program itself."),
                          windowTitle().toStdString(), runtime::MB_OK);
  };
  FImgEarth = earth;
  FImgEarth->setObjectName("imgEarth");
  FImgEarth->setPixmap(EarthPicture());
  FTntLabel1 =
      new QLabel(Tr("Your Gorvan version supports multiple languages. Select which one you wish to use."), this);
  FTntLabel1->setObjectName("TntLabel1");
  FTntLabel1->setWordWrap(true);

  FBtOK = new runtime::gui::TOKButton(this);
  FBtOK->setObjectName("btOK");
  // OK stays disabled until an entry is selected, either by the default below or by a click.
  FBtOK->setEnabled(false);

  auto* choices = new QVBoxLayout;
  // All ten buttons are created hidden, named rbLang00 to rbLang09; the loop further down fills
  // and shows only as many as there are languages.
  for (int i = 0; i < MaxLanguages; ++i) {
    auto* button = new QRadioButton(Tr("Language"), this);
    button->setObjectName(QString::asprintf("rbLang%.2d", i));
    button->setVisible(false);
    // toggled also fires for the button that loses the selection, so only the switch to "on" may
    // set the choice.
    connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
      if (on) LanguageClicked(button);
    });
    FButtons[i] = button;
    choices->addWidget(button);
  }

  // The default gets the same upper-casing as the entries it is compared with: " ja " becomes "JA"
  // and matches the code "ja".
  const std::string wanted = Upper(Trim(defaultLanguage));
  // With twelve languages only the first ten are offered; with three, seven buttons stay hidden.
  const int offered = std::min<int>(static_cast<int>(languages.size()), MaxLanguages);
  for (int i = 0; i < offered; ++i) {
    QRadioButton* button = FButtons[i];
    std::string name = EnglishLanguageName(languages[i]);
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    button->setText(QString::fromStdString(name));
    button->setVisible(true);
    // Must be set before setChecked below, whose toggled signal runs LanguageClicked, which reads
    // this property.
    button->setProperty("LanguageCode", QString::fromStdString(languages[i]));
    // The saved default is a code; the entry matches by its code or by the
    // name it shows, and a pre-selected entry is the choice until the user
    // clicks another one, so OK stores it.
    if (!wanted.empty() && (Upper(name) == wanted || Upper(languages[i]) == wanted)) {
      button->setChecked(true);
      FChoice = languages[i];
      FBtOK->setEnabled(true);
    }
  }

  auto* top = new QHBoxLayout;
  top->addWidget(FImgEarth, 0, Qt::AlignTop);
  auto* right = new QVBoxLayout;
  right->addWidget(FTntLabel1);
  right->addLayout(choices);
  top->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(FBtOK);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addLayout(buttons);
  // The height comes from the size hint, so this has to follow the layout and the showing of the
  // offered buttons.
  resize(360, sizeHint().height());
}

void TFrmChooseLanguage::LanguageClicked(QRadioButton* button) {
  FBtOK->setEnabled(true);
  FChoice = button->property("LanguageCode").toString().toStdString();
}

std::vector<std::string> TFrmChooseLanguage::ListAvailableLanguages() {
  const std::filesystem::path directory = CatalogueDirectory();
  std::vector<std::string> languages;
  for (const TLanguageName& entry : IsoLanguageNames()) {
    std::error_code error;
    // A file that cannot be examined counts as absent instead of raising an exception.
    if (std::filesystem::is_regular_file(runtime::TranslationCatalogueFile(directory, entry.Code), error))
      languages.emplace_back(entry.Code);
  }
  std::erase(languages, std::string("es"));
  // Codes "ja" and "zh" become "en", "ja", "zh", although no English catalogue was found; a lone
  // "ja" stays alone, so SelectLanguage returns it without asking.
  if (languages.size() > 1 && std::find(languages.begin(), languages.end(), "en") == languages.end() &&
      std::find(languages.begin(), languages.end(), "en-US") == languages.end())
    languages.insert(languages.begin(), "en");
  return languages;
}

std::string TFrmChooseLanguage::SelectLanguage(const std::string& defaultLanguage) {
  const std::vector<std::string> languages = ListAvailableLanguages();
  if (languages.empty()) return {};
  if (languages.size() == 1) return languages.front();
  TFrmChooseLanguage form(nullptr, languages, defaultLanguage);
  // The dialog result is not consulted: closing the form returns whatever is selected at that
  // moment, including a pre-selected default, or an empty text if nothing is.
  form.exec();
  return form.Choice();
}

std::string TFrmChooseLanguage::GetLanguage(bool forceSelection, bool canUseSelectionForm) {
  const std::string fromCommandLine = Trim(TParametersParser::GetParser().GetParamValue("language", ""));
  // Returns before the registry is touched, so a language given for one run leaves the saved
  // choice alone.
  if (!fromCommandLine.empty()) return fromCommandLine;

  runtime::TUserRegistry& registry = runtime::TUserRegistry::Default();
  const std::string valueName = InstallationFolder();
  std::string result = registry.ReadString(kLanguageKey, valueName).value_or("");
  // An empty saved value counts as no choice. If the form is not allowed, the result then simply
  // stays empty.
  if (result.empty()) forceSelection = true;
  if (forceSelection && canUseSelectionForm) {
    result = SelectLanguage(result);
    // An empty answer is stored as well, and the test above makes the next call that allows the
    // form ask again.
    registry.WriteString(kLanguageKey, valueName, result);
  }
  return result;
}

void TFrmChooseLanguage::SaveLanguage(const std::string& language) {
  runtime::TUserRegistry::Default().WriteString(kLanguageKey, InstallationFolder(), language);
}

void TFrmChooseLanguage::ResetLanguage(bool notifyUser) {
  runtime::TUserRegistry::Default().DeleteValue(kLanguageKey, InstallationFolder());
  if (!notifyUser) return;
  const std::string english = "The language has been reset. Restart the application to apply this change.";
  std::string message = runtime::TranslateUiText(english);
  // The English text is added only when the translation differs from it, so the message stays
  // readable in an unfamiliar language and is not shown twice in English.
  if (message != english) message += "\r\n\r\n" + english;
  runtime::ShowInfoMessage(message, runtime::TranslateUiText("Language reset"));
}

std::string TFrmChooseLanguage::GetLanguageDir(bool forceSelection) {
  // The form is ruled out here, so this call never opens a window. Folder "/opt/app/" and language
  // "ja" give "/opt/app/ja/".
  return InstallationFolder() + GetLanguage(forceSelection, false) + "/";
}

std::string TFrmChooseLanguage::GetExpandedLanguageName(bool forceSelection) {
  const std::string name = EnglishLanguageName(GetLanguage(forceSelection, false));
  return name.empty() ? "English" : name;
}

bool TFrmChooseLanguage::SupportsMultipleLanguages() { return !ListAvailableLanguages().empty(); }

void SetupTranslation(const std::string& forcedLanguage) {
  // This test comes first, so with the toggle on no language is asked for or stored, not even a
  // forced one.
  if (HiddenSettingEnabled("TRANSLATION_OFF")) {
    runtime::SetTranslationActive(false);
    return;
  }
  std::string language;
  if (!forcedLanguage.empty()) {
    // Saving makes later starts without a forced language use this one, unless the command line
    // names another.
    TFrmChooseLanguage::SaveLanguage(forcedLanguage);
    language = forcedLanguage;
  } else {
    language = TFrmChooseLanguage::GetLanguage(false, true);
  }
  if (!language.empty()) runtime::LoadTranslationLanguage(TFrmChooseLanguage::CatalogueDirectory(), language);
  // Runs after the catalogue is loaded; an empty language switches translation off explicitly.
  runtime::SetTranslationActive(!language.empty());
}

}  // namespace vrk::objectmodel::gui
