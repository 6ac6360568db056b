#pragma once
// The JSON storage form (".json"): a tree kept as one JSON document in
// which every node is an object with reserved members:
//   "__name"   the node's name, trimmed and lower-cased when written
//   "__attr"   an object of the named values (member name the value's name
//              in lower case, member value a JSON string)
//   "__value"  the node's value (true/false, an integer, a string) or, when
//              the node has children, an array of the child objects
// Doubles are written as strings holding DoubleToStorageString; blobs as a
// string of upper-case hexadecimal digits with the named value
// "__data_type_blob"="true". Values keep their JSON kinds.
//
// A node holds either a value or children: adding the first child replaces
// a value by the array; giving a value to a node that has children raises
// EStorageError instead of dropping them.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "objectmodel/storage/hierarchic_storage.h"

namespace vrk::objectmodel {

class THSJSON : public THierarchicStorage {
 public:
  explicit THSJSON(const std::string& name);
  ~THSJSON() override;

  static const THierarchicStorageClassInfo& StaticClass();
  THierarchicStorageClass StorageClass() const override { return &StaticClass(); }

  std::string Name() const override;
  TStorageValueType ValueType() const override;

  bool GetValueAsBoolean(bool defaultValue) const override;
  void SetValueAsBoolean(bool value) override;
  std::int64_t GetValueAsInt64(std::int64_t defaultValue) const override;
  void SetValueAsInt64(std::int64_t value) override;
  double GetValueAsDouble(double defaultValue) const override;
  void SetValueAsDouble(double value) override;
  std::string GetValueAsString(const std::string& defaultValue) const override;
  void SetValueAsString(const std::string& value) override;

  std::int64_t GetRawBlobSize() const override;
  void ReadRawBlob(std::span<std::uint8_t> buffer) const override;
  void WriteRawBlob(const void* buffer, std::int64_t count) override;

  int GetNamedValueCount() const override;
  std::string GetNamedValueName(int index) const override;
  std::string GetNamedValue(const std::string& name, const std::string& defaultValue) const override;
  void SetNamedValue(const std::string& name, const std::string& value) override;

  void LoadFromStream(std::istream& stream, bool preferCaching) override;
  void SaveToStream(std::ostream& stream) const override;

 protected:
  std::unique_ptr<THierarchicStorage> CreateChild(const std::string& name) override;

 private:
  using TJson = nlohmann::ordered_json;
  THSJSON(const std::string& name, THSJSON* parent, bool bindOnly);
  // This node's object: the document root, or element FIndex of the
  // parent's "__value" array (array elements move when the array grows, so
  // nodes find their object by index instead of keeping a pointer).
  TJson& Json() const;
  const TJson* Value() const;
  void SetValue(TJson value);
  void RemoveBlobMarker();
  void BindChildren(int depth);

  std::unique_ptr<TJson> FRoot;  // the root's only
  std::size_t FIndex = 0;
};

}  // namespace vrk::objectmodel
