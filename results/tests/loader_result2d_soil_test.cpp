// The 2D step-result loader on small meshes built in code, with step files
// the tests write: every expected value follows from the block layout
// (value position = element list position x stress points per element +
// local index; node x at 2 x (ID - 1)), not from the loader's code.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "files/tests/test_support.h"
#include "model/definitions/data_model_texts.h"
#include "model/definitions/iter_info.h"
#include "model/mesh/stress_point.h"
#include "model/phases/calculation_settings.h"
#include "model/phases/gen_info.h"
#include "results/buffers/extreme_buffer.h"
#include "results/buffers/node_vector_buffer.h"
#include "results/buffers/sp_buffers.h"
#include "results/buffers/state_param_buffer.h"
#include "results/buffers/stress_buffer.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/result_2d_loader.h"
#include "results/store/result_data.h"
#include "results/tests/buffer_test_mesh.h"
#include "results/tests/step2d_grid_model.h"

namespace vrk::results {
namespace {

using files::testing::TTempFolder;

using testing::TStep2DFileContent;
using testing::WriteStep2DFile;

// Turns step and phase numbers into plain names in a scratch folder: step 3 is "step3", phase 1's
// water file "water1". It keeps only a reference to the folder, so the folder must outlive the
// loader that owns this object.
class TStep2DNames final : public IStepFileNames {
 public:
  explicit TStep2DNames(const TTempFolder& folder) : FFolder(folder) {}
  std::string GetXXX(int step) override { return FFolder.File("step" + std::to_string(step)); }
  std::string GetNXX(int step) override { return FFolder.File("flow" + std::to_string(step)); }
  std::string GetWXX(int phase) override { return FFolder.File("water" + std::to_string(phase)); }
  std::string GetLXX(int phase) override { return FFolder.File("load" + std::to_string(phase)); }
  std::string GetH00() override { return FFolder.File("h00"); }

 private:
  const TTempFolder& FFolder;
};

// A 2 x 1 grid of 6-node triangles (4 elements, 3 stress points each).
class Result2DSoilTest : public ::testing::Test {
 protected:
  // The mesh has to be built before the counts are copied into GenInfo, because Nodes() and
  // SoilElementList() hold nothing until BuildTriangles has run. The element and stress point
  // sizes match the mesh: 6 nodes and 3 points a triangle.
  void SetUp() override {
    model::InitializeDataModelTexts();
    FModel.SetCallType(model::TCallType::CalculationResults);
    FModel.SetStep(3);
    FModel.GenInfo().NrNodesPerElement = 6;
    FModel.GenInfo().NrStressPointsPerElement = 3;
    FMesh.BuildTriangles(6, 2, 1, 1.0);
    FModel.GenInfo().NrNodes = FModel.Nodes().Count();
    FModel.GenInfo().NrSoilElements = FModel.SoilElementList().Count();
    FModel.SoilSetUp().InitializeSoilElements();
    // What every full load needs: the load-file number, the activity
    // switches and the plastic points.
    FStep.Integers["LXXFILE"] = {1};
    // An empty list writes a block that is present but holds no values, which the loader tells
    // apart from a missing one. A test that needs real values overwrites the entry before it
    // loads.
    FStep.Integers["ELEMSWT"] = {};
    FStep.Integers["PLASGPS"] = {};
    FStep.Doubles["SOILSTP"] = {};
    FStep.Integers["SOILSET"] = {};
    FStep.Doubles["MULTIPN"] = std::vector<double>(26, 1.0);
  }

  int NodeCount() { return FModel.Nodes().Count(); }
  // The stress points in the whole mesh, 3 x 4 = 12, and so the length of a block with one value a
  // point. Filtered elements are counted as well.
  int M() { return 3 * FModel.SoilElementList().Count(); }
  model::TSoilElem& Element(int position) { return *FModel.SoilElementList().Items(position); }
  // Both arguments count from 0 while the ID it returns is the key the buffers use. Going through
  // the element keeps the tests free of any assumption about how the mesh numbers its points.
  std::int32_t PointID(int position, int local) { return Element(position).GetStressPoint(local)->ID(); }

  // Distinct values: 1000 x block + position.
  static std::vector<double> Ramp(int count, double offset) {
    std::vector<double> values(static_cast<std::size_t>(count));
    // A value gives away the position it was read from: Ramp(4, 100) is 100, 101, 102, 103. Whole
    // and half numbers of this size are exact in a double, so the tests can compare with
    // EXPECT_EQ.
    for (int i = 0; i < count; ++i) values[static_cast<std::size_t>(i)] = offset + i;
    return values;
  }

  // Writes FStep to "step3" again and reads it with a new loader, so an edit to FStep takes effect
  // at the next call and error texts do not pile up. FModel is kept between calls: buffer contents
  // carry over, and several tests rely on that. The file name is fixed, so the model must stay at
  // step 3.
  bool LoadGroups(TResultGroupSet groups) {
    WriteStep2DFile(FFolder.File("step3"), FStep);
    FModel.SetLoadedResultGroups(groups);
    FLoader = std::make_unique<TResult2DLoader>(std::make_unique<TStep2DNames>(FFolder), FModel);
    return FLoader->LoadResultGroups(groups);
  }

  // Texts of the latest loader only, and empty before the first load. FLoader is kept after a load
  // so that a failed assertion can still print them.
  std::string Errors() const { return FLoader ? FLoader->ErrorText() : std::string(); }

