#pragma once
// Writes a whole file so that an interruption never leaves it half written:
// the bytes go to a temporary file beside it (same folder, so the rename
// stays on one file system), made anew (O_EXCL) under a random name no one
// can guess or prepare, are synced, and the temporary file is renamed over
// the old one. On any failure the old file is left as it was and the temporary
// file removed. The rename replaces the name itself: a symbolic link at the
// name is replaced, never followed, so the file it points to stays as it
// was.

#include <string>
#include <string_view>

namespace vrk::runtime {

class TOpenFolder;

// The permission bits of the file written.
enum class TWrittenFileMode {
  // An existing file keeps its own; a new one gets 0666 less the umask, as
  // a plain create would.
  KeepExisting,
  // 0666 less the umask, whatever was there before.
  Default,
  // 0600: readable and writable by its user only, also while it is written.
  Private,
};

struct TFileWriteOptions {
  TWrittenFileMode Mode = TWrittenFileMode::KeepExisting;
  // False: when anything has the name already (a file, a folder, a link,
  // also a dangling one) the write fails with the system's "File exists"
  // and nothing there changes; the check and the rename are one step, so a
  // file that appears meanwhile is not replaced either.
  bool MayReplace = true;
};

// True when the file now holds "bytes"; false with the reason (the system's
// error text) in "error" otherwise.
bool WriteFileContents(const std::string& fileName, std::string_view bytes, const TFileWriteOptions& options,
                       std::string& error);
// The same in a folder held open (runtime/open_folder.h): the temporary
// file is made, written and renamed to "name" through the folder's
// descriptor, so the file lands in that folder whatever happens to the
// names on its way meanwhile. "name" is a plain name, no path.
bool WriteFileContentsAt(const TOpenFolder& folder, const std::string& name, std::string_view bytes,
                         const TFileWriteOptions& options, std::string& error);
// Writes "bytes" as the new file "name" (mode 0600) in a folder made for it
// in "parent": "<prefix>-XXXXXX" (six random characters, mode 0700), so
// that nothing can lie in wait at the name, neither a file nor a link.
// Returns the file's path; "" with the reason in "error" when it fails.
std::string WriteFileInNewPrivateFolder(const std::string& parent, const std::string& prefix, const std::string& name,
                                        std::string_view bytes, std::string& error);
// WriteFileContents with the default options.
bool ReplaceFileContents(const std::string& fileName, std::string_view bytes, std::string& error);

// The permission bits a file written in place of "fileName" gets: those of
// the file there, else 0666 less the umask. For writers that build a file
// of their own beside the target and rename it over it.
unsigned ModeForReplacing(const std::string& fileName);

// The process's umask, read without changing it (a change, even for a
// moment, would give files other threads create meanwhile the wrong mode).
unsigned CurrentUmask();

}  // namespace vrk::runtime
