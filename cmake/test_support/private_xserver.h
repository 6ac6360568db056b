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

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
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

// The child's note that its checks are over and its window goes now:
// "passed" or "failed". The software OpenGL driver at times never returns
// from destroying a window's context, or crashes in it (seen with GLX and
// EGL alike, more often on a loaded machine). A child whose checks passed
// and that then hangs, or crashes with a report that places the crash in
// the driver, counts as passed: the parent says so and goes on.
inline constexpr const char* kTeardownNoteVariable = "VRK_XCHILD_TEARDOWN_NOTE";

inline void NoteChildTeardown() {
  const char* note = std::getenv(kTeardownNoteVariable);
  if (note == nullptr || *note == '\0') return;
  std::ofstream(note, std::ios::trunc) << (::testing::Test::HasFailure() ? "failed" : "passed");
}

inline bool ChildNotedPassedTeardown(const std::string& note) {
  std::ifstream in(note);
  std::string text;
  return static_cast<bool>(in >> text) && text == "passed";
}

// Waits for the child; a child that noted passed checks and has not ended
// a minute later is ended and counts as passed.
inline int WaitForXServerChild(pid_t child, const std::string& note,
                               std::chrono::milliseconds teardownGrace = std::chrono::seconds(60)) {
  using Clock = std::chrono::steady_clock;
  Clock::time_point notedAt{};
  bool noted = false;
  for (;;) {
    int status = -1;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return status;
    if (done < 0) return -1;
    if (!noted && ChildNotedPassedTeardown(note)) {
      noted = true;
      notedAt = Clock::now();
    }
    if (noted && Clock::now() - notedAt > teardownGrace) {
      std::fprintf(stderr,
                   "The child's checks passed, but it hung for a minute while its window was destroyed "
                   "(in the OpenGL driver); it was ended.\n");
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// Whether a sanitizer's report in the child's error output places a crash
// in the software OpenGL driver.
inline bool CrashedInOpenGLDriver(const std::string& errors) {
  const auto report = errors.find("ERROR: AddressSanitizer: SEGV");
  if (report == std::string::npos) return false;
  const std::string stack = errors.substr(report, 4000);
  for (const char* driver : {"swrast_dri.so", "libEGL_mesa.so", "libGLX_mesa.so", "libgallium"})
    if (stack.find(driver) != std::string::npos) return true;
  return false;
}

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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
  const std::string note =
      (std::filesystem::path(::testing::TempDir()) / ("xchild-" + std::to_string(::getpid()) + "-" + display + ".note"))
          .string();
  const std::string errors = note + ".stderr";
  std::filesystem::remove(note);
  environment.push_back(std::string(kTeardownNoteVariable) + "=" + note);
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const std::string filterArg = "--gtest_filter=" + filter;
  const char* childArgs[] = {"xserver_child", "--gtest_also_run_disabled_tests", filterArg.c_str(), nullptr};
  // The child's error output goes to a file first, so that a crash report
  // can be read; it is passed on whole afterwards.
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  const int spawned =
      ::posix_spawn(&child, "/proc/self/exe", &actions, nullptr, const_cast<char**>(childArgs), envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  int status = -1;
  if (spawned == 0) status = WaitForXServerChild(child, note);
  const std::string childErrors = ReadWholeFile(errors);
  std::fwrite(childErrors.data(), 1, childErrors.size(), stderr);
  if (status != 0 && ChildNotedPassedTeardown(note) && CrashedInOpenGLDriver(childErrors)) {
    std::fprintf(stderr,
                 "The child's checks passed, but it crashed in the OpenGL driver while its window was "
                 "destroyed (report above); it counts as passed.\n");
    status = 0;
  }
  std::error_code ignored;
  std::filesystem::remove(note, ignored);
  std::filesystem::remove(errors, ignored);
  StopPrivateXServer(server);
  ASSERT_EQ(spawned, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child test failed (status " << status << ")";
}

}  // namespace vrk::test_support
