#pragma once
// Runs one test of the running test program again in a child process on a
// private X server: Xvfb picks a free display and writes its number to a
// pipe (-displayfd), the child runs with DISPLAY set to it and the xcb
// platform, and the server stops when the child has ended. For widgets that
// need a window system with OpenGL, which the offscreen platform lacks.
//
//   TEST(Window, DISABLED_ShowsThePlotInChild) { ... }   // the real test
//   TEST(Window, ShowsThePlot) {
//     vrk::test_support::RunInPrivateXServer("Window.DISABLED_ShowsThePlotInChild", "640x480x24");
//   }

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "test_support/requirements.h"

extern char** environ;

namespace vrk::test_support {

// Starts Xvfb; the display number ("" when it did not start) and its
// process id.
inline std::string StartPrivateXServer(const std::string& screen, pid_t& server) {
  server = 0;
  int displayPipe[2];
  if (::pipe(displayPipe) != 0) return {};
  const std::string fd = std::to_string(displayPipe[1]);
  const char* serverArgs[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                              screen.c_str(), "-nolisten",  "tcp",      nullptr};
  if (::posix_spawn(&server, "/usr/bin/Xvfb", nullptr, nullptr, const_cast<char**>(serverArgs), environ) != 0) {
    ::close(displayPipe[0]);
    ::close(displayPipe[1]);
    server = 0;
    return {};
  }
  ::close(displayPipe[1]);
  std::string display;
  char c;
  while (::read(displayPipe[0], &c, 1) == 1 && c != '\n') display += c;
  ::close(displayPipe[0]);
  return display;
}

inline void StopPrivateXServer(pid_t server) {
  if (server <= 0) return;
  ::kill(server, SIGTERM);
  ::waitpid(server, nullptr, 0);
}

// The environment of a child on ":display": DISPLAY and the xcb platform in
// place of the caller's, and AddressSanitizer's strict string checks off
// (the X keyboard library reads its names with strndup from buffers that
// are bounded but not terminated). OpenGL goes through EGL rather than GLX:
// destroying a window's GLX context in the software driver at times hangs
// or crashes the process when a main window goes.
inline std::vector<std::string> PrivateXServerEnvironment(const std::string& display) {
  std::vector<std::string> environment;
  std::string asanOptions = "ASAN_OPTIONS=";
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("ASAN_OPTIONS=", 0) == 0)
      asanOptions = entry + ":";
    else if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("QT_QPA_PLATFORM=", 0) != 0 &&
             entry.rfind("QT_XCB_GL_INTEGRATION=", 0) != 0)
      environment.push_back(entry);
  }
  environment.push_back(asanOptions + "strict_string_checks=0");
  environment.push_back("DISPLAY=:" + display);
  environment.push_back("QT_QPA_PLATFORM=xcb");
  environment.push_back("QT_XCB_GL_INTEGRATION=xcb_egl");
  return environment;
}

// Runs the test "filter" of this program in a child on a private X server
// and expects it to pass. Skips (fails under CI) without Xvfb.
inline void RunInPrivateXServer(const std::string& filter, const std::string& screen = "640x480x24") {
  if (::access("/usr/bin/Xvfb", X_OK) != 0) VRK_SKIP_UNLESS_CI() << "Xvfb is not installed";
  pid_t server = 0;
  const std::string display = StartPrivateXServer(screen, server);
  if (display.empty()) {
    StopPrivateXServer(server);
    FAIL() << "Xvfb did not start";
  }
  std::vector<std::string> environment = PrivateXServerEnvironment(display);
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const std::string filterArg = "--gtest_filter=" + filter;
  const char* childArgs[] = {"xserver_child", "--gtest_also_run_disabled_tests", filterArg.c_str(), nullptr};
  pid_t child = 0;
  const int spawned =
      ::posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, const_cast<char**>(childArgs), envp.data());
  int status = -1;
  if (spawned == 0) ::waitpid(child, &status, 0);
  StopPrivateXServer(server);
  ASSERT_EQ(spawned, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child test failed (status " << status << ")";
}

}  // namespace vrk::test_support
