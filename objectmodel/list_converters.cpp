#include "objectmodel/list_converters.h"

namespace vrk::objectmodel {

namespace {

TClassObjectAssociations& ListConverterRegistry() {
  // Several converters of one C++ class may serve different classes.
  static TClassObjectAssociations registry(true);
  return registry;
}

class TObjectListToListConverter : public TObjectToListConverter {
 public:
  TObjectListToListConverter() : TObjectToListConverter(TVrkObjectList::StaticClass()) {}
  std::vector<TVrkObject*> ToList(const TVrkObject& object) const override {
    std::vector<TVrkObject*> items;
    for (TVrkObject* item : static_cast<const TVrkObjectList&>(object).Items())
      if (item != nullptr) items.push_back(item);
    return items;
  }
};

const TObjectToListConverter* StandardObjectListConverter = nullptr;

}  // namespace

const TObjectToListConverter* TObjectToListConverters::GetConverterFor(const TVrkObject* object) {
  if (object == nullptr) return nullptr;
  return static_cast<const TObjectToListConverter*>(ListConverterRegistry().GetAssociationForObject(object));
}

const TObjectToListConverter* TObjectToListConverters::Register(std::unique_ptr<TObjectToListConverter> converter) {
  const TObjectToListConverter* raw = converter.get();
  ListConverterRegistry().RegisterAssociation(std::move(converter));
  return raw;
}

void TObjectToListConverters::Unregister(const TObjectToListConverter* converter) {
  ListConverterRegistry().UnregisterAssociation(converter);
}

void TObjectToListConverters::RegisterStandardConverters() {
  if (StandardObjectListConverter == nullptr)
    StandardObjectListConverter = Register(std::make_unique<TObjectListToListConverter>());
}

void TObjectToListConverters::UnregisterStandardConverters() {
  if (StandardObjectListConverter != nullptr) Unregister(StandardObjectListConverter);
  StandardObjectListConverter = nullptr;
}

}  // namespace vrk::objectmodel
