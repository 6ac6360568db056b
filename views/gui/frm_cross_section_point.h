#pragma once
// "Center line points": the companion of the manual centre-line tool. It
// shows the number of the next point and the model position under the
// mouse; typed coordinates join the poly-line with "Add", "OK" finishes it
// and "Cancel" (or closing the window) drops it. The tool's view makes and
// wires it; the import of centre-line definitions is not offered yet.

#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <functional>

#include "geometry/point.h"

namespace vrk::views::gui {

class TFrmCrossSectionPoint : public QDialog {
  Q_OBJECT

 public:
  explicit TFrmCrossSectionPoint(QWidget* parent = nullptr);

  std::function<void()> OnAbort;
  std::function<void()> OnFinish;
  std::function<void(const geometry::TVrkPointRec& point, bool updateCamera)> OnAddPoint;

  // "Point #<index + 1>" and the point's X and Y.
  void UpdateCoord(int index, const geometry::TVrkPointRec& point);
  void SetUnit(const QString& unit);
  // "Add": the typed point (z 0) with a camera update.
  void AddTypedPoint();

  QGroupBox* gbPoint;
  QLabel* lblUnit1;
  QLabel* lblUnit2;
  QDoubleSpinBox* sePointX;
  QDoubleSpinBox* sePointY;
  QPushButton* btnCancel;
  QPushButton* btnOK;
  QPushButton* btnAdd;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
};

}  // namespace vrk::views::gui
