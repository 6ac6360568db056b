/*
 * Blocks a controller wait behind a modal window once the first second has passed. A timer drives
 * the window: each tick fetches the task states, filters them, matches one frame to each remaining
 * task and passes the state down to it. Button clicks act on the state that a frame stored at its
 * last refresh. The registry of frame associations and the window-shown handler are process-wide
 * and take no lock, while a mutex covers each window's frame list. FAllowClose is the one way out:
 * until a refresh finds no tasks at all, close requests are refused.
 */
#include "app/gui/task_progress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <chrono>
#include <map>
#include <typeindex>

#include "app/app_errors.h"
#include "runtime/format.h"
#include "runtime/gui/qt_system_services.h"
#include "runtime/gui/translate_component.h"
#include "runtime/main_thread_calls.h"
#include "runtime/message_box.h"
#include "runtime/processor_info.h"
#include "runtime/rounding.h"
#include "runtime/system_services.h"
#include "runtime/task_controller.h"
#include "runtime/translation.h"

namespace vrk::app {

using runtime::gui::Tr;
namespace {

// Counts UTC days: seconds since 1970-01-01 divided by 86400, plus the 25569 days from 1899-12-30
// to that date. Noon on 1970-01-02 gives 1.5 + 25569 = 25570.5.
double SystemNowAsDays() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0 + 25569.0;
}

// Takes the first QMainWindow among the top-level widgets. The result is null when there is none,
// so callers test it before use.
QWidget* ApplicationMainWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow*>(widget) != nullptr) return widget;
  return nullptr;
}

// Pictures of the frame, drawn rather than loaded: a play triangle, two
// pause bars, a stop square and a gear-like progress mark.
QIcon ActionIcon(int kind) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  switch (kind) {
    case 0:
      painter.setBrush(QColor(40, 150, 60));
      painter.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(13, 8), QPointF(4, 14)}));
      break;
    case 1:
      painter.setBrush(QColor(40, 90, 180));
      painter.drawRect(QRectF(3.5, 2.5, 3, 11));
      painter.drawRect(QRectF(9.5, 2.5, 3, 11));
      break;
    default:
      painter.setBrush(QColor(200, 40, 40));
      painter.drawRect(QRectF(3, 3, 10, 10));
      break;
  }
  return QIcon(pixmap);
}

QPixmap ProgressPicture() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Eight dots stand 45 degrees apart on a circle around the centre. Their opacity climbs from 60
  // to 60 + 24 * 7 = 228, which stays within the limit of 255.
  for (int i = 0; i < 8; ++i) {
    // Each dot starts from the saved, untransformed state; without the restore, the translations
    // and rotations would add up from dot to dot.
    painter.save();
    painter.translate(16, 16);
    painter.rotate(45.0 * i);
    painter.setBrush(QColor(0, 120, 215, 60 + 24 * i));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(-3, -14, 6, 6));
    painter.restore();
  }
  return pixmap;
}

// Associations owns the objects and Chosen only borrows pointers to them, so a change to the first
// must clear the second. A null in Chosen is a remembered answer too: no association supports that
// class.
struct TRegistry {
  std::vector<std::unique_ptr<TframeTaskAssociation_Virtual>> Associations;
  std::map<std::type_index, const TframeTaskAssociation_Virtual*> Chosen;
};

// Built on first use, so a registration made during static initialization finds a constructed
// registry.
TRegistry& Registry() {
  static TRegistry registry;
  return registry;
}

std::function<void(TfrmTaskProgress*)>& WindowShownHandler() {
  static std::function<void(TfrmTaskProgress*)> handler;
  return handler;
}

}  // namespace

// --- Bar ---------------------------------------------------------------------

TTaskProgressBar::TTaskProgressBar(QWidget* parent) : QWidget(parent) {
  setMinimumHeight(14);
  FTimer.setInterval(100);
  // The offset moves 20 pixels a tick and wraps at five quarters of the width, which lets a block
  // of about a quarter slide in from the left and out on the right. A bar 200 wide wraps at 250,
  // so 240 is followed by 10. The lower bound of 1 avoids a division by zero when the bar has no
  // width.
  connect(&FTimer, &QTimer::timeout, this, [this] {
    FMarqueeOffset = (FMarqueeOffset + 20) % std::max(1, width() + width() / 4);
    update();
  });
}

