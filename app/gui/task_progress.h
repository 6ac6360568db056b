#pragma once
// The "Active tasks" window: while the user-interface thread waits for
// threaded work of the task controller, it lists the running tasks, one
// frame per task, with name, progress, activity and pause, resume and stop
// buttons, and closes itself when no task is left. It is never opened by
// a menu: InstallTaskProgressWindow makes WaitWithProgressWindow the
// controller's wait handler.
//
// The frame that shows a task is chosen through TFrameTaskRegistry; the
// program registers TframeTaskSimple for every task.

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "app/task_progress_rules.h"
#include "runtime/gui/vrk_frame.h"
#include "runtime/threaded_task.h"

namespace vrk::app {

// A progress bar with a range, a paused and an error look, and a marquee
// of its own whose step interval can be set (Qt's busy bar has none).
class TTaskProgressBar : public QWidget {
  Q_OBJECT
 public:
  enum TBarState { bsNormal, bsPaused, bsError };
  explicit TTaskProgressBar(QWidget* parent = nullptr);

  int Minimum() const { return 0; }
  int Maximum() const { return kProgressBarMax; }
  int Position() const { return FPosition; }
  void SetPosition(int value);
  bool IsMarquee() const { return FMarquee; }
  void SetMarquee(bool value);
  int MarqueeInterval() const { return FTimer.interval(); }
  void SetMarqueeInterval(int milliseconds) { FTimer.setInterval(milliseconds); }
  TBarState BarState() const { return FState; }
  void SetBarState(TBarState value);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int FPosition = 0;
  int FMarqueeOffset = 0;
  bool FMarquee = false;
  TBarState FState = bsNormal;
  QTimer FTimer;
};

// The base of the frames that show one task.
class TframeSingleTaskProgress_Virtual : public runtime::gui::TfrVrkFrame {
  Q_OBJECT
 public:
  explicit TframeSingleTaskProgress_Virtual(QWidget* parent = nullptr) : TfrVrkFrame(parent) {}
  // Shows a task: its number counted from 1, the number of tasks shown and
  // its state.
  virtual void UpdateUI(int number, int count, const runtime::TVrkTaskInfo& info) = 0;
  // The smallest width the frame wants.
  virtual int MinWidth() const { return 400; }
};

// Chooses a frame class for a task class.
class TframeTaskAssociation_Virtual {
 public:
  virtual ~TframeTaskAssociation_Virtual() = default;
  // 0 for an exact fit, larger for looser ones, -1 when the frames of this
  // association cannot show tasks of that class.
  virtual int GetSupportLevel(const std::type_info& taskClass) const = 0;
  // The class of the frames made, and a new one (the caller owns it).
  virtual const std::type_info& FrameClass() const = 0;
  virtual TframeSingleTaskProgress_Virtual* CreateFrame(QWidget* parent) const = 0;
};

class TframeTaskSimpleAssociation : public TframeTaskAssociation_Virtual {
 public:
  // Serves every task; a closer association registered later wins.
  int GetSupportLevel(const std::type_info&) const override { return 1; }
  const std::type_info& FrameClass() const override;
  TframeSingleTaskProgress_Virtual* CreateFrame(QWidget* parent) const override;
};

class TFrameTaskRegistry {
 public:
  TFrameTaskRegistry() = delete;
  // The registry owns the association until it is unregistered.
  static void RegisterFrame(std::unique_ptr<TframeTaskAssociation_Virtual> association);
  static void UnregisterFrame(const TframeTaskAssociation_Virtual* association);
  // The association with the smallest support level (the earlier one on a
  // tie; 0 ends the search); null when none supports the class. Remembered
  // per class until the registry changes.
  static const TframeTaskAssociation_Virtual* GetFrameClassFor(const std::type_info& taskClass);
};

// The frame for every task: number or picture, name, bar, pause or resume
// and stop buttons, and the current activity as a balloon over the bar.
class TframeTaskSimple : public TframeSingleTaskProgress_Virtual {
  Q_OBJECT
 public:
  explicit TframeTaskSimple(QWidget* parent = nullptr);
  ~TframeTaskSimple() override;

