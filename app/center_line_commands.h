#pragma once
// The commands of a project's centre lines and criteria objects:
//   CenterLineCriteriaObjects centerlineconfig(List of materials, List of
//       soil-cluster entities)   a new criteria object of the materials'
//       identities and the clusters' numbers, appended and returned
//   CenterLineCriteriaObjects add(Plot, CenterLineCriteriaObject)
//       the plot uses the criteria object
//   ObservableCenterLines add(Plot, CenterLine)   the centre line joins the
//       list when no list holds it yet, and the plot's view gets a
//       structural-forces line along it (segments made by the manager)
// Failures raise commands::ECommandsError with a text naming what is
// wrong; nothing changes then.

namespace vrk::app {

void RegisterCenterLineCommands();
void UnregisterCenterLineCommands();

}  // namespace vrk::app