  // The order of these members matters. They are destroyed from the bottom up, so the loader goes
  // before the model it refers to and before the folder its file names refer to.
  TTempFolder FFolder;
  TDataModel FModel{nullptr, nullptr};
  testing::TTestMesh FMesh{&FModel.Nodes(), &FModel.StressPoints(), &FModel.SoilElementList()};
  TStep2DFileContent FStep;
  std::unique_ptr<TResult2DLoader> FLoader;
};

TEST_F(Result2DSoilTest, TotalDisplacementsSkipTheInitialPositionsOfDispe0t) {
  const int l = NodeCount();
  // Six values a node: the first 4 x L are passed over and the displacements are the last 2 x L.
  // For node 2, x is at position 4L + 2 and y at 4L + 3.
  FStep.Doubles["DISPE0T"] = Ramp(6 * l, 0.5);
  FStep.Doubles["UTOT___"] = Ramp(2 * l, -100);  // never used beside DISPE0T
  ASSERT_TRUE(LoadGroups({rgTotalDisplacements})) << Errors();
  const TBufNodeVectorData& buffer = FModel.ResultData().GetVectorContourBuffer(model::ctUtot);
  for (int id = 1; id <= l; ++id) {
    EXPECT_EQ(buffer.GetX(id), 0.5 + 4 * l + 2 * (id - 1)) << id;
    EXPECT_EQ(buffer.GetY(id), 0.5 + 4 * l + 2 * (id - 1) + 1) << id;
    EXPECT_EQ(buffer.GetZ(id), 0.0) << id;
  }
}

TEST_F(Result2DSoilTest, MissingOrEmptyNodeBlocks) {
  // Without DISPE0T the plain block is read; a step of a deformation
  // calculation whose UTOT___ is empty or missing holds no displacements:
  // told, and the buffer is left as it was (never zeroed). An empty
  // DUTOT__ leaves its buffer as it was, a missing DUTOTPH zeroes the
  // phase displacements.
  FModel.SetLoadedResultGroups({rgTotalDisplacements, rgPhaseDisplacements, rgIncrementalDisplacements});
  // 7, 8 and 9 are markers: a later 7 means the buffer was not touched, a 0 that it was cleared,
  // and anything else that it was filled.
  FModel.ResultData().GetVectorContourBuffer(model::ctUtot).SetVector(2, 7, 8, 9);
  FModel.ResultData().GetVectorContourBuffer(model::ctPUtot).SetVector(2, 7, 8, 9);
  FModel.ResultData().GetVectorContourBuffer(model::ctdUtot).SetVector(2, 7, 8, 9);
  // The empty block comes first and is then erased. The message differs: an empty UTOT___ is named
  // alone, while with no block at all both possible sources are named.
  for (const bool empty : {true, false}) {
    if (empty)
      FStep.Doubles["UTOT___"] = {};
    else
      FStep.Doubles.erase("UTOT___");
    EXPECT_FALSE(LoadGroups({rgTotalDisplacements}));
    EXPECT_EQ(Errors(), std::string("Step 3 of phase 0: step3 holds no total displacements (") +
                            (empty ? "UTOT___" : "DISPE0T or UTOT___") + ")\r\n");
    // The marker is still in the buffer, yet the contour type is reported as absent. Presence is
    // therefore not judged from the buffer contents.
    EXPECT_EQ(FModel.ResultData().GetVectorContourBuffer(model::ctUtot).GetX(2), 7);
    EXPECT_FALSE(FModel.ResultData().IsContourTypePresent(model::ctUtot));
  }
  FModel.ResultData().Reset();
  // The two loads above narrowed the set to the total displacements, so the other groups have to
  // be asked for again before their buffers are marked.
  FModel.SetLoadedResultGroups({rgTotalDisplacements, rgPhaseDisplacements, rgIncrementalDisplacements});
  FModel.ResultData().GetVectorContourBuffer(model::ctdUtot).SetVector(2, 7, 8, 9);
  FModel.ResultData().GetVectorContourBuffer(model::ctPUtot).SetVector(2, 7, 8, 9);
  FStep.Doubles["UTOT___"] = Ramp(2 * NodeCount(), 1);
  FStep.Doubles["DUTOT__"] = {};
  ASSERT_TRUE(LoadGroups({rgTotalDisplacements, rgPhaseDisplacements, rgIncrementalDisplacements})) << Errors();
  // Node 2 has its x at position 2, and the ramp starts at 1, which gives 3. The next two lines
  // show the difference between an empty DUTOT__, which keeps the 7, and a missing DUTOTPH, which
  // gives 0.
  EXPECT_EQ(FModel.ResultData().GetVectorContourBuffer(model::ctUtot).GetX(2), 3);
  EXPECT_EQ(FModel.ResultData().GetVectorContourBuffer(model::ctdUtot).GetX(2), 7);
  EXPECT_EQ(FModel.ResultData().GetVectorContourBuffer(model::ctPUtot).GetX(2), 0);

  // A groundwater flow step has no displacements: nothing is told, and
  // they are not there to show.
  FModel.ResultData().Reset();
  FStep.Doubles.erase("UTOT___");
  // The ninth value, 2, is what makes this a flow step. With it the missing displacements are no
  // error: the load succeeds, where the same step without CALTYPE was refused above.
  FStep.Integers["CALTYPE"] = {0, 0, 0, 0, 0, 0, 0, 0, 2};
  EXPECT_TRUE(LoadGroups({rgTotalDisplacements})) << Errors();
  EXPECT_FALSE(FModel.ResultData().IsContourTypePresent(model::ctUtot));
}

TEST_F(Result2DSoilTest, NodeBlockSizes) {
  // Each row: block, values, group, expected message ("" = loads).
  struct TCase {
    const char* Block;
    int Values;  // in nodes: negative = that many values short of 2N / 4L
    TResultGroup Group;
    const char* Message;
  };
  const int n = NodeCount();
  // UTOT___ and DUTOT__ must hold exactly 2 values a node and VELACC1 exactly 4, and an empty
  // VELACC1 is refused too. DISPE0T with 5n values ends inside the part that is read, from 4n to
  // 6n. UEXTRCA needs 5 values a node, so 5n - 1 is one short.
  const TCase cases[] = {
      {"UTOT___", 2 * n - 1, rgTotalDisplacements, "Wrong size of XXX.UTOT___R\r\n"},
      {"DUTOT__", 2 * n + 2, rgIncrementalDisplacements, "Wrong size of XXX.DUTOT__R\r\n"},
      {"VELACC1", 4 * n - 1, rgVelocities, "Wrong size of XXX.VELACC1R\r\n"},
      {"VELACC1", 0, rgVelocities, "Wrong size of XXX.VELACC1R\r\n"},
      // No size rule, but nothing may be read past the end.
      {"DISPE0T", 5 * n, rgTotalDisplacements, "Wrong size of XXX.DISPE0TR\r\n"},
      {"DUTOTPH", 2 * n - 1, rgPhaseDisplacements, "Wrong size of XXX.DUTOTPHR\r\n"},
      {"UEXTRCA", 5 * n - 1, rgTotalDisplacements, "Wrong size of XXX.UEXTRCAR\r\n"},
  };
  for (const TCase& c : cases) {
    // This also drops the SOILSTP and MULTIPN that SetUp put in. The block under test is then the
    // only one with real numbers, apart from UTOT___ in the extremes case, so the message can only
    // be about that block.
    FStep.Doubles.clear();
    // The extremes are read after the displacements they go with.
    if (std::string(c.Block) == "UEXTRCA") FStep.Doubles["UTOT___"] = Ramp(2 * n, 1);
    FStep.Doubles[c.Block] = Ramp(c.Values, 1);
    EXPECT_FALSE(LoadGroups({c.Group})) << c.Block;
    EXPECT_EQ(Errors(), c.Message) << c.Block;
  }
}

TEST_F(Result2DSoilTest, VelocitiesAccelerationsAndExtremes) {
  const int l = NodeCount();
  // Velocities fill the first 2 x L values and accelerations the second 2 x L, each as x, y pairs
  // by node. That is why the acceleration check below starts from 2 * l.
  FStep.Doubles["VELACC1"] = Ramp(4 * l, 0);
  FStep.Doubles["UEXTRCA"] = Ramp(5 * l, 10000);
  FStep.Doubles["UTOT___"] = Ramp(2 * l, 1);
  FModel.SetLoadedResultGroups({rgTotalDisplacements, rgVelocities, rgAccelerations});
  TBufExtremeData& extremes = FModel.ResultData().GetExtremeContourBuffer(cegTotalDisplacement);
  // A 2D step has no z extremes, so these two slots must come through the load unchanged. -42 and
  // 42 cannot be mistaken for values of the block, which start at 10000.
  extremes.SetMinZ(3, -42);
  extremes.SetMaxZ(3, 42);
  ASSERT_TRUE(LoadGroups({rgTotalDisplacements, rgVelocities, rgAccelerations})) << Errors();
  const TResultData& store = FModel.ResultData();
  for (int id = 1; id <= l; ++id) {
    EXPECT_EQ(store.GetVectorContourBuffer(model::ctVtot).GetX(id), 2 * (id - 1));
    EXPECT_EQ(store.GetVectorContourBuffer(model::ctAtot).GetY(id), 2 * l + 2 * (id - 1) + 1);
    EXPECT_EQ(store.GetVectorContourBuffer(model::ctAtot).GetZ(id), 0);
  }
  // Slots 0, 3, 1, 4, 6 from the five values; 2 and 5 untouched.
  const double base = 10000 + 5 * 2;
  const double expected[7] = {base, base + 2, -42, base + 1, base + 3, 42, base + 4};
  for (int slot = 0; slot < 7; ++slot) EXPECT_EQ(extremes.Get(3, static_cast<std::int8_t>(slot)), expected[slot]);
}

TEST_F(Result2DSoilTest, MarkAbsentResults) {
  FStep.Doubles["VEXTRCA"] = Ramp(5 * NodeCount(), 0);
  FStep.Doubles["AEXTRCA"] = Ramp(5 * NodeCount(), 0);
  // The block is there in its four-value form and holds only zeros. That is enough for the history
  // types to stay present, the liquefaction one included.
  FStep.Integers["IPLHIST"] = std::vector<std::int32_t>(static_cast<std::size_t>(4 * M()), 0);
  FStep.Integers["PLASGPS"] = {};
  FStep.Doubles["SOILSTP"] = {};
  FStep.Doubles["PHWPACT"] = Ramp(M(), 0);
  // Written by hand because this test calls Load, the full read, and not LoadGroups. The marking
  // of absent results is checked after that full read.
  WriteStep2DFile(FFolder.File("step3"), FStep);
  FLoader = std::make_unique<TResult2DLoader>(std::make_unique<TStep2DNames>(FFolder), FModel);
  ASSERT_TRUE(FLoader->Load()) << Errors();
  const TResultData& store = FModel.ResultData();
  // Without VELACC1 the velocity extremes go, although VEXTRCA is there.
  for (model::TContourType gone : {model::ctUtotMin, model::ctPAgtotMin, model::ctVx, model::ctVxMin, model::ctAgtotMax,
                                   model::ctSPUtot, model::ctTemperature})
    EXPECT_FALSE(store.IsContourTypePresent(gone)) << gone;
  for (model::TContourType kept :
       {model::ctPActivePhase, model::ctPlasticPointHistoryMohrCoulomb, model::ctPlasticPointHistoryLiquefaction})
    EXPECT_TRUE(store.IsContourTypePresent(kept)) << kept;
}

TEST_F(Result2DSoilTest, SoilStressesSkipFilteredElementsButKeepTheirValues) {
  // Filtering affects only where values are stored. The three values of element 0 still take
  // positions 0 to 2 in each part of the block, so element 1 starts at 3. A reader that skipped
  // them would shift the later elements.
  Element(0).SetIsFiltered(true);
  const int m = M();
  FStep.Doubles["SOILSTP"] = Ramp(5 * m, 0);
  ASSERT_TRUE(LoadGroups({rgStresses, rgExcessPorePressure})) << Errors();
  const TResultData& store = FModel.ResultData();
  for (int p = 1; p < 4; ++p)
    for (int i = 0; i < 3; ++i) {
      // The block holds one run of 12 values for each component, not one record for each point.
      // The first point of element 1 has k = 3, so Sxx is 3, Syy 15, Sxy 27, Szz 39 and the excess
      // pore pressure 51.
      const int k = 3 * p + i;
      const TStressRec& s = store.StressData().StressPointStress(PointID(p, i));
      EXPECT_EQ(s.Sxx, k);
      EXPECT_EQ(s.Syy, m + k);
      EXPECT_EQ(s.Sxy, 2 * m + k);
      EXPECT_EQ(s.Szz, 3 * m + k);
      EXPECT_EQ(s.Syz, 0);
      EXPECT_EQ(store.PExcess().StressPointValue(PointID(p, i)), 4 * m + k);
    }
  // The filtered element's points keep what they had.
  EXPECT_EQ(store.StressData().StressPointStress(PointID(0, 0)).Sxx, 0);
  EXPECT_TRUE(store.PExcess().HasValueInStressPoints());
}

TEST_F(Result2DSoilTest, StressPointBlockDamage) {
  // One block at a time: missing, one value short, stored as integers.
  struct TCase {
    const char* Name;
    std::function<void(TStep2DFileContent&, int m)> Damage;
    const char* Message;
  };
  // Only a real-valued block with enough numbers counts. Absent, empty and integer blocks all read
  // as "no stresses", while a block of 59 values instead of 60 gets the size message.
  const TCase cases[] = {
      {"missing", [](TStep2DFileContent&, int) {}, "Step 3 of phase 0: step3 holds no stresses (SOILSTP)\r\n"},
      {"empty", [](TStep2DFileContent& s, int) { s.Doubles["SOILSTP"] = {}; },
       "Step 3 of phase 0: step3 holds no stresses (SOILSTP)\r\n"},
      {"short", [](TStep2DFileContent& s, int m) { s.Doubles["SOILSTP"] = Ramp(5 * m - 1, 1); },
       "Wrong size of XXX.SOILSTPR\r\n"},
      {"integers", [](TStep2DFileContent& s, int m) { s.Integers["SOILSTP"].assign(5 * m, 1); },
       "Step 3 of phase 0: step3 holds no stresses (SOILSTP)\r\n"},
  };
  for (const TCase& c : cases) {
    // Both kinds are erased because an earlier case may have left either behind, and SetUp puts in
    // an empty SOILSTP. Without this the "missing" case would not be missing.
    FStep.Doubles.erase("SOILSTP");
    FStep.Integers.erase("SOILSTP");
    c.Damage(FStep, M());
    EXPECT_FALSE(LoadGroups({rgStresses})) << c.Name;
    EXPECT_EQ(Errors(), c.Message) << c.Name;
    // Point 1 of element 1 is at k = 4, so a stray write would leave 5 from the ramp or 1 from the
    // integers. A 0 shows that a refused block stored nothing there.
    EXPECT_EQ(FModel.ResultData().StressData().StressPointStress(PointID(1, 1)).Sxx, 0) << c.Name;
  }
}

TEST_F(Result2DSoilTest, StressPointBeyondItsBufferIsReportedNotWritten) {
  // A store prepared for fewer elements than the mesh holds.
  FModel.GenInfo().NrSoilElements = 2;
  // Two elements of three points give room for 6 points, so ID 7 is the first that does not fit.
  // The ramp starts at 1, not 0, so that a value written before the refusal would show up in the
  // check of point 1.
  FStep.Doubles["SOILSTP"] = Ramp(5 * M(), 1);
  EXPECT_FALSE(LoadGroups({rgStresses}));
  EXPECT_EQ(Errors(), "Invalid stress point 7 in XXX.SOILSTPR\r\n");
  EXPECT_EQ(FModel.ResultData().StressData().StressPointStress(1).Sxx, 0);
}

TEST_F(Result2DSoilTest, PairedBlocksFillOnlyTheRequestedGroups) {
  // Two quantities share this block in pairs: for point k the stiffness is at 2k and the cohesion
  // at 2k + 1. Point 1 of element 2 has k = 7, so its cohesion is 15 and its stiffness would have
  // been 14.
  FStep.Doubles["E__C___"] = Ramp(2 * M(), 0);
  FStep.Doubles["DSATURA"] = Ramp(M(), 500);
  // LoadGroups replaces this set with its own, so stiffness and saturation are not among the
  // groups asked for and their buffers must stay at 0.
  FModel.SetLoadedResultGroups({rgStiffness, rgSaturation});
  ASSERT_TRUE(LoadGroups({rgCohesion, rgEffectiveSaturation})) << Errors();
  TResultData& store = FModel.ResultData();
  EXPECT_EQ(store.SPValueBuffer(rgCohesion).StressPointValue(PointID(2, 1)), 2 * 7 + 1);
  EXPECT_EQ(store.SPValueBuffer(rgStiffness).StressPointValue(PointID(2, 1)), 0);
  // DSATURA asked for through the pore pressures is only checked.
  EXPECT_EQ(store.SPValueBuffer(rgSaturation).StressPointValue(PointID(2, 1)), 0);

  // Although no value of the block is stored for this group, its size still counts: 13 values for
  // 12 points make the load fail.
  FStep.Doubles["DSATURA"] = Ramp(M() + 1, 500);
  EXPECT_FALSE(LoadGroups({rgEffectiveSaturation}));
  EXPECT_EQ(Errors(), "Wrong size of XXX.DSATURAR\r\n");
}

TEST_F(Result2DSoilTest, StateParametersFollowTheMaterialCounts) {
  // Elements 0 and 1 are material 1 (3 parameters), 2 and 3 material 2 (2).
  FModel.StateParameters().ResetStateParameterCounts(2);
  FModel.StateParameters().SetStateParameterCount(1, 3);
  FModel.StateParameters().SetStateParameterCount(2, 2);
  ASSERT_EQ(Element(0).MaterialID(), 1);
  ASSERT_EQ(Element(3).MaterialID(), 2);
  Element(0).SetIsFiltered(true);
  // Three points times the parameter count of each element: 9 + 9 + 6 + 6 = 30. The elements start
  // at 0, 9, 18 and 24. Element 0 is filtered but still takes up its 9 values.
  const int total = 3 * 3 + 3 * 3 + 3 * 2 + 3 * 2;
  FStep.Doubles["STVARAL"] = Ramp(total, 0);
  ASSERT_TRUE(LoadGroups({rgStateParameters})) << Errors();
  const TBufSPStateParamData& buffer = FModel.ResultData().StateParamData();
  EXPECT_EQ(buffer.StressPointValue(PointID(1, 0), 0), 9);
  // Within an element the parameters of one point lie together: element 1 starts at 9, its third
  // point 6 further on, and parameter 2 two after that, which gives 17. Parameters count from 0.
  EXPECT_EQ(buffer.StressPointValue(PointID(1, 2), 2), 9 + 6 + 2);
  EXPECT_EQ(buffer.StressPointValue(PointID(2, 0), 1), 18 + 1);
  EXPECT_EQ(buffer.StressPointValue(PointID(3, 2), 1), 24 + 4 + 1);

  FStep.Doubles["STVARAL"] = Ramp(total - 1, 0);
  EXPECT_FALSE(LoadGroups({rgStateParameters}));
  EXPECT_EQ(Errors(), "Wrong size of XXX.STVARALR\r\n");
}

TEST_F(Result2DSoilTest, SteadyPorePressureFromStepElseWaterFile) {
  // This step has no WPINIT_ and no SITGWNS, and the values come from "water1". Point 2 of element
  // 1 is at k = 5, so 105 shows that the water file was read.
  TStep2DFileContent water;
  water.Doubles["WPINIT_"] = Ramp(M(), 100);
  WriteStep2DFile(FFolder.File("water1"), water);
  ASSERT_TRUE(LoadGroups({rgSteadyPorePressure})) << Errors();
  EXPECT_EQ(FModel.ResultData().PSteadyWithSuction().StressPointValue(PointID(1, 2)), 105);

  // The water file is still in the folder with its values from 100 on. Getting 205 and not 105
  // shows that the step's own block goes first.
  FStep.Doubles["WPINIT_"] = Ramp(M(), 200);
  ASSERT_TRUE(LoadGroups({rgSteadyPorePressure})) << Errors();
  EXPECT_EQ(FModel.ResultData().PSteadyWithSuction().StressPointValue(PointID(1, 2)), 205);

  // A block of the wrong size in the step is an error. The loader does not fall back on the water
  // file, although that one would fit.
  FStep.Doubles["WPINIT_"] = Ramp(M() + 3, 200);
  EXPECT_FALSE(LoadGroups({rgSteadyPorePressure}));
  EXPECT_EQ(Errors(), "Wrong size of XXX.WPINIT_R. (expected: 12, actual: 15)\r\n");
}

TEST_F(Result2DSoilTest, FlowFromTheFlowFileWhenTheStepHasNone) {
  FStep.Doubles["DARCYFL"] = {};
  // The number in NXXFILE picks "flow4". An empty DARCYFL in the step counts as having none, so
  // the flow file is used and no size error is given.
  FStep.Integers["NXXFILE"] = {4};
  TStep2DFileContent flow;
  flow.Doubles["DARCYFL"] = Ramp(2 * M(), 0);
  WriteStep2DFile(FFolder.File("flow4"), flow);
  ASSERT_TRUE(LoadGroups({rgGroundwaterFlow})) << Errors();
  // Two values a point, x then y. Point 1 of element 3 has k = 10, so the pair is at 20 and 21.
  // The file holds no z, which becomes 0.
  const geometry::TVrkPointRec v = FModel.ResultData().FlowVectorData().StressPointVector(PointID(3, 1));
  EXPECT_EQ(v.X, 20);
  EXPECT_EQ(v.Y, 21);
  EXPECT_EQ(v.Z, 0);
}

TEST_F(Result2DSoilTest, PlasticPointsAndHistory) {
  const int m = M();
  std::vector<std::int32_t> ipl(static_cast<std::size_t>(m));
  // The file values are zero or negative, while the checks below expect k % 7 without the sign.
  for (int k = 0; k < m; ++k) ipl[static_cast<std::size_t>(k)] = -(k % 7);
  FStep.Integers["PLASGPS"] = ipl;
  // Five values a point: point k sets value k % 5; the fifth (liquefied)
  // only exists in this form.
  std::vector<std::int32_t> history(static_cast<std::size_t>(5 * m), 0);
  // Five values a point lie together. Point 7 sets its value 2, which is position 37 of the block,
  // and the other four stay 0.
  for (int k = 0; k < m; ++k) history[static_cast<std::size_t>(5 * k + k % 5)] = 1;
  FStep.Integers["IPLHIST"] = history;
  Element(3).SetIsFiltered(true);
  // The point belongs to the filtered element, so the load must leave this 9 alone. The ramp of
  // plastic points would give it 2, as k = 9.
  FModel.StressPoints().Get(PointID(3, 0))->SetIPL(9);
  FStep.Doubles["SOILSTP"] = {};
  WriteStep2DFile(FFolder.File("step3"), FStep);
  FLoader = std::make_unique<TResult2DLoader>(std::make_unique<TStep2DNames>(FFolder), FModel);
  ASSERT_TRUE(FLoader->Load()) << Errors();
  // Which plastic point type each of the five values stands for. The type numbers are not
  // consecutive: 4 is passed over. Point 7 sets value 2, so type 3 is expected.
  const int members[] = {1, 2, 3, 5, 6};
  for (int p = 0; p < 3; ++p)
    for (int i = 0; i < 3; ++i) {
      const int k = 3 * p + i;
      const model::TStressPoint* point = FModel.StressPoints().Get(PointID(p, i));
      EXPECT_EQ(point->GetIPL(), k % 7) << k;
      model::TPlasticPointSet expected;
      expected.Include(static_cast<model::TPlasticPointType>(members[k % 5]));
      EXPECT_TRUE(point->IPLHistory() == expected) << k;
    }
  EXPECT_EQ(FModel.StressPoints().Get(PointID(3, 0))->GetIPL(), 9);

  // Four values a point never give the fifth kind.
  std::vector<std::int32_t> four(static_cast<std::size_t>(4 * m), 1);
  FStep.Integers["IPLHIST"] = four;
  WriteStep2DFile(FFolder.File("step3"), FStep);
  FLoader = std::make_unique<TResult2DLoader>(std::make_unique<TStep2DNames>(FFolder), FModel);
  ASSERT_TRUE(FLoader->Load()) << Errors();
  const model::TPlasticPointSet all4{static_cast<model::TPlasticPointType>(1), static_cast<model::TPlasticPointType>(2),
                                     static_cast<model::TPlasticPointType>(3),
                                     static_cast<model::TPlasticPointType>(5)};
  EXPECT_TRUE(FModel.StressPoints().Get(PointID(1, 1))->IPLHistory() == all4);

  // Missing: cleared; not a multiple of M: refused.
  FStep.Integers.erase("IPLHIST");
  // The points still carry the four kinds from the load before, so an empty set here proves that a
  // missing block clears them and does not just leave them.
  WriteStep2DFile(FFolder.File("step3"), FStep);
  FLoader = std::make_unique<TResult2DLoader>(std::make_unique<TStep2DNames>(FFolder), FModel);
  ASSERT_TRUE(FLoader->Load()) << Errors();
  EXPECT_TRUE(FModel.StressPoints().Get(PointID(1, 1))->IPLHistory() == model::TPlasticPointSet{});
  // 49 values cannot be shared out evenly over 12 points, so neither form fits and the load is
  // refused.
  FStep.Integers["IPLHIST"] = std::vector<std::int32_t>(static_cast<std::size_t>(4 * m + 1), 1);
  WriteStep2DFile(FFolder.File("step3"), FStep);
  FLoader = std::make_unique<TResult2DLoader>(std::make_unique<TStep2DNames>(FFolder), FModel);
  EXPECT_FALSE(FLoader->Load());
  EXPECT_EQ(Errors(), "Wrong size of XXX.IPLHISTI\r\n");
}

TEST_F(Result2DSoilTest, CalculationInformation) {
  FStep.Doubles["CALINFO"] = {0.25, 0.5, 0.75, 99};
  // Thirty values are two iterations of 15. The file runs over the iterations first: value j of
  // iteration i is at 2j + i, so iteration 0 gets the even numbers and iteration 1 the odd ones.
  std::vector<double> iterations = Ramp(30, 0);
  FStep.Doubles["ITERINF"] = iterations;
  FStep.Doubles["FORCEXY"] = {3, 4};
  FStep.Doubles["PSEUDOA"] = {0.1, 0.2, 0.3};
  // Two values matter here: the second, 1, gives an updated mesh, and the ninth, 2, the flow mode.
  FStep.Integers["CALTYPE"] = {0, 1, 0, 0, 0, 0, 0, 0, 2};
  FStep.Integers["PLASGPS"] = {};
  FStep.Doubles["SOILSTP"] = {};
  WriteStep2DFile(FFolder.File("step3"), FStep);
  FLoader = std::make_unique<TResult2DLoader>(std::make_unique<TStep2DNames>(FFolder), FModel);
  ASSERT_TRUE(FLoader->Load()) << Errors();
  const model::TReached& reached = FModel.Reached();
  const model::TCalcInfo& info = FModel.CalcInfo();
  EXPECT_EQ(reached.ExtraPol, 0.25);
  EXPECT_EQ(info.FacPre, 0.5);
  EXPECT_EQ(reached.RelStiff, 0.75);
  ASSERT_EQ(info.IterInfo().size(), 2U);
  for (int j = 0; j < 15; ++j) {
    EXPECT_EQ(info.IterInfo()[0].Data[static_cast<std::size_t>(j)], 2 * j);
    EXPECT_EQ(info.IterInfo()[1].Data[static_cast<std::size_t>(j)], 2 * j + 1);
  }
  // Iteration 0 starts with 0 and iteration 1 with 1, so a 1 here matches the first value of the
  // last iteration and not of the first.
  EXPECT_EQ(reached.GlobalError, 1);
  EXPECT_EQ(reached.ForceX, 3);
  EXPECT_EQ(reached.ForceY, 4);
  EXPECT_EQ(reached.PseudoStaticAccelerationZ, 0.3);
  EXPECT_TRUE(info.UpdatedMesh);
  EXPECT_EQ(info.CalcMode2D(), model::cmFlow);
  // The old-2D flag: "9.5" from the eighth character is not old.
  EXPECT_FALSE(FModel.GenInfo().IsOld2D);

  struct TCase {
    const char* Block;
    std::vector<double> Values;
    const char* Message;
  };
  // CALINFO with two values and FORCEXY with one are too short, PSEUDOA needs its third value, and
  // 16 is not a multiple of the 15 values of an iteration.
  const TCase cases[] = {{"CALINFO", {1, 2}, "Wrong size of XXX.CALINFOR\r\n"},
                         {"PSEUDOA", {1, 2}, "Wrong size of XXX.PSEUDOAR\r\n"},
                         {"ITERINF", Ramp(16, 0), "Wrong size of XXX.ITERINFR\r\n"},
                         {"FORCEXY", {1}, "Wrong size of XXX.FORCEXYR\r\n"}};
  for (const TCase& c : cases) {
    // A copy, so that one bad block does not carry over into the next case and the message belongs
    // to the block named.
    TStep2DFileContent bad = FStep;
    bad.Doubles[c.Block] = c.Values;
    WriteStep2DFile(FFolder.File("step3"), bad);
    FLoader = std::make_unique<TResult2DLoader>(std::make_unique<TStep2DNames>(FFolder), FModel);
    EXPECT_FALSE(FLoader->Load()) << c.Block;
    EXPECT_EQ(Errors(), c.Message) << c.Block;
    // Reset before the read that failed.
    if (std::string(c.Block) == "CALINFO") {
      // The good load above left 0.25 here. A 0 shows that the old value is cleared even though
      // the new block could not be used.
      EXPECT_EQ(FModel.Reached().ExtraPol, 0);
    }
  }
}

TEST_F(Result2DSoilTest, VersionCheck) {
  struct TCase {
    std::string Header;
    int Step;
    bool Loads;
  };
  // Version 8 is the lowest that loads. "KERNEL x", with no number to read, is treated as too old,
  // but "KERN", too short to hold a version, passes. Step 0 is let through even with 7.2.
  const TCase cases[] = {{"KERNEL 7.2", 3, false}, {"KERNEL x", 3, false},  {"KERNEL 8", 3, true},
                         {"KERNEL 9", 3, true},    {"KERNEL 7.2", 0, true}, {"KERN", 3, true}};
  for (const TCase& c : cases) {
    FStep.Header = c.Header;
    FModel.SetStep(c.Step);
    WriteStep2DFile(FFolder.File("step" + std::to_string(c.Step)), FStep);
    FLoader = std::make_unique<TResult2DLoader>(std::make_unique<TStep2DNames>(FFolder), FModel);
    // No groups are asked for, so the result depends on what the loader checks before it reads any
    // results.
    EXPECT_EQ(FLoader->LoadResultGroups({}), c.Loads) << c.Header << " " << c.Step;
    EXPECT_EQ(Errors(), c.Loads ? "" : "Unable to load projects older than version 8\r\n");
  }
}

TEST_F(Result2DSoilTest, KernelVersionAndOld2DFlag) {
  struct TCase {
    std::string Header;
    bool Old;
  };
  const TCase cases[] = {{"KERNEL 9.02 x", true}, {"KERNEL 9.09 x", false}, {"KERNEL 9.5", true}};
  for (const TCase& c : cases) {
    // The model is shared by the cases, so the flag is put back first. Otherwise a true from the
    // case before could pass for the result of this one.
    FModel.GenInfo().IsOld2D = false;
    FStep.Header = c.Header;
    WriteStep2DFile(FFolder.File("step3"), FStep);
    FLoader = std::make_unique<TResult2DLoader>(std::make_unique<TStep2DNames>(FFolder), FModel);
    ASSERT_TRUE(FLoader->Load()) << Errors();
    EXPECT_EQ(FModel.GenInfo().IsOld2D, c.Old) << c.Header;
  }
  // From the 39th character on, after its first blank.
  FStep.Header = "KERNEL 9.5 " + std::string(27, '-') + "build 2D-ref-1.0";
  WriteStep2DFile(FFolder.File("step3"), FStep);
  FLoader = std::make_unique<TResult2DLoader>(std::make_unique<TStep2DNames>(FFolder), FModel);
  ASSERT_TRUE(FLoader->Load()) << Errors();
  // "KERNEL 9.5 " is 11 characters and the dashes 27, so "build" starts at the 39th. What follows
  // the blank after it is the version, "2D-ref-1.0".
  EXPECT_EQ(FModel.CalcInfo().KernelVersion, "2D-ref-1.0");
}

TEST_F(Result2DSoilTest, StepNumbersChooseTheOtherFiles) {
  FStep.Integers["LXXFILE"] = {2};
  FStep.Integers["SITGWNS"] = {5};
  WriteStep2DFile(FFolder.File("step3"), FStep);
  TResult2DLoader loader(std::make_unique<TStep2DNames>(FFolder), FModel);
  // Reads the settings without any results. LXXFILE gives the number of the load file and SITGWNS
  // that of the water file, and the two differ here so that a mix-up would be seen.
  loader.LoadPhaseSettings();
  EXPECT_EQ(FModel.LFile(), 2);
  EXPECT_EQ(FModel.WFile(), 5);

  FStep.Integers.erase("LXXFILE");
  // Even with no groups asked for, the load file number is required and its absence stops the
  // load.
  EXPECT_FALSE(LoadGroups({}));
  EXPECT_EQ(Errors(), "Step 3 of phase 0: step3 holds no load file number (LXXFILE)\r\n");
}

TEST(Result2DBlockChecks, CheckBlockSizeTexts) {
  TDataModel model(nullptr, nullptr);
  struct TCase {
    int Values, PerItem, Items;
    bool SkipEmpty, Passes;
    const char* Message;
  };
  // Seven values fail on the multiple of 3 before the total of 6 is looked at, so that is the
  // message given. Items of -1 means that any multiple will do. An empty block never passes; with
  // SkipEmpty or with -1 items it does so without a message.
  const TCase cases[] = {
      {7, 3, 2, false, false, "Wrong size of XXX.FIXEDANR. (expected: multiple of 3, actual: 7)\r\n"},
      {9, 3, 2, false, false, "Wrong size of XXX.FIXEDANR. (expected: 6, actual: 9)\r\n"},
      {6, 3, 2, false, true, ""},
      {0, 3, 2, false, false, "Wrong size of XXX.FIXEDANR. (expected: 6, actual: 0)\r\n"},
      {0, 3, 2, true, false, ""},
      {9, 3, -1, false, true, ""},
      {0, 3, -1, false, false, ""},
  };
  for (const TCase& c : cases) {
    files::TDoubleBlock block("FIXEDAN");
    for (int i = 0; i < c.Values; ++i) block.Add(1.0);
    TTempFolder folder;
    TResult2DLoader loader(std::make_unique<TStep2DNames>(folder), model);
    // The block is made in memory and passed straight in, so no file is written. False does not
    // always come with an error text, so the result and the text are checked apart.
    EXPECT_EQ(loader.CheckBlockSize("XXX", &block, c.PerItem, c.Items, c.SkipEmpty), c.Passes) << c.Values;
    EXPECT_EQ(loader.ErrorText(), c.Message) << c.Values;
  }
}

TEST(Result2DNoSoil, PlasticHistoryWithoutSoilElementsReadsNothing) {
  model::InitializeDataModelTexts();
  TTempFolder folder;
  TDataModel model(nullptr, nullptr);
  model.SetCallType(model::TCallType::CalculationResults);
  model.SetStep(1);
  // Three points an element but no elements, so M is 0. The three values of IPLHIST then cannot be
  // tested as a multiple of M or shared out over points, and the load must still succeed.
  model.GenInfo().NrStressPointsPerElement = 3;
  TStep2DFileContent step;
  step.Integers["LXXFILE"] = {1};
  step.Integers["ELEMSWT"] = {};
  step.Integers["SOILSET"] = {};
  step.Doubles["MULTIPN"] = std::vector<double>(26, 1.0);
  step.Integers["PLASGPS"] = {};
  step.Integers["IPLHIST"] = {1, 0, 1};
  step.Doubles["SOILSTP"] = {};
  WriteStep2DFile(folder.File("step1"), step);
  TResult2DLoader loader(std::make_unique<TStep2DNames>(folder), model);
  EXPECT_TRUE(loader.Load()) << loader.ErrorText();
}

TEST_F(Result2DSoilTest, NothingInTheProjectFolderIsWritten) {
  FStep.Doubles["SOILSTP"] = Ramp(5 * M(), 0);
  FStep.Doubles["UTOT___"] = Ramp(2 * NodeCount(), 1);
  FStep.Integers["PLASGPS"] = {};
  WriteStep2DFile(FFolder.File("step3"), FStep);
  // Taken after the step file is written, so that the test's own writing is not counted.
  // LoadGroups is not used below, because it would write the file again.
  const auto before = files::testing::FolderSnapshot(FFolder.Path());
  FLoader = std::make_unique<TResult2DLoader>(std::make_unique<TStep2DNames>(FFolder), FModel);
  FModel.SetLoadedResultGroups({rgStresses});
  EXPECT_TRUE(FLoader->Load()) << Errors();
  FModel.SetLoadedResultGroups({rgStresses, rgTotalDisplacements});
  // The same loader is used a second time with one more group, so both ways of reading, the full
  // load and the load by groups, come before the comparison.
  EXPECT_TRUE(FLoader->LoadResultGroups({rgStresses, rgTotalDisplacements})) << Errors();
  EXPECT_EQ(files::testing::FolderSnapshot(FFolder.Path()), before);
}

}  // namespace
}  // namespace vrk::results

