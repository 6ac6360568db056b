// Beam, plate, geogrid, embedded beam and anchor results of a 3D step.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "cmake/test_support/numpy_check.h"
#include "cmake/test_support/requirements.h"
#include "model/mesh/node.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_surfaces.h"
#include "results/tests/loader_structure3d_fixture.h"
#include "runtime/errors.h"

namespace vrk::results::structure3d_test {

using namespace vrk::model;
using geometry::TVrkPointRec;
using TF = TStructureForces;

// Checks how the reader spreads the flat result blocks of a step over beams, plates, geogrids,
// interfaces, embedded beams and anchors. Structures are added, the model is prepared, a block is
// filled and a Read method is called; expected numbers follow from the block's layout, often with
// Ramp making a value equal to its position. Two tests take their reference numbers from numpy and
// stop early where it is not installed. The tests that follow anchors from step to step run a
// table of cases on one model, so a case depends on the ones before it.
class StructureResults3DTest : public Structure3DReaderTest {};

TEST_F(StructureResults3DTest, BeamAndEmbeddedBeamRotationsShareOneBlockInDegrees) {
  AddNodes(9);
  TStructure* beam = Add<TStructureBeam>({1, 2, 3}, 1);
  TStructure* pile = Add<TStructureEmbeddedPile>({4, 5, 6}, 1);
  // Added after the pile on purpose: the order of creation then differs from the order in the
  // block.
  TStructure* beam2 = Add<TStructureBeam>({7, 8, 9}, 2);
  Prepare();
  // Beams first in list order of their type, then the embedded beams.
  std::vector<double> radians;
  // Three values for each of nine nodes. They run from -0.09 to 0.17 and so cover both signs.
  for (int i = 0; i < 27; ++i) radians.push_back(0.01 * (i + 1) - 0.1);
  PutDoubles(Step(), "RTOT_B3", radians);
  FReader->ReadBeamRotations();
  FReader->ReadEmbeddedBeamRotations();
  ASSERT_TRUE(Errors().empty());

  std::ostringstream script;
  // 17 significant digits carry a double through text and back unchanged, so both sides convert
  // the same numbers.
  script.precision(17);
  script << "import math\nfor v in [";
  for (double v : radians) script << v << ",";
  script << "]:\n    print(repr(v * math.degrees(1)))\n";
  const auto degrees = test_support::RunNumpy(script.str());
  // Without the interpreter there is no reference, so the test has to leave before degrees is
  // dereferenced.
  if (!degrees) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not installed";
  ASSERT_EQ(degrees->size(), 27u);
  const TStructure* order[] = {beam, beam2, pile};
  for (int s = 0; s < 3; ++s)
    for (int j = 0; j < 3; ++j) {
      const auto& rot = order[s]->Forces()[j].GetResultVector(TF::rtvRot);
      // Nine values per structure and three per node: the pile's second node, s = 2 and j = 1,
      // starts at 21.
      const int q = 9 * s + 3 * j;
      // Allows a few units in the last place, since the reader's conversion may round differently
      // from the reference.
      EXPECT_DOUBLE_EQ(rot.X, (*degrees)[q]) << s << " " << j;
      EXPECT_DOUBLE_EQ(rot.Y, (*degrees)[q + 1]);
      EXPECT_DOUBLE_EQ(rot.Z, (*degrees)[q + 2]);
    }
}

TEST_F(StructureResults3DTest, RotationBlockOfAnotherSizeStoresNothing) {
  AddNodes(3);
  TStructure* beam = Add<TStructureBeam>({1, 2, 3}, 1);
  Prepare();
  // One value short of the nine that three nodes need. The first node stays at 0 although its own
  // three values are there.
  PutDoubles(Step(), "RTOT_B3", {1, 2, 3, 4, 5, 6, 7, 8});
  FReader->ReadBeamRotations();
  ASSERT_EQ(Errors(), std::vector<std::string>{"Wrong size of XXX.RTOT_B3"});
  EXPECT_EQ(beam->Forces()[0].GetResultVector(TF::rtvRot).X, 0);
}

TEST_F(StructureResults3DTest, EnvelopesFillEveryNodeRecordInTypeOrderAndRefuseAShortLayout) {
  AddNodes(6);
  TStructure* beam1 = Add<TStructureBeam>({1, 2, 3}, 1);
  TStructure* beam2 = Add<TStructureBeam>({4, 5, 6}, 2);
  Prepare();
  // Twelve values for each of six nodes. Node 2 of the first beam owns 24 to 35, so its last value
  // is 35; node 1 of the second beam is the fifth record and starts at 48.
  std::vector<double> values = Ramp(12 * 6);
  PutDoubles(Step(), "BM3FORX", values);
  FReader->ReadBeamForceEnvelopes();
  ASSERT_TRUE(Errors().empty());
  EXPECT_EQ(beam1->Forces()[0].GetResult(TF::rtN_EMin), 0);
  EXPECT_EQ(beam1->Forces()[2].GetResult(TF::rtT1_EMax), 35);
  EXPECT_EQ(beam2->Forces()[1].GetResult(TF::rtQ13_EMin), 12 * 4 + 2);

  // NS - 1 records a beam: the message names the block without type letter.
  values.resize(12 * 4);
  PutDoubles(Step(), "BM3FORX", values);
  FReader->ReadBeamForceEnvelopes();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Wrong size of XXX.BM3FORX"});
}

TEST_F(StructureResults3DTest, ScalarAndVectorTypesTogetherAreAProgrammingError) {
  const TF::TResultType scalars[] = {TF::rtN};
  const TF::TResultTypeVector vectors[] = {TF::rtvRot};
  // One call stores either scalars or vectors, so only one of the two type lists may be filled. No
  // structure or block exists here, and the call must still throw instead of returning quietly.
  EXPECT_THROW(FReader->ReadStructureNodeResults("BM3FORX", fsBeam, 3, scalars, vectors), runtime::ERuntimeError);
}

TEST_F(StructureResults3DTest, PlasticPointsMapPlateCodesAndStartFromZero) {
  AddNodes(6);
  auto* plate = Add<TStructurePlate>({1, 2, 3, 4, 5, 6}, 1);
  plate->CreateStressPoints();
  auto* beam = Add<TStructureBeam>({1, 2, 3}, 1);
  beam->CreateBeamStressPoints();
  Prepare();
  // A leftover value, to show that the missing beam block resets the indicator to 0.
  beam->GetStressPoints(0)->SetIPL(9);
  // One code for each of three stress points: 2 is stored as 17 and 1 as 16, while 5 passes
  // unchanged.
  PutIntegers(Step(), "PLATPLP", {2, 5, 1});
  FReader->ReadPlatePlasticPoints();
  FReader->ReadBeamPlasticPoints();  // no block: indicators 0
  ASSERT_TRUE(Errors().empty());
  EXPECT_EQ(plate->GetStressPoints(0)->GetIPL(), 17);
  EXPECT_EQ(plate->GetStressPoints(1)->GetIPL(), 5);
  EXPECT_EQ(plate->GetStressPoints(2)->GetIPL(), 16);
  EXPECT_EQ(beam->GetStressPoints(0)->GetIPL(), 0);

  // A code without absolute value is refused before anything is stored.
  PutIntegers(Step(), "PLATPLP", {4, 4, std::numeric_limits<std::int32_t>::min()});
  // The lowest 32-bit integer is -2147483648, whose positive counterpart does not fit the type. It
  // stands last, so storing point by point would already have put the code 4 into the first point.
  FReader->ReadPlatePlasticPoints();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Wrong size of XXX.PLATPLPI"});
  // Neither the new 4 nor the 17 of the read before: the indicators are cleared even when the
  // codes are refused.
  EXPECT_EQ(plate->GetStressPoints(0)->GetIPL(), 0);
}

TEST_F(StructureResults3DTest, PlateRotationsStayInTheFileUnit) {
  AddNodes(6);
  auto* plate = Add<TStructurePlate>({1, 2, 3, 4, 5, 6}, 1);
  Prepare();
  // Six nodes with three components need 18 values; the six surplus ones raise no message.
  std::vector<double> values(24);
  for (int i = 0; i < 24; ++i) values[i] = 0.5 * i;
  PutDoubles(Step(), "ROTTOT_", values);
  FReader->ReadPlateRotations();
  ASSERT_TRUE(Errors().empty());
  // Value 3 * 1 + 1 = 4 of the block is 2.0. It is stored unchanged, whereas beam rotations are
  // converted to degrees. The increments stay 0, as their block DROTTOT is absent.
  EXPECT_EQ(plate->Forces()[1].GetResultVector(TF::rtvRot).Y, 2.0);
  EXPECT_EQ(plate->Forces()[1].GetResultVector(TF::rtvdRot).Y, 0.0);
}

TEST_F(StructureResults3DTest, ShortBlocksWithoutSizeRuleStoreNothing) {
  AddNodes(6);
  auto* plate = Add<TStructurePlate>({1, 2, 3, 4, 5, 6}, 1);
  plate->CreateStressPoints();
  Prepare();
  struct TCase {
    const char* Block;
    // Each count in the table is one too small: plate forces need 6 nodes * 8 = 48 values, stress
    // point forces 3 points * 8 = 24 and their envelopes 3 * 16 = 48.
    int Values;
    // A pointer to member lets one loop call different readers. It is applied to the raw pointer
    // from get(), since the standard smart pointers have no ->* operator.
    void (TResult3DStructureReader::*Read)();
    const char* Message;
  } cases[] = {
      {"FSPLATF", 47, &TResult3DStructureReader::ReadPlateForces, "Wrong size of XXX.FSPLATFR"},
      {"BMFOR__", 23, &TResult3DStructureReader::ReadPlateStressPointForces, "Wrong size of XXX.BMFOR__R"},
      {"BMFORMX", 47, &TResult3DStructureReader::ReadPlateStressPointForces, "Wrong size of XXX.BMFORMXR"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Block);
    NewStepFile();
    PutDoubles(Step(), c.Block, std::vector<double>(c.Values, 7.0));
    (FReader.get()->*c.Read)();
    EXPECT_EQ(Errors(), std::vector<std::string>{c.Message});
    // The block is full of sevens, so zeros in the node record and the stress point record show
    // that its beginning was not copied either.
    EXPECT_EQ(plate->Forces()[0].GetResult(TF::rtNxx), 0);
    EXPECT_EQ(plate->GetSPForces(0).GetResult(TF::rtNxx), 0);
    EXPECT_EQ(plate->GetSPForces(0).GetResult(TF::rtNxx_EMin), 0);
  }
}

TEST_F(StructureResults3DTest, PlateStressPointForcesSwapTheTransverseShearsOfTheNodeForces) {
  AddNodes(6);
  auto* plate = Add<TStructurePlate>({1, 2, 3, 4, 5, 6}, 1);
  plate->CreateStressPoints();
  Prepare();
  // Both blocks have eight values per record, so record 1 starts at 8. Its values 11 and 12 are
  // the transverse shears, in the order Qyz, Qxz at stress points but Qxz, Qyz at nodes. Using one
  // type list for both would swap them without any message.
  std::vector<double> values = Ramp(48);
  PutDoubles(Step(), "BMFOR__", std::vector<double>(values.begin(), values.begin() + 24));
  PutDoubles(Step(), "FSPLATF", values);
  FReader->ReadPlateStressPointForces();
  FReader->ReadPlateForces();
  ASSERT_TRUE(Errors().empty());
  EXPECT_EQ(plate->GetSPForces(1).GetResult(TF::rtQyz), 11);
  EXPECT_EQ(plate->GetSPForces(1).GetResult(TF::rtQxz), 12);
  EXPECT_EQ(plate->Forces()[1].GetResult(TF::rtQxz), 11);
  EXPECT_EQ(plate->Forces()[1].GetResult(TF::rtQyz), 12);
  EXPECT_EQ(plate->Forces()[5].GetResult(TF::rtMxy), 47);
}

TEST_F(StructureResults3DTest, BeamForcesTakeTheirShareOfNSNodes) {
  AddNodes(6);
  TStructure* beam1 = Add<TStructureBeam>({1, 2, 3}, 1);
  TStructure* beam2 = Add<TStructureBeam>({4, 5, 6}, 2);
  Prepare();
  // Five values for each of six nodes. The third node of beam 1 starts at 10; the second node of
  // beam 2 is the fifth record, 20 to 24, with Mzz last.
  std::vector<double> values = Ramp(30);
  PutDoubles(Step(), "FSBEAMF", values);
  FReader->ReadBeamForces();
  ASSERT_TRUE(Errors().empty());
  EXPECT_EQ(beam1->Forces()[2].GetResult(TF::rtN), 10);
  EXPECT_EQ(beam2->Forces()[1].GetResult(TF::rtMzz), 24);
  // 29 values no longer cover the six nodes of both beams together.
  values.pop_back();
  PutDoubles(Step(), "FSBEAMF", values);
  FReader->ReadBeamForces();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Wrong size of XXX.FSBEAMFR"});
}

TEST_F(StructureResults3DTest, GeogridNodesGetTheLinearFieldOfItsStressPoints) {
  // Corners 0, 2, 4 and mid-side nodes 1, 3, 5 along the outline.
  FModel->Nodes().Add(0.3, 0.1, 0.0);
  // The mid-side nodes lie halfway between their corners, and the triangle is tilted, so all three
  // coordinates vary across it.
  FModel->Nodes().Add(1.4, 0.2, 0.1);
  FModel->Nodes().Add(2.5, 0.3, 0.2);
  FModel->Nodes().Add(1.6, 1.4, 0.3);
  FModel->Nodes().Add(0.7, 2.5, 0.4);
  FModel->Nodes().Add(0.5, 1.3, 0.2);
  auto* geogrid = Add<TStructureGeoGrid>({1, 2, 3, 4, 5, 6}, 1);
  // Has to come before the script is written, which takes the coordinates from the stress points.
  geogrid->CreateStressPoints();
  Prepare();

  std::ostringstream script;
  script.precision(17);
  // Three points that are not in line fix one linear function over the triangle's plane. Sampling
  // a known linear field at the stress points therefore determines what the reader must find at
  // the nodes.
  script << "sp = np.array([";
  for (int k = 0; k < 3; ++k) {
    const auto& c = geogrid->GetStressPoints(k)->Coord();
    script << "[" << c.X << "," << c.Y << "," << c.Z << "],";
  }
  script << "])\nnodes = np.array([";
  for (int j = 0; j < 6; ++j) {
    const auto& c = geogrid->GetNode(j)->Coord();
    script << "[" << c.X << "," << c.Y << "," << c.Z << "],";
  }
  // Each row of coef is one force component: a constant, then the slopes in x, y and z. The script
  // prints the field at the three stress points and then at the six nodes, three numbers a line,
  // 27 in all.
  script << "])\n"
            "coef = np.array([[1.5, 2.0, -0.5, 0.25], [-3.0, 0.5, 1.5, 2.0], [0.75, -1.0, 0.0, 4.0]])\n"
            "f = lambda p: coef[:, 0] + coef[:, 1:] @ p\n"
            "for p in sp: print(' '.join(repr(float(v)) for v in f(p)))\n"
            "for p in nodes: print(' '.join(repr(float(v)) for v in f(p)))\n";
  const auto values = test_support::RunNumpy(script.str());
  if (!values) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not installed";
  ASSERT_EQ(values->size(), 27u);
  // Only the nine stress point values go into the block; the 18 nodal ones are kept back as the
  // expected result.
  PutDoubles(Step(), "GTFOR__", std::vector<double>(values->begin(), values->begin() + 9));
  FReader->ReadGeogridForces();
  ASSERT_TRUE(Errors().empty());
  const TF::TResultType types[] = {TF::rtNxx, TF::rtNyy, TF::rtQxy};
  for (int j = 0; j < 6; ++j)
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(geogrid->Forces()[j].GetResult(types[c]), (*values)[9 + 3 * j + c], 1e-12) << j << " " << c;
  // Stress point values are stored as they stand in the block, so exact equality holds here, while
  // the nodal values need a tolerance for rounding.
  EXPECT_EQ(geogrid->GetSPForces(2).GetResult(TF::rtQxy), (*values)[8]);
}

TEST_F(StructureResults3DTest, TunnelContractionRecordsAndAMissingPlate) {
  AddNodes(6);
  auto* plate1 = Add<TStructurePlate>({1, 2, 3, 4, 5, 6}, 1);
  auto* plate2 = Add<TStructurePlate>({1, 2, 3, 4, 5, 6}, 2);
  Prepare();
  // Records of eight values: plate number, radius and one contraction for each of six nodes. The
  // number selects the plate, so the record of plate 2 can come first.
  PutDoubles(Load(), "TUNCONT", {2, 4.5, 1, 2, 3, 4, 5, 6, 1.0, 3.0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6});
  FReader->ReadTunnelContraction();
  ASSERT_TRUE(Errors().empty());
  EXPECT_EQ(plate2->Forces()[5].GetResult(TF::rtTunnelContraction), 6);
  // The block gives the radius once per plate; it has to arrive in the node records.
  EXPECT_EQ(plate2->Forces()[0].GetResult(TF::rtTunnelRadius), 4.5);
  EXPECT_EQ(plate1->Forces()[2].GetResult(TF::rtTunnelContraction), 0.3);

  // Plate 0 does not exist: nothing of the block is stored.
  NewLoadFile();
  // The first record is valid and names plate 1. Its radius 9.0 must not replace the 3.0 read
  // before, so the plate numbers have to be checked before the first store.
  PutDoubles(Load(), "TUNCONT", {1, 9.0, 9, 9, 9, 9, 9, 9, 0, 1.0, 1, 1, 1, 1, 1, 1});
  FReader->ReadTunnelContraction();
  EXPECT_EQ(Errors(), std::vector<std::string>{"TUNCONTR.PlateNr does not exist"});
  EXPECT_EQ(plate1->Forces()[0].GetResult(TF::rtTunnelRadius), 3.0);
}

TEST_F(StructureResults3DTest, EmbeddedBeamForcesFollowTheStructureListAcrossKinds) {
  AddNodes(6);
  auto* pile = Add<TStructureEmbeddedPile>({1, 2, 3}, 1);
  auto* grout = Add<TStructureAnchorGroutBody>({4, 5, 6}, 1);
  Prepare();
  // Five values per node over both kinds in list order: the pile owns 0 to 14, and the grout body
  // starts at 15.
  std::vector<double> forces = Ramp(30);
  PutDoubles(Step(), "FSEPILF", forces);
  PutDoubles(Step(), "TEMBED_", std::vector<double>(18, 2.0));
  FReader->ReadEmbeddedBeamForces();
  ASSERT_TRUE(Errors().empty());
  EXPECT_EQ(pile->Forces()[2].GetResult(TF::rtMzz), 14);
  EXPECT_EQ(grout->Forces()[0].GetResult(TF::rtN), 15);
  EXPECT_EQ(grout->Forces()[2].GetResult(TF::rtTractionT), 2.0);

  NewStepFile();
  // Six nodes with three values each need 18, as in TEMBED_ above.
  PutDoubles(Step(), "UEMBED_", std::vector<double>(17, 1.0));
  FReader->ReadEmbeddedBeamForces();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Wrong size of XXX.UEMBED_R"});
  EXPECT_EQ(pile->Forces()[0].GetResult(TF::rtRelDeformationN), 0);
}

// Feet without their force block are known but their forces are not: no
// value, never 0; a block without three values a foot is refused whole.
TEST_F(StructureResults3DTest, FeetWithoutTheirForcesHaveNoValueAndAShortBlockIsRefused) {
  AddNodes(6);
  Add<TStructureEmbeddedPile>({1, 2, 3}, 1);
  Add<TStructureEmbeddedPile>({4, 5, 6}, 2);
  Prepare();
  // Names two feet, at the last nodes of the two piles, with no FSEPFOF block to go with them.
  PutIntegers(Step(), "FOOTFOR", {3, 6});
  FReader->ReadEmbeddedBeamFootForces();
  ASSERT_TRUE(Errors().empty());
  const auto& feet = FModel->ResultData().EmbeddedPilesFootForces();
  ASSERT_EQ(feet.size(), 2u);
  for (const TStructureFootData& foot : feet) {
    // NaN compares unequal even to itself, so it takes isnan to recognise a missing value.
    EXPECT_TRUE(std::isnan(foot.FNValue));
    EXPECT_TRUE(std::isnan(foot.FSValue));
    EXPECT_TRUE(std::isnan(foot.FTValue));
  }

  NewStepFile();
  // A new step file does not touch the feet stored in the model. They are cleared by hand, so that
  // the empty store at the end speaks about the second read alone.
  FModel->ResultData().InitializeEmbeddedPilesFootData({});
  PutIntegers(Step(), "FOOTFOR", {3, 6});
  PutDoubles(Step(), "FSEPFOF", {10, 20, 30, 40, 50});
  FReader->ReadEmbeddedBeamFootForces();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Wrong size of XXX.FSEPFOFR"});
  EXPECT_TRUE(FModel->ResultData().EmbeddedPilesFootForces().empty());
}

TEST_F(StructureResults3DTest, FootForcesGoToTheStore) {
  AddNodes(6);
  auto* pile = Add<TStructureEmbeddedPile>({1, 2, 3}, 1);
  pile->SetChainNo(4);
  Prepare();
  PutIntegers(Step(), "FOOTFOR", {3});
  // One foot needs three values. The surplus 99 is ignored, whereas a block that is too short is
  // refused.
  PutDoubles(Step(), "FSEPFOF", {10, 20, 30, 99});
  FReader->ReadEmbeddedBeamFootForces();
  ASSERT_TRUE(Errors().empty());
  const auto& feet = FModel->ResultData().EmbeddedPilesFootForces();
  ASSERT_EQ(feet.size(), 1u);
  EXPECT_EQ(feet[0].NodeNo, 3);
  EXPECT_EQ(feet[0].FSValue, 20);
}

// A block of structure results that the step holds without a value is told
// as a block the step lacks, and no record is written: the views never show
// zeros the file does not hold. An initial and a flow step compute no
// structure forces; there such a block stands for none.
TEST_F(StructureResults3DTest, AResultBlockWithoutValuesIsToldAndLeavesTheRecords) {
  AddNodes(12);
  Add<TStructureBeam>({1, 2, 3}, 1);
  Add<TStructurePlate>({1, 2, 3, 4, 5, 6}, 1)->CreateStressPoints();
  Add<TStructureGeoGrid>({1, 2, 3, 4, 5, 6}, 1)->CreateStressPoints();
  auto* interface = Add<TStructureWallInterface6>({7, 8, 9, 10, 11, 12}, 1);
  for (int j = 0; j < 6; ++j) interface->SetNodesW(j, interface->GetNode(j));
  interface->CreateStressPoints();
  Add<TStructureEmbeddedPile>({4, 5, 6}, 1);
  Add<TStructureAnchor>({7, 8}, 1);
  Prepare();
  // A marker other than 0, so that a record wrongly set to zero is noticed.
  constexpr double kHeld = 7;
  // Visits node records and stress point records alike, since the blocks below belong partly to
  // the one kind and partly to the other.
  const auto forEveryRecord = [&](const std::function<void(TF&)>& visit) {
    for (TStructure* structure : FModel->StructureList()) {
      for (TF& record : structure->Forces()) visit(record);
      for (int j = 0; j < structure->NrStressPoints(); ++j) visit(structure->GetSPForces(j));
    }
  };
  using TRead = void (TResult3DStructureReader::*)();
  using R = TResult3DStructureReader;
  struct TCase {
    const char* Block;
    TRead Read;
    const char* What;
  };
  // RTOT_B3 appears twice: beams and embedded beams take their parts of it through separate
  // methods, and each has to report it under its own name.
  const TCase cases[] = {
      {"FSBEAMF", &R::ReadBeamForces, "beam forces"},
      {"BM3FORX", &R::ReadBeamForceEnvelopes, "beam force envelopes"},
      {"BM3TORS", &R::ReadBeamTorsion, "beam torsion moments"},
      {"RTOT_B3", &R::ReadBeamRotations, "beam rotations"},
      {"FSPLATF", &R::ReadPlateForces, "plate forces"},
      {"BMFORNX", &R::ReadPlateForceEnvelopes, "plate force envelopes"},
      {"BMFOR__", &R::ReadPlateStressPointForces, "plate stress point forces"},
      {"BMFORMX", &R::ReadPlateStressPointForces, "plate stress point force envelopes"},
      {"ROTTOT_", &R::ReadPlateRotations, "plate rotations"},
      {"DROTTOT", &R::ReadPlateRotations, "plate rotation increments"},
      {"GTFOR__", &R::ReadGeogridForces, "geogrid forces"},
      {"FSINTFF", &R::ReadInterfaceTractions, "interface tractions"},
      {"SIGIEX0", &R::ReadInterfaceValues, "interface excess pore pressures"},
      {"WP_INTE", &R::ReadInterfaceValues, "interface steady pore pressures"},
      {"SATEFFI", &R::ReadInterfaceValues, "interface saturations"},
      {"SIGIN00", &R::ReadInterfaceValues, "interface normal stresses"},
      {"SIGIS10", &R::ReadInterfaceValues, "interface shear stresses"},
      {"SIGIS20", &R::ReadInterfaceValues, "interface shear stresses"},
      {"EP3FORX", &R::ReadEmbeddedBeamForceEnvelopes, "embedded beam force envelopes"},
      {"EP3TORS", &R::ReadEmbeddedBeamTorsion, "embedded beam torsion moments"},
      {"RTOT_B3", &R::ReadEmbeddedBeamRotations, "embedded beam rotations"},
      {"LINEFOR", &R::ReadNodeToNodeAnchors, "node-to-node anchor forces"},
      {"FSEPFOF", &R::ReadEmbeddedBeamFootForces, "embedded beam foot forces"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Block);
    // The header tells the kind of step. PLAS must report the empty block; GWAT and the empty
    // header, used here with step 0, must not.
    for (const char* header : {"STEP3D PLAS s0002 p01", "STEP3D GWAT s0002 p01", ""}) {
      SCOPED_TRACE(header);
      NewStepFile();
      // Refilled for each round, since the records still hold what the round before left. All
      // result types are set, so a write to any of them can be seen.
      forEveryRecord([&](TF& record) {
        for (int t = 0; t < TF::kResultTypeCount; ++t) record.SetResult(static_cast<TF::TResultType>(t), kHeld);
      });
      FModel->SetStep(*header == '\0' ? 0 : 2);
      FModel->SetPhase(1);
      Step().SetHeader(header);
      // Names a foot, so that the foot force reader has one to find values for.
      PutIntegers(Step(), "FOOTFOR", {3});
      // Creates a block that exists but holds nothing, which is not the same as a block that is
      // absent.
      PutDoubles(Step(), c.Block, std::vector<double>{});
      (FReader.get()->*c.Read)();
      // For the flow and the initial step the silence is all that is checked; what the records
      // hold afterwards is left open.
      if (std::string(header).find("PLAS") == std::string::npos) {
        EXPECT_TRUE(Errors().empty()) << Errors()[0];
        continue;
      }
      EXPECT_EQ(Errors(), std::vector<std::string>{std::string("Step 2 of phase 1: the step file holds no ") + c.What +
                                                   " (" + c.Block + ")"});
      // Collapsed into one flag, so a failure gives one message instead of one per record and
      // result type.
      bool held = true;
      forEveryRecord([&](TF& record) {
        for (int t = 0; t < TF::kResultTypeCount; ++t)
          held = held && record.GetResult(static_cast<TF::TResultType>(t)) == kHeld;
      });
      EXPECT_TRUE(held);
    }
  }
}

// The node IDs of a structure's node list, which never holds an unset
// node; 0 marks one.
std::vector<int> NodeIDs(const TStructure& structure) {
  std::vector<int> ids;
  // A null comes out as 0, which the expected lists leave out, so the comparison would fail.
  for (const TNode* node : structure.Nodes()) ids.push_back(node != nullptr ? node->ID() : 0);
  return ids;
}

// The anchors follow the ends each step names, read step after step as the
// project changes steps; an end numbered 0 or above the node count has no
// node and is left out of the anchor's nodes, its force records follow its
// nodes, and a later step gives it the end again. A negative end or a
// block too short refuses the step with the anchors as they were.
TEST_F(StructureResults3DTest, NodeToNodeAnchorsFollowTheEndsOfEachStep) {
  AddNodes(5);
  auto* anchor1 = Add<TStructureAnchor>({1, 2}, 1);
  auto* anchor2 = Add<TStructureAnchor>({3, 4}, 2);
  // Step and phase are quoted in the refusal texts below.
  FModel->SetStep(4);
  FModel->SetPhase(2);
  Prepare();
  struct TStepCase {
    const char* Name;
    std::vector<std::int32_t> Ends;  // FSANCHC of the step, empty: no block
    std::vector<double> Forces;      // LINEFOR, empty: no block
    std::vector<int> First;          // the anchors' ends afterwards, 0: none
    std::vector<int> Second;
    std::vector<std::string> Errors;
  };
  const std::string refused = "Step 4 of phase 2: the step file names the negative node number ";
  // The order matters: a row without FSANCHC or with an error expects the ends of the last
  // accepted row. The numbers come in pairs, anchor by anchor; in 0, 1, 3, 4 the first anchor
  // lacks its first end. The model has five nodes, so 6 and 100000 name none.
  const TStepCase steps[] = {
      {"both ends named", {2, 1, 3, 4}, {-5, 7}, {2, 1}, {3, 4}, {}},
      {"0 names no first end", {0, 1, 3, 4}, {-6, 8}, {0, 1}, {3, 4}, {}},
      {"above the node count names no end", {2, 6, 100000, 4}, {-7, 9}, {2, 0}, {0, 4}, {}},
      {"no end at all", {0, 0, 3, 5}, {-8, 10}, {0, 0}, {3, 5}, {}},
      {"named again after none", {2, 1, 3, 4}, {-9, 11}, {2, 1}, {3, 4}, {}},
      {"ends of a step without forces", {5, 0, 1, 3}, {}, {5, 0}, {1, 3}, {}},
      {"the ends kept without the block", {}, {-1, 2}, {5, 0}, {1, 3}, {}},
      {"a negative end refuses the step", {2, 1, -3, 4}, {-2, 3}, {5, 0}, {1, 3}, {refused + "-3 in XXX.FSANCHCI"}},
      {"a short block refuses the step", {2, 1, 3}, {-2, 3}, {5, 0}, {1, 3}, {"Wrong size of XXX.FSANCHCI"}},
      {"forces of another count refuse the step", {2, 1, 3, 4}, {1}, {5, 0}, {1, 3}, {"Wrong size of XXX.LINEFOR"}},
  };
  double force1 = 0, force2 = 0;
  for (const TStepCase& step : steps) {
    SCOPED_TRACE(step.Name);
    NewStepFile();
    // The loader makes the records afresh for the nodes the step before left.
    FModel->StructureList().CreateForces();
    if (!step.Ends.empty()) {
      // The cast is valid because the block is requested as an integer block. With an empty list
      // no block is created at all, the case in which the anchors keep their ends.
      auto& block = static_cast<files::TIntegerBlock&>(Step().GetOrCreateDataBlock("FSANCHC", files::btInteger, true));
      for (const std::int32_t v : step.Ends) block.Add(v);
    }
    if (!step.Forces.empty()) PutDoubles(Step(), "LINEFOR", step.Forces);
    FReader->ReadNodeToNodeAnchors();
    EXPECT_EQ(Errors(), step.Errors);
    // Only accepted steps change the expected forces. Without LINEFOR they are 0, the value of the
    // fresh records.
    if (step.Errors.empty()) {
      force1 = step.Forces.empty() ? 0 : step.Forces[0];
      force2 = step.Forces.empty() ? 0 : step.Forces[1];
    }
    for (const auto& [anchor, ends, force] :
         {std::tuple{anchor1, step.First, force1}, std::tuple{anchor2, step.Second, force2}}) {
      std::vector<int> expected;
      // Missing ends leave no gap: with ends 0 and 1 the list is just node 1, at index 0 although
      // it is the second end.
      for (const int id : ends)
        if (id != 0) expected.push_back(id);
      ASSERT_EQ(NodeIDs(*anchor), expected);
      // The chain ends keep what the node list loses, namely which of the two ends is missing.
      EXPECT_EQ(anchor->FirstChainNode() != nullptr ? anchor->FirstChainNode()->ID() : 0, ends[0]);
      EXPECT_EQ(anchor->LastChainNode() != nullptr ? anchor->LastChainNode()->ID() : 0, ends[1]);
      // One force record per node, for that node, each with the step's
      // axial force (none after a refusal: the records are the fresh ones).
      ASSERT_EQ(anchor->Forces().Count(), anchor->NodeCount());
      for (int j = 0; j < anchor->NodeCount(); ++j) {
        EXPECT_EQ(anchor->Forces()[j].NodeID(), expected[j]);
        EXPECT_EQ(anchor->Forces()[j].GetResult(TF::rtN), step.Errors.empty() ? force : 0.0);
      }
      // The axes run along an anchor with both ends.
      if (expected.size() == 2) {
        const TNode& from = *anchor->GetNode(0);
        const TNode& to = *anchor->GetNode(1);
        EXPECT_EQ(anchor->LocalCoords().Location.X, from.Coord().X);
        // The first axis is a unit vector from the first to the second end. In the first row, with
        // ends 2 and 1, its x component is negative, since a node's x equals its number.
        EXPECT_DOUBLE_EQ(anchor->LocalCoords().Axis1.X,
                         (to.Coord().X - from.Coord().X) / TVrkPointRec::Distance(from.Coord(), to.Coord()));
      }
    }
  }
}

// The point supports follow the node each step names (FSSUP1C); 0 or a
// number above the node count leaves one without a node and without force
// records, so that its spring force is not stored, and a later step gives
// it its node, records and spring force again. A negative number refuses
// the step with the supports as they were.
TEST_F(StructureResults3DTest, FixedEndAnchorsFollowTheNodeOfEachStep) {
  AddNodes(4);
  auto* a1 = Add<TStructureFixedAnchor3D>({1}, 1);
  auto* a2 = Add<TStructureFixedAnchor3D>({2}, 2);
  FModel->SetStep(3);
  FModel->SetPhase(1);
  Prepare();
  // Three direction components per support. The block is in the load file, which NewStepFile
  // leaves in place, so it serves all steps.
  PutDoubles(Load(), "SPRIDIR", {1, 0, 0, 0, 0.6, 0.8});
  struct TStepCase {
    const char* Name;
    std::vector<std::int32_t> Nodes;  // FSSUP1C of the step
    int First;                        // the supports' nodes afterwards, 0: none
    int Second;
    std::string Error;
  };
  // A refused row expects the nodes of the row before. The lowest 32-bit integer is included
  // because it cannot be negated within its type; the message must print it as it stands.
  const TStepCase steps[] = {
      {"both named", {3, 2}, 3, 2, ""},
      {"0 names none", {0, 2}, 0, 2, ""},
      {"above the node count names none", {4, 5}, 4, 0, ""},
      {"named again after none", {1, 3}, 1, 3, ""},
      {"a negative number refuses the step",
       {2, -4},
       1,
       3,
       "Step 3 of phase 1: the step file names the negative node number -4 in XXX.FSSUP1CI"},
      {"none again", {0, 100000}, 0, 0, ""},
      {"the lowest number refuses the step",
       {std::numeric_limits<std::int32_t>::min(), 1},
       0,
       0,
       "Step 3 of phase 1: the step file names the negative node number -2147483648 in XXX.FSSUP1CI"},
      {"a short block refuses the step", {2}, 0, 0, "Wrong size of XXX.FSSUP1CI"},
      {"both named again", {4, 1}, 4, 1, ""},
  };
  for (const TStepCase& step : steps) {
    SCOPED_TRACE(step.Name);
    NewStepFile();
    // Makes records for the nodes the step before left. A support without a node starts with none,
    // so the read itself has to provide one when its node is named again.
    FModel->StructureList().CreateForces();
    PutIntegers(Step(), "FSSUP1S", {1, 1});
    PutDoubles(Step(), "FSSUP1F", {10, 20});
    auto& block = static_cast<files::TIntegerBlock&>(Step().GetOrCreateDataBlock("FSSUP1C", files::btInteger, true));
    for (const std::int32_t v : step.Nodes) block.Add(v);
    FReader->ReadFixedEndAnchors();
    EXPECT_EQ(Errors(), step.Error.empty() ? std::vector<std::string>{} : std::vector<std::string>{step.Error});
    // The expected spring force is the axial force times the direction: 20 * (0, 0.6, 0.8) = (0,
    // 12, 16) for the second support.
    for (const auto& [anchor, id, spring] :
         {std::tuple{a1, step.First, TVrkPointRec{10, 0, 0}}, std::tuple{a2, step.Second, TVrkPointRec{0, 12, 16}}}) {
      // Without a node there is no record to index, so the two zero counts are the whole check.
      if (id == 0) {
        EXPECT_EQ(anchor->NodeCount(), 0);
        EXPECT_EQ(anchor->Forces().Count(), 0);
        continue;
      }
      ASSERT_EQ(NodeIDs(*anchor), std::vector<int>{id});
      // The structure point and the force record follow the node.
      EXPECT_EQ(anchor->MP().X, id);
      // A node's y is twice its number, so the coordinates tell which node the support follows.
      EXPECT_EQ(anchor->LocalCoords().Location.Y, 2.0 * id);
      ASSERT_EQ(anchor->Forces().Count(), 1);
      EXPECT_EQ(anchor->Forces()[0].NodeID(), id);
      const TVrkPointRec stored = anchor->Forces()[0].GetResultVector(TF::rtvSpringForce);
      // After a refused step the old node is required, but the spring force is not compared.
      if (step.Error.empty()) {
        EXPECT_DOUBLE_EQ(stored.X, spring.X);
        EXPECT_DOUBLE_EQ(stored.Y, spring.Y);
        EXPECT_DOUBLE_EQ(stored.Z, spring.Z);
      }
    }
  }
}

TEST_F(StructureResults3DTest, FixedEndAnchorsActivityForceSpringAndLength) {
  AddNodes(3);
  auto* a1 = Add<TStructureFixedAnchor3D>({1}, 1);
  auto* a2 = Add<TStructureFixedAnchor3D>({2}, 2);
  Prepare();
  // One activity flag per anchor: 0 switches off the first, which is still moved from node 1 to
  // node 3.
  PutIntegers(Step(), "FSSUP1S", {0, 1});
  PutIntegers(Step(), "FSSUP1C", {3, 2});
  PutDoubles(Load(), "SPRIDIR", {1, 0, 0, 0, 0.6, 0.8});
  // Pairs per anchor, the second number being the length: 4.5 for the first and 6.5 for the
  // second.
  PutDoubles(Load(), "FIXANCH", {9, 4.5, 9, 6.5});
  FReader->ReadFixedEndAnchors();
  ASSERT_TRUE(Errors().empty());
  EXPECT_FALSE(a1->Enabled());
  EXPECT_TRUE(a2->Enabled());
  EXPECT_EQ(a1->GetNode(0)->ID(), 3);
  // Without forces the spring force is the direction itself.
  EXPECT_EQ(a2->Forces()[0].GetResultVector(TF::rtvSpringForce).Z, 0.8);
  EXPECT_EQ(a2->AnchorLength(), 6.5);

  // With forces present the direction is scaled: 20 * 0.6 = 12 in y.
  PutDoubles(Step(), "FSSUP1F", {10, 20});
  FReader->ReadFixedEndAnchors();
  EXPECT_EQ(a2->PSForce(), 20);
  EXPECT_DOUBLE_EQ(a2->Forces()[0].GetResultVector(TF::rtvSpringForce).Y, 12);

  // An anchor the step gives no node has no spring force, but its length.
  PutIntegers(Step(), "FSSUP1C", {0, 2});
  PutDoubles(Load(), "FIXANCH", {9, 3.5, 9, 6.5});
  FReader->ReadFixedEndAnchors();
  ASSERT_TRUE(Errors().empty());
  EXPECT_EQ(a1->Forces().Count(), 0);
  EXPECT_EQ(a1->AnchorLength(), 3.5);

  // Two anchors need six direction components, so three are refused.
  PutDoubles(Load(), "SPRIDIR", {1, 0, 0});
  FReader->ReadFixedEndAnchors();
  EXPECT_EQ(Errors(), std::vector<std::string>{"Wrong size of XXX.SPRIDIRR"});
}

}  // namespace vrk::results::structure3d_test
