// Stored views read from ".SVS" files that Python's ElementTree wrote
// (tests/data/views.svs: UTF-8, non-ASCII descriptions, two views of one
// description, a view without step and phase, an unknown view kind, a view
// whose data refuses to load, views without view data or without kind).
#include "views/stored_views.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/logging.h"
#include "runtime/message_box.h"
#include "visualization/tests/view_data_fake.h"
#include "visualization/visualization_data_manager.h"

namespace vrk::views {
namespace {

using visualization::TVisualizationDataManager;
using visualization::test_fakes::TFakeViewData;

const std::filesystem::path kStoredViewsData = VRK_TEST_DATA_DIR;

// Gives each test a fresh registry of view kinds and a folder of its own. The registry is shared
// by the whole process, so it is cleared before and after each test to keep registrations from
// reaching other tests.
class StoredViews : public ::testing::Test {
 protected:
  void SetUp() override {
    TVisualizationDataManager::Clear();
    // Binds the fake to kind 1: a VisualizationData element with ID="1" is read into a
    // TFakeViewData.
    TVisualizationDataManager::Register<TFakeViewData>(1);
    // The process number and the test name together keep tests that run at the same time out of
    // each other's folders.
    FFolder =
        std::filesystem::temp_directory_path() / ("vrk_stored_views_" + std::to_string(::getpid()) + "_" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Removes what an earlier run may have left under the same name, since process numbers are
    // reused.
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder);
  }
  void TearDown() override {
    TVisualizationDataManager::Clear();
    std::filesystem::remove_all(FFolder);
  }
  // The cast to a reference throws if the view holds another kind of data, so a wrong type fails
  // the test instead of being read as a fake.
  static const TFakeViewData& Data(const TStoredView& view) {
    return dynamic_cast<const TFakeViewData&>(*view.VisualizationDataBase());
  }
  std::filesystem::path FFolder;
};

TEST_F(StoredViews, LoadsTheViewsWhoseDataCanBeRead) {
  // Stands ready before the load, so that any message the load shows is recorded.
  runtime::TMessageBoxRecorder boxes;
  TStoredViewList list;
  list.LoadFromFile(kStoredViewsData / "views.svs", nullptr);
  EXPECT_TRUE(boxes.Entries().empty());
  // Fatal, because the loop below uses the list's indices on the five descriptions.
  ASSERT_EQ(list.Count(), 5);
  const std::vector<std::string> descriptions = {"Verschiebungen |u| — Phase 2 (Δu, σ′)", "Settlement", "Settlement",
                                                 "No step or phase", "Kept defaults"};
  for (int i = 0; i < list.Count(); ++i) {
    EXPECT_EQ(list.Strings(i), descriptions[i]);
    EXPECT_EQ(list.StoredViews(i).Description(), descriptions[i]);
    // Views that come from a file are permanent; only snapshots start out as temporary.
    EXPECT_FALSE(list.StoredViews(i).Temporary());
  }
  const TStoredView& first = list.StoredViews(0);
  EXPECT_EQ(first.Step(), 12);
  EXPECT_EQ(first.Phase(), 2);
  EXPECT_EQ(first.StepPhaseDescription(), "Step 12 (phase 2)");
  EXPECT_EQ(Data(first).FCaption, "Totale verplaatsingen ü");
  EXPECT_DOUBLE_EQ(Data(first).FZoom, 2.5);
  EXPECT_EQ(first.TypeDescription(), "Model view");
  EXPECT_EQ(first.IconID(), 2);  // a 2D model view
  // Both views of one description stay, in file order.
  EXPECT_EQ(Data(list.StoredViews(1)).FCaption, "first");
  EXPECT_EQ(Data(list.StoredViews(2)).FCaption, "second");
  // A missing step or phase attribute reads as 0. That differs from an attribute that is present
  // but unreadable, which ends the reading.
  EXPECT_EQ(list.StoredViews(3).Step(), 0);
  EXPECT_EQ(list.StoredViews(3).Phase(), 0);
  // Missing elements keep what the empty view data was made with.
  EXPECT_EQ(Data(list.StoredViews(4)).FCaption, "new");
  EXPECT_DOUBLE_EQ(Data(list.StoredViews(4)).FZoom, 1.0);
}

TEST_F(StoredViews, ReloadingReplacesTheList) {
  TStoredViewList list;
  list.LoadFromFile(kStoredViewsData / "views.svs", nullptr);
  // The second load must replace the first: appending would give 10 views.
  list.LoadFromFile(kStoredViewsData / "views.svs", nullptr);
  EXPECT_EQ(list.Count(), 5);
  // A file removed since: the list empties without a message.
  runtime::TMessageBoxRecorder boxes;
  list.LoadFromFile(FFolder / "gone.svs", nullptr);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(boxes.Entries().empty());
}

TEST_F(StoredViews, AMalformedFileIsReportedOnce) {
  runtime::TMessageBoxRecorder boxes;
  TStoredViewList list;
  list.LoadFromFile(kStoredViewsData / "malformed.svs", nullptr);
  EXPECT_EQ(list.Count(), 0);
  // One message for the whole file. The check is fatal because the entry is read next.
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_EQ(boxes.Entries()[0].Text, "Unable to load the view setting");
  EXPECT_EQ(boxes.Entries()[0].Caption, "View settings");
}

// A view whose step or phase is not a whole number is not read as step 0:
// the reading stops there with the message, the views before it stay.
TEST_F(StoredViews, AnUnreadableStepOrPhaseEndsTheReadingWithTheMessage) {
  // Each case damages one of the two attributes: letters, a fraction, an empty text, two numbers
  // in one, and 99999999999, which does not fit a 32-bit integer. The empty text counts as damage,
  // unlike an attribute that is left out.
  const char* const cases[] = {
      "Step=\"x\" Phase=\"1\"",   "Step=\"3\" Phase=\"2.5\"",         "Step=\"\" Phase=\"1\"",
      "Step=\"4 4\" Phase=\"1\"", "Step=\"99999999999\" Phase=\"1\"", "Step=\"2\" Phase=\"one\""};
  for (const char* attributes : cases) {
    SCOPED_TRACE(attributes);
    const std::filesystem::path file = FFolder / "damaged.svs";
    // The stream is a temporary and closes at the end of the statement, so the file is complete on
    // disk before it is loaded. The damaged view stands between two good ones to show where the
    // reading stops.
    std::ofstream(file) << "<StoredViews>"
                           "<StoredView Step=\"1\" Phase=\"1\"><Description>before</Description>"
                           "<VisualizationData ID=\"1\"><Caption>kept</Caption></VisualizationData></StoredView>"
                           "<StoredView "
                        << attributes
                        << "><Description>damaged</Description><VisualizationData ID=\"1\"/></StoredView>"
                           "<StoredView Step=\" 5 \" Phase=\"+2\"><Description>after</Description>"
                           "<VisualizationData ID=\"1\"/></StoredView>"
                           "</StoredViews>";
    runtime::TMessageBoxRecorder boxes;
    TStoredViewList list;
    list.LoadFromFile(file, nullptr);
    ASSERT_EQ(boxes.Entries().size(), 1u);
    EXPECT_EQ(boxes.Entries()[0].Text, "Unable to load the view setting");
    EXPECT_EQ(boxes.Entries()[0].Caption, "View settings");
    // Only the view before the damage is there. A count of 2 would mean that the damaged view was
    // skipped and the reading went on.
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Strings(0), "before");
    EXPECT_EQ(Data(list.StoredViews(0)).FCaption, "kept");
  }
  // Spaces around a number and a plus sign are read.
  const std::filesystem::path file = FFolder / "spaced.svs";
  std::ofstream(file) << "<StoredViews><StoredView Step=\" 5 \" Phase=\"+2\"><Description>spaced</Description>"
                         "<VisualizationData ID=\"1\"/></StoredView></StoredViews>";
  runtime::TMessageBoxRecorder boxes;
  TStoredViewList list;
  list.LoadFromFile(file, nullptr);
  EXPECT_TRUE(boxes.Entries().empty());
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.StoredViews(0).Step(), 5);
  EXPECT_EQ(list.StoredViews(0).Phase(), 2);
}

