/*
 * Builds three axis rows of edits and keeps them in step with FGrid, the one object that holds
 * offsets, counts and steps. SetGridData loads the grid and shows it; from then on, an edit that
 * loses focus or gets Return has its handler read the rows back into FGrid. The count and step
 * handlers then let the grid recompute the other quantity and show the result. That order matters,
 * because the grid computes from its own fields and knows nothing of the edits.
 */
#include "views/gui/grid_result_size_form.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "runtime/format.h"
#include "runtime/gui/form_placement.h"
#include "runtime/gui/value_edit.h"
#include "runtime/translation.h"

namespace vrk::views::gui {

namespace {

QString Tr(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// Returns a reference, so the same helper reads a field in ShowValues and stores into it in
// ReadEdits. An index other than 0 or 1 gives Z; the callers here keep to 0..2.
double& Axis(geometry::TVrkPointRec& p, int i) { return i == 0 ? p.X : i == 1 ? p.Y : p.Z; }

runtime::gui::TVrkValueEdit* MakeEdit(QWidget* owner, const QString& name, double minValue, double maxValue) {
  auto* edit = new runtime::gui::TVrkValueEdit(owner);
  edit->setObjectName(name);
  edit->SetPrecision(0);
  edit->SetMinValue(minValue);
  edit->SetMaxValue(maxValue);
  return edit;
}

}  // namespace

TGridResultSizeForm::TGridResultSizeForm(QWidget* owner) : QDialog(owner) {
  setObjectName("GridResultSizeForm");
  setWindowTitle(Tr("Grid results"));
  resize(363, 150);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(Tr("Offset"), this), 0, 1);
  grid->addWidget(new QLabel(Tr("Nr points"), this), 0, 2);
  grid->addWidget(new QLabel(Tr("Step distance"), this), 0, 3);
  for (int i = 0; i < 3; ++i) {
    const QString n = QString::number(i + 1);
    lblAxis[i] = new QLabel(this);
    lblAxis[i]->setObjectName("lblAxis" + n);
    edtOffset[i] = MakeEdit(this, "edtOffset" + n, 0, 0);
    // The ranges of counts and steps start above zero: at least 1 point and a step of at least
    // 0.001.
    edtNrPoints[i] = MakeEdit(this, "edtNrPoints" + n, 1, 1e100);
    edtDistance[i] = MakeEdit(this, "edtDistance" + n, 0.001, 1e100);
    grid->addWidget(lblAxis[i], i + 1, 0);
    grid->addWidget(edtOffset[i], i + 1, 1);
    grid->addWidget(edtNrPoints[i], i + 1, 2);
    grid->addWidget(edtDistance[i], i + 1, 3);
    connect(edtOffset[i], &QLineEdit::editingFinished, this, &TGridResultSizeForm::OffsetExit);
    connect(edtNrPoints[i], &QLineEdit::editingFinished, this, &TGridResultSizeForm::NrPointsExit);
    connect(edtDistance[i], &QLineEdit::editingFinished, this, &TGridResultSizeForm::DistanceExit);
  }
  lbltotalNrGridPoints = new QLabel(this);
  lbltotalNrGridPoints->setObjectName("lbltotalNrGridPoints");
  grid->addWidget(lbltotalNrGridPoints, 4, 0, 1, 4);
  btnOK = new QPushButton(Tr("OK"), this);
  btnOK->setDefault(true);
  btnCancel = new QPushButton(Tr("Cancel"), this);
  grid->addWidget(btnOK, 5, 2);
  grid->addWidget(btnCancel, 5, 3);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  // Cancel just sets the dialog's result. Values already read from the edits stay in FGrid, so the
  // caller has to go by that result.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Where the user left it last time.
  runtime::gui::RestoreFormPlacement(*this, "TGridResultSizeForm", {}, true);
}

// The name is the key the constructor restores with; the two must stay the same or the stored
// place is not found.
TGridResultSizeForm::~TGridResultSizeForm() { runtime::gui::SaveFormPlacement(*this, "TGridResultSizeForm"); }

void TGridResultSizeForm::SetGridData(TGridResultType type, const geometry::TVrkPointRec& offset,
                                      const geometry::TVrkPointRec& step, const geometry::TVrkPointRec& totalSize) {
  FGrid.SetGridData(type, offset, step, totalSize);
  ShowValues();
}

void TGridResultSizeForm::ShowValues() {
  const bool xyz = FGrid.Type == TGridResultType::grtxyz || FGrid.Type == TGridResultType::grtxy;
  const char* captions[3] = {xyz ? "X" : "Axis 1", xyz ? "Y" : "Axis 2", "Z"};
  const int rows = FGrid.Rows();
  for (int i = 0; i < 3; ++i) {
    lblAxis[i]->setText(Tr(captions[i]));
    edtOffset[i]->SetValue(Axis(FGrid.Offset, i));
    edtNrPoints[i]->SetValue(Axis(FGrid.Counts, i));
    edtDistance[i]->SetValue(Axis(FGrid.Step, i));
    // Rows from Rows() on are hidden but were still filled above, because ReadEdits reads three
    // rows whatever is visible. With Rows() = 2 the row i = 2 disappears and its edits still hold
    // the grid's values.
    for (QWidget* w : {static_cast<QWidget*>(lblAxis[i]), static_cast<QWidget*>(edtOffset[i]),
                       static_cast<QWidget*>(edtNrPoints[i]), static_cast<QWidget*>(edtDistance[i])})
      w->setVisible(i < rows);
  }
  lbltotalNrGridPoints->setText(QString::fromStdString(
      runtime::Format(runtime::TranslateUiText("Total number of gridpoints = %d"), {FGrid.TotalPoints()})));
}

void TGridResultSizeForm::ReadEdits() {
  for (int i = 0; i < 3; ++i) {
    Axis(FGrid.Offset, i) = edtOffset[i]->Value();
    Axis(FGrid.Counts, i) = edtNrPoints[i]->Value();
    Axis(FGrid.Step, i) = edtDistance[i]->Value();
  }
}

// Nothing is recomputed or shown again here: the offset is stored, and the total label keeps its
// text.
void TGridResultSizeForm::OffsetExit() { ReadEdits(); }

void TGridResultSizeForm::NrPointsExit() {
  ReadEdits();
  FGrid.StepsFromCounts();
  ShowValues();
}

void TGridResultSizeForm::DistanceExit() {
  ReadEdits();
  FGrid.CountsFromSteps();
  ShowValues();
}

}  // namespace vrk::views::gui
