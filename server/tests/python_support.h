#pragma once
// Runs the Python check scripts of the server's tests (tests/data/*.py)
// with Debian's python3, whose pycryptodome (python3-pycryptodome) and
// http.client are the independent side of the checks.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "test_support/requirements.h"

namespace vrk::server::testing {

inline bool HavePythonWithCrypto() {
  return std::filesystem::exists(VRK_PYTHON) &&
         std::system(VRK_PYTHON " -c 'import Cryptodome.Cipher.Blowfish' 2>/dev/null") == 0;
}

inline std::string TempPath(const std::string& name) {
  return (std::filesystem::path(::testing::TempDir()) / name).string();
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the script with the arguments (its files are the process's own:
// suites run side by side); its complaints (standard error)
// become the failure text. Answers whether it succeeded; what it prints goes
// to "output" when given.
inline bool ExpectPythonScript(const std::string& script, const std::vector<std::string>& arguments,
                               std::string* output = nullptr) {
  const std::string errors = TempPath(script + "." + std::to_string(::getpid()) + ".err");
  const std::string printed = TempPath(script + "." + std::to_string(::getpid()) + ".out");
  std::string command = std::string(VRK_PYTHON) + " '" + VRK_TEST_DATA_DIR + "/" + script + "'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  command += " 2>'" + errors + "' >'" + printed + "'";
  const int status = std::system(command.c_str());
  std::stringstream complaints;
  complaints << std::ifstream(errors).rdbuf();
  EXPECT_EQ(status, 0) << script << " " << (arguments.empty() ? "" : arguments.front()) << ":\n" << complaints.str();
  std::filesystem::remove(errors);
  if (output != nullptr) *output = ReadWholeFile(printed);
  std::filesystem::remove(printed);
  return status == 0;
}

}  // namespace vrk::server::testing
