#pragma once
// Values for scripts: TVrkValues, a named list of numbers that commands
// return (curve results over steps, reductions), and TVrkValuesList, the
// list of such values that scripts keep per object manager, named
// "Results". One list per manager at most, made by InitializeInstance and
// freed by UninitializeInstance; the registry owns it. TOperation reduces a
// list of numbers (min, max, absmax, sum, mean). Main thread, except
// TOperation, which keeps no state.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "objectmodel/observable_object.h"

namespace vrk::commands {

class TVrkValues : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TVrkValues, .typeName = "Values")
 public:
  explicit TVrkValues(objectmodel::TVrkObjectManager* manager) : TVrkObservableObject(manager) {}

  const std::vector<double>& Values() const { return FValues; }
  // Replaces the numbers inside an undo step of the object; notifies.
  void SetValues(std::vector<double> values);
  bool HasNaN() const;

  void AssignContents(const objectmodel::TVrkObject& source) override;

 private:
  std::vector<double> FValues;
};

class TVrkValuesList : public objectmodel::TVrkObservableObjectList {
  VRK_CLASS(TVrkValuesList)
 public:
  explicit TVrkValuesList(objectmodel::TVrkObjectManager* manager) : TVrkObservableObjectList(manager, true) {}

  // Makes the manager's list (an existing one stays) and answers it.
  static TVrkValuesList& InitializeInstance(objectmodel::TVrkObjectManager* manager);
  static void UninitializeInstance(objectmodel::TVrkObjectManager* manager);
  // The manager's list; null when none was made.
  static TVrkValuesList* Instance(objectmodel::TVrkObjectManager* manager);
  // The manager's list; raises ECommandsError "Instance does not exist. Use
  // InitializeInstance before GetInstance." when none was made.
  static TVrkValuesList& GetInstance(objectmodel::TVrkObjectManager* manager);

  // A new values object on the list's manager holding "values", added to
  // the list; both in one undo step.
  TVrkValues* CreateValues(std::vector<double> values);
};

// An operation that maps a list of numbers to an array of numbers. The
// built-in ones answer one number, or none for an empty list; a NaN among
// the numbers makes the answer NaN.
class TOperation {
 public:
  virtual ~TOperation() = default;
  virtual std::string Name() const = 0;
  virtual std::vector<double> Apply(std::span<const double> values) const = 0;

  // "min", "max", "absmax" (the largest magnitude, as a non-negative number),
  // "sum", "mean", compared without regard to ASCII case; nil for any other
  // name. The operations live to the end of the process.
  static const TOperation* FindByName(std::string_view name);
  static std::vector<std::string> Names();
};

}  // namespace vrk::commands
