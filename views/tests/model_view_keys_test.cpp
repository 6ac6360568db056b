/*
 * Feeds ModelViewKeyAction a table of letters, modifier combinations and 2D/3D flags, and compares
 * the action returned for each row. One further call passes false as the last argument and expects
 * no action.
 */
#include "views/model_view_keys.h"

#include <gtest/gtest.h>

namespace vrk::views {
namespace {

TEST(ModelViewKeys, ShortcutTable) {
  using A = TModelViewKeyAction;
  // The modifiers are flags joined with |, and a row means exactly that combination: A with Ctrl
  // alone selects, while A with Ctrl and Shift shows all soil in 2D.
  constexpr plot::TShiftState C = plot::ssCtrl, S = plot::ssShift, L = plot::ssAlt;
  struct TKeyCase {
    char Key;
    plot::TShiftState Shift;
    bool Is3D;
    A Action;
  };
  const TKeyCase cases[] = {
      {'A', C | L, true, A::mkaAllSoilVisible},
      {'A', C | S, false, A::mkaAllSoilVisible},
      {'N', C | S, true, A::mkaNoSoilVisible},
      {'F', C | L, true, A::mkaForcesView},
      {'E', C, true, A::mkaExplodeOut},
      {'E', C | S, true, A::mkaExplodeIn},
      {'W', C, true, A::mkaImplodeOut},
      {'W', C | S, true, A::mkaImplodeIn},
      {'E', C, false, A::mkaNone},
      {'E', C | S, false, A::mkaNone},  // explode only in 3D
      {'W', C, false, A::mkaNone},
      {'A', C, false, A::mkaSelectAllOfSelectedKinds},
      {'A', C | L | S, true, A::mkaNone},  // three modifiers match no row
      {'E', 0, true, A::mkaNone},
      {'E', C | L, true, A::mkaNone},
  };
  for (const TKeyCase& c : cases)
    EXPECT_EQ(ModelViewKeyAction(c.Key, c.Shift, c.Is3D, true), c.Action)
        << c.Key << " shift " << int(c.Shift) << (c.Is3D ? " 3D" : " 2D");
  EXPECT_EQ(ModelViewKeyAction('F', C | S, true, false), A::mkaNone) << "no forces view offered";
}

}  // namespace
}  // namespace vrk::views
