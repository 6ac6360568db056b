#include "curves/curves_unit.h"

#include "commands/commands_unit.h"
#include "files/files_unit.h"
#include "results/results_unit.h"
#include "visualization/visualization_unit.h"

namespace vrk::curves {

namespace {

void InitialiseCurves() {}

void FinaliseCurves() {}

}  // namespace

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit(
      "curves",
      {&files::LibraryUnit(), &results::LibraryUnit(), &commands::LibraryUnit(), &visualization::LibraryUnit()},
      InitialiseCurves, FinaliseCurves);
  return unit;
}

}  // namespace vrk::curves
