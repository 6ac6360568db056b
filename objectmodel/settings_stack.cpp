#include "objectmodel/settings_stack.h"

#include "objectmodel/enum_property.h"
#include "objectmodel/names.h"

namespace vrk::objectmodel {

TVrkSettingsStack::TVrkSettingsStack(TVrkObjectManager* objectManager) : TVrkSettingsWithDefault(objectManager) {}

std::string TVrkSettingsStack::ItemName(int position) const { return FStackPropPrefix + std::to_string(position); }

int TVrkSettingsStack::Count() const {
  int count = 0;
  while (count < FMaxStackSize && GetIntrinsicPropertyByName(ItemName(count)) != nullptr) ++count;
  return count;
}

std::string TVrkSettingsStack::GetString(int position, const std::string& defaultValue) const {
  return TVrkSettings::GetString(ItemName(position), defaultValue);
}
std::int32_t TVrkSettingsStack::GetInteger(int position, std::int32_t defaultValue) const {
  return TVrkSettings::GetInteger(ItemName(position), defaultValue);
}
double TVrkSettingsStack::GetDouble(int position, double defaultValue) const {
  return TVrkSettings::GetDouble(ItemName(position), defaultValue);
}
bool TVrkSettingsStack::GetBoolean(int position, bool defaultValue) const {
  return TVrkSettings::GetBoolean(ItemName(position), defaultValue);
}
const TBytesStream* TVrkSettingsStack::GetNewBlob(int position) const {
  return TVrkSettings::GetNewBlob(ItemName(position));
}
std::unique_ptr<TGraphic> TVrkSettingsStack::GetNewGraphic(int position) const {
  return TVrkSettings::GetNewGraphic(ItemName(position));
}

void TVrkSettingsStack::MoveItem(const std::string& from, const std::string& to) {
  InUndoSnapshot(*this, "", [&] {
    RemoveProperty(to);
    TVrkIntrinsicProperty* source = GetIntrinsicPropertyByName(from);
    if (source == nullptr) return;
    TVrkIntrinsicProperty& target = GetOrCreateProperty(to, source->ClassType());
    target.Assign(*source);
    RemoveProperty(from);
  });
}

void TVrkSettingsStack::RemoveItemAt(int position) { RemoveProperty(ItemName(position)); }

void TVrkSettingsStack::ShiftForPush() {
  RemoveItemAt(FMaxStackSize - 1);
  for (int i = FMaxStackSize - 2; i >= 0; --i) MoveItem(ItemName(i), ItemName(i + 1));
}

template <class F>
void TVrkSettingsStack::Push(F&& setFirst) {
  InUndoSnapshot(*this, "", [&] {
    ShiftForPush();
    setFirst(ItemName(0));
  });
}

void TVrkSettingsStack::PushString(const std::string& value) {
  Push([&](const std::string& name) { SetString(name, value); });
}
void TVrkSettingsStack::PushInteger(std::int32_t value) {
  Push([&](const std::string& name) { SetInteger(name, value); });
}
void TVrkSettingsStack::PushDouble(double value) {
  Push([&](const std::string& name) { SetDouble(name, value); });
}
void TVrkSettingsStack::PushBoolean(bool value) {
  Push([&](const std::string& name) { SetBoolean(name, value); });
}
void TVrkSettingsStack::PushBLOB(const TBytesStream* stream) {
  Push([&](const std::string& name) { SetBLOB(name, stream); });
}
void TVrkSettingsStack::PushGraphic(const TGraphic* graphic) {
  Push([&](const std::string& name) { SetGraphic(name, graphic); });
}

void TVrkSettingsStack::MoveTo(int oldItemIndex, int newItemIndex) {
  if (oldItemIndex == newItemIndex || newItemIndex < 0 || newItemIndex >= Count()) return;
  TVrkIntrinsicProperty* item = GetIntrinsicPropertyByName(ItemName(oldItemIndex));
  if (item == nullptr) return;
  InUndoSnapshot(*this, "", [&] {
    // The kept item leaves the list; its declaration stays with this object
    // until the item is freed at the end.
    TVrkOwned<TVrkIntrinsicProperty> kept(GetIntrinsicPropertyList().Extract(item));
    if (newItemIndex < oldItemIndex) {
      for (int i = oldItemIndex - 1; i >= newItemIndex; --i) MoveItem(ItemName(i), ItemName(i + 1));
    } else {
      for (int i = oldItemIndex + 1; i <= newItemIndex; ++i) MoveItem(ItemName(i), ItemName(i - 1));
    }
    TVrkIntrinsicProperty& target = GetOrCreateProperty(ItemName(newItemIndex), kept->ClassType());
    target.Assign(*kept);
    const TVrkIntrinsicPropertyDeclaration* declaration = kept->Declaration();
    kept.reset();
    ReleaseRunTimeDeclaration(declaration);
  });
}

void TVrkSettingsStack::SetMaxStackSize(int value) {
  if (value == FMaxStackSize) return;
  if (value < 0) throw EVrkException(VrkFormat("Cannot use a stack size of %d", value));
  InUndoSnapshot(*this, "", [&] {
    for (int i = value; i < FMaxStackSize; ++i) RemoveItemAt(i);
    FMaxStackSize = value;
  });
}

void TVrkSettingsStack::SetStackPropPrefix(const std::string& value) {
  const std::string prefix = NormalizeNameText(TrimText(value), true);
  if (!IsValidObjectName(prefix))
    throw EVrkException(VrkFormat("\"%s\" is not a valid stack property prefix", value.c_str()));
  if (SameTextAscii(prefix, FStackPropPrefix)) return;
  InUndoSnapshot(*this, "", [&] {
    const std::string oldPrefix = FStackPropPrefix;
    for (int i = 0; i < FMaxStackSize; ++i) MoveItem(oldPrefix + std::to_string(i), prefix + std::to_string(i));
    FStackPropPrefix = prefix;
  });
}

void TVrkSettingsStack::AfterLoad() {
  const std::string prefix = AsciiLowerCase(FStackPropPrefix);
  for (int i = IntrinsicPropertiesCount() - 1; i >= 0; --i) {
    TVrkIntrinsicProperty* property = GetIntrinsicProperty(i);
    if (!IsRunTimeProperty(*property)) continue;
    const std::string name = AsciiLowerCase(property->GetName());
    bool keep = false;
    if (name.find(prefix) != std::string::npos) {
      std::int32_t position = -1;
      keep = TryTextToInt32(name.substr(prefix.size()), position) && position >= 0 && position < FMaxStackSize;
    }
    if (!keep) RemoveProperty(property->GetName());
  }
}

void TVrkSettingsStack::AssignContents(const TVrkObject& source) {
  TVrkSettingsWithDefault::AssignContents(source);
  if (const auto* other = dynamic_cast<const TVrkSettingsStack*>(&source)) {
    FStackPropPrefix = other->FStackPropPrefix;
    FMaxStackSize = other->FMaxStackSize;
  }
}

bool TVrkSettingsStackNoDuplicateStrings::SameText(const std::string& a, const std::string& b) const {
  const std::string left = TrimText(a), right = TrimText(b);
  return FCaseSensitive ? left == right : SameTextAscii(left, right);
}

void TVrkSettingsStackNoDuplicateStrings::PushString(const std::string& value) {
  if (GetIntrinsicPropertyByName(ItemName(0)) != nullptr && SameText(GetString(0, ""), value)) return;
  InUndoSnapshot(*this, "", [&] {
    const int count = Count();
    for (int i = 0; i < count; ++i) {
      if (!SameText(GetString(i, ""), value)) continue;
      MoveTo(i, count - 1);
      RemoveItemAt(count - 1);
      break;
    }
    TVrkSettingsStack::PushString(value);
  });
}

}  // namespace vrk::objectmodel
