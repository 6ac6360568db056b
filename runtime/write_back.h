#pragma once
// The files of a user's that the program reads when a project opens and
// writes back later (the working files of a project: its annotations,
// curve points, charts, chart previews and centre lines). What was read is
// remembered as the text the program would have written right after
// reading it, so that a file nothing changed in is never written (and one
// that was not there is not made); a file that was not read completely, or
// that holds what the reader does not know, is kept beside its new form as
// "<name>.unread" (".unread2", ... when that is taken) before it is
// replaced, so nothing of it is lost.

#include <functional>
#include <string>
#include <string_view>

namespace vrk::runtime {

// How a file was read: whether at all, whether cleanly (every entry it
// holds was taken), and the text the program would have written right
// after reading it.
struct TFileAsRead {
  bool Read = false;
  bool Clean = true;
  std::string Text;
};

struct TWriteBackResult {
  bool Written = false;
  // False when the file could not be written; the old file is then as it
  // was and Error says why.
  bool Ok = true;
  std::string Error;
  // The file was not read cleanly and no copy of it could be kept, so it
  // was not written.
  bool CopyFailed = false;
  // The copy of a file not read cleanly; empty when none was made.
  std::string Kept;
};

// Writes "text" to the file that "fileName" names (asked only when there
// is something to write: finding the place may make the working folder)
// unless it equals asRead.Text. A file not read cleanly is first copied to
// "<name>.unread"; when that copy cannot be made nothing is written. After
// a write asRead holds the new text and counts as clean.
TWriteBackResult WriteBackFile(const std::function<std::string()>& fileName, std::string_view text,
                               TFileAsRead& asRead);
// The same for a file whose bytes hold more than what it stores (the time
// it was written): "form" is compared with asRead.Text and kept there,
// "bytes" are written.
TWriteBackResult WriteBackFile(const std::function<std::string()>& fileName, std::string_view bytes,
                               std::string_view form, TFileAsRead& asRead);

// Copies the file "path" names to "<path>.unread" (".unread2", ... when
// that is taken) and puts the copy's name into "kept" (empty when there
// is no such file). False, with the reason in "error", when no whole copy
// could be made; nothing of it is then left.
bool KeepUnreadCopy(const std::string& path, std::string& kept, std::string& error);

// The message that tells the user where a file not read completely is kept.
std::string KeptUnreadMessage(const std::string& fileName, const std::string& kept);

}  // namespace vrk::runtime
