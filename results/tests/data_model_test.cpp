// The data model: the order of the load hooks by dimension and kind of
// call, its defaults and call-type predicates, and a change of the length
// unit after which points are found again.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/definitions/data_model_texts.h"
#include "results/datamodel/data_model.h"
#include "results/tests/buffer_test_mesh.h"
#include "runtime/errors.h"

namespace vrk::results::data_model_test {

using model::TCallType;

// Runs no step, only writes down which ones the hooks ask for.
class TRecordingDataModel : public TDataModel {
 public:
  // Both pointers handed to the base are null. That is enough here, because the override below
  // keeps the body of a step from running and the tests look only at the recorded names and at
  // state the hooks set themselves.
  TRecordingDataModel() : TDataModel(nullptr, nullptr) {}
  std::vector<std::string> Steps;

 protected:
  // The hooks reach their steps through this virtual function, so replacing it cuts off the work
  // and keeps the order. A step that a hook ran by a direct call would not show up in Steps.
  void RunStep(TDataModelStep step) override { Steps.emplace_back(StepName(step)); }
};

// Runs the steps it is given, one at a time.
class TSteppedDataModel : public TDataModel {
 public:
  // The using line below makes RunStep callable from a test, so one step can be tried without the
  // rest of the hook it belongs to. The step itself is the real one.
  TSteppedDataModel() : TDataModel(nullptr, nullptr) {}
  using TDataModel::RunStep;
};

// The 3D mesh's grout-body sets (kind 5) take the section of the last
// anchor sets (kind 4), which go; the diameter is that of a circle of the
// anchor's area: sqrt(4 x 0.01 / pi) = 0.11283791670955126.
TEST(DataModelSetUp, GroutBodySetsTakeTheLastAnchorSets) {
  TSteppedDataModel data;
  model::TQovMatSetList& sets = data.QovStrMatSets();
  // Only the third anchor set has the area 0.01 and the stiffness 210e6 + 2. Taking one of the
  // other two would give a diameter of sqrt(4 x 1 / pi) = 1.128 and another stiffness, so the
  // checks below tell which set was used.
  for (int i = 0; i < 3; ++i) {
    model::TQovMatData& anchor = sets.Add();
    anchor.StrID = 4;
    anchor.ID = i + 1;
    anchor.B_A = i == 2 ? 0.01 : 1;
    anchor.B_Ex = 210e6 + i;
  }
  // One grout set stands against three anchor sets, so just one anchor set is used up: the one
  // with ID 3. IDs 1 and 2 have no partner.
  model::TQovMatData& grout = sets.Add();
  grout.StrID = 5;
  data.RunStep(TDataModelStep::MergeAnchorGrout);
  // Four sets went in and one anchor set was merged away. The lookups by index below rely on this
  // count, so a wrong one ends the test here.
  ASSERT_EQ(sets.Count(), 3);
  EXPECT_EQ(sets.CountNrTypes(4), 2);
  // The second argument counts from zero within the kind, so this is the second anchor set that is
  // left.
  EXPECT_EQ(sets.GetMaterialSet(sets.GetIndexType(4, 1)).ID, 2) << "the first anchor sets stay";
  const model::TQovMatData& merged = sets.GetMaterialSet(sets.GetIndexType(5, 0));
  // The stiffness is carried over as it is and can be compared exactly, whereas the diameter goes
  // through a division and a square root and needs a tolerance.
  EXPECT_EQ(merged.B_Ex, 210e6 + 2);
  EXPECT_NEAR(merged.D, 0.11283791670955126, 1e-15);
}

// The separator depends on whether the text is still empty, so there is no leading blank: A and B
// give "A B". A list without steps gives an empty text, which is how the table states that a hook
// runs nothing.
std::string Join(const std::vector<std::string>& steps) {
  std::string text;
  for (const std::string& step : steps) text += (text.empty() ? "" : " ") + step;
  return text;
}

// A failure message shows the hook as its position in this list, so "hook 2" means ReLoaded.
// Reordering the names changes what those messages say.
enum class THook { MeshLoaded, ResultsLoaded, ReLoaded, LoadResultGroups };

// The kind of call is kept as a plain number and cast where it is used, so that a row can also
// hold a number the hook refuses, such as 7.
struct THookCase {
  THook Hook;
  bool Is3D;
  int CallType;
  const char* Expected;  // the steps in order, or "!" and the error text
};

// Written out from the load-order tables of the data model.
const THookCase kHookCases[] = {
    {THook::MeshLoaded, false, 1,
     "InitializeXZDiagonal InitializeStructureData SwitchOnAllSoil SwitchOnAllStructures "
     "AssignStructureStressPointIDs ResetStateParameterCounts DetermineSoilModelTypes"},
    {THook::MeshLoaded, false, 5,
     "InitializeXZDiagonal InitializeStructureData CreateForces "
     "AssignStructureStressPointIDs ResetStateParameterCounts DetermineSoilModelTypes"},
    {THook::MeshLoaded, true, 9,
     "MergeAnchorGrout InitializeXZDiagonal InitializeStructuralElements SwitchOnAllSoil "
     "SwitchOnAllStructures InitializeStressPoints AssignStructureStressPointIDs "
     "ResetStateParameterCounts DetermineSoilModelTypes"},
    {THook::MeshLoaded, true, 5,
     "MergeAnchorGrout InitializeXZDiagonal InitializeStructuralElements "
     "InitializeStressPoints AssignStructureStressPointIDs ResetStateParameterCounts "
     "DetermineSoilModelTypes"},
    {THook::ResultsLoaded, true, 1,
     "UpdateCalcInfo DetermineDeformedGeometryBounds ClearDerivedGeometry InitializeStructureData "
     "InitializeSoilAdjacencies TestCurvedSoil CalculateClusterCenterPoints DetermineAllMagnitudeExtents "
     "InitializeActiveLoadsCounters DetermineSoilModelTypes FixGroutMaterials SwitchOnAllSoil SwitchOnAllStructures"},
    {THook::ResultsLoaded, true, 2,
     "UpdateCalcInfo DetermineDeformedGeometryBounds ClearDerivedGeometry InitializeStructureData "
     "InitializeSoilAdjacencies TestCurvedSoil CalculateClusterCenterPoints DetermineSoilModelTypes FixGroutMaterials "
     "SwitchOnAllSoil SwitchOnAllStructures"},
    {THook::ResultsLoaded, true, 4,
     "UpdateCalcInfo DetermineDeformedGeometryBounds ClearDerivedGeometry InitializeStructureData "
     "FixWaterLoadsWithFixities InitializeSoilAdjacencies TestCurvedSoil CalculateClusterCenterPoints FixInterfaceMat "
     "FillStressPointsAndNodesGroup DetermineAllMagnitudeExtents InitializeActiveLoadsCounters CheckUsedSoilModel "
     "DetermineSoilModelTypes FixGroutMaterials"},
    {THook::ResultsLoaded, true, 11,
     "UpdateCalcInfo DetermineDeformedGeometryBounds ClearDerivedGeometry InitializeStructureData "
     "FixWaterLoadsWithFixities InitializeSoilAdjacencies TestCurvedSoil CalculateClusterCenterPoints FixInterfaceMat "
     "FillStressPointsAndNodesGroup DetermineAllMagnitudeExtents InitializeActiveLoadsCounters SmoothStructureStresses "
     "CheckUsedSoilModel DetermineSoilModelTypes BuildStateParameterDeclarations FixGroutMaterials"},
    {THook::ResultsLoaded, true, 6,
     "UpdateCalcInfo DetermineDeformedGeometryBounds ClearDerivedGeometry InitializeSoilAdjacencies "
     "InitializeStructureData FillStressPointsAndNodesGroup CheckUsedSoilModel DetermineSoilModelTypes "
     "BuildStateParameterDeclarations FixGroutMaterials"},
    {THook::ResultsLoaded, true, 9,
     "UpdateCalcInfo DetermineDeformedGeometryBounds ClearDerivedGeometry InitializeSoilAdjacencies TestCurvedSoil "
     "InitializeStructureData DetermineSoilModelTypes FixGroutMaterials"},
    {THook::ResultsLoaded, false, 2,
     "UpdateCalcInfo DetermineDeformedGeometryBounds ClearDerivedGeometry InitializeStructureData "
     "InitializeSoilAdjacencies TestCurvedSoil CalculateClusterCenterPoints DetermineAllMagnitudeExtents "
     "InitializeActiveLoadsCounters DetermineSoilModelTypes FixWaterLoadsWithFixities UpdateSoilWaterAdjacencies "
     "FixGroutMaterials SwitchOnAllSoil SwitchOnAllStructures"},
    {THook::ResultsLoaded, false, 5,
     "UpdateCalcInfo DetermineDeformedGeometryBounds ClearDerivedGeometry FillStructureTypeList "
     "InitializeSoilAdjacencies TestCurvedSoil InitializeStructureData BuildEmbeddedPileRowSoilLink "
     "FixWaterLoadsWithFixities UpdateSoilWaterAdjacencies FillStressPointsAndNodesGroup CheckUsedSoilModel "
     "DetermineSoilModelTypes BuildStateParameterDeclarations DetermineAllMagnitudeExtents "
     "InitializeActiveLoadsCounters"},
    {THook::ResultsLoaded, false, 6,
     "UpdateCalcInfo DetermineDeformedGeometryBounds ClearDerivedGeometry FillStructureTypeList "
     "InitializeSoilAdjacencies TestCurvedSoil InitializeStructureData BuildEmbeddedPileRowSoilLink "
     "UpdateSoilWaterAdjacencies FillStressPointsAndNodesGroup CheckUsedSoilModel DetermineSoilModelTypes "
     "BuildStateParameterDeclarations DetermineAllMagnitudeExtents InitializeActiveLoadsCounters"},
    {THook::ResultsLoaded, false, 9, "!ProcessAfterResultsLoaded unexpected CallType"},
    {THook::ResultsLoaded, true, 7, "!ProcessAfterResultsLoaded unexpected CallType"},
    {THook::ResultsLoaded, false, 0, "!ProcessAfterResultsLoaded unexpected CallType"},
    {THook::ReLoaded, true, 5,
     "UpdateCalcInfo DetermineDeformedGeometryBounds InitializeStructureData DetermineAllMagnitudeExtents "
     "InitializeActiveLoadsCounters FixWaterLoadsWithFixities UpdateSoilWaterAdjacencies FillStressPointsAndNodesGroup "
     "DetermineSoilModelTypes CheckUsedSoilModel BuildStateParameterDeclarations SmoothStructureStresses"},
    {THook::ReLoaded, true, 6,
     "UpdateCalcInfo DetermineDeformedGeometryBounds InitializeStructureData UpdateSoilWaterAdjacencies "
     "FillStressPointsAndNodesGroup DetermineSoilModelTypes CheckUsedSoilModel BuildStateParameterDeclarations"},
    {THook::ReLoaded, false, 3,
     "UpdateCalcInfo DetermineDeformedGeometryBounds InitializeStructureData FixWaterLoadsWithFixities "
     "UpdateSoilWaterAdjacencies FillStressPointsAndNodesGroup DetermineSoilModelTypes CheckUsedSoilModel "
     "BuildStateParameterDeclarations DetermineAllMagnitudeExtents InitializeActiveLoadsCounters"},
    {THook::ReLoaded, false, 6,
     "UpdateCalcInfo DetermineDeformedGeometryBounds InitializeStructureData UpdateSoilWaterAdjacencies "
     "FillStressPointsAndNodesGroup DetermineSoilModelTypes CheckUsedSoilModel BuildStateParameterDeclarations"},
    {THook::ReLoaded, false, 1, "!Unexpected CallType: 1"},
    {THook::ReLoaded, true, 10, "!Unexpected CallType: 10"},
    {THook::LoadResultGroups, true, 10, "FillStressPointsAndNodesGroup SmoothStructureStresses"},
    {THook::LoadResultGroups, false, 3, "FillStressPointsAndNodesGroup SmoothStructureStresses"},
    {THook::LoadResultGroups, false, 9, ""},
    {THook::LoadResultGroups, true, 7, "!Unexpected CallType: 7"},
};

// The whole outcome is compared as one text, so a missing step, an extra one and two swapped ones
// fail alike. A step added to a hook therefore has to be added, at its place, to the rows of that
// hook that run it.
TEST(DataModelHooks, EachHookRunsItsStepsInTheOrderOfItsTable) {
  for (const THookCase& c : kHookCases) {
    // A new model for each row: Steps only grows, so a shared one would carry the names of earlier
    // rows into later ones.
    TRecordingDataModel model;
    // Dimension and kind of call have to be set before the hook runs, because they choose the list
    // of steps. ResultsLoaded with type 9, for example, has a list in 3D and is an error in 2D.
    model.SetIs3D(c.Is3D);
    model.SetCallType(static_cast<TCallType>(c.CallType));
    // The rows share one assertion, so this text is what tells which of them failed, for example
    // "hook 1 3D call type 4".
    const std::string where = "hook " + std::to_string(static_cast<int>(c.Hook)) + (c.Is3D ? " 3D" : " 2D") +
                              " call type " + std::to_string(c.CallType);
    std::string outcome;
    try {
      switch (c.Hook) {
        case THook::MeshLoaded: model.ProcessAfterMeshLoaded(); break;
        case THook::ResultsLoaded: model.ProcessAfterResultsLoaded(); break;
        case THook::ReLoaded: model.ProcessAfterReLoaded(); break;
        case THook::LoadResultGroups: model.ProcessAfterLoadResultGroups({rgTotalDisplacements}); break;
      }
      // Reached only when the hook returns. If it throws, the steps noted before that are left out
      // of the outcome and just the error text is compared.
      outcome = Join(model.Steps);
    } catch (const runtime::ERuntimeError& e) {
      // The mark keeps an error apart from a list of steps. ReLoaded in 2D with type 1 gives
      // "!Unexpected CallType: 1", and the row must hold the same mark. An exception of another
      // class is not caught here and fails the test.
      outcome = std::string("!") + e.what();
    }
    EXPECT_EQ(outcome, c.Expected) << where;
  }
}

// No step does its work in this model, so the loaded groups seen at the end were set by the hook
// itself and not by one of its steps.
TEST(DataModelHooks, MeshLoadedMakesTheInitialGroupsLoaded) {
  TRecordingDataModel model;
  model.SetCallType(TCallType::CalculationResults);
  model.ProcessAfterMeshLoaded();
  EXPECT_EQ(model.LoadedResultGroups(), CreateContourList({model::ctUtot}));
}

// Built from the numbers 1 to 39, both included, and not from the model's own idea of all groups,
// so the two can be compared. A group numbered 40 would need the bound moved.
TResultGroupSet EveryResultGroup() {
  TResultGroupSet groups;
  for (int g = 1; g <= 39; ++g) groups.Include(static_cast<TResultGroup>(g));
  return groups;
}

TEST(DataModel, NewModelDefaultsAndInitialGroupsByCallType) {
  model::InitializeDataModelTexts();
  TDataModel model(nullptr, nullptr);
  // Until a step is set the number is -1.
  EXPECT_EQ(model.Step(), -1);
  EXPECT_EQ(model.InitialResultGroups(), EveryResultGroup());
  // The result data keeps its own view of the initial groups, and it has to agree with the model's
  // from the start as well as after each change of the call type below.
  EXPECT_EQ(model.ResultData().InitialResultGroups(), EveryResultGroup());
  for (int t = 0; t < TDataModel::kStructureTypeCount; ++t)
    EXPECT_EQ(model.GetStructureTypeList(static_cast<model::TStructureType>(t)).Count(), 0);
  // The cast lets a number past the last structure type through the compiler. The lookup has to
  // refuse it with an exception, while the loop above shows that the types below the count each
  // have an empty list.
  EXPECT_THROW(model.GetStructureTypeList(static_cast<model::TStructureType>(28)), runtime::EIndexOutOfBounds);
  EXPECT_EQ(model.GetCurrentPhase(), nullptr);

  // Types 3 and 4 start with the two pore pressure quantities, 5 and 11 with the displacements and
  // 6 with all groups. For 1, 2 and 7 the set is empty.
  const struct {
    int CallType;
    TResultGroupSet Groups;
  } cases[] = {{1, {}},
               {2, {}},
               {3, CreateContourList({model::ctPSteady, model::ctPActive})},
               {4, CreateContourList({model::ctPSteady, model::ctPActive})},
               {5, CreateContourList({model::ctUtot})},
               {11, CreateContourList({model::ctUtot})},
               {6, EveryResultGroup()},
               {7, {}}};
  // One model goes through the rows in turn, so setting the call type must replace the groups and
  // not add to them. Type 7 right after type 6 shows it: the set falls from all groups back to
  // none.
  for (const auto& c : cases) {
    model.SetCallType(static_cast<TCallType>(c.CallType));
    EXPECT_EQ(model.InitialResultGroups(), c.Groups) << c.CallType;
    EXPECT_EQ(model.ResultData().InitialResultGroups(), c.Groups) << c.CallType;
    EXPECT_EQ(model.ResultData().CallType(), static_cast<TCallType>(c.CallType));
  }
}

TEST(DataModel, PreviewAndIsoLevelByCallType) {
  TDataModel model(nullptr, nullptr);
  // The two answers do not exclude each other. Types 3, 4 and 11 are previews that have an iso
  // level too, types 1, 2 and 9 are previews without one, and the remaining rows have only the iso
  // level. The number 200 gets the same answers as 0.
  const struct {
    int CallType;
    bool Preview, IsoLevel;
  } cases[] = {{0, false, true},  {1, true, false}, {2, true, false},  {3, true, true},
               {4, true, true},   {5, false, true}, {6, false, true},  {9, true, false},
               {10, false, true}, {11, true, true}, {200, false, true}};
  for (const auto& c : cases) {
    model.SetCallType(static_cast<TCallType>(c.CallType));
    EXPECT_EQ(model.IsPreviewMode(), c.Preview) << c.CallType;
    EXPECT_EQ(model.ShouldHaveIsoLevel(), c.IsoLevel) << c.CallType;
  }
}

// A 2D model in metres and kilonewtons over a small triangle mesh, built anew for each test, so
// that a test may rescale or reload it without touching the next one.
class DataModelUnitsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model::InitializeDataModelTexts();
    FModel.SetCallType(TCallType::CalculationResults);
    // These two counts have to agree with the mesh built below, whose triangles have 6 nodes as
    // well.
    FModel.GenInfo().NrNodesPerElement = 6;
    FModel.GenInfo().NrStressPointsPerElement = 3;
    FModel.GenInfo().SetUnitL("m");
    FModel.GenInfo().SetUnitF("kN");
    FMesh.BuildTriangles(6, 4, 3, 1.0);
    // The fixture calls no load hook, so these two steps are run by hand. They work on the nodes
    // and therefore come after the mesh is built; the test of the change to millimetres reads the
    // diagonal.
    FModel.InitializeXZDiagonal();
    FModel.DetermineDeformedGeometryBounds();
  }

  // Must stay above FMesh. Members are built in the order of their declaration, and the
  // initialiser of FMesh takes the addresses of this model's lists; they are destroyed in reverse,
  // so the model also outlives the mesh helper.
  TDataModel FModel{nullptr, nullptr};
  testing::TTestMesh FMesh{&FModel.Nodes(), &FModel.StressPoints(), &FModel.SoilElementList()};
};

