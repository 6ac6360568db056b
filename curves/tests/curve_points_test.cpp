// Curve points as named objects, their point files (read back by Python's
// csv, uuid and xml.etree), and the kernel's curve files read by the
// curve-file loader with its derived quantities (principal stresses
// against numpy's eigvalsh).

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <span>
#include <string>

#include "commands/values_list.h"
#include "curves/data/curve_file_loader.h"
#include "curves/data/curve_point_files.h"
#include "curves/data/curve_point_results.h"
#include "curves/data/curve_points.h"
#include "curves/data/data_for_curves.h"
#include "curves/data/data_for_curves_sources.h"
#include "files/binary_file.h"
#include "files/container_block.h"
#include "files/numerical_block.h"
#include "files/project/project_dir.h"
#include "files/tests/test_support.h"
#include "files/text_block.h"
#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "model/mesh/node.h"
#include "model/mesh/stress_point.h"
#include "objectmodel/object_manager.h"
#include "results/datamodel/data_model.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"

namespace vrk::curves {
namespace {

using model::TContourType;
// Looks up a contour type by its identifier text, for the quantities these tests ask for by text
// and not by a constant such as model::ctUx.
TContourType Q(const char* identifier) { return model::GetContourTypeFromIdentifier(identifier); }

// A data model of ten nodes and ten stress points, and its curve points.
class CurvePointsTest : public ::testing::Test {
 protected:
  // The texts are set up before the tests build names and captions from the model. Coordinates
  // follow from the number, so an expected text can be worked out: node 7 lies at (7, 14, 0) and
  // stress point 3 at (3.5, 0, 0). Numbers outside 1 to 10, such as 999 or 12345, name nothing in
  // this model.
  void SetUp() override {
    model::InitializeDataModelTexts();
    for (int id = 1; id <= 10; ++id) {
      FModel.Nodes().AddNode(id, id, 2 * id, 0);
      FModel.StressPoints().Add(id, id + 0.5, 0, 0);
    }
  }
  // Joins a path and creates nothing, so a test can also use it for a file or folder that must not
  // exist.
  std::string Temp(const std::string& name) const { return (FFolder.Path() / name).string(); }

