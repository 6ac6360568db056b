#pragma once
// "Center line points": the companion of the manual centre-line tool. It
// shows the number of the next point and the model position under the
// mouse; typed coordinates join the poly-line with "Add", "OK" finishes it
// and "Cancel" (or closing the window) drops it. The menu beside "Add"
// imports the points of a tunnel definition file
// (results/centerlines/center_line_importer.h): "Import..." of a chosen
// one, "From tunnel designer" of the project's own (offered only when the
// project has one). The tool's view makes and wires it.

#include <QDialog>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <functional>
#include <string>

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
  // The file's points, separators included, each through OnAddPoint without
  // a camera update; when the file has any fault nothing is added and the
  // error "An error occurred while importing the centerline." with the
  // faults is shown ("Import centerline"). True when the points were added.
  bool ImportDefinitionFile(const std::string& fileName);
  // The project's tunnel definitions file ("From tunnel designer"); empty
  // or a file that is not there hides the entry.
  std::function<std::string()> TunnelDefinitionsFile;
  // Shows or hides "From tunnel designer" (as before the menu opens).
  void UpdateImportMenu();

  QGroupBox* gbPoint;
  QLabel* lblUnit1;
  QLabel* lblUnit2;
  QDoubleSpinBox* sePointX;
  QDoubleSpinBox* sePointY;
  QPushButton* btnCancel;
  QPushButton* btnOK;
  QPushButton* btnAdd;
  QToolButton* btnAddMenu;
  QMenu* pmAdd;
  QAction* mnuImportTunnelDefinitions;
  QAction* mnuImport;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;
};

}  // namespace vrk::views::gui
