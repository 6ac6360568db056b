/*
 * Checks the frame list of an animation, the names and times of its frames, the order of its
 * steps, the test of the video's path and the settings kept in the registry. The batch tests work
 * on values alone, with a folder that need not exist, while the target and settings tests use real
 * files in a scratch folder. The tests share no state, but within a test the options, files and
 * registry carry over from one step to the next, so the order of the steps matters.
 */
#include "export/animation_batch.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <numbers>

#include "export/animation_settings.h"
#include "runtime/user_registry.h"

namespace vrk::exports {
namespace {

namespace fs = std::filesystem;

// mkdtemp writes the final name over the six X's, so the pattern is a mutable string and not a
// literal. The destructor uses the error_code forms because an exception that leaves a destructor
// ends the program.
struct TBatchScratch {
  TBatchScratch() {
    std::string pattern = ::testing::TempDir() + "animation_XXXXXX";
    Path = ::mkdtemp(pattern.data());
  }
  ~TBatchScratch() {
    std::error_code error;
    fs::permissions(Path, fs::perms::owner_all, fs::perm_options::add, error);
    fs::remove_all(Path, error);
  }
  fs::path Path;
};

TEST(AnimationBatch, OneFramePerStepOrATurnPerStep) {
  TAnimationBatchOptions options;
  options.StepCount = 3;
  options.Folder = "/run/animation";
  std::vector<TRenderParams> jobs = BuildAnimationBatch(options);
  ASSERT_EQ(jobs.size(), 3u);
  // The name holds the step index, then a frame number that runs through the whole batch; without
  // rotation the two are equal.
  EXPECT_EQ(jobs[0].Filename, fs::path("/run/animation/frame0000_0000.bmp"));
  EXPECT_EQ(jobs[2].Filename, fs::path("/run/animation/frame0002_0002.bmp"));
  EXPECT_EQ(jobs[2].StepIndex, 2);

  options.StepCount = 2;
  options.RotateCamera = true;
  options.RotateSteps = 4;
  options.Alpha1 = 0.25;
  options.Alpha2 = -0.5;
  jobs = BuildAnimationBatch(options);
  ASSERT_EQ(jobs.size(), 8u);
  const double quarter = std::numbers::pi / 2;
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(jobs[i].StepIndex, i / 4);
    // A step's first frame is already a quarter past Alpha1 and its last a full turn past it: job
    // 5 belongs to step 1 and stands at 0.25 + 2 quarters.
    EXPECT_NEAR(jobs[i].Angle1, 0.25 + quarter * (i % 4 + 1), 1e-12) << "+90 ... +360 degrees";
    EXPECT_EQ(jobs[i].Angle2, -0.5);
  }
  EXPECT_EQ(jobs[7].Filename.filename(), "frame0001_0007.bmp");
  // RotateCamera is still set here, so zero turns per step leave no frames at all, whatever the
  // step count.
  options.RotateSteps = 0;
  EXPECT_TRUE(BuildAnimationBatch(options).empty());

  // The eleventh frame, in hexadecimal and with the decimal toggle.
  EXPECT_EQ(AnimationFrameName(0, 10, false), "frame0000_000A.bmp");
  EXPECT_EQ(AnimationFrameName(0, 10, true), "frame0000_0010.bmp");
  // 70000 is 11170 in hexadecimal: four digits are the least width, and longer numbers are not
  // cut.
  EXPECT_EQ(AnimationFrameName(3, 70000, false), "frame0003_11170.bmp");

