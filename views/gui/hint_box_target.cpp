/*
 * Passes each call from the hint mode on to a std::function hook or to the hint box window it
 * owns. The hooks are read at the time of the call, so they can be set or replaced after
 * construction. Each is tested first, since calling an empty std::function throws
 * std::bad_function_call.
 */
#include "views/gui/hint_box_target.h"

namespace vrk::views::gui {

THintBoxTarget::THintBoxTarget(QWidget* boxParent) : FBox(std::make_unique<TFormHintBox>(boxParent)) {}

THintBoxTarget::~THintBoxTarget() = default;

void THintBoxTarget::PrepareResultData(std::span<const model::TContourType> contourTypes) {
  if (OnPrepareResultData) OnPrepareResultData(contourTypes);
}

std::vector<model::TContourType> THintBoxTarget::DisplayQuantities() {
  return OnDisplayQuantities ? OnDisplayQuantities() : std::vector<model::TContourType>{};
}

void THintBoxTarget::ProcessHitData(visualization::THitData& hit) {
  if (OnProcessHitData) OnProcessHitData(hit);
}

const model::TSoilElem* THintBoxTarget::SoilElemOfSide(const model::T3DElemSide& side) {
  return OnSoilElemOfSide ? OnSoilElemOfSide(side) : nullptr;
}

const model::TStructure* THintBoxTarget::StructureOfSide(const model::T3DElemSide& side) {
  return OnStructureOfSide ? OnStructureOfSide(side) : nullptr;
}

const model::TStructure* THintBoxTarget::NodeStructure(const model::TNode& node) {
  return OnNodeStructure ? OnNodeStructure(node) : nullptr;
}

// Both hooks are asked anew for each hit, so a changed report or index shows from the next hit on.
void THintBoxTarget::ShowHitInformation(const visualization::THitData& hit) {
  FBox->ShowHitInformation(hit, DisplayType ? DisplayType() : nullptr, StateParameterIndex ? StateParameterIndex() : 0);
}

void THintBoxTarget::ShowHintBox() {
  if (!FBox->isVisible()) FBox->show();
}

void THintBoxTarget::HideHintBox() { FBox->hide(); }

}  // namespace vrk::views::gui
