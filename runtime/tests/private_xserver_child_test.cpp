// The private X server's child runs: a child that hangs after its checks
// is ended with the stacks of its threads in the output, and fails unless
// they show it waiting inside the OpenGL driver after passed checks; one
// that crashes in the driver after passed checks counts as passed; any
// other end of a child keeps its status.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "test_support/private_xserver.h"

namespace {

namespace ts = vrk::test_support;

std::string NoteFile(const std::string& name) {
  const std::string path = (std::filesystem::path(::testing::TempDir()) / name).string();
  std::filesystem::remove(path);
  return path;
}

void WriteNote(const std::string& path, const char* text) { std::ofstream(path, std::ios::trunc) << text; }

// A child whose note (or none) is written for it, and that then exits (it
// does nothing else: the test program has threads).
pid_t ForkChild(const std::string& note, const char* text, int exitCode) {
  if (text != nullptr) WriteNote(note, text);
  const pid_t child = ::fork();
  if (child == 0) ::_exit(exitCode);
  return child;
}

// Where the child hangs: in this program's own code, right here.
[[noreturn]] __attribute__((noinline)) void HangInTheTestProgram() {
  for (;;) ::pause();
}

TEST(PrivateXServerChild, AHangInTheProgramsOwnCodeIsEndedWithItsStacksAndFails) {
  // After passed or failed checks (a hang in the teardown), or before the
  // checks ended (past the child's limit).
  for (const char* noted : {"passed", "failed", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(noted != nullptr ? noted : "no note");
    const std::string note = NoteFile("hang.note");
    if (noted != nullptr) WriteNote(note, noted);
    const pid_t child = ::fork();
    if (child == 0) HangInTheTestProgram();
    ::testing::internal::CaptureStderr();
    const int status = ts::WaitForXServerChild(child, note, std::chrono::milliseconds(300),
                                               std::chrono::milliseconds(noted != nullptr ? 60000 : 600));
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    EXPECT_EQ(::kill(child, 0), -1) << "the hanging child was not ended";
    EXPECT_NE(told.find(noted != nullptr ? "but it had not ended" : "had not ended its checks"), std::string::npos)
        << told;
    // Its main thread's stack, down from the C library's wait to the
    // function that waits.
    const std::string mainThread = " (LWP " + std::to_string(child) + ") ";
    EXPECT_NE(told.find(mainThread), std::string::npos) << told;
    EXPECT_NE(told.find("HangInTheTestProgram"), std::string::npos) << told;
    EXPECT_NE(told.find("It hung in #"), std::string::npos) << told;
    EXPECT_EQ(told.find("counts as passed"), std::string::npos) << told;
  }
}

TEST(PrivateXServerChild, OnlyAMainThreadWaitingInTheDriverIsTheDrivers) {
  const std::string waits =
      "Thread 2 (LWP 11) \"QXcbEventQueue\":\n"
      "#0   0x00007f0000000001 in poll [/usr/lib/x86_64-linux-gnu/libc.so.6]\n"
      "#1   0x00007f0000000002 in ?? [/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so]\n"
      "Thread 1 (LWP 10) \"app_gui_tests\":\n"
      "#0   0x00007f0000000003 in __futex_abstimed_wait_common [/usr/lib/x86_64-linux-gnu/libc.so.6]\n"
      "#1   0x00007f0000000004 in pthread_cond_wait [/usr/lib/x86_64-linux-gnu/libasan.so.8]\n";
  struct TCase {
    const char* innermost;
    bool driver;
  };
  for (const TCase c : {
           TCase{"#2   0x00007f0000000005 in ?? [/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so]", true},
           TCase{"#2   0x00007f0000000005 in ?? [/usr/lib/x86_64-linux-gnu/libgallium-24.2.8-1~bpo12+1.so]", true},
           TCase{"#2   0x00007f0000000005 in dri2_destroy_context [/usr/lib/x86_64-linux-gnu/libEGL_mesa.so.0]", true},
           TCase{"#2   0x00007f0000000005 in QEGLPlatformContext::~QEGLPlatformContext "
                 "[/usr/lib/x86_64-linux-gnu/libQt6Gui.so.6]",
                 false},
           TCase{"#2   0x000055d000000005 in vrk::plot::opengl::TEglContext::~TEglContext at egl_context.cpp:98 "
                 "[the program]",
                 false},
           TCase{"#2   0x00007f0000000005 in ?? [unknown]", false},
       }) {
    SCOPED_TRACE(c.innermost);
    const std::string stacks = waits + c.innermost + "\n#3   0x000055d000000006 in main [the program]\n";
    std::string where;
    EXPECT_EQ(ts::HungInOpenGLDriver(stacks, 10, where), c.driver);
    EXPECT_EQ(where, c.innermost);
  }
  // Another thread in the driver while the main one waits in the program.
  std::string where;
  EXPECT_FALSE(ts::HungInOpenGLDriver(waits + "#2   0x000055d000000005 in main [the program]\n", 10, where));
  EXPECT_FALSE(ts::HungInOpenGLDriver("", 10, where));
  EXPECT_TRUE(where.empty());
}

TEST(PrivateXServerChild, OtherEndsKeepTheirStatus) {
  struct TCase {
    const char* note;
    int exitCode;
  };
  for (const TCase c : {TCase{"passed", 0}, TCase{"passed", 23}, TCase{"failed", 1}, TCase{nullptr, 1}}) {
    const std::string note = NoteFile("end.note");
    const pid_t child = ForkChild(note, c.note, c.exitCode);
    const int status = ts::WaitForXServerChild(child, note, std::chrono::milliseconds(300));
    ASSERT_TRUE(WIFEXITED(status)) << (c.note ? c.note : "no note");
    EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << (c.note ? c.note : "no note");
  }
}

TEST(PrivateXServerChild, OnlyACrashReportInTheDriverIsTheDrivers) {
  const std::string inDriver =
      "==1==ERROR: AddressSanitizer: SEGV on unknown address 0x000000000010\n"
      "    #0 0x7f18352b8b42  (/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so+0x4b8b42)\n"
      "    #1 0x7f184b0a3374 in QEGLPlatformContext::~QEGLPlatformContext() (libQt6Gui.so.6+0x2a3374)\n";
  const std::string inOurCode =
      "==1==ERROR: AddressSanitizer: SEGV on unknown address 0x000000000010\n"
      "    #0 0x555b4ab8d854 in vrk::app::TQovOutMainForm::~TQovOutMainForm() main_window.cpp:236\n";
  const std::string calledFromTheDriver =
      "==1==ERROR: AddressSanitizer: SEGV on unknown address 0x000000000010\n"
      "    #0 0x555b4ab8d854 in vrk::plot::gui::TOpenGLWindowOutput::paintGL() opengl_window_output.cpp:90\n"
      "    #1 0x7f18352b8b42  (/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so+0x4b8b42)\n";
  const std::string aLeak =
      "==1==ERROR: LeakSanitizer: detected memory leaks\n"
      "    #0 0x7f18352b8b42  (/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so+0x4b8b42)\n";
  EXPECT_TRUE(ts::CrashedInOpenGLDriver(inDriver));
  EXPECT_FALSE(ts::CrashedInOpenGLDriver(inOurCode));
  EXPECT_FALSE(ts::CrashedInOpenGLDriver(calledFromTheDriver));
  EXPECT_FALSE(ts::CrashedInOpenGLDriver(aLeak));
  EXPECT_FALSE(ts::CrashedInOpenGLDriver(""));
}

}  // namespace
