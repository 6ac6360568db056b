/*
 * Each press is resolved to the plot record under the pointer and either toggles a point through
 * FTarget or falls through to the camera handling of TManipulatorPanRotate. Activate records which
 * point groups were visible before showing them, and DeActivate uses that record to hide the ones
 * that were not. FVisibilitiesChecked ties the two together. Toggles happen on the press, while
 * the target hears of the changed selection on the release.
 */
#include "views/mousemodes/node_selector_mode.h"

#include <vector>

#include "plot/plot_rec_symbols.h"
#include "views/mousemodes/interactive_modes.h"
#include "views/mousemodes/manipulator_settings.h"

namespace vrk::views {

std::string TManipulatorNodeStressPointSelector::GetHintDescription() const {
  return JoinHintLines({"Select points for curves", "Click toggles selection of nodes and stress points"});
}

void TManipulatorNodeStressPointSelector::Activate() {
  if (FTarget) {
    // Only the first Activate takes the record; a repeated one would see the groups already shown,
    // and DeActivate would then leave them visible.
    if (!FVisibilitiesChecked) {
      FNodesVisible = FTarget->NodeGroupsVisible();
      FStressPointsVisible = FTarget->StressPointGroupsVisible();
      FVisibilitiesChecked = true;
    }
    FTarget->ShowPointGroups();
  }
  if (FView) FView->SetScreenCursor(kCursor);
}

void TManipulatorNodeStressPointSelector::DeActivate() {
  // Groups that were shown (also in part) stay as they are now.
  if (FTarget && FVisibilitiesChecked) FTarget->HidePointGroups(!FNodesVisible, !FStressPointsVisible);
  // Lets the next Activate take a fresh record and keeps a second DeActivate from hiding anything.
  FVisibilitiesChecked = false;
  if (FView) FView->SetScreenCursor(0);
}

void TManipulatorNodeStressPointSelector::MouseDown(plot::TManMouseButton button, plot::TShiftState shift, int x,
                                                    int y) {
  if (FView) FView->SetScreenCursor(kCursor);
  // With the setting on, the middle button goes on to pick a point.
  if (button == plot::TManMouseButton::mmbMiddle && !TManipulatorSettings::Instance().MiddleMouseInvertMan()) {
    TManipulatorPanRotate::MouseDown(button, shift, x, y);
    return;
  }
  plot::TRenderer* renderer = FView ? FView->Renderer() : nullptr;
  const plot::TPlotRec* rec = nullptr;
  if (renderer) {
    std::vector<plot::TPlotRec*> picked = renderer->PlotRecsAt(x, y, 1);
    rec = plot::FindDescribedPlotRec(&picked);
  }
  if (!rec || !FTarget) {
    TManipulatorPanRotate::MouseDown(button, shift, x, y);
    return;
  }
  const auto* node = dynamic_cast<const plot::TPlotRecSymbolNode*>(rec);
  const auto* point = dynamic_cast<const plot::TPlotRecSymbolStressPoint*>(rec);
  const auto* material = dynamic_cast<const plot::TPlotRecSymbol_MPMPoint*>(rec);
  // Kind and cast must agree; a record of another kind, or one whose cast fails, ends in the last
  // branch and moves the camera.
  const model::TElemSideKind kind = rec->GetSideKind();
  // A symbol without its entity ends the press: no pan either.
  if (kind == model::esNode && node) {
    if (node->Node()) FTarget->TogglePoint(model::TPointVariant(const_cast<model::TNode*>(node->Node())));
  } else if (kind == model::esStressPoint && point) {
    if (point->StressPoint())
      FTarget->TogglePoint(model::TPointVariant(const_cast<model::TStressPoint*>(point->StressPoint())));
  } else if (kind == model::kElemSideMaterialPoint && material) {
    // An ID of 0 counts as no material point, so such a press toggles nothing.
    if (material->MaterialPointID() != 0) {
      model::TMaterialPointWithCoordinateRec located;
      const geometry::TVrkPointRec at = material->Position().AsRec();
      located.Initialize(material->MaterialPointID(), at.X, at.Y, at.Z);
      FTarget->TogglePoint(model::TPointVariant(located));
    }
  } else {
    TManipulatorPanRotate::MouseDown(button, shift, x, y);
  }
}

void TManipulatorNodeStressPointSelector::MouseUp(int x, int y) {
  TManipulatorPanRotate::MouseUp(x, y);
  // Sent on every release, even after a drag that toggled nothing.
  if (FTarget) FTarget->SelectionChanged();
  if (FView) FView->SetScreenCursor(kCursor);
}

void TManipulatorNodeStressPointSelector::MouseDoubleClick(plot::TManMouseButton, plot::TShiftState, int x, int y) {
  plot::TRenderer* renderer = FView ? FView->Renderer() : nullptr;
  if (OnCoordSelected && renderer) OnCoordSelected(renderer->ClientToWorld(x, y));
}

}  // namespace vrk::views
