// Choosing among registered command editors.
#include "commands/editor_classes.h"

#include <gtest/gtest.h>

#include "commands/commands_errors.h"

namespace vrk::commands {
namespace {

using F = TCommandLineEditorFacility;

// Order counts, since ties go to the earlier entry: Highlighting2 has the same facilities as
// Highlighting and so must lose to it. The second test also addresses Plain by its index 1.
const std::vector<TEditorClassInfo> kEditors = {
    {"SingleLine", {F::clefSingleLine, F::clefEditable}, {}},
    {"Plain", {F::clefMultiLine, F::clefEditable, F::clefHugeText}, {}},
    {"Highlighting", {F::clefMultiLine, F::clefEditable, F::clefHighlighting}, {}},
    {"Viewer", {F::clefMultiLine, F::clefHighlighting, F::clefHugeText}, {}},
    {"Highlighting2", {F::clefMultiLine, F::clefEditable, F::clefHighlighting}, {}},
};

TEST(ChooseEditorClass, RequiredFirstThenPreferencesThenRegistrationOrder) {
  struct TCase {
    TCommandLineEditorFacilities Required, First, Second;
    const char* Expected;
  };
  // In the first case Plain, Highlighting and Highlighting2 have both required facilities, and of
  // these only Plain has huge text. In the fifth, Viewer has both preferred facilities but is not
  // editable; the other three match one each, so the earliest, Plain, wins.
  const TCase cases[] = {
      // The macro editor: huge text before highlighting.
      {{F::clefMultiLine, F::clefEditable}, {F::clefHugeText}, {F::clefHighlighting}, "Plain"},
      {{F::clefMultiLine, F::clefEditable}, {F::clefHighlighting}, {F::clefHugeText}, "Highlighting"},
      // Nothing preferred: the first registered that fits.
      {{F::clefMultiLine}, {}, {}, "Plain"},
      {{F::clefEditable}, {}, {}, "SingleLine"},
      // A class lacking a required facility is never taken, however well it
      // matches the preferences.
      {{F::clefMultiLine, F::clefEditable}, {F::clefHighlighting, F::clefHugeText}, {}, "Plain"},
      {{F::clefHighlighting}, {F::clefHugeText}, {}, "Viewer"},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(kEditors[ChooseEditorClass(kEditors, c.Required, c.First, c.Second)].Name, c.Expected);
}

TEST(ChooseEditorClass, UnusableClassesAreSkippedAndNoFitRaises) {
  std::vector<TEditorClassInfo> editors = kEditors;
  // Plain would win the choice below, as it does in the first case of the table above, so
  // disabling it shows the fall to the next fitting class.
  editors[1].Usable = [] { return false; };
  EXPECT_EQ(
      editors[ChooseEditorClass(editors, {F::clefMultiLine, F::clefEditable}, {F::clefHugeText}, {F::clefHighlighting})]
          .Name,
      "Highlighting");
  EXPECT_THROW(ChooseEditorClass(editors, {F::clefMixedHighlighting}, {}, {}), ECommandsError);
  // An empty list raises even though nothing is required, because there is no index to answer.
  EXPECT_THROW(ChooseEditorClass({}, {}, {}, {}), ECommandsError);
}

}  // namespace
}  // namespace vrk::commands
