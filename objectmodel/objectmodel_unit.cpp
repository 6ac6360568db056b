#include "objectmodel/objectmodel_unit.h"

#include "objectmodel/command_line.h"
#include "objectmodel/hidden_toggles.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/runtime_unit.h"

namespace vrk::objectmodel {

namespace {

void InitialiseObjectModel() {
  // The core of the object model first; further parts of the library add
  // their steps after it, in dependency order.
  InitialiseHiddenToggles();
  runtime::SetHiddenToggleQuery([](std::string_view name) { return HiddenSettingEnabled(name); });
}

void FinaliseObjectModel() {
  // Reverse order of InitialiseObjectModel.
  runtime::SetHiddenToggleQuery({});
  FinaliseHiddenToggles();
  TParametersParser::FreeParser();
}

}  // namespace

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("objectmodel", {&runtime::LibraryUnit()}, InitialiseObjectModel,
                             FinaliseObjectModel);
  return unit;
}

}  // namespace vrk::objectmodel
