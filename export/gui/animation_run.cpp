/*
 * Runs an animation from the list of steps to the finished video, all in the calling thread. Run
 * checks the target, makes a private folder, builds the jobs, lets the frame source visit the
 * steps beforehand if it asks to, draws each job into a bitmap and hands the bitmaps to the AVI
 * writer. FCancel is the state that ties it together: the Cancel button and a failed step load
 * both set it, and the loops, the writer's callbacks and the final outcome read it. Button clicks
 * are only seen when events are processed, so regular progress updates are what keep Cancel
 * working.
 */
#include "export/gui/animation_run.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

#include "runtime/format.h"
#include "runtime/gui/form_placement.h"
#include "runtime/translation.h"

namespace vrk::exports::gui {

namespace {

std::string RunText(const char* text) { return runtime::TranslateUiText(text); }
QString RunQText(const char* text) { return QString::fromStdString(RunText(text)); }

// Rounds to the nearest whole percent: 2 of 3 gives 67. An empty count gives 100 and avoids the
// division by zero.
int Percent(int done, int count) { return count > 0 ? static_cast<int>(std::lround(done * 100.0 / count)) : 100; }

// A renderer function as a frame source without pre-run.
class TRendererFrames : public IAnimationFrames {
 public:
  explicit TRendererFrames(TFrameRenderer renderer) : FRenderer(std::move(renderer)) {}
  QImage RenderFrame(const TRenderParams& job, int width, int height) override { return FRenderer(job, width, height); }

 private:
  TFrameRenderer FRenderer;
};

}  // namespace

// Wraps the plain function as a frame source and delegates, so both constructors share one path;
// such a source keeps the interface's defaults and therefore has no pre-run.
TFrmAnimationNotification::TFrmAnimationNotification(IAnimationProject& project, TFrameRenderer renderer,
                                                     TAnimationRunOptions options, QWidget* parent)
    : TFrmAnimationNotification(project, std::make_unique<TRendererFrames>(std::move(renderer)), std::move(options),
                                parent) {}

TFrmAnimationNotification::TFrmAnimationNotification(IAnimationProject& project,
                                                     std::unique_ptr<IAnimationFrames> frames,
                                                     TAnimationRunOptions options, QWidget* parent)
    : QDialog(parent), FProject(project), FFrames(std::move(frames)), FOptions(std::move(options)) {
  setObjectName("FrmAnimationNotification");
  setWindowTitle(RunQText("Processing animation"));
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  FPreview = new QLabel(this);
  FPreview->setObjectName("imgPreview");
  FPreview->setMinimumSize(240, 180);
  FPreview->setAlignment(Qt::AlignCenter);
  layout->addWidget(FPreview, 1);
  FAction = new QLabel(this);
  FAction->setObjectName("lbAction");
  layout->addWidget(FAction);
  FProgress = new QProgressBar(this);
  FProgress->setObjectName("pbProgress");
  FProgress->setRange(0, 100);
  layout->addWidget(FProgress);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  FCancelButton = new QPushButton(RunQText("&Cancel"), this);
  FCancelButton->setObjectName("butCancel");
  buttons->addWidget(FCancelButton);
  layout->addLayout(buttons);
  connect(FCancelButton, &QPushButton::clicked, this, [this] { CancelAnimation(); });

  ShowError = [this](const std::string& title, const std::string& text) {
    QMessageBox::critical(this, QString::fromStdString(title), QString::fromStdString(text));
  };
  AskYesNo = [this](const std::string& title, const std::string& text) {
    return QMessageBox::question(this, QString::fromStdString(title), QString::fromStdString(text)) == QMessageBox::Yes;
  };
  OpenVideo = [](const std::filesystem::path& video) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(video.string())));
  };
  // The destructor saves under the same name; the two must stay equal for the placement to be
  // found again.
  runtime::gui::RestoreFormPlacement(*this, "TFrmAnimationNotification");
}

TFrmAnimationNotification::~TFrmAnimationNotification() {
  runtime::gui::SaveFormPlacement(*this, "TFrmAnimationNotification");
  FCancel = true;
}