void TTaskProgressBar::SetPosition(int value) {
  value = std::clamp(value, Minimum(), Maximum());
  if (value == FPosition) return;
  FPosition = value;
  update();
}

// The timer runs only in marquee mode, so a bar with a known position causes no periodic repaints.
// The offset is kept, and a marquee switched on again goes on from where it stopped.
void TTaskProgressBar::SetMarquee(bool value) {
  if (value == FMarquee) return;
  FMarquee = value;
  if (FMarquee) {
    FTimer.start();
  } else {
    FTimer.stop();
  }
  update();
}

void TTaskProgressBar::SetBarState(TBarState value) {
  if (value == FState) return;
  FState = value;
  update();
}

void TTaskProgressBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // An outline drawn with a one pixel pen reaches one pixel past the right and bottom of its
  // rectangle, hence the reduction by one to keep the border inside the widget.
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(frame, palette().color(QPalette::Base));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(frame);
  const QColor fill = FState == bsPaused  ? QColor(218, 180, 30)
                      : FState == bsError ? QColor(210, 50, 40)
                                          : QColor(6, 176, 37);
  // The area within the border: a widget of 200 x 14 has a frame of 199 x 13 and an inner area of
  // 198 x 12.
  const QRect inner = frame.adjusted(1, 1, 0, 0);
  if (FMarquee) {
    // FMarqueeOffset marks the right end of the block, so at 0 the block lies wholly left of the
    // bar. The intersection cuts off whatever sticks out on either side.
    const int block = std::max(8, inner.width() / 4);
    painter.fillRect(
        QRect(inner.left() + FMarqueeOffset - block, inner.top(), block, inner.height()).intersected(inner), fill);
  } else {
    // The product is formed in 64 bits so that a wide bar cannot overflow it. Half of Maximum()
    // fills 99 of 198 pixels.
    const int filled = static_cast<int>(static_cast<long long>(inner.width()) * FPosition / Maximum());
    painter.fillRect(QRect(inner.left(), inner.top(), filled, inner.height()), fill);
  }
}

// --- Registry ----------------------------------------------------------------

const std::type_info& TframeTaskSimpleAssociation::FrameClass() const { return typeid(TframeTaskSimple); }

TframeSingleTaskProgress_Virtual* TframeTaskSimpleAssociation::CreateFrame(QWidget* parent) const {
  return new TframeTaskSimple(parent);
}

// Forgets the remembered choices, because the new association may fit a class better than the one
// chosen before.
void TFrameTaskRegistry::RegisterFrame(std::unique_ptr<TframeTaskAssociation_Virtual> association) {
  Registry().Associations.push_back(std::move(association));
  Registry().Chosen.clear();
}

// Destroys the association, so remembered pointers to it must go as well. A pointer that is not
// registered removes nothing. Frames already on screen stay until the next rebuild compares their
// class with the new choice.
void TFrameTaskRegistry::UnregisterFrame(const TframeTaskAssociation_Virtual* association) {
  std::erase_if(Registry().Associations, [association](const auto& item) { return item.get() == association; });
  Registry().Chosen.clear();
}

const TframeTaskAssociation_Virtual* TFrameTaskRegistry::GetFrameClassFor(const std::type_info& taskClass) {
  TRegistry& registry = Registry();
  if (auto found = registry.Chosen.find(taskClass); found != registry.Chosen.end()) return found->second;
  const TframeTaskAssociation_Virtual* best = nullptr;
  int bestLevel = -1;
  for (const auto& association : registry.Associations) {
    const int level = association->GetSupportLevel(taskClass);
    // Only a strictly smaller level replaces the best so far. Levels 3, -1, 1, 1 in order of
    // registration select the third association: -1 is skipped and the last 1 does not beat the
    // equal one before it.
    if (level == -1 || (best != nullptr && level >= bestLevel)) continue;
    best = association.get();
    bestLevel = level;
    if (level == 0) break;
  }
  // A null result is stored too, which spares a repeated search for a class that nothing supports.
  registry.Chosen[taskClass] = best;
  return best;
}

// --- Simple frame --------------------------------------------------------------

