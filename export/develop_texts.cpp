/*
 * Builds the text tables of the result quantities and the structures, counts how many nodes each
 * mesh node shares elements with, and writes lines to disk. The two table functions walk the
 * quantity numbers from 0 upwards and return one string whose lines already end in CR LF.
 * StructureTexts instead returns bare lines, the form WriteTextLines takes, since that function
 * adds the line ends itself.
 */
#include "export/develop_texts.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <set>

#include "export/export_errors.h"
#include "model/definitions/contour_type.h"
#include "model/definitions/contour_type_tables.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/phases/gen_info.h"
#include "model/structures/structure.h"
#include "reports/report_information.h"
#include "runtime/format.h"

namespace vrk::exports {

namespace {

constexpr const char* kLineEnd = "\r\n";

// The quantity number selects a unit type from the table, and genInfo turns that type into text.
// The caller keeps contourType within 0..kContourTypeCount-1, as both loops below do.
std::string UnitTextOf(const model::TGenInfo& genInfo, int contourType) {
  return genInfo.UnitTypeToString(model::ContourTypeUnitTypes()[static_cast<std::size_t>(contourType)]);
}

std::string ReportLine(const reports::TReportInformation& report) {
  return "    " + std::to_string(report.ID()) + "\t" + report.DescriptionWithUnits() + "\t" +
         report.MenuTextWithUnits() + "\t" + kLineEnd;
}

}  // namespace

std::string ContourInMenuText(const reports::TReportInformationList& catalogue, const model::TGenInfo& genInfo) {
  std::string text;
  for (int i = 0; i < static_cast<int>(model::kContourTypeCount); ++i) {
    const auto index = static_cast<std::size_t>(i);
    text += std::to_string(i) + "\t" + model::ContourTypeCaptions()[index] + "\t" +
            model::ContourTypeColumnHeaders()[index] + "\t" + UnitTextOf(genInfo, i) + kLineEnd;
    for (int r = 0; r < catalogue.Count(); ++r) {
      reports::TReportInformation& report = *catalogue.Items(r);
      // A table report with contour types 3 and 7 gets a line under quantity 3 and another under
      // quantity 7; any other report can only appear under its main type.
      if (report.OutputType() == reports::otTable) {
        for (const model::TContourType type : report.GetContourTypes())
          if (static_cast<int>(type) == i) text += ReportLine(report);
      } else if (static_cast<int>(report.GetMainContourType()) == i) {
        text += ReportLine(report);
      }
    }
  }
  return text;
}

std::string ContourOptionsText(const model::TGenInfo& genInfo) {
  std::string text;
  for (int i = 0; i < static_cast<int>(model::kContourTypeCount); ++i) {
    const auto index = static_cast<std::size_t>(i);
    // Each "%%%%" in the format comes out as "%%", so a caption "X" is written as "%% X %%".
    text +=
        runtime::FormatDot(
            "| %d | %s | %%%% %s %%%% | %%%% %s %%%% | no min | no max | yes | yes |abs(max) = red | 1E-10 |",
            {i, model::ContourTypeIdentifiers()[index], model::ContourTypeCaptions()[index], UnitTextOf(genInfo, i)}) +
        kLineEnd;
  }
  return text;
}

std::vector<std::string> StructureTexts(const model::TStructureList& structures) {
  std::vector<std::string> lines;
  for (int i = 0; i < structures.Count(); ++i) lines.push_back(structures.Items(i)->ToString());
  return lines;
}

// Collects neighbours in one set per node, so a node met through several elements counts once. Two
// 2D triangles with node IDs 1,2,3 and 2,3,4 give 3, 4, 4, 3, all in Corner.
TNodeInfluences NodeInfluenceCounts(const model::TSoilElemList& elements, int lastNodeIndex, bool is3D) {
  const auto count = static_cast<std::size_t>(lastNodeIndex < 0 ? 0 : lastNodeIndex + 1);
  std::vector<std::set<int>> neighbours(count);
  std::vector<bool> corner(count, false);
  for (int e = 0; e < elements.Count(); ++e) {
    const model::TSoilElem* element = elements.Items(e);
    if (element == nullptr) continue;
    const model::TSoilElemNodes nodes = element->Nodes();
    const int nrNodes = static_cast<int>(nodes.size());
    for (int p = 0; p < nrNodes; ++p) {
      // Node IDs start at 1, the arrays at 0. A node beyond lastNodeIndex gets no count of its
      // own, yet still counts as a neighbour of the nodes within range.
      const int index = nodes[static_cast<std::size_t>(p)]->ID() - 1;
      if (index < 0 || static_cast<std::size_t>(index) >= count) continue;
      for (const model::TNode* other : nodes) neighbours[static_cast<std::size_t>(index)].insert(other->ID() - 1);
      const bool isCorner = is3D ? (nrNodes == 4 || (nrNodes == 10 && p < 4) || (nrNodes == 15 && p < 6)) : p < 3;
      if (isCorner) corner[static_cast<std::size_t>(index)] = true;
    }
  }
  TNodeInfluences result;
  // One element with the node at a corner position is enough to send its count to Corner, whatever
  // its position in the others.
  for (std::size_t i = 0; i < count; ++i)
    (corner[i] ? result.Corner : result.Mid).push_back(static_cast<double>(neighbours[i].size()));
  return result;
}

void WriteTextLines(const std::filesystem::path& fileName, const std::vector<std::string>& lines, bool byteOrderMark) {
  // Binary mode keeps the CR LF pairs as written; text mode on Windows would turn each into CR CR
  // LF.
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  if (!out) throw EExportError("Cannot create the file " + fileName.string() + ": " + std::strerror(errno));
  if (byteOrderMark) out << "\xEF\xBB\xBF";
  for (const std::string& line : lines) out << line << kLineEnd;
  // Closing flushes the buffer, so a failure that only shows then, such as a full disk, is still
  // caught by the test after it.
  out.close();
  if (!out) throw EExportError("Cannot write the file " + fileName.string());
}

}  // namespace vrk::exports
