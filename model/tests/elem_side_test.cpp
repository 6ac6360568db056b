/*
 * Builds element sides from nodes, stress points, soil elements, structures and bare links, then
 * checks what a side reports and when two sides count as the same. The factory methods set the
 * kind in FSide and the numbers behind the getters, and IsIdenticalTo compares sides by kind,
 * numbers or linked object. An element, material, chain or cluster number that a kind lacks reads
 * as -1.
 */
#include <gtest/gtest.h>

#include "model/elem_side.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure_loads.h"
#include "model/tests/soil_element_fixture.h"

namespace vrk::model {
namespace {

TEST(ElemSideTest, KindsCarryTheirNumbers) {
  TNode node(5, 0, 0, 0);
  TStressPoint stressPoint(5, 0, 0, 0);
  // The ID and the number of a cluster are separate: this one, built with 3 and given ID 7,
  // reports ClusterID 7 and ClusterNo 2 on the soil side. It is declared before the soil element
  // that points to it and so outlives it.
  TCluster cluster(3, nullptr);
  cluster.SetID(7);
  auto soil = testing::NewSoilElement(6, 12);
  soil->SetCluster(&cluster);
  TStructurePointLoad load(4);
  load.SetChainNo(2);
  load.SetMaterialID(9);

  struct TCase {
    const char* Name;
    std::unique_ptr<T3DElemSide> Side;
    TElemSideKind Kind;
    std::int32_t Elem, ElemNo, MatNo, ChainNo, ClusterID, ClusterNo;
  };
  // Elem() and GetElemNo() differ for a structure: the point load gives the 3 passed to the
  // factory and its own number 4.
  TCase cases[] = {
      {"node", T3DElemSide::CreateDummyNode(node), esNode, 5, -1, -1, -1, -1, -1},
      {"stress point", T3DElemSide::CreateDummyStressPoint(stressPoint), esStressPoint, 5, -1, -1, -1, -1, -1},
      {"soil side", T3DElemSide::CreateDummySoilSide(*soil, esSoil_TSide_2), esSoil_TSide_2, 12, 12, 0, -1, 7, 2},
      {"point load", T3DElemSide::CreateDummyStructuralElementSide(load, 3), esNone, 3, 4, 9, 2, -1, -1},
      {"phreatic", T3DElemSide::CreatePhreaticSide(), esPhreaticSurface, 0, -1, -1, -1, -1, -1},
      {"cluster border", T3DElemSide::CreateClusterBorderSide(), esClusterBorder, 0, -1, -1, -1, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(c.Side->FSide, c.Kind);
    EXPECT_EQ(c.Side->Elem(), c.Elem);
    EXPECT_EQ(c.Side->GetElemNo(), c.ElemNo);
    EXPECT_EQ(c.Side->GetMatNo(), c.MatNo);
    EXPECT_EQ(c.Side->GetChainNo(), c.ChainNo);
    EXPECT_EQ(c.Side->GetClusterID(), c.ClusterID);
    EXPECT_EQ(c.Side->GetClusterNo(), c.ClusterNo);
    EXPECT_TRUE(c.Side->IsIdenticalTo(T3DElemSide::Create(*c.Side).get()));
    EXPECT_FALSE(c.Side->IsIdenticalTo(nullptr));
  }
}

TEST(ElemSideTest, StructureSideCodesFollowTheType) {
  TStructurePointLoad structure(1);
  // A structure whose type has not been set gives esNone; fsFloor, set next, shares esPlate with
  // the plates.
  EXPECT_EQ(T3DElemSide::CreateDummyStructuralElementSide(structure, 0)->FSide, esNone);
  structure.SetStructureType(fsFloor);
  EXPECT_EQ(T3DElemSide::CreateDummyStructuralElementSide(structure, 0)->FSide, esPlate);
  structure.SetStructureType(fsEmbeddedPileRow);
  EXPECT_EQ(T3DElemSide::CreateDummyStructuralElementSide(structure, 0)->FSide, esEmbeddedPileRow);
}

TEST(ElemSideTest, IdentityComparisons) {
  TNode node5(5, 0, 0, 0), node6(6, 0, 0, 0);
  TStressPoint stressPoint5(5, 0, 0, 0);
  auto a = T3DElemSide::CreateDummyNode(node5);
  EXPECT_TRUE(a->IsIdenticalTo(T3DElemSide::CreateDummyNode(node5).get()));
  EXPECT_FALSE(a->IsIdenticalTo(T3DElemSide::CreateDummyStressPoint(stressPoint5).get()));
  // Nodes have no element number; their own number keeps them apart.
  EXPECT_FALSE(a->IsIdenticalTo(T3DElemSide::CreateDummyNode(node6).get()));

  // Both hold 0, so a comparison by content would call the links equal; the address decides.
  int first = 0, second = 0;
  auto link1 = T3DElemSide::CreateGenericLink(&first);
  auto link2 = T3DElemSide::CreateGenericLink(&second);
  EXPECT_FALSE(link1->IsIdenticalTo(link2.get()));
  EXPECT_TRUE(link1->IsIdenticalTo(T3DElemSide::CreateGenericLink(&first).get()));

  TStructurePointLoad load(8);
  load.SetChainNo(3);
  auto side = T3DElemSide::CreateDummyStructuralElementSide(load, 0);
  EXPECT_TRUE(side->IsIdenticalTo(esNone, 8, 3));
  EXPECT_FALSE(side->IsIdenticalTo(esNone, 8, 4));
  EXPECT_FALSE(side->IsIdenticalTo(esPlate, 8, 3));
}

}  // namespace
}  // namespace vrk::model
