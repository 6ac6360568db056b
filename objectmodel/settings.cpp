/*
 * Keeps named values of several kinds in one settings object and moves them to and from storage
 * files. Setters and loading both obtain their properties from GetOrCreateProperty, so a name
 * known only from a file becomes a property too. Declarations made that way are owned by
 * FDeclarationsGarbageCollect and must outlive their properties. File access goes through
 * PrepareFilePersisting, which creates the storage root, finds the persister and remembers the
 * file name. FLastLoadFailed connects a failed load with the automatic save in DoDestroy, which it
 * suppresses.
 */
#include "objectmodel/settings.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <typeindex>

#include "objectmodel/class_registry.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/names.h"
#include "objectmodel/object_property.h"
#include "objectmodel/storage/hierarchic_storage.h"
#include "objectmodel/storage/object_persisters.h"
#include "objectmodel/storage/persister.h"
#include "objectmodel/storage/property_persisters.h"
#include "runtime/logging.h"
#include "runtime/system_services.h"
#include "runtime/translation.h"

namespace vrk::objectmodel {

namespace {

constexpr int kFileAttempts = 10;
// Ten attempts have nine pauses between them, so a file that stays unavailable blocks the calling
// thread for at least 450 ms before the exception passes on.
constexpr auto kFileRetryPause = std::chrono::milliseconds(50);

// Runs "attempt" until it succeeds, at most kFileAttempts times, pausing
// after every failed attempt but the last; the last failure passes on.
template <class F>
void WithFileRetries(F&& attempt) {
  for (int i = 1;; ++i) {
    try {
      attempt();
      return;
    } catch (...) {
      if (i >= kFileAttempts) throw;
      std::this_thread::sleep_for(kFileRetryPause);
    }
  }
}

// The folder override is shared by the whole process, so CommonFolder is read and written under
// Mutex only.
struct TSettingsState {
  std::mutex Mutex;
  std::string CommonFolder;  // empty: the XDG default
};
TSettingsState& SettingsState() {
  // Created on first use, so it also works when called while other static objects are still being
  // initialised.
  static TSettingsState state;
  return state;
}

std::string WithTrailingSlash(std::string folder) {
  // An empty folder stays empty instead of turning into "/". SetCommonSettingsFolder relies on
  // this, as an empty CommonFolder means that no override is set.
  if (!folder.empty() && folder.back() != '/') folder.push_back('/');
  return folder;
}

// The persister of settings objects: the object's "ID" and "Name", then one
// node per stored property (see PersistSettingsToStorage).
class THPVrkSettings : public THPVrkObject {
 public:
  const TClassDescriptor* SupportedClass() const override { return &TVrkSettings::StaticClass(); }
  void DoPersistObject(TRootObject* object, THierarchicStorage& storage) const override {
    // An object of another class, or null, fails the cast and nothing is written.
    if (const auto* settings = dynamic_cast<const TVrkSettings*>(object)) PersistSettingsToStorage(*settings, storage);
  }
  void DoLoadObject(TRootObject* object, THierarchicStorage& storage, THPReadErrorList* errors) const override {
    if (auto* settings = dynamic_cast<TVrkSettings*>(object)) LoadSettingsFromStorage(*settings, storage, errors);
  }
};

// Password properties keep their node ("ID", "Name") but never their text,
// in settings files and in every other stored object.
class THPIPPassword : public THPIntrinsicProperty {
 public:
  const TClassDescriptor* SupportedClass() const override { return &TIPPassword::StaticClass(); }
  void WritePropertyValue(TVrkIntrinsicProperty&, THierarchicStorage&) const override {}
  // Reading is empty as well, so a text that a storage node happens to contain is ignored and the
  // password keeps its current value.
  void ReadPropertyValue(TVrkIntrinsicProperty&, THierarchicStorage&, THPReadErrorList*) const override {}
};

}  // namespace

// ---- TVrkSettings ----------------------------------------------------------

TVrkSettings::TVrkSettings(TVrkObjectManager* objectManager) : TVrkObservableObject(objectManager) {}

namespace {
// Gives null both for an unknown name and for a property of another kind, so the getters return
// their default in either case. Nothing is converted: GetDouble on a TIPInteger returns the
// default, while GetInteger on a TIPColor works because that class derives from TIPInteger.
template <class T>
const T* FindKind(const TVrkSettings& settings, const std::string& name) {
  return dynamic_cast<const T*>(settings.GetIntrinsicPropertyByName(name));
}
}  // namespace

std::string TVrkSettings::GetString(const std::string& name, const std::string& defaultValue) const {
  const auto* p = FindKind<TIPText>(*this, name);
  return p != nullptr ? p->Value() : defaultValue;
}

std::int32_t TVrkSettings::GetInteger(const std::string& name, std::int32_t defaultValue) const {
  const auto* p = FindKind<TIPInteger>(*this, name);
  return p != nullptr ? p->Value() : defaultValue;
}

double TVrkSettings::GetDouble(const std::string& name, double defaultValue) const {
  const auto* p = FindKind<TIPDouble>(*this, name);
  return p != nullptr ? p->Value() : defaultValue;
}

bool TVrkSettings::GetBoolean(const std::string& name, bool defaultValue) const {
  const auto* p = FindKind<TIPBoolean>(*this, name);
  return p != nullptr ? p->Value() : defaultValue;
}

// The caller owns the returned graphic; null stands for a missing property or one that is no
// image.
std::unique_ptr<TGraphic> TVrkSettings::GetNewGraphic(const std::string& name) const {
  const auto* p = FindKind<TIPImage>(*this, name);
  return p != nullptr ? p->GetNewGraphic() : nullptr;
}

// Returns the address of the property's own stream, not a copy. The caller must not delete it, nor
// keep it once the property is changed or removed.
const TBytesStream* TVrkSettings::GetNewBlob(const std::string& name) const {
  const auto* p = FindKind<TIPBlob>(*this, name);
  return p != nullptr ? &p->Value() : nullptr;
}

// This and the following setters create the property when the name is new. They also replace a
// property of an unrelated kind, so the kind of the last setter wins and the old value is lost.
void TVrkSettings::SetString(const std::string& name, const std::string& value) {
  CheckedCast<TIPText>(&GetOrCreateProperty(name, TIPText::StaticClass()))->SetValue(value);
}

void TVrkSettings::SetInteger(const std::string& name, std::int32_t value) {
  CheckedCast<TIPInteger>(&GetOrCreateProperty(name, TIPInteger::StaticClass()))->SetValue(value);
}

void TVrkSettings::SetDouble(const std::string& name, double value) {
  CheckedCast<TIPDouble>(&GetOrCreateProperty(name, TIPDouble::StaticClass()))->SetValue(value);
}

void TVrkSettings::SetBoolean(const std::string& name, bool value) {
  CheckedCast<TIPBoolean>(&GetOrCreateProperty(name, TIPBoolean::StaticClass()))->SetValue(value);
}

void TVrkSettings::SetGraphic(const std::string& name, const TGraphic* graphic) {
  CheckedCast<TIPImage>(&GetOrCreateProperty(name, TIPImage::StaticClass()))->LoadFromGraphic(graphic);
}

void TVrkSettings::SetBLOB(const std::string& name, const TBytesStream* stream) {
  CheckedCast<TIPBlob>(&GetOrCreateProperty(name, TIPBlob::StaticClass()))->SetValue(stream);
}

// Compares declaration addresses, not names: a property counts as created at run time when this
// object owns its declaration.
bool TVrkSettings::IsRunTimeProperty(const TVrkIntrinsicProperty& property) const {
  for (const auto& declaration : FDeclarationsGarbageCollect)
    if (declaration.get() == property.Declaration()) return true;
  return false;
}

bool TVrkSettings::RemoveProperty(const std::string& name) {
  TVrkIntrinsicPropertyList& list = GetIntrinsicPropertyList();
  TVrkIntrinsicProperty* property = list.GetByName(name);
  if (property == nullptr) return false;
  // Fetched before the removal because the property may not exist afterwards. The declaration in
  // turn is released last, since the property refers to it until it is gone.
  const TVrkIntrinsicPropertyDeclaration* declaration = property->Declaration();
  list.Remove(property);
  ReleaseRunTimeDeclaration(declaration);
  return true;
}

// Does nothing for a declaration that this object does not own, such as one that belongs to the
// class, so RemoveProperty can call it for both sorts.
void TVrkSettings::ReleaseRunTimeDeclaration(const TVrkIntrinsicPropertyDeclaration* declaration) {
  for (auto it = FDeclarationsGarbageCollect.begin(); it != FDeclarationsGarbageCollect.end(); ++it)
    if (it->get() == declaration) {
      FDeclarationsGarbageCollect.erase(it);
      return;
    }
}

TVrkIntrinsicProperty& TVrkSettings::GetOrCreateProperty(const std::string& name, const TClassDescriptor& propClass) {
  TVrkIntrinsicPropertyList& list = GetIntrinsicPropertyList();
  if (TVrkIntrinsicProperty* existing = list.GetByName(name)) {
    // A derived kind is good enough: SetString on a TIPPassword keeps the password property. The
    // reverse is not: a TIPText requested as TIPPassword is removed and created anew.
    if (existing->ClassType().InheritsFrom(&propClass)) return *existing;
    RemoveProperty(name);
  }
  // The declaration is stored before the property is created from it, because the property keeps
  // pointing to it. Growth of the vector moves the unique_ptr, not the declaration, so that
  // address stays valid.
  FDeclarationsGarbageCollect.push_back(
      std::make_unique<TVrkIntrinsicPropertyDeclaration>(name, propClass, TVrkIntrinsicPropertyConfig{}, ""));
  TVrkOwned<TVrkIntrinsicProperty> property = FDeclarationsGarbageCollect.back()->CreateInstanceOfProperty(this);
  // Ownership leaves the smart pointer here and goes to the property list with Add.
  TVrkIntrinsicProperty* raw = property.release();
  list.Add(raw);
  return *raw;
}

void TVrkSettings::CopyIntrinsicPropertiesFrom(const TVrkObservableObject& source, TCopyIPOptions options) {
  const auto* other = dynamic_cast<const TVrkSettings*>(&source);
  // A source that is no settings object has no run-time declarations to take over, and copying an
  // object onto itself would delete the very properties to be copied. Both cases leave the work to
  // the base class.
  if (other == nullptr || other == this) {
    TVrkObservableObject::CopyIntrinsicPropertiesFrom(source, options);
    return;
  }
  // Properties go first and their declarations after them, because the properties still refer to
  // these. Run-time properties that the source lacks are thereby dropped, and references to the
  // old properties become invalid.
  TVrkIntrinsicPropertyList& list = GetIntrinsicPropertyList();
  while (list.Count() > 0) list.Remove(list.Last());
  FDeclarationsGarbageCollect.clear();
  // Rebuilds the properties declared by the class, which the loop above removed together with the
  // run-time ones.
  for (const auto& declaration : IntrinsicPropertyDeclarations().Items()) {
    TVrkOwned<TVrkIntrinsicProperty> property = declaration->CreateInstanceOfProperty(this);
    list.Add(property.release());
  }
  for (const auto& declaration : other->FDeclarationsGarbageCollect) {
    // Each settings object owns its own duplicates, so source and copy can be destroyed in either
    // order.
    FDeclarationsGarbageCollect.push_back(declaration->CreateDuplicate());
    TVrkOwned<TVrkIntrinsicProperty> property = FDeclarationsGarbageCollect.back()->CreateInstanceOfProperty(this);
    list.Add(property.release());
  }
  // Up to here just the set of properties has been made to match; the base class copies the
  // contents.
  TVrkObservableObject::CopyIntrinsicPropertiesFrom(source, options);
}

// ---- The settings tree -----------------------------------------------------

void PersistSettingsToStorage(const TVrkSettings& settings, THierarchicStorage& root) {
  auto& object = const_cast<TVrkSettings&>(settings);  // the persisters take objects as writable
  THPVrkObject::PersistBaseProperties(object, root);
  for (int i = 0; i < settings.IntrinsicPropertiesCount(); ++i) {
    TVrkIntrinsicProperty* property = settings.GetIntrinsicProperty(i);
    const std::string name = property->GetName();
    // The name has already been written with the base properties. Neither "Name" nor "Comments",
    // in whatever ASCII case, gets a node of its own, and derived properties are left out too.
    if (SameTextAscii(name, "Name") || SameTextAscii(name, "Comments") || property->IsDerived()) continue;
    RequirePersisterFor(property).PersistObjectInSubStorage(property, root);
  }
}

// Merges the stored nodes into the settings: a property without a node keeps its value, and a node
// without a property creates one. errors may be null, in which case a node without a name is
// skipped silently.
void LoadSettingsFromStorage(TVrkSettings& settings, THierarchicStorage& root, THPReadErrorList* errors) {
  THPVrkObject::LoadBaseProperties(settings, root, errors);
  for (int i = 0; i < root.ChildCount(); ++i) {
    THierarchicStorage* node = root.GetChildByIndex(i);
    // The node's name is the type name of the property kind, and its "Name" value is the
    // property's name: a node "Integer" named "Width" leads to GetOrCreateProperty("Width",
    // TIPInteger). Nodes of unknown types or of classes that are no property kinds are passed over
    // without a message.
    const TClassDescriptor* propClass = TVrkObjectClassRegistry().GetClassByTypeName(node->Name());
    if (propClass == nullptr || !propClass->InheritsFrom(&TVrkIntrinsicProperty::StaticClass())) continue;
    const std::string name = node->GetNamedValue("Name", "");
    if (name.empty()) {
      if (errors != nullptr)
        errors->AddError(hresWarning,
                         VrkFormat(runtime::TranslateUiText("Settings node %d has no property name.").c_str(), i),
                         settings.Name(), &settings);
      continue;
    }
    TVrkIntrinsicProperty& property = settings.GetOrCreateProperty(name, *propClass);
    THPVrkObject::LoadBaseProperties(property, *node, errors);
    if (const THPObject* persister = THierarchicPersisters::GetPersisterFor(&property))
      persister->LoadObjectDirectlyFromStorage(&property, *node, errors);
  }
}

// ---- TVrkSettingsWithDefault -----------------------------------------------

std::string TVrkSettingsWithDefault::CommonSettingsFolder() {
  {
    // The lock covers just the look at the override and is released before the runtime call below.
    // The folder is returned by value, so a later SetCommonSettingsFolder does not affect the
    // caller's copy.
    std::lock_guard<std::mutex> lock(SettingsState().Mutex);
    if (!SettingsState().CommonFolder.empty()) return SettingsState().CommonFolder;
  }
  return WithTrailingSlash(runtime::GetCommonAppDataFolder());
}

void TVrkSettingsWithDefault::SetCommonSettingsFolder(const std::string& folder) {
  std::lock_guard<std::mutex> lock(SettingsState().Mutex);
  // An empty folder clears the override and brings back the default folder.
  SettingsState().CommonFolder = WithTrailingSlash(folder);
}

std::string TVrkSettingsWithDefault::MakeDefaultSettingsFileName(const std::string& appIdentifier,
                                                                 const std::string& settingsIdentifier,
                                                                 bool discriminateUser) {
  std::string folder = discriminateUser ? WithTrailingSlash(runtime::GetUserAppDataFolder()) : CommonSettingsFolder();
  folder += "Gorvan/";
  // Without an application identifier this level is left out, so no double slash arises.
  if (!appIdentifier.empty()) folder += appIdentifier + "/";
  return folder + settingsIdentifier + ".settings.xml";
}

// Raises or logs depending on FReportPersistenceErrors. Since it can return normally, callers must
// still leave their own work after calling it.
void TVrkSettingsWithDefault::HandleFailure(const std::string& message) const {
  if (FReportPersistenceErrors) throw EVrkException(message);
  runtime::LogToLogger(runtime::GlobalLogger(), runtime::llError, message);
}

bool TVrkSettingsWithDefault::PrepareFilePersisting(const std::string& fileName,
                                                    std::unique_ptr<THierarchicStorage>& root,
                                                    const THPObject*& persister) {
  // Takes the last extension only: "Main.settings.xml" gives ".xml", which selects the storage
  // class.
  const std::string extension = std::filesystem::path(fileName).extension().string();
  const THierarchicStorageClass storageClass = THierarchicStorageRegistry::GetStorageByExtension(extension);
  if (storageClass == nullptr) {
    HandleFailure(VrkFormat("Did not find storage class for file type \"%s\"", extension.c_str()));
    return false;
  }
  // Remembered as soon as the file type is known, before anything is read, so a file that does not
  // exist yet can still be the target of a later save. When called from LoadFromCachedFileName,
  // fileName is this very string, and the assignment changes nothing.
  FCachedFileName = fileName;
  root = storageClass->CreateRoot("Settings");
  persister = THierarchicPersisters::GetPersisterFor(this);
  if (persister == nullptr) {
    HandleFailure(VrkFormat("Did not find persister for class \"%s\"", ClassType().ClassName().c_str()));
    return false;
  }
  return true;
}

void TVrkSettingsWithDefault::LoadFromFile(const std::string& fileName) {
  std::unique_ptr<THierarchicStorage> root;
  const THPObject* persister = nullptr;
  if (!PrepareFilePersisting(fileName, root, persister)) return;
  std::error_code ec;
  // A missing file is no failure: the settings keep their current values, AfterLoad is not called
  // and FLastLoadFailed stays as it was.
  if (!std::filesystem::exists(fileName, ec)) return;
  try {
    // Only the file access is repeated; filling the settings from the tree happens once. An
    // exception from the persister or from AfterLoad counts as a failed load as well.
    WithFileRetries([&] { root->LoadFromFile(fileName, true); });
    persister->LoadObjectDirectlyFromStorage(this, *root, nullptr);
    AfterLoad();
    FLastLoadFailed = false;
  } catch (const std::exception& e) {
    // Set before HandleFailure, which may raise. The settings can be partly loaded at this point,
    // and the flag keeps DoDestroy from writing them over the file.
    FLastLoadFailed = true;
    HandleFailure(VrkFormat("File \"%s\" is corrupt,\r\n%s", fileName.c_str(), e.what()));
  }
}

void TVrkSettingsWithDefault::SaveToFile(const std::string& fileName) {
  std::unique_ptr<THierarchicStorage> root;
  const THPObject* persister = nullptr;
  if (!PrepareFilePersisting(fileName, root, persister)) return;
  try {
    // The whole tree is filled before the target is written, so a failure in BeforeSave or in the
    // persister never reaches the file.
    BeforeSave();
    persister->PersistObjectDirectlyInStorage(this, *root);
    WithFileRetries([&] { root->SaveToFile(fileName, true); });
    // After a successful save the file matches the settings again, so the automatic save is
    // allowed once more, even if an earlier load had failed.
    FLastLoadFailed = false;
  } catch (const std::exception& e) {
    HandleFailure(VrkFormat("Cannot write to file \"%s\",\r\n%s", fileName.c_str(), e.what()));
  }
}

void TVrkSettingsWithDefault::LoadFromDefault(const std::string& appIdentifier, const std::string& settingsIdentifier,
                                              bool discriminateUser) {
  LoadFromFile(GetDefaultFileName(appIdentifier, settingsIdentifier, discriminateUser));
}

void TVrkSettingsWithDefault::SaveToDefault(const std::string& appIdentifier, const std::string& settingsIdentifier,
                                            bool discriminateUser) {
  // The name is also cached on the way, so SaveToCachedFileName and the automatic save then use
  // the same default file.
  SaveToFile(GetDefaultFileName(appIdentifier, settingsIdentifier, discriminateUser));
}

void TVrkSettingsWithDefault::LoadFromCachedFileName() {
  // Raised whatever FReportPersistenceErrors says, since calling this before a load or save has
  // named a file is a usage error, not a file failure.
  if (FCachedFileName.empty())
    throw EVrkException(VrkFormat("Cannot load %s from cached file name because it hasn't been cached yet",
                                  ClassType().ClassName().c_str()));
  LoadFromFile(FCachedFileName);
}

void TVrkSettingsWithDefault::SaveToCachedFileName() {
  if (FCachedFileName.empty())
    throw EVrkException(VrkFormat("Cannot persist %s to cached file name because it hasn't been cached yet",
                                  ClassType().ClassName().c_str()));
  SaveToFile(FCachedFileName);
}

void TVrkSettingsWithDefault::DoDestroy() {
  // Objects that were never connected with a file are not saved, as there is no name to save to.
  if (FAutoSaveOnDestroy && !FCachedFileName.empty()) {
    if (FLastLoadFailed) {
      runtime::LogToLogger(
          runtime::GlobalLogger(), runtime::llWarning,
          VrkFormat("Settings file \"%s\" is not saved on exit because loading it failed", FCachedFileName.c_str()));
    } else {
      try {
        const bool report = FReportPersistenceErrors;
        FReportPersistenceErrors = false;  // never raise out of a destructor; failures are logged
        SaveToCachedFileName();
        FReportPersistenceErrors = report;
      } catch (const std::exception& e) {
        // Catches what SaveToFile does not turn into a log entry itself, such as an exception from
        // PrepareFilePersisting, which runs outside its try block.
        runtime::LogToLogger(runtime::GlobalLogger(), runtime::llError, e.what());
      }
    }
  }
  // Comes last because saving still reads the properties of this object.
  TVrkSettings::DoDestroy();
}

// Has to run before settings are loaded or saved, because PrepareFilePersisting looks the
// persister up in this registry.
void RegisterSettingsClasses() {
  THierarchicPersisters::RegisterPersister(std::make_unique<THPVrkSettings>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPIPPassword>());
}

void UnregisterSettingsClasses() {
  // Removal goes by the persister's own class, not by the class it supports, and in reverse order
  // of registration.
  THierarchicPersisters::UnregisterPersister(std::type_index(typeid(THPIPPassword)));
  THierarchicPersisters::UnregisterPersister(std::type_index(typeid(THPVrkSettings)));
}

}  // namespace vrk::objectmodel
