#include "objectmodel/objectmodel_unit.h"

#include "objectmodel/class_registry.h"
#include "objectmodel/command_line.h"
#include "objectmodel/hidden_toggles.h"
#include "objectmodel/intrinsic_property.h"
#include "objectmodel/names.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_registration.h"
#include "objectmodel/settings.h"
#include "objectmodel/standard_properties.h"
#include "objectmodel/storage/hierarchic_storage.h"
#include "objectmodel/storage/property_persisters.h"
#include "objectmodel/unique_id.h"
#include "objectmodel/user_feature.h"
#include "objectmodel/vrk_object.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/runtime_unit.h"

namespace vrk::objectmodel {

namespace {

void InitialiseObjectModelCore() {
  CreateGlobalUniqueIDRegister();
  // The keywords of the command language are invalid object names; they are
  // known before any name is checked.
  RegisterCommandLanguageReservedWords();
  TTypeNameToClassRegistry& classes = TVrkObjectClassRegistry();
  classes.RegisterClass(TVrkObject::StaticClass());
  classes.RegisterClass(TVrkObjectList::StaticClass());
  classes.RegisterClass(TVrkObservableObject::StaticClass());
  classes.RegisterClass(TVrkObservableObjectList::StaticClass());
  classes.RegisterClass(TVrkIntrinsicProperty::StaticClass());
  classes.RegisterClass(TVrkUserFeature::StaticClass());
  classes.RegisterClass(TVrkUserFeatureList::StaticClass());
  TVrkIntrinsicPropertyDeclarationClassRegistry::RegisterClass(TVrkIntrinsicPropertyDeclaration::StaticClass());
  TIntrPropDeclarationModifiers();  // connects the modifier registry to the declaration lists
  RegisterStandardPropertyDeclarations();
}

void FinaliseObjectModelCore() {
  ClearRegisteredDeclarationLists();
  TVrkObservableObject::ClearLegacyNameMappings();
  TVrkUserFeature::ClearClassHooks();
  TVrkIntrinsicPropertyDeclarationClassRegistry::Clear();
  TVrkObjectClassRegistry().Clear();
  TVrkClassTypeNameCompatibilityRegistry::Clear();
  ClearReservedWordsAndNameCache();
  FreeGlobalUniqueIDRegister();
}

void InitialiseObjectModel() {
  InitialiseHiddenToggles();
  runtime::SetHiddenToggleQuery([](std::string_view name) { return HiddenSettingEnabled(name); });
  // The property kinds register their type names before the core adds the
  // reserved words of the command language, which include "Object".
  RegisterIntrinsicPropertyKinds();
  InitialiseObjectModelCore();
  InitialiseHierarchicStorage();
  InitialisePersisters();
  RegisterSettingsClasses();
  // Further parts of the library add their initialise steps here, after the
  // core, in dependency order.
}

void FinaliseObjectModel() {
  // Further parts of the library add their finalise steps here, in reverse
  // order of InitialiseObjectModel.
  UnregisterSettingsClasses();
  FinalisePersisters();
  FinaliseHierarchicStorage();
  FinaliseObjectModelCore();
  UnregisterIntrinsicPropertyKinds();
  runtime::SetHiddenToggleQuery({});
  FinaliseHiddenToggles();
  TParametersParser::FreeParser();
}

}  // namespace

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("objectmodel", {&runtime::LibraryUnit()}, InitialiseObjectModel,
                             FinaliseObjectModel);
  return unit;
}

}  // namespace vrk::objectmodel
