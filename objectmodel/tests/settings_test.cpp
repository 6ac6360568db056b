/*
 * Checks settings objects, whose properties are created at run time by the setters, from typed
 * access and undo up to saving and loading XML files. The fixture points the per-user and the
 * all-users location into a temporary folder, so default file names resolve there. Tests then save
 * with one object and load with another, or write a file by hand and load that. File errors stay
 * silent until SetReportPersistenceErrors(true) turns them into exceptions, so many tests switch
 * it on before touching a file. Passwords get checks of their own, on the raw text of the file.
 */
#include "objectmodel/settings.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "objectmodel/graphic.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/storage/hierarchic_storage.h"
#include "objectmodel/storage/persister.h"
#include "objectmodel/storage/xml_storage.h"
#include "property_kinds_test_host.h"
#include "runtime/logging.h"
#include "test_support/requirements.h"

namespace vrk::objectmodel {
namespace {

// A file that cannot be opened gives an empty string. A check that some text is absent therefore
// needs a second one that the file was really there, as the password tests have.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs a shell command and returns its exit status and output.
std::pair<int, std::string> RunCommand(const std::string& command) {
  // popen delivers standard output only, so standard error is merged into it and a tool's
  // complaints reach the failure message.
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  std::string output;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  const int status = ::pclose(pipe);
  // The shell exits with 127 when it cannot find the command, which is how the caller recognises a
  // missing xmllint.
  return {WEXITSTATUS(status), output};
}

// A temporary XDG config home (and all-users folder) for one test.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Storage registration is global. The fixture registers XML only if nothing handles the
    // extension yet, and the flag lets TearDown remove just what was added here.
    if (THierarchicStorageRegistry::GetStorageByExtension(".xml") == nullptr) {
      THierarchicStorageRegistry::RegisterStorage(&THSNativeXML::StaticClass());
      FRegisteredXml = true;
    }
    // Process id and test name keep parallel runs and neighbouring tests out of each other's
    // folders.
    FHome = std::filesystem::temp_directory_path() / ("vrk_settings_" + std::to_string(::getpid()) + "_" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(FHome);
    std::filesystem::create_directories(FHome);
    // getenv returns a pointer into the environment that setenv may invalidate, so the value is
    // copied before the variable is changed.
    const char* old = std::getenv("XDG_CONFIG_HOME");
    FHadOldHome = old != nullptr;
    if (old) FOldHome = old;
    ::setenv("XDG_CONFIG_HOME", (FHome / "user").c_str(), 1);
    TVrkSettingsWithDefault::SetCommonSettingsFolder((FHome / "common").string());
  }
  // Google Test calls this after a failed assertion too, so the environment and the global
  // settings folder are put back for the tests that follow.
  void TearDown() override {
    if (FHadOldHome)
      ::setenv("XDG_CONFIG_HOME", FOldHome.c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    TVrkSettingsWithDefault::SetCommonSettingsFolder("");
    std::filesystem::remove_all(FHome);
    if (FRegisteredXml) THierarchicStorageRegistry::UnregisterStorage(&THSNativeXML::StaticClass());
  }

  std::filesystem::path FHome;
  std::string FOldHome;
  // Kept apart from the text because a variable that is set but empty must be restored differently
  // from one that was not set.
  bool FHadOldHome = false;
  bool FRegisteredXml = false;
};

TEST_F(SettingsTest, ValuesAreTypedAndAnotherKindReplacesTheProperty) {
  TVrkObjectManager manager;
  auto settings = VrkNew<TVrkSettings>(&manager);
  settings->SetString("Path", "C:/x");
  // The lookup ignores case: path finds Path.
  EXPECT_EQ(settings->GetString("path", "none"), "C:/x");
  EXPECT_EQ(settings->GetInteger("Path", -1), -1);  // another kind: the default

  settings->SetInteger("Path", 7);  // replaces the text property
  EXPECT_EQ(settings->GetInteger("Path", -1), 7);
  EXPECT_EQ(settings->GetString("Path", "none"), "none");

  // A subclass of the requested kind is kept.
  auto& large = settings->GetOrCreateProperty("Notes", TIPLargeText::StaticClass());
  settings->SetString("Notes", "long");
  // TIPLargeText counts as a TIPText, so the request is met by the existing property. Comparing
  // addresses proves it is the same object, not a new one with a copied text.
  EXPECT_EQ(&settings->GetOrCreateProperty("Notes", TIPText::StaticClass()), &large);
  EXPECT_EQ(settings->GetString("Notes", ""), "long");

  // Drops the steps recorded so far, so that the count below covers just the two setters.
  manager.ClearRevertStacks();
  settings->SetDouble("Scale", 2.5);
  settings->SetBoolean("Visible", true);
  EXPECT_EQ(manager.UndoCount(), 2);  // each set is an undo step
  EXPECT_DOUBLE_EQ(settings->GetDouble("Scale", 0), 2.5);
  EXPECT_TRUE(settings->GetBoolean("Visible", false));
  manager.Undo();
  // The default passed is true, so the false result shows that the undo took back the value but
  // left the property in place.
  EXPECT_FALSE(settings->GetBoolean("Visible", true));
  // Scale holds a number, and the blob and graphic getters answer another kind with null, having
  // no default argument.
  EXPECT_EQ(settings->GetNewBlob("Scale"), nullptr);
  EXPECT_EQ(settings->GetNewGraphic("Scale"), nullptr);
}

TEST_F(SettingsTest, RoundTripThroughTheConfigHomeGivesWellFormedXml) {
  TPngGraphic png;
  png.SetImage(TRasterImage::Filled(4, 3, 0x11223344));
  // The zero byte is not allowed in XML text, so these bytes survive only if the storage encodes
  // them.
  const TBytesStream blob(std::vector<std::uint8_t>{0, 1, 2, 250, 255});
  const std::string fileName = (FHome / "user" / "Gorvan" / "App" / "RecentScripts.settings.xml").string();
  {
    auto settings = VrkNew<TVrkSettingsWithDefault>(nullptr);
    EXPECT_EQ(settings->GetDefaultFileName("App", "RecentScripts", true), fileName);
    settings->SetString("Item0", "first <script> & \"quotes\" ünïcode");
    // Written as a subtraction because 2147483648 does not fit an int, so negating it directly
    // would not give an int expression.
    settings->SetInteger("Count", -2147483647 - 1);
    settings->SetDouble("Ratio", 0.1);
    settings->SetBoolean("Enabled", true);
    settings->SetBLOB("Data", &blob);
    settings->SetGraphic("Picture", &png);
    // GetOrCreateProperty returns the general property type. The cast to a reference throws if the
    // kind is not a password, so a wrong kind cannot pass unnoticed.
    dynamic_cast<TIPPassword&>(settings->GetOrCreateProperty("Secret", TIPPassword::StaticClass())).SetValue("hunter2");
    settings->SetReportPersistenceErrors(true);
    settings->SaveToDefault("App", "RecentScripts", true);
    EXPECT_EQ(settings->CachedFileName(), fileName);
  }
  ASSERT_TRUE(std::filesystem::exists(fileName));
  const std::string text = ReadText(fileName);
  EXPECT_EQ(text.find("hunter2"), std::string::npos) << "password written in clear";

  const auto [lintStatus, lintOutput] = RunCommand("xmllint --noout '" + fileName + "'");
  if (lintStatus == 127) VRK_SKIP_UNLESS_CI() << "xmllint missing";
  EXPECT_EQ(lintStatus, 0) << lintOutput;

  // An independent reading of the layout: root "settings", one node per
  // property named by its type name with "id" and "name" attributes.
  const auto [pyStatus, pyOutput] = RunCommand(
      "python3 -c \"import sys, xml.etree.ElementTree as ET; r = ET.parse(sys.argv[1]).getroot(); "
      "print(r.tag.lower(), bool(r.get('id')), ' '.join(sorted(c.tag.lower() + ':' + c.get('name') for c in r)))\" '" +
      fileName + "'");
  EXPECT_EQ(pyStatus, 0) << pyOutput;
  // The script lower-cases the tags and sorts the pairs, so neither letter case nor order in the
  // file matters. The password is stored under the tag text.
  EXPECT_EQ(pyOutput,
            "settings True blob:Data boolean:Enabled image:Picture integer:Count number:Ratio text:Item0 "
            "text:Secret\n");

  // A new object starts without these values, so whatever it returns below was read from the file.
  auto loaded = VrkNew<TVrkSettingsWithDefault>(nullptr);
  loaded->SetReportPersistenceErrors(true);
  loaded->LoadFromDefault("App", "RecentScripts", true);
  EXPECT_EQ(loaded->GetString("Item0", ""), "first <script> & \"quotes\" ünïcode");
  EXPECT_EQ(loaded->GetInteger("Count", 0), -2147483647 - 1);
  // 0.1 has no exact binary form. The exact comparison holds only if the file keeps enough digits
  // to restore the same double.
  EXPECT_EQ(loaded->GetDouble("Ratio", 0), 0.1);
  EXPECT_TRUE(loaded->GetBoolean("Enabled", false));
  ASSERT_NE(loaded->GetNewBlob("Data"), nullptr);
  EXPECT_EQ(loaded->GetNewBlob("Data")->Bytes, blob.Bytes);
  auto picture = loaded->GetNewGraphic("Picture");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(dynamic_cast<TPngGraphic&>(*picture).Image(), png.Image());
  // The node exists, so the property is created and the default "x" is not used, but its text is
  // empty.
  EXPECT_EQ(loaded->GetString("Secret", "x"), "");  // the text was not stored
  EXPECT_FALSE(loaded->LastLoadFailed());
}

TEST_F(SettingsTest, CorruptFileIsReportedAndLeftUntouched) {
  const std::string fileName = (FHome / "damaged.settings.xml").string();
  const std::string damaged = "<settings><text name=\"A\">unclosed";
  // The temporary stream is closed at the end of this statement, so the text is on disk before
  // anything loads it.
  std::ofstream(fileName) << damaged;
  const std::string logName = (FHome / "settings.log").string();
  // The log file lies in the fixture's folder, and the previous logger is kept so that it can be
  // put back after the object is destroyed.
  auto previousLogger = runtime::SetGlobalLogger(std::make_unique<runtime::TLogger>(logName));
  {
    auto settings = VrkNew<TVrkSettingsWithDefault>(nullptr);
    // This value is set before the load to show that a failed load leaves existing properties
    // alone.
    settings->SetString("Kept", "value");
    settings->SetAutoSaveOnDestroy(true);
    settings->LoadFromFile(fileName);  // not reported as an exception by default
    EXPECT_TRUE(settings->LastLoadFailed());
    EXPECT_EQ(settings->GetString("Kept", ""), "value");
    // The name is remembered even though the load failed, so the automatic save has a target: the
    // damaged file itself. The failed load must hold that save back.
    EXPECT_EQ(settings->CachedFileName(), fileName);
  }  // destroyed with AutoSaveOnDestroy: must not overwrite the damaged file
  EXPECT_EQ(ReadText(fileName), damaged);
  // The old logger returns before the log is read, which ends logging to that file.
  runtime::SetGlobalLogger(std::move(previousLogger));
  const std::string log = ReadText(logName);
  EXPECT_NE(log.find("File \"" + fileName + "\" is corrupt"), std::string::npos) << log;

  auto reporting = VrkNew<TVrkSettingsWithDefault>(nullptr);
  reporting->SetReportPersistenceErrors(true);
  try {
    reporting->LoadFromFile(fileName);
    FAIL() << "no error";
  } catch (const EVrkException& e) {
    // rfind with position 0 tests for a prefix; what follows the line break is left open.
    EXPECT_EQ(std::string(e.what()).rfind("File \"" + fileName + "\" is corrupt,\r\n", 0), 0u) << e.what();
  }
  EXPECT_EQ(ReadText(fileName), damaged);
}

TEST_F(SettingsTest, DefaultLocationCachingAndRefusedExtensions) {
  auto settings = VrkNew<TVrkSettingsWithDefault>(nullptr);
  // Without a remembered file name both cached operations throw, although error reporting has not
  // been switched on.
  try {
    settings->SaveToCachedFileName();
    FAIL();
  } catch (const EVrkException& e) {
    EXPECT_STREQ(e.what(),
                 "Cannot persist TVrkSettingsWithDefault to cached file name because it hasn't been cached yet");
  }
  EXPECT_THROW(settings->LoadFromCachedFileName(), EVrkException);

  // A missing file changes nothing but is remembered; saving then creates
  // the folders of the all-users location.
  settings->SetInteger("Size", 3);
  // The last argument chooses the location: false means the all-users folder, true the user's
  // configuration home.
  settings->LoadFromDefault("", "Shared", false);
  EXPECT_EQ(settings->GetInteger("Size", 0), 3);
  const std::string shared = (FHome / "common" / "Gorvan" / "Shared.settings.xml").string();
  EXPECT_EQ(settings->CachedFileName(), shared);
  settings->SaveToCachedFileName();
  EXPECT_TRUE(std::filesystem::exists(shared));

  // ".txt" has no storage form: refused only when errors are reported.
  const std::string textFile = (FHome / "plain.txt").string();
  settings->SaveToFile(textFile);
  EXPECT_FALSE(std::filesystem::exists(textFile));
  settings->SetReportPersistenceErrors(true);
  try {
    settings->SaveToFile(textFile);
    FAIL();
  } catch (const EVrkException& e) {
    EXPECT_STREQ(e.what(), "Did not find storage class for file type \".txt\"");
  }

  // A file that cannot be written: a folder stands where the file should be.
  const std::string blocked = (FHome / "blocked.settings.xml").string();
  // Opening a folder for writing fails for every user, root included, which withdrawn write
  // permission would not ensure.
  std::filesystem::create_directories(blocked);
  try {
    settings->SaveToFile(blocked);
    FAIL();
  } catch (const EVrkException& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Cannot write to file \"" + blocked + "\",\r\n", 0), 0u) << e.what();
  }
}

