#pragma once
// The files of a project's curve points:
//
// - the post-calculation points: XML (".nsl"), root "NodeStressPointList",
//   one "NodeStressPointNode" per point (nodes, then stress points, then
//   material points) with the identifying elements (curve_point_xml.h) and
//   "Identification", "Name" and "GUID"; read by TNodeStressPointList::Load;
// - the pre-calculation points: UTF-8 text with a byte-order mark and CR LF
//   (".cps"): "[SoilNodes]", one line per node, "[SoilStressPoints]", one
//   line per stress point; a line is number, identification, name and GUID
//   joined by TAB. A TAB, CR or LF inside a text is written as a blank, so
//   the fields of a line stay four;
// - the point blocks "SOILNOD" and "SOILSTP" of the kernel's phase curve
//   files: an integer block of point numbers and a text block of k texts a
//   number (identification, then name, then GUID).
//
// The readers report every point to a callback with its origin and texts
// (the project adds a TCurvePoint for each); numbers without a model point
// and malformed lines are skipped. Names read from the phase curve files
// become reserved object names, so generated names never take them.

#include <cstdint>
#include <string>
#include <vector>

#include "curves/data/data_for_curves.h"

namespace vrk::files {
class TProjectDir;
}
namespace vrk::results {
class TDataModel;
}

namespace vrk::curves {

class TCurvePoints;

// Writes through a temporary file (the old file stays on a failure); false
// with the reason in "error". Nothing is written, and true answered, when
// the folder of the file does not exist.
bool SavePostCalcPointsToXML(const TCurvePoints& curvePoints, const std::string& fileName, std::string& error);
// The text that SavePostCalcPointsToXML writes.
std::string PostCalcPointsXML(const TCurvePoints& curvePoints);
// Likewise for the pre-calculation nodes and stress points.
bool SavePreCalcPointsToFile(const TCurvePoints& curvePoints, const std::string& fileName, std::string& error);
// The text that SavePreCalcPointsToFile writes (both sections, also when
// they are empty).
std::string PreCalcPointsText(const TCurvePoints& curvePoints);
// The line of a pre-calculation point (without the line end).
std::string PreCalcPointLine(std::int32_t number, const std::string& identification, const std::string& name,
                             const std::string& guid);

// Far more than any project chooses.
constexpr std::uintmax_t kMaxPreCalcPointsFileBytes = std::uintmax_t{32} << 20;
// Reads the pre-calculation points of "fileName" (a missing file reads
// nothing) and answers what it did not read, one text a line naming the
// line of the file and why ("line 4: \"x\tword\" names no point number",
// also a line whose point is taken without the fields after its fourth);
// blank lines are not counted. The answer is empty only when the file was
// read whole. A file over "maxBytes" is not read at all (one text names its
// size).
std::vector<std::string> ReadPreCalcPointsFile(model::TNodeStressPointList& list, const std::string& fileName,
                                               results::TDataModel& dataModel,
                                               const TCurvePointAddedCallback& curvePointAdded,
                                               std::uintmax_t maxBytes = kMaxPreCalcPointsFileBytes);
void ReadCurvePointsFromCXX(const model::TPhaseDataList& phases, files::TProjectDir& projectDir,
                            results::TDataModel& dataModel, model::TNodeStressPointList& list,
                            const TCurvePointAddedCallback& curvePointAdded);
// Adds (or finds) the node or stress point of that number and reports it;
// 0 or less, or a number without a model point, is ignored (false). A material
// point raises ECurvesError "Reading of material points is not yet
// implemented (CPS)".
bool AddCurvePointByNumber(model::TNodeStressPointList& list, model::TCurvePointType type,
                           results::TDataModel& dataModel, std::int32_t number,
                           const model::TNodeStressPointDescription& description,
                           const TCurvePointAddedCallback& curvePointAdded);

}  // namespace vrk::curves
