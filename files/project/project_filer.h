#pragma once
// TProjectFiler: where the files of a project are read and where the files
// this program writes go.
//
// A project is a project file beside its data folder (x.v2dx and
// x.v2dxdat/). Files are read from the working folder when it holds them,
// else from the data folder. Files to be changed are first copied into the
// working folder and changed there: the data folder belongs to the
// calculation and is never written. For a project opened in place the
// working folder lies in the user's cache folder (one per data folder); a
// working copy (a folder marked by a file "__reference_project__") is its
// own working folder.
//
// Names: a file "name" + extension, where an empty name stands for "data",
// the name every file of a data folder has, and a name with an extension of
// its own keeps only its stem ("data.v2dx" with ".inp" is "data.inp").

#include <functional>
#include <set>
#include <string>
#include <string_view>

namespace vrk::files {

inline constexpr std::string_view kReferenceProjectMarker = "__reference_project__";

class TProjectFiler {
 public:
  // A project opened in place: "projectFolder" is its data folder (trailing
  // delimiter optional). "workingFolder" empty: the default folder in the
  // user's cache.
  TProjectFiler(std::string projectFolder, std::string dataFolderExtension, std::string projectFileExtension,
                std::string workingFolder = {});
  // A working copy in "folder". The restore question asks whether an
  // interrupted session's files may be used; this program keeps them.
  static TProjectFiler ForWorkingCopy(std::string dataFolderExtension, std::string projectFileExtension,
                                      std::string folder, const std::function<bool()>& restoreQuestion);

  // The path of the file to read: the working folder's copy when it exists,
  // else the data folder's file unless it was deleted, else empty. "number"
  // >= 0 is appended to the extension with at least three digits.
  std::string GetFileRead(std::string_view fileName, std::string_view extension, int number = -1) const;
  // The path of the file in the working folder, copied there from the data
  // folder first when the working folder has none yet (the folder is made
  // when missing). Raises EInOutError naming the file when the copy fails.
  std::string GetFileModify(std::string_view fileName, std::string_view extension, int number = -1);
  // Forgets the file: its working copy is removed, and the data folder's
  // file is no longer answered for reading.
  void DeleteFile(std::string_view fileName, std::string_view extension, int number = -1);

  // The project's name: the data folder's name without its extension.
  std::string GetProjectName() const;
  // The folder holding the project file, with a trailing delimiter.
  std::string GetProjectDirectory() const;
  // The data folder and the working folder, each with a trailing delimiter.
  const std::string& DataFolder() const { return FDataFolder; }
  const std::string& WorkingFolder() const { return FWorkingFolder; }

 private:
  std::string FileNameFor(std::string_view fileName, std::string_view extension, int number) const;

  std::string FDataFolder;
  std::string FWorkingFolder;
  std::string FDataFolderExtension;
  std::string FProjectFileExtension;
  std::set<std::string> FDeleted;
};

}  // namespace vrk::files
