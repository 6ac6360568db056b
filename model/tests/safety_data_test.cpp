#include <gtest/gtest.h>

#include <memory>

#include "model/elements/soil_elem_2d.h"
#include "model/mesh/cluster.h"
#include "model/structures/safety_data.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_surfaces.h"
#include "runtime/errors.h"

namespace vrk::model {
namespace {

class SafetyDataTest : public ::testing::Test {
 protected:
  SafetyDataTest() {
    for (int i = 1; i <= 3; ++i) FClusters.Add(std::make_unique<TCluster>(i, nullptr));
    FInCluster2.SetCluster(&FClusters.Items(1));
    FInCluster3.SetCluster(&FClusters.Items(2));
    FPlate.SetChainNo(4);
    FBeam.SetChainNo(4);
  }
  TClusterList FClusters;
  TSoilElem2D6Node FInCluster2{TSoilElem::TGlobalID::CreateFromOneBasedIndex(1)};
  TSoilElem2D6Node FInCluster3{TSoilElem::TGlobalID::CreateFromOneBasedIndex(2)};
  TStructurePlate FPlate{1};
  TStructureBeam FBeam{2};
  TSafetyData FSafety;
};

TEST_F(SafetyDataTest, EverythingTakesPartUntilInitialisedAndAfterReset) {
  EXPECT_TRUE(FSafety.IsParticipating(FInCluster2));
  EXPECT_TRUE(FSafety.IsParticipating(FBeam));
  FSafety.Initialize(FClusters, {}, {});
  EXPECT_FALSE(FSafety.IsParticipating(FInCluster2));
  EXPECT_FALSE(FSafety.IsParticipating(FBeam));
  FSafety.Reset();
  EXPECT_TRUE(FSafety.IsParticipating(FInCluster3));
  EXPECT_TRUE(FSafety.IsParticipating(FPlate));
}

TEST_F(SafetyDataTest, ClustersAndChainsByTypeAndNumber) {
  const std::int32_t clusters[] = {2, 2};
  const TSafetyData::TStructureChain chains[] = {{fsPlate, 4}, {fsPlate, 4}};
  FSafety.Initialize(FClusters, clusters, chains);
  EXPECT_EQ(FSafety.SoilClusters().size(), 1u);
  EXPECT_EQ(FSafety.StructureChains().size(), 1u);
  EXPECT_TRUE(FSafety.IsParticipating(FInCluster2));
  EXPECT_FALSE(FSafety.IsParticipating(FInCluster3));
  EXPECT_TRUE(FSafety.IsParticipating(FPlate));
  EXPECT_FALSE(FSafety.IsParticipating(FBeam)) << "same chain number, other type";
}

TEST_F(SafetyDataTest, ClusterNumberOutsideTheListChangesNothing) {
  for (std::int32_t bad : {0, 4, std::numeric_limits<std::int32_t>::min()}) {
    const std::int32_t clusters[] = {1, bad};
    EXPECT_THROW(FSafety.Initialize(FClusters, clusters, {}), runtime::EIndexOutOfBounds) << bad;
    EXPECT_FALSE(FSafety.IsInitialized());
    EXPECT_TRUE(FSafety.SoilClusters().empty());
  }
}

}  // namespace
}  // namespace vrk::model
