/*
 * Keeps a tree of named nodes inside one ordered JSON document that the root owns. A child node
 * stores only its position in the parent's array, and Json() climbs to the root to find the object
 * behind it, so node tree and document must change together. Loading parses the text, checks its
 * nesting, replaces the root's document and then lets BindChildren lay nodes over the objects
 * found. The typed setters all pass through SetValue, and saving dumps the object of the node it
 * is called on, with everything below it.
 */
#include "objectmodel/storage/json_storage.h"

#include <istream>
#include <iterator>
#include <limits>
#include <ostream>
#include <utility>
#include <vector>

#include "objectmodel/storage/storage_text.h"
#include "runtime/json_release.h"

namespace vrk::objectmodel {

namespace st = storage_text;

namespace {

constexpr const char* kName = "__name";
constexpr const char* kAttr = "__attr";
constexpr const char* kValue = "__value";
// Compared without regard to ASCII case, because SetNamedValue stores names in lower case: the
// document holds "__data_type_blob".
constexpr const char* kBlobMarker = "__Data_Type_BLOB";

// A node's object has room for all its keys (the four above) from the
// start. The JSON library's objects grow by copying their members, and a
// copy of the attributes that runs out of memory half way is freed by a
// destructor that asks for memory again, which ends the program; an
// object that never grows copies nothing.
template <class TJson>
void MakeRoomForNodeKeys(TJson& node) {
  // get_ref raises unless the node is already an object, so assign TJson::object() first and add
  // the keys after this call.
  node.template get_ref<typename TJson::object_t&>().reserve(4);
}

// Gives -1 for a character that is no digit; test for it before combining two digits. 'b' gives 98
// - 97 + 10 = 11.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Deepest nesting of arrays and objects, found without recursion.
template <class TJson>
int NestingDepth(const TJson& root) {
  // Only arrays and objects count, and the root is level 1: {"a":[1]} gives 2, a bare number gives
  // 0.
  int deepest = 0;
  std::vector<std::pair<const TJson*, int>> pending{{&root, 1}};
  while (!pending.empty()) {
    // The pair is copied out before pop_back, as the entry is gone afterwards and the pushes below
    // may move the vector's storage.
    auto [value, depth] = pending.back();
    pending.pop_back();
    if (!value->is_structured()) continue;
    deepest = std::max(deepest, depth);
    for (const auto& item : *value) pending.emplace_back(&item, depth + 1);
  }
  return deepest;
}

}  // namespace

// The info is built on the first call and keeps one address, which StorageClass() hands out. Its
// factory makes root storages only.
const THierarchicStorageClassInfo& THSJSON::StaticClass() {
  static const THierarchicStorageClassInfo info{
      "THSJSON", ".json", false,
      [](const std::string& name) -> std::unique_ptr<THierarchicStorage> { return std::make_unique<THSJSON>(name); }};
  return info;
}

// A filled FRoot is what marks a node as the root; Json(), the destructor and LoadFromStream test
// for it.
THSJSON::THSJSON(const std::string& name) : THierarchicStorage(name, nullptr), FRoot(std::make_unique<TJson>()) {
  *FRoot = TJson::object();
  MakeRoomForNodeKeys(*FRoot);
  (*FRoot)[kName] = st::LowerAscii(st::TrimBlanks(name));
}

THSJSON::THSJSON(const std::string& name, THSJSON* parent, bool bindOnly) : THierarchicStorage(name, parent) {
  // The object is already in the document. FIndex is still 0 here, so BindChildren must set it
  // before anything calls Json() on the new node.
  if (bindOnly) return;
  TJson& parentObject = parent->Json();
  auto found = parentObject.find(kValue);
  if (found == parentObject.end() || !found->is_array()) {
    parentObject[kValue] = TJson::array();
    // Adding a key can move the members of an ordered JSON object, so the old iterator is not used
    // again.
    found = parentObject.find(kValue);
  }
  found->push_back(TJson::object());
  // The new object is the last element: the first child gets index 0, the next one 1. The index
  // stays right while elements are only added at the end.
  FIndex = found->size() - 1;
  MakeRoomForNodeKeys((*found)[FIndex]);
  (*found)[FIndex][kName] = st::LowerAscii(st::TrimBlanks(name));
}

THSJSON::~THSJSON() {
  FreeChildren();
  // A document is let go in clean-ups that cannot be refused (a project's
  // settings compared as it closes): freeing it must not allocate.
  if (FRoot) runtime::EmptyJsonFromTheLeaves(*FRoot);
}

// make_unique cannot reach the private constructor, hence the plain new.
std::unique_ptr<THierarchicStorage> THSJSON::CreateChild(const std::string& name) {
  return std::unique_ptr<THierarchicStorage>(new THSJSON(name, this, false));
}

// The third child of the root's second child resolves to root["__value"][1]["__value"][2]. This
// needs "__value" to stay an array as long as child nodes exist, which SetValue ensures by
// refusing. The lookup climbs all levels on each call, and the reference must not be kept across
// changes to the tree.
THSJSON::TJson& THSJSON::Json() const {
  if (FRoot) return *FRoot;
  return (*static_cast<THSJSON*>(Parent())->Json().find(kValue))[FIndex];
}

// A null pointer means that the member is missing. A JSON null comes back as a valid pointer, and
// the typed getters then fall through to their default.
const THSJSON::TJson* THSJSON::Value() const {
  const TJson& object = Json();
  auto found = object.find(kValue);
  return found == object.end() ? nullptr : &*found;
}

void THSJSON::SetValue(TJson value) {
  // Child nodes are counted, not array elements: an array without any objects in it has no nodes
  // and may be overwritten.
  if (ChildCount() > 0)
    throw EStorageError("Cannot give the node " + st::Quoted(Name()) + " a value: it holds child nodes");
  // Without this a node that held a blob and is now given 7 would still report svtBlob.
  RemoveBlobMarker();
  Json()[kValue] = std::move(value);
}

void THSJSON::RemoveBlobMarker() {
  TJson& object = Json();
  auto attr = object.find(kAttr);
  if (attr == object.end() || !attr->is_object()) return;
  for (auto it = attr->begin(); it != attr->end(); ++it)
    if (st::SameTextAscii(it.key(), kBlobMarker)) {
      // Erasing invalidates the loop's iterators, so the search has to end here.
      attr->erase(it.key());
      return;
    }
}

// Read from the document each time. A loaded name is returned just as the text spelled it, and a
// missing or non-string one as an empty string.
std::string THSJSON::Name() const {
  const TJson& object = Json();
  auto found = object.find(kName);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Only blobs are told apart; a node holding text, a number or nothing gives svtNone.
TStorageValueType THSJSON::ValueType() const {
  return st::SameTextAscii(GetNamedValue(kBlobMarker, ""), "true") ? svtBlob : svtNone;
}

// Numbers are not taken as truth values: a stored 1 gives the default.
bool THSJSON::GetValueAsBoolean(bool defaultValue) const {
  const TJson* value = Value();
  if (value == nullptr) return defaultValue;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_string()) return StringAsBoolean(value->get_ref<const std::string&>(), defaultValue);
  return defaultValue;
}

void THSJSON::SetValueAsBoolean(bool value) { SetValue(value); }

std::int64_t THSJSON::GetValueAsInt64(std::int64_t defaultValue) const {
  const TJson* value = Value();
  if (value == nullptr) return defaultValue;
  // Must come before the is_number_integer test, which is true for unsigned numbers as well. The
  // parser stores 5 as unsigned, which passes the range check; 9223372036854775808 is one too
  // large and gives the default instead of wrapping to a negative number.
  if (value->is_number_unsigned()) {
    const auto unsignedValue = value->get<std::uint64_t>();
    return unsignedValue <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
               ? static_cast<std::int64_t>(unsignedValue)
               : defaultValue;
  }
  if (value->is_number_integer()) return value->get<std::int64_t>();
  std::int64_t result = 0;
  if (value->is_number_float()) return st::DoubleAsInt64(value->get<double>(), result) ? result : defaultValue;
  if (value->is_string())
    return st::TryParseInt64(value->get_ref<const std::string&>(), result) ? result : defaultValue;
  return defaultValue;
}

void THSJSON::SetValueAsInt64(std::int64_t value) { SetValue(value); }

double THSJSON::GetValueAsDouble(double defaultValue) const {
  const TJson* value = Value();
  if (value == nullptr) return defaultValue;
  // Covers documents that hold real JSON numbers; the string case below reads back what
  // SetValueAsDouble writes. Integers beyond 2^53 may be rounded.
  if (value->is_number()) return value->get<double>();
  if (value->is_string()) return StorageStringToDouble(value->get_ref<const std::string&>(), defaultValue);
  return defaultValue;
}

void THSJSON::SetValueAsDouble(double value) { SetValue(DoubleToStorageString(value)); }

std::string THSJSON::GetValueAsString(const std::string& defaultValue) const {
  const TJson* value = Value();
  if (value == nullptr) return defaultValue;
  if (value->is_boolean()) return BooleanAsString(value->get<bool>());
  // Tested before the signed case, so that values above the signed 64-bit range print correctly.
  if (value->is_number_unsigned()) return std::to_string(value->get<std::uint64_t>());
  if (value->is_number_integer()) return std::to_string(value->get<std::int64_t>());
  if (value->is_number_float()) return DoubleToStorageString(value->get<double>());
  if (value->is_string()) {
    const std::string& text = value->get_ref<const std::string&>();
    // An empty string counts as no value: after SetValueAsString("") a read with default "x" gives
    // "x".
    return text.empty() ? defaultValue : text;
  }
  return defaultValue;
}

void THSJSON::SetValueAsString(const std::string& value) { SetValue(value); }

// Two digits make one byte, so "0AFF" gives 2. Neither the digits nor the blob marker are checked
// here; ReadRawBlob finds bad digits.
std::int64_t THSJSON::GetRawBlobSize() const {
  const TJson* value = Value();
  if (value == nullptr || !value->is_string()) return 0;
  return static_cast<std::int64_t>(value->get_ref<const std::string&>().size() / 2);
}

void THSJSON::ReadRawBlob(std::span<std::uint8_t> buffer) const {
  const TJson* value = Value();
  const std::string empty;
  const std::string& text = value != nullptr && value->is_string() ? value->get_ref<const std::string&>() : empty;
  std::size_t count = 0;
  // Stops when the buffer is full, a whole pair is no longer there or a pair is unreadable. For
  // two bytes "0AFF" gives 10 and 255, while "0AFG" stops with count 1 and raises below. "0AFF10"
  // fills the buffer but holds three bytes, which the size comparison catches. The buffer may be
  // partly written when the exception leaves.
  for (; count < buffer.size() && 2 * count + 1 < text.size(); ++count) {
    const int high = HexDigit(text[2 * count]), low = HexDigit(text[2 * count + 1]);
    if (high < 0 || low < 0) break;
    buffer[count] = static_cast<std::uint8_t>(high * 16 + low);
  }
  if (count != buffer.size() || text.size() / 2 != buffer.size())
    throw ECorruptStorage("Corrupt storage: blob of node " + st::Quoted(Name()) + " holds " + std::to_string(count) +
                          " readable bytes, " + std::to_string(buffer.size()) + " were asked for");
}

void THSJSON::WriteRawBlob(const void* buffer, std::int64_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto* bytes = static_cast<const std::uint8_t*>(buffer);
  std::string text;
  text.reserve(static_cast<std::size_t>(count) * 2);
  for (std::int64_t i = 0; i < count; ++i) {
    // High half first, as ReadRawBlob expects: 0xA5 becomes "A5".
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 15];
  }
  SetValue(std::move(text));
  // Has to follow SetValue, which removes the marker.
  SetNamedValue(kBlobMarker, "true");
}

