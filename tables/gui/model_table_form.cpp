/*
 * Attaches one grid to each shown sub-table and controls the order in which grids, slots and model
 * table are freed. The window creates its grids with Qt parents and passes them to the slots,
 * which set the table manager and note whether they own the grid. Grids refer to managers inside
 * the model table, so they are detached and deleted before it goes.
 */
#include "tables/gui/model_table_form.h"

#include <QBoxLayout>
#include <QKeyEvent>

#include "runtime/gui/translate_component.h"
#include "tables/table_texts.h"

namespace vrk::tables::gui {

// ---- grid slots ----

TModelTableGrids::TModelTableGrids(TTabelDataModel& table)
    : FTable(table), FSlots(static_cast<std::size_t>(table.NrTabels())) {}

TModelTableGrids::~TModelTableGrids() {
  for (TSlot& slot : FSlots) FreeOwned(slot);
}

void TModelTableGrids::FreeOwned(TSlot& slot) {
  // The QPointer turns null when a grid is deleted elsewhere, so such a grid is not deleted twice.
  // A window's grid is merely forgotten.
  if (slot.Owned && slot.Grid) {
    slot.Grid->SetTableManager(nullptr);
    delete slot.Grid.data();
  }
  slot.Grid = nullptr;
  slot.Owned = false;
}

// A null grid makes the slot create and own one without a parent. An index outside the sub-tables
// throws std::out_of_range.
void TModelTableGrids::Initialize(TTableGrid* grid, int index) {
  TSlot& slot = FSlots.at(static_cast<std::size_t>(index));
  FreeOwned(slot);
  slot.Owned = grid == nullptr;
  slot.Grid = grid != nullptr ? grid : new TTableGrid();
  slot.Grid->SetTableManager(&FTable.TableManager(index));
  FTable.TableManager(index).CalculateExpFactors();
}

// Replaces whatever grid the slot held; the new one stays attached after the call.
int TModelTableGrids::GetRowHint(int index) {
  Initialize(nullptr, index);
  return FTable.TableManager(index).GetRowCount();
}

// ---- window ----

TFrmModelTable::TFrmModelTable(QWidget* owner, std::unique_ptr<TTabelDataModel> table)
    : QWidget(owner, Qt::Window), FTabelDataModel(std::move(table)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromStdString(Tr("Model information")));
  // The slots keep a reference to the model table, so they are made after it and reset before it
  // is freed.
  FGrids = std::make_unique<TModelTableGrids>(*FTabelDataModel);
  auto* layout = new QVBoxLayout(this);
  pnlGrid = new QWidget(this);
  pnlGrid->setObjectName("pnlGrid");
  auto* panelLayout = new QVBoxLayout(pnlGrid);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  MainPageControl = new QTabWidget(this);
  MainPageControl->setObjectName("MainPageControl");
  layout->addWidget(pnlGrid, 1);
  layout->addWidget(MainPageControl, 1);
  btnClose = new QPushButton(QString::fromStdString(Tr("Close")), this);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(btnClose);
  layout->addLayout(buttons);
  connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

  TTabelDataModel& model = *FTabelDataModel;
  if (model.NrTabels() == 1) {
    MainPageControl->hide();
    auto* grid = new TTableGrid(pnlGrid);
    panelLayout->addWidget(grid);
    FGrids->Initialize(grid, 0);
    FTableGridList.push_back(grid);
    setWindowTitle(QString::fromStdString(model.TableManager(0).Caption()));
    grid->setFocus();
  } else {
    pnlGrid->hide();
    const bool anyRows = model.HasData();
    for (int i = 0; i < model.NrTabels(); ++i) {
      // With row counts 0, 5, 0 just sub-table 1 gets a tab. Its slot is still 1, while its place
      // in FTableGridList is 0.
      if (anyRows && !model.HasData(i)) continue;
      auto* grid = new TTableGrid(MainPageControl);
      MainPageControl->addTab(grid, QString::fromStdString(model.TableManager(i).Caption()));
      FGrids->Initialize(grid, i);
      FTableGridList.push_back(grid);
    }
    setWindowTitle(QString::fromStdString(model.Caption()));
    // Without sub-tables there is no tab, and currentWidget() is null.
    if (QWidget* current = MainPageControl->currentWidget()) current->setFocus();
  }
  runtime::gui::TranslateComponentTexts(this);
  resize(720, 420);
}

TFrmModelTable::~TFrmModelTable() {
  // The grids go first: they read the model table's managers.
  for (TTableGrid* grid : FTableGridList) {
    // Left to ~QWidget, the child grids would outlive the model table, because members are
    // destroyed before the base class.
    grid->SetTableManager(nullptr);
    delete grid;
  }
  FTableGridList.clear();
  FGrids.reset();
}

void TFrmModelTable::keyPressEvent(QKeyEvent* event) {
  // Escape closes the window as "Close" does (the grids pass it on).
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace vrk::tables::gui
