#pragma once
// Registers the provider classes of this library (atomic and derived, with
// the in-house library variants over the atomic soil ones) under their class names,
// for the chains of TDataProviderRegistry. Called by the library unit at
// start-up; tests that unregister every class call it again.

namespace vrk::results {

void RegisterProviderClasses();

}  // namespace vrk::results
