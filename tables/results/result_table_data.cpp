/*
 * Carries the common part of the result tables, from row object to finished text file. A table
 * data object's Build calls PrepareFill, runs a constructor's Construct and ends with FinishFill;
 * in between, the constructor adds columns and rows through steps that derived classes override.
 * The adaptor turns a row object into the number, text or sort order that a column needs. Row
 * counts and report chapters run the same Build on a manager of their own, so they leave a
 * displayed table alone.
 */
#include "tables/results/result_table_data.h"

#include <cmath>
#include <fstream>
#include <limits>

#include "model/definitions/contour_type_classes.h"
#include "model/definitions/contour_type_tables.h"
#include "model/definitions/data_model_texts.h"
#include "model/definitions/data_model_types.h"
#include "model/phases/gen_info.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"
#include "reports/rich_text_conversions.h"
#include "results/datamodel/data_model.h"
#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/text_utils.h"
#include "tables/engine/table_columns.h"
#include "tables/engine/table_filters.h"
#include "tables/table_project.h"
#include "tables/table_texts.h"
#include "visualization/visualization_sources.h"

namespace vrk::tables {

namespace {

// An unchecked cast: the items of these columns have to be TElementColumnData rows. Null stays
// null, so callers test for it.
const TElementColumnData* RowObject(TColumnItem item) { return static_cast<const TElementColumnData*>(item); }

}  // namespace

// Null when there is no catalogue or it does not know the number. The report found still belongs
// to the catalogue.
const reports::TReportInformation* FindReportByID(int reportID) {
  reports::TOutputReportInfoManager* catalogue = reports::OutputReportInfoManager();
  if (catalogue == nullptr) return nullptr;
  const reports::TReportInformationList& list = catalogue->ReportInformationList();
  const int index = list.IndexOfID(reportID);
  return index >= 0 ? list.Items(index) : nullptr;
}

// Offers the values 0 to 6 and 11 to 15; 7 to 10 get no entry. The filter is bound to the column
// but not yet set on it, which is left to the caller.
std::unique_ptr<TColumnFilter> MakePlasticPointFilter(TColumn* column) {
  auto filter = std::make_unique<TEnumColumnFilter>(column);
  for (int k = 0; k <= 6; ++k) filter->AddValue(k, model::PlasticPointCaptions()[k]);
  for (int k = 11; k <= 15; ++k) filter->AddValue(k, model::PlasticPointCaptions()[k]);
  return filter;
}

// ---- adaptor ----

bool TColumnDataAdaptorReport::SameGroup(TColumnItem a, TColumnItem b) const {
  // A null item belongs to no group, not even with another null.
  return a != nullptr && b != nullptr && RowObject(a)->CompareTo(*RowObject(b)) == 0;
}

// Description and material columns sort by element rather than by their text; the other properties
// are compared as numbers.
int TColumnDataAdaptorReport::Compare(TColumnItem a, TColumnItem b) const {
  if (FReportNodePropIndex == rpiNodeDescription || FReportNodePropIndex == rpiNodeMatDescription) {
    // Nulls come first: null against a row gives 0 - 1 = -1, and two nulls give 0.
    if (a == nullptr || b == nullptr) return (a != nullptr) - (b != nullptr);
    const int order = RowObject(a)->CompareTo(*RowObject(b));
    return (order > 0) - (order < 0);
  }
  return TColumnDataAdaptorDouble::Compare(a, b);
}

// Has to name the same properties as Compare: those ordered by CompareTo have no numeric key that
// could stand in for it.
TSortKeyKind TColumnDataAdaptorReport::SortKeyKind() const {
  if (FReportNodePropIndex == rpiNodeDescription || FReportNodePropIndex == rpiNodeMatDescription)
    return TSortKeyKind::skNone;
  return TSortKeyKind::skDouble;
}

// The default for adaptors without values of their own; derived adaptors for rpiData override it.
double TColumnDataAdaptorReport::DataValue(const TElementColumnData&) const {
  return std::numeric_limits<double>::quiet_NaN();
}

// Drops the success flag and returns what TryAsInteger left in the value, which is 0 for a null
// item.
std::int32_t TColumnDataAdaptorReport::AsInteger(TColumnItem item) const {
  std::int32_t value = 0;
  TryAsInteger(item, value);
  return value;
}

// Failure can come just from the two rounded cases, the node number and the data value; the others
// are integers already. A null item counts as success with value 0.
bool TColumnDataAdaptorReport::TryAsInteger(TColumnItem item, std::int32_t& value) const {
  value = 0;
  if (item == nullptr) return true;
  const TElementColumnData& row = *RowObject(item);
  switch (FReportNodePropIndex) {
    case rpiNodeNumber: return RoundToInt32(row.NumberValue(), value);
    case rpiWallNodeNumber: value = row.WallNumber(); return true;
    case rpiNodeDescription: value = row.ElementID(); return true;
    case rpiNodeLocalEnumeration: value = row.LocalEnumeration(); return true;
    case rpiNodeColor: value = row.Color(); return true;
    case rpiNodeMatDescription: value = row.MatNumber(); return true;
    case rpiNodeCluster: value = row.ClusterNumber(); return true;
    case rpiData: return RoundToInt32(DataValue(row), value);
    default: return true;
  }
}

// The node number is taken as a double, without the detour through AsInteger, because a number
// such as 3,000,000,000 does not fit into 32 bits. A null item gives NaN here, not 0.
double TColumnDataAdaptorReport::AsDouble(TColumnItem item) const {
  if (item == nullptr) return std::numeric_limits<double>::quiet_NaN();
  if (FReportNodePropIndex == rpiData) return DataValue(*RowObject(item));
  if (FReportNodePropIndex == rpiNodeNumber) return RowObject(item)->NumberValue();
  return AsInteger(item);
}

std::string TColumnDataAdaptorReport::AsString(TColumnItem item) const {
  if (item == nullptr) return {};
  const TElementColumnData& row = *RowObject(item);
  std::string text;
  switch (FReportNodePropIndex) {
    case rpiNodeDescription:
      // The row keeps the line index as mutable state and AsWideString reads it, so it must be set
      // right before the text is fetched; another column may have left a different index.
      row.SetLocalRowIndex(ColumnFormatter() != nullptr ? ColumnFormatter()->LocalRowIndex() : 0);
      text = row.AsWideString();
      break;
    case rpiNodeMatDescription:
      row.SetLocalRowIndex(1);
      text = row.AsWideString();
      break;
    case rpiData:
      // A text from DataText wins; when it is empty, the value is written in the column's number
      // format.
      text = DataText(row);
      if (text.empty()) text = ColumnFormatter()->DoubleAsString(DataValue(row));
      break;
    case rpiNodeCluster: text = ColumnFormatter()->DoubleAsString(row.ClusterNumber()); break;
    case rpiNodeNumber: text = row.NumberText(); break;
    default: text = std::to_string(AsInteger(item)); break;
  }
  // Marks the cell of the row's accentuated column. The test for rpiNone keeps rows without such a
  // column from matching a column of kind rpiNone.
  if (row.AccentuatedColumn() != rpiNone && row.AccentuatedColumn() == FReportNodePropIndex) text += " *";
  return text;
}

// ---- formatters ----

TColorValue TElementColumnFormatter::GetColor() const {
  if (Value() == nullptr) return TFixedColumnFormatter::GetColor();
  return RowObject(Value())->Color();
}

TCellBorders TElementColumnFormatter::GetCellBorders() const {
  // The first row of a group gets the top edge and the last one the bottom edge. In a group of
  // three these are indices 0 and 2; a single row gets both.
  TCellBorders borders = {cbsFull, cbsFull, cbsNone, cbsNone};
  if (LocalRowIndex() == 0) borders[cbTop] = cbsFull;
  if (LocalRowIndex() >= LocalRows() - 1) borders[cbBottom] = cbsFull;
  return borders;
}

// ---- constructors ----

TTableConstructor::TTableConstructor(ITableProject& project) : FProject(project), FDataModel(project.DataModel()) {}

TTableConstructor::~TTableConstructor() = default;

// Runs the steps in a fixed order: the columns exist before FillRows, and AfterFill sees all rows.
// The manager is kept by pointer and must stay alive while the constructor uses it.
void TTableConstructor::Construct(TTableManager& manager, const model::TSoilElemList* soilElements,
                                  const std::vector<model::TStructure*>* structures) {
  FTableManager = &manager;
  // An empty soil list is stored as null, so the later steps need to test for one case. The
  // structure list is passed on unchanged.
  FSoilElements = soilElements != nullptr && soilElements->Count() > 0 ? soilElements : nullptr;
  FStructuralElements = structures;
  FState = Tr("Fill starting");
  ReportProgress(0, 100);
  SetCaption();
  CreateColumns();
  FState = Tr("Filling table");
  FillRows();
  manager.CalculateExpFactors();
  AfterFill();
  FState = Tr("Fill complete");
  ReportProgress(100, 100);
}

// Ownership goes to the manager's column list; the pointer returned is for further setup. An empty
// unit is filled in from the adaptor, whereas a single blank counts as a unit and stays.
TColumn* TTableConstructor::AddColumn(std::unique_ptr<TColumn> column) {
  if (column->DataUnit().empty()) {
    const std::string unit = column->ColumnDataAdaptor()->DataUnit(FDataModel);
    column->SetDataUnit(unit == " " ? unit : runtime::Trimmed(unit));
  }
  return FTableManager->ColumnList().Add(std::move(column));
}

// Reports when the whole percentage changes. With a total of 1000, position 10 gives 1 after 0 and
// is reported, position 11 gives 1 again and is not. The division is reached just for positions
// between 0 and total - 1, so a total of 0 cannot get there.
void TTableConstructor::ReportProgress(long long position, long long total) {
  if (!OnProgress) return;
  int percent;
  if (position <= 0) {
    percent = 0;
  } else if (position >= total - 1) {
    percent = 100;
  } else {
    percent = static_cast<int>(position * 100 / total);
    if (percent == static_cast<int>((position - 1) * 100 / total)) return;
  }
  OnProgress(percent, FState);
}

// Starts with an empty report; PrepareFill sets the real one before Construct reads it.
TTableConstructorReport::TTableConstructorReport(ITableProject& project)
    : TTableConstructor(project), FReportInformation(std::make_unique<reports::TReportInformation>()) {}

TTableConstructorReport::~TTableConstructorReport() = default;

void TTableConstructorReport::SetCaption() { FTableManager->SetCaption(FReportInformation->Description()); }

// Two conditions: the quantity suits the project's geometry, and the result data hold it. A
// quantity for 3D only is dropped from a 2D table, unless the model is axisymmetric and the
// quantity is marked for that. The axisymmetry flag has no effect while 2D columns are off.
bool TTableConstructorReport::IsAdmitted(model::TContourType contourType) const {
  if (!FOnly2DColumns) {
    if (model::IsContourTypeOnlyFor2D(contourType)) return false;
  } else if (!FAxisSymetricalColumns) {
    if (model::IsContourTypeOnlyFor3D(contourType)) return false;
  } else if (model::IsContourTypeOnlyFor3D(contourType) && !model::IsContourTypeForAxisymmetry(contourType)) {
    return false;
  }
  return FDataModel != nullptr && FDataModel->ResultData().IsContourTypePresent(contourType);
}

// State and calculated parameters stand for a whole family of columns: with five state parameters,
// ctStateParameter gives five. Without a data model the count is 0, which keeps AddResultColumns
// from reaching code that needs one.
int TTableConstructorReport::ColumnCountOf(model::TContourType contourType) const {
  if (FDataModel == nullptr) return 0;
  if (contourType == model::ctStateParameter) return FDataModel->StateParameters().GetTotalUDSMStateParameterCount();
  if (contourType == model::ctCalcParameter) return FDataModel->GetMaxNumberCalcParameters();
  return 1;
}

// Needs a data model. The index picks the parameter within a family and has no effect for other
// quantities.
void TTableConstructorReport::ColumnHeaderAndUnit(model::TContourType contourType, int index, std::string& header,
                                                  std::string& unit) const {
  const model::TGenInfo& genInfo = FDataModel->GenInfo();
  if (contourType == model::ctStateParameter) {
    model::TStateParameterRec parameter;
    model::TUnitType unitType = model::utUndefined;
    FDataModel->GetStateParameterData(index, parameter, unitType);
    header = parameter.Name;
    // A known unit type is written in the units of the project; otherwise the parameter's own unit
    // text is used.
    unit = unitType != model::utUndefined ? genInfo.UnitTypeToString(unitType) : parameter.Units;
  } else if (contourType == model::ctCalcParameter) {
    model::TUnitType unitType = model::utUndefined;
    FDataModel->GetCalcParameterData(index, header, unit, unitType);
    if (unitType != model::utUndefined) unit = genInfo.UnitTypeToString(unitType);
  } else {
    header = model::ContourTypeColumnHeaders()[contourType];
    unit = FDataModel->GetUnit(contourType);
  }
}

// Adds one column for a plain quantity and one per parameter for a family. Admission does not
// depend on the index, so a family comes in whole or not at all.
void TTableConstructorReport::AddResultColumns(model::TContourType contourType) {
  const int count = ColumnCountOf(contourType);
  for (int index = 0; index < count; ++index) {
    if (!IsAdmitted(contourType)) continue;
    std::string header, unit;
    ColumnHeaderAndUnit(contourType, index, header, unit);
    std::unique_ptr<TColumn> column;
    // Plastic point columns store text, the others doubles; whoever fills the rows has to write
    // the matching kind.
    if (model::IsPlasticPointContourType(contourType)) {
      column = std::make_unique<TStringContainerColumn>(std::make_unique<TDefaultColumnFormatter>(),
                                                        std::make_unique<TDefaultColumnUserInterface>());
      column->SearchData().SearchDataType = sdtString;
    } else {
      column = std::make_unique<TDoubleContainerColumn>(std::make_unique<TDefaultColumnFormatter>(),
                                                        std::make_unique<TDefaultColumnUserInterface>());
    }
    column->SetHeader(header);
    column->SetDataUnit(unit.empty() ? std::string() : (unit == " " ? unit : runtime::Trimmed(unit)));
    AddColumn(std::move(column));
    // Repeated for each column of a family, so that list position and column position stay in step
    // for RemoveResultColumn.
    FContourTypeList.push_back(contourType);
  }
}

// Reads its numbers from the row objects and adds nothing to FContourTypeList, so it counts among
// the fixed columns.
void TTableConstructorReport::AddLocalNumberColumn() {
  auto column = std::make_unique<TReferrerColumn>(
      std::make_unique<TFixedColumnFormatter>(), std::make_unique<TFixedColumnUserInterface>(),
      std::make_unique<TColumnDataAdaptorReport>(rpiNodeLocalEnumeration, FDataModel), FRows);
  column->SetHeader(Tr("Local number"));
  column->SearchData().SearchDataType = sdtInteger;
  TColumn* added = AddColumn(std::move(column));
  added->SetFilter(std::make_unique<TIntegerColumnFilter>(added));
}

// The position counts result columns, which must directly follow the fixed ones: position 2 after
// 3 fixed columns removes column 5. Later positions move down by one, so several removals should
// run from the end.
void TTableConstructorReport::RemoveResultColumn(std::size_t position, int fixedColumns) {
  if (position >= FContourTypeList.size()) return;
  FContourTypeList.erase(FContourTypeList.begin() + static_cast<std::ptrdiff_t>(position));
  FTableManager->ColumnList().RemoveAt(static_cast<int>(position) + fixedColumns);
}

// ---- table data ----

TTableDataBase::TTableDataBase(ITableProject& project)
    : TVisualizationDataBase(project.VisualizationProject()),
      FProject(project),
      FDataModel(project.DataModel()),
      FTableType(std::make_unique<reports::TReportInformation>()) {}

TTableDataBase::~TTableDataBase() = default;

bool TTableDataBase::GetIs3D() const { return FProject.Is3D(); }

// A table report is returned as it is, as is any report when there is no catalogue. Otherwise the
// answer is the related table report for this project type, call type and structure kinds;
// SetTableType is prepared for null.
const reports::TReportInformation* TTableDataBase::GetTableReport(const reports::TReportInformation& report) const {
  if (report.OutputType() == reports::otTable) return &report;
  reports::TOutputReportInfoManager* catalogue = reports::OutputReportInfoManager();
  if (catalogue == nullptr) return &report;
  return catalogue->FindRelatedInformation(reports::otTable, report, FProject.ProjectType(), FProject.CallType(),
                                           GetStructureTypes());
}

// Keeps a copy of the table report, or of the given report if none is related. The display type is
// derived anew, so a caller that wants another one sets it afterwards.
void TTableDataBase::SetTableType(const reports::TReportInformation& report) {
  const reports::TReportInformation* table = GetTableReport(report);
  FTableType->Assign(table != nullptr ? *table : report);
  FDisplayType = GetDisplayTypeForPointKind(FTableType->DefaultNSPMPType());
}

// Must run before Construct: it makes the results available, empties the manager and gives the
// constructor the report and the geometry flags that IsAdmitted tests.
void TTableDataBase::PrepareFill(TTableManager& manager, TTableConstructorReport& constructor,
                                 const TTableProgress& progress) {
  model::TContourTypeArray contourTypes = FTableType->GetContourTypes();
  // A report ending in ctCalcParameter needs all calculated quantities prepared, not just the one
  // placeholder type.
  if (!contourTypes.empty() && contourTypes.back() == model::ctCalcParameter && FDataModel != nullptr)
    contourTypes = FDataModel->GetAllCalcContourTypes();
  if (visualization::IVisualizationProject* project = FProject.VisualizationProject())
    project->PrepareResultData(contourTypes);
  manager.Reset();
  const model::TProjectType type = FProject.ProjectType();
  constructor.SetOnly2DColumns(type == model::pt2DKindA || type == model::pt2DKindB || type == model::pt2DKindD ||
                               type == model::pt2DKindE);
  constructor.SetAxisSymetricalColumns(FDataModel != nullptr &&
                                       FDataModel->GenInfo().AnalysisType == model::atAxisymmetric);
  constructor.SetReportInformation(*FTableType);
  constructor.OnProgress = progress;
}

// Runs after Construct, when the columns are final, since the column map is built from them. The
// caption set here replaces the one from SetCaption.
void TTableDataBase::FinishFill(TTableManager& manager, const std::string& caption) {
  std::string directory = FProject.ProjectDirectoryName();
  while (!directory.empty() && (directory.back() == '/' || directory.back() == '\\')) directory.pop_back();
  manager.SetProjectFileName(directory);
  manager.CreateColumnMap();
  manager.SetCaption(caption);
}

// Joins call type, the given parts, phase and quantity with commas. An empty phase is left out,
// but an empty string among the given parts would leave a doubled comma.
std::string TTableDataBase::CaptionOf(std::initializer_list<std::string> middle) const {
  std::string caption = model::CallTypeCaptions()[static_cast<int>(FProject.CallType())];
  const std::string phaseStep = FProject.PhaseStepDescription();
  std::vector<std::string> parts(middle);
  if (!phaseStep.empty()) parts.push_back(phaseStep);
  parts.push_back(FTableType->DescriptionWithUnits());
  for (const std::string& part : parts) caption += ", " + part;
  return caption;
}

// Counts by filling a whole table, so it costs as much as a fill. The constructor is held in a
// variable because the rows live as long as it does.
int TTableDataBase::GetRowHint() {
  TTableManager manager;
  const auto constructor = Build(manager, nullptr);
  return manager.GetRowCount();
}

void TTableDataBase::SaveToFile(TTableManager& manager, const std::string& fileName) const {
  // Binary mode keeps the line ends as JoinTableLines made them. If opening fails, the stream
  // stays in its failed state and the test after the write throws.
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  file << JoinTableLines(manager.GetAllContentAsText(&reports::ReplaceSymbolMarkup), true);
  if (!file) throw runtime::ERuntimeError("Unable to write \"" + fileName + "\".");
}

// Builds first, because the title and the file name contain the caption that the fill sets.
void TTableDataBase::AddTableToReport(reports::TReportResultData& report, const std::string& chapterNr,
                                      bool convertText) {
  TTableManager manager;
  const auto constructor = Build(manager, nullptr);
  const std::string title = runtime::FormatDot("%s %s", {chapterNr, manager.Caption()});
  const std::string path = report.WorkingDirectory() + reports::MakeValidReportFileName(title + ".TXT");
  // Both forms hold the whole table; the flag decides between formatted text with converted
  // symbols and plain text with the symbol markup replaced.
  const std::vector<std::string> lines = convertText
                                             ? manager.GetAllContentAsFormattedText(&reports::ConvertSymbolEscapes)
                                             : manager.GetAllContentAsText(&reports::ReplaceSymbolMarkup);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << JoinTableLines(lines, true);
  if (!file) throw runtime::ERuntimeError("Unable to write \"" + path + "\".");
  // Closed before the report learns the path, so that the buffered text has left the stream by
  // then.
  file.close();
  report.Add(chapterNr, reports::ConvertSymbolEscapes(title), path);
}

}  // namespace vrk::tables