// The blob marker is internal and left out. GetNamedValueName skips the same entry, so 0 to count
// - 1 are exactly the valid indexes: with "id", the marker and "name" the count is 2 and index 1
// is "name".
int THSJSON::GetNamedValueCount() const {
  const TJson& object = Json();
  auto attr = object.find(kAttr);
  if (attr == object.end() || !attr->is_object()) return 0;
  int count = 0;
  for (auto it = attr->begin(); it != attr->end(); ++it)
    if (!st::SameTextAscii(it.key(), kBlobMarker)) ++count;
  return count;
}

std::string THSJSON::GetNamedValueName(int index) const {
  const TJson& object = Json();
  auto attr = object.find(kAttr);
  if (attr != object.end() && attr->is_object()) {
    int i = 0;
    for (auto it = attr->begin(); it != attr->end(); ++it) {
      if (st::SameTextAscii(it.key(), kBlobMarker)) continue;
      // The counter moves only for visible names. A negative index never matches and ends in the
      // exception.
      if (i++ == index) return NormalizeName(it.key());
    }
  }
  throw EStorageError("Named value index " + std::to_string(index) + " out of bounds (0.." +
                      std::to_string(GetNamedValueCount() - 1) + ") for " + Name());
}

std::string THSJSON::GetNamedValue(const std::string& name, const std::string& defaultValue) const {
  const std::string normalized = NormalizeName(name);
  const TJson& object = Json();
  auto attr = object.find(kAttr);
  if (attr == object.end() || !attr->is_object()) return defaultValue;
  // Both sides are normalized and compared one by one, since a loaded document may spell its keys
  // differently. The first match decides; if it is empty or no string, the caller gets the
  // default.
  for (auto it = attr->begin(); it != attr->end(); ++it) {
    if (NormalizeName(it.key()) != normalized) continue;
    if (!it->is_string()) return defaultValue;
    const std::string& text = it->get_ref<const std::string&>();
    return text.empty() ? defaultValue : text;
  }
  return defaultValue;
}

