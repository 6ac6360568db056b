#pragma once
// TVrkObject, the base of every named model object, and TVrkObjectList, an
// object holding an ordered list of object references whose every change is
// an undo step.
//
// Life of an object:
//  * Objects are made with VrkNew<T>(args...) (or a class descriptor's
//    Create), never with plain new: VrkNew runs the constructor and then
//    AfterConstruction, the second construction stage that needs the final
//    class (GUID registration, the creation undo record, the default name,
//    InitializeNewObject of observable objects).
//  * Objects end through DestroyPermanently, reached through the deleter of
//    TVrkOwned<T>: it marks the object as being destroyed, runs the permanent
//    destroy callbacks (undo records forget the object), runs the DoDestroy
//    chain while the object is still whole, then deletes it.
//  * FreeWithUndo is the logical free: under a manager that records undo the
//    object stays in memory, without a registered name, owned by the
//    deletion record, until that record is destroyed; otherwise it is
//    destroyed at once. Callers hand their ownership to it (release the
//    TVrkOwned first, or use FreeWithUndo(TVrkOwned<T>&&)).
//  * However an object ends, its destructor takes it out of its manager's
//    name registry and of its GUID register: neither keeps an entry to a
//    freed object. The manager (when there is one) must outlive it.
//
// Every change that an object or a subclass makes is bracketed by
// BeginUndoSnapshot / EndUndoSnapshot (EndUndoSnapshotWithRollback on
// failure), which records a revert copy of the object's previous state once
// per snapshot.
//
// Threads: an object, its manager and its lists are used by one thread at a
// time.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "objectmodel/class_descriptor.h"
#include "objectmodel/errors.h"
#include "objectmodel/root_object.h"
#include "objectmodel/unique_id.h"

namespace vrk::objectmodel {

class TVrkObjectManager;

// Makes an object of class T with the given constructor arguments and runs
// its second construction stage. When that stage fails the object is
// destroyed and the error goes on.
template <class T, class... TArgs>
TVrkOwned<T> VrkNew(TArgs&&... args);

class TVrkObject : public TRootObject {
  // ClassType() is the class of the object (its class reference).
  VRK_ROOT_CLASS(TVrkObject)
 public:
  // Marks the family of TVrkObject for the factories of VRK_CLASS.
  static constexpr bool kIsVrkObject = true;

  // The constructor taking the object manager (nil allowed). Subclasses
  // take it as their first argument. Do not call directly: use VrkNew.
  explicit TVrkObject(TVrkObjectManager* objectManager);
  ~TVrkObject() override;
  TVrkObject(const TVrkObject&) = delete;
  TVrkObject& operator=(const TVrkObject&) = delete;

  // Second construction stage (run by VrkNew): GUID, creation record, default
  // name. Overrides call the inherited step first.
  virtual void AfterConstruction();
  // Destroys the object now (the deleter of TVrkOwned calls it).
  void DestroyPermanently();

  // Makes a revert copy: an object of the given class without manager,
  // flagged CreatedForRevert, with the default name and a GUID in the global
  // register.
  static TVrkOwned<TVrkObject> CreateForRevert(const TClassDescriptor& aClass);

