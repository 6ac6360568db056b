#pragma once
// Model tables: data of the opened project other than result quantities
// (loads, steps and iterations, activity of structures, nodes, clusters,
// rigid bodies, forces), each made of one or more sub-tables. A sub-table
// is a row list and a table manager whose referrer columns read the rows.
//
// A subclass decides which sub-tables, columns and rows exist:
// CreateTables, CreateColumns and CreateRows run in that order when the
// table is made (TTabelDataModel::Make), so columns exist before any row.
// A model table is complete when made and never rebuilt: a new step needs
// a new table. It is never stored with the project's views.
//
// Text export and report chapters read the sub-table's manager, prepared
// (row map and power-of-ten factors) on demand: a table never shown in a
// window exports its rows all the same. Files are UTF-8 with a byte-order
// mark and CR LF.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "reports/report_result_data.h"
#include "tables/engine/table_manager.h"
#include "visualization/visualization_data_base.h"

namespace vrk::results {
class TDataModel;
}

namespace vrk::tables {

class ITableProject;

// One sub-table: the rows (owned or not, as the table chooses) and the
// manager that shows them.
class TModelSubTable {
 public:
  TModelSubTable() = default;
  TModelSubTable(const TModelSubTable&) = delete;
  TModelSubTable& operator=(const TModelSubTable&) = delete;

  const std::vector<const void*>& Rows() const { return FRows; }
  int RowCount() const { return static_cast<int>(FRows.size()); }
  // Appends a row the sub-table owns.
  template <typename T>
  T* AddOwnedRow(std::unique_ptr<T> row) {
    T* result = row.get();
    FOwned.emplace_back(row.release(), [](const void* p) { delete static_cast<const T*>(p); });
    FRows.push_back(result);
    return result;
  }
  // Appends a row that belongs to the data model.
  void AddRow(const void* row) { FRows.push_back(row); }
  template <typename T>
  const T* Row(int index) const {
    return static_cast<const T*>(FRows.at(static_cast<std::size_t>(index)));
  }
  TTableManager& Manager() { return FManager; }
  const TTableManager& Manager() const { return FManager; }

 private:
  std::vector<const void*> FRows;
  std::vector<std::unique_ptr<const void, void (*)(const void*)>> FOwned;
  TTableManager FManager;
};

class TTabelDataModel : public visualization::TVisualizationDataBase {
 public:
  explicit TTabelDataModel(ITableProject& project);
  ~TTabelDataModel() override;

  // Makes a table of class T and builds it.
  template <typename T, typename... TArgs>
  static std::unique_ptr<T> Make(ITableProject& project, TArgs&&... args) {
    auto table = std::make_unique<T>(project, std::forward<TArgs>(args)...);
    static_cast<TTabelDataModel&>(*table).Construct();
    return table;
  }

  ITableProject& Project() const { return FProject; }
  results::TDataModel* DataModel() const { return FDataModel; }

  int NrTabels() const { return static_cast<int>(FSubTables.size()); }
  TModelSubTable& SubTable(int index) const { return *FSubTables.at(static_cast<std::size_t>(index)); }
  TTableManager& TableManager(int index) const { return SubTable(index).Manager(); }
  // Sub-table "index" holds at least one row.
  bool HasData(int index) const { return SubTable(index).RowCount() > 0; }
  // Some sub-table holds rows.
  bool HasData() const;
  int NrTabelWithDatas() const;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& value) { FCaption = value; }
  int ColorScheme() const { return FColorScheme; }
  void SetColorScheme(int value) { FColorScheme = value; }

  // The row map (unless it has one: a sorted or filtered table keeps what
  // it shows) and the power-of-ten factors of a sub-table's manager.
  void PrepareTable(int index);
  // The number of visible rows of a prepared sub-table.
  int GetRowHint(int index);
  // All columns and visible rows at full precision (mark-up stripped, or
  // converted for a report).
  void SaveToFile(int index, const std::string& fileName);
  void SaveToReportFile(int index, const std::string& fileName);
  // "<chapter> <sub-table caption>.TXT" in the report's working directory,
  // as shown (converted for the report with "convertText"), then the
  // chapter. File errors raise runtime::ERuntimeError; nothing is added
  // then.
  void AddTableToReport(reports::TReportResultData& report, int index, const std::string& chapterNr, bool convertText);

  // TVisualizationDataBase: not a stored view.
  bool GetIs3D() const override;
  void SaveToXML(pugi::xml_node) const override {}
  void LoadFromXML(const pugi::xml_node&) override {}
  std::unique_ptr<visualization::TVisualizationDataBase> Clone() const override { return nullptr; }

 protected:
  // Appends a sub-table captioned "caption".
  TModelSubTable& AddSubTable(const std::string& caption);
  // A referrer column over the rows of sub-table "index" with the three
  // parts; the header as given and the unit the adaptor names (one blank
  // stays one blank, anything else is trimmed). Answers the column.
  TColumn* AddColumn(int index, std::unique_ptr<TColumnFormatter> formatter,
                     std::unique_ptr<TColumnUserInterface> userInterface, std::unique_ptr<TColumnDataAdaptor> adaptor,
                     const std::string& header);

  virtual void CreateTables() = 0;
  virtual void CreateColumns() = 0;
  virtual void CreateRows() = 0;

 private:
  void Construct();
  void WriteTable(int index, const std::string& fileName, const std::vector<std::string>& lines) const;

  ITableProject& FProject;
  results::TDataModel* FDataModel;
  std::vector<std::unique_ptr<TModelSubTable>> FSubTables;
  int FColorScheme = 0;
  std::string FCaption;
};

// How the menus make a model table: a factory per table class.
using TTableDataModelClass = std::function<std::unique_ptr<TTabelDataModel>(ITableProject& project)>;

template <typename T>
TTableDataModelClass TableDataModelClass() {
  return [](ITableProject& project) -> std::unique_ptr<TTabelDataModel> { return TTabelDataModel::Make<T>(project); };
}

// The column unit as model tables store it: one blank stays, anything else
// is trimmed.
std::string ColumnUnitText(const std::string& unit);

}  // namespace vrk::tables
