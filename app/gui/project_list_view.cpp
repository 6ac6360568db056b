/*
 * Shows a project's phases, and on request their calculation steps, as a tree whose current row
 * decides the preview picture and the output step. LoadList reads the phases into FPhaseList
 * through a borrowed loader and adds one top-level row for each. Rows carry only a phase index and
 * a step number, so they have meaning only together with the list they were built from. Step rows
 * replace a placeholder when a phase is first expanded. A change of current row goes through
 * FocusChanged to the preview pane, while Step() is asked for its text when the dialog is
 * accepted.
 */
#include "app/gui/project_list_view.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/calculation_codes.h"
#include "app/gui/phase_icons.h"
#include "app/gui/project_preview.h"
#include "app/phase_list_rules.h"
#include "runtime/format.h"
#include "runtime/gui/translate_component.h"
#include "runtime/system_services.h"
#include "runtime/translation.h"

namespace vrk::app {

using runtime::gui::Tr;
namespace {

// MakeRow stores the kind, phase, loaded flag and step on every cell of a row, but lookups go to
// column 0, so an index in any column leads to the same answer.
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kPhaseRole = Qt::UserRole + 2;
constexpr int kStepsLoadedRole = Qt::UserRole + 3;
constexpr int kStepRole = Qt::UserRole + 4;
// Set by AddPhaseRow on phase rows only; step and placeholder rows do not have it.
constexpr int kLastStepResultRole = Qt::UserRole + 5;

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Starting widths in pixels, in the order of TColumn. A column added there needs its entry here
// and in kCaptions.
constexpr int kDesignWidths[TFrmProjectListView::kColumnCount] = {16, 20, 143, 66, 66, 150, 120, 80, 66, 66};

}  // namespace

TFrmProjectListView::TFrmProjectListView(QWidget* parent, bool showSteps) : QWidget(parent), FShowSteps(showSteps) {
  resize(797, 299);
  Model = new QStandardItemModel(0, kColumnCount, this);
  VirtualStringTree = new QTreeView(this);
  VirtualStringTree->setModel(Model);
  VirtualStringTree->setFrameShape(QFrame::NoFrame);
  VirtualStringTree->setRootIsDecorated(true);
  VirtualStringTree->setIndentation(16);
  VirtualStringTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  VirtualStringTree->setSelectionMode(QAbstractItemView::SingleSelection);
  VirtualStringTree->setAllColumnsShowFocus(true);
  VirtualStringTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A double-click means OK in this list, so it must not open or close a phase as well.
  VirtualStringTree->setExpandsOnDoubleClick(false);
  VirtualStringTree->setUniformRowHeights(true);
  VirtualStringTree->header()->setStretchLastSection(false);
  VirtualStringTree->header()->setSectionsMovable(true);
  VirtualStringTree->header()->setFixedHeight(20);
  VirtualStringTree->header()->setMinimumSectionSize(16);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* basePanel = new QFrame(this);
  basePanel->setFrameShape(QFrame::StyledPanel);
  auto* panelLayout = new QVBoxLayout(basePanel);
  panelLayout->setContentsMargins(1, 1, 1, 1);
  panelLayout->addWidget(VirtualStringTree);
  layout->addWidget(basePanel);

  PopupMenu = new QMenu(this);
  MenuItemCollapseAllPhases = PopupMenu->addAction(Tr("Collapse all phases"));
  connect(MenuItemCollapseAllPhases, &QAction::triggered, VirtualStringTree, &QTreeView::collapseAll);
  VirtualStringTree->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(VirtualStringTree, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& point) { PopupMenu->popup(VirtualStringTree->viewport()->mapToGlobal(point)); });

  connect(VirtualStringTree, &QTreeView::expanded, this, &TFrmProjectListView::Expanding);
  // The selection model exists only once setModel has run and is replaced by another setModel, so
  // this connection has to come after it.
  connect(VirtualStringTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current) { FocusChanged(current); });
  // An item view receives its mouse events on the viewport, so a filter on the tree itself would
  // miss the clicks.
  VirtualStringTree->viewport()->installEventFilter(this);
  ApplyColumnLayout();
}

