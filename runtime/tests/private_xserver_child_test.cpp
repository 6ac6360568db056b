// The private X server's child runs: a child that hangs or crashes in the
// OpenGL driver after its checks passed counts as passed; any other end
// of a child keeps its status.

#include <gtest/gtest.h>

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

// A child whose note (or none) is written for it, and that then hangs
// or exits (it does nothing else: the test program has threads).
pid_t ForkChild(const std::string& note, const char* text, bool hang, int exitCode) {
  if (text != nullptr) WriteNote(note, text);
  const pid_t child = ::fork();
  if (child == 0) {
    if (hang)
      for (;;) ::pause();
    ::_exit(exitCode);
  }
  return child;
}

TEST(PrivateXServerChild, AHangAfterPassedChecksIsEndedAndPasses) {
  const std::string note = NoteFile("hang-passed.note");
  const pid_t child = ForkChild(note, "passed", true, 0);
  const int status = ts::WaitForXServerChild(child, note, std::chrono::milliseconds(300));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(::kill(child, 0), -1) << "the hanging child was not ended";
}

TEST(PrivateXServerChild, OtherEndsKeepTheirStatus) {
  struct TCase {
    const char* note;
    int exitCode;
  };
  for (const TCase c : {TCase{"passed", 0}, TCase{"passed", 23}, TCase{"failed", 1}, TCase{nullptr, 1}}) {
    const std::string note = NoteFile("end.note");
    const pid_t child = ForkChild(note, c.note, false, c.exitCode);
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
  const std::string aLeak =
      "==1==ERROR: LeakSanitizer: detected memory leaks\n"
      "    #0 0x7f18352b8b42  (/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so+0x4b8b42)\n";
  EXPECT_TRUE(ts::CrashedInOpenGLDriver(inDriver));
  EXPECT_FALSE(ts::CrashedInOpenGLDriver(inOurCode));
  EXPECT_FALSE(ts::CrashedInOpenGLDriver(aLeak));
  EXPECT_FALSE(ts::CrashedInOpenGLDriver(""));
}

}  // namespace
