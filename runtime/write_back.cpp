/*
 * Writes a file back only when its remembered form has changed, first setting the old file aside
 * if it was not read cleanly. The copy must come before the replacement, which destroys the old
 * contents. asRead changes only after a successful replacement, so a failed attempt leaves the
 * difference in place and the next call tries again.
 */
#include "runtime/write_back.h"

#include <filesystem>
#include <system_error>

#include "runtime/format.h"
#include "runtime/replace_file.h"
#include "runtime/translation.h"

namespace vrk::runtime {

namespace fs = std::filesystem;

TWriteBackResult WriteBackFile(const std::function<std::string()>& fileName, std::string_view text,
                               TFileAsRead& asRead) {
  return WriteBackFile(fileName, text, text, asRead);
}

TWriteBackResult WriteBackFile(const std::function<std::string()>& fileName, std::string_view bytes,
                               std::string_view form, TFileAsRead& asRead) {
  TWriteBackResult result;
  // Equal forms end here, before fileName is called, with Ok true and Written false.
  if (form == asRead.Text) return result;
  std::string path;
  try {
    path = fileName();
  } catch (const std::exception& failure) {
    result.Ok = false;
    result.Error = failure.what();
    return result;
  }
  // When there is no old file, KeepUnreadCopy succeeds with Kept empty and the write goes on.
  if (!asRead.Clean && !KeepUnreadCopy(path, result.Kept, result.Error)) {
    result.Ok = false;
    result.CopyFailed = true;
    return result;
  }
  if (!ReplaceFileContents(path, bytes, result.Error)) {
    result.Ok = false;
    return result;
  }
  result.Written = true;
  asRead.Read = true;
  asRead.Clean = true;
  asRead.Text = std::string(form);
  return result;
}

bool KeepUnreadCopy(const std::string& path, std::string& kept, std::string& error) {
  kept.clear();
  std::error_code failure;
  if (!fs::exists(path, failure)) return true;
  std::string copy = path + ".unread";
  // With "a.txt.unread" and "a.txt.unread2" taken, n reaches 3 and the copy becomes
  // "a.txt.unread3".
  for (int n = 2; fs::exists(copy, failure); ++n) copy = path + ".unread" + std::to_string(n);
  fs::copy_file(path, copy, failure);
  if (failure) {
    // A copy cut short is no copy: the name was free before.
    std::error_code ignored;
    fs::remove(copy, ignored);
    error = "a copy of what it holds could not be kept: " + failure.message();
    return false;
  }
  kept = copy;
  return true;
}

std::string KeptUnreadMessage(const std::string& fileName, const std::string& kept) {
  return Format(TranslateUiText("%s could not be read completely when the project was opened; the file as it was is "
                                "kept as %s."),
                {fileName, kept});
}

}  // namespace vrk::runtime