void THSJSON::SetNamedValue(const std::string& name, const std::string& value) {
  if (NormalizeName(name).empty())
    throw EEmptyName("A named value of node " + st::Quoted(Name()) + " was given an empty name");
  TJson& object = Json();
  auto attr = object.find(kAttr);
  if (attr == object.end() || !attr->is_object()) {
    object[kAttr] = TJson::object();
    // Looked up again because the insertion may have moved the members.
    attr = object.find(kAttr);
  }
  (*attr)[st::LowerAscii(name)] = value;
}

void THSJSON::BindChildren(int depth) {
  // The root is level 1. Leaves are visited too, so a node at level kMaxLoadDepth + 1 raises even
  // if it has no children.
  if (depth > kMaxLoadDepth)
    throw ECorruptStorage("Corrupt storage: nodes nested deeper than " + std::to_string(kMaxLoadDepth) + " levels");
  const TJson* value = Value();
  if (value == nullptr || !value->is_array()) return;
  for (std::size_t i = 0; i < value->size(); ++i) {
    // Elements that are no node objects are not known here and skipped.
    if (!(*value)[i].is_object()) continue;
    auto child = std::unique_ptr<THSJSON>(new THSJSON("", this, true));
    // The position in the array, not the number of the child: in [5, {...}] the first child node
    // gets index 1. It must be set before the recursion, which calls Json() on the child.
    child->FIndex = i;
    static_cast<THSJSON*>(AppendChild(std::move(child)))->BindChildren(depth + 1);
  }
}

