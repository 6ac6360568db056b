#include "objectmodel/objectmodel_unit.h"

#include "objectmodel/blob_property.h"
#include "objectmodel/class_registry.h"
#include "objectmodel/class_table.h"
#include "objectmodel/command_line.h"
#include "objectmodel/derived_property.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/hidden_toggles.h"
#include "objectmodel/intrinsic_property.h"
#include "objectmodel/list_converters.h"
#include "objectmodel/names.h"
#include "objectmodel/object_property.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/property_registration.h"
#include "objectmodel/settings.h"
#include "objectmodel/storage/hierarchic_storage.h"
#include "objectmodel/storage/property_persisters.h"
#include "objectmodel/table_property.h"
#include "objectmodel/unique_id.h"
#include "objectmodel/user_feature.h"
#include "objectmodel/vrk_object.h"
#include "runtime/hidden_toggle_query.h"
#include "runtime/runtime_unit.h"

namespace vrk::objectmodel {

namespace {

// The classes of this library registered by type name.
const TClassTableEntry kClasses[] = {
    &TVrkObject::StaticClass,
    &TVrkObjectList::StaticClass,
    &TVrkObservableObject::StaticClass,
    &TVrkObservableObjectList::StaticClass,
    &TVrkIntrinsicProperty::StaticClass,
    &TVrkUserFeature::StaticClass,
    &TVrkUserFeatureList::StaticClass,
    &TIPBoolean::StaticClass,
    &TIPInteger::StaticClass,
    &TIPDouble::StaticClass,
    &TIPColor::StaticClass,
    &TIPText::StaticClass,
    &TIPLargeText::StaticClass,
    &TIPEnumeration::StaticClass,
    &TIPClassEnum::StaticClass,
    &TIPVrkObject::StaticClass,
    &TIPTable::StaticClass,
    &TIPDoubleWithUnit::StaticClass,
    &TIPBlob::StaticClass,
    &TIPImage::StaticClass,
    &TVrkSettings::StaticClass,
    &TVrkSettingsWithDefault::StaticClass,
    &TVrkIntrinsicPropertyDeclaration::StaticClass,
    &TIPIntegerDeclaration::StaticClass,
    &TIPDoubleDeclaration::StaticClass,
    &TIPEnumerationDeclaration::StaticClass,
    &TIPClassEnumDeclaration::StaticClass,
    &TIPDoubleWithUnitDeclaration::StaticClass,
};

void InitialiseObjectModelCore() {
  CreateGlobalUniqueIDRegister();
  // The keywords of the command language are invalid object names; they are
  // known before any name is checked (the classes are registered already:
  // "Object" is one of them).
  RegisterCommandLanguageReservedWords();
  TIntrPropDeclarationModifiers();  // connects the modifier registry to the declaration lists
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
  // The classes register their type names before the core adds the reserved
  // words of the command language, which include "Object".
  RegisterClassTable(kClasses);
  RegisterIntrinsicPropertyKinds();
  InitialiseObjectModelCore();
  InitialiseHierarchicStorage();
  InitialisePersisters();
  RegisterSettingsClasses();
  TObjectToListConverters::RegisterStandardConverters();
  // Further parts of the library add their initialise steps here, after the
  // core, in dependency order.
}

void FinaliseObjectModel() {
  // Further parts of the library add their finalise steps here, in reverse
  // order of InitialiseObjectModel.
  TObjectToListConverters::UnregisterStandardConverters();
  UnregisterSettingsClasses();
  FinalisePersisters();
  FinaliseHierarchicStorage();
  UnregisterClassTable(kClasses);
  FinaliseObjectModelCore();
  UnregisterIntrinsicPropertyKinds();
  runtime::SetHiddenToggleQuery({});
  FinaliseHiddenToggles();
  TParametersParser::FreeParser();
}

}  // namespace

runtime::TUnit& LibraryUnit() {
  static runtime::TUnit unit("objectmodel", {&runtime::LibraryUnit()}, InitialiseObjectModel, FinaliseObjectModel);
  return unit;
}

}  // namespace vrk::objectmodel
