#include "results/centerlines/center_line_definitions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <new>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <typeindex>
#include <vector>

#include "objectmodel/storage/hierarchic_storage.h"
#include "objectmodel/storage/json_storage.h"
#include "objectmodel/storage/object_persisters.h"
#include "objectmodel/storage/persister.h"
#include "objectmodel/storage/read_errors.h"
#include "results/centerlines/center_line_importer.h"
#include "runtime/number_format.h"

namespace vrk::results {

namespace {

using TCyl = TSFCenterLineCylindricalObject;

// X, Y and Z of the five vectors in declaration order.
const std::array<std::array<const objectmodel::TNumberProperty<>*, 3>, 5>& VectorKeys() {
  static const std::array<std::array<const objectmodel::TNumberProperty<>*, 3>, 5> keys{{
      {&TCyl::CylOriginX, &TCyl::CylOriginY, &TCyl::CylOriginZ},
      {&TCyl::CylEndPointX, &TCyl::CylEndPointY, &TCyl::CylEndPointZ},
      {&TCyl::CylAxis1X, &TCyl::CylAxis1Y, &TCyl::CylAxis1Z},
      {&TCyl::CylAxis2X, &TCyl::CylAxis2Y, &TCyl::CylAxis2Z},
      {&TCyl::CylAxis3X, &TCyl::CylAxis3Y, &TCyl::CylAxis3Z},
  }};
  return keys;
}

// The observable part, then the source volume's identity under "SourceID".
class THPSFCenterLineCylindricalObject : public objectmodel::THPVrkObservableObject {
 public:
  const objectmodel::TClassDescriptor* SupportedClass() const override { return &TCyl::StaticClass(); }
  void GetAdditionalPersistObjects(objectmodel::TRootObject* object,
                                   objectmodel::TAdditionalPersistObjects& list) const override {
    THPVrkObservableObject::GetAdditionalPersistObjects(object, list);
    list.Add("SourceID", &dynamic_cast<TCyl&>(*object).SourceIDStore());
  }
};

// The entries of the read, one line each, with the objects they concern.
std::string DescribeErrors(const objectmodel::THPReadErrorList& errors) {
  std::string text;
  for (int i = 0; i < errors.Count(); ++i) {
    const objectmodel::THPReadError& error = errors.Items(i);
    if (!text.empty()) text += "\n";
    text += error.Error();
    const std::string targets = error.TargetObjectNamesCommaSeparated();
    if (!targets.empty()) text += " (" + targets + ")";
  }
  return text;
}

// A character iterator over a file's text that keeps, in its counter, the
// line of the last character passed that is no blank: when the parser
// reports a value it has passed the value's last character (and at most a
// blank or a delimiter on the same line behind a number).
struct TCylinderLineCount {
  int Line = 1;
  int LastLine = 1;
};

class TCylinderTextIterator {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TCylinderTextIterator(const char* at, TCylinderLineCount* count) : FAt(at), FCount(count) {}
  reference operator*() const { return *FAt; }
  TCylinderTextIterator& operator++() {
    if (*FAt == '\n')
      ++FCount->Line;
    else if (*FAt != ' ' && *FAt != '\t' && *FAt != '\r')
      FCount->LastLine = FCount->Line;
    ++FAt;
    return *this;
  }
  TCylinderTextIterator operator++(int) {
    TCylinderTextIterator before = *this;
    ++*this;
    return before;
  }
  bool operator==(const TCylinderTextIterator& other) const { return FAt == other.FAt; }
  bool operator!=(const TCylinderTextIterator& other) const { return FAt != other.FAt; }

 private:
  const char* FAt;
  TCylinderLineCount* FCount;
};

// Where a value of an entry stands: its line and its text as written.
struct TCylinderValuePlace {
  int Line = 0;
  std::string Text;
};
// Per entry (in file order), the places of its nodes' values by lower-case
// node name.
using TCylinderValuePlaces = std::vector<std::map<std::string, TCylinderValuePlace>>;

// Finds the places of the entries' values in the storage layout: the root
// node's "__value" holds the entry nodes, an entry's "__value" its nodes,
// each with "__name" and a value.
class TCylinderPlaceScanner final : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit TCylinderPlaceScanner(const TCylinderLineCount& count) : FCount(count) {}

