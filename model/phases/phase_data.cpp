/*
 * Answers questions about calculation phases: their step ranges, display texts and status, and how
 * they follow from one another. Phases are kept in list order and refer to their predecessor by ID
 * in StartPhase, where -1 marks a phase without one. After all phases are added,
 * BuildParentReferences turns these IDs into pointers, while CreateOrdering numbers the tree from
 * the IDs alone. Most look-ups take the first match from the front of the list, the two "last
 * phase" queries from its back.
 */
#include "model/phases/phase_data.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>
#include <unordered_set>

#include "model/model_errors.h"
#include "runtime/format.h"
#include "runtime/translation.h"

namespace vrk::model {

std::int32_t TPhaseData::NrSteps() const {
  // Tested before the subtraction, so that the markers for a missing step never enter the count.
  // The range includes both ends: steps 5 to 9 are 5 steps.
  if (FLastStep < FFirstStep || FFirstStep == kNoStep || FFirstStep == kNoStepUnsigned || FLastStep == kNoStepUnsigned)
    return 0;
  return FLastStep - FFirstStep + 1;
}

std::string TPhaseData::FirstStepName() const {
  return NrSteps() == 0 ? runtime::TranslateUiText("N/A") : std::to_string(FFirstStep);
}

std::string TPhaseData::LastStepName() const {
  return NrSteps() == 0 ? runtime::TranslateUiText("N/A") : std::to_string(FLastStep);
}

std::string TPhaseData::Description() const {
  if (!FParameterStrings.Desc.empty()) return FParameterStrings.Desc;
  if (ID() == 0) return runtime::TranslateUiText("Initial");
  return runtime::Format(runtime::TranslateUiText("Phase %d"), {ID()});
}

std::string TPhaseData::ExtractBracketedText(const std::string& text) {
  // Positions as the text functions count them: 1-based, 0 when absent.
  const std::size_t open = text.find('[');
  const std::size_t close = text.find(']');
  const long a = open == std::string::npos ? 0 : static_cast<long>(open) + 1;
  const long b = close == std::string::npos ? 0 : static_cast<long>(close) + 1;
  // The 1-based position of '[' is also the 0-based index of the character after it, so it serves
  // directly as the start for substr. "Phase [12]" gives a = 7, b = 10 and a count of 2, hence
  // "12". A ']' before the '[' or directly after it gives an empty text.
  const long count = b - a - 1;
  if (count <= 0) return {};
  return text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(count));
}

void TPhaseData::SetPreviewGraphic(const objectmodel::TGraphic* graphic) {
  if (graphic == nullptr) {
    FPicture.reset();
    return;
  }
  // Copies by saving and reloading bytes, so the caller keeps its graphic. An empty graphic gives
  // an empty one of the same class, not null. FPicture is replaced last, so an exception while
  // loading keeps the old picture.
  auto copy = graphic->GraphicClass()->Create();
  if (!graphic->IsEmpty()) copy->LoadFromBytes(graphic->SaveToBytes());
  FPicture = std::move(copy);
}

std::string TPhaseData::GetPorePressureTypeName(std::int32_t porePressureType) {
  // Only the low byte counts: 257 is treated as 1.
  switch (porePressureType & 0xFF) {
    case 0: return runtime::TranslateUiText("Phreatic");
    case 1: return runtime::TranslateUiText("Steady state groundwater flow");
    case 2: return runtime::TranslateUiText("Transient groundwater flow");
    case 3: return runtime::TranslateUiText("Use pressures from previous phase");
    default: return "N/A";
  }
}

