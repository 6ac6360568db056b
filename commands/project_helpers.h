#pragma once
// The command-line helper objects every opened project offers to scripts:
// environment, memory, threading, exception, list, group and table helpers
// and the result-data dumper. They keep no state of the project; their
// commands come from the object accessors of the command layer. The
// helpers are made through their class's factory without an object manager
// (NewHelperObject); the data dumper is made for one project and its data
// model, which it does not own.

#include <string>
#include <vector>

#include "objectmodel/vrk_object.h"

namespace vrk::model {
class IProjectManager;
}
namespace vrk::results {
class TDataModel;
}

namespace vrk::commands {

class TEnvironmentHelper : public objectmodel::TVrkObject {
  VRK_CLASS(TEnvironmentHelper)
 public:
  explicit TEnvironmentHelper(objectmodel::TVrkObjectManager* manager) : TVrkObject(manager) {}
};

class TMemoryHelper : public objectmodel::TVrkObject {
  VRK_CLASS(TMemoryHelper)
 public:
  explicit TMemoryHelper(objectmodel::TVrkObjectManager* manager) : TVrkObject(manager) {}
};

class TThreadingHelper : public objectmodel::TVrkObject {
  VRK_CLASS(TThreadingHelper)
 public:
  explicit TThreadingHelper(objectmodel::TVrkObjectManager* manager) : TVrkObject(manager) {}
};

class TExceptionHelper : public objectmodel::TVrkObject {
  VRK_CLASS(TExceptionHelper)
 public:
  explicit TExceptionHelper(objectmodel::TVrkObjectManager* manager) : TVrkObject(manager) {}
};

class TListifier : public objectmodel::TVrkObject {
  VRK_CLASS(TListifier)
 public:
  explicit TListifier(objectmodel::TVrkObjectManager* manager) : TVrkObject(manager) {}
};

class TGroupInfoGetter : public objectmodel::TVrkObject {
  VRK_CLASS(TGroupInfoGetter)
 public:
  explicit TGroupInfoGetter(objectmodel::TVrkObjectManager* manager) : TVrkObject(manager) {}
};

class TTabulateHelper : public objectmodel::TVrkObject {
  VRK_CLASS(TTabulateHelper)
 public:
  explicit TTabulateHelper(objectmodel::TVrkObjectManager* manager) : TVrkObject(manager) {}
};

class TDataDumpHelper : public objectmodel::TVrkObject {
  VRK_CLASS(TDataDumpHelper)
 public:
  TDataDumpHelper(objectmodel::TVrkObjectManager* manager, model::IProjectManager* project,
                  results::TDataModel* dataModel)
      : TVrkObject(manager), FProject(project), FDataModel(dataModel) {}
  model::IProjectManager* Project() const { return FProject; }
  results::TDataModel* DataModel() const { return FDataModel; }

 private:
  model::IProjectManager* FProject;
  results::TDataModel* FDataModel;
};

// The commands of the helpers, registered by the library's unit:
//   processors <ThreadingHelper>   answers "Physical processors: %d\r\nLogical
//                                  processors: %d" (runtime/processor_info.h)
void RegisterHelperCommands();
void UnregisterHelperCommands();

// The helper classes of an opened project, in the order it lists them.
const std::vector<const objectmodel::TClassDescriptor*>& ProjectHelperClasses();
// An object of "helperClass" made by its factory without object manager,
// named by its object type name (the class name without its "T").
objectmodel::TVrkOwned<objectmodel::TVrkObject> NewHelperObject(const objectmodel::TClassDescriptor& helperClass);

}  // namespace vrk::commands
