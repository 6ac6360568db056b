/*
 * Links helper classes to the command layer, lists their descriptors in a fixed order and turns a
 * descriptor into a named object. Registration and removal are a pair keyed by the same class and
 * command name, so both must change together.
 */
#include "commands/project_helpers.h"

#include "commands/object_accessors.h"
#include "runtime/format.h"
#include "runtime/processor_info.h"

namespace vrk::commands {

void RegisterHelperCommands() {
  TObjectAccessors::Register(TThreadingHelper::StaticClass(), "processors", {}, [](TCommandContext& context) {
    // Both counts are read when the command runs, so a measurement made after registration shows
    // in the answer.
    context.SetText(runtime::FormatDot("Physical processors: %d\r\nLogical processors: %d",
                                       {runtime::PhysicalProcessorCount(), runtime::LogicalProcessorCount()}));
  });
}

void UnregisterHelperCommands() { TObjectAccessors::Unregister(&TThreadingHelper::StaticClass(), "processors"); }

const std::vector<const objectmodel::TClassDescriptor*>& ProjectHelperClasses() {
  // Built on the first call and kept until exit, so callers may hold on to the returned reference.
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
