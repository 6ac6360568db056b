#pragma once
// The model-table window: one table grid per sub-table of a model table
// (tables/model/model_table_data.h), which the window owns.
//
// One sub-table: its grid fills the window, captioned with the sub-table.
// Several: a tab per sub-table, captioned with the sub-table, the window
// with the model table's caption; sub-tables without rows get no tab while
// another has rows (all get one when none has). "Close" (or Escape) closes
// the window, which frees itself, its grids and then the model table.
//
// TModelTableGrids is what attaches grids to the sub-tables: a grid given
// by a window stays the window's; a grid the slots make for a sub-table
// (GetRowHint) is freed when replaced or when the slots go.

#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>
#include <memory>
#include <vector>

#include "tables/gui/table_grid.h"
#include "tables/model/model_table_data.h"

namespace vrk::tables::gui {

class TModelTableGrids {
 public:
  explicit TModelTableGrids(TTabelDataModel& table);
  ~TModelTableGrids();
  TModelTableGrids(const TModelTableGrids&) = delete;
  TModelTableGrids& operator=(const TModelTableGrids&) = delete;

  // Shows sub-table "index" in "grid" (none: a grid made here) and works out
  // the power-of-ten factors.
  void Initialize(TTableGrid* grid, int index);
  // Attaches a new grid made here and answers the visible rows.
  int GetRowHint(int index);
  TTableGrid* Grid(int index) const { return FSlots.at(static_cast<std::size_t>(index)).Grid; }

 private:
  struct TSlot {
    QPointer<TTableGrid> Grid;
    bool Owned = false;
  };
  void FreeOwned(TSlot& slot);
  TTabelDataModel& FTable;
  std::vector<TSlot> FSlots;
};

class TFrmModelTable : public QWidget {
  Q_OBJECT
 public:
  // Takes the model table; a window of "owner" (may be null).
  TFrmModelTable(QWidget* owner, std::unique_ptr<TTabelDataModel> table);
  ~TFrmModelTable() override;

  TTabelDataModel& Table() const { return *FTabelDataModel; }
  const std::vector<TTableGrid*>& Grids() const { return FTableGridList; }
  // Shown instead of the tabs when the table has one sub-table.
  QWidget* pnlGrid;
  QTabWidget* MainPageControl;
  QPushButton* btnClose;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::unique_ptr<TTabelDataModel> FTabelDataModel;
  std::unique_ptr<TModelTableGrids> FGrids;
  std::vector<TTableGrid*> FTableGridList;
};

}  // namespace vrk::tables::gui
