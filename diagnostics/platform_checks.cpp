// The self-checks of the platform and the catalogue: number formatting and
// the signedness of pointer-sized integers, packed pair records as map
// keys, and the result groups of every result quantity.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <unordered_map>

#include "diagnostics/self_check_registration.h"
#include "model/definitions/contour_type.h"
#include "results/store/result_groups.h"
#include "runtime/format.h"
#include "runtime/number_format.h"

namespace vrk::diagnostics {

std::uintptr_t CheckedToUnsignedPointerInt(std::intptr_t value) {
  if (value < 0) throw std::out_of_range("Range check error");
  return static_cast<std::uintptr_t>(value);
}

namespace {

// The framework's plain comparisons (no exact-equality shortcut).
class TestKnownPlatformDefects : public TSelfCheckCase {
 public:
  TestKnownPlatformDefects() : TSelfCheckCase(false) {}

  void TestFormat() {
    const double value = 1.2345678901234567;
    const std::string text = runtime::FormatDot("%.19g", {value});
    for (std::size_t i = 1; i <= text.size(); ++i)
      Check(text[i - 1] != '\0', "Should not have zero character at position " + std::to_string(i));
    CheckEquals(value, runtime::StrToFloatDot(text), 1e-14, "Incorrect value after reconversion");
  }

  // The signed pointer-sized integer keeps -1 negative; the unsigned one
  // refuses it under a checked conversion.
  void TestIncorrectWParamDefinition() {
    const std::intptr_t minusOne = -1;
    Check(minusOne < 0, "Expected LPARAM type to accept signed values.");
    bool refused = false;
    std::uintptr_t converted = 0;
    try {
      converted = CheckedToUnsignedPointerInt(minusOne);
    } catch (const std::out_of_range&) {
      refused = true;
    }
    if (!refused)
      Fail(runtime::FormatDot("WPARAM definition is incorrect. LWParam=%d", {static_cast<std::int64_t>(converted)}));
  }
};

#pragma pack(push, 1)
template <class TKey, class TValue>
struct TPackedPair {
  TKey Key;
  TValue Value;
  friend bool operator==(const TPackedPair& a, const TPackedPair& b) { return a.Key == b.Key && a.Value == b.Value; }
};
#pragma pack(pop)

using TIntBytePair = TPackedPair<std::int32_t, std::uint8_t>;

// By the fields alone, whatever lies around a pair.
struct TIntBytePairHash {
  std::size_t operator()(const TIntBytePair& pair) const {
    const std::int32_t key = pair.Key;
    const std::uint8_t value = pair.Value;
    return std::hash<std::int64_t>()((static_cast<std::int64_t>(key) << 8) | value);
  }
};

constexpr std::size_t kPairSizes[] = {
    sizeof(TPackedPair<std::int32_t, std::int32_t>), sizeof(TPackedPair<std::int32_t, std::uint8_t>),
    sizeof(TPackedPair<std::uint8_t, std::int32_t>), sizeof(TPackedPair<std::int64_t, std::uint8_t>),
    sizeof(TPackedPair<std::uint8_t, std::int64_t>)};
static_assert(kPairSizes[0] == 8 && kPairSizes[1] == 5 && kPairSizes[2] == 5 && kPairSizes[3] == 9 &&
              kPairSizes[4] == 9);

class TTestGenericsCollectionsPatched : public TSelfCheckCase {
 public:
  void TestPackedTPair() {
    const std::int64_t expected[] = {8, 5, 5, 9, 9};
    for (int i = 0; i < 5; ++i) CheckEquals(expected[i], static_cast<std::int64_t>(kPairSizes[i]));

    // A pair at an offset that is not a multiple of four, as inside a
    // packed record.
    alignas(8) unsigned char buffer[16];
    std::memset(buffer, 0xA5, sizeof(buffer));
    auto* unaligned = new (buffer + 1) TIntBytePair{1, 2};
    std::unordered_map<TIntBytePair, bool, TIntBytePairHash> dictionary;
    dictionary.emplace(*unaligned, true);
    const TIntBytePair elsewhere{1, 2};
    Check(dictionary.find(elsewhere) != dictionary.end());
  }
};

class TTestResultGroup : public TSelfCheckCase {
 public:
  // Every quantity maps to result groups (a quantity without raises).
  void TestResultGroup() {
    for (std::size_t i = 0; i < model::kContourTypeCount; ++i)
      (void)results::CreateContourList({static_cast<model::TContourType>(i)});
  }
};

}  // namespace

void RegisterPlatformSelfChecks(TSelfCheckRegistry& registry) {
  registry.Register<TestKnownPlatformDefects>(
      "", "TestKnownPlatformDefects",
      {{"TestFormat", &TestKnownPlatformDefects::TestFormat},
       {"TestIncorrectWParamDefinition", &TestKnownPlatformDefects::TestIncorrectWParamDefinition}});
  registry.Register<TTestGenericsCollectionsPatched>(
      "", "TTestGenericsCollectionsPatched", {{"TestPackedTPair", &TTestGenericsCollectionsPatched::TestPackedTPair}});
  registry.Register<TTestResultGroup>("", "TTestResultGroup",
                                      {{"TestResultGroup", &TTestResultGroup::TestResultGroup}});
}

}  // namespace vrk::diagnostics
