/*
 * Collects the problems of a read and groups them. AddError looks for an entry with the same
 * severity and text, makes one if needed, and adds the object concerned to its targets. Within an
 * entry, targets are told apart by name. The object pointers are not owned, so they must not be
 * followed after their objects are gone.
 */
#include "objectmodel/storage/read_errors.h"

#include <algorithm>

#include "objectmodel/storage/storage_errors.h"

namespace vrk::objectmodel {

// An empty object name gives an entry without targets, which GetError relies on.
THPReadError::THPReadError(THPReadErrorSeverity severity, std::string error, const std::string& objectName,
                           TRootObject* offendingObject)
    : FError(std::move(error)), FSeverity(severity) {
  AddTargetObject(objectName, offendingObject);
}

std::string THPReadError::TargetObjectNamesCommaSeparated() const {
  std::string text;
  for (const TTarget& target : FObjectNames) {
    // Listed names are never empty, so the text is empty only before the first one.
    if (!text.empty()) text += ", ";
    text += target.Name;
  }
  text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
  return text;
}

// Only names are compared: a second object of the same name is dropped and the first pointer
// stays.
void THPReadError::AddTargetObject(const std::string& objectName, TRootObject* offendingObject) {
  if (objectName.empty()) return;
  for (const TTarget& target : FObjectNames)
    if (target.Name == objectName) return;
  FObjectNames.push_back({objectName, offendingObject});
}

void THPReadError::RemoveTargetObject(const std::string& objectName) {
  FObjectNames.erase(std::remove_if(FObjectNames.begin(), FObjectNames.end(),
                                    [&](const TTarget& target) { return target.Name == objectName; }),
                     FObjectNames.end());
}

void THPReadError::CheckIndex(int index) const {
  if (index < 0 || index >= TargetObjectsCount())
    throw EStorageError("Read error target index " + std::to_string(index) + " out of bounds (0.." +
                        std::to_string(TargetObjectsCount() - 1) + ")");
}

void THPReadError::Delete(int index) {
  CheckIndex(index);
  FObjectNames.erase(FObjectNames.begin() + index);
}

TRootObject* THPReadError::GetOffendingObject(int index) const {
  CheckIndex(index);
  return FObjectNames[static_cast<std::size_t>(index)].Object;
}

std::string THPReadError::GetTargetObjectName(int index) const {
  CheckIndex(index);
  return FObjectNames[static_cast<std::size_t>(index)].Name;
}

// The returned reference points into a vector. A later call that appends an entry may invalidate
// it, and sorting may put another entry in its place.
THPReadError& THPReadErrorList::GetError(THPReadErrorSeverity severity, const std::string& error) {
  for (THPReadError& item : FItems)
    if (item.Severity() == severity && item.Error() == error) return item;
  FItems.emplace_back(severity, error, std::string(), nullptr);
  return FItems.back();
}

void THPReadErrorList::AddError(THPReadErrorSeverity severity, const std::string& error, const std::string& objectName,
                                TRootObject* offendingObject) {
  GetError(severity, error).AddTargetObject(objectName, offendingObject);
}

void THPReadErrorList::SortByDecreasingSeverity() {
  std::sort(FItems.begin(), FItems.end(),
            [](const THPReadError& a, const THPReadError& b) { return a.Severity() > b.Severity(); });
}

const THPReadError& THPReadErrorList::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EStorageError("Read error index " + std::to_string(index) + " out of bounds (0.." +
                        std::to_string(Count() - 1) + ")");
  return FItems[static_cast<std::size_t>(index)];
}

// Delegates to the const overload to keep the bounds check in one place; casting const away is
// valid because this object is not const.
THPReadError& THPReadErrorList::Items(int index) {
  return const_cast<THPReadError&>(static_cast<const THPReadErrorList&>(*this).Items(index));
}

}  // namespace vrk::objectmodel
