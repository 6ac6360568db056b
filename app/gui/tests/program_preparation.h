#pragma once
// What start-up prepares before the main window, for the tests that run the
// main window or model view forms: the product's names every call, then,
// once per process (a process serves one product), the program's own
// global captions and view services (app/gui/program_setup.h), as the
// program's start-up makes them.

#include <string>

#include "app/gui/program_setup.h"
#include "app/start_handler.h"
#include "files/project/compatibility_checker.h"

namespace vrk::app::gui_testing {

inline void PrepareTestProgram(files::TProductType product = files::pt2DX) {
  const std::string name = product == files::pt3D ? "GORVAN 3D" : "GORVAN 2D";
  StartValues().ProductType = product;
  StartValues().EnglishApplicationName = name;
  StartValues().ApplicationName = name;
  StartValues().ModuleName = "Output";
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  gui::BuildGlobalCaptions();
  gui::InstallViewServices();
}

}  // namespace vrk::app::gui_testing
