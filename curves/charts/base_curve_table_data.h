#pragma once
// The values of curves along a section handed to table views: one
// TBaseCurveTableData per sample (its values, one per step, and its
// distance along the section), kept in the order of their distances
// (equal distances in the order they came), with the names of the steps
// and the quantity.

#include <memory>
#include <string>
#include <vector>

#include "model/definitions/contour_type.h"

namespace vrk::curves {

struct TBaseCurveTableData {
  std::vector<double> Data;
  double Distance = 0;
  // Whatever the sample was made from; not owned, may be null.
  const void* AObject = nullptr;
};

class TBaseCurveTableDataList {
 public:
  // Takes the sample over and files it by its distance.
  TBaseCurveTableData& Add(std::unique_ptr<TBaseCurveTableData> data);
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises runtime::EIndexOutOfBounds outside 0 .. Count() - 1.
  TBaseCurveTableData& GetCSCurveTableData(int index) const;

  std::vector<std::string> StepNames;
  model::TContourType ContourType = model::ctNone;

 private:
  std::vector<std::unique_ptr<TBaseCurveTableData>> FItems;
};

}  // namespace vrk::curves
