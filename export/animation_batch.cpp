#include "export/animation_batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::exports {

std::string AnimationFrameName(int stepIndex, int frameNumber, bool decimal) {
  const char* format = decimal ? "frame%.4d_%.4d.bmp" : "frame%.4x_%.4x.bmp";
  return runtime::FormatDot(format, {stepIndex, frameNumber});
}

std::vector<TRenderParams> BuildAnimationBatch(const TAnimationBatchOptions& options) {
  std::vector<TRenderParams> jobs;
  int total = 0;
  const auto add = [&](double angle, int step) {
    jobs.push_back({options.Alpha1 + angle, options.Alpha2,
                    options.Folder / AnimationFrameName(step, total, options.DecimalNumbering), step});
    ++total;
  };
  for (int step = 0; step < options.StepCount; ++step) {
    if (!options.RotateCamera) {
      add(0, step);
      continue;
    }
    for (int k = 1; k <= options.RotateSteps; ++k)
      add(static_cast<double>(k) / options.RotateSteps * 2 * std::numbers::pi, step);
  }
  return jobs;
}

void SortAnimationSteps(std::vector<TAnimationStep>& steps) {
  int largest = 0;
  for (const TAnimationStep& step : steps) largest = std::max(largest, step.StepNumber);
  const auto key = [largest](const TAnimationStep& step) {
    return static_cast<long long>(largest + 1) * step.PhaseOrder + step.StepNumber;
  };
  std::stable_sort(steps.begin(), steps.end(),
                   [&key](const TAnimationStep& a, const TAnimationStep& b) { return key(a) < key(b); });
}

int AnimationFrameTime(double framesPerSecond) {
  return framesPerSecond > 0 ? static_cast<int>(std::lround(1000 / framesPerSecond)) : 1000;
}

std::string CheckAnimationTarget(const std::filesystem::path& target) {
  std::error_code error;
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder))
    return runtime::TranslateUiText("Could not create the folder to save the animation to.");
  const std::string locked = runtime::TranslateUiText(
      "The animation file seems to be locked by another process. Is it currently opened in another program?");
  struct stat status {};
  if (::stat(target.c_str(), &status) == 0) {
    if ((status.st_mode & 0222) == 0 || !S_ISREG(status.st_mode)) return locked;
    const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return locked;
    ::close(fd);
    return {};
  }
  // A new file: the folder must take one.
  std::string probe = (folder / ".animation-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return locked;
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

}  // namespace vrk::exports
