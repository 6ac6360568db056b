// Runs the fuzz exercises of the stored views, the plot annotations and
// the curve-point files without libFuzzer, inside the sanitizer build of
// the tests (whose libraries clang does not build): every input of a corpus
// folder, then "cases" random mutations of them (bytes changed, inserted or
// cut, a stretch repeated up to thousands of times, which nests elements
// deeply, a number made huge or no number, two inputs spliced). A fault
// ends the run with the sanitizer's report; the input is kept first as
// <scratch>.last, so that it can be added to the corpus.
// Build and run: views/fuzz/run_mutations.sh (see there).
// Usage: mutation_driver stored-views|plot-annotations|curve-points <corpus folder> <cases> [seed]

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "curves/curves_unit.h"
#include "curves/fuzz/curve_points_exercise.h"
#include "files/fuzz/byte_mutations.h"
#include "model/definitions/data_model_texts.h"
#include "plot/fuzz/plot_annotations_exercise.h"
#include "views/fuzz/stored_views_exercise.h"
#include "views/views_unit.h"

namespace {

std::string Mutated(std::mt19937_64& random, const std::vector<std::string>& inputs) {
  using namespace vrk::files::fuzz;
  const auto pick = [&random](std::size_t count) { return PickBelow(random, count); };
  std::string text = inputs[pick(inputs.size())];
  const int steps = 1 + static_cast<int>(random() % 4);
  for (int step = 0; step < steps; ++step) {
    const std::size_t at = pick(text.size() + 1);
    switch (random() % 7) {
      case 0:  // a byte changed
        if (!text.empty()) text[pick(text.size())] = static_cast<char>(random());
        break;
      case 1: InsertBytes(random, text, at); break;
      case 2: CutOrLeaveOut(random, text, at); break;
      case 3:  // a stretch repeated: an element opened thousands of times
        RepeatStretch(random, text, at);
        break;
      case 4: {  // a number made huge, negative or no number
        static const char* const kNumbers[] = {
            "2147483648", "-1", "99999999999999999999", "1e309", "NaN", "0", "12,5", "", "-0", "1e-400"};
        std::size_t digit = text.find_first_of("0123456789", at);
        if (digit == std::string::npos) break;
        std::size_t end = text.find_first_not_of("0123456789.", digit);
        if (end == std::string::npos) end = text.size();
        text.replace(digit, end - digit, kNumbers[pick(std::size(kNumbers))]);
        break;
      }
      case 5: SpliceWithAnother(random, text, at, inputs); break;
      default:  // a tag or a line doubled
        if (const std::size_t open = text.find_first_of("<\n", at); open != std::string::npos) {
          const std::size_t close = text.find_first_of(">\n", open + 1);
          if (close != std::string::npos) text.insert(open, text.substr(open, close - open + 1));
        }
        break;
    }
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s stored-views|plot-annotations|curve-points <corpus> <cases> [seed]\n", argv[0]);
    return 2;
  }
  const std::string reader = argv[1];
  vrk::views::LibraryUnit().Initialise();
  vrk::curves::LibraryUnit().Initialise();
  vrk::model::InitializeDataModelTexts();
  std::function<void(const std::uint8_t*, std::size_t, const std::string&)> exercise;
  std::string extension;
  if (reader == "stored-views") {
    vrk::views::fuzz::RegisterFuzzViewKind();
    exercise = vrk::views::fuzz::ExerciseStoredViews;
    extension = ".SVS";
  } else if (reader == "plot-annotations") {
    exercise = vrk::plot::fuzz::ExercisePlotAnnotations;
    extension = ".ant";
  } else if (reader == "curve-points") {
    exercise = [](const std::uint8_t* data, std::size_t size, const std::string& file) {
      if (!vrk::curves::fuzz::ExerciseCurvePointFiles(data, size, file)) std::abort();
    };
    extension = ".nsl";
  } else {
    std::fprintf(stderr, "unknown reader %s\n", reader.c_str());
    return 2;
  }
  const std::string scratch =
      (std::filesystem::temp_directory_path() / ("vrk-mutations-" + std::to_string(::getpid()) + extension)).string();
  const long cases = std::strtol(argv[3], nullptr, 10);
  const std::size_t inputs = vrk::files::fuzz::RunCorpusAndMutations(
      argv[2], cases, argc > 4 ? std::strtoull(argv[4], nullptr, 10) : 1, scratch, Mutated, exercise);
  std::filesystem::remove(scratch);
  if (inputs == 0) return 2;
  std::printf("%s: %zu inputs and %ld mutations read or refused cleanly\n", reader.c_str(), inputs, cases);
  return 0;
}
