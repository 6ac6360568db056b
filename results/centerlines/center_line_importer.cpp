/*
 * Turns the JSON text of a tunnel definition into one flat point list, in which a NaN point closes
 * the run of each item. Import checks the size of the file, reads it whole and hands the text to
 * ImportText, which scans the nesting depth, parses, and counts the points asked for. Only then
 * does TTunnelReader walk the tree and append points. The order matters: the walk recurses into
 * nested arrays, so the depth must be bounded before it, and the count must precede the first
 * point made.
 */
#include "results/centerlines/center_line_importer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

namespace vrk::results {

namespace {

using nlohmann::json;

// The JSON kinds as the error texts number them.
int TunnelJsonKindNumber(const json& value) {
  // Walk asks only for values that are neither object nor array, so 5 and 6 never reach a message.
  switch (value.type()) {
    case json::value_t::null: return 0;
    case json::value_t::boolean: return 1;
    case json::value_t::number_float: return 2;
    // Whole numbers are 4 whatever their sign (3 stands for fixed-point
    // numbers, which JSON text does not make).
    case json::value_t::number_unsigned:
    case json::value_t::number_integer: return 4;
    case json::value_t::object: return 5;
    case json::value_t::array: return 6;
    case json::value_t::string: return 7;
    default: return 8;
  }
}

// A missing member and one of another kind both give nullopt. A whole number is accepted and
// converted (90 gives 90.0), the text "90" is not.
std::optional<double> TunnelNumber(const json& item, const char* name) {
  const auto found = item.find(name);
  if (found == item.end() || !found->is_number()) return std::nullopt;
  return found->get<double>();
}

// Only the first two entries are looked at: [1, 2, 7] gives (1, 2, 0).
std::optional<geometry::TVrkPointRec> TunnelPoint(const json& pair) {
  if (!pair.is_array() || pair.size() < 2 || !pair[0].is_number() || !pair[1].is_number()) return std::nullopt;
  return geometry::TVrkPointRec{pair[0].get<double>(), pair[1].get<double>(), 0};
}

// The points the items of a file ask for, separators included, counted
// without making any: an arc its segments and one more, a polyline its
// entries (whether they turn out to be points or not).
long long TunnelPointsAsked(const json& root) {
  // An explicit stack replaces recursion; the order of visits is of no account for a sum. The
  // result is an upper bound, since a faulty polyline is counted but adds no points. Example: a
  // polyline of 3 entries and an arc of 4 segments ask for (1 + 3) + (1 + 5) = 10.
  long long asked = 0;
  std::vector<const json*> pending{&root};
  while (!pending.empty()) {
    const json& value = *pending.back();
    pending.pop_back();
    if (value.is_array()) {
      for (const json& element : value) pending.push_back(&element);
      continue;
    }
    if (!value.is_object()) continue;
    // The one is the separator that TTunnelReader::Item pushes for an object of whatever type.
    ++asked;
    std::string type;
    if (const auto found = value.find("type"); found != value.end() && found->is_string())
      type = found->get<std::string>();
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    if (type == "polyline") {
      if (const auto points = value.find("points"); points != value.end() && points->is_array())
        asked += static_cast<long long>(points->size());
    } else if (type == "arc") {
      // The same limits as in TTunnelReader::Arc: an arc refused there adds just its separator, so
      // nothing more is counted. Change both places together.
      const auto segments = value.find("segments");
      if (segments != value.end() && segments->is_number_integer() && segments->get<long long>() >= 1 &&
          segments->get<long long>() <= TCenterlineImporter::kMaxArcSegments)
        asked += segments->get<long long>() + 1;
    }
  }
  return asked;
}

// Holds references to the caller's two lists, so it must not outlive them. One reader serves one
// walk, because the item number runs on through nested arrays.
class TTunnelReader {
 public:
  TTunnelReader(geometry::TVrkPointRecList& points, std::vector<std::string>& errors)
      : FPoints(points), FErrors(errors) {}

