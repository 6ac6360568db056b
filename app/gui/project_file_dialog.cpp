/*
 * Puts a preview and a phase list into Qt's own file dialog and turns the user's pick into one
 * result text for a TFileRequester. The requester is the shared state: a selection change gives it
 * the full path, and the phase list then loads through the project loader it returns. The panes
 * are built when the dialog is first shown, so their visibility has to be set before Execute. On
 * OK, accept() notes the output step, and Execute joins it with folder and file name once the
 * modal loop has ended.
 */
#include "app/gui/project_file_dialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSettings>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <memory>

#include "runtime/system_services.h"
#include "runtime/translation.h"

namespace vrk::app {
namespace {

namespace fs = std::filesystem;

// One handler for the whole process, created on first use. While it is empty, Execute schedules no
// call.
std::function<void(TProjectFileDialog*)>& DialogShownHandler() {
  static std::function<void(TProjectFileDialog*)> handler;
  return handler;
}

// Qt's file dialog keeps its state (side bar width, the file list's column
// widths) in the user's Qt settings from its first use on.
bool FileDialogStateSaved() {
  const QSettings settings(QSettings::UserScope, "QtProject");
  return settings.contains("FileDialog/treeViewHeader");
}

// The detour through unsigned char is needed because std::tolower is undefined for negative
// values, which bytes of non-ASCII names can be where char is signed.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

TProjectFileDialog::TProjectFileDialog(QWidget* owner, const std::string& initialProjectFileName,
                                       TFileDialogActionType action, TFileRequester& requester)
    : QFileDialog(owner), FFileDialogAction(action), FRequester(requester) {
  // InitDone and the other methods find Qt's inner widgets by object name; a native dialog would
  // not have them.
  setOption(QFileDialog::DontUseNativeDialog);
  setOption(QFileDialog::ReadOnly, false);
  // Open, import and select all ask for an existing file; only saving accepts a new name.
  if (action == faSave) {
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
  } else {
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
  }
  const fs::path initial(initialProjectFileName);
  FInitialDirectory = initial.parent_path().string();
  FInitialFileName = initial.filename().string();
  if (!FInitialDirectory.empty()) setDirectory(QString::fromStdString(FInitialDirectory));
  if (!FInitialFileName.empty()) selectFile(QString::fromStdString(FInitialFileName));
  // Connected last, so that setting the start folder and name above cannot run these slots on a
  // half-built dialog.
  connect(this, &QFileDialog::currentChanged, this, &TProjectFileDialog::SelectionChanged);
  connect(this, &QFileDialog::directoryEntered, this, [this] { FolderChanged(); });
  connect(this, &QFileDialog::filterSelected, this, [this] { TypeChanged(); });
}

void TProjectFileDialog::SetFilter(const std::string& filter) {
  FFilter = filter;
  QStringList filters;
  for (const TNameFilter& entry : SplitFilter(filter)) filters << QString::fromStdString(entry.QtFilter());
  setNameFilters(filters);
  // FFilterIndex counts from 1: index 1 selects filters[0]. A value outside the list, such as the
  // 0 Execute stores for an unknown filter, leaves Qt's own choice.
  if (FFilterIndex >= 1 && FFilterIndex <= filters.size()) selectNameFilter(filters[FFilterIndex - 1]);
}

// Project type and MPM flag are derived from the extension here and nowhere else; SelectionChanged
// writes FSelectedFile directly and leaves both alone.
void TProjectFileDialog::SetSelectedFile(const std::string& value) {
  FSelectedFile = value;
  FProjectType = files::TProjectDir::DetermineProjectTypeFromFileExtension(fs::path(value).extension().string());
  FIsMPM = files::TProjectDir::DetermineIsProjectMPMFromFileExtension(fs::path(value).extension().string());
}

// The pane is made on first request and owned by the dialog. Code that must not create it tests
// FPreviewViewer instead of calling this.
TFrmProjectPreview* TProjectFileDialog::PreviewViewer() {
  if (!FPreviewIsVisible) return nullptr;
  if (FPreviewViewer.isNull()) FPreviewViewer = new TFrmProjectPreview(this);
  return FPreviewViewer;
}

TFrmProjectListView* TProjectFileDialog::ListViewer() {
  if (!FListViewerIsVisible) return nullptr;
  if (FListViewer.isNull()) {
    FListViewer = new TFrmProjectListView(this, FRequester.ShowSteps());
    // A double-click goes through accept(), so the step of the focused row is recorded just as
    // with the OK button.
    FListViewer->SetOnDoubleClickOk([this] { accept(); });
  }
  // Refreshed on each call, not only at creation, since the requester's and the dialog's settings
  // may have changed in between.
  FListViewer->SetShowSteps(FRequester.ShowSteps());
  FListViewer->SetPreviewIsVisible(FPreviewIsVisible);
  FListViewer->SetPreviewViewer(PreviewViewer());
  return FListViewer;
}

void TProjectFileDialog::showEvent(QShowEvent* event) {
  if (!FInitDone) InitDone();
  QFileDialog::showEvent(event);
}

// Rebuilds the dialog's layout once, just before it is first shown. Each inner widget that is not
// found is skipped with the pane that depends on it.
void TProjectFileDialog::InitDone() {
  FInitDone = true;
  auto* grid = qobject_cast<QGridLayout*>(layout());
  auto* splitter = findChild<QSplitter*>("splitter");
  if (TFrmProjectPreview* preview = PreviewViewer(); preview != nullptr && splitter != nullptr) {
    splitter->addWidget(preview);
    // The preview is the last pane and index 1 is the file list; equal stretch makes them share
    // extra width while the side bar keeps its own.
    splitter->setStretchFactor(splitter->count() - 1, 1);
    splitter->setStretchFactor(1, 1);
    preview->show();
  }
  if (TFrmProjectListView* list = ListViewer(); list != nullptr && grid != nullptr && splitter != nullptr) {
    resize(width(), height() + 200);
    auto* panes = new QSplitter(Qt::Vertical, this);
    delete grid->replaceWidget(splitter, panes);  // the old layout item is ours to free
    // Adding the splitter here also makes it a child of the new vertical one, which has taken its
    // place in the grid.
    panes->addWidget(splitter);
    panes->addWidget(list);
    list->setMinimumHeight(60);
    panes->setStretchFactor(0, 1);
    // height() already includes the 200 added above: a dialog that was 400 high is now 600 and
    // asks for 300 and 200. The floor of 100 keeps the file list visible in a low dialog.
    panes->setSizes({std::max(100, height() - 300), 200});
    panes->show();
    list->show();
  }
  if (auto* label = findChild<QLabel*>("fileNameLabel"))
    label->setText(QString::fromStdString(runtime::TranslateUiText("Project") + ":"));
  // Qt reports no change of folder for the first one.
  const QScreen* monitor = parentWidget() != nullptr ? parentWidget()->screen() : screen();
  if (monitor != nullptr) {
    // Enlarging comes before centring because the position depends on the final size: 800 x 600 on
    // a 1920 x 1080 screen starts 560 from its left and 240 from its top.
    EnlargeDialog(monitor->geometry().size());
    const QRect area = monitor->geometry();
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
  }
  if (splitter != nullptr && !FPreviewViewer.isNull()) {
    // The file list gives the preview half of its room.
    layout()->activate();
    // Activating the layout first makes these the widths after the resize. With 301 for the files
    // and 100 for the preview, room is 401 and they get 201 and 200, so no pixel is lost.
    QList<int> sizes = splitter->sizes();
    if (sizes.size() >= 3) {
      const int room = sizes[1] + sizes[2];
      sizes[1] = room - room / 2;
      sizes[2] = room / 2;
      splitter->setSizes(sizes);
    }
  }
  if (!FileDialogStateSaved()) FitFileListColumns();
}

void TProjectFileDialog::FitFileListColumns() {
  auto* tree = findChild<QTreeView*>("treeView");
  auto* files = findChild<QFileSystemModel*>();
  if (tree == nullptr || files == nullptr) return;
  QHeaderView* header = tree->header();
  // Until the user sizes a column himself, every folder's list shows its
  // names, sizes, types and dates in full; the folder's entries are read
  // in the background, so the columns follow once they are in.
  // A column resized while a mouse button is down is the user's drag.
  auto userSized = std::make_shared<bool>(false);
  // The flag is shared because both lambdas outlive this method. Resizes made by the fitting
  // itself also arrive here, and the mouse button test tells them from a drag.
  connect(header, &QHeaderView::sectionResized, this, [userSized] {
    if (QGuiApplication::mouseButtons() != Qt::NoButton) *userSized = true;
  });
  const auto fit = [tree, header, userSized] {
    if (*userSized) return;
    for (int column = 0; column < header->count(); ++column)
      if (!header->isSectionHidden(column)) tree->resizeColumnToContents(column);
  };
  // The model also reports folders other than the one on show, so only the current folder's report
  // triggers a fit.
  connect(files, &QFileSystemModel::directoryLoaded, this, [this, fit](const QString& folder) {
    if (QFileInfo(folder) == QFileInfo(directory().absolutePath())) fit();
  });
  fit();
}

void TProjectFileDialog::EnlargeDialog(QSize screenSize) {
  if (FAlreadyEnlarged) return;
  FAlreadyEnlarged = true;
  // The flag is set before the size is known to be usable, so a size of zero or less also uses up
  // the one attempt.
  const TDialogSize size = EnlargedDialogSize(screenSize.width(), screenSize.height());
  if (size.Width <= 0 || size.Height <= 0) return;
  setMinimumSize(0, 0);
  // The move needs the old size and so precedes the resize: growing from 640 to 800 wide shifts
  // the left edge by (800 - 640 - 1) / 2 = 79.
  move(x() - (size.Width - width() - 1) / 2, y() - (size.Height - height() - 1) / 2);
  resize(size.Width, size.Height);
}

void TProjectFileDialog::FolderChanged() {
  if (const QScreen* monitor = screen()) EnlargeDialog(monitor->geometry().size());
  TypeChanged();
}

// Empties the name box and both panes, since the earlier pick belongs to another folder or filter.
// An empty type box means there is nothing to react to yet.
void TProjectFileDialog::TypeChanged() {
  const auto* typeBox = findChild<QComboBox*>("fileTypeCombo");
  if (typeBox != nullptr && typeBox->currentText().isEmpty()) return;
  if (auto* nameBox = findChild<QLineEdit*>("fileNameEdit")) nameBox->clear();
  if (!FPreviewViewer.isNull()) FPreviewViewer->SetPreview(nullptr);
  if (!FListViewer.isNull()) FListViewer->Clear();
}

void TProjectFileDialog::SelectionChanged(const QString& path) {
  FSelectedFile.clear();
  // The current folder is the fallback; an absolute path brings its own.
  FPath = directory().absolutePath().toStdString();
  const QFileInfo info(path);
  if (info.isAbsolute()) FPath = info.absolutePath().toStdString();
  const std::string selection = SelectionInFolder(
      FPath, info.fileName().toStdString(), [](const std::string& file) { return runtime::LongPathFileExists(file); });
  FSelectedFile = selection;
  // The requester is given the whole path: a Qt dialog keeps the process's
  // current folder where it is.
  FRequester.SetFilename(selection.empty() ? std::string() : (fs::path(FPath) / selection).string());
  // The preview is reset before the list loads, because LoadList focuses a default row and that
  // may already set a picture.
  if (!FPreviewViewer.isNull()) FPreviewViewer->InitializePreview();
  if (!FListViewer.isNull()) FListViewer->LoadList(FRequester.GetProjectLoader());
}

void TProjectFileDialog::accept() {
  // Read on every attempt: Qt may keep the dialog open, for instance to enter a folder, and a
  // later OK then replaces this value.
  FSelectedOutputStep = FListViewer.isNull() ? std::string() : FListViewer->Step();
  QFileDialog::accept();
}

bool TProjectFileDialog::Execute() {
  if (FFileDialogAction < faOpen || FFileDialogAction > faSelect) return false;
  // The timer fires once exec() runs its event loop. The lambda holds its own copy of the handler,
  // so replacing the handler meanwhile does no harm.
  if (const auto& handler = DialogShownHandler()) QTimer::singleShot(0, this, [this, handler] { handler(this); });
  if (exec() != QDialog::Accepted) return false;
  // indexOf gives -1 for an unknown filter, which becomes 0.
  FFilterIndex = static_cast<int>(nameFilters().indexOf(selectedNameFilter())) + 1;
  const QString returned = selectedFiles().value(0);
  const std::string returnedName = QFileInfo(returned).fileName().toStdString();
  std::string folder = FPath.empty() ? directory().absolutePath().toStdString() : FPath;
  // Letter case is ignored, so "Dam" typed over a selected "dam" keeps the chosen step.
  if (Lower(fs::path(FSelectedFile).filename().string()) != Lower(returnedName)) {
    // A name typed into the box: the step chosen in the list is not its.
    SetSelectedFile(returnedName);
    folder = QFileInfo(returned).absolutePath().toStdString();
    FSelectedOutputStep.clear();
  }
  if (FSelectedOutputStep.empty()) {
    // GetLastStepPhase takes no argument and works on the requester's file, so the full path has
    // to be set first.
    FRequester.SetFilename((fs::path(folder) / FSelectedFile).lexically_normal().string());
    FSelectedOutputStep = FRequester.GetLastStepPhase();
  }
  SetSelectedFile(BuildProjectFileName(folder, FSelectedFile, FSelectedOutputStep));
  return true;
}

void TProjectFileDialog::SetOnDialogShown(std::function<void(TProjectFileDialog*)> handler) {
  DialogShownHandler() = std::move(handler);
}

// The empty start name leaves folder and file to Qt. The dialog refers to "requester" throughout
// and ends with this call.
bool ExecuteFileRequester(TFileRequester& requester, QWidget* owner) {
  TProjectFileDialog dialog(owner, "", faOpen, requester);
  dialog.SetPreviewIsVisible(requester.PreviewIsVisible());
  dialog.SetListviewerIsVisible(requester.ListviewerIsVisible());
  dialog.SetFilter(requester.BuildFilter());
  const bool ok = dialog.Execute();
  if (ok) {
    requester.SetRunResult(dialog.SelectedFile(), dialog.SelectedOutputStep());
  } else {
    requester.SetRunResult("", "");
  }
  return ok;
}

}  // namespace vrk::app
