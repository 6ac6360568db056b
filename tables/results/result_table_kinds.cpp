/*
 * Ties seven kinds of stored result table to the visualization data registry, each with its table
 * data class and a creator that builds an empty instance. A creator receives the visualization
 * project, turns it into the tables' view of that project through one process-wide resolver, and
 * raises when there is none. The resolver therefore has to be set before the first stored table is
 * created; registration itself does not use it.
 */
#include "tables/results/result_table_kinds.h"

#include "runtime/errors.h"
#include "tables/results/cross_section_tables.h"
#include "tables/results/cs_structure_tables.h"
#include "tables/results/soil_tables.h"
#include "tables/results/structural_forces_tables.h"
#include "tables/results/structure_tables.h"
#include "visualization/visualization_data_manager.h"

namespace vrk::tables {

namespace {

// Created on the first call, so the start-up order of static objects in other source files does
// not matter. It holds an empty function until SetTableProjectResolver fills it.
TTableProjectResolver& Resolver() {
  static TTableProjectResolver resolver;
  return resolver;
}

// The creators need a reference, so a null view has to stop here. A missing resolver and a project
// the resolver does not know both end in this exception.
ITableProject& RequireTableProject(visualization::IVisualizationProject* project) {
  ITableProject* tables = TableProjectOf(project);
  if (tables == nullptr) throw runtime::ERuntimeError("The project has no tables.");
  return *tables;
}

}  // namespace

void SetTableProjectResolver(TTableProjectResolver resolver) { Resolver() = std::move(resolver); }

// Calling an empty std::function would throw std::bad_function_call, so the resolver is tested
// first.
ITableProject* TableProjectOf(visualization::IVisualizationProject* project) {
  return Resolver() ? Resolver()(project) : nullptr;
}

void RegisterResultTableKinds() {
  using visualization::TVisualizationDataManager;
  // The lambda captures nothing and looks up the resolver when it runs, so a resolver replaced
  // after registration serves the next table created.
  TVisualizationDataManager::Register(
      kModelTableKind, typeid(TTableDataModel),
      [](visualization::IVisualizationProject* project) -> std::unique_ptr<visualization::TVisualizationDataBase> {
        return std::make_unique<TTableDataModel>(RequireTableProject(project));
      });
  TVisualizationDataManager::Register(
      kStructureTableKind, typeid(TTableDataStructures),
      [](visualization::IVisualizationProject* project) -> std::unique_ptr<visualization::TVisualizationDataBase> {
        return std::make_unique<TTableDataStructures>(RequireTableProject(project));
      });
  TVisualizationDataManager::Register(
      kCrossSectionTableKind, typeid(TTableDataCrossSection),
      [](visualization::IVisualizationProject* project) -> std::unique_ptr<visualization::TVisualizationDataBase> {
        return std::make_unique<TTableDataCrossSection>(RequireTableProject(project));
      });
  TVisualizationDataManager::Register(
      kCSStructureTableKind, typeid(TTableDataCSStructures),
      [](visualization::IVisualizationProject* project) -> std::unique_ptr<visualization::TVisualizationDataBase> {
        return std::make_unique<TTableDataCSStructures>(RequireTableProject(project));
      });
  TVisualizationDataManager::Register(
      kStructuralForces2DTableKind, typeid(TTableDataStructuralForces2D),
      [](visualization::IVisualizationProject* project) -> std::unique_ptr<visualization::TVisualizationDataBase> {
        return std::make_unique<TTableDataStructuralForces2D>(RequireTableProject(project));
      });
  TVisualizationDataManager::Register(
      kStructuralForces3DTableKind, typeid(TTableDataStructuralForces3D),
      [](visualization::IVisualizationProject* project) -> std::unique_ptr<visualization::TVisualizationDataBase> {
        return std::make_unique<TTableDataStructuralForces3D>(RequireTableProject(project));
      });
  TVisualizationDataManager::Register(
      kStructuralForces3DCrossSectionTableKind, typeid(TTableDataStructuralForces3DCrossSection),
      [](visualization::IVisualizationProject* project) -> std::unique_ptr<visualization::TVisualizationDataBase> {
        return std::make_unique<TTableDataStructuralForces3DCrossSection>(RequireTableProject(project));
      });
}

}  // namespace vrk::tables
