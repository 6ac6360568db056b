// The material file reader: the reference projects' material files against
// their expected.json, and the rules of the unit, soil, name, colour,
// comment, GUID, index and numbering steps over small files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "files/tests/material_file_test_support.h"
#include "materials/base/material_queries.h"
#include "materials/base/soil_model_names.h"
#include "materials/soil/udsm/user_dlls.h"
#include "materials/structures/anchor_materials.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/standard_properties.h"

namespace vrk::files {
namespace {

using namespace materials;  // NOLINT(google-build-using-namespace): the parameter kinds
using ::testing::HasSubstr;
using testing::TMaterialFileWriter;

// Material files are read into the fixture's list and the sets compared with what the file says.
// The reference tests take stored project files and an expected.json; the others build a small
// file with TMaterialFileWriter. Most go through the fixture's Read, while tests of options or
// units save the file and call TMaterialFileReader themselves, where the second argument of Read
// says whether the list is cleared first. Sets are found by list position, with soil sets before
// anchors. GUID tests also look into the project's register, FRegister.
class MaterialFileReader : public testing::TMaterialReaderFixture {};

// --- the reference projects ---

struct TReferenceMaterialFile {
  // The folder below "projects" that holds expected.json; DataFolder lies inside it and holds the
  // material files.
  std::string Project;
  std::string DataFolder;
  std::string File;
};

// GoogleTest finds this overload through the namespace of the struct and uses it to show a
// parameter, for example as footing2d/data.m00. It has to stay in that namespace.
void PrintTo(const TReferenceMaterialFile& file, std::ostream* os) { *os << file.Project << "/" << file.File; }

// The reader fixture already brings the GoogleTest base class, so the parameter is added through
// WithParamInterface; TestWithParam would bring that base in a second time.
class ReferenceMaterialFiles : public testing::TMaterialReaderFixture,
                               public ::testing::WithParamInterface<TReferenceMaterialFile> {};

// The allowed difference is a billionth of the value, with a floor so that an expected 0 does not
// demand an exact match: 11500 allows 1.15e-5, and 0 allows 1e-12.
double Relative(double expected) { return std::max(std::fabs(expected) * 1e-9, 1e-12); }

TEST_P(ReferenceMaterialFiles, GiveTheSoilSetsOfExpectedJson) {
  const std::filesystem::path project = std::filesystem::path(VRK_TEST_DATA_DIR) / "projects" / GetParam().Project;
  std::ifstream in(project / "expected.json");
  // The project has one expected.json for its three files, so all of them have to give the same
  // sets. The array is copied out of the parsed document, which ends with this statement.
  const nlohmann::json expected = nlohmann::json::parse(in)["materials"];
  ReadFile((project / GetParam().DataFolder / GetParam().File).string());

  // Stops the test on a wrong count, since the loop below indexes the list by the entries of the
  // array.
  ASSERT_EQ(FList->Count(), static_cast<int>(expected.size()));
  const std::pair<const char*, TMatPropKind> values[] = {{"gamma_unsat", ppGammaUnsat},
                                                         {"gamma_sat", ppGammaSat},
                                                         {"E", ppERef},
                                                         {"nu", ppNu},
                                                         {"G", ppGRef},
                                                         {"c", ppCRef},
                                                         {"phi", ppPhi},
                                                         {"psi", ppPsi},
                                                         {"K0", ppK0Primary}};
  // Entry i is compared with set i, so the order of the sets is checked along with their contents.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const nlohmann::json& set = expected[i];
    TVrkMaterial& material = Material(static_cast<int>(i));
    EXPECT_EQ(material.GetNumber(), set["number"].get<int>());
    EXPECT_EQ(material.GetName(), set["name"].get<std::string>());
    EXPECT_EQ(material.GetIdentification(), set["identification"].get<std::string>());
    EXPECT_EQ(SoilModelName(static_cast<TSoilModelEnumerationValue>(GetMaterialSoilModel(material))),
              set["soil_model"].get<std::string>());
    // Values go through the relative tolerance, and the key in the message tells which parameter
    // was off.
    for (const auto& [key, kind] : values) {
      const double value = set[key].get<double>();
      EXPECT_NEAR(material.GetParameterValue(kind), value, Relative(value)) << key;
    }
    EXPECT_EQ(dynamic_cast<objectmodel::TIPEnumeration*>(material.GetIntrinsicPropertyByEnum(ppDrainage))->IntValue(),
              dsDrained);
  }
  // Comments and GUIDs are not in expected.json; these are the file's own.
  EXPECT_EQ(Material(0).Get(objectmodel::standard_properties::Comments), "upper layer, above the water table");
  EXPECT_EQ(Material(1).Get(objectmodel::standard_properties::Comments), "lower layer, below the water table");
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(Material(i).UniqueID().IsEmpty());
    // Compares addresses: the register has to lead to this very set. The cast gives both sides the
    // same pointer type.
    EXPECT_EQ(FRegister.Get(Material(i).UniqueID()), static_cast<objectmodel::TVrkObject*>(&Material(i)));
  }
}

