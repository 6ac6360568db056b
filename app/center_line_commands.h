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

namespace vrk::app {

void RegisterCenterLineCommands();
void UnregisterCenterLineCommands();

}  // namespace vrk::app