  // The order of these members matters: the manager takes the register's address, and the model
  // those of the phases and the manager. Members are destroyed in reverse order, so the model goes
  // before what it points to.
  objectmodel::TUniqueIDRegister FRegister;
  objectmodel::TVrkObjectManager FManager{&FRegister};
  model::TPhaseDataList FPhases;
  results::TDataModel FModel{&FPhases, &FManager};
  files::testing::TTempFolder FFolder;
};

TEST_F(CurvePointsTest, NamesCaptionsAndIdentities) {
  // The model is made 2D before any point is added; the display text without z and the unpublished
  // Z property below depend on it.
  FModel.SetIs3D(false);
  // A reserved name counts as in use although no object bears it, so the first generated node name
  // moves on from CN_1 to CN_2.
  FModel.ReservedObjectNames().insert("CN_1");
  objectmodel::TVrkOwned<TCurvePoints> points = objectmodel::VrkNew<TCurvePoints>(&FManager, &FModel);
  const model::TNodeStressPoint node{model::TPointVariant(FModel.Nodes().Get(7))};
  const model::TNodeStressPoint stressPoint{model::TPointVariant(FModel.StressPoints().Get(3))};
  // With no texts given, the name is generated and the identification falls back on the kind and
  // number of the point.
  TCurvePoint* pre = points->AddPoint(node, model::cpcoPreCalc);
  EXPECT_EQ(pre->GetName(), "CN_2");  // CN_1 is a name of the curve files
  EXPECT_EQ(pre->GetIdentification(), "Node 7");
  // The star marks a point chosen before the calculation; the caption of the post-calculation
  // point further down has none.
  EXPECT_EQ(GetCurvePointCaption(*pre), "Node 7 *");
  EXPECT_EQ(CurvePointDisplayText(*pre), "Node 7 * (7.000; 14.000)");  // 2D: no z
  EXPECT_FALSE(pre->Property(TCurvePoint::ZProperty).IsPublished());
  // The three texts are identification, name and GUID, in that order. "Edge" can serve as an
  // object name, so it is taken as it is, and the caption comes from the identification.
  TCurvePoint* post = points->AddPoint(stressPoint, model::cpcoPostCalc, "Under the footing", "Edge", "");
  EXPECT_EQ(post->GetName(), "Edge");
  EXPECT_EQ(GetCurvePointCaption(*post), "Under the footing");
  EXPECT_EQ(post->Number(), 3);
  // A point is found by what it stands on together with its origin: the same stress point asked
  // for under the other origin gives null.
  EXPECT_EQ(points->GetPoint(stressPoint, model::cpcoPostCalc), post);
  EXPECT_EQ(points->GetPoint(stressPoint, model::cpcoPreCalc), nullptr);
  // A GUID that is malformed, or held by another object, gives way to a new one.
  const std::string taken = post->UniqueID().AsText();
  TCurvePoint* again = points->AddPoint(model::TNodeStressPoint{model::TPointVariant(FModel.Nodes().Get(8))},
                                        model::cpcoPostCalc, "", "", taken);
  EXPECT_NE(again->UniqueID().AsText(), taken);
  TCurvePoint* malformed = points->AddPoint(model::TNodeStressPoint{model::TPointVariant(FModel.Nodes().Get(9))},
                                            model::cpcoPostCalc, "", "", "{not-a-guid}");
  EXPECT_FALSE(malformed->UniqueID().IsEmpty());
  const std::string fresh = "{0A1B2C3D-0000-4000-8000-00000000000A}";
  // A well-formed GUID that no object holds is kept, and AsText gives back the very same text,
  // braces and capitals included.
  TCurvePoint* kept = points->AddPoint(model::TNodeStressPoint{model::TPointVariant(FModel.Nodes().Get(10))},
                                       model::cpcoPostCalc, "", "", fresh);
  EXPECT_EQ(kept->UniqueID().AsText(), fresh);
  // The selection's points: removed ones go, new ones come.
  SyncCurvePoints(*points, model::cptNode, nsmPostCalc, {&node});
  // Nodes 8, 9 and 10 were the post-calculation nodes until now. The selection held node 7 alone,
  // so they are gone and a new point for node 7 stands in their place, apart from the
  // pre-calculation point on that node.
  const std::vector<TCurvePoint*> nodes = points->Points(model::cptNode, model::cpcoPostCalc);
  ASSERT_EQ(nodes.size(), 1U);
  EXPECT_EQ(nodes[0]->Number(), 7);
}

// A name read that cannot be the point's object name: the object gets a
// generated one, the point shows the name read while it has no
// identification, and both point files hold it as read (Python's readers
// are the reference) until the point is renamed.
TEST_F(CurvePointsTest, NamesThatAreNoObjectNamesAreWrittenBackAsRead) {
  objectmodel::TVrkOwned<TCurvePoints> points = objectmodel::VrkNew<TCurvePoints>(&FManager, &FModel);
  // The first three columns are what is read, the last two what must come of it. Generated names
  // take the next free number and not the node's: the fourth row uses its own name and consumes no
  // number, so the fifth gets CN_4 after CN_3.
  const struct {
    int Node;
    const char* Identification;
    const char* Name;
    const char* ObjectName;
    const char* Caption;
  } cases[] = {
      {1, "", "Point A", "CN_1", "Point A"},   {2, "Under the footing", "Point B", "CN_2", "Under the footing"},
      {3, "", " Padded ", "CN_3", " Padded "}, {4, "", "Taken", "Taken", "Node 4"},
      {5, "", "Taken", "CN_4", "Taken"},  // the name is another point's
  };
  // Kept in the order of the cases, so that made[2] below is the padded name on node 3.
  std::vector<TCurvePoint*> made;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    made.push_back(points->AddPoint(model::TNodeStressPoint{model::TPointVariant(FModel.Nodes().Get(c.Node))},
                                    model::cpcoPreCalc, c.Identification, c.Name, ""));
    EXPECT_EQ(made.back()->GetName(), c.ObjectName);
    // The name as read survives next to the object name, blanks at both ends included.
    EXPECT_EQ(made.back()->StoredName(), c.Name);
    EXPECT_EQ(made.back()->GetIdentification(), c.Caption);
  }
  // Renamed by the user: the new name is the one stored.
  made[2]->SetName("Renamed");
  EXPECT_EQ(made[2]->StoredName(), "Renamed");
  // Renaming drops the name read, so the identification no longer shows " Padded " and falls back
  // on the node's own text.
  EXPECT_EQ(made[2]->GetIdentification(), "Node 3");