  void Walk(const json& value) {
    if (value.is_object()) {
      Item(value);
    } else if (value.is_array()) {
      for (const json& element : value) Walk(element);
    } else {
      FErrors.push_back("Unsupported container-type: " + std::to_string(TunnelJsonKindNumber(value)) + ". Skipping.");
    }
  }

 private:
  void Item(const json& item) {
    // Only objects take a number, starting at 1: in [5, {...}] the object is item 1.
    ++FItemNumber;
    std::string type;
    if (const auto found = item.find("type"); found != item.end() && found->is_string())
      type = found->get<std::string>();
    // std::tolower is undefined for negative values, hence the unsigned char parameter.
    // TunnelPointsAsked folds the type in the same way, so that both see the same items.
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
    if (type == "polyline")
      Polyline(item);
    else if (type == "arc")
      Arc(item);
    else
      FErrors.push_back("Unsupported object-type: " + type + ". Skipping.");
    // NaN compares unequal even to itself, so a separator has to be recognised with an isnan test,
    // not with ==.
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    FPoints.push_back({kNaN, kNaN, kNaN});
  }

  void Fault(const std::string& what) { FErrors.push_back("Item " + std::to_string(FItemNumber) + ": " + what); }

  void Polyline(const json& item) {
    const auto found = item.find("points");
    if (found == item.end() || !found->is_array()) return Fault("polyline without an array \"points\".");
    // Collected aside first: if the fifth point is malformed, the four before it never reach
    // FPoints.
    geometry::TVrkPointRecList read;
    for (std::size_t i = 0; i < found->size(); ++i) {
      const std::optional<geometry::TVrkPointRec> point = TunnelPoint((*found)[i]);
      if (!point) return Fault("point " + std::to_string(i + 1) + " of the polyline is no pair of numbers [x, y].");
      read.push_back(*point);
    }
    FPoints.insert(FPoints.end(), read.begin(), read.end());
  }

  // Every member is checked before the first push, so a refused arc leaves no partial run.
  void Arc(const json& item) {
    const auto origin = item.find("origin");
    const std::optional<geometry::TVrkPointRec> centre =
        origin != item.end() ? TunnelPoint(*origin) : std::optional<geometry::TVrkPointRec>{};
    if (!centre) return Fault("arc without \"origin\" [x, y].");
    double values[4] = {};
    const char* names[4] = {"radius0", "radius1", "startangle", "stopangle"};
    for (int i = 0; i < 4; ++i) {
      const std::optional<double> value = TunnelNumber(item, names[i]);
      if (!value) return Fault(std::string("arc without a number \"") + names[i] + "\".");
      values[i] = *value;
    }
    // A value written 8.0 parses as floating and is refused. The range is tested in 64 bits, which
    // makes the conversion to int below lossless.
    const auto segments = item.find("segments");
    if (segments == item.end() || !segments->is_number_integer() || segments->get<long long>() < 1 ||
        segments->get<long long>() > TCenterlineImporter::kMaxArcSegments)
      return Fault("arc's \"segments\" must be a whole number from 1 to " +
                   std::to_string(TCenterlineImporter::kMaxArcSegments) + ".");
    const int n = segments->get<int>();
    constexpr double kDegree = std::numbers::pi / 180;
    const double a0 = values[2] * kDegree;
    double a1 = values[3] * kDegree;
    // Makes the angle run upwards through zero: 270 to 90 degrees becomes 270 to 450. The
    // tolerance is in radians, as both angles are converted by then.
    if (!(a0 < a1 - 1e-12)) a1 += 2 * std::numbers::pi;
    for (int i = 0; i <= n; ++i) {
      // Weighting both ends makes t = 0 and t = 1 give a0 and a1 without accumulated rounding.
      // From 0 to 90 degrees with n = 2 the angles are 0, 45 and 90.
      const double t = static_cast<double>(i) / n;
      const double angle = (1 - t) * a0 + t * a1;
      // With unequal radii the angle is the ellipse's parameter, not the direction seen from the
      // centre: radii 2 and 1 at 45 degrees give (1.41, 0.71), seen at about 26.6 degrees.
      FPoints.push_back({centre->X + values[0] * std::cos(angle), centre->Y + values[1] * std::sin(angle), 0});
    }
  }

