// Runs the fuzz exercises of the step-result loaders without libFuzzer,
// inside the sanitizer build of the tests (clang does not build the results
// library): every input of a corpus folder, then "cases" random mutations
// of them, aimed at block files: a 32-bit value set to a node number no
// rule allows, to none (0), to one past the mesh or to a huge or negative
// number; bytes changed, inserted or cut; a stretch repeated up to
// thousands of times; two inputs spliced. A fault (an exception, a crash, a
// sanitizer report, a structure with an unset node, a sound step refused on
// the way back) ends the run; the input is kept first as <scratch>.last, so
// that it can be added to the corpus.
// Build and run: results/fuzz/run_mutations.sh (see there).
// Usage: mutation_driver structure-references|result2d-step|result3d-step <corpus folder> <cases> [seed]

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "files/fuzz/byte_mutations.h"
#include "results/fuzz/result2d_step_exercise.h"
#include "results/fuzz/result3d_loader_exercise.h"
#include "results/fuzz/structure_references_exercise.h"
#include "results/results_unit.h"

namespace {

// "words" is the offset where the input's 32-bit values start (the
// structure-reference inputs: after their three selector bytes), or -1 for
// values anywhere.
std::string Mutated(std::mt19937_64& random, const std::vector<std::string>& inputs, long words) {
  using namespace vrk::files::fuzz;
  const auto pick = [&random](std::size_t count) { return PickBelow(random, count); };
  std::string bytes = inputs[pick(inputs.size())];
  const int steps = 1 + static_cast<int>(random() % 4);
  for (int step = 0; step < steps; ++step) {
    const std::size_t at = pick(bytes.size() + 1);
    switch (random() % 7) {
      case 0:
      case 1: {  // a value set to a node number of the wall's mesh, or none
        static const std::int32_t kValues[] = {-689, -1, 0, 1, 689, 690, 691, 692, 100000, 2147483647, -2147483647 - 1};
        std::int32_t value = kValues[pick(std::size(kValues))];
        if (random() % 4 == 0) value = static_cast<std::int32_t>(1 + pick(691));
        std::size_t position = at;
        if (words >= 0) {
          if (bytes.size() < static_cast<std::size_t>(words) + 4) bytes.resize(static_cast<std::size_t>(words) + 8);
          position = static_cast<std::size_t>(words) + 4 * pick((bytes.size() - static_cast<std::size_t>(words)) / 4);
        }
        if (position + 4 > bytes.size()) break;
        std::memcpy(bytes.data() + position, &value, 4);
        break;
      }
      case 2:  // a byte changed, or a selector byte
        if (!bytes.empty())
          bytes[words >= 0 && random() % 2 == 0 ? pick(3) : pick(bytes.size())] = static_cast<char>(random());
        break;
      case 3: InsertBytes(random, bytes, at); break;
      case 4: CutOrLeaveOut(random, bytes, at); break;
      case 5: RepeatStretch(random, bytes, at); break;
      default: SpliceWithAnother(random, bytes, at, inputs); break;
    }
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s structure-references|result2d-step|result3d-step <corpus> <cases> [seed]\n",
                 argv[0]);
    return 2;
  }
  const std::string reader = argv[1];
  vrk::results::LibraryUnit().Initialise();
  std::function<void(const std::uint8_t*, std::size_t, const std::string&)> exercise;
  long words = -1;
  if (reader == "structure-references") {
    exercise = vrk::results::fuzz::ExerciseStructureReferences;
    words = 3;
  } else if (reader == "result2d-step") {
    exercise = vrk::results::fuzz::ExerciseResult2DStep;
  } else if (reader == "result3d-step") {
    exercise = vrk::results::fuzz::ExerciseResult3DLoader;
  } else {
    std::fprintf(stderr, "unknown reader %s\n", reader.c_str());
    return 2;
  }
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("vrk-result-mutations-" + std::to_string(::getpid()));
  std::filesystem::create_directories(scratch);
  const long cases = std::strtol(argv[3], nullptr, 10);
  const std::size_t inputs = vrk::files::fuzz::RunCorpusAndMutations(
      argv[2], cases, argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1, scratch.string(),
      [words](std::mt19937_64& random, const std::vector<std::string>& corpus) {
        return Mutated(random, corpus, words);
      },
      exercise);
  std::filesystem::remove_all(scratch);
  if (inputs == 0) return 2;
  std::printf("%s: %zu inputs and %ld mutations read or refused cleanly\n", reader.c_str(), inputs, cases);
  return 0;
}
