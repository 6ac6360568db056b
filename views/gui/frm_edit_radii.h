#pragma once
// "Edit radii": the start and end radius of a centre-line segment (how far
// its secondary cuts reach to either side), typed; OK sets both. The radii
// are taken from 0 (a negative half-width would cut nothing) to 1e12.

#include <QDialog>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>

namespace vrk::results {
class TStructuralForcesSegment;
}

namespace vrk::views::gui {

class TFrmEditRadii : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmEditRadii(QWidget* parent = nullptr);
  // Shows the segment's radii (borrowed; must outlive the dialog). A radius
  // not measured yet (infinite) shows the largest value.
  void SetSegment(results::TStructuralForcesSegment* segment);
  void SetUnit(const QString& unit);
  // OK: both radii to the segment.
  void Apply();

  QDoubleSpinBox* seStartRadius;
  QDoubleSpinBox* seEndRadius;
  QLabel* lblUnit1;
  QLabel* lblUnit2;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 private:
  results::TStructuralForcesSegment* FSegment = nullptr;
};

}  // namespace vrk::views::gui
