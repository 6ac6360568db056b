#pragma once
// The problems met while reading objects from a storage tree. A read does
// not stop at a gap or an unknown node: the persisters record what they met
// in a THPReadErrorList owned by the caller of the read, grouped into one
// entry per pair of severity and text, each listing the objects it concerns.

#include <string>
#include <vector>

#include "objectmodel/root_object.h"

namespace vrk::objectmodel {

enum THPReadErrorSeverity { hresInfo = 0, hresWarning = 1, hresError = 2 };

class THPReadError {
 public:
  // "error" is the (already translated) text; the first target is added
  // like AddTargetObject adds one.
  THPReadError(THPReadErrorSeverity severity, std::string error, const std::string& objectName,
               TRootObject* offendingObject);

  const std::string& Error() const { return FError; }
  THPReadErrorSeverity Severity() const { return FSeverity; }
  int TargetObjectsCount() const { return static_cast<int>(FObjectNames.size()); }
  // The names joined by ", ", double quotes removed.
  std::string TargetObjectNamesCommaSeparated() const;

  // Adds the name with its object unless the name is empty or listed.
  void AddTargetObject(const std::string& objectName, TRootObject* offendingObject);
  void RemoveTargetObject(const std::string& objectName);
  // Bounds-checked; the error names the index.
  void Delete(int index);
  TRootObject* GetOffendingObject(int index) const;
  std::string GetTargetObjectName(int index) const;

 private:
  struct TTarget {
    std::string Name;
    TRootObject* Object;  // not owned
  };
  void CheckIndex(int index) const;

  std::string FError;
  THPReadErrorSeverity FSeverity;
  std::vector<TTarget> FObjectNames;
};

class THPReadErrorList {
 public:
  // The entry of that severity and exactly that text; made (without
  // targets) and appended when there is none.
  THPReadError& GetError(THPReadErrorSeverity severity, const std::string& error);
  // GetError, then AddTargetObject.
  void AddError(THPReadErrorSeverity severity, const std::string& error, const std::string& objectName,
                TRootObject* offendingObject);
  // hresError entries first, hresInfo last; the order within one severity
  // is not kept.
  void SortByDecreasingSeverity();

  int Count() const { return static_cast<int>(FItems.size()); }
  // Bounds-checked; the error names the index.
  const THPReadError& Items(int index) const;
  THPReadError& Items(int index);

 private:
  std::vector<THPReadError> FItems;
};

}  // namespace vrk::objectmodel
