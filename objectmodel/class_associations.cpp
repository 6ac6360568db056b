#include "objectmodel/class_associations.h"

#include <algorithm>
#include <typeinfo>

#include "objectmodel/errors.h"
#include "objectmodel/vrk_object.h"
#include "runtime/errors.h"

namespace vrk::objectmodel {

bool TAbstractAssociationRegistry::IsBetterFitness(int candidateFitness, int& currentBestFitness) {
  if (candidateFitness == -1) return false;
  if (currentBestFitness != -1 && candidateFitness >= currentBestFitness) return false;
  currentBestFitness = candidateFitness;
  return true;
}

void TAssociationsContainer::Add(std::unique_ptr<TAssociation> association) {
  std::lock_guard lock(mutex_);
  objects_.push_back(std::move(association));
  cache_.clear();
  cacheByClass_.clear();
}

void TAssociationsContainer::Remove(const TAssociation* association) {
  std::unique_ptr<TAssociation> removed;
  {
    std::lock_guard lock(mutex_);
    cache_.clear();
    cacheByClass_.clear();
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& a) { return a.get() == association; });
    if (it == objects_.end()) return;
    removed = std::move(*it);
    objects_.erase(it);
  }
}

int TAssociationsContainer::Count() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(objects_.size());
}

TAssociation* TAssociationsContainer::GetItems(int index) const {
  std::lock_guard lock(mutex_);
  if (index < 0 || index >= static_cast<int>(objects_.size())) {
    throw runtime::EIndexOutOfBounds(VrkFormat("Association index out of bounds (%d)", index));
  }
  return objects_[index].get();
}

TAssociation* TAssociationsContainer::GetAssociationFor(const TClassDescriptor* targetClass) {
  std::lock_guard lock(mutex_);
  auto cached = cache_.find(targetClass);
  if (cached != cache_.end()) return cached->second;
  int best = -1;
  TAssociation* answer = nullptr;
  for (const auto& association : objects_) {
    if (IsBetterFitnessOf(AssociationFitness(targetClass, *association), best)) {
      answer = association.get();
      if (best == 0) break;
    }
  }
  cache_[targetClass] = answer;
  return answer;
}

bool TAssociationsContainer::IsBetterFitnessOf(int candidate, int& best) {
  return TAbstractAssociationRegistry::IsBetterFitness(candidate, best);
}

TAssociation* TAssociationsContainer::GetAssociationByClass(const std::type_index& associationClass) {
  std::lock_guard lock(mutex_);
  auto cached = cacheByClass_.find(associationClass);
  if (cached != cacheByClass_.end()) return cached->second;
  for (const auto& association : objects_) {
    if (std::type_index(typeid(*association)) == associationClass) {
      cacheByClass_[associationClass] = association.get();
      return association.get();
    }
  }
  return nullptr;
}

void TAssociationsContainer::ClearCache() {
  std::lock_guard lock(mutex_);
  cache_.clear();
  cacheByClass_.clear();
}

TAssociation* TClassObjectAssociations::GetAssociationForObject(const TVrkObject* object) {
  return container_.GetAssociationFor(object != nullptr ? &object->ClassType() : nullptr);
}

void TClassObjectAssociations::RegisterAssociation(std::unique_ptr<TAssociation> association) {
  const std::type_index type(typeid(*association));
  if (!allowsDuplicates_ && container_.GetAssociationByClass(type) != nullptr) {
    throw EVrkException(VrkFormat("An association object of type \"%s\" has already been registered", type.name()));
  }
  container_.Add(std::move(association));
}

void TClassObjectAssociations::UnregisterAssociationClass(const std::type_index& associationClass) {
  if (TAssociation* association = container_.GetAssociationByClass(associationClass)) container_.Remove(association);
}

void RaiseDuplicateAssociationClass(const std::string& className) {
  throw EVrkException(VrkFormat("Cannot register the same Association class twice: %s", className.c_str()));
}

}  // namespace vrk::objectmodel
