#pragma once
// Rows of a class's table of read-only intrinsic properties whose values are
// the owner's members, read through accessors (see TIntrinsicFromProperty-
// Declaration). Shared by the step settings and the project information.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "model/phases/calculation_settings.h"
#include "objectmodel/intrinsic_property.h"

namespace vrk::model::property_rows {

using objectmodel::TIntrinsicFromPropertyDeclaration;
using objectmodel::TVrkIntrinsicPropertyConfig;
using objectmodel::TVrkIntrinsicPropertyDeclarationList;
using objectmodel::TVrkObservableObject;
using K = objectmodel::TVrkIntrinsicPropertyKind;

inline const TVrkIntrinsicPropertyConfig kReadOnly{K::ipkReadOnly};
inline const TVrkIntrinsicPropertyConfig kReadOnlyHidden{K::ipkReadOnly, K::ipkNotPublished};

// The kind that shows a member of C++ type TValue.
template <class TValue>
struct TKindOf;
template <>
struct TKindOf<double> {
  using TKind = TIPDoubleFromAccessor;
};
template <>
struct TKindOf<std::int32_t> {
  using TKind = TIPIntegerFromAccessor;
};
template <>
struct TKindOf<bool> {
  using TKind = TIPBooleanFromAccessor;
};
template <>
struct TKindOf<std::string> {
  using TKind = TIPTextFromAccessor;
};

// One row of a class's table: a read-only property whose value the getter
// takes from the owner. A member type without a kind does not compile, so a
// table cannot name an unsupported type.
template <class TOwner, class TValue>
void AddRow(TVrkIntrinsicPropertyDeclarationList& list, const char* intrinsicName, const char* propertyName,
            const char* caption, TVrkIntrinsicPropertyConfig config, std::function<TValue(const TOwner&)> getter) {
  TIntrinsicFromPropertyDeclaration::TAccessors<TValue> accessors;
  accessors.get = [getter = std::move(getter)](const TVrkObservableObject& owner) {
    return getter(*objectmodel::CheckedCast<const TOwner>(&owner));
  };
  list.Add(std::make_unique<TIntrinsicFromPropertyDeclaration>(intrinsicName, propertyName,
                                                               TKindOf<TValue>::TKind::StaticClass(), nullptr,
                                                               std::move(accessors), config, false, caption));
}

template <class TOwner, class TValue>
void AddMember(TVrkIntrinsicPropertyDeclarationList& list, const char* intrinsicName, const char* propertyName,
               const char* caption, TVrkIntrinsicPropertyConfig config, TValue TOwner::*member) {
  AddRow<TOwner, TValue>(list, intrinsicName, propertyName, caption, config,
                         [member](const TOwner& owner) { return owner.*member; });
}

}  // namespace vrk::model::property_rows