std::vector<TReferenceMaterialFile> ReferenceFiles() {
  std::vector<TReferenceMaterialFile> files;
  // Two projects with three files each give six parameters.
  for (const auto& [project, folder] : {std::pair{"footing2d", "footing2d.v2dxdat"}, {"footing3d", "footing3d.v3ddat"}})
    for (const char* file : {"data.m00", "data.m01", "data.m02"}) files.push_back({project, folder, file});
  return files;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ReferenceMaterialFiles, ::testing::ValuesIn(ReferenceFiles()));

// --- the steps of Read ---

TEST_F(MaterialFileReader, MissingFileOrFileWithoutBlocksGivesNoSets) {
  // A set is in the list beforehand, so that a read that keeps the list can be told from one that
  // clears it.
  FList->CreateMaterial(&TMatAnchor2D::StaticClass(), true, smNone0);
  TMaterialFileReader missing(FFolder.File("absent.m00"), nullptr);
  // A missing file is no error: Read returns true and the list keeps its set.
  EXPECT_TRUE(missing.Read(*FList, false, {}));
  EXPECT_EQ(FList->Count(), 1);
  TMaterialFileWriter empty;
  empty.Save(FFolder.File("empty.m00"));
  TMaterialFileReader reader(FFolder.File("empty.m00"), nullptr);
  EXPECT_TRUE(reader.Read(*FList, false, {}));
  EXPECT_EQ(FList->Count(), 1);
  // The same file read with clearing empties the list although it has no sets to put in their
  // place.
  EXPECT_TRUE(reader.Read(*FList, true, {}));
  EXPECT_EQ(FList->Count(), 0);
}

TEST_F(MaterialFileReader, ThreeUnitLinesGiveTheDefaultThermalUnitsAndTheMassOfTheForce) {
  TMaterialFileWriter writer;
  // The lines are length, force and time in that order. The units of temperature, energy and power
  // are left to the defaults.
  writer.Lines("UNITS__", {"m", "kN", "day"});
  const std::string fileName = FFolder.File("units.m00");
  writer.Save(fileName);
  TMaterialFileReader reader(fileName, nullptr);
  reader.Read(*FList, true, {});
  // The units are known after Read, as they come from the file. The reference points into the
  // reader, which has to outlive it.
  const runtime::units::TUnitConverter& units = reader.StorageUnitConverter();
  EXPECT_EQ(units.Length().ProjectUnit(), "m");
  EXPECT_EQ(units.Force().ProjectUnit(), "kN");
  EXPECT_EQ(units.Time().ProjectUnit(), "day");
  EXPECT_EQ(units.Temperature().ProjectUnit(), "K");
  EXPECT_EQ(units.Energy().ProjectUnit(), "kJ");
  EXPECT_EQ(units.Power().ProjectUnit(), "kW");
  // No line gives the mass. It follows from the force: 1 kN accelerates 1 t by 1 m/s2.
  EXPECT_EQ(units.Mass().ProjectUnit(), "t");
}

