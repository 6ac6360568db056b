#pragma once
// The bases of views that show curves along a cross section.
//
// TVisualizationCurvesBase owns the chart control of such a view (titled
// "Cross section", bold 14 point, both axes automatic, the legend without
// background) and turns it into pictures inside the project's plot frame:
// an SVG file and an SVG on the clipboard (1800 x 1250 at 150 pixels per
// inch), a bitmap on the clipboard and a picture for reports (1800 x 1250
// at the record's font scaling, the chart laid out at 96 / scaling of the
// frame's size), and a landscape printed page. The legend is drawn only
// when the record asks for it; the chart on screen is left as it was.
// Views that hand their values to table views answer GetCurveTableData.
//
// TVisualizationDataCurvesBase is the view data of such views: Initialize
// makes its display manager (from the one given, which may be null), then
// its visualization. Main thread only.

#include <QByteArray>
#include <QPointer>
#include <memory>
#include <string>

#include "curves/charts/base_curve_table_data.h"
#include "curves/charts/curves_project.h"
#include "curves/gui/curve_chart.h"
#include "visualization/print_record.h"
#include "visualization/visualization_data_base.h"

class QPrinter;

namespace vrk::visualization {
class TDisplayManager;
}

namespace vrk::curves::gui {

class TVisualizationCurvesBase {
 public:
  // "project" (may be null) gives the plot frame; not owned.
  explicit TVisualizationCurvesBase(ICurvesProject* project);
  virtual ~TVisualizationCurvesBase();
  TVisualizationCurvesBase(const TVisualizationCurvesBase&) = delete;
  TVisualizationCurvesBase& operator=(const TVisualizationCurvesBase&) = delete;

  // Null once the window that took the chart over has freed it.
  TVisualizationCurveChart* Chart() const { return FChart.data(); }
  ICurvesProject* ProjectManager() const { return FProjectManager; }

  // An empty file name writes nothing (false); a file that cannot be
  // written raises ECurvesError naming it.
  bool ExportPlot(const std::string& fileName, const visualization::TPrintRecord& record);
  void PlotToClipboardWMF(const visualization::TPrintRecord& record);
  void PlotToClipboardBM(const visualization::TPrintRecord& record);
  // The SVG document of the picture for reports.
  QByteArray PlotToGraphic(const visualization::TPrintRecord& record);
  void PlotToPrinter(const visualization::TPrintRecord& record, QPrinter& printer);

  // The values along the section for table views; none by default.
  virtual std::unique_ptr<TBaseCurveTableDataList> GetCurveTableData() { return nullptr; }

 private:
  ICurvesProject* FProjectManager;
  QPointer<TVisualizationCurveChart> FChart;
};

class TVisualizationDataCurvesBase : public visualization::TVisualizationDataBase {
 public:
  // "displayManager" (not owned, may be null) is handed to
  // CreateDisplayManager by Initialize.
  TVisualizationDataCurvesBase(visualization::IVisualizationProject* project,
                               visualization::TDisplayManager* displayManager);
  ~TVisualizationDataCurvesBase() override;

  virtual TVisualizationCurvesBase* GetVisualizationCurvesBase() const = 0;
  // CreateDisplayManager with the display manager given, then
  // CreateVisualization.
  void Initialize() override;
  visualization::TDisplayManager* DisplayManager() const { return FDisplayManager; }

 protected:
  virtual void CreateVisualization() = 0;
  // Sets FDisplayManager; the base takes the one given.
  virtual void CreateDisplayManager(visualization::TDisplayManager* displayManager) {
    FDisplayManager = displayManager;
  }
  visualization::TDisplayManager* FDisplayManager = nullptr;

 private:
  visualization::TDisplayManager* FGivenDisplayManager;
};

}  // namespace vrk::curves::gui
