#pragma once
// Result tables: one row per entity (soil element, node, stress point,
// material point, structural element, structure node or stress point), with
// fixed columns that identify it and one column per quantity of a report of
// the result catalogue.
//
// TTableDataBase is the table data of one "Table of results" view: the
// report (an owned copy), the kind of entity that forms the rows (display
// type), smoothing, the state-parameter index, and the constructor of the
// last fill, whose row objects the columns read. A fill builds a table
// manager from scratch in a fixed order: caption, columns, rows, common
// power-of-ten factors, completion. Fills run on the calling thread; they
// touch the table manager, the row objects and the data model's read
// operations only.
//
// TColumnDataAdaptorReport reads identification and result values from a
// row object (TElementColumnData); the text of the column a row accents
// carries " *". The rows of one element form a group that the element
// formatters frame and describe over their first lines.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"
#include "reports/report_information.h"
#include "reports/report_result_data.h"
#include "results/buffers/smoothing_type.h"
#include "tables/engine/table_manager.h"
#include "tables/results/element_column_data.h"
#include "visualization/visualization_data_base.h"

namespace vrk::model {
class TSoilElemList;
class TStructure;
}  // namespace vrk::model

namespace vrk::tables {

class ITableProject;

// Progress of a fill: percent and message.
using TTableProgress = std::function<void(int percent, const std::string& message)>;

enum TStructureElementPropIndex : std::uint8_t { seiNone, seiDescription, seiLocalEnumeration, seiColor };
enum TSoilElementPropIndex : std::uint8_t {
  epiNone,
  epiX,
  epiY,
  epiZ,
  epiNumber,
  epiDescription,
  epiLocalEnumeration,
  epiColor
};

class TColumnDataAdaptorReport : public TColumnDataAdaptorDouble {
 public:
  TColumnDataAdaptorReport(TReportNodePropIndex kind, results::TDataModel* dataModel)
      : FReportNodePropIndex(kind), FDataModel(dataModel) {}
  TReportNodePropIndex ReportNodePropIndex() const { return FReportNodePropIndex; }
  model::TContourType ContourType() const { return FContourType; }
  void SetContourType(model::TContourType value) { FContourType = value; }
  std::int32_t StateParameterIndex() const { return FStateParameterIndex; }
  void SetStateParameterIndex(std::int32_t value) { FStateParameterIndex = value; }
  results::TSmoothingType SmoothingType() const { return FSmoothingType; }
  void SetSmoothingType(results::TSmoothingType value) { FSmoothingType = value; }
  bool IsSmoothingUsed() const { return FSmoothingType != results::stNoSmoothing; }
  results::TDataModel* DataModel() const { return FDataModel; }

  bool SameGroup(TColumnItem a, TColumnItem b) const override;
  int Compare(TColumnItem a, TColumnItem b) const override;
  std::int32_t AsInteger(TColumnItem item) const override;
  bool TryAsInteger(TColumnItem item, std::int32_t& value) const override;
  double AsDouble(TColumnItem item) const override;
  std::string AsString(TColumnItem item) const override;
  TSortKeyKind SortKeyKind() const override;

 protected:
  // The result value of an rpiData column at the row; NaN here.
  virtual double DataValue(const TElementColumnData& row) const;
  // The text of an rpiData column (a plastic-point caption, say); empty:
  // the number text.
  virtual std::string DataText(const TElementColumnData& row) const { return {}; }

 private:
  TReportNodePropIndex FReportNodePropIndex;
  model::TContourType FContourType = model::ctUndefined;
  std::int32_t FStateParameterIndex = 0;
  results::TDataModel* FDataModel;
  results::TSmoothingType FSmoothingType = results::stNoSmoothing;
};

// The colour and the frame of an element's rows: full left and right
// borders, full top on the first row of a group and full bottom on its
// last; the row's colour.
class TElementColumnFormatter : public TFixedColumnFormatter {
 public:
  TColorValue GetColor() const override;
  TCellBorders GetCellBorders() const override;
};
class TStructureElementColumnFormatter : public TElementColumnFormatter {};
class TSoilElementColumnFormatter : public TElementColumnFormatter {};

class TTableConstructor {
 public:
  explicit TTableConstructor(ITableProject& project);
  virtual ~TTableConstructor();
  TTableConstructor(const TTableConstructor&) = delete;
  TTableConstructor& operator=(const TTableConstructor&) = delete;