TEST_F(MaterialFileReader, StoredValuesAreConvertedFromTheFileUnits) {
  // The soil's shear modulus of 11.5 MN/m2 stored in MN comes back as
  // 11500 kN/m2 in the list's units.
  TMaterialFileWriter writer;
  writer.Lines("UNITS__", {"m", "MN", "day"});
  writer.Integers("PROLAYS", {102});
  writer.Doubles("PROLAYS", {11.5, 0, 0.3});
  Read(writer);
  EXPECT_NEAR(Material(0).GetParameterValue(ppGRef), 11500.0, 1e-6);
}

// The test libraries of the materials folder: bare64.so offers the ten
// models "<Model 1>" to "<Model 10>".
class UserDefinedSoilSets : public testing::TMaterialReaderFixture {
 protected:
  // SetUserDLLs keeps a pointer to the member, which is constructed before this body runs. The
  // destructor resets the pointer before the member is destroyed, so it never points to a dead
  // object and later tests do not see these libraries.
  UserDefinedSoilSets() : FLibraries(std::filesystem::path(VRK_UDSM_TEST_FOLDER)) { SetUserDLLs(&FLibraries); }
  ~UserDefinedSoilSets() override { SetUserDLLs(nullptr); }
  TUserDLLs FLibraries;
};

TEST_F(UserDefinedSoilSets, SoilCodeSplitsIntoKernelModelAndDrainage) {
  // 221: kernel model 21 (the first user-defined slot), drainage code 2;
  // 102: Mohr-Coulomb with drainage code 1 (drained first), which without
  // a friction angle recommends undrained (B).
  TMaterialFileWriter writer;
  writer.Integers("PROLAYS", {221, 102});
  // One library name is enough for two soil sets, because only the first is user-defined.
  writer.Strings("DLLNAME", {"bare.dll"});
  writer.Strings("SMODNAM", {"<Model 1>"});
  writer.Strings("SOILNAM", {"User", "Sand"});
  Read(writer);
  ASSERT_EQ(FList->Count(), 2);
  auto* user = dynamic_cast<TMatSoil*>(&Material(0));
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(GetMaterialSoilModel(*user), kUserDefinedSoilModel);
  // The index is the kernel model less the first user-defined slot: 21 - 21 = 0.
  EXPECT_EQ(user->GetChoice(ppUserDefinedIndex), 0);
  // The file names the library as bare.dll, and the set ends up with the name of the library found
  // in the test folder.
  EXPECT_EQ(user->UserDefinedDLLName(), "bare64.so");
  EXPECT_EQ(user->UserDefinedModelName(), "<Model 1>");
  EXPECT_EQ(user->GetIdentification(), "User");
  auto* sand = dynamic_cast<TMatSoil*>(&Material(1));
  EXPECT_EQ(GetMaterialSoilModel(*sand), 2);
  EXPECT_EQ(sand->GetChoice(ppDrainage), dsUndrainedB);
  EXPECT_EQ(sand->GetIdentification(), "Sand");
}

TEST_F(UserDefinedSoilSets, SetsOfOneLibraryAndModelShareOneModelName) {
  // Sets 0 and 2 use the same library and slot: set 2 reuses the cached
  // name, so SMODNAM holds one entry for them and one for set 1.
  TMaterialFileWriter writer;
  writer.Integers("PROLAYS", {121, 122, 121});
  // DLLNAME has a string for each user-defined set, repeated or not, unlike the shared model names
  // below.
  writer.Strings("DLLNAME", {"bare.dll", "bare.dll", "bare.dll"});
  writer.Strings("SMODNAM", {"<Model 1>", "<Model 2>"});
  Read(writer);
  ASSERT_EQ(FList->Count(), 3);
  EXPECT_EQ(dynamic_cast<TMatSoil&>(Material(0)).UserDefinedModelName(), "<Model 1>");
  EXPECT_EQ(dynamic_cast<TMatSoil&>(Material(1)).UserDefinedModelName(), "<Model 2>");
  // Taking the next string for set 2 would run past the two in SMODNAM.
  EXPECT_EQ(dynamic_cast<TMatSoil&>(Material(2)).UserDefinedModelName(), "<Model 1>");
  // Code 122 is kernel model 22, one past the first slot, hence index 1.
  EXPECT_EQ(dynamic_cast<TMatSoil&>(Material(1)).GetChoice(ppUserDefinedIndex), 1);
}

