#pragma once
// The stored-view kinds of the result tables: 11 (soil element tables), 12
// (structure tables), 31 (cross-section tables), 33 (tables of
// structures along a cross section) and 44, 46, 47 (structural forces in
// volumes: 2D plates, 3D piles, 3D cross-section plates). A stored table is read into an empty table data
// of the project that the view list belongs to; the tables reach that
// project through the resolver the program sets at start-up (the tables
// library cannot see the program's project manager).

#include <functional>

namespace vrk::visualization {
class IVisualizationProject;
}

namespace vrk::tables {

class ITableProject;

inline constexpr int kModelTableKind = 11;
inline constexpr int kStructureTableKind = 12;
inline constexpr int kCrossSectionTableKind = 31;
inline constexpr int kCSStructureTableKind = 33;
inline constexpr int kStructuralForces2DTableKind = 44;
inline constexpr int kStructuralForces3DTableKind = 46;
inline constexpr int kStructuralForces3DCrossSectionTableKind = 47;

using TTableProjectResolver = std::function<ITableProject*(visualization::IVisualizationProject*)>;

// Replaces the resolver; an empty one forgets it.
void SetTableProjectResolver(TTableProjectResolver resolver);
// The tables' view of the project; null without resolver or for a
// project the resolver does not know.
ITableProject* TableProjectOf(visualization::IVisualizationProject* project);

// Registers kinds 11, 12, 31, 33, 44, 46 and 47 with the visualization-data registry. Reading
// a stored table of a project without tables raises (the stored view is
// then dropped).
void RegisterResultTableKinds();

}  // namespace vrk::tables
