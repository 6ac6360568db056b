#pragma once
// The commands of a project's centre lines and criteria objects:
//   CenterLineCriteriaObjects centerlineconfig(List of materials, List of
//       the project's soil-cluster entity proxies)   a new criteria object
//       of the materials' identities and the clusters' numbers, appended
//       and returned
//   CenterLineCriteriaObjects centerlineconfig(Object...)   the same of
//       materials and soil-cluster proxies given one by one, as the
//       automatic centre-line tool writes them
//   CenterLineCriteriaObjects add(Plot, CenterLineCriteriaObject)
//       the plot uses the criteria object
//   ObservableCenterLines add(Plot, CenterLine)   the centre line joins the
//       list when no list holds it yet, and the plot's view gets a
//       structural-forces line along it (segments made by the manager)
//   ObservableCenterLines generate(Phase, CenterLineCriteriaObject)
//       detects the centre lines of the soil elements that meet the
//       criteria (one detection per connected region of them), with the
//       phase's last step shown while it runs when the phase is not the
//       project's current one; in 3D the lines are moved onto the symmetry
//       planes their region touches, in 2D their open ends are taken to the
//       model's outline. Each line joins the list as an automatic centre
//       line, its phase and criteria object recorded in the list's infos,
//       and is returned; the command's text names the new lines ("No
//       center lines found" when there are none). The criteria object must
//       be one of the project's "CenterLineCriteriaObjects".
//   ObservableCenterLines generate(Plot, Phase, CenterLineCriteriaObject)
//       the same in the plane of the horizontal, vertical or free cross
//       section the plot's view shows: one detection over the cut polygons
//       of the elements that meet the criteria (cut, or next to one that
//       is), without symmetry planes or extension. The criteria object
//       then uses the section's plane (its symmetry flags are cleared, as
//       a failing command leaves them) and keeps the elements of the model
//       that meet it, not the section. A plot of no such view is refused.
// Failures raise commands::ECommandsError with a text naming what is
// wrong; nothing changes then.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "geometry/point.h"

namespace vrk::objectmodel {
class TVrkObject;
class TVrkInterpreter_Virtual;
}  // namespace vrk::objectmodel

namespace vrk::app {

class TOutputProjectManager;

void RegisterCenterLineCommands();
void UnregisterCenterLineCommands();

// The points the manual centre-line tool hands over, made into centre lines
// of the view whose plot is "plot": each run of points between NaN points
// (a point with a NaN coordinate) with at least two points becomes a
// manual centre line of the project, added with the command "add" (the
// plot, the line; its text made by the interpreter's MakeCommandText) run
// by the project's interpreter. Answers the texts run, in order. A command
// that fails frees its line and raises commands::ECommandsError with the
// interpreter's message; the lines added before it stay.
// What the centre-line wizard hands the automatic tool when it is
// accepted: the materials and soil-cluster proxies of the criteria, in
// order, the symmetry flags (x min, x max, y min, y max; sent in 3D
// only), and its strategy's generation command of the phase, the plot and
// the plot's criteria object.
struct TCenterLineDetectRequest {
  std::vector<objectmodel::TVrkObject*> Materials;
  std::vector<objectmodel::TVrkObject*> Clusters;
  std::array<bool, 4> Symmetry{};
  std::function<std::string(objectmodel::TVrkInterpreter_Virtual& interpreter, objectmodel::TVrkObject& phase,
                            objectmodel::TVrkObject& plot, objectmodel::TVrkObject& criteria)>
      MakeGenerateCommand;
};

// The automatic tool's detection: "centerlineconfig" of the request's
// materials and clusters; when it ran, in a 3D project the four "set"
// commands of the new criteria object's symmetry flags, then "add" of the
// plot and that criteria object; when that ran, the strategy's
// generation command for the current stage of the project's first phase
// and the plot's criteria object, then "add" of the plot and each centre
// line the generation added. Every text is made by the interpreter's
// MakeCommandText and run by "interpreter" (the project's, or one that
// stands in for it); a failing "centerlineconfig" or "add" of the criteria
// stops the rest, other failures are the interpreter's to report. Answers
// the texts run, in order.
std::vector<std::string> DetectCenterLines(TOutputProjectManager& project, objectmodel::TVrkObject& plot,
                                           const TCenterLineDetectRequest& request,
                                           objectmodel::TVrkInterpreter_Virtual& interpreter);

std::vector<std::string> CreateCenterLinesFromPoints(TOutputProjectManager& project, objectmodel::TVrkObject& plot,
                                                     const geometry::TVrkPointRecList& points);

}  // namespace vrk::app
