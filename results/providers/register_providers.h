#pragma once
// Registers the provider classes of this library (atomic and derived, with
// the in-house library variants over the atomic soil ones and for material
// points) under their class names, for the chains of TDataProviderRegistry.
// Called by the library unit at start-up. Tests that unregister every class
// or register their own call it again when they end: the registry is
// process-wide, and the tests after them in the same process query the
// library's providers.

namespace vrk::results {

void RegisterProviderClasses();

}  // namespace vrk::results
