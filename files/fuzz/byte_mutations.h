#pragma once
// The mutations and the loop the fuzz exercises' runners without
// libFuzzer share (the readers of the stored views, the plot annotations
// and the curve points in views/fuzz, the step-result loaders in
// results/fuzz): bytes inserted, the input cut short or a stretch left
// out, a stretch repeated up to thousands of times (an element opened
// again and again, a block's values many times over), two inputs spliced.
// Each changes "bytes" at "at" (0 to its size) with the runner's random
// numbers.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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

// The runners' loop: reads every file of "corpus", hands each to
// "exercise" with "scratch", then "cases" mutations of them that "mutate"
// makes from random numbers seeded with "seed". Each input is written to
// <scratch>.last before it is read, so that the one a fault ends the run on
// can be added to the corpus; <scratch>.last is removed when the run ends.
// Returns the number of corpus inputs; with none, nothing is run.
using TExercise = std::function<void(const std::uint8_t*, std::size_t, const std::string&)>;
using TMutation = std::function<std::string(std::mt19937_64&, const std::vector<std::string>&)>;
inline std::size_t RunCorpusAndMutations(const std::filesystem::path& corpus, long cases, std::uint64_t seed,
                                         const std::string& scratch, const TMutation& mutate,
                                         const TExercise& exercise) {
  std::vector<std::string> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    std::ifstream in(entry.path(), std::ios::binary);
    inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (inputs.empty()) return 0;
  std::mt19937_64 random(seed);
  const std::string last = scratch + ".last";
  for (long n = -static_cast<long>(inputs.size()); n < cases; ++n) {
    const std::string bytes = n < 0 ? inputs[static_cast<std::size_t>(-n - 1)] : mutate(random, inputs);
    std::ofstream(last, std::ios::binary) << bytes;
    exercise(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), scratch);
  }
  std::filesystem::remove(last);
  return inputs.size();
}

}  // namespace vrk::files::fuzz
