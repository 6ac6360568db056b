/*
 * Lets the user pick the line variable of a chart's cross-section curves and choose steps for new
 * ones. The combo box writes straight into the graph's TCsCurveGraphState, and FillFrame reads it
 * back. The button runs the step dialog, whose result goes first into the shared properties and
 * then to the callback.
 */
#include "curves/gui/cs_curves_frame.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "curves/curves_errors.h"
#include "curves/gui/step_selection_dialog.h"
#include "runtime/translation.h"

namespace vrk::curves::gui {

namespace {
QString TrFrame(const char* text) { return QString::fromStdString(runtime::TranslateUiText(text)); }
}  // namespace

void SelectCrossSectionCurveSteps(const TStepSelectionSource& source, TStepSelectionProperties& properties,
                                  const TOnSelectSteps& onSelectSteps, QWidget* parent,
                                  const std::function<void(TFormSelectSteps&)>& beforeShow) {
  if (!onSelectSteps) return;
  TStepSelectionResult result = SelectStepsForCurves(source, properties, parent, beforeShow);
  // No steps means nothing was chosen: the properties keep their old selection and the callback
  // does not run.
  if (result.Steps.empty()) return;
  properties.Assign(result.Properties);
  onSelectSteps(result.Steps, result.Properties.PhaseSelectionStyle);
}

TfrCrossSectionCurves::TfrCrossSectionCurves(QWidget* parent, TOnSelectSteps onSelectSteps, TGraph* graph,
                                             TStepSelectionProperties* properties, TStepSelectionSource source)
    : QWidget(parent),
      FOnSelectSteps(std::move(onSelectSteps)),
      FGraph(graph),
      FProperties(properties),
      FSource(std::move(source)),
      FLineVariable(new QComboBox(this)),
      FSelectSteps(new QPushButton(TrFrame("Select steps..."), this)) {
  // A graph without a cross-section state is refused too, because the combo box handler and
  // FillFrame dereference that state unchecked.
  if (graph == nullptr || properties == nullptr || graph->CsCurveGraphState() == nullptr)
    throw ECurvesError(kUnassignedObjectMessage);
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(TrFrame("Cross section curves"), this);
  layout->addWidget(group);
  auto* row = new QHBoxLayout(group);
  row->addWidget(new QLabel(TrFrame("Line variable"), group));
  row->addWidget(FLineVariable, 1);
  row->addWidget(FSelectSteps);
  // The item index is cast to TLineVariableMode, so this order must match the enum; Z comes last
  // so that the other indexes are the same in 2D and 3D.
  for (const char* text : {"Length", "Angle", "X", "Y"}) FLineVariable->addItem(TrFrame(text));
  if (graph->Is3D()) FLineVariable->addItem(TrFrame("Z"));
  // Connected after the items are added: the first addItem selects index 0, which would otherwise
  // overwrite the mode stored in the graph.
  connect(FLineVariable, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (index >= 0) FGraph->CsCurveGraphState()->SetLineVariableMode(static_cast<TLineVariableMode>(index));
  });
  // The members are read at the click, so SetStepChoice takes effect without connecting again.
  connect(FSelectSteps, &QPushButton::clicked, this,
          [this] { SelectCrossSectionCurveSteps(FSource, *FProperties, FOnSelectSteps, this); });
  FillFrame();
}

void TfrCrossSectionCurves::SetStepChoice(TOnSelectSteps onSelectSteps, TStepSelectionProperties* properties,
                                          TStepSelectionSource source) {
  if (properties == nullptr) throw ECurvesError(kUnassignedObjectMessage);
  FOnSelectSteps = std::move(onSelectSteps);
  FProperties = properties;
  FSource = std::move(source);
}

void TfrCrossSectionCurves::FillFrame() {
  const TCsCurveGraphState& state = *FGraph->CsCurveGraphState();
  FLineVariable->setCurrentIndex(static_cast<int>(state.LineVariableMode()));
  FSelectSteps->setEnabled(!state.IsLoadedFromCurvesManager());
}

}  // namespace vrk::curves::gui
