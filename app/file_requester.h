#pragma once
// The project open requester without its window: the file readers that say
// what a kind of project file looks like and which loader reads its
// phases, the requester that owns them, builds the combined filter and
// makes the directory and loader of the file selected at the moment, and
// the rules of the open dialog that need no window (its size, the names it
// answers, the step chosen when the user chose none).
//
// The dialog itself (project_file_dialog.h) runs a requester; callers
// register readers, run it and read Filename and Step.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/project/project_dir.h"
#include "files/project/project_loader.h"

namespace vrk::app {

class TFileReader {
 public:
  virtual ~TFileReader() = default;
  // The reader's filter entry: a description, "|", the masks.
  virtual std::string GetFilter() const = 0;
  // The extension of the project's data folder, or empty.
  virtual std::string DirectoryExtension() const = 0;
  // A new loader for the directory; the caller owns it.
  virtual std::unique_ptr<files::TProjectLoaderAbs> GetProjectLoader(files::TProjectDir& projectDir) const = 0;
  virtual bool Supports(std::string_view projectFile) const = 0;
};

// 2D project files (".v2dx").
class T2DXFileReader : public TFileReader {
 public:
  std::string GetFilter() const override;
  std::string DirectoryExtension() const override { return ".v2dxdat"; }
  std::unique_ptr<files::TProjectLoaderAbs> GetProjectLoader(files::TProjectDir& projectDir) const override;
  bool Supports(std::string_view projectFile) const override;
};

// 3D project files (".v3d", ".v3di"; ".vm3d" too with "MPM_MODE" on).
class TV3DFileReader : public TFileReader {
 public:
  std::string GetFilter() const override;
  std::string DirectoryExtension() const override { return {}; }
  std::unique_ptr<files::TProjectLoaderAbs> GetProjectLoader(files::TProjectDir& projectDir) const override;
  bool Supports(std::string_view projectFile) const override;
};

class TFileRequester {
 public:
  TFileRequester() = default;
  TFileRequester(const TFileRequester&) = delete;
  TFileRequester& operator=(const TFileRequester&) = delete;

  // The requester owns the reader from now on.
  void AddFileReader(std::unique_ptr<TFileReader> fileReader);
  int FileReaderCount() const { return static_cast<int>(FFileReaders.size()); }

  bool ListviewerIsVisible() const { return FListViewerIsVisible; }
  void SetListviewerIsVisible(bool value) { FListViewerIsVisible = value; }
  bool PreviewIsVisible() const { return FPreviewIsVisible; }
  void SetPreviewIsVisible(bool value) { FPreviewIsVisible = value; }
  bool ShowSteps() const { return FShowSteps; }
  void SetShowSteps(bool value) { FShowSteps = value; }

  // The chosen or selected file; after a successful run the result text
  // (project file name, "|" and step).
  const std::string& Filename() const { return FFilename; }
  // Keeps the name and looks for its reader.
  void SetFilename(const std::string& value);
  const std::string& Step() const { return FStep; }
  // What a run of the dialog leaves: the result text and step, or both
  // empty after a cancel.
  void SetRunResult(const std::string& fileName, const std::string& step);

  // The first registered reader that supports Filename; on a find, that
  // file becomes the project file. Null when none does.
  TFileReader* FindFileReader();
  // A loader for the project file (its directory made on the full path);
  // the requester keeps both until the next call. Null without a reader.
  files::TProjectLoaderAbs* GetProjectLoader();
  // The output step when the user chose none: the last step of the last
  // phase with results, else "L" and the number of the last phase with
  // preview data, else empty (also when the phases cannot be read).
  std::string GetLastStepPhase();
  // Filename up to the first "|".
  std::string GetProjectName() const;
  // "Gorvan files (<all masks>) | <all masks>|" followed by every reader's
  // entry in registration order.
  std::string BuildFilter() const;

 private:
  bool FListViewerIsVisible = true;
  bool FPreviewIsVisible = true;
  std::string FFilename;
  bool FShowSteps = true;
  std::string FStep;
  std::vector<std::unique_ptr<TFileReader>> FFileReaders;
  std::string FProjectFile;
  std::unique_ptr<files::TProjectDir> FProjectDir;
  std::unique_ptr<files::TProjectLoaderAbs> FProjectLoader;
};

// One entry of a file-dialog filter.
struct TNameFilter {
  std::string Description;  // without masks in brackets
  std::vector<std::string> Masks;
  // "Description (mask mask ...)", the form a Qt file dialog reads.
  std::string QtFilter() const;
};
// The pairs of a "description|masks|description|masks" filter; a
// description that ends with its masks in brackets loses them.
std::vector<TNameFilter> SplitFilter(std::string_view filter);

struct TDialogSize {
  int Width = 0;
  int Height = 0;
};
// The enlarged open dialog: the smaller of screen - 200 and 800 x 600.
TDialogSize EnlargedDialogSize(int screenWidth, int screenHeight);

// The name a selection in "folder" stands for: "../" before it when the
// folder shown is the selection's own data folder (the project file lies
// one level up). "fileExists" tells whether a path exists.
std::string SelectionInFolder(const std::string& folder, const std::string& selection,
                              const std::function<bool(const std::string&)>& fileExists);

// The result text of the dialog: the project file of "name" (a leading
// "../" dropped, taken in "folder"; a project file inside a data folder
// stands for the one beside that folder), then "|" and "step" when the
// step is not empty.
std::string BuildProjectFileName(const std::string& folder, const std::string& name, const std::string& step);

}  // namespace vrk::app
