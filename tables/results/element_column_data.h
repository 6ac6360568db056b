#pragma once
// The row objects of the tables whose rows belong to model elements
// (result tables and the load tables): one TElementColumnData per table
// row, which knows its element, its place in the element (LocalEnumeration)
// and which line of the element's description it shows (LocalRowIndex).
// Rows of one element form a group: CompareTo answers 0 for them, and the
// grouped formatters frame them as a block.

#include <cstdint>
#include <string>

#include "tables/engine/table_columns.h"

namespace vrk::model {
class TModel;
}

namespace vrk::results {
class TDataModel;
}

namespace vrk::tables {

// What a report column shows of a row object.
enum TReportNodePropIndex : std::uint8_t {
  rpiNone,
  rpiNodeNumber,
  rpiWallNodeNumber,
  rpiNodeDescription,
  rpiNodeLocalEnumeration,
  rpiNodeColor,
  rpiNodeMatDescription,
  rpiData,
  rpiNodeCluster
};

class TElementColumnData {
 public:
  TElementColumnData(results::TDataModel* dataModel, model::TModel* model, TReportNodePropIndex accentuatedColumn)
      : FDataModel(dataModel), FModel(model), FAccentuatedColumn(accentuatedColumn) {}
  virtual ~TElementColumnData() = default;
  TElementColumnData(const TElementColumnData&) = delete;
  TElementColumnData& operator=(const TElementColumnData&) = delete;

  // Line LocalRowIndex of the element's description.
  virtual std::string AsWideString() const = 0;
  virtual std::int32_t Color() const = 0;
  virtual std::int32_t Number() const = 0;
  // The number as the number column shows it (64-bit material points).
  virtual double NumberValue() const { return Number(); }
  virtual std::string NumberText() const { return std::to_string(Number()); }
  virtual std::int32_t WallNumber() const { return 0; }
  virtual std::int32_t ClusterNumber() const = 0;
  std::int32_t ChainNumber() const { return ClusterNumber(); }
  virtual std::int32_t ElementID() const = 0;
  virtual std::int32_t MatNumber() const = 0;
  // The order of two rows by element; 0 for rows of one element.
  virtual int CompareTo(const TElementColumnData& other) const = 0;

  std::int32_t LocalEnumeration() const { return FLocalEnumeration; }
  void SetLocalEnumeration(std::int32_t value) { FLocalEnumeration = value; }
  std::int32_t LocalRowIndex() const { return FLocalRowIndex; }
  void SetLocalRowIndex(std::int32_t value) const { FLocalRowIndex = value; }
  TReportNodePropIndex AccentuatedColumn() const { return FAccentuatedColumn; }

 protected:
  results::TDataModel* FDataModel;
  model::TModel* FModel;

 private:
  TReportNodePropIndex FAccentuatedColumn;
  std::int32_t FLocalEnumeration = 0;
  mutable std::int32_t FLocalRowIndex = -1;
};

// A fixed, visible, not editable column that is not always sorted.
class TElementColumnUserInterface : public TFixedColumnUserInterface {};

// Light right and bottom borders; the last row of a group of equal rows
// gets a full bottom border.
class TGroupedColumnFormatter : public TDefaultColumnFormatter {
 public:
  TCellBorders GetCellBorders() const override;
};

}  // namespace vrk::tables
