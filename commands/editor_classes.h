#pragma once
// The choice among the registered command editors. Several editor kinds can
// be registered (a plain multi-line field, highlighting editors); a form
// that needs an editor states what it must offer and what it would like,
// and gets the best usable kind. The editors themselves are widgets and
// live in commands/gui/; this is the choice, kept apart so it can be used
// and tested without a window system.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace vrk::commands {

enum class TCommandLineEditorFacility : std::uint8_t {
  clefSingleLine,
  clefMultiLine,
  clefEditable,
  clefHighlighting,
  clefHugeText,
  clefMixedHighlighting,
};

// A set of facilities (bit n is the facility of ordinal n).
class TCommandLineEditorFacilities {
 public:
  TCommandLineEditorFacilities() = default;
  TCommandLineEditorFacilities(std::initializer_list<TCommandLineEditorFacility> facilities) {
    for (TCommandLineEditorFacility f : facilities) FBits |= Bit(f);
  }
  bool Has(TCommandLineEditorFacility f) const { return (FBits & Bit(f)) != 0; }
  bool Contains(const TCommandLineEditorFacilities& other) const { return (FBits & other.FBits) == other.FBits; }
  // How many facilities of "wanted" this set lacks.
  int Missing(const TCommandLineEditorFacilities& wanted) const;

 private:
  static std::uint8_t Bit(TCommandLineEditorFacility f) { return static_cast<std::uint8_t>(1u << static_cast<int>(f)); }
  std::uint8_t FBits = 0;
};

// One registered editor kind. "Usable" (may be empty: always usable) says
// whether the kind can be made on this machine right now.
struct TEditorClassInfo {
  std::string Name;
  TCommandLineEditorFacilities Facilities;
  std::function<bool()> Usable;
};

// The position in "classes" (registration order) of the usable class that
// has every required facility and lacks the fewest first-preferred, then
// the fewest second-preferred ones; the earlier registration wins a tie.
// Raises ECommandsError "No command editor offers the required facilities"
// when none fits.
std::size_t ChooseEditorClass(const std::vector<TEditorClassInfo>& classes,
                              const TCommandLineEditorFacilities& required,
                              const TCommandLineEditorFacilities& firstPreferred,
                              const TCommandLineEditorFacilities& secondPreferred);

}  // namespace vrk::commands
