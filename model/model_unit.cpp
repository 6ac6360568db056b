/*
 * Builds the library's unit from the units it rests on, a start step and a finish step. The start
 * step registers the enumeration names and then the classes; the finish step takes the classes
 * out, clears the type registers and unloads the mesher library. One class table serves both
 * steps, so what is registered is also what is unregistered.
 */
#include "model/model_unit.h"

#include "geometry/geometry_unit.h"
#include "model/definitions/type_info_registers.h"
#include "model/elements/observable_point.h"
#include "model/mesh/mesher_binding.h"
#include "model/phases/calculation_settings.h"
#include "model/phases/gen_info.h"
#include "model/stages/calculation_stage.h"
#include "objectmodel/class_table.h"
#include "objectmodel/objectmodel_unit.h"
#include "runtime/runtime_unit.h"

namespace vrk::model {

namespace {
const objectmodel::TClassTableEntry kClasses[] = {&TVrkObservablePoint::StaticClass, &TReached::StaticClass,
                                                  &TCalcInfo::StaticClass,           &TGenInfo::StaticClass,
                                                  &TCalculationStep::StaticClass,    &TCalculationPhase::StaticClass};
}  // namespace

runtime::TUnit& LibraryUnit() {
  // Made on the first call; later calls return the same object.
  static runtime::TUnit unit(
      "model", {&runtime::LibraryUnit(), &objectmodel::LibraryUnit(), &geometry::LibraryUnit()},
      [] {
        RegisterGenInfoEnumerationNames();
        objectmodel::RegisterClassTable(kClasses);
      },
      [] {
        objectmodel::UnregisterClassTable(kClasses);
        TypeInfoRegisters::Clear();
        UnloadMesherLibrary();
      });
  return unit;
}

}  // namespace vrk::model
