#include "results/crosssections/cross_section_points.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "runtime/number_format.h"

namespace vrk::results {

namespace {

// The identifiers of the kinds by ordinal (the text form's first item).
constexpr const char* kCrossSectionKindIdentifiers[model::kCrossSectionTypeCount] = {
    "cstNone", "cstHorizontal", "cstVertical", "cstFree", "cst2D", "cst3DLine"};

// The kind whose identifier equals the text without regard to case; cstNone
// when none does.
model::TCrossSectionType CrossSectionKindOf(std::string_view text) {
  for (int i = 0; i < model::kCrossSectionTypeCount; ++i) {
    const std::string_view identifier = kCrossSectionKindIdentifiers[i];
    if (identifier.size() == text.size() &&
        std::equal(identifier.begin(), identifier.end(), text.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return static_cast<model::TCrossSectionType>(i);
  }
  return model::cstNone;
}

// Items separated by runs of characters up to code 32; an item in double
// quotes may hold such characters (the quotes are dropped).
std::vector<std::string> SplitCrossSectionItems(std::string_view text) {
  std::vector<std::string> items;
  std::size_t i = 0;
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
  while (i < text.size()) {
    while (i < text.size() && blank(text[i])) ++i;
    if (i >= text.size()) break;
    std::string item;
    bool quoted = false;
    while (i < text.size() && (quoted || !blank(text[i]))) {
      if (text[i] == '"') {
        quoted = !quoted;
      } else {
        item += text[i];
      }
      ++i;
    }
    items.push_back(std::move(item));
  }
  return items;
}

double ReadCrossSectionCoordinate(const std::string& item) {
  double value = 0;
  if (!runtime::TryStrToFloat(item, value, runtime::DotFormatSettings()) || !std::isfinite(value)) return 0;
  return value;
}

geometry::TVrkPointRec CrossSectionPoint(const std::vector<std::string>& items, std::size_t first) {
  return {ReadCrossSectionCoordinate(items[first]), ReadCrossSectionCoordinate(items[first + 1]),
          ReadCrossSectionCoordinate(items[first + 2])};
}

void AppendCrossSectionPoint(std::string& text, const geometry::TVrkPointRec& p) {
  for (double v : {p.X, p.Y, p.Z}) text += " " + runtime::FloatToStrDot(v);
}

TCrossSectionPoints TwoPointRecord(model::TCrossSectionType type, const geometry::TVrkPointRec& p1,
                                   const geometry::TVrkPointRec& p2, bool isInfinite) {
  TCrossSectionPoints result;
  result.Clear();
  result.CSType = type;
  result.P1 = p1;
  result.P2 = p2;
  result.IsInfinite = isInfinite;
  return result;
}

}  // namespace

void TCrossSectionPoints::Clear() { *this = TCrossSectionPoints{model::cstHorizontal, {}, {}, {}, false}; }

TCrossSectionPoints TCrossSectionPoints::CreateHorizontalCSPoints(double height) {
  TCrossSectionPoints result;
  result.Clear();
  result.CSType = model::cstHorizontal;
  result.SetHeight(height);
  result.IsInfinite = true;
  return result;
}

TCrossSectionPoints TCrossSectionPoints::CreateVerticalCSPoints(const geometry::TVrkPointRec& p1,
                                                                const geometry::TVrkPointRec& p2, bool isInfinite) {
  return TwoPointRecord(model::cstVertical, p1, p2, isInfinite);
}

TCrossSectionPoints TCrossSectionPoints::CreateFreeCSPoints(const geometry::TVrkPointRec& p1,
                                                            const geometry::TVrkPointRec& p2,
                                                            const geometry::TVrkPointRec& p3) {
  TCrossSectionPoints result = TwoPointRecord(model::cstFree, p1, p2, true);
  result.P3 = p3;
  return result;
}

TCrossSectionPoints TCrossSectionPoints::Create2DCSPoints(const geometry::TVrkPointRec& p1,
                                                          const geometry::TVrkPointRec& p2, bool isInfinite) {
  return TwoPointRecord(model::cst2D, p1, p2, isInfinite);
}

TCrossSectionPoints TCrossSectionPoints::Create3DLineCSPoints(const geometry::TVrkPointRec& p1,
                                                              const geometry::TVrkPointRec& p2, bool isInfinite) {
  return TwoPointRecord(model::cst3DLine, p1, p2, isInfinite);
}

std::string TCrossSectionPoints::ToString() const {
  const int type = static_cast<int>(CSType) < model::kCrossSectionTypeCount ? static_cast<int>(CSType) : 0;
  std::string text(kCrossSectionKindIdentifiers[type]);
  switch (CSType) {
    case model::cstHorizontal: text += " " + runtime::FloatToStrDot(Height()); break;
    case model::cstVertical:
    case model::cst2D:
    case model::cst3DLine:
      AppendCrossSectionPoint(text, P1);
      AppendCrossSectionPoint(text, P2);
      break;
    case model::cstFree:
      AppendCrossSectionPoint(text, P1);
      AppendCrossSectionPoint(text, P2);
      AppendCrossSectionPoint(text, P3);
      break;
    default: break;
  }
  return text;
}

TCrossSectionPoints TCrossSectionPoints::FromString(std::string_view value) {
  const std::vector<std::string> items = SplitCrossSectionItems(value);
  TCrossSectionPoints result;
  result.Clear();
  if (items.empty()) return result;
  result.CSType = CrossSectionKindOf(items[0]);
  switch (result.CSType) {
    case model::cstHorizontal:
      if (items.size() >= 2) result.SetHeight(ReadCrossSectionCoordinate(items[1]));
      break;
    case model::cstVertical:
    case model::cst2D:
    case model::cst3DLine:
      if (items.size() >= 7) {
        result.P1 = CrossSectionPoint(items, 1);
        result.P2 = CrossSectionPoint(items, 4);
      }
      break;
    case model::cstFree:
      if (items.size() >= 10) {
        result.P1 = CrossSectionPoint(items, 1);
        result.P2 = CrossSectionPoint(items, 4);
        result.P3 = CrossSectionPoint(items, 7);
      }
      break;
    default: break;
  }
  return result;
}

bool TCrossSectionPoints::operator==(const TCrossSectionPoints& other) const {
  const auto same = [](const geometry::TVrkPointRec& a, const geometry::TVrkPointRec& b) {
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z;
  };
  return CSType == other.CSType && same(P1, other.P1) && same(P2, other.P2) && same(P3, other.P3) &&
         IsInfinite == other.IsInfinite;
}

}  // namespace vrk::results
