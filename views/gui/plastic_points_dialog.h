#pragma once
// The tool window in which a plot view that shows plastic points chooses
// which kinds are drawn: one check box per kind, turned into the geometry
// flags of those kinds (40..44 the kinds, 76..80 the same kinds marked
// inaccurate, 85 elastic points, 92 liquefaction). Setting the choice never
// tells OnChange; clicking a box does. Close hides the window.

#include <QDialog>
#include <cstdint>
#include <functional>

#include "reports/flag_types.h"

class QCheckBox;
class QGroupBox;
class QPushButton;

namespace vrk::views {

enum TPlasticPointOption : std::uint8_t {
  ppoEnableCap = 1,
  ppoEnableCapHardening = 2,
  ppoEnableHardening = 4,
  ppoEnableLiquefaction = 8
};
using TPlasticPointOptions = std::uint8_t;

class TFrmPlasticPointsDialog : public QDialog {
  Q_OBJECT

 public:
  // Opens where the user left it last time (class name "TFrmPlasticPointsDialog").
  TFrmPlasticPointsDialog(QWidget* owner, TPlasticPointOptions options);
  // Stores where the dialog is, for the next time.
  ~TFrmPlasticPointsDialog() override;

  // Enables and checks the boxes of the kinds the project's soil models
  // have; the others keep their state.
  void ReInitialize(TPlasticPointOptions options);
  reports::TGeometryFlagSet GetPlasticPointsOptions() const;
  void SetPlasticPointsOptions(const reports::TGeometryFlagSet& flags);

  std::function<void(TFrmPlasticPointsDialog& sender)> OnChange;

  QGroupBox* gbPlasticPoints = nullptr;
  QCheckBox* chkStress = nullptr;
  QCheckBox* chkFailure = nullptr;
  QCheckBox* chkTensionCutoff = nullptr;
  QCheckBox* chkCap = nullptr;
  QCheckBox* chkCapHardening = nullptr;
  QCheckBox* chkHardening = nullptr;
  QCheckBox* chkInaccurate = nullptr;
  QCheckBox* chkLiquefaction = nullptr;
  QPushButton* btClose = nullptr;
};

}  // namespace vrk::views
