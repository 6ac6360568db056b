#pragma once
// The shared set-up of the structure builder's tests: a 6 x 5 grid of nodes
// in the XY plane (node k at ((k - 1) mod 6, (k - 1) div 6, 0)), an owning
// structure list, an error list and a builder over them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/mesh/node.h"
#include "model/structures/builder/structure_builder.h"
#include "model/structures/structure.h"

namespace vrk::model::testing {

class TCollectedErrors : public IStructureBuildErrors {
 public:
  void AddError(const std::string& text) override { Texts.push_back(text); }
  std::vector<std::string> Texts;
};

class StructureBuilderTest : public ::testing::Test {
 protected:
  StructureBuilderTest() {
    for (int k = 0; k < 30; ++k) FNodes.Add(k % 6, k / 6, 0);
  }

  // The structures of one type, in list order.
  std::vector<TStructure*> OfType(TStructureType type) const {
    std::vector<TStructure*> result;
    for (TStructure* s : FList)
      if (s->StructureType() == type) result.push_back(s);
    return result;
  }
  template <typename F>
  std::vector<int> Each(TStructureType type, F f) const {
    std::vector<int> result;
    for (const TStructure* s : OfType(type)) result.push_back(static_cast<int>(f(*s)));
    return result;
  }
  std::vector<int> IDs(TStructureType type) const {
    return Each(type, [](const TStructure& s) { return s.ID(); });
  }
  std::vector<int> Chains(TStructureType type) const {
    return Each(type, [](const TStructure& s) { return s.ChainNo(); });
  }
  std::vector<int> LocalNumbers(TStructureType type) const {
    return Each(type, [](const TStructure& s) { return s.LocalNumber(); });
  }
  std::int32_t NodeID(const TNode* node) const { return node == nullptr ? 0 : node->ID(); }

  TNodeList FNodes;
  TStructureList FList;
  TCollectedErrors FErrors;
  TStructureBuilder FBuilder{FNodes, FList, FErrors};
};

// Two 6-node triangles of the grid along their outlines: nodes 1-2-3-8-13-7
// and 4-5-6-11-16-10.
inline const std::vector<std::int32_t> kFirstPlate = {1, 2, 3, 8, 13, 7};
inline const std::vector<std::int32_t> kSecondPlate = {4, 5, 6, 11, 16, 10};

// A chained array: per chain the header -n and the node numbers of its n
// elements.
inline std::vector<std::int32_t> ChainedArray(std::initializer_list<std::vector<std::vector<std::int32_t>>> chains) {
  std::vector<std::int32_t> result;
  for (const auto& chain : chains) {
    result.push_back(-static_cast<std::int32_t>(chain.size()));
    for (const auto& element : chain) result.insert(result.end(), element.begin(), element.end());
  }
  return result;
}

}  // namespace vrk::model::testing
