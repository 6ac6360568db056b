#pragma once
// The result table views in the program: their forms join the view factory,
// tables open as views of their project's view list, and names in tables
// are ordered as the user's locale orders them. Called once at start-up,
// after the report catalogue is built.

namespace vrk::app::gui {

void InstallTableViews();

}  // namespace vrk::app::gui