TframeTaskSimple::TframeTaskSimple(QWidget* parent) : TframeSingleTaskProgress_Virtual(parent) {
  FLastTaskInfo.Initialize();
  resize(326, 62);
  setFixedHeight(62);
  // Lets the frame take the keyboard focus by Tab or click; focusInEvent then makes it active, as
  // the mouse does through enterEvent.
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);

  lbTaskNr = new QLabel("00", this);
  lbTaskNr->setAlignment(Qt::AlignCenter);
  QFont numberFont = lbTaskNr->font();
  numberFont.setBold(true);
  numberFont.setPixelSize(32);
  lbTaskNr->setFont(numberFont);
  lbTaskNr->setStyleSheet("color: grey");
  lbTaskNr->setGeometry(0, 8, 46, 45);
  lbTaskNr->hide();
  imgProgress = new QLabel(this);
  imgProgress->setPixmap(ProgressPicture());
  imgProgress->setGeometry(7, 14, 32, 32);
  imgProgress->hide();
  lbTaskName = new QLabel(this);
  ProgressBar = new TTaskProgressBar(this);
  actResume = new QAction(ActionIcon(0), QString(), this);
  actPause = new QAction(ActionIcon(1), QString(), this);
  actStop = new QAction(ActionIcon(2), QString(), this);
  actResume->setToolTip(Tr("Resume"));
  actPause->setToolTip(Tr("Pause"));
  actStop->setToolTip(Tr("Stop"));
  connect(actPause, &QAction::triggered, this, &TframeTaskSimple::actPauseExecute);
  connect(actResume, &QAction::triggered, this, &TframeTaskSimple::actResumeExecute);
  connect(actStop, &QAction::triggered, this, &TframeTaskSimple::actStopExecute);
  btPauseResume = new QToolButton(this);
  btPauseResume->setAutoRaise(true);
  // The tool button takes its icon, tooltip and enabled state from its default action, so the rest
  // of the code changes the actions and UpdateButtons swaps which one is shown.
  btPauseResume->setDefaultAction(actPause);
  btStop = new QToolButton(this);
  btStop->setAutoRaise(true);
  btStop->setDefaultAction(actStop);
  for (QWidget* child :
       {static_cast<QWidget*>(lbTaskNr), static_cast<QWidget*>(lbTaskName), static_cast<QWidget*>(ProgressBar)})
    child->setMouseTracking(true);
}

// FDestroying is set first, so that a refresh or a click arriving during the teardown returns
// before it touches anything. The balloon is hidden here because it is a separate window that
// would otherwise outlast the frame for a while.
TframeTaskSimple::~TframeTaskSimple() {
  FDestroying = true;
  actPause->setEnabled(false);
  actResume->setEnabled(false);
  actStop->setEnabled(false);
  FActive = false;
  HideBalloon();
}

// Painting is held back while the parts change, so the frame repaints once with everything in
// place. It must be switched on again on the exception path as well, or the frame would stay
// frozen.
void TframeTaskSimple::UpdateUI(int number, int count, const runtime::TVrkTaskInfo& info) {
  if (FDestroying) return;
  setUpdatesEnabled(false);
  try {
    DoUpdateUI(number, count, info);
  } catch (...) {
    setUpdatesEnabled(true);
    throw;
  }
  setUpdatesEnabled(true);
}

