/*
 * Writes curve points as XML and as tab-separated text, and reads them back from that text and
 * from the point blocks of the phase curve files. The savers build the whole text in memory, then
 * hand it to ReplaceFileContents. Both readers turn a record into a number with a description and
 * pass it to AddCurvePointByNumber, which finds the model point, enters it in the caller's list
 * and reports it through the callback. The data model must therefore hold its mesh before either
 * reader runs. A malformed text line comes back as a message; a phase file that throws is logged.
 */
#include "curves/data/curve_point_files.h"

#include <pugixml.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "curves/curves_errors.h"
#include "curves/data/curve_point_xml.h"
#include "curves/data/curve_points.h"
#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "files/project/project_dir.h"
#include "files/text_block.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "runtime/logging.h"
#include "runtime/replace_file.h"

namespace vrk::curves {

namespace {

constexpr const char* kNodesSection = "[SoilNodes]";
constexpr const char* kStressPointsSection = "[SoilStressPoints]";

// A bare file name has no parent path and counts as having a folder, since it lies in the current
// directory. With the error code overload a failing query answers false instead of throwing.
bool FolderOfFileExists(const std::string& fileName) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
  return folder.empty() || std::filesystem::is_directory(folder, error);
}

// A text on one line of its own, with no field separator in it.
std::string OneField(const std::string& text) {
  // Each separator becomes one blank, so the length stays the same and neighbouring words do not
  // run together.
  std::string result = text;
  for (char& c : result)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  return result;
}

// Control characters count as blanks, which takes off the CR that getline leaves at the end of a
// CR LF line. The casts matter where char is signed: a UTF-8 byte such as 0xC3 would be negative
// there and be cut off as a blank. TABs at either end go too, so empty outer fields are lost
// before the line is split.
std::string TrimLine(const std::string& line) {
  std::size_t first = 0, last = line.size();
  while (first < last && static_cast<unsigned char>(line[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(line[last - 1]) <= ' ') --last;
  return line.substr(first, last - first);
}

// Empty fields are kept, so positions stay fixed: 5, TAB, A, TAB, TAB, G gives four fields, the
// third empty.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string current;
  for (char c : line) {
    if (c == '\t') {
      fields.push_back(current);
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  // The last field has no TAB after it and is added here, so even an empty line yields one field.
  fields.push_back(current);
  return fields;
}

// Answers 0 for text that is not a whole 32-bit number; the reader takes 0 as no point number.
std::int32_t ParseNumberField(const std::string& text) {
  try {
    std::size_t used = 0;
    const long value = std::stol(text, &used);
    // The whole field must be used up: for "12a" stol stops after two of three characters, so the
    // answer is 0. The range test matters where long has 64 bits; what does not fit a long makes
    // stol throw and ends in the handler below.
    if (used != text.size() || value > INT32_MAX || value < INT32_MIN) return 0;
    return static_cast<std::int32_t>(value);
  } catch (const std::exception&) {
    return 0;
  }
}

void ReadCurvePointBlocks(files::TBinaryFile& file, const char* name, model::TCurvePointType type,
                          model::TNodeStressPointList& list, results::TDataModel& dataModel,
                          const TCurvePointAddedCallback& curvePointAdded) {
  auto* numbers = dynamic_cast<files::TIntegerBlock*>(file.GetByName(name, files::btInteger));
  auto* texts = dynamic_cast<files::TTextBlock*>(file.GetByName(name, files::btText));
  if (numbers == nullptr || texts == nullptr || numbers->Count() == 0) return;
  const int count = numbers->Count();
  // Texts that do not divide evenly cannot be assigned to numbers, so no point of the block is
  // taken.
  if (texts->Count() % count != 0) return;
  // Texts per number: 3 numbers with 9 texts give k = 3, and the point at i = 1 takes texts 3, 4
  // and 5. Without texts k is 0 and the points are added with an empty description.
  const int k = texts->Count() / count;
  // AddCurvePointByNumber calls this after a successful lookup, so names of numbers without a
  // model point are not reserved. The wrapper is never empty itself, so names are reserved even
  // when the caller gives no callback.
  const TCurvePointAddedCallback reserving = [&](model::TNodeStressPoint& point, model::TCurvePointCalcOrigin origin,
                                                 const model::TNodeStressPointDescription& description) {
    if (curvePointAdded) curvePointAdded(point, origin, description);
    if (!description.Name.empty()) dataModel.ReservedObjectNames().insert(description.Name);
  };
  for (int i = 0; i < count; ++i) {
    model::TNodeStressPointDescription description;
    if (k > 0) description.Identification = texts->GetStringValue(i * k);
    if (k > 1) description.Name = texts->GetStringValue(i * k + 1);
    if (k > 2) description.GUID = texts->GetStringValue(i * k + 2);
    AddCurvePointByNumber(list, type, dataModel, numbers->GetValue(i), description, reserving);
  }
}

}  // namespace

// The GUID is written as it is, unlike the two texts before it, so it must hold no separators. An
// empty name still gets its TAB, which keeps the GUID in fourth place.
std::string PreCalcPointLine(std::int32_t number, const std::string& identification, const std::string& name,
                             const std::string& guid) {
  return std::to_string(number) + "\t" + OneField(identification) + "\t" + OneField(name) + "\t" + guid;
}

bool SavePostCalcPointsToXML(const TCurvePoints& curvePoints, const std::string& fileName, std::string& error) {
  if (!FolderOfFileExists(fileName)) return true;
  return runtime::ReplaceFileContents(fileName, PostCalcPointsXML(curvePoints), error);
}

std::string PostCalcPointsXML(const TCurvePoints& curvePoints) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = document.append_child("NodeStressPointList");
  for (model::TCurvePointType type : {model::cptNode, model::cptStressPoint, model::cptMaterialPoint})
    for (const TCurvePoint* point : curvePoints.Points(type, model::cpcoPostCalc)) {
      // The identifying elements come from the model point; a curve point without one has nothing
      // to write and is left out.
      if (point->NodeStressPoint() == nullptr) continue;
      pugi::xml_node node = root.append_child("NodeStressPointNode");
      WriteNodeStressPointXML(*point->NodeStressPoint(), node);
      node.append_child("Identification").text().set(point->GetIdentification().c_str());
      node.append_child("Name").text().set(point->StoredName().c_str());
      node.append_child("GUID").text().set(point->UniqueID().AsText().c_str());
    }
  std::ostringstream text;
  document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  return text.str();
}

bool SavePreCalcPointsToFile(const TCurvePoints& curvePoints, const std::string& fileName, std::string& error) {
  if (!FolderOfFileExists(fileName)) return true;
  return runtime::ReplaceFileContents(fileName, PreCalcPointsText(curvePoints), error);
}

std::string PreCalcPointsText(const TCurvePoints& curvePoints) {
  // The UTF-8 byte-order mark, which ReadPreCalcPointsFile removes from its first line.
  std::string text = "\xEF\xBB\xBF";
  const auto lines = [&](model::TCurvePointType type) {
    for (const TCurvePoint* point : curvePoints.Points(type, model::cpcoPreCalc))
      text += PreCalcPointLine(point->Number(), point->GetIdentification(), point->StoredName(),
                               point->UniqueID().AsText()) +
              "\r\n";
  };
  // The header must precede its lines, because the reader assigns a line to the last header it
  // met.
  text += std::string(kNodesSection) + "\r\n";
  lines(model::cptNode);
  text += std::string(kStressPointsSection) + "\r\n";
  lines(model::cptStressPoint);
  return text;
}

// The type is checked before the number, so a material point throws even with number 0. A point
// already in the list is reported again and answers true: a node named in the files of two phases
// reaches the callback twice, which must cope with that.
bool AddCurvePointByNumber(model::TNodeStressPointList& list, model::TCurvePointType type,
                           results::TDataModel& dataModel, std::int32_t number,
                           const model::TNodeStressPointDescription& description,
                           const TCurvePointAddedCallback& curvePointAdded) {
  if (type == model::cptMaterialPoint) throw ECurvesError("Reading of material points is not yet implemented (CPS)");
  if (type != model::cptNode && type != model::cptStressPoint)
    throw ECurvesError(runtime::FormatDot("Invalid curve point type: %d", {static_cast<int>(type)}));
  if (number <= 0) return false;
  model::TPointVariant variant;
  if (type == model::cptNode) {
    model::TNode* node = dataModel.Nodes().Get(number);
    // The search by ID is a fallback for nodes that Get does not deliver; stress points have none.
    if (node == nullptr) node = dataModel.Nodes().GetNodeByID(number);
    if (node == nullptr) return false;
    variant = model::TPointVariant(node);
  } else {
    model::TStressPoint* stressPoint = dataModel.StressPoints().Get(number);
    if (stressPoint == nullptr) return false;
    variant = model::TPointVariant(stressPoint);
  }
  model::TNodeStressPoint* point = nullptr;
  // Serves as the search key only. The callback gets the entry of the list, not this local object.
  const model::TNodeStressPoint candidate{variant};
  const int found = list.Find(&candidate);
  if (found >= 0)
    point = &list.GetNodeStresspoint(found);
  else
    point = list.AddIfNotExists(variant);
  if (point != nullptr && curvePointAdded) curvePointAdded(*point, model::cpcoPreCalc, description);
  return point != nullptr;
}

std::vector<std::string> ReadPreCalcPointsFile(model::TNodeStressPointList& list, const std::string& fileName,
                                               results::TDataModel& dataModel,
                                               const TCurvePointAddedCallback& curvePointAdded,
                                               std::uintmax_t maxBytes) {
  std::vector<std::string> skipped;
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) return skipped;
  // Binary mode leaves the bytes as they stand, so the size measured below is that of the raw
  // file.
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    skipped.push_back("the file cannot be read");
    return skipped;
  }
  // The size of the file opened: a larger one is not read at all.
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  // tellg answers -1 on failure. This must be caught before the cast below, which would turn it
  // into a huge unsigned size.
  if (size < 0 || !in) {
    skipped.push_back("the file cannot be read");
    return skipped;
  }
  if (static_cast<std::uintmax_t>(size) > maxBytes) {
    skipped.push_back("the file holds " + std::to_string(size) + " bytes; at most " + std::to_string(maxBytes) +
                      " are read");
    return skipped;
  }
  std::string line;
  bool first = true;
  int lineNumber = 0;
  // Lines ahead of the first header are taken as nodes.
  model::TCurvePointType section = model::cptNode;
  // The skipped line as it stands, cut where it is long.
  const auto skip = [&skipped, &lineNumber](const std::string& text, const std::string& why) {
    constexpr std::size_t kQuoted = 80;
    const std::string quoted = text.size() > kQuoted ? text.substr(0, kQuoted) + "..." : text;
    skipped.push_back("line " + std::to_string(lineNumber) + ": \"" + quoted + "\" " + why);
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    // Left in place, the mark would keep the first line from matching its section header.
    if (first && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
    first = false;
    const std::string trimmed = TrimLine(line);
    if (trimmed.empty()) continue;
    if (trimmed == kNodesSection) {
      section = model::cptNode;
      continue;
    }
    if (trimmed == kStressPointsSection) {
      section = model::cptStressPoint;
      continue;
    }
    const std::vector<std::string> fields = SplitTabs(trimmed);
    if (fields.size() < 2) {
      skip(trimmed, "is no curve point: a number and a text joined by TAB are expected");
      continue;
    }
    model::TNodeStressPointDescription description;
    description.Identification = fields[1];
    // A line without its GUID keeps its name (trimming takes the empty
    // field after the name away).
    if (fields.size() >= 3) description.Name = fields[2];
    if (fields.size() >= 4) description.GUID = fields[3];
    const std::int32_t number = ParseNumberField(fields[0]);
    if (number <= 0) {
      skip(trimmed, "names no point number");
      continue;
    }
    // The condition itself adds the point, so the branch on surplus fields reports a line whose
    // point is already taken.
    if (!AddCurvePointByNumber(list, section, dataModel, number, description, curvePointAdded))
      skip(trimmed, std::string("names no ") + (section == model::cptNode ? "node" : "stress point") + " of the mesh");
    else if (fields.size() > 4)
      skip(trimmed, "holds more than four fields: the point is read without the rest");
  }
  // A normal end of file also stops the loop but does not set badbit. After a real read error the
  // points read so far stay in the list.
  if (in.bad()) skipped.push_back("the file could not be read to its end");
  return skipped;
}

void ReadCurvePointsFromCXX(const model::TPhaseDataList& phases, files::TProjectDir& projectDir,
                            results::TDataModel& dataModel, model::TNodeStressPointList& list,
                            const TCurvePointAddedCallback& curvePointAdded) {
  for (int i = 0; i < phases.Count(); ++i) {
    const std::string fileName = projectDir.GetCNN(phases[i].ID());
    std::error_code error;
    if (fileName.empty() || !std::filesystem::is_regular_file(fileName, error)) continue;
    // The try stands inside the loop, so a file that throws loses just its remaining points: those
    // already added stay and the later phases are still read. Exceptions derived from
    // std::exception that the callback throws end here too.
    try {
      files::TBinaryFile file(fileName, true);
      ReadCurvePointBlocks(file, "SOILNOD", model::cptNode, list, dataModel, curvePointAdded);
      ReadCurvePointBlocks(file, "SOILSTP", model::cptStressPoint, list, dataModel, curvePointAdded);
    } catch (const std::exception& failure) {
      runtime::LogInfo("Curves: the points of " + fileName + " were not read: " + failure.what());
    }
  }
}

}  // namespace vrk::curves
