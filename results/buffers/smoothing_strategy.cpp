/*
 * Turns the choice between normal and forced smoothing into behaviour: the comparer decides which
 * nodes share a dictionary entry, and the strategy created here supplies it.
 */
#include "results/buffers/smoothing_strategy.h"

#include <functional>

#include "geometry/point.h"
#include "model/mesh/node.h"

namespace vrk::results {

namespace {
constexpr double kPositionTolerance = 1e-10;
}

bool TNodeEqualityComparer::operator()(const model::TNode* left, const model::TNode* right) const {
  if (!FByPosition || left == nullptr || right == nullptr) return left == right;
  return geometry::TVrkPointRec::Equal(left->Coord(), right->Coord(), kPositionTolerance);
}

// Must branch on the same mode and null test as the equality, because a hash table finds a key
// only when equal keys hash alike.
std::size_t TNodeEqualityComparer::operator()(const model::TNode* node) const {
  if (!FByPosition || node == nullptr) return std::hash<const model::TNode*>()(node);
  return geometry::GetPointRecHash(node->Coord(), kPositionTolerance);
}

// Follows a single pair: a further entry for the partner itself is not looked up.
const model::TNode* TNormalSmoothingStrategy::GetLookupNode(const model::TNode* node) const {
  const auto found = FContinuousNodePairs->find(node);
  return found == FContinuousNodePairs->end() ? node : found->second;
}

std::unique_ptr<TSmoothingStrategy> CreateSmoothingStrategy(const TContinuousNodePairs& continuousNodePairs,
                                                            bool ignoreDiscontinuities) {
  if (ignoreDiscontinuities) return std::make_unique<TForcedSmoothingStrategy>();
  return std::make_unique<TNormalSmoothingStrategy>(continuousNodePairs);
}

}  // namespace vrk::results