  bool null() override { return Value("null"); }
  bool boolean(bool value) override { return Value(value ? "true" : "false"); }
  bool number_integer(number_integer_t value) override { return Value(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Value(std::to_string(value)); }
  bool number_float(number_float_t, const string_t& text) override { return Value(text); }
  bool string(string_t& value) override {
    if (!FFrames.empty() && FFrames.back().Object && FFrames.back().Key == "__name") FFrames.back().Name = value;
    return Value(value);
  }
  bool binary(binary_t&) override { return Value(""); }
  bool start_object(std::size_t) override {
    // An entry: an object in the array under the root's "__value".
    const bool entry = FFrames.size() == 2 && FFrames[0].Key == "__value";
    FFrames.push_back({true, {}, {}, {}, entry ? static_cast<int>(Places.size()) : -1});
    if (entry) Places.emplace_back();
    return FFrames.size() <= kMaxScanDepth;
  }
  bool key(string_t& value) override {
    FFrames.back().Key = value;
    return true;
  }
  bool end_object() override {
    const TFrame frame = FFrames.back();
    FFrames.pop_back();
    // A node of an entry: inside the array under the entry's "__value".
    if (FFrames.size() == 4 && FFrames[2].Entry >= 0 && FFrames[2].Key == "__value" && !frame.Name.empty() &&
        frame.HasValue) {
      std::string name = frame.Name;
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      Places[static_cast<std::size_t>(FFrames[2].Entry)][name] = frame.Value;
    }
    return true;
  }
  bool start_array(std::size_t) override {
    FFrames.push_back({false, {}, {}, {}, -1});
    return FFrames.size() <= kMaxScanDepth;
  }
  bool end_array() override {
    FFrames.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

  TCylinderValuePlaces Places;

 private:
  // Deeper than the storage reads, so never reached by a file it took.
  static constexpr std::size_t kMaxScanDepth = 4000;

  struct TFrame {
    bool Object;
    std::string Key;
    std::string Name;
    TCylinderValuePlace Value;
    int Entry;
    bool HasValue = false;
  };

  bool Value(const std::string& text) {
    if (!FFrames.empty() && FFrames.back().Object && FFrames.back().Key == "__value") {
      FFrames.back().Value = {FCount.LastLine, text};
      FFrames.back().HasValue = true;
    }
    return true;
  }

  const TCylinderLineCount& FCount;
  std::vector<TFrame> FFrames;
};

// The places of the values of the entries of a file's text.
TCylinderValuePlaces ScanCylinderValuePlaces(const std::string& text) {
  TCylinderLineCount count;
  TCylinderPlaceScanner scanner(count);
  nlohmann::json::sax_parse(TCylinderTextIterator(text.data(), &count),
                            TCylinderTextIterator(text.data() + text.size(), &count), &scanner,
                            nlohmann::json::input_format_t::json, true, true);
  return std::move(scanner.Places);
}

std::string CylinderVectorText(const geometry::TVrkPointRec& v) {
  return "(" + runtime::FloatToStrDot(v.X) + ", " + runtime::FloatToStrDot(v.Y) + ", " + runtime::FloatToStrDot(v.Z) +
         ")";
}

// The coordinates written as a text that is no number ("abc", "12,5",
// "1e309", ""), which the storage would take for its default, one line
// each with the entry, the line of the file and the text; empty when there
// are none.
std::string CylinderNumberFaults(std::size_t entries, const std::string& text) {
  const TCylinderValuePlaces places = ScanCylinderValuePlaces(text);
  std::string faults;
  for (std::size_t i = 0; i < entries && i < places.size(); ++i)
    for (const auto& vector : VectorKeys())
      for (const objectmodel::TNumberProperty<>* key : vector) {
        std::string name = key->Name();
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        const auto found = places[i].find(name);
        if (found == places[i].end()) continue;
        double value = 0;
        if (objectmodel::THierarchicStorage::TryStorageStringToDouble(found->second.Text, value)) continue;
        if (!faults.empty()) faults += "\n";
        faults += "Entry " + std::to_string(i + 1) + ", line " + std::to_string(found->second.Line) + ": " +
                  key->Name() + " is \"" + found->second.Text + "\", which is no number.";
      }
  return faults;
}

// Numbers that are no finite numbers, axes without length and a cylinder
// whose end point is its origin, one line each with the entry, the line of
// the file and the value as it stands there; empty when there are none.
std::string CylinderGeometryFaults(const std::vector<objectmodel::TVrkOwned<TCyl>>& cylinders,
                                   const std::string& text) {
  std::string faults;
  std::optional<TCylinderValuePlaces> places;
  const auto place = [&](std::size_t entry, const std::string& name) -> TCylinderValuePlace {
    if (!places) places = ScanCylinderValuePlaces(text);
    std::string key = name;
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    if (entry < places->size())
      if (const auto found = (*places)[entry].find(key); found != (*places)[entry].end()) return found->second;
    return {};
  };
  const auto fault = [&](std::size_t entry, const std::string& name, const std::string& what) {
    const TCylinderValuePlace at = place(entry, name);
    if (!faults.empty()) faults += "\n";
    faults +=
        "Entry " + std::to_string(entry + 1) + (at.Line > 0 ? ", line " + std::to_string(at.Line) : "") + ": " + what;
  };
  constexpr double kNoLength = 1e-12;   // a degenerate vector
  constexpr double kSamePoint = 1e-10;  // two points that are one
  for (std::size_t i = 0; i < cylinders.size(); ++i) {
    const TCyl& cylinder = *cylinders[i];
    bool finite = true;
    for (const auto& vector : VectorKeys())
      for (const objectmodel::TNumberProperty<>* key : vector) {
        const double value = cylinder.Get(*key);
        if (std::isfinite(value)) continue;
        finite = false;
        const TCylinderValuePlace at = place(i, key->Name());
        fault(i, key->Name(),
              key->Name() + " is \"" + (at.Text.empty() ? runtime::FloatToStrDot(value) : at.Text) +
                  "\", which is no finite number.");
      }
    if (!finite) continue;
    const geometry::TVrkPointRec axes[3] = {cylinder.Axis1(), cylinder.Axis2(), cylinder.Axis3()};
    for (int k = 0; k < 3; ++k) {
      const geometry::TVrkPointRec& a = axes[k];
      if (std::sqrt(a.X * a.X + a.Y * a.Y + a.Z * a.Z) >= kNoLength) continue;
      const std::string name = "CylAxis" + std::to_string(k + 1);
      fault(i, name + "X", "the axis " + name + " " + CylinderVectorText(a) + " has no length.");
    }
    const geometry::TVrkPointRec o = cylinder.Origin(), e = cylinder.EndPoint();
    const double dx = e.X - o.X, dy = e.Y - o.Y, dz = e.Z - o.Z;
    if (std::sqrt(dx * dx + dy * dy + dz * dz) < kSamePoint)
      fault(i, "CylEndPointX",
            "the end point " + CylinderVectorText(e) + " is the origin " + CylinderVectorText(o) +
                ": the cylinder has no axis.");
  }
  return faults;
}

}  // namespace

std::string TSFCenterLineCylindricalObject::SourceName() const { return Get(SourceNameProperty); }
void TSFCenterLineCylindricalObject::SetSourceName(const std::string& value) { Set(SourceNameProperty, value); }

geometry::TVrkPointRec TSFCenterLineCylindricalObject::Vector(int index) const {
  const auto& keys = VectorKeys()[static_cast<std::size_t>(index)];
  return {Get(*keys[0]), Get(*keys[1]), Get(*keys[2])};
}

void TSFCenterLineCylindricalObject::SetVector(int index, const geometry::TVrkPointRec& value) {
  const auto& keys = VectorKeys()[static_cast<std::size_t>(index)];
  Set(*keys[0], value.X);
  Set(*keys[1], value.Y);
  Set(*keys[2], value.Z);
}

TCylinderDefinitions ReadCylinderDefinitions(const std::string& fileName) {
  TCylinderDefinitions result;
  if (fileName.empty()) return result;
  result.FileFound = true;
  objectmodel::TVrkOwned<objectmodel::TVrkObservableObjectList> list =
      objectmodel::VrkNew<objectmodel::TVrkObservableObjectList>(nullptr, true);
  objectmodel::THPReadErrorList errors;
  // The file is read once: its bounds are checked on the text that is then
  // parsed (and searched for the places of faulty values).
  std::string text;
  try {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fileName, error);
    if (!error && size > static_cast<std::uintmax_t>(TCenterlineImporter::kMaxFileBytes)) {
      result.Errors = "The centerline definitions file holds " + std::to_string(size) + " bytes; at most " +
                      std::to_string(TCenterlineImporter::kMaxFileBytes) + " are read.";
      return result;
    }
    std::ifstream in(fileName, std::ios::binary);
    if (!in || std::filesystem::is_directory(fileName, error)) {
      result.Errors = "Unable to read " + fileName + ".";
      return result;
    }
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (text.size() > static_cast<std::size_t>(TCenterlineImporter::kMaxFileBytes)) {
      result.Errors = "The centerline definitions file holds more than " +
                      std::to_string(TCenterlineImporter::kMaxFileBytes) + " bytes; at most these are read.";
      return result;
    }
    if (JsonNestsDeeperThan(text, TCenterlineImporter::kMaxNesting)) {
      result.Errors = "Unable to read the centerline definitions: the file is nested deeper than " +
                      std::to_string(TCenterlineImporter::kMaxNesting) + " levels.";
      return result;
    }
    std::istringstream stream(text);
    objectmodel::THierarchicPersisters::LoadObject(list.get(), stream, &objectmodel::THSJSON::StaticClass(), &errors);
  } catch (const std::bad_alloc&) {
    result.Errors = "There is not enough memory to read the centerline definitions.";
    return result;
  } catch (const std::exception& error) {
    result.Errors = error.what();
    return result;
  }
  // Entries of another registered class are no cylinders: the file is not
  // one this program can import.
  for (int i = 0; i < list->Count(); ++i)
    if (dynamic_cast<TCyl*>(list->GetItem(i)) == nullptr) {
      result.Errors = "Entry " + std::to_string(i + 1) + " is no SFCenterLineCylindricalObject";
      return result;
    }
  // A coordinate that is no number is named with its entry and line (the
  // storage's own complaint about it names neither).
  try {
    result.Errors = CylinderNumberFaults(static_cast<std::size_t>(list->Count()), text);
  } catch (const std::bad_alloc&) {
    result.Errors = "There is not enough memory to read the centerline definitions.";
  }
  if (!result.Errors.empty()) return result;
  if (errors.Count() > 0) {
    result.Errors = DescribeErrors(errors);
    return result;
  }
  // The list lets go of all of them at once (one by one, each would be
  // looked for in the list).
  result.Cylinders.reserve(static_cast<std::size_t>(list->Count()));
  for (int i = 0; i < list->Count(); ++i) result.Cylinders.emplace_back(static_cast<TCyl*>(list->GetItem(i)));
  list->SetOwnsObjects(false);
  list->Clear();
  try {
    result.Errors = CylinderGeometryFaults(result.Cylinders, text);
  } catch (const std::bad_alloc&) {
    result.Errors = "There is not enough memory to read the centerline definitions.";
  }
  if (!result.Errors.empty()) result.Cylinders.clear();
  return result;
}

void RegisterCenterLineDefinitionClasses() {
  objectmodel::THierarchicPersisters::RegisterPersister(std::make_unique<THPSFCenterLineCylindricalObject>());
}

void UnregisterCenterLineDefinitionClasses() {
  objectmodel::THierarchicPersisters::UnregisterPersister(std::type_index(typeid(THPSFCenterLineCylindricalObject)));
}

}  // namespace vrk::results