// Empty until Run has made the folder. The folder object belongs to the window, so the frames
// outlast Run and go with the window or with the next run, unless they are kept.
std::filesystem::path TFrmAnimationNotification::FramesFolder() const {
  return FFolder ? std::filesystem::path(FFolder->path().toStdString()) : std::filesystem::path();
}

void TFrmAnimationNotification::CancelAnimation() {
  FCancelButton->setEnabled(false);
  FCancel = true;
}

// Once cancelled this does nothing: the label and bar stay as they are, OnProgress is not called
// and no events are processed. Before that, a click on Cancel is handled inside this call, so
// FCancel may have changed when it returns and callers test it again.
void TFrmAnimationNotification::ShowProgress(const std::string& action, int percent) {
  if (FCancel) return;
  FAction->setText(QString::fromStdString(action));
  FProgress->setValue(percent);
  if (OnProgress) OnProgress(action, percent);
  QApplication::processEvents();
}

// Takes an index into the Steps list, not a step number: with Steps {4, 9}, index 1 loads step 9.
bool TFrmAnimationNotification::LoadAnimationStep(int stepIndex) {
  const int step = FOptions.Steps[stepIndex];
  const std::string reason = FProject.LoadStep(step);
  if (reason.empty()) return true;
  ShowError(RunText("Error creating animations"),
            runtime::Format(RunText("An error occurred while reading step %d. %s Creating the animation will be "
                                    "aborted."),
                            {step, reason}));
  // Setting the flag stops the loops and makes Run return aoCancelled, so the user sees this one
  // message and no second one.
  FCancel = true;
  return false;
}

TAnimationOutcome TFrmAnimationNotification::Run() {
  // Without steps there is nothing to draw, and the run ends without a message.
  if (FOptions.Steps.empty()) return TAnimationOutcome::aoCancelled;
  const std::string title = RunText("Create animation");
  // The target is checked, untouched, before any frame is drawn.
  if (const std::string problem = CheckAnimationTarget(FOptions.Target); !problem.empty()) {
    ShowError(title, problem);
    return TAnimationOutcome::aoFailed;
  }
  ShowProgress(RunText("Initializing"), 0);
  FFolder = std::make_unique<QTemporaryDir>();
  if (!FFolder->isValid()) {
    ShowError(title, RunText("Could not create the folder to save the animation to."));
    return TAnimationOutcome::aoFailed;
  }
  FFolder->setAutoRemove(!FOptions.KeepImages);
  TAnimationBatchOptions batch;
  batch.StepCount = static_cast<int>(FOptions.Steps.size());
  batch.RotateCamera = FOptions.RotateCamera;
  batch.RotateSteps = FOptions.RotateSteps;
  batch.Alpha1 = FOptions.Alpha1;
  batch.Alpha2 = FOptions.Alpha2;
  batch.Folder = FramesFolder();
  batch.DecimalNumbering = FOptions.DecimalNumbering;
  FJobs = BuildAnimationBatch(batch);
  ShowProgress(RunText("Initializing"), 50);

  // Read before the pre-run, which already changes the current step.
  const int former = FProject.CurrentStep();
  std::vector<std::filesystem::path> frames;
  // No job has been loaded yet, so the first one loads its step even after a pre-run, which leaves
  // the last visited step current. Later jobs reload only when the index changes, so a run of jobs
  // on the same step loads it once.
  int loaded = -1;
  const int count = static_cast<int>(FJobs.size());
  bool begun = false;
  try {
    PreRun();
    if (!FCancel) {
      // Set before the call, so that EndFrames also follows a BeginFrames that throws.
      begun = true;
      FFrames->BeginFrames();
    }
    for (int i = 0; i < count && !FCancel; ++i) {
      const TRenderParams& job = FJobs[i];
      if (job.StepIndex != loaded) {
        ShowProgress(RunText("load new step"), Percent(i + 1, count));
        loaded = job.StepIndex;
        if (!LoadAnimationStep(job.StepIndex)) break;
        FFrames->StepLoaded(job.StepIndex);
      }
      ShowProgress(runtime::Format(RunText("%d/%d frames"), {i + 1, count}), Percent(i + 1, count));
      const QImage image =
          FFrames->RenderFrame(job, FOptions.Width, FOptions.Height).convertToFormat(QImage::Format_RGB888);
      // A null image from the renderer stays null through the conversion and fails to save, so it
      // ends up in the same exception as a full disk.
      if (!image.save(QString::fromStdString(job.Filename.string()), "BMP"))
        throw EAviError(runtime::Format(RunText("Could not write [%s]"), {job.Filename.string()}));
      frames.push_back(job.Filename);
      FPreview->setPixmap(QPixmap::fromImage(image).scaled(FPreview->size(), Qt::KeepAspectRatio));
      QApplication::processEvents();
    }
  } catch (const std::exception& error) {
    ShowError(title, RunText("The rendering thread caused an exception. Message: ") + error.what());
  }
  if (begun) FFrames->EndFrames();
  // The project goes back to where it was.
  if (FProject.CurrentStep() != former) FProject.LoadStep(former);
  // Cancellation is tested first, so frames already drawn do not become a video.
  if (FCancel) return TAnimationOutcome::aoCancelled;
  // Reached without frames when the first one threw; that message has already been shown.
  if (frames.empty()) return TAnimationOutcome::aoFailed;
  return SaveAnimation(frames);
}