void TframeTaskSimple::DoUpdateUI(int number, int count, const runtime::TVrkTaskInfo& info) {
  // Kept because the pause, resume and stop actions run between refreshes and need to know which
  // task the frame shows.
  FLastTaskInfo = info;
  const int w = width();
  // The children are placed by hand from the current width. At 400, the name spans 52 to 392, the
  // bar 52 to 344, and the buttons start at 350 and 372. The minimum of 10 keeps widths positive
  // in a very narrow frame.
  lbTaskName->setGeometry(52, 6, std::max(10, w - 52 - 8), 16);
  ProgressBar->setGeometry(52, 28, std::max(10, w - 52 - 56), 17);
  btPauseResume->setGeometry(w - 50, 26, 20, 20);
  btStop->setGeometry(w - 28, 26, 20, 20);

  lbTaskNr->setText(QString::number(number));
  lbTaskNr->setVisible(count > 1);
  // Number and picture share the same place, so exactly one is shown. isVisibleTo is asked because
  // isVisible would answer false as long as the window itself is hidden.
  imgProgress->setVisible(!lbTaskNr->isVisibleTo(this));
  const QString name = QString::fromStdString(info.GetName());
  lbTaskName->setText(lbTaskName->fontMetrics().elidedText(name, Qt::ElideRight, lbTaskName->width()));
  lbTaskName->setToolTip(name);

  if (info.HasProgress) {
    ProgressBar->SetMarquee(false);
    ProgressBar->SetPosition(ProgressBarPosition(info, ProgressBar->Minimum(), ProgressBar->Maximum()));
  } else {
    const int interval = MarqueeInterval(runtime::PhysicalProcessorCount());
    // Setting the interval of a running QTimer starts its wait afresh. Doing so on each refresh
    // could keep the marquee from ever reaching its next step, so it is set only when it differs.
    if (ProgressBar->MarqueeInterval() != interval) ProgressBar->SetMarqueeInterval(interval);
    ProgressBar->SetMarquee(true);
  }
  ProgressBar->SetBarState(info.State == runtime::tsPaused            ? TTaskProgressBar::bsPaused
                           : info.State == runtime::tsWaitingToFinish ? TTaskProgressBar::bsError
                                                                      : TTaskProgressBar::bsNormal);

  const QString activity = QString::fromStdString(info.GetCurrentActivity());
  if (!activity.isEmpty()) {
    // The comparison has to come before the two fields are overwritten.
    const bool changed = FBalloonTitle != name || FBalloonText != activity;
    FBalloonTitle = name;
    FBalloonText = activity;
    const QPoint mouse = mapFromGlobal(QCursor::pos());
    const QRect bar = ProgressBar->geometry();
    // Horizontally the mouse must be over the bar, but vertically anywhere within the frame will
    // do.
    if (mouse.x() >= bar.left() && mouse.x() < bar.left() + bar.width() && mouse.y() > 0 && mouse.y() < height()) {
      // Text that is unchanged and still on screen is not shown again at each refresh. Name and
      // activity are escaped because the tooltip is rich text, where a "<" in them would be read
      // as markup.
      if (FActive && (changed || !QToolTip::isVisible()))
        QToolTip::showText(QCursor::pos(),
                           "<b>" + FBalloonTitle.toHtmlEscaped() + "</b><br>" + FBalloonText.toHtmlEscaped(), this);
    } else {
      HideBalloon();
    }
  }
  UpdateButtons(info);
}

void TframeTaskSimple::UpdateButtons(const runtime::TVrkTaskInfo& info) {
  actStop->setVisible(info.FCanStop);
  if (FStopRequested) actStop->setEnabled(false);
  actPause->setEnabled(info.FCanPause);
  // Resume is offered already while a pause is pending, so the user can take the request back
  // before the task has stopped.
  actResume->setEnabled(info.State == runtime::tsPaused || info.State == runtime::tsWaitingToPause);
  // Both actions share one button, and resume takes precedence when both are enabled.
  QAction* shown = actResume->isEnabled() ? actResume : actPause;
  if (btPauseResume->defaultAction() != shown) {
    // The old action is removed first, since setDefaultAction only adds the new one and the button
    // would collect both in its action list.
    btPauseResume->removeAction(btPauseResume->defaultAction());
    btPauseResume->setDefaultAction(shown);
  }
  btPauseResume->setVisible(actPause->isEnabled() || actResume->isEnabled());
  btStop->setVisible(info.FCanStop);
}

// The action is disabled at once so that a second click cannot repeat the request. The next
// refresh sets it again from what the task reports.
void TframeTaskSimple::actPauseExecute() {
  if (FDestroying) return;
  PauseShownTask(FLastTaskInfo);
  actPause->setEnabled(false);
}

void TframeTaskSimple::actResumeExecute() {
  if (FDestroying) return;
  ResumeShownTask(FLastTaskInfo);
  actResume->setEnabled(false);
}

void TframeTaskSimple::actStopExecute() {
  // The order matters: a frame being destroyed must not put up a question, and a declined question
  // leaves the task and the button as they were.
  if (FDestroying || !ConfirmStop()) return;
  StopShownTask(FLastTaskInfo);
  FStopRequested = true;
  actStop->setEnabled(false);
}

