/*
 * Maps a key with its modifiers to one action through a chain of tests in which the first match
 * wins.
 */
#include "views/model_view_keys.h"

namespace vrk::views {

TModelViewKeyAction ModelViewKeyAction(char key, plot::TShiftState shift, bool is3D, bool forcesViewVisible) {
  // Other state bits are masked out, so the comparisons below are exact: Ctrl+Shift+Alt together
  // matches none of them.
  const plot::TShiftState held = shift & (plot::ssShift | plot::ssAlt | plot::ssCtrl);
  const bool ctrlAltOrShift = held == (plot::ssCtrl | plot::ssAlt) || held == (plot::ssCtrl | plot::ssShift);
  const bool ctrl = held == plot::ssCtrl;
  const bool ctrlShift = held == (plot::ssCtrl | plot::ssShift);
  if (ctrlAltOrShift && key == 'A') return TModelViewKeyAction::mkaAllSoilVisible;
  if (ctrlAltOrShift && key == 'N') return TModelViewKeyAction::mkaNoSoilVisible;
  // Returns in both cases, so a hidden forces view ends the search.
  if (ctrlAltOrShift && key == 'F')
    return forcesViewVisible ? TModelViewKeyAction::mkaForcesView : TModelViewKeyAction::mkaNone;
  if (is3D && key == 'E' && ctrl) return TModelViewKeyAction::mkaExplodeOut;
  if (is3D && key == 'E' && ctrlShift) return TModelViewKeyAction::mkaExplodeIn;
  if (is3D && key == 'W' && ctrl) return TModelViewKeyAction::mkaImplodeOut;
  if (is3D && key == 'W' && ctrlShift) return TModelViewKeyAction::mkaImplodeIn;
  // Ctrl+Shift+A has already returned above; plain Ctrl+A gets here.
  if (key == 'A' && ctrl) return TModelViewKeyAction::mkaSelectAllOfSelectedKinds;
  return TModelViewKeyAction::mkaNone;
}

}  // namespace vrk::views