  // --- virtual operations ---
  virtual void BeforeAssign() {}
  virtual void AfterAssign() {}
  virtual void BeforeFreeWithoutUndo() {}
  // Empty text and true unless IsFreedOrBeingDestroyed.
  virtual bool CanModify(std::string& errorText) const;
  // True when one class inherits from the other; false for nil.
  virtual bool IsRelatedTo(const TVrkObject* other) const;
  virtual std::string GetCaption() const { return GetName(); }
  // "%s [%s]" of caption and name when they differ (case-sensitive), else the name.
  virtual std::string GetDescriptiveCaption() const;
  virtual std::string GetName() const { return FName; }
  // A manager that records undo, and the object not locked.
  virtual bool GetRevertEnabled() const;
  virtual TVrkObjectManager* GetObjectManager() const { return FObjectManager; }
  // The copying step of Assign; the source is of a compatible class.
  virtual void AssignContents(const TVrkObject& source) {}
  virtual void MarkFreed();
  virtual void MarkUnfreed();
  virtual void BeginRevert() {}
  virtual void EndRevert() { MarkUnfreed(); }
  // A revert copy Assigned from this object when GetRevertEnabled, else nil.
  virtual TVrkOwned<TVrkObject> CreateRevertCopy();
  virtual bool RegisterName();
  virtual void UnregisterName();
  // The renaming rules: the first naming always succeeds (made unique);
  // renaming to a taken or invalid name is ignored without an error.
  virtual void SetName(const std::string& value);
  // Body of the destructor; overrides clean up and then call the inherited
  // step.
  virtual void DoDestroy();
  // BeginUndoSnapshot(""), FLocked set, SetName(source's name), BeforeAssign,
  // AssignContents, AfterAssign, FLocked restored, EndUndoSnapshot. The GUID
  // and the manager are not copied.
  virtual void Assign(const TVrkObject& source);
  // Moves the object to another manager's name registry; raises
  // "Registration of object %s failed!" or "Failed registering %s even after
  // renaming to %s!".
  virtual void MigrateToOtherManager(TVrkObjectManager* newManager, bool autoRename);
  virtual void BeginUndoSnapshot(const std::string& actionName);
  virtual void EndUndoSnapshot();
  virtual void EndUndoSnapshotWithRollback();
  // Not nil and of exactly the same class.
  virtual bool IsCompatibleObject(const TVrkObject* other) const;

  // --- non-virtual operations ---
  // The class's type name (TClassDescriptor::TypeName).
  std::string GetObjectTypeName() const { return ClassType().TypeName(); }
  bool AllowModification(std::string& errorText) const;
  bool AllowModification() const;
  // Logical free (see the file comment). Consumes the caller's ownership.
  void FreeWithUndo();
  // Renames from an arbitrary text (MakeValidObjectName, unique name).
  void SetNameBasedOnString(const std::string& text);
  void SetUniqueID(const TUniqueID& id);
  static TUniqueID GetGUIDOrEmptyGUID(const TVrkObject* object);

  const TUniqueID& UniqueID() const { return FUniqueID; }
  std::string Name() const { return GetName(); }
  TVrkObjectManager* ObjectManager() const { return GetObjectManager(); }
  bool RevertEnabled() const { return GetRevertEnabled(); }
  // The manager exists and is undoing or redoing.
  bool RevertOperationInProgress() const;
  bool CreatedForRevert() const { return FCreatedForRevert; }
  bool IsFreed() const { return FIsFreed; }
  bool IsBeingDestroyed() const { return FIsBeingPermanentlyDestroyed; }
  bool IsBeingFreedWithUndo() const { return FIsBeingFreedWithUndo; }
  bool IsFreedOrBeingDestroyed() const { return FIsFreed || FIsBeingPermanentlyDestroyed; }
  bool Locked() const { return FLocked; }
  // The manager's GUID register, else the global register.
  TUniqueIDRegister& DefaultUIDRegister() const;

  // Callbacks run when the object is really destroyed (used by undo
  // records). "owner" identifies the caller for RemovePermanentDestroyCallbacksOf.
  // CallPermanentDestroyCallbacks runs them once: they are gone afterwards.
  using TDestroyCallback = std::function<void(TVrkObject* sender)>;
  void AddPermanentDestroyCallback(const void* owner, TDestroyCallback callback);
  void CallPermanentDestroyCallbacks();
  void RemovePermanentDestroyCallbacksOf(const void* owner);

  // Sets FLocked for the lifetime of the guard and restores the old value.
  class TLockGuard {
   public:
    explicit TLockGuard(TVrkObject& object) : FObject(object), FSaved(object.FLocked) { object.FLocked = true; }
    ~TLockGuard() { FObject.FLocked = FSaved; }
    TLockGuard(const TLockGuard&) = delete;
    TLockGuard& operator=(const TLockGuard&) = delete;

