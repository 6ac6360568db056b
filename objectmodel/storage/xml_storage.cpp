/*
 * Keeps a storage tree directly inside a pugixml document: each storage object holds a handle to
 * one element, and values, named values and blobs are read from and written to that element at
 * once, without a second copy. The root owns the document; children only point into it, so they
 * must be freed before it is replaced or destroyed. Loading parses a new document, picks the
 * root's element and builds child objects for the elements below it. Saving checks the names
 * first, then serializes to memory and writes the result to the stream in one block.
 */
#include "objectmodel/storage/xml_storage.h"

#include <pugixml.hpp>

#include <istream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "objectmodel/storage/storage_text.h"

namespace vrk::objectmodel {

namespace st = storage_text;

// A pugi::xml_node is a non-owning handle: copying it copies no element, and it is valid only
// while the document that holds the element exists.
struct THSNativeXML::TElement {
  pugi::xml_node Node;
};

namespace {

constexpr const char* kXmlBlobMarker = "node_type_blob";

// Bytes from 0x80 up are accepted without decoding, so names with non-ASCII UTF-8 letters pass.
bool IsNameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

bool IsXmlName(std::string_view name) {
  if (name.empty() || !IsNameStart(static_cast<unsigned char>(name.front()))) return false;
  for (char c : name)
    if (!IsNameChar(static_cast<unsigned char>(c))) return false;
  return true;
}

// Walks the element and its descendants recursively and throws at the first bad name. SaveToStream
// calls it before producing output, because pugixml itself does not refuse such names.
void CheckNames(const pugi::xml_node& element) {
  if (!IsXmlName(element.name()))
    throw EInvalidName("Cannot write the node " + st::Quoted(element.name()) + ": it is not a valid XML element name");
  for (const pugi::xml_attribute& attribute : element.attributes())
    if (!IsXmlName(attribute.name()))
      throw EInvalidName("Cannot write the named value " + st::Quoted(attribute.name()) + " of node " +
                         st::Quoted(element.name()) + ": it is not a valid XML attribute name");
  for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
    if (child.type() == pugi::node_element) CheckNames(child);
}

// Returns the first match in attribute order, or a null attribute, which tests as false.
pugi::xml_attribute FindAttribute(const pugi::xml_node& element, std::string_view name) {
  for (const pugi::xml_attribute& attribute : element.attributes())
    if (st::SameTextAscii(attribute.name(), name)) return attribute;
  return pugi::xml_attribute();
}

// The first element, depth-first in document order, named "name" (ASCII
// case ignored); Depth-first search without recursion (a document may nest deeply).
pugi::xml_node FindElementIteratively(const pugi::xml_document& document, std::string_view name) {
  pugi::xml_node node = document.first_child();
  while (node) {
    if (node.type() == pugi::node_element && st::SameTextAscii(node.name(), name)) return node;
    // Children come before siblings, which gives document order.
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && !node.next_sibling()) node = node.parent();
    // The loop above climbs until an ancestor has a next sibling. Past the last element it climbs
    // through the document node to a null node, which ends the search.
    if (node) node = node.next_sibling();
  }
  return pugi::xml_node();
}

constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

// Each 3 bytes become 4 characters of 6 bits, and a rest of 1 or 2 bytes is padded with "=". The
// single byte 0x4D gives v = 0x4D0000, whose top two groups are 19 and 16, so the text is "TQ==".
std::string EncodeBase64(const void* data, std::size_t count) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::string text;
  text.reserve((count + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= count; i += 3) {
    const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    text += kBase64Alphabet[(v >> 18) & 63];
    text += kBase64Alphabet[(v >> 12) & 63];
    text += kBase64Alphabet[(v >> 6) & 63];
    text += kBase64Alphabet[v & 63];
  }
  if (count - i == 1) {
    const std::uint32_t v = bytes[i] << 16;
    text += kBase64Alphabet[(v >> 18) & 63];
    text += kBase64Alphabet[(v >> 12) & 63];
    text += "==";
  } else if (count - i == 2) {
    const std::uint32_t v = (bytes[i] << 16) | (bytes[i + 1] << 8);
    text += kBase64Alphabet[(v >> 18) & 63];
    text += kBase64Alphabet[(v >> 12) & 63];
    text += kBase64Alphabet[(v >> 6) & 63];
    text += '=';
  }
  return text;
}

// Reverses EncodeBase64 and never fails: damaged text gives fewer bytes, which ReadRawBlob can
// detect only by comparing the size with its buffer.
std::vector<std::uint8_t> DecodeBase64(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() / 4 * 3);
  std::uint32_t accumulator = 0;
  int bits = 0;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    const int value = Base64Value(c);
    // The padding "=" has no value either, so it ends the decoding here.
    if (value < 0) break;
    accumulator = (accumulator << 6) | static_cast<std::uint32_t>(value);
    bits += 6;
    // For "TQ==" the second character brings bits to 12, the top 8 give 0x4D, and the 4 left over
    // are dropped at the end. Older bits shifted out of the 32-bit accumulator have already been
    // output.
    if (bits >= 8) {
      bits -= 8;
      bytes.push_back(static_cast<std::uint8_t>((accumulator >> bits) & 0xFF));
    }
  }
  return bytes;
}

