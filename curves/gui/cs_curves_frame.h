#pragma once
// The page of a chart's options that edits the cross-section curves state
// (the quantity along the section on the horizontal axis) and starts a new
// choice of steps; SelectCrossSectionCurveSteps asks for steps and hands
// them to a callback.

#include <QWidget>
#include <functional>

#include "curves/charts/graph.h"
#include "curves/charts/step_selection.h"

class QComboBox;
class QPushButton;

namespace vrk::curves::gui {

using TOnSelectSteps = std::function<void(const model::TStepList& steps, TPhaseSelectionStyle style)>;

// Does nothing without a callback; otherwise runs the step dialog with
// "properties" as the current selection and, when steps were chosen, takes
// the dialog's selection into "properties" and calls back. "beforeShow" as
// for SelectStepsForCurves.
void SelectCrossSectionCurveSteps(const TStepSelectionSource& source, TStepSelectionProperties& properties,
                                  const TOnSelectSteps& onSelectSteps, QWidget* parent = nullptr,
                                  const std::function<void(class TFormSelectSteps&)>& beforeShow = {});

class TfrCrossSectionCurves : public QWidget {
  Q_OBJECT

 public:
  // "graph" and "properties" must not be null (ECurvesError "Fatal error:
  // tried to assign an unassigned object to TAssignedObject"); neither is
  // owned.
  TfrCrossSectionCurves(QWidget* parent, TOnSelectSteps onSelectSteps, TGraph* graph,
                        TStepSelectionProperties* properties, TStepSelectionSource source);
  // Shows the state of the chart.
  void FillFrame();
  // Another step choice for "Select steps...": "properties" (not owned,
  // not null) and the callback replace the ones given when made.
  void SetStepChoice(TOnSelectSteps onSelectSteps, TStepSelectionProperties* properties, TStepSelectionSource source);
  QComboBox* LineVariableBox() const { return FLineVariable; }
  QPushButton* SelectStepsButton() const { return FSelectSteps; }

 private:
  TOnSelectSteps FOnSelectSteps;
  TGraph* FGraph;
  TStepSelectionProperties* FProperties;
  TStepSelectionSource FSource;
  QComboBox* FLineVariable;
  QPushButton* FSelectSteps;
};

}  // namespace vrk::curves::gui
