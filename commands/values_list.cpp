#include "commands/values_list.h"

#include <map>

namespace vrk::commands {

namespace {

std::map<objectmodel::TVrkObjectManager*, objectmodel::TVrkOwned<TVrkValuesList>>& ValuesLists() {
  static std::map<objectmodel::TVrkObjectManager*, objectmodel::TVrkOwned<TVrkValuesList>> lists;
  return lists;
}

}  // namespace

TVrkValuesList& TVrkValuesList::InitializeInstance(objectmodel::TVrkObjectManager* manager) {
  auto& lists = ValuesLists();
  auto found = lists.find(manager);
  if (found == lists.end()) {
    objectmodel::TVrkOwned<TVrkValuesList> list = objectmodel::VrkNew<TVrkValuesList>(manager);
    list->SetName("Results");
    found = lists.emplace(manager, std::move(list)).first;
  }
  return *found->second;
}

void TVrkValuesList::UninitializeInstance(objectmodel::TVrkObjectManager* manager) { ValuesLists().erase(manager); }

TVrkValuesList* TVrkValuesList::Instance(objectmodel::TVrkObjectManager* manager) {
  auto found = ValuesLists().find(manager);
  return found == ValuesLists().end() ? nullptr : found->second.get();
}

}  // namespace vrk::commands