// An empty text means that this task may be stopped without asking.
bool TframeTaskSimple::ConfirmStop() {
  const std::string question = ConfirmStopText(FLastTaskInfo);
  if (question.empty()) return true;
  return runtime::AskYesNo(question, runtime::TranslateUiText("GORVAN"));
}

void TframeTaskSimple::HideBalloon() {
  if (QToolTip::isVisible()) QToolTip::hideText();
}

// FActive follows the latest of the mouse and focus events rather than counting both: when the
// mouse leaves, it is cleared even if the frame still has the focus.
void TframeTaskSimple::enterEvent(QEnterEvent* event) {
  FActive = true;
  TframeSingleTaskProgress_Virtual::enterEvent(event);
}

void TframeTaskSimple::leaveEvent(QEvent* event) {
  FActive = false;
  HideBalloon();
  TframeSingleTaskProgress_Virtual::leaveEvent(event);
}

void TframeTaskSimple::focusInEvent(QFocusEvent* event) {
  FActive = true;
  TframeSingleTaskProgress_Virtual::focusInEvent(event);
}

void TframeTaskSimple::focusOutEvent(QFocusEvent* event) {
  FActive = false;
  HideBalloon();
  TframeSingleTaskProgress_Virtual::focusOutEvent(event);
}

// --- Window ----------------------------------------------------------------------

TfrmTaskProgress::TfrmTaskProgress(TOptions options, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), FOptions(std::move(options)) {
  if (!FOptions.TaskStates) FOptions.TaskStates = ControllerTaskStates();
  if (!FOptions.Now) FOptions.Now = SystemNowAsDays;
  setWindowTitle(Tr("Active tasks"));
  setMinimumSize(300, 50);

  sbTasks = new QScrollArea(this);
  sbTasks->setFrameShape(QFrame::NoFrame);
  sbTasks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The contents do not follow the viewport by themselves; RebuildFrames sizes them to the stacked
  // frames.
  sbTasks->setWidgetResizable(false);
  sbTasksContents = new QWidget;
  sbTasks->setWidget(sbTasksContents);
  BevelHorizontal = new QFrame(this);
  BevelHorizontal->setFrameShape(QFrame::HLine);
  BevelHorizontal->setFrameShadow(QFrame::Sunken);
  BevelHorizontal->setFixedHeight(3);
  pnlMore = new QWidget(this);
  pnlMore->setFixedHeight(19);
  lbMinimize = new QLabel(Tr("Minimize"), pnlMore);
  lbActiveTasks = new QLabel(pnlMore);
  lbActiveTasks->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbMoreInfo = new QLabel(pnlMore);
  lbMoreInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  auto* bottom = new QHBoxLayout(pnlMore);
  bottom->setContentsMargins(4, 0, 4, 0);
  bottom->setSpacing(8);
  bottom->addWidget(lbMinimize);
  bottom->addWidget(lbActiveTasks, 1);
  bottom->addWidget(lbMoreInfo);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  layout->addWidget(sbTasks, 1);
  layout->addWidget(BevelHorizontal);
  layout->addWidget(pnlMore);

  // QLabel has no click signal, so both labels send their events through eventFilter, which
  // underlines them and handles the click.
  for (QLabel* link : {lbMinimize, lbMoreInfo}) {
    link->setCursor(Qt::PointingHandCursor);
    QPalette palette = link->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    link->setPalette(palette);
    link->installEventFilter(this);
  }
  lbMoreInfo->hide();
  resize(417, 152);
  // The user may change the width only; the frames decide the height.
  setFixedHeight(152);

  TimerUpdate.setInterval(TaskProgressTimerInterval(FOptions.LogicalProcessors > 0 ? FOptions.LogicalProcessors
                                                                                   : runtime::LogicalProcessorCount()));
  connect(&TimerUpdate, &QTimer::timeout, this, &TfrmTaskProgress::TimerUpdateTimer);
  TimerUpdate.start();
  if (QWidget* main = ApplicationMainWindow())
    runtime::TWindowFlasher::StopFlashing(runtime::gui::WindowHandleOf(main));
}

