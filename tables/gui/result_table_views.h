#pragma once
// Opening result table views: the table data of a report (soil elements or
// structures) is made here, shown in a "Table of results" view made by the
// view factory (which fills it), and handed to the project's view list
// through the opener the program installs (SetAddTableView). Without an
// opener nothing opens, and the menus that would open tables leave their
// items out. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/definitions/data_model_types.h"
#include "results/crosssections/cross_section_points.h"
#include "tables/results/structure_tables.h"

namespace vrk::model {
class TSoilElem;
}

namespace vrk::plot {
class TVisibilityManager;
}

namespace vrk::reports {
class TReportInformation;
}

namespace vrk::results {
class TStructuralForcesCenterLinesList;
}

namespace vrk::tables::gui {

// Shows "data" as a view of the project's view list; false when no view
// could be made (no form, or the fill ran out of memory).
using TAddTableView = std::function<bool(ITableProject& project, std::unique_ptr<TTableDataBase> data)>;
void SetAddTableView(TAddTableView opener);
bool CanAddTableViews();

// The soil element table of "report" (its table form) for the elements
// (none: every active element).
bool AddModelTableView(ITableProject& project, const reports::TReportInformation& report,
                       const std::vector<const model::TSoilElem*>& soilElements);
// The structure table of "report" for the components' structures (null
// indices: the selected ones, else all of the components).
bool AddStructuresTableView(ITableProject& project, const reports::TReportInformation& report,
                            model::TModelComponentSet structureTypes, const std::vector<std::int32_t>* structureIndices,
                            const TTableDataStructuresOptions& options);

// The cross-section table of "report" (a plot report is kept; see
// cross_section_tables.h) for the section "crossSectionNumber" defined by
// "points", at the state-parameter index.
bool AddCrossSectionTableView(ITableProject& project, const reports::TReportInformation& report,
                              std::int32_t stateParameterIndex, int crossSectionNumber,
                              const results::TCrossSectionPoints& points);

// The table of the structures "structureIndices" (global numbers) of the
// components where the section "crossSectionNumber" defined by "points"
// cuts them, for "report" (a plot report is kept; see
// cs_structure_tables.h).
bool AddCSStructureTableView(ITableProject& project, const reports::TReportInformation& report,
                             model::TModelComponentSet structureTypes,
                             const std::vector<std::int32_t>& structureIndices, int crossSectionNumber,
                             const results::TCrossSectionPoints& points);

// The table of structural forces in volumes along (copies of) the centre
// lines with (a copy of) the visibility state: of the volume piles of a 3D
// project, else of the volume plates of a 2D project.
bool AddStructuralForcesTableView(ITableProject& project, bool is3D, const plot::TVisibilityManager* visibility,
                                  const results::TStructuralForcesCenterLinesList& centerLines);
// The same of volume plates along centre lines in a plane 3D cross section
// (stored-view kind 47).
bool AddCrossSectionStructuralForcesTableView(ITableProject& project, const plot::TVisibilityManager* visibility,
                                              const results::TStructuralForcesCenterLinesList& centerLines);

}  // namespace vrk::tables::gui
