#include "commands/project_helpers.h"

namespace vrk::commands {

const std::vector<const objectmodel::TClassDescriptor*>& ProjectHelperClasses() {
  static const std::vector<const objectmodel::TClassDescriptor*> classes = {
      &TEnvironmentHelper::StaticClass(), &TMemoryHelper::StaticClass(), &TThreadingHelper::StaticClass(),
      &TExceptionHelper::StaticClass(),   &TListifier::StaticClass(),    &TGroupInfoGetter::StaticClass(),
      &TTabulateHelper::StaticClass()};
  return classes;
}

objectmodel::TVrkOwned<objectmodel::TVrkObject> NewHelperObject(const objectmodel::TClassDescriptor& helperClass) {
  objectmodel::TVrkOwned<objectmodel::TVrkObject> object = helperClass.Create(nullptr);
  object->SetName(object->GetObjectTypeName());
  return object;
}

}  // namespace vrk::commands