   private:
    TVrkObject& FObject;
    bool FSaved;
  };

 protected:
  // For subclasses that set the name without the renaming rules (undo swaps,
  // migration).
  void SetNameField(std::string name) { FName = std::move(name); }
  void SetObjectManagerField(TVrkObjectManager* manager) { FObjectManager = manager; }
  void SetLocked(bool value) { FLocked = value; }
  void SetIsFreedField(bool value) { FIsFreed = value; }
  // Registers the object in "uidRegister" instead of the default register
  // (CreateWithUIDRegister); call from a constructor, before AfterConstruction.
  void UseUIDRegister(TUniqueIDRegister* uidRegister);

 private:
  template <class T, class... TArgs>
  friend TVrkOwned<T> VrkNew(TArgs&&... args);
  friend class TVrkRevertObjectMap_Memento;

  std::string FName;
  TUniqueID FUniqueID;
  bool FLocked = true;
  bool FCreatedForRevert = false;
  struct TCallback {
    const void* Owner;
    TDestroyCallback Callback;
  };
  std::unique_ptr<std::vector<TCallback>> FPermanentDestroyCallbacks;
  TVrkObjectManager* FObjectManager = nullptr;
  TUniqueIDRegister* FConstructionUIDRegister = nullptr;
  bool FIsFreed = false;
  bool FIsBeingPermanentlyDestroyed = false;
  bool FIsBeingFreedWithUndo = false;
};

// Runs "body" inside an undo snapshot of "object" named "actionName"; the
// snapshot is ended also when the body fails, and the failure passes on.
template <class TBody>
void InUndoSnapshot(TVrkObject& object, const std::string& actionName, TBody&& body) {
  object.BeginUndoSnapshot(actionName);
  try {
    body();
  } catch (...) {
    object.EndUndoSnapshot();
    throw;
  }
  object.EndUndoSnapshot();
}

// Hands the object to FreeWithUndo (nothing for nil).
template <class T>
void FreeWithUndo(TVrkOwned<T>&& object) {
  if (object) object.release()->FreeWithUndo();
}

// Checked cast: nil for nil, the object when it is of class T or derives
// from it, else EInvalidCast naming both classes.
template <class T, class TFrom>
T* CheckedCast(TFrom* object);

// The notifications of the inner list of TVrkObjectList.
enum class TListNotification { lnAdded, lnExtracted, lnDeleted };

// An ordered list of object references, owning them or not. The ownership
// rule lives in ListNotify: a deleted item of an owning list is freed with
// FreeWithUndo (destroyed at once when the list itself is being destroyed);
// an extracted item is never freed. Undo swaps and revert copies exchange
// the references of a locked list without freeing anything, which is why
// the items are held as plain references and freed only by that rule.
// Nil entries are allowed and produce no notifications.
class TVrkObjectList : public TVrkObject {
  VRK_CLASS(TVrkObjectList)
 public:
  TVrkObjectList(TVrkObjectManager* objectManager, bool ownsObjects);
  explicit TVrkObjectList(TVrkObjectManager* objectManager) : TVrkObjectList(objectManager, false) {}

  int Count() const { return static_cast<int>(FItems.size()); }
  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool value) { FOwnsObjects = value; }

  // Changing operations; each runs inside an undo snapshot of the list.
  int Add(TVrkObject* object);
  void Insert(int index, TVrkObject* object);
  void SetItem(int index, TVrkObject* object);
  void Delete(int index);
  int Remove(TVrkObject* object);
  TVrkObject* Extract(TVrkObject* object);
  virtual void Clear();
  void Sort(const std::function<int(TVrkObject*, TVrkObject*)>& compare);
  void SortByName();
  void Exchange(int i, int j);
  void Extend(const TVrkObjectList& source);
  void RemoveDuplicates();
  // Removes nil entries; no snapshot.
  virtual void Pack();

