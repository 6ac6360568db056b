#pragma once
// Reads bytes as the body of a text-form block file (after its banner and
// header line, so that every input takes the text reader's road) and
// touches everything the block file fuzzer touches. Failures must be
// EVrkError exceptions; anything else (a crash, a sanitizer report, an
// unbounded allocation) is a fault of the reader. Shared by the fuzz target
// and the test that replays its corpus.

#include <cstddef>
#include <cstdint>
#include <string>

#include "files/fuzz/block_file_exercise.h"

namespace vrk::files::fuzz {

inline void ExerciseTextFormFile(const std::uint8_t* data, std::size_t size, const std::string& scratchFile) {
  std::string text = "\xEF\xBB\xBF*** GORVAN BINARY FILE - HUMANE REPRESENTATION ***\r\nFuzzed text form\r\n";
  text.append(reinterpret_cast<const char*>(data), size);
  ExerciseBlockFile(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), scratchFile);
}

}  // namespace vrk::files::fuzz
