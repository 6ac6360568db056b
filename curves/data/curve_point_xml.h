#pragma once
// The identifying elements of one curve point in XML, shared by the
// post-calculation point file and the axis definitions of curves:
// "NodeID" (a node or structure node) or "StressPointID" (a stress point or
// structure stress point), then "StructureType" (ordinal, 0 for soil) and
// "StructureNr". A material point has no ID element. TNodeStressPoint::
// LoadFromXML (model/mesh/curve_points.h) reads them back.

namespace pugi {
class xml_node;
}
namespace vrk::model {
class TNodeStressPoint;
}

namespace vrk::curves {

void WriteNodeStressPointXML(const model::TNodeStressPoint& point, pugi::xml_node& node);

}  // namespace vrk::curves