void THSJSON::LoadFromStream(std::istream& stream, bool) {
  if (!FRoot) throw EStorageError("Can only load root storage from file!");
  const std::string name = Name();
  // The child nodes index into the document about to be replaced, so they go first. The name was
  // copied for the error message.
  FreeChildren();
  const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  // The last two arguments turn off parse exceptions, so that bad syntax gives a discarded value,
  // and allow comments in the text.
  TJson parsed = TJson::parse(text, nullptr, false, true);
  // A tree of n node levels nests at most 2n deep: n objects, n - 1 arrays between them and one
  // "__attr" or array in the last. The limit of three times kMaxLoadDepth lets such trees through,
  // and BindChildren then checks the exact node depth.
  if (parsed.is_discarded() || !parsed.is_object()) throw EStorageError("Could not find node: " + name);
  // Writing and comparing walk the document recursively: refuse documents
  // nested deeper than a tree may be (the few levels a node adds on top).
  if (NestingDepth(parsed) > 3 * kMaxLoadDepth)
    throw ECorruptStorage("Corrupt storage: JSON nested deeper than " + std::to_string(3 * kMaxLoadDepth) + " levels");
  *FRoot = std::move(parsed);
  BindChildren(1);
}

void THSJSON::SaveToStream(std::ostream& stream) const {
  std::string text;
  try {
    // Indents by two and escapes non-ASCII characters. dump raises on text that is not valid
    // UTF-8; as the whole text is built first, nothing has reached the stream by then.
    text = Json().dump(2, ' ', true);
  } catch (const nlohmann::json::exception& error) {
    throw EStorageError("Cannot write the JSON storage " + st::Quoted(Name()) + ": " + error.what());
  }
  text += '\n';
  stream.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!stream) throw EStorageError("Cannot write the JSON storage " + st::Quoted(Name()) + " to its stream");
}

}  // namespace vrk::objectmodel
