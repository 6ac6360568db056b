#pragma once
// The display-state form of the developer menu (TDisplayManForm, "Display
// view"): the geometry and view flags, display type, plot type,
// transparency and scan-line switches of a view's display manager, written
// back and redrawn on "Update". Which plot types a display type allows is
// the display manager kind's rule, handed in as PlotTypesOfReport.

#include <QDialog>
#include <functional>

#include "visualization/display_manager.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;

namespace vrk::reports {
class TReportInformationList;
}

namespace vrk::views::gui {

class TDisplayManForm : public QDialog {
  Q_OBJECT

 public:
  // "catalogue": the reports offered as display types (those of output
  // type image).
  TDisplayManForm(QWidget* owner, const reports::TReportInformationList& catalogue);
  // Stores where the form is, for the next time it opens.
  ~TDisplayManForm() override;

  // Stores the display manager (not owned) and loads the controls from it.
  void SetDisplayMan(visualization::TDisplayManager* displayManager);

  std::function<void()> DoDraw;
  std::function<visualization::TPlotTypeSet(const reports::TReportInformation& report)> PlotTypesOfReport;

  QListWidget* clBGeometryFlag = nullptr;
  QListWidget* clbViewFlag = nullptr;
  QComboBox* cbDisplayType = nullptr;
  QGroupBox* rgbPlotTypes = nullptr;
  QButtonGroup* PlotTypeButtons = nullptr;
  QCheckBox* cbZebra = nullptr;
  QCheckBox* cbSoilTransparent = nullptr;
  QCheckBox* cbContoursTransparent = nullptr;
  QCheckBox* cbSmoothing = nullptr;
  QCheckBox* cbDeformedRes = nullptr;
  QCheckBox* cbScalinePos = nullptr;
  QCheckBox* cbScanLineLabels = nullptr;
  QPushButton* btnUpdate = nullptr;

 private:
  void LoadFromDisplayManager();
  void EnablePlotTypes(const visualization::TPlotTypeSet& plotTypes);
  void DisplayTypeChanged();
  void UpdateClick();
  const reports::TReportInformation* SelectedReport() const;

  visualization::TDisplayManager* FDisplayManager = nullptr;
};

}  // namespace vrk::views::gui
