/*
 * Fills the tables of iterations, calculation steps and phases. The iteration table copies the
 * iteration records of the data model; the step and phase tables both use step results as rows, a
 * phase being represented by its last step, so one adaptor class serves both. Static tables
 * indexed by the column kind give headers and units, and the adaptors pick the matching field from
 * the row. A missing number travels as NaN and is turned into text only at the end.
 */
#include "tables/model/step_tables.h"

#include <array>
#include <cmath>
#include <limits>

#include "files/project/phase_results.h"
#include "model/definitions/iter_info.h"
#include "model/phases/calculation_codes.h"
#include "model/phases/calculation_settings.h"
#include "model/phases/gen_info.h"
#include "model/phases/phase_data.h"
#include "results/datamodel/data_model.h"
#include "runtime/format.h"
#include "tables/table_project.h"
#include "tables/table_texts.h"

namespace vrk::tables {

namespace {

// Stands for "no value". NaN is unequal even to itself, so test for it with std::isfinite or
// std::isnan and never with ==.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- iterations ----

struct TStepInfoKind {
  const char* Header;
  const char* Unit;
  // Position in TIterInfo::Data of the number to show. When Second is not -1, the number at that
  // position is added to it.
  int First;
  int Second;  // -1: none
  bool IsInteger;
};

// The enum value is the row position, so the rows must stay in the order of TStepInfoIndex, and a
// new kind needs its row at the same place.
const TStepInfoKind& StepInfoKind(TStepInfoIndex kind) {
  static const TStepInfoKind kinds[] = {
      {"Iter.", "No.", 3, -1, true},
      {"Global error", " ", 0, -1, false},
      {"Plastic cap +", "Hard. points", 13, 14, true},
      {"Plastic", "Points", 1, -1, true},
      {"Inacc.", "Pl. pts.", 2, -1, true},
      {"Plastic", "Intf. pts.", 7, -1, true},
      {"Inacc.", "Intf. pts.", 8, -1, true},
      {"Apex &", "Tension", 5, 9, true},
      {"Inacc.", "Apx. pts.", 6, 10, true},
  };
  return kinds[kind];
}

// The one place where a cell is taken from a record. "Plastic cap +" adds Data[13] and Data[14],
// so 4 and 3 show as 7; "Global error" reads Data[0] alone.
double IterValue(TColumnItem item, const TStepInfoKind& kind) {
  if (item == nullptr) return kNaN;
  const auto& data = static_cast<const model::TIterInfo*>(item)->Data;
  double value = data[static_cast<std::size_t>(kind.First)];
  if (kind.Second >= 0) value += data[static_cast<std::size_t>(kind.Second)];
  return value;
}

// ---- step results ----

const files::TStepResult* StepOf(TColumnItem item) { return static_cast<const files::TStepResult*>(item); }

// A step reaches its phase through its phase result, and either link may be missing. Callers have
// to handle null.
const model::TPhaseData* PhaseDataOf(const files::TStepResult& step) {
  return step.PhaseResult() != nullptr ? step.PhaseResult()->PhaseData() : nullptr;
}

struct TStepResultKind {
  const char* Header;
  // Zero and above is a model::TUnitType. The negative marks must be dealt with before the value
  // is cast to that enum.
  int UnitType;  // -1 none, -2 seconds, -3 pore-pressure unit
};

// Indexed by TStepResultsIndex, so the order must follow that enum. The array size is fixed by
// kStepResultsIndexCount: too many rows fail to compile, but too few would leave null headers at
// the end.
const std::array<TStepResultKind, kStepResultsIndexCount>& StepResultKinds() {
  static const std::array<TStepResultKind, kStepResultsIndexCount> kinds = {{
      {"None", -1},
      {"Step", -1},
      {"Phase", -1},
      {"F_X#", model::utPointForce},
      {"F_Y#", model::utPointForce},
      {"F_Z#", model::utPointForce},
      {"M_Area#", -1},
      {"\xCE\xA3M_Area#", -1},
      {"M_Stage#", -1},
      {"\xCE\xA3M_Stage#", -1},
      {"Rel. P_Max#", -3},
      {"M_sf#", -1},
      {"\xCE\xA3M_Disp#", -1},
      {"\xCE\xA3M_DispX#", -1},
      {"\xCE\xA3M_DispY#", -1},
      {"\xCE\xA3M_Weight#", -1},
      {"\xCE\xA3M_Accel#", -1},
      {"\xCE\xA3M_sf#", -1},
      {"Time step", model::utTime},
      {"Dynamic time step", -2},
      {"End time", model::utTime},
      {"End dynamic time", -2},
      {"Step type", -1},
      {"Extrapolation factor", -1},
      {"Relative stiffness", -1},
      {"X", model::utAcceleration},
      {"Y", model::utAcceleration},
      {"Z", model::utAcceleration},
      {"Identification", -1},
      {"Start from", -1},
      {"Calculation type", -1},
      {"Loading input", -1},
      {"Pore pressure", -1},
      {"First step", -1},
      {"Last step", -1},
      {"Log", -1},
  }};
  return kinds;
}

}  // namespace

std::string StepResultColumnCaption(TStepResultsIndex kind) { return Tr(StepResultKinds().at(kind).Header); }

// ---- iteration adaptor ----

std::string TColumnDataAdaptorStepInfo::Header() const { return Tr(StepInfoKind(FStepInfoIndex).Header); }

std::string TColumnDataAdaptorStepInfo::DataUnit(const void*) const {
  const char* unit = StepInfoKind(FStepInfoIndex).Unit;
  // A single blank is a unit text of its own and is passed on as it is, without a lookup in the
  // translations.
  return std::string(unit) == " " ? std::string(" ") : Tr(unit);
}

double TColumnDataAdaptorStepInfo::AsDouble(TColumnItem item) const {
  const TStepInfoKind& kind = StepInfoKind(FStepInfoIndex);
  const double value = IterValue(item, kind);
  if (!kind.IsInteger) return value;
  std::int32_t integer = 0;
  // Whole-number kinds are rounded here as well, so the double and the integer of a cell agree. A
  // value that does not fit becomes NaN, not a cut-off number.
  return RoundToInt32(value, integer) ? integer : kNaN;
}

bool TColumnDataAdaptorStepInfo::TryAsInteger(TColumnItem item, std::int32_t& value) const {
  // Rounds whatever the kind is, so "Global error" also answers with its nearest integer when
  // asked for one.
  return RoundToInt32(IterValue(item, StepInfoKind(FStepInfoIndex)), value);
}

std::int32_t TColumnDataAdaptorStepInfo::AsInteger(TColumnItem item) const {
  std::int32_t value = 0;
  // The success flag is dropped on purpose of the signature: value starts at 0, the fallback when
  // nothing is written to it.
  TryAsInteger(item, value);
  return value;
}

std::string TColumnDataAdaptorStepInfo::AsString(TColumnItem item) const {
  if (item == nullptr) return {};
  const TStepInfoKind& kind = StepInfoKind(FStepInfoIndex);
  if (!kind.IsInteger) return TColumnDataAdaptorDouble::AsString(item);
  std::int32_t value = 0;
  // A value that is no 32-bit integer is not available, not an error.
  return TryAsInteger(item, value) ? std::to_string(value) : std::string("N/A");
}

// ---- step-result adaptor ----

bool TColumnDataAdaptorStepResults::IsIntegerKind() const {
  return FStepResultsIndex == sriStep || FStepResultsIndex == sriPhase || FStepResultsIndex == sriPhaseFirstStep ||
         FStepResultsIndex == sriPhaseLastStep;
}

// These kinds have no number: AsDouble() gives NaN for them. AsString(), Compare(), SortKeyKind()
// and TryAsInteger() must therefore treat them apart, and a new text kind has to be added here.
bool TColumnDataAdaptorStepResults::IsTextKind() const {
  switch (FStepResultsIndex) {
    case sriStepType:
    case sriPhaseIdentification:
    case sriPhaseStartFrom:
    case sriPhaseCalculationType:
    case sriPhaseLoadingInput:
    case sriPhasePorePressure:
    case sriPhaseLogInfo: return true;
    default: return false;
  }
}

std::string TColumnDataAdaptorStepResults::DataUnit(const void* geometry) const {
  const int unitType = StepResultKinds().at(FStepResultsIndex).UnitType;
  // The null test comes before the marks are told apart, so without a data model even the kinds in
  // seconds give no unit.
  if (unitType == -1 || geometry == nullptr) return {};
  if (unitType == -2) return Tr("s");
  // The pointer arrives untyped; the caller must pass a results::TDataModel, as nothing here can
  // check it.
  const model::TGenInfo& genInfo = static_cast<const results::TDataModel*>(geometry)->GenInfo();
  // Pressure is put together from the project's own force and distance units: kN and m give
  // "kN/m^2#".
  if (unitType == -3)
    return runtime::Format("%s/%s^2#",
                           {genInfo.UnitTypeToString(model::utForce), genInfo.UnitTypeToString(model::utDistance)});
  return genInfo.UnitTypeToString(static_cast<model::TUnitType>(unitType));
}

double TColumnDataAdaptorStepResults::AsDouble(TColumnItem item) const {
  if (item == nullptr) return kNaN;
  const files::TStepResult& step = *StepOf(item);
  // Reached() and CalcInfo() are dereferenced before the switch, so a row needs both, even for
  // kinds such as sriStep that read neither. Only the phase data may be missing.
  const model::TReached& reached = *step.Reached();
  const model::TCalcInfo& calc = *step.CalcInfo();
  const model::TPhaseData* phase = PhaseDataOf(step);
  switch (FStepResultsIndex) {
    case sriStep: return step.StepNr();
    case sriPhase: return step.PhaseNr();
    case sriForceX: return reached.ForceX;
    case sriForceY: return reached.ForceY;
    case sriForceZ: return reached.ForceZ;
    case sriMArea: return calc.FacPre;
    case sriSMArea: return reached.SumMArea;
    case sriMStage: return reached.MStage;
    case sriSMStage: return reached.SumMStage;
    case sriPMax: return reached.PPMax;
    case sriMSf: return reached.MSf;
    case sriSMWeight: return reached.SumMWeight;
    case sriSMSf: return reached.SumMSf;
    case sriTime: return calc.MTime;
    case sriDTime: return calc.MDynTime;
    case sriETime: return reached.SumMTime;
    case sriEDTime: return reached.SumMDynTime;
    case sriExplFac: return reached.ExtraPol;
    case srirelStiff: return reached.RelStiff;
    case sriPseudoStaticAccelerationX: return reached.PseudoStaticAccelerationX;
    case sriPseudoStaticAccelerationY: return reached.PseudoStaticAccelerationY;
    case sriPseudoStaticAccelerationZ: return reached.PseudoStaticAccelerationZ;
    // The phase kinds look past the step to its phase, so steps of the same phase show the same
    // first and last step.
    case sriPhaseFirstStep: return phase != nullptr ? phase->FirstStep() : kNaN;
    case sriPhaseLastStep: return phase != nullptr ? phase->LastStep() : kNaN;
    case sriNone: return 0;
    // No step stores the sums of the displacement and acceleration
    // multipliers: not available rather than a made-up 0.
    case sriSMDisp:
    case sriSMDispX:
    case sriSMDispY:
    case sriSMAcc:
    default: return kNaN;
  }
}

std::int32_t TColumnDataAdaptorStepResults::AsInteger(TColumnItem item) const {
  std::int32_t value = 0;
  TryAsInteger(item, value);
  return value;
}

bool TColumnDataAdaptorStepResults::TryAsInteger(TColumnItem item, std::int32_t& value) const {
  // Text kinds report success with 0. The base class would start from AsDouble(), which is NaN for
  // them.
  if (IsTextKind()) {
    value = 0;
    return true;
  }
  return TColumnDataAdaptorDouble::TryAsInteger(item, value);
}

std::string TColumnDataAdaptorStepResults::AsString(TColumnItem item) const {
  if (item == nullptr) return {};
  const files::TStepResult& step = *StepOf(item);
  const model::TPhaseData* phase = PhaseDataOf(step);
  switch (FStepResultsIndex) {
    case sriStepType:
    // Both kinds take the code from the step's calculation info and not from the phase data, so
    // they have a text even when the phase data is missing.
    case sriPhaseCalculationType: return model::CalculationCodeToText(step.CalcInfo()->CalculationTypeFromPhase());
    case sriPhaseIdentification: return phase != nullptr ? phase->ParameterStrings().Desc : std::string();
    case sriPhaseStartFrom:
      // A start phase of -1 means that the phase starts from no other; it shows as "N/A", not as a
      // number.
      if (phase == nullptr || phase->Parameters().StartPhase == -1) return Tr("N/A");
      return std::to_string(phase->Parameters().StartPhase);
    case sriPhaseLoadingInput:
      // The phase with ID 0 shows no loading input, whatever its parameters hold.
      if (phase == nullptr || phase->ID() == 0) return Tr("N/A");
      return model::CalculationCodeToText(phase->Parameters().LoadInput);
    case sriPhasePorePressure:
      return phase != nullptr ? model::TPhaseData::GetPorePressureTypeName(phase->Parameters().PorePressureType)
                              : std::string();
    case sriPhaseLogInfo: return phase != nullptr ? phase->ParameterStrings().Log : std::string();
    default: break;
  }
  if (IsIntegerKind()) {
    const double value = AsDouble(item);
    // The test must come before the cast, because converting NaN to an integer is undefined. A
    // first or last step without phase data ends here as "N/A".
    return std::isfinite(value) ? std::to_string(static_cast<std::int64_t>(value)) : std::string("N/A");
  }
  return TColumnDataAdaptorDouble::AsString(item);
}

int TColumnDataAdaptorStepResults::Compare(TColumnItem a, TColumnItem b) const {
  if (!IsTextKind()) return TColumnDataAdaptorDouble::Compare(a, b);
  // Text kinds are ordered by the text they show, since their doubles are NaN and cannot be
  // ordered. The temporary string objects live until the end of the full expression, so their
  // compare values stay valid during the call.
  return CompareCompareBuffers(TStringObject(AsString(a)).CompareValue(), TStringObject(AsString(b)).CompareValue());
}

TSortKeyKind TColumnDataAdaptorStepResults::SortKeyKind() const {
  // Must match Compare(): a double key for a text kind would be NaN in each row.
  return IsTextKind() ? TSortKeyKind::skNone : TSortKeyKind::skDouble;
}

// ---- tables ----

void TTableDataStepInfo::CreateTables() {
  SetCaption(Tr("Step info"));
  AddSubTable(Tr("Step info"));
}

void TTableDataStepInfo::CreateColumns() {
  // The order of this list is the order of the columns from left to right, independent of the enum
  // order.
  for (TStepInfoIndex kind : {siiNo, siiGlobalError, siiPlasPts, siiPlasCap, siiInaccPoints, siiPlasticinfpts,
                              siiInaccintfpts, siiApexTension, siiInaccApxpts}) {
    auto adaptor = std::make_unique<TColumnDataAdaptorStepInfo>(kind);
    // Taken before the call to AddColumn(): the adaptor is moved there, and arguments are
    // evaluated in no fixed order, so asking for the header inside the call could use an emptied
    // pointer.
    const std::string header = adaptor->Header();
    std::unique_ptr<TColumnFormatter> formatter;
    std::unique_ptr<TColumnUserInterface> userInterface;
    if (kind == siiNo) {
      formatter = std::make_unique<TFixedColumnFormatter>();
      userInterface = std::make_unique<TFixedColumnUserInterface>();
    } else {
      formatter = std::make_unique<TDefaultColumnFormatter>();
      userInterface = std::make_unique<TDefaultColumnUserInterface>();
    }
    TColumn* column = AddColumn(0, std::move(formatter), std::move(userInterface), std::move(adaptor), header);
    // The global error is the one fractional column, so it keeps the default search type.
    if (kind != siiGlobalError) column->SearchData().SearchDataType = sdtInteger;
  }
}

void TTableDataStepInfo::CreateRows() {
  const std::vector<model::TIterInfo>& records = DataModel()->CalcInfo().IterInfo();
  for (std::size_t i = 0; i < records.size(); ++i) {
    // A copy numbered from 1: the data model's records stay as loaded.
    auto row = std::make_unique<model::TIterInfo>(records[i]);
    // Position 3 is the one the "Iter." column reads. The first record gets 1, and a number
    // already stored there is replaced in the copy.
    row->Data[3] = static_cast<double>(i + 1);
    SubTable(0).AddOwnedRow(std::move(row));
  }
}

void TTableDataStepResults::CreateTables() { AddSubTable(""); }

void TTableDataStepResults::CreateRows() {
  files::TPhaseResults* phaseResults = Project().PhaseResults();
  // Without phase results the table keeps its columns and has no rows.
  if (phaseResults == nullptr) return;
  const objectmodel::TVrkIntegerList& steps = phaseResults->Steps();
  // The sub-tables are views of the same steps: row i stands for the same step object in each, and
  // no step is copied.
  for (int t = 0; t < NrTabels(); ++t)
    for (int i = 0; i < steps.Count(); ++i) SubTable(t).AddRow(steps.GetObject(i));
}

// Appends to the sub-table, so several calls for one sub-table build its columns from left to
// right. The sub-table must already exist.
void TTableDataStepResults::AddStepColumns(int subTable, std::initializer_list<TStepResultsIndex> kinds) {
  for (TStepResultsIndex kind : kinds) {
    // The columns that identify a row get the fixed formatter and user interface; the others get
    // the default ones.
    const bool fixed = kind == sriStep || kind == sriPhase || kind == sriPhaseIdentification;
    std::unique_ptr<TColumnFormatter> formatter;
    std::unique_ptr<TColumnUserInterface> userInterface;
    if (fixed) {
      formatter = std::make_unique<TFixedColumnFormatter>();
      userInterface = std::make_unique<TFixedColumnUserInterface>();
    } else {
      formatter = std::make_unique<TDefaultColumnFormatter>();
      userInterface = std::make_unique<TDefaultColumnUserInterface>();
    }
    TColumn* column = AddColumn(subTable, std::move(formatter), std::move(userInterface),
                                std::make_unique<TColumnDataAdaptorStepResults>(kind), StepResultColumnCaption(kind));
    if (kind == sriStep || kind == sriPhase || kind == sriPhaseFirstStep || kind == sriPhaseLastStep)
      column->SearchData().SearchDataType = sdtInteger;
    if (kind == sriStepType || kind == sriPhaseIdentification || kind == sriPhaseCalculationType ||
        kind == sriPhaseLoadingInput || kind == sriPhasePorePressure || kind == sriPhaseLogInfo)
      column->SearchData().SearchDataType = sdtString;
  }
}

void TTableDataStepResultsAll::CreateTables() {
  SetCaption(Tr("Calculation information"));
  // The position in this list is the sub-table number used in CreateColumns(): "Step info" is 0
  // and "Pseudo-static acceleration" is 6. Inserting a caption shifts the numbers after it.
  for (const char* caption : {"Step info", "Multipliers", "Time", "Staged construction", "Forces", "Consolidation",
                              "Pseudo-static acceleration"})
    AddSubTable(Tr(caption));
}

void TTableDataStepResultsAll::CreateColumns() {
  const bool is3D = GetIs3D();
  const bool kindB = Project().ProjectType() == model::pt2DKindB;
  AddStepColumns(0, {sriStep, sriPhase, sriStepType, sriExplFac, srirelStiff});
  AddStepColumns(1, {sriStep, sriPhase});
  // The multipliers are added in several calls to keep their order. In 2D of kind B the result is
  // step, phase, the X and Y displacement sums, weight, acceleration, then the two sf columns. The
  // displacement and acceleration columns show no value, as AsDouble() gives NaN for them.
  if (is3D)
    AddStepColumns(1, {sriSMDisp});
  else
    AddStepColumns(1, {sriSMDispX, sriSMDispY});
  AddStepColumns(1, {sriSMWeight});
  if (kindB) AddStepColumns(1, {sriSMAcc});
  AddStepColumns(1, {sriMSf, sriSMSf});
  AddStepColumns(2, {sriStep, sriPhase, sriTime, sriETime});
  if (kindB) AddStepColumns(2, {sriDTime, sriEDTime});
  AddStepColumns(3, {sriStep, sriPhase, sriMArea, sriSMArea, sriMStage, sriSMStage});
  AddStepColumns(4, {sriStep, sriPhase, sriForceX, sriForceY});
  if (is3D) AddStepColumns(4, {sriForceZ});
  AddStepColumns(5, {sriStep, sriPhase, sriPMax});
  AddStepColumns(6, {sriStep, sriPhase, sriPseudoStaticAccelerationX, sriPseudoStaticAccelerationY});
  if (is3D) AddStepColumns(6, {sriPseudoStaticAccelerationZ});
}

void TTableDataPhaseResultsAll::CreateTables() {
  SetCaption(Tr("Calculation information per phase"));
  AddSubTable(Tr("Calculation information per phase"));
}

void TTableDataPhaseResultsAll::CreateColumns() {
  // The rows are last steps, so sriTime shows the time step of the phase's last step and not the
  // duration of the phase.
  AddStepColumns(0, {sriPhaseIdentification, sriPhase, sriPhaseStartFrom, sriPhaseCalculationType, sriPhaseLoadingInput,
                     sriPhasePorePressure, sriTime, sriPhaseFirstStep, sriPhaseLastStep, sriPhaseLogInfo});
}

void TTableDataPhaseResultsAll::CreateRows() {
  files::TPhaseResults* phaseResults = Project().PhaseResults();
  if (phaseResults == nullptr) return;
  const objectmodel::TVrkIntegerList& phases = phaseResults->Phases();
  for (int i = 0; i < phases.Count(); ++i) {
    const auto* phase = static_cast<const files::TPhaseResult*>(phases.GetObject(i));
    // A phase without a last step gets no row. With three phases of which one has none, the table
    // has two rows, so a row number is not a phase position.
    if (phase != nullptr && phase->LastStep() != nullptr) SubTable(0).AddRow(phase->LastStep());
  }
}

}  // namespace vrk::tables
