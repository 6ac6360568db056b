#pragma once
// The JSON export of a 2D project (TJSONExporter, "Export JSON" of the
// developer menu): one document with the project's element sizes, its
// nodes, its active soil elements, the structures of six 2D kinds (plates,
// geogrids, interfaces, fixed-end and node-to-node anchors, embedded beam
// rows), the outline and area of every soil cluster, and the banded
// contour areas of the total displacement and its x and y components, for
// use outside the program. Areas are merged polygons (polygon_joiner.h).
// Coordinates are the model's x and y; the exporter does not check the
// dimension.
//
//   { "project": {"nodesPerSoilElement", "nodesPerSide"},
//     "nodes": {"<ID>": {"x", "y"}},
//     "soil": {"<global ID>": {"color", "mat", "cluster", "nodes": [IDs]}},
//     "structures": {"<global ID>": {"type", "color", "nodes": [IDs]}},
//     "clusters": {"<position>": {"color", "mat", "hasSoil",
//                                 "nodes": [outline ID pairs], "area"}},
//     "resultsareas": {"ctUtot" | "ctUx" | "ctUy":
//         {"minmax": {"minvalue", "maxvalue", "minnode", "maxnode",
//                     "minelement", "maxelement"},
//          "contours": [{"low", "high", "color", "Area"}]}} }
//
// Colours are "#RRGGBB" (upper-case digits). A structure that is not
// enabled takes colour slot 30, the others the slot of their kind. The
// extremes count the nodes of the active elements the result filter shows
// (finite values only; none: 1e100, -1e100, nodes -1, elements 0); the
// contour intervals are the legend's for that range, each with the joined
// area of the contour triangles of its colour.
//
// The project's results of the three quantities must be loaded. A file
// that cannot be written raises EExportError; "Unable to merge polys" of
// the joiner propagates.

#include <filesystem>

#include <nlohmann/json_fwd.hpp>

#include "visualization/display_manager.h"

namespace vrk::plot {
class TColorManager;
}
namespace vrk::reports {
class TReportInformationList;
}
namespace vrk::results {
class TDataModel;
}

namespace vrk::exports {

// "#RRGGBB" of a colour whose low byte is red.
std::string JsonColourText(std::int32_t colour);

class TJSONExporter {
 public:
  // None is owned; all must outlive the exporter. "projectData" is the
  // project's display data (its cross-section type is not used).
  TJSONExporter(results::TDataModel& dataModel, const plot::TColorManager& colours,
                const visualization::TDisplayManProjectData& projectData,
                const reports::TReportInformationList& catalogue);

  nlohmann::json Document();
  // The document as indented text, replacing any file of that name.
  void Export(const std::filesystem::path& fileName);

 private:
  nlohmann::json ResultAreas(model::TContourType quantity);

  results::TDataModel& FDataModel;
  const plot::TColorManager& FColours;
  visualization::TDisplayManProjectData FProjectData;
  const reports::TReportInformationList& FCatalogue;
};

}  // namespace vrk::exports
