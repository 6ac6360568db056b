#pragma once
// Settings objects and settings files.
//
// A settings object is an observable object whose intrinsic properties are
// not declared by its class but made by name when a value is first set: a
// small named-value store with typed values (text, integer, number, Boolean,
// picture, bytes), undo and change notification. Each run-time property has
// a plain declaration (name, requested kind, empty configuration, no
// caption) owned by the object.
//
// TVrkSettingsWithDefault adds its file: it is written to and read from a
// settings file through the hierarchic storage form chosen by the file's
// extension (".settings.xml": the XML form) and the settings persister, a
// storage tree whose root is "Settings" with one child per stored property,
// named with the property's type name and carrying its own "ID" and "Name".
// File access is retried 10 times, 50 ms apart, to ride out another process
// that holds the file for a moment.
//
// Failures: with ReportPersistenceErrors (default false) a failed load or
// save raises EVrkException naming the file and the reason; without it the
// failure is written to the global log and the object keeps its values. A
// settings object whose last load failed does not save itself over that
// file on destruction (AutoSaveOnDestroy), so a damaged file is left for
// the user to inspect.
//
// Password properties are stored without their text, in settings files and
// in every other stored object: RegisterSettingsClasses registers a
// persister for them whose node carries no value, and reading keeps the
// current text.
//
// Settings objects are used on one thread (the main thread).

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "objectmodel/blob_property.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/property_kinds.h"

namespace vrk::objectmodel {

class THierarchicStorage;
class THPObject;
class THPReadErrorList;

class TVrkSettings : public TVrkObservableObject {
  VRK_CLASS(TVrkSettings)
 public:
  explicit TVrkSettings(TVrkObjectManager* objectManager);

  // The value of the property of that name when it exists and is of the
  // kind (or a subclass), else "defaultValue".
  std::string GetString(const std::string& name, const std::string& defaultValue) const;
  std::int32_t GetInteger(const std::string& name, std::int32_t defaultValue) const;
  double GetDouble(const std::string& name, double defaultValue) const;
  bool GetBoolean(const std::string& name, bool defaultValue) const;
  // A new graphic rebuilt from the image property of that name (the caller
  // owns it), or nil.
  std::unique_ptr<TGraphic> GetNewGraphic(const std::string& name) const;
  // The byte stream of the blob property of that name, or nil. The stream
  // belongs to the property.
  const TBytesStream* GetNewBlob(const std::string& name) const;

  // Take or make the property of that name and kind, then set the value
  // through the kind's setter (undoable and notified when it changes).
  void SetString(const std::string& name, const std::string& value);
  void SetInteger(const std::string& name, std::int32_t value);
  void SetDouble(const std::string& name, double value);
  void SetBoolean(const std::string& name, bool value);
  void SetGraphic(const std::string& name, const TGraphic* graphic);
  void SetBLOB(const std::string& name, const TBytesStream* stream);

  // The property of that name when its class is "propClass" or derives from
  // it; a property of that name and another class is removed and freed
  // first. A missing property is made from a new plain declaration kept by
  // this object and appended to the property list.
  TVrkIntrinsicProperty& GetOrCreateProperty(const std::string& name, const TClassDescriptor& propClass);
  // Removes and frees the property of that name (and its run-time
  // declaration); false when there is none.
  bool RemoveProperty(const std::string& name);
  // Whether the property was made at run time (not declared by the class).
  bool IsRunTimeProperty(const TVrkIntrinsicProperty& property) const;

  // From another settings object: the property list and the run-time
  // declarations are rebuilt like the source's, then the values copied.
  void CopyIntrinsicPropertiesFrom(const TVrkObservableObject& source, TCopyIPOptions options) override;
  using TVrkObservableObject::CopyIntrinsicPropertiesFrom;

 protected:
  // Frees a run-time declaration whose property was taken out of the list
  // and has been freed.
  void ReleaseRunTimeDeclaration(const TVrkIntrinsicPropertyDeclaration* declaration);

 private:
  std::vector<std::unique_ptr<TVrkIntrinsicPropertyDeclaration>> FDeclarationsGarbageCollect;
};

class TVrkSettingsWithDefault : public TVrkSettings {
  VRK_CLASS(TVrkSettingsWithDefault)
 public:
  explicit TVrkSettingsWithDefault(TVrkObjectManager* objectManager) : TVrkSettings(objectManager) {}

