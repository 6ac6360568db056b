#pragma once
// Runs numpy_reference.py (next to this file) with /usr/bin/python3 on an
// array of doubles and returns the array it computes. The script is the
// independent reference of the tensor, capsule, k-d tree and material-point
// tests; numpy and scipy must be installed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace vrk::results::testing {

// The reference values of "mode" for "input"; an empty result (and a test
// failure) when the script cannot run.
inline std::vector<double> NumpyReference(const std::string& mode, const std::vector<double>& input) {
  char inPath[] = "/tmp/vrk_numpy_in_XXXXXX";
  char outPath[] = "/tmp/vrk_numpy_out_XXXXXX";
  const int inFd = mkstemp(inPath);
  const int outFd = mkstemp(outPath);
  if (inFd < 0 || outFd < 0) {
    ADD_FAILURE() << "cannot create temporary files";
    return {};
  }
  close(inFd);
  close(outFd);
  {
    std::ofstream file(inPath, std::ios::binary);
    file.write(reinterpret_cast<const char*>(input.data()),
               static_cast<std::streamsize>(input.size() * sizeof(double)));
  }
  const std::string command = std::string("/usr/bin/python3 ") + VRK_SOURCE_DIR + "/results/tests/numpy_reference.py " +
                              mode + " " + inPath + " " + outPath;
  const int status = std::system(command.c_str());
  std::vector<double> output;
  if (status != 0) {
    ADD_FAILURE() << "the numpy reference failed (status " << status << "): " << command
                  << "\n/usr/bin/python3 with numpy and scipy is needed";
  } else {
    std::ifstream file(outPath, std::ios::binary | std::ios::ate);
    const auto bytes = static_cast<std::size_t>(file.tellg());
    output.resize(bytes / sizeof(double));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(output.data()), static_cast<std::streamsize>(bytes));
  }
  unlink(inPath);
  unlink(outPath);
  return output;
}

}  // namespace vrk::results::testing
