/*
 * Handles the script commands that make criteria objects, detect centre lines from them and show
 * the lines in plots, and offers two helpers that issue those commands as text. A criteria object
 * names materials and soil clusters; detection gathers the elements that meet it, turns them into
 * point lists, and these become centre lines in the project's list. The handlers check their input
 * and throw ECommandsError before they touch the list. The same detection code serves the current
 * phase and, inside ExecuteInStage, another one, so it reads the data model afresh at each call.
 */
#include "app/center_line_commands.h"

#include <cmath>
#include <exception>
#include <optional>
#include <vector>

#include "app/center_lines_manager.h"
#include "app/output_project_manager.h"
#include "app/project_entity_states.h"
#include "app/project_views.h"
#include "commands/commands_errors.h"
#include "commands/object_accessors.h"
#include "materials/base/material.h"
#include "model/entities/json_entities.h"
#include "model/stages/calculation_stage.h"
#include "objectmodel/interpreter_virtual.h"
#include "objectmodel/tagged_value.h"
#include "results/centerlines/center_line_detection.h"
#include "results/centerlines/center_line_helper.h"
#include "results/crosssections/mesh_cross_section.h"
#include "results/datamodel/data_model.h"
#include "results/datamodel/entity_proxy.h"
#include "runtime/translation.h"
#include "views/observable_plot.h"
#include "visualization/visualization_data.h"
#include "visualization/visualization_data_cross_section.h"

