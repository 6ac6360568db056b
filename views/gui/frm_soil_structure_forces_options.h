#pragma once
// "Structural forces in volumes options": the parts a 2D structural-forces
// view draws (soil line, forces, the sample points of the primary and the
// secondary cross sections) and the subdivision counts of the centre-line
// evaluation, which all views share. The counts are taken from 0 to 1000
// (each subdivides every cut polygon's edges that many times more).

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QSpinBox>

namespace vrk::views::gui {

class TFrmSoilStructureForcesOptions : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxSubdivisionCount = 1000;

  explicit TFrmSoilStructureForcesOptions(QWidget* parent = nullptr);

  QCheckBox* chkSoilLine;
  QCheckBox* chkForces;
  QCheckBox* chkPrimarySamplePoints;
  QCheckBox* chkSecondarySamplePoints;
  QSpinBox* sePrimarySubdivisionCount;
  QSpinBox* seSecondarySubdivisionCount;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};

}  // namespace vrk::views::gui
