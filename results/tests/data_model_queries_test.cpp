// The data model's result facade: calculated results over other quantities
// (also through each other, and in a cycle), position queries on a linear
// field, structure position queries and the point dispatchers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <utility>

#include "model/definitions/data_model_texts.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_lines_2d.h"
#include "model/structures/structure_loads.h"
#include "results/datamodel/data_model.h"
#include "results/providers/register_providers.h"
#include "results/store/data_provider_registry.h"
#include "results/tests/buffer_test_mesh.h"
#include "runtime/errors.h"

namespace vrk::results::data_model_queries_test {

using namespace vrk::model;

// Quadratic triangles reproduce a linear field exactly, so an interpolated value can be compared
// with this formula at any position in the mesh.
double LinearField(const geometry::TVrkPointRec& p) { return 2 * p.X + 3 * p.Y + 1; }

// Soil nodes: ctUtot 0.5 everywhere, ctUx the linear field, ctUy the node's
// Y. Structure nodes: the value set for (quantity, node ID), else 0.
class TFieldProvider : public TDataProvider {
 public:
  using TDataProvider::TDataProvider;
  // Static, because the registry is given only the class and the tests never hold a provider
  // object. The values outlive a test, so SetUp clears them.
  static inline std::map<std::pair<int, int>, double> StructureValues;
  // Not reset by SetUp: a test that reads stress-point values sets this first.
  static inline double StressPointValue = 0;

 protected:
  // One class answers for three provider names, so the context decides which kind of point is
  // meant. The stress point is tested first, then the structure; what remains is a soil node.
  bool DoGetScalarData(const TDataQueryContext& context, double& value) override {
    if (context.FStressPoint != nullptr) {
      value = StressPointValue;
      return true;
    }
    if (context.FStructure != nullptr) {
      const auto found = StructureValues.find({context.FContourType, context.GetNode().ID()});
      // A missing entry is a valid answer of zero, not a failure, so tests need to set only the
      // values they care about.
      value = found == StructureValues.end() ? 0.0 : found->second;
      return true;
    }
    const geometry::TVrkPointRec& p = context.GetNode().Coord();
    switch (context.FContourType) {
      case ctUtot: value = 0.5; return true;
      case ctUx: value = LinearField(p); return true;
      case ctUy: value = p.Y; return true;
      // Soil nodes know three quantities; for others the query reports that it has no answer.
      default: return false;
    }
  }
};

// Variables get their letters from their order here: the first is A, the second B. The number
// beside ctCalcParameter is the index of another calculated result.
std::unique_ptr<files::TCalculatedResult> Formula(const char* formula,
                                                  std::initializer_list<std::pair<TContourType, int>> variables) {
  auto result = std::make_unique<files::TCalculatedResult>();
  result->Formula = formula;
  for (const auto& [contourType, paramIndex] : variables)
    result->Variables.Add(std::make_unique<files::TExtendedContourType>(contourType, paramIndex));
  return result;
}

class DataModelQueriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDataModelTexts();
    TFieldProvider::StructureValues.clear();
    // The three names cover soil nodes, structure nodes and soil stress points, so these queries
    // all end in TFieldProvider.
    for (const char* name :
         {"TAtomicSoilNodeDataProvider", "TAtomicStructureNodeDataProvider", "TAtomicSoilStressPointDataProvider"})
      RegisterDataProviderClass<TFieldProvider>(name);
    FModel = std::make_unique<TDataModel>(nullptr, nullptr);
    FModel->SetCallType(TCallType::CalculationResults);
    FModel->GenInfo().NrNodesPerElement = 6;
    FModel->GenInfo().NrStressPointsPerElement = 3;
    FMesh = std::make_unique<testing::TTestMesh>(&FModel->Nodes(), &FModel->StressPoints(), &FModel->SoilElementList());
    FMesh->BuildTriangles(6, 3, 2, 1.0);
    FModel->InitializeXZDiagonal();
    FModel->DetermineDeformedGeometryBounds();
  }
  void TearDown() override {
    // The mesh was built on pointers to the model's lists, so it goes before the model.
    FMesh.reset();
    FModel.reset();
    // The registry is shared by the whole process. Without this step later tests would get the
    // field provider instead of the regular ones.
    UnregisterAllDataProviderClasses();
    RegisterProviderClasses();
  }

  TSoilElem* Element(int i) { return FModel->SoilElementList().Items(i); }
  TNode* NodeOf(int element, int i) { return Element(element)->Nodes()[static_cast<std::size_t>(i)]; }

  std::unique_ptr<TDataModel> FModel;
  std::unique_ptr<testing::TTestMesh> FMesh;
};

