#pragma once
// Explicit unit initialisation.
//
// Process-wide services and class registries are filled when the unit that
// owns them initialises. Static initialisers in static libraries may be
// dropped by the linker and run in no defined order, so every library owns
// one TUnit instead: its Initialise() first initialises the units the
// library depends on, then runs the library's own initialise step; Finalise()
// runs the library's finalise step, then finalises its dependencies, so
// finalisation runs in the reverse order of initialisation.
//
// Units are reference counted: a unit reached through several dependants is
// initialised once and finalised when the last dependant lets it go.

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace vrk::runtime {

class TUnit {
 public:
  using TStep = std::function<void()>;

  // "dependencies" must outlive this unit (they are function-local statics of
  // the libraries below). "initialise" and "finalise" may be empty.
  TUnit(std::string name, std::initializer_list<TUnit*> dependencies, TStep initialise, TStep finalise);

  TUnit(const TUnit&) = delete;
  TUnit& operator=(const TUnit&) = delete;

  // Initialises the dependencies, then this unit, unless already initialised.
  void Initialise();
  // Finalises this unit when its last user lets it go, then its dependencies.
  void Finalise();

  const std::string& Name() const { return FName; }
  bool IsInitialised() const { return FCount > 0; }

 private:
  std::string FName;
  std::vector<TUnit*> FDependencies;
  TStep FInitialise;
  TStep FFinalise;
  int FCount = 0;
};

// Names of the units in the order they ran their initialise step, for tests
// and diagnostics.
const std::vector<std::string>& InitialisationOrder();

}  // namespace vrk::runtime