bool TPhaseData::IsIdenticalTo(const TPhaseData& phaseData) const {
  // Objects of different dynamic type are never identical, even with equal data. The picture, the
  // parent, the ordering, FFirstStep and FLastStep take no part in the comparison.
  if (typeid(*this) != typeid(phaseData)) return false;
  const TPhaseParameters& a = FParameters;
  const TPhaseParameters& b = phaseData.FParameters;
  return a.ID == b.ID && a.FirstDStep == b.FirstDStep && a.FirstWStep == b.FirstWStep && a.LastDStep == b.LastDStep &&
         a.LastWStep == b.LastWStep && a.Error == b.Error && a.MarkedForCalc == b.MarkedForCalc &&
         a.CalcType == b.CalcType && a.CalcSubType == b.CalcSubType && a.LoadInput == b.LoadInput &&
         a.PorePressureType == b.PorePressureType && a.StartPhase == b.StartPhase && a.WXXNum == b.WXXNum &&
         a.StageDefined == b.StageDefined && a.MarkedForGWFCalc == b.MarkedForGWFCalc && a.GWFError == b.GWFError &&
         FParameterStrings.Desc == phaseData.FParameterStrings.Desc &&
         FParameterStrings.Comments == phaseData.FParameterStrings.Comments &&
         FParameterStrings.Log == phaseData.FParameterStrings.Log;
}

int TPhaseData::CalcStatus() const {
  // The order of the tests decides: phase 0 with last step 0 gives 3 even when marked for
  // calculation, and a mark hides any earlier error. A negative error code is left over for 0.
  if (ID() == 0 && FLastStep == 0) return 3;
  if (FParameters.MarkedForCalc) return 1;
  if (FParameters.Error > 0) return 2;
  if (FParameters.Error == 0) return 3;
  return 0;
}

std::unique_ptr<objectmodel::TVrkIntegerList> CreateStepNumberList(const TStepList& steps) {
  auto list = std::make_unique<objectmodel::TVrkIntegerList>();
  for (const TStep& step : steps) list->Add(step.Step());
  return list;
}

TPhaseData& TPhaseDataList::Add(std::unique_ptr<TPhaseData> phase) {
  FItems.push_back(std::move(phase));
  return *FItems.back();
}

void TPhaseDataList::BuildParentReferences() {
  for (const auto& phase : FItems) {
    const std::int32_t start = phase->Parameters().StartPhase;
    // Must come before the look-up, because GetPhase treats a negative ID as 0 and would make
    // phase 0 the parent.
    if (start == -1) continue;
    TPhaseData* parent = GetPhase(start);
    // A phase cannot start from itself or from a phase that starts from it:
    // the tree walks and step look-ups would never end.
    bool cycle = parent == phase.get();
    std::unordered_set<const TPhaseData*> seen{phase.get()};
    // Follows the parents linked so far. If phase 1 starts from 2 and 2 from 1, the first link is
    // accepted, and the walk for phase 2 goes to 1 and back to 2, which raises. The set also ends
    // the walk in a loop that does not contain this phase. Links made before the exception remain.
    for (const TPhaseData* up = parent; up != nullptr && !cycle; up = up->Parent()) {
      if (!seen.insert(up).second) cycle = true;
      if (up == phase.get()) cycle = true;
    }
    if (parent == nullptr || cycle)
      throw EModelError(runtime::Format(runtime::TranslateUiText("Invalid start phase %d."), {start}));
    phase->SetParent(parent);
  }
}

TPhaseData* TPhaseDataList::GetPhase(std::int32_t id) const {
  const int index = GetIndexofPhase(id);
  return index < 0 ? nullptr : FItems[static_cast<std::size_t>(index)].get();
}

int TPhaseDataList::GetIndexofPhase(std::int32_t phaseID) const {
  if (phaseID < 0) phaseID = 0;
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (FItems[i]->ID() == phaseID) return static_cast<int>(i);
  return -1;
}

TPhaseData* TPhaseDataList::GetPhaseOfStep(std::int32_t step) const {
  // Step 0 belongs to the first phase in the list whatever its range, so an empty list raises
  // here, also for DeterminePhaseIDOfStep. Other steps give null when no range contains them.
  if (step == 0) {
    if (FItems.empty()) throw std::out_of_range("List index out of bounds (0): the phase list is empty");
    return FItems.front().get();
  }
  for (const auto& phase : FItems)
    if (phase->FirstStep() <= step && step <= phase->LastStep()) return phase.get();
  return nullptr;
}