// A view nesting past the bound is not read, and the user is told which
// one and why; the views around it are read. A file past the size bound
// is not read at all (a sparse one: nothing of it is on the disk).
TEST_F(StoredViews, ViewsAndFilesPastTheirBoundsAreToldAndTheOthersRead) {
  // Builds elements nested to the given depth: all opening tags first, then as many closing tags.
  const auto nested = [](int levels) {
    std::string text;
    for (int i = 0; i < levels; ++i) text += "<Level>";
    for (int i = 0; i < levels; ++i) text += "</Level>";
    return text;
  };
  // The description is also used as the caption, so the loaded data tells which view it came from.
  // Both are pasted in unescaped and must not contain markup characters.
  const auto view = [](const std::string& description, const std::string& data) {
    return "<StoredView Step=\"1\" Phase=\"1\"><Description>" + description +
           "</Description><VisualizationData ID=\"1\"><Caption>" + description + "</Caption>" + data +
           "</VisualizationData></StoredView>";
  };
  // Counted from the stored view's element: VisualizationData is level 1.
  const int bound = TStoredViewList::kMaxNesting;
  const std::filesystem::path file = FFolder / "data.SVS";
  // VisualizationData is level 1, so bound - 1 levels inside it end exactly at the bound and are
  // read, while bound levels end one past it and are refused. The 400000 levels are far beyond, a
  // depth that could exhaust the stack of a reader that recurses once per level.
  std::ofstream(file) << "<StoredViews>" << view("before", "") << view("at the bound", nested(bound - 1))
                      << view("deep", nested(400000)) << view("after", "") << view("deeper", nested(bound))
                      << "</StoredViews>";
  runtime::TMessageBoxRecorder boxes;
  TStoredViewList list;
  list.LoadFromFile(file, nullptr);
  // Three of the five views remain, in file order; a refused view does not end the reading as an
  // unreadable step does.
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(Data(list.StoredViews(0)).FCaption, "before");
  EXPECT_EQ(Data(list.StoredViews(1)).FCaption, "at the bound");
  EXPECT_EQ(Data(list.StoredViews(2)).FCaption, "after");
  ASSERT_EQ(boxes.Entries().size(), 1u);
  // Both refused views share one message. Their numbers are places in the file counted from 1,
  // with refused views included, so "deeper" is 5 although only three views were loaded.
  EXPECT_EQ(boxes.Entries()[0].Text,
            "Unable to load the view setting\nNot read, nested deeper than 1000 levels: stored view 3 (\"deep\"), "
            "stored view 5 (\"deeper\").");
  EXPECT_EQ(boxes.Entries()[0].Caption, "View settings");

  // One size far past the bound, 419430400 bytes, and one a single byte past it, 33554433.
  for (const std::uintmax_t size : {std::uintmax_t{400} << 20, TStoredViewList::kMaxFileBytes + 1}) {
    SCOPED_TRACE(size);
    const std::filesystem::path large = FFolder / "large.SVS";
    std::ofstream(large) << "<StoredViews>" << view("before", "");
    // Growing a file this way fills it with zeros, so the size is reached without writing the
    // content.
    std::filesystem::resize_file(large, size);
    // A recorder for each size, so that one message per load can be checked; it receives the
    // message although the outer recorder still exists.
    runtime::TMessageBoxRecorder sizeBoxes;
    list.LoadFromFile(large, nullptr);
    // The list still held the three views of the load before on the first pass, so a refused file
    // also empties the list.
    EXPECT_EQ(list.Count(), 0);
    ASSERT_EQ(sizeBoxes.Entries().size(), 1u);
    EXPECT_EQ(sizeBoxes.Entries()[0].Text, "Unable to load the view setting\nlarge.SVS holds " + std::to_string(size) +
                                               " bytes; at most 33554432 are read.");
  }
  // At the bound the file is read (the zeros behind its text end it).
  const std::filesystem::path atBound = FFolder / "bound.SVS";
  std::ofstream(atBound) << "<StoredViews>" << view("before", "") << "</StoredViews>";
  // Exactly the bound, which is therefore still allowed; the refusal starts one byte later.
  std::filesystem::resize_file(atBound, TStoredViewList::kMaxFileBytes);
  runtime::TMessageBoxRecorder boundBoxes;
  list.LoadFromFile(atBound, nullptr);
  EXPECT_TRUE(boundBoxes.Entries().empty());
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(Data(list.StoredViews(0)).FCaption, "before");
}

