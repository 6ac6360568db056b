#pragma once
// "Project manager": a stay-on-top window with every opened project as a
// tree node and its views as children. Its pop-up menu opens a model view,
// closes the project, all its windows or one window, and shows the
// project's general, load, material and calculation information. The
// window does none of this itself: the main window (IProjectManagerWindowHost)
// knows the views and the information windows. "Close" only hides it; the
// main window keeps it for its own lifetime and calls OnUpdate after every
// change of its projects and their views. Main thread only.

#include <QDialog>
#include <QIcon>

#include <vector>

#include "app/project_manager_tree.h"
#include "model/definitions/project_type.h"

class QAction;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace vrk::app::gui {

class IProjectManagerWindowHost {
 public:
  virtual ~IProjectManagerWindowHost() = default;
  // The project's views, in the order of its view list.
  virtual std::vector<TProjectViewEntry> ProjectViews(TOutputProjectManager& project) = 0;
  // Brings the view's window to the front.
  virtual void ShowView(const void* view) = 0;
  // A new model view of the project, through the view factory.
  virtual void AddModelView(TOutputProjectManager& project) = 0;
  // Closes one view through the project's view list (a view with unsaved
  // work asks first).
  virtual void CloseView(TOutputProjectManager& project, const void* view) = 0;
  // Closes them all once every view may close.
  virtual void CloseAllViews(TOutputProjectManager& project) = 0;
  // Whether the project may close: each of its views with unsaved work
  // asks (TOutputViewList::MayCloseAllViews); true by default.
  virtual bool MayCloseProject(TOutputProjectManager&) { return true; }
  // Information windows, owned by "owner" (the project manager window).
  virtual void ShowGeneralInformation(TOutputProjectManager& project, QWidget* owner) = 0;
  // False (and no window) when the project has no load information.
  virtual bool ShowLoadInformation(TOutputProjectManager& project, QWidget* owner) = 0;
  // The material sets of the project's data model.
  virtual void ShowMaterialInformation(TOutputProjectManager& project, QWidget* owner) = 0;
  virtual void ShowCalculationInformation(TOutputProjectManager& project, QWidget* owner) = 0;
  // The application icon of a kind of project; none by default.
  virtual QIcon ProjectTypeIcon(model::TProjectType) { return {}; }
};

class TFrmOutputProjectManagerDialog : public QDialog {
  Q_OBJECT

 public:
  // "projects" (the main window's list) and "host" are not owned and must
  // outlive the window.
  TFrmOutputProjectManagerDialog(QWidget* owner, TProjectManagerList* projects, IProjectManagerWindowHost* host);
  ~TFrmOutputProjectManagerDialog() override;

  // Rebuilds the tree from the project list.
  void OnUpdate();

  // The project of a node: a project node's own, a view node's parent's;
  // null for no node.
  TOutputProjectManager* ProjectOfNode(const QTreeWidgetItem* node) const;
  // The selected node's project; null without one.
  TOutputProjectManager* SelectedProject() const;

  // ---- handlers ----
  void trvProjectTreeDblClick();
  void OnMenuPopup();
  void OnPopupOpenModelViewClick();
  void OnPopupCloseProjectClick();
  void OnPopupCloseAllWindowsClick();
  void OnPopupCloseWindowClick();
  void OnPopupGeneralInformationClick();
  void mnuLoadInformationClick();
  void OnPopupMaterialInformationClick();
  void OnPopupCalculationInformationClick();
  void OnCloseClick();

  QTreeWidget* trvProjectTree() const { return FTree; }
  QPushButton* btnClose() const { return FClose; }
  QMenu* ProjectPopupMenu() const { return FPopup; }
  QAction* mnuPopupOpenModelView() const { return FOpenModelView; }
  QAction* mnuPopupCloseProject() const { return FCloseProject; }
  QAction* mnuPopupCloseAllWindows() const { return FCloseAllWindows; }
  QAction* mnuPopupCloseWindow() const { return FCloseWindow; }
  QAction* mnuPopupGeneralInformation() const { return FGeneralInformation; }
  QAction* mnuLoadInformation() const { return FLoadInformation; }
  QAction* mnuPopupMaterialInformation() const { return FMaterialInformation; }
  QAction* mnuPopupCalculationInformation() const { return FCalculationInformation; }

 private:
  bool IsProjectNode(const QTreeWidgetItem* node) const;
  const void* ViewOfNode(const QTreeWidgetItem* node) const;

  TProjectManagerList* FProjectManagerList;
  IProjectManagerWindowHost* FHost;
  QTreeWidget* FTree;
  QPushButton* FClose;
  QMenu* FPopup;
  QAction* FOpenModelView;
  QAction* FCloseProject;
  QAction* FCloseAllWindows;
  QAction* FCloseWindow;
  QAction* FGeneralInformation;
  QAction* FLoadInformation;
  QAction* FMaterialInformation;
  QAction* FCalculationInformation;
};

}  // namespace vrk::app::gui
