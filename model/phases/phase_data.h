#pragma once
// The calculation phases of a project as the viewer knows them: each phase
// owns a consecutive range of calculation steps and may start from a parent
// phase. TPhaseDataList answers which phase has an ID, which phase holds a
// step, what the last step of a phase is and which steps exist on disk.
// The project loaders fill the list and then call BuildParentReferences.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/definitions/project_type.h"
#include "objectmodel/graphic.h"
#include "objectmodel/id_list.h"

namespace vrk::model {

// The calculation kernel's record of a phase, field by field as the kernel
// keeps it (the padding fields included).
struct TPhaseParameters {
  std::int32_t ID = 0;
  std::uint16_t FirstDStep = 0;
  std::uint16_t FirstWStep = 0;
  std::uint16_t LastDStep = 0;
  std::uint16_t LastWStep = 0;
  std::int32_t Error = 0;
  bool MarkedForCalc = false;
  std::uint8_t B1 = 0;
  std::uint8_t B2 = 0;
  std::uint8_t B3 = 0;
  std::uint16_t CalcType = 0;
  std::uint16_t CalcTypePadding = 0;
  std::int32_t CalcSubType = 0;
  std::uint16_t LoadInput = 0;
  std::uint16_t LoadInputPadding = 0;
  std::int32_t PorePressureType = -1;
  std::int32_t StartPhase = 0;
  std::int32_t WXXNum = 0;
  bool StageDefined = false;
  bool GWFDefined = false;
  bool MarkedForGWFCalc = false;
  std::int8_t GWFError = 0;
  std::array<double, 20> TotalMultipliers{};
  std::array<double, 20> IncMultipliers{};
  std::array<double, 20> RDumArray{};
  std::array<double, 20> ExpTotalMult{};
  std::array<std::int32_t, 20> IControl{};
  std::array<double, 20> RControl{};
  std::array<bool, 20> BControl{};
};

struct TPhaseParameterStrings {
  std::string Desc;
  std::string Comments;
  std::string Log;
};

// The step numbers that mean "no step".
inline constexpr std::int32_t kNoStep = -1;
inline constexpr std::int32_t kNoStepUnsigned = 65535;

class TPhaseData {
 public:
  TPhaseData() = default;
  virtual ~TPhaseData() = default;
  TPhaseData(const TPhaseData&) = delete;
  TPhaseData& operator=(const TPhaseData&) = delete;

  std::int32_t ID() const { return FParameters.ID; }
  void SetID(std::int32_t value) { FParameters.ID = value; }
  bool HasPreviewData() const { return FHasPreviewData; }
  void SetHasPreviewData(bool value) { FHasPreviewData = value; }
  bool HasResults() const { return FHasResults; }
  void SetHasResults(bool value) { FHasResults = value; }
  std::int32_t FirstStep() const { return FFirstStep; }
  void SetFirstStep(std::int32_t value) { FFirstStep = value; }
  std::int32_t LastStep() const { return FLastStep; }
  void SetLastStep(std::int32_t value) { FLastStep = value; }
  std::int32_t Ordering() const { return FOrdering; }
  void SetOrdering(std::int32_t value) { FOrdering = value; }
  // The phase this one starts from; nil for a root. Set by the list.
  TPhaseData* Parent() const { return FParent; }
  void SetParent(TPhaseData* value) { FParent = value; }
  TProjectType ProjectType() const { return FProjectType; }
  void SetProjectType(TProjectType value) { FProjectType = value; }
  TPhaseParameters& Parameters() { return FParameters; }
  const TPhaseParameters& Parameters() const { return FParameters; }
  void SetParameters(const TPhaseParameters& value) { FParameters = value; }
  TPhaseParameterStrings& ParameterStrings() { return FParameterStrings; }
  const TPhaseParameterStrings& ParameterStrings() const { return FParameterStrings; }
  void SetParameterStrings(const TPhaseParameterStrings& value) { FParameterStrings = value; }

  // 0 when the range is empty or marked as "no step".
  std::int32_t NrSteps() const;
  // The step number in decimal, or the translated "N/A" when NrSteps is 0.
  std::string FirstStepName() const;
  std::string LastStepName() const;
  // FirstStep <= step <= LastStep, with no test for the "no step" marks.
  bool HasStep(std::int32_t step) const { return FFirstStep <= step && step <= FLastStep; }
  // Desc, else the translated "Initial" for phase 0 or "Phase %d".
  std::string Description() const;
  // The text between brackets in the description.
  std::string Name() const { return ExtractBracketedText(Description()); }
  static std::string ExtractBracketedText(const std::string& text);
  // Kept in the fifth integer control parameter: 0 means true.
  bool ResetDisp() const { return FParameters.IControl[4] == 0; }
  void SetResetDisp(bool value) { FParameters.IControl[4] = value ? 0 : 1; }