  // The per-user folder ($XDG_CONFIG_HOME, else ~/.config) when
  // "discriminateUser", else the all-users folder (CommonSettingsFolder),
  // then "Gorvan/", then "appIdentifier/" when not empty, then
  // "<settingsIdentifier>.settings.xml".
  static std::string MakeDefaultSettingsFileName(const std::string& appIdentifier,
                                                 const std::string& settingsIdentifier, bool discriminateUser);
  // The all-users settings folder: the first folder of $XDG_CONFIG_DIRS,
  // else /etc/xdg, unless set with SetCommonSettingsFolder (an empty text
  // restores that default). Ends with "/".
  static std::string CommonSettingsFolder();
  static void SetCommonSettingsFolder(const std::string& folder);

  virtual void AfterLoad() {}
  virtual void BeforeSave() {}
  virtual std::string GetDefaultFileName(const std::string& appIdentifier, const std::string& settingsIdentifier,
                                         bool discriminateUser) const {
    return MakeDefaultSettingsFileName(appIdentifier, settingsIdentifier, discriminateUser);
  }
  // Both set CachedFileName first, whatever follows. A missing file changes
  // nothing on load. See the file comment for failures.
  virtual void LoadFromFile(const std::string& fileName);
  virtual void SaveToFile(const std::string& fileName);

  void LoadFromDefault(const std::string& appIdentifier, const std::string& settingsIdentifier, bool discriminateUser);
  void SaveToDefault(const std::string& appIdentifier, const std::string& settingsIdentifier, bool discriminateUser);
  // Raise EVrkException "Cannot load %s from cached file name because it
  // hasn't been cached yet" / "Cannot persist %s to cached file name because
  // it hasn't been cached yet" (the class name) without a cached name.
  void LoadFromCachedFileName();
  void SaveToCachedFileName();

  const std::string& CachedFileName() const { return FCachedFileName; }
  void SetCachedFileName(const std::string& value) { FCachedFileName = value; }
  bool ReportPersistenceErrors() const { return FReportPersistenceErrors; }
  void SetReportPersistenceErrors(bool value) { FReportPersistenceErrors = value; }
  bool AutoSaveOnDestroy() const { return FAutoSaveOnDestroy; }
  void SetAutoSaveOnDestroy(bool value) { FAutoSaveOnDestroy = value; }
  // The last load from CachedFileName failed (the file is damaged or could
  // not be read); cleared by a successful load or save.
  bool LastLoadFailed() const { return FLastLoadFailed; }

 protected:
  void DoDestroy() override;

 private:
  // A failure of a load or save: raised with ReportPersistenceErrors, else
  // logged.
  void HandleFailure(const std::string& message) const;
  // The steps shared by loading and saving: the storage form of the file's
  // extension, the cached file name, the "Settings" root and this object's
  // persister. False (after HandleFailure) when a form or persister is missing.
  bool PrepareFilePersisting(const std::string& fileName, std::unique_ptr<THierarchicStorage>& root,
                             const THPObject*& persister);

  std::string FCachedFileName;
  bool FReportPersistenceErrors = false;
  bool FAutoSaveOnDestroy = false;
  bool FLastLoadFailed = false;
};

// The road between a settings object and a storage tree whose root is the
// "Settings" node (used by the settings persister; exposed for the file
// forms and tests). Writing: "ID" and "Name" of the object, then one child
// per property except "Name", "Comments" and derived ones.
void PersistSettingsToStorage(const TVrkSettings& settings, THierarchicStorage& root);
// Reading: "ID" and "Name", then each child whose name is the type name of a
// registered property class: the property named by the child's "Name" is
// taken or made with GetOrCreateProperty and read. Other children are
// skipped. Problems are added to "errors" when given.
void LoadSettingsFromStorage(TVrkSettings& settings, THierarchicStorage& root, THPReadErrorList* errors);

// Unit steps (after the persisters of the storage are registered): the
// settings persister and the password persister.
void RegisterSettingsClasses();
void UnregisterSettingsClasses();

}  // namespace vrk::objectmodel
