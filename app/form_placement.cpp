/*
 * Decides where a form appears and stores that decision in settings. A saved rectangle is read
 * back, tested against the monitors' work areas and, if too little of it would be visible, centred
 * without changing its size.
 */
#include "app/form_placement.h"

#include "objectmodel/settings.h"

namespace vrk::app {

namespace {
constexpr int kVisibleMargin = 150;
}

// Halves are taken separately and truncated: a width of 101 centred in 200 from 0 gives left = 100
// - 50 = 50. A form larger than the area extends past its edges.
TScreenRect CenterOn(const TScreenRect& form, int x, int y, int w, int h) {
  const int left = x + w / 2 - form.Width() / 2;
  const int top = y + h / 2 - form.Height() / 2;
  return {left, top, left + form.Width(), top + form.Height()};
}

bool IsOnScreen(const TScreenRect& form, const std::vector<TScreenRect>& workAreas) {
  for (const TScreenRect& r : workAreas) {
    // One work area has to meet the four conditions by itself. For an area from 0 to 1920 and a
    // form 400 wide, Left may run from -250 to 1770.
    if (form.Left + form.Width() - kVisibleMargin >= r.Left && form.Left + kVisibleMargin <= r.Right &&
        form.Top + kVisibleMargin <= r.Bottom && form.Top >= r.Top)
      return true;
  }
  return false;
}

TScreenRect EnsureOnScreen(const TScreenRect& form, const std::vector<TScreenRect>& workAreas,
                           const std::optional<TScreenRect>& mainWindow) {
  // A visible form returns here untouched, so a position the user chose is kept exactly.
  if (IsOnScreen(form, workAreas)) return form;
  if (mainWindow) return CenterOn(form, mainWindow->Left, mainWindow->Top, mainWindow->Width(), mainWindow->Height());
  if (workAreas.empty()) return form;
  const TScreenRect& primary = workAreas.front();
  return CenterOn(form, primary.Left, primary.Top, primary.Width(), primary.Height());
}

std::string FormPositionName(const std::string& formIdentifier, const std::string& className) {
  if (!formIdentifier.empty()) return formIdentifier;
  std::string name = className;
  // The qualification goes first so the "T" comes to the front: "vrk::app::TMainForm" becomes
  // "MainForm".
  if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
  if (!name.empty() && name.front() == 'T') name.erase(0, 1);
  return name;
}

std::string FormPositionSettingsIdentifier(const std::string& formName) { return "FormPos/" + formName; }

void StoreFormPlacement(objectmodel::TVrkSettings& settings, const TFormPlacement& placement) {
  settings.SetInteger("Left", placement.Normal.Left);
  settings.SetInteger("Top", placement.Normal.Top);
  settings.SetInteger("Right", placement.Normal.Right);
  settings.SetInteger("Bottom", placement.Normal.Bottom);
  settings.SetBoolean("Maximized", placement.Maximized);
}

// The keys must match those written by StoreFormPlacement. Empty settings give a rectangle of zero
// width and height.
TFormPlacement ReadFormPlacement(const objectmodel::TVrkSettings& settings, bool maximizedNow) {
  TFormPlacement placement;
  placement.Normal = {settings.GetInteger("Left", 0), settings.GetInteger("Top", 0), settings.GetInteger("Right", 0),
                      settings.GetInteger("Bottom", 0)};
  placement.Maximized = settings.GetBoolean("Maximized", maximizedNow);
  return placement;
}

}  // namespace vrk::app
