#pragma once
// Runs a short program with the system's Python 3 (/usr/bin/python3, where
// numpy and the standard library's colorsys and xml.etree live) as an
// independent check, and returns what it printed.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace vrk::plot::testing {

inline constexpr const char* kSystemPython = "/usr/bin/python3";

inline bool SystemPythonHas(const std::string& module) {
  const std::string command = std::string(kSystemPython) + " -c 'import " + module + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// "ok" is false when the program failed.
inline std::string RunSystemPython(const std::string& program, bool* ok) {
  char path[] = "/tmp/vrk_plot_python_XXXXXX";
  const int fd = mkstemp(path);
  *ok = false;
  if (fd < 0) return {};
  close(fd);
  {
    std::ofstream file(path, std::ios::binary);
    file << program;
  }
  std::string output;
  const std::string command = std::string(kSystemPython) + " " + path + " 2>&1";
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    *ok = pclose(pipe) == 0;
  }
  unlink(path);
  return output;
}

}  // namespace vrk::plot::testing
