/*
 * Builds the one unit object of the library, tying its start-up and shutdown work to the four
 * library units it lists. Start-up prepares the quantity names and registers two curve classes;
 * shutdown undoes both in the opposite order.
 */
#include "curves/curves_unit.h"

#include "commands/commands_unit.h"
#include "curves/charts/curve_definitions.h"
#include "curves/data/curve_points.h"
#include "files/files_unit.h"
#include "objectmodel/class_registry.h"
#include "results/results_unit.h"
#include "visualization/visualization_unit.h"

namespace vrk::curves {

namespace {

void InitialiseCurves() {
  // English captions until the program translates them at start-up.
  InitializeCurveQuantityNames();
  for (const objectmodel::TClassDescriptor* descriptor : {&TCurvePoint::StaticClass(), &TCurvePoints::StaticClass()})
    if (objectmodel::TVrkObjectClassRegistry().GetClassByTypeName(descriptor->TypeName()) == nullptr)
      objectmodel::TVrkObjectClassRegistry().RegisterClass(*descriptor);
}

void FinaliseCurves() {
  // The descriptor itself is compared, not just the name, so a different class registered under
  // the same type name stays registered.
  for (const objectmodel::TClassDescriptor* descriptor : {&TCurvePoint::StaticClass(), &TCurvePoints::StaticClass()})
    if (objectmodel::TVrkObjectClassRegistry().GetClassByTypeName(descriptor->TypeName()) == descriptor)
      objectmodel::TVrkObjectClassRegistry().UnregisterClass(*descriptor);
  FinalizeCurveQuantityNames();
}

}  // namespace

runtime::TUnit& LibraryUnit() {
  // Built on the first call, so it does not depend on the order in which source files initialise
  // their statics.
  static runtime::TUnit unit(
      "curves",
      {&files::LibraryUnit(), &results::LibraryUnit(), &commands::LibraryUnit(), &visualization::LibraryUnit()},
      InitialiseCurves, FinaliseCurves);
  return unit;
}

}  // namespace vrk::curves
