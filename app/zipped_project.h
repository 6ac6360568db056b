#pragma once
// Zipped projects: a project packed into one ".VRKZIP" file (extension
// compared in upper case) is unpacked beside the archive before it is
// opened, so that the project file then lies next to the archive under the
// same base name.
//
// Every entry name is checked before anything is written: absolute names,
// ".." parts, links, devices and other special entries are refused, and no
// write follows a link that already lies in the target folder. Sizes are
// checked while writing (an entry may not grow past its declared size nor
// the archive past a limit). A refused or damaged archive shows "Error
// unpacking: %s" and writes nothing outside the archive's folder.

#include <cstdint>
#include <string>

namespace vrk::app {

// Whether the file's extension marks a zipped project.
bool IsZippedProjectFile(const std::string& fileName);

// Unpacks the archive into its own folder. "error" receives the reason of
// a refusal; true on success.
bool DeCompress(const std::string& fileName, std::string& error);

// False without a message for a file that is no zipped project; for an
// archive that cannot be unpacked the error box and false. The name is
// not changed.
bool UnpackZippedProject(const std::string& fileName);

// The most an archive may unpack to in all.
inline constexpr std::uint64_t kMaxUnpackedProjectBytes = std::uint64_t{16} << 30;

}  // namespace vrk::app
