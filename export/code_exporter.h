#pragma once
// The code exporter (TCodeExporter): the loaded model as the source text of
// a unit that rebuilds it node by node, element by element and stress point
// by stress point (a class TCodeProject whose CreateProject fills a new
// project's data model with the same values and runs the data model's
// usual preparation steps, registered in a list of code projects when the
// unit initialises), for a development build that turns a loaded model into
// a fixture without project files. The classes and units the text names
// belong to that build; this unit only writes text.
//
// Texts go into the quoted strings of the language with every apostrophe
// doubled and control characters dropped, so that a title, user name or
// unit text reads back as it was; the unit's name is the file's name made
// an identifier (letters, digits, underscores; a leading digit gets an
// underscore before it). Numbers: "%.15g" with a decimal point whatever the
// user's locale. Elements, stress points and node results stop before the
// first filtered soil element of the list.
//
// The file is UTF-8 with a byte-order mark, lines ended by CR LF, replacing
// any file of that name; a file that cannot be written raises EExportError.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace vrk::results {
class TDataModel;
}

namespace vrk::exports {

// What the text takes of the project besides its data model.
struct TCodeExportProject {
  std::string SavedByUserName;
  std::int32_t Step = 0;
  // The ordinal of the project's type.
  int ProjectType = 0;
  std::string Title;
};

// The extension of the written source ("Code export" names the file
// "<project><extension>").
inline constexpr const char* kCodeExportExtension = ".pas";

// A quoted string's contents: apostrophes doubled, control characters
// (codes below 32 and 127) dropped.
std::string QuotedCodeText(const std::string& text);
// The file's name without folder and extension as an identifier.
std::string CodeUnitName(const std::filesystem::path& fileName);

class TCodeExporter {
 public:
  // The lines of the text for the file "fileName" (its name names the
  // unit), without line ends.
  std::vector<std::string> Lines(const std::filesystem::path& fileName, const TCodeExportProject& project,
                                 results::TDataModel& dataModel) const;
  void Export(const std::filesystem::path& fileName, const TCodeExportProject& project,
              results::TDataModel& dataModel) const;
};

}  // namespace vrk::exports