namespace vrk::results {
namespace {

// One cluster of four elements, the activity and cluster blocks of a step.
class Result2DActivityTest : public ::testing::Test {
 protected:
  // The number in LXXFILE makes the loader look for "load1", which is why a load file is copied to
  // that name. SOILSET has one value for the one cluster of the grid.
  void SetUp() override {
    model::InitializeDataModelTexts();
    FModel.SetCallType(model::TCallType::CalculationResults);
    FModel.SetStep(2);
    testing::BuildStep2DGrid(FModel, 2, 1);
    FStep.Integers["LXXFILE"] = {1};
    FStep.Integers["PLASGPS"] = {};
    FStep.Doubles["SOILSTP"] = {};
    FStep.Integers["SOILSET"] = {1};
    FStep.Doubles["MULTIPN"] = std::vector<double>(26, 1.0);
    // The reference project's load file: no loads, no structures.
    std::filesystem::copy_file(std::string(VRK_TEST_DATA_DIR) + "/footing2d/footing2d.v2dxdat/data.l01",
                               FFolder.File("load1"));
  }

  // Like LoadGroups of the other fixture, but for step 2 and with a full load. The model is kept
  // between calls, so the state of the cluster from one load is the starting point of the next.
  bool LoadStep() {
    WriteStep2DFile(FFolder.File("step2"), FStep);
    FLoader = std::make_unique<TResult2DLoader>(std::make_unique<TStep2DNames>(FFolder), FModel);
    return FLoader->Load();
  }
  model::TCluster& Cluster() { return FModel.Clusters().Items(0); }
  // True when each element has the given state, so AllActive(false) means that none is active and
  // not merely that some are off. An empty list would give true for both.
  bool AllActive(bool active) {
    for (const model::TSoilElem* element : FModel.SoilElementList())
      if (element->IsActive() != active) return false;
    return true;
  }

