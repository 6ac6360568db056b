#pragma once
// TVrkValuesList: the list of values that scripts keep per object manager,
// named "Results". One list per manager at most, made by InitializeInstance
// and freed by UninitializeInstance; the registry owns it. Main thread.

#include "objectmodel/observable_object.h"

namespace vrk::commands {

class TVrkValuesList : public objectmodel::TVrkObservableObjectList {
  VRK_CLASS(TVrkValuesList)
 public:
  explicit TVrkValuesList(objectmodel::TVrkObjectManager* manager) : TVrkObservableObjectList(manager, true) {}

  // Makes the manager's list (an existing one stays) and answers it.
  static TVrkValuesList& InitializeInstance(objectmodel::TVrkObjectManager* manager);
  static void UninitializeInstance(objectmodel::TVrkObjectManager* manager);
  // The manager's list; null when none was made.
  static TVrkValuesList* Instance(objectmodel::TVrkObjectManager* manager);
};

}  // namespace vrk::commands
