/*
 * Builds and exports tables of project data that consist of sub-tables. Construct runs the three
 * creation steps of a subclass once; these use AddSubTable and AddColumn, and the columns read a
 * row list that is filled last. Saving and reporting go through PrepareTable, take text lines from
 * the sub-table's manager and pass them to WriteTable, which writes one file. The project and data
 * model are referred to, not owned, so both must outlive the table.
 */
#include "tables/model/model_table_data.h"

#include <fstream>

#include "runtime/errors.h"
#include "runtime/format.h"
#include "runtime/text_utils.h"
#include "tables/table_project.h"

namespace vrk::tables {

std::string ColumnUnitText(const std::string& unit) { return unit == " " ? unit : runtime::Trimmed(unit); }

TTabelDataModel::TTabelDataModel(ITableProject& project)
    : TVisualizationDataBase(project.VisualizationProject()), FProject(project), FDataModel(project.DataModel()) {}

TTabelDataModel::~TTabelDataModel() = default;

// Calls virtual methods, so it cannot run from the constructor, where the subclass part does not
// exist yet; Make calls it on the finished object.
void TTabelDataModel::Construct() {
  CreateTables();
  CreateColumns();
  CreateRows();
}

bool TTabelDataModel::GetIs3D() const { return FProject.Is3D(); }

bool TTabelDataModel::HasData() const {
  for (int i = 0; i < NrTabels(); ++i)
    if (HasData(i)) return true;
  return false;
}

int TTabelDataModel::NrTabelWithDatas() const {
  int count = 0;
  for (int i = 0; i < NrTabels(); ++i) count += HasData(i) ? 1 : 0;
  return count;
}

// Sub-tables sit behind unique_ptr, so the reference answered here and the row list given to a
// column stay in place when the vector grows.
TModelSubTable& TTabelDataModel::AddSubTable(const std::string& caption) {
  FSubTables.push_back(std::make_unique<TModelSubTable>());
  FSubTables.back()->Manager().SetCaption(caption);
  FSubTables.back()->Manager().SetProjectFileName(FProject.ProjectDirectoryName());
  return *FSubTables.back();
}

TColumn* TTabelDataModel::AddColumn(int index, std::unique_ptr<TColumnFormatter> formatter,
                                    std::unique_ptr<TColumnUserInterface> userInterface,
                                    std::unique_ptr<TColumnDataAdaptor> adaptor, const std::string& header) {
  TModelSubTable& subTable = SubTable(index);
  // Asked before the adaptor is moved into the column below; after the move this pointer is null.
  const std::string unit = adaptor->DataUnit(FDataModel);
  auto column = std::make_unique<TReferrerColumn>(std::move(formatter), std::move(userInterface), std::move(adaptor),
                                                  subTable.Rows());
  column->SetHeader(header);
  column->SetDataUnit(ColumnUnitText(unit));
  return subTable.Manager().ColumnList().Add(std::move(column));
}

void TTabelDataModel::PrepareTable(int index) {
  // A table already shown keeps the order and the rows its grid shows.
  TTableManager& manager = TableManager(index);
  manager.CreateColumnMap();
  if (manager.GetRowMapLink() == nullptr) manager.CreateRowMap();
  manager.CalculateExpFactors();
}

int TTabelDataModel::GetRowHint(int index) {
  PrepareTable(index);
  return TableManager(index).GetRowCount();
}

void TTabelDataModel::WriteTable(int index, const std::string& fileName, const std::vector<std::string>& lines) const {
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  file << JoinTableLines(lines, true);
  // A failed open leaves the stream in a failed state and the output above does nothing, so this
  // test reports that case too.
  if (!file) throw runtime::ERuntimeError("Unable to write \"" + fileName + "\".");
}

void TTabelDataModel::SaveToFile(int index, const std::string& fileName) {
  PrepareTable(index);
  WriteTable(index, fileName, TableManager(index).GetAllContentAsText(&reports::ReplaceSymbolMarkup));
}

void TTabelDataModel::SaveToReportFile(int index, const std::string& fileName) {
  PrepareTable(index);
  WriteTable(index, fileName, TableManager(index).GetAllContentAsText(&reports::ConvertSymbolEscapes));
}

void TTabelDataModel::AddTableToReport(reports::TReportResultData& report, int index, const std::string& chapterNr,
                                       bool convertText) {
  PrepareTable(index);
  TTableManager& manager = TableManager(index);
  // Chapter "3.1" and caption "Input nodes" give "3.1 Input nodes", used as the chapter title and,
  // with ".TXT", as the base of the file name.
  const std::string description = runtime::FormatDot("%s %s", {chapterNr, manager.Caption()});
  const std::string path = report.WorkingDirectory() + reports::MakeValidReportFileName(description + ".TXT");
  WriteTable(index, path,
             manager.GetAllContentAsFormattedText(convertText ? &reports::ConvertSymbolEscapes
                                                              : &reports::ReplaceSymbolMarkup));
  report.Add(chapterNr, description, path);
}

}  // namespace vrk::tables
