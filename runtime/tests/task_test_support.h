#pragma once
// Helpers shared by the task and loop tests.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/crash_report.h"
#include "runtime/hidden_toggle_query.h"

namespace vrk::runtime::testing {

// Switches the named hidden toggles on for the life of the object.
class ScopedToggles {
 public:
  explicit ScopedToggles(std::set<std::string> on) : FOn(std::move(on)), FEarlier(InstalledHiddenToggleQuery()) {
    SetHiddenToggleQuery([this](std::string_view name) { return FOn.count(std::string(name)) != 0; });
  }
  // The query installed before (the object model's, where its unit runs)
  // comes back, not "all off".
  ~ScopedToggles() { SetHiddenToggleQuery(std::move(FEarlier)); }

 private:
  std::set<std::string> FOn;
  THiddenToggleQuery FEarlier;
};

// Routes crash reports to "receive" for the life of the object.
class ScopedReportSink {
 public:
  explicit ScopedReportSink(std::function<void(const TCrashReport&)> receive) {
    SetCrashReportSink(std::move(receive));
  }
  ~ScopedReportSink() { SetCrashReportSink({}); }
};

}  // namespace vrk::runtime::testing
