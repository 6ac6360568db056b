#pragma once
// The texts and figures behind the developer menu of the plot views that
// need no window: the tables of every result quantity ("Contour in Menu",
// "Contour options"), the text form of the structures ("Structure to
// text") and the neighbour counts of the node influence histograms.
//
// Texts are lines ended by carriage return and line feed.

#include <filesystem>
#include <string>
#include <vector>

namespace vrk::model {
class TGenInfo;
class TSoilElemList;
class TStructureList;
}  // namespace vrk::model
namespace vrk::reports {
class TReportInformationList;
}

namespace vrk::exports {

// For every quantity i (0..653): "i<TAB>caption<TAB>column caption<TAB>unit
// text" (the unit text of "genInfo" for the quantity's unit type); then,
// for every report of the catalogue in order, "    <ID><TAB><description
// with units><TAB><menu text with units><TAB>": a table report once for
// each of its contour types equal to i, any other report once when its
// main contour type is i.
std::string ContourInMenuText(const reports::TReportInformationList& catalogue, const model::TGenInfo& genInfo);

// For every quantity i one row "| i | identifier | %% caption %% | %% unit
// %% | no min | no max | yes | yes |abs(max) = red | 1E-10 |".
std::string ContourOptionsText(const model::TGenInfo& genInfo);

// The text form (ToString) of every structure, in list order, one entry a
// line.
std::vector<std::string> StructureTexts(const model::TStructureList& structures);

// The node influence counts: for every node index 0..lastNodeIndex, the
// number of distinct nodes (itself included) that share a soil element
// with it. A node is a corner node when it stands at a corner position of
// some element: in 3D the four nodes of a 4-node element, the first 4 of a
// 10-node and the first 6 of a 15-node element; in 2D the first 3. The
// corner counts are those of the corner nodes, the mid counts those of all
// others (nodes of no element among them, with 0), in node index order.
struct TNodeInfluences {
  std::vector<double> Corner;
  std::vector<double> Mid;
};
TNodeInfluences NodeInfluenceCounts(const model::TSoilElemList& elements, int lastNodeIndex, bool is3D);

// Writes the lines, each ended by CR LF, over any file of that name; UTF-8
// with a byte-order mark when "byteOrderMark". Raises EExportError naming
// the file when it cannot be written (what was written stays).
void WriteTextLines(const std::filesystem::path& fileName, const std::vector<std::string>& lines, bool byteOrderMark);

}  // namespace vrk::exports