// The timer is cut off before the frames go, so no refresh can meet a half-dismantled window. The
// lock is awaited here, unlike in UpdateTaskList, and the mutex is not recursive: the window must
// not be destroyed from inside its own refresh.
TfrmTaskProgress::~TfrmTaskProgress() {
  TimerUpdate.disconnect(this);
  TimerUpdate.stop();
  {
    std::lock_guard lock(FChildFramesLock);
    while (!FProgressFrames.empty()) RemoveFrame(static_cast<int>(FProgressFrames.size()) - 1);
  }
  // The user may have turned to another program while waiting.
  if (QWidget* main = ApplicationMainWindow())
    runtime::TWindowFlasher::FlashTaskbarButtonUntilOnForeground(runtime::gui::WindowHandleOf(main));
}

// The timer rests during a refresh, so ticks cannot pile up or nest when one takes long. It
// restarts after an exception too, and stays stopped once the window may close.
void TfrmTaskProgress::TimerUpdateTimer() {
  TimerUpdate.stop();
  try {
    UpdateTaskList();
  } catch (...) {
    TimerUpdate.start();
    throw;
  }
  if (!FAllowClose) TimerUpdate.start();
}

void TfrmTaskProgress::UpdateTaskList() {
  // A refresh that cannot get the lock gives up instead of blocking the user interface; a later
  // tick catches up.
  std::unique_lock lock(FChildFramesLock, std::try_to_lock);
  if (!lock.owns_lock()) return;
  runtime::TTaskInfoList tasks;
  FOptions.TaskStates(tasks);
  // Recorded before young tasks are dropped, to tell "nothing runs" from "nothing is old enough to
  // show". With two young tasks the list may become empty, yet the window must stay open.
  const bool noneRunning = tasks.empty();
  DropYoungTasks(tasks, FOptions.Now());
  // The count covers the tasks left after the young ones are dropped, taken before the details
  // rule receives the list.
  lbActiveTasks->setText(QString::fromStdString(ActiveTasksText(static_cast<int>(tasks.size()))));
  const std::string link = ApplyDetailsRule(tasks, FShowAllTasks);
  lbMoreInfo->setText(QString::fromStdString(link));
  lbMoreInfo->setVisible(!link.empty());
  if (tasks.empty()) {
    if (noneRunning) {
      // Must be set before the close request is handled, because closeEvent and reject refuse it
      // otherwise.
      FAllowClose = true;
      // Queued: a refresh may run while the modal loop is still starting.
      QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    return;
  }
  RebuildFrames(tasks);
}

// Works in a fixed order: drop surplus frames, drop those of the wrong class, create the missing
// ones, fit the window, stack the frames and only then fill them. Frames that still match are
// reused, which keeps their focus and balloon state between refreshes.
void TfrmTaskProgress::RebuildFrames(const runtime::TTaskInfoList& tasks) {
  struct TBuilding {
    bool& Flag;
    explicit TBuilding(bool& flag) : Flag(flag) { Flag = true; }
    ~TBuilding() { Flag = false; }
  } building(FBuildingUI);

  const int count = static_cast<int>(tasks.size());
  while (FrameCount() > count) RemoveFrame(FrameCount() - 1);
  for (int i = 0; i < FrameCount(); ++i) {
    const TframeTaskAssociation_Virtual* association = TFrameTaskRegistry::GetFrameClassFor(*tasks[i].FTaskClass);
    // Frames are only added at the end, so the first mismatch discards that frame and all after
    // it. With five frames and a mismatch at index 2, frames 2 to 4 are made anew. An association
    // must name in FrameClass the exact class that CreateFrame makes, or its frames would be
    // rebuilt at every refresh.
    if (association == nullptr || association->FrameClass() != typeid(*FProgressFrames[i])) {
      while (FrameCount() > i) RemoveFrame(FrameCount() - 1);
      break;
    }
  }
  while (FrameCount() < count) {
    const TframeTaskAssociation_Virtual* association =
        TFrameTaskRegistry::GetFrameClassFor(*tasks[FrameCount()].FTaskClass);
    // Ends the creation early; the frames made so far are still laid out and filled before the
    // last loop throws for the task without one.
    if (association == nullptr) break;
    TframeSingleTaskProgress_Virtual* frame = association->CreateFrame(sbTasksContents);
    if (FProgressFrames.empty()) {
      const int k = static_cast<int>(runtime::Round(logicalDpiY() / 96.0));
      frame->setGeometry(0, -sbTasks->verticalScrollBar()->value(), sbTasks->viewport()->width() - 24 * k,
                         frame->height());
    } else {
      const QWidget* last = FProgressFrames.back();
      frame->setGeometry(0, last->y() + last->height(), last->width(), frame->height());
    }
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    frame->show();
    FProgressFrames.push_back(frame);
  }

  int framesHeight = 0;
  for (const auto* frame : FProgressFrames) framesHeight += frame->height();
  // Title bar and borders count towards the height limit but not towards the widget's own height,
  // so this is added before the rule is applied and taken off its result. Two frames of 62 with
  // the bottom parts need 124 + 19 + 4 + 3 + 4 = 154 without it; the two 4s are the layout's
  // spacing.
  const int decoration = frameGeometry().height() - height();
  const QScreen* monitor = screen();
  // Without a screen, a height of about a million pixels stands for no limit.
  const int monitorHeight = monitor != nullptr ? monitor->geometry().height() : 1 << 20;
  const int newHeight =
      ProgressWindowHeight(framesHeight + pnlMore->height() + 4 + BevelHorizontal->height() + 4 + decoration,
                           monitorHeight) -
      decoration;
  int newWidth = width();
  for (const auto* frame : FProgressFrames)
    if (frame->width() < frame->MinWidth()) newWidth += frame->MinWidth() - frame->width();

  // Measured before the resize, since the move below needs the change in size.
  const int dH = newHeight - height();
  const int dW = newWidth - width();
  // The previous fixed height would hold back the resize, so it is replaced first.
  setFixedHeight(newHeight);
  resize(newWidth, newHeight);
  // Applies the layout immediately; otherwise the viewport would still report its old width on the
  // next line.
  layout()->activate();
  const int clientWidth = sbTasks->viewport()->width();
  int top = 0;
  for (auto* frame : FProgressFrames) {
    frame->setGeometry(0, top, clientWidth, frame->height());
    top += frame->height();
  }
  sbTasksContents->resize(clientWidth, top);

  const int monitorLeft = monitor != nullptr ? monitor->geometry().left() : 0;
  // Half of the growth goes to each side, so the window keeps its centre: 60 pixels wider moves it
  // 30 to the left.
  int left = x() - dW / 2;
  // At least 20 pixels stay to the right of the monitor's left edge. With that edge at 0 and a
  // width of 417, the window goes no further left than -397.
  if (left + width() < monitorLeft + 20) left = monitorLeft - width() + 20;
  move(left, std::max(0, y() - dH / 2));

  for (int i = 0; i < count; ++i) {
    if (i >= FrameCount())
      throw EAppError(
          runtime::Format("%s. Have %d tasks and %d frames", {"No frame for the task", count, FrameCount()}));
    FProgressFrames[i]->UpdateUI(i + 1, count, tasks[i]);
  }
}

void TfrmTaskProgress::RemoveFrame(int index) {
  // An index out of range throws here, before anything is changed. The pointer leaves the list
  // before the frame is deleted, so the list holds no dead frame while the destructor runs.
  TframeSingleTaskProgress_Virtual* frame = FProgressFrames.at(index);
  FProgressFrames.erase(FProgressFrames.begin() + index);
  try {
    delete frame;
  } catch (...) {
    // A frame that fails while going away must not stop the others.
  }
}

void TfrmTaskProgress::lbMoreInfoClick() {
  FShowAllTasks = !FShowAllTasks;
  UpdateTaskList();
}

void TfrmTaskProgress::lbMinimizeClick() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible()) widget->showMinimized();
}

