#pragma once
// The body of the binary storage fuzz target, shared by the libFuzzer build
// (build_fuzz.sh) and by the test that replays the corpus in every build.

#include <cstddef>
#include <cstdint>

namespace vrk::objectmodel {

// Loads "data" as a binary storage file (read-only and cached), walks and
// re-saves what loads; swallows only storage errors.
void FuzzBinaryStorageReader(const std::uint8_t* data, std::size_t size);

}  // namespace vrk::objectmodel
