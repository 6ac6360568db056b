#pragma once
// One run of the user-formula reader over arbitrary bytes, with the formula
// editor switched on: the shared body of the fuzz target and of the test
// that replays its corpus. Every input gives a list (possibly empty); nothing
// may escape, crash or hang.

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
  results.LoadFromFile(scratchFile);
  for (int i = 0; i < results.Count(); ++i) (void)results[i].Clone();
  runtime::SetHiddenToggleQuery({});
}

}  // namespace vrk::files::fuzz
