#pragma once
// Runs a short Python 3 program as an independent check and returns what it
// printed. Tests skip when python3 is missing.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace vrk::runtime::testing {

inline bool PythonAvailable() { return std::system("python3 -c pass >/dev/null 2>&1") == 0; }

// Writes "program" to a temporary file, runs it with python3 and returns its
// standard output. "ok" is false when the program failed.
inline std::string RunPython(const std::string& program, bool* ok = nullptr) {
  char path[] = "/tmp/vrk_python_XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) {
    if (ok) *ok = false;
    return {};
  }
  close(fd);
  {
    std::ofstream file(path, std::ios::binary);
    file << program;
  }
  std::string output;
  const std::string command = std::string("python3 ") + path;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int status = pclose(pipe);
    if (ok) *ok = status == 0;
  } else if (ok) {
    *ok = false;
  }
  unlink(path);
  return output;
}

// Bytes as a Python bytes literal of hex escapes (safe for any content).
inline std::string PythonBytes(const std::string& bytes) {
  static const char* hex = "0123456789abcdef";
  std::string out = "b'";
  for (unsigned char c : bytes) {
    out += "\\x";
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out + "'";
}

}  // namespace vrk::runtime::testing