TEST_F(DataModelUnitsTest, EqualUnitsChangeNothing) {
  // A copy and not a reference, since a reference could follow the node and make the comparison
  // below true whatever happened.
  const geometry::TVrkPointRec before = FModel.Nodes()[5].Coord();
  EXPECT_FALSE(FModel.UnitsChanged());
  EXPECT_EQ(FModel.Nodes()[5].Coord().X, before.X);
  // With nothing to convert, derived geometry has to be kept, as building it again would be
  // wasted.
  EXPECT_EQ(FModel.DerivedGeometryClears(), 0);
}

TEST_F(DataModelUnitsTest, ForceUnitOnlyLeavesCoordinates) {
  const geometry::TVrkPointRec before = FModel.Nodes()[5].Coord();
  FModel.GenInfo().PresentationUnitConverter().SetForceProjectUnit("N");
  // The answer is true for a change of any kind of unit tried here, so it does not say that the
  // coordinates moved. With the length still in metres they keep their exact values and the
  // distance scale stays at 1.
  EXPECT_TRUE(FModel.UnitsChanged());
  EXPECT_EQ(FModel.Nodes()[5].Coord().X, before.X);
  EXPECT_EQ(FModel.ResultData().ModelUnitScale(model::utDistance), 1.0);
}

TEST_F(DataModelUnitsTest, MetresToMillimetresScalesCoordinatesAndFindsPointsAgain) {
  // Given in metres. The same place is looked up again below as (2300, 1700), and the element
  // found now is what the later search is compared with.
  const geometry::TVrkPointRec probe{2.3, 1.7, 0};
  model::TSoilElem* before = nullptr;
  ASSERT_TRUE(FModel.FindSoilElementAt(probe, before, false));
  // The sizes and positions are noted before the unit changes, as the model keeps only the
  // converted values afterwards.
  const double sizeBefore = FModel.SoilSetUp().GetMinApproximateSoilElementSize();
  const double diagonalBefore = FModel.MeshDiag();
  const geometry::TVrkPointRec nodeBefore = FModel.Nodes()[7].Coord();
  const geometry::TVrkPointRec spBefore = FModel.StressPoints().Items(4)->Coord();

  // This sets the wanted unit; the model is converted by the call to UnitsChanged that follows.
  // One metre is 1000 millimetres, so lengths grow by that factor.
  FModel.GenInfo().PresentationUnitConverter().Length().SetProjectUnit("mm");
  ASSERT_TRUE(FModel.UnitsChanged());

  EXPECT_NEAR(FModel.Nodes()[7].Coord().X, 1000 * nodeBefore.X, 1e-9);
  EXPECT_NEAR(FModel.Nodes()[7].Coord().Y, 1000 * nodeBefore.Y, 1e-9);
  // Stress points carry coordinates of their own, so scaling the nodes alone would leave them
  // behind at a thousandth of their place.
  EXPECT_NEAR(FModel.StressPoints().Items(4)->Coord().X, 1000 * spBefore.X, 1e-9);
  EXPECT_NEAR(FModel.MeshDiag(), 1000 * diagonalBefore, 1e-9);
  // The same point in the new unit lies in the same element.
  model::TSoilElem* after = nullptr;
  // The search must not go on with anything it kept in metres: against the old positions the point
  // (2300, 1700) would lie far outside the mesh and nothing would be found.
  ASSERT_TRUE(FModel.FindSoilElementAt({1000 * probe.X, 1000 * probe.Y, 0}, after, false));
  // The pointers are compared, so it has to be the very same element object and not just one of
  // the same shape.
  EXPECT_EQ(after, before);
  EXPECT_NEAR(FModel.SoilSetUp().GetMinApproximateSoilElementSize(), 1000 * sizeBefore, 1e-6);
  // Derived geometry still holds the old coordinates and has to go, but once is enough for one
  // change.
  EXPECT_EQ(FModel.DerivedGeometryClears(), 1);
  EXPECT_DOUBLE_EQ(FModel.ResultData().ModelUnitScale(model::utDistance), 1000.0);
}

}  // namespace vrk::results::data_model_test

