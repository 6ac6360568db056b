/*
 * Starts and stops units depth first along their dependency pointers, with a count per unit
 * deciding when its steps run.
 */
#include "runtime/unit.h"

#include <utility>

namespace vrk::runtime {

namespace {
std::vector<std::string>& Order() {
  static std::vector<std::string> order;
  return order;
}
}  // namespace

const std::vector<std::string>& InitialisationOrder() { return Order(); }

TUnit::TUnit(std::string name, std::initializer_list<TUnit*> dependencies, TStep initialise, TStep finalise)
    : FName(std::move(name)),
      FDependencies(dependencies),
      FInitialise(std::move(initialise)),
      FFinalise(std::move(finalise)) {}

void TUnit::Initialise() {
  // Later calls raise this count and leave the dependencies alone; Finalise mirrors this by
  // releasing them just when the count returns to zero.
  if (FCount++ > 0) return;
  for (TUnit* dependency : FDependencies) dependency->Initialise();
  Order().push_back(FName);
  if (FInitialise) FInitialise();
}

void TUnit::Finalise() {
  if (FCount == 0) return;
  if (--FCount > 0) return;
  if (FFinalise) FFinalise();
  for (auto it = FDependencies.rbegin(); it != FDependencies.rend(); ++it) (*it)->Finalise();
}

}  // namespace vrk::runtime
