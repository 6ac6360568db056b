#pragma once
// Runs a short Python script with Debian's interpreter (which has numpy) and
// returns the numbers it prints, so that tests can compare against an
// independent computation. Returns nothing when the interpreter or numpy is
// missing; the caller then skips the check.

#include <optional>
#include <string>
#include <vector>

namespace vrk::materials::testing {

std::optional<std::vector<double>> RunNumpy(const std::string& script);

}  // namespace vrk::materials::testing
