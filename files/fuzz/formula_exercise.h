#pragma once
// One run of the user-formula reader over arbitrary bytes, with the formula
// editor switched on: the shared body of the fuzz target and of the test
// that replays its corpus. Every input gives a list (possibly empty); nothing
// may escape, crash or hang. It is read once more under a bound of
// kSmallBound bytes, so that files over the bound come from small inputs:
// such a file must give no formula and say why (a fault traps).

#include <cstdint>
#include <fstream>
#include <string>

#include "files/calculated_results.h"
#include "runtime/hidden_toggle_query.h"

namespace vrk::files::fuzz {

inline void ExerciseFormulaFile(const std::uint8_t* data, std::size_t size, const std::string& scratchFile) {
  {
    std::ofstream out(scratchFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  runtime::SetHiddenToggleQuery([](std::string_view name) { return name == "FORMULA_EDITOR"; });
  TCalculatedResults results;
  const std::string problem = results.LoadFromFile(scratchFile);
  for (int i = 0; i < results.Count(); ++i) (void)results[i].Clone();
  // A file not read gives nothing.
  if (!problem.empty() && results.Count() != 0) __builtin_trap();
  constexpr std::size_t kSmallBound = 1024;
  const std::string bounded = results.LoadFromFile(scratchFile, kSmallBound);
  if (size > kSmallBound && (bounded.empty() || results.Count() != 0)) __builtin_trap();
  if (size <= kSmallBound && (bounded != problem)) __builtin_trap();
  runtime::SetHiddenToggleQuery({});
}

}  // namespace vrk::files::fuzz
