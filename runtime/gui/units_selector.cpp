/*
 * Builds the units menu from a fixed table and applies the chosen entry to the presentation
 * converter. PopUp rebuilds the menu each time, so the check marks follow the converter's present
 * units. An entry calls ChooseUnit or ChooseProjectUnits, which change the converter first and
 * call OnChange only after that succeeded.
 */
#include "runtime/gui/units_selector.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>
#include <array>
#include <utility>
#include <vector>

#include "runtime/translation.h"

namespace vrk::runtime::gui {

namespace {

// One submenu. The unit strings serve both as entry labels and as the names passed to the
// converter, so they must be spelled the way the converter spells them.
struct TUnitsGroup {
  const char* Caption;
  runtime::units::TUnit Quantity;
  std::vector<const char*> Units;
};

const std::array<TUnitsGroup, 3>& UnitsGroups() {
  static const std::array<TUnitsGroup, 3> groups = {{
      {"Length", runtime::units::unLength, {"mm", "cm", "m", "km", "in", "ft", "yd"}},
      {"Force", runtime::units::unForce, {"N", "kN", "MN", "lbf", "kip"}},
      {"Time", runtime::units::unTime, {"s", "min", "h", "day"}},
  }};
  return groups;
}

QString UnitsTr(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

}  // namespace

TdmUnitsSelector::TdmUnitsSelector(QWidget* owner) : QObject(owner), FMenu(new QMenu(owner)) {
  setObjectName("dmUnitsSelector");
  FMenu->setObjectName("UnitsPopupMenu");
}

void TdmUnitsSelector::Rebuild() {
  FMenu->clear();
  if (FPresentationUnitConverter == nullptr) return;
  for (const TUnitsGroup& group : UnitsGroups()) {
    QMenu* sub = FMenu->addMenu(UnitsTr(group.Caption));
    auto* exclusive = new QActionGroup(sub);
    // The current unit is compared by its text. If it is not in the table, no entry of the group
    // is checked.
    const std::string current = FPresentationUnitConverter->UnitPrototype(group.Quantity).ProjectUnit();
    for (const char* unit : group.Units) {
      QAction* entry = sub->addAction(QString::fromUtf8(unit));
      entry->setCheckable(true);
      // Checking an entry in code does not emit triggered, so building the menu does not change a
      // unit.
      entry->setChecked(current == unit);
      entry->setActionGroup(exclusive);
      const runtime::units::TUnit quantity = group.Quantity;
      const std::string name = unit;
      // The lambda owns copies of the quantity and the name, because it runs long after this loop
      // has ended.
      connect(entry, &QAction::triggered, this, [this, quantity, name] { ChooseUnit(quantity, name); });
    }
  }
  if (FProjectUnitConverter != nullptr) {
    FMenu->addSeparator();
    connect(FMenu->addAction(UnitsTr("Project units")), &QAction::triggered, this, [this] { ChooseProjectUnits(); });
  }
}

void TdmUnitsSelector::PopUp(const QPoint& where) {
  Rebuild();
  // popup() returns at once; the choice arrives later through the triggered signal of an entry.
  if (FPresentationUnitConverter != nullptr) FMenu->popup(where);
}

void TdmUnitsSelector::ChooseUnit(runtime::units::TUnit quantity, const std::string& unit) {
  if (FPresentationUnitConverter == nullptr) return;
  try {
    // Force goes through a method of the converter itself, while length and time are set on their
    // own prototype. The cast is unchecked and relies on that prototype being a TStorageUnit, so
    // other quantities must not be passed.
    if (quantity == runtime::units::unForce)
      FPresentationUnitConverter->SetForceProjectUnit(unit);
    else
      static_cast<runtime::units::TStorageUnit&>(FPresentationUnitConverter->UnitPrototype(quantity))
          .SetProjectUnit(unit);
  } catch (const runtime::units::EUnitError&) {
    // The converter refused the unit, so the caller is not told to rescale anything.
    return;
  }
  if (OnChange) OnChange();
}

void TdmUnitsSelector::ChooseProjectUnits() {
  // Checked again here, because a converter can be set to null after the menu was built.
  if (FPresentationUnitConverter == nullptr || FProjectUnitConverter == nullptr) return;
  FPresentationUnitConverter->CopyUnitsFrom(*FProjectUnitConverter);
  if (OnChange) OnChange();
}

}  // namespace vrk::runtime::gui
