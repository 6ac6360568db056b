/*
 * Ranks editor kinds by counting, on facility bit sets, what each lacks.
 */
#include "commands/editor_classes.h"

#include <bit>
#include <limits>

#include "commands/commands_errors.h"

namespace vrk::commands {

int TCommandLineEditorFacilities::Missing(const TCommandLineEditorFacilities& wanted) const {
  // The mask with wanted clears the high bits that ~ sets after promotion to int: wanted 0b110
  // against 0b010 leaves 0b100, so one is missing.
  return std::popcount(static_cast<unsigned>(wanted.FBits & ~FBits));
}

std::size_t ChooseEditorClass(const std::vector<TEditorClassInfo>& classes,
                              const TCommandLineEditorFacilities& required,
                              const TCommandLineEditorFacilities& firstPreferred,
                              const TCommandLineEditorFacilities& secondPreferred) {
  std::size_t best = classes.size();
  int bestFirst = std::numeric_limits<int>::max(), bestSecond = std::numeric_limits<int>::max();
  for (std::size_t i = 0; i < classes.size(); ++i) {
    const TEditorClassInfo& info = classes[i];
    // Usable is asked only of a class that has the required facilities, and an empty function is
    // skipped because calling it would throw.
    if (!info.Facilities.Contains(required) || (info.Usable && !info.Usable())) continue;
    const int first = info.Facilities.Missing(firstPreferred);
    const int second = info.Facilities.Missing(secondPreferred);
    // Strict comparisons keep the earlier class on a tie: for misses (1, 0), (0, 2), (0, 2)
    // position 1 wins.
    if (first < bestFirst || (first == bestFirst && second < bestSecond)) {
      best = i;
      bestFirst = first;
      bestSecond = second;
    }
  }
  if (best == classes.size()) throw ECommandsError("No command editor offers the required facilities");
  return best;
}

}  // namespace vrk::commands
