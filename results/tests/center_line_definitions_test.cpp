// The project's cylinder definitions: a file that Python's json module
// writes (numbers as JSON numbers and as texts, braces of the identity
// optional) read into cylinders, and a table of files that are refused as a
// whole with the problem named.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "files/tests/test_support.h"
#include "objectmodel/storage/json_storage.h"
#include "objectmodel/storage/persister.h"
#include "results/centerlines/center_line_definitions.h"

namespace vrk::results {
namespace {

const char* const kPileSource = "{CC2C856D-EE59-5DCA-865F-0F6547A21D04}";

// Two cylinders: a vertical pile and a slanted one whose identity has no
// braces.
const char* const kTwoCylinders =
    R"([{"source": "{CC2C856D-EE59-5DCA-865F-0F6547A21D04}", "name": "Pile 1", "origin": [5.3, 4.6, -0.3],)"
    R"( "end": [5.3, 4.6, -4.7], "axes": [[1, 0, 0], [0, 1, 0], [0, 0, -1]]},)"
    R"( {"source": "70e2684f-f454-5d2d-b063-854dcbb01c94", "name": "Pile 2", "origin": [1, 2, 3],)"
    R"( "end": [2, 2, 1], "axes": [[0.8944271909999159, 0, 0.4472135954999579], [0, 1, 0],)"
    R"( [0.4472135954999579, 0, -0.8944271909999159]]}])";

std::string WriteWithPython(const std::filesystem::path& folder, const std::string& cylinders,
                            const std::string& options) {
  const std::string path = (folder / "data.centerlines").string();
  const std::string command = std::string("/usr/bin/python3 ") + VRK_SOURCE_DIR +
                              "/results/tests/write_cylinder_definitions.py '" + path + "' '" + cylinders + "' " +
                              options;
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return path;
}

void ExpectVector(const geometry::TVrkPointRec& v, double x, double y, double z) {
  EXPECT_DOUBLE_EQ(v.X, x);
  EXPECT_DOUBLE_EQ(v.Y, y);
  EXPECT_DOUBLE_EQ(v.Z, z);
}

TEST(CylinderDefinitions, ReadsAFileThatPythonWrites) {
  for (const std::string options : {"", "--as-text"}) {
    SCOPED_TRACE(options.empty() ? "numbers" : "number texts");
    files::testing::TTempFolder folder;
    const TCylinderDefinitions read = ReadCylinderDefinitions(WriteWithPython(folder.Path(), kTwoCylinders, options));
    EXPECT_TRUE(read.FileFound);
    EXPECT_EQ(read.Errors, "");
    ASSERT_EQ(read.Cylinders.size(), 2u);
    const TSFCenterLineCylindricalObject& pile = *read.Cylinders[0];
    EXPECT_EQ(pile.SourceName(), "Pile 1");
    EXPECT_EQ(pile.SourceID().AsText(), kPileSource);
    ExpectVector(pile.Origin(), 5.3, 4.6, -0.3);
    ExpectVector(pile.EndPoint(), 5.3, 4.6, -4.7);
    ExpectVector(pile.LocalAxes().Axis3, 0, 0, -1);
    const TSFCenterLineCylindricalObject& slanted = *read.Cylinders[1];
    EXPECT_EQ(slanted.SourceID().AsText(), "{70E2684F-F454-5D2D-B063-854DCBB01C94}");
    ExpectVector(slanted.Origin(), 1, 2, 3);
    ExpectVector(slanted.EndPoint(), 2, 2, 1);
    ExpectVector(slanted.Axis1(), 0.8944271909999159, 0, 0.4472135954999579);
    ExpectVector(slanted.Axis2(), 0, 1, 0);
  }
}

TEST(CylinderDefinitions, AnEntryWithoutSourceKeepsAnEmptyIdentity) {
  files::testing::TTempFolder folder;
  const TCylinderDefinitions read = ReadCylinderDefinitions(WriteWithPython(
      folder.Path(),
      R"([{"source": null, "name": "Loose", "origin": [0, 0, 0], "end": [0, 0, -1], "axes": [[1, 0, 0], [0, 1, 0], [0, 0, 1]]}])",
      ""));
  EXPECT_EQ(read.Errors, "");
  ASSERT_EQ(read.Cylinders.size(), 1u);
  EXPECT_TRUE(read.Cylinders[0]->SourceID().IsEmpty());
}

// Written through the JSON storage form and read by Python's json: the
// entry's node names and SourceID as the other program writes them, and
// the file reads back as it was written.
TEST(CylinderDefinitions, WrittenDefinitionsReadBack) {
  files::testing::TTempFolder folder;
  const std::string path = (folder.Path() / "written.centerlines").string();
  {
    objectmodel::TVrkOwned<objectmodel::TVrkObservableObjectList> list =
        objectmodel::VrkNew<objectmodel::TVrkObservableObjectList>(nullptr, true);
    objectmodel::TVrkOwned<TSFCenterLineCylindricalObject> cylinder =
        objectmodel::VrkNew<TSFCenterLineCylindricalObject>(nullptr);
    cylinder->SetSourceName("Pile 1");
    cylinder->SetSourceID(objectmodel::TUniqueID::FromText(kPileSource));
    cylinder->SetOrigin({5.3, 4.6, -0.3});
    cylinder->SetEndPoint({5.3, 4.6, -4.7});
    cylinder->SetAxis1({0, 0, -1});
    cylinder->SetAxis2({1, 0, 0});
    cylinder->SetAxis3({0, 1, 0});
    list->Add(cylinder.release());
    objectmodel::THierarchicPersisters::PersistObject(list.get(), path, &objectmodel::THSJSON::StaticClass());
  }
  const std::string check =
      std::string("/usr/bin/python3 -c \"import json,sys; root = json.load(open(sys.argv[1])); ") +
      "entry = root['__value'][0]; names = [c['__name'].lower() for c in entry['__value']]; " +
      "value = dict((c['__name'].lower(), c['__value']) for c in entry['__value']); " +
      "assert entry['__name'].lower() == 'sfcenterlinecylindricalobject', entry['__name']; " +
      "assert value['sourceid'] == '" + kPileSource + "', value['sourceid']; " +
      "assert float(value['cylendpointz']) == -4.7 and value['sourcename'] == 'Pile 1'; " +
      "assert all(n in names for n in ['cyloriginx', 'cylaxis3z'])\" '" + path + "'";
  EXPECT_EQ(std::system(check.c_str()), 0) << check;
  const TCylinderDefinitions read = ReadCylinderDefinitions(path);
  EXPECT_EQ(read.Errors, "");
  ASSERT_EQ(read.Cylinders.size(), 1u);
  EXPECT_EQ(read.Cylinders[0]->SourceID().AsText(), kPileSource);
  ExpectVector(read.Cylinders[0]->EndPoint(), 5.3, 4.6, -4.7);
  ExpectVector(read.Cylinders[0]->Axis3(), 0, 1, 0);
}

// Every problem discards the whole file and is named.
TEST(CylinderDefinitions, FaultyFilesAreRefusedWithTheirProblem) {
  struct TCase {
    const char* What;
    std::string Options;  // for the Python writer; empty Text: written by it
    std::string Text;     // the file's text as it stands
    std::string Named;    // part of Errors
  };
  const TCase cases[] = {
      {"a number missing", "--drop CylAxis2Z", "", "CylAxis2Z"},
      {"an unknown entry", "--type Banana", "", "Banana"},
      {"an entry of another class", "--type CenterLine", "", "is no SFCenterLineCylindricalObject"},
      {"no JSON text", "", "cylinder at 5.3, 4.6", ""},
      // The list's value nesting arrays 1000 deep: 1002 levels in all.
      {"nested too deep", "",
       R"({"__name": "list", "__value": )" + std::string(1000, '[') + std::string(1000, ']') + "}",
       "Unable to read the centerline definitions: the file is nested deeper than 1000 levels."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    files::testing::TTempFolder folder;
    std::string path;
    if (c.Text.empty()) {
      path = WriteWithPython(folder.Path(), kTwoCylinders, c.Options);
    } else {
      path = (folder.Path() / "data.centerlines").string();
      std::ofstream(path) << c.Text;
    }
    const TCylinderDefinitions read = ReadCylinderDefinitions(path);
    EXPECT_TRUE(read.FileFound);
    EXPECT_TRUE(read.Cylinders.empty());
    EXPECT_FALSE(read.Errors.empty());
    EXPECT_NE(read.Errors.find(c.Named), std::string::npos) << read.Errors;
  }
  // A file larger than any definitions of the other program is not read
  // at all (a sparse one: nothing of it is on the disk).
  files::testing::TTempFolder folder;
  const std::filesystem::path large = folder.Path() / "large.centerlines";
  std::ofstream(large) << "{";
  std::filesystem::resize_file(large, 40 << 20);
  const TCylinderDefinitions tooLarge = ReadCylinderDefinitions(large.string());
  EXPECT_EQ(tooLarge.Errors, "The centerline definitions file holds 41943040 bytes; at most 33554432 are read.");
  EXPECT_TRUE(tooLarge.Cylinders.empty());
  const TCylinderDefinitions none = ReadCylinderDefinitions("");
  EXPECT_FALSE(none.FileFound);
  EXPECT_TRUE(none.Cylinders.empty());
  EXPECT_TRUE(none.Errors.empty());
}

// The line of the file on which the value of the node "name" of entry
// "entry" (from 1) stands, found in the text Python's json wrote: the line
// after the node's "__name".
int ValueLine(const std::string& path, int entry, const std::string& name) {
  std::ifstream in(path);
  std::string line;
  int number = 0, seen = 0;
  bool next = false;
  while (std::getline(in, line)) {
    ++number;
    if (next && line.find("\"__value\"") != std::string::npos) return number;
    if (line.find("\"__name\": \"" + name + "\"") != std::string::npos && ++seen == entry) next = true;
  }
  return -1;
}

// Numbers that are no finite numbers and cylinders without a direction:
// refused as a whole, each fault named with its entry, the line it stands
// on and its value.
TEST(CylinderDefinitions, NonFiniteAndDegenerateGeometryIsRefusedWithLineAndValue) {
  const std::string zeroAxis =
      R"([{"source": "{CC2C856D-EE59-5DCA-865F-0F6547A21D04}", "name": "Pile 1", "origin": [5.3, 4.6, -0.3],)"
      R"( "end": [5.3, 4.6, -4.7], "axes": [[1, 0, 0], [0, 0, 0], [0, 0, -1]]}])";
  const std::string noLength =
      R"([{"source": "{CC2C856D-EE59-5DCA-865F-0F6547A21D04}", "name": "Pile 1", "origin": [5.3, 4.6, -0.3],)"
      R"( "end": [5.3, 4.6, -0.3], "axes": [[1, 0, 0], [0, 1, 0], [0, 0, -1]]}])";
  const struct {
    const char* What;
    std::string Cylinders;
    std::string Options;
    int Entry;
    const char* Node;  // whose line is named
    std::string Fault;
  } cases[] = {
      {"NaN", kTwoCylinders, "--as-text --set 1:CylOriginX=NaN", 1, "CylOriginX",
       "CylOriginX is \"NaN\", which is no finite number."},
      {"INF", kTwoCylinders, "--set 2:CylAxis1Y=INF", 2, "CylAxis1Y",
       "CylAxis1Y is \"INF\", which is no finite number."},
      {"-INF", kTwoCylinders, "--as-text --set 1:CylEndPointZ=-INF", 1, "CylEndPointZ",
       "CylEndPointZ is \"-INF\", which is no finite number."},
      {"an axis of no length", zeroAxis, "", 1, "CylAxis2X", "the axis CylAxis2 (0, 0, 0) has no length."},
      {"the end point at the origin", noLength, "--as-text", 1, "CylEndPointX",
       "the end point (5.3, 4.6, -0.3) is the origin (5.3, 4.6, -0.3): the cylinder has no axis."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    files::testing::TTempFolder folder;
    const std::string path = WriteWithPython(folder.Path(), c.Cylinders, c.Options);
    const int line = ValueLine(path, c.Entry, c.Node);
    ASSERT_GT(line, 0);
    const TCylinderDefinitions read = ReadCylinderDefinitions(path);
    EXPECT_TRUE(read.Cylinders.empty());
    EXPECT_EQ(read.Errors, "Entry " + std::to_string(c.Entry) + ", line " + std::to_string(line) + ": " + c.Fault);
  }
}

// A coordinate written as a text that is no number is not taken for 0:
// the file is refused, naming the entry, the line and the text.
TEST(CylinderDefinitions, CoordinatesThatAreNoNumberAreRefusedWithLineAndText) {
  const struct {
    const char* Set;  // for the Python writer
    int Entry;
    const char* Node;
    const char* Text;
  } cases[] = {
      {"1:CylOriginX=abc", 1, "CylOriginX", "abc"}, {"2:CylEndPointY=1e309", 2, "CylEndPointY", "1e309"},
      {"1:CylAxis3Z=12,5", 1, "CylAxis3Z", "12,5"}, {"2:CylAxis1X=", 2, "CylAxis1X", ""},
      {"1:CylOriginZ=  ", 1, "CylOriginZ", "  "},
  };
  for (const std::string options : {"", "--as-text"})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.Set) + " " + options);
      files::testing::TTempFolder folder;
      const std::string path = WriteWithPython(folder.Path(), kTwoCylinders, options + " --set '" + c.Set + "'");
      const int line = ValueLine(path, c.Entry, c.Node);
      ASSERT_GT(line, 0);
      const TCylinderDefinitions read = ReadCylinderDefinitions(path);
      EXPECT_TRUE(read.Cylinders.empty());
      EXPECT_EQ(read.Errors, "Entry " + std::to_string(c.Entry) + ", line " + std::to_string(line) + ": " + c.Node +
                                 " is \"" + c.Text + "\", which is no number.");
    }
  // Numbers written as texts with blanks around them read as before.
  files::testing::TTempFolder folder;
  const TCylinderDefinitions read =
      ReadCylinderDefinitions(WriteWithPython(folder.Path(), kTwoCylinders, "--as-text --set '1:CylOriginX= 5.3 '"));
  EXPECT_EQ(read.Errors, "");
  ASSERT_EQ(read.Cylinders.size(), 2u);
  EXPECT_DOUBLE_EQ(read.Cylinders[0]->Origin().X, 5.3);
}

}  // namespace
}  // namespace vrk::results
