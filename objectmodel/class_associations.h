#pragma once
// Class-object association registries: per-class behaviour chosen at run
// time by asking which registered candidate fits a class best.
//
// Every candidate reports a match score for the class asked about: -1 means
// no match, otherwise smaller is better and 0 is exact; the usual score is
// InheritanceDistance (class, the class the candidate serves). The
// candidate with the lowest score other than -1 wins; among equal scores the
// one registered first wins; when every candidate says -1 the answer is nil.
//
// Two kinds of registry follow that rule:
//  * TClassObjectAssociations holds association objects (TAssociation
//    subclasses) and owns them; it caches its answers per class. Each kind
//    of registry (persisters, accessors, viewers) is one instance, usually
//    kept by the unit that fills it.
//  * TOOARClass<TPrimary> holds association classes: long-lived objects
//    (usually function-local statics) that answer GetSupportLevel; it owns
//    nothing and caches nothing.
//
// Threads: a TClassObjectAssociations registry may be asked from any thread;
// its cache is read and written under the registry's lock on every path.
// Registration happens while units start and end.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "objectmodel/class_descriptor.h"

namespace vrk::objectmodel {

class TVrkObject;

class TAbstractAssociationRegistry {
 public:
  // False for -1; false when a best exists and the candidate is not
  // strictly smaller; otherwise the best becomes the candidate and true.
  static bool IsBetterFitness(int candidateFitness, int& currentBestFitness);
};

// An association object: answers its match score for a class.
class TAssociation {
 public:
  virtual ~TAssociation() = default;
  virtual int GetSupportLevel(const TClassDescriptor* aClass) const = 0;
};

// The association objects of one registry, owned, in registration order,
// with the per-class answer cache.
class TAssociationsContainer {
 public:
  TAssociationsContainer() = default;
  TAssociationsContainer(const TAssociationsContainer&) = delete;
  TAssociationsContainer& operator=(const TAssociationsContainer&) = delete;
  virtual ~TAssociationsContainer() = default;

  virtual int AssociationFitness(const TClassDescriptor* targetClass, const TAssociation& association) const {
    return association.GetSupportLevel(targetClass);
  }
  void Add(std::unique_ptr<TAssociation> association);
  // Removes and destroys the association; nothing when absent.
  void Remove(const TAssociation* association);
  int Count() const;
  TAssociation* GetItems(int index) const;
  // The best association for the class (cached, nil included).
  TAssociation* GetAssociationFor(const TClassDescriptor* targetClass);
  // The first association of exactly that C++ class (cached when found).
  TAssociation* GetAssociationByClass(const std::type_index& associationClass);
  void ClearCache();
  void Lock() { FMutex.lock(); }
  void Unlock() { FMutex.unlock(); }

 private:
  static bool IsBetterFitnessOf(int candidate, int& best);
  mutable std::recursive_mutex FMutex;
  std::vector<std::unique_ptr<TAssociation>> FObjects;
  std::unordered_map<const TClassDescriptor*, TAssociation*> FCache;
  std::unordered_map<std::type_index, TAssociation*> FCacheByClass;
};

class TClassObjectAssociations : public TAbstractAssociationRegistry {
 public:
  explicit TClassObjectAssociations(bool allowsDuplicateAssociationClasses = false)
      : FAllowsDuplicates(allowsDuplicateAssociationClasses) {}
  virtual ~TClassObjectAssociations() = default;

  int Count() const { return FContainer.Count(); }
  TAssociation* Items(int index) const { return FContainer.GetItems(index); }
  TAssociation* GetAssociationForClass(const TClassDescriptor* targetClass) {
    return FContainer.GetAssociationFor(targetClass);
  }
  // A nil object asks with a nil class.
  TAssociation* GetAssociationForObject(const TVrkObject* object);
  TAssociation* GetAssociationByClass(const std::type_index& associationClass) {
    return FContainer.GetAssociationByClass(associationClass);
  }
  // Takes ownership; raises "An association object of type \"%s\" has
  // already been registered" for a second association of the same C++ class
  // unless duplicates are allowed.
  void RegisterAssociation(std::unique_ptr<TAssociation> association);
  void UnregisterAssociation(const TAssociation* association) { FContainer.Remove(association); }
  void UnregisterAssociationClass(const std::type_index& associationClass);
  bool AllowsDuplicateAssociationClasses() const { return FAllowsDuplicates; }
  TAssociationsContainer& Associations() { return FContainer; }

 private:
  bool FAllowsDuplicates;
  TAssociationsContainer FContainer;
};

// A registry of association classes for a primary of type TPrimary (a class
// descriptor pointer in the object model). Association classes are not
// owned and must outlive their registration.
template <class TPrimary = const TClassDescriptor*>
class TOOARClass : public TAbstractAssociationRegistry {
 public:
  class TAssociationClass {
   public:
    virtual ~TAssociationClass() = default;
    virtual int GetSupportLevel(TPrimary primary) const = 0;
    // The name used in error messages.
    virtual std::string ClassName() const = 0;
  };
  using TChangedEvent = std::function<void(const TAssociationClass*)>;

  virtual ~TOOARClass() = default;

  int Count() const { return static_cast<int>(FClasses.size()); }
  int GetSupportLevelOf(int index, TPrimary primary) const { return FClasses.at(index)->GetSupportLevel(primary); }
  const std::vector<const TAssociationClass*>& AssociationClasses() const { return FClasses; }
  // Lowest score other than -1, earliest on ties; -1 when none fits.
  int GetBestIndex(TPrimary primary) const {
    int best = -1;
    int index = -1;
    for (int i = 0; i < Count(); ++i) {
      if (IsBetterFitness(GetSupportLevelOf(i, primary), best)) index = i;
    }
    return index;
  }
  // Raises "Cannot register the same Association class twice: %s".
  void RegisterAssociationClass(const TAssociationClass* associationClass);
  // Removes the first occurrence (nothing when absent); the change event
  // runs in either case.
  void UnregisterAssociationClass(const TAssociationClass* associationClass) {
    for (auto it = FClasses.begin(); it != FClasses.end(); ++it) {
      if (*it == associationClass) {
        FClasses.erase(it);
        break;
      }
    }
    AssociationClassesChanged(associationClass);
  }
  const TAssociationClass* GetAssociationClassFor(TPrimary primary) const {
    const int index = GetBestIndex(primary);
    return index < 0 ? nullptr : FClasses[index];
  }
  bool HasAssociationClassFor(TPrimary primary) const { return GetAssociationClassFor(primary) != nullptr; }
  void SetOnAssociationClassesChanged(TChangedEvent handler) { FOnChanged = std::move(handler); }
  virtual void AssociationClassesChanged(const TAssociationClass* associationClass) {
    if (FOnChanged) FOnChanged(associationClass);
  }

 private:
  std::vector<const TAssociationClass*> FClasses;
  TChangedEvent FOnChanged;
};

// Raises EVrkException with the message of a duplicate registration.
[[noreturn]] void RaiseDuplicateAssociationClass(const std::string& className);

template <class TPrimary>
void TOOARClass<TPrimary>::RegisterAssociationClass(const TAssociationClass* associationClass) {
  for (const TAssociationClass* registered : FClasses) {
    if (registered == associationClass) RaiseDuplicateAssociationClass(associationClass->ClassName());
  }
  FClasses.push_back(associationClass);
  AssociationClassesChanged(associationClass);
}

}  // namespace vrk::objectmodel