const THierarchicStorageClassInfo& THSNativeXML::StaticClass() {
  static const THierarchicStorageClassInfo info{"THSNativeXML", ".xml", false,
                                                [](const std::string& name) -> std::unique_ptr<THierarchicStorage> {
                                                  return std::make_unique<THSNativeXML>(name);
                                                }};
  return info;
}

THSNativeXML::THSNativeXML(const std::string& name)
    : THierarchicStorage(name, nullptr),
      FXMLDoc(std::make_unique<pugi::xml_document>()),
      FNode(std::make_unique<TElement>()) {
  // The root's element exists from the start, so values can be set on a new storage without
  // loading anything.
  FNode->Node = FXMLDoc->append_child(st::LowerAscii(name).c_str());
}

THSNativeXML::THSNativeXML(const std::string& name, THSNativeXML* parent, bool bindOnly)
    : THierarchicStorage(name, parent), FNode(std::make_unique<TElement>()) {
  // With bindOnly the handle stays null, and BindChildren must set it before the object is used.
  // Otherwise a new element is appended to the parent's, with the name's case kept.
  if (!bindOnly) FNode->Node = parent->FNode->Node.append_child(name.c_str());
}

// Members are destroyed after this body, so the children go first, while the document their
// handles point into still exists.
THSNativeXML::~THSNativeXML() { FreeChildren(); }

std::unique_ptr<THierarchicStorage> THSNativeXML::CreateChild(const std::string& name) {
  return std::unique_ptr<THierarchicStorage>(new THSNativeXML(name, this, false));
}

// Lower-cased on reading because CreateChild keeps the given case in the element.
std::string THSNativeXML::Name() const { return st::LowerAscii(FNode->Node.name()); }

std::string THSNativeXML::Text() const { return FNode->Node.text().get(); }

void THSNativeXML::SetText(const std::string& text) { FNode->Node.text().set(text.c_str()); }

// Run by the plain value setters, since a leftover marker would make ValueType report a blob for
// ordinary text.
void THSNativeXML::RemoveBlobMarker() {
  if (pugi::xml_attribute marker = FindAttribute(FNode->Node, kXmlBlobMarker)) FNode->Node.remove_attribute(marker);
}

// Blobs alone carry a marker; for other values the type is not stored, so svtNone is returned even
// after SetValueAsInt64.
TStorageValueType THSNativeXML::ValueType() const {
  return FindAttribute(FNode->Node, kXmlBlobMarker) ? svtBlob : svtNone;
}

bool THSNativeXML::GetValueAsBoolean(bool defaultValue) const { return StringAsBoolean(Text(), defaultValue); }

void THSNativeXML::SetValueAsBoolean(bool value) {
  RemoveBlobMarker();
  SetText(value ? "True" : "False");
}

std::int64_t THSNativeXML::GetValueAsInt64(std::int64_t defaultValue) const {
  std::int64_t value = 0;
  // Empty text, text that is no integer and values beyond 64 bits all give the default.
  return st::TryParseInt64(Text(), value) ? value : defaultValue;
}

void THSNativeXML::SetValueAsInt64(std::int64_t value) {
  RemoveBlobMarker();
  SetText(std::to_string(value));
}

double THSNativeXML::GetValueAsDouble(double defaultValue) const { return StorageStringToDouble(Text(), defaultValue); }

void THSNativeXML::SetValueAsDouble(double value) {
  RemoveBlobMarker();
  SetText(DoubleToStorageString(value));
}

std::string THSNativeXML::GetValueAsString(const std::string& defaultValue) const {
  std::string text = Text();
  // An element with empty text cannot be told from one without a value, so a stored empty string
  // also reads as the default.
  return text.empty() ? defaultValue : text;
}

void THSNativeXML::SetValueAsString(const std::string& value) {
  RemoveBlobMarker();
  SetText(value);
}

std::int64_t THSNativeXML::GetRawBlobSize() const { return static_cast<std::int64_t>(DecodeBase64(Text()).size()); }

void THSNativeXML::ReadRawBlob(std::span<std::uint8_t> buffer) const {
  const std::vector<std::uint8_t> bytes = DecodeBase64(Text());
  // The buffer must have exactly the decoded size, as GetRawBlobSize reports it; the text is
  // decoded anew on both calls.
  if (bytes.size() != buffer.size())
    throw ECorruptStorage("Corrupt storage: blob of node " + st::Quoted(Name()) + " holds " +
                          std::to_string(bytes.size()) + " bytes, " + std::to_string(buffer.size()) +
                          " were asked for");
  std::copy(bytes.begin(), bytes.end(), buffer.begin());
}

void THSNativeXML::WriteRawBlob(const void* buffer, std::int64_t count) {
  // The spelling differs from kXmlBlobMarker only in case, which FindAttribute ignores.
  SetNamedValue("Node_Type_BLOB", "true");
  SetText(EncodeBase64(buffer, static_cast<std::size_t>(count)));
}

