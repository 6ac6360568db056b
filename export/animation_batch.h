#pragma once
// The headless part of an animation run: the order of the steps, the render
// jobs (one frame per step, or a full turn of the camera per step), the
// frame files' names, the frame time of a speed, and the safe handling of
// the target file.
//
// Frames: "frame" + S + "_" + N + ".bmp" in the run's own folder, S the
// step's index in the list and N the running frame number, both with at
// least four digits, upper-case hexadecimal (decimal with the hidden toggle
// "OUTPUT_ANIMATION_DECIMAL_NUMBERING"). With rotation a step gives one job
// per k = 1 .. RotateSteps at the angle k / RotateSteps x 2 pi added to the
// view's horizontal angle: the first frame is turned by one increment, the
// last by a full circle.

#include <filesystem>
#include <string>
#include <vector>

namespace vrk::exports {

struct TRenderParams {
  double Angle1 = 0;  // horizontal camera angle (radians)
  double Angle2 = 0;  // vertical camera angle (radians)
  std::filesystem::path Filename;
  int StepIndex = 0;
};

struct TAnimationBatchOptions {
  int StepCount = 0;
  bool RotateCamera = false;
  int RotateSteps = 0;
  double Alpha1 = 0;  // the view's angles
  double Alpha2 = 0;
  std::filesystem::path Folder;
  bool DecimalNumbering = false;
};

std::vector<TRenderParams> BuildAnimationBatch(const TAnimationBatchOptions& options);
std::string AnimationFrameName(int stepIndex, int frameNumber, bool decimal);

// A selected step: its number and the calculation order of its phase.
struct TAnimationStep {
  int StepNumber = 0;
  int PhaseOrder = 0;
};
// Phase order first, step number within a phase; stable for equal keys.
void SortAnimationSteps(std::vector<TAnimationStep>& steps);

// Milliseconds per frame at "framesPerSecond" (30 gives 33).
int AnimationFrameTime(double framesPerSecond);

// What stops a save before any frame is written: "" when the target can be
// written (its folder is created when missing), else the message to show.
// An existing target is opened for writing without truncating it, and one
// marked read-only counts as locked; nothing of it changes.
std::string CheckAnimationTarget(const std::filesystem::path& target);

}  // namespace vrk::exports