TEST_F(DataModelQueriesTest, CalculatedResultDoublesItsVariable) {
  // A is 0.5 at every soil node, so the result is 2 * 0.5 = 1.
  FModel->CalculatedResults().Add(Formula("2*A", {{ctUtot, 0}}));
  TNode* node = NodeOf(0, 0);
  // The same result by two routes: as the quantity ctCalcParameter with parameter index 0, and
  // directly by its index.
  EXPECT_DOUBLE_EQ(FModel->GetSoilNodeContourTypeData(ctCalcParameter, Element(0), node, 0, 0.0, false), 1.0);
  EXPECT_DOUBLE_EQ(FModel->CalculateNodeContourTypeData(0, Element(0), node, 0.0, false), 1.0);
  // Only index 0 exists. One past the end and a negative index both give NaN instead of an
  // exception.
  EXPECT_TRUE(std::isnan(FModel->CalculateNodeContourTypeData(1, Element(0), node, 0.0, false)));
  EXPECT_TRUE(std::isnan(FModel->CalculateNodeContourTypeData(-1, Element(0), node, 0.0, false)));
  // Material points answer a calculated result with 0, not with NaN.
  EXPECT_EQ(FModel->GetSoilMaterialPointContourTypeData(ctCalcParameter, 0, 0, 0.0), 0.0);
}

TEST_F(DataModelQueriesTest, VariablesAreNamedInOrderAndMayBeOtherResults) {
  // Result 1 = A - B with A = ctUx and B = result 0 (= Y + 1).
  FModel->CalculatedResults().Add(Formula("A + 1", {{ctUy, 0}}));
  FModel->CalculatedResults().Add(Formula("A - B", {{ctUx, 0}, {ctCalcParameter, 0}}));
  TNode* node = NodeOf(1, 2);
  const geometry::TVrkPointRec& p = node->Coord();
  // The difference is 2X + 3Y + 1 - (Y + 1) = 2X + 2Y. Swapped letters would give the opposite
  // sign.
  EXPECT_NEAR(FModel->CalculateNodeContourTypeData(1, Element(1), node, 0.0, false), LinearField(p) - (p.Y + 1), 1e-12);
  // The nested result is replaced by the quantity it is made of, so ctCalcParameter itself does
  // not appear in the list.
  EXPECT_EQ(FModel->GetCalcContourTypes(1), (TContourTypeArray{ctUx, ctUy}));
  // The lists of all results are joined in order, ctUy from result 0 and then ctUx and ctUy from
  // result 1, and repeats between results are kept.
  EXPECT_EQ(FModel->GetAllCalcContourTypes(), (TContourTypeArray{ctUy, ctUx, ctUy}));
  EXPECT_TRUE(FModel->GetCalcContourTypes(2).empty());
  // The largest number for a single result, not the sum: the two results have one and two
  // variables.
  EXPECT_EQ(FModel->GetMaxNumberCalcParameters(), 2);
}

TEST_F(DataModelQueriesTest, ResultsThatReachThemselvesGiveNaNAndListEachQuantityOnce) {
  // 0 = A (result 1) with ctUx, 1 = A (result 0): a two-result cycle; 2 reaches itself.
  FModel->CalculatedResults().Add(Formula("A + B", {{ctCalcParameter, 1}, {ctUx, 0}}));
  FModel->CalculatedResults().Add(Formula("A", {{ctCalcParameter, 0}}));
  FModel->CalculatedResults().Add(Formula("A * 2", {{ctCalcParameter, 2}}));
  TNode* node = NodeOf(0, 1);
  // Result 0 also has a sound variable, ctUx, but the cycle in its other variable makes the whole
  // value NaN.
  for (int index : {0, 1, 2})
    EXPECT_TRUE(std::isnan(FModel->CalculateNodeContourTypeData(index, Element(0), node, 0.0, false))) << index;
  // The search goes from 0 to 1 and stops on meeting 0 again, so ctUx is listed once and the
  // search ends.
  EXPECT_EQ(FModel->GetCalcContourTypes(0), (TContourTypeArray{ctUx}));
  EXPECT_EQ(FModel->GetCalcContourTypes(1), (TContourTypeArray{ctUx}));
  // Result 2 refers only to itself, so no real quantity is left to list.
  EXPECT_TRUE(FModel->GetCalcContourTypes(2).empty());
}

