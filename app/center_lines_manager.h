#pragma once
// The centre lines of an opened project: TCenterLinesManager owns the
// project's centre lines ("CenterLines", results::TObservableCenterLines)
// and detection criteria ("CenterLineCriteriaObjects"), both default
// objects of the project's interpreter, and keeps every open view's
// structural-forces centre lines in step with them: a structural-forces
// line a view reports gets its segments (with the criteria's element
// filters, or the elements the view shows), follows its centre line's
// visibility and goes when its centre line is deleted.
//
// The project makes the manager when it has been loaded and reads its file
// back ("centerlines.vrkml" in the project's data folder, binary
// hierarchic storage), and writes it at closing. The storage tree:
//   "CenterLinesManager"
//     "CenterLines"                the list (ID, Name), one "CenterLine" per
//       "CenterLine"               line: its properties ("CenterLineType",
//         ... properties ...       "Visible", "Points"), then its point list
//         <point list>             under the list's name, one
//           "VrkObservablePoint"   "VrkObservablePoint" (x, y, z) per point
//     "CenterLineCriteriaObjects"  the collection, then its list of
//       <criteria list>            "CenterLineCriteriaObject" (the four
//         "CenterLineCriteriaObject"  symmetry flags, "ClustersIDsList" of
//                                  "ClustersID", "MaterialsIDsList" of "ID")
//     "CenterLinesInfos"           one "CenterLineInfo" ("CenterLineUID",
//                                  "PhaseID", "CriteriaUID") per entry
// A point or criteria list whose node name is not the one the new object
// got is found by its identity. Local axes are not stored: they are
// recomputed as each centre line joins the list.
//
// Main thread only.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/output_project_services.h"
#include "objectmodel/storage/read_errors.h"
#include "results/centerlines/center_line.h"
#include "results/centerlines/center_line_criteria.h"
#include "results/centerlines/structural_forces.h"

namespace vrk::commands {
class TVrkInterpreter;
}
namespace vrk::visualization {
class TVisualizationData;
class TVisualizationDataBase;
}  // namespace vrk::visualization
namespace vrk::views {
class TOutputViewList;
}

namespace vrk::model {
class TModel;
}

namespace vrk::app {

class TCenterLinesManagerStore;
class TOutputProjectManager;

// The opened project as centre-line segments see it: its data model, its
// result groups on demand and its step changes (step, phase).
class TProjectStructuralForces final : public results::IStructuralForcesProject {
 public:
  explicit TProjectStructuralForces(TOutputProjectManager& project);
  ~TProjectStructuralForces() override;
  TProjectStructuralForces(const TProjectStructuralForces&) = delete;
  TProjectStructuralForces& operator=(const TProjectStructuralForces&) = delete;

  results::TDataModel& DataModel() override;
  void PrepareResultData(std::span<const model::TContourType> contourTypes) override;
  runtime::TMulticastEvent<results::TStructuralForcesStepChanged>* OnStepChanged() override { return &FOnStepChanged; }

 private:
  void ProjectStepChanged(model::TModel* model, int step, int phase);

  TOutputProjectManager& FProject;
  runtime::TMulticastEvent<results::TStructuralForcesStepChanged> FOnStepChanged;
};
class TCenterLinesInfosStore;

class TCenterLinesManager final : public ICenterLinesManager {
 public:
  // "viewList" (may be null: no views to follow) and "forcesProject" (the
  // project the segments compute over) are borrowed and must outlive the
  // manager.
  TCenterLinesManager(objectmodel::TVrkObjectManager* objectManager, commands::TVrkInterpreter* interpreter,
                      results::TDataModel& dataModel, views::TOutputViewList* viewList,
                      results::IStructuralForcesProject* forcesProject);
  // Detaches every handler first, then frees the centre lines, the criteria
  // and the maps, so that no deletion event reaches a freed map.
  ~TCenterLinesManager() override;
  TCenterLinesManager(const TCenterLinesManager&) = delete;
  TCenterLinesManager& operator=(const TCenterLinesManager&) = delete;

  results::TCenterLineCriteriaObjects& CriteriaObjects() const { return *FCriteriaObjects; }
  results::TObservableCenterLines& CenterLines() const { return *FCenterLines; }

  // The structural-forces line's centre line is in the list and automatic.
  bool IsAutomaticCenterLine(const results::TStructuralForcesCenterLine& line) const;
  // The structural-forces counterparts of the centre line; null when none.
  const std::vector<results::TStructuralForcesCenterLine*>* GetSFCenterLines(
      const results::TCenterLine& centerLine) const;

  // Writes the storage tree (binary hierarchic storage); raises on a write
  // failure.
  void SaveToFile(const std::string& fileName) override;
  std::string StoredForm() override;
  // The storage tree in its JSON form.
  std::string ComparableForm() override;
  // Reads the file into the lists (emptied first); a missing file reads
  // nothing. Problems are collected in "errors" (may be null: a class that
  // is not registered then raises).
  void LoadFromFile(const std::string& fileName, objectmodel::THPReadErrorList* errors);

  // Handlers (public for the tests that drive them directly).
  void HandleVisualizationDataAdded(visualization::TVisualizationDataBase* data);
  void HandleVisualizationDataRemoved(visualization::TVisualizationDataBase* data);
  void HandleStructuralForcesCenterLineAdded(visualization::TVisualizationData* data,
                                             results::TStructuralForcesCenterLine* line);
  void HandleCenterLineAdded(results::TCenterLine* centerLine);
  void HandleCenterLineDeleted(results::TCenterLine* centerLine);
  void HandleCenterLineInvalidated(results::TCenterLine* centerLine);

  // Registers the persisters of the storage tree (the app unit's start);
  // and removes them.
  static void RegisterPersisters();
  static void UnregisterPersisters();

 private:
  void GenerateSegmentsFor(visualization::TVisualizationData& data, results::TStructuralForcesCenterLine& line,
                           results::TCenterLine& centerLine);

  objectmodel::TVrkObjectManager* FObjectManager;
  commands::TVrkInterpreter* FInterpreter;
  results::TDataModel& FDataModel;
  views::TOutputViewList* FViewList;
  results::IStructuralForcesProject* FForcesProject;
  objectmodel::TVrkOwned<results::TCenterLineCriteriaObjects> FCriteriaObjects;
  objectmodel::TVrkOwned<results::TObservableCenterLines> FCenterLines;
  std::map<const results::TStructuralForcesCenterLine*, visualization::TVisualizationData*> FSFCenterLinesViews;
  std::map<objectmodel::TUniqueID, std::vector<results::TStructuralForcesCenterLine*>> FCenterLinesToSFCenterLines;
  std::vector<visualization::TVisualizationData*> FWatchedViews;
  // The soil a line without criteria was cut in, one map per line: the
  // filters of its segments read it as long as the line lives.
  std::vector<std::unique_ptr<results::TSoilElementMap>> FVisibleElements;
  std::unique_ptr<TCenterLinesManagerStore> FStore;
  bool FHandlersAttached = false;
};

}  // namespace vrk::app