// Runs again at each load and show, because SetShowSteps only stores its flag and the columns
// would otherwise keep the earlier choice.
void TFrmProjectListView::ApplyColumnLayout() {
  static const char* const kCaptions[kColumnCount] = {
      "",           "",      "Phase",      "Phase no.", "Starts from", "Calculation type",
      "Load input", "Steps", "First step", "Last step"};
  QStringList captions;
  // The two narrow columns have no caption, and the empty text is kept away from the translation.
  for (const char* caption : kCaptions) captions << (caption[0] != 0 ? Tr(caption) : QString());
  Model->setHorizontalHeaderLabels(captions);
  QHeaderView* header = VirtualStringTree->header();
  const QFontMetrics metrics(header->font());
  int headerHeight = 20;
  for (int column = 0; column < kColumnCount; ++column) {
    int width = kDesignWidths[column];
    if (column >= colPhase) {
      // A long translation widens its column: a caption of 60 pixels needs 76 and so replaces a
      // design width of 66. The expand and icon columns keep theirs.
      width = std::max(width, metrics.horizontalAdvance(captions[column]) + 16);
      headerHeight = std::max(headerHeight, metrics.height() + 4);
    }
    header->resizeSection(column, width);
  }
  header->setFixedHeight(headerHeight);
  // The phase column takes whatever width the others leave, so the size set for it above is only a
  // start.
  header->setSectionResizeMode(colPhase, QHeaderView::Stretch);
  header->setMinimumSectionSize(16);
  // The plain step count and the first and last step columns are alternatives: with steps shown
  // the count is hidden, without them the expand column and the other two are.
  VirtualStringTree->setColumnHidden(colExpand, !FShowSteps);
  VirtualStringTree->setColumnHidden(colSteps, FShowSteps);
  VirtualStringTree->setColumnHidden(colFirstStep, !FShowSteps);
  VirtualStringTree->setColumnHidden(colLastStep, !FShowSteps);
  VirtualStringTree->setRootIsDecorated(FShowSteps);
}

void TFrmProjectListView::showEvent(QShowEvent* event) {
  ApplyColumnLayout();
  QWidget::showEvent(event);
}

// Only rows go; the headers, FPhaseList and the loader stay as they are.
void TFrmProjectListView::Clear() { Model->removeRows(0, Model->rowCount()); }

void TFrmProjectListView::LoadList(files::TProjectLoaderAbs* projectLoader) {
  // The rows are removed before FPhaseList is refilled, so no row can point into a list it was not
  // made from.
  Clear();
  FProjectLoader = projectLoader;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  VirtualStringTree->setUpdatesEnabled(false);
  // The destructor undoes both settings on every way out, exceptions included. Override cursors
  // are stacked, so a missed restore would leave the wait cursor on.
  struct TRestore {
    QTreeView* Tree;
    ~TRestore() {
      Tree->setUpdatesEnabled(true);
      QApplication::restoreOverrideCursor();
    }
  } restore{VirtualStringTree};
  ApplyColumnLayout();
  if (FProjectLoader != nullptr) {
    FPhaseList.Clear();
    try {
      FProjectLoader->LoadPhases(FPhaseList);
    } catch (const std::exception&) {
      // A phase list that names an unknown parent is shown as far as read.
    }
    // Rows are added in index order, which is what lets PhaseRow use a phase index as the row
    // number.
    for (int i = 0; i < FPhaseList.Count(); ++i) AddPhaseRow(i);
  }
  const int defaultRow = DefaultPhaseIndex(FPhaseList);
  // Without a loader FPhaseList still holds the earlier phases, so a default index may be found
  // although there are no rows; hence the test for the loader.
  if (FProjectLoader != nullptr && defaultRow >= 0) {
    // Setting the current index also runs FocusChanged, which fills the preview for the default
    // phase.
    VirtualStringTree->setCurrentIndex(PhaseRow(defaultRow));
  }
}

