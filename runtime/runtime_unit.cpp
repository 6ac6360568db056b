#include "runtime/runtime_unit.h"

#include "runtime/crash_report.h"
#include "runtime/logging.h"
#include "runtime/main_thread_calls.h"
#include "runtime/processor_info.h"
#include "runtime/system_services.h"

namespace vrk::runtime {

namespace {
int multilineHandlerKey = 0;
int splitCallStackHandlerKey = 0;

void InitialiseRuntime() {
  InitialiseLogging();
  SetMainThread();
  MarkMainThread();
  // The stack split reads the message field before it is broken into lines.
  splitCallStackHandlerKey = RegisterCrashReportHandler(SplitOriginalCallStack);
  multilineHandlerKey = RegisterCrashReportHandler(MultilineExceptionHandler);
  MeasureProcessorCounts();
  TWindowFlasher::ReadFlashingToggle();
}
void FinaliseRuntime() {
  UnregisterCrashReportHandler(multilineHandlerKey);
  UnregisterCrashReportHandler(splitCallStackHandlerKey);
  FinaliseLogging();
}
}  // namespace

TUnit& LibraryUnit() {
  static TUnit unit("runtime", {}, InitialiseRuntime, FinaliseRuntime);
  return unit;
}

}  // namespace vrk::runtime
