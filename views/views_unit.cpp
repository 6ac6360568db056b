/*
 * Ties the start-up and shut-down work of the result views to one runtime unit, built from a name,
 * the units it rests on and two callbacks. The first callback registers view kinds and plot
 * commands and reads the hidden toggles; the second takes registrations back and resets shared
 * state.
 */
#include "views/views_unit.h"

#include "commands/commands_unit.h"
#include "views/mousemodes/edit_radii_mode.h"
#include "views/plot_commands.h"
#include "views/view_factory.h"
#include "visualization/global_settings.h"
#include "visualization/visualization_data_cross_section.h"
#include "visualization/visualization_data_cs_structures.h"
#include "visualization/visualization_data_forces.h"
#include "visualization/visualization_data_manager.h"
#include "visualization/visualization_data_model.h"
#include "visualization/visualization_data_structural_forces.h"
#include "visualization/visualization_data_structures.h"
#include "visualization/visualization_unit.h"

namespace vrk::views {

namespace {

// The storable view kinds of the libraries below are registered here, the
// first library that reads stored views.
void InitialiseViews() {
  visualization::RegisterModelViewKind();
  visualization::RegisterStructureViewKind();
  visualization::RegisterForcesViewKind();
  visualization::RegisterCrossSectionViewKind();
  visualization::RegisterStructuralForcesViewKinds();
  visualization::RegisterCSStructureViewKind();
  RegisterPlotCommands();
  TManipulatorEditRadii::ReadHiddenToggles();
}

void FinaliseViews() {
  // Counterpart of RegisterPlotCommands in InitialiseViews, so the two calls must stay paired.
  UnregisterPlotCommands();
  TViewFactory::ClearViewCreators();
  visualization::TVisualizationDataManager::Clear();
  visualization::TGlobalSettings::ResetInstance();
}

}  // namespace

runtime::TUnit& LibraryUnit() {
  // Constructed on the first call and kept until program exit, so every caller shares one unit.
  // The callbacks are passed here as functions, not called in this statement.
  static runtime::TUnit unit("views", {&visualization::LibraryUnit(), &commands::LibraryUnit()}, InitialiseViews,
                             FinaliseViews);
  return unit;
}

}  // namespace vrk::views
