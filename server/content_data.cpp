#include "server/content_data.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vrk::server {

namespace {

std::string ShortestDoubleText(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

// The keys of an object, for the text of a missing-key error.
std::string KeysForMessage(const TCDObject& object) {
  std::string text = "{";
  int shown = 0;
  for (const auto& [key, value] : object.Items()) {
    if (shown == 8) {
      text += ", ...";
      break;
    }
    text += (shown++ == 0 ? "\"" : ", \"") + key + "\"";
  }
  return text + "}";
}

}  // namespace

EContentDuplicateKey::EContentDuplicateKey(std::string key)
    : EContentDataError("Duplicate key \"" + key + "\" in object"), FKey(std::move(key)) {}

// ---- TCDSimpleValue ----

std::unique_ptr<TCDSimpleValue> TCDSimpleValue::String(std::string value) {
  auto result = std::make_unique<TCDSimpleValue>();
  result->SetStringValue(std::move(value));
  return result;
}

std::unique_ptr<TCDSimpleValue> TCDSimpleValue::Integer(std::int64_t value) {
  auto result = std::make_unique<TCDSimpleValue>();
  result->SetIntegerValue(value);
  return result;
}

std::unique_ptr<TCDSimpleValue> TCDSimpleValue::Boolean(bool value) {
  auto result = std::make_unique<TCDSimpleValue>();
  result->SetBooleanValue(value);
  return result;
}

std::unique_ptr<TCDSimpleValue> TCDSimpleValue::Double(double value) {
  auto result = std::make_unique<TCDSimpleValue>();
  result->SetDoubleValue(value);
  return result;
}

void TCDSimpleValue::SetStringValue(std::string value) {
  FKind = TKind::String;
  FString = std::move(value);
}

void TCDSimpleValue::SetIntegerValue(std::int64_t value) {
  FKind = TKind::Integer;
  FInteger = value;
  FString = std::to_string(value);
}

void TCDSimpleValue::SetBooleanValue(bool value) {
  FKind = TKind::Boolean;
  FBoolean = value;
  FString = value ? "True" : "False";
}

void TCDSimpleValue::SetDoubleValue(double value) {
  FKind = TKind::Double;
  FDouble = value;
  FString = ShortestDoubleText(value);
}

std::int32_t TCDSimpleValue::AsInt32() const {
  std::int64_t value = 0;
  bool ok = false;
  if (FKind == TKind::Integer) {
    value = FInteger;
    ok = true;
  } else if (FKind == TKind::String) {
    const char* begin = FString.data();
    const char* end = begin + FString.size();
    const auto result = std::from_chars(begin, end, value);
    ok = result.ec == std::errc() && result.ptr == end;
  } else if (FKind == TKind::Double && std::trunc(FDouble) == FDouble && std::abs(FDouble) < 1e18) {
    value = static_cast<std::int64_t>(FDouble);
    ok = true;
  }
  if (!ok) throw EContentInvalidCast("\"" + FString + "\" is not an integer");
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
    throw EContentInvalidCast(FString + " is outside the range of a 32-bit integer");
  return static_cast<std::int32_t>(value);
}

std::unique_ptr<TVASContentData> TCDSimpleValue::Clone() const { return std::make_unique<TCDSimpleValue>(*this); }

// ---- TCDObject ----

void TCDObject::Add(const std::string& key, std::unique_ptr<TVASContentData> value) {
  if (FIndex.count(key) != 0) throw EContentDuplicateKey(key);
  if (!value) value = std::make_unique<TCDSimpleValue>();
  FIndex.emplace(key, FItems.size());
  FItems.emplace_back(key, std::move(value));
}

void TCDObject::AddString(const std::string& key, std::string value) {
  Add(key, TCDSimpleValue::String(std::move(value)));
}
void TCDObject::AddInteger(const std::string& key, std::int64_t value) { Add(key, TCDSimpleValue::Integer(value)); }
void TCDObject::AddBoolean(const std::string& key, bool value) { Add(key, TCDSimpleValue::Boolean(value)); }
void TCDObject::AddDouble(const std::string& key, double value) { Add(key, TCDSimpleValue::Double(value)); }

TCDObject& TCDObject::AddObject(const std::string& key) {
  auto object = std::make_unique<TCDObject>();
  TCDObject& result = *object;
  Add(key, std::move(object));
  return result;
}

TCDArray& TCDObject::AddArray(const std::string& key) {
  auto array = std::make_unique<TCDArray>();
  TCDArray& result = *array;
  Add(key, std::move(array));
  return result;
}

bool TCDObject::HasKey(std::string_view key) const { return FIndex.count(std::string(key)) != 0; }

TVASContentData& TCDObject::GetItem(std::string_view key) const {
  const auto it = FIndex.find(std::string(key));
  if (it == FIndex.end())
    throw EContentKeyMissing("Key named " + std::string(key) + " is not present in object " + KeysForMessage(*this) +
                             ".");
  return *FItems[it->second].second;
}

std::string TCDObject::GetString(std::string_view key, const std::string& defaultValue) const {
  if (const auto* value = dynamic_cast<const TCDSimpleValue*>(&GetItem(key))) return value->AsString();
  return defaultValue;
}

std::string TCDObject::GetSingleText(std::string_view key) const {
  TVASContentData& item = GetItem(key);
  if (auto* array = dynamic_cast<TCDArray*>(&item)) return ContentAs<TCDSimpleValue>(array->GetItem(0)).AsString();
  return ContentAs<TCDSimpleValue>(item).AsString();
}

void TCDObject::RemoveKey(std::string_view key) { Extract(key); }

std::unique_ptr<TVASContentData> TCDObject::Extract(std::string_view key) {
  const auto it = FIndex.find(std::string(key));
  if (it == FIndex.end()) return nullptr;
  std::unique_ptr<TVASContentData> value = std::move(FItems[it->second].second);
  FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(it->second));
  Reindex();
  return value;
}

std::vector<std::string> TCDObject::GetKeys() const {
  std::vector<std::string> keys;
  keys.reserve(FItems.size());
  for (const auto& item : FItems) keys.push_back(item.first);
  return keys;
}

void TCDObject::Reindex() {
  FIndex.clear();
  for (std::size_t i = 0; i < FItems.size(); ++i) FIndex.emplace(FItems[i].first, i);
}

std::unique_ptr<TVASContentData> TCDObject::Clone() const {
  auto copy = std::make_unique<TCDObject>();
  for (const auto& [key, value] : FItems) copy->Add(key, value->Clone());
  return copy;
}

// ---- TCDArray ----

void TCDArray::Add(std::unique_ptr<TVASContentData> value) {
  if (!value) value = std::make_unique<TCDSimpleValue>();
  FItems.push_back(std::move(value));
}
void TCDArray::AddString(std::string value) { Add(TCDSimpleValue::String(std::move(value))); }

TCDObject& TCDArray::AddObject() {
  auto object = std::make_unique<TCDObject>();
  TCDObject& result = *object;
  Add(std::move(object));
  return result;
}

TVASContentData& TCDArray::GetItem(int index) const {
  if (index < 0 || index >= GetCount())
    throw EContentIndexError("Array index " + std::to_string(index) + " is out of range (0 to " +
                             std::to_string(GetCount() - 1) + ")");
  return *FItems[static_cast<std::size_t>(index)];
}

std::unique_ptr<TVASContentData> TCDArray::Clone() const {
  auto copy = std::make_unique<TCDArray>();
  for (const auto& item : FItems) copy->Add(item->Clone());
  return copy;
}

}  // namespace vrk::server
