// Block files opened on a worker ahead of the loader that takes them: each
// taken as opening it on the spot would have given it (the file, no file,
// or the refusal's message), once, holding the file's read lock from the
// opening on, and released when nobody takes it.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "files/project/project_dir.h"
#include "results/loaders/call_type_loaders.h"
#include "results/loaders/files_opened_ahead.h"
#include "results/tests/data_loader_support.h"
#include "results/tests/loader_block_files.h"
#include "runtime/errors.h"
#include "runtime/system_lock.h"

namespace vrk::results {
namespace {

namespace fs = std::filesystem;
using loader_files::TScratchFolder;
using loader_files::WriteBlockFile;

// What opening "name" on the spot gives, as the loader opens a file.
TFilesOpenedAhead::TOpened OpenOnTheSpot(const std::string& name) {
  TFilesOpenedAhead::TOpened opened;
  std::error_code error;
  if (!fs::is_regular_file(name, error)) return opened;
  try {
    opened.File = std::make_unique<files::TBinaryFile>(name, files::cmCacheOnDemand, files::imFullIndex);
  } catch (const runtime::EVrkError& e) {
    opened.Error = e.what();
  }
  return opened;
}

std::vector<std::int32_t> IntsOf(files::TBinaryFile& file, const std::string& block) {
  auto* values = dynamic_cast<files::TIntegerBlock*>(file.GetByName(block, files::btInteger));
  if (values == nullptr) return {};
  std::vector<std::int32_t> read(static_cast<std::size_t>(values->Count()));
  values->ReadValuesToBuffer(read.data(), 0, values->Count());
  return read;
}

// Whether another holder could take the write hold of "name" now.
bool Unlocked(const std::string& name) {
  runtime::TGlobalMultiReadExclusiveWriteLock other(files::BlockFileLockName(name), 0, 0);
  if (!other.AcquireWrite()) return false;
  other.ReleaseWrite();
  return true;
}

class FilesOpenedAhead : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBlockFile(Folder.File("good.001"), {{"FSSOILS", loader_files::TInts{3, -1, 4}}});
    WriteBlockFile(Folder.File("cut.002"), {{"FSSOILS", loader_files::TInts(4000, 7)}});
    fs::resize_file(Folder.File("cut.002"), fs::file_size(Folder.File("cut.002")) / 2);
    fs::create_directory(Folder.File("folder.003"));
  }
  // Retries of a refused lock are recorded instead of waited for.
  std::vector<std::chrono::milliseconds> Waits;
  struct TRestorePolicy {
    runtime::TLockRetryPolicy Saved;
    ~TRestorePolicy() { files::SetBlockFileLockRetryPolicy(Saved); }
  } Restore{files::SetBlockFileLockRetryPolicy(
      {2, std::chrono::milliseconds(200), [this](std::chrono::milliseconds wait) { Waits.push_back(wait); }})};
  TScratchFolder Folder;
};

TEST_F(FilesOpenedAhead, EachFileIsTakenAsOpeningItOnTheSpotGivesIt) {
  struct TCase {
    const char* Name;
    bool Opens;
    bool Refused;
  };
  const TCase cases[] = {
      {"good.001", true, false},     // a block file
      {"cut.002", false, true},      // cut short: the reader's message
      {"folder.003", false, false},  // no regular file: no file, no message
      {"absent.004", false, false},  // not there
      {"locked.005", false, true},   // a writer holds the lock
  };
  WriteBlockFile(Folder.File("locked.005"), {{"FSSOILS", loader_files::TInts{1}}});
  runtime::TGlobalMultiReadExclusiveWriteLock writer(files::BlockFileLockName(Folder.File("locked.005")), 0, 0);
  ASSERT_TRUE(writer.AcquireWrite());
  std::vector<std::string> names;
  for (const TCase& c : cases) names.push_back(Folder.File(c.Name));
  TFilesOpenedAhead ahead(names, files::cmCacheOnDemand);
  // Taken in another order than opened.
  for (int i = static_cast<int>(std::size(cases)) - 1; i >= 0; --i) {
    const TCase& c = cases[i];
    SCOPED_TRACE(c.Name);
    std::optional<TFilesOpenedAhead::TOpened> taken =
        ahead.Take(names[static_cast<std::size_t>(i)], files::cmCacheOnDemand);
    ASSERT_TRUE(taken.has_value());
    const TFilesOpenedAhead::TOpened now = OpenOnTheSpot(names[static_cast<std::size_t>(i)]);
    EXPECT_EQ(taken->File != nullptr, c.Opens);
    EXPECT_EQ(now.File != nullptr, c.Opens);
    EXPECT_EQ(!taken->Error.empty(), c.Refused);
    EXPECT_EQ(taken->Error, now.Error);
    if (c.Opens) {
      EXPECT_EQ(IntsOf(*taken->File, "FSSOILS"), (std::vector<std::int32_t>{3, -1, 4}));
    }
    // Once only.
    EXPECT_FALSE(ahead.Take(names[static_cast<std::size_t>(i)], files::cmCacheOnDemand).has_value());
  }
  writer.ReleaseWrite();
}

