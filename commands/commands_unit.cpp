/*
 * Sets up the command language when its unit starts and takes it down when the unit finalises;
 * LibraryUnit hands both steps to the one unit object, with the units it builds on.
 */
#include "commands/commands_unit.h"

#include "commands/enumeration_registration.h"
#include "commands/interpreter.h"
#include "commands/project_helpers.h"
#include "commands/standard_commands.h"
#include "model/definitions/data_model_texts.h"
#include "model/model_unit.h"
#include "objectmodel/objectmodel_unit.h"
#include "runtime/runtime_unit.h"

namespace vrk::commands {

namespace {

void InitialiseCommands() {
  model::SetEnumerationNamesRegistrar(&RegisterDataModelEnumerationNames);
  TVrkInterpreter::ReadStartToggles();
  RegisterStandardCommands();
  RegisterHelperCommands();
}

// Takes the registrations back in reverse order of InitialiseCommands; the start toggles that were
// read are left alone.
void FinaliseCommands() {
  UnregisterHelperCommands();
  UnregisterStandardCommands();
  model::SetEnumerationNamesRegistrar(nullptr);
}

}  // namespace

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("commands", {&runtime::LibraryUnit(), &objectmodel::LibraryUnit(), &model::LibraryUnit()},
                             InitialiseCommands, FinaliseCommands);
  return unit;
}

}  // namespace vrk::commands
