/*
 * Implements progress reports that stay silent for short tasks, and record groups that are rebuilt
 * only when stale. The progress calls go through CheckStart, except EndProgress, which resets the
 * state for the next task. Invalidate marks a group stale, and the next VisualizeData builds it.
 */
#include "plot/visualization_item.h"

#include <chrono>

namespace vrk::plot {

namespace {
constexpr std::uint32_t kProgressDelayMs = 500;

std::uint32_t SteadyMilliseconds() {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}
}  // namespace

TProgressFuncs::TProgressFuncs(TOnStartProgress start, TOnUpdateProgress update, TOnEndProgress end, TClock clock,
                               TCursorHook cursor)
    : FOnStartProgress(std::move(start)),
      FOnUpdateProgress(std::move(update)),
      FOnEndProgress(std::move(end)),
      FClock(clock ? std::move(clock) : TClock(SteadyMilliseconds)),
      FCursor(std::move(cursor)) {}

void TProgressFuncs::CheckStart() {
  // The unsigned difference stays right when the clock wraps: a start at 4294967196 and a reading
  // of 500 give 600, which is over the delay.
  if (FDelayStart && !FProgressStarted && FClock() - FStartTime > kProgressDelayMs) {
    Announce();
    if (FCursor) FCursor(true);
    FProgressStarted = true;
  }
}

void TProgressFuncs::StartProgress(int max, const std::string& description) {
  FMaxProgress = max;
  FDescription = description;
  CheckStart();
  // A new start before anything was shown begins the delay again; once shown, the new task is
  // announced at once.
  if (!FProgressStarted) {
    FDelayStart = true;
    FStartTime = FClock();
  } else {
    Announce();
  }
}

void TProgressFuncs::SetMax(int max) {
  FMaxProgress = max;
  CheckStart();
  if (FProgressStarted) Announce();
}

void TProgressFuncs::SetDescription(const std::string& description) {
  FDescription = description;
  CheckStart();
  if (FProgressStarted) Announce();
}

void TProgressFuncs::UpdateProgress(int progress) {
  CheckStart();
  if (FProgressStarted && FOnUpdateProgress) FOnUpdateProgress(progress);
}

void TProgressFuncs::EndProgress() {
  if (FProgressStarted) {
    if (FOnEndProgress) FOnEndProgress();
    if (FCursor) FCursor(false);
  }
  FDelayStart = false;
  FProgressStarted = false;
}

void TVisualizationItem::Invalidate() {
  FIsChanged = true;
  // Handlers must not add or remove handlers, since the loop runs over the live list.
  for (auto& handler : FOnInvalidated) handler();
}

const T3DElemSide* TVisualizationItem::GetElementSide(const void* key) {
  // The lookup inserts an empty slot for a new key. The map may rehash later, but the side stays
  // at its address.
  std::unique_ptr<T3DElemSide>& side = FElementSides[key];
  if (side == nullptr) side = model::T3DElemSide::CreateGenericLink(key);
  return side.get();
}

void TVisualizationItem::VisualizeData() {
  if (!FIsChanged) return;
  BuildPlotRecs();
  // Cleared only after the build returns, so a build that throws leaves the item stale.
  FIsChanged = false;
}

}  // namespace vrk::plot