void TFrmAnimationNotification::PreRun() {
  if (!FFrames->NeedsPreRun()) return;
  const int count = static_cast<int>(FOptions.Steps.size());
  for (int i = 0; i < count && !FCancel; ++i) {
    ShowProgress(runtime::Format(RunText("Prerun %d/%d"), {i + 1, count}), Percent(i + 1, count));
    // The progress update may just have handled a click on Cancel; testing here avoids loading one
    // more step for nothing.
    if (FCancel || !LoadAnimationStep(i)) return;
    FFrames->PreRunStep(i);
  }
}

TAnimationOutcome TFrmAnimationNotification::SaveAnimation(const std::vector<std::filesystem::path>& frames) {
  const std::string title = RunText("Create animation");
  TAviWriter writer;
  writer.Width = FOptions.Width;
  writer.Height = FOptions.Height;
  writer.FrameTime = AnimationFrameTime(FOptions.Speed);
  writer.DeleteFiles = !FOptions.KeepImages;
  writer.Compressor = FOptions.Compressor;
  writer.FileName = FOptions.Target;
  writer.BitmapNames = frames;
  // The progress update comes before "go" is set, so a click handled during this very update
  // already stops the writer.
  writer.OnCreating = [this](TAviWriter&, int percent, bool& go) {
    ShowProgress(RunText("Validating frames..."), percent);
    go = !FCancel;
  };
  writer.OnSaving = [this](TAviWriter&, int percent, bool& go) {
    ShowProgress(RunText("Saving..."), percent);
    go = !FCancel;
  };
  ShowProgress(RunText("Preparing to save..."), 0);
  std::string failure;
  try {
    // Qt stacks override cursors, so every way out of this block, normal or by exception, must
    // restore exactly once.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    failure = writer.Write();
    QApplication::restoreOverrideCursor();
  } catch (const EAviCancelled&) {
    QApplication::restoreOverrideCursor();
    return TAnimationOutcome::aoCancelled;
  } catch (const std::exception& error) {
    QApplication::restoreOverrideCursor();
    ShowError(title, error.what());
    return TAnimationOutcome::aoFailed;
  }
  // Comes before the failure text, so a cancelled save ends without an error message.
  if (FCancel) return TAnimationOutcome::aoCancelled;
  if (!failure.empty()) {
    ShowError(title, failure);
    return TAnimationOutcome::aoFailed;
  }
  ShowProgress(RunText("Saving..."), 100);
  const std::string done =
      runtime::Format(RunText("Animation is finished and saved as %s."), {FOptions.Target.string()}) + "\n" +
      RunText("Do you want to open it?");
  // With ShowAnimation set the video opens straight away and the question is not asked. The
  // outcome is aoSaved whatever the answer.
  if (FOptions.ShowAnimation || AskYesNo(title, done)) OpenVideo(FOptions.Target);
  return TAnimationOutcome::aoSaved;
}

}  // namespace vrk::exports::gui
