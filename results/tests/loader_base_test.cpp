// The shared loader base: the checked block access, the block loader base,
// the mesh loader's contraction nodes and the result loader base readers,
// over small block files written here.

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/mesh/stress_point.h"
#include "model/structures/structure_lines_2d.h"
#include "results/buffers/sp_buffers.h"
#include "results/datamodel/data_model.h"
#include "results/loaders/base_mesh_loader.h"
#include "results/loaders/base_result_loader.h"
#include "results/loaders/block_access.h"
#include "results/tests/buffer_test_mesh.h"

namespace vrk::results {
namespace {

using files::TBinaryFile;

// Takes the seven-letter name without its type letter, since the block type supplies that. The
// cast to a reference throws std::bad_cast if the block is not an integer block.
void PutLoaderInts(TBinaryFile& file, const char* name, std::vector<std::int32_t> values) {
  auto& block = dynamic_cast<files::TIntegerBlock&>(file.GetOrCreateDataBlock(name, files::btInteger, true));
  for (std::int32_t v : values) block.Add(v);
}

// The counterpart for doubles. An empty list still creates the block, which is how the tests get
// one that is present but has no values.
void PutLoaderDoubles(TBinaryFile& file, const char* name, std::vector<double> values) {
  auto& block = dynamic_cast<files::TDoubleBlock&>(file.GetOrCreateDataBlock(name, files::btDouble, true));
  for (double v : values) block.Add(v);
}

// A fresh file path in the temporary folder, removed with the object.
class TLoaderBaseTempFile {
 public:
  TLoaderBaseTempFile() {
    // Only the path is made here; the file appears when a test saves to it. The process ID
    // separates test runs going on at once, and the counter separates objects within one process.
    FPath = (std::filesystem::temp_directory_path() /
             ("vrk-loader-base-" + std::to_string(::getpid()) + "-" + std::to_string(++FCounter) + ".msh"))
                .string();
  }
  ~TLoaderBaseTempFile() { std::filesystem::remove(FPath); }
  const std::string& Path() const { return FPath; }

