#pragma once
// The course of the calculation as model tables:
// - "Step info": the iterations of the current step (iteration numbers run
//   1, 2, 3 ... whatever the stored records hold);
// - "Calculation information": every saved step in seven sub-tables (step
//   info, multipliers, time, staged construction, forces, consolidation,
//   pseudo-static acceleration);
// - "Calculation information per phase": one line per phase with saved
//   steps, from its last step.
// Values the results do not hold (the displacement and acceleration
// multiplier sums, which no step stores) and iteration values that are not
// numbers or exceed 32 bits show "N/A".

#include <cstdint>

#include "tables/model/model_table_data.h"

namespace vrk::tables {

enum TStepInfoIndex : std::uint8_t {
  siiNo,
  siiGlobalError,
  siiPlasCap,
  siiPlasPts,
  siiInaccPoints,
  siiPlasticinfpts,
  siiInaccintfpts,
  siiApexTension,
  siiInaccApxpts
};

enum TStepResultsIndex : std::uint8_t {
  sriNone,
  sriStep,
  sriPhase,
  sriForceX,
  sriForceY,
  sriForceZ,
  sriMArea,
  sriSMArea,
  sriMStage,
  sriSMStage,
  sriPMax,
  sriMSf,
  sriSMDisp,
  sriSMDispX,
  sriSMDispY,
  sriSMWeight,
  sriSMAcc,
  sriSMSf,
  sriTime,
  sriDTime,
  sriETime,
  sriEDTime,
  sriStepType,
  sriExplFac,
  srirelStiff,
  sriPseudoStaticAccelerationX,
  sriPseudoStaticAccelerationY,
  sriPseudoStaticAccelerationZ,
  sriPhaseIdentification,
  sriPhaseStartFrom,
  sriPhaseCalculationType,
  sriPhaseLoadingInput,
  sriPhasePorePressure,
  sriPhaseFirstStep,
  sriPhaseLastStep,
  sriPhaseLogInfo
};
inline constexpr int kStepResultsIndexCount = 36;

std::string StepResultColumnCaption(TStepResultsIndex kind);

// Reads one value of an iteration record (an array of 15 doubles).
class TColumnDataAdaptorStepInfo : public TColumnDataAdaptorDouble {
 public:
  explicit TColumnDataAdaptorStepInfo(TStepInfoIndex kind) : FStepInfoIndex(kind) {}
  // The first header line and the unit line.
  std::string Header() const;
  std::string DataUnit(const void* geometry) const override;
  double AsDouble(TColumnItem item) const override;
  std::string AsString(TColumnItem item) const override;
  std::int32_t AsInteger(TColumnItem item) const override;
  bool TryAsInteger(TColumnItem item, std::int32_t& value) const override;

 private:
  TStepInfoIndex FStepInfoIndex;
};

// Reads one value of a step result (files::TStepResult).
class TColumnDataAdaptorStepResults : public TColumnDataAdaptorDouble {
 public:
  explicit TColumnDataAdaptorStepResults(TStepResultsIndex kind) : FStepResultsIndex(kind) {}
  std::string DataUnit(const void* geometry) const override;
  double AsDouble(TColumnItem item) const override;
  std::string AsString(TColumnItem item) const override;
  std::int32_t AsInteger(TColumnItem item) const override;
  bool TryAsInteger(TColumnItem item, std::int32_t& value) const override;
  // The text kinds order by their text.
  int Compare(TColumnItem a, TColumnItem b) const override;
  TSortKeyKind SortKeyKind() const override;

 private:
  bool IsIntegerKind() const;
  bool IsTextKind() const;
  TStepResultsIndex FStepResultsIndex;
};

class TTableDataStepInfo : public TTabelDataModel {
 public:
  using TTabelDataModel::TTabelDataModel;

 protected:
  void CreateTables() override;
  void CreateColumns() override;
  void CreateRows() override;
};

// The steps of the phase results in one sub-table; no columns of its own.
class TTableDataStepResults : public TTabelDataModel {
 public:
  using TTabelDataModel::TTabelDataModel;

 protected:
  void CreateTables() override;
  void CreateColumns() override {}
  void CreateRows() override;
  void AddStepColumns(int subTable, std::initializer_list<TStepResultsIndex> kinds);
};

class TTableDataStepResultsAll : public TTableDataStepResults {
 public:
  using TTableDataStepResults::TTableDataStepResults;

 protected:
  void CreateTables() override;
  void CreateColumns() override;
};

class TTableDataPhaseResultsAll : public TTableDataStepResults {
 public:
  using TTableDataStepResults::TTableDataStepResults;

 protected:
  void CreateTables() override;
  void CreateColumns() override;
  void CreateRows() override;
};

}  // namespace vrk::tables