  // Fills the manager: caption, columns, rows, factors, completion.
  // "soilElements" (taken when it holds an element) and "structures"
  // restrict the rows; either may be null.
  void Construct(TTableManager& manager, const model::TSoilElemList* soilElements,
                 const std::vector<model::TStructure*>* structures);
  // Completes the unit (the adaptor's, one blank kept) and appends.
  TColumn* AddColumn(std::unique_ptr<TColumn> column);
  // Position 0: 0 %; at least total - 1: 100 %; else each whole
  // percentage once.
  void ReportProgress(long long position, long long total);

  TTableProgress OnProgress;
  model::TTableDataType TableDataType() const { return FTableDataType; }
  TTableManager& TableManager() const { return *FTableManager; }

 protected:
  virtual void FillRows() = 0;
  virtual void SetCaption() {}
  virtual void CreateColumns() = 0;
  virtual void AfterFill() {}

  ITableProject& FProject;
  results::TDataModel* FDataModel;
  TTableManager* FTableManager = nullptr;
  const model::TSoilElemList* FSoilElements = nullptr;
  const std::vector<model::TStructure*>* FStructuralElements = nullptr;
  model::TTableDataType FTableDataType = model::tdElementNodes;
  std::string FState;
};

class TTableConstructorReport : public TTableConstructor {
 public:
  explicit TTableConstructorReport(ITableProject& project);
  ~TTableConstructorReport() override;

  const reports::TReportInformation& ReportInformation() const { return *FReportInformation; }
  void SetReportInformation(const reports::TReportInformation& report) { FReportInformation->Assign(report); }
  bool Only2DColumns() const { return FOnly2DColumns; }
  void SetOnly2DColumns(bool value) { FOnly2DColumns = value; }
  bool AxisSymetricalColumns() const { return FAxisSymetricalColumns; }
  void SetAxisSymetricalColumns(bool value) { FAxisSymetricalColumns = value; }
  // One entry per result column, in column order.
  const std::vector<model::TContourType>& ContourTypeList() const { return FContourTypeList; }

  // Whether the quantity has columns in this table: the dimension and the
  // step's presence rules.
  bool IsAdmitted(model::TContourType contourType) const;
  // One column per state or calculated parameter, else 1.
  int ColumnCountOf(model::TContourType contourType) const;
  // The header and unit of column "index" of the quantity.
  void ColumnHeaderAndUnit(model::TContourType contourType, int index, std::string& header, std::string& unit) const;

 protected:
  void SetCaption() override;
  // Container columns filled at fill time (whole elements).
  virtual void AddResultColumns(model::TContourType contourType);
  virtual void AddNumberColumn() {}
  virtual std::string GetNumberColumnHeader() const { return {}; }
  // "Local number": integer filter and search.
  void AddLocalNumberColumn();
  // The rows: owned here, read by the columns.
  template <typename T>
  T* AddRow(std::unique_ptr<T> row) {
    T* result = row.get();
    FElementColumnDataList.push_back(std::move(row));
    FRows.push_back(result);
    return result;
  }
  const std::vector<const void*>& Rows() const { return FRows; }
  // Removes the result column of list position "position".
  void RemoveResultColumn(std::size_t position, int fixedColumns);
  // Removes, from the last to the first, the quantities "query" raises
  // for, with their columns: a quantity the data model cannot evaluate for
  // these rows goes quietly, the table keeps the others.
  template <typename TQuery>
  void DropFailingQuantities(int fixedColumns, TQuery&& query) {
    for (std::size_t i = FContourTypeList.size(); i-- > 0;) {
      try {
        query(FContourTypeList[i]);
      } catch (const std::exception&) {
        RemoveResultColumn(i, fixedColumns);
      }
    }
  }
  std::vector<model::TContourType> FContourTypeList;

