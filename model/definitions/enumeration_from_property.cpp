#include "model/definitions/enumeration_from_property.h"

namespace vrk::model {

namespace {

std::vector<std::string> TextsUpTo(const std::vector<std::string>& texts, int highestIndex,
                                   const std::string& propName) {
  if (highestIndex < -1 || highestIndex >= static_cast<int>(texts.size()))
    throw objectmodel::EVrkException(
        objectmodel::VrkFormat("Enumeration %s: highest index %d outside the %d texts given.", propName.c_str(),
                               highestIndex, static_cast<int>(texts.size())));
  return std::vector<std::string>(texts.begin(), texts.begin() + (highestIndex + 1));
}

}  // namespace

TIntrinsicEnumerationFromPropertyDeclaration::TIntrinsicEnumerationFromPropertyDeclaration(
    const std::string& intrinsicPropName, const objectmodel::TClassDescriptor& ownerClass,
    const std::string& propertyName, const std::string& enumName, const objectmodel::TClassDescriptor& propClass,
    objectmodel::TVrkIntrinsicPropertyConfig config, const std::vector<std::string>& texts, int highestIndex,
    bool isDerived, const std::string& caption, TOrdinalAccessors accessors)
    : objectmodel::TIPEnumerationDeclaration(intrinsicPropName, propClass, config,
                                             TextsUpTo(texts, highestIndex, intrinsicPropName), caption),
      FTypeInfo(&ownerClass),
      FEnumName(enumName),
      FPropertyName(propertyName),
      FIsDerived(isDerived),
      FAccessors(std::move(accessors)) {}

TIntrinsicEnumerationFromPropertyDeclaration::TIntrinsicEnumerationFromPropertyDeclaration(
    const std::string& propName, const objectmodel::TClassDescriptor& propClass,
    objectmodel::TVrkIntrinsicPropertyConfig config, const std::string& caption)
    : objectmodel::TIPEnumerationDeclaration(propName, propClass, nullptr, config, caption) {}

void TIntrinsicEnumerationFromPropertyDeclaration::Assign(const objectmodel::TVrkIntrinsicPropertyDeclaration& source) {
  objectmodel::TIPEnumerationDeclaration::Assign(source);
  if (const auto* other = dynamic_cast<const TIntrinsicEnumerationFromPropertyDeclaration*>(&source)) {
    FTypeInfo = other->FTypeInfo;
    FEnumName = other->FEnumName;
    FPropertyName = other->FPropertyName;
    FIsDerived = other->FIsDerived;
    FAccessors = other->FAccessors;
  }
}

std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclaration>
TIntrinsicEnumerationFromPropertyDeclaration::CreateDuplicate() const {
  std::unique_ptr<TIntrinsicEnumerationFromPropertyDeclaration> duplicate(
      new TIntrinsicEnumerationFromPropertyDeclaration(OriginalName(), PropClass(), Configuration(), Caption()));
  duplicate->Assign(*this);
  return duplicate;
}

}  // namespace vrk::model
