/*
 * Tests how user-defined soil model libraries are found in a folder, questioned about their models
 * and matched to stored names. Constructing TUserDLLs scans the folder, and later lookups answer
 * from that scan. The tests depend on the libraries present in the test folder, so adding one
 * there can change counts and positions.
 */
#include "materials/soil/udsm/user_dlls.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "objectmodel/hidden_toggles.h"

namespace vrk::materials {
namespace {

// The folder comes from a macro that the build must define as a path.
const std::filesystem::path kUdsmFolder = VRK_UDSM_TEST_FOLDER;

TEST(UserDLLs, ScansOnlyLibrariesWithUserModAndSoundCounts) {
  const TUserDLLs dlls(kUdsmFolder);
  // bare64 and full64 remain: negative64 and huge64 write back counts that
  // cannot size a list, none64 lacks User_Mod, plain.so lacks "64".
  ASSERT_EQ(dlls.Count(), 2);
  EXPECT_EQ(dlls.GetUserDLLName(0), "bare64.so");
  EXPECT_EQ(dlls.GetUserDLLName(1), "full64.so");
}

TEST(UserDLLs, AnswersOfAFullLibrary) {
  const TUserDLLs dlls(kUdsmFolder);
  ASSERT_EQ(dlls.UserModelCount("full64.so"), 2);
  // Windows-1252 e acute arrives as UTF-8; an empty buffer gives an empty name.
  EXPECT_EQ(dlls.UserModelCaption("full64.so", 0), "Argile \xc3\xa9tendue");
  EXPECT_EQ(dlls.UserModelCaption("full64.so", 1), "");
  // An index equal to the model count gives an empty name, while a negative one throws.
  EXPECT_EQ(dlls.UserModelCaption("full64.so", 2), "");
  EXPECT_THROW(dlls.UserModelCaption("full64.so", -1), std::out_of_range);

  // Library and model names both match regardless of case.
  const TUserModel* model = dlls.UserModel("FULL64.so", "argile \xc3\xa9tendue");
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->Parameters.size(), 3u);
  EXPECT_EQ(model->Parameters[2].Name, "phi");
  // The unit export is found by its upper-case spelling.
  EXPECT_EQ(model->Parameters[2].Units, "DEG");
  ASSERT_EQ(model->StateVariables.size(), 1u);
  EXPECT_EQ(model->StateVariables[0].Name, "e");
  EXPECT_EQ(model->StateVariables[0].Units, "[ - ]");
  EXPECT_EQ(dlls.UserModel("full64.so", "other"), nullptr);
}

// A library that cannot be asked gets placeholders: 10 models and 50 parameters, numbered from 1,
// so index 9 is "<Model 10>".
TEST(UserDLLs, DefaultsOfALibraryWithoutQueries) {
  const TUserDLLs dlls(kUdsmFolder);
  ASSERT_EQ(dlls.UserModelCount("bare64.so"), 10);
  EXPECT_EQ(dlls.UserModelCaption("bare64.so", 9), "<Model 10>");
  const TUserModel* model = dlls.UserModel("bare64.so", "<model 1>");
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(model->Parameters.size(), 50u);
  EXPECT_EQ(model->Parameters[49].Name, "<Parameter 50>");
  EXPECT_EQ(model->Parameters[0].Units, "[ - ]");
  EXPECT_TRUE(model->StateVariables.empty());
}

TEST(UserDLLs, StoredWindowsNamesFindTheLibrary) {
  const TUserDLLs dlls(kUdsmFolder);
  for (const char* stored : {"full.dll", "Full64.DLL", "full64.so", "FULL.so"})
    EXPECT_EQ(dlls.UserModelCount(stored), 2) << stored;
  EXPECT_EQ(TUserDLLs::NormalizedName("mymodel.dll"), "mymodel64.so");
  EXPECT_EQ(TUserDLLs::NormalizedName("MyModel64.DLL"), "MyModel64.so");
  EXPECT_EQ(dlls.UnMangleFileName("FULL64~1.DLL"), "full64.so");
  // "FULL64~1" matches a scanned library by its shortened name. "OTHER6~1" matches none, so it
  // just gets the usual "64.so" ending.
  EXPECT_EQ(dlls.UnMangleFileName("OTHER6~1.DLL"), "OTHER6~164.so");
  EXPECT_EQ(dlls.UnMangleFileName("full.dll"), "full64.so");
}

TEST(UserDLLs, IgnoredByHiddenToggle) {
  objectmodel::SetHiddenSetting("IGNORE_UDSMS", true);
  const TUserDLLs dlls(kUdsmFolder);
  // The toggle outlives this test, so it is reset at once. The list stays empty, because the
  // toggle was on during construction.
  objectmodel::SetHiddenSetting("IGNORE_UDSMS", false);
  EXPECT_EQ(dlls.Count(), 0);
  EXPECT_EQ(dlls.UserModelCount("full64.so"), 0);
  EXPECT_EQ(dlls.UserModel("full64.so", "x"), nullptr);
  // A missing folder gives an empty list, not an exception.
  EXPECT_EQ(TUserDLLs(kUdsmFolder / "missing").Count(), 0);
}

}  // namespace
}  // namespace vrk::materials
