/*
 * Lets the user pick how one scale group is scaled and writes the pick into the scale-factor
 * manager. The constructor reads the manager's present type, factors and upper limit into the
 * widgets. Nothing goes back until OK runs Apply and then closes with accept; Cancel closes
 * without touching the manager.
 */
#include "views/gui/scale_factor_dialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/definitions/data_model_texts.h"
#include "runtime/translation.h"

namespace vrk::views::gui {

namespace {

QString TrScale(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

}  // namespace

TScaleFactorDialog::TScaleFactorDialog(QWidget* parent, plot::TScaleFactorManager& scaleFactors,
                                       model::TScaleGroup group, bool trueScalePossible)
    : QDialog(parent), FScaleFactors(scaleFactors), FGroup(group) {
  setObjectName("ScaleFactorDialog");
  setWindowTitle(TrScale("Scale factor"));
  auto* layout = new QVBoxLayout(this);
  const auto& captions = model::ScaleGroupCaptions();
  auto* caption = new QLabel(QString::fromStdString(captions[static_cast<std::size_t>(group)]), this);
  caption->setObjectName("lblScaleGroup");
  layout->addWidget(caption);
  // The three radio buttons share the dialog as parent, which makes Qt treat them as one exclusive
  // group.
  FAutomatic = new QRadioButton(TrScale("Automatic"), this);
  FAutomatic->setObjectName("rbAutomatic");
  FManual = new QRadioButton(TrScale("Scale factor"), this);
  FManual->setObjectName("rbManual");
  FTrueScale = new QRadioButton(TrScale("True scale"), this);
  FTrueScale->setObjectName("rbTrueScale");
  FTrueScale->setVisible(trueScalePossible);
  FFactor = new QDoubleSpinBox(this);
  FFactor->setObjectName("edFactor");
  FFactor->setDecimals(4);
  // Decimals and range come before the value, because the spin box rounds and clamps what it is
  // given: with Qt's default range up to 99.99, a stored 250 would be cut.
  FFactor->setRange(0, scaleFactors.GetMaximumManualScaleFactor(group));
  FFactor->setValue(scaleFactors.GetScaleFactorOfType(group, plot::stManualScaling));
  auto* form = new QFormLayout;
  form->addRow(FAutomatic,
               new QLabel(QString::number(scaleFactors.GetScaleFactorOfType(group, plot::stAutoScaling)), this));
  form->addRow(FManual, FFactor);
  form->addRow(FTrueScale);
  layout->addLayout(form);
  // Both manual types show as the manual choice. True scaling falls back to automatic where it is
  // not offered, so a hidden button is not the checked one.
  switch (scaleFactors.GetScalingType(group)) {
    case plot::stManualScaling:
    case plot::stLogManualScaling: FManual->setChecked(true); break;
    case plot::stTrueScaling: (trueScalePossible ? FTrueScale : FAutomatic)->setChecked(true); break;
    default: FAutomatic->setChecked(true); break;
  }
  // The initial state is set by hand, since the button was checked before toggled was connected.
  FFactor->setEnabled(FManual->isChecked());
  connect(FManual, &QRadioButton::toggled, FFactor, &QWidget::setEnabled);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    Apply();
    accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TScaleFactorDialog::Apply() {
  if (FManual->isChecked()) {
    // The factor is stored before the type, so that switching to manual finds the typed value in
    // place.
    FScaleFactors.SetScaleFactorOfType(FGroup, plot::stManualScaling, FFactor->value());
    FScaleFactors.SetScalingType(FGroup, plot::stManualScaling);
  } else if (FTrueScale->isChecked()) {
    FScaleFactors.SetScalingType(FGroup, plot::stTrueScaling);
  } else {
    FScaleFactors.SetScalingType(FGroup, plot::stAutoScaling);
  }
}

}  // namespace vrk::views::gui
