/*
 * Builds, copies and instantiates property declarations that carry a parameter kind. The Add
 * functions look up the kind's name and caption, skip names already in the list, and stamp the
 * kind on the new declaration, from which MatPropKindOfDeclaration later reads it back.
 * Duplicating a declaration constructs a new one and then runs Assign, which adds the fields the
 * constructor does not take. Parameter declarations go one step further: creating their property
 * also creates the parameter it refers to.
 */
#include "materials/base/material_declarations.h"

#include <cctype>

#include "materials/base/material.h"
#include "materials/base/material_client_settings.h"
#include "materials/client/material_client.h"
#include "objectmodel/errors.h"
#include "runtime/errors.h"
#include "runtime/format.h"

namespace vrk::materials {

using objectmodel::TVrkIntrinsicPropertyDeclaration;

namespace {

// The cast accepts TDeclaration and classes derived from it. The Assign methods call this before
// they copy anything, so a source of the wrong class leaves the target unchanged.
template <class TDeclaration>
const TDeclaration& SameClassSource(const TVrkIntrinsicPropertyDeclaration& source,
                                    const TVrkIntrinsicPropertyDeclaration& target) {
  const auto* typed = dynamic_cast<const TDeclaration*>(&source);
  if (typed == nullptr)
    throw objectmodel::EInvalidCast(runtime::Format("Cannot assign from a %s to a %s",
                                                    {source.ClassType().ClassName(), target.ClassType().ClassName()}));
  return *typed;
}

// The constructor takes only part of the state; Assign brings the rest, including the kind. The
// copy has the static type TDeclaration, so a class derived from it needs its own CreateDuplicate
// to keep its type.
template <class TDeclaration>
std::unique_ptr<TVrkIntrinsicPropertyDeclaration> DuplicateOf(const TDeclaration& declaration) {
  auto copy = std::make_unique<TDeclaration>(declaration.OriginalName(), declaration.PropClass(),
                                             declaration.Configuration(), declaration.Caption());
  copy->Assign(declaration);
  return copy;
}

// Works like DuplicateOf, but the enumeration constructor also needs the associated class, the
// texts and their visual order.
template <class TDeclaration>
std::unique_ptr<TVrkIntrinsicPropertyDeclaration> EnumerationDuplicateOf(const TDeclaration& declaration) {
  auto copy = std::make_unique<TDeclaration>(
      declaration.OriginalName(), declaration.PropClass(), declaration.AssociatedClass(), declaration.Configuration(),
      declaration.EnumerationStrings(), declaration.VisualOrderStrings(), declaration.Caption());
  copy->Assign(declaration);
  return copy;
}

// The parameter instance of a parameter declaration for a strategy owner.
objectmodel::TVrkOwned<objectmodel::TVrkIntrinsicProperty> MakeParameterProperty(
    objectmodel::TVrkOwned<objectmodel::TVrkIntrinsicProperty> instance, objectmodel::TVrkObservableObject* owner,
    const TVrkIntrinsicPropertyDeclaration& declaration, const TMatParameterDeclarationFields& fields) {
  auto* property = objectmodel::CheckedCast<TIPMatParameter>(instance.get());
  auto* strategy = objectmodel::CheckedCast<TMatSoilStrategy_Virtual>(owner);
  // The strategy is dereferenced right below, so a null owner has to be rejected here, with the
  // same exception type as other bad casts.
  if (strategy == nullptr)
    throw objectmodel::EInvalidCast("Invalid class typecast: nil is not a TMatSoilStrategy_Virtual");
  TMatSoil_Virtual* soil = strategy->GetMatSoil();
  // A declaration without an associated class gets a plain TMatParameter.
  const objectmodel::TClassDescriptor* parameterClass =
      declaration.AssociatedClass() != nullptr ? declaration.AssociatedClass() : &TMatParameter::StaticClass();
  objectmodel::TVrkOwned<TMatParameter> parameter;
  // Descriptors are compared by address, so only an exact match selects a special class; any other
  // associated class ends in the last branch as a plain TMatParameter. A new parameter class
  // therefore needs its own branch here.
  if (parameterClass == &TMatParameterAngle::StaticClass()) {
    parameter = objectmodel::VrkNew<TMatParameterAngle>(soil, fields.MatPropKind, fields.ProlayIndex, false, false,
                                                        fields.Indexer);
  } else if (parameterClass == &TMatParameterVoidRatio::StaticClass()) {
    parameter = objectmodel::VrkNew<TMatParameterVoidRatio>(soil, fields.MatPropKind, fields.ProlayIndex, false, false,
                                                            fields.Indexer);
  } else if (parameterClass == &TMatParameterUserDefined::StaticClass()) {
    parameter = objectmodel::VrkNew<TMatParameterUserDefined>(soil, fields.MatPropKind, fields.ProlayIndex, false,
                                                              false, fields.Indexer);
  } else {
    parameter =
        objectmodel::VrkNew<TMatParameter>(soil, fields.MatPropKind, fields.ProlayIndex, false, false, fields.Indexer);
  }
  // The strategy attaches the parameter to its material, which then owns it;
  // until then the property's reference is the only handle.
  property->SetValue(parameter.release());
  return instance;
}

}  // namespace

void TMaterialIntrinsicPropertyDeclaration::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  const auto& typed = SameClassSource<TMaterialIntrinsicPropertyDeclaration>(source, *this);
  TVrkIntrinsicPropertyDeclaration::Assign(source);
  // The base Assign does not know the kind. Without this line a duplicate would keep the default
  // ppNull and changes to its property could not be traced to a kind.
  FMatPropKind = typed.FMatPropKind;
}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TMaterialIntrinsicPropertyDeclaration::CreateDuplicate() const {
  return DuplicateOf(*this);
}

