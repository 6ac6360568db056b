#pragma once
// Runs a numpy script over a block of doubles for the benchmarks that time
// numpy against our code: the script gets the paths of its input and output
// files and a repeat count, reads the doubles, and writes doubles back (the
// first one its best time in seconds). Nothing when the run fails. The
// script runs on one thread.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vrk::results::bench {

inline std::optional<std::vector<double>> RunNumpyBenchScript(const char* script, const std::vector<double>& input,
                                                              int repeats) {
  char scriptPath[] = "/tmp/vrk_numpy_bench_py_XXXXXX";
  char inPath[] = "/tmp/vrk_numpy_bench_in_XXXXXX";
  char outPath[] = "/tmp/vrk_numpy_bench_out_XXXXXX";
  close(mkstemp(scriptPath));
  close(mkstemp(inPath));
  close(mkstemp(outPath));
  std::ofstream(scriptPath) << script;
  std::ofstream(inPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size() * sizeof(double)));
  // One thread, as the comparisons say: a BLAS behind numpy would
  // otherwise spread its products over every core.
  const std::string command =
      std::string("OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 MKL_NUM_THREADS=1 /usr/bin/python3 ") + scriptPath + " " +
      inPath + " " + outPath + " " + std::to_string(repeats);
  std::optional<std::vector<double>> result;
  if (std::system(command.c_str()) == 0) {
    std::ifstream file(outPath, std::ios::binary | std::ios::ate);
    std::vector<double> numpy(static_cast<std::size_t>(file.tellg()) / sizeof(double));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(numpy.data()), static_cast<std::streamsize>(numpy.size() * sizeof(double)));
    if (!numpy.empty()) result = std::move(numpy);
  }
  std::remove(scriptPath);
  std::remove(inPath);
  std::remove(outPath);
  return result;
}

}  // namespace vrk::results::bench
