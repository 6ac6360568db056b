#pragma once
// A write cut short, as a full disk cuts it, for the tests of what a failed
// write leaves: while a TFileSizeLimit lives, no file of the process grows
// past "bytes" (a limit that stops root as well as anybody else), and a
// write past it fails instead of ending the process.
//
//   {
//     const vrk::test_support::TFileSizeLimit limit(16);
//     ASSERT_TRUE(limit.Took());
//     written = ReplaceFileContents(path, std::string(4096, 'x'), error);
//   }

#include <sys/resource.h>

#include <csignal>

namespace vrk::test_support {

class TFileSizeLimit {
 public:
  explicit TFileSizeLimit(rlim_t bytes) {
    if (::getrlimit(RLIMIT_FSIZE, &FPrevious) != 0) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    FSignalSet = ::sigaction(SIGXFSZ, &ignore, &FPreviousAction) == 0;
    struct rlimit small = FPrevious;
    small.rlim_cur = bytes;
    FTook = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~TFileSizeLimit() {
    if (FTook) ::setrlimit(RLIMIT_FSIZE, &FPrevious);
    if (FSignalSet) ::sigaction(SIGXFSZ, &FPreviousAction, nullptr);
  }
  TFileSizeLimit(const TFileSizeLimit&) = delete;
  TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;

  bool Took() const { return FTook; }

 private:
  struct rlimit FPrevious {};
  struct sigaction FPreviousAction {};
  bool FSignalSet = false;
  bool FTook = false;
};

}  // namespace vrk::test_support
