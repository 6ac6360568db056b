/*
 * Edits the radii at the two ends of a segment that belongs to the caller. SetSegment fills the
 * boxes, and the segment stays untouched until OK runs Apply, so Cancel has nothing to undo. The
 * dialog keeps only a pointer, so the segment must live until Apply has run or another SetSegment
 * call has replaced it.
 */
#include "views/gui/frm_edit_radii.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "results/centerlines/structural_forces.h"
#include "runtime/translation.h"

namespace vrk::views::gui {

namespace {

QString TrRadii(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// Both the upper limit of the boxes and the number shown for a radius that is not finite.
constexpr double kMaxRadius = 1e12;

// Values are rounded to three decimals: a radius of 2.34567 reads back as 2.346.
QDoubleSpinBox* RadiusBox(QWidget* parent, const char* name) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(name);
  box->setRange(0, kMaxRadius);
  box->setSingleStep(1.0);
  box->setDecimals(3);
  return box;
}

}  // namespace

TFrmEditRadii::TFrmEditRadii(QWidget* parent) : QDialog(parent) {
  setObjectName("FrmEditRadii");
  setWindowTitle(TrRadii("Edit radii"));
  auto* group = new QGroupBox(this);
  group->setObjectName("gbRadii");
  auto* grid = new QGridLayout(group);
  auto* start = new QLabel(TrRadii("Start radius"), group);
  start->setObjectName("lblStartRadius");
  auto* end = new QLabel(TrRadii("End radius"), group);
  end->setObjectName("lblEndRadius");
  seStartRadius = RadiusBox(group, "seStartRadius");
  seEndRadius = RadiusBox(group, "seEndRadius");
  lblUnit1 = new QLabel(group);
  lblUnit1->setObjectName("lblUnit1");
  lblUnit2 = new QLabel(group);
  lblUnit2->setObjectName("lblUnit2");
  grid->addWidget(start, 0, 0);
  grid->addWidget(seStartRadius, 0, 1);
  grid->addWidget(lblUnit1, 0, 2);
  grid->addWidget(end, 1, 0);
  grid->addWidget(seEndRadius, 1, 1);
  grid->addWidget(lblUnit2, 1, 2);
  btnOK = new QPushButton(TrRadii("&OK"), this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnCancel = new QPushButton(TrRadii("&Cancel"), this);
  btnCancel->setObjectName("btnCancel");
  connect(btnOK, &QPushButton::clicked, this, [this] {
    // Applied before accept() so that whoever reacts to the dialog's closing already finds the new
    // radii in the segment.
    Apply();
    accept();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(buttons);
}

void TFrmEditRadii::SetSegment(results::TStructuralForcesSegment* segment) {
  FSegment = segment;
  // Null detaches the dialog: the boxes keep their last numbers, and Apply then does nothing.
  if (segment == nullptr) return;
  // A spin box cannot show infinity or NaN, so such a radius appears as the largest number the box
  // can hold.
  const auto shown = [](double radius) { return std::isfinite(radius) ? radius : kMaxRadius; };
  seStartRadius->setValue(shown(segment->GetRadius(0)));
  seEndRadius->setValue(shown(segment->GetRadius(1)));
}

void TFrmEditRadii::SetUnit(const QString& unit) {
  lblUnit1->setText(unit);
  lblUnit2->setText(unit);
}

void TFrmEditRadii::Apply() {
  if (FSegment == nullptr) return;
  // Index 0 is the start and 1 the end, as in SetSegment. The lower bound of 0 repeats the limit
  // of the boxes, so no negative radius reaches the segment even if that range is changed.
  FSegment->SetRadius(0, std::max(0.0, seStartRadius->value()));
  FSegment->SetRadius(1, std::max(0.0, seEndRadius->value()));
}

}  // namespace vrk::views::gui
