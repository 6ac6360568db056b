#pragma once
// The content-data tree: the one form in which the scripting server's
// request handlers receive requests and build answers, independent of the
// wire format (content_json.h writes and reads it as JSON).
//
// A tree is made of simple values (empty, text, integer, Boolean, double),
// objects of named values and arrays. Containers own their children. An
// object's keys are compared exactly and are unique: adding a key twice
// raises EContentDuplicateKey naming it, so a request or an answer can never
// silently lose one of two values. Keys keep the order in which they were
// added (JSON readers must not rely on it).
//
// Errors a handler may meet while reading a request are typed, so that the
// request road can tell a malformed request (a missing key, a node of
// another kind, a repeated key) from a fault of the server.
//
// Trees are values of one request: no locking.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/errors.h"

namespace vrk::server {

// Base of the content-data errors.
class EContentDataError : public runtime::EVrkError {
 public:
  using EVrkError::EVrkError;
};

// A key that is not in an object: "Key named %s is not present in object %s.".
class EContentKeyMissing : public EContentDataError {
 public:
  using EContentDataError::EContentDataError;
};

// A node of another kind than the reader expected.
class EContentInvalidCast : public EContentDataError {
 public:
  using EContentDataError::EContentDataError;
};

// An array index out of range.
class EContentIndexError : public EContentDataError {
 public:
  using EContentDataError::EContentDataError;
};

// A key added to an object that already holds it; Key() names it.
class EContentDuplicateKey : public EContentDataError {
 public:
  explicit EContentDuplicateKey(std::string key);
  const std::string& Key() const { return FKey; }

 private:
  std::string FKey;
};

class TVASContentData {
 public:
  virtual ~TVASContentData() = default;
  // "TCDSimpleValue", "TCDObject", "TCDArray" or "TCDBinaryContent".
  virtual const char* ClassName() const = 0;
  virtual std::unique_ptr<TVASContentData> Clone() const = 0;
};

class TCDSimpleValue : public TVASContentData {
 public:
  enum class TKind : std::uint8_t { Empty, String, Integer, Boolean, Double };

  // An empty value (written as the empty text).
  TCDSimpleValue() = default;
  static std::unique_ptr<TCDSimpleValue> String(std::string value);
  static std::unique_ptr<TCDSimpleValue> Integer(std::int64_t value);
  static std::unique_ptr<TCDSimpleValue> Boolean(bool value);
  static std::unique_ptr<TCDSimpleValue> Double(double value);

  void SetStringValue(std::string value);
  void SetIntegerValue(std::int64_t value);
  void SetBooleanValue(bool value);
  void SetDoubleValue(double value);

  TKind Kind() const { return FKind; }
  // The text form: the text itself, an integer in decimal, "True" or
  // "False", a double in its shortest exact form; empty for an empty value.
  const std::string& AsString() const { return FString; }
  std::int64_t IntegerValue() const { return FInteger; }
  bool BooleanValue() const { return FBoolean; }
  double DoubleValue() const { return FDouble; }
  // The value as a 32-bit integer: an integer in range, or a text holding
  // one; raises EContentInvalidCast otherwise.
  std::int32_t AsInt32() const;

  static constexpr const char* kClassName = "TCDSimpleValue";
  const char* ClassName() const override { return kClassName; }
  std::unique_ptr<TVASContentData> Clone() const override;

 private:
  TKind FKind = TKind::Empty;
  std::string FString;
  std::int64_t FInteger = 0;
  bool FBoolean = false;
  double FDouble = 0;
};

class TCDObject : public TVASContentData {
 public:
  TCDObject() = default;

  // Adds the value under the key; raises EContentDuplicateKey when the key
  // is there already (the object keeps its old value, the new one is freed).
  void Add(const std::string& key, std::unique_ptr<TVASContentData> value);
  void AddString(const std::string& key, std::string value);
  void AddInteger(const std::string& key, std::int64_t value);
  void AddBoolean(const std::string& key, bool value);
  void AddDouble(const std::string& key, double value);
  // Adds a new empty object or array and answers it.
  TCDObject& AddObject(const std::string& key);
  class TCDArray& AddArray(const std::string& key);

  bool HasKey(std::string_view key) const;
  // The value under the key; raises EContentKeyMissing when it is missing.
  TVASContentData& GetItem(std::string_view key) const;
  // The value under the key as T; EContentKeyMissing when missing,
  // EContentInvalidCast when of another kind.
  template <class T>
  T& GetItemAs(std::string_view key) const;
  // The text of the simple value under the key; "defaultValue" when the
  // value there is not a simple value; EContentKeyMissing when missing.
  std::string GetString(std::string_view key, const std::string& defaultValue) const;
  // A text, or the first element of an array holding texts (the shape of
  // URL-encoded parameters); EContentKeyMissing / EContentInvalidCast
  // otherwise.
  std::string GetSingleText(std::string_view key) const;
  void RemoveKey(std::string_view key);
  // Takes the value out of the object (nil when the key is missing).
  std::unique_ptr<TVASContentData> Extract(std::string_view key);
  std::vector<std::string> GetKeys() const;
  int Count() const { return static_cast<int>(FItems.size()); }
  const std::vector<std::pair<std::string, std::unique_ptr<TVASContentData>>>& Items() const { return FItems; }

  static constexpr const char* kClassName = "TCDObject";
  const char* ClassName() const override { return kClassName; }
  std::unique_ptr<TVASContentData> Clone() const override;

 private:
  void Reindex();
  std::vector<std::pair<std::string, std::unique_ptr<TVASContentData>>> FItems;
  std::unordered_map<std::string, std::size_t> FIndex;
};

class TCDArray : public TVASContentData {
 public:
  void Add(std::unique_ptr<TVASContentData> value);
  void AddString(std::string value);
  TCDObject& AddObject();
  int GetCount() const { return static_cast<int>(FItems.size()); }
  // Raises EContentIndexError naming the index when out of range.
  TVASContentData& GetItem(int index) const;
  const std::vector<std::unique_ptr<TVASContentData>>& Items() const { return FItems; }

  static constexpr const char* kClassName = "TCDArray";
  const char* ClassName() const override { return kClassName; }
  std::unique_ptr<TVASContentData> Clone() const override;

 private:
  std::vector<std::unique_ptr<TVASContentData>> FItems;
};

// Bytes without a JSON form of their own (written as a Base64 text).
class TCDBinaryContent : public TVASContentData {
 public:
  explicit TCDBinaryContent(std::string bytes = {}) : Bytes(std::move(bytes)) {}
  std::string Bytes;
  static constexpr const char* kClassName = "TCDBinaryContent";
  const char* ClassName() const override { return kClassName; }
  std::unique_ptr<TVASContentData> Clone() const override { return std::make_unique<TCDBinaryContent>(Bytes); }
};

// The node as T; raises EContentInvalidCast naming both kinds otherwise.
template <class T>
T& ContentAs(TVASContentData& node) {
  if (auto* result = dynamic_cast<T*>(&node)) return *result;
  throw EContentInvalidCast(std::string("Invalid content type: expected ") + T::kClassName + ", found " +
                            node.ClassName());
}

template <class T>
const T& ContentAs(const TVASContentData& node) {
  return ContentAs<T>(const_cast<TVASContentData&>(node));
}

template <class T>
T& TCDObject::GetItemAs(std::string_view key) const {
  return ContentAs<T>(GetItem(key));
}

}  // namespace vrk::server
