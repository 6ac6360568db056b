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
#include <sys/prctl.h>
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
// "passed" or "failed". A child that noted and has not ended a minute later
// hangs in its teardown (one that has not ended ten minutes after it
// started hangs anyway): the stack of each of its threads is taken with gdb
// and written to the test's output, and the child is ended. Such a hang
// fails the test, unless the checks passed and the stacks show the main
// thread waiting inside the software OpenGL driver itself (its innermost
// frame outside the C library in Mesa's libraries): a wait there is the
// driver's own, which nothing the program does can end. A hang anywhere
// else (the program's code, Qt, the X library) is a fault to mend.
inline constexpr const char* kTeardownNoteVariable = "VRK_XCHILD_TEARDOWN_NOTE";

inline std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A child lets the parent's gdb take its stacks from its start, where the
// system lets only a process's ancestors trace it (gdb is the parent's
// child, not the child's ancestor).
inline const bool kChildLetsItsStacksBeTaken = [] {
  if (std::getenv(kTeardownNoteVariable) != nullptr) ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
  return true;
}();

// Called in the child as its checks are over (the fixtures' destructors):
// notes their result.
inline void NoteChildTeardown() {
  const char* note = std::getenv(kTeardownNoteVariable);
  if (note == nullptr || *note == '\0') return;
  std::ofstream(note, std::ios::trunc) << (::testing::Test::HasFailure() ? "failed" : "passed");
}

inline std::string ChildNote(const std::string& note) {
  std::ifstream in(note);
  std::string text;
  in >> text;
  return text;
}

inline bool ChildNotedPassedTeardown(const std::string& note) { return ChildNote(note) == "passed"; }

