/*
 * Checks that an element passes the filter when its cluster is listed and the element is not
 * itself marked as filtered, and that a clone answers the same after its source is destroyed.
 */
#include "visualization/cluster_soil_elem_filter.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/elements/soil_elem_3d_tetra.h"

namespace vrk::visualization {
namespace {

TEST(ClusterSoilElemFilterTest, SkipsFilteredElementsAndOtherClusters) {
  model::TCluster first(1, nullptr), second(2, nullptr);
  model::TSoilElem3DTetra inFirst(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(1));
  model::TSoilElem3DTetra inSecond(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(2));
  model::TSoilElem3DTetra without(model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(3));
  inFirst.SetCluster(&first);
  inSecond.SetCluster(&second);

  const std::vector<const model::TCluster*> clusters = {&first};
  std::unique_ptr<results::TSoilElemFilter> clone;
  {
    const TClusterSoilElemFilter filter(clusters);
    EXPECT_FALSE(filter.ShouldSkip(inFirst));
    EXPECT_TRUE(filter.ShouldSkip(inSecond));
    EXPECT_TRUE(filter.ShouldSkip(without));
    clone = filter.Clone();
  }
  // The clone outlives its source.
  EXPECT_FALSE(clone->ShouldSkip(inFirst));
  // Set after the clone was made, so the mark must be read from the element at the time of the
  // call.
  inFirst.SetIsFiltered(true);
  EXPECT_TRUE(clone->ShouldSkip(inFirst));

  // With no clusters listed nothing passes. The mark is lifted again below, so the skip can come
  // from the empty list alone.
  const TClusterSoilElemFilter none(std::span<const model::TCluster* const>{});
  inFirst.SetIsFiltered(false);
  EXPECT_TRUE(none.ShouldSkip(inFirst));
  EXPECT_TRUE(none.ShouldSkip(inSecond));
}

}  // namespace
}  // namespace vrk::visualization