TEST_F(SettingsTest, UnknownNodesAreIgnoredAndKindsComeFromTheFile) {
  const std::string fileName = (FHome / "mixed.settings.xml").string();
  std::ofstream(fileName) << "<?xml version=\"1.0\"?>\n"
                             "<settings id=\"{}\" name=\"\">\n"
                             "  <unknownthing name=\"X\">1</unknownthing>\n"
                             "  <integer id=\"{}\" name=\"Width\">640</integer>\n"
                             "  <text id=\"{}\" name=\"Width2\">abc</text>\n"
                             "  <vrksettings id=\"{}\" name=\"NotAProperty\"/>\n"
                             "</settings>\n";
  auto settings = VrkNew<TVrkSettingsWithDefault>(nullptr);
  settings->SetString("Width", "was text");
  // With reporting on, an exception raised for one of the unknown nodes would fail the test, so
  // they must be skipped quietly.
  settings->SetReportPersistenceErrors(true);
  settings->LoadFromFile(fileName);
  EXPECT_EQ(settings->GetInteger("Width", 0), 640);  // the file's kind replaced the text
  EXPECT_EQ(settings->GetString("Width2", ""), "abc");
  EXPECT_EQ(settings->GetIntrinsicPropertyByName("X"), nullptr);
  // The tag vrksettings names an object class and not a property kind, so it yields no property.
  EXPECT_EQ(settings->GetIntrinsicPropertyByName("NotAProperty"), nullptr);
}