TEST_F(MaterialFileReader, SoilValuesAreParameterMajorAndReadZeroPastTheEnd) {
  // Two sets: index 0 (G) holds 100 and 200, index 1 (nu) 0.2 and 0.3; the
  // block ends there, so the cohesion (index 3) reads 0 for both.
  TMaterialFileWriter writer;
  writer.Integers("PROLAYS", {101, 101});
  // The value of parameter p for set s is at p * 2 + s: nu of set 1 is at 1 * 2 + 1 = 3, which
  // holds 0.3. The cohesion of set 1 would be at 3 * 2 + 1 = 7, past the four values.
  writer.Doubles("PROLAYS", {100, 200, 0.2, 0.3});
  Read(writer);
  EXPECT_DOUBLE_EQ(Material(0).GetParameterValue(ppGRef), 100);
  EXPECT_DOUBLE_EQ(Material(1).GetParameterValue(ppGRef), 200);
  EXPECT_DOUBLE_EQ(Material(0).GetParameterValue(ppNu), 0.2);
  EXPECT_DOUBLE_EQ(Material(1).GetParameterValue(ppNu), 0.3);
  EXPECT_DOUBLE_EQ(Material(1).GetParameterValue(ppCRef), 0.0);
}

TEST_F(MaterialFileReader, SoilSetOfAnUnknownKernelModelIsReadWithoutModel) {
  TMaterialFileWriter writer;
  // Code 103 is kernel model 3 with drainage code 1. The set still takes its place, so the values
  // and names of the set after it do not shift.
  writer.Integers("PROLAYS", {103, 102});
  writer.Doubles("PROLAYS", {100, 200});
  writer.Strings("SOILNAM", {"Future", "Sand"});
  Read(writer);
  ASSERT_EQ(FList->Count(), 2);
  EXPECT_EQ(GetMaterialSoilModel(Material(0)), 0);
  EXPECT_EQ(Material(0).GetIdentification(), "Future");
  EXPECT_DOUBLE_EQ(Material(0).GetParameterValue(ppGRef), 100);
  EXPECT_EQ(GetMaterialSoilModel(Material(1)), 2);
}

TEST_F(MaterialFileReader, ColoursNeedOneValuePerSetAndNoNewColourBlock) {
  // Builds the same two sets each time and varies the colour blocks. DBASEID gives the colours 11
  // and 22 that remain when COLOURS is not used.
  const auto colours = [&](bool newBlock, std::vector<std::int32_t> values) {
    TMaterialFileWriter writer;
    writer.Integers("PROLAYS", {101, 101});
    writer.Integers("DBASEID", {11, 22});
    writer.Integers("COLOURS", values);
    if (newBlock) writer.Integers("COLORS_", {5});
    Read(writer);
    return std::pair{Material(0).GetColor(), Material(1).GetColor()};
  };
  EXPECT_EQ(colours(false, {33, 44}), std::pair(33, 44));
  // One value for two sets voids the whole block: even the first set keeps its 11.
  EXPECT_EQ(colours(false, {33}), std::pair(11, 22));
  // COLOURS has the right length here, but the presence of COLORS_ is enough to set it aside.
  EXPECT_EQ(colours(true, {33, 44}), std::pair(11, 22));
}

TEST_F(MaterialFileReader, NamesAndCommentsFollowTheSortedOrder) {
  // The anchor comes first in the list but after the soil in sorted order.
  TMaterialFileWriter writer;
  writer.Strings("ANCHNAM", {"Rod"});
  writer.Doubles("ANCHORS", {1, 1e15, 1, 1e15, 0});
  writer.Integers("PROLAYS", {101});
  writer.Lines("NAMES__", {"SoilName", "AnchorName"});
  // One line for two sets: the soil takes it and the anchor, left without a line, gets an empty
  // comment.
  writer.Lines("COMMENT", {"soil comment"});
  Read(writer);
  // Soil sets are read before the structure steps.
  ASSERT_EQ(FList->Count(), 2);
  EXPECT_EQ(Material(0).GetName(), "SoilName");
  EXPECT_EQ(Material(1).GetName(), "AnchorName");
  EXPECT_EQ(Material(0).Get(objectmodel::standard_properties::Comments), "soil comment");
  EXPECT_EQ(Material(1).Get(objectmodel::standard_properties::Comments), "");
}

