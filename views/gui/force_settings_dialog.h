#pragma once
// The floating "Forces" settings dialog of a forces view: two groups that
// choose what the force diagram shows, each control standing for one force
// geometry flag.
//
//   Stresses: "Show stresses" (52); one of "Water load" (49), "Normal
//   stress" (50), "Shear stress" (51), "Total stress" (58); "Loads" (46),
//   "Prescribed displacements" (47).
//   Forces: "Show forces" (54); "Water load" (56), "Soil stress" (57),
//   "Structures" (48), "Gravity" (45), "Loads" (59), "Prescribed
//   displacements" (60).
//
// The four stress kinds are radio buttons, so the dialog sets at most one
// of their flags ("Total stress" until flags are first written); no control
// stands for flags 53 and 55. Writing the flags never calls OnChange; a
// click on a control does. "Close" hides the dialog. It is a tool window
// that stays above the program's windows; where it appears and where it is
// kept between sessions is up to the placement hooks the program installs
// (restored when the dialog is made, stored when it goes).

#include <QDialog>
#include <functional>

#include "reports/flag_types.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace vrk::views::gui {

class TFrmForceSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmForceSettingsDialog(QWidget* owner);
  ~TFrmForceSettingsDialog() override;

  reports::TGeometryFlagSet GeometryFlags() const;
  void SetGeometryFlags(const reports::TGeometryFlagSet& flags);

  std::function<void(TFrmForceSettingsDialog& sender)> OnChange;

  // How forms restore and store their placement (the program sets them;
  // unset: the dialog opens where the window system puts it).
  using TPlacementHook = std::function<void(QWidget& form, const char* formName)>;
  static void SetPlacementHooks(TPlacementHook restore, TPlacementHook store);

  QGroupBox* gbStress = nullptr;
  QCheckBox* cbShowStresses = nullptr;
  QRadioButton* rbStressWater = nullptr;
  QRadioButton* rbStressNormalStress = nullptr;
  QRadioButton* rbStressShearStress = nullptr;
  QRadioButton* rbStressandWater = nullptr;
  QCheckBox* cbStressLoads = nullptr;
  QCheckBox* cbStressPrescribedDispl = nullptr;
  QGroupBox* gbForce = nullptr;
  QCheckBox* cbShowForces = nullptr;
  QCheckBox* cbForceWater = nullptr;
  QCheckBox* cbForceSoilstress = nullptr;
  QCheckBox* cbStructures = nullptr;
  QCheckBox* cbForceGravity = nullptr;
  QCheckBox* cbForceLoads = nullptr;
  QCheckBox* cbForcesPreDispl = nullptr;
  QPushButton* btClose = nullptr;

 private:
  void ForceChanged();
};

}  // namespace vrk::views::gui
