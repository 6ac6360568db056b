#pragma once
// The modal dialog "Stored views": lists the stored views of one project
// (description, kind and step) and reopens the selected ones as new views
// through the view factory, in list order, at the project's current step
// (as the dialog says); "Open view" is enabled while a view is chosen, its
// tool-tip telling why not otherwise. Its hidden "Load" button reloads the
// list from the project's stored-views file; "Save" and "Delete" stay
// hidden.
//
// The stored-view list, the view list and the redraw switch are borrowed
// and must outlive the dialog.

#include <QDialog>
#include <filesystem>
#include <functional>

#include "views/output_view_list.h"
#include "views/stored_views.h"
#include "views/view_factory.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace vrk::views::gui {

class TStoredViewsForm : public QDialog {
  Q_OBJECT
 public:
  // How "Open view" opens one stored view; false when no view was added.
  using TOpenStoredView = std::function<bool(const TStoredView&)>;

  // "open" empty: the view factory adds the view to "viewList" as it is
  // made (TViewFactory::AddFromStoredView).
  TStoredViewsForm(TStoredViewList& storedViews, TOutputViewList& viewList, std::filesystem::path storedViewsFile,
                   IMainWindowRedraw* redraw, QWidget* parent = nullptr, TOpenStoredView open = {});
  // Stores where the form is, for the next time it opens.
  ~TStoredViewsForm() override;

  // Fills the list and shows the dialog modally. The dialog is a child of
  // "parent" while it is shown: when the parent goes meanwhile, so does
  // the dialog.
  static void ShowStoredViews(TStoredViewList& storedViews, TOutputViewList& viewList,
                              const std::filesystem::path& storedViewsFile, IMainWindowRedraw* redraw, QWidget* parent,
                              TOpenStoredView open = {});

  QListWidget* lbViews() const { return FViews; }
  QPushButton* btnRestore() const { return FRestore; }
  QPushButton* btnSave() const { return FSave; }
  QPushButton* btnLoad() const { return FLoad; }
  QPushButton* btnDelete() const { return FDelete; }
  QPushButton* btnCancel() const { return FCancel; }
  QLabel* lblStepNote() const { return FStepNote; }

  void FillList();
  void btnRestoreClick();
  void btnLoadClick();
  void btnSaveClick();
  void btnDeleteClick();

 private:
  // "Open view" enabled while a view is chosen.
  void UpdateRestoreButton();

  TStoredViewList& FStoredViewList;
  TOutputViewList& FOutputViewList;
  std::filesystem::path FStoredViewsFile;
  IMainWindowRedraw* FRedraw;
  TOpenStoredView FOpen;
  QListWidget* FViews;
  QLabel* FStepNote;
  QPushButton* FRestore;
  QPushButton* FSave;
  QPushButton* FLoad;
  QPushButton* FDelete;
  QPushButton* FCancel;
};

}  // namespace vrk::views::gui
