/*
 * Loads the user's formula list from an XML file and writes it back, with each result turning
 * itself into and out of its own XML element. Loading empties the list first, reads the whole file
 * into memory under a size limit, parses it there and appends one result per child element of the
 * document's root. A refusal goes to the log and back to the caller as text, while a failed save
 * throws. Both directions ask the hidden toggle first and do nothing to the disk while it is off.
 */
#include "files/calculated_results.h"

#include "runtime/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>

#include "files/files_errors.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/logging.h"
#include "runtime/system_services.h"
#include "runtime/version_info.h"

namespace vrk::files {

namespace fs = std::filesystem;

namespace {

bool FormulaEditorOn() { return runtime::IsHiddenToggleOn("FORMULA_EDITOR"); }

// The first element of that name below "root", searching depth first.
pugi::xml_node FindBelow(const pugi::xml_node& root, const char* name) {
  // The search covers the descendants of "root", not "root" itself, and gives a null node, which
  // tests false, when nothing matches. The type check is needed because other node kinds, such as
  // processing instructions, carry names too.
  return root.find_node([name](const pugi::xml_node& node) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
  });
}

void LogProblem(const std::string& text) {
  if (runtime::TLogger* logger = runtime::GlobalLogger()) logger->Log(runtime::llWarning, text);
}

}  // namespace

// An element that is absent leaves its member as it was, and variables are appended to those
// already held, so this expects a freshly made result.
void TCalculatedResult::LoadFromXML(const pugi::xml_node& root) {
  if (const pugi::xml_node node = FindBelow(root, "Description")) Description = node.text().get();
  if (const pugi::xml_node node = FindBelow(root, "Units")) Units = node.text().get();
  if (const pugi::xml_node node = FindBelow(root, "Formula")) Formula = node.text().get();
  const pugi::xml_node variables = FindBelow(root, "Variables");
  if (!variables) return;
  for (const pugi::xml_node& child : variables.children()) {
    if (child.type() != pugi::node_element) continue;
    auto variable = std::make_unique<TExtendedContourType>(model::ctNone, 0);
    if (const pugi::xml_node type = child.child("ContourType")) {
      // Stored as a plain number, so -1, or a number equal to kContourTypeCount, becomes ctNone
      // instead of an invalid enumeration value.
      const int ordinal = type.text().as_int(model::ctNone);
      // An ordinal that names no quantity reads as no quantity.
      variable->ContourType = ordinal >= 0 && static_cast<std::size_t>(ordinal) < model::kContourTypeCount
                                  ? static_cast<TContourType>(ordinal)
                                  : model::ctNone;
    }
    if (const pugi::xml_node index = child.child("Index")) variable->ParamIndex = index.text().as_int(0);
    Variables.Add(std::move(variable));
  }
}

void TCalculatedResult::SaveToXML(pugi::xml_node& root) const {
  pugi::xml_node result = root.append_child("CalculatedResult");
  result.append_child("Description").text().set(Description.c_str());
  result.append_child("Units").text().set(Units.c_str());
  result.append_child("Formula").text().set(Formula.c_str());
  pugi::xml_node variables = result.append_child("Variables");
  // The quantity is written as its ordinal, so renumbering the enumeration would change what files
  // already saved mean.
  for (int i = 0; i < Variables.Count(); ++i) {
    pugi::xml_node variable = variables.append_child("Variable");
    variable.append_child("ContourType").text().set(static_cast<int>(Variables[i].ContourType));
    variable.append_child("Index").text().set(Variables[i].ParamIndex);
  }
}

std::string TCalculatedResults::GetGlobalFilename() {
  std::string folder = runtime::GetUserAppDataFolder();
  std::error_code error;
  if (!folder.empty()) {
    // Appended without a separator, so the settings folder has to end in one.
    folder += "Gorvan/Output/";
    fs::create_directories(folder, error);
  }
  // "error" is also set when the folders could not be made; the path then falls back to the
  // executable's folder.
  if (folder.empty() || error) folder = fs::path(runtime::ExecutableFileName()).parent_path().string() + "/";
  return folder + "GlobalCalcDB.XML";
}

