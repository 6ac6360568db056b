#pragma once
// The animation run: one frame per render job (see export/animation_batch.h)
// drawn by a frame renderer into a bitmap in a folder private to the run,
// then the AVI writer makes the video. Progress goes to the modal window
// "Processing animation" (an action text, a bar, the last frame as preview
// and "&Cancel"); the run processes pending events at every progress
// update, which is how Cancel takes effect.
//
// Safety of the target: it is checked (CheckAnimationTarget) before any
// frame is drawn, without truncating it; the writer writes beside it and
// replaces it only with a complete video, so the old target survives every
// failure and cancellation. Frames go with the private folder unless
// KeepImages (then they stay in FramesFolder()).
//
// Messages and questions go through hooks (message boxes by default), so
// the run can be driven by tests.

#include <QDialog>
#include <QImage>
#include <QTemporaryDir>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export/animation_batch.h"
#include "export/avi_writer.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vrk::exports::gui {

// What the run needs of the opened project.
class IAnimationProject {
 public:
  virtual ~IAnimationProject() = default;
  virtual int CurrentStep() const = 0;
  // Makes the step current; "" on success, else why it failed.
  virtual std::string LoadStep(int step) = 0;
};

// Draws job "job" (its step is current) at width x height pixels.
using TFrameRenderer = std::function<QImage(const TRenderParams& job, int width, int height)>;

// What draws the frames of a run; the run loads the steps. A source that
// keeps the legend range, scale and extent equal over all frames visits
// every step first (the pre-run), then fixes them for the frames.
class IAnimationFrames {
 public:
  virtual ~IAnimationFrames() = default;
  // Whether the run visits every step before the first frame.
  virtual bool NeedsPreRun() { return false; }
  // During the pre-run: the step at "stepIndex" of the list is current.
  virtual void PreRunStep(int stepIndex) {}
  // Before the first frame; EndFrames follows it in every case.
  virtual void BeginFrames() {}
  virtual void EndFrames() {}
  // The step at "stepIndex" became current for its frames.
  virtual void StepLoaded(int stepIndex) {}
  // Draws "job" (its step current) at width x height pixels.
  virtual QImage RenderFrame(const TRenderParams& job, int width, int height) = 0;
};

struct TAnimationRunOptions {
  std::vector<int> Steps;  // step numbers, in the order of the frames
  int Width = 512;
  int Height = 512;
  double Speed = 30;  // frames per second
  bool RotateCamera = false;
  int RotateSteps = 90;
  double Alpha1 = 0;
  double Alpha2 = 0;
  std::filesystem::path Target;
  TAviCompressor Compressor = TAviCompressor::acUncompressed;
  bool ShowAnimation = false;
  bool KeepImages = false;        // the hidden toggle OUTPUT_ANIMATION_KEEP_IMAGES
  bool DecimalNumbering = false;  // OUTPUT_ANIMATION_DECIMAL_NUMBERING
};

enum class TAnimationOutcome { aoSaved, aoCancelled, aoFailed };

class TFrmAnimationNotification : public QDialog {
  Q_OBJECT

 public:
  TFrmAnimationNotification(IAnimationProject& project, TFrameRenderer renderer, TAnimationRunOptions options,
                            QWidget* parent = nullptr);
  TFrmAnimationNotification(IAnimationProject& project, std::unique_ptr<IAnimationFrames> frames,
                            TAnimationRunOptions options, QWidget* parent = nullptr);
  ~TFrmAnimationNotification() override;

  // Shows an error ("title", "text"); a question answered true for Yes.
  std::function<void(const std::string& title, const std::string& text)> ShowError;
  std::function<bool(const std::string& title, const std::string& text)> AskYesNo;
  // Opens the finished video (the desktop's program by default).
  std::function<void(const std::filesystem::path& video)> OpenVideo;
  // Sees every progress update (tests cancel from here).
  std::function<void(const std::string& action, int percent)> OnProgress;

  // The whole run: the pre-run when the frames ask for it ("Prerun %d/%d";
  // a cancellation there ends the run without a message or a file), the
  // frames, the save; the project returns to its former step afterwards.
  TAnimationOutcome Run();
  void CancelAnimation();

  const std::vector<TRenderParams>& Jobs() const { return FJobs; }
  std::filesystem::path FramesFolder() const;
  QLabel* ActionLabel() const { return FAction; }
  QProgressBar* ProgressBar() const { return FProgress; }
  QLabel* Preview() const { return FPreview; }
  QPushButton* CancelButton() const { return FCancelButton; }

 private:
  void ShowProgress(const std::string& action, int percent);
  bool LoadAnimationStep(int stepIndex);
  void PreRun();
  TAnimationOutcome SaveAnimation(const std::vector<std::filesystem::path>& frames);

  IAnimationProject& FProject;
  std::unique_ptr<IAnimationFrames> FFrames;
  TAnimationRunOptions FOptions;
  std::vector<TRenderParams> FJobs;
  std::unique_ptr<QTemporaryDir> FFolder;
  bool FCancel = false;
  QLabel* FAction;
  QProgressBar* FProgress;
  QLabel* FPreview;
  QPushButton* FCancelButton;
};

}  // namespace vrk::exports::gui
