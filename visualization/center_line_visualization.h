#pragma once
// TCenterLineVisualization: the centre-line side of a structural-forces
// view. It adds centre lines to the project and to the view at once (a
// manual centre line in the project's list "CenterLines", a structural-
// forces counterpart in the view, whose soil is then hidden so that the
// diagrams inside the structure show), and imports the project's cylinder
// definitions (results/centerlines/center_line_definitions.h): the user
// picks the volumes to import, each picked cylinder becomes a manual centre
// line of two points whose segments see only the soil clusters of its
// volume.
//
// Everything it is given is borrowed and must outlive it. Main thread only.

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/mesh/cluster.h"
#include "results/centerlines/center_line.h"
#include "results/centerlines/center_line_definitions.h"
#include "results/centerlines/structural_forces.h"
#include "runtime/errors.h"

namespace vrk::model {
class TEntity;
class TModel;
}  // namespace vrk::model
namespace vrk::plot {
class TVisibilityManager;
}

namespace vrk::visualization {

class TVisualizationData;

// A centre line that cannot be added (the project keeps no centre lines).
class ECenterLineError : public runtime::ERuntimeError {
 public:
  using ERuntimeError::ERuntimeError;
};

// One volume the import offers: its description and its cylinder, picked
// when Selected.
struct TCenterLineImportItem {
  std::string Description;
  const results::TSFCenterLineCylindricalObject* Cylinder = nullptr;
  bool Selected = true;
};
// Shows the items (all picked at first) and answers true for OK, with the
// user's picks in the items; false for Cancel.
using TChooseCenterLineImports = std::function<bool(std::vector<TCenterLineImportItem>& items)>;
// Opens a cross-section view of the cut "points"; answers the section
// number of the new view, or -1 with the reason in "reason" (told to the
// user already; empty when there is none to tell, as when every section
// number is in use).
using TOpenCrossSectionView = std::function<int(const results::TCrossSectionPoints& points, std::string& reason)>;

class TCenterLineVisualization {
 public:
  // "project" (what the segments compute over) may be null only where no
  // line is added.
  TCenterLineVisualization(objectmodel::TVrkObjectManager* objectManager, results::IStructuralForcesProject* project,
                           bool useSmoothing, plot::TVisibilityManager& visibilityManager,
                           results::TStructuralForcesCenterLinesList& centerLines);
  // Over a view's data: its centre lines, display and visibility.
  explicit TCenterLineVisualization(TVisualizationData& data);

  results::TStructuralForcesCenterLinesList& CenterLines() const { return FCenterLines; }

  // A manual centre line of the points and axes joins the project's list
  // "CenterLines" (its axes are computed anew there), and its structural-
  // forces counterpart, cut in the soil of "clusters" only (none: no soil),
  // joins the view's list with its segments made; then every soil element
  // of the view is hidden. Without "CenterLines" in the object registry it
  // raises ECenterLineError and adds nothing.
  results::TStructuralForcesCenterLine* AddCenterLine(const std::vector<geometry::TVrkPointRec>& points,
                                                      const results::TLocalAxesList& localAxesList,
                                                      std::span<const model::TCluster* const> clusters);
  // The cylinder's centre line: origin to end point, its axes at both, the
  // soil clusters of its volume in "entities" (null: none).
  results::TStructuralForcesCenterLine* AddCenterLine(const results::TSFCenterLineCylindricalObject& cylinder,
                                                      model::TModel* entities);

  // The import of the project's cylinder definitions ("fileName"; empty:
  // the project has none). Only cylinders whose volume is in "entities"
  // are offered, described by the volume. Without any to offer the box
  // "No centerlines could be found for the current project." is shown
  // ("Import centerlines"); a file that could not be read shows why
  // instead. On OK every picked cylinder is added, in file order; the
  // number added. An error of an addition is raised after the lines added
  // before it stay.
  int ReadParametricDefinitions(const std::string& fileName, model::TModel* entities,
                                const TChooseCenterLineImports& choose);

  // A cross-section view of each secondary cut of every segment of every
  // line (the segments computed first), in the order of the lines, their
  // segments and the cuts along them. A cut that meets no soil opens
  // nothing (the opener tells why) and the walk goes on; it stops when a
  // view could not be opened for no reason told (no section number left).
  // Answers the number of views opened.
  int InspectSecondaryCrossSections(const TOpenCrossSectionView& open);

  // The entity named with the GUID text (in braces) of "sourceID" in the
  // model's tree, depth first; null for none or when the tree cannot be
  // built.
  static model::TEntity* FindSourceEntity(model::TModel* entities, const objectmodel::TUniqueID& sourceID);
  // The soil clusters below "entity" (a soil-cluster entity itself counts
  // and is not descended into), depth first, each once.
  std::vector<const model::TCluster*> CollectClusters(model::TEntity* entity) const;

 private:
  objectmodel::TVrkObjectManager* FObjectManager;
  results::IStructuralForcesProject* FProject;
  bool FUseSmoothing;
  plot::TVisibilityManager& FVisibilityManager;
  results::TStructuralForcesCenterLinesList& FCenterLines;
};

}  // namespace vrk::visualization
