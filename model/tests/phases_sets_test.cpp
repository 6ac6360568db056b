#include <gtest/gtest.h>

#include "geometry/lookup3.h"
#include "model/phases/boundary_conditions.h"
#include "model/phases/material_sets.h"
#include "runtime/errors.h"
#include "runtime/number_format.h"
#include "runtime/translation.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;

TEST(BoundaryConditionsTest, ListsStartEmptyAndAreIndependent) {
  TBoundaryConditions conditions;
  EXPECT_EQ(conditions.ViscousNodes().Count(), 0);
  EXPECT_EQ(conditions.HeadValues().Count(), 0);
  conditions.FlowNodes().Add(5);
  conditions.HeadNodes().Add(6);
  conditions.HeadValues().Add(2.5);
  EXPECT_EQ(conditions.FlowNodes().Count(), 1);
  EXPECT_EQ(conditions.ClosedNodes().Count(), 0);
  EXPECT_EQ(conditions.HeadValues().Get(0), 2.5);
}

TEST(ClusterBorderTest, HardPiecesAreOrderedAndUnique) {
  TClusterBorder3D border;
  border.AddHardLine(7, 3);
  border.AddHardLine(3, 7);
  border.AddHardLine(5, 5);
  ASSERT_EQ(border.HardLines().size(), 2u);
  EXPECT_TRUE(border.HardLines().count(THardLinePiece{3, 7}));
  EXPECT_TRUE(border.HardLines().count(THardLinePiece{5, 5}));
  EXPECT_EQ(THardLinePiece::Create(9, 2), (THardLinePiece{2, 9}));
}

TEST(ClusterBorderTest, SoftPiecesKeepNormalsWithTheirEnds) {
  TClusterBorder3D border;
  const TVrkPointRec n1{1, 0, 0}, n2{0, 1, 0}, m1{0, 0, 1}, m2{1, 1, 0};
  border.AddSoftLine(9, 2, n1, n2);
  border.AddSoftLine(2, 9, m1, m2);
  ASSERT_EQ(border.SoftLines().size(), 1u);
  const TSoftLinePiece& piece = *border.SoftLines().begin();
  EXPECT_EQ(piece.P1, 2);
  EXPECT_EQ(piece.P2, 9);
  EXPECT_EQ(piece.Normal1, n2);
  EXPECT_EQ(piece.Normal2, n1);
  // Both kinds for one edge can be present.
  border.AddHardLine(2, 9);
  EXPECT_EQ(border.HardLines().size(), 1u);
  EXPECT_EQ(border.SoftLines().size(), 1u);
  border.Clear();
  EXPECT_TRUE(border.HardLines().empty());
  EXPECT_TRUE(border.SoftLines().empty());
}

TEST(ClusterBorderTest, SoftHashIsLookup3OfBothEnds) {
  const TSoftLinePiece piece = TSoftLinePiece::Create(3, 11, {}, {});
  const std::int32_t ends[2] = {3, 11};
  EXPECT_EQ(TSoftLinePieceHash{}(piece), geometry::HashLittle(ends, 8, 0));
  // The normals take no part in identity.
  EXPECT_EQ(TSoftLinePieceHash{}(piece), TSoftLinePieceHash{}(TSoftLinePiece::Create(3, 11, {1, 2, 3}, {})));
}

TEST(MaterialPointTest, EqualityAndText) {
  TMaterialPoint zero;
  zero.Initialize(0);
  EXPECT_EQ(zero.ToString(), runtime::TranslateUiText("Material point") + " 0");
  TMaterialPoint big;
  big.Initialize(1207);
  EXPECT_EQ(big.ToString(), runtime::TranslateUiText("Material point") + " 1207");
  TMaterialPointWithCoordinateRec a, b;
  a.Initialize(1207, 1, 2, 3);
  b.Initialize(big, 4, 5, 6);
  EXPECT_EQ(a.MaterialPoint, b.MaterialPoint);
  EXPECT_EQ(b.Coord, (TVrkPointRec{4, 5, 6}));
  EXPECT_FALSE(a.MaterialPoint == zero);
}