int THSNativeXML::GetNamedValueCount() const {
  int count = 0;
  // The blob marker is internal and hidden from callers. GetNamedValueName must skip the same
  // attribute, or indexes and count would disagree.
  for (const pugi::xml_attribute& attribute : FNode->Node.attributes())
    if (!st::SameTextAscii(attribute.name(), kXmlBlobMarker)) ++count;
  return count;
}

std::string THSNativeXML::GetNamedValueName(int index) const {
  int i = 0;
  for (const pugi::xml_attribute& attribute : FNode->Node.attributes()) {
    if (st::SameTextAscii(attribute.name(), kXmlBlobMarker)) continue;
    // i counts visible attributes only. A negative index matches none and reaches the exception
    // below.
    if (i++ == index) return NormalizeName(attribute.name());
  }
  throw EStorageError("Named value index " + std::to_string(index) + " out of bounds (0.." +
                      std::to_string(GetNamedValueCount() - 1) + ") for " + Name());
}

std::string THSNativeXML::GetNamedValue(const std::string& name, const std::string& defaultValue) const {
  const pugi::xml_attribute attribute = FindAttribute(FNode->Node, NormalizeName(name));
  // An attribute with an empty value counts as missing.
  if (!attribute || *attribute.value() == '\0') return defaultValue;
  return attribute.value();
}

void THSNativeXML::SetNamedValue(const std::string& name, const std::string& value) {
  const std::string normalized = NormalizeName(name);
  if (normalized.empty()) throw EEmptyName("A named value of node " + st::Quoted(Name()) + " was given an empty name");
  pugi::xml_attribute attribute = FindAttribute(FNode->Node, normalized);
  // An existing attribute is reused whatever its case, so setting a name twice leaves one
  // attribute with the last value.
  if (!attribute) attribute = FNode->Node.append_attribute(normalized.c_str());
  attribute.set_value(value.c_str());
}

void THSNativeXML::BindChildren(int depth) {
  // The root starts its children at depth 1. The limit bounds this recursion, so a deeply nested
  // document raises an exception instead of exhausting the stack.
  if (depth > kMaxLoadDepth)
    throw ECorruptStorage("Corrupt storage: nodes nested deeper than " + std::to_string(kMaxLoadDepth) + " levels");
  for (pugi::xml_node element = FNode->Node.first_child(); element; element = element.next_sibling()) {
    // Text, comments and other non-element nodes get no storage object but stay in the document.
    if (element.type() != pugi::node_element) continue;
    element.set_name(st::LowerAscii(element.name()).c_str());
    auto child = std::unique_ptr<THSNativeXML>(new THSNativeXML(element.name(), this, true));
    child->FNode->Node = element;
    // child is empty after the move, so the pointer needed for the recursion is taken from
    // AppendChild.
    auto* bound = static_cast<THSNativeXML*>(AppendChild(std::move(child)));
    bound->BindChildren(depth + 1);
  }
}

void THSNativeXML::LoadFromStream(std::istream& stream, bool) {
  if (Parent() != nullptr) throw EStorageError("Can only load root storage from file!");
  // The name lives in the current element, so it is copied before that element's document is
  // replaced.
  const std::string name = Name();
  FreeChildren();
  const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  // Parsing into a separate document means that the old document and root element are replaced
  // only once the parse and the search have succeeded; the child objects are already freed by
  // then. parse_ws_pcdata_single keeps text made only of blanks when it is an element's sole
  // content, so a value of one space survives a load.
  auto document = std::make_unique<pugi::xml_document>();
  // Line ends are kept as they are: the writer puts a text's CR LF into the
  // element unescaped, and normalizing it on reading would change the value.
  const pugi::xml_parse_result result = document->load_buffer(
      text.data(), text.size(), (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single);
  if (!result)
    throw EStorageError(std::string("Malformed XML: ") + result.description() + " at byte " +
                        std::to_string(result.offset));
  pugi::xml_node element = name.empty() ? document->document_element() : FindElementIteratively(*document, name);
  if (!element) throw EStorageError("Could not find node: " + name);
  // Moving the unique_ptr does not move the document object, so element stays valid.
  FXMLDoc = std::move(document);
  FNode->Node = element;
  element.set_name(st::LowerAscii(element.name()).c_str());
  BindChildren(1);
}

void THSNativeXML::SaveToStream(std::ostream& stream) const {
  CheckNames(FNode->Node);
  std::ostringstream text;
  // The root writes the whole document, including anything around its element when that was found
  // deeper inside; a child writes just its own element and what is below it.
  if (Parent() == nullptr)
    FXMLDoc->save(text, "  ", pugi::format_default, pugi::encoding_utf8);
  else
    FNode->Node.print(text, "  ", pugi::format_default, pugi::encoding_utf8);
  const std::string bytes = std::move(text).str();
  stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!stream) throw EStorageError("Cannot write the XML storage " + st::Quoted(Name()) + " to its stream");
}

}  // namespace vrk::objectmodel
