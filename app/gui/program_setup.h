#pragma once
// What start-up builds and registers before the main window opens, shared
// by the program's entry point and the tests that drive the real main
// window.
//
// BuildGlobalCaptions makes the translated tables every view reads (the
// data-model texts, curve quantity names, the plot colours with their
// captions, the result catalogue); it runs after the interface language is
// set and may run again. InstallViewServices registers, once per process,
// what the main window's views are made with: the view forms (forces views
// before model views), the placement of view dialogs, the pictures of
// scripted image exports, the table and chart views, the project view
// factory and the task window; RemoveViewServices takes the factory back
// before the program ends.

namespace vrk::app::gui {

void BuildGlobalCaptions();
void InstallViewServices();
void RemoveViewServices();

}  // namespace vrk::app::gui
