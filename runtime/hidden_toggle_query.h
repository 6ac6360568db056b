#pragma once
// The runtime's view of the hidden toggles.
//
// The toggles themselves (run-time settings, command-line keys, files in the
// "Toggles" folder) belong to the object model, which sits above the runtime.
// The runtime therefore asks through a hook: the object model installs its
// toggle test with SetHiddenToggleQuery when its unit initialises. Without an
// installed query every toggle reads as off.

#include <functional>
#include <string_view>

namespace vrk::runtime {

// Answers whether the hidden toggle "name" (for example
// "TASKS_FORCE_SINGLE_THREAD") is on. Must be callable from any thread.
using THiddenToggleQuery = std::function<bool(std::string_view name)>;

// Installs "query" (an empty function restores the default "all off"), then
// re-reads the toggles that runtime services read once at start-up (the
// processor-count overrides and the taskbar-flashing switch), so that a query
// installed after the runtime unit initialised still takes effect.
void SetHiddenToggleQuery(THiddenToggleQuery query);

// The query installed now (empty when none is), for whoever installs one
// for a while and puts the earlier one back afterwards.
THiddenToggleQuery InstalledHiddenToggleQuery();

// Whether the hidden toggle "name" is on according to the installed query;
// false when none is installed. Thread-safe.
bool IsHiddenToggleOn(std::string_view name);

}  // namespace vrk::runtime
