/*
 * Follows the pointer over a result view: a move goes to the pan and rotate base class first, then
 * PickHitData fills FHitData and the target shows it. A double click flips FStopUpdating, which
 * stops picking and showing but not the camera movement. Result groups are requested before the
 * values are read, both on activation and on a pick.
 */
#include "views/mousemodes/hint_mode.h"

#include "model/mesh/node.h"
#include "model/structures/structure.h"
#include "plot/plot_rec_symbols.h"
#include "views/mousemodes/interactive_modes.h"

namespace vrk::views {

std::string TManipulatorHint::GetHintDescription() const {
  return JoinHintLines({"Hint window", "Move mouse over model", "Double-click freezes the current value"});
}

void TManipulatorHint::Activate() {
  TManipulatorPanRotate::Activate();
  if (!FTarget) return;
  const model::TContourType groups[] = {model::ctE, model::ctC, model::ctSigxxE};
  FTarget->PrepareResultData(groups);
  FTarget->ShowHintBox();
}

void TManipulatorHint::DeActivate() {
  TManipulatorPanRotate::DeActivate();
  if (FTarget) FTarget->HideHintBox();
}

void TManipulatorHint::MouseDoubleClick(plot::TManMouseButton, plot::TShiftState, int, int) {
  FStopUpdating = !FStopUpdating;
}

void TManipulatorHint::MouseMove(int x, int y) {
  if (x == FPreviousX && y == FPreviousY) return;
  TManipulatorPanRotate::MouseMove(x, y);
  if (FStopUpdating || !FTarget) return;
  PickHitData(x, y);
  FTarget->ShowHitInformation(FHitData);
}

// Needs a target; MouseMove checks it before calling.
void TManipulatorHint::PickHitData(int x, int y) {
  // Cleared first, so a pick that finds nothing hands over empty data, not the item hit before.
  FHitData = {};
  plot::TRenderer* renderer = FView ? FView->Renderer() : nullptr;
  if (!renderer) return;
  std::vector<plot::TPlotRec*> picked = renderer->PlotRecsAt(x, y, 1);
  const plot::TPlotRec* rec = plot::FindDescribedPlotRec(&picked);
  if (!rec) return;

  std::vector<model::TContourType> groups = FTarget->DisplayQuantities();
  // Added to the displayed quantities without removing duplicates, so a group can be requested
  // twice in one call.
  groups.insert(groups.end(), {model::ctUx, model::ctUy, model::ctUz, model::ctE, model::ctC, model::ctSigxxE});
  FTarget->PrepareResultData(groups);

  const bool filled = FillHitData(FHitData, rec, x, y, *renderer, *FTarget, THitLocation::hlMouseWorldPoint);
  if (!filled || FHitData.ComponentType != model::esNode || FHitData.SoilElem || FHitData.Structure) return;
  // A node of a structure shows the structure. A node of neither soil nor
  // structure keeps its own node rows.
  if (const model::TStructure* structure = FTarget->NodeStructure(*FHitData.Node)) {
    const visualization::TStructureTypeStyle& style = visualization::StructureTypeStyle(structure->StructureType());
    // A style without a component leaves the hit as a node.
    if (style.HasComponent) {
      FHitData.Structure = structure;
      FHitData.ComponentType = style.Component;
    }
  }
}

}  // namespace vrk::views
