#pragma once
// TProjectFileDialog: the open dialog for projects. A Qt file dialog (not
// the platform's own, so that it can host more panes) enlarged once, with a
// preview pane beside the file list and the phase list below it. It follows
// the user's selection, and answers the project file's full name followed
// by "|" and the output step chosen in the phase list (or, when none was,
// the requester's last step or phase).
//
// ExecuteFileRequester runs a TFileRequester with this dialog.

#include <QFileDialog>
#include <QPointer>
#include <functional>
#include <string>

#include "app/file_requester.h"
#include "app/gui/project_list_view.h"
#include "app/gui/project_preview.h"

class QSplitter;

namespace vrk::app {

enum TFileDialogActionType { faOpen, faSave, faImport, faSelect };

class TProjectFileDialog : public QFileDialog {
  Q_OBJECT
 public:
  // "requester" must outlive the dialog; "initialProjectFileName" gives the
  // starting folder and file name (both may be empty).
  TProjectFileDialog(QWidget* owner, const std::string& initialProjectFileName, TFileDialogActionType action,
                     TFileRequester& requester);

  // Runs the dialog modally; on OK SelectedFile holds the result text.
  bool Execute();

  void SetFilter(const std::string& filter);
  const std::string& Filter() const { return FFilter; }
  int FilterIndex() const { return FFilterIndex; }
  bool PreviewIsVisible() const { return FPreviewIsVisible; }
  void SetPreviewIsVisible(bool value) { FPreviewIsVisible = value; }
  bool ListviewerIsVisible() const { return FListViewerIsVisible; }
  void SetListviewerIsVisible(bool value) { FListViewerIsVisible = value; }

  const std::string& Path() const { return FPath; }
  const std::string& SelectedFile() const { return FSelectedFile; }
  void SetSelectedFile(const std::string& value);
  const std::string& SelectedOutputStep() const { return FSelectedOutputStep; }
  model::TProjectType ProjectType() const { return FProjectType; }
  bool IsMPM() const { return FIsMPM; }

  // Created at the first layout when shown; null when switched off.
  TFrmProjectPreview* PreviewViewer();
  TFrmProjectListView* ListViewer();

  // The selection moved to "path" (a file or folder shown in "folder").
  void SelectionChanged(const QString& path);
  // Once per dialog: the smaller of the screen - 200 and 800 x 600, grown
  // about the old centre.
  void EnlargeDialog(QSize screenSize);
  bool AlreadyEnlarged() const { return FAlreadyEnlarged; }

  // Called with every dialog Execute shows, once it is on screen.
  static void SetOnDialogShown(std::function<void(TProjectFileDialog*)> handler);

  void accept() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void InitDone();
  // On the dialog's first use: the file list's columns fit their texts.
  void FitFileListColumns();
  void FolderChanged();
  void TypeChanged();

  TFileDialogActionType FFileDialogAction;
  TFileRequester& FRequester;
  std::string FFilter;
  int FFilterIndex = 1;
  std::string FInitialDirectory;
  std::string FInitialFileName;
  std::string FPath;
  std::string FSelectedFile;
  std::string FSelectedOutputStep;
  model::TProjectType FProjectType = model::ptUndefined;
  bool FIsMPM = false;
  bool FAlreadyEnlarged = false;
  bool FInitDone = false;
  bool FPreviewIsVisible = true;
  bool FListViewerIsVisible = true;
  QPointer<TFrmProjectPreview> FPreviewViewer;
  QPointer<TFrmProjectListView> FListViewer;
};

// Runs "requester" with the open dialog (owned by "owner"): on OK the
// requester's Filename is the result text and Step the output step; on
// Cancel both are empty. Answers whether the dialog ended with OK.
bool ExecuteFileRequester(TFileRequester& requester, QWidget* owner = nullptr);

}  // namespace vrk::app
