/*
 * Builds the forms that display or take in a cross section's defining numbers, and a form that
 * shifts a section with a slider. The definition forms share a base: a subclass constructor calls
 * AddGroup for each block of edits, then Finish, which adds the buttons and restores the
 * placement. On OK the edits are interpreted before the owner's callback reads them. The
 * manipulation form instead works directly on the section passed to SetData, turning slider
 * positions into offsets between the borders it read there. Two process-wide hooks restore and
 * store the placement of all these forms.
 */
#include "views/gui/cross_section_dialogs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "results/crosssections/mesh_cross_section.h"
#include "runtime/format.h"
#include "runtime/gui/value_edit.h"
#include "runtime/translation.h"

namespace vrk::views::gui {

namespace {

QString TrCrossSection(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// A function-local static is made on first use and shared by all forms. It stays empty until
// SetPlacementHooks fills it, so each caller tests it before the call.
TFrmCrossSectionDefinition::TPlacementHook& CrossSectionRestoreHook() {
  static TFrmCrossSectionDefinition::TPlacementHook hook;
  return hook;
}

TFrmCrossSectionDefinition::TPlacementHook& CrossSectionStoreHook() {
  static TFrmCrossSectionDefinition::TPlacementHook hook;
  return hook;
}

constexpr const char* kManipulationFormName = "CrossectionManipulationForm";

// The format is translated before the label goes in, so the lookup uses the text with its %s still
// in place.
QString PointCaption(const char* format, const std::string& label) {
  return QString::fromStdString(runtime::Format(runtime::TranslateUiText(format), {label}));
}

}  // namespace

void TFrmCrossSectionDefinition::SetPlacementHooks(TPlacementHook restore, TPlacementHook store) {
  CrossSectionRestoreHook() = std::move(restore);
  CrossSectionStoreHook() = std::move(store);
}

// The form name is kept as a pointer, not copied, and is read again in the destructor, so its text
// must outlive the form; the string literals the subclasses pass do.
TFrmCrossSectionDefinition::TFrmCrossSectionDefinition(QWidget* owner, const char* formName, const char* caption)
    : QDialog(owner), FFormName(formName) {
  setObjectName(formName);
  setWindowTitle(TrCrossSection(caption));
  // Closing deletes the form, so it must be created with new, and pointers to it are no longer
  // valid afterwards.
  setAttribute(Qt::WA_DeleteOnClose);
  new QVBoxLayout(this);
}

TFrmCrossSectionDefinition::~TFrmCrossSectionDefinition() {
  // The subclass's members are already destroyed here, so the hook can rely only on the dialog
  // part of the form.
  if (CrossSectionStoreHook()) CrossSectionStoreHook()(*this, FFormName);
}

// Appends each edit both to the caller's list and to FEdits, and its labels to lists that run on
// across groups. With two groups of two rows, the second row of the second group has index 3 in
// FCoordinateLabels. Qt's parent links own the widgets; the vectors only refer to them.
QGroupBox* TFrmCrossSectionDefinition::AddGroup(const char* caption, const std::vector<const char*>& labels,
                                                std::vector<runtime::gui::TVrkValueEdit*>& edits) {
  auto* group = new QGroupBox(TrCrossSection(caption), this);
  auto* grid = new QGridLayout(group);
  for (std::size_t i = 0; i < labels.size(); ++i) {
    auto* label = new QLabel(TrCrossSection(labels[i]), group);
    auto* edit = new runtime::gui::TVrkValueEdit(group);
    edit->installEventFilter(this);
    auto* unit = new QLabel(group);
    const int row = static_cast<int>(i);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(unit, row, 2);
    edits.push_back(edit);
    FEdits.push_back(edit);
    FUnitLabels.push_back(unit);
    FCoordinateLabels.push_back(label);
  }
  layout()->addWidget(group);
  FGroups.push_back(group);
  return group;
}

// The OK button does not exist before this call, so SetEditable may be used only after it. The
// restore hook runs last, when the form has all its widgets.
void TFrmCrossSectionDefinition::Finish() {
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  FClose = new QPushButton(TrCrossSection("&Close"), this);
  FClose->setObjectName("btnClose");
  FOk = new QPushButton(TrCrossSection("&OK"), this);
  FOk->setObjectName("btnOK");
  FOk->setDefault(true);
  buttons->addWidget(FOk);
  buttons->addWidget(FClose);
  // The cast holds because the base constructor installed a QVBoxLayout.
  static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
  connect(FClose, &QPushButton::clicked, this, &QDialog::close);
  connect(FOk, &QPushButton::clicked, this, [this] {
    FOk->setFocus();
    // Every edit is interpreted, not just the one that had the focus, so the owner reads numbers
    // that match the typed text.
    for (runtime::gui::TVrkValueEdit* edit : FEdits) edit->InterpretText();
    if (OnMakeCrossSection) OnMakeCrossSection(*this);
  });
  if (CrossSectionRestoreHook()) CrossSectionRestoreHook()(*this, FFormName);
}

bool TFrmCrossSectionDefinition::eventFilter(QObject* watched, QEvent* event) {
  // The filter is active from AddGroup on, before Finish makes the button, hence the null test. On
  // a read-only form the button is hidden and Enter takes its usual way.
  if (event->type() == QEvent::KeyPress && FOk != nullptr && FOk->isVisible() && FOk->isEnabled()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
        std::find(FEdits.begin(), FEdits.end(), watched) != FEdits.end()) {
      FOk->click();
      // Ends the event here, so that neither the edit nor the dialog handles the same key press
      // again.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TFrmCrossSectionDefinition::SetUnit(const std::string& lengthUnit) {
  for (QLabel* label : FUnitLabels) label->setText(QString::fromStdString(lengthUnit));
}

void TFrmCrossSectionDefinition::SetEditable(bool value) {
  FEditable = value;
  FOk->setVisible(value);
  for (runtime::gui::TVrkValueEdit* edit : FEdits) {
    edit->setReadOnly(!value);
    edit->setEnabled(value);
  }
}

// ---- height ----

TFrmCrossSectionHeight::TFrmCrossSectionHeight(QWidget* owner)
    : TFrmCrossSectionDefinition(owner, "FrmCrossSectionHeight", "Cross section height") {
  std::vector<runtime::gui::TVrkValueEdit*> edits;
  AddGroup("", {"Height"}, edits);
  edits[0]->setObjectName("seHeight");
  Finish();
}

double TFrmCrossSectionHeight::Height() const { return Edits()[0]->Value(); }

// Rounding residue such as -3e-12 is shown as 0, while 2e-9 is kept.
void TFrmCrossSectionHeight::SetHeight(double value) { Edits()[0]->SetValue(std::fabs(value) < 1e-10 ? 0 : value); }

// ---- two points in plan ----

TFrmCrossSectionPoints::TFrmCrossSectionPoints(QWidget* owner)
    : TFrmCrossSectionDefinition(owner, "FrmCrossSectionPoints", "Cross section points") {
  AddGroup("First point (A)", {"X", "Z"}, FFirst);
  AddGroup("Second point (A')", {"X", "Z"}, FSecond);
  FFirst[0]->setObjectName("sePoint1X");
  FFirst[1]->setObjectName("sePoint1Z");
  FSecond[0]->setObjectName("sePoint2X");
  FSecond[1]->setObjectName("sePoint2Z");
  Finish();
}

// The Y accessors read the second edit of each point, the one the constructor labels "Z" and names
// sePoint1Z or sePoint2Z.
double TFrmCrossSectionPoints::Point1X() const { return FFirst[0]->Value(); }
double TFrmCrossSectionPoints::Point1Y() const { return FFirst[1]->Value(); }
double TFrmCrossSectionPoints::Point2X() const { return FSecond[0]->Value(); }
double TFrmCrossSectionPoints::Point2Y() const { return FSecond[1]->Value(); }

void TFrmCrossSectionPoints::SetPoint1(double x, double y) {
  FFirst[0]->SetValue(x);
  FFirst[1]->SetValue(y);
}

void TFrmCrossSectionPoints::SetPoint2(double x, double y) {
  FSecond[0]->SetValue(x);
  FSecond[1]->SetValue(y);
}

void TFrmCrossSectionPoints::SetIs3D(bool value) {
  FIs3D = value;
  // The second coordinate of each point: labels 1 and 3.
  FCoordinateLabels[1]->setText(TrCrossSection("Y"));
  FCoordinateLabels[3]->setText(TrCrossSection("Y"));
}

void TFrmCrossSectionPoints::SetCrossSectionLabelID(const std::string& label) {
  FGroups[0]->setTitle(PointCaption("First point (%s)", label));
  FGroups[1]->setTitle(PointCaption("Second point (%s*)", label));
}

// ---- points in space ----

TFrmCrossSectionNPoints::TFrmCrossSectionNPoints(QWidget* owner, int count)
    : TFrmCrossSectionDefinition(owner, count == 3 ? "FrmCrossSectionThreePoints" : "FrmCrossSectionTwoPoints",
                                 "Cross section points") {
  // There are three captions, so count must not exceed 3.
  const char* captions[] = {"First point (A)", "Second point (A')", "Third point (A'')"};
  for (int i = 0; i < count; ++i) {
    FPoints.emplace_back();
    AddGroup(captions[i], {"X", "Y", "Z"}, FPoints.back());
    const char* axes[] = {"X", "Y", "Z"};
    // Object names count points from 1: i = 1 and k = 2 give "sePoint2Z".
    for (int k = 0; k < 3; ++k)
      FPoints.back()[static_cast<std::size_t>(k)]->setObjectName(QString("sePoint%1%2").arg(i + 1).arg(axes[k]));
  }
  Finish();
}

geometry::TVrkPointRec TFrmCrossSectionNPoints::Point(int index) const {
  // at() throws std::out_of_range for an index outside 0 to count - 1; a negative one becomes a
  // huge unsigned value and throws too.
  const auto& edits = FPoints.at(static_cast<std::size_t>(index));
  return {edits[0]->Value(), edits[1]->Value(), edits[2]->Value()};
}

void TFrmCrossSectionNPoints::SetPoint(int index, const geometry::TVrkPointRec& value) {
  const auto& edits = FPoints.at(static_cast<std::size_t>(index));
  edits[0]->SetValue(value.X);
  edits[1]->SetValue(value.Y);
  edits[2]->SetValue(value.Z);
}

void TFrmCrossSectionNPoints::SetCrossSectionLabelID(const std::string& label) {
  const char* formats[] = {"First point (%s)", "Second point (%s*)", "Third point (%s**)"};
  // A two-point form has two groups, so the third format is not used there.
  for (std::size_t i = 0; i < FGroups.size() && i < 3; ++i) FGroups[i]->setTitle(PointCaption(formats[i], label));
}

// ---- manipulation ----

TCrossectionManipulationForm::TCrossectionManipulationForm(QWidget* owner) : QDialog(owner) {
  setObjectName(kManipulationFormName);
  setWindowTitle(TrCrossSection("Cross section"));
  // No delete-on-close is set here, unlike in the definition forms: closing only hides this form,
  // and it can be shown again.
  setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint);
  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(TrCrossSection("Location"), this), 0, 0);
  FLocation = new QSlider(Qt::Horizontal, this);
  FLocation->setObjectName("tbLocation");
  FLocation->setRange(0, 100);
  FLocation->setTickInterval(2);
  FLocation->setTickPosition(QSlider::TicksBelow);
  grid->addWidget(FLocation, 0, 1);
  grid->addWidget(new QLabel(TrCrossSection("Infinte"), this), 1, 0);
  FInfinite = new QCheckBox(this);
  FInfinite->setObjectName("cbInfinite");
  grid->addWidget(FInfinite, 1, 1);
  connect(FLocation, &QSlider::valueChanged, this, &TCrossectionManipulationForm::LocationChanged);
  connect(FInfinite, &QCheckBox::toggled, this, &TCrossectionManipulationForm::InfiniteClicked);
  if (CrossSectionRestoreHook()) CrossSectionRestoreHook()(*this, kManipulationFormName);
}

TCrossectionManipulationForm::~TCrossectionManipulationForm() {
  if (CrossSectionStoreHook()) CrossSectionStoreHook()(*this, kManipulationFormName);
}

void TCrossectionManipulationForm::SetData(results::TBaseCrossSection* crossSection) {
  FCrossSectionData = crossSection;
  // With no section the controls keep their last state, and both change handlers return early.
  if (crossSection == nullptr) return;
  // setChecked and setValue emit the signals the handlers listen to; without the flag, merely
  // showing a section would change it.
  FUpdating = true;
  FInfinite->setChecked(crossSection->IsInfinite());
  crossSection->GetBorders(FMin, FMax, FCurrent);
  const double span = FMax - FMin;
  // With borders -10 and 30 and a current offset of 0, the span is 40, t is 0.25 and the bar goes
  // to 25. An empty span gives 0 instead of a division by zero.
  const double t = span > 0 ? std::clamp((FCurrent - FMin) / span, 0.0, 1.0) : 0.0;
  FLocation->setValue(static_cast<int>(std::lround(100 * t)));
  FUpdating = false;
}

void TCrossectionManipulationForm::LocationChanged(int position) {
  if (FUpdating || FCrossSectionData == nullptr) return;
  // Move is given a difference: the offset at the bar's place minus the present one. With borders
  // -10 and 30, position 75 means 20, so a section at 5 is moved by 15. Gamma is read afresh each
  // time because FCurrent is set only in SetData and would be out of date after the first move.
  FCrossSectionData->Move(FMin + position * 0.01 * (FMax - FMin) - FCrossSectionData->Gamma());
  if (OnChange) OnChange(*this);
}

void TCrossectionManipulationForm::InfiniteClicked(bool checked) {
  if (FUpdating || FCrossSectionData == nullptr) return;
  FCrossSectionData->SetIsInfinite(checked);
  if (OnChange) OnChange(*this);
}

}  // namespace vrk::views::gui
