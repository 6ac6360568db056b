/*
 * Stores a form's placement in its own settings file and puts it back. The constructor settles the
 * file name, which Save and Load then share. Load brings the stored rectangle onto a monitor
 * before applying it, and falls back to centring over the main window when no file exists. The
 * main window is one shared pointer that clears itself when that window is destroyed.
 */
#include "app/gui/form_position_settings.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <filesystem>
#include <optional>

#include "views/gui/cross_section_dialogs.h"
#include "views/gui/force_settings_dialog.h"

namespace vrk::app::gui {

namespace {

QPointer<QWidget>& MainWindowPointer() {
  static QPointer<QWidget> mainWindow;
  return mainWindow;
}

// Right and Bottom lie one past the last pixel, unlike QRect::right(): left 10 and width 100 give
// 110, not 109, so Right minus Left is the width.
TScreenRect ToScreenRect(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

bool IsDialogOrToolWindow(const QWidget& form) {
  const Qt::WindowType type = form.windowType();
  return type == Qt::Dialog || type == Qt::Tool;
}

// Holds a form's repaints while its placement changes.
class TUpdatesLock {
 public:
  explicit TUpdatesLock(QWidget& form) : FForm(form), FWasEnabled(form.updatesEnabled()) {
    FForm.setUpdatesEnabled(false);
  }
  ~TUpdatesLock() {
    FForm.setUpdatesEnabled(FWasEnabled);
    // Pending events run here for the main window, so other handlers can execute before Load
    // returns to its caller.
    if (&FForm == TFormPositionSettings::MainWindow()) QApplication::processEvents();
  }

 private:
  QWidget& FForm;
  bool FWasEnabled;
};

}  // namespace

std::vector<TScreenRect> MonitorWorkAreas() {
  std::vector<TScreenRect> areas;
  QScreen* primary = QGuiApplication::primaryScreen();
  if (primary) areas.push_back(ToScreenRect(primary->availableGeometry()));
  for (QScreen* screen : QGuiApplication::screens())
    if (screen != primary) areas.push_back(ToScreenRect(screen->availableGeometry()));
  return areas;
}

void TFormPositionSettings::SetMainWindow(QWidget* mainWindow) { MainWindowPointer() = mainWindow; }
QWidget* TFormPositionSettings::MainWindow() { return MainWindowPointer().data(); }

TFormPositionSettings::TFormPositionSettings(QWidget* form, const std::string& appIdentifier,
                                             const std::string& formIdentifier, bool discriminateUser)
    : FSettings(objectmodel::VrkNew<objectmodel::TVrkSettingsWithDefault>(nullptr)), FForm(form) {
  const std::string name = FormPositionName(formIdentifier, form ? form->metaObject()->className() : "");
  FSettings->SetCachedFileName(
      FSettings->GetDefaultFileName(appIdentifier, FormPositionSettingsIdentifier(name), discriminateUser));
}

TFormPositionSettings::~TFormPositionSettings() = default;

const std::string& TFormPositionSettings::FileName() const { return FSettings->CachedFileName(); }

bool TFormPositionSettings::Save() {
  if (!FForm) return false;
  // A maximised form is stored with the rectangle it returns to, not with the one filling the
  // screen; the current geometry serves when no such rectangle is known.
  const QRect normal = FForm->normalGeometry().isValid() ? FForm->normalGeometry() : FForm->geometry();
  StoreFormPlacement(*FSettings, {ToScreenRect(normal), FForm->isMaximized()});
  FSettings->SaveToCachedFileName();
  return true;
}

bool TFormPositionSettings::Load() {
  if (!FForm) return false;
  QWidget* mainWindow = MainWindow();
  if (!std::filesystem::exists(FileName())) {
    // The form is moved but the answer stays false, because no stored position was applied.
    if (mainWindow && mainWindow != FForm) {
      const TScreenRect centred = CenterOn(ToScreenRect(FForm->geometry()), mainWindow->x(), mainWindow->y(),
                                           mainWindow->width(), mainWindow->height());
      FForm->move(centred.Left, centred.Top);
    }
    return false;
  }
  FSettings->LoadFromCachedFileName();
  TFormPlacement placement = ReadFormPlacement(*FSettings, FForm->isMaximized());
  if (IsDialogOrToolWindow(*FForm)) {
    // Dialogs and tool windows take just their position from the file: stored edges 100 and 500
    // with a form 300 wide become 100 and 400.
    placement.Normal.Right = placement.Normal.Left + FForm->width();
    placement.Normal.Bottom = placement.Normal.Top + FForm->height();
  }
  TUpdatesLock lock(*FForm);
  // The maximised state goes before the geometry is set, so that the rectangle becomes the form's
  // normal one; maximising again afterwards leaves it as the place to restore to.
  FForm->setWindowState(FForm->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
  std::optional<TScreenRect> mainRect;
  if (mainWindow && mainWindow != FForm) mainRect = ToScreenRect(mainWindow->geometry());
  const TScreenRect r = EnsureOnScreen(placement.Normal, MonitorWorkAreas(), mainRect);
  FForm->setGeometry(r.Left, r.Top, r.Width(), r.Height());
  if (placement.Maximized) FForm->setWindowState(FForm->windowState() | Qt::WindowMaximized);
  return true;
}

void InstallViewDialogPlacement() {
  // Both dialogs share the application name and the per-user choice, so the name each passes to
  // its hook is what separates their files.
  views::gui::TFrmForceSettingsDialog::SetPlacementHooks(
      [](QWidget& form, const char* name) { LoadFormPositionSettings(&form, "Output", name, true); },
      [](QWidget& form, const char* name) { SaveFormPositionSettings(&form, "Output", name, true); });
  views::gui::TFrmCrossSectionDefinition::SetPlacementHooks(
      [](QWidget& form, const char* name) { LoadFormPositionSettings(&form, "Output", name, true); },
      [](QWidget& form, const char* name) { SaveFormPositionSettings(&form, "Output", name, true); });
}

bool SaveFormPositionSettings(QWidget* form, const std::string& appIdentifier, const std::string& formIdentifier,
                              bool discriminateUser) {
  return TFormPositionSettings(form, appIdentifier, formIdentifier, discriminateUser).Save();
}

bool LoadFormPositionSettings(QWidget* form, const std::string& appIdentifier, const std::string& formIdentifier,
                              bool discriminateUser) {
  return TFormPositionSettings(form, appIdentifier, formIdentifier, discriminateUser).Load();
}

}  // namespace vrk::app::gui