TEST_F(MaterialFileReader, DuplicateGuidLinesMoveLaterOnesUp) {
  const std::string a = "{11111111-2222-3333-4444-555555555555}";
  const std::string b = "{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}";
  TMaterialFileWriter writer;
  writer.Integers("PROLAYS", {101, 101});
  // Three lines for two sets. The repeated line is dropped and b moves up to set 1, which would
  // otherwise share its GUID with set 0.
  writer.Lines("GUIDS__", {a, a, b});
  writer.Lines("MATINDX", {"{00000000-0000-0000-0000-000000000000}", b});
  Read(writer);
  EXPECT_EQ(Material(0).UniqueID().AsText(), a);
  EXPECT_EQ(Material(1).UniqueID().AsText(), b);
  EXPECT_EQ(Material(1).MatIndex(), 1);
  EXPECT_EQ(FList->MaxMatIndex(), 1);
}

TEST_F(MaterialFileReader, NumbersRestartForEachExactClass) {
  TMaterialFileWriter writer;
  writer.Strings("ANCHNAM", {"A", "B", "C"});
  writer.Doubles("ANCHORS", std::vector<double>(15, 1.0));
  // The types are 2D, 3D, 2D. Each class counts for itself, which gives the numbers 1, 1 and 2,
  // although all three come from one block.
  writer.Bytes("ANCHTYP", {0, 1, 0});
  Read(writer);
  ASSERT_EQ(FList->Count(), 3);
  EXPECT_EQ(&Material(1).ClassType(), &TMatAnchor3D::StaticClass());
  EXPECT_EQ(Material(0).GetNumber(), 1);
  EXPECT_EQ(Material(1).GetNumber(), 1);
  EXPECT_EQ(Material(2).GetNumber(), 2);
}

// --- GUIDs stay within the project's own register ---

TEST_F(MaterialFileReader, GuidStepsWorkInTheProjectsRegisterOnly) {
  // Another project (its own manager and register) holds a set with the
  // GUID the file gives; the global register holds an object with it too.
  const objectmodel::TUniqueID id = objectmodel::TUniqueID::FromText("{0F0E0D0C-0B0A-0908-0706-050403020100}");
  // The order of these declarations matters: objects are destroyed in reverse, so the set goes
  // before its manager and the manager before the register it points to.
  objectmodel::TUniqueIDRegister otherRegister;
  objectmodel::TVrkObjectManager otherManager(&otherRegister);
  auto other = objectmodel::VrkNew<TMatAnchor2D>(&otherManager);
  other->SetUniqueID(id);
  // Without a manager the set is registered in the global register, as the check further down
  // relies on.
  auto global = objectmodel::VrkNew<TMatAnchor2D>(nullptr);
  global->SetUniqueID(id);

  TMaterialFileWriter writer;
  writer.Strings("ANCHNAM", {"Rod"});
  writer.Doubles("ANCHORS", {1, 1e15, 1, 1e15, 0});
  writer.Lines("GUIDS__", {id.AsText()});
  writer.Lines("ANCHXID", {id.AsText()});
  // A full entry of 50 values, with the elasticity type at offset 0 and the residual tension at
  // offset 1.
  std::vector<double> extra(50, 0.0);
  extra[0] = esElastoPlastic;
  extra[1] = 7;
  writer.Doubles("ANCHXVL", extra);
  Read(writer);

  EXPECT_EQ(Material(0).UniqueID(), id);
  // The same GUID now stands in three registers, each leading to its own object. The read must
  // neither treat it as a duplicate nor replace the other two.
  EXPECT_EQ(FRegister.Get(id), static_cast<objectmodel::TVrkObject*>(&Material(0)));
  EXPECT_EQ(otherRegister.Get(id), static_cast<objectmodel::TVrkObject*>(other.get()));
  EXPECT_EQ(objectmodel::GlobalUniqueIDRegister().Get(id), static_cast<objectmodel::TVrkObject*>(global.get()));
  // The values keyed by the GUID went to this project's set only.
  EXPECT_DOUBLE_EQ(Material(0).GetParameterValue(ppAnchrResidualTensPerLength), 7);
  // The other project's anchor keeps its 1e15. A lookup of the identifier outside the project's
  // register could have sent the 7 there.
  EXPECT_DOUBLE_EQ(other->GetParameterValue(ppAnchrResidualTensPerLength), 1e15);
}