  geometry::TVrkPointRecList& FPoints;
  std::vector<std::string>& FErrors;
  int FItemNumber = 0;
};

}  // namespace

bool JsonNestsDeeperThan(std::string_view text, int maxLevels) {
  int level = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Skips the escaped character, so that \" does not end the string and brackets after it are
      // not counted.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        // Both bracket kinds share one counter; a mismatch such as [} is left to the parse.
        if (++level > maxLevels) return true;
        break;
      case ']':
      case '}':
        // Stopping at zero keeps surplus closing brackets from hiding later depth: "]][[" still
        // reaches level 2.
        if (level > 0) --level;
        break;
      default: break;
    }
  }
  return false;
}

// The break comes first, so a non-empty message starts with an empty line.
void TCenterlineImporter::AddError(const std::string& text) { FErrorMessage += "\n" + text; }

bool TCenterlineImporter::Import(const std::string& fileName) {
  FPoints.clear();
  FErrorMessage.clear();
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(fileName, error);
  // When the size cannot be found, the value returned is the largest uintmax_t, so it counts only
  // without an error. A missing file then fails at the opening below.
  if (!error && size > static_cast<std::uintmax_t>(kMaxFileBytes)) {
    AddError("The tunnel definition file holds " + std::to_string(size) + " bytes; at most " +
             std::to_string(kMaxFileBytes) + " are read.");
    return false;
  }
  std::ifstream file(fileName, std::ios::binary);
  // Some platforms open a directory as a stream without complaint, hence the separate test.
  if (!file || std::filesystem::is_directory(fileName, error)) {
    AddError("Unable to read " + fileName + ".");
    return false;
  }
  try {
    std::ostringstream text;
    text << file.rdbuf();
    return ImportText(text.str());
  } catch (const std::bad_alloc&) {
    FPoints.clear();
    FErrorMessage.clear();
    AddError("There is not enough memory to read the tunnel definition.");
    return false;
  }
}

bool TCenterlineImporter::ImportText(const std::string& text) {
  FPoints.clear();
  FErrorMessage.clear();
  try {
    // The nesting is bounded by a pass of its own: a parse with a callback
    // for it would look at the whole parent after every value.
    if (JsonNestsDeeperThan(text, kMaxNesting)) {
      AddError("Unable to parse centerline-file: it is nested deeper than " + std::to_string(kMaxNesting) + " levels.");
      return false;
    }
    json root;
    try {
      // Covers syntax errors and numbers too large for a double. std::bad_alloc is not a
      // json::exception and passes on to the outer handler.
      root = json::parse(text);
    } catch (const json::exception&) {
      AddError("Unable to parse centerline-file.");
      return false;
    }
    if (const long long asked = TunnelPointsAsked(root); asked > kMaxPoints) {
      AddError("The tunnel definition asks for " + std::to_string(asked) + " points; at most " +
               std::to_string(kMaxPoints) + " are read.");
      return false;
    }
    std::vector<std::string> errors;
    TTunnelReader(FPoints, errors).Walk(root);
    for (const std::string& error : errors) AddError(error);
  } catch (const std::bad_alloc&) {
    // Points of the items read so far are dropped, so that a partial result is not taken for the
    // whole.
    FPoints.clear();
    FErrorMessage.clear();
    AddError("There is not enough memory to read the tunnel definition.");
    return false;
  }
  return FErrorMessage.empty();
}

}  // namespace vrk::results
