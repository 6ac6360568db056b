// The main window's list of opened projects: ownership and notifications.

#include "app/project_manager_list.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace vrk::app {
namespace {

// Records its destruction and whether the list still held it then.
class TListedProject : public TProjectManager {
 public:
  // The base class is built before the members, so name is still whole when the path is made from
  // it and is moved into FName only afterwards.
  TListedProject(std::string name, std::vector<std::string>& log, const TProjectManagerList& list)
      : TProjectManager(nullptr, "tester", ::testing::TempDir() + name + ".v2dx", model::TCallType::GeneratedMesh),
        FName(std::move(name)),
        FLog(log),
        FList(list) {}
  // The lookup compares addresses in a list that must still be there when its projects die. A
  // negative index shows that the list dropped its entry before it freed the object.
  ~TListedProject() override { FLog.push_back(FName + (FList.IndexOf(this) < 0 ? " freed" : " freed while listed")); }

 private:
  std::string FName;
  std::vector<std::string>& FLog;
  const TProjectManagerList& FList;
};

TEST(ProjectManagerList, AddNotifiesRemovalFreesSilently) {
  std::vector<std::string> log;
  {
    TProjectManagerList list;
    int updates = 0;
    list.SetOnUpdate([&](TProjectManagerList& sender) {
      EXPECT_EQ(&sender, &list);
      log.push_back("update " + std::to_string(sender.Count()));
      ++updates;
    });
    EXPECT_EQ(list.Add(std::make_unique<TListedProject>("a", log, list)), 0);
    EXPECT_EQ(list.Add(std::make_unique<TListedProject>("b", log, list)), 1);
    EXPECT_EQ(list.Add(std::make_unique<TListedProject>("c", log, list)), 2);
    EXPECT_EQ(list.Add(std::make_unique<TListedProject>("d", log, list)), 3);
    EXPECT_EQ(updates, 4);
    EXPECT_THROW(list.Add(nullptr), std::invalid_argument);

    // The first Remove frees the object, so from then on b serves only as an address to look up,
    // which must no longer be found.
    TProjectManager* b = list.Items(1);
    EXPECT_TRUE(list.Remove(b));
    EXPECT_FALSE(list.Remove(b));
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf(b), -1);
    // After b is gone the list holds a, c and d. Deleting index 0 leaves c and d, so index 2 is
    // the first one past the end.
    list.Delete(0);
    EXPECT_THROW(list.Delete(2), std::out_of_range);
    EXPECT_THROW(list.Delete(-1), std::out_of_range);
    EXPECT_EQ(updates, 4);
    log.push_back("end of scope");
  }
  // The handler sees the count with the new project already in it, hence "update 1" first. The
  // marker separates explicit removals from the list's own destruction, which goes from last to
  // first.
  const std::vector<std::string> expected = {"update 1", "update 2",     "update 3", "update 4", "b freed",
                                             "a freed",  "end of scope", "d freed",  "c freed"};
  EXPECT_EQ(log, expected);
}

TEST(ProjectManagerList, ClearFreesFromTheLast) {
  std::vector<std::string> log;
  TProjectManagerList list;
  list.Add(std::make_unique<TListedProject>("a", log, list));
  list.Add(std::make_unique<TListedProject>("b", log, list));
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"b freed", "a freed"}));
}

}  // namespace
}  // namespace vrk::app