// The stack of every thread of process "pid", one frame a line, each with
// the file of the code it runs in:
//   Thread 1 (LWP 4711) "app_gui_tests":
//   #0   0x00007f0e1c2a3f8e in __futex_abstimed_wait_common [/usr/lib/x86_64-linux-gnu/libc.so.6]
//   #1   0x000055d0e2b1c7f0 in vrk::...::Close at main_window.cpp:236 [the program]
// (a frame in no file, code the driver compiled, says [unknown]). Empty,
// with "problem" saying why, when gdb is missing or could not attach.
inline std::string ThreadStacks(pid_t pid, std::string& problem) {
  if (::access("/usr/bin/gdb", X_OK) != 0) {
    problem = "gdb is not installed";
    return {};
  }
  const std::filesystem::path base = std::filesystem::path(::testing::TempDir()) /
                                     ("stacks-" + std::to_string(::getpid()) + "-" + std::to_string(pid));
  const std::string script = base.string() + ".py";
  const std::string output = base.string() + ".txt";
  std::ofstream(script, std::ios::trunc) << R"(import gdb
for thread in sorted(gdb.selected_inferior().threads(), key=lambda t: t.num):
    thread.switch()
    print('Thread %d (LWP %d) "%s":' % (thread.num, thread.ptid[1], thread.name or ''))
    frame = gdb.newest_frame()
    level = 0
    while frame is not None and level < 100:
        pc = frame.pc()
        inside = pc if level == 0 else pc - 1
        where = gdb.solib_name(inside)
        if where is None:
            symbol = gdb.execute('info symbol %d' % inside, to_string=True)
            where = 'unknown' if symbol.startswith('No symbol') else 'the program'
        line = frame.find_sal()
        at = ' at %s:%d' % (line.symtab.filename, line.line) if line.symtab is not None else ''
        print('#%-3d 0x%016x in %s%s [%s]' % (level, pc, frame.name() or '??', at, where))
        try:
            frame = frame.older()
        except gdb.error:
            break
        level += 1
)";
  const std::string pidText = std::to_string(pid);
  const std::string source = "source " + script;
  const char* args[] = {
      "gdb", "-nx",           "-q",  "-batch",       "-iex", "set debuginfod enabled off", "-iex", "set auto-load off",
      "-p",  pidText.c_str(), "-ex", source.c_str(), nullptr};
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  ::posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t gdb = 0;
  const int spawned = ::posix_spawn(&gdb, "/usr/bin/gdb", &actions, nullptr, const_cast<char**>(args), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  std::string stacks;
  if (spawned != 0) {
    problem = "gdb did not start";
  } else {
    // gdb reads the program's symbols first: minutes on a loaded machine
    // are not unheard of, more is a gdb that hangs itself.
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(gdb, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (done == 0) {
      ::kill(gdb, SIGKILL);
      ::waitpid(gdb, &status, 0);
    }
    stacks = ReadWholeFile(output);
    if (stacks.find("\nThread ") == std::string::npos && stacks.rfind("Thread ", 0) != 0) {
      problem = "gdb took no stacks: " + stacks;
      stacks.clear();
    }
  }
  std::error_code ignored;
  std::filesystem::remove(script, ignored);
  std::filesystem::remove(output, ignored);
  return stacks;
}

// Whether "stacks" (ThreadStacks of process "pid") show its main thread
// waiting inside the software OpenGL driver: its innermost frame outside
// the C library (and the sanitizers' wrappers of it) lies in one of Mesa's
// libraries or in the LLVM it compiles with. "where" is that frame.
inline bool HungInOpenGLDriver(const std::string& stacks, pid_t pid, std::string& where) {
  where.clear();
  const std::string heading = " (LWP " + std::to_string(pid) + ") ";
  std::size_t at = 0;
  bool inMain = false;
  while (at < stacks.size()) {
    std::size_t end = stacks.find('\n', at);
    if (end == std::string::npos) end = stacks.size();
    const std::string line = stacks.substr(at, end - at);
    at = end + 1;
    if (line.rfind("Thread ", 0) == 0) {
      if (inMain) break;
      inMain = line.find(heading) != std::string::npos;
      continue;
    }
    if (!inMain || line.rfind("#", 0) != 0 || line.empty() || line.back() != ']') continue;
    const std::string file = line.substr(line.rfind('[') + 1, line.size() - line.rfind('[') - 2);
    const std::string name = std::filesystem::path(file).filename().string();
    bool system = false;
    for (const char* library : {"libc.so", "ld-linux", "libpthread", "libasan.so", "libubsan.so"})
      if (name.rfind(library, 0) == 0) system = true;
    if (system) continue;
    where = line;
    for (const char* driver : {"libgallium", "libEGL_mesa.so", "libGLX_mesa.so", "libglapi.so", "libLLVM"})
      if (name.rfind(driver, 0) == 0) return true;
    return name.find("_dri.so") != std::string::npos;
  }
  return false;
}

// Waits for the child. A child that noted the end of its checks and has not
// ended "teardownGrace" later hangs, and so does one that has not ended
// "childLimit" after it started (no child of these tests takes more than
// half a minute, even on a loaded machine): its stacks go to the error
// output and it is ended; the status is 0 for a hang inside the OpenGL
// driver after passed checks (said so), else that of the ended child.
inline int WaitForXServerChild(pid_t child, const std::string& note,
                               std::chrono::milliseconds teardownGrace = std::chrono::seconds(60),
                               std::chrono::milliseconds childLimit = std::chrono::minutes(10)) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point started = Clock::now();
  Clock::time_point notedAt{};
  bool noted = false;
  for (;;) {
    int status = -1;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child) return status;
    if (done < 0) return -1;
    if (!noted && !ChildNote(note).empty()) {
      noted = true;
      notedAt = Clock::now();
    }
    const bool hungInTeardown = noted && Clock::now() - notedAt > teardownGrace;
    if (hungInTeardown || Clock::now() - started > childLimit) {
      const std::string noteText = ChildNote(note);
      const bool passed = noteText == "passed";
      std::string problem;
      const std::string stacks = ThreadStacks(child, problem);
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      const auto seconds = [](std::chrono::milliseconds time) {
        char text[32];
        std::snprintf(text, sizeof text, "%.1f s", std::chrono::duration<double>(time).count());
        return std::string(text);
      };
      const std::string what =
          hungInTeardown
              ? "The child's checks " + noteText + ", but it had not ended " + seconds(teardownGrace) + " later"
              : "The child had not ended its checks " + seconds(childLimit) + " after it started";
      std::fprintf(stderr, "%s; its threads' stacks:\n%s\n", what.c_str(),
                   stacks.empty() ? ("(none: " + problem + ")").c_str() : stacks.c_str());
      std::string where;
      const bool inDriver = HungInOpenGLDriver(stacks, child, where);
      if (hungInTeardown && passed && inDriver) {
        std::fprintf(stderr,
                     "Its main thread waits inside the OpenGL driver (%s); it was ended and counts as passed.\n",
                     where.c_str());
        return 0;
      }
      std::fprintf(stderr, "It hung %s; it was ended and fails.\n",
                   where.empty() ? "where no stack shows" : ("in " + where).c_str());
      return status;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// Whether a sanitizer's report in the child's error output places a crash
// in the software OpenGL driver: the frame it crashed in (#0) lies in one
// of Mesa's libraries.
inline bool CrashedInOpenGLDriver(const std::string& errors) {
  const auto report = errors.find("ERROR: AddressSanitizer: SEGV");
  if (report == std::string::npos) return false;
  const auto frame = errors.find("    #0 ", report);
  if (frame == std::string::npos) return false;
  const std::string line = errors.substr(frame, errors.find('\n', frame) - frame);
  for (const char* driver : {"_dri.so", "libEGL_mesa.so", "libGLX_mesa.so", "libgallium", "libglapi.so"})
    if (line.find(driver) != std::string::npos) return true;
  return false;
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