TEST_F(SettingsTest, CopyRebuildsRunTimeProperties) {
  auto source = VrkNew<TVrkSettings>(nullptr);
  source->SetString("A", "x");
  source->SetInteger("B", 4);
  auto target = VrkNew<TVrkSettings>(nullptr);
  // C exists in the target alone and must be gone after the copy, which replaces the set of
  // properties instead of merging into it.
  target->SetBoolean("C", true);
  target->CopyIntrinsicPropertiesFrom(*source, TCopyIPOptions{});
  EXPECT_EQ(target->GetString("A", ""), "x");
  EXPECT_EQ(target->GetInteger("B", 0), 4);
  EXPECT_EQ(target->GetIntrinsicPropertyByName("C"), nullptr);
  // Equal counts catch leftovers that the lookups by name would miss.
  EXPECT_EQ(target->IntrinsicPropertiesCount(), source->IntrinsicPropertiesCount());
}

// Passwords never reach a file in clear, also inside other stored objects.
TEST_F(SettingsTest, PasswordsOfStoredObjectsAreNotWritten) {
  auto host = VrkNew<kinds_testing::TKindsHost>(nullptr);
  host->Property(kinds_testing::TKindsHost::Secret).SetValue("hunter2");
  host->Property(kinds_testing::TKindsHost::Label).SetValue("visible");
  const std::string fileName = (FHome / "host.xml").string();
  // The host is no settings object and is stored directly through the persister, so the password
  // has to be held back on this path as well.
  THierarchicPersisters::PersistObject(host.get(), fileName, &THSNativeXML::StaticClass());
  const std::string text = ReadText(fileName);
  // Finding the label first proves that the host's values were written, which gives the missing
  // password its meaning.
  EXPECT_NE(text.find("visible"), std::string::npos) << text;
  EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;

  auto loaded = VrkNew<kinds_testing::TKindsHost>(nullptr);
  // The target gets a password of its own before loading, to show that a file without one does not
  // clear it.
  loaded->Property(kinds_testing::TKindsHost::Secret).SetValue("kept");
  THierarchicPersisters::LoadObject(loaded.get(), fileName, &THSNativeXML::StaticClass(), nullptr);
  EXPECT_EQ(loaded->Property(kinds_testing::TKindsHost::Label).Value(), "visible");
  EXPECT_EQ(loaded->Property(kinds_testing::TKindsHost::Secret).Value(), "kept");
}

}  // namespace
}  // namespace vrk::objectmodel
