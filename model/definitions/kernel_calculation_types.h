#pragma once
// The calculation kernel's names of its calculation-type and load codes, as
// step settings and logs show them. The kernel numbers them 0 .. 500 with
// gaps; a code without a name has the empty text.

#include <array>
#include <string>
#include <string_view>

namespace vrk::model {

inline constexpr int kKernelCalculationTypeCount = 501;

// The 501 names indexed by code, every unnamed entry empty. Built on first
// use and never changed afterwards, so it may be read from any thread.
const std::array<std::string, kKernelCalculationTypeCount>& KernelCalculationTypeNames();

// The name of a code; empty for a code outside 0 .. 500 or without a name.
std::string KernelCalculationTypeName(int code);

}  // namespace vrk::model