  TTempFolder FFolder;
  TDataModel FModel{nullptr, nullptr};
  TStep2DFileContent FStep;
  std::unique_ptr<TResult2DLoader> FLoader;
};

TEST_F(Result2DActivityTest, MaterialSetsWinOverSwitches) {
  FStep.Integers["ELEMSWT"] = {1, 1, 1, 1};
  // The two blocks contradict each other: the switches turn all four elements on, the negative
  // material set takes the soil away. The set decides, and having that block at all is what makes
  // Is2DXFormat true.
  FStep.Integers["SMATSET"] = {-3};
  ASSERT_TRUE(LoadStep()) << FLoader->ErrorText();
  EXPECT_TRUE(FLoader->Is2DXFormat());
  EXPECT_FALSE(Cluster().HasSoil());
  EXPECT_TRUE(AllActive(false));

  FStep.Integers["SMATSET"] = {2};
  ASSERT_TRUE(LoadStep()) << FLoader->ErrorText();
  EXPECT_TRUE(Cluster().HasSoil());
  EXPECT_TRUE(AllActive(true));
}

TEST_F(Result2DActivityTest, SwitchesOneValueAnElement) {
  // The cluster takes the value of its first element and moves on by four.
  FStep.Integers["ELEMSWT"] = {0, 1, 1, 1};
  // Only the first switch is 0, yet all four elements become inactive: the cluster's value is
  // applied to its elements, not each element's own switch.
  ASSERT_TRUE(LoadStep()) << FLoader->ErrorText();
  EXPECT_FALSE(FLoader->Is2DXFormat());
  EXPECT_FALSE(Cluster().HasSoil());
  EXPECT_TRUE(AllActive(false));

  // Three switches for four elements. The size is checked against the number of elements, although
  // only one value would be used for the cluster.
  FStep.Integers["ELEMSWT"] = {1, 1, 1};
  EXPECT_FALSE(LoadStep());
  EXPECT_EQ(FLoader->ErrorText(), "Wrong size of ELEMSWTI\r\n");

  // With neither block there is nothing to tell which clusters are active. The message then names
  // SMATSET, not ELEMSWT.
  FStep.Integers.erase("ELEMSWT");
  EXPECT_FALSE(LoadStep());
  EXPECT_EQ(FLoader->ErrorText(), "Unable to find XXX.SMATSETI\r\n");
}

TEST_F(Result2DActivityTest, DryClustersVolumesAndDeconfinement) {
  FStep.Integers["ELEMSWT"] = {1, 1, 1, 1};
  FStep.Doubles["V0CLUST"] = {12.5};
  // The values for one cluster are a pair: the first is ddVolume and the second dVolume. A single
  // value, as used further down, is therefore the wrong size.
  FStep.Doubles["DVOLCLU"] = {0.25, 0.75};
  FStep.Doubles["DECONFA"] = {0.4};
  TStep2DFileContent water;
  // One value an element, where 0 goes with dry. All four are 0, so the cluster is dry; a single 1
  // at the third element below is enough to change that.
  water.Integers["ELEMDRY"] = {0, 0, 0, 0};
  WriteStep2DFile(FFolder.File("water1"), water);
  ASSERT_TRUE(LoadStep()) << FLoader->ErrorText();
  EXPECT_TRUE(Cluster().IsDry());
  EXPECT_EQ(Cluster().Volume(), 12.5);
  EXPECT_EQ(Cluster().ddVolume(), 0.25);
  EXPECT_EQ(Cluster().dVolume(), 0.75);
  EXPECT_EQ(Cluster().Deconfinement(), 0.4);

  water.Integers["ELEMDRY"] = {0, 0, 1, 0};
  WriteStep2DFile(FFolder.File("water1"), water);
  FStep.Doubles["DVOLCLU"] = {9};
  EXPECT_FALSE(LoadStep());
  // The load failed on DVOLCLU, but the flag has changed from the first load. The dry state is
  // thus set before the volumes are read and is not undone by the failure.
  EXPECT_FALSE(Cluster().IsDry());
  EXPECT_EQ(FLoader->ErrorText(), "Invalid block size! XXX.DVOLCLUR\r\n");
  // A wrong DVOLCLU leaves all three volumes as they were.
  EXPECT_EQ(Cluster().Volume(), 12.5);
  EXPECT_EQ(Cluster().dVolume(), 0.75);
}

}  // namespace
}  // namespace vrk::results
