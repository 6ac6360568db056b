#pragma once
// The adapter interfaces through which the scripting server's request
// handlers reach the host's opened projects, command interpreter and object
// registries. The host implements them (one object may implement several)
// and registers them with TVrkAppServer::AddServerInterface; at most one
// registered adapter may implement a given interface. A handler asks for
// its adapters once, when it is made, and holds them for its one request.
//
// Every operation is called on the main thread (the handlers that use
// adapters run there), under the server's read or write lock.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "objectmodel/tagged_value.h"
#include "objectmodel/unique_id.h"
#include "server/content_data.h"

namespace vrk::objectmodel {
class TVrkObject;
class TVrkObservableObject;
}  // namespace vrk::objectmodel

namespace vrk::server {

class IVrkAppServerInterface {
 public:
  static constexpr const char* kGuid = "{8BE3EA20-AA16-4470-AED3-43EF2F01911D}";
  virtual ~IVrkAppServerInterface() = default;
};

class IVASBaseProjectManager : public virtual IVrkAppServerInterface {
 public:
  static constexpr const char* kGuid = "{8DAA864E-5E90-4800-A774-34E8D7F6D05E}";
  // Closes the active project (nothing without one); false when it stays
  // open because the user chose to keep a view's unsaved work.
  virtual bool CloseActiveProject() = 0;
  // Opens the project file as the active project; false when the name is
  // wrong or the file is no valid project.
  virtual bool OpenProjectFile(const std::string& fileName) = 0;
  virtual bool HasActiveProject() = 0;
  // Adds the names of the commands that act on no particular object.
  virtual void ListGlobalCommands(std::vector<std::string>& names) = 0;
};

// Optional, on the project-manager adapter: "new" and "recover" of the
// "environment" endpoint.
class IVASProjectManagerExtension : public virtual IVrkAppServerInterface {
 public:
  static constexpr const char* kGuid = "{1BF44F52-8D50-4C24-99BF-958720021A54}";
  virtual void NewProject() = 0;
  virtual void RecoverProject() = 0;
};

// What a command returned: a model object, or a content tree.
struct TReturnedServerObject {
  objectmodel::TVrkObject* Object = nullptr;
  std::shared_ptr<const TVASContentData> Content;
};

class IVASInterpreter : public virtual IVrkAppServerInterface {
 public:
  static constexpr const char* kGuid = "{E9DEB8E1-D4CD-4092-9049-BCC692C9711C}";
  // Runs the command text; the texts are the interpreter's feedback.
  virtual bool RunCommand(const std::string& command, int& errorPos, std::string& extraInfo,
                          std::string& debugInfo) = 0;
  virtual void GetReturnedObjects(std::vector<TReturnedServerObject>& objects) = 0;
  virtual void GetReturnedValues(std::vector<double>& values) = 0;
};

class IVASObjectRegistry : public virtual IVrkAppServerInterface {
 public:
  static constexpr const char* kGuid = "{9EEF8193-3189-4C12-B803-9B361C43A45F}";
  virtual objectmodel::TVrkObject* FindObjectByName(const std::string& name) = 0;
  virtual objectmodel::TVrkObject* FindObjectByID(const objectmodel::TUniqueID& id) = 0;
  virtual void ListObjectCommands(objectmodel::TVrkObject& object, std::vector<std::string>& names) = 0;
};

// Property values by name, in the order the adapter gives them.
using TIntrinsicPropertiesMap = std::vector<std::pair<std::string, objectmodel::TVarRec>>;

// A listable object seen as a list of content trees.
class TVASListAccess {
 public:
  virtual ~TVASListAccess() = default;
  virtual int Count() const = 0;
  // The items from "start" up to, not including, "stop".
  virtual std::unique_ptr<TVASListAccess> SubList(int start, int stop) const = 0;
  virtual std::unique_ptr<TVASContentData> Item(int index) const = 0;
};

class IVASObjectRepresenter : public virtual IVrkAppServerInterface {
 public:
  static constexpr const char* kGuid = "{BDBB2158-424E-4659-825E-8CB28D11845D}";
  virtual void GetPropertyValues(objectmodel::TVrkObservableObject& object, TIntrinsicPropertiesMap& values) = 0;
  // The value of one property (at the phase when one is given); false with
  // "error" when it cannot be read.
  virtual bool GetPropertyValue(objectmodel::TVrkObservableObject& object, const std::string& propertyName,
                                objectmodel::TVrkObservableObject* phase, std::string& error,
                                objectmodel::TVarRec& value) = 0;
  // Nil when the object is not listable.
  virtual std::unique_ptr<TVASListAccess> GetListAccess(objectmodel::TVrkObject& object) = 0;
  // The text by which command text refers to the object; raises when the
  // object cannot be named safely in command text.
  virtual std::string GetCommandText(objectmodel::TVrkObject& object) = 0;
};

using TServerInterfaceList = std::vector<std::shared_ptr<IVrkAppServerInterface>>;

}  // namespace vrk::server
