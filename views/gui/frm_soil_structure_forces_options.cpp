/*
 * Lays out the check boxes and the two subdivision fields and connects OK and Cancel. It neither
 * loads nor stores a setting: the caller fills the public controls before showing the dialog and
 * reads them back once it was accepted.
 */
#include "views/gui/frm_soil_structure_forces_options.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "runtime/translation.h"

namespace vrk::views::gui {

namespace {

QString TrOptions(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// Both counts share this range. A spin box forces values into it, so setting 1500 gives 1000 and
// setting -1 gives 0.
QSpinBox* SubdivisionBox(QWidget* parent, const char* name) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(name);
  box->setRange(0, TFrmSoilStructureForcesOptions::kMaxSubdivisionCount);
  return box;
}

}  // namespace

TFrmSoilStructureForcesOptions::TFrmSoilStructureForcesOptions(QWidget* parent) : QDialog(parent) {
  setObjectName("FrmSoilStructureForcesOptions");
  setWindowTitle(TrOptions("Structural forces in volumes options"));
  auto* rendering = new QGroupBox(TrOptions("Rendering options"), this);
  rendering->setObjectName("gbRenderingOptions");
  auto* renderingLayout = new QVBoxLayout(rendering);
  // Makes one box inside the rendering group. The object name stays untranslated while the caption
  // is translated, and the boxes stand from top to bottom in the order of the calls below.
  const auto check = [&](const char* name, const char* caption) {
    auto* box = new QCheckBox(TrOptions(caption), rendering);
    box->setObjectName(name);
    renderingLayout->addWidget(box);
    return box;
  };
  chkSoilLine = check("chkSoilLine", "Soil line");
  chkForces = check("chkForces", "Forces");
  chkPrimarySamplePoints = check("chkPrimarySamplePoints", "Primary sample points");
  chkSecondarySamplePoints = check("chkSecondarySamplePoints", "Secondary sample points");
  auto* subdivisions = new QGroupBox(TrOptions("Subdivisions"), this);
  subdivisions->setObjectName("gbSubdivisions");
  auto* subdivisionsLayout = new QFormLayout(subdivisions);
  sePrimarySubdivisionCount = SubdivisionBox(subdivisions, "sePrimarySubdivisionCount");
  seSecondarySubdivisionCount = SubdivisionBox(subdivisions, "seSecondarySubdivisionCount");
  // The "&" marks the mnemonic letter, and the buddy set below is the field that gets the focus
  // when it is pressed. A label without a buddy would show the "&" as text.
  auto* primary = new QLabel(TrOptions("&Primary:"), subdivisions);
  primary->setObjectName("lblPrimarySubdivisionCount");
  primary->setBuddy(sePrimarySubdivisionCount);
  auto* secondary = new QLabel(TrOptions("&Secondary:"), subdivisions);
  secondary->setObjectName("lblSecondarySubdivisionCount");
  secondary->setBuddy(seSecondarySubdivisionCount);
  subdivisionsLayout->addRow(primary, sePrimarySubdivisionCount);
  subdivisionsLayout->addRow(secondary, seSecondarySubdivisionCount);
  btnOK = new QPushButton(TrOptions("OK"), this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnCancel = new QPushButton(TrOptions("Cancel"), this);
  btnCancel->setObjectName("btnCancel");
  // OK and Cancel differ in the dialog's result only; the controls keep what was entered after
  // Cancel too, so the caller has to check the result.
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(btnOK);
  buttons->addWidget(btnCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(rendering);
  layout->addWidget(subdivisions);
  layout->addLayout(buttons);
}

}  // namespace vrk::views::gui