std::int32_t TPhaseDataList::DeterminePhaseIDOfStep(std::int32_t step) const {
  const TPhaseData* phase = GetPhaseOfStep(step);
  return phase != nullptr ? phase->ID() : -1;
}

std::int32_t TPhaseDataList::DetermineLastStepOfPhase(std::int32_t phaseID) const {
  // A negative ID answers for phase 0, as GetPhase maps it there.
  const TPhaseData* phase = GetPhase(phaseID);
  return phase != nullptr ? phase->LastStep() : -1;
}

std::int32_t TPhaseDataList::GetHighestStep() const {
  if (FItems.empty()) return -1;
  // Starting from a real phase keeps the result a last step that occurs in the list.
  std::int32_t highest = FItems.front()->LastStep();
  for (const auto& phase : FItems) highest = std::max(highest, phase->LastStep());
  return highest;
}

std::int32_t TPhaseDataList::GetLastPhaseIdWithResults() const {
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if ((*it)->HasResults()) return (*it)->ID();
  return -1;
}

std::int32_t TPhaseDataList::GetLastPhaseIDforPreview() const {
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if ((*it)->HasPreviewData()) return (*it)->ID();
  return -1;
}

TStepList TPhaseDataList::CreateExistingStepsList(IStepDataProbe* projectDir, TStepSelection stepSelection) const {
  TStepList steps;
  if (projectDir == nullptr) return steps;
  for (const auto& phase : FItems) {
    if (!phase->HasResults()) continue;
    for (std::int32_t step = phase->FirstStep(); step <= phase->LastStep(); ++step) {
      if (!projectDir->StepDataExists(step)) continue;
      steps.emplace_back(*phase, step);
      // Leaves only the step loop; the next phase is still examined. With steps 4 to 8 and data
      // for 6 and 8, this selection yields 6, while without it both are listed.
      if (stepSelection == ssFirstExistingInPhase) break;
    }
  }
  return steps;
}

bool TPhaseDataList::IsIdenticalTo(const TPhaseDataList& phaseList) const {
  // The sizes must agree before the loop indexes both lists. Phases are compared by position, so
  // the same phases in another order are not identical.
  if (Count() != phaseList.Count()) return false;
  for (std::size_t i = 0; i < FItems.size(); ++i)
    if (!phaseList.FItems[i]->IsIdenticalTo(*FItems[i])) return false;
  return true;
}

// Numbers each phase before its successors, and successors in list order. If 1 and 2 start from 0,
// and 3 starts from 1, the order is 0, 1, 3, 2. Phases not reachable from one with start phase -1
// keep their former ordering.
void TPhaseDataList::CreateOrdering() {
  std::int32_t counter = 0;
  std::unordered_set<const TPhaseData*> visited;
  // An explicit stack keeps deep phase chains off the call stack.
  struct TFrame {
    std::int32_t ParentID;
    // The list position at which the search for this parent's successors resumes.
    std::size_t Next;
  };
  std::vector<TFrame> stack{{-1, 0}};
  while (!stack.empty()) {
    TFrame& frame = stack.back();
    if (frame.Next >= FItems.size()) {
      stack.pop_back();
      continue;
    }
    TPhaseData& phase = *FItems[frame.Next++];
    // The visited set stops duplicate IDs from numbering a phase twice or repeating a branch
    // without end.
    if (phase.Parameters().StartPhase != frame.ParentID || !visited.insert(&phase).second) continue;
    phase.SetOrdering(counter++);
    // Growing the vector can invalidate the frame reference, so this must be its last step; Next
    // has already been advanced.
    stack.push_back({phase.ID(), 0});
  }
}

}  // namespace vrk::model
