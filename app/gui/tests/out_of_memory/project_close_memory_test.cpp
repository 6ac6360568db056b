// Memory running out while a project closes: what is freed in a clean-up
// that cannot be refused frees without asking for memory (a settings
// document, a result-type node whose properties went with its
// destruction), an event reaches its handlers without it, a list lets go
// of an item that is destroyed whichever request of that fails, and the
// main window closes a project whose saving of the recent files fails, and
// goes on.

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "app/gui/main_window_menus.h"
#include "app/gui/tests/opened_main_window.h"
#include "app/gui/tests/out_of_memory/allocation_hook.h"
#include "app/output_project_manager.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/storage/json_storage.h"
#include "runtime/multicast_event.h"
#include "runtime/user_registry.h"
#include "visualization/result_type_tree.h"

namespace vrk::app {
namespace {

using gui_testing::TOpenedMainWindow;

// The settings a project compares as it closes, written as a document.
std::unique_ptr<objectmodel::THSJSON> SettingsDocument() {
  auto storage = std::make_unique<objectmodel::THSJSON>("Settings");
  for (const char* name : {"Window", "Legend", "Colours"}) {
    objectmodel::THierarchicStorage* child = storage->AddChild(name);
    child->SetNamedValue("Left", "12");
    child->SetNamedValue("Caption", "a caption long enough to be kept apart from the object");
    child->AddChild("Inner")->SetValueAsString("a value of the inner node, long enough for its own block");
    child->AddChild("Second")->SetNamedValue("Kind", "another attribute, long enough for its own block");
  }
  return storage;
}

TEST(ProjectCloseOutOfMemory, ASettingsDocumentIsFreedWithoutARequest) {
  std::unique_ptr<objectmodel::THSJSON> storage = SettingsDocument();
  const int failures = memory_testing::Failures();
  memory_testing::ArmAfter(1);
  storage.reset();
  memory_testing::Disarm();
  EXPECT_EQ(memory_testing::Failures(), failures);
}

TEST(ProjectCloseOutOfMemory, ASettingsDocumentThatCannotBeWrittenIsFreed) {
  // Each request of the writing fails in turn: the half-written document
  // is freed on the way out, without asking for memory again.
  bool pastTheRequests = false;
  for (long failing = 1; failing <= 400 && !pastTheRequests; ++failing) {
    SCOPED_TRACE(failing);
    const int failures = memory_testing::Failures();
    memory_testing::ArmAfter(failing);
    bool refused = false;
    try {
      SettingsDocument();
    } catch (const std::bad_alloc&) {
      refused = true;
    }
    memory_testing::Disarm();
    pastTheRequests = memory_testing::Failures() == failures;
    EXPECT_EQ(refused, !pastTheRequests);
  }
  EXPECT_TRUE(pastTheRequests);
}

TEST(ProjectCloseOutOfMemory, AResultTypeNodeIsDestroyedWithoutARequest) {
  objectmodel::TVrkObjectManager manager;
  objectmodel::TVrkOwned<visualization::TResultTypes> root = objectmodel::VrkNew<visualization::TResultTypes>(&manager);
  // A child node and the object property naming it (a property of the
  // node's own).
  ASSERT_NE(root->AddUFResultTypesWithCorrespondingIP("Deformations", visualization::TResultTypes::StaticClass(), true),
            nullptr);
  const int failures = memory_testing::Failures();
  int tag = 0;
  // From the start of its destruction on: the properties go with it, and
  // none is made again only to be found absent.
  root->AddPermanentDestroyCallback(&tag, [](objectmodel::TVrkObject*) { memory_testing::ArmAfter(1); });
  root.release()->DestroyPermanently();
  memory_testing::Disarm();
  EXPECT_EQ(memory_testing::Failures(), failures);
}

TEST(ProjectCloseOutOfMemory, AListLetsGoOfADestroyedItemWhateverRequestOfItsDestructionFails) {
  // The item tells its observers (the list) that it goes, and the list
  // records the removal for undo: each request of that in turn fails.
  bool pastTheRequests = false;
  for (long failing = 1; failing <= 40 && !pastTheRequests; ++failing) {
    SCOPED_TRACE(failing);
    objectmodel::TVrkObjectManager manager;
    ASSERT_TRUE(manager.RevertEnabled());
    objectmodel::TVrkOwned<objectmodel::TVrkObservableObjectList> list =
        objectmodel::VrkNew<objectmodel::TVrkObservableObjectList>(&manager, true);
    visualization::TResultTypes* doomed = objectmodel::VrkNew<visualization::TResultTypes>(&manager).release();
    visualization::TResultTypes* kept = objectmodel::VrkNew<visualization::TResultTypes>(&manager).release();
    list->Add(doomed);
    list->Add(kept);
    const int failures = memory_testing::Failures();
    int tag = 0;
    doomed->AddPermanentDestroyCallback(&tag,
                                        [failing](objectmodel::TVrkObject*) { memory_testing::ArmAfter(failing); });
    doomed->DestroyPermanently();
    memory_testing::Disarm();
    pastTheRequests = memory_testing::Failures() == failures;
    ASSERT_EQ(list->Count(), 1);
    EXPECT_EQ(list->GetItem(0), kept);
  }
  EXPECT_TRUE(pastTheRequests) << "the destruction made more requests than the cases try";
}

// The views' removal is told through such an event as a project closes:
// the handlers must hear of it, memory or not.
class TRemovalListener {
 public:
  TRemovalListener() { runtime::TMulticastEventManager::Register(this); }
  ~TRemovalListener() { runtime::TMulticastEventManager::Unregister(this); }
  TRemovalListener(const TRemovalListener&) = delete;
  TRemovalListener& operator=(const TRemovalListener&) = delete;
  // Asks for no memory itself.
  void Removed(int view) {
    ++Heard;
    Last = view;
  }
  int Heard = 0;
  int Last = 0;
};

TEST(ProjectCloseOutOfMemory, AnEventReachesItsHandlersWithoutARequest) {
  using TRemoved = runtime::TMethod<int>;
  TRemovalListener first, second;
  runtime::TMulticastEvent<TRemoved> removed;
  removed.AddHandler(TRemoved::Bind<&TRemovalListener::Removed>(&first));
  removed.AddHandler(TRemoved::Bind<&TRemovalListener::Removed>(&second));
  const int failures = memory_testing::Failures();
  memory_testing::ArmAfter(1);
  removed.Notify()(3);
  memory_testing::Disarm();
  EXPECT_EQ(memory_testing::Failures(), failures);
  EXPECT_EQ(first.Heard, 1);
  EXPECT_EQ(first.Last, 3);
  EXPECT_EQ(second.Heard, 1);
  EXPECT_EQ(second.Last, 3);
}

TEST(ProjectCloseOutOfMemory, ASettingsKeyThatCannotBeReplacedLeavesTheOthersAsTheyWere) {
  // The recent files are written as a key replaced whole as a project
  // closes; each request of that fails in turn.
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vrk_registry_memory_test";
  std::filesystem::remove_all(folder);
  runtime::TUserRegistry registry(folder / "registry.json");
  for (const char* key :
       {"\\Software\\RecentBefore", "\\Software\\Recent", "\\Software\\Recent\\Inner", "\\Software\\Later"})
    for (const char* name : {"First", "Second", "Third"})
      registry.WriteString(key, name, std::string(key) + " " + name + ", long enough to be kept apart");
  const std::vector<std::pair<std::string, std::string>> files{{"File1", "a.v3d"}, {"File2", "b.v3d"}};
  bool pastTheRequests = false;
  for (long failing = 1; failing <= 200 && !pastTheRequests; ++failing) {
    SCOPED_TRACE(failing);
    const int failures = memory_testing::Failures();
    memory_testing::ArmAfter(failing);
    bool refused = false;
    try {
      registry.ReplaceKeyStrings("\\Software\\Recent", files);
    } catch (const std::bad_alloc&) {
      refused = true;
    }
    memory_testing::Disarm();
    pastTheRequests = memory_testing::Failures() == failures;
    for (const char* key : {"\\Software\\RecentBefore", "\\Software\\Later"})
      for (const char* name : {"First", "Second", "Third"})
        EXPECT_EQ(registry.ReadString(key, name), std::string(key) + " " + name + ", long enough to be kept apart");
    if (!refused) {
      EXPECT_FALSE(registry.KeyExists("\\Software\\Recent\\Inner"));
      EXPECT_EQ(registry.ReadString("\\Software\\Recent", "File2"), "b.v3d");
    }
  }
  EXPECT_TRUE(pastTheRequests);
  std::filesystem::remove_all(folder);
}

TEST(ProjectCloseOutOfMemory, TheWindowClosesAProjectWhoseRecentFilesCannotBeSaved) {
  TOpenedMainWindow opened(files::pt3D, "footing3d", "footing3d.v3d");
  ASSERT_TRUE(opened.Open());
  QTest::qWait(100);
  ASSERT_EQ(opened.Window->ProjectCount(), 1);
  TOutputProjectManager& project = *opened.Window->Project(0);
  // The project tells the window to list it among the recent files as it
  // closes, in its destructor; the list's saving runs out of memory.
  int told = 0;
  project.SetOnUpdateMRUFileList([&told](TProjectManager*) {
    ++told;
    throw std::bad_alloc();
  });
  opened.Window->Menus().CloseActiveProject->trigger();
  QTest::qWait(100);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(opened.Window->ProjectCount(), 0);
  // The program goes on: the project opens again.
  ASSERT_TRUE(opened.Open());
  QTest::qWait(100);
  EXPECT_EQ(opened.Window->ProjectCount(), 1);
}

}  // namespace
}  // namespace vrk::app
