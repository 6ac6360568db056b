/*
 * Decides whether a scripted picture may go where it is aimed, then has it drawn and written. The
 * size and file name are tested first, then the folder is opened, and that one open folder serves
 * both the refusal checks and the final write. Existing protected places are compared by file
 * identity, so different spellings of a path count as the same place; folders that do not exist
 * yet are compared by name below their nearest existing ancestor. A refusal is a non-empty text,
 * which ExportImageFile hands on in its error argument.
 */
#include "views/plot_image_export.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include "runtime/open_folder.h"
#include "runtime/replace_file.h"

namespace vrk::views {

visualization::TPrintRecord ExportPrintRecord(const TImageExportSwitches& switches, int height) {
  visualization::TPrintRecord record;
  record.PrintFrame = switches.DrawFrame;
  record.PrintProjectDirectory = switches.DrawProjectDirectory;
  record.PrintTitle = switches.DrawTitle;
  record.PrintLegend = switches.DrawLegend;
  record.PrintRulers = switches.DrawRulers;
  record.PrintCompanyLogo = switches.DrawLogo;
  // Adding 7 makes the integer division round up: a height of 1 gives 8 / 8 = 1, so a small
  // positive height does not end at 0, which is kept for heights of zero or below.
  record.FontScaling = height <= 0 ? 0 : (height + 7) / 8;
  record.ProjectDescription = switches.ProjectDescription;
  return record;
}

namespace {

namespace fs = std::filesystem;

std::string QuotedExportPath(const fs::path& path) { return "\"" + path.string() + "\""; }

// The folders that exist among "folders", by identity, with their names.
struct TKnownFolders {
  // The three vectors run in parallel: one index means the same folder in each, so they must grow
  // together. FindEnclosing returns an index into Identities that InsideRefusal uses on the other
  // two.
  std::vector<runtime::TFileIdentity> Identities;
  std::vector<fs::path> Names;
  std::vector<bool> OfTheProject;
};

void AddFolders(TKnownFolders& known, const std::vector<fs::path>& folders, bool ofTheProject) {
  for (const fs::path& folder : folders) {
    const std::optional<runtime::TFileIdentity> identity = runtime::FileIdentity(folder);
    // A folder without an identity is left out, so an index here need not match its place in the
    // input list. TakesTheNameOfAFolder covers such folders.
    if (!identity) continue;
    known.Identities.push_back(*identity);
    known.Names.push_back(folder);
    known.OfTheProject.push_back(ofTheProject);
  }
}

// The folder is told by its name with the links resolved.
std::string InsideRefusal(const TKnownFolders& known, int index) {
  const fs::path& folder = known.Names[static_cast<std::size_t>(index)];
  std::error_code error;
  // The error-code overload does not throw for a file system failure; the folder is then named as
  // it was given.
  const fs::path canonical = fs::weakly_canonical(folder, error);
  const std::string name = QuotedExportPath(error ? folder : canonical);
  return known.OfTheProject[static_cast<std::size_t>(index)] ? "it lies in the opened project's data folder " + name
                                                             : "it lies in the program's own folder " + name;
}

// Whether "name" in the open folder is where one of "folders" that does not
// exist yet (or a folder on its way) would be made: a picture there would
// take the program's or the project's place.
bool TakesTheNameOfAFolder(const std::vector<fs::path>& folders, const runtime::TOpenFolder& folder,
                           const std::string& name) {
  for (const fs::path& protectedFolder : folders) {
    fs::path missing = protectedFolder.lexically_normal();
    // A path with a trailing slash, such as "a/b/", has an empty filename; its parent "a/b" is the
    // folder meant, and without this step the name comparison below would see "".
    if (!missing.has_filename()) missing = missing.parent_path();
    if (missing.empty() || runtime::FileIdentity(missing)) continue;
    // Up to the first folder on its way that exists.
    for (;;) {
      // With /data existing but /data/p and /data/p/out missing, the climb goes from out to p,
      // finds /data, and refuses just the name "p" in /data. The root is its own parent, which
      // ends the loop.
      const fs::path above = missing.parent_path();
      if (above == missing) break;
      const std::optional<runtime::TFileIdentity> aboveIdentity =
          runtime::FileIdentity(above.empty() ? fs::path(".") : above);
      if (aboveIdentity) {
        if (*aboveIdentity == folder.Identity() && missing.filename() == name) return true;
        break;
      }
      // An empty parent was looked up as the current folder, so there is nothing further to climb
      // to.
      if (above.empty()) break;
      missing = above;
    }
  }
  return false;
}

// The reason the picture may not go to "name" in the open folder, or "".
std::string ExportTargetRefusal(const TImageExportTarget& target, const runtime::TOpenFolder& folder,
                                const std::string& name) {
  // Two views of the entry are needed: the first describes the name itself, even if it is a link,
  // the second what the link leads to.
  const std::optional<struct stat> there = folder.EntryStatus(name, false);
  const std::optional<struct stat> through = there ? folder.EntryStatus(name, true) : std::nullopt;
  for (const fs::path& protectedFile : target.Protected.Files) {
    // The name itself (also when the file is gone), or another name of the
    // file: a hard link, a link to it.
    const std::optional<runtime::TFileIdentity> fileFolder =
        runtime::FileIdentity(protectedFile.parent_path().empty() ? fs::path(".") : protectedFile.parent_path());
    // Comparing folder and name separately also catches a protected file that is missing and so
    // has no identity of its own.
    if (fileFolder && *fileFolder == folder.Identity() && protectedFile.filename() == name)
      return "it is the opened project's file";
    const std::optional<runtime::TFileIdentity> file = runtime::FileIdentity(protectedFile);
    if (file &&
        ((there && runtime::IdentityOf(*there) == *file) || (through && runtime::IdentityOf(*through) == *file)))
      return "it is the opened project's file";
  }
  if (TakesTheNameOfAFolder(target.Protected.Folders, folder, name))
    return "it is the name of the opened project's data folder";
  if (TakesTheNameOfAFolder(target.Protected.ProgramFolders, folder, name))
    return "it is the name of one of the program's own folders";
  for (const TProtectedNames& names : target.Protected.ProgramNames) {
    const std::optional<runtime::TFileIdentity> namesFolder = runtime::FileIdentity(names.Folder);
    // Searching backwards from position 0 can match at the start only, so this is a prefix test:
    // "ab" matches "abc" but not "cab". An empty prefix matches every name.
    if (namesFolder && *namesFolder == folder.Identity() && name.rfind(names.Prefix, 0) == 0)
      return "it is the name of one of the program's sockets";
  }
  TKnownFolders known;
  AddFolders(known, target.Protected.Folders, true);
  AddFolders(known, target.Protected.ProgramFolders, false);
  int inside = -1;
  // A walk that fails is a refusal, not a pass; otherwise a protected folder above could go
  // unnoticed. When it succeeds, inside stays negative if no known folder encloses the target.
  if (!folder.FindEnclosing(known.Identities, inside))
    return "the folders above " + QuotedExportPath(target.File.parent_path()) + " cannot be checked";
  if (inside >= 0) return InsideRefusal(known, inside);
  // The walk upwards does not look at the entry itself, so a name that is, or links to, a
  // protected folder is caught here.
  if (through && S_ISDIR(through->st_mode)) {
    for (std::size_t i = 0; i < known.Identities.size(); ++i)
      if (known.Identities[i] == runtime::IdentityOf(*through)) return InsideRefusal(known, static_cast<int>(i));
  }
  if (there && S_ISDIR(there->st_mode)) return "it is a folder";
  // This comes last so that a protected target is refused with its own reason, and so that
  // Overwrite lifts no refusal above it.
  if (there && !target.Overwrite) return "it exists already; give True after the size to replace it";
  return {};
}

}  // namespace

bool ExportImageFile(const TImageExportTarget& target, int width, int height, const TImageRenderer& render,
                     std::string& error) {
  if (width < 1 || height < 1 || width > kMaxExportImageSide || height > kMaxExportImageSide) {
    error = "the size " + std::to_string(width) + " x " + std::to_string(height) + " pixels lies outside 1 to " +
            std::to_string(kMaxExportImageSide);
    return false;
  }
  const fs::path& file = target.File;
  const std::string name = file.filename().string();
  // A path ending in a slash has an empty filename, and "." and ".." stand for folders, so none of
  // them can name the picture.
  if (file.empty() || name.empty() || name == "." || name == "..") {
    error = "it names no file";
    return false;
  }
  // From here on the folder is the one opened now, whatever its name comes
  // to mean meanwhile.
  runtime::TOpenFolder folder;
  int openError = 0;
  if (!folder.Open(file.parent_path(), openError)) {
    error =
        openError == ENOENT || openError == ENOTDIR
            ? "its folder " + QuotedExportPath(file.parent_path()) + " does not exist"
            : "its folder " + QuotedExportPath(file.parent_path()) + " cannot be opened: " + std::strerror(openError);
    return false;
  }
  // The assignment also clears whatever text the caller left in error, so an empty string here
  // means that the target is accepted.
  error = ExportTargetRefusal(target, folder, name);
  if (!error.empty()) return false;
  std::optional<std::string> picture;
  std::string why;
  // No exception from the renderer leaves this function. An empty std::function throws
  // std::bad_function_call and so ends as a failed drawing too; something thrown that is not a
  // std::exception gives the message without a cause.
  try {
    picture = render(width, height);
  } catch (const std::exception& failure) {
    picture.reset();
    why = failure.what();
  } catch (...) {
    picture.reset();
  }
  if (!picture) {
    error = "the picture could not be drawn" + (why.empty() ? std::string() : ": " + why);
    return false;
  }
  std::string reason;
  if (runtime::WriteFileContentsAt(folder, name, *picture, {runtime::TWrittenFileMode::Default, target.Overwrite},
                                   reason))
    return true;
  // The writer's failure is recognised by its text, so a name that appeared during drawing gets
  // the same advice as the earlier check. Other reasons pass through unchanged.
  error = reason == std::strerror(EEXIST) ? "it exists already; give True after the size to replace it" : reason;
  return false;
}

}  // namespace vrk::views