namespace vrk::results::data_model_test {

// Two plain soil materials without user-defined models.
class TTwoSoilMaterials : public IStateParameterMaterials {
 public:
  // Two soil materials are announced, yet none has an object behind it. The remaining answers are
  // neutral too, so the steps that ask about materials find no state variables to declare.
  int SoilMaterialCount() const override { return 2; }
  const model::TVrkMaterial* GetSoilMaterialByNumber(std::int32_t) const override { return nullptr; }
  std::string MaterialName(const model::TVrkMaterial&) const override { return {}; }
  std::string GetUserDefinedModelKey(const model::TVrkMaterial&) const override { return {}; }
  std::string GetUserDefinedModelName(const model::TVrkMaterial&) const override { return {}; }
  int GetUserDefinedStateVariableCount(const model::TVrkMaterial&) const override { return 0; }
  // Leaves both texts as they came in. With a count of 0 state variables there is no valid index
  // to ask for.
  void GetUserDefinedStateVariableNameAndUnit(const model::TVrkMaterial&, int, std::string&,
                                              std::string&) const override {}
  model::TUnitType GetUnitTypeFromString(const std::string&) const override { return model::utUndefined; }
};

// The real steps, in the order of the hooks, over a small 2D mesh: a first
// load of a step and a reload of the next one.
TEST_F(DataModelUnitsTest, FirstLoadAndReloadRunTheirStepsOnAMesh) {
  const TTwoSoilMaterials materials;
  FModel.SetMaterials(nullptr, &materials);
  // The counts are taken from the lists themselves, so the general information cannot disagree
  // with the mesh that the real steps walk through.
  FModel.GenInfo().NrNodes = FModel.Nodes().Count();
  FModel.GenInfo().NrSoilElements = FModel.SoilElementList().Count();
  FModel.SetStep(3);
  // Only a difference is tested below and not a distance, so a load may raise the number by more
  // than one.
  const std::uint64_t versionBefore = FModel.MeshVersion();
  FModel.ProcessAfterMeshLoaded();
  // Views keep what they learnt of a mesh by this count.
  const std::uint64_t loadedVersion = FModel.MeshVersion();
  EXPECT_NE(loadedVersion, versionBefore);
  EXPECT_NE(loadedVersion, 0u);
  // Stands in for the loader, which fills the results between the two hooks. The displacement
  // along X is a thousandth of the coordinate, so a node at X = 2 moves by 0.002 and the deformed
  // shape differs from the mesh.
  for (const model::TNode& node : FModel.Nodes())
    FModel.ResultData().GetVectorContourBuffer(model::ctUtot).SetVector(node.ID(), 0.001 * node.Coord().X, 0, 0);
  FModel.ProcessAfterResultsLoaded();
  // Linking the neighbours counts too.
  const std::uint64_t linkedVersion = FModel.MeshVersion();
  EXPECT_NE(linkedVersion, loadedVersion);
  EXPECT_TRUE(FModel.LoadedResultGroups().Contains(rgTotalDisplacements));
  // The fixture clears nothing, so this one comes from the ClearDerivedGeometry step of the
  // results hook.
  EXPECT_EQ(FModel.DerivedGeometryClears(), 1);
  // Neighbours were linked across shared sides.
  // The first two triangles share the diagonal of the first square.
  model::TSoilElemList& elements = FModel.SoilElementList();
  // The answer is a number and not a truth value: 0 means that the two elements are not
  // neighbours.
  EXPECT_NE(elements.Items(0)->IsAdjacentSoil(elements.Items(1)), 0);

  model::TSoilElem* found = nullptr;
  // The search works before the reset, so the same search at the end can show that the reload
  // brought it back.
  ASSERT_TRUE(FModel.FindSoilElementAt({1.2, 1.1, 0}, found, false));
  std::vector<std::int32_t> materialOf;
  // The material numbers are noted now because the reset comes next, and the part of the loader
  // played below has to put them back.
  for (model::TSoilElem* element : elements) materialOf.push_back(element->Cluster()->SoilMatNo());
  // Gives up what belongs to the step being left: the lookup for the soil is gone and the elements
  // are inactive. The mesh itself stays, so the pointers held in the list remain usable.
  FModel.ResetReInitializedData();
  EXPECT_EQ(FModel.SoilHashes().SoilHash(), nullptr);
  EXPECT_FALSE(elements.Items(0)->IsActive());
  // The loader reads the next step's activity and materials.
  FModel.SetStep(4);
  // Has to happen before the reload hook, which would otherwise find the inactive elements that
  // the reset left. Elements that share a cluster write the same number to it again, which does no
  // harm.
  for (int i = 0; i < elements.Count(); ++i) {
    elements.Items(i)->SetIsActive(true);
    elements.Items(i)->Cluster()->SetSoilMatNo(materialOf[static_cast<std::size_t>(i)]);
  }
  // Unlike the first load, the reload has neither InitializeSoilAdjacencies nor
  // ClearDerivedGeometry in its rows above. The neighbours linked earlier are kept, which is why
  // the mesh version has to stay as it was.
  FModel.ProcessAfterReLoaded();
  // The lookup was null after the reset, so finding the point shows that searching works again.
  ASSERT_TRUE(FModel.FindSoilElementAt({1.2, 1.1, 0}, found, false));
  // The same mesh: what the views learnt of it still holds.
  EXPECT_EQ(FModel.MeshVersion(), linkedVersion);
}

}  // namespace vrk::results::data_model_test

