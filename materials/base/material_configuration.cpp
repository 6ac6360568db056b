/*
 * Holds the installed handler in one atomic pointer that starts as null. Only the pointer is
 * exchanged atomically; calls on the handler are not synchronised here.
 */
#include "materials/base/material_configuration.h"

#include <atomic>

namespace vrk::materials {
namespace {
std::atomic<TMaterialConfigurationHandler*>& Hook() {
  static std::atomic<TMaterialConfigurationHandler*> hook{nullptr};
  return hook;
}
}  // namespace

TMaterialConfigurationHandler* MaterialConfigurationHook() { return Hook().load(); }

void SetMaterialConfigurationHook(TMaterialConfigurationHandler* handler) { Hook().store(handler); }

}  // namespace vrk::materials