 private:
  std::unique_ptr<reports::TReportInformation> FReportInformation;
  bool FOnly2DColumns = false;
  bool FAxisSymetricalColumns = false;
  std::vector<std::unique_ptr<TElementColumnData>> FElementColumnDataList;
  std::vector<const void*> FRows;
};

class TTableDataBase : public visualization::TVisualizationDataBase {
 public:
  explicit TTableDataBase(ITableProject& project);
  ~TTableDataBase() override;

  ITableProject& Project() const { return FProject; }
  const reports::TReportInformation& TableType() const { return *FTableType; }
  // The report's table form, the display type its default point kind
  // gives.
  void SetTableType(const reports::TReportInformation& report);
  model::TTableDataType DisplayType() const { return FDisplayType; }
  void SetDisplayType(model::TTableDataType value) { FDisplayType = value; }
  bool Smoothed() const { return FSmoothed; }
  void SetSmoothed(bool value) { FSmoothed = value; }
  std::int32_t StateParameterIndex() const { return FStateParameterIndex; }
  void SetStateParameterIndex(std::int32_t value) { FStateParameterIndex = value; }
  model::TModelComponentType ElementType() const { return FElementType; }
  void SetElementType(model::TModelComponentType value) { FElementType = value; }
  TTableConstructorReport* TableConstructor() const { return FTableConstructor.get(); }

  // The report itself for a table report, else the table the catalogue
  // relates to it for the project.
  virtual const reports::TReportInformation* GetTableReport(const reports::TReportInformation& report) const;
  virtual model::TStructureTypeSet GetStructureTypes() const { return {}; }
  virtual model::TTableDataType GetDisplayTypeForPointKind(model::TNSPMPType pointKind) const { return FDisplayType; }
  virtual bool IsCrossection() const { return false; }
  // The kind of the section a cross-section table lists; cstNone.
  virtual model::TCrossSectionType CrossSectionType() const { return model::cstNone; }
  // Fills "manager" (reset first) for the current report and display type;
  // the constructor (whose rows the columns read) stays with the table data
  // until the next Fill.
  void Fill(TTableManager& manager, const TTableProgress& progress) { FTableConstructor = Build(manager, progress); }
  // The same, handing the constructor to the caller, who keeps it as long
  // as the manager is used.
  virtual std::unique_ptr<TTableConstructorReport> Build(TTableManager& manager, const TTableProgress& progress) = 0;
  // The number of rows, from a fill into a manager of its own.
  virtual int GetRowHint();
  // The whole table as plain text (UTF-8, byte-order mark, CR LF); nothing
  // before a fill.
  void SaveToFile(TTableManager& manager, const std::string& fileName) const;
  // Fills a manager of its own and writes "<chapter> <caption>.TXT" into
  // the report's working directory; then the chapter.
  void AddTableToReport(reports::TReportResultData& report, const std::string& chapterNr, bool convertText);

  bool GetIs3D() const override;

 protected:
  // Steps shared by every fill: the result groups, reset, the constructor's
  // flags and report.
  void PrepareFill(TTableManager& manager, TTableConstructorReport& constructor, const TTableProgress& progress);
  void FinishFill(TTableManager& manager, const std::string& caption);
  // The call type name, the phase and step description (when there is
  // one) and the rest joined by ", ".
  std::string CaptionOf(std::initializer_list<std::string> middle) const;

  ITableProject& FProject;
  results::TDataModel* FDataModel;
  std::unique_ptr<TTableConstructorReport> FTableConstructor;

 private:
  std::int32_t FStateParameterIndex = -1;
  bool FSmoothed = false;
  model::TModelComponentType FElementType = static_cast<model::TModelComponentType>(0);
  std::unique_ptr<reports::TReportInformation> FTableType;
  model::TTableDataType FDisplayType = model::tdtUndefined;
};

// The value filter of a plastic-point column: the kinds 0 to 6 and the
// history kinds 11 to 15 with their captions.
std::unique_ptr<TColumnFilter> MakePlasticPointFilter(TColumn* column);

// Catalogue look-ups of the result tables.
const reports::TReportInformation* FindReportByID(int reportID);

}  // namespace vrk::tables
