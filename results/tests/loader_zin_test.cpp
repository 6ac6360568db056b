// The 3D input file and the frame file: counts and constants, the index
// swap of COUNTER between 2D and 3D, the messages of missing and malformed
// blocks, and the frame polylines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results/datamodel/data_model.h"
#include "results/loaders/fsd_loader.h"
#include "results/loaders/zin_loader.h"
#include "results/tests/loader_block_files.h"

namespace vrk::results {
namespace {

using loader_files::TBlockContent;
using loader_files::TDoubles;
using loader_files::TInts;

// The block order matters, because the defaults test replaces and erases blocks by position.
// GENERAL stands twice under one name; its integer and real versions are told apart by value type,
// which the messages show as ZIN.GENERALI and ZIN.GENERALR.
std::vector<TBlockContent> ZinBlocks() {
  return {{"COUNTER", TInts{100, 60, 5, 7, 9, 0, 0}},
          {"GENERAL", TInts{10, 3, 0, 4}},
          {"GENERAL", TDoubles{-90, 10.5}},
          {"COUNT3D", TInts{0, 0, 0, 0, 0, 0, 12}},
          {"ZCOOR3D", TDoubles{0, 1, 2, 3, 4}},
          {"GRAVITY", TDoubles{9.81}},
          {"FSINTFA", TDoubles{0.1, 0.2}}};
}

// Outcome of one load, copied out of the loader so that it can be checked after the loader is
// gone.
struct TZinRun {
  bool Loaded = false;
  std::string Errors;
};

// The model belongs to the caller: its 3D flag and old values must be set before the call, and
// what the load wrote is checked afterwards. The scratch folder is declared first so that it
// outlives the loader that reads from it.
TZinRun LoadZin(TDataModel& model, const std::vector<TBlockContent>& blocks) {
  loader_files::TScratchFolder folder;
  loader_files::WriteBlockFile(folder.File("data.zin"), blocks);
  TZinLoader loader(folder.File("data.zin"), model);
  TZinRun run;
  run.Loaded = loader.Load();
  run.Errors = loader.ErrorText();
  return run;
}

TEST(LoaderZin, CountsFollowTheDimensionOfTheModel) {
  TDataModel model3D(nullptr, nullptr);
  // The flag has to precede the load, since it decides which COUNTER value goes where.
  model3D.SetIs3D(true);
  ASSERT_TRUE(LoadZin(model3D, ZinBlocks()).Loaded);
  const model::TGenInfo& g = model3D.GenInfo();
  EXPECT_EQ(g.NrSoilElements, 100);
  EXPECT_EQ(g.NrNodes, 60);
  EXPECT_EQ(g.NTot2D, 7);
  // In 3D this is the fifth COUNTER value, 9; the 2D model below takes the third, 5, from the same
  // block. NTot2D is the fourth value, 7, in both.
  EXPECT_EQ(g.NumIntEl, 9);
  EXPECT_EQ(g.NumSeg, 1);
  EXPECT_EQ(g.NumClus2D, 12);
  EXPECT_EQ(g.NrNodesPerElement, 10);
  EXPECT_EQ(g.NrSideNodes, 3);
  EXPECT_EQ(g.NrStressPointsPerElement, 4);
  EXPECT_EQ(g.WWater, 10.5);
  EXPECT_EQ(g.Gravity, 9.81);
  EXPECT_EQ(g.AnalysisType, model::atUndefined);
  EXPECT_EQ(model3D.RedundantNumberOfSegments(), 2);

  TDataModel model2D(nullptr, nullptr);
  // A model without a call of SetIs3D counts as 2D.
  ASSERT_TRUE(LoadZin(model2D, ZinBlocks()).Loaded);
  EXPECT_EQ(model2D.GenInfo().NumIntEl, 5);
  EXPECT_EQ(model2D.GenInfo().NTot2D, 7);
  // In 2D the side-node code also names the analysis type.
  EXPECT_EQ(model2D.GenInfo().AnalysisType, model::atPlaneStrain);
}

TEST(LoaderZin, OptionalBlocksAndTheirDefaults) {
  TDataModel model(nullptr, nullptr);
  model.SetIs3D(true);
  // A stale value, so that the 0 expected below must come from the load and not from a fresh
  // model.
  model.SetRedundantNumberOfSegments(5);
  auto blocks = ZinBlocks();
  blocks[1] = {"GENERAL", TInts{10, 0, 0, 4}};
  // The end of the range is exclusive, so positions 3 and 4 go and GRAVITY moves from 5 to 3,
  // where the next statement replaces it.
  blocks.erase(blocks.begin() + 3, blocks.begin() + 5);  // COUNT3D, ZCOOR3D
  blocks[3] = {"GRAVITY", TDoubles{1.5, 2.5}};
  ASSERT_TRUE(LoadZin(model, blocks).Loaded);
  // The side-node code 0 written above becomes 3 in a 3D model.
  EXPECT_EQ(model.GenInfo().NrSideNodes, 3);
  EXPECT_EQ(model.GenInfo().NumClus2D, 0);
  EXPECT_EQ(model.RedundantNumberOfSegments(), 0);
  // The default 9.8 differs from the 9.81 of the full block set, so the two cannot be confused.
  EXPECT_EQ(model.GenInfo().Gravity, 9.8) << "two gravity values are ignored";
}

TEST(LoaderZin, RequiredBlocksAreCheckedTogetherAndNothingIsWritten) {
  struct TCase {
    const char* What;
    std::vector<TBlockContent> Blocks;
    std::string Errors;
  };
  // Each missing or malformed block adds one line, in the order COUNTER, GENERALI, GENERALR.
  // TInts(7, 1) with parentheses is seven ones; braces would make two values. Four reals under
  // GENERAL therefore give two messages: the integer block is missing and the real one has four
  // values instead of two.
  const std::vector<TCase> cases = {
      {"no blocks",
       {{"FSINTFA", TDoubles{1}}},
       "Unable to find ZIN.COUNTERI\r\nUnable to find ZIN.GENERALI\r\nUnable to find ZIN.GENERALR\r\n"},
      {"short counter and long general",
       {{"COUNTER", TInts{1, 2, 3, 4, 5, 6}}, {"GENERAL", TInts{10, 3, 0, 4, 1}}, {"GENERAL", TDoubles{0, 1}}},
       "Wrong size of ZIN.COUNTERI\r\nWrong size of ZIN.GENERALI\r\n"},
      {"general of the other type",
       {{"COUNTER", TInts(7, 1)}, {"GENERAL", TDoubles{10, 3, 0, 4}}},
       "Unable to find ZIN.GENERALI\r\nWrong size of ZIN.GENERALR\r\n"},
      {"short COUNT3D",
       {{"COUNTER", TInts(7, 1)},
        {"GENERAL", TInts{10, 3, 0, 4}},
        {"GENERAL", TDoubles{0, 1}},
        {"COUNT3D", TInts{1, 2}}},
       "Wrong size of ZIN.COUNT3DI\r\n"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    TDataModel model(nullptr, nullptr);
    model.SetIs3D(true);
    const TZinRun run = LoadZin(model, c.Blocks);
    EXPECT_FALSE(run.Loaded);
    EXPECT_EQ(run.Errors, c.Errors);
    // In the short COUNT3D case COUNTER and GENERAL are valid, yet the counts stay 0: the sizes
    // are checked before the first count is stored.
    EXPECT_EQ(model.GenInfo().NrSoilElements, 0);
    EXPECT_EQ(model.GenInfo().NrNodesPerElement, 0);
  }
}

// The frames are held as plain points because the model they come from lives only inside LoadFsd.
struct TFsdRun {
  bool Loaded = false;
  std::string Errors;
  std::vector<std::vector<geometry::TVrkPointRec>> Frames;
};

TFsdRun LoadFsd(const std::vector<TBlockContent>& blocks) {
  loader_files::TScratchFolder folder;
  loader_files::WriteBlockFile(folder.File("data.fsd"), blocks);
  TDataModel model(nullptr, nullptr);
  model.Frames().push_back(std::make_unique<geometry::TPoly>());  // replaced by the load
  TFsdLoader loader(folder.File("data.fsd"), model);
  TFsdRun run;
  run.Loaded = loader.Load();
  run.Errors = loader.ErrorText();
  for (const auto& frame : model.Frames()) {
    // An empty polyline still gets its entry, so the number of closed frames stays visible. The
    // reference is used up before the next emplace_back, which may move the entries.
    auto& points = run.Frames.emplace_back();
    for (int i = 0; i < frame->Count(); ++i) points.push_back(frame->Item(i).AsRec());
  }
  return run;
}

TEST(LoaderFsd, PointNumbersUpToZeroMakeOnePolylineEach) {
  TDoubles coordinates;
  // Point p lies at (p, 10p, 100p), so a wrong point or a swapped axis shows in the values: point
  // 4 is (4, 40, 400).
  for (int p = 1; p <= 6; ++p) coordinates.insert(coordinates.end(), {p * 1.0, p * 10.0, p * 100.0});
  struct TCase {
    TInts Points;
    std::vector<std::vector<int>> Frames;  // point numbers per polyline
  };
  const std::vector<TCase> cases = {
      {{1, 2, 3, 0, 4, 5, 0, 6}, {{1, 2, 3}, {4, 5}}},  // the unclosed point 6 is dropped
      {{0, 0}, {{}, {}}},
      {{2, -1, 6}, {{2}}},  // a negative number also closes
      {{}, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Points));
    const TFsdRun run = LoadFsd({{"GENERAL", c.Points}, {"NODECOO", coordinates}});
    // Frames is compared by index below, so a failed load or a different frame count must end the
    // test here.
    ASSERT_TRUE(run.Loaded) << run.Errors;
    ASSERT_EQ(run.Frames.size(), c.Frames.size());
    for (std::size_t f = 0; f < c.Frames.size(); ++f) {
      ASSERT_EQ(run.Frames[f].size(), c.Frames[f].size());
      for (std::size_t i = 0; i < c.Frames[f].size(); ++i) {
        const double p = c.Frames[f][i];
        EXPECT_EQ(run.Frames[f][i].X, p);
        EXPECT_EQ(run.Frames[f][i].Y, 10 * p);
        EXPECT_EQ(run.Frames[f][i].Z, 100 * p);
      }
    }
  }
}

TEST(LoaderFsd, APointBeyondTheCoordinatesEndsTheReading) {
  // Eight coordinates make two whole points. The numbers 1, 0 close a polyline of one point; then
  // 1 is taken, and 3 would need values seven to nine, so the reading stops and the later 2, 0
  // makes no frame.
  const TFsdRun beyond =
      LoadFsd({{"GENERAL", TInts{1, 0, 1, 3, 0, 2, 0}}, {"NODECOO", TDoubles{0, 0, 0, 1, 1, 1, 2, 2}}});
  EXPECT_FALSE(beyond.Loaded);
  EXPECT_EQ(beyond.Errors, "Wrong size of FSD.NODECOOR\r\n");
  ASSERT_EQ(beyond.Frames.size(), 1u) << "the polyline closed before stays";
  EXPECT_EQ(beyond.Frames[0].size(), 1u);

  // A point number whose offset leaves the 32-bit range.
  const TFsdRun huge = LoadFsd({{"GENERAL", TInts{2147483647, 0}}, {"NODECOO", TDoubles{0, 0, 0}}});
  // With one-based numbers and three values per point the offset is 3 * 2147483646 = 6442450938,
  // which must not wrap round to a small index.
  EXPECT_EQ(huge.Errors, "Wrong size of FSD.NODECOOR\r\n");

  EXPECT_EQ(LoadFsd({{"NODECOO", TDoubles{0, 0, 0}}}).Errors, "Unable to find FSD.GENERALI\r\n");
  // GENERAL written as reals does not count as the integer block, so both blocks are reported
  // missing in one run.
  const TFsdRun none = LoadFsd({{"GENERAL", TDoubles{1, 0}}});
  EXPECT_EQ(none.Errors, "Unable to find FSD.GENERALI\r\nUnable to find FSD.NODECOOR\r\n");
  EXPECT_TRUE(none.Frames.empty()) << "the frames are cleared first";
}

}  // namespace
}  // namespace vrk::results