  void UpdateUI(int number, int count, const runtime::TVrkTaskInfo& info) override;

  QLabel* lbTaskNr;
  QLabel* imgProgress;
  QLabel* lbTaskName;
  TTaskProgressBar* ProgressBar;
  QToolButton* btPauseResume;
  QToolButton* btStop;
  QAction* actResume;
  QAction* actPause;
  QAction* actStop;

  const runtime::TVrkTaskInfo& LastTaskInfo() const { return FLastTaskInfo; }
  void actPauseExecute();
  void actResumeExecute();
  void actStopExecute();

 protected:
  virtual void DoUpdateUI(int number, int count, const runtime::TVrkTaskInfo& info);
  virtual bool ConfirmStop();
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void UpdateButtons(const runtime::TVrkTaskInfo& info);
  void HideBalloon();

  bool FActive = false;
  bool FDestroying = false;
  bool FStopRequested = false;
  runtime::TVrkTaskInfo FLastTaskInfo;
  QString FBalloonTitle;
  QString FBalloonText;
};

// Where the window's task states come from and what time it is (days since
// 1899-12-30); the controller and the system clock when left empty.
struct TTaskProgressOptions {
  TTaskStateSource TaskStates;
  std::function<double()> Now;
  int LogicalProcessors = 0;  // 0: the machine's count
};

class TfrmTaskProgress : public QDialog {
  Q_OBJECT
 public:
  using TOptions = TTaskProgressOptions;
  explicit TfrmTaskProgress(TOptions options = TOptions(), QWidget* parent = nullptr);
  ~TfrmTaskProgress() override;

  // One refresh; skipped when another one holds the frames.
  void UpdateTaskList();
  int FrameCount() const { return static_cast<int>(FProgressFrames.size()); }
  TframeSingleTaskProgress_Virtual* Frame(int index) const { return FProgressFrames.at(index); }
  bool ShowAllTasks() const { return FShowAllTasks; }
  bool AllowClose() const { return FAllowClose; }
  int TimerInterval() const { return TimerUpdate.interval(); }

  QScrollArea* sbTasks;
  QWidget* sbTasksContents;
  QFrame* BevelHorizontal;
  QWidget* pnlMore;
  QLabel* lbMinimize;
  QLabel* lbActiveTasks;
  QLabel* lbMoreInfo;
  QTimer TimerUpdate;

  void lbMoreInfoClick();
  void lbMinimizeClick();

  // The wait handler of the task controller: returns when the threads of
  // all "tasks" have ended, showing this window modally when they have not
  // after the first second. Raises EAppError "Progress window closed, but
  // threads not finished." when threads still run 1001 ms after it closed.
  static void WaitWithProgressWindow(const runtime::TVrkTaskArray& tasks);
  // The same with a window made from "options" (tests hand in stand-ins).
  static void WaitWithProgressWindowUsing(const runtime::TVrkTaskArray& tasks, const TOptions& options);
  // Called with each window the wait handler shows, once it is on screen.
  static void SetOnWindowShown(std::function<void(TfrmTaskProgress*)> handler);

  // Refused while tasks run, as any other close request.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TimerUpdateTimer();
  void RebuildFrames(const runtime::TTaskInfoList& tasks);
  void RemoveFrame(int index);
  void LayoutBottom();

  TOptions FOptions;
  std::vector<TframeSingleTaskProgress_Virtual*> FProgressFrames;
  bool FBuildingUI = false;
  bool FShowAllTasks = false;
  bool FAllowClose = false;
  std::mutex FChildFramesLock;
};

// Registers the simple frame and installs the wait handler; once, at start.
void InstallTaskProgressWindow();
// Calls handed to the main thread (runtime::Synchronize) while it waits for
// no task run in its event loop (InstallTaskProgressWindow does this too).
void InstallMainThreadCallsInEventLoop();

}  // namespace vrk::app
