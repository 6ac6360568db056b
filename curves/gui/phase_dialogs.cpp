/*
 * Builds the phase picker of one curve and the window with the frequency figures of a chart's
 * curves. The picker fills a check list from ListedPhases, lets ticks and buttons change only that
 * list, and writes to the phases once TakeSelection accepts the choice. Rows and phases are
 * matched by position alone, so filling and writing back rely on ListedPhases answering in the
 * same order. The figures window pairs tab index and curve index in the same way. Both dialogs
 * restore their placement at the end of construction and store it on destruction.
 */
#include "curves/gui/phase_dialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "curves/charts/curve_phase_selection.h"
#include "runtime/format.h"
#include "runtime/gui/form_placement.h"
#include "runtime/message_box.h"
#include "runtime/translation.h"

namespace vrk::curves::gui {

namespace {

QString PhaseDialogText(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

QPushButton* PhaseDialogButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(PhaseDialogText(caption), parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

// ---- TfrmShowPhases ----

TfrmShowPhases::TfrmShowPhases(QWidget* owner, TGraph& graph, int curveNo)
    : TfrmShowPhases(owner, graph, graph.Curve(curveNo)) {}

TfrmShowPhases::TfrmShowPhases(QWidget* owner, TGraph& graph, TCurve& curve)
    : QDialog(owner), FGraph(graph), FCurve(curve) {
  setObjectName("frmShowPhases");
  setWindowTitle(PhaseDialogText("Select phases"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(PhaseDialogText("Select all phases for which this curve has to be shown"), this));
  clbPhases = new QListWidget(this);
  clbPhases->setObjectName("clbPhases");
  layout->addWidget(clbPhases, 1);
  auto* buttons = new QHBoxLayout;
  btSelAll = PhaseDialogButton(this, "btSelAll", "Select all");
  btDeselAll = PhaseDialogButton(this, "btDeselAll", "Deselect all");
  btnOK = PhaseDialogButton(this, "btnOK", "OK");
  btCancel = PhaseDialogButton(this, "btCancel", "Cancel");
  btnOK->setDefault(true);
  buttons->addWidget(btSelAll);
  buttons->addWidget(btDeselAll);
  buttons->addStretch(1);
  buttons->addWidget(btnOK);
  buttons->addWidget(btCancel);
  layout->addLayout(buttons);
  connect(btSelAll, &QPushButton::clicked, this, [this] { CheckAll(true); });
  connect(btDeselAll, &QPushButton::clicked, this, [this] { CheckAll(false); });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (TakeSelection()) accept();
  });
  connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
  // The widget context limits the shortcut to the time the list itself has the focus, so the
  // action has to be added to the list and not to the dialog.
  auto* copy = new QAction(clbPhases);
  copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  copy->setShortcutContext(Qt::WidgetShortcut);
  clbPhases->addAction(copy);
  connect(copy, &QAction::triggered, this,
          [this] { QGuiApplication::clipboard()->setText(QString::fromStdString(ListText())); });
  // The list is filled only here, so the ticks show the phases as they were when the dialog was
  // built.
  FillList();
  runtime::gui::RestoreFormPlacement(*this, "TfrmShowPhases");
}

TfrmShowPhases::~TfrmShowPhases() { runtime::gui::SaveFormPlacement(*this, "TfrmShowPhases"); }

void TfrmShowPhases::FillList() {
  clbPhases->clear();
  for (const TPhase* phase : ListedPhases(FCurve)) {
    auto* item = new QListWidgetItem(QString::fromStdString(phase->Name), clbPhases);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // An item shows a box only once it has a check state, so unchecked rows need theirs set too.
    item->setCheckState(phase->Enabled ? Qt::Checked : Qt::Unchecked);
  }
}

void TfrmShowPhases::CheckAll(bool checked) {
  for (int i = 0; i < clbPhases->count(); ++i) clbPhases->item(i)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// The ticks are collected by row and judged as a whole before any phase is written, so a refused
// choice leaves no phase half changed. FChanged is cleared first, which makes a refused or
// unchanged OK report no change.
bool TfrmShowPhases::TakeSelection() {
  FChanged = false;
  std::vector<bool> enabled;
  for (int i = 0; i < clbPhases->count(); ++i) enabled.push_back(clbPhases->item(i)->checkState() == Qt::Checked);
  const std::string error = PhaseSelectionError(FGraph.GraphType(), FCurve, enabled);
  if (!error.empty()) {
    runtime::ShowWarningMessage(error, runtime::TranslateUiText("Wrong selection"));
    return false;
  }
  const std::vector<TPhase*> listed = ListedPhases(FCurve);
  // Both lengths bound the loop because the phases are listed afresh here while the ticks come
  // from the rows built earlier.
  for (std::size_t i = 0; i < listed.size() && i < enabled.size(); ++i) {
    // The comparison has to come before the write. Phases enabled 1, 0, 1 with ticks 1, 1, 1
    // differ at the second entry, and that one sets FChanged.
    if (listed[i]->Enabled != enabled[i]) FChanged = true;
    listed[i]->Enabled = enabled[i];
  }
  return true;
}

std::string TfrmShowPhases::ListText() const {
  std::string text;
  for (int i = 0; i < clbPhases->count(); ++i)
    text += std::string(clbPhases->item(i)->checkState() == Qt::Checked ? "1" : "0") + "\t" +
            clbPhases->item(i)->text().toStdString() + "\r\n";
  // An empty list still gives one line end, so the result is never an empty string.
  return text.empty() ? std::string("\r\n") : text;
}

// ---- TfrmDynResults ----

TfrmDynResults::TfrmDynResults(QWidget* sender, TGraph& graph) : QDialog(sender), FGraph(graph) {
  setObjectName("frmDynResults");
  setWindowTitle(PhaseDialogText("Dynamics data"));
  auto* layout = new QVBoxLayout(this);
  tcMain = new QTabBar(this);
  tcMain->setObjectName("tcMain");
  tcMain->setExpanding(false);
  layout->addWidget(tcMain);
  auto* grid = new QGridLayout;
  // Adds one line of the grid. The value label is passed as a reference to the member pointer, so
  // the call itself sets the member; a null unit leaves the third column empty.
  const auto row = [&](int at, const char* caption, QLabel*& value, const char* name, QLabel* unit) {
    grid->addWidget(new QLabel(PhaseDialogText(caption), this), at, 0);
    value = new QLabel(this);
    value->setObjectName(name);
    grid->addWidget(value, at, 1);
    if (unit != nullptr) grid->addWidget(unit, at, 2);
  };
  row(0, "Total number of datapoints", lblNdata, "lblNdata", nullptr);
  row(1, "Number of datapoints used", lblNused, "lblNused", nullptr);
  row(2, "frequency interval", lblFreq, "lblFreq", new QLabel("Hz", this));
  // Must exist before the row call below, which takes the pointer by value and would skip the unit
  // if it were still null.
  lblUnit = new QLabel(this);
  lblUnit->setObjectName("lblUnit");
  row(3, "Maximum value", lblMaxValue, "lblMaxValue", lblUnit);
  layout->addLayout(grid);
  btnClose = PhaseDialogButton(this, "btnClose", "&Close");
  auto* bottom = new QHBoxLayout;
  bottom->addStretch(1);
  bottom->addWidget(btnClose);
  layout->addLayout(bottom);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  for (int i = 0; i < graph.NrCurves(); ++i) tcMain->addTab(QString::fromStdString(graph.Curve(i).CurveTitle));
  // ActiveCurve counts from 1, tabs from 0. With 3 curves, 2 gives tab 1, 0 gives tab 0 and 7
  // gives tab 2. Without curves the clamp would get an upper bound of -1, below its lower one,
  // hence the separate case.
  const int active =
      graph.NrCurves() > 0 ? std::clamp(graph.SettingsFlags.ActiveCurve - 1, 0, graph.NrCurves() - 1) : 0;
  tcMain->setCurrentIndex(active);
  // Called directly because the signal is connected only afterwards; selecting a tab that is
  // already current would not emit it either.
  ShowCurve(active);
  connect(tcMain, &QTabBar::currentChanged, this, [this](int index) { ShowCurve(index); });
  runtime::gui::RestoreFormPlacement(*this, "TfrmDynResults");
}

TfrmDynResults::~TfrmDynResults() { runtime::gui::SaveFormPlacement(*this, "TfrmDynResults"); }

void TfrmDynResults::ShowCurve(int index) {
  // Covers a chart without curves, where the constructor passes 0, and the -1 a tab bar reports
  // when it has no current tab. The labels then keep their text.
  if (index < 0 || index >= FGraph.NrCurves()) return;
  const TCurve& curve = FGraph.Curve(index);
  lblFreq->setText(QString::fromStdString(runtime::Format("%.3f", {curve.SettingsFlags.FreqStep})));
  lblMaxValue->setText(QString::fromStdString(runtime::Format("%.3f", {curve.DynMax})));
  lblNdata->setText(QString::number(curve.NumActiveSteps));
  lblNused->setText(QString::number(curve.SettingsFlags.PtsPerSeg));
  // The unit belongs to the chart's Y axis, so it is the same on each tab.
  lblUnit->setText(QString::fromStdString(FGraph.GetUnit(YAxis)));
}

}  // namespace vrk::curves::gui
