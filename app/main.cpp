// Entry point of the results viewer.
//
// Start-up runs every unit's initialisation first (registries, process-wide
// services), then reads the command line; the rest of the start-up (language,
// main window, project opening) joins here as the application shell grows.
// The units are finalised in reverse order on the way out.

#include <exception>
#include <iostream>

#include "app/app_unit.h"
#include "materials/client/output_material_client.h"
#include "materials/soil/soil_material.h"
#include "model/definitions/data_model_texts.h"
#include "objectmodel/command_line.h"
#include "plot/color_table.h"
#include "reports/consistency_check.h"
#include "reports/report_registration.h"
#include "results/loaders/data_loader.h"
#include "runtime/heap_reuse.h"

int main(int argc, char** argv) {
  // Step changes free and make again arrays of tens of megabytes.
  vrk::runtime::KeepFreedMemoryForReuse();
  int status = 0;
  try {
    vrk::app::LibraryUnit().Initialise();
    // The result catalogue registered by its unit is written in code; a
    // broken one ends the program here, before any window exists.
    vrk::reports::CheckConsistencyOfReportInfoManager();
    // Reads and parses the process's own arguments (keys, project path, "@").
    vrk::objectmodel::TParametersParser::GetParser();
    // The translated global captions (call types, element and structure
    // types, result quantities); they follow the interface language, whose
    // set-up joins the start-up before this step.
    vrk::model::InitializeDataModelTexts();
    // The plot colours, with captions in the interface language; the
    // structure materials of some 2D project kinds take their defaults.
    vrk::plot::InitColorTable();
    vrk::results::SetStructureMaterialSlotColors(
        [](int slot) { return static_cast<vrk::runtime::TColor>(vrk::plot::DefaultSlotColor(slot)); });
    // Again, now with the texts of the interface language.
    vrk::reports::InitializeOutputReports();
    // Soil material sets are made by the soil class; the global material
    // client lives for the whole run, starts as a 2D world with y vertical
    // (each project load sets its own) and reads thermal parameters.
    vrk::materials::RegisterSoilMaterialClass();
    vrk::materials::CreateOutputMaterialClient(true, false)->SetThermal(true);
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    status = 1;
  }
  try {
    vrk::app::LibraryUnit().Finalise();
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    status = 1;
  }
  return status;
}
