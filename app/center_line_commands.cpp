#include "app/center_line_commands.h"

#include "app/center_lines_manager.h"
#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "commands/commands_errors.h"
#include "commands/object_accessors.h"
#include "materials/base/material.h"
#include "model/entities/json_entities.h"
#include "results/datamodel/entity_proxy.h"
#include "views/observable_plot.h"
#include "visualization/visualization_data.h"

namespace vrk::app {

using commands::TCommandContext;
using commands::TObjectAccessors;
using commands::TParamType;

namespace {

void CenterLineConfig(TCommandContext& context) {
  auto& collection = dynamic_cast<results::TCenterLineCriteriaObjects&>(*context.Target());
  objectmodel::TUniqueIDList materials;
  for (const commands::TCommandValue& value : context.Argument(0).AsList())
    if (objectmodel::TVrkObject* material = value.AsObject()) materials.Add(material->UniqueID());
  results::TClustersIDsList clusters;
  for (const commands::TCommandValue& value : context.Argument(1).AsList()) {
    auto* proxy = dynamic_cast<results::TEntityProxy*>(value.AsObject());
    const auto* cluster = proxy != nullptr ? dynamic_cast<const model::TSoilClusterEntity*>(proxy->Entity()) : nullptr;
    if (cluster == nullptr)
      throw commands::ECommandsError((value.AsObject() != nullptr ? value.AsObject()->Name() : std::string("nil")) +
                                     " is no soil cluster");
    clusters.push_back(cluster->SoilClusterID());
  }
  objectmodel::TVrkOwned<results::TCenterLineCriteriaObject> criteria =
      objectmodel::VrkNew<results::TCenterLineCriteriaObject>(collection.GetObjectManager(), collection.DataModel());
  criteria->MaterialsIDs() = materials;
  criteria->ClustersIDs() = clusters;
  results::TCenterLineCriteriaObject* raw = criteria.release();
  collection.CriteriaObjects().Add(raw);
  context.AddReturnedObject(raw);
}

void AddCriteriaToPlot(TCommandContext& context) {
  auto& collection = dynamic_cast<results::TCenterLineCriteriaObjects&>(*context.Target());
  objectmodel::TVrkObject* plot = context.Argument(0).AsObject();
  auto* criteria = dynamic_cast<results::TCenterLineCriteriaObject*>(context.Argument(1).AsObject());
  collection.AddCriteriaObject(criteria, plot->UniqueID());
}

// The view data showing the plot; null when no view of the project does.
visualization::TVisualizationData* ViewOfPlot(TOutputProjectManager& project, const objectmodel::TVrkObject* plot) {
  TProjectViews* views = ProjectViewsOf(project);
  if (views == nullptr) return nullptr;
  for (int i = 0; i < views->Views().Count(); ++i) {
    visualization::TVisualizationDataBase* data = views->Views().VisualisationData(i);
    if (project.GetPlotFromVisualizationData(data) == plot)
      return dynamic_cast<visualization::TVisualizationData*>(data);
  }
  return nullptr;
}

void AddCenterLineToPlot(TCommandContext& context) {
  auto& list = dynamic_cast<results::TObservableCenterLines&>(*context.Target());
  objectmodel::TVrkObject* plot = context.Argument(0).AsObject();
  auto* centerLine = dynamic_cast<results::TCenterLine*>(context.Argument(1).AsObject());
  TOutputProjectManager& project = TOutputProjectManager::GetInstance(list.GetObjectManager());
  visualization::TVisualizationData* view = ViewOfPlot(project, plot);
  auto* lines = view != nullptr ? dynamic_cast<TViewStructuralForcesCenterLines*>(&view->CenterLines()) : nullptr;
  if (lines == nullptr) throw commands::ECommandsError(plot->Name() + " has no view that shows center lines");
  if (centerLine->Count() < 2) throw commands::ECommandsError(centerLine->Name() + " has fewer than two points");
  if (list.IndexOf(centerLine) < 0) list.Add(centerLine);
  objectmodel::TVrkOwned<results::TStructuralForcesCenterLine> forces =
      objectmodel::VrkNew<results::TStructuralForcesCenterLine>(list.GetObjectManager(), *centerLine);
  lines->List().Add(forces.release());
}

}  // namespace

void RegisterCenterLineCommands() {
  const objectmodel::TClassDescriptor& plot = views::TObservablePlot::StaticClass();
  TObjectAccessors::Register(results::TCenterLineCriteriaObjects::StaticClass(), "centerlineconfig",
                             {TParamType::List(TParamType::Object(materials::TVrkMaterial::StaticClass())),
                              TParamType::List(TParamType::Object(results::TEntityProxy::StaticClass()))},
                             CenterLineConfig);
  TObjectAccessors::Register(
      results::TCenterLineCriteriaObjects::StaticClass(), "add",
      {TParamType::Object(plot), TParamType::Object(results::TCenterLineCriteriaObject::StaticClass())},
      AddCriteriaToPlot);
  TObjectAccessors::Register(results::TObservableCenterLines::StaticClass(), "add",
                             {TParamType::Object(plot), TParamType::Object(results::TCenterLine::StaticClass())},
                             AddCenterLineToPlot);
}

void UnregisterCenterLineCommands() {
  TObjectAccessors::Unregister(&results::TObservableCenterLines::StaticClass(), "add");
  TObjectAccessors::Unregister(&results::TCenterLineCriteriaObjects::StaticClass(), "add");
  TObjectAccessors::Unregister(&results::TCenterLineCriteriaObjects::StaticClass(), "centerlineconfig");
}

}  // namespace vrk::app
