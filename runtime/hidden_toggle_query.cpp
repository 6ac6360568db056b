/*
 * Keeps the installed query in one process-wide slot behind a mutex. Lookups run the query while
 * holding that mutex, so a query must not ask for a toggle through this interface itself.
 */
#include "runtime/hidden_toggle_query.h"

#include <mutex>
#include <utility>

#include "runtime/processor_info.h"
#include "runtime/system_services.h"

namespace vrk::runtime {

namespace {
std::mutex& QueryMutex() {
  static std::mutex mutex;
  return mutex;
}
THiddenToggleQuery& Query() {
  static THiddenToggleQuery query;
  return query;
}
}  // namespace

void SetHiddenToggleQuery(THiddenToggleQuery query) {
  {
    std::lock_guard<std::mutex> lock(QueryMutex());
    Query() = std::move(query);
  }
  // Runs after the lock is released, because re-reading toggles takes it again.
  MeasureProcessorCounts();
  TWindowFlasher::ReadFlashingToggle();
}

THiddenToggleQuery InstalledHiddenToggleQuery() {
  std::lock_guard<std::mutex> lock(QueryMutex());
  return Query();
}

bool IsHiddenToggleOn(std::string_view name) {
  std::lock_guard<std::mutex> lock(QueryMutex());
  const THiddenToggleQuery& query = Query();
  return query ? query(name) : false;
}

}  // namespace vrk::runtime
