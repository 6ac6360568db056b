#pragma once
// The start page "Quick select": a small modal dialog under a banner with
// groups of large items (recover a crashed project, start a new one, open
// one, continue a recent one), keyboard actions and dropped files. It opens
// nothing itself: it writes the user's choice into the caller's
// TStartupFormConfig (startup_config.h).

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPixmap>
#include <functional>
#include <memory>
#include <vector>

#include "app/gui/drag_drop_files_handler.h"
#include "app/startup_config.h"
#include "runtime/gui/vrk_frame.h"

namespace vrk::app {

using TClickHandler = std::function<void()>;

// One item: icon, caption and an optional second line; a click anywhere
// on it runs its handler.
class TfrStartupGroupItem : public runtime::gui::TfrVrkFrame {
  Q_OBJECT
 public:
  static constexpr int kDesignHeight = 58;
  TfrStartupGroupItem(QWidget* owner, const QString& caption, const QString& extraInfo, const QPixmap& image,
                      TClickHandler clickHandler);

  void FrameClick();
  bool Highlighted() const { return shpHighlight->isVisible(); }

  QWidget* shpHighlight;
  QLabel* imgIcon;
  QLabel* lbCaption;
  QLabel* lbExtraInfo;

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TClickHandler FClickHandler;
  bool FMouseDown = false;
};

// A caption bar over a column of items.
class TfrStartupGroup : public runtime::gui::TfrVrkFrame {
  Q_OBJECT
 public:
  explicit TfrStartupGroup(const QString& caption, QWidget* parent = nullptr);

  TfrStartupGroupItem* AddItem(const QString& caption, const QString& extraInfo, const QPixmap& image,
                               TClickHandler clickHandler);
  const QString& Caption() const { return FCaption; }
  const std::vector<TfrStartupGroupItem*>& Items() const { return FItems; }

  QWidget* pbHeader;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void pbHeaderPaint();

  QString FCaption;
  int FCounter = 0;
  int FOffset = 0;
  std::vector<TfrStartupGroupItem*> FItems;
};

class TfrmStartup : public QDialog {
  Q_OBJECT
 public:
  // Modal results as the caller reads them.
  static constexpr int mrOk = 1;
  static constexpr int mrCancel = 2;

  // Builds the page for "config" (not owned; it must outlive the page).
  // "image" is the banner; a null one gives the page's own.
  TfrmStartup(QWidget* owner, const QPixmap& image, TStartupFormConfig& config);
  ~TfrmStartup() override;

  // mrOk after a choice, mrCancel when closed without one. Shows nothing
  // and answers mrOk with smNew when ShowNew is on and the hidden toggle
  // "SPLASH_DEFAULT_NEW_PROJECT" is set.
  int ShowModal();
  // Message 7024 of another program: start a new project on its behalf.
  void StartNewProjectAutomation();
  // The files of a drop, as the drop handler read them.
  void DropFiles(const std::vector<std::string>& files);

  // How the page ends the application (Alt+F4, or closing it when that
  // ends the application); QCoreApplication::quit unless replaced.
  void SetTerminateApplication(std::function<void()> terminate) { FTerminate = std::move(terminate); }

  // Ends the modal loop; a result other than mrOk ends the application too
  // when the configuration says so.
  void done(int result) override;

  const std::vector<std::unique_ptr<TfrStartupGroup>>& Groups() const { return FGroups; }
  TfrStartupGroup* FindGroup(const QString& caption) const;
  // The actions of the recent projects, in list order.
  const std::vector<QAction*>& RecentActions() const { return FRecentActions; }

  QLabel* imgTopBanner;
  QLabel* lbCopyright;
  QWidget* shpBottom;
  QAction* actNewProject;
  QAction* actRecoverProject;
  QAction* actOpenProject;
  QAction* actOpenRecentTemplate;
  QAction* actClose;
  QAction* actWebsite;
  QAction* actSupport;
  QAction* actResetLanguage;
  QAction* actStartFromClipboard;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  TfrStartupGroup* AddGroup(const QString& caption);
  void AddGroupItem(TfrStartupGroup* group, const QString& caption, const QString& extraInfo, TClickHandler handler,
                    QAction* action);
  void ExecuteClickHandler(QAction* action);
  void Choose(TStartupMode mode);
  void SizeForm();
  void actStartFromClipboardExecute();
  void actSupportExecute();

  std::vector<std::unique_ptr<TfrStartupGroup>> FGroups;
  TStartupFormConfig& FConfigRef;
  std::vector<TClickHandler> FClickHandlers;
  std::vector<QAction*> FRecentActions;
  std::unique_ptr<TDragDropFilesHandler> FDragDropFilesHandler;
  std::function<void()> FTerminate;
};

}  // namespace vrk::app
