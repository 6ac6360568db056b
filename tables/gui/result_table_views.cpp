/*
 * Each Add function builds one kind of table data on the heap and passes it, with its project, to
 * a single opener shared through a function-local static. The opener has to be installed first;
 * until then each Add function returns false before building anything. Afterwards the result is
 * whatever the opener returns, and ownership of the data moves to it with the call.
 */
#include "tables/gui/result_table_views.h"

#include "tables/results/cross_section_tables.h"
#include "tables/results/cs_structure_tables.h"
#include "tables/results/soil_tables.h"
#include "tables/results/structural_forces_tables.h"

namespace vrk::tables::gui {

namespace {

// Constructed on first use, so an opener can be installed even during static initialisation of
// another source file. It starts empty, which reads as false.
TAddTableView& Opener() {
  static TAddTableView opener;
  return opener;
}

}  // namespace

// Replaces the previous opener; passing an empty one turns opening off again.
void SetAddTableView(TAddTableView opener) { Opener() = std::move(opener); }

bool CanAddTableViews() { return static_cast<bool>(Opener()); }

bool AddModelTableView(ITableProject& project, const reports::TReportInformation& report,
                       const std::vector<const model::TSoilElem*>& soilElements) {
  // Calling an empty std::function throws std::bad_function_call, so this test must stay ahead of
  // the call.
  if (!Opener()) return false;
  return Opener()(project, std::make_unique<TTableDataModel>(project, &report, soilElements));
}

bool AddStructuresTableView(ITableProject& project, const reports::TReportInformation& report,
                            model::TModelComponentSet structureTypes, const std::vector<std::int32_t>* structureIndices,
                            const TTableDataStructuresOptions& options) {
  if (!Opener()) return false;
  return Opener()(project,
                  std::make_unique<TTableDataStructures>(project, &report, structureTypes, structureIndices, options));
}

bool AddCrossSectionTableView(ITableProject& project, const reports::TReportInformation& report,
                              std::int32_t stateParameterIndex, int crossSectionNumber,
                              const results::TCrossSectionPoints& points) {
  if (!Opener()) return false;
  // The section number goes before the state parameter index here, the reverse of this function's
  // own parameters. Both are integers, so a swap would still compile.
  return Opener()(project, std::make_unique<TTableDataCrossSection>(project, &report, crossSectionNumber,
                                                                    stateParameterIndex, points));
}

bool AddCSStructureTableView(ITableProject& project, const reports::TReportInformation& report,
                             model::TModelComponentSet structureTypes,
                             const std::vector<std::int32_t>& structureIndices, int crossSectionNumber,
                             const results::TCrossSectionPoints& points) {
  if (!Opener()) return false;
  return Opener()(project, std::make_unique<TTableDataCSStructures>(project, &report, structureTypes, structureIndices,
                                                                    crossSectionNumber, points));
}

bool AddStructuralForcesTableView(ITableProject& project, bool is3D, const plot::TVisibilityManager* visibility,
                                  const results::TStructuralForcesCenterLinesList& centerLines) {
  if (!Opener()) return false;
  // No report is involved; is3D alone picks the table class.
  if (is3D) return Opener()(project, std::make_unique<TTableDataStructuralForces3D>(project, visibility, &centerLines));
  return Opener()(project, std::make_unique<TTableDataStructuralForces2D>(project, visibility, &centerLines));
}

bool AddCrossSectionStructuralForcesTableView(ITableProject& project, const plot::TVisibilityManager* visibility,
                                              const results::TStructuralForcesCenterLinesList& centerLines) {
  if (!Opener()) return false;
  return Opener()(project,
                  std::make_unique<TTableDataStructuralForces3DCrossSection>(project, visibility, &centerLines));
}

}  // namespace vrk::tables::gui
