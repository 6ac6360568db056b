/*
 * Checks how a curve point is wrapped, matched, listed and read from an XML file. A TPointVariant
 * holds a node, a stress point or a material point; TNodeStressPoint adds the structure it belongs
 * to; TNodeStressPointList refuses duplicates, numbers its entries and loads them against the
 * mesh. The lists of nodes, stress points and structures come from the fixture, and the list under
 * test refers to them by pointer. Loading reports its outcome through ReadCleanly rather than by
 * an exception, so that flag has to be read after Load.
 */
#include "model/mesh/curve_points.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "model/model_errors.h"
#include "model/structures/rigid_body.h"
#include "model/tests/structure_test_kinds.h"
#include "runtime/errors.h"
#include "runtime/number_format.h"
#include "test_support/numpy_check.h"

namespace vrk::model {
namespace {

using geometry::TVrkPointRec;
using test_support::RunNumpy;
using testing::TTestLine;

// The test framework builds a new fixture for each test, so a test starts with this small mesh and
// an empty FList, whatever ran before.
class CurvePointsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 1; i <= 9; ++i) FNodes.Add(i, 0, 0);
    for (int i = 1; i <= 4; ++i) FStressPoints.Add(i, i, 1, 0);
    // Plate 2 holds nodes 5 and 6; beam 1 holds node 7 and stress point 3.
    auto* plate = static_cast<TTestLine*>(FStructures.Add(std::make_unique<TTestLine>(2, 2, fsPlate)));
    // The structure list owns the line through the unique_ptr, so this pointer is borrowed. The
    // cast down is sound because the object handed over just above is a TTestLine.
    plate->SetNode(0, FNodes.Get(5));
    plate->SetNode(1, FNodes.Get(6));
    auto* beam = static_cast<TTestLine*>(FStructures.Add(std::make_unique<TTestLine>(1, 2, fsBeam)));
    beam->SetNode(0, FNodes.Get(7));
    // The beam gets nodes 7 and 8 and no stress points of its own. The validity test below depends
    // on that.
    beam->SetNode(1, FNodes.Get(8));
  }

  TNode* Node(int id) { return FNodes.Get(id); }
  TStressPoint* StressPoint(int id) { return FStressPoints.Get(id); }

  std::string WriteFile(const std::string& text) {
    // The process ID keeps test programs running at the same time apart, and the counter separates
    // files within one test. The counter starts again with the next fixture, so a later test in
    // the same process may overwrite an earlier file.
    const std::string path = ::testing::TempDir() + "curve_points_" + std::to_string(getpid()) + "_" +
                             std::to_string(++FFileCounter) + ".xml";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the path is handed out for reading.
    std::ofstream(path) << text;
    return path;
  }

  TNodeList FNodes;
  TStressPointList FStressPoints;
  TStructureList FStructures;
  // Declared after the three lists whose addresses it takes, and so destroyed before them.
  TNodeStressPointList FList{&FNodes, &FStressPoints, &FStructures};
  int FFileCounter = 0;
};

