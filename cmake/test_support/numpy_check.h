#pragma once
// Runs a short Python script with Debian's interpreter (which has numpy) and
// returns the numbers it prints, so that tests can compare against an
// independent computation. Returns nothing when the interpreter or numpy is
// missing (the caller then skips the check, through VRK_SKIP_UNLESS_CI); a
// script that fails is a test failure.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vrk::test_support {

inline std::optional<std::vector<double>> RunNumpy(const std::string& script) {
  static const bool available = std::system("/usr/bin/python3 -c 'import numpy' >/dev/null 2>&1") == 0;
  if (!available) return std::nullopt;
  static int counter = 0;
  const std::string path =
      ::testing::TempDir() + "numpy_check_" + std::to_string(::getpid()) + "_" + std::to_string(++counter) + ".py";
  {
    std::ofstream file(path);
    file << "import numpy as np\n" << script << '\n';
  }
  FILE* pipe = ::popen(("/usr/bin/python3 " + path).c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
  const int status = ::pclose(pipe);
  std::remove(path.c_str());
  if (status != 0) {
    ADD_FAILURE() << "The numpy script failed:\n" << script;
    return std::nullopt;
  }
  std::vector<double> values;
  std::istringstream in(output);
  for (double v; in >> v;) values.push_back(v);
  return values;
}

}  // namespace vrk::test_support
