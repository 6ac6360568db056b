/*
 * Converts between JSON text and content-data trees. Reading drives nlohmann's SAX parser with a
 * TContentSaxBuilder, whose callbacks hang each value into the innermost open container and leave
 * the root in FResult; errors leave the parser as exceptions. The stream form reads the whole
 * stream and goes through the string form. Writing runs the other way: ToJson copies the tree
 * recursively into an ordered document, which is then dumped as one line.
 */
#include "server/content_json.h"

#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "server/crypto.h"

namespace vrk::server {

namespace {

// Builds the tree while nlohmann's parser reads the text, so that a key
// that occurs twice is seen (nlohmann's own document keeps the last one)
// and no intermediate document is made. The parser itself is iterative; the
// depth cap keeps the recursive destruction and writing of a tree shallow.
class TContentSaxBuilder {
 public:
  using json = nlohmann::json;

  bool null() { return AddValue(std::make_unique<TCDSimpleValue>()); }
  bool boolean(bool value) { return AddValue(TCDSimpleValue::Boolean(value)); }
  bool number_integer(json::number_integer_t value) { return AddValue(TCDSimpleValue::Integer(value)); }
  bool number_unsigned(json::number_unsigned_t value) {
    // The parser reports integers without a minus sign here. 9223372036854775807 still fits
    // std::int64_t and stays an integer; 9223372036854775808 does not and becomes a double, which
    // may lose low digits.
    if (value <= static_cast<json::number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
      return AddValue(TCDSimpleValue::Integer(static_cast<std::int64_t>(value)));
    return AddValue(TCDSimpleValue::Double(static_cast<double>(value)));
  }
  bool number_float(json::number_float_t value, const json::string_t&) {
    return AddValue(TCDSimpleValue::Double(value));
  }
  bool string(json::string_t& value) { return AddValue(TCDSimpleValue::String(std::move(value))); }
  bool binary(json::binary_t&) { return AddValue(std::make_unique<TCDSimpleValue>()); }
  bool start_object(std::size_t) { return Open(std::make_unique<TCDObject>()); }
  bool key(json::string_t& value) {
    // Only remembered: the value that follows takes it in AddValue. A nested container has its own
    // slot, so its keys do not overwrite this one.
    FKeys.back() = std::move(value);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(std::make_unique<TCDArray>()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) {
    throw EContentParseError(std::string("Invalid JSON: ") + error.what());
  }

  std::unique_ptr<TVASContentData> Result() { return std::move(FResult); }

 private:
  bool Open(std::unique_ptr<TVASContentData> container) {
    // The check comes before the push, so 256 nested containers are accepted and the 257th raises.
    if (static_cast<int>(FStack.size()) >= kMaxJsonDepth)
      throw EContentParseError("Invalid JSON: nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    // The raw pointer is taken before the move, because AddValue hands ownership to the parent (or
    // to FResult) while the stack still needs to reach the container.
    TVASContentData* raw = container.get();
    AddValue(std::move(container));
    FStack.push_back(raw);
    // An array gets a slot too, though it never uses it, so that FKeys and FStack stay the same
    // height and Close can pop both.
    FKeys.emplace_back();
    return true;
  }

  bool Close() {
    FStack.pop_back();
    FKeys.pop_back();
    return true;
  }

  bool AddValue(std::unique_ptr<TVASContentData> value) {
    if (FStack.empty()) {
      FResult = std::move(value);
    } else if (auto* object = dynamic_cast<TCDObject*>(FStack.back())) {
      // A key already present raises here; for a nested container that happens when it opens,
      // before its contents are read.
      object->Add(FKeys.back(), std::move(value));
    } else {
      static_cast<TCDArray*>(FStack.back())->Add(std::move(value));
    }
    return true;
  }

  std::unique_ptr<TVASContentData> FResult;
  std::vector<TVASContentData*> FStack;
  std::vector<std::string> FKeys;
};

nlohmann::ordered_json ToJson(const TVASContentData& content) {
  if (const auto* value = dynamic_cast<const TCDSimpleValue*>(&content)) {
    switch (value->Kind()) {
      case TCDSimpleValue::TKind::Empty: return "";
      case TCDSimpleValue::TKind::String: return value->AsString();
      case TCDSimpleValue::TKind::Integer: return value->IntegerValue();
      case TCDSimpleValue::TKind::Boolean: return value->BooleanValue();
      case TCDSimpleValue::TKind::Double: return value->DoubleValue();
    }
  }
  if (const auto* object = dynamic_cast<const TCDObject*>(&content)) {
    nlohmann::ordered_json result = nlohmann::ordered_json::object();
    // ordered_json keeps the order of insertion, so members are written in the order Items() gives
    // them.
    for (const auto& [key, item] : object->Items()) result[key] = ToJson(*item);
    return result;
  }
  if (const auto* array = dynamic_cast<const TCDArray*>(&content)) {
    nlohmann::ordered_json result = nlohmann::ordered_json::array();
    for (const auto& item : array->Items()) result.push_back(ToJson(*item));
    return result;
  }
  if (const auto* binary = dynamic_cast<const TCDBinaryContent*>(&content)) return Base64Encode(binary->Bytes);
  return nullptr;
}

}  // namespace

std::unique_ptr<TVASContentData> TCSJSON::CreateContentDataFromString(std::string_view text) {
  TContentSaxBuilder builder;
  // The result needs no check: the callbacks return true or throw, and parse_error throws as well.
  nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
  std::unique_ptr<TVASContentData> result = builder.Result();
  if (!result) throw EContentParseError("Invalid JSON: no value");
  return result;
}

std::unique_ptr<TVASContentData> TCSJSON::CreateContentDataFromStream(std::istream& stream) {
  const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  return CreateContentDataFromString(text);
}

std::string TCSJSON::ContentDataToString(const TVASContentData& content) {
  return ToJson(content).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string TCSJSON::SupportedType() { return "application/json"; }

}  // namespace vrk::server
