#pragma once
// Writes a whole file so that an interruption never leaves it half written:
// the bytes go to a temporary file beside it (same folder, so the rename
// stays on one file system), are synced, and the temporary file is renamed
// over the old one. On any failure the old file is left as it was and the
// temporary file removed. An existing file keeps its permission bits; a new
// one gets 0666 less the umask, as a plain create would.

#include <string>
#include <string_view>

namespace vrk::runtime {

// True when the file now holds "bytes"; false with the reason (the system's
// error text) in "error" otherwise.
bool ReplaceFileContents(const std::string& fileName, std::string_view bytes, std::string& error);

// The permission bits a file written in place of "fileName" gets: those of
// the file there, else 0666 less the umask. For writers that build a file
// of their own beside the target and rename it over it.
unsigned ModeForReplacing(const std::string& fileName);

}  // namespace vrk::runtime
