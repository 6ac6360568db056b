#pragma once
// The result-grid dialog (TGridResultSizeForm, "Grid results"): offset,
// step distance and number of points of the regular result grid per axis,
// with the total number of grid points. Leaving a count edit recomputes the
// steps, leaving a step edit the counts. The caller reads the offset and
// step after OK.

#include <QDialog>

#include "views/result_grid_size.h"

class QLabel;
class QPushButton;

namespace vrk::runtime::gui {
class TVrkValueEdit;
}

namespace vrk::views::gui {

class TGridResultSizeForm : public QDialog {
  Q_OBJECT

 public:
  explicit TGridResultSizeForm(QWidget* owner = nullptr);
  // Stores where the form is, for the next time it opens.
  ~TGridResultSizeForm() override;

  void SetGridData(TGridResultType type, const geometry::TVrkPointRec& offset, const geometry::TVrkPointRec& step,
                   const geometry::TVrkPointRec& totalSize);
  geometry::TVrkPointRec GetResultGridOffSet() const { return FGrid.Offset; }
  geometry::TVrkPointRec GetResultGridStep() const { return FGrid.Step; }
  const TResultGridSize& Grid() const { return FGrid; }

  QLabel* lblAxis[3] = {};
  runtime::gui::TVrkValueEdit* edtOffset[3] = {};
  runtime::gui::TVrkValueEdit* edtDistance[3] = {};
  runtime::gui::TVrkValueEdit* edtNrPoints[3] = {};
  QLabel* lbltotalNrGridPoints = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 private:
  void ReadEdits();
  void ShowValues();
  void OffsetExit();
  void NrPointsExit();
  void DistanceExit();

  TResultGridSize FGrid;
};

}  // namespace vrk::views::gui