TEST(SoilMatSetTest, NewSet) {
  TSoilMatSet set(12);
  EXPECT_EQ(set.dBaseID, 15262367);
  EXPECT_EQ(set.No, 12);
  EXPECT_TRUE(set.Name.empty());
  EXPECT_EQ(set.ModelDef(), nullptr);
  EXPECT_EQ(set.NStateParam(), 0);
  for (int slot = 1; slot <= 500; ++slot) ASSERT_EQ(set.ProLay(slot), 0) << slot;
  EXPECT_THROW(set.ProLay(0), runtime::EIndexOutOfBounds);
  EXPECT_THROW(set.SetProLay(501, 1), runtime::EIndexOutOfBounds);
  EXPECT_THROW(TSoilMatSet(65536), runtime::ERangeError);
  EXPECT_THROW(TSoilMatSet(-1), runtime::ERangeError);
  EXPECT_EQ(TSoilMatSet(65535).No, 65535);
}

TEST(SoilMatSetTest, InitialVoidRatio) {
  struct TCase {
    double porosity, voidRatio;
  };
  for (const TCase& c :
       {TCase{0.4, 0.4 / 0.6}, TCase{1.0, 1e100}, TCase{1.0 - 1e-11, 1e100}, TCase{0, 0}, TCase{0.5, 1}}) {
    TSoilMatSet set(1);
    set.SetProLay(20, c.porosity);
    EXPECT_DOUBLE_EQ(set.InitialVoidRatio(), c.voidRatio) << c.porosity;
  }
  TSoilMatSet set(1);
  set.SetProLay(20, 0.4);
  EXPECT_NEAR(set.InitialVoidRatio(), 0.6667, 5e-5);
}

TEST(SoilMatSetTest, UserDefinedModels) {
  TSoilMatSet set(1);
  set.SetSoilModel(20);
  EXPECT_FALSE(set.IsUserDefinedSoilModel());
  set.SetSoilModel(21);
  EXPECT_TRUE(set.IsUserDefinedSoilModel());
}

TEST(SoilMatSetListTest, AddGetAndDescribe) {
  TSoilMatSetList list;
  TSoilMatSetListEnumerator empty = list.GetEnumerator();
  EXPECT_FALSE(empty.MoveNext());
  TSoilMatSet& three = list.Add(3);
  EXPECT_EQ(&list.Add(3), &three);
  EXPECT_EQ(list.Count(), 1);
  three.Name = "Clay";
  list.Add(5);
  EXPECT_EQ(list.GetMatDescription(3), "Clay");
  EXPECT_EQ(list.GetMatDescription(4), runtime::TranslateUiText("Unknown"));
  EXPECT_EQ(list.Get(4), nullptr);
  EXPECT_THROW(list.GetSoilMatSet(2), runtime::EIndexOutOfBounds);
  TSoilMatSetListEnumerator enumerator = list.GetEnumerator();
  std::vector<int> seen;
  while (enumerator.MoveNext()) seen.push_back(enumerator.Current().No);
  EXPECT_EQ(seen, (std::vector<int>{3, 5}));
  EXPECT_FALSE(enumerator.MoveNext());
}

TEST(SoilModelDefListTest, LookUpIsCaseSensitiveAndKeepsNames) {
  TSoilModelDefList list;
  TSoilModelDef& def = list.Add("Creep", 2, "UDSM.DLL");
  EXPECT_EQ(def.NumParams, 0);
  EXPECT_EQ(def.ProLayNames(31), "");
  def.ProLayUnits(500) = "kPa";
  EXPECT_THROW(def.ProLayNames(30), runtime::EIndexOutOfBounds);
  EXPECT_EQ(list.Get("udsm.dll", 2), nullptr);
  EXPECT_EQ(list.Get("UDSM.DLL", 3), nullptr);
  EXPECT_EQ(&list.Add("Renamed", 2, "UDSM.DLL"), &def);
  EXPECT_EQ(def.Name, "Creep");
  EXPECT_EQ(list.Count(), 1);
  TSoilMatSet set(1);
  set.SetModelDef(&def);
  EXPECT_EQ(set.ModelDef()->ProLayUnits(500), "kPa");
}

TEST(BeamMatSetListTest, AddReturnsExisting) {
  TBeamMatSetList list;
  TBeamMatSet& set = list.Add(4);
  EXPECT_EQ(set.No, 4);
  EXPECT_EQ(set.EIx, 0);
  EXPECT_EQ(&list.Add(4), &set);
  EXPECT_EQ(list.Get(5), nullptr);
  EXPECT_EQ(list.Count(), 1);
}

}  // namespace
}  // namespace vrk::model