std::string TCalculatedResults::LoadFromFile(const std::string& fileName, std::uintmax_t maxBytes) {
  // Cleared before any check, so every early return below leaves an empty list.
  Clear();
  std::error_code error;
  if (!FormulaEditorOn() || !fs::exists(fileName, error)) return {};
  // Logs the reason with the file name and hands the bare reason back, so one return statement
  // serves both.
  const auto refused = [&fileName](const std::string& why) {
    LogProblem("User formulas not read from \"" + fileName + "\": " + why);
    return why;
  };
  // Only a plain file is opened: opening a pipe of that name would wait
  // for a writer for ever.
  if (!fs::is_regular_file(fileName, error)) return refused("it is not a plain file");
  // The size is that of the file opened, and no more than it is read
  // (should it grow meanwhile).
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return refused(std::string("it cannot be opened: ") + std::strerror(errno));
  struct stat info {};
  std::string bytes;
  std::string problem;
  // Checked again on the open descriptor, because the path may have come to name something else
  // since the check above.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "it is not a plain file";
  } else if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    problem = "it holds " + std::to_string(info.st_size) + " bytes; at most " + std::to_string(maxBytes) + " are read";
  } else {
    // Running out of memory is caught here so that control still reaches the close below.
    try {
      bytes.resize(static_cast<std::size_t>(info.st_size));
      std::size_t done = 0;
      while (done < bytes.size()) {
        // A read may deliver fewer bytes than asked for, so each one continues at "done": after
        // 4096 of 10000 bytes the next asks for 5904.
        const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
        // A read interrupted by a signal has delivered nothing and is simply repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
          problem = std::string("it cannot be read: ") + std::strerror(errno);
          break;
        }
        // The file ended before the size found earlier, so it has shrunk meanwhile; what was read
        // is kept.
        if (got == 0) break;
        done += static_cast<std::size_t>(got);
      }
      // Cuts off the unread tail, whose zero bytes would otherwise reach the parser.
      bytes.resize(done);
    } catch (const std::bad_alloc&) {
      problem = "there is not enough memory to read it";
    }
  }
  ::close(fd);
  if (!problem.empty()) return refused(problem);
  try {
    // The parsed tree points into "bytes", which is declared outside this block and so outlives
    // the document.
    pugi::xml_document document;
    // Parsed where it was read: the file's bytes are held once.
    const pugi::xml_parse_result parsed = document.load_buffer_inplace(bytes.data(), bytes.size());
    // An empty file ends here too, as it has no document element.
    if (!parsed) return refused(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));
    // Neither the root's name nor the children's names are checked: each child element becomes one
    // result, in file order.
    for (const pugi::xml_node& child : document.document_element().children()) {
      if (child.type() != pugi::node_element) continue;
      auto result = std::make_unique<TCalculatedResult>();
      result->LoadFromXML(child);
      Add(std::move(result));
    }
  } catch (const std::exception& failure) {
    // Not even a part of the file is kept (say, when memory ran out).
    Clear();
    return refused(failure.what());
  }
  return {};
}

void TCalculatedResults::SaveToFile(const std::string& fileName) const {
  if (!FormulaEditorOn()) return;
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = document.append_child("CalculatedResults");
  for (const auto& item : FItems) item->SaveToXML(root);
  // The whole text is built in memory before the file is touched, so a failure up to here leaves
  // the old file as it was.
  std::ostringstream text;
  document.save(text, "  ", pugi::format_indent, pugi::encoding_utf8);
  const std::string bytes = text.str();

  std::string error;
  if (!runtime::ReplaceFileContents(fileName, bytes, error))
    throw EFCreateError("Cannot write the user formulas to \"" + fileName + "\": " + error);
}

TCalculatedResults& GlobalCalculatedResults() {
  // Constructed on the first call, which the language makes safe between threads; later use of the
  // list takes no lock.
  static TCalculatedResults results;
  return results;
}

}  // namespace vrk::files