void TMaterialEnumerationIntrinsicPropertyDeclaration::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  const auto& typed = SameClassSource<TMaterialEnumerationIntrinsicPropertyDeclaration>(source, *this);
  TIPEnumerationDeclaration::Assign(source);
  FMatPropKind = typed.FMatPropKind;
}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TMaterialEnumerationIntrinsicPropertyDeclaration::CreateDuplicate()
    const {
  return EnumerationDuplicateOf(*this);
}

void TIPMatParameterDeclaration::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  const auto& typed = SameClassSource<TIPMatParameterDeclaration>(source, *this);
  TVrkIntrinsicPropertyDeclaration::Assign(source);
  // Copies the kind, the array position and the indexer as one unit, so a field added to the
  // struct is carried along without a change here.
  FFields = typed.FFields;
}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TIPMatParameterDeclaration::CreateDuplicate() const {
  // The associated class is passed on explicitly, which DuplicateOf does not do; it decides which
  // parameter class CreateInstanceOfProperty makes.
  auto copy = std::make_unique<TIPMatParameterDeclaration>(OriginalName(), PropClass(), AssociatedClass(),
                                                           Configuration(), Caption());
  copy->Assign(*this);
  return copy;
}

objectmodel::TVrkOwned<objectmodel::TVrkIntrinsicProperty> TIPMatParameterDeclaration::CreateInstanceOfProperty(
    objectmodel::TVrkObservableObject* owner) const {
  // The base class makes the bare property first; the helper then checks its class and the owner,
  // and fills it with a new parameter. If a check throws, the owning handle releases the property.
  return MakeParameterProperty(TVrkIntrinsicPropertyDeclaration::CreateInstanceOfProperty(owner), owner, *this,
                               FFields);
}

void TIPMatEnumerationParameterDeclaration::Assign(const TVrkIntrinsicPropertyDeclaration& source) {
  const auto& typed = SameClassSource<TIPMatEnumerationParameterDeclaration>(source, *this);
  TIPEnumerationDeclaration::Assign(source);
  FFields = typed.FFields;
}

std::unique_ptr<TVrkIntrinsicPropertyDeclaration> TIPMatEnumerationParameterDeclaration::CreateDuplicate() const {
  return EnumerationDuplicateOf(*this);
}

objectmodel::TVrkOwned<objectmodel::TVrkIntrinsicProperty>
TIPMatEnumerationParameterDeclaration::CreateInstanceOfProperty(objectmodel::TVrkObservableObject* owner) const {
  // Differs from the plain parameter declaration only in the base that makes the property; the
  // parameter is built by the same helper from the same fields.
  return MakeParameterProperty(TIPEnumerationDeclaration::CreateInstanceOfProperty(owner), owner, *this, FFields);
}

void CheckParameterInfo(TMatPropKind kind) {
  if (ParameterInfoOf(kind).Description.empty())
    throw EMaterialError(runtime::Format("Property %s has no description in ParameterInfoArray (MaterialsTypes)",
                                         {MatPropKindName(kind)}));
}

void AddMaterialDeclarationForKind(objectmodel::TVrkIntrinsicPropertyDeclarationList& list, TMatPropKind kind,
                                   const TMaterialDeclarationFactory& factory) {
  // Runs before the name is used, so a kind without an identifier raises an error instead of
  // adding a nameless declaration.
  CheckParameterInfo(kind);
  const TParameterInfo& info = ParameterInfoOf(kind);
  const std::string name(info.Description);
  // Returning here means the factory is not called at all for a duplicate name, so the existing
  // declaration keeps its class, configuration and texts.
  if (list.HasDeclarationFor(name)) return;
  list.Add(factory(name, std::string(info.UserDescription)));
}

