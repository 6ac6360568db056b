#include "objectmodel/property_keys.h"

namespace vrk::objectmodel {

TVrkIntrinsicPropertyConfig TPropertyOptions::Config() const {
  using K = TVrkIntrinsicPropertyKind;
  TVrkIntrinsicPropertyConfig config;
  config.Set(K::ipkReadOnly, readOnly);
  config.Set(K::ipkStaged, staged);
  config.Set(K::ipkDebugOnly, debugOnly);
  config.Set(K::ipkNotPublished, notPublished);
  config.Set(K::ipkAdvanced, advanced);
  return config;
}

namespace detail {

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeKeyDeclaration(const std::string& name,
                                                                     const TClassDescriptor& kind,
                                                                     const TPropertyOptions& options,
                                                                     const TVrkIntrinsicPropertyDeclaration*) {
  auto declaration = std::make_unique<TVrkIntrinsicPropertyDeclaration>(name, kind, options.ObjectClass(),
                                                                        options.Config(), options.caption);
  declaration->SetAllowSubclass(options.allowSubclass);
  return declaration;
}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeKeyDeclaration(const std::string& name,
                                                                     const TClassDescriptor& kind,
                                                                     const TPropertyOptions& options,
                                                                     const TIPIntegerDeclaration*) {
  return std::make_unique<TIPIntegerDeclaration>(name, kind, options.Config(), static_cast<std::int32_t>(options.min),
                                                 static_cast<std::int32_t>(options.max), options.caption);
}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeKeyDeclaration(const std::string& name,
                                                                     const TClassDescriptor& kind,
                                                                     const TPropertyOptions& options,
                                                                     const TIPDoubleDeclaration*) {
  return std::make_unique<TIPDoubleDeclaration>(name, kind, options.Config(), options.min, options.max, options.caption,
                                                options.digits);
}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeKeyDeclaration(const std::string& name,
                                                                     const TClassDescriptor& kind,
                                                                     const TPropertyOptions& options,
                                                                     const TIPDoubleWithUnitDeclaration*) {
  return std::make_unique<TIPDoubleWithUnitDeclaration>(name, kind, options.Config(), options.min, options.max,
                                                        options.unit, options.caption, options.digits);
}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeKeyDeclaration(const std::string& name,
                                                                     const TClassDescriptor& kind,
                                                                     const TPropertyOptions& options,
                                                                     const TIPEnumerationDeclaration*) {
  auto declaration = std::make_unique<TIPEnumerationDeclaration>(name, kind, options.ObjectClass(), options.Config(),
                                                                 options.texts, options.visualOrder, options.caption);
  for (const auto& [legacyText, currentText] : options.legacyTexts) {
    declaration->AddLegacyStringMapping(legacyText, currentText);
  }
  return declaration;
}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> MakeKeyDeclaration(const std::string& name,
                                                                     const TClassDescriptor& kind,
                                                                     const TPropertyOptions& options,
                                                                     const TIPClassEnumDeclaration*) {
  std::vector<const TClassDescriptor*> classes;
  classes.reserve(options.classes.size());
  for (TClassDescriptor& (*aClass)() : options.classes) classes.push_back(&aClass());
  auto declaration =
      std::make_unique<TIPClassEnumDeclaration>(name, kind, options.Config(), options.texts, classes, options.caption);
  for (const auto& [legacyText, currentText] : options.legacyTexts) {
    declaration->AddLegacyStringMapping(legacyText, currentText);
  }
  return declaration;
}

}  // namespace detail

TDerivedTextProperty::TDerivedTextProperty(std::string name, TPropertyOptions options,
                                           TIPText_DerivedExternalDeclaration::TGetter getter,
                                           TIPText_DerivedExternalDeclaration::TSetter setter)
    : TPropertyKeyBase(std::move(name)),
      FOptions(std::move(options)),
      FGetter(std::move(getter)),
      FSetter(std::move(setter)) {}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TDerivedTextProperty::MakeDeclaration() const {
  return std::make_unique<TIPText_DerivedExternalDeclaration>(Name(), FOptions.Config(), FGetter, FSetter,
                                                              FOptions.caption);
}

TDerivedBooleanProperty::TDerivedBooleanProperty(std::string name, TPropertyOptions options,
                                                 TIPBoolean_DerivedExternalDeclaration::TGetter getter,
                                                 TIPBoolean_DerivedExternalDeclaration::TSetter setter)
    : TPropertyKeyBase(std::move(name)),
      FOptions(std::move(options)),
      FGetter(std::move(getter)),
      FSetter(std::move(setter)) {}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TDerivedBooleanProperty::MakeDeclaration() const {
  return std::make_unique<TIPBoolean_DerivedExternalDeclaration>(Name(), FOptions.Config(), FGetter, FSetter,
                                                                 FOptions.caption);
}

TDerivedEnumerationPropertyBase::TDerivedEnumerationPropertyBase(
    std::string name, TPropertyOptions options, TIPEnumeration_DerivedExternalDeclaration::TGetter getter,
    TIPEnumeration_DerivedExternalDeclaration::TSetter setter)
    : TPropertyKeyBase(std::move(name)),
      FOptions(std::move(options)),
      FGetter(std::move(getter)),
      FSetter(std::move(setter)) {}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TDerivedEnumerationPropertyBase::MakeDeclarationOfKind(
    const TClassDescriptor& kind) const {
  return std::make_unique<TIPEnumeration_DerivedExternalDeclaration>(Name(), kind, FOptions.Config(), FOptions.texts,
                                                                     FGetter, FSetter, FOptions.caption);
}

}  // namespace vrk::objectmodel
