#pragma once
// TFrmCurveGen ("Curve generation"): the modal wizard that defines one
// curve of a chart, a new one or one being redefined, from a curve data
// container. Its page "Normal" (TCurveGenFrameNormal) chooses on each axis
// a curve point ("Project" for the project's own quantities: step, time,
// multipliers, forces, energies) and a quantity of it, with an "Invert
// sign" box; "&OK" is enabled while both axes hold a quantity (headings
// cannot be chosen; a hint below the axes says what is missing), writes the definition into the curve, has the
// container generate its data and marks the chart changed.
//
// A pre- or post-calculation point on the x axis leaves "Project" and the
// points of its own origin on the y axis. Further curves of a chart are
// offered only quantities of the data groups of its first curve.
//
// With dynamic data (dynamic time and points with accelerations) in a
// project of the dynamic kinds, a new chart offers the pages "PSA",
// "Amplification", "Fourier" and "Arias intensity" beside "Normal", and a
// chart of one of these kinds only its own page.
// Main thread only.

#include <QDialog>
#include <functional>
#include <vector>

#include "curves/charts/curve_generation.h"
#include "curves/charts/curves_project.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace vrk::curves::gui {

class TCurveGenFrameNormal : public QWidget {
  Q_OBJECT
 public:
  TCurveGenFrameNormal(QWidget* owner, const TCurveDataContainer& container, TGraph& graph, int curveNo,
                       const TCurvePoints* curvePoints);

  void FillFrame();
  bool CanSave() const { return !FX.Empty() && !FY.Empty(); }
  TCurve& SaveChanges();
  // Raised when CanSave may have changed.
  std::function<void(bool canSave)> OnChange;

  QComboBox* XData() const { return cbXData; }
  QComboBox* YData() const { return cbYData; }
  QTreeWidget* XTree() const { return VDContourTreeX; }
  QTreeWidget* YTree() const { return VDContourTreeY; }
  QCheckBox* XInvert() const { return ckXInvert; }
  QCheckBox* YInvert() const { return ckYInvert; }
  // Below the axes: why OK is disabled (no curve point chosen, no
  // quantity chosen); hidden while OK can be pressed.
  QLabel* Hint() const { return lbHint; }
  const TNormalAxisChoice& X() const { return FX; }
  const TNormalAxisChoice& Y() const { return FY; }

 private:
  enum class TOffer { All, PreCalc, PostCalc };
  struct TListEntry {
    const model::TNodeStressPoint* Point;
    model::TCurvePointCalcOrigin Origin;
  };
  void FillPointList(QComboBox* list, std::vector<TListEntry>& entries, TOffer offer, const TNormalAxisChoice& axis);
  void TakePoint(QComboBox* list, const std::vector<TListEntry>& entries, TNormalAxisChoice& axis);
  void BuildTree(QTreeWidget* tree, TAxes axis);
  void ReadTree(QTreeWidget* tree, TNormalAxisChoice& axis);
  void XListChanged();
  void YListChanged();
  TOffer YOffer() const;
  void UpdateHint();

  const TCurveDataContainer& FContainer;
  TGraph& FGraph;
  int FCurveNo;
  const TCurvePoints* FCurvePoints;
  bool FBuilding = false;
  TNormalAxisChoice FX, FY;
  std::vector<TListEntry> FXEntries, FYEntries;
  QComboBox *cbXData = nullptr, *cbYData = nullptr;
  QTreeWidget *VDContourTreeX = nullptr, *VDContourTreeY = nullptr;
  QCheckBox *ckXInvert = nullptr, *ckYInvert = nullptr;
  QLabel* lbHint = nullptr;
};

// The pages "Fourier" and "Arias intensity": a point with accelerations and
// one of its accelerations, velocities or displacements (Fourier) or
// accelerations (Arias) over dynamic time; the Fourier page chooses the
// amplitude or the power spectrum.
class TCurveGenFrameDynamic : public QWidget {
  Q_OBJECT
 public:
  // kind: dkFourierAmplitude for the Fourier page, dkArias or
  // dkResponseSpectrum (the "PSA" page: accelerations in 'g', damping
  // ratio in %, largest period in s, "Invert sign").
  TCurveGenFrameDynamic(QWidget* owner, const TCurveDataContainer& container, TGraph& graph, int curveNo,
                        const TCurvePoints* curvePoints, TDynamicCurveKind kind);

  // Raises ECurvesError "No suitable points found in the project" when no
  // point has accelerations.
  void FillFrame();
  bool CanSave() const { return FContourType != model::ctNone && FContourType != model::ctUndefined; }
  TCurve& SaveChanges();
  std::function<void(bool canSave)> OnChange;

  QComboBox* YData() const { return cbYData; }
  QTreeWidget* Tree() const { return VDContourTree; }
  QRadioButton* AmplitudeButton() const { return rbFourierAmplitudeSpectrum; }
  QRadioButton* PowerButton() const { return rbPowerSpectrum; }
  QDoubleSpinBox* Zeta() const { return edtZeta; }
  QDoubleSpinBox* EndTime() const { return edtEndTime; }
  QCheckBox* YInvert() const { return ckYInvert; }

