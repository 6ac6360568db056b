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
#include <vector>

#include "curves/charts/curves_project.h"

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

}  // namespace vrk::curves::gui
