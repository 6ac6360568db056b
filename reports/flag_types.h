#pragma once
// The view and geometry flags that a result view switches: seven view flags
// (axes, model contour and five panels) and the geometry flags 1..92 (model
// geometry, numbering, loads, boundary conditions, structures, plastic-point
// kinds, force-diagram parts). Reports name the flags they switch on and
// off; a view applies them as (flags ∪ enabled) − disabled.
//
// The flag table holds one row per geometry-flag number: its caption, its
// storage name (registry value and XML element, and the identifier that
// scripts use) and whether it is offered in material-point projects. Ten
// numbers have no flag (empty texts). The table is fixed at compile time.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "model/definitions/enum_set.h"
#include "runtime/errors.h"

namespace vrk::reports {

// A flag name that is no flag; the text names it.
class EFlagError : public runtime::EVrkError {
 public:
  using runtime::EVrkError::EVrkError;
};

enum TViewFlag : std::uint8_t {
  vfAxes = 0,
  vfModelContour = 1,
  vfRulers = 2,
  vfLegend = 3,
  vfTitle = 4,
  vfCommandLine = 5,
  vfModelExplorer = 6,
};
inline constexpr int kViewFlagCount = 7;
using TViewFlagSet = model::TEnumSet<TViewFlag, std::uint8_t>;

inline constexpr TViewFlagSet kAllViewFlags{vfAxes,  vfModelContour, vfRulers,       vfLegend,
                                            vfTitle, vfCommandLine,  vfModelExplorer};
// The flags that the hide-all-panels switch overrides.
inline constexpr TViewFlagSet PanelViewFlags{vfRulers, vfLegend, vfTitle, vfCommandLine, vfModelExplorer};

inline constexpr int kFirstGeometryFlag = 1;
inline constexpr int kLastGeometryFlag = 92;

// A set of geometry-flag numbers 1..92 (bit n for flag n, 96 bits). Numbers
// outside 1..92 are never contained; adding one is an EFlagError.
class TGeometryFlagSet {
 public:
  constexpr TGeometryFlagSet() = default;
  constexpr TGeometryFlagSet(std::initializer_list<int> flags) {
    for (int flag : flags) Include(flag);
  }

  constexpr void Include(int flag) {
    if (flag < kFirstGeometryFlag || flag > kLastGeometryFlag)
      throw EFlagError("Geometry flag " + std::to_string(flag) + " is outside 1..92");
    FWords[flag / 64] |= std::uint64_t{1} << (flag % 64);
  }
  constexpr void Exclude(int flag) {
    if (flag >= kFirstGeometryFlag && flag <= kLastGeometryFlag)
      FWords[flag / 64] &= ~(std::uint64_t{1} << (flag % 64));
  }
  constexpr bool Contains(int flag) const {
    return flag >= kFirstGeometryFlag && flag <= kLastGeometryFlag && (FWords[flag / 64] >> (flag % 64) & 1) != 0;
  }
  constexpr bool IsEmpty() const { return FWords[0] == 0 && FWords[1] == 0; }
  constexpr int Count() const {
    int count = 0;
    for (int flag = kFirstGeometryFlag; flag <= kLastGeometryFlag; ++flag) count += Contains(flag);
    return count;
  }

  constexpr TGeometryFlagSet operator|(const TGeometryFlagSet& other) const {
    TGeometryFlagSet result;
    result.FWords = {FWords[0] | other.FWords[0], FWords[1] | other.FWords[1]};
    return result;
  }
  constexpr TGeometryFlagSet operator&(const TGeometryFlagSet& other) const {
    TGeometryFlagSet result;
    result.FWords = {FWords[0] & other.FWords[0], FWords[1] & other.FWords[1]};
    return result;
  }
  // Set difference: the flags of this set that "other" does not hold.
  constexpr TGeometryFlagSet operator-(const TGeometryFlagSet& other) const {
    TGeometryFlagSet result;
    result.FWords = {FWords[0] & ~other.FWords[0], FWords[1] & ~other.FWords[1]};
    return result;
  }
  constexpr bool operator==(const TGeometryFlagSet&) const = default;

 private:
  std::array<std::uint64_t, 2> FWords{};
};

// Flags 1..92 in a set.
constexpr TGeometryFlagSet GeometryFlagRange(int first, int last) {
  TGeometryFlagSet set;
  for (int flag = first; flag <= last; ++flag) set.Include(flag);
  return set;
}

// The force-diagram flags.
inline constexpr TGeometryFlagSet ForceGeometryFlags = GeometryFlagRange(45, 60);

struct TGeometryFlagProperties {
  std::string_view Name;         // caption in menus and lists, never translated
  std::string_view StorageName;  // registry and XML key; empty: no flag
  bool IsAvailableForMPM = false;
};

// Row "flag" (1..92) of the flag table; EFlagError outside.
const TGeometryFlagProperties& GeometryFlagTable(int flag);

// The flags that have a storage name (82 of them): only these are written
// to and read from the registry and XML.
const TGeometryFlagSet& StorableGeometryFlags();

// Captions of the view flags (translated when the table was filled, see
// InitGeometryFlagTable), their storage names and their enumerator names.
const std::string& ViewFlagCaption(TViewFlag flag);
std::string_view ViewFlagStorageName(TViewFlag flag);
std::string_view ViewFlagIdentifier(TViewFlag flag);

// Fills the view-flag captions through the translation call. Run by the
// unit initialisation, before the interface language is chosen.
void InitGeometryFlagTable();

// The view flag whose enumerator name ("vfAxes" .. "vfModelExplorer") equals
// "text" without regard to ASCII case. EFlagError naming the text when none
// does: a misspelt name must not switch another flag.
TViewFlag StrToViewFlag(std::string_view text);
// The geometry flag whose storage name equals "text" without regard to
// ASCII case (the first match). EFlagError naming the text when none does.
int StrToGeometryFlag(std::string_view text);

}  // namespace vrk::reports
