/*
 * Runs whole animation jobs against a fake project and checks the outcome, the steps loaded, the
 * messages and the files left behind. TRunRig gives a test a temporary folder, a small frame size
 * and a run whose callbacks write into the rig's lists instead of opening windows. Frames are
 * drawn from the project's current step, so a step loaded too late or not at all shows up in the
 * picture. The callbacks hold references into the rig, which is why a test declares the rig before
 * the run.
 */
#include "export/gui/animation_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>

#include "test_support/form_placement_check.h"
#include "test_support/requirements.h"

namespace vrk::exports::gui {
namespace {

namespace fs = std::filesystem;

// The former step, 99, is none of the steps the tests animate, so a closing 99 in Loaded can only
// be the run's return to where it started.
class TFakeProject : public IAnimationProject {
 public:
  int CurrentStep() const override { return FStep; }
  std::string LoadStep(int step) override {
    // Noted before the step can fail, so Loaded lists the requests, not the successes. A broken
    // step leaves FStep as it was.
    Loaded.push_back(step);
    if (step == BrokenStep) return "The step could not be read.";
    FStep = step;
    return {};
  }
  std::vector<int> Loaded;
  // -1 equals no step number used here, so by default every load succeeds.
  int BrokenStep = -1;

 private:
  int FStep = 99;
};

// A visualization stand-in: the frame shows its step number.
QImage DrawStep(TFakeProject& project, const TRenderParams&, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // The background depends on the step as well as the text: steps 3, 7 and 12 give a red of 60,
  // 140 and 40. The remainder keeps red at 180 or less, within the colour range.
  image.fill(QColor(20 * (project.CurrentStep() % 10), 100, 200));
  QPainter painter(&image);
  painter.setPen(Qt::white);
  painter.drawText(image.rect(), Qt::AlignCenter, QString("Step %1").arg(project.CurrentStep()));
  return image;
}

// Returns the standard output, or nothing when the command cannot be started or ends with a
// non-zero status. For a shell pipeline that status is the last command's.
std::optional<std::string> RunCommand(const std::string& command) {
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[4096];
  // The buffer has no terminating zero, so exactly the n bytes read are appended. A count of 0
  // ends the loop.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  if (::pclose(pipe) != 0) return std::nullopt;
  return output;
}

// The members are what a test inspects after a run: requests in Project, messages in Errors and
// Questions, and videos in Opened.
struct TRunRig {
  TRunRig() {
    Options.Steps = {3, 7, 12};
    Options.Width = 64;
    Options.Height = 48;
    // The rig does not create "videos", so a run that saves has to make the folder itself.
    Options.Target = fs::path(Folder.path().toStdString()) / "videos" / "run.avi";
    Options.KeepImages = true;
  }
  std::unique_ptr<TFrmAnimationNotification> NewRun() {
    // The draw callback ignores the step in the job and draws whatever step Project holds at that
    // moment, which ties the frames to the order of loading.
    auto run = std::make_unique<TFrmAnimationNotification>(
        Project, [this](const TRenderParams& job, int w, int h) { return DrawStep(Project, job, w, h); }, Options);
    run->ShowError = [this](const std::string& title, const std::string& text) {
      Errors.push_back(title + ": " + text);
    };
    // Answers No and keeps the text, so Opened stays empty unless the run opens the video without
    // asking.
    run->AskYesNo = [this](const std::string&, const std::string& text) {
      Questions.push_back(text);
      return false;
    };
    run->OpenVideo = [this](const fs::path& video) { Opened.push_back(video); };
    return run;
  }
  QTemporaryDir Folder;
  TFakeProject Project;
  TAnimationRunOptions Options;
  std::vector<std::string> Errors, Questions;
  std::vector<fs::path> Opened;
};

// The plain case: one frame for each of three steps, the question at the end, and a video whose
// rate and content are read back with external tools.
TEST(AnimationRun, ThreeStepsMakeThreeFramesAndAVideo) {
  TRunRig rig;
  std::unique_ptr<TFrmAnimationNotification> run = rig.NewRun();
  std::vector<std::string> actions;
  run->OnProgress = [&actions](const std::string& action, int) { actions.push_back(action); };
  EXPECT_EQ(run->Run(), TAnimationOutcome::aoSaved);
  EXPECT_TRUE(rig.Errors.empty()) << rig.Errors.front();
  // Three loads in the order of the options, then a fourth for the step that was current before
  // the run.
  EXPECT_EQ(rig.Project.Loaded, (std::vector<int>{3, 7, 12, 99})) << "back to the former step";
  ASSERT_EQ(rig.Questions.size(), 1u);
  EXPECT_EQ(rig.Questions[0],
            "Animation is finished and saved as " + rig.Options.Target.string() + ".\nDo you want to open it?");
  EXPECT_TRUE(rig.Opened.empty()) << "answered No";
  std::vector<std::string> frames;
  for (const auto& entry : fs::directory_iterator(run->FramesFolder())) frames.push_back(entry.path().filename());
  // A directory is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(frames.begin(), frames.end());
  EXPECT_EQ(frames, (std::vector<std::string>{"frame0000_0000.bmp", "frame0001_0001.bmp", "frame0002_0002.bmp"}));
  EXPECT_NE(std::find(actions.begin(), actions.end(), "3/3 frames"), actions.end());
  EXPECT_FALSE(run->Preview()->pixmap().isNull());

  // Without ffprobe the test ends here; the checks above do not depend on it.
  if (!VRK_AVAILABLE(std::system("ffprobe -version >/dev/null 2>&1") == 0, "ffprobe")) return;
  // The frame time is in whole milliseconds: 1000 / 30 is 33.3, kept as 33, so the rate reads back
  // as 1000/33 and not as 30/1.
  EXPECT_EQ(RunCommand("ffprobe -v error -count_frames -show_entries stream=nb_read_frames,r_frame_rate,width "
                       "-of default=noprint_wrappers=1 '" +
                       rig.Options.Target.string() + "'"),
            "width=64\nr_frame_rate=1000/33\nnb_read_frames=3\n")
      << "30 frames per second: 33 ms";
  // Every frame differs: the step number is drawn.
  const std::optional<std::string> sums = RunCommand("ffmpeg -v error -i '" + rig.Options.Target.string() +
                                                     "' -f framemd5 - | grep -v '^#' | cut -d, -f6 | sort -u | wc -l");
  // The sixth field of a framemd5 line is the frame's hash. Counting the distinct hashes gives 3
  // only if no two frames are alike.
  ASSERT_TRUE(sums);
  // The pipeline ends in wc, so a failing ffmpeg gives a count of 0 here rather than an empty
  // result above.
  EXPECT_EQ(std::stoi(*sums), 3);
}

// Two steps with four camera positions each make 2 x 4 = 8 jobs but only two loads, because the
// jobs of one step share its load.
TEST(AnimationRun, ShownAnimationOpensWithoutAskingAndRotationsTurnEachStep) {
  TRunRig rig;
  rig.Options.Steps = {3, 7};
  rig.Options.RotateCamera = true;
  rig.Options.RotateSteps = 4;
  rig.Options.ShowAnimation = true;
  rig.Options.KeepImages = false;
  std::unique_ptr<TFrmAnimationNotification> run = rig.NewRun();
  EXPECT_EQ(run->Run(), TAnimationOutcome::aoSaved);
  EXPECT_EQ(run->Jobs().size(), 8u);
  EXPECT_EQ(rig.Project.Loaded, (std::vector<int>{3, 7, 99})) << "two loads, then back";
  EXPECT_TRUE(rig.Questions.empty());
  EXPECT_EQ(rig.Opened, std::vector<fs::path>{rig.Options.Target});
  // The path is copied first, since the run that knows it is destroyed on the next line.
  const fs::path folder = run->FramesFolder();
  run.reset();
  EXPECT_FALSE(fs::exists(folder)) << "the frames go with their folder";
}

// Puts one existing video through five runs that must not replace it: locked, cancelled while
// loading, cancelled while saving, stopped by an unreadable step, and failed while saving. The
// order matters, as the parts share the rig and its lists.
TEST(AnimationRun, FailuresAndCancellationsKeepTheOldVideo) {
  TRunRig rig;
  // The old video has to exist before the first run, so the test makes the folder. The temporary
  // stream on the next line closes at once, which puts the text on disk.
  fs::create_directories(rig.Options.Target.parent_path());
  std::ofstream(rig.Options.Target) << "the old video";
  // Reads the file anew at each call, so every check sees what the last run left.
  const auto oldVideo = [&rig] {
    std::ifstream in(rig.Options.Target, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };

  // Read-only: the locked-file message before any frame is drawn.
  fs::permissions(rig.Options.Target, fs::perms::owner_read);
  EXPECT_EQ(rig.NewRun()->Run(), TAnimationOutcome::aoFailed);
  ASSERT_EQ(rig.Errors.size(), 1u);
  EXPECT_EQ(rig.Errors[0],
            "Create animation: The animation file seems to be locked by another process. Is it currently opened in "
            "another program?");
  // No step was requested, so the target is tested before the project is touched.
  EXPECT_TRUE(rig.Project.Loaded.empty());
  // Write access is given back, or the later runs would stop at the same message and never reach
  // their own case.
  fs::permissions(rig.Options.Target, fs::perms::owner_read | fs::perms::owner_write);

  // Cancelled while the first step loads: no message, no new file.
  rig.Errors.clear();
  std::unique_ptr<TFrmAnimationNotification> run = rig.NewRun();
  // The callback holds the variable and not the form, and clicks from inside Run, so the cancel
  // arrives while the run is under way.
  run->OnProgress = [&run](const std::string& action, int) {
    if (action == "load new step") run->CancelButton()->click();
  };
  EXPECT_EQ(run->Run(), TAnimationOutcome::aoCancelled);
  EXPECT_TRUE(rig.Errors.empty());
  EXPECT_EQ(oldVideo(), "the old video");

  // Cancelled while saving.
  run = rig.NewRun();
  // Calls the cancel method directly, where the part above goes through the button.
  run->OnProgress = [&run](const std::string& action, int) {
    if (action == "Saving...") run->CancelAnimation();
  };
  EXPECT_EQ(run->Run(), TAnimationOutcome::aoCancelled);
  EXPECT_TRUE(rig.Errors.empty());
  EXPECT_EQ(oldVideo(), "the old video");

  // A step that cannot be read stops the run with its reason.
  rig.Project.BrokenStep = 7;
  // An unreadable step counts as cancelled, not failed, although a message is shown. Step 3 loads
  // first; the run stops at 7.
  EXPECT_EQ(rig.NewRun()->Run(), TAnimationOutcome::aoCancelled);
  ASSERT_EQ(rig.Errors.size(), 1u);
  EXPECT_EQ(rig.Errors[0],
            "Error creating animations: An error occurred while reading step 7. The step could not be read. Creating "
            "the animation will be aborted.");
  EXPECT_EQ(oldVideo(), "the old video");

  // A failed save (a frame of another size) keeps the old video too.
  rig.Errors.clear();
  // No step is broken any more, so the only fault left is the frame size.
  rig.Project.BrokenStep = -1;
  // The job with StepIndex 1 gets a picture 32 wide instead of 64, so the first frame fits and the
  // second does not.
  auto odd = std::make_unique<TFrmAnimationNotification>(
      rig.Project,
      [&rig](const TRenderParams& job, int w, int h) {
        return DrawStep(rig.Project, job, job.StepIndex == 1 ? w / 2 : w, h);
      },
      rig.Options);
  odd->ShowError = [&rig](const std::string& title, const std::string& text) { rig.Errors.push_back(title); };
  EXPECT_EQ(odd->Run(), TAnimationOutcome::aoFailed);
  EXPECT_EQ(rig.Errors, std::vector<std::string>{"Create animation"});
  EXPECT_EQ(oldVideo(), "the old video");
  // Listing the folder also catches a partly written file that one of the five runs might have
  // left.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(rig.Options.Target.parent_path()))
    left.push_back(entry.path().filename());
  EXPECT_EQ(left, std::vector<std::string>{"run.avi"}) << "nothing else beside the target";
}

// A frame source that asks for the pre-run and notes what the run asks of
// it, with the step current at each call.
class TRecordingFrames : public IAnimationFrames {
 public:
  explicit TRecordingFrames(TFakeProject& project, std::vector<std::string>& calls)
      : FProject(project), FCalls(calls) {}
  // Answering true makes the run visit the steps once before any frame is drawn.
  bool NeedsPreRun() override { return true; }
  void PreRunStep(int index) override { Note("prerun", index); }
  void BeginFrames() override { FCalls.push_back("begin"); }
  void EndFrames() override { FCalls.push_back("end"); }
  void StepLoaded(int index) override { Note("loaded", index); }
  // Leaves no note, so the call list holds the step events alone and stays independent of the
  // number of frames.
  QImage RenderFrame(const TRenderParams& job, int width, int height) override {
    return DrawStep(FProject, job, width, height);
  }

 private:
  // Writes for example "prerun 1@7": index 1 in the list of steps, with step 7 current. The part
  // after the @ proves that the step was loaded before the call.
  void Note(const char* what, int index) {
    FCalls.push_back(std::string(what) + " " + std::to_string(index) + "@" + std::to_string(FProject.CurrentStep()));
  }
  TFakeProject& FProject;
  // Belongs to the test and must outlive the run, which owns this frame source.
  std::vector<std::string>& FCalls;
};

// Checks the order of calls between a run and its frame source, first for a complete run and then
// for one cancelled in the pre-run.
TEST(AnimationRun, ThePreRunVisitsEveryStepBeforeTheFramesAndItsCancelLeavesNoFile) {
  TRunRig rig;
  std::vector<std::string> calls;
  auto run = std::make_unique<TFrmAnimationNotification>(
      rig.Project, std::make_unique<TRecordingFrames>(rig.Project, calls), rig.Options);
  run->AskYesNo = [](const std::string&, const std::string&) { return false; };
  run->ShowError = [&rig](const std::string& title, const std::string& text) { rig.Errors.push_back(text); };
  std::vector<std::string> actions;
  run->OnProgress = [&actions](const std::string& action, int) { actions.push_back(action); };
  EXPECT_EQ(run->Run(), TAnimationOutcome::aoSaved);
  EXPECT_TRUE(rig.Errors.empty());
  EXPECT_EQ(calls, (std::vector<std::string>{"prerun 0@3", "prerun 1@7", "prerun 2@12", "begin", "loaded 0@3",
                                             "loaded 1@7", "loaded 2@12", "end"}));
  // Each step is loaded twice, once for the pre-run and once for its frames, before the return to
  // 99.
  EXPECT_EQ(rig.Project.Loaded, (std::vector<int>{3, 7, 12, 3, 7, 12, 99}));
  EXPECT_NE(std::find(actions.begin(), actions.end(), "Prerun 3/3"), actions.end());
  EXPECT_TRUE(fs::exists(rig.Options.Target));

  // Cancelled in the pre-run: no message, no file, back at the former step.
  fs::remove(rig.Options.Target);
  // Both lists are emptied so that the second run is judged by its own entries only.
  calls.clear();
  rig.Project.Loaded.clear();
  run = std::make_unique<TFrmAnimationNotification>(rig.Project, std::make_unique<TRecordingFrames>(rig.Project, calls),
                                                    rig.Options);
  run->ShowError = [&rig](const std::string& title, const std::string& text) { rig.Errors.push_back(text); };
  run->OnProgress = [&run](const std::string& action, int) {
    // This progress text comes before the second step is loaded, so step 7 appears in neither
    // list.
    if (action == "Prerun 2/3") run->CancelButton()->click();
  };
  EXPECT_EQ(run->Run(), TAnimationOutcome::aoCancelled);
  EXPECT_TRUE(rig.Errors.empty());
  // Neither "begin" nor "end" is noted: a run that never began its frames does not end them.
  EXPECT_EQ(calls, (std::vector<std::string>{"prerun 0@3"}));
  EXPECT_EQ(rig.Project.Loaded, (std::vector<int>{3, 99}));
  EXPECT_FALSE(fs::exists(rig.Options.Target));
}

TEST(AnimationRun, TheProgressWindowOpensWhereItWasLeft) {
  TRunRig rig;
  // The helper works with plain pointers, so the form is released to it and deleted by the last
  // argument.
  test_support::ExpectReopensWhereLeft(
      "TFrmAnimationNotification", [&rig] { return rig.NewRun().release(); }, [](QWidget* form) { delete form; });
}

}  // namespace
}  // namespace vrk::exports::gui
