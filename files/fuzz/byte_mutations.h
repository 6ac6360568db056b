#pragma once
// The mutations the fuzz exercises' runners without libFuzzer share (the
// readers of the stored views, the plot annotations and the curve points
// in views/fuzz, the step-result loaders in results/fuzz): bytes inserted,
// the input cut short or a stretch left out, a stretch repeated up to
// thousands of times (an element opened again and again, a block's values
// many times over), two inputs spliced. Each changes "bytes" at "at" (0 to
// its size) with the runner's random numbers.

#include <cstddef>
#include <random>
#include <string>
#include <vector>

namespace vrk::files::fuzz {

// 0 .. count - 1 (0 for no choice).
inline std::size_t PickBelow(std::mt19937_64& random, std::size_t count) {
  return count == 0 ? std::size_t{0} : static_cast<std::size_t>(random() % count);
}

inline void InsertBytes(std::mt19937_64& random, std::string& bytes, std::size_t at) {
  bytes.insert(at, std::string(1 + PickBelow(random, 8), static_cast<char>(random())));
}

inline void CutOrLeaveOut(std::mt19937_64& random, std::string& bytes, std::size_t at) {
  if (random() % 2 != 0)
    bytes.resize(at);
  else
    bytes.erase(at, PickBelow(random, 64));
}

inline void RepeatStretch(std::mt19937_64& random, std::string& bytes, std::size_t at) {
  const std::size_t length = 1 + PickBelow(random, 24);
  if (at + length > bytes.size()) return;
  const std::string stretch = bytes.substr(at, length);
  std::string repeated;
  for (std::size_t n = 1 + PickBelow(random, 3000); n > 0; --n) repeated += stretch;
  bytes.insert(at, repeated);
}

inline void SpliceWithAnother(std::mt19937_64& random, std::string& bytes, std::size_t at,
                              const std::vector<std::string>& inputs) {
  const std::string& other = inputs[PickBelow(random, inputs.size())];
  bytes = bytes.substr(0, at) + other.substr(PickBelow(random, other.size() + 1));
}

}  // namespace vrk::files::fuzz
