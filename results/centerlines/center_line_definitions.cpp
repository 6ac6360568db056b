#include "results/centerlines/center_line_definitions.h"

#include <array>
#include <exception>
#include <typeindex>

#include "objectmodel/storage/json_storage.h"
#include "objectmodel/storage/object_persisters.h"
#include "objectmodel/storage/persister.h"
#include "objectmodel/storage/read_errors.h"

namespace vrk::results {

namespace {

using TCyl = TSFCenterLineCylindricalObject;

// X, Y and Z of the five vectors in declaration order.
const std::array<std::array<const objectmodel::TNumberProperty<>*, 3>, 5>& VectorKeys() {
  static const std::array<std::array<const objectmodel::TNumberProperty<>*, 3>, 5> keys{{
      {&TCyl::CylOriginX, &TCyl::CylOriginY, &TCyl::CylOriginZ},
      {&TCyl::CylEndPointX, &TCyl::CylEndPointY, &TCyl::CylEndPointZ},
      {&TCyl::CylAxis1X, &TCyl::CylAxis1Y, &TCyl::CylAxis1Z},
      {&TCyl::CylAxis2X, &TCyl::CylAxis2Y, &TCyl::CylAxis2Z},
      {&TCyl::CylAxis3X, &TCyl::CylAxis3Y, &TCyl::CylAxis3Z},
  }};
  return keys;
}

// The observable part, then the source volume's identity under "SourceID".
class THPSFCenterLineCylindricalObject : public objectmodel::THPVrkObservableObject {
 public:
  const objectmodel::TClassDescriptor* SupportedClass() const override { return &TCyl::StaticClass(); }
  void GetAdditionalPersistObjects(objectmodel::TRootObject* object,
                                   objectmodel::TAdditionalPersistObjects& list) const override {
    THPVrkObservableObject::GetAdditionalPersistObjects(object, list);
    list.Add("SourceID", &dynamic_cast<TCyl&>(*object).SourceIDStore());
  }
};

// The entries of the read, one line each, with the objects they concern.
std::string DescribeErrors(const objectmodel::THPReadErrorList& errors) {
  std::string text;
  for (int i = 0; i < errors.Count(); ++i) {
    const objectmodel::THPReadError& error = errors.Items(i);
    if (!text.empty()) text += "\n";
    text += error.Error();
    const std::string targets = error.TargetObjectNamesCommaSeparated();
    if (!targets.empty()) text += " (" + targets + ")";
  }
  return text;
}

}  // namespace

std::string TSFCenterLineCylindricalObject::SourceName() const { return Get(SourceNameProperty); }
void TSFCenterLineCylindricalObject::SetSourceName(const std::string& value) { Set(SourceNameProperty, value); }

geometry::TVrkPointRec TSFCenterLineCylindricalObject::Vector(int index) const {
  const auto& keys = VectorKeys()[static_cast<std::size_t>(index)];
  return {Get(*keys[0]), Get(*keys[1]), Get(*keys[2])};
}

void TSFCenterLineCylindricalObject::SetVector(int index, const geometry::TVrkPointRec& value) {
  const auto& keys = VectorKeys()[static_cast<std::size_t>(index)];
  Set(*keys[0], value.X);
  Set(*keys[1], value.Y);
  Set(*keys[2], value.Z);
}

TCylinderDefinitions ReadCylinderDefinitions(const std::string& fileName) {
  TCylinderDefinitions result;
  if (fileName.empty()) return result;
  result.FileFound = true;
  objectmodel::TVrkOwned<objectmodel::TVrkObservableObjectList> list =
      objectmodel::VrkNew<objectmodel::TVrkObservableObjectList>(nullptr, true);
  objectmodel::THPReadErrorList errors;
  try {
    objectmodel::THierarchicPersisters::LoadObject(list.get(), fileName, &objectmodel::THSJSON::StaticClass(), &errors);
  } catch (const std::exception& error) {
    result.Errors = error.what();
    return result;
  }
  // Entries of another registered class are no cylinders: the file is not
  // one this program can import.
  for (int i = 0; i < list->Count(); ++i)
    if (dynamic_cast<TCyl*>(list->GetItem(i)) == nullptr) {
      result.Errors = "Entry " + std::to_string(i + 1) + " is no SFCenterLineCylindricalObject";
      return result;
    }
  if (errors.Count() > 0) {
    result.Errors = DescribeErrors(errors);
    return result;
  }
  while (list->Count() > 0) {
    objectmodel::TVrkObject* item = list->Extract(list->GetItem(0));
    result.Cylinders.emplace_back(static_cast<TCyl*>(item));
  }
  return result;
}

void RegisterCenterLineDefinitionClasses() {
  objectmodel::THierarchicPersisters::RegisterPersister(std::make_unique<THPSFCenterLineCylindricalObject>());
}

void UnregisterCenterLineDefinitionClasses() {
  objectmodel::THierarchicPersisters::UnregisterPersister(std::type_index(typeid(THPSFCenterLineCylindricalObject)));
}

}  // namespace vrk::results
