/*
 * Builds two groups of check boxes and radio buttons and translates between their states and a set
 * of numbered flags. The toggles run through one handler to ForceChanged, which calls OnChange;
 * the listener then reads the whole set with GeometryFlags. SetGeometryFlags goes the other way
 * and silences OnChange while it writes. The placement hooks are shared by all instances, so they
 * have to be installed before a dialog is constructed for its restore to run.
 */
#include "views/gui/force_settings_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "runtime/translation.h"

namespace vrk::views::gui {

namespace {

// Serves both as the object name and as the key given to the two hooks, so that a placement is
// restored under the name it was stored with.
constexpr const char* kFormName = "FrmForceSettingsDialog";

QString TrForces(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// A static inside a function is made on first use, so a hook can be installed or read at any point
// of program start, whatever the order in which other globals are made.
TFrmForceSettingsDialog::TPlacementHook& RestoreHook() {
  static TFrmForceSettingsDialog::TPlacementHook hook;
  return hook;
}

TFrmForceSettingsDialog::TPlacementHook& StoreHook() {
  static TFrmForceSettingsDialog::TPlacementHook hook;
  return hook;
}

}  // namespace

// Passing an empty function switches that half off, as both callers test the hook before using it.
void TFrmForceSettingsDialog::SetPlacementHooks(TPlacementHook restore, TPlacementHook store) {
  RestoreHook() = std::move(restore);
  StoreHook() = std::move(store);
}

TFrmForceSettingsDialog::TFrmForceSettingsDialog(QWidget* owner) : QDialog(owner) {
  setObjectName(kFormName);
  setWindowTitle(TrForces("Forces"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* groups = new QHBoxLayout;
  layout->addLayout(groups);

  // Each control sits in its group's grid, indented controls in the second
  // column.
  const auto grid = [&](QGroupBox* box) {
    auto* g = new QGridLayout(box);
    // This narrow first column is the indentation: controls placed in column 1 start to the right
    // of it.
    g->setColumnMinimumWidth(0, 16);
    groups->addWidget(box, 1);
    return g;
  };
  // Toggled, not clicked, so that a change by code or by an accessibility
  // tool reaches the view as well; a radio button reports the one turned
  // on, not also the one it turned off.
  const auto wire = [this](QAbstractButton* button) {
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    // The radio flag is captured by value because the local is gone by the time the signal fires.
    // With this as context, the connection ends with the dialog.
    connect(button, &QAbstractButton::toggled, this, [this, radio](bool on) {
      if (on || !radio) ForceChanged();
    });
  };
  const auto check = [&](QGridLayout* g, const char* name, const char* caption, bool indented) {
    auto* c = new QCheckBox(TrForces(caption), g->parentWidget());
    c->setObjectName(name);
    // rowCount() gives the next free row, so the order of the calls is the order on screen. A
    // control that is not indented spans both columns, so its caption does not widen the
    // indentation.
    g->addWidget(c, g->rowCount(), indented ? 1 : 0, 1, indented ? 1 : 2);
    wire(c);
    return c;
  };
  const auto radio = [&](QGridLayout* g, const char* name, const char* caption) {
    // The group box becomes the parent, and Qt makes radio buttons with the same parent exclude
    // each other; no button group is needed.
    auto* r = new QRadioButton(TrForces(caption), g->parentWidget());
    r->setObjectName(name);
    g->addWidget(r, g->rowCount(), 1);
    wire(r);
    return r;
  };

  gbStress = new QGroupBox(TrForces("Stresses"), this);
  gbStress->setObjectName("gbStress");
  QGridLayout* stress = grid(gbStress);
  cbShowStresses = check(stress, "cbShowStresses", "Show stresses", false);
  rbStressWater = radio(stress, "rbStressWater", "Water load");
  rbStressNormalStress = radio(stress, "rbStressNormalStress", "Normal stress");
  rbStressShearStress = radio(stress, "rbStressShearStress", "Shear stress");
  rbStressandWater = radio(stress, "rbStressandWater", "Total stress");
  // This already fires toggled, but OnChange cannot have been assigned yet, so nobody is called.
  rbStressandWater->setChecked(true);
  cbStressLoads = check(stress, "cbStressLoads", "Loads", true);
  cbStressPrescribedDispl = check(stress, "cbStressPrescribedDispl", "Prescribed displacements", true);

  gbForce = new QGroupBox(TrForces("Forces"), this);
  gbForce->setObjectName("gbForce");
  QGridLayout* force = grid(gbForce);
  cbShowForces = check(force, "cbShowForces", "Show forces", false);
  cbForceWater = check(force, "cbForceWater", "Water load", true);
  cbForceSoilstress = check(force, "cbForceSoilstress", "Soil stress", true);
  cbStructures = check(force, "cbStructures", "Structures", true);
  cbForceGravity = check(force, "cbForceGravity", "Gravity", true);
  cbForceLoads = check(force, "cbForceLoads", "Loads", true);
  cbForcesPreDispl = check(force, "cbForcesPreDispl", "Prescribed displacements", true);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  btClose = new QPushButton(TrForces("&Close"), this);
  btClose->setObjectName("btClose");
  btClose->setDefault(true);
  buttons->addWidget(btClose);
  layout->addLayout(buttons);
  // Hiding keeps the object and its settings, so the dialog can be shown again as it was left.
  connect(btClose, &QPushButton::clicked, this, &QWidget::hide);

  // The client area of the dialog at 96 dots per inch.
  resize(387, 244);
  // Comes after the default size so that a restored placement has the last word.
  if (RestoreHook()) RestoreHook()(*this, kFormName);
}

TFrmForceSettingsDialog::~TFrmForceSettingsDialog() {
  // Runs in the destructor body, while the widget still exists and its geometry can be read.
  if (StoreHook()) StoreHook()(*this, kFormName);
}

// The numbers here and in SetGeometryFlags have to agree, or a set that is written would read back
// differently.
reports::TGeometryFlagSet TFrmForceSettingsDialog::GeometryFlags() const {
  const std::pair<const QAbstractButton*, int> controls[] = {{cbShowStresses, 52},
                                                             {rbStressWater, 49},
                                                             {rbStressNormalStress, 50},
                                                             {rbStressShearStress, 51},
                                                             {rbStressandWater, 58},
                                                             {cbStressLoads, 46},
                                                             {cbStressPrescribedDispl, 47},
                                                             {cbShowForces, 54},
                                                             {cbForceWater, 56},
                                                             {cbForceSoilstress, 57},
                                                             {cbStructures, 48},
                                                             {cbForceGravity, 45},
                                                             {cbForceLoads, 59},
                                                             {cbForcesPreDispl, 60}};
  // Starts from an empty set, so a flag without a control that was given to SetGeometryFlags does
  // not come back; a caller who needs it has to keep it.
  reports::TGeometryFlagSet flags;
  for (const auto& [control, flag] : controls)
    if (control->isChecked()) flags.Include(flag);
  return flags;
}

void TFrmForceSettingsDialog::SetGeometryFlags(const reports::TGeometryFlagSet& flags) {
  // Writing the controls tells nobody.
  auto onChange = std::move(OnChange);
  // A std::function that has been moved from is in an unspecified state, so it is emptied
  // explicitly; otherwise ForceChanged might still find something to call.
  OnChange = nullptr;
  const std::pair<QCheckBox*, int> checks[] = {
      {cbShowStresses, 52},  {cbStressLoads, 46},  {cbStressPrescribedDispl, 47},
      {cbShowForces, 54},    {cbForceWater, 56},   {cbForceSoilstress, 57},
      {cbStructures, 48},    {cbForceGravity, 45}, {cbForceLoads, 59},
      {cbForcesPreDispl, 60}};
  // Check boxes are written both ways: a flag missing from the set clears its box.
  for (const auto& [control, flag] : checks) control->setChecked(flags.Contains(flag));
  // In this order: a later kind that is set wins, as one radio button
  // turns the others off.
  const std::pair<QRadioButton*, int> radios[] = {
      {rbStressWater, 49}, {rbStressNormalStress, 50}, {rbStressShearStress, 51}, {rbStressandWater, 58}};
  // Radio buttons are only ever turned on. With 49 and 58 both set, "Total stress" ends up chosen;
  // with none of the four set, the present choice stays.
  for (const auto& [control, flag] : radios)
    if (flags.Contains(flag)) control->setChecked(true);
  OnChange = std::move(onChange);
}

void TFrmForceSettingsDialog::ForceChanged() {
  if (OnChange) OnChange(*this);
}

}  // namespace vrk::views::gui