TEST_F(StoredViews, ADroppedViewIsLoggedWithItsDescription) {
  const std::string logName = (FFolder / "views.log").string();
  // Sends the log to a file in the test's folder and keeps the former logger so that it can be put
  // back.
  auto previous = runtime::SetGlobalLogger(std::make_unique<runtime::TLogger>(logName));
  {
    TStoredViewList list;
    list.LoadFromFile(kStoredViewsData / "views.svs", nullptr);
  }
  // The former logger returns before the log is read, and before TearDown deletes the folder that
  // the log file is in.
  runtime::SetGlobalLogger(std::move(previous));
  std::ostringstream log;
  log << std::ifstream(logName).rdbuf();
  // The four views that the first loading test finds missing from its list of five. Each must be
  // named in the log, since no message box tells of them.
  for (const char* description : {"Broken view", "Unknown kind", "Without view data", "Without ID"})
    EXPECT_NE(log.str().find(std::string("Stored view \"") + description + "\" dropped"), std::string::npos)
        << description << '\n'
        << log.str();
  // The log also holds the reason why a view's data was refused, not only the view's name.
  EXPECT_NE(log.str().find("broken caption"), std::string::npos) << log.str();
}

TEST_F(StoredViews, SnapshotsAreTemporaryClones) {
  TFakeViewData live(nullptr);
  live.FCaption = "live";
  live.FIs3D = true;
  // The two numbers are the step and the phase, as the text "Step 7 (phase 3)" below shows.
  std::unique_ptr<TStoredView> snapshot = TViewStorer::GetStoredView(live, 7, 3);
  EXPECT_TRUE(snapshot->Temporary());
  EXPECT_TRUE(snapshot->Description().empty());
  EXPECT_EQ(snapshot->StepPhaseDescription(), "Step 7 (phase 3)");
  // The snapshot must hold its own object, so that later changes to the live view do not reach it.
  ASSERT_NE(snapshot->VisualizationDataBase(), &live);
  EXPECT_EQ(Data(*snapshot).FCaption, "live");
  EXPECT_EQ(snapshot->IconID(), 0);  // a 3D model view

  TStoredViewList list;
  list.LoadFromFile(kStoredViewsData / "views.svs", nullptr);
  // The list takes over the snapshot, so all checks on it come before this line.
  list.Add(std::move(snapshot));
  list.Add(TViewStorer::GetStoredView(live, 8, 3));
  std::unique_ptr<TStoredView> between = TViewStorer::GetStoredView(live, 9, 3);
  // Made permanent and named before it is handed over, because the pointer is empty afterwards.
  between->SetTemporary(false);
  between->SetDescription("Kept snapshot");
  list.Add(std::move(between));
  // Five loaded views and three added ones make eight; this removes the first and leaves seven.
  list.Delete(0);
  // Count() is one past the last index, the smallest one that is out of range. The list below
  // shows that the failed call removed nothing.
  EXPECT_THROW(list.Delete(list.Count()), std::out_of_range);
  // Takes out the snapshots of steps 7 and 8 and leaves five views in their former order,
  // including the snapshot that was made permanent.
  list.RemoveTemporaryViews();
  std::vector<std::string> kept;
  for (int i = 0; i < list.Count(); ++i) kept.push_back(list.Strings(i));
  EXPECT_EQ(kept, (std::vector<std::string>{"Settlement", "Settlement", "No step or phase", "Kept defaults",
                                            "Kept snapshot"}));
}

}  // namespace
}  // namespace vrk::views
