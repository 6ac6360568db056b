#pragma once
// TdmUnitsSelector: the pop-up menu that switches the display units of a
// project. It lists the length, force and time units a project can be
// shown in, with the current ones checked, and "Project units", which
// goes back to the units the project was calculated in. A choice changes
// the presentation converter and then calls OnChange; the caller rescales
// what depends on the units. Both converters are borrowed; without them
// the pop-up offers nothing. Main thread only.

#include <QObject>
#include <functional>
#include <string>

#include "runtime/units.h"

class QMenu;
class QPoint;
class QWidget;

namespace vrk::runtime::gui {

class TdmUnitsSelector : public QObject {
  Q_OBJECT
 public:
  explicit TdmUnitsSelector(QWidget* owner);

  void SetPresentationUnitConverter(units::TUnitConverter* converter) { FPresentationUnitConverter = converter; }
  void SetProjectUnitConverter(const units::TUnitConverter* converter) { FProjectUnitConverter = converter; }
  units::TUnitConverter* PresentationUnitConverter() const { return FPresentationUnitConverter; }
  std::function<void()> OnChange;

  // Shows the pop-up at screen coordinates; it closes when a unit is chosen.
  void PopUp(const QPoint& where);
  // Fills the menu for the current units (PopUp does it first).
  void Rebuild();
  QMenu* Menu() const { return FMenu; }

  // Chooses a unit as a click of its entry does: "quantity" is unLength,
  // unForce or unTime. An unknown unit changes nothing and calls nothing.
  void ChooseUnit(units::TUnit quantity, const std::string& unit);
  // "Project units": the presentation units become the project's.
  void ChooseProjectUnits();

 private:
  units::TUnitConverter* FPresentationUnitConverter = nullptr;
  const units::TUnitConverter* FProjectUnitConverter = nullptr;
  QMenu* FMenu;
};

}  // namespace vrk::runtime::gui