 private:
  void PointChanged();
  void BuildTree();

  const TCurveDataContainer& FContainer;
  TGraph& FGraph;
  int FCurveNo;
  const TCurvePoints* FCurvePoints;
  bool FFourier;
  TDynamicCurveKind FKind;
  bool FBuilding = false;
  std::vector<TDynamicPoint> FPoints;
  TDynamicPoint FPoint;
  model::TContourType FContourType = model::ctNone;
  QComboBox* cbYData = nullptr;
  QTreeWidget* VDContourTree = nullptr;
  QRadioButton* rbFourierAmplitudeSpectrum = nullptr;
  QRadioButton* rbPowerSpectrum = nullptr;
  QDoubleSpinBox* edtZeta = nullptr;
  QDoubleSpinBox* edtEndTime = nullptr;
  QCheckBox* ckYInvert = nullptr;
};

// The page "Amplification": a top and a bottom point (of one origin) with
// accelerations and one of the bottom point's accelerations.
class TCurveGenFrameAmplification : public QWidget {
  Q_OBJECT
 public:
  TCurveGenFrameAmplification(QWidget* owner, const TCurveDataContainer& container, TGraph& graph, int curveNo,
                              const TCurvePoints* curvePoints);

  // Raises ECurvesError "No suitable points found in the project" when no
  // point has accelerations.
  void FillFrame();
  bool CanSave() const { return FContourType != model::ctNone && FContourType != model::ctUndefined; }
  TCurve& SaveChanges();
  std::function<void(bool canSave)> OnChange;

  QComboBox* TopData() const { return cbTopData; }
  QComboBox* BottomData() const { return cbBottomData; }
  QTreeWidget* Tree() const { return VDContourTree; }

 private:
  void TopChanged();
  void BottomChanged();

  const TCurveDataContainer& FContainer;
  TGraph& FGraph;
  int FCurveNo;
  const TCurvePoints* FCurvePoints;
  bool FBuilding = false;
  std::vector<TDynamicPoint> FTopPoints, FBottomPoints;
  TDynamicPoint FTop, FBottom;
  model::TContourType FContourType = model::ctNone;
  QComboBox* cbTopData = nullptr;
  QComboBox* cbBottomData = nullptr;
  QTreeWidget* VDContourTree = nullptr;
};

class TFrmCurveGen : public QDialog {
  Q_OBJECT
 public:
  TFrmCurveGen(QWidget* parent, const TCurveDataContainer& container, TGraph& graph, int curveNo,
               const TCurvePoints* curvePoints);

  // Null for a page not offered.
  TCurveGenFrameNormal* NormalFrame() const { return FCurveGenFrameNormal; }
  TCurveGenFrameDynamic* FourierFrame() const { return FCurveGenFrameFourier; }
  TCurveGenFrameDynamic* AriasFrame() const { return FCurveGenFrameArias; }
  TCurveGenFrameDynamic* PSAFrame() const { return FCurveGenFramePSA; }
  TCurveGenFrameAmplification* AmplificationFrame() const { return FCurveGenFrameAmplification; }
  QTabWidget* Pages() const { return pgMain; }
  QPushButton* OkButton() const { return btnOK; }
  QPushButton* CancelButton() const { return btnCancel; }

 private:
  QTabWidget* pgMain = nullptr;
  void PageChanged();
  TCurveGenFrameNormal* FCurveGenFrameNormal = nullptr;
  TCurveGenFrameDynamic* FCurveGenFrameFourier = nullptr;
  TCurveGenFrameDynamic* FCurveGenFrameArias = nullptr;
  TCurveGenFrameDynamic* FCurveGenFramePSA = nullptr;
  TCurveGenFrameAmplification* FCurveGenFrameAmplification = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;
};

// Shows the wizard for curve "curveNo" (1-based; the curve count plus one
// for a new curve); true when it closed with "&OK".
bool ShowCurveGeneration(QWidget* parent, const TCurveDataContainer& container, TGraph& graph, int curveNo,
                         const TCurvePoints* curvePoints);

// "Add curve from current project": the project's container (none: nothing
// happens), "The selected project has no data for curves." when it is
// empty, else the wizard for a new curve.
bool AddCurveFromCurrentProject(QWidget* parent, ICurvesProject& project, TGraph& graph);
// "Add curve from another project": the project the user chooses (its
// points chosen before the calculation, or "all" of them) opened for its
// curves; "The selected project has no data for curves." when it holds
// none and the chart does not chart project quantities alone; else the
// wizard for a new curve over its points.
bool AddCurveFromAnotherProject(QWidget* parent, ICurvesProject& project, TGraph& graph, bool all);
// "&Regenerate...": the wizard redefines curve "curveNo" (1-based) from
// the container it takes its data from: the project's own, or that of the
// other project the curve was made from (opened again when it is not open;
// false when it cannot be), over that project's curve points.
bool RegenerateCurve(QWidget* parent, ICurvesProject& project, TGraph& graph, int curveNo);

}  // namespace vrk::curves::gui
