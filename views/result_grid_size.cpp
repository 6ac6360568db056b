/*
 * Keeps steps and counts of a grid in agreement with its size. The fields are public and nothing
 * updates them by itself: after changing steps call CountsFromSteps, after changing counts
 * StepsFromCounts.
 */
#include "views/result_grid_size.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vrk::views {

namespace {

// A zero step makes the division give infinity, or NaN for a zero size, so finiteness is tested as
// well as the sign.
bool UsableCount(double count) { return std::isfinite(count) && count > 0; }

}  // namespace

void TResultGridSize::SetGridData(TGridResultType type, const geometry::TVrkPointRec& offset,
                                  const geometry::TVrkPointRec& step, const geometry::TVrkPointRec& totalSize) {
  Type = type;
  Offset = offset;
  Step = step;
  TotalSize = {totalSize.X, std::max(totalSize.Y, 1.0), std::max(totalSize.Z, 1.0)};
  CountsFromSteps();
  const bool usable = UsableCount(Counts.X) && UsableCount(Counts.Y) && UsableCount(Counts.Z);
  // One bad axis replaces all three steps: size 60 x 30 x 1 with a zero X step gets step 2
  // everywhere and counts 30, 15 and 0.5, which TotalPoints takes as 30 * 15 * 1 = 450.
  if (!usable || Counts.GetVectorLength() < 1e-10) {
    const double s = std::max({TotalSize.X, TotalSize.Y, TotalSize.Z}) / 30;
    Step = {s, s, s};
    CountsFromSteps();
  }
}

void TResultGridSize::CountsFromSteps() { Counts = {TotalSize.X / Step.X, TotalSize.Y / Step.Y, TotalSize.Z / Step.Z}; }

void TResultGridSize::StepsFromCounts() {
  const auto step = [](double size, double count) { return size / std::max(count, 1.0); };
  Step = {step(TotalSize.X, Counts.X), step(TotalSize.Y, Counts.Y), step(TotalSize.Z, Counts.Z)};
}

std::int64_t TResultGridSize::TotalPoints() const {
  constexpr double kMax = static_cast<double>(std::numeric_limits<std::int64_t>::max());
  double total = 1;
  for (const double count : {Counts.X, Counts.Y, Counts.Z}) {
    if (!std::isfinite(count)) return std::numeric_limits<std::int64_t>::max();
    total *= std::ceil(count);
  }
  // As a double the limit rounds up to 2^63, which no longer fits the integer, hence >= before the
  // cast.
  if (total >= kMax) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(total);
}

int TResultGridSize::Rows() const {
  switch (Type) {
    case TGridResultType::grtxyz: return 3;
    case TGridResultType::grtxy:
    case TGridResultType::grt12: return 2;
    case TGridResultType::grt1: return 1;
  }
  return 3;
}

}  // namespace vrk::views
