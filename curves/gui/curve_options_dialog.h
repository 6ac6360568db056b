#pragma once
// TfrmCurveOpt ("Settings"): the modal dialog that edits one chart. Tab
// "Chart" holds the chart's settings (axis titles, logarithmic axes,
// automatic or manual scaling, grids, chart name, orthonormal, exchanged
// and flipped axes, and for charts over dynamic time the frequency
// representation, the response-spectrum kind or the Arias percentage);
// one tab per curve holds that curve's display settings (title, line,
// fitting type, markers, visibility, minima and maxima) and the commands
// that add a curve from the clipboard, delete a curve and move it among
// the others.
//
// The chart tab is applied whenever it is left and on "OK" and "Apply";
// curve settings are edited on working copies and reach the chart only
// through "OK" and "Apply" (or a deletion, which applies). Adding,
// deleting and moving curves, and the frequency and response-spectrum
// choices act on the chart at once, so "Cancel" does not undo them.
//
// Regenerating a curve of another project and the cross-section curves
// page are not offered. Main thread only; the chart must outlive the dialog.

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "curves/charts/graph.h"
#include "curves/charts/graph_type_state.h"
#include "curves/charts/step_selection.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;

namespace vrk::curves::gui {

enum TFocusMode { fmFocusChartTab = 0, fmFocusActiveCurveTab = 1 };

// The current ranges of the chart on screen: x min, x max, y min, y max.
using TGetScaleFunc = std::function<void(double&, double&, double&, double&)>;

class TfrCrossSectionCurves;

class TfrmCurveOpt : public QDialog {
  Q_OBJECT
 public:
  TfrmCurveOpt(QWidget* parent, TGraph& graph, TGetScaleFunc onGetScale, TFocusMode focusMode);
  ~TfrmCurveOpt() override;

  // Fills the tabs from the chart (as showing the dialog does).
  void FillTabs(int activeCurve);
  // Offers "Select steps..." on the chart page of a chart of cross-section
  // curves (hidden otherwise; disabled for a chart opened from the
  // project's stored charts): "onSelectSteps" takes the steps chosen,
  // which change the chart at once, and the curve tabs follow it.
  void OfferCrossSectionSteps(TStepSelectionSource source, TStepSelectionProperties& properties,
                              std::function<void(const model::TStepList&, TPhaseSelectionStyle)> onSelectSteps);
  // "OK" and "Apply".
  void ApplySettings();

  // ---- controls, for tests ----
  QTabBar* CurveTab() const { return FCurveTab; }
  QWidget* ChartPage() const { return pnlChart; }
  QWidget* CurvePage() const { return pnlCurve; }
  QLineEdit *edXTitle = nullptr, *edYTitle = nullptr, *edGraphTitle = nullptr, *edTitle = nullptr;
  QCheckBox *ckXLog = nullptr, *ckYLog = nullptr;
  QRadioButton *rdXAutomatic = nullptr, *rdXManual = nullptr, *rdYAutomatic = nullptr, *rdYManual = nullptr;
  QLineEdit *edXMinimumScale = nullptr, *edXMaximumScale = nullptr, *edYMinimumScale = nullptr,
            *edYMaximumScale = nullptr;
  QCheckBox *ckShowHorGrid = nullptr, *ckShowVerGrid = nullptr;
  QComboBox* cbGridStyle = nullptr;
  QPushButton* cbGridColor = nullptr;
  QCheckBox *ckOrthonormal = nullptr, *ckExchangeAxes = nullptr, *ckFlipHor = nullptr, *ckFlipVer = nullptr;
  QGroupBox* gbDynamics = nullptr;
  QLabel* lblNoSpectrum = nullptr;
  QCheckBox *cbIsSpectrum = nullptr, *cbIsOtherFrequency = nullptr, *cbAriasIntensityInPercentage = nullptr;
  QRadioButton *rbFreq = nullptr, *rbRad = nullptr, *rbPeriod = nullptr;
  QGroupBox* gbPSAorDRT = nullptr;
  QRadioButton *rbPSA = nullptr, *rbDRF = nullptr;
  QComboBox* cbLineStyle = nullptr;
  QSpinBox* edLineWidth = nullptr;
  QPushButton* cbLineCol = nullptr;
  QCheckBox* ckFit = nullptr;
  QComboBox* cbFit = nullptr;
  QCheckBox *ckMarkers = nullptr, *ckMarkStartOfPhase = nullptr;
  QComboBox* cbMarkerStyle = nullptr;
  QSpinBox *edMarkerWidth = nullptr, *edPoints = nullptr;
  QPushButton* cbMarkerCol = nullptr;
  QCheckBox *cbShow = nullptr, *cbMinValue = nullptr, *cbMaxValue = nullptr;
  QPushButton* btShow = nullptr;
  QPushButton *btAddCurve = nullptr, *btDelete = nullptr, *btnBack = nullptr, *btnNext = nullptr,
              *btnRegenerate = nullptr;
  QPushButton *btOk = nullptr, *btCancel = nullptr, *btApply = nullptr;
  QLabel* lbDatName = nullptr;