  EXPECT_EQ(AnimationFrameTime(30), 33);
  EXPECT_EQ(AnimationFrameTime(1), 1000);
  EXPECT_EQ(AnimationFrameTime(0), 1000) << "no speed: one frame a second";
}

TEST(AnimationBatch, StepsFollowThePhasesCalculationOrder) {
  // Phase orders: the phase of steps 5..6 is calculated before that of 2..3.
  std::vector<TAnimationStep> steps = {{2, 1}, {5, 0}, {3, 1}, {6, 0}, {1, 2}};
  SortAnimationSteps(steps);
  std::vector<int> numbers;
  for (const TAnimationStep& step : steps) numbers.push_back(step.StepNumber);
  // Order 0 gives 5 and 6, order 1 gives 2 and 3, order 2 gives 1; the step number decides nothing
  // across phases.
  EXPECT_EQ(numbers, (std::vector<int>{5, 6, 2, 3, 1}));
}

TEST(AnimationBatch, TargetIsCheckedWithoutTouchingIt) {
  TBatchScratch scratch;
  EXPECT_EQ(CheckAnimationTarget(scratch.Path / "new" / "folder" / "video.avi"), "");
  EXPECT_TRUE(fs::is_directory(scratch.Path / "new" / "folder"));
  EXPECT_TRUE(fs::is_empty(scratch.Path / "new" / "folder")) << "the probe is gone";

  const fs::path old = scratch.Path / "old.avi";
  std::ofstream(old) << "the old video";
  EXPECT_EQ(CheckAnimationTarget(old), "");
  // The old text has 13 characters; opening the file for plain writing would have left 0.
  EXPECT_EQ(fs::file_size(old), 13u) << "not truncated";

  const std::string locked =
      "The animation file seems to be locked by another process. Is it currently opened in another program?";
  fs::permissions(old, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(CheckAnimationTarget(old), locked);
  EXPECT_EQ(fs::file_size(old), 13u);

  // A regular file stands where the folder should be, so the folder cannot be made and its message
  // comes, not the one for a locked file.
  std::ofstream(scratch.Path / "file") << "x";
  EXPECT_EQ(CheckAnimationTarget(scratch.Path / "file" / "video.avi"),
            "Could not create the folder to save the animation to.");
}

TEST(AnimationSettings, RoundTripAndAWrongTypedValueStopsReading) {
  TBatchScratch scratch;
  runtime::TUserRegistry registry(scratch.Path / "registry.json");
  TAnimationSettings read = TAnimationSettings::Defaults(640, 480);
  EXPECT_FALSE(read.ReadFromRegistry(registry)) << "no key yet";
  EXPECT_EQ(read.ImageWidth, 640);
  EXPECT_EQ(read.AnimationSpeed, 30);
  EXPECT_EQ(read.RotationSteps, 90);
  EXPECT_TRUE(read.LockAspectRatio && read.ShowLegend && !read.RotateCamera);

  // The values checked against known defaults all differ from them, so a value that was not read
  // back would show.
  TAnimationSettings written;
  written.ImageWidth = 800;
  written.ImageHeight = 600;
  written.LockAspectRatio = false;
  written.ShowAnimation = true;
  written.ShowTitle = true;
  written.ShowRulers = true;
  written.RotateCamera = true;
  written.UseCurrentLegendAndDeformation = true;
  written.ShowLegend = false;
  written.Compressor = "Motion JPEG";
  written.RotationSteps = 36;
  written.AnimationSpeed = 12;
  written.WriteToRegistry(registry);
  read = TAnimationSettings::Defaults(1, 1);
  EXPECT_TRUE(read.ReadFromRegistry(registry));
  EXPECT_EQ(read.ImageWidth, 800);
  EXPECT_EQ(read.ImageHeight, 600);
  EXPECT_EQ(read.Compressor, "Motion JPEG");
  EXPECT_EQ(read.RotationSteps, 36);
  EXPECT_EQ(read.AnimationSpeed, 12);
  EXPECT_TRUE(read.ShowAnimation && read.ShowTitle && read.ShowRulers && read.RotateCamera &&
              read.UseCurrentLegendAndDeformation && !read.ShowLegend && !read.LockAspectRatio);

  // "Compressor" as a number: the values before it in the reading order
  // (ImageWidth ... AnimationSpeed) are taken, the rest keep the defaults.
  registry.WriteInteger(kAnimationSettingsKey, "Compressor", 5);
  // The registry still holds 36 rotation steps and a hidden legend, so 90 and true below show that
  // reading stopped at the compressor.
  read = TAnimationSettings::Defaults(1, 1);
  EXPECT_FALSE(read.ReadFromRegistry(registry));
  EXPECT_EQ(read.AnimationSpeed, 12);
  EXPECT_EQ(read.Compressor, "");
  EXPECT_EQ(read.RotationSteps, 90);
  EXPECT_TRUE(read.ShowLegend);
}

}  // namespace
}  // namespace vrk::exports
