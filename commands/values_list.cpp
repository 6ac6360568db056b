/*
 * Keeps one list of number arrays per object manager in a function-local static map, and
 * implements five named reductions over such arrays. A manager's list must be made before
 * GetInstance is called; CreateValues then fills a new object through SetValues and hands it to
 * that list. Changes made by these two run inside undo snapshots. The reductions sit in a second
 * static table that the name lookup searches in order, and they share nothing with the lists.
 */
#include "commands/values_list.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>

#include "commands/commands_errors.h"
#include "objectmodel/names.h"

namespace vrk::commands {

namespace {

// Keyed by the manager's address, which the map does not own. UninitializeInstance is the one
// place here that erases an entry, so it has to run before the manager goes away.
std::map<objectmodel::TVrkObjectManager*, objectmodel::TVrkOwned<TVrkValuesList>>& ValuesLists() {
  static std::map<objectmodel::TVrkObjectManager*, objectmodel::TVrkOwned<TVrkValuesList>> lists;
  return lists;
}

}  // namespace

void TVrkValues::SetValues(std::vector<double> values) {
  objectmodel::InUndoSnapshot(*this, "Set values of " + Name(), [&] {
    FValues = std::move(values);
    Changed();
  });
}

bool TVrkValues::HasNaN() const {
  return std::any_of(FValues.begin(), FValues.end(), [](double value) { return std::isnan(value); });
}

void TVrkValues::AssignContents(const objectmodel::TVrkObject& source) {
  TVrkObservableObject::AssignContents(source);
  // A source of another class still has its base contents copied; the numbers here then stay as
  // they are.
  if (const auto* values = dynamic_cast<const TVrkValues*>(&source)) FValues = values->FValues;
}

TVrkValuesList& TVrkValuesList::InitializeInstance(objectmodel::TVrkObjectManager* manager) {
  auto& lists = ValuesLists();
  auto found = lists.find(manager);
  if (found == lists.end()) {
    objectmodel::TVrkOwned<TVrkValuesList> list = objectmodel::VrkNew<TVrkValuesList>(manager);
    list->SetName("Results");
    found = lists.emplace(manager, std::move(list)).first;
  }
  return *found->second;
}

void TVrkValuesList::UninitializeInstance(objectmodel::TVrkObjectManager* manager) { ValuesLists().erase(manager); }

TVrkValuesList* TVrkValuesList::Instance(objectmodel::TVrkObjectManager* manager) {
  auto found = ValuesLists().find(manager);
  return found == ValuesLists().end() ? nullptr : found->second.get();
}

TVrkValuesList& TVrkValuesList::GetInstance(objectmodel::TVrkObjectManager* manager) {
  TVrkValuesList* list = Instance(manager);
  if (list == nullptr) throw ECommandsError("Instance does not exist. Use InitializeInstance before GetInstance.");
  return *list;
}

TVrkValues* TVrkValuesList::CreateValues(std::vector<double> values) {
  TVrkValues* created = nullptr;
  objectmodel::InUndoSnapshot(*this, "Create values", [&] {
    objectmodel::TVrkOwned<TVrkValues> object = objectmodel::VrkNew<TVrkValues>(GetObjectManager());
    object->SetValues(std::move(values));
    created = object.get();
    // The list receives a raw pointer, so ownership is given up with release(). The address was
    // taken beforehand because the owner is empty afterwards.
    Add(object.release());
  });
  return created;
}

namespace {

class TReduction : public TOperation {
 public:
  TReduction(std::string name, std::function<double(std::span<const double>)> reduce)
      : FName(std::move(name)), FReduce(std::move(reduce)) {}
  std::string Name() const override { return FName; }
  std::vector<double> Apply(std::span<const double> values) const override {
    // An empty list must stop here: min and max would dereference end(), and mean would divide 0
    // by 0.
    if (values.empty()) return {};
    // Tested up front because comparisons with NaN are false: for {1, NaN} min_element would
    // answer 1, and absmax would drop the NaN too.
    if (std::any_of(values.begin(), values.end(), [](double value) { return std::isnan(value); }))
      return {std::numeric_limits<double>::quiet_NaN()};
    return {FReduce(values)};
  }

 private:
  std::string FName;
  std::function<double(std::span<const double>)> FReduce;
};

const std::vector<TReduction>& Reductions() {
  static const std::vector<TReduction> reductions = {
      {"min", [](std::span<const double> v) { return *std::min_element(v.begin(), v.end()); }},
      {"max", [](std::span<const double> v) { return *std::max_element(v.begin(), v.end()); }},
      {"absmax",
       [](std::span<const double> v) {
         double result = 0.0;
         for (double value : v) result = std::max(result, std::fabs(value));
         return result;
       }},
      {"sum",
       [](std::span<const double> v) {
         double result = 0.0;
         for (double value : v) result += value;
         return result;
       }},
      {"mean",
       [](std::span<const double> v) {
         double result = 0.0;
         for (double value : v) result += value;
         return result / static_cast<double>(v.size());
       }},
  };
  return reductions;
}

}  // namespace

const TOperation* TOperation::FindByName(std::string_view name) {
  // Iterates by reference because the element's address is returned; a copy would die with the
  // loop.
  for (const TReduction& reduction : Reductions())
    if (objectmodel::SameTextAscii(reduction.Name(), name)) return &reduction;
  return nullptr;
}

std::vector<std::string> TOperation::Names() {
  std::vector<std::string> names;
  for (const TReduction& reduction : Reductions()) names.push_back(reduction.Name());
  return names;
}

}  // namespace vrk::commands