  // The preview picture, nil without one. Setting copies the graphic into
  // an owned picture; nil frees it.
  const objectmodel::TGraphic* PreviewGraphic() const { return FPicture.get(); }
  void SetPreviewGraphic(const objectmodel::TGraphic* graphic);

  // By the value's low byte: "Phreatic", "Steady state groundwater flow",
  // "Transient groundwater flow", "Use pressures from previous phase"
  // (translated); "N/A" for any other value.
  static std::string GetPorePressureTypeName(std::int32_t porePressureType);

  // Same class, the same kernel record as far as it describes the phase, and
  // the same texts.
  virtual bool IsIdenticalTo(const TPhaseData& phaseData) const;
  // 1 marked for calculation; else 2 failed, 3 calculated, 0 not calculated;
  // 3 for phase 0 ending at step 0.
  virtual int CalcStatus() const;

 private:
  bool FHasPreviewData = false;
  bool FHasResults = false;
  std::int32_t FLastStep = 0;
  std::int32_t FFirstStep = 0;
  std::int32_t FOrdering = 0;
  TPhaseData* FParent = nullptr;
  TProjectType FProjectType = ptUndefined;
  std::unique_ptr<objectmodel::TGraphic> FPicture;
  TPhaseParameters FParameters;
  TPhaseParameterStrings FParameterStrings;
};

// One existing step and the ID of its phase.
class TStep {
 public:
  TStep(const TPhaseData& phaseData, std::int32_t step) : FPhase(phaseData.ID()), FStep(step) {}
  std::int32_t Phase() const { return FPhase; }
  std::int32_t Step() const { return FStep; }

 private:
  std::int32_t FPhase;
  std::int32_t FStep;
};

using TStepList = std::vector<TStep>;

// The step numbers of a list of steps, in the list's order.
std::unique_ptr<objectmodel::TVrkIntegerList> CreateStepNumberList(const TStepList& steps);

enum TStepSelection { ssFirstExistingInPhase, ssAllExistingInPhase };

// Whether the result data of a step are on disk; the project folder answers.
class IStepDataProbe {
 public:
  virtual ~IStepDataProbe() = default;
  virtual bool StepDataExists(int step) = 0;
};

class TPhaseDataList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TPhaseData& operator[](int index) const { return *FItems.at(static_cast<std::size_t>(index)); }
  // Takes ownership; answers the phase.
  TPhaseData& Add(std::unique_ptr<TPhaseData> phase);
  void Clear() { FItems.clear(); }

  // Sets every phase's parent from its StartPhase (-1: keeps its parent).
  // Raises EModelError "Invalid start phase %d." for a start phase that no
  // phase has, that is the phase itself, or that closes a cycle; phases
  // before it keep the parents just set.
  void BuildParentReferences();
  // The first phase with that ID (a negative ID counts as 0); nil when none.
  TPhaseData* GetPhase(std::int32_t id) const;
  int GetIndexofPhase(std::int32_t phaseID) const;
  // Step 0: the first phase; otherwise the first phase holding the step.
  // Raises std::out_of_range for step 0 of an empty list.
  TPhaseData* GetPhaseOfStep(std::int32_t step) const;
  std::int32_t DeterminePhaseIDOfStep(std::int32_t step) const;
  std::int32_t DetermineLastStepOfPhase(std::int32_t phaseID) const;
  std::int32_t GetHighestStep() const;
  std::int32_t GetLastPhaseIdWithResults() const;
  std::int32_t GetLastPhaseIDforPreview() const;
  // The steps of the phases with results whose data exist, in list order.
  TStepList CreateExistingStepsList(IStepDataProbe* projectDir, TStepSelection stepSelection) const;
  bool IsIdenticalTo(const TPhaseDataList& phaseList) const;
  // Numbers the phases in a pre-order walk of the phase tree, children in
  // list order; each phase is visited once, so start phases that close a
  // cycle cannot make the walk run forever. Unreachable phases keep theirs.
  void CreateOrdering();

 private:
  std::vector<std::unique_ptr<TPhaseData>> FItems;
};

}  // namespace vrk::model
