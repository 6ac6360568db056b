/*
 * Shows phases and their steps as a check-box tree, turns the ticks into a list of steps, and runs
 * the dialog around it. LoadList builds the tree with each box ticked, and the dialog then clears
 * it and applies an earlier selection if it got one. From then on ItemChanged keeps phase and step
 * boxes in agreement, with FUpdating stopping its own writes from calling it again. On OK the
 * ticks and the style go through SelectedStepsOf; an empty outcome keeps the dialog open and a
 * long one has to be confirmed. The selection is also read back as properties, from which a later
 * dialog can be set up.
 */
#include "curves/gui/step_selection_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "model/phases/calculation_codes.h"
#include "runtime/format.h"
#include "runtime/gui/form_placement.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"

namespace vrk::curves::gui {

namespace {

QString Tr(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

constexpr int kStepRole = Qt::UserRole + 1;   // the step number of a step row
constexpr int kPhaseRole = Qt::UserRole + 2;  // the phase ID of a phase row
// The header texts, the phase rows and the step rows each supply this many cells, so a new column
// has to be added in all three places.
constexpr int kColumnCount = 10;

}  // namespace

TFrameSelectSteps::TFrameSelectSteps(QWidget* parent)
    : QWidget(parent), FTree(new QTreeView(this)), FModel(new QStandardItemModel(this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FTree);
  FTree->setModel(FModel);
  FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
  FTree->header()->setSectionsMovable(true);
  FTree->setContextMenuPolicy(Qt::CustomContextMenu);
  // The filter lets the frame see key presses before the tree view handles them itself.
  FTree->installEventFilter(this);
  connect(FTree, &QTreeView::customContextMenuRequested, this, [this](const QPoint& at) {
    // The menu lives on the stack, which works because exec returns only after it has closed. The
    // position arrives in viewport coordinates, hence the mapping through the viewport.
    QMenu menu(this);
    menu.addAction(Tr("Collapse all phases"), this, &TFrameSelectSteps::CollapseAllPhases);
    menu.exec(FTree->viewport()->mapToGlobal(at));
  });
  connect(FModel, &QStandardItemModel::itemChanged, this, &TFrameSelectSteps::ItemChanged);
}

QStandardItem* TFrameSelectSteps::PhaseItem(int row) const { return FModel->item(row, 0); }

bool TFrameSelectSteps::IsChecked(const QStandardItem* item) { return item->checkState() == Qt::Checked; }

// Rebuilds the whole tree and keeps a copy of the source. LastStepRow and CreateSelectedStepsList
// read the phase list through that copy later, so the list behind the pointer must stay alive as
// long as the frame is used. A null list gives an empty tree with headers.
void TFrameSelectSteps::LoadList(const TStepSelectionSource& source) {
  FSource = source;
  FUpdating = true;
  // Clearing the model also drops its columns and header texts, so both are set again below.
  FModel->clear();
  FModel->setColumnCount(kColumnCount);
  const char* headers[kColumnCount] = {
      "",           "",      "Phase",      "Phase no.", "Starts from", "Calculation type",
      "Load input", "Steps", "First step", "Last step"};
  QStringList labels;
  for (const char* header : headers) labels << (header[0] == '\0' ? QString() : Tr(header));
  FModel->setHorizontalHeaderLabels(labels);
  const auto codeText = [&source](int code) {
    return QString::fromStdString(source.CalculationCodeText ? source.CalculationCodeText(code)
                                                             : model::CalculationCodeToText(code));
  };
  const model::TPhaseDataList* phases = source.Phases;
  for (int i = 0; phases != nullptr && i < phases->Count(); ++i) {
    const model::TPhaseData& phase = (*phases)[i];
    QList<QStandardItem*> row;
    // The item in column 0 carries the box, the phase ID and the step rows as children. The other
    // cells are display only, which is why lookups and ItemChanged deal with column 0 alone.
    auto* check = new QStandardItem();
    check->setCheckable(true);
    check->setCheckState(Qt::Checked);
    check->setEditable(false);
    check->setData(phase.ID(), kPhaseRole);
    row << check << new QStandardItem();
    row << new QStandardItem(QString::fromStdString(phase.Description()));
    row << new QStandardItem(QString::number(phase.Parameters().ID));
    // Phase 0 shows N/A here and for its load input, while its steps show N/A only for the load
    // input.
    row << new QStandardItem(phase.ID() == 0 ? Tr("N/A") : QString::number(phase.Parameters().StartPhase));
    row << new QStandardItem(codeText(phase.Parameters().CalcType));
    row << new QStandardItem(phase.ID() == 0 ? Tr("N/A") : codeText(phase.Parameters().LoadInput));
    row << new QStandardItem(QString::number(phase.NrSteps()));
    row << new QStandardItem(QString::fromStdString(phase.FirstStepName()));
    row << new QStandardItem(QString::fromStdString(phase.LastStepName()));
    for (QStandardItem* item : row) item->setEditable(false);
    const std::vector<TStepRow> steps = CreateStepRows(source, phase);
    // Looks only at the phase's last step. Without a StepExists callback the phase counts as
    // having no results, unless IsMPM is set.
    const bool hasResults = source.IsMPM || (source.StepExists && source.StepExists(phase.LastStep()));
    // Grey is a matter of display: the row can still be ticked, and its step rows keep their
    // normal colour.
    if (!hasResults)
      for (QStandardItem* item : row) item->setForeground(QColor(0x80, 0x80, 0x80));
    for (const TStepRow& step : steps) {
      QList<QStandardItem*> stepRow;
      auto* stepCheck = new QStandardItem();
      stepCheck->setCheckable(true);
      stepCheck->setCheckState(Qt::Checked);
      stepCheck->setData(step.Step, kStepRole);
      stepRow << stepCheck << new QStandardItem();
      stepRow << new QStandardItem(QString::fromStdString(step.Description));
      stepRow << new QStandardItem(QString::number(phase.Parameters().ID));
      // Step rows use the "Starts from" column for their time text.
      stepRow << new QStandardItem(QString::fromStdString(StepTimeText(step)));
      stepRow << new QStandardItem(codeText(phase.Parameters().CalcType));
      stepRow << new QStandardItem(phase.ID() == 0 ? Tr("N/A") : codeText(phase.Parameters().LoadInput));
      // Seven cells are filled so far, so this adds empty ones for columns 7 to 9, which only
      // phase rows use.
      for (int k = 7; k < kColumnCount; ++k) stepRow << new QStandardItem();
      for (QStandardItem* item : stepRow) item->setEditable(false);
      check->appendRow(stepRow);
    }
    FModel->appendRow(row);
  }
  // Column 7 is "Steps". Column settings have to follow the filling of the model, as the header
  // has no sections to set while the model is empty.
  FTree->setColumnHidden(7, true);
  FTree->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  // Every column as wide as its texts, so that the load inputs are in sight
  // beside the phases without scrolling, measured with the step rows shown:
  // the first column holds the step rows' own tick boxes, one indentation
  // further in than the phases'.
  FTree->expandAll();
  for (int column = 0; column < kColumnCount; ++column)
    if (column != 2) FTree->resizeColumnToContents(column);
  FTree->collapseAll();
  FUpdating = false;
  SetPhaseSelectionStyle(FStyle);
}

// Carries a tick down from a phase to its steps or up from a step to its phase. It runs for
// changes made by the user and by code alike, so SelectAll, SelectNone and SetSelectionProperties
// rely on it to settle the other level.
void TFrameSelectSteps::ItemChanged(QStandardItem* item) {
  if (FUpdating || item->column() != 0) return;
  // Each setCheckState below emits itemChanged again. Without the flag, the first step set from a
  // phase would recompute the phase's box while its other steps still hold their old state.
  FUpdating = true;
  if (item->parent() == nullptr) {
    // A phase's box sets its steps'.
    if (item->checkState() != Qt::PartiallyChecked)
      for (int r = 0; r < item->rowCount(); ++r) item->child(r, 0)->setCheckState(item->checkState());
  } else {
    // A step's box moves its phase's.
    QStandardItem* phase = item->parent();
    int checked = 0;
    // With 4 steps, none checked clears the phase's box, 1 to 3 make it partly checked, and 4
    // check it.
    for (int r = 0; r < phase->rowCount(); ++r) checked += IsChecked(phase->child(r, 0)) ? 1 : 0;
    phase->setCheckState(checked == 0 ? Qt::Unchecked
                                      : (checked == phase->rowCount() ? Qt::Checked : Qt::PartiallyChecked));
  }
  FUpdating = false;
}

void TFrameSelectSteps::UnSelectAll() {
  for (int p = 0; p < FModel->rowCount(); ++p) {
    PhaseItem(p)->setCheckState(Qt::Unchecked);
    // Clears the steps directly too, so the result does not hang on the phase's box having
    // changed: setting a box to the state it already has emits no signal.
    for (int r = 0; r < PhaseItem(p)->rowCount(); ++r) PhaseItem(p)->child(r, 0)->setCheckState(Qt::Unchecked);
  }
}

void TFrameSelectSteps::SelectAll() {
  for (int p = 0; p < FModel->rowCount(); ++p) {
    QStandardItem* phase = PhaseItem(p);
    // A phase without step rows has no child whose change could move its box, so it is set
    // directly. Otherwise the last step to be ticked turns the phase's box from partly checked to
    // checked.
    if (phase->rowCount() == 0) phase->setCheckState(Qt::Checked);
    for (int r = 0; r < phase->rowCount(); ++r) phase->child(r, 0)->setCheckState(Qt::Checked);
  }
}

void TFrameSelectSteps::SelectNone() {
  for (int p = 0; p < FModel->rowCount(); ++p) {
    QStandardItem* phase = PhaseItem(p);
    if (phase->rowCount() == 0) phase->setCheckState(Qt::Unchecked);
    for (int r = 0; r < phase->rowCount(); ++r) phase->child(r, 0)->setCheckState(Qt::Unchecked);
  }
}

// Of a phase with steps 5 to 8 only 8 stays ticked, leaving the phase partly checked; a phase with
// a single step ends fully checked. If no row matches the last step, the steps are all unticked.
void TFrameSelectSteps::SelectPhases() {
  for (int p = 0; p < FModel->rowCount(); ++p) {
    QStandardItem* phase = PhaseItem(p);
    const QStandardItem* last = LastStepRow(phase);
    for (int r = 0; r < phase->rowCount(); ++r)
      phase->child(r, 0)->setCheckState(phase->child(r, 0) == last ? Qt::Checked : Qt::Unchecked);
  }
}

void TFrameSelectSteps::CollapseAllPhases() { FTree->collapseAll(); }

// Changes how the tree is shown and which rule CreateSelectedStepsList applies, but no tick, so
// switching back and forth loses nothing.
void TFrameSelectSteps::SetPhaseSelectionStyle(TPhaseSelectionStyle style) {
  FStyle = style;
  // Open phases are closed here because blocking expansion only stops the user from opening or
  // closing rows; a phase left open would stay open.
  if (style == pssLastStepOnly) FTree->collapseAll();
  // Last steps only: a phase row shows no expand button.
  FTree->setItemsExpandable(style == pssAllSteps);
  FTree->setRootIsDecorated(style == pssAllSteps);
}

// Finds the row by step number and not by position, so it does not matter whether the last step is
// the last row. The item passed in must be the one in column 0, which holds the phase ID.
QStandardItem* TFrameSelectSteps::LastStepRow(const QStandardItem* phase) const {
  const model::TPhaseData* data =
      FSource.Phases != nullptr ? FSource.Phases->GetPhase(phase->data(kPhaseRole).toInt()) : nullptr;
  if (data == nullptr) return nullptr;
  for (int r = 0; r < phase->rowCount(); ++r)
    if (phase->child(r, 0)->data(kStepRole).toInt() == data->LastStep()) return phase->child(r, 0);
  return nullptr;
}

bool TFrameSelectSteps::StandsForItsLastStep(const QStandardItem* phase) const {
  // Ctrl+P checks the last step of a phase of several steps and leaves the
  // phase partly checked: the phase is chosen all the same.
  const QStandardItem* last = LastStepRow(phase);
  // With steps 10 to 12, ticking only 12 chooses the phase although its box is partly checked;
  // ticking only 11 does not.
  return IsChecked(phase) || (last != nullptr && IsChecked(last));
}

// Gathers ticked steps and chosen phases whatever the style, and leaves it to SelectedStepsOf to
// combine them with FStyle. Step rows count even while their phase is collapsed.
model::TStepList TFrameSelectSteps::CreateSelectedStepsList() const {
  std::set<std::int32_t> steps, phases;
  for (int p = 0; p < FModel->rowCount(); ++p) {
    QStandardItem* phase = PhaseItem(p);
    if (StandsForItsLastStep(phase)) phases.insert(phase->data(kPhaseRole).toInt());
    for (int r = 0; r < phase->rowCount(); ++r)
      if (IsChecked(phase->child(r, 0))) steps.insert(phase->child(r, 0)->data(kStepRole).toInt());
  }
  if (FSource.Phases == nullptr) return {};
  return SelectedStepsOf(*FSource.Phases, FStyle, steps, phases);
}

TStepSelectionProperties TFrameSelectSteps::CreateSelectionProperties() const {
  TStepSelectionProperties properties;
  properties.PhaseSelectionStyle = FStyle;
  for (int p = 0; p < FModel->rowCount(); ++p) {
    QStandardItem* phase = PhaseItem(p);
    // Takes fully checked phases only, unlike CreateSelectedStepsList. SetSelectionProperties
    // ticks a listed phase, which ticks all its steps, so a phase with only its last step ticked
    // would come back with every step ticked. Its last step is kept in SelectedSteps instead.
    if (IsChecked(phase)) properties.SelectedPhases.insert(phase->data(kPhaseRole).toInt());
    for (int r = 0; r < phase->rowCount(); ++r)
      if (IsChecked(phase->child(r, 0))) properties.SelectedSteps.insert(phase->child(r, 0)->data(kStepRole).toInt());
  }
  return properties;
}

// Only adds ticks, so UnSelectAll has to run first if the result is to match the properties;
// LoadList leaves everything ticked. IDs and step numbers without a row are ignored.
void TFrameSelectSteps::SetSelectionProperties(const TStepSelectionProperties& properties) {
  SetPhaseSelectionStyle(properties.PhaseSelectionStyle);
  for (int p = 0; p < FModel->rowCount(); ++p) {
    QStandardItem* phase = PhaseItem(p);
    for (int r = 0; r < phase->rowCount(); ++r)
      if (properties.SelectedSteps.count(phase->child(r, 0)->data(kStepRole).toInt()) != 0)
        phase->child(r, 0)->setCheckState(Qt::Checked);
    // Ticking the phase also ticks its steps through ItemChanged, including those not listed in
    // SelectedSteps. For a phase without step rows this is the only way its tick returns.
    if (properties.SelectedPhases.count(phase->data(kPhaseRole).toInt()) != 0) phase->setCheckState(Qt::Checked);
  }
}

bool TFrameSelectSteps::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FTree && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+A goes on to the tree. Returning true for
    // a handled key keeps the view from acting on it as well.
    if (key->modifiers() == Qt::ControlModifier) {
      switch (key->key()) {
        case Qt::Key_A: SelectAll(); return true;
        case Qt::Key_N: SelectNone(); return true;
        case Qt::Key_P: SelectPhases(); return true;
        default: break;
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

// ---- the dialog ----

TFormSelectSteps::TFormSelectSteps(const TStepSelectionSource& source,
                                   const std::optional<TStepSelectionProperties>& properties, QWidget* parent)
    : QDialog(parent), FFrame(new TFrameSelectSteps(this)), FStyleBox(new QComboBox(this)) {
  setWindowTitle(Tr("Select steps for curves"));
  resize(685, 360);
  auto* layout = new QVBoxLayout(this);
  auto* styleRow = new QHBoxLayout();
  styleRow->addWidget(new QLabel(Tr("Selection style"), this));
  styleRow->addWidget(FStyleBox, 1);
  layout->addLayout(styleRow);
  layout->addWidget(FFrame, 1);
  auto* buttons = new QHBoxLayout();
  auto* all = new QPushButton(Tr("Select &all"), this);
  auto* none = new QPushButton(Tr("Select &none"), this);
  auto* ok = new QPushButton(Tr("&OK"), this);
  auto* cancel = new QPushButton(Tr("&Cancel"), this);
  all->setObjectName("btnSelectAll");
  none->setObjectName("btnSelectNone");
  ok->setObjectName("btnOK");
  cancel->setObjectName("btnCancel");
  ok->setDefault(true);
  buttons->addWidget(all);
  buttons->addWidget(none);
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(all, &QPushButton::clicked, FFrame, &TFrameSelectSteps::SelectAll);
  connect(none, &QPushButton::clicked, FFrame, &TFrameSelectSteps::SelectNone);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // The order matters: loading ticks everything, clearing removes that, and only then can the
  // given properties add their ticks. Without properties the style is set explicitly, as the frame
  // itself starts with pssAllSteps.
  FFrame->LoadList(source);
  FFrame->UnSelectAll();
  if (properties)
    FFrame->SetSelectionProperties(*properties);
  else
    FFrame->SetPhaseSelectionStyle(pssLastStepOnly);
  FStyleBox->addItem(Tr("Last step of phase"));
  FStyleBox->addItem(Tr("Individual steps"));
  // Index and style are cast into each other, so the items must stand in the order of the
  // TPhaseSelectionStyle values. The box is set before the connection is made, so this does not
  // call back into the frame.
  FStyleBox->setCurrentIndex(static_cast<int>(FFrame->PhaseSelectionStyle()));
  connect(FStyleBox, &QComboBox::currentIndexChanged, this,
          [this](int index) { FFrame->SetPhaseSelectionStyle(static_cast<TPhaseSelectionStyle>(index)); });
  runtime::gui::RestoreFormPlacement(*this, "TFormSelectSteps");
}

TFormSelectSteps::~TFormSelectSteps() { runtime::gui::SaveFormPlacement(*this, "TFormSelectSteps"); }

// accept and reject both end here, so the check covers each way of confirming. Returning without
// calling the base keeps the dialog open; cancelling skips the check.
void TFormSelectSteps::done(int result) {
  if (result == QDialog::Accepted && FFrame->CreateSelectedStepsList().empty()) {
    runtime::ShowWarningMessage(runtime::TranslateUiText("No steps are selected."),
                                runtime::TranslateUiText("Warning"));
    return;
  }
  QDialog::done(result);
}

TStepSelectionResult SelectStepsForCurves(const TStepSelectionSource& source,
                                          const std::optional<TStepSelectionProperties>& properties, QWidget* parent,
                                          const std::function<void(TFormSelectSteps&)>& beforeShow) {
  TFormSelectSteps dialog(source, properties, parent);
  TStepSelectionResult result;
  // Answering No to the question runs the same dialog object again, with its ticks and style as
  // they were left. beforeShow is called on each round.
  while (true) {
    if (beforeShow) beforeShow(dialog);
    if (dialog.exec() != QDialog::Accepted) break;
    model::TStepList steps = dialog.CreateSelectedStepsList();
    // 50 steps pass without a question, 51 ask.
    if (steps.size() <= 50 ||
        runtime::AskYesNo(runtime::Format(runtime::TranslateUiText("%d steps are selected. Curve generation might "
                                                                   "take a long time. Would you like to continue?"),
                                          {static_cast<int>(steps.size())}),
                          runtime::TranslateUiText("Confirmation"))) {
      result.Steps = std::move(steps);
      break;
    }
  }
  // Read after cancelling too, so the caller gets the ticks as they were left even without steps.
  // As done refuses an empty choice, empty Steps always mean the dialog was cancelled.
  result.Properties = dialog.CreateSelectionProperties();
  return result;
}

}  // namespace vrk::curves::gui