namespace vrk::results::data_model_test {

// Checks that the real 3D steps can follow one another on a mesh without structures or results
// being added. The order itself is covered by the table of hooks.
TEST(DataModel3D, FirstLoadRunsItsStepsOnATetrahedronMesh) {
  model::InitializeDataModelTexts();
  TDataModel model(nullptr, nullptr);
  const TTwoSoilMaterials materials;
  model.SetMaterials(nullptr, &materials);
  // Set before the hooks run, since the dimension chooses other steps than in 2D, MergeAnchorGrout
  // and FixGroutMaterials among them.
  model.SetIs3D(true);
  model.SetCallType(TCallType::CalculationResults);
  model.GenInfo().NrNodesPerElement = 10;
  model.GenInfo().NrStressPointsPerElement = 4;
  // The helper gets the addresses of the model's lists and fills them in place, so the model has
  // to be declared first and needs no copy of the mesh.
  testing::TTestMesh mesh(&model.Nodes(), &model.StressPoints(), &model.SoilElementList());
  mesh.BuildTetrahedra(2, 1, 1, 1.0);
  model.GenInfo().NrNodes = model.Nodes().Count();
  model.GenInfo().NrSoilElements = model.SoilElementList().Count();
  // The mesh hook has to come first: the results hook works on the elements and stress points that
  // it prepares.
  model.ProcessAfterMeshLoaded();
  model.ProcessAfterResultsLoaded();
  EXPECT_GT(model.MeshDiag(), 0);
  model::TSoilElem* found = nullptr;
  EXPECT_TRUE(model.FindSoilElementAt({1.1, 0.1, 1.2}, found, false));
}

}  // namespace vrk::results::data_model_test