TEST_F(DataModelQueriesTest, BadFormulasGiveNaNAndTooManyVariablesAreNamed) {
  // This formula breaks off after the operator; the next one is well formed but uses a letter that
  // has no variable.
  FModel->CalculatedResults().Add(Formula("2*", {{ctUtot, 0}}));
  FModel->CalculatedResults().Add(Formula("A + Q", {{ctUtot, 0}}));
  auto many = std::make_unique<files::TCalculatedResult>();
  many->Description = "many";
  many->Formula = "A";
  // One variable more than there are letters. The formula uses only A, so it is the count that is
  // refused and not the formula.
  for (int i = 0; i < 27; ++i) many->Variables.Add(std::make_unique<files::TExtendedContourType>(ctUtot, 0));
  FModel->CalculatedResults().Add(std::move(many));
  TNode* node = NodeOf(0, 0);
  EXPECT_TRUE(std::isnan(FModel->CalculateNodeContourTypeData(0, Element(0), node, 0.0, false)));
  EXPECT_TRUE(std::isnan(FModel->CalculateNodeContourTypeData(1, Element(0), node, 0.0, false)));
  // Unlike a bad formula this is an exception, not NaN. The message counts results from 1, so
  // index 2 is reported as result 3.
  try {
    FModel->CalculateNodeContourTypeData(2, Element(0), node, 0.0, false);
    FAIL() << "27 variables must be refused";
  } catch (const runtime::ERuntimeError& e) {
    EXPECT_STREQ(e.what(), "calculated result 3 (\"many\") has 27 variables, at most 26 (A to Z) can be named");
  }
}

TEST_F(DataModelQueriesTest, PositionQueryOnALinearFieldEqualsTheField) {
  // The fixed seed gives the same 200 points on every run, so a failure can be repeated.
  std::mt19937 random(7);
  // The ranges span the grid of 3 by 2 unit squares, which starts at (0.5, 0.25).
  std::uniform_real_distribution<double> x(0.5, 3.5), y(0.25, 2.25);
  const geometry::TVrkPointRec offset{1e-3, 1e-3, 0};
  for (int i = 0; i < 200; ++i) {
    const geometry::TVrkPointRec p{x(random), y(random), 0};
    EXPECT_NEAR(FModel->GetContourTypeDataAtPosition(ctUx, p, 0, 0.0, false, offset, false), LinearField(p), 1e-9)
        << p.X << " " << p.Y;
  }
  // A corner shared by six triangles, and the middle of a shared side.
  for (const geometry::TVrkPointRec p : {geometry::TVrkPointRec{1.5, 1.25, 0}, geometry::TVrkPointRec{2.0, 1.25, 0}})
    EXPECT_NEAR(FModel->GetContourTypeDataAtPosition(ctUx, p, 0, 0.0, false, offset, false), LinearField(p), 1e-9);
  // Outside the mesh.
  EXPECT_TRUE(std::isnan(FModel->GetContourTypeDataAtPosition(ctUx, {10, 10, 0}, 0, 0.0, false, offset, false)));
}

TEST_F(DataModelQueriesTest, PointDispatchersRefuseAnEmptyPoint) {
  TNode* node = NodeOf(0, 0);
  EXPECT_DOUBLE_EQ(FModel->GetSoilPointContourTypeData(ctUtot, Element(0), {node, nullptr}, 0, 0.0, false), 0.5);
  try {
    // A point with neither a node nor a stress point leaves the dispatcher nothing to choose, so
    // it throws instead of returning NaN.
    FModel->GetSoilPointContourTypeData(ctUtot, Element(0), {}, 0, 0.0, false);
    FAIL();
  } catch (const runtime::ERuntimeError& e) {
    EXPECT_STREQ(e.what(), "Invalid TNodeStressPoint instance.");
  }
  EXPECT_THROW(FModel->GetStructurePointContourTypeData(ctUtot, nullptr, {}, stNoSmoothing), runtime::ERuntimeError);
}