  // Read operations; a bad index raises runtime::EIndexOutOfBounds naming it.
  TVrkObject* GetItem(int index) const;
  TVrkObject* First() const { return GetItem(0); }
  TVrkObject* Last() const { return GetItem(Count() - 1); }
  int IndexOf(const TVrkObject* object) const;
  bool Contains(const TVrkObject* object) const { return IndexOf(object) >= 0; }
  int IndexOfID(const TUniqueID& id) const;
  std::string NamesAsCommaText(const std::string& separator) const;
  void MigrateWithContentsToOtherManager(TVrkObjectManager* newManager, bool autoRename);
  const std::vector<TVrkObject*>& Items() const { return FItems; }

  void AssignContents(const TVrkObject& source) override;
  void MarkFreed() override;
  void MarkUnfreed() override;
  void DoDestroy() override;

  // The ownership rule (see the class comment); subclasses extend it.
  virtual void ListNotify(TVrkObject* item, TListNotification action);

 protected:
  // Inner-list primitives: change the vector and notify (no snapshot).
  void InnerAdd(TVrkObject* object);
  void InnerInsert(int index, TVrkObject* object);
  void InnerPut(int index, TVrkObject* object);
  void InnerDelete(int index);
  TVrkObject* InnerExtract(TVrkObject* object);
  void InnerClear();
  void CheckIndex(int index, bool allowEnd) const;
  // Scoped switch of OwnsObjects.
  class TOwnsObjectsOff {
   public:
    explicit TOwnsObjectsOff(TVrkObjectList& list) : FList(list), FSaved(list.FOwnsObjects) {
      list.FOwnsObjects = false;
    }
    ~TOwnsObjectsOff() { FList.FOwnsObjects = FSaved; }

   private:
    TVrkObjectList& FList;
    bool FSaved;
  };

 private:
  std::vector<TVrkObject*> FItems;
  bool FOwnsObjects = false;
};

// Iterates a TVrkObjectList, casting each item to T (checked); usable in
// range-for: for (T* item : TVrkObjectListEnumerator<T>(list)).
template <class T>
class TVrkObjectListEnumerator {
 public:
  explicit TVrkObjectListEnumerator(const TVrkObjectList& list) : FList(&list) {}
  bool MoveNext() {
    if (FIndex >= FList->Count()) return false;
    ++FIndex;
    return FIndex < FList->Count();
  }
  T* GetCurrent() const { return CheckedCast<T>(FList->GetItem(FIndex)); }

  class iterator {
   public:
    iterator(const TVrkObjectList* list, int index) : FList(list), FIndex(index) {}
    T* operator*() const { return CheckedCast<T>(FList->GetItem(FIndex)); }
    iterator& operator++() {
      ++FIndex;
      return *this;
    }
    bool operator!=(const iterator& other) const { return FIndex < FList->Count() && FIndex != other.FIndex; }

   private:
    const TVrkObjectList* FList;
    int FIndex;
  };
  iterator begin() const { return iterator(FList, 0); }
  iterator end() const { return iterator(FList, FList->Count()); }

 private:
  const TVrkObjectList* FList;
  int FIndex = -1;
};

// ---------------------------------------------------------------------------

namespace detail {
// Flag read by the next TVrkObject constructor (CreateForRevert).
bool& NextObjectIsForRevert();
}  // namespace detail

template <class T, class... TArgs>
TVrkOwned<T> VrkNew(TArgs&&... args) {
  TVrkOwned<T> object(new T(std::forward<TArgs>(args)...));
  object->AfterConstruction();
  return object;
}

template <class T, class TFrom>
T* CheckedCast(TFrom* object) {
  if (object == nullptr) return nullptr;
  if (auto* result = dynamic_cast<T*>(object)) return result;
  throw EInvalidCast(VrkFormat("Invalid class typecast: %s is not a %s", object->ClassType().ClassName().c_str(),
                               T::StaticClass().ClassName().c_str()));
}

}  // namespace vrk::objectmodel
