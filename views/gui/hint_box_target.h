#pragma once
// The hint mode's partner on the view's side: the hint box window, shown
// and hidden with the mode and filled with each hit, and the questions the
// mode asks of the view's visualization and project, answered by the hooks
// that whoever builds the view sets. A hook left unset answers "nothing"
// (no quantities, no element, no structure) and completes no hit.

#include <functional>
#include <memory>

#include "views/gui/hint_box.h"
#include "views/mousemodes/hint_mode.h"

namespace vrk::views::gui {

class THintBoxTarget : public IHintModeTarget {
 public:
  explicit THintBoxTarget(QWidget* boxParent = nullptr);
  ~THintBoxTarget() override;

  TFormHintBox& Box() { return *FBox; }

  std::function<void(std::span<const model::TContourType>)> OnPrepareResultData;
  std::function<std::vector<model::TContourType>()> OnDisplayQuantities;
  std::function<void(visualization::THitData&)> OnProcessHitData;
  std::function<const model::TSoilElem*(const model::T3DElemSide&)> OnSoilElemOfSide;
  std::function<const model::TStructure*(const model::T3DElemSide&)> OnStructureOfSide;
  std::function<const model::TStructure*(const model::TNode&)> OnNodeStructure;
  // The shown report (may answer null) and the state-parameter index.
  std::function<reports::TReportInformation*()> DisplayType;
  std::function<int()> StateParameterIndex;

  void PrepareResultData(std::span<const model::TContourType> contourTypes) override;
  std::vector<model::TContourType> DisplayQuantities() override;
  void ProcessHitData(visualization::THitData& hit) override;
  const model::TSoilElem* SoilElemOfSide(const model::T3DElemSide& side) override;
  const model::TStructure* StructureOfSide(const model::T3DElemSide& side) override;
  const model::TStructure* NodeStructure(const model::TNode& node) override;
  void ShowHitInformation(const visualization::THitData& hit) override;
  void ShowHintBox() override;
  void HideHintBox() override;

 private:
  std::unique_ptr<TFormHintBox> FBox;
};

}  // namespace vrk::views::gui
