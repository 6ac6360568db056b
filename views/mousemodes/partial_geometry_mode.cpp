/*
 * A left press with Shift, Ctrl or Alt is turned into one request to FTarget, chosen by what was
 * hit and by the exact key combination; other presses go to the camera handling of the base class.
 * The hit is tested as a node first, then as a soil side, then as a structure. DoFinished follows
 * the soil and structure cases only.
 */
#include "views/mousemodes/partial_geometry_mode.h"

#include "plot/plot_rec_symbols.h"
#include "views/mousemodes/interactive_modes.h"

namespace vrk::views {

bool IsSelectableStructureComponent(model::TElemSideKind kind) {
  switch (kind) {
    case model::esBeam:
    case model::esPlate:
    case model::esPointSupport:
    case model::esInterface:
    case model::esGeoGrid:
    case model::esEmbeddedPile:
    case model::esVolumePile:
    case model::esNodeToNodeAnchor:
    case model::esAnchorGroutBody:
    case model::esEmbeddedPileRow: return true;
    default: return false;
  }
}

bool IsSoilSideComponent(model::TElemSideKind kind) {
  // Relies on the soil kinds being contiguous in the enum: a kind inserted between these two
  // bounds counts as soil.
  return kind >= model::esSoil_Triangle_2D && kind <= model::esSoil_TSide_4;
}

std::string TManipulatorPartialGeometry::GetHintDescription() const {
  return JoinHintLines({"Toggle visibility", "Ctrl-Click hides the soil element or structural element",
                        "Shift-Click hides the cluster or small group of structural elements"});
}

void TManipulatorPartialGeometry::MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x, int y) {
  // Masks out other state bits, so that they cannot make a plain click look modified.
  const plot::TShiftState keys = shift & (plot::ssShift | plot::ssCtrl | plot::ssAlt);
  if (button != plot::TManMouseButton::mmbLeft || keys == 0) {
    TManipulatorPanRotate::MouseDown(button, shift, x, y);
    return;
  }
  // A modified click never starts a drag, whatever it hits.
  if (!FTarget || !FView || !FView->Renderer()) return;
  std::vector<plot::TPlotRec*> picked = FView->Renderer()->PlotRecsAt(x, y, 1);
  plot::TPlotRec* rec = plot::FindDescribedPlotRec(&picked);
  if (!rec) return;
  if (const auto* node = dynamic_cast<const plot::TPlotRecSymbolNode*>(rec); node && node->Node()) {
    FTarget->DeleteSoilElementExceptNode(node->GetID());
    return;
  }
  const model::T3DElemSide* side = rec->ElemSide();
  if (!side) return;
  const bool shiftCtrl = keys == (plot::ssShift | plot::ssCtrl);
  const bool altCtrl = keys == (plot::ssAlt | plot::ssCtrl);
  if (IsSoilSideComponent(side->FSide)) {
    // The exact pairs are tested before the single keys, because Shift+Ctrl would also match the
    // plain Shift test. Shift+Alt and all three keys together act as Shift; Alt alone reaches the
    // last branch.
    if (shiftCtrl)
      FTarget->DeleteSoilElementClusterGroup(*side);
    else if (keys & plot::ssShift)
      FTarget->DeleteSoilElementCluster(*side);
    else if (altCtrl)
      FTarget->AddAdjacentSoilElement(*side);
    else if (keys & plot::ssCtrl)
      FTarget->DeleteSoilElement(*side);
    else
      FTarget->DeleteSoilElementClusterException(*side);
  } else if (IsSelectableStructureComponent(side->FSide) || side->FSide == model::esFixedNodeAnchor) {
    // Alt alone also requests nothing here, yet all three cases still reach DoFinished.
    if (shiftCtrl || altCtrl) {
      // Nothing for these two.
    } else if (keys & plot::ssShift) {
      FTarget->DeleteStructureGroup(*side);
    } else if (keys & plot::ssCtrl) {
      FTarget->DeleteStructure(*side);
    }
  } else {
    return;
  }
  DoFinished(nullptr);
}

}  // namespace vrk::views
