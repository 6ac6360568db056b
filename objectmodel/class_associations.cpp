/*
 * Picks the association object that fits a class best and remembers the answer. The container owns
 * the objects in registration order, and its two caches hold plain pointers to them, so adding or
 * removing an association clears both caches under the same lock. TClassObjectAssociations adds
 * the rule about duplicate classes on top and passes the rest to the container. Pointers handed
 * out stay owned by the container and end with the association's removal.
 */
#include "objectmodel/class_associations.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "objectmodel/errors.h"
#include "objectmodel/vrk_object.h"
#include "runtime/errors.h"

namespace vrk::objectmodel {

// Here -1 in currentBestFitness means no candidate so far. Scores -1, 3, 3, 1 in turn give false,
// true, false, true, leaving 1 as the best.
bool TAbstractAssociationRegistry::IsBetterFitness(int candidateFitness, int& currentBestFitness) {
  if (candidateFitness == -1) return false;
  if (currentBestFitness != -1 && candidateFitness >= currentBestFitness) return false;
  currentBestFitness = candidateFitness;
  return true;
}

void TAssociationsContainer::Add(std::unique_ptr<TAssociation> association) {
  std::lock_guard lock(FMutex);
  FObjects.push_back(std::move(association));
  // A new candidate may beat a remembered answer, including a remembered null.
  FCache.clear();
  FCacheByClass.clear();
}

void TAssociationsContainer::Remove(const TAssociation* association) {
  // Declared outside the locked block, so the association's destructor runs after the mutex is
  // released.
  std::unique_ptr<TAssociation> removed;
  {
    std::lock_guard lock(FMutex);
    FCache.clear();
    FCacheByClass.clear();
    auto it = std::find_if(FObjects.begin(), FObjects.end(), [&](const auto& a) { return a.get() == association; });
    if (it == FObjects.end()) return;
    removed = std::move(*it);
    FObjects.erase(it);
  }
}

int TAssociationsContainer::Count() const {
  std::lock_guard lock(FMutex);
  return static_cast<int>(FObjects.size());
}

TAssociation* TAssociationsContainer::GetItems(int index) const {
  std::lock_guard lock(FMutex);
  if (index < 0 || index >= static_cast<int>(FObjects.size())) {
    throw runtime::EIndexOutOfBounds(VrkFormat("Association index out of bounds (%d)", index));
  }
  return FObjects[index].get();
}

// GetSupportLevel runs with the lock held. The recursive mutex lets it query this container from
// the same thread, but adding or removing associations there would invalidate the loop.
TAssociation* TAssociationsContainer::GetAssociationFor(const TClassDescriptor* targetClass) {
  std::lock_guard lock(FMutex);
  auto cached = FCache.find(targetClass);
  if (cached != FCache.end()) return cached->second;
  int best = -1;
  TAssociation* answer = nullptr;
  for (const auto& association : FObjects) {
    if (IsBetterFitnessOf(AssociationFitness(targetClass, *association), best)) {
      answer = association.get();
      // An exact match cannot be beaten by a later one, since ties keep the earlier candidate.
      if (best == 0) break;
    }
  }
  // Null is stored as well, so a class without a match is not searched again until the cache is
  // cleared.
  FCache[targetClass] = answer;
  return answer;
}

bool TAssociationsContainer::IsBetterFitnessOf(int candidate, int& best) {
  return TAbstractAssociationRegistry::IsBetterFitness(candidate, best);
}

// Compares the dynamic type, so an object of a derived class does not match its base. Misses are
// not remembered and scan the list again.
TAssociation* TAssociationsContainer::GetAssociationByClass(const std::type_index& associationClass) {
  std::lock_guard lock(FMutex);
  auto cached = FCacheByClass.find(associationClass);
  if (cached != FCacheByClass.end()) return cached->second;
  for (const auto& association : FObjects) {
    if (std::type_index(typeid(*association)) == associationClass) {
      FCacheByClass[associationClass] = association.get();
      return association.get();
    }
  }
  return nullptr;
}

void TAssociationsContainer::ClearCache() {
  std::lock_guard lock(FMutex);
  FCache.clear();
  FCacheByClass.clear();
}

TAssociation* TClassObjectAssociations::GetAssociationForObject(const TVrkObject* object) {
  return FContainer.GetAssociationFor(object != nullptr ? &object->ClassType() : nullptr);
}

namespace {
// The class name without its namespaces, as a message names it.
std::string AssociationClassName(const std::type_index& type) {
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter.
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  const std::size_t templateStart = name.find('<');
  // Searching backwards from the first "<" skips scopes inside template arguments:
  // "a::TFoo<b::TBar>" gives "TFoo<b::TBar>".
  const std::size_t scope = name.rfind("::", templateStart);
  return scope == std::string::npos ? name : name.substr(scope + 2);
}
}  // namespace

void TClassObjectAssociations::RegisterAssociation(std::unique_ptr<TAssociation> association) {
  const std::type_index type(typeid(*association));
  if (!FAllowsDuplicates && FContainer.GetAssociationByClass(type) != nullptr) {
    throw EVrkException(VrkFormat("An association object of type \"%s\" has already been registered",
                                  AssociationClassName(type).c_str()));
  }
  FContainer.Add(std::move(association));
}

void TClassObjectAssociations::UnregisterAssociationClass(const std::type_index& associationClass) {
  // Removes one association per call, the earliest registered, even when duplicates are allowed.
  if (TAssociation* association = FContainer.GetAssociationByClass(associationClass)) FContainer.Remove(association);
}

// Declared [[noreturn]] in the header, so it must end by throwing; TOOARClass relies on that to
// stop before adding the class again.
void RaiseDuplicateAssociationClass(const std::string& className) {
  throw EVrkException(VrkFormat("Cannot register the same Association class twice: %s", className.c_str()));
}

}  // namespace vrk::objectmodel
