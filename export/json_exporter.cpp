/*
 * Builds the whole JSON document in memory from the data model and then writes it to disk in one
 * go. Document fills one section after another, and the cluster areas and the contour bands both
 * pass their small polygons through a TPolygonJoiner. ResultAreas sets up a display for one
 * quantity, finds the extremes, hands them to that display and cuts the contour triangles with the
 * legend that results, so those steps depend on their order. Export turns the finished document
 * into text before it opens the file, so an error while building leaves an existing file as it
 * was.
 */
#include "export/json_exporter.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <span>
#include <string>

#include "export/export_errors.h"
#include "export/polygon_joiner.h"
#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/shape_data.h"
#include "model/mesh/soil_element.h"
#include "model/phases/gen_info.h"
#include "model/structures/structure.h"
#include "plot/color_table.h"
#include "plot/legend_data.h"
#include "plot/plot_rec_batches.h"
#include "reports/report_information.h"
#include "results/datamodel/data_model.h"
#include "results/store/result_filter.h"
#include "runtime/format.h"
#include "visualization/contour_triangle.h"
#include "visualization/display_manager_model.h"

namespace vrk::exports {

namespace {

using nlohmann::json;

// The colour slots of the structure kinds, and of a disabled structure.
constexpr int kDisabledStructureSlot = 30;
// Ties a structure type to the colour slot its enabled structures take. The table below also sets
// the order in which the lists are read.
struct TStructureKind {
  model::TStructureType Type;
  int Slot;
};
// Both anchor kinds use slot 26, so in the output only their "type" text tells them apart.
constexpr TStructureKind kJsonStructureKinds[] = {{model::fsPlate2D, 107},         {model::fsGeoGrid2D, 96},
                                                  {model::fsInterface, 23},        {model::fsFixedAnchor, 26},
                                                  {model::fsNodeToNodeAnchor, 26}, {model::fsEmbeddedPileRow, 138}};

// The node of that ID: at position ID - 1, else found by a scan; null for
// none.
const model::TNode* FindNode(const model::TNodeList& nodes, std::int32_t id) {
  // Works at once when the IDs run 1, 2, 3 and so on: ID 7 is then at position 6. The ID is
  // compared as well, because with gaps in the numbering that position holds another node, and the
  // scan below takes over.
  if (id >= 1 && id <= nodes.Count() && nodes[id - 1].ID() == id) return &nodes[id - 1];
  for (int i = 0; i < nodes.Count(); ++i)
    if (nodes[i].ID() == id) return &nodes[i];
  return nullptr;
}

// Keeps the order of the element's own node list. The pointers are followed without a test, so the
// span must hold no null.
json NodeIDs(std::span<model::TNode* const> nodes) {
  json ids = json::array();
  for (const model::TNode* node : nodes) ids.push_back(node->ID());
  return ids;
}

// The outline pairs of a cluster's connectivity.
json ClusterOutline(const model::TCluster& cluster, const model::TNodeList& nodes, int nodesPerSide) {
  const geometry::TIntegerArray& c = cluster.GetConnectivity();
  const int n = c.Count();
  json pairs = json::array();
  for (int i = 0; i + 1 < n; ++i) {
    // A repeated entry forms no side: 4 4 7 gives only the pair 4 7.
    if (c.Get(i) == c.Get(i + 1)) continue;
    // With more than two nodes per side, a step between two doubled entries is left out: 3 5 5 8 8
    // 9 gives 3 5 and 8 9, but not 5 8. The tests on i come before the reads at i - 1 and i + 2
    // and keep both inside the array.
    if (nodesPerSide != 2 && i > 0 && c.Get(i) == c.Get(i - 1) && i < n - 2 && c.Get(i + 1) == c.Get(i + 2)) continue;
    // Both ends must be positive and belong to an existing node. Otherwise the whole pair is
    // dropped, so the array keeps an even length.
    if (c.Get(i) > 0 && c.Get(i + 1) > 0 && FindNode(nodes, c.Get(i)) != nullptr &&
        FindNode(nodes, c.Get(i + 1)) != nullptr) {
      pairs.push_back(c.Get(i));
      pairs.push_back(c.Get(i + 1));
    }
  }
  return pairs;
}

// Merges the outer contours of the cluster's elements. Inactive elements take part too, unlike in
// the "soil" section, so the area does not depend on what is switched on.
json ClusterArea(const model::TCluster& cluster) {
  TPolygonJoiner joiner;
  const model::TSoilElemList& elements = cluster.SoilElemList();
  for (int e = 0; e < elements.Count(); ++e) {
    const model::TSoilElem* element = elements.Items(e);
    if (element == nullptr) continue;
    const model::TShapeData& shape = element->ShapeData();
    std::vector<geometry::TVrkPointRec> points;
    for (int i = 0; i < shape.NrOutSideContour(); ++i)
      points.push_back(element->Nodes().at(static_cast<std::size_t>(shape.GetOutsideCountour(i)))->Coord());
    if (!points.empty()) joiner.AddPolygon(points);
  }
  // This has to wait until the last element is in. A vertex halfway along a straight side may
  // still be the corner of a neighbour, and without it the two would no longer share an edge.
  joiner.FixAllStraightLines();
  return joiner.Encode();
}

}  // namespace

std::string JsonColourText(std::int32_t colour) {
  // The unsigned type keeps the shifts free of sign bits, and the top byte is ignored. For example
  // 0xFF8040 has 0x40 in its low byte and gives "#4080FF".
  const auto value = static_cast<std::uint32_t>(colour);
  return runtime::FormatDot("#%.2X%.2X%.2X", {value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF});
}

TJSONExporter::TJSONExporter(results::TDataModel& dataModel, const plot::TColorManager& colours,
                             const visualization::TDisplayManProjectData& projectData,
                             const reports::TReportInformationList& catalogue)
    : FDataModel(dataModel), FColours(colours), FProjectData(projectData), FCatalogue(catalogue) {
  // FProjectData is this object's own copy, so the caller's display data keeps its cross-section
  // type.
  FProjectData.CrossSectionType = visualization::TCrossSectionType::cstNone;
}

// JSON objects of this library sort their keys as text, so "10" comes before "2" in the output
// whatever the order of insertion. Assigning to a key that is already there replaces the entry, so
// IDs have to be unique within a section.
json TJSONExporter::Document() {
  json document = json::object();
  const model::TGenInfo& genInfo = FDataModel.GenInfo();
  document["project"] = {{"nodesPerSoilElement", genInfo.NrNodesPerElement}, {"nodesPerSide", genInfo.NrSideNodes}};

  json nodes = json::object();
  const model::TNodeList& nodeList = FDataModel.Nodes();
  for (int i = 0; i < nodeList.Count(); ++i)
    nodes[std::to_string(nodeList[i].ID())] = {{"x", nodeList[i].Coord().X}, {"y", nodeList[i].Coord().Y}};
  document["nodes"] = std::move(nodes);

  json soil = json::object();
  model::TSoilElemList& elements = FDataModel.SoilElementList();
  for (int i = 0; i < elements.Count(); ++i) {
    const model::TSoilElem* element = elements.Items(i);
    // Nodes used only by inactive elements still appear under "nodes", so a reader can meet nodes
    // that no soil entry refers to.
    if (element == nullptr || !element->IsActive()) continue;
    soil[std::to_string(element->GlobalID().AsOneBasedIndex())] = {{"color", JsonColourText(element->MatColor())},
                                                                   {"mat", element->MaterialID()},
                                                                   {"cluster", element->ClusterNo()},
                                                                   {"nodes", NodeIDs(element->Nodes())}};
  }
  document["soil"] = std::move(soil);

  json structures = json::object();
  for (const TStructureKind& kind : kJsonStructureKinds) {
    const model::TStructureList& list = FDataModel.GetStructureTypeList(kind.Type);
    for (int i = 0; i < list.Count(); ++i) {
      const model::TStructure& structure = *list.Items(i);
      // The slot only sets the colour: a disabled structure is still exported with its type and
      // nodes.
      const int slot = structure.Enabled() ? kind.Slot : kDisabledStructureSlot;
      structures[std::to_string(structure.GlobalID())] = {
          {"type", model::StructureTypeCaptions()[static_cast<std::size_t>(kind.Type)]},
          {"color", JsonColourText(static_cast<std::int32_t>(plot::ColorToRGB(FColours.GetColor(slot))))},
          {"nodes", NodeIDs(structure.Nodes())}};
    }
  }
  document["structures"] = std::move(structures);

  json clusters = json::object();
  const model::TClusterList& clusterList = FDataModel.Clusters();
  for (int p = 0; p < clusterList.Count(); ++p) {
    const model::TCluster& cluster = clusterList.Items(p);
    // The key is the position in the cluster list, counted from 0, whereas soil elements are keyed
    // by an index that starts at 1.
    clusters[std::to_string(p)] = {{"color", JsonColourText(cluster.SoilMatColor())},
                                   {"mat", cluster.SoilMatNo()},
                                   {"hasSoil", cluster.HasSoil()},
                                   {"nodes", ClusterOutline(cluster, nodeList, genInfo.NrSideNodes)},
                                   {"area", ClusterArea(cluster)}};
  }
  document["clusters"] = std::move(clusters);

  json areas = json::object();
  for (const model::TContourType quantity : {model::ctUtot, model::ctUx, model::ctUy})
    areas[model::ContourTypeIdentifiers()[static_cast<std::size_t>(quantity)]] = ResultAreas(quantity);
  document["resultsareas"] = std::move(areas);
  return document;
}

json TJSONExporter::ResultAreas(model::TContourType quantity) {
  // 1, 2. The display of the last image report of the quantity.
  visualization::TDisplayManagerModel display(nullptr, nullptr, FProjectData, FCatalogue);
  // The loop runs to the end, so each later match replaces the display type set by an earlier one.
  for (int r = 0; r < FCatalogue.Count(); ++r) {
    const reports::TReportInformation* report = FCatalogue.Items(r);
    if (report->GetMainContourType() == quantity && report->OutputType() == reports::otImage)
      display.SetDisplayType(report);
  }
  // Read back after the loop, so that the values and the filter follow what the display really
  // shows and not the argument.
  const model::TContourType shown = display.MainContourType();
  const results::TResultFilter filter(FDataModel);
  model::TSoilElemList& elements = FDataModel.SoilElementList();
  // Serves both the extremes and the triangles, so the bands are cut from the same values that set
  // their range. It reads the display at each call, which is why the display type must be set
  // before.
  const auto value = [&](model::TSoilElem& element, model::TNode& node) {
    return FDataModel.GetSoilNodeContourTypeData(shown, &element, &node, display.StateParameterIndex(), NAN,
                                                 display.UseSmoothing());
  };

  // 3, 4. The extremes; the first node reaching one keeps it.
  double minValue = 1e100, maxValue = -1e100;
  std::int32_t minNode = -1, maxNode = -1, minElement = 0, maxElement = 0;
  for (int i = 0; i < elements.Count(); ++i) {
    model::TSoilElem* element = elements.Items(i);
    if (element == nullptr || !element->IsActive() || filter.IsResultFiltered(shown, *element)) continue;
    for (model::TNode* node : element->Nodes()) {
      const double v = value(*element, *node);
      // An infinite value would otherwise become an extreme and stretch the legend range without
      // limit.
      if (!std::isfinite(v)) continue;
      // Two separate tests, not an else: the first finite value has to set both extremes. With the
      // values 3 and then 5, an else would never record 3 as the minimum.
      if (v > maxValue) {
        maxValue = v;
        maxNode = node->ID();
        maxElement = element->GlobalID().AsOneBasedIndex();
      }
      if (v < minValue) {
        minValue = v;
        minNode = node->ID();
        minElement = element->GlobalID().AsOneBasedIndex();
      }
    }
  }
  // Must come before the intervals are read below, since the legend forms them from this range.
  display.SetMinMaxValues(minValue, maxValue, minNode, maxNode, minElement, maxElement,
                          visualization::TMeshPointType::mptNode, visualization::TMeshPointType::mptNode);

  // 5. The contour triangles of every active element's faces.
  plot::TPlotRecContourTris record(false, true, false);
  const plot::TContourIntervalArray& intervals = display.LegendData().ContourIntervalArray();
  // Without intervals no triangles are made, and "contours" becomes an empty array.
  if (!intervals.empty()) {
    visualization::TContourTriangle triangle(display, FColours);
    triangle.DoubleSided = true;
    // The triangle object puts its output into the record, which is declared outside this block
    // because it is read after the triangle is gone.
    triangle.PlotRecTris = &record;
    for (int i = 0; i < elements.Count(); ++i) {
      model::TSoilElem* element = elements.Items(i);
      if (element == nullptr || !element->IsActive()) continue;
      const model::TShapeData& shape = element->ShapeData();
      for (int f = 0; f < shape.NrFaces(); ++f) {
        // The first three nodes of a face give one triangle. GetFaceNode returns a position in the
        // element's node list, not a node ID.
        for (int k = 0; k < 3; ++k) {
          model::TNode& node = *element->Nodes().at(static_cast<std::size_t>(shape.GetFaceNode(f, k)));
          triangle.GetDataPoint(k).SetPoint(node.Coord().X, node.Coord().Y, node.Coord().Z);
          triangle.GetDataPoint(k).Value = value(*element, node);
        }
        triangle.GenerateContourFaces(nullptr, nullptr, element->MatColor());
      }
    }
  }

  // 6. Each interval with the joined area of its colour's triangles.
  json contours = json::array();
  // Fetched once the record is complete. Each triangle takes nine floats, x, y and z of three
  // corners, so triangle 2 starts at float 18.
  const float* vertices = record.GetVectorPointer();
  for (const plot::TContourInterval& interval : intervals) {
    TPolygonJoiner joiner;
    for (int t = 0; t < record.Count(); ++t) {
      // The colour is the only link between a triangle and its interval. Both sides are compared
      // as stored, before ColorToRGB converts the colour for the output.
      if (record.GetColorAt(t) != static_cast<std::int32_t>(interval.Color)) continue;
      const float* v = vertices + 9 * t;
      // Z is set to 0 so that the joiner matches vertices by x and y alone.
      joiner.AddPolygon({{v[0], v[1], 0}, {v[3], v[4], 0}, {v[6], v[7], 0}});
    }
    joiner.FixAllStraightLines();
    contours.push_back({{"low", interval.Low},
                        {"high", interval.High},
                        {"color", JsonColourText(static_cast<std::int32_t>(plot::ColorToRGB(interval.Color)))},
                        {"Area", joiner.Encode()}});
  }
  // 7.
  return {{"minmax",
           {{"minvalue", minValue},
            {"maxvalue", maxValue},
            {"minnode", minNode},
            {"maxnode", maxNode},
            {"minelement", minElement},
            {"maxelement", maxElement}}},
          {"contours", std::move(contours)}};
}

void TJSONExporter::Export(const std::filesystem::path& fileName) {
  const std::string text = Document().dump(2, ' ', true);
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (!out) throw EExportError("Cannot create the file " + fileName.string());
  out << text << '\n';
  out.close();
  // Closing flushes the buffer, so a full disk may show only now. The stream is therefore tested a
  // second time.
  if (!out) throw EExportError("Cannot write the file " + fileName.string());
}

}  // namespace vrk::exports