  // "From current project..." of "&Add curve" (offered while set): runs
  // the curve generation wizard for a new curve; true when one was added.
  std::function<bool()> OnAddFromCurrentProject;
  // "From another project (pre-calc)..." and "(all)..." likewise.
  std::function<bool(bool all)> OnAddFromAnotherProject;
  // "&Regenerate..." (offered while set, for curves of the current
  // project): the wizard redefines curve "curveNo" (1-based); true when it
  // closed with OK.
  std::function<bool(int curveNo)> OnRegenerate;

  // The commands of the curve page.
  void AddCurveFromClipboard();
  void AddCurveFromCurrentProject();
  void AddCurveFromAnotherProject(bool all);
  void RegenerateCurve();
  // Without asking when "confirmed".
  void DeleteCurve(bool confirmed = false);
  void MoveCurve(int direction);
  // "Phases...": the modal phase choice of the shown curve. A changed
  // choice drops the curve's spectrum and marks the chart changed; the
  // working copy counts the active steps.
  void ChoosePhases();

 private:
  // The page left is stored first; a curve that "add" adds gets its tab.
  void AddCurveThrough(const std::function<bool()>& add);
  void BuildChartPage();
  void BuildCurvePage();
  void ShowPage(int tab);
  void ArrangeChartPage();
  void FillChartPage();
  void ApplyChartPage();
  void FillCurvePage(int tab);
  void StoreCurvePage(int tab);
  void LeavePage(int tab);
  void FourierCheck();
  void CheckState();
  void MarkersClicked();
  void IsSpectrumClicked();
  void FrequencyClicked();
  void OtherFrequencyClicked();
  void PSAorDRFClicked();
  TCurve& WorkingCopy(int index);
  void SetColourButton(QPushButton* button, TColor colour);
  TColor ColourOf(const QPushButton* button) const;

  TGraph& FGraph;
  TGetScaleFunc FOnGetScale;
  TFocusMode FFocusMode;
  // Charts of cross-section curves: the line variable of the horizontal
  // axis (the step choice is not offered here); Cancel restores it.
  TStepSelectionProperties FStepSelectionProperties;
  TLineVariableMode FLineVariableBefore = lvmLength;
  TfrCrossSectionCurves* FCrossSectionFrame = nullptr;
  bool FIsPreparationGoingOn = false;
  bool FChangingTabs = false;
  int FShownTab = -1;
  std::vector<std::unique_ptr<TCurve>> FbkuCurves;
  QTabBar* FCurveTab = nullptr;
  QStackedWidget* FPages = nullptr;
  QWidget* pnlChart = nullptr;
  QWidget* pnlCurve = nullptr;
};

// Shows the dialog modally for the chart (the chart view's "Settings").
void ShowCurveOptions(QWidget* sender, TGraph& graph, TGetScaleFunc onGetScale, TFocusMode focusMode);

}  // namespace vrk::curves::gui
