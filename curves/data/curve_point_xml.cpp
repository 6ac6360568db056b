/*
 * Appends the ID of an assigned node or stress point, then the structure type and number, which
 * are written for every point, even when no ID element was.
 */
#include "curves/data/curve_point_xml.h"

#include <pugixml.hpp>

#include "model/mesh/curve_points.h"

namespace vrk::curves {

void WriteNodeStressPointXML(const model::TNodeStressPoint& point, pugi::xml_node& node) {
  if (point.IsNode() && point.Point().IsAssigned())
    node.append_child("NodeID").text().set(point.ID());
  else if (point.IsStressPoint() && point.Point().IsAssigned())
    node.append_child("StressPointID").text().set(point.ID());
  node.append_child("StructureType").text().set(static_cast<int>(point.StructureType()));
  node.append_child("StructureNr").text().set(point.StructureID());
}

}  // namespace vrk::curves