TEST_F(FilesOpenedAhead, OnlyTheNamesAndTheModeItOpenedAreTaken) {
  const std::string good = Folder.File("good.001");
  TFilesOpenedAhead ahead({"", good}, files::cmCacheOnDemand);
  EXPECT_FALSE(ahead.Take("", files::cmCacheOnDemand).has_value());
  EXPECT_FALSE(ahead.Take(Folder.File("other.001"), files::cmCacheOnDemand).has_value());
  EXPECT_FALSE(ahead.Take(good, files::cmNoCache).has_value());
  std::optional<TFilesOpenedAhead::TOpened> taken = ahead.Take(good, files::cmCacheOnDemand);
  ASSERT_TRUE(taken.has_value());
  ASSERT_NE(taken->File, nullptr);
  EXPECT_EQ(taken->File->FileName(), good);
}

TEST_F(FilesOpenedAhead, HoldsTheReadLockUntilTakenFilesEndAndReleasesTheRest) {
  const std::string first = Folder.File("good.001");
  const std::string second = Folder.File("second.002");
  WriteBlockFile(second, {{"FSSOILS", loader_files::TInts{5}}});
  std::unique_ptr<files::TBinaryFile> kept;
  {
    TFilesOpenedAhead ahead({first, second}, files::cmCacheOnDemand);
    std::optional<TFilesOpenedAhead::TOpened> taken = ahead.Take(second, files::cmCacheOnDemand);
    ASSERT_TRUE(taken.has_value() && taken->File != nullptr);
    kept = std::move(taken->File);
    // The second was opened after the first: both are held now.
    EXPECT_FALSE(Unlocked(first));
    EXPECT_FALSE(Unlocked(second));
  }
  EXPECT_TRUE(Unlocked(first));
  EXPECT_FALSE(Unlocked(second));
  EXPECT_EQ(IntsOf(*kept, "FSSOILS"), (std::vector<std::int32_t>{5}));
  kept.reset();
  EXPECT_TRUE(Unlocked(second));
}

TEST_F(FilesOpenedAhead, FilesHandedBackAreClosedWithTheUntakenOnesBeforeTheEnd) {
  const std::string first = Folder.File("good.001");
  const std::string second = Folder.File("second.002");
  const std::string third = Folder.File("third.003");
  WriteBlockFile(second, {{"FSSOILS", loader_files::TInts{5}}});
  WriteBlockFile(third, {{"FSSOILS", loader_files::TInts{6}}});
  auto ahead = std::make_unique<TFilesOpenedAhead>(std::vector<std::string>{first, second}, files::cmCacheOnDemand);
  std::optional<TFilesOpenedAhead::TOpened> taken = ahead->Take(first, files::cmCacheOnDemand);
  ASSERT_TRUE(taken.has_value() && taken->File != nullptr);
  std::vector<std::unique_ptr<files::TBinaryFile>> done;
  done.push_back(std::move(taken->File));
  done.push_back(nullptr);
  ahead->CloseLater(std::move(done));
  // A second hand-back is closed at once.
  std::vector<std::unique_ptr<files::TBinaryFile>> late;
  late.push_back(std::make_unique<files::TBinaryFile>(third, files::cmCacheOnDemand, files::imFullIndex));
  ahead->CloseLater(std::move(late));
  EXPECT_TRUE(Unlocked(third));
  ahead.reset();
  EXPECT_TRUE(Unlocked(first));
  EXPECT_TRUE(Unlocked(second));
}

TEST(FilesOpenedAheadInAStepChange, TheLoadFileTheStepNamesIsOpenedNotThePhasesGuess) {
  // The step change opens the phase's load file ahead; a step file that
  // names another load file gets that one, or the message that it is
  // missing, as without the opening ahead.
  using data_loader_testing::TOpenedProjectCopy;
  TOpenedProjectCopy project(data_loader_testing::kFooting3D, model::TCallType::CalculationResults);
  std::unique_ptr<TDataLoader> loader = project.NewLoader();
  ASSERT_TRUE(loader->Load(4, 2)) << loader->LoadProblems();
  // Steps 3 and 4 belong to phase 2.
  const std::string step3 = project.Dir->GetXXX(3);
  {
    files::TBinaryFile file(step3, true);
    auto* number = dynamic_cast<files::TIntegerBlock*>(file.GetByName("LXXFILE", files::btInteger));
    ASSERT_NE(number, nullptr);
    file.SetIntValue("LXXFILE", 0, 9);
    file.SaveAsBinary(step3);
  }
  ASSERT_FALSE(fs::exists(project.Dir->GetLXX(9)));
  EXPECT_FALSE(loader->Reload(3, 2));
  EXPECT_NE(loader->LoadProblems().find(files::RemoveLongPathPrefix(project.Dir->GetLXX(9))), std::string::npos)
      << loader->LoadProblems();
  ASSERT_TRUE(loader->Reload(4, 2)) << loader->LoadProblems();
  // Closed on a worker after each step's read; the loader's end waits.
  loader.reset();
  for (const std::string& file : {project.Dir->GetLXX(2), step3, project.Dir->GetXXX(4)}) {
    EXPECT_TRUE(Unlocked(file)) << file;
  }
}

}  // namespace
}  // namespace vrk::results