 private:
  static inline int FCounter = 0;
  std::string FPath;
};

// ---- block access ----

TEST(LoaderBlockAccess, QualifiedNamesCarryLabelNameAndTypeLetter) {
  TLoadErrors errors;
  EXPECT_EQ(TBlockAccess(nullptr, "MSH", errors).QualifiedName("NODECOO", files::btDouble), "MSH.NODECOOR");
  EXPECT_EQ(TBlockAccess(nullptr, "XXX", errors).QualifiedName("CONTRRV", files::btDouble), "XXX.CONTRRVR");
  EXPECT_EQ(TBlockAccess(nullptr, "INP", errors).QualifiedName("COUNTER", files::btInteger), "INP.COUNTERI");
}

TEST(LoaderBlockAccess, MissingBlocksAreReportedOnlyWhenRequiredAndTypesAreApart) {
  TBinaryFile file;
  PutLoaderInts(file, "INTFACE", {1, 2});
  TLoadErrors errors;
  TBlockAccess access(&file, "MSH", errors);
  EXPECT_TRUE(access.Ints("INTFACE").Present());
  // INTFACE exists as an integer block only, and the type is part of the lookup, so asking for
  // doubles finds nothing. As Optional this goes unreported; the same request below, with the
  // default need, adds a line.
  EXPECT_FALSE(access.Doubles("INTFACE", TBlockNeed::Optional).Present());
  EXPECT_FALSE(errors.Any());
  EXPECT_FALSE(access.Doubles("INTFACE").Present());
  EXPECT_FALSE(access.Ints("SOILELM").Present());
  EXPECT_EQ(errors.Lines(), (std::vector<std::string>{"Unable to find MSH.INTFACER", "Unable to find MSH.SOILELMI"}));

  // No file of that kind open: nothing is looked up and nothing reported.
  TLoadErrors none;
  EXPECT_FALSE(TBlockAccess(nullptr, "LXX", none).Ints("SAFETYC").Present());
  EXPECT_FALSE(none.Any());
}

TEST(LoaderBlockAccess, CountRulesAndReadsPastTheEndReportTheBlock) {
  TBinaryFile file;
  PutLoaderDoubles(file, "SOILSTP", {1, 2, 3, 4, 5});
  TLoadErrors errors;
  const TDblBlockView view = TBlockAccess(&file, "XXX", errors).Doubles("SOILSTP");
  EXPECT_TRUE(view.RequireCount(5));
  EXPECT_TRUE(view.RequireAtLeast(5));
  EXPECT_TRUE(view.RequireMultipleOf(5));
  EXPECT_FALSE(errors.Any());
  EXPECT_EQ(view.Get(4), 5.0);
  EXPECT_FALSE(view.ReadPastEnd());

  EXPECT_FALSE(view.RequireCount(6));
  EXPECT_FALSE(view.RequireAtLeast(6));
  EXPECT_FALSE(view.RequireMultipleOf(2));
  // A divisor of zero counts as a failed rule instead of reaching a division.
  EXPECT_FALSE(view.RequireMultipleOf(0));
  // Each failed rule adds its own line, even when the text repeats. That differs from reads past
  // the end, which are reported once per view, as shown below.
  EXPECT_EQ(errors.Lines().size(), 4u);
  for (const std::string& line : errors.Lines()) EXPECT_EQ(line, "Wrong size of XXX.SOILSTPR");

  // A new error list and a new view are needed, because the first list already holds four lines
  // with this same text.
  TLoadErrors pastEnd;
  const TDblBlockView again = TBlockAccess(&file, "XXX", pastEnd).Doubles("SOILSTP");
  // An index outside the block gives 0.0 instead of throwing, so a reader can finish its loop and
  // check ReadPastEnd afterwards. The two bad reads, 5 and -1, leave a single line.
  EXPECT_EQ(again.Get(5), 0.0);
  EXPECT_EQ(again.Get(-1), 0.0);
  EXPECT_TRUE(again.ReadPastEnd());
  EXPECT_EQ(pastEnd.Lines(), std::vector<std::string>{"Wrong size of XXX.SOILSTPR"});
}

TEST(LoaderBlockAccess, NodeNumbersStoredAsDoublesRoundHalfToEvenWhenFiniteAndInRange) {
  struct Case {
    double Value;
    bool Valid;
    std::int32_t Number;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // The range is checked after rounding. 2147483647.4 rounds down to the largest 32-bit integer
  // and passes, while 2147483647.5 is a tie that goes to the even 2147483648 and fails. At the
  // lower end -2147483648.4 still rounds to the smallest integer, and -2147483648.6 falls one
  // below it.
  for (const Case& c : {Case{7.0, true, 7}, Case{2.5, true, 2}, Case{3.5, true, 4}, Case{-2.5, true, -2},
                        Case{6.9999999, true, 7}, Case{2147483647.4, true, 2147483647}, Case{2147483647.5, false, 0},
                        Case{-2147483648.4, true, -2147483647 - 1}, Case{-2147483648.6, false, 0}, Case{3e9, false, 0},
                        Case{nan, false, 0}, Case{inf, false, 0}, Case{-inf, false, 0}}) {
    // The starting value -99 shows that a rejected number leaves the output untouched, so callers
    // must look at the return value before using it.
    std::int32_t number = -99;
    EXPECT_EQ(NodeNumberFromDouble(c.Value, number), c.Valid) << c.Value;
    EXPECT_EQ(number, c.Valid ? c.Number : -99) << c.Value;
  }
}

TEST(LoaderBlockAccess, NodeReferencesResolveByPositionThenByIDAndReportWhatNamesNoNode) {
  model::TNodeList nodes;
  nodes.AddNode(5, 0, 0, 0);  // position 0 holds ID 5
  nodes.AddNode(1, 1, 0, 0);  // ID 1 is found by ID
  TBinaryFile file;
  PutLoaderInts(file, "SOILELM", {1, 0, 2, 3});
  PutLoaderDoubles(file, "NODEREF", {1.5, nan(""), 1e300});
  TLoadErrors errors;
  TBlockAccess access(&file, "MSH", errors);
  const TIntBlockView ints = access.Ints("SOILELM");
  ASSERT_NE(ints.Node(0, nodes), nullptr);
  // Number 1 points at position 0, but the node there has ID 5. The position is therefore not
  // accepted on its own, and the search by ID finds the node added second.
  EXPECT_EQ(ints.Node(0, nodes)->ID(), 1);
  // The stored 0 means no node for OptionalNode, which returns null without a report. Node, called
  // on the same entry below, treats that 0 as an error.
  EXPECT_EQ(ints.OptionalNode(1, nodes), nullptr);
  EXPECT_FALSE(errors.Any());
  EXPECT_EQ(ints.Node(1, nodes), nullptr);  // 0
  EXPECT_EQ(ints.Node(2, nodes), nullptr);  // position 1 holds ID 1, no node has ID 2
  EXPECT_EQ(ints.Node(3, nodes), nullptr);  // above the count
  EXPECT_EQ(errors.Lines(),
            (std::vector<std::string>{"Invalid node number 0 in MSH.SOILELMI", "Invalid node number 2 in MSH.SOILELMI",
                                      "Invalid node number 3 in MSH.SOILELMI"}));
  errors.Clear();
  const TDblBlockView doubles = access.Doubles("NODEREF");
  EXPECT_EQ(doubles.Node(0, nodes), nullptr);  // 1.5 rounds to 2
  EXPECT_EQ(doubles.Node(1, nodes), nullptr);
  EXPECT_EQ(doubles.Node(2, nodes), nullptr);
  EXPECT_EQ(doubles.Node(3, nodes), nullptr);  // past the end
  // The message shows the rounded number where one exists, so 1.5 appears as 2. NaN and 1e300 have
  // no 32-bit number and are shown as the stored value. Index 3 lies past the three values and is
  // reported as a wrong size, not as an invalid node.
  EXPECT_EQ(errors.Lines(), (std::vector<std::string>{
                                "Invalid node number 2 in MSH.NODEREFR", "Invalid node number NAN in MSH.NODEREFR",
                                "Invalid node number 1E300 in MSH.NODEREFR", "Wrong size of MSH.NODEREFR"}));
}

TEST(LoaderBlockAccess, StressPointIDsMustAddressTheBuffer) {
  TBinaryFile file;
  PutLoaderDoubles(file, "SIG1MAX", {0});
  TLoadErrors errors;
  const TDblBlockView view = TBlockAccess(&file, "XXX", errors).Doubles("SIG1MAX");
  // The second argument is an exclusive upper limit: with 4, the IDs 1 to 3 pass, and both 4 and 0
  // fail. The block's content plays no part; the view only supplies the name for the message.
  EXPECT_TRUE(view.CheckStressPointID(1, 4));
  EXPECT_TRUE(view.CheckStressPointID(3, 4));
  EXPECT_FALSE(view.CheckStressPointID(4, 4));
  EXPECT_FALSE(view.CheckStressPointID(0, 4));
  EXPECT_EQ(errors.Lines(), (std::vector<std::string>{"Invalid stress point 4 in XXX.SIG1MAXR",
                                                      "Invalid stress point 0 in XXX.SIG1MAXR"}));
}

// ---- block loader base ----

class TScriptedLoader : public TBaseMeshLoader {
 public:
  using TBaseMeshLoader::TBaseMeshLoader;
  // Recorded as errors before anything else happens in ReadBlocks, so one entry is enough to make
  // Load fail.
  std::vector<std::string> Problems;
  bool Raise = false;
  // Tells whether Load got as far as the reader, which the error text alone would not show.
  int Calls = 0;

 protected:
  // The order matters: problems are recorded first, then the exception is thrown, and the
  // contraction nodes come last. With a recorded problem ReadContractionNodes is still called but
  // reads nothing, and with Raise it is not reached.
  void ReadBlocks() override {
    ++Calls;
    for (const std::string& p : Problems) AddError(p);
    if (Raise) throw std::runtime_error("reader gave up");
    ReadContractionNodes();
  }
};

TEST(LoaderBase, MissingFileGivesTheBlockFilesMessageAsTheOnlyLine) {
  TDataModel model(nullptr, nullptr);
  const std::string path = (std::filesystem::temp_directory_path() / "vrk-no-such-file.msh").string();
  TScriptedLoader loader(path, model, "MSH");
  EXPECT_FALSE(loader.Load());
  EXPECT_EQ(loader.ErrorText(), "File not found: " + path + "\r\n");
  // The open fails before ReadBlocks is called, so no reader can add a second line to the message.
  EXPECT_EQ(loader.Calls, 0);
}

TEST(LoaderBase, ProblemsAreLinesInRecordedOrderAndARaisingReaderAddsItsMessage) {
  TLoaderBaseTempFile temp;
  TBinaryFile file;
  PutLoaderInts(file, "CONTRAC", {3});
  file.SaveAsBinary(temp.Path());

  TDataModel model(nullptr, nullptr);
  // The three loaders share one model and one file. Since contraction nodes are appended, a
  // failing load that still read them would show up as a second 3 in the check at the end.
  TScriptedLoader clean(temp.Path(), model, "MSH");
  EXPECT_TRUE(clean.Load());
  EXPECT_EQ(clean.ErrorText(), "");

  TScriptedLoader twice(temp.Path(), model, "MSH");
  twice.Problems = {"first", "second"};
  EXPECT_FALSE(twice.Load());
  EXPECT_EQ(twice.ErrorText(), "first\r\nsecond\r\n");

  TScriptedLoader raising(temp.Path(), model, "MSH");
  raising.Raise = true;
  EXPECT_FALSE(raising.Load());
  // Load catches the exception and turns its text into an error line, ended by a carriage return
  // and line feed like the others.
  EXPECT_EQ(raising.ErrorText(), "reader gave up\r\n");
  // Only the clean load read the contraction nodes.
  EXPECT_EQ(model.ContractionNodes(), std::vector<std::int32_t>{3});
}

TEST(LoaderBase, ContractionNodesKeepPositiveValuesAndAppend) {
  TLoaderBaseTempFile temp;
  TBinaryFile file;
  PutLoaderInts(file, "CONTRAC", {0, 5, -1, 7});
  file.SaveAsBinary(temp.Path());

  TDataModel model(nullptr, nullptr);
  // The node already in the list shows that loading appends instead of replacing: 0 and -1 are
  // dropped from the block, and 5 and 7 follow the 2.
  model.ContractionNodes() = {2};
  TScriptedLoader loader(temp.Path(), model, "MSH");
  EXPECT_TRUE(loader.Load());
  EXPECT_EQ(model.ContractionNodes(), (std::vector<std::int32_t>{2, 5, 7}));

  // After an error nothing is read.
  TScriptedLoader failed(temp.Path(), model, "MSH");
  failed.Problems = {"earlier reader failed"};
  EXPECT_FALSE(failed.Load());
  // Had the failed load read the block, 5 and 7 would have been appended again and the size would
  // be 5.
  EXPECT_EQ(model.ContractionNodes().size(), 3u);
}

// ---- result loader base ----

class TLoaderBaseResult2D : public TBaseResultLoader {
 public:
  explicit TLoaderBaseResult2D(TDataModel& model, bool is3D = false) : TBaseResultLoader(model), FIs3D(is3D) {
    // Entry 2 of the table is what ReadSafetyData uses for element kind code 2. It is set for 3D
    // only, so the same code is ignored by a 2D loader.
    if (is3D) FStructureTypes[2] = model::fsBeam;
  }
  int GetCoordinateCount() const override { return FIs3D ? 3 : 2; }

 private:
  bool FIs3D;
};

class LoaderResultBaseTest : public ::testing::Test {
 protected:
  // Each test starts with two 6-node triangles of three stress points each, so a block with one
  // value per point needs six values. The loader already has an empty step file, which the test
  // fills through FStep before it calls a reader.
  void SetUp() override {
    model::InitializeDataModelTexts();
    FModel.SetCallType(model::TCallType::CalculationResults);
    FModel.GenInfo().NrNodesPerElement = 6;
    FModel.GenInfo().NrStressPointsPerElement = 3;
    FMesh.BuildTriangles(6, 1, 1, 1.0);  // two elements, stress points 1..6
    FModel.GenInfo().NrSoilElements = 2;
    FModel.GenInfo().NrNodes = FModel.Nodes().Count();
    FModel.SetLoadedResultGroups(
        {rgPreOverburdenPressure, rgMaxPrincipalStress, rgOCR1, rgStresses, rgHydraulicGradient, rgTotalDisplacements});
    auto file = std::make_unique<TBinaryFile>();
    // The raw pointer is taken before ownership moves to the loader, because the unique_ptr is
    // null afterwards. It stays valid only while FLoader keeps this step file.
    FStep = file.get();
    FLoader.SetStepFile(std::move(file));
  }

  TDataModel FModel{nullptr, nullptr};
  // The mesh builder points into FModel's lists and the loader is built from FModel, so FModel has
  // to be declared before both: members are constructed in declaration order and destroyed in
  // reverse.
  testing::TTestMesh FMesh{&FModel.Nodes(), &FModel.StressPoints(), &FModel.SoilElementList()};
  TLoaderBaseResult2D FLoader{FModel};
  TBinaryFile* FStep = nullptr;
};

TEST_F(LoaderResultBaseTest, SoilStressOptionsDecideAboutMissingAndEmptyBlocks) {
  TBufSPValueData& pop = FModel.ResultData().SPValueBuffer(rgPreOverburdenPressure);
  // The result is false although nothing went wrong, so false only means that no values were read.
  // HasErrors tells a tolerated gap from a failure.
  EXPECT_FALSE(FLoader.ReadSoilStress("PRECONS", 1, {loAllowMissing}, pop));
  EXPECT_FALSE(FLoader.HasErrors());
  PutLoaderDoubles(*FStep, "PRECONS", {});
  EXPECT_FALSE(FLoader.ReadSoilStress("PRECONS", 1, {loSkipEmpty}, pop));
  EXPECT_FALSE(FLoader.HasErrors());
  // Without options the same empty block is an error, since the two elements need six values.
  EXPECT_FALSE(FLoader.ReadSoilStress("PRECONS", 1, {}, pop));
  EXPECT_EQ(FLoader.ErrorText(), "Wrong size of XXX.PRECONSR\r\n");

  // A new loader is needed because FLoader now holds an error, and its readers would return
  // without looking at the block.
  TLoaderBaseResult2D other(FModel);
  other.SetStepFile(std::make_unique<TBinaryFile>());
  EXPECT_FALSE(other.ReadSoilStress("SIG1MAX", 1, {}, pop));
  EXPECT_EQ(other.ErrorText(), "Unable to find XXX.SIG1MAXR\r\n");
  // Every later reader of the base then stays idle.
  PutLoaderDoubles(*other.StepFile(), "SIG1MAX", {1, 2, 3, 4, 5, 6});
  EXPECT_FALSE(other.ReadSoilStress("SIG1MAX", 1, {}, pop));
  EXPECT_EQ(other.Errors().Lines().size(), 1u);
}

TEST_F(LoaderResultBaseTest, FilteredElementsKeepTheirShareOfValues) {
  FModel.SoilElementList().Items(0)->SetIsFiltered(true);
  // The filtered first element still owns the values 11 to 13. The reader must step over them, or
  // the second element would get those instead of 21 to 23.
  PutLoaderDoubles(*FStep, "PRECONS", {11, 12, 13, 21, 22, 23});
  TBufSPValueData& pop = FModel.ResultData().SPValueBuffer(rgPreOverburdenPressure);
  ASSERT_TRUE(FLoader.ReadSoilStress("PRECONS", 1, {}, pop));
  model::TSoilElem& second = *FModel.SoilElementList().Items(1);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(pop.StressPointValue(second.GetStressPoint(j)->ID()), 21.0 + j);
  for (int id = 1; id <= 3; ++id) EXPECT_EQ(pop.StressPointValue(id), 0.0);

  // The consumer sees list positions and local indices.
  std::vector<std::pair<int, int>> visited;
  ASSERT_TRUE(FLoader.ReadSoilStress("PRECONS", 1, {},
                                     [&](const TDblBlockView&, model::TSoilElem&, int i, model::TStressPoint&, int j) {
                                       visited.push_back({i, j});
                                     }));
  // The element index is 1 although this is the only element visited, because filtered elements
  // keep their place in the count.
  EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 2}}));
}

