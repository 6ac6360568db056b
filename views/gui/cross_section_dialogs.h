#pragma once
// The small forms that show and adjust the definition of a cross section:
// the height of a horizontal section, the two points of a section defined
// in plan or in the model plane (vertical sections, 2D lines), the two
// points of a 3D line, the three points of a free plane, and the
// manipulation form, which moves a plane section along its normal with a
// track bar and switches it between finite and infinite.
//
// The four definition forms are read-only unless made editable, when an
// "&OK" button hands the values to the owner (OnMakeCrossSection); the
// views always open them read-only. The manipulation form changes the
// section it is given (not owned, it must outlive the form) and tells its
// owner after each change (OnChange), so that the view rebuilds the cut.
// All five restore their placement when made and save it when they go,
// through the hooks the program installs.

#include <QDialog>
#include <functional>
#include <string>
#include <vector>

#include "geometry/point.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;

namespace vrk::results {
class TBaseCrossSection;
}

namespace vrk::runtime::gui {
class TVrkValueEdit;
}

namespace vrk::views::gui {

// What the definition forms share: value edits with their unit labels,
// the editable switch and the two buttons.
class TFrmCrossSectionDefinition : public QDialog {
  Q_OBJECT

 public:
  ~TFrmCrossSectionDefinition() override;

  // Writes the text into every unit label.
  void SetUnit(const std::string& lengthUnit);
  bool Editable() const { return FEditable; }
  // The OK button is shown, and the edits can be changed, only when
  // editable.
  void SetEditable(bool value);
  // "&OK": the focus goes to the button (so that an edit being typed in
  // commits), then the owner's handler runs. OK is the dialog's default
  // button: Enter, also in an edit, presses it while it is shown.
  std::function<void(TFrmCrossSectionDefinition&)> OnMakeCrossSection;
  QPushButton* OkButton() const { return FOk; }
  QPushButton* CloseButton() const { return FClose; }
  const std::vector<runtime::gui::TVrkValueEdit*>& Edits() const { return FEdits; }

  using TPlacementHook = std::function<void(QWidget& form, const char* formName)>;
  static void SetPlacementHooks(TPlacementHook restore, TPlacementHook store);

 protected:
  TFrmCrossSectionDefinition(QWidget* owner, const char* formName, const char* caption);
  // A group of value edits ("X", "Y", "Z" ...) with their unit labels.
  QGroupBox* AddGroup(const char* caption, const std::vector<const char*>& labels,
                      std::vector<runtime::gui::TVrkValueEdit*>& edits);
  // The buttons at the bottom, and the placement; the subclass calls it
  // last in its constructor.
  void Finish();
  // Enter in an edit goes to the default button (the edit would take it).
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The labels of the groups, for the points' letter.
  std::vector<QGroupBox*> FGroups;
  std::vector<QLabel*> FCoordinateLabels;

 private:
  const char* FFormName;
  bool FEditable = true;
  std::vector<runtime::gui::TVrkValueEdit*> FEdits;
  std::vector<QLabel*> FUnitLabels;
  QPushButton* FOk = nullptr;
  QPushButton* FClose = nullptr;
};

// "Cross section height".
class TFrmCrossSectionHeight : public TFrmCrossSectionDefinition {
  Q_OBJECT

 public:
  explicit TFrmCrossSectionHeight(QWidget* owner);
  double Height() const;
  // Shows 0 for a magnitude below 1e-10.
  void SetHeight(double value);
};

// "Cross section points" of a section defined by two points in plan or in
// the model plane: X and, in the second edit of each point, Y.
class TFrmCrossSectionPoints : public TFrmCrossSectionDefinition {
  Q_OBJECT

 public:
  explicit TFrmCrossSectionPoints(QWidget* owner);
  double Point1X() const;
  double Point1Y() const;
  double Point2X() const;
  double Point2Y() const;
  // Always 0; setting them changes nothing.
  double Point1Z() const { return 0; }
  double Point2Z() const { return 0; }
  void SetPoint1(double x, double y);
  void SetPoint2(double x, double y);
  bool Is3D() const { return FIs3D; }
  // The second coordinate's labels read "Y".
  void SetIs3D(bool value);
  // "First point (B)", "Second point (B*)".
  void SetCrossSectionLabelID(const std::string& label);

 private:
  bool FIs3D = false;
  std::vector<runtime::gui::TVrkValueEdit*> FFirst;
  std::vector<runtime::gui::TVrkValueEdit*> FSecond;
};

// "Cross section points" of a 3D line (two points) or a free plane (three
// points), each X, Y and Z.
class TFrmCrossSectionNPoints : public TFrmCrossSectionDefinition {
  Q_OBJECT

 public:
  TFrmCrossSectionNPoints(QWidget* owner, int count);
  int PointCount() const { return static_cast<int>(FPoints.size()); }
  geometry::TVrkPointRec Point(int index) const;
  void SetPoint(int index, const geometry::TVrkPointRec& value);
  // "First point (B)", "Second point (B*)", "Third point (B**)".
  void SetCrossSectionLabelID(const std::string& label);

 private:
  std::vector<std::vector<runtime::gui::TVrkValueEdit*>> FPoints;
};

class TFrmCrossSectionTwoPoints : public TFrmCrossSectionNPoints {
  Q_OBJECT

 public:
  explicit TFrmCrossSectionTwoPoints(QWidget* owner) : TFrmCrossSectionNPoints(owner, 2) {}
};

class TFrmCrossSectionThreePoints : public TFrmCrossSectionNPoints {
  Q_OBJECT

 public:
  explicit TFrmCrossSectionThreePoints(QWidget* owner) : TFrmCrossSectionNPoints(owner, 3) {}
};

// "Cross section": the location track bar (0 to 100, a tick every 2) moves
// the plane so that its offset along the normal is the value at the bar's
// place between the offsets of the model's extreme corners; "Infinte"
// switches the section between finite and infinite.
class TCrossectionManipulationForm : public QDialog {
  Q_OBJECT

 public:
  explicit TCrossectionManipulationForm(QWidget* owner);
  ~TCrossectionManipulationForm() override;

  // Takes the section (not owned) and shows its place and infinite flag;
  // a current offset outside the model puts the bar at an end.
  void SetData(results::TBaseCrossSection* crossSection);
  std::function<void(TCrossectionManipulationForm&)> OnChange;
  QSlider* Location() const { return FLocation; }
  QCheckBox* Infinite() const { return FInfinite; }
  double Min() const { return FMin; }
  double Max() const { return FMax; }

 private:
  void LocationChanged(int position);
  void InfiniteClicked(bool checked);

  results::TBaseCrossSection* FCrossSectionData = nullptr;
  double FMin = 0;
  double FMax = 0;
  double FCurrent = 0;
  bool FUpdating = false;
  QSlider* FLocation = nullptr;
  QCheckBox* FInfinite = nullptr;
};

}  // namespace vrk::views::gui
