/*
 * Puts a full border under the last row of a group, index 2 of 3 for example, which closes the
 * block.
 */
#include "tables/results/element_column_data.h"

namespace vrk::tables {

TCellBorders TGroupedColumnFormatter::GetCellBorders() const {
  TCellBorders borders = TDefaultColumnFormatter::GetCellBorders();
  if (LocalRowIndex() >= LocalRows() - 1) borders[cbBottom] = cbsFull;
  return borders;
}

}  // namespace vrk::tables