// Centring comes before the first refresh, because RebuildFrames resizes around the position the
// window has at that moment.
void TfrmTaskProgress::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (QWidget* owner = ApplicationMainWindow())
    move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
  UpdateTaskList();
}

void TfrmTaskProgress::closeEvent(QCloseEvent* event) {
  if (!FAllowClose) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

// Escape reaches a dialog through this method without a close event, so the check in closeEvent
// alone would not be enough.
void TfrmTaskProgress::reject() {
  if (FAllowClose) QDialog::reject();
}

bool TfrmTaskProgress::eventFilter(QObject* watched, QEvent* event) {
  auto* link = qobject_cast<QLabel*>(watched);
  if (link != nullptr && (link == lbMinimize || link == lbMoreInfo)) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
      QFont font = link->font();
      font.setUnderline(event->type() == QEvent::Enter);
      link->setFont(font);
    } else if (event->type() == QEvent::MouseButtonRelease) {
      if (link == lbMoreInfo) {
        lbMoreInfoClick();
      } else {
        lbMinimizeClick();
      }
      // A click is consumed here, while enter and leave go on to the default handling after the
      // underline is changed.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Replaces the earlier handler; an empty function switches the notification off.
void TfrmTaskProgress::SetOnWindowShown(std::function<void(TfrmTaskProgress*)> handler) {
  WindowShownHandler() = std::move(handler);
}

void TfrmTaskProgress::WaitWithProgressWindow(const runtime::TVrkTaskArray& tasks) {
  WaitWithProgressWindowUsing(tasks, TOptions{});
}

void TfrmTaskProgress::WaitWithProgressWindowUsing(const runtime::TVrkTaskArray& tasks, const TOptions& options) {
  // All tasks share one deadline. If the first takes 700 of 1000 ms, the others have 300 left
  // between them; once the time is used up, each remaining task is still polled once with a wait
  // of 0. An empty list succeeds at once.
  const auto waitAll = [&tasks](int milliseconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (const runtime::TVrkTask* task : tasks) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      // In short slices: the tasks may hand calls to this thread meanwhile.
      long long remaining = std::max<long long>(0, left.count());
      while (!task->WaitForThreadEnd(static_cast<int>(std::min<long long>(remaining, 5)))) {
        // A task waiting for a call it handed to this thread could never end if the calls were not
        // run here, as no event loop is active during this wait.
        runtime::RunQueuedMainThreadCalls();
        if (remaining <= 0) return false;
        remaining = std::max<long long>(
            0,
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count());
      }
    }
    return true;
  };
  if (waitAll(1000)) return;
  {
    TfrmTaskProgress window(options);
    if (const auto& handler = WindowShownHandler())
      QTimer::singleShot(0, &window, [&window, handler] { handler(&window); });
    // The end of the tasks closes the window at once: its own refresh comes
    // only every 50 to 250 ms, which the user would wait on top.
    QTimer ended;
    ended.setInterval(5);
    QObject::connect(&ended, &QTimer::timeout, &window, [&tasks, &ended, &window] {
      // Polls without waiting and leaves at the first thread that still runs. When all have ended,
      // the timer stops before the refresh, so the closing is not started over every 5 ms.
      for (const runtime::TVrkTask* task : tasks)
        if (!task->WaitForThreadEnd(0)) return;
      ended.stop();
      window.UpdateTaskList();
    });
    ended.start();
    window.exec();
  }
  // The window closes when the state source reports no tasks, which may come slightly before the
  // threads themselves have ended, hence this second wait.
  if (!waitAll(1001)) throw EAppError("Progress window closed, but threads not finished.");
}

void InstallMainThreadCallsInEventLoop() {
  // The hook only posts a queued call, so the pending calls run in the application's thread
  // whichever thread triggers it. Without an application object it does nothing, and the calls
  // stay queued until something else runs them.
  runtime::SetMainThreadWakeHook([] {
    if (QCoreApplication* application = QCoreApplication::instance())
      QMetaObject::invokeMethod(
          application, [] { runtime::RunQueuedMainThreadCalls(); }, Qt::QueuedConnection);
  });
}

// The frame is registered before the wait handler is installed, because a window without any
// association would throw EAppError for its first task.
void InstallTaskProgressWindow() {
  InstallMainThreadCallsInEventLoop();
  TFrameTaskRegistry::RegisterFrame(std::make_unique<TframeTaskSimpleAssociation>());
  runtime::TVrkTaskController::SetOnWaitForTasks(
      runtime::TWaitForTasksEvent::Free<&TfrmTaskProgress::WaitWithProgressWindow>());
}

}  // namespace vrk::app
