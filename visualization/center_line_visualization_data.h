#pragma once
// The structural-forces centre lines of one plot view. Every view's data
// makes one (TVisualizationData::CenterLineVisualizationData): it owns the
// view's list of structural-forces centre lines, announces each line that
// joins it, hands the component the view shows to all their segments, and
// reads and writes the lines as the element "CenterLines" of the view node.
//
// The object manager and the project the lines compute over are borrowed
// from the view's project; a project that keeps no centre lines gives
// neither, and its views then never read stored lines. Main thread only.

#include <memory>

#include <pugixml.hpp>

#include "model/definitions/contour_type.h"
#include "results/centerlines/structural_forces.h"
#include "runtime/multicast_event.h"

namespace vrk::objectmodel {
class TVrkObjectManager;
}

namespace vrk::visualization {

class TCenterLineVisualizationData {
 public:
  // Both may be null (a project without centre lines).
  TCenterLineVisualizationData(objectmodel::TVrkObjectManager* objectManager,
                               results::IStructuralForcesProject* project);
  // Frees the list and so its centre lines.
  ~TCenterLineVisualizationData();
  TCenterLineVisualizationData(const TCenterLineVisualizationData&) = delete;
  TCenterLineVisualizationData& operator=(const TCenterLineVisualizationData&) = delete;

  results::TStructuralForcesCenterLinesList& StructuralForcesCenterLines() const {
    return *FStructuralForcesCenterLines;
  }
  objectmodel::TVrkObjectManager* ObjectManager() const { return FObjectManager; }
  results::IStructuralForcesProject* Project() const { return FProject; }
  // The list takes the line (its added event fires).
  void AddCenterLine(results::TStructuralForcesCenterLine* centerLine);
  // Every segment of every line evaluates "contourType" from now on; no
  // segment is invalidated. A type a segment's evaluator does not support
  // raises there and stops the walk.
  void SetContourType(model::TContourType contourType);

  // Raised after a line joined the list.
  runtime::TMulticastEvent<results::TStructuralForcesCenterLineEvent>& OnCenterLineAdded() {
    return FStructuralForcesCenterLines->StructuralForcesCLAdded();
  }

  // "CenterLines" with one "CenterLine" per line below "root".
  void SaveToXML(pugi::xml_node root) const { FStructuralForcesCenterLines->SaveToXML(root); }
  // The lines of the first "CenterLines" below "root" join the list; none,
  // or a project without centre lines: nothing changes.
  void LoadFromXML(const pugi::xml_node& root, bool useSmoothing);

 private:
  objectmodel::TVrkObjectManager* FObjectManager;
  results::IStructuralForcesProject* FProject;
  std::unique_ptr<results::TStructuralForcesCenterLinesList> FStructuralForcesCenterLines;
};

}  // namespace vrk::visualization
