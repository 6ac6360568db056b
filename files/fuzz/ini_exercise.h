#pragma once
// One run of the INI reader and the kernel log over arbitrary bytes: the
// shared body of the fuzz target and of the test that replays its corpus.
// Every input must be read or refused with an EFilesError; nothing else may
// escape, crash or hang.

#include <cstdint>
#include <fstream>
#include <string>

#include "files/files_errors.h"
#include "files/ini_file.h"
#include "files/kernel_log_file.h"

namespace vrk::files::fuzz {

inline void ExerciseIniFile(const std::uint8_t* data, std::size_t size, const std::string& scratchFile) {
  {
    std::ofstream out(scratchFile, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  try {
    TIniFile ini(scratchFile);
    for (const std::string& section : ini.ReadSections()) {
      for (const auto& [key, value] : ini.ReadSection(section)) {
        (void)ini.ReadString(section, key, "");
        (void)ini.ReadInteger(section, key, 0);
      }
    }
    TKernelLogRetryPolicy policy;
    policy.OpenAttempts = 1;
    policy.WriteAttempts = 1;
    policy.OpenWait = policy.WriteWait = std::chrono::milliseconds(0);
    TKernelLogFile log(scratchFile, policy);
    const std::int64_t steps = log.GetStepsCount();
    for (int step : {0, 1, 2, static_cast<int>(steps > 0 ? steps - 1 : 0)}) {
      log.RefreshStep(step);
      (void)log.GetStepLeadNr(step);
      (void)log.GetStepDoneWithLead(step);
    }
    (void)log.GetErrorParams();
    log.AddStep(static_cast<int>(steps >= 0 && steps < 100000 ? steps : 0), 7, true);
    log.RemoveAllSteps();
  } catch (const EFilesError&) {
  }
}

}  // namespace vrk::files::fuzz
