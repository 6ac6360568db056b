#pragma once
// The XML storage form (".xml", also ".settings.xml"): a tree kept as an XML
// document. It keeps the tree shape and every text but not value types:
// every value is element text.
//
//   root node         the document's root element, named with the root's
//                     name in lower case
//   child node        a child element of its parent's element, named with
//                     the name given to AddChild (lower case after a load)
//   named value       an attribute named with the normalized name
//   value             the element's text; Booleans "True"/"False", doubles
//                     as DoubleToStorageString
//   blob              attribute "node_type_blob"="true" and the bytes as
//                     Base64 text
//
// Loading finds the element named like the root (ignoring case) anywhere in
// the document, depth-first in document order ("Could not find node: %s"
// when missing); a root without name takes the document's root element.
// Saving refuses, with EInvalidName, element or attribute names that XML
// cannot hold, before anything is written.

#include <memory>
#include <string>

#include "objectmodel/storage/hierarchic_storage.h"

namespace pugi {
class xml_document;
}

namespace vrk::objectmodel {

class THSNativeXML : public THierarchicStorage {
 public:
  explicit THSNativeXML(const std::string& name);
  ~THSNativeXML() override;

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
  struct TElement;  // the pugixml element handle, kept out of this header
  THSNativeXML(const std::string& name, THSNativeXML* parent, bool bindOnly);
  void BindChildren(int depth);
  void SetText(const std::string& text);
  std::string Text() const;
  void RemoveBlobMarker();

  std::unique_ptr<pugi::xml_document> FXMLDoc;  // the root's only
  std::unique_ptr<TElement> FNode;
};

// Base64 (standard alphabet, "=" padding, no line breaks) as the XML form
// writes blobs; decoding skips white space and stops at the first character
// outside the alphabet.
std::string EncodeBase64(const void* data, std::size_t count);
std::vector<std::uint8_t> DecodeBase64(std::string_view text);

}  // namespace vrk::objectmodel