  // A second list for the post-calculation file, under the same manager. Its point again reads
  // "Point A", which must reach the XML unchanged whatever object name is generated for it.
  objectmodel::TVrkOwned<TCurvePoints> after = objectmodel::VrkNew<TCurvePoints>(&FManager, &FModel);
  after->AddPoint(model::TNodeStressPoint{model::TPointVariant(FModel.Nodes().Get(6))}, model::cpcoPostCalc, "",
                  "Point A", "");
  const std::string cps = Temp("names.cps"), nsl = Temp("names.nsl");
  std::string error;
  ASSERT_TRUE(SavePreCalcPointsToFile(*points, cps, error)) << error;
  ASSERT_TRUE(SavePostCalcPointsToXML(*after, nsl, error)) << error;
  // The script prints three flags, one for the point file and two for the XML. Rows of four fields
  // are the points; the section line has a single field and is passed over. Names are compared in
  // the order of adding, with "Renamed" third. The XML identification must be "Point A" although
  // none was given, since the name read stands in for it.
  const auto python = test_support::RunNumpy(
      "import csv, xml.etree.ElementTree as ET\n"
      "rows = list(csv.reader(open('" +
      cps +
      "', encoding='utf-8-sig', newline=''), delimiter='\\t'))\n"
      "names = [r[2] for r in rows if len(r) == 4]\n"
      "print(int(names == ['Point A', 'Point B', 'Renamed', 'Taken', 'Taken']))\n"
      "n = ET.parse('" +
      nsl +
      "').getroot()\n"
      "print(int(n[0].find('Name').text == 'Point A'), int(n[0].find('Identification').text == 'Point A'))");
  if (!python) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not installed";
  EXPECT_EQ(*python, (std::vector<double>{1, 1, 1}));
}

// The selection is followed per kind and origin; a material point chosen
// before the calculation could not be written to the point files and is
// never added.
TEST_F(CurvePointsTest, SelectionIsFollowedWithoutPreCalculationMaterialPoints) {
  objectmodel::TVrkOwned<TCurvePoints> points = objectmodel::VrkNew<TCurvePoints>(&FManager, &FModel);
  model::TMaterialPointWithCoordinateRec record;
  // The fixture's model gets just nodes and stress points, so the material point is built from a
  // record of its own with number 77.
  record.Initialize(77, 1.0, 2.0, 3.0);
  const model::TNodeStressPoint material{model::TPointVariant(record)};
  const model::TNodeStressPoint node{model::TPointVariant(FModel.Nodes().Get(2))};
  const model::TNodeStressPoint stressPoint{model::TPointVariant(FModel.StressPoints().Get(5))};
  // The same mixed selection goes to every call in the loop, so each call has to pick out the
  // points of its own type.
  const std::vector<const model::TNodeStressPoint*> selection{&material, &node, &stressPoint};
  struct TCase {
    TNodeSelectionMode Mode;
    model::TCurvePointCalcOrigin Origin;
    std::size_t MaterialPoints;
  };
  // Both post-calculation modes lead to the same origin. The third case therefore meets the points
  // the second one made, and its counts stay at one only if a point already present is not added
  // again.
  for (const TCase& c : {TCase{nsmPreCalc, model::cpcoPreCalc, 0}, TCase{nsmPostCalc, model::cpcoPostCalc, 1},
                         TCase{nsmPostCalcStructures, model::cpcoPostCalc, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    for (model::TCurvePointType type : {model::cptNode, model::cptStressPoint, model::cptMaterialPoint})
      SyncCurvePoints(*points, type, c.Mode, selection);
    EXPECT_EQ(points->Points(model::cptNode, c.Origin).size(), 1U);
    EXPECT_EQ(points->Points(model::cptStressPoint, c.Origin).size(), 1U);
    const std::vector<TCurvePoint*> materials = points->Points(model::cptMaterialPoint, c.Origin);
    // Fatal on a wrong count, as the element is read right after it.
    ASSERT_EQ(materials.size(), c.MaterialPoints);
    if (!materials.empty()) {
      EXPECT_EQ(materials[0]->Number(), 77);
    }
  }
  // nsmNone leaves every list as it is; an empty selection empties one.
  SyncCurvePoints(*points, model::cptNode, nsmNone, {});
  // The selection passed with nsmNone was empty, yet the node chosen before the calculation is
  // still there.
  EXPECT_EQ(points->Points(model::cptNode, model::cpcoPreCalc).size(), 1U);
  SyncCurvePoints(*points, model::cptMaterialPoint, nsmPostCalc, {});
  EXPECT_TRUE(points->Points(model::cptMaterialPoint, model::cpcoPostCalc).empty());
}

TEST_F(CurvePointsTest, PointFilesReadByPython) {
  objectmodel::TVrkOwned<TCurvePoints> points = objectmodel::VrkNew<TCurvePoints>(&FManager, &FModel);
  // A tab or line break inside a text would split the row of a tab-separated file. The writer must
  // turn both into blanks, so Python reads "Tab here and line" as one field.
  points->AddPoint(model::TNodeStressPoint{model::TPointVariant(FModel.Nodes().Get(4))}, model::cpcoPreCalc,
                   "Tab\there\nand line", "", "");
  points->AddPoint(model::TNodeStressPoint{model::TPointVariant(FModel.StressPoints().Get(6))}, model::cpcoPreCalc);
  points->AddPoint(model::TNodeStressPoint{model::TPointVariant(FModel.Nodes().Get(2))}, model::cpcoPostCalc, "Top", "",
                   "");
  const std::string cps = Temp("p.cps"), nsl = Temp("p.nsl");
  std::string error;
  ASSERT_TRUE(SavePreCalcPointsToFile(*points, cps, error)) << error;
  ASSERT_TRUE(SavePostCalcPointsToXML(*points, nsl, error)) << error;
  // A folder that does not exist: nothing written, no error.
  EXPECT_TRUE(SavePostCalcPointsToXML(*points, Temp("missing/p.nsl"), error));
  // The save reported success above, but it must not have created the folder on the way.
  EXPECT_FALSE(std::filesystem::exists(Temp("missing")));
  // The script prints 13 numbers in three groups. The point file has four rows, a section line and
  // a point for each kind, and so four CR LF endings. uuid.UUID raises an error on a malformed
  // GUID, which makes the script fail. The XML point is named CN_2: node 4 took CN_1 in the other
  // origin, and the stress point between them used no CN_ number.
  const auto python = test_support::RunNumpy(
      "import csv, uuid, xml.etree.ElementTree as ET\n"
      "rows = list(csv.reader(open('" +
      cps +
      "', encoding='utf-8-sig', newline=''), delimiter='\\t'))\n"
      "print(len(rows), int(rows[0] == ['[SoilNodes]']), len(rows[1]), int(rows[1][0]), "
      "int(rows[1][1] == 'Tab here and line'), int(rows[2] == ['[SoilStressPoints]']), int(rows[3][0]))\n"
      "[uuid.UUID(r[3]) for r in (rows[1], rows[3])]\n"
      "print(int(open('" +
      cps +
      "', 'rb').read().count(b'\\r\\n') == 4))\n"
      "n = ET.parse('" +
      nsl +
      "').getroot()\n"
      "print(len(n), int(n[0].find('NodeID').text), int(n[0].find('Identification').text == 'Top'), "
      "int(n[0].find('Name').text == 'CN_2'), int(len(str(uuid.UUID(n[0].find('GUID').text))) == 36))");
  if (!python) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not installed";
  EXPECT_EQ(*python, (std::vector<double>{4, 1, 4, 4, 1, 1, 6, 1, 1, 2, 1, 1, 1}));

  // Read back, with malformed lines among the good ones.
  files::testing::WriteFileBytes(Temp("bad.cps"),
                                 "5\tbefore any section\r\nno tab here\r\n0\tzero\r\nx\tword\r\n[SoilNodes]\r\n"
                                 "12345\tno such node\r\n7\tSeven\tS7\t{0A1B2C3D-0000-4000-8000-000000000001}\r\n"
                                 "[SoilStressPoints]\r\n3\tThree\r\n");
  // A list of its own over the same model, so that it holds just what the reader adds.
  model::TNodeStressPointList list(&FModel.Nodes(), &FModel.StressPoints(), &FModel.StructureList());
  std::vector<std::pair<int, model::TNodeStressPointDescription>> reported;
  const std::vector<std::string> skipped =
      ReadPreCalcPointsFile(list, Temp("bad.cps"), FModel,
                            [&](model::TNodeStressPoint& point, model::TCurvePointCalcOrigin origin,
                                const model::TNodeStressPointDescription& description) {
                              EXPECT_EQ(origin, model::cpcoPreCalc);
                              reported.emplace_back(point.ID(), description);
                            });
  // Each skipped line is named with why.
  EXPECT_EQ(skipped, (std::vector<std::string>{
                         "line 2: \"no tab here\" is no curve point: a number and a text joined by TAB are expected",
                         "line 3: \"0\tzero\" names no point number",
                         "line 4: \"x\tword\" names no point number",
                         "line 6: \"12345\tno such node\" names no node of the mesh",
                     }));
  // Nodes 5 and 7 and stress point 3, in the order of the file.
  ASSERT_EQ(reported.size(), 3U);
  // A file over the bound is not read (a sparse one: nothing of it is on
  // the disk).
  std::filesystem::resize_file(Temp("bad.cps"), std::uintmax_t{40} << 20);
  model::TNodeStressPointList none(&FModel.Nodes(), &FModel.StressPoints(), &FModel.StructureList());
  // The file is now 40 MiB, that is 40 * 1048576 = 41943040 bytes, against a bound of 32 MiB. The
  // size alone decides, so the good lines at its start give no points either, and the null
  // function has no point to be called for.
  EXPECT_EQ(ReadPreCalcPointsFile(none, Temp("bad.cps"), FModel, nullptr),
            (std::vector<std::string>{"the file holds 41943040 bytes; at most 33554432 are read"}));
  EXPECT_EQ(none.Count(), 0);
  EXPECT_EQ(reported[0].first, 5);  // lines before the first section are nodes
  EXPECT_EQ(reported[0].second.Identification, "before any section");
  // The fields of a line are number, identification, name and GUID; the last two may be left out,
  // as in the lines of points 5 and 3.
  EXPECT_EQ(reported[1].second.Name, "S7");
  EXPECT_EQ(reported[1].second.GUID, "{0A1B2C3D-0000-4000-8000-000000000001}");
  EXPECT_EQ(reported[2].first, 3);
  // Index 2 is the third point, after the two nodes. Its line looks like a node's, so it is the
  // section line before it that makes it a stress point.
  EXPECT_TRUE(list.GetNodeStresspoint(2).IsStressPoint());
}

// The data source the loader fills.
class TLoadedData : public TDataForCurves {
 public:
  using TDataForCurves::TDataForCurves;
  // Supplies just the origin, so that a test can fill the data by a loader or by hand.
  model::TCurvePointCalcOrigin Origin() const override { return model::cpcoPreCalc; }
};

// A phase curve file of a 2D project written with the block writer: three
// step containers after the one of counter 0, two nodes and one stress
// point, and the point texts.
void WritePhaseCurveFile(const std::string& fileName, int textsPerPoint) {
  files::TBinaryFile file;
  // Add returns a general block, and the cast is valid only while it matches the block type passed
  // in the same call. The same pairing holds for every block below.
  auto& nodes = static_cast<files::TIntegerBlock&>(file.Add("SOILNOD", files::btInteger));
  nodes.Add(3);
  nodes.Add(999);  // no such node: keeps its place
  nodes.Add(5);
  auto& stressPoints = static_cast<files::TIntegerBlock&>(file.Add("SOILSTP", files::btInteger));
  stressPoints.Add(4);
  // This block shares its name with the list of node numbers and differs in type. The texts run
  // node by node in the order of that list: with three per point, the nine texts are
  // identification, name and GUID of A, then of B, then of C.
  auto& texts = static_cast<files::TTextBlock&>(file.Add("SOILNOD", files::btText));
  for (const char* node : {"A", "B", "C"}) {
    texts.Add(node);
    if (textsPerPoint > 1) texts.Add(std::string("Name") + node);
    // A, B and C are also hexadecimal digits, so each completes a well-formed GUID.
    if (textsPerPoint > 2) texts.Add("{0A1B2C3D-0000-4000-8000-00000000000" + std::string(node) + "}");
  }
  for (int counter = 0; counter <= 3; ++counter) {
    // The counter fills the last place of the container's name, which works for a single digit.
    auto& step = static_cast<files::TContainerBlock&>(file.Add("S00000" + std::to_string(counter), files::btContainer));
    auto& general = static_cast<files::TIntegerBlock&>(step.Add("GENERAL", files::btInteger));
    // The first value is the phase number. The third is 0 in container 1 alone, and that is the
    // step the loader test expects to reset displacements to zero.
    for (int v : {2, 0, counter == 1 ? 0 : 1, 2, 0}) general.Add(v);
    auto& multipliers = static_cast<files::TDoubleBlock&>(step.Add("MULTIPL", files::btDouble));
    // Each value tells its container and its place: 218 can only be place 18 of container 2.
    for (int k = 0; k < 20; ++k) multipliers.Add(100 * counter + k);
    auto& displacements = static_cast<files::TDoubleBlock&>(step.Add("DISPLAC", files::btDouble));
    // Two values for each of the three listed nodes. The first node gets (3c, 4c) for counter c,
    // so its total displacement is 5c; the 9s belong to node 999 and would show at once if values
    // slipped by a place.
    for (double v : {3.0 * counter, 4.0 * counter, 9.0, 9.0, -1.0, 2.0}) displacements.Add(v);
    auto& stress = static_cast<files::TDoubleBlock&>(step.Add("STRESS_", files::btDouble));
    // Four stresses, xx, yy, zz and xy, then four strains. Only the first changes with the
    // counter, to -12 in container 2.
    for (double v : {-10.0 - counter, -20.0, -5.0, 3.0, 0.001, 0.002, 0.003, 0.004}) stress.Add(v);
    auto& saturation = static_cast<files::TDoubleBlock&>(step.Add("SUC_SAT", files::btDouble));
    saturation.Add(-1);
    saturation.Add(0.35);
  }
  file.SaveAsBinary(fileName);
}

TEST_F(CurvePointsTest, CurveFileLoaderReadsAndDerives) {
  FModel.SetIs3D(false);
  const std::string file = Temp("p.c02");
  WritePhaseCurveFile(file, 3);
  // The project file named here is not created; the loader is given the path of the curve file
  // directly.
  files::TProjectDir dir(Temp("none.v2dx"), Temp(""), files::omNormal);
  TLoadedData data(dir, FModel);
  const model::TNodeStressPoint node3{model::TPointVariant(FModel.Nodes().Get(3))};
  const model::TNodeStressPoint node5{model::TPointVariant(FModel.Nodes().Get(5))};
  const model::TNodeStressPoint stressPoint{model::TPointVariant(FModel.StressPoints().Get(4))};
  // The source holds nodes 3 and 5, while the file lists 3, 999 and 5. Values must be placed by
  // the file's list and not by the position in this one.
  data.NodeStressPoints().AddIfNotExists(&node3);
  data.NodeStressPoints().AddIfNotExists(&node5);
  data.NodeStressPoints().AddIfNotExists(&stressPoint);
  TCXXLoader loader(dir);
  // The arguments after the file are phase 2, the index 10 of the first step and its step number
  // 7. Container c thus lands at index 9 + c with number 6 + c, and container 0 gives no step.
  ASSERT_TRUE(loader.LoadPhaseFromFile(file, 2, 10, 7, data, false));
  // Containers 1 to 3 at offset 10: steps 10, 11, 12, numbered 7, 8, 9.
  ASSERT_EQ(data.NumSteps(), 13);
  EXPECT_EQ(data.Steps()[10].GlobalStepNr, 7);
  EXPECT_EQ(data.Steps()[12].GlobalStepNr, 9);
  // The first step loaded has none before it in the file, which -1 stands for, although its index
  // is 10.
  EXPECT_EQ(data.Steps()[10].PrevStep, -1);
  EXPECT_EQ(data.Steps()[11].PrevStep, 10);
  EXPECT_EQ(data.Steps()[12].PrevStep, 11);
  EXPECT_EQ(data.Steps()[11].PhaseNumber, 2);
  // MULTIPL values k = 100 c + k; energies in kWh.
  const TStepData& step = data.Steps()[11];  // container 2
  // Each row pairs a quantity with its place k in MULTIPL; in container 2 the value must be 200 +
  // k.
  const struct {
    int Type;
    int Value;
  } multipliers[] = {{pdtTime, 8},       {pdtDynamicTime, 9}, {pdtForceX, 10},     {pdtForceY, 11},
                     {pdtSumMWeight, 3}, {pdtSumMArea, 4},    {pdtSumMStage, 5},   {pdtSumMSf, 6},
                     {pdtPMax, 13},      {pdtCSP, 14},        {pdtGlobalError, 17}};
  for (const auto& m : multipliers) EXPECT_EQ(step.ProjectData[static_cast<std::size_t>(m.Type)], 200 + m.Value);
  // Places 18 and 19 divided by 3600000, the number of joules in a kWh.
  EXPECT_DOUBLE_EQ(step.ProjectData[pdtStepEnergyGain], 218.0 / 3600000);
  EXPECT_DOUBLE_EQ(step.ProjectData[pdtPhaseEnergyGain], 219.0 / 3600000);
  EXPECT_TRUE(std::isnan(step.ProjectData[pdtForceZ]));  // a 2D step
  // The step number, not the index 11. The lookups in the store below also go by this number, so
  // step 8 means container 2.
  EXPECT_EQ(step.ProjectData[pdtStep], 8);
  EXPECT_TRUE(data.Steps()[10].IsResetDisplacementsToZero);
  EXPECT_FALSE(data.Steps()[11].IsResetDisplacementsToZero);
  // Values in point order; the missing node keeps its place.
  TCurvesData& store = data.CurvesData();
  EXPECT_EQ(store.GetResultData(node3, 8, model::ctUx, 0), 6);
  // Node 5 is third in the file. Had node 999 been dropped from the list, this would read 9.
  EXPECT_EQ(store.GetResultData(node5, 8, model::ctUx, 0), -1);
  EXPECT_EQ(store.GetResultData(node5, 8, model::ctUy, 0), 2);
  // 2D stress order: shear strain before eps zz.
  EXPECT_EQ(store.GetResultData(stressPoint, 8, Q("ctGamxy"), 0), 0.003);
  EXPECT_EQ(store.GetResultData(stressPoint, 8, Q("ctEpszz"), 0), 0.004);
  // The file holds the fraction 0.35, and the result is a percentage.
  EXPECT_NEAR(store.GetResultData(stressPoint, 8, Q("ctSaturation"), 0), 35, 1e-12);
  // Derived: the total displacement.
  EXPECT_NEAR(store.GetResultData(node3, 8, model::ctUtot, 0), 10, 1e-12);
  // Principal effective stresses against numpy.
  const auto numpy = test_support::RunNumpy(
      "s = np.array([[-12.0, 3.0, 0.0], [3.0, -20.0, 0.0], [0.0, 0.0, -5.0]])\n"
      "print(' '.join(repr(v) for v in np.linalg.eigvalsh(s)))");
  if (!numpy) VRK_SKIP_UNLESS_CI() << "numpy is not installed";
  const double principal[3] = {store.GetResultData(stressPoint, 8, model::ctSigmaEffective1, 0),
                               store.GetResultData(stressPoint, 8, model::ctSigmaEffective2, 0),
                               store.GetResultData(stressPoint, 8, model::ctSigmaEffective3, 0)};
  // eigvalsh returns its values in ascending order. Sorting ours makes the comparison independent
  // of which principal stress is numbered first.
  std::vector<double> ours(principal, principal + 3);
  std::sort(ours.begin(), ours.end());
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(ours[static_cast<std::size_t>(k)], (*numpy)[static_cast<std::size_t>(k)], 1e-9);
}

// A project curve file (the kernel wrote no phase curve files): its point
// lists are read as a phase curve file's are, so its blocks give values;
// the steps of a phase that was calculated again later hold no valid data.
TEST_F(CurvePointsTest, ProjectCurveFileGivesPointValuesAndDropsRecalculatedPhases) {
  FModel.SetIs3D(false);
  files::TProjectDir dir(Temp("project.v2dx"), Temp(""), files::omNormal);
  const std::string fileName = dir.CXX();
  // The folder of the curve file must exist before the file is saved into it.
  std::filesystem::create_directories(std::filesystem::path(fileName).parent_path());
  // Phases of steps 0 to 5: 0 | 1 1 | 2 | 1 | 2: the first runs of phases
  // 1 and 2 were calculated again.
  const int phaseOfStep[] = {0, 1, 1, 2, 1, 2};
  {
    // The file is written inside its own block and saved before the data source below is built
    // from the project folder.
    files::TBinaryFile file;
    auto& nodes = static_cast<files::TIntegerBlock&>(file.Add("SOILNOD", files::btInteger));
    nodes.Add(3);
    nodes.Add(5);
    auto& stressPoints = static_cast<files::TIntegerBlock&>(file.Add("SOILSTP", files::btInteger));
    stressPoints.Add(4);
    for (int counter = 0; counter < 6; ++counter) {
      auto& step =
          static_cast<files::TContainerBlock&>(file.Add("S00000" + std::to_string(counter), files::btContainer));
      auto& general = static_cast<files::TIntegerBlock&>(step.Add("GENERAL", files::btInteger));
      for (int v : {phaseOfStep[counter], 0, 1, 2, 0}) general.Add(v);
      auto& displacements = static_cast<files::TDoubleBlock&>(step.Add("DISPLAC", files::btDouble));
      // Two nodes with two values each: node 3 gets (i, 2i) and node 5 gets (-i, 0.5) at step i.
      for (double v : {1.0 * counter, 2.0 * counter, -1.0 * counter, 0.5}) displacements.Add(v);
    }
    file.SaveAsBinary(fileName);
  }
  // Building the source reads the file, as no load call follows; the file has to be in place by
  // now.
  TDataForCurvesPreCalc data(dir, FModel, {});
  const model::TNodeStressPoint node3{model::TPointVariant(FModel.Nodes().Get(3))};
  const model::TNodeStressPoint node5{model::TPointVariant(FModel.Nodes().Get(5))};
  data.NodeStressPoints().AddIfNotExists(&node3);
  ASSERT_EQ(data.NumSteps(), 6);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const TStepData& step = data.Steps()[static_cast<std::size_t>(i)];
    EXPECT_EQ(step.GlobalStepNr, i);
    EXPECT_EQ(step.PrevStep, i - 1);
    EXPECT_EQ(step.PhaseNumber, phaseOfStep[i]);
    // A step is valid when it belongs to the last run of its phase. Steps 1 and 2 give way to step
    // 4, and step 3 to step 5, which leaves 0, 4 and 5. The values themselves stay readable for
    // the dropped steps, as the checks below run over all six.
    EXPECT_EQ(step.ValidData, i == 0 || i >= 4);
    // The file's lists place the values; the derivation serves the
    // source's own points.
    EXPECT_EQ(data.CurvesData().GetResultData(node3, i, model::ctUx, 0), i);
    EXPECT_EQ(data.CurvesData().GetResultData(node3, i, model::ctUy, 0), 2 * i);
    EXPECT_EQ(data.CurvesData().GetResultData(node5, i, model::ctUx, 0), -i);
    EXPECT_EQ(data.CurvesData().GetResultData(node5, i, model::ctUy, 0), 0.5);
    // The root of i * i + 4 * i * i is i times the root of 5. Node 5 was not added to the source,
    // so it is not asked for a derived value.
    EXPECT_NEAR(data.CurvesData().GetResultData(node3, i, model::ctUtot, 0), i * std::sqrt(5.0), 1e-12);
  }
}

TEST_F(CurvePointsTest, PointBlocksOfPhaseCurveFiles) {
  // The same points with an identification only, then with name and GUID as well; the reader has
  // to tell the two layouts apart from the file.
  for (int textsPerPoint : {1, 3}) {
    files::TProjectDir dir(Temp("project.v2dx"), Temp(""), files::omNormal);
    // The curve file of phase 0, which the single phase added below makes the reader look for. The
    // second round writes over the first one's file.
    const std::string file = dir.GetCNN(0);
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    WritePhaseCurveFile(file, textsPerPoint);
    model::TPhaseDataList phases;
    phases.Add(std::make_unique<model::TPhaseData>());
    model::TNodeStressPointList list(&FModel.Nodes(), &FModel.StressPoints(), &FModel.StructureList());
    std::vector<model::TNodeStressPointDescription> texts;
    // Emptied before each reading, so that a name found afterwards was put there by it.
    FModel.ReservedObjectNames().clear();
    ReadCurvePointsFromCXX(
        phases, dir, FModel, list,
        [&](model::TNodeStressPoint&, model::TCurvePointCalcOrigin,
            const model::TNodeStressPointDescription& description) { texts.push_back(description); });
    ASSERT_EQ(texts.size(), 2U) << textsPerPoint;  // node 999 is not in the model
    EXPECT_EQ(texts[0].Identification, "A");
    // C and not B: skipping node 999 must also step over its texts, or node 5 would get those of
    // its neighbour.
    EXPECT_EQ(texts[1].Identification, "C");
    if (textsPerPoint == 3) {
      EXPECT_EQ(texts[1].Name, "NameC");
      EXPECT_EQ(texts[1].GUID, "{0A1B2C3D-0000-4000-8000-00000000000C}");
      // Names read from a curve file are reserved, so that a generated name does not repeat one of
      // them.
      EXPECT_EQ(FModel.ReservedObjectNames().count("NameA"), 1U);
    } else {
      EXPECT_EQ(texts[1].Name, "");
      EXPECT_EQ(texts[1].GUID, "");
    }
  }
}

// Operations of the command language: one that gives nothing and a sum.
class TNothingOperation : public commands::TOperation {
 public:
  std::string Name() const override { return "nothing"; }
  // An empty result leaves nothing to reduce to, for which ReduceResult must give NaN.
  std::vector<double> Apply(std::span<const double>) const override { return {}; }
};
class TSumOperation : public commands::TOperation {
 public:
  std::string Name() const override { return "sum"; }
  // A NaN among the values makes the sum NaN, which the test uses to see that a step without a
  // value is not left out silently.
  std::vector<double> Apply(std::span<const double> values) const override {
    double sum = 0;
    for (double v : values) sum += v;
    return {sum};
  }
};

TEST_F(CurvePointsTest, CurvePointResults) {
  // The values list is set up before CreateVrkValuesList makes objects, and taken down after the
  // inner block has ended the points and results.
  commands::TVrkValuesList::InitializeInstance(&FManager);
  {
    objectmodel::TVrkOwned<TCurvePoints> points = objectmodel::VrkNew<TCurvePoints>(&FManager, &FModel);
    const model::TNodeStressPoint node{model::TPointVariant(FModel.Nodes().Get(3))};
    TCurvePoint* point = points->AddPoint(node, model::cpcoPostCalc);
    files::TProjectDir dir(Temp("none.v2dx"), Temp(""), files::omNormal);
    TLoadedData data(dir, FModel);
    data.CurvesData().SetResultData(node, 1, model::ctUy, 0, -0.5);
    data.CurvesData().SetResultData(node, 2, model::ctUy, 0, -1.5);
    // Steps 1 and 2 have values and 7 has none. Each step asked for still gets an entry, so the
    // results keep the length and order of the request.
    std::unique_ptr<TCurvePointSetResults> results = CreateCurveResults(data, {point}, {1, 2, 7}, model::ctUy);
    ASSERT_EQ(results->Results().size(), 1U);
    const TCurvePointResults& first = *results->Results()[0].second;
    ASSERT_EQ(first.StepResults().size(), 3U);
    EXPECT_TRUE(std::isnan(first.StepResults()[2].second));  // step 7 has no value
    EXPECT_TRUE(std::isnan(first.ReduceResult(TNothingOperation())));
    EXPECT_TRUE(std::isnan(results->CreateReducedResultsList(TSumOperation())[0]));
    std::unique_ptr<TCurvePointSetResults> two = CreateCurveResults(data, {point}, {1, 2}, model::ctUy);
    // Without step 7 the sum is -0.5 + -1.5 = -2, one number for the one point.
    EXPECT_EQ(two->CreateReducedResultsList(TSumOperation()), std::vector<double>{-2.0});
    const std::vector<commands::TVrkValues*> values = results->CreateVrkValuesList();
    ASSERT_EQ(values.size(), 1U);
    // The entry without a value is carried over too, so the count stays at three.
    EXPECT_EQ(values[0]->Values().size(), 3U);
    EXPECT_TRUE(results->Results()[0].second->HasNaNResults());
    // The generated name contains the point's object name, which is CN_1 as this is the first node
    // point made under the manager.
    EXPECT_NE(values[0]->GetName().find("_CN_1"), std::string::npos);
  }
  commands::TVrkValuesList::UninitializeInstance(&FManager);
}

}  // namespace
}  // namespace vrk::curves
