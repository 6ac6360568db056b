#include "objectmodel/objectmodel_unit.h"

#include "runtime/runtime_unit.h"

namespace vrk::objectmodel {

namespace {

void InitialiseObjectModel() {
  // The core of the object model first; further parts of the library add
  // their steps after it, in dependency order.
}

void FinaliseObjectModel() {
  // Reverse order of InitialiseObjectModel.
}

}  // namespace

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("objectmodel", {&runtime::LibraryUnit()}, InitialiseObjectModel,
                             FinaliseObjectModel);
  return unit;
}

}  // namespace vrk::objectmodel