namespace vrk::app {

using commands::TCommandContext;
using commands::TObjectAccessors;
using commands::TParamType;

namespace {

// The soil cluster behind a proxy of the project; null for anything else.
const model::TSoilClusterEntity* SoilClusterOf(objectmodel::TVrkObject* object) {
  // Each cast gives null on a mismatch, so a null object, an object that is no proxy and a proxy
  // of some other entity all end in the same null answer.
  auto* proxy = dynamic_cast<results::TEntityProxy*>(object);
  return proxy != nullptr ? dynamic_cast<const model::TSoilClusterEntity*>(ProjectEntityOf(proxy->Entity())) : nullptr;
}

// Command values may hold no object; the error texts then say "nil" instead of following a null
// pointer.
std::string NameOf(const objectmodel::TVrkObject* object) {
  return object != nullptr ? object->Name() : std::string("nil");
}

void AppendCriteria(TCommandContext& context, objectmodel::TUniqueIDList materials,
                    results::TClustersIDsList clusters) {
  // The reference form of dynamic_cast throws std::bad_cast instead of giving null. The commands
  // that end here are registered for this very class, so the target is expected to match.
  auto& collection = dynamic_cast<results::TCenterLineCriteriaObjects&>(*context.Target());
  objectmodel::TVrkOwned<results::TCenterLineCriteriaObject> criteria =
      objectmodel::VrkNew<results::TCenterLineCriteriaObject>(collection.GetObjectManager(), collection.DataModel());
  criteria->MaterialsIDs() = std::move(materials);
  criteria->ClustersIDs() = std::move(clusters);
  // The owning handle lets go before the collection receives the pointer; otherwise the object
  // would be freed at the end of this function while the collection still listed it.
  results::TCenterLineCriteriaObject* raw = criteria.release();
  collection.CriteriaObjects().Add(raw);
  context.AddReturnedObject(raw);
}

// centerlineconfig (materials) (clusters)
void CenterLineConfig(TCommandContext& context) {
  objectmodel::TUniqueIDList materials;
  // A value without an object is passed over here, while the cluster list below refuses anything
  // that is no soil cluster.
  for (const commands::TCommandValue& value : context.Argument(0).AsList())
    if (objectmodel::TVrkObject* material = value.AsObject()) materials.Add(material->UniqueID());
  results::TClustersIDsList clusters;
  for (const commands::TCommandValue& value : context.Argument(1).AsList()) {
    const model::TSoilClusterEntity* cluster = SoilClusterOf(value.AsObject());
    // Thrown while both lists are still local, so a refused cluster leaves the collection as it
    // was.
    if (cluster == nullptr) throw commands::ECommandsError(NameOf(value.AsObject()) + " is no soil cluster");
    clusters.push_back(cluster->SoilClusterID());
  }
  AppendCriteria(context, std::move(materials), std::move(clusters));
}

// centerlineconfig material... cluster...: the arguments one by one, as the
// automatic centre-line tool writes them.
void CenterLineConfigOfObjects(TCommandContext& context) {
  objectmodel::TUniqueIDList materials;
  results::TClustersIDsList clusters;
  for (const commands::TCommandValue& value : context.Arguments()) {
    objectmodel::TVrkObject* object = value.AsObject();
    // Materials and clusters may come in any mix, each kind keeping its own order: material A,
    // cluster 3, material B gives the materials A, B and the clusters 3. A value without an object
    // fails both tests and is refused as "nil".
    if (dynamic_cast<materials::TVrkMaterial*>(object) != nullptr) {
      materials.Add(object->UniqueID());
    } else if (const model::TSoilClusterEntity* cluster = SoilClusterOf(object)) {
      clusters.push_back(cluster->SoilClusterID());
    } else {
      throw commands::ECommandsError(NameOf(object) + " is neither a material nor a soil cluster");
    }
  }
  AppendCriteria(context, std::move(materials), std::move(clusters));
}

void AddCriteriaToPlot(TCommandContext& context) {
  auto& collection = dynamic_cast<results::TCenterLineCriteriaObjects&>(*context.Target());
  objectmodel::TVrkObject* plot = context.Argument(0).AsObject();
  auto* criteria = dynamic_cast<results::TCenterLineCriteriaObject*>(context.Argument(1).AsObject());
  // The link is kept by the plot's identity, not its pointer; the automatic detection later finds
  // the criteria object again through GetCriteriaObjectByPlotID with the same identity.
  collection.AddCriteriaObject(criteria, plot->UniqueID());
}

// The view data showing the plot; null when no view of the project does.
visualization::TVisualizationData* ViewOfPlot(TOutputProjectManager& project, const objectmodel::TVrkObject* plot) {
  TProjectViews* views = ProjectViewsOf(project);
  if (views == nullptr) return nullptr;
  for (int i = 0; i < views->Views().Count(); ++i) {
    visualization::TVisualizationDataBase* data = views->Views().VisualisationData(i);
    // The first view whose plot matches decides. The answer is still null when that view's data is
    // not a TVisualizationData, so callers treat "no view" and "a view of another kind" alike.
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
  // This check and the next come before the list is changed, so a refused command adds neither the
  // line nor its forces.
  if (view == nullptr || view->CenterLineVisualizationData().ObjectManager() == nullptr)
    throw commands::ECommandsError(plot->Name() + " has no view that shows center lines");
  if (centerLine->Count() < 2) throw commands::ECommandsError(centerLine->Name() + " has fewer than two points");
  // Generated lines are already in the list when they reach this command, while manual ones join
  // it here. Without the test a generated line would be listed twice.
  if (list.IndexOf(centerLine) < 0) list.Add(centerLine);
  objectmodel::TVrkOwned<results::TStructuralForcesCenterLine> forces =
      objectmodel::VrkNew<results::TStructuralForcesCenterLine>(list.GetObjectManager(), *centerLine);
  view->CenterLineVisualizationData().AddCenterLine(forces.release());
}

// The centre lines of the criteria's elements in the data model as it is
// loaded: one detection per connected region of the elements that meet the
// criteria; in 3D the lines are moved onto the symmetry planes their
// region touches, in 2D their open ends are taken to the model's outline.
std::vector<results::TPointList> DetectCenterLines(results::TDataModel& data,
                                                   results::TCenterLineCriteriaObject& criteria) {
  // The elements are gathered again on each call because the data model may hold another phase's
  // step than last time; elements kept from an earlier call could belong to that other step.
  criteria.SetDataModel(&data);
  criteria.UpdateCriteriaResultElements();
  std::vector<results::TPointList> found;
  const bool is3D = data.Is3D();
  for (const results::TSoilElementMap& region : criteria.ConnectedRegions()) {
    std::vector<model::TSoilElem*> elements;
    elements.reserve(region.size());
    // The detection takes the region both as a map and as a flat list of its elements, so the list
    // is filled from the map and the two hold the same elements.
    for (const auto& [id, element] : region) elements.push_back(element);
    std::unique_ptr<results::TCenterLinePointLists> lines = results::TCenterLineDetection::CreateCenterLines(
        &data.SoilStructureLink(), data.Nodes(), elements, region, is3D);
    // A region without a result is skipped and the others still contribute, so an empty answer
    // means that no region gave a line.
    if (lines == nullptr) continue;
    if (is3D) {
      // Snapping is done region by region, before the lines are merged into one list, because it
      // needs the elements of the region that the lines came from.
      if (criteria.IsSymmetryConditionSet())
        results::TCenterLineHelper::SnapToSymmetryPlane(*lines, region, criteria, data.GeometryBounds());
    } else {
      results::TCenterLineHelper::Extend2DCenterLines(*lines, data.GeometryBounds());
    }
    for (results::TPointList& line : *lines) found.push_back(std::move(line));
  }
  return found;
}

// The view of a plane cross section that shows the plot; anything else is
// refused by name.
const visualization::TVisualizationDataCrossSection& PlaneSectionViewOf(TOutputProjectManager& project,
                                                                        const objectmodel::TVrkObject& plot) {
  // One test covers two cases: ViewOfPlot found no view, or it found one that is no cross-section
  // view. Both give null and the same message.
  const auto* view = dynamic_cast<const visualization::TVisualizationDataCrossSection*>(ViewOfPlot(project, &plot));
  if (view == nullptr) throw commands::ECommandsError(plot.Name() + " shows no cross section");
  switch (view->CrossSectionType()) {
    case model::cstHorizontal:
    case model::cstVertical:
    case model::cstFree: return *view;
    default:
      throw commands::ECommandsError(plot.Name() +
                                     " shows a line cross section; center lines are detected in plane cross sections");
  }
}

// The view's section cut anew in the data model as it is loaded, skipping
// what the view hides.
std::unique_ptr<results::TBaseCrossSection> CutOfView(results::TDataModel& data,
                                                      const visualization::TVisualizationDataCrossSection& view) {
  const results::TBaseCrossSection& shown = view.CrossSectionData();
  // The shown section lends its number, its defining points and its filter; the elements come from
  // "data". That is what lets the same plane be cut in a step other than the one on screen.
  std::unique_ptr<results::TBaseCrossSection> section = results::TBaseCrossSection::CreateFromCSPoints(
      data, shown.CrossSectionNumber(), shown.GetCSPoints(), results::csdmSoil, &shown.Filter());
  section->BuildCrossSectionList();
  return section;
}

// The criteria's elements on the cut: those cut and one ring of neighbours
// around them (and all of the model for the centre lines' filters).
void UpdateCriteriaOnCut(results::TDataModel& data, results::TCenterLineCriteriaObject& criteria,
                         results::TBaseCrossSection& section) {
  // The plane has to be set before the update, which gathers the elements by it. The section
  // belongs to the caller and may be a temporary, so the pointer to it must not stay in the
  // criteria object after the update.
  criteria.SetDataModel(&data);
  criteria.ForceUseOfCrossSectionPlane(&section);
  criteria.UpdateCriteriaResultElements();
  // The criteria object outlives the cut: it keeps the elements, not the
  // section.
  criteria.SetCrossSection(nullptr);
}

// The centre lines of the criteria's elements in the plane of the view's
// section, in the data model as it is loaded: one detection over the cut
// polygons of those elements, no snapping, no extension.
std::vector<results::TPointList> DetectCenterLinesOnCut(results::TDataModel& data,
                                                        results::TCenterLineCriteriaObject& criteria,
                                                        const visualization::TVisualizationDataCrossSection& view) {
  std::unique_ptr<results::TBaseCrossSection> section = CutOfView(data, view);
  // The section must be cut first and the criteria updated on it next, since the detection below
  // takes the cut polygons from the one and the elements to keep from the other.
  UpdateCriteriaOnCut(data, criteria, *section);
  const geometry::TVector4d plane =
      geometry::PlaneFromPointAndNormal(section->P1().AsVector3d(), section->Normal().AsVector3d());
  std::unique_ptr<results::TCenterLinePointLists> lines =
      results::TCenterLineDetection::CreateCenterLinesForCrossSection(section->CrossSectionSoilElemList(),
                                                                      criteria.ResultElements(), plane);
  std::vector<results::TPointList> found;
  if (lines != nullptr)
    for (results::TPointList& line : *lines) found.push_back(std::move(line));
  return found;
}

// The phase's last step, which the detection of another phase runs in.
model::TCalculationStep* LastStepOf(TOutputProjectManager& project, const model::TCalculationPhase& phase) {
  // A negative number means that the phase has no step; the caller turns the null answer into an
  // error that names the phase.
  return phase.GetLastStep() >= 0 ? project.GetCalculationStep(phase.GetLastStep()) : nullptr;
}

// "plot" is the plot of a plane cross-section view for the form with a
// plot, else null.
void GenerateCenterLines(TCommandContext& context, const objectmodel::TVrkObject* plot, model::TCalculationPhase* phase,
                         results::TCenterLineCriteriaObject* criteria) {
  auto& list = dynamic_cast<results::TObservableCenterLines&>(*context.Target());
  TOutputProjectManager& project = TOutputProjectManager::GetInstance(list.GetObjectManager());
  TCenterLinesManager* manager = project.CenterLines();
  // The addresses are compared because it must be the very list the project's manager owns: the
  // criteria object is looked up in that same manager next, and the new lines are recorded in this
  // list.
  if (manager == nullptr || &manager->CenterLines() != &list)
    throw commands::ECommandsError(list.Name() + " holds no center lines of the open project");
  // The lines keep the identity of their criteria object, which the
  // project's collection must be able to give back.
  if (manager->CriteriaObjects().FindCriteriaObject(criteria->UniqueID()) != criteria)
    throw commands::ECommandsError(criteria->Name() + " is no criteria object of " + manager->CriteriaObjects().Name());
  // Looked up before the criteria object is touched, so a plot without a plane section is refused
  // with nothing to put back.
  const visualization::TVisualizationDataCrossSection* view =
      plot != nullptr ? &PlaneSectionViewOf(project, *plot) : nullptr;
  // The lambda asks the project for its data when it is called, not when it is made, so inside
  // ExecuteInStage it works on the step being shown there.
  const auto detect = [&] {
    return view != nullptr ? DetectCenterLinesOnCut(project.Data(), *criteria, *view)
                           : DetectCenterLines(project.Data(), *criteria);
  };
  // A failure leaves the criteria's plane and symmetry flags as they were
  // (they are not recorded for undo).
  const bool planeUsed = criteria->IsCrossSectionPlaneUsed();
  const bool symmetry[4] = {criteria->XMinSymmetry(), criteria->XMaxSymmetry(), criteria->YMinSymmetry(),
                            criteria->YMaxSymmetry()};
  std::vector<results::TPointList> found;
  try {
    // When the phase is its own current stage the data model is used as loaded; otherwise the
    // phase's last step is brought in for the length of the callback.
    if (phase->GetCurrentStage() == phase) {
      found = detect();
    } else {
      model::TCalculationStep* step = LastStepOf(project, *phase);
      if (step == nullptr) throw commands::ECommandsError(phase->Name() + " has no step with results");
      bool ran = false;
      // The lines leave the callback as plain points in "found", which stay valid when the project
      // goes back to its own step. The element pointers in the criteria object do not have that
      // freedom and are renewed below.
      step->ExecuteInStage([&] {
        ran = true;
        found = detect();
      });
      // Its elements were those of the other step.
      if (view != nullptr)
        UpdateCriteriaOnCut(project.Data(), *criteria, *CutOfView(project.Data(), *view));
      else
        criteria->UpdateCriteriaResultElements();
      // "found" is empty both when the callback never ran and when it ran without finding a line.
      // The flag tells the two apart: the first is an error, the second a normal result.
      if (!ran) throw commands::ECommandsError("The project could not show " + phase->Name());
    }
  } catch (...) {
    // Taking the section's plane clears the symmetry flags, so these are put back as well, after
    // the plane flag. The bare throw then passes the same exception on to the interpreter.
    criteria->SetIsCrossSectionPlaneUsed(planeUsed);
    criteria->SetXMinSymmetry(symmetry[0]);
    criteria->SetXMaxSymmetry(symmetry[1]);
    criteria->SetYMinSymmetry(symmetry[2]);
    criteria->SetYMaxSymmetry(symmetry[3]);
    throw;
  }
  // Centre lines are made only after the detection has succeeded, so an exception above leaves the
  // project's list unchanged.
  std::vector<objectmodel::TVrkOwned<results::TCenterLine>> lines = results::TCenterLineHelper::PointsListToCenterLines(
      found, list.GetObjectManager(), results::TCenterLineType::cltAutomatic, list.Is3D(), 0);
  std::string names;
  for (objectmodel::TVrkOwned<results::TCenterLine>& line : lines) {
    // The phase and criteria are recorded under the line's identity before the line is added, so
    // the record already exists when the line shows up in the list.
    list.CenterLinesInfos().SetCenterLineInfo(line->UniqueID(), {phase->ID(), criteria->UniqueID()});
    results::TCenterLine* raw = line.release();
    list.Add(raw);
    context.AddReturnedObject(raw);
    // The separator goes in front of every name but the first: lines named A and B give "A, B".
    names += (names.empty() ? "" : ", ") + raw->Name();
  }
  context.SetText(names.empty() ? runtime::TranslateUiText("No center lines found") : names);
}

}  // namespace

std::vector<std::string> DetectCenterLines(TOutputProjectManager& project, objectmodel::TVrkObject& plot,
                                           const TCenterLineDetectRequest& request,
                                           objectmodel::TVrkInterpreter_Virtual& interpreter) {
  using objectmodel::ObjectVarRec;
  std::vector<std::string> ran;
  const auto run = [&](const std::string& text) {
    // The text is noted before it runs, so a command that fails is still part of the answer, as
    // its last entry when the failure ends the sequence.
    ran.push_back(text);
    return interpreter.Interpret(text);
  };
  TCenterLinesManager* manager = project.CenterLines();
  if (manager == nullptr) throw commands::ECommandsError("The project keeps no center lines");
  std::vector<objectmodel::TVarRec> arguments;
  for (objectmodel::TVrkObject* material : request.Materials) arguments.push_back(ObjectVarRec(material));
  for (objectmodel::TVrkObject* cluster : request.Clusters) arguments.push_back(ObjectVarRec(cluster));
  if (!run(interpreter.MakeCommandText("centerlineconfig", arguments))) return ran;
  results::TCenterLineCriteriaObjects& collection = manager->CriteriaObjects();
  if (collection.Count() == 0) return ran;
  // "centerlineconfig" appends its criteria object, so the newest one is at the end.
  results::TCenterLineCriteriaObject* last = collection.Item(collection.Count() - 1);
  if (project.Data().Is3D()) {
    const char* names[] = {"xmin_symmetry", "xmax_symmetry", "ymin_symmetry", "ymax_symmetry"};
    // All four flags are sent, false ones too, and names and flags pair by index: a request of
    // true, false, false, false sets xmin_symmetry to true and the other three to false. The
    // results are not looked at, so one failed "set" does not stop the rest.
    for (int i = 0; i < 4; ++i)
      run(interpreter.MakeCommandText("set",
                                      {ObjectVarRec(last->GetIntrinsicPropertyByName(names[i])),
                                       objectmodel::BooleanVarRec(request.Symmetry[static_cast<std::size_t>(i)])}));
  }
  if (!run(interpreter.MakeCommandText("add", {ObjectVarRec(&plot), ObjectVarRec(last)}))) return ran;
  if (project.Phases().empty() || !request.MakeGenerateCommand) return ran;
  model::TCalculationStage* phase = model::CallGetCurrentStage(project.Phases().front());
  results::TCenterLineCriteriaObject* criteria = collection.GetCriteriaObjectByPlotID(plot.UniqueID());
  if (phase == nullptr || criteria == nullptr) return ran;
  results::TObservableCenterLines& lines = manager->CenterLines();
  // Lines from this index on are the new ones: with 3 before and 2 generated, the loop handles 3
  // and 4. The "add" commands do not lengthen the list while it is walked, because these lines are
  // already in it.
  const int before = lines.Count();
  run(request.MakeGenerateCommand(interpreter, *phase, plot, *criteria));
  for (int i = before; i < lines.Count(); ++i)
    run(interpreter.MakeCommandText("add", {ObjectVarRec(&plot), ObjectVarRec(lines.CenterLine(i))}));
  return ran;
}

std::vector<std::string> CreateCenterLinesFromPoints(TOutputProjectManager& project, objectmodel::TVrkObject& plot,
                                                     const geometry::TVrkPointRecList& points) {
  std::vector<std::string> ran;
  TCenterLinesManager* manager = project.CenterLines();
  if (manager == nullptr) throw commands::ECommandsError("The project keeps no center lines");
  commands::TVrkInterpreter& interpreter = project.Interpreter();
  const auto make = [&](const results::TPointList& run) {
    // The handle owns the line while the command runs. It lets go only once the list is seen to
    // hold the line, so a failed command, or one that did not add it, leaves nothing behind.
    objectmodel::TVrkOwned<results::TCenterLine> line = results::TCenterLineHelper::PointsToCenterLine(
        run, manager->CenterLines().GetObjectManager(), results::TCenterLineType::cltManual, false, 0.0);
    // Drops empty and one-point runs, such as those between two neighbouring NaN points, before
    // any command text is made.
    if (!line || line->Count() < 2) return;
    const std::string text =
        interpreter.MakeCommandText("add", {objectmodel::ObjectVarRec(&plot), objectmodel::ObjectVarRec(line.get())});
    ran.push_back(text);
    if (!interpreter.Interpret(text)) throw commands::ECommandsError(interpreter.LastExtraInfo());
    // The list holds the line now.
    if (manager->CenterLines().IndexOf(line.get()) >= 0) line.release();
  };
  results::TPointList run;
  for (const geometry::TVrkPointRec& point : points) {
    // One NaN coordinate makes the whole sum NaN, so a single test covers all three. The points A,
    // B, NaN, C, D, E give one line of two points and one of three; the NaN point joins neither.
    if (std::isnan(point.X * point.X + point.Y * point.Y + point.Z * point.Z)) {
      make(run);
      run.clear();
    } else {
      run.push_back(point);
    }
  }
  // The last run has no NaN point after it to close it, so without this call its line would be
  // lost.
  make(run);
  return ran;
}

void RegisterCenterLineCommands() {
  const objectmodel::TClassDescriptor& plot = views::TObservablePlot::StaticClass();
  TObjectAccessors::Register(results::TCenterLineCriteriaObjects::StaticClass(), "centerlineconfig",
                             {TParamType::List(TParamType::Object(materials::TVrkMaterial::StaticClass())),
                              TParamType::List(TParamType::Object(results::TEntityProxy::StaticClass()))},
                             CenterLineConfig);
  // The pattern accepts any object so that materials and cluster proxies can be mixed; the handler
  // sorts them and names the one it refuses.
  TObjectAccessors::Register(
      results::TCenterLineCriteriaObjects::StaticClass(), "centerlineconfig",
      commands::TCommandPattern({TParamType::Object(objectmodel::TVrkObject::StaticClass())}, true),
      CenterLineConfigOfObjects);
  TObjectAccessors::Register(
      results::TCenterLineCriteriaObjects::StaticClass(), "add",
      {TParamType::Object(plot), TParamType::Object(results::TCenterLineCriteriaObject::StaticClass())},
      AddCriteriaToPlot);
  TObjectAccessors::Register(results::TObservableCenterLines::StaticClass(), "add",
                             {TParamType::Object(plot), TParamType::Object(results::TCenterLine::StaticClass())},
                             AddCenterLineToPlot);
  TObjectAccessors::Register(
      results::TObservableCenterLines::StaticClass(), "generate",
      {TParamType::Object(model::TCalculationPhase::StaticClass()),
       TParamType::Object(results::TCenterLineCriteriaObject::StaticClass())},
      [](TCommandContext& context) {
        // The null plot selects detection through whole regions of elements. The form registered
        // next passes the plot as its first argument, which moves the phase and the criteria
        // object one place on.
        GenerateCenterLines(context, nullptr, dynamic_cast<model::TCalculationPhase*>(context.Argument(0).AsObject()),
                            dynamic_cast<results::TCenterLineCriteriaObject*>(context.Argument(1).AsObject()));
      });
  TObjectAccessors::Register(results::TObservableCenterLines::StaticClass(), "generate",
                             {TParamType::Object(plot), TParamType::Object(model::TCalculationPhase::StaticClass()),
                              TParamType::Object(results::TCenterLineCriteriaObject::StaticClass())},
                             [](TCommandContext& context) {
                               GenerateCenterLines(
                                   context, context.Argument(0).AsObject(),
                                   dynamic_cast<model::TCalculationPhase*>(context.Argument(1).AsObject()),
                                   dynamic_cast<results::TCenterLineCriteriaObject*>(context.Argument(2).AsObject()));
                             });
}

void UnregisterCenterLineCommands() {
  // Unregister takes a class and a command name but no parameter pattern, so "generate" and
  // "centerlineconfig", each registered in two forms, appear once here.
  TObjectAccessors::Unregister(&results::TObservableCenterLines::StaticClass(), "generate");
  TObjectAccessors::Unregister(&results::TObservableCenterLines::StaticClass(), "add");
  TObjectAccessors::Unregister(&results::TCenterLineCriteriaObjects::StaticClass(), "add");
  TObjectAccessors::Unregister(&results::TCenterLineCriteriaObjects::StaticClass(), "centerlineconfig");
}

}  // namespace vrk::app
