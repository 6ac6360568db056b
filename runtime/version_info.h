#pragma once
// The four-part version of a program file (major, minor, update pack,
// build). The log header shows it; block files and the binary storage stamp
// it.
//
// Linux executables carry no version resource. Instead every program built
// from this project embeds a version stamp (taken from the build's project
// version) that GetFileVersion finds in the file; any other file has none
// and gives 0.0.0.0.

#include <string>
#include <string_view>

namespace vrk::runtime {

struct TVersionInfo {
  int Major = 0;
  int Minor = 0;
  int UpdatePack = 0;
  int Build = 0;

  // "Major.Minor.UpdatePack.Build".
  std::string AsText() const;
  // "<base caption> (<AsText>)".
  std::string AsFormCaptionText(std::string_view base_caption) const;
  void Reset() { *this = TVersionInfo{}; }

  friend bool operator==(const TVersionInfo&, const TVersionInfo&) = default;
};

// The version stamped into "file_name"; 0.0.0.0 when the file has no stamp
// or cannot be read. Never raises.
TVersionInfo GetFileVersion(const std::string& file_name);

// The version of this build (what GetFileVersion reads from its programs).
TVersionInfo ProgramVersion();

// The full name of the running executable.
std::string ExecutableFileName();

// Who writes a file: the running executable's file name (without folder),
// its folder (ending with "/"; just "/" when the executable is unknown) and
// its four-part version as GetFileVersion reads it from the executable.
// Block files and the binary storage record these as their "written by"
// stamp. Measured on first use (the executable does not change while it
// runs); never raises.
struct TWriterStamp {
  std::string ExecutableName;
  std::string ExecutableFolder;
  TVersionInfo Version;
};
const TWriterStamp& WriterStamp();

}  // namespace vrk::runtime