TEST_F(LoaderResultBaseTest, VectorFormsTakeTwoOrThreeValuesAPoint) {
  // Twelve values are two for each of the six points, stored point by point. The last point gets
  // 11 and 12, and its Z is 0 because the block has no third component.
  PutLoaderDoubles(*FStep, "GRADIEN", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
  TBufSPVectorData& gradient = FModel.ResultData().HydraulicGradientData();
  ASSERT_TRUE(FLoader.ReadSoilStress("GRADIEN", 2, {}, gradient));
  const geometry::TVrkPointRec last =
      gradient.StressPointVector(FModel.SoilElementList().Items(1)->GetStressPoint(2)->ID());
  EXPECT_EQ(last.X, 11.0);
  EXPECT_EQ(last.Y, 12.0);
  EXPECT_EQ(last.Z, 0.0);
  std::vector<double> three(18, 0.0);
  // With three values per point, index 17 is the Z of the sixth and last point.
  three[17] = 9.5;
  PutLoaderDoubles(*FStep, "GRADIE3", three);
  ASSERT_TRUE(FLoader.ReadSoilStress("GRADIE3", 3, {}, gradient));
  EXPECT_EQ(gradient.StressPointVector(FModel.SoilElementList().Items(1)->GetStressPoint(2)->ID()).Z, 9.5);
}

TEST_F(LoaderResultBaseTest, AStressPointBeyondItsBufferIsReportedAndNothingIsWritten) {
  TBufSPValueData small;
  small.PrepareStressPointFilling(4);  // IDs 1..4 only
  PutLoaderDoubles(*FStep, "PRECONS", {1, 2, 3, 4, 5, 6});
  EXPECT_FALSE(FLoader.ReadSoilStress("PRECONS", 1, {}, small));
  EXPECT_EQ(FLoader.ErrorText(), "Invalid stress point 5 in XXX.PRECONSR\r\n");
  // IDs 1 to 4 would have fitted, yet they are still 0. The IDs are thus checked before the first
  // write, so a failure leaves no half-filled buffer. Only the first bad ID, 5, is reported,
  // although 6 is out of range too.
  for (int id = 1; id <= 4; ++id) EXPECT_EQ(small.StressPointValue(id), 0.0);
}

TEST_F(LoaderResultBaseTest, OverConsolidationRatioUsesTheForceFloor) {
  FModel.GenInfo().SetUnitF("kN");
  ASSERT_EQ(FModel.GenInfo().StorageUnitConverter().Force().Factor(), 1000.0);  // floor 1
  TBufSPValueData& maxStress = FModel.ResultData().SPValueBuffer(rgMaxPrincipalStress);
  TBufStressData& stress = FModel.ResultData().StressData();
  for (int id = 1; id <= 6; ++id) maxStress.SetValue(id, -200);
  stress.SetStress(1, -100, -100, -100, 0, 0, 0);
  stress.SetStress(2, 0, 0, 0, 0, 0, 0);
  stress.SetStress(3, -0.5, -0.5, -0.5, 0, 0, 0);
  FLoader.ReadSpatialVariationResults({rgOCR1});
  const TBufSPValueData& ocr = FModel.ResultData().SPValueBuffer(rgOCR1);
  // The ratio divides the largest stress by the current one, whose size is raised to at least the
  // floor of 1. Point 1 gives 200 / 100 = 2. Point 2 has no stress and point 3 only 0.5, so both
  // give 200 / 1 = 200, and the division by zero is avoided.
  EXPECT_DOUBLE_EQ(ocr.StressPointValue(1), 2.0);
  EXPECT_DOUBLE_EQ(ocr.StressPointValue(2), 200.0);
  EXPECT_DOUBLE_EQ(ocr.StressPointValue(3), 200.0);
}

TEST_F(LoaderResultBaseTest, SafetyPairsFollowTheElementKindTable) {
  // The first pair below names cluster 1, which must exist or the reader would report it as
  // invalid.
  if (FModel.Clusters().Count() == 0) FModel.SoilSetUp().AddCluster(1);
  ASSERT_EQ(FModel.Clusters().Count(), 1);
  // (cluster 1, soil), (5, code 9: ignored), (3, code 2: none in 2D), (4, fixed anchor), odd tail ignored.
  PutLoaderInts(*FStep, "SAFETYC", {1, 0, 5, 9, 3, 2, 4, 1, 7});
  FLoader.ReadSafetyData();
  EXPECT_FALSE(FLoader.HasErrors());
  EXPECT_EQ(FModel.SafetyData().SoilClusters().size(), 1u);
  // A chain is held as kind and then number, the reverse of the block, where the number comes
  // first: the pair 4, 1 becomes fixed anchor 4.
  EXPECT_EQ(FModel.SafetyData().StructureChains(),
            (std::set<model::TSafetyData::TStructureChain>{{model::fsFixedAnchor, 4}}));

  // In 3D code 2 names a beam chain; the load file serves when the step file lacks the block.
  TLoaderBaseResult2D loader3D(FModel, true);
  auto loadFile = std::make_unique<TBinaryFile>();
  PutLoaderInts(*loadFile, "SAFETYC", {3, 2});
  loader3D.SetLoadFile(std::move(loadFile));
  loader3D.ReadSafetyData();
  // The soil cluster from the first read is gone, so each read replaces the safety data instead of
  // adding to it.
  EXPECT_TRUE(FModel.SafetyData().SoilClusters().empty());
  EXPECT_EQ(FModel.SafetyData().StructureChains(), (std::set<model::TSafetyData::TStructureChain>{{model::fsBeam, 3}}));

  // A cluster the mesh lacks names the block and leaves the data reset.
  TLoaderBaseResult2D damaged(FModel);
  auto step = std::make_unique<TBinaryFile>();
  PutLoaderInts(*step, "SAFETYC", {2, 0});
  damaged.SetStepFile(std::move(step));
  damaged.ReadSafetyData();
  EXPECT_EQ(damaged.ErrorText(), "Invalid cluster number 2 in XXX.SAFETYCI\r\n");
  EXPECT_FALSE(FModel.SafetyData().IsInitialized());
}

TEST_F(LoaderResultBaseTest, ContractionGoesToPlateNodesWhenItsCountMatches) {
  auto plate = std::make_unique<model::TStructurePlate2D>(1, 2);
  plate->Forces().Add(3);
  plate->Forces().Add(4);
  // The pointer is kept for the checks below, because the structure list takes ownership of the
  // plate.
  model::TStructurePlate2D* platePtr = plate.get();
  FModel.StructureList().Add(std::move(plate));
  FModel.FillStructureTypeList();
  // Node 4 is listed twice, and node 9 is not among the plate's nodes 3 and 4. Values are matched
  // to this list by position, so the block must hold exactly three.
  FModel.ContractionNodes() = {4, 9, 4};

  PutLoaderDoubles(*FStep, "CONTRRV", {0.1, 0.2});
  FLoader.ReadContraction();
  EXPECT_EQ(FLoader.ErrorText(), "Wrong size of XXX.CONTRRVR\r\n");
  // The two values are rejected as a whole. Node 4 does not even receive the 0.1 that its first
  // entry could have taken.
  EXPECT_EQ(platePtr->Forces()[1].GetResult(model::TStructureForces::rtTunnelContraction), 0.0);

  TLoaderBaseResult2D second(FModel);
  auto step = std::make_unique<TBinaryFile>();
  PutLoaderDoubles(*step, "CONTRRV", {0.1, 0.2, 0.3});
  second.SetStepFile(std::move(step));
  second.ReadContraction();
  EXPECT_FALSE(second.HasErrors());
  EXPECT_EQ(platePtr->Forces()[0].GetResult(model::TStructureForces::rtTunnelContraction), 0.0);
  // Node 4 first gets 0.1 and then 0.3 from its second entry, so the last one wins. Node 3 is not
  // in the list and stays at 0.
  EXPECT_EQ(platePtr->Forces()[1].GetResult(model::TStructureForces::rtTunnelContraction), 0.3);
}

TEST_F(LoaderResultBaseTest, UpdatedCoordinatesNeedTwoValuesPerNode) {
  const int n = FModel.Nodes().Count();
  // One value short of two per node. This reader has its own message text, unlike the wrong size
  // line of the other blocks.
  PutLoaderDoubles(*FStep, "PHICUMS", std::vector<double>(static_cast<std::size_t>(2 * n - 1), 1.0));
  FLoader.ReadUpdatedCoordinates();
  EXPECT_EQ(FLoader.ErrorText(), "The XXX.PHICUMSR block contains invalid number of elements.\r\n");

  TLoaderBaseResult2D second(FModel);
  auto step = std::make_unique<TBinaryFile>();
  std::vector<double> values;
  // X and Y alternate node by node, and the values grow with the position, so a swapped or shifted
  // read would show in the last node.
  for (int k = 0; k < n; ++k) values.insert(values.end(), {100.0 + k, 200.0 + k});
  PutLoaderDoubles(*step, "PHICUMS", values);
  second.SetStepFile(std::move(step));
  FModel.CalcInfo().UpdatedMesh = true;
  second.SetSafetyUpdatedCoordinates();
  ASSERT_FALSE(second.HasErrors());
  // Values go to nodes by their position in the list, and the last node shows that the whole block
  // was used. Z becomes 0 because the block has only two components.
  const model::TNode& node = FModel.Nodes()[n - 1];
  EXPECT_EQ(node.UpdatedCoord().X, 100.0 + n - 1);
  EXPECT_EQ(node.UpdatedCoord().Y, 200.0 + n - 1);
  EXPECT_EQ(node.UpdatedCoord().Z, 0.0);
}

TEST_F(LoaderResultBaseTest, UpdatedMeshAddsTotalDisplacements) {
  TBufNodeVectorData& utot = FModel.ResultData().GetVectorContourBuffer(model::ctUtot);
  // The node is picked by position, but the displacement buffer is addressed by node ID.
  model::TNode& node = FModel.Nodes()[2];
  utot.SetVector(node.ID(), 0.5, -0.25, 0);
  FModel.CalcInfo().UpdatedMesh = true;
  FLoader.UpdateNodeCoordinates();
  EXPECT_EQ(node.UpdatedCoord().X, node.Coord().X + 0.5);
  EXPECT_EQ(node.UpdatedCoord().Y, node.Coord().Y - 0.25);
  FModel.CalcInfo().UpdatedMesh = false;
  FLoader.UpdateNodeCoordinates();
  // Without an updated mesh the call removes the coordinate set earlier instead of leaving it, so
  // old positions cannot linger after a switch.
  EXPECT_FALSE(node.HasUpdatedCoord());
}

TEST_F(LoaderResultBaseTest, PlasticHistoryIsClearedForUnfilteredElementsOnly) {
  model::TPlasticPointSet history;
  // Any type would do here; the history only has to be non-empty so that clearing it can be seen.
  history.Include(static_cast<model::TPlasticPointType>(1));
  for (int id = 1; id <= 6; ++id) FModel.StressPoints().Get(id)->SetIPLHistory(history);
  FModel.SoilElementList().Items(1)->SetIsFiltered(true);
  // The argument is the number of stress points to clear in each element. With 2, the first two
  // points of the unfiltered element are emptied and its third keeps its history.
  FLoader.ClearPlasticPointHistory(2);
  model::TSoilElem& first = *FModel.SoilElementList().Items(0);
  EXPECT_TRUE(first.GetStressPoint(0)->IPLHistory().IsEmpty());
  EXPECT_TRUE(first.GetStressPoint(1)->IPLHistory().IsEmpty());
  EXPECT_FALSE(first.GetStressPoint(2)->IPLHistory().IsEmpty());
  EXPECT_FALSE(FModel.SoilElementList().Items(1)->GetStressPoint(0)->IPLHistory().IsEmpty());
}

}  // namespace
}  // namespace vrk::results