QList<QStandardItem*> TFrmProjectListView::MakeRow(TNodeKind kind, int phaseIndex, int step) {
  QList<QStandardItem*> row;
  const model::TPhaseData& phase = FPhaseList[phaseIndex];
  // Phase number 0 is the initial phase: it starts from no other, so its parent, step count and
  // load input read "N/A".
  const bool initial = phase.ID() == 0;
  const QString notAvailable = Tr("N/A");
  // The cells have no owner until the caller appends the row to the model or to a parent item.
  for (int column = 0; column < kColumnCount; ++column) {
    auto* item = new QStandardItem;
    item->setEditable(false);
    QString text;
    if (kind == nkPhase) {
      switch (column) {
        case colPhase: text = Text(phase.Description()); break;
        case colPhaseNo: text = QString::number(phase.ID()); break;
        case colStartsFrom: text = initial ? notAvailable : QString::number(phase.Parameters().StartPhase); break;
        case colSteps: text = initial ? notAvailable : QString::number(phase.NrSteps()); break;
        case colFirstStep: text = Text(phase.FirstStepName()); break;
        case colLastStep: text = Text(phase.LastStepName()); break;
        default: break;
      }
      if (column == colIcon) item->setIcon(PhaseCalculationIcon(phase.CalcStatus()));
    } else if (kind == nkStep) {
      if (column == colPhase) text = Text(runtime::Format(runtime::TranslateUiText("Step %s"), {std::to_string(step)}));
      if (column == colPhaseNo) text = QString::number(phase.ID());
    }
    // Step rows repeat their phase's calculation type and load input; a placeholder stays blank.
    if (kind != nkPlaceholder) {
      if (column == colCalcType) text = Text(CalculationCodeToText(phase.Parameters().CalcType));
      if (column == colLoadInput)
        text = initial ? notAvailable : Text(CalculationCodeToText(phase.Parameters().LoadInput));
    }
    item->setText(text);
    item->setData(kind, kKindRole);
    item->setData(phaseIndex, kPhaseRole);
    item->setData(false, kStepsLoadedRole);
    item->setData(step, kStepRole);
    row << item;
  }
  return row;
}

void TFrmProjectListView::AddPhaseRow(int phaseIndex) {
  QList<QStandardItem*> row = MakeRow(nkPhase, phaseIndex, -1);
  const model::TPhaseData& phase = FPhaseList[phaseIndex];
  // Stays false for every phase when steps are hidden, so the greying below also tests FShowSteps;
  // otherwise the whole list would be grey.
  bool lastStepResult = false;
  if (FShowSteps && PhaseHasStepRange(phase)) {
    // The tree offers to expand a row only if it has a child. This one stands in for the steps, so
    // their files are not looked up until the user asks.
    row[0]->appendRow(MakeRow(nkPlaceholder, phaseIndex, -1));
    lastStepResult = runtime::LongPathFileExists(FProjectLoader->ProjectDir().GetStepFile(phase.LastStep()));
  }
  for (QStandardItem* item : row) {
    item->setData(lastStepResult, kLastStepResultRole);
    // Greyed: a phase whose last step has no result file to open.
    if (FShowSteps && !lastStepResult) item->setForeground(QColor(128, 128, 128));
  }
  Model->appendRow(row);
}

// An invalid index reads as 0, which is nkPhase, so callers have to establish separately that
// there is a row.
TFrmProjectListView::TNodeKind TFrmProjectListView::KindOf(const QModelIndex& index) const {
  return static_cast<TNodeKind>(index.siblingAtColumn(0).data(kKindRole).toInt());
}

