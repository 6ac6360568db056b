#pragma once
// TInterpreterServerAdapter: the four adapters of the scripting server over
// the command interpreter of whatever project the host calls active. The
// host supplies the active interpreter and its identity register and the
// opening and closing of projects; everything else (running command text,
// finding objects by name and GUID, property values, lists, command names)
// goes through the interpreter and the object model, so that a script
// changes the model exactly as typed commands do.
//
// Objects are named in substituted command text by their command text,
// which must read back as one identifier: an object whose name would read
// as anything else (and so change the command around it) is refused.
//
// Main thread only, like the handlers that call it.

#include <functional>
#include <string>

#include "server/adapter_interfaces.h"

namespace vrk::commands {
class TVrkInterpreter;
}
namespace vrk::objectmodel {
class TUniqueIDRegister;
}

namespace vrk::server {

struct TInterpreterAdapterHost {
  // The interpreter of the active project; nil without one.
  std::function<commands::TVrkInterpreter*()> ActiveInterpreter;
  // Where the active project's objects register their GUIDs (objects made
  // without a manager are looked up in the global register as well).
  std::function<objectmodel::TUniqueIDRegister*()> ActiveUIDRegister;
  // False when the project stays open (a view with unsaved work the user
  // chose to keep).
  std::function<bool()> CloseActiveProject;
  std::function<bool(const std::string& fileName)> OpenProjectFile;
};

class TInterpreterServerAdapter : public IVASBaseProjectManager,
                                  public IVASInterpreter,
                                  public IVASObjectRegistry,
                                  public IVASObjectRepresenter {
 public:
  explicit TInterpreterServerAdapter(TInterpreterAdapterHost host) : FHost(std::move(host)) {}

  // IVASBaseProjectManager
  bool CloseActiveProject() override;
  bool OpenProjectFile(const std::string& fileName) override;
  bool HasActiveProject() override;
  void ListGlobalCommands(std::vector<std::string>& names) override;
  // IVASInterpreter
  bool RunCommand(const std::string& command, int& errorPos, std::string& extraInfo, std::string& debugInfo) override;
  void GetReturnedObjects(std::vector<TReturnedServerObject>& objects) override;
  void GetReturnedValues(std::vector<double>& values) override;
  // IVASObjectRegistry
  objectmodel::TVrkObject* FindObjectByName(const std::string& name) override;
  objectmodel::TVrkObject* FindObjectByID(const objectmodel::TUniqueID& id) override;
  void ListObjectCommands(objectmodel::TVrkObject& object, std::vector<std::string>& names) override;
  // IVASObjectRepresenter: the readable (published) properties with their
  // values; a phase is not needed by the properties of this program and is
  // ignored.
  void GetPropertyValues(objectmodel::TVrkObservableObject& object, TIntrinsicPropertiesMap& values) override;
  bool GetPropertyValue(objectmodel::TVrkObservableObject& object, const std::string& propertyName,
                        objectmodel::TVrkObservableObject* phase, std::string& error,
                        objectmodel::TVarRec& value) override;
  std::unique_ptr<TVASListAccess> GetListAccess(objectmodel::TVrkObject& object) override;
  std::string GetCommandText(objectmodel::TVrkObject& object) override;

 private:
  commands::TVrkInterpreter& Interpreter();

  TInterpreterAdapterHost FHost;
};

}  // namespace vrk::server
