#pragma once
// Where a form goes on the screen: the geometry behind keeping a form's
// position in a settings file of its own (app/gui/form_position_settings.h).
// Plain rectangles in screen pixels, so the rules can be checked over any
// monitor layout without a window system.

#include <optional>
#include <string>
#include <vector>

namespace vrk::objectmodel {
class TVrkSettings;
}

namespace vrk::app {

// Left and Top inclusive, Right and Bottom exclusive (Width = Right - Left).
struct TScreenRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const TScreenRect&) const = default;
};

// What is stored of a form: the rectangle it returns to when restored, and
// whether it was maximised.
struct TFormPlacement {
  TScreenRect Normal;
  bool Maximized = false;
};

// The form's rectangle moved so that its centre is that of (x, y, w, h),
// with integer halves: left = x + w div 2 - width div 2.
TScreenRect CenterOn(const TScreenRect& form, int x, int y, int w, int h);

// Whether enough of the form lies on one of the monitors' work areas: at
// least 150 pixels of its width inside horizontally, its top edge inside
// and 150 pixels of room below it.
bool IsOnScreen(const TScreenRect& form, const std::vector<TScreenRect>& workAreas);

// The form's rectangle, moved when it is not on screen: centred on the main
// window when there is one (and it is not this form), else on the primary
// monitor's work area (the first of "workAreas"; unchanged without any).
TScreenRect EnsureOnScreen(const TScreenRect& form, const std::vector<TScreenRect>& workAreas,
                           const std::optional<TScreenRect>& mainWindow);

// The name a form's position is stored under: the form identifier when
// given, else the class name less its leading "T" (a name without one is
// taken whole). A C++ namespace qualification is dropped first.
std::string FormPositionName(const std::string& formIdentifier, const std::string& className);
// The settings identifier of that name: "FormPos/" + name.
std::string FormPositionSettingsIdentifier(const std::string& formName);

// Writes "Left", "Top", "Right", "Bottom" and "Maximized".
void StoreFormPlacement(objectmodel::TVrkSettings& settings, const TFormPlacement& placement);
// Reads them back: a missing edge is 0, a missing "Maximized" is
// "maximizedNow".
TFormPlacement ReadFormPlacement(const objectmodel::TVrkSettings& settings, bool maximizedNow);

}  // namespace vrk::app