TEST_F(DataModelQueriesTest, SinglePlateAnswersOnlyFromItsBackSide) {
  // The plate lies at Y = 5, well above the soil mesh, and uses nodes of its own.
  TNode& a = FModel->Nodes().Add(0, 5, 0);
  TNode& m = FModel->Nodes().Add(1, 5, 0);
  TNode& b = FModel->Nodes().Add(2, 5, 0);
  auto plate = std::make_unique<TStructurePlate2D>(1, 3);
  plate->SetNode(0, &a);
  plate->SetNode(1, &m);
  plate->SetNode(2, &b);
  plate->SetEnabled(true);
  // The list takes ownership, so the test goes on with the pointer that Add returns.
  TStructure* added = FModel->StructureList().Add(std::move(plate));
  // The axes must be calculated before GetNormalAt is asked for the plate's normal below.
  added->CalculateLocalAxes();
  FModel->FillStructureTypeList();
  // All three nodes hold the same value, so interpolation gives 4 anywhere along the plate, also
  // at X = 0.5 between two nodes.
  TFieldProvider::StructureValues[{ctUtot, m.ID()}] = 4;
  TFieldProvider::StructureValues[{ctUtot, a.ID()}] = 4;
  TFieldProvider::StructureValues[{ctUtot, b.ID()}] = 4;
  const geometry::TVrkPointRec normal = added->GetNormalAt(0, 0, 0);
  const geometry::TVrkPointRec pos{0.5, 5, 0};
  // With the plate's own normal as the direction there is no answer; the reversed normal below
  // gets the value.
  EXPECT_TRUE(std::isnan(FModel->GetStructureContourTypeDataAtPosition(ctUtot, fsPlate2D, pos, stNoSmoothing, normal)));
  const geometry::TVrkPointRec back{-normal.X, -normal.Y, -normal.Z};
  EXPECT_NEAR(FModel->GetStructureContourTypeDataAtPosition(ctUtot, fsPlate2D, pos, stNoSmoothing, back), 4, 1e-12);
  // Off the plate, or no structure of the type.
  EXPECT_TRUE(
      std::isnan(FModel->GetStructureContourTypeDataAtPosition(ctUtot, fsPlate2D, {0.5, 6, 0}, stNoSmoothing, back)));
  EXPECT_TRUE(std::isnan(FModel->GetStructureContourTypeDataAtPosition(ctUtot, fsBeam, pos, stNoSmoothing, back)));
}

TEST_F(DataModelQueriesTest, PlasticPointHistoryTextsAndCalculatedResultNames) {
  TSoilElem* element = Element(0);
  TStressPoint* stressPoint = element->GetStressPoint(0);
  TFieldProvider::StressPointValue = 0;
  EXPECT_EQ(FModel->GetSoilStressPointContourTypeText(ctPlasticPointHistoryMohrCoulomb, element, stressPoint, 0, 0.0),
            "");
  TFieldProvider::StressPointValue = 1;
  EXPECT_EQ(FModel->GetSoilStressPointContourTypeText(ctPlasticPointHistoryMohrCoulomb, element, stressPoint, 0, 0.0),
            "X");

  FModel->CalculatedResults().Add(Formula("A", {{ctUtot, 0}}));
  FModel->CalculatedResults()[0].Description = "Twice";
  std::string name, units;
  // Starts with another unit type, so the check proves that the call writes utUndefined.
  TUnitType unitType = utStress;
  FModel->GetCalcParameterData(0, name, units, unitType);
  EXPECT_EQ(name, "Twice");
  EXPECT_EQ(unitType, utUndefined);
  // No result has index 4, so the name is made up from the number counted from 1, and the units
  // are empty.
  FModel->GetCalcParameterData(4, name, units, unitType);
  EXPECT_EQ(name, "Calculated result 5");
  EXPECT_EQ(units, "");
}

TEST_F(DataModelQueriesTest, DistributionPointsOfNodesAndStressPoints) {
  TDistPoint point;
  // Point type 29 reads PointNr as a node ID; type 30, further down, reads it as a stress-point
  // ID.
  point.PointType = 29;
  point.PointNr = 4;
  FModel->FillDistPoint(point);
  const geometry::TVrkPointRec& coord = FModel->Nodes().Get(4)->Coord();
  // No displacements loaded: both positions are the node's.
  EXPECT_EQ(point.Position.X, coord.X);
  EXPECT_EQ(point.PosDeformed.Y, coord.Y);

  FModel->SetLoadedResultGroups({rgTotalDisplacements});
  TBufNodeVectorData& displacements = FModel->ResultData().GetVectorContourBuffer(ctUtot);
  // The buffer is sized for all nodes before the vector of node 4 is written.
  displacements.PrepareNodeFilling(FModel->Nodes().Count());
  displacements.SetVector(4, 0.25, -0.5, 0);
  // The second filling keeps the original position and adds the displacement only to the deformed
  // one.
  FModel->FillDistPoint(point);
  EXPECT_EQ(point.Position.X, coord.X);
  EXPECT_DOUBLE_EQ(point.PosDeformed.X, coord.X + 0.25);
  EXPECT_DOUBLE_EQ(point.PosDeformed.Y, coord.Y - 0.5);

  point.PointNr = 10000;
  // Far past the last node: the lookup throws rather than leaving the point as it was.
  EXPECT_THROW(FModel->FillDistPoint(point), runtime::EIndexOutOfBounds);

  TStressPoint* stressPoint = Element(2)->GetStressPoint(1);
  TDistPoint spPoint;
  spPoint.PointType = 30;
  spPoint.PointNr = stressPoint->ID();
  FModel->FillDistPoint(spPoint);
  EXPECT_EQ(spPoint.Position.X, stressPoint->Coord().X);
  EXPECT_EQ(spPoint.PosDeformed.Y, stressPoint->Coord().Y);
}

}  // namespace vrk::results::data_model_queries_test
