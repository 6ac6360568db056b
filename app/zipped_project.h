#pragma once
// Zipped projects: a project packed into one ".VRKZIP" file (extension
// compared in upper case) is unpacked beside the archive before it is
// opened, so that the project file then lies next to the archive under the
// same base name.
//
// Every entry name is checked before anything is written: absolute names,
// ".." parts, links, devices and other special entries are refused. Sizes
// are checked while writing (an entry may not grow past its declared size
// nor the archive past a limit). The whole archive is unpacked into a new
// hidden folder beside it first; only then are its top-level files and
// folders moved into place. Anything already there under the same names is
// replaced only when the user agrees (it is then moved aside and removed
// after the move); a refused or damaged archive leaves the folder as it
// was.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vrk::app {

// Whether the file's extension marks a zipped project.
bool IsZippedProjectFile(const std::string& fileName);

enum class TUnpackOutcome { Unpacked, Declined, Failed };
// Asked with the names (top-level files and folders of the archive) that
// already exist beside it: true replaces them.
using TReplaceQuestion = std::function<bool(const std::vector<std::string>& names)>;

// Unpacks the archive into its own folder. "error" receives the reason of
// a failure. Without a question (empty), names in the way are never
// replaced (Declined).
TUnpackOutcome UnpackArchive(const std::string& fileName, std::string& error, const TReplaceQuestion& replace);
// UnpackArchive without question: true when unpacked.
bool DeCompress(const std::string& fileName, std::string& error);

// False without a message for a file that is no zipped project, and when
// the user keeps what is in the way; for an archive that cannot be unpacked
// the error box "Error unpacking: %s" (the reason goes to the log) and
// false. The name is not changed.
bool UnpackZippedProject(const std::string& fileName);

// The most an archive may unpack to in all.
inline constexpr std::uint64_t kMaxUnpackedProjectBytes = std::uint64_t{16} << 30;

}  // namespace vrk::app