void AddMaterialIntrinsicPropertyDeclaration(objectmodel::TVrkIntrinsicPropertyDeclarationList& list, TMatPropKind kind,
                                             const objectmodel::TClassDescriptor& propertyClass,
                                             objectmodel::TVrkIntrinsicPropertyConfig config) {
  // Capturing by reference is enough because the factory is called, if at all, before
  // AddMaterialDeclarationForKind returns. A factory kept for later would need copies.
  AddMaterialDeclarationForKind(list, kind, [&](const std::string& name, const std::string& caption) {
    auto declaration = std::make_unique<TMaterialIntrinsicPropertyDeclaration>(name, propertyClass, config, caption);
    declaration->SetMatPropKind(kind);
    return declaration;
  });
}

void AddMaterialEnumerationIntrinsicPropertyDeclaration(objectmodel::TVrkIntrinsicPropertyDeclarationList& list,
                                                        TMatPropKind kind,
                                                        const objectmodel::TClassDescriptor& propertyClass,
                                                        const std::vector<std::string>& texts,
                                                        objectmodel::TVrkIntrinsicPropertyConfig config) {
  // The empty list stands for no separate visual order.
  AddMaterialEnumerationIntrinsicPropertyDeclaration(list, kind, propertyClass, texts, {}, config);
}

void AddMaterialEnumerationIntrinsicPropertyDeclaration(objectmodel::TVrkIntrinsicPropertyDeclarationList& list,
                                                        TMatPropKind kind,
                                                        const objectmodel::TClassDescriptor& propertyClass,
                                                        const std::vector<std::string>& texts,
                                                        const std::vector<std::string>& visualOrder,
                                                        objectmodel::TVrkIntrinsicPropertyConfig config) {
  AddMaterialDeclarationForKind(list, kind, [&](const std::string& name, const std::string& caption) {
    // The null argument is the associated class, which these declarations do not use.
    auto declaration = std::make_unique<TMaterialEnumerationIntrinsicPropertyDeclaration>(
        name, propertyClass, nullptr, config, texts, visualOrder, caption);
    declaration->SetMatPropKind(kind);
    return declaration;
  });
}

// A null declaration is allowed: both casts then give null and the result is ppNull. The two
// parameter declaration classes derive from neither class tried here, so they also give ppNull
// although they carry a kind.
TMatPropKind MatPropKindOfDeclaration(const TVrkIntrinsicPropertyDeclaration* declaration) {
  if (const auto* plain = dynamic_cast<const TMaterialIntrinsicPropertyDeclaration*>(declaration))
    return plain->MatPropKind();
  if (const auto* enumeration = dynamic_cast<const TMaterialEnumerationIntrinsicPropertyDeclaration*>(declaration))
    return enumeration->MatPropKind();
  return ppNull;
}

std::string TIPTextFromList::GetListItem(int index) const {
  if (index < 0) throw runtime::EIndexOutOfBounds(runtime::Format("List index out of bounds (%d)", {index}));
  // An index at or past the end is an ordinary case and gives an empty text, so a caller may probe
  // one too far; only negative indices raise.
  return index < GetListCount() ? FStrings[static_cast<std::size_t>(index)] : std::string();
}

// Lowers both sides and returns the first match, so with the items Sand, CLAY, clay the value Clay
// gives 1. The lowering works byte by byte, so letters encoded in several bytes are not folded in
// UTF-8 text.
int TIPTextFromList::GetValueAsIndex() const {
  const std::string current = Value();
  auto lower = [](std::string text) {
    // The cast to unsigned char is required: std::tolower is undefined for negative values other
    // than EOF, which a signed char can hold for non-ASCII bytes.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string wanted = lower(current);
  for (int i = 0; i < GetListCount(); ++i) {
    if (lower(FStrings[static_cast<std::size_t>(i)]) == wanted) return i;
  }
  return -1;
}

namespace {
// A local static is constructed on first use, so a query can be installed even while other units
// are still initialising their globals.
TThermalProjectQuery& ThermalQuery() {
  static TThermalProjectQuery query;
  return query;
}
}  // namespace

// Replaces any earlier query; passing an empty function hands the answer back to the material
// client.
void SetThermalProjectQuery(TThermalProjectQuery query) { ThermalQuery() = std::move(query); }

// Evaluated anew on each call and not cached, so TIPUnfrozenWaterContent::GetIsDerived follows a
// change of project or query at once.
bool IsThermalProject() { return ThermalQuery() ? ThermalQuery()() : MaterialClientThermal(); }

}  // namespace vrk::materials
