#pragma once
// Writing a picture of a plot view to a file for the command language: the
// print record a scripted export draws with, and the file written only once
// the picture exists, so that a failed drawing never destroys an earlier
// image under the same name. A script names the file, so the export checks
// it first: it never writes over the opened project or into its data
// folder, and never replaces a file unless the script says so.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "visualization/print_record.h"

namespace vrk::views {

// The largest side of a picture the off-screen target draws.
inline constexpr int kMaxExportImageSide = 16384;

// The scripted switches of a plot that an exported picture uses.
struct TImageExportSwitches {
  bool DrawFrame = true;
  bool DrawProjectDirectory = false;
  bool DrawTitle = true;
  bool DrawLegend = true;
  bool DrawRulers = false;
  bool DrawLogo = false;
  std::string ProjectDescription;
};

// The print record of an export "height" pixels high: fonts at height / 8
// pixels per inch, rounded up (100 at 800 pixels, 101 at 801).
visualization::TPrintRecord ExportPrintRecord(const TImageExportSwitches& switches, int height);

// Draws the picture; nothing when it cannot be drawn. Raising is a failure
// too.
using TImageRenderer = std::function<std::optional<std::string>(int width, int height)>;

// Names only the program makes in a folder it shares with others: each
// name in "Folder" that begins with "Prefix" (its sockets, for example).
struct TProtectedNames {
  std::filesystem::path Folder;
  std::string Prefix;
};

// What a scripted export must leave alone: the opened project's files and
// its data folders, and the program's own folders (its settings with the
// server's password, its working folders), each with everything in it,
// and the program's own names in other folders.
struct TProtectedPaths {
  std::vector<std::filesystem::path> Files;
  std::vector<std::filesystem::path> Folders;
  std::vector<std::filesystem::path> ProgramFolders;
  std::vector<TProtectedNames> ProgramNames;
};

// Where a scripted export goes.
struct TImageExportTarget {
  std::filesystem::path File;
  // Whether an existing file (or link, or anything else but a folder) of
  // that name may be replaced.
  bool Overwrite = false;
  TProtectedPaths Protected;
};

// False, with the reason in "error" and nothing on disk changed, when a
// side is below 1 or above kMaxExportImageSide, when the file is one of the
// protected files (also through a link or another name of it) or lies in a
// protected folder (also through a linked folder), when it is at the name
// of a protected folder that does not exist yet (or of a folder on its
// way), so that the folder can still be made, when it takes one of the
// program's names (whether or not something is there now), when the file
// exists
// and the target does not allow to replace it, when its folder does not
// exist, or when drawing or writing fails. The checks come before the
// drawing. The file's folder is opened once, before the checks, and
// checked as opened (by identity, and the folders it lies in by walking up
// from it); the picture is written through that open folder: a temporary
// file under a random name made there with O_EXCL, then renamed to the
// file's name in the same folder, which replaces a link at the name and
// never writes through it. So a link on the way that is re-pointed while
// the picture is drawn cannot send it anywhere else. Without Overwrite the
// rename refuses a name that appeared meanwhile. The file gets 0666 less
// the umask.
bool ExportImageFile(const TImageExportTarget& target, int width, int height, const TImageRenderer& render,
                     std::string& error);

}  // namespace vrk::views
