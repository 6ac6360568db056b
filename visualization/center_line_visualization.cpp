/*
 * Adds centre lines to the project and to a view, alone or by importing cylinder definitions, and
 * opens cross-section views for their secondary cuts. The import and the cylinder overload both
 * end in the AddCenterLine that takes points, axes and clusters, which alone changes the two lists
 * and the soil visibility. On the way a cylinder's source ID is resolved to an entity, the entity
 * to its soil clusters, and the clusters to a filter for the cuts. The lists and the visibility
 * states are shared with the view, so changes show there directly.
 */
#include "visualization/center_line_visualization.h"

#include <algorithm>
#include <exception>
#include <set>

#include "model/entities/entity.h"
#include "model/entities/entity_model.h"
#include "model/entities/json_entities.h"
#include "objectmodel/object_manager.h"
#include "plot/visibility_manager.h"
#include "results/datamodel/data_model.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"
#include "visualization/cluster_soil_elem_filter.h"
#include "visualization/visualization_data.h"

namespace vrk::visualization {

namespace {

const char* const kImportCaption = "Import centerlines";

// Depth first, the entity itself before its children. "seen" ends the search on an entity met
// before, so one reachable by two paths is searched once and a cycle cannot recurse forever. An
// entity of another type than TJSONEntity never matches, even with the same name, but its children
// are still searched.
model::TEntity* FindEntityNamed(model::TEntity* entity, const std::string& name, std::set<model::TEntity*>& seen) {
  if (entity == nullptr || !seen.insert(entity).second) return nullptr;
  if (dynamic_cast<model::TJSONEntity*>(entity) != nullptr && entity->Name() == name) return entity;
  // Mesh entities are no entities of the file: their adapters are not made.
  for (model::TEntity* child : entity->GetChildrenExceptMesh())
    if (model::TEntity* found = FindEntityNamed(child, name, seen)) return found;
  return nullptr;
}

}  // namespace

TCenterLineVisualization::TCenterLineVisualization(objectmodel::TVrkObjectManager* objectManager,
                                                   results::IStructuralForcesProject* project, bool useSmoothing,
                                                   plot::TVisibilityManager& visibilityManager,
                                                   results::TStructuralForcesCenterLinesList& centerLines)
    : FObjectManager(objectManager),
      FProject(project),
      FUseSmoothing(useSmoothing),
      FVisibilityManager(visibilityManager),
      FCenterLines(centerLines) {}

TCenterLineVisualization::TCenterLineVisualization(TVisualizationData& data)
    : TCenterLineVisualization(data.CenterLineVisualizationData().ObjectManager(),
                               data.CenterLineVisualizationData().Project(), data.DisplayManager().UseSmoothing(),
                               data.VisibilityManager(),
                               data.CenterLineVisualizationData().StructuralForcesCenterLines()) {}

// The order matters: the project's list is checked before anything is made, so the error leaves
// both lists and the visibility as they were.
results::TStructuralForcesCenterLine* TCenterLineVisualization::AddCenterLine(
    const std::vector<geometry::TVrkPointRec>& points, const results::TLocalAxesList& localAxesList,
    std::span<const model::TCluster* const> clusters) {
  auto* list =
      FObjectManager != nullptr
          ? dynamic_cast<results::TObservableCenterLines*>(FObjectManager->ObjectRegistry()->GetObject("CenterLines"))
          : nullptr;
  // A missing "CenterLines" object and one of another type both end here, since the cast gives
  // null for either.
  if (list == nullptr)
    throw ECenterLineError("The project keeps no center lines (no \"CenterLines\"): the center line was not added");
  // With no clusters the filter skips every soil element. It is a local passed by address, and
  // serves this call only.
  const TClusterSoilElemFilter filter(clusters);
  objectmodel::TVrkOwned<results::TCenterLine> owned = objectmodel::VrkNew<results::TCenterLine>(
      FObjectManager, results::TCenterLineType::cltManual, points, localAxesList);
  // Kept because release() empties "owned", while the counterpart below is still built from this
  // line.
  results::TCenterLine* centerLine = owned.get();
  list->Add(owned.release());
  objectmodel::TVrkOwned<results::TStructuralForcesCenterLine> forces =
      objectmodel::VrkNew<results::TStructuralForcesCenterLine>(FObjectManager, *centerLine);
  forces->GenerateSegments(*centerLine, FProject, FUseSmoothing, std::nullopt, &filter, &filter, false);
  results::TStructuralForcesCenterLine* added = forces.get();
  FCenterLines.Add(forces.release());
  // The diagrams lie inside the structure: the view's soil is hidden.
  plot::IVisibilityStates& states = FVisibilityManager.States();
  states.BeginUpdate();
  states.SetVisibilityOfLeaves(false);
  states.EndUpdate(true);
  return added;
}

results::TStructuralForcesCenterLine* TCenterLineVisualization::AddCenterLine(
    const results::TSFCenterLineCylindricalObject& cylinder, model::TModel* entities) {
  const results::TLocalAxes axes = cylinder.LocalAxes();
  const std::vector<const model::TCluster*> clusters = CollectClusters(FindSourceEntity(entities, cylinder.SourceID()));
  // Both ends get the same axes, one entry per point. A volume that is not found gives no
  // clusters, and the line is still added.
  return AddCenterLine({cylinder.Origin(), cylinder.EndPoint()}, {axes, axes}, clusters);
}

int TCenterLineVisualization::InspectSecondaryCrossSections(const TOpenCrossSectionView& open) {
  if (!open) return 0;
  // The cuts are gathered first: a new view is no business of the walk.
  std::vector<results::TCrossSectionPoints> cuts;
  // The cuts are copied by value, so opening a view below depends on neither the segments nor
  // their section objects.
  FCenterLines.WalkSegments([&cuts](results::TStructuralForcesSegment& segment) {
    for (const results::TBaseCrossSection* section : segment.ComputedSecondaryCrossSections())
      if (section != nullptr) cuts.push_back(section->Source());
  });
  int opened = 0;
  for (const results::TCrossSectionPoints& points : cuts) {
    // Made anew for each cut, so that a reason told for an earlier cut cannot hide an empty one.
    // With three cuts, the second refused with a reason, the answer is 2; refused without one, the
    // loop stops and the answer is 1.
    std::string reason;
    if (open(points, reason) >= 0)
      ++opened;
    else if (reason.empty())
      break;
  }
  return opened;
}

model::TEntity* TCenterLineVisualization::FindSourceEntity(model::TModel* entities,
                                                           const objectmodel::TUniqueID& sourceID) {
  if (entities == nullptr || sourceID.IsEmpty()) return nullptr;
  model::TEntity* root = nullptr;
  // A tree that cannot be built counts as a source that is not found, so the callers go on without
  // a volume.
  try {
    root = entities->Root();
  } catch (const std::exception&) {
    return nullptr;
  }
  std::set<model::TEntity*> seen;
  return FindEntityNamed(root, sourceID.AsText(), seen);
}

std::vector<const model::TCluster*> TCenterLineVisualization::CollectClusters(model::TEntity* entity) const {
  std::vector<const model::TCluster*> clusters;
  if (entity == nullptr || FProject == nullptr) return clusters;
  model::TClusterList& all = FProject->DataModel().Clusters();
  std::set<model::TEntity*> seen;
  // A std::function because the lambda calls itself by name; it captures by reference and is used
  // only within this call.
  const std::function<void(model::TEntity*)> walk = [&](model::TEntity* at) {
    if (at == nullptr || !seen.insert(at).second) return;
    if (auto* soil = dynamic_cast<model::TSoilClusterEntity*>(at)) {
      try {
        const model::TCluster* cluster = &all.GetClusterByID(soil->SoilClusterID());
        // Two soil entities may give the same cluster. The linear search keeps the order of first
        // meeting, which a set of pointers would not.
        if (std::find(clusters.begin(), clusters.end(), cluster) == clusters.end()) clusters.push_back(cluster);
      } catch (const std::exception&) {
        // A soil entity of no cluster of the mesh adds no soil.
      }
      return;
    }
    // Mesh entities hold no clusters.
    for (model::TEntity* child : at->GetChildrenExceptMesh()) walk(child);
  };
  walk(entity);
  return clusters;
}

int TCenterLineVisualization::ReadParametricDefinitions(const std::string& fileName, model::TModel* entities,
                                                        const TChooseCenterLineImports& choose) {
  // Owns the cylinders; the items below hold plain pointers into it, so it must live until the
  // last line is added.
  const results::TCylinderDefinitions read = results::ReadCylinderDefinitions(fileName);
  if (!read.Errors.empty()) {
    runtime::ShowErrorMessage(runtime::TranslateUiText("The centerline definitions could not be read:") + "\n" +
                                  read.Errors + "\n" + fileName,
                              runtime::TranslateUiText(kImportCaption));
    return 0;
  }
  std::vector<TCenterLineImportItem> items;
  for (const auto& cylinder : read.Cylinders) {
    model::TEntity* source = FindSourceEntity(entities, cylinder->SourceID());
    // A cylinder without its volume in the model is left out without a message; only when none
    // remains is the user told.
    if (source == nullptr) continue;
    std::string description = source->GetDescription();
    if (description.empty()) description = source->Name();
    items.push_back({description, cylinder.get(), true});
  }
  if (items.empty()) {
    runtime::ShowInfoMessage(runtime::TranslateUiText("No centerlines could be found for the current project."),
                             runtime::TranslateUiText(kImportCaption));
    return 0;
  }
  // A missing chooser counts as Cancel: nothing is added.
  if (!choose || !choose(items)) return 0;
  int added = 0;
  // Runs over the items as the chooser left them: of three offered with one unticked, two are
  // added and 2 is returned.
  for (const TCenterLineImportItem& item : items) {
    if (!item.Selected) continue;
    AddCenterLine(*item.Cylinder, entities);
    ++added;
  }
  return added;
}

}  // namespace vrk::visualization
