#pragma once
// TFrameCurvePoints: the list of a project's chosen curve points (those
// chosen before the calculation, then, in a post-calculation selection
// mode, those chosen after it) with their name, coordinates, origin
// ("Pre-calc", "Post-calc") and the object they take their data from.
// "Delete" removes the selected point from the project's selection and
// "Rename" (also a double click) asks for its new identification; both
// only for points of the project's selection mode. The curves manager
// window shows it on its "Curve points" page.
//
// The project must outlive its time in the frame. Main thread only.

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "curves/charts/curves_project.h"
#include "geometry/point.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace vrk::curves::gui {

class TFrameCurvePoints : public QWidget {
  Q_OBJECT
 public:
  TFrameCurvePoints(QWidget* owner, ICurvesProject* project);

  // Another project (null: none): the list is filled again, the first
  // entry selected.
  void UpdateProject(ICurvesProject* project);
  // Fills the list again, keeping the selected index.
  void SelectionChanged();
  // The width of every column but "Data from" (96 dots per inch).
  int TotalColumnWith() const { return FTotalColumnWidth; }

  void DeleteSelectedPoint();
  // "newIdentification" in place of asking (tests); empty: ask.
  void RenameSelectedPoint(const std::string& newIdentification = {});

  QTreeWidget* Points() const { return elvPoints; }
  QPushButton* DeleteButton() const { return btnDeleteDataPoint; }
  QPushButton* RenameButton() const { return btnRename; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct TEntry {
    const model::TNodeStressPoint* Point;
    model::TCurvePointCalcOrigin Origin;
  };
  void Fill();
  void ItemChanged();
  bool Editable(const TEntry& entry) const;
  const TEntry* Selected() const;

  ICurvesProject* FProject;
  int FTotalColumnWidth = 0;
  std::vector<TEntry> FEntries;
  QTreeWidget* elvPoints = nullptr;
  QPushButton* btnDeleteDataPoint = nullptr;
  QPushButton* btnRename = nullptr;
};

// The search for the curve points nearest to a position (a new list the
// caller owns).
using TCurvePointSearchFunc =
    std::function<std::unique_ptr<model::TNodeStressPointList>(const geometry::TVrkPointRec& point)>;

// The nearest points of the project's model to a position.
TCurvePointSearchFunc ModelCurvePointSearch(ICurvesProject& project);

// TFrameCurveSelectPoints: finds candidate points, the nearest to typed-in
// coordinates ("Search closest", while a search is given; the first 50) or
// those with a number ("Search"), and lists them with a check box that is
// ticked while the project's active curve points hold the point; ticking
// adds the point to them, unticking removes it. A 2D project has no z.
class TFrameCurveSelectPoints : public QWidget {
  Q_OBJECT
 public:
  TFrameCurveSelectPoints(QWidget* owner, ICurvesProject* project);

  void UpdateProject(ICurvesProject* project);
  void SetCurvePointSearchFunc(TCurvePointSearchFunc search);
  bool HasSearch() const { return static_cast<bool>(FCurvePointSearchFunc); }
  void SetSelectedPoint(const geometry::TVrkPointRec& point);
  void SearchClosest();
  void SearchId();
  // Ticks the found points the project's active curve points now hold.
  void RefreshTicks();

  QLineEdit* CoordinateX() const { return speCoordinateX; }
  QLineEdit* CoordinateY() const { return speCoordinateY; }
  QLineEdit* CoordinateZ() const { return speCoordinateZ; }
  QLineEdit* SearchIdEdit() const { return edtSearchId; }
  QPushButton* SearchPointsButton() const { return btnSearchPoints; }
  QPushButton* SearchIdButton() const { return btnSearchID; }
  QTreeWidget* Found() const { return elvClosest; }

 private:
  void BuildColumns();
  void FillList();
  void ItemChanged(int row, bool checked);

  ICurvesProject* FProject;
  TCurvePointSearchFunc FCurvePointSearchFunc;
  std::unique_ptr<model::TNodeStressPointList> FClosestNodesAndStressPoints;
  bool FFilling = false;
  QLineEdit *speCoordinateX = nullptr, *speCoordinateY = nullptr, *speCoordinateZ = nullptr, *edtSearchId = nullptr;
  QLabel *lblZ = nullptr, *lblUnitX = nullptr, *lblUnitY = nullptr, *lblUnitZ = nullptr;
  QPushButton *btnSearchPoints = nullptr, *btnSearchID = nullptr;
  QTreeWidget* elvClosest = nullptr;
};

// TFormSelectPoints ("Select points"): the curve point list above the
// search for points (the search frame fills the rest), as a result view
// docks it in its point panel, headed by the caption "Select points for
// curves". Both lists follow the project's selection;
// "DesiredParentWidth" is the width the list's columns want.
class TFormSelectPoints : public QWidget {
  Q_OBJECT
 public:
  TFormSelectPoints(QWidget* owner, ICurvesProject* project);
  ~TFormSelectPoints() override;

  // Fills the curve point list again and ticks the found points anew.
  void SelectionChanged();
  void SetCurvePointSearchFunc(TCurvePointSearchFunc search);
  void SetSelectedPoint(const geometry::TVrkPointRec& point);
  int DesiredParentWidth() const;

  TFrameCurvePoints* CurvePointsFrame() const { return FFrameCurvePoints; }
  TFrameCurveSelectPoints* SelectPointsFrame() const { return FrameCurveSelectPoints; }
  QLabel* Caption() const { return FCaption; }

 private:
  ICurvesProject* FProject;
  QLabel* FCaption = nullptr;
  TFrameCurvePoints* FFrameCurvePoints = nullptr;
  TFrameCurveSelectPoints* FrameCurveSelectPoints = nullptr;
};

}  // namespace vrk::curves::gui
