#pragma once
// The decisions that differ between the normal structure smoothing, which
// keeps the discontinuities of the model, and the smoothing that ignores
// them: which nodes count as the same, how structures that meet are
// filtered into one group, and which node stands for a node in a look-up.
//
// Strategies are immutable; the structure smoothing creates one per run.

#include <cstddef>
#include <memory>
#include <unordered_map>

#include "results/buffers/smoothing_type.h"

namespace vrk::model {
class TNode;
}

namespace vrk::results {

// The data model's continuous node pairs: a node mapped to the node that
// continues it.
using TContinuousNodePairs = std::unordered_map<const model::TNode*, const model::TNode*>;

// Equality and hash of nodes, for dictionaries keyed by node: by identity,
// or by undeformed position (each coordinate within 1e-10).
class TNodeEqualityComparer {
 public:
  explicit TNodeEqualityComparer(bool byPosition) : FByPosition(byPosition) {}
  bool ByPosition() const { return FByPosition; }
  bool operator()(const model::TNode* left, const model::TNode* right) const;
  std::size_t operator()(const model::TNode* node) const;

 private:
  bool FByPosition;
};

class TSmoothingStrategy {
 public:
  virtual ~TSmoothingStrategy() = default;
  virtual TNodeEqualityComparer GetNodeEqualityComparer() const = 0;
  virtual TConnectionFilterType GetStructureConnectionFilterType() const = 0;
  virtual const model::TNode* GetLookupNode(const model::TNode* node) const = 0;
};

// Smoothing that ignores discontinuities: nodes at the same position are one
// node, and structures of the same material set connect.
class TForcedSmoothingStrategy final : public TSmoothingStrategy {
 public:
  TNodeEqualityComparer GetNodeEqualityComparer() const override { return TNodeEqualityComparer(true); }
  TConnectionFilterType GetStructureConnectionFilterType() const override { return cftMaterialId; }
  const model::TNode* GetLookupNode(const model::TNode* node) const override { return node; }
};

// Normal smoothing: a node is only itself or its continuous partner, and
// structures connect only in the same plane. "continuousNodePairs" must
// outlive the strategy.
class TNormalSmoothingStrategy final : public TSmoothingStrategy {
 public:
  explicit TNormalSmoothingStrategy(const TContinuousNodePairs& continuousNodePairs)
      : FContinuousNodePairs(&continuousNodePairs) {}
  TNodeEqualityComparer GetNodeEqualityComparer() const override { return TNodeEqualityComparer(false); }
  TConnectionFilterType GetStructureConnectionFilterType() const override { return cftOnTheSamePlane; }
  // The node's partner, or the node itself when it has none.
  const model::TNode* GetLookupNode(const model::TNode* node) const override;

 private:
  const TContinuousNodePairs* FContinuousNodePairs;
};

// The forced strategy when "ignoreDiscontinuities", else the normal one over
// the pairs (which must outlive it).
std::unique_ptr<TSmoothingStrategy> CreateSmoothingStrategy(const TContinuousNodePairs& continuousNodePairs,
                                                            bool ignoreDiscontinuities);

}  // namespace vrk::results
