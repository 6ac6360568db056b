/*
 * Offers check boxes for the kinds of plastic points and translates between them and a set of
 * numbered geometry flags. A toggle calls OnChange, whose receiver can read the new state with
 * GetPlasticPointsOptions. ReInitialize and SetPlasticPointsOptions change the boxes from code and
 * silence OnChange meanwhile, so their callers get no notice.
 */
#include "views/gui/plastic_points_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "runtime/gui/form_placement.h"
#include "runtime/translation.h"

namespace vrk::views {

namespace {

QString TrPlastic(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }

// The five kinds: the flag of the kind and the flag of its inaccurate points.
constexpr int kKindFlag(int kind) { return 40 + kind; }
// Kinds run from 0 to 4, which gives the flags 40 to 44 and 76 to 80; the cap points, kind 2, have
// 42 and 78. The kind is the position of its box in the arrays below.
constexpr int kInaccurateFlag(int kind) { return 76 + kind; }
constexpr int kElasticFlag = 85;
constexpr int kLiquefactionFlag = 92;

}  // namespace

TFrmPlasticPointsDialog::TFrmPlasticPointsDialog(QWidget* owner, TPlasticPointOptions options) : QDialog(owner) {
  setWindowTitle(TrPlastic("Plastic points"));
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  gbPlasticPoints = new QGroupBox(this);
  auto* boxes = new QVBoxLayout(gbPlasticPoints);
  const auto box = [&](const char* caption, bool checked) {
    auto* check = new QCheckBox(TrPlastic(caption), gbPlasticPoints);
    check->setChecked(checked);
    boxes->addWidget(check);
    // Connected after setChecked, so the start value raises no signal. OnChange is tested at each
    // toggle and may be set or cleared at any time after construction.
    connect(check, &QCheckBox::toggled, this, [this] {
      if (OnChange) OnChange(*this);
    });
    return check;
  };
  chkStress = box("Elastic points", false);
  chkFailure = box("Failure points", true);
  chkTensionCutoff = box("Tension cut-off points", true);
  chkCap = box("Cap points", true);
  chkCapHardening = box("Cap + hardening points", true);
  chkHardening = box("Hardening points", true);
  chkInaccurate = box("Show only inaccurate points", false);
  chkLiquefaction = box("Liquefaction points", true);
  layout->addWidget(gbPlasticPoints);
  btClose = new QPushButton(TrPlastic("&Close"), this);
  btClose->setDefault(true);
  layout->addWidget(btClose);
  // Closing by the button only hides the dialog, so the boxes keep their state; the placement is
  // stored on destruction.
  connect(btClose, &QPushButton::clicked, this, &QWidget::hide);
  ReInitialize(options);
  runtime::gui::RestoreFormPlacement(*this, "TFrmPlasticPointsDialog");
}

TFrmPlasticPointsDialog::~TFrmPlasticPointsDialog() {
  runtime::gui::SaveFormPlacement(*this, "TFrmPlasticPointsDialog");
}

// Sets four boxes to match the options: an available kind is enabled and checked, even if the user
// had unchecked it, and another is disabled and unchecked. The remaining boxes keep their state.
void TFrmPlasticPointsDialog::ReInitialize(TPlasticPointOptions options) {
  // Offering the kinds anew is no change of the user's.
  const auto saved = std::move(OnChange);
  // A moved-from callback need not be empty, so it is emptied explicitly; the toggle handler tests
  // for that.
  OnChange = nullptr;
  const std::array<std::pair<QCheckBox*, TPlasticPointOption>, 4> boxes = {{{chkCap, ppoEnableCap},
                                                                            {chkCapHardening, ppoEnableCapHardening},
                                                                            {chkHardening, ppoEnableHardening},
                                                                            {chkLiquefaction, ppoEnableLiquefaction}}};
  for (const auto& [check, option] : boxes) {
    const bool on = (options & option) != 0;
    check->setEnabled(on);
    check->setChecked(on);
  }
  OnChange = saved;
}

reports::TGeometryFlagSet TFrmPlasticPointsDialog::GetPlasticPointsOptions() const {
  // The order gives the kind number and has to be the same as in SetPlasticPointsOptions.
  const std::array<QCheckBox*, 5> kinds = {chkFailure, chkTensionCutoff, chkCap, chkCapHardening, chkHardening};
  reports::TGeometryFlagSet flags;
  if (chkStress->isChecked()) flags.Include(kElasticFlag);
  for (int kind = 0; kind < 5; ++kind)
    if (kinds[static_cast<std::size_t>(kind)]->isChecked()) {
      flags.Include(kKindFlag(kind));
      flags.Include(kInaccurateFlag(kind));
    }
  if (chkLiquefaction->isChecked()) flags.Include(kLiquefactionFlag);
  // Dropping the kind flags leaves the inaccurate ones. Failure and cap checked give 40, 76, 42
  // and 78, and with this box on only 76 and 78. The elastic and liquefaction flags are not
  // affected.
  if (chkInaccurate->isChecked())
    for (int kind = 0; kind < 5; ++kind) flags.Exclude(kKindFlag(kind));
  return flags;
}

void TFrmPlasticPointsDialog::SetPlasticPointsOptions(const reports::TGeometryFlagSet& flags) {
  // Setting is no change of the user's.
  const auto saved = std::move(OnChange);
  OnChange = nullptr;
  const std::array<QCheckBox*, 5> kinds = {chkFailure, chkTensionCutoff, chkCap, chkCapHardening, chkHardening};
  chkStress->setChecked(flags.Contains(kElasticFlag));
  bool anyKind = false, anyInaccurate = false;
  for (int kind = 0; kind < 5; ++kind) {
    anyKind |= flags.Contains(kKindFlag(kind));
    anyInaccurate |= flags.Contains(kInaccurateFlag(kind));
    // Either flag checks the box, as a set made with "only inaccurate" on carries just the second
    // one.
    kinds[static_cast<std::size_t>(kind)]->setChecked(flags.Contains(kKindFlag(kind)) ||
                                                      flags.Contains(kInaccurateFlag(kind)));
  }
  chkLiquefaction->setChecked(flags.Contains(kLiquefactionFlag));
  // Reverses the exclusion: 76 and 78 without any of 40 to 44 check this box, while a set with no
  // kind at all leaves it unchecked.
  chkInaccurate->setChecked(!anyKind && anyInaccurate);
  OnChange = saved;
}

}  // namespace vrk::views