TEST_F(CurvePointsTest, PointVariantKindsAndConversions) {
  const TPointVariant node(Node(3));
  const TPointVariant sp(StressPoint(2));
  TMaterialPointWithCoordinateRec mp;
  // The ID 4000000000 is above 2147483647, the largest 32-bit int. GetID therefore has to raise
  // ERangeError below instead of returning a wrapped number.
  mp.Initialize(4000000000ull, 1, 2, 3);
  const TPointVariant material(mp);
  EXPECT_EQ(node.GetID(), 3);
  EXPECT_EQ(sp.GetID(), 2);
  EXPECT_THROW(material.GetID(), runtime::ERangeError);
  EXPECT_TRUE(node == TPointVariant(Node(3)));
  EXPECT_FALSE(node == TPointVariant(Node(4)));
  EXPECT_FALSE(node == sp);
  mp.Initialize(4000000000ull, 9, 9, 9);
  EXPECT_TRUE(material == TPointVariant(mp));  // by ID only
  struct TCase {
    std::function<void()> call;
    const char* message;
  };
  // A conversion to the wrong kind must throw EModelError with the exact text. If the call
  // returns, ADD_FAILURE records it and the loop goes on to the next case.
  for (const TCase& c :
       {TCase{[&] { node.AsStressPoint(); }, "Cannot convert to a TStressPoint"},
        TCase{[&] { sp.AsNode(); }, "Cannot convert to a TNode"},
        TCase{[&] { node.AsMaterialPoint(); }, "Cannot convert to a TMaterialPointWithCoordinateRec"}}) {
    try {
      c.call();
      ADD_FAILURE() << c.message;
    } catch (const EModelError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

TEST_F(CurvePointsTest, KindsCoordinatesAndValidity) {
  TNodeStressPoint soil(TPointVariant(Node(5)));
  TNodeStressPoint structureNode(TPointVariant(Node(5)), fsPlate, 2);
  TNodeStressPoint structureSP(TPointVariant(StressPoint(1)), fsBeam, 1);
  TMaterialPointWithCoordinateRec mp;
  mp.Initialize(0, 1, 2, 3);
  // Braces are needed here. With parentheses the line would declare a function with a parameter
  // named mp; the lines above escape this because Node(5) cannot be read as a parameter
  // declaration.
  TNodeStressPoint material{TPointVariant(mp)};
  // The kind follows from the point and the structure together: node 5 alone is nspmpNode, and the
  // same node with plate 2 is nspmpStructureNode.
  EXPECT_EQ(soil.NSPMPType(), nspmpNode);
  EXPECT_EQ(structureNode.NSPMPType(), nspmpStructureNode);
  EXPECT_EQ(structureSP.NSPMPType(), nspmpStructureStressPoint);
  EXPECT_EQ(material.NSPMPType(), nspmpSoilMaterialPoint);
  EXPECT_TRUE(structureNode.IsNode());
  EXPECT_TRUE(material.IsMaterialPoint());
  EXPECT_EQ(structureSP.Coord(), (TVrkPointRec{1, 1, 0}));
  EXPECT_EQ(material.UpdatedCoord(), (TVrkPointRec{1, 2, 3}));

  EXPECT_TRUE(soil.Valid(&FStructures));
  EXPECT_TRUE(structureNode.Valid(&FStructures));
  // Membership is judged only when the structure is found. Node 7 is no node of plate 2, so that
  // entry is invalid, but with plate 3, which does not exist, the same node passes.
  EXPECT_FALSE(TNodeStressPoint(TPointVariant(Node(7)), fsPlate, 2).Valid(&FStructures));
  EXPECT_TRUE(TNodeStressPoint(TPointVariant(Node(7)), fsPlate, 3).Valid(&FStructures));
  // The beam has no stress points: any stress point of it counts as valid.
  EXPECT_TRUE(structureSP.Valid(&FStructures));
  EXPECT_FALSE(material.Valid(&FStructures));  // ID 0
  // The cast picks the node constructor, since a bare nullptr would fit the stress point one as
  // well. A null point is invalid even when there is no structure list to search.
  EXPECT_FALSE(TNodeStressPoint(TPointVariant(static_cast<TNode*>(nullptr))).Valid(nullptr));

  // A plain point matches a structure entry of the same node, not the reverse.
  EXPECT_TRUE(structureNode.IsEqual(TPointVariant(Node(5)), fsNone, -1));
  // This one-way match makes the order of adding matter: a plate entry already covers its plain
  // node, while a plain node leaves room for the plate entry.
  EXPECT_FALSE(soil.IsEqual(TPointVariant(Node(5)), fsPlate, 2));
  EXPECT_TRUE(soil.IsEqual(structureNode) == false);
  EXPECT_TRUE(structureNode.IsEqual(soil));
}

TEST_F(CurvePointsTest, RigidBodiesCompareByStructureAndTakeTheirPositions) {
  TRigidBodyResult result(1);
  result.Coordinate = {1, 2, 3};
  result.UpdatedCoordinate = {1, 2, 4};
  FStructures.Add(std::make_unique<TStructureRigidBody>(4, &result, nullptr));
  TNodeStressPoint a(TPointVariant(Node(1)), fsRigidBody, 4);
  TNodeStressPoint b(TPointVariant(StressPoint(2)), fsRigidBody, 4);
  TNodeStressPoint c(TPointVariant(Node(1)), fsRigidBody, 5);
  // For a rigid body the point plays no part in the comparison. Node 1 and stress point 2 are
  // equal because both name body 4, and node 1 with body 5 is different although the point is the
  // same.
  EXPECT_TRUE(a.IsEqual(b));
  EXPECT_FALSE(a.IsEqual(c));
  TNodeStressPoint* added = FList.AddIfNotExists(&a);
  ASSERT_NE(added, nullptr);
  // The list keeps an object of its own, not the caller's. Its positions come from the body's
  // result, here {1, 2, 3} and {1, 2, 4}, and not from node 1.
  EXPECT_NE(added, &a);
  EXPECT_EQ(added->Coord(), (TVrkPointRec{1, 2, 3}));
  EXPECT_EQ(added->UpdatedCoord(), (TVrkPointRec{1, 2, 4}));
  EXPECT_EQ(FList.AddIfNotExists(&b), nullptr);
}

TEST_F(CurvePointsTest, AddIfNotExistsRespectsStructures) {
  int changes = 0;
  FList.OnChanged = [&](TNodeStressPointList&) { ++changes; };
  ASSERT_NE(FList.AddIfNotExists(TPointVariant(Node(5)), fsPlate, 2), nullptr);
  // The plate entry of node 5 already covers the plain node, so nothing is added and the null
  // result says so. A refusal does not call OnChanged either, which leaves the counter at 1.
  EXPECT_EQ(FList.AddIfNotExists(TPointVariant(Node(5))), nullptr);
  EXPECT_EQ(FList.Count(), 1);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(FList.Changed());

  TNodeStressPointList soilFirst(&FNodes, &FStressPoints, &FStructures);
  ASSERT_NE(soilFirst.AddIfNotExists(TPointVariant(Node(5))), nullptr);
  // With the plain node first, the plate entry of the same node is still accepted, the reverse of
  // the case above.
  EXPECT_NE(soilFirst.AddIfNotExists(TPointVariant(Node(5)), fsPlate, 2), nullptr);
  EXPECT_NE(soilFirst.AddIfNotExists(TPointVariant(Node(6)), fsPlate, 9), nullptr);  // no plate 9
  // Refused as invalid, not as a duplicate: plate 2 exists and lacks node 7. The line before
  // passes because plate 9 cannot be found, so there is nothing to check against.
  EXPECT_EQ(soilFirst.AddIfNotExists(TPointVariant(Node(7)), fsPlate, 2), nullptr);
  EXPECT_EQ(soilFirst.AddIfNotExists(TPointVariant(Node(5)), fsPlate, 2), nullptr);
  // Node 5 plain, node 5 of plate 2 and node 6 of plate 9.
  EXPECT_EQ(soilFirst.Count(), 3);
  TMaterialPointWithCoordinateRec mp;
  mp.Initialize(17, 0, 0, 0);
  // Material points belong to the soil, so combining one with a structure is an error that throws
  // rather than a quiet refusal. The same point without a structure is accepted next.
  EXPECT_THROW(soilFirst.AddIfNotExists(TPointVariant(mp), fsPlate, 2), EModelError);
  EXPECT_NE(soilFirst.AddIfNotExists(TPointVariant(mp)), nullptr);
  EXPECT_EQ(soilFirst.AddIfNotExists(static_cast<const TNodeStressPoint*>(nullptr)), nullptr);
}

TEST_F(CurvePointsTest, DeleteCountsCodesAndLookUps) {
  // The plain entries of node 7 and stress point 3 go in before those of the beam. In the other
  // order the plain ones would be refused and the count would stay below 5.
  FList.AddIfNotExists(TPointVariant(Node(7)));
  FList.AddIfNotExists(TPointVariant(Node(2)));
  FList.AddIfNotExists(TPointVariant(Node(7)), fsBeam, 1);
  FList.AddIfNotExists(TPointVariant(StressPoint(3)));
  FList.AddIfNotExists(TPointVariant(StressPoint(3)), fsBeam, 1);
  ASSERT_EQ(FList.Count(), 5);
  // The node count includes structure nodes: node 7, node 2 and node 7 of the beam give 3, of
  // which 1 belongs to a structure.
  EXPECT_EQ(FList.GetNrNodes(), 3);
  EXPECT_EQ(FList.GetNrStructureNodes(), 1);
  EXPECT_EQ(FList.GetNrStressPoints(), 2);
  // A code is 268435456, two to the power of 28, plus a position counted from 0, and becomes 0
  // once the position reaches the count. With 3 nodes, position 2 gives 268435458 and position 3
  // gives 0; with a single structure node, position 0 gives 268435456 and position 1 gives 0.
  EXPECT_EQ(FList.GetNodeCode(1), 268435457);
  EXPECT_EQ(FList.GetNodeCode(2), 268435458);
  EXPECT_EQ(FList.GetNodeCode(3), 0);
  EXPECT_EQ(FList.GetStructureNodeCode(0), 268435456);
  EXPECT_EQ(FList.GetStructureNodeCode(1), 0);
  EXPECT_EQ(FList.GetStressCode(1), 268435457);

  TNodeStressPoint* found = nullptr;
  // Asking for fsSoil finds the entry stored with fsNone, so the two count as the same here.
  // Asking for fsBeam picks the beam's entry of the same stress point instead.
  ASSERT_TRUE(FList.IsKnown(TPointVariant(StressPoint(3)), found, fsSoil));
  EXPECT_EQ(found->StructureType(), fsNone);
  ASSERT_TRUE(FList.IsKnown(TPointVariant(StressPoint(3)), found, fsBeam));
  EXPECT_EQ(found->StructureType(), fsBeam);
  EXPECT_FALSE(FList.IsKnown(TPointVariant(StressPoint(3)), fsPlate));
  EXPECT_FALSE(FList.IsKnown(TPointVariant(StressPoint(4)), fsNone));

  // The flag is cleared first because the additions had set it, which would hide whether Delete
  // sets it.
  FList.SetChanged(false);
  FList.Delete(0);  // node 7, soil and beam entries alike
  EXPECT_TRUE(FList.Changed());
  ASSERT_EQ(FList.Count(), 3);
  EXPECT_EQ(FList.GetNodeStresspoint(0).Node(), Node(2));
  // Three entries remain, at 0 to 2, so 3 is the first index out of range.
  EXPECT_THROW(FList.Delete(3), runtime::EIndexOutOfBounds);

  const TNodeStressPoint beamSP(TPointVariant(StressPoint(3)), fsBeam, 1);
  FList.SetChanged(false);
  // Deleting by value removes the matching beam entry and keeps the plain one of stress point 3.
  // Unlike deleting by index it leaves the changed flag alone, so a caller that relies on the flag
  // has to set it.
  EXPECT_TRUE(FList.Delete(beamSP));
  EXPECT_FALSE(FList.Changed());
  EXPECT_EQ(FList.Count(), 2);
  EXPECT_FALSE(FList.Delete(beamSP));

  // The same entry is passed twice on purpose: Assign drops the repeat, so the other list ends
  // with one.
  const TNodeStressPoint* copies[] = {&FList.GetNodeStresspoint(1), &FList.GetNodeStresspoint(1)};
  TNodeStressPointList other(&FNodes, &FStressPoints, &FStructures);
  other.Assign(copies);
  EXPECT_EQ(other.Count(), 1);
  EXPECT_TRUE(other.ContainsEqual(copies[0]));
  // Contains compares addresses and ContainsEqual compares contents. The other list holds an equal
  // copy, so the pointer into FList is found by address only in FList itself.
  EXPECT_FALSE(other.Contains(copies[0]));
  EXPECT_TRUE(FList.Contains(copies[0]));
}

// ---- the curve-point file ----

std::string Entry(const std::string& body) { return "  <CurvePoint>" + body + "</CurvePoint>\n"; }

TEST_F(CurvePointsTest, FileLoadsValidEntriesAndReportsThem) {
  // The second entry names node 7 as a node of plate 2, which lacks it.
  const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CurvePoints>\n" +
                           Entry(
                               "<NodeID>5</NodeID><StructureType>3</StructureType><StructureNr>2</StructureNr>"
                               "<Identification>A</Identification><Name>Kopf \xC3\xBC"
                               "ber</Name><GUID>{1}</GUID>") +
                           Entry("<NodeID>7</NodeID><StructureType>3</StructureType><StructureNr>2</StructureNr>") +
                           Entry("<NodeID>1</NodeID><StressPointID>4</StressPointID><Name>B</Name>") +
                           "</CurvePoints>\n";
  const std::string path = WriteFile(text);
  // Python reads the same file as an independent check and prints four numbers for each entry, 12
  // in all. Number k of entry e sits at index 4 * e + k, so index 4 is the node ID of the second
  // entry and index 9 the stress point ID of the third. When no result comes back these checks are
  // skipped and the rest still runs.
  const auto expected = RunNumpy(
      "import xml.etree.ElementTree as ET\n"
      "root = ET.parse('" +
      path +
      "').getroot()\n"
      "for e in root:\n"
      "    print(int(e.findtext('NodeID', '-1')), int(e.findtext('StressPointID', '-1')),"
      " int(e.findtext('StructureType', '0')), len(e.findtext('Name', '')))\n");
  if (expected) {
    ASSERT_EQ(expected->size(), 12u);
    EXPECT_EQ((*expected)[4], 7);  // the file holds the entry that is refused
  }

  std::vector<std::pair<TNodeStressPoint*, TNodeStressPointDescription>> reported;
  FList.Load(path, [&](TNodeStressPoint& point, bool added, const TNodeStressPointDescription& d) {
    EXPECT_TRUE(added);
    reported.emplace_back(&point, d);
  });
  // The refused entry is not in the list: writing the list back would lose
  // it.
  EXPECT_FALSE(FList.ReadCleanly());
  ASSERT_EQ(FList.Count(), 2);
  ASSERT_EQ(reported.size(), 2u);
  EXPECT_EQ(FList.GetNodeStresspoint(0).Node(), Node(5));
  EXPECT_EQ(FList.GetNodeStresspoint(0).StructureType(), fsPlate);
  EXPECT_EQ(FList.GetNodeStresspoint(0).StructureID(), 2);
  // The third entry names both node 1 and stress point 4, and the stress point wins. It sits at
  // position 1 in the list because the refused entry leaves no gap.
  EXPECT_EQ(FList.GetNodeStresspoint(1).StressPoint(), StressPoint(4));
  // The literal is split after the escape because b and e are hexadecimal digits and would
  // otherwise be read as part of it.
  EXPECT_EQ(reported[0].second.Name,
            "Kopf \xC3\xBC"
            "ber");
  EXPECT_EQ(reported[0].second.GUID, "{1}");
  EXPECT_EQ(reported[1].second.Identification, "");
  if (expected) {
    EXPECT_EQ((*expected)[0], FList.GetNodeStresspoint(0).ID());
    EXPECT_EQ((*expected)[9], FList.GetNodeStresspoint(1).ID());
    EXPECT_EQ((*expected)[3], 9);  // nine characters: Python read the name as UTF-8 too
  }

  // Loading again appends without a duplicate test.
  FList.Load(path, nullptr);
  EXPECT_EQ(FList.Count(), 4);
}

// A structure's stress points are numbered within the structure (a 2D
// interface's from 0): a curve point of interface 9's stress point 0 or 1
// is that point, valid, and a file entry naming it loads it, not the soil
// stress point of the same ID.
TEST_F(CurvePointsTest, AStructuresStressPointIsThePointOfItsStructure) {
  auto* interface = static_cast<TTestLine*>(FStructures.Add(std::make_unique<TTestLine>(9, 2, fsInterface)));
  interface->SetNode(0, Node(1));
  interface->SetNode(1, Node(2));
  TStressPoint* first = interface->AddStressPoint(0, {1, 0, 0});
  TStressPoint* second = interface->AddStressPoint(1, {2, 0, 0});
  EXPECT_TRUE(TNodeStressPoint(TPointVariant(first), fsInterface, 9).Valid(&FStructures));
  EXPECT_TRUE(TNodeStressPoint(TPointVariant(second), fsInterface, 9).Valid(&FStructures));
  // Soil stress point 1 and the interface's second point share the ID 1, so the check has to go by
  // the object and not by the number. Since the interface has stress points of its own, the
  // leniency shown for the empty beam does not apply.
  EXPECT_FALSE(TNodeStressPoint(TPointVariant(StressPoint(1)), fsInterface, 9).Valid(&FStructures))
      << "soil stress point 1 is no point of the interface";

  // Takes the number from the enumeration, so the file text stays right if the value of
  // fsInterface changes.
  const std::string type = std::to_string(static_cast<int>(fsInterface));
  const std::string path = WriteFile(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CurvePoints>\n" +
      Entry("<StressPointID>0</StressPointID><StructureType>" + type + "</StructureType><StructureNr>9</StructureNr>") +
      Entry("<StressPointID>1</StressPointID><StructureType>" + type + "</StructureType><StructureNr>9</StructureNr>") +
      Entry("<StressPointID>1</StressPointID>") + "</CurvePoints>\n");
  FList.Load(path, nullptr);
  EXPECT_TRUE(FList.ReadCleanly());
  ASSERT_EQ(FList.Count(), 3);
  // Compares pointers, because IDs could not tell these entries apart: the second and the third
  // both have ID 1.
  EXPECT_EQ(FList.GetNodeStresspoint(0).StressPoint(), first);
  EXPECT_EQ(FList.GetNodeStresspoint(1).StressPoint(), second);
  EXPECT_EQ(FList.GetNodeStresspoint(1).StructureType(), fsInterface);
  EXPECT_EQ(FList.GetNodeStresspoint(2).StressPoint(), StressPoint(1)) << "a soil entry stays the soil's point";
}

TEST_F(CurvePointsTest, EntriesNamingUnknownPointsAreSkipped) {
  const std::string path = WriteFile("<CurvePoints>" + Entry("<NodeID>1</NodeID>") + Entry("<NodeID>99</NodeID>") +
                                     Entry("<StressPointID>42</StressPointID>") + Entry("<Name>nothing</Name>") +
                                     Entry("<StressPointID>2</StressPointID>") + "</CurvePoints>");
  // Counts the callbacks. Node 99, stress point 42 and the entry without a point are passed over
  // without a report, and reading goes on to the last entry, so two of five arrive.
  int reported = 0;
  FList.Load(path, [&](TNodeStressPoint&, bool, const TNodeStressPointDescription&) { ++reported; });
  EXPECT_EQ(reported, 2);
  ASSERT_EQ(FList.Count(), 2);
  EXPECT_EQ(FList.GetNodeStresspoint(1).StressPoint(), StressPoint(2));
  EXPECT_FALSE(FList.ReadCleanly());

  // A file of points the mesh has is read cleanly.
  TNodeStressPointList clean(&FNodes, &FStressPoints, nullptr);
  // A null structure list is enough here because neither entry names a structure.
  clean.Load(WriteFile("<CurvePoints>" + Entry("<NodeID>1</NodeID>") + Entry("<StressPointID>2</StressPointID>") +
                       "</CurvePoints>"),
             nullptr);
  EXPECT_EQ(clean.Count(), 2);
  EXPECT_TRUE(clean.ReadCleanly());
}

TEST_F(CurvePointsTest, BrokenFilesNeverRaiseButAreMarked) {
  struct TCase {
    const char* name;
    std::string text;
    int loaded;
  };
  // In the first case the missing end tag of the root loses even the complete first entry, so
  // nothing is taken from a file that is not well-formed. A bad number, in contrast, keeps what
  // came before and stops there: node 1 is loaded and node 3 is not. An unknown ID, as in the test
  // above, costs just its own entry.
  for (const TCase& c :
       {TCase{"not well-formed", "<CurvePoints><CurvePoint><NodeID>1</NodeID></CurvePoint>", 0},
        TCase{"not XML at all", "NodeID=1", 0},
        TCase{"bad number in the second entry",
              "<CurvePoints>" + Entry("<NodeID>1</NodeID>") + Entry("<NodeID>two</NodeID>") +
                  Entry("<NodeID>3</NodeID>") + "</CurvePoints>",
              1},
        TCase{"structure type out of range",
              "<CurvePoints>" + Entry("<NodeID>1</NodeID><StructureType>99</StructureType>") + "</CurvePoints>", 0}}) {
    // A new list for each case, since Load appends and the counts would otherwise add up.
    TNodeStressPointList list(&FNodes, &FStressPoints, &FStructures);
    EXPECT_NO_THROW(list.Load(WriteFile(c.text), nullptr)) << c.name;
    EXPECT_EQ(list.Count(), c.loaded) << c.name;
    EXPECT_FALSE(list.ReadCleanly()) << c.name;
  }
  TNodeStressPointList list(&FNodes, &FStressPoints, &FStructures);
  // A file that does not exist counts as having no curve points: the list stays empty and
  // unchanged, and the reading is clean. That separates a first use from a damaged file, which is
  // marked.
  list.Load(::testing::TempDir() + "no_such_curve_points.xml", nullptr);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(list.ReadCleanly());
  EXPECT_FALSE(list.Changed());
}

}  // namespace
}  // namespace vrk::model
