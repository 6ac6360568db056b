#pragma once
// The scale-factor dialog of a plot view: how the quantity the view shows
// is scaled (automatically from the model size and the largest value, by a
// factor the user types, or true to scale where the quantity is a length)
// and the typed factor, which the dialog keeps between 0 and the largest
// factor the scale-factor manager allows. OK writes the choice into the
// view's scale-factor manager, whose change event redraws the view.

#include <QDialog>

#include "plot/scale_factor_manager.h"

class QDoubleSpinBox;
class QRadioButton;

namespace vrk::views::gui {

class TScaleFactorDialog : public QDialog {
  Q_OBJECT
 public:
  // "trueScalePossible": the quantity is a length (true scale offered).
  TScaleFactorDialog(QWidget* parent, plot::TScaleFactorManager& scaleFactors, model::TScaleGroup group,
                     bool trueScalePossible);

  QRadioButton* AutomaticButton() const { return FAutomatic; }
  QRadioButton* ManualButton() const { return FManual; }
  QRadioButton* TrueScaleButton() const { return FTrueScale; }
  QDoubleSpinBox* FactorEdit() const { return FFactor; }

  // Writes the choice into the manager (what OK does).
  void Apply();

 private:
  plot::TScaleFactorManager& FScaleFactors;
  model::TScaleGroup FGroup;
  QRadioButton* FAutomatic;
  QRadioButton* FManual;
  QRadioButton* FTrueScale;
  QDoubleSpinBox* FFactor;
};

}  // namespace vrk::views::gui