// The pointer leads into FPhaseList and should not be kept across a LoadList. For a step row it
// gives the phase the step belongs to.
const model::TPhaseData* TFrmProjectListView::PhaseOf(const QModelIndex& index) const {
  if (!index.isValid()) return nullptr;
  const int phaseIndex = index.siblingAtColumn(0).data(kPhaseRole).toInt();
  if (phaseIndex < 0 || phaseIndex >= FPhaseList.Count()) return nullptr;
  return &FPhaseList[phaseIndex];
}

void TFrmProjectListView::Expanding(const QModelIndex& index) {
  QStandardItem* item = Model->itemFromIndex(index.siblingAtColumn(0));
  // Steps are read only for a phase row that has not been read before; collapsing and reopening it
  // reuses the rows.
  if (item == nullptr || KindOf(index) != nkPhase || !FShowSteps || item->data(kStepsLoadedRole).toBool()) return;
  item->setData(true, kStepsLoadedRole);  // read once, also when reading fails
  item->removeRows(0, item->rowCount());
  const int phaseIndex = item->data(kPhaseRole).toInt();
  if (FProjectLoader == nullptr) return;
  for (int step : ExistingStepsOfPhase(FPhaseList[phaseIndex], FProjectLoader->ProjectDir()))
    item->appendRow(MakeRow(nkStep, phaseIndex, step));
  // Removing the placeholder left the phase without children for a moment, which can close it in
  // the view. Should this call report another expansion, the loaded flag set above ends it at
  // once.
  VirtualStringTree->expand(index.siblingAtColumn(0));
}

void TFrmProjectListView::FocusChanged(const QModelIndex& current) {
  if (!FPreviewIsVisible || FPreviewViewer == nullptr) return;
  const model::TPhaseData* phase = PhaseOf(current);
  // A step row passes this test and shows the picture found for its phase.
  if (phase == nullptr || KindOf(current) == nkPlaceholder) return;
  const TPreviewSource source = FindPreviewSource(FPhaseList, *phase);
  if (source.Phase != nullptr) {
    FPreviewViewer->SetPreview(source.Phase->PreviewGraphic());
    // The caption is taken from source.Phase, not from the focused phase, so it names the phase
    // the picture comes from.
    FPreviewViewer->SetPreviewCaption(Text(source.Phase->Description() + ":"));
  } else if (source.ProjectPreview && FProjectLoader != nullptr && FProjectLoader->LoadPreview()) {
    FPreviewViewer->SetPreview(FProjectLoader->Preview());
    FPreviewViewer->SetPreviewCaption(Tr("Project preview"));
  } else {
    // With neither source the pane is emptied, or the previous row's picture would seem to belong
    // to this one.
    FPreviewViewer->SetPreview(nullptr);
  }
}

std::string TFrmProjectListView::Step() const {
  const QModelIndex current = VirtualStringTree->currentIndex();
  const model::TPhaseData* phase = PhaseOf(current);
  if (phase == nullptr || FProjectLoader == nullptr) return {};
  // A step row 12 answers "12". An empty answer makes the dialog ask the requester for the last
  // step or phase instead.
  switch (KindOf(current)) {
    case nkStep: return std::to_string(current.siblingAtColumn(0).data(kStepRole).toInt());
    case nkPhase: return PhaseOutputStep(*phase, FProjectLoader->ProjectDir());
    default: return {};
  }
}

bool TFrmProjectListView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == VirtualStringTree->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      // A double-click on an expand button does not count as OK.
      const int expandWidth =
          VirtualStringTree->isColumnHidden(colExpand) ? 0 : VirtualStringTree->columnWidth(colExpand);
      // Qt sends a press before the double-click, so the flag describes where that first press
      // fell. With an expand column of 16 pixels, a press at 10 blocks OK and one at 40 allows it.
      FDoubleClickIsOk = mouse->position().x() > expandWidth;
    } else if (event->type() == QEvent::MouseButtonDblClick) {
      if (FDoubleClickIsOk && FOnDoubleClickOk) {
        FOnDoubleClickOk();
        // The event ends here, since the handler may already have closed the dialog; a
        // double-click that is not OK goes on to the tree.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace vrk::app