TEST_F(MaterialFileReader, AlreadyUsedGuidsCanDropTheirSets) {
  const objectmodel::TUniqueID id = objectmodel::TUniqueID::FromText("{0F0E0D0C-0B0A-0908-0706-050403020101}");
  // Created through the project's manager but not added to the list, so clearing the list does not
  // free its GUID.
  auto existing = objectmodel::VrkNew<TMatAnchor2D>(&FManager);
  existing->SetUniqueID(id);
  TMaterialFileWriter writer;
  writer.Integers("PROLAYS", {101, 101});
  writer.Lines("GUIDS__", {id.AsText(), "{0F0E0D0C-0B0A-0908-0706-050403020102}"});
  const std::string fileName = FFolder.File("guids.m00");
  writer.Save(fileName);
  TMaterialFileReader reader(fileName, nullptr);
  // With this option a set whose GUID is taken is removed instead of kept under another GUID: the
  // first of the two sets goes, the second stays.
  reader.Read(*FList, true, {frsIgnoreMaterialsWithAlreadyUsedUniqueIDs});
  ASSERT_EQ(FList->Count(), 1);
  EXPECT_EQ(Material(0).UniqueID().AsText(), "{0F0E0D0C-0B0A-0908-0706-050403020102}");
  // The earlier owner keeps its registration; the dropped set must not take it along.
  EXPECT_EQ(FRegister.Get(id), static_cast<objectmodel::TVrkObject*>(existing.get()));
}

TEST_F(MaterialFileReader, GuidStepSkippedOnlyWhenAskedAndNotClearing) {
  const std::string guid = "{0F0E0D0C-0B0A-0908-0706-050403020103}";
  TMaterialFileWriter writer;
  writer.Integers("PROLAYS", {101});
  writer.Lines("GUIDS__", {guid});
  const std::string fileName = FFolder.File("skip.m00");
  writer.Save(fileName);
  TMaterialFileReader reader(fileName, nullptr);
  // Without clearing the option is honoured, and the new set keeps a GUID other than the one in
  // the file.
  reader.Read(*FList, false, {frsDontReadGUIDs});
  EXPECT_NE(Material(0).UniqueID().AsText(), guid);
  // With clearing the same option has no effect, and the GUID of the file is taken.
  reader.Read(*FList, true, {frsDontReadGUIDs});
  EXPECT_EQ(Material(0).UniqueID().AsText(), guid);
}

TEST_F(MaterialFileReader, IdentifierLineOfAnObjectThatIsNoMaterialIsSkipped) {
  // Another object of the project, registered under its own GUID: a line
  // naming it is a mismatch like any other, and the next line still counts.
  auto notAMaterial = objectmodel::VrkNew<objectmodel::TVrkObjectList>(&FManager, false);
  const std::string anchorGuid = "{0F0E0D0C-0B0A-0908-0706-050403020104}";
  TMaterialFileWriter writer;
  writer.Strings("ANCHNAM", {"Rod"});
  writer.Doubles("ANCHORS", {1, 1e15, 1, 1e15, 0});
  writer.Lines("GUIDS__", {anchorGuid});
  writer.Lines("ANCHXID", {notAMaterial->UniqueID().AsText(), anchorGuid});
  std::vector<double> extra(100, 0.0);
  // The anchor's entry is the second one and starts at value 50. The skipped line still uses up
  // its 50 values, as otherwise the anchor would be given the zeros of the first entry.
  extra[50] = esElastoPlastic;
  extra[51] = 3;
  writer.Doubles("ANCHXVL", extra);
  Read(writer);
  EXPECT_DOUBLE_EQ(Material(0).GetParameterValue(ppAnchrResidualTensPerLength), 3);
}

}  // namespace
}  // namespace vrk::files
