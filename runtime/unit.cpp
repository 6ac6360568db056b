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

TUnit::TUnit(std::string name, std::initializer_list<TUnit*> dependencies,
             TStep initialise, TStep finalise)
    : name_(std::move(name)),
      dependencies_(dependencies),
      initialise_(std::move(initialise)),
      finalise_(std::move(finalise)) {}

void TUnit::Initialise() {
  if (count_++ > 0) return;
  for (TUnit* dependency : dependencies_) dependency->Initialise();
  Order().push_back(name_);
  if (initialise_) initialise_();
}

void TUnit::Finalise() {
  if (count_ == 0) return;
  if (--count_ > 0) return;
  if (finalise_) finalise_();
  for (auto it = dependencies_.rbegin(); it != dependencies_.rend(); ++it)
    (*it)->Finalise();
}

}  // namespace vrk::runtime
