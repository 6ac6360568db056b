// The cross-section curves page of a chart's options.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>

#include "curves/curves_errors.h"
#include "curves/gui/cs_curves_frame.h"
#include "results/datamodel/data_model.h"

namespace vrk::curves::gui {
namespace {

// Checks the options page for cross-section curves against a bare graph project that holds only
// phases, a results model and a project type. The page is built on a graph whose cross-section
// state is set beforehand, so the first checks show what it reads from that state. Changing the
// combo box then shows what it writes back, and a later refill shows a changed state reaching the
// button. Missing constructor arguments and an empty callback come last.
class TFrameGraphProject : public IGraphProject {
 public:
  explicit TFrameGraphProject(model::TProjectType type) : FType(type) {}
  results::TDataModel* DataModel() override { return &Model; }
  const model::TPhaseDataList* PhaseList() override { return &Phases; }
  model::TProjectType ProjectType() override { return FType; }
  files::TProjectDir* ProjectDir() override { return nullptr; }
  bool PhaseTimeSteps(const model::TPhaseData&, double&, double&) override { return false; }
  model::TPhaseDataList Phases;
  // Takes the address of Phases, so Phases stays declared above it: members are built in
  // declaration order and destroyed in reverse.
  results::TDataModel Model{&Phases, nullptr};

 private:
  model::TProjectType FType;
};

TEST(CrossSectionCurvesFrame, LineVariablesAndStoredCharts) {
  TStepSelectionProperties properties;
  for (auto [type, items] : {std::pair{model::pt2DKindA, 4}, std::pair{model::pt3DKindD, 5}}) {
    TFrameGraphProject project(type);
    TGraph graph(&project);
    graph.SetGraphType(gtCrossSectionCurves);
    // Set before the page is built: index 3 is then found as its starting entry.
    graph.CsCurveGraphState()->SetLineVariableMode(lvmY);
    TfrCrossSectionCurves frame(nullptr, {}, &graph, &properties, {});
    EXPECT_EQ(frame.LineVariableBox()->count(), items);
    EXPECT_EQ(frame.LineVariableBox()->currentIndex(), 3);
    EXPECT_TRUE(frame.SelectStepsButton()->isEnabled());
    frame.LineVariableBox()->setCurrentIndex(0);
    EXPECT_EQ(graph.CsCurveGraphState()->LineVariableMode(), lvmLength);
    // A chart opened from the stored charts takes no new steps.
    graph.CsCurveGraphState()->SetIsLoadedFromCurvesManager(true);
    // The flag was changed in the graph's state, not through the page, so the page is filled again
    // before its button is checked.
    frame.FillFrame();
    EXPECT_FALSE(frame.SelectStepsButton()->isEnabled());
  }
  TFrameGraphProject project(model::pt2DKindA);
  TGraph graph(&project);
  EXPECT_THROW(TfrCrossSectionCurves(nullptr, {}, nullptr, &properties, {}), ECurvesError);
  EXPECT_THROW(TfrCrossSectionCurves(nullptr, {}, &graph, nullptr, {}), ECurvesError);
  // Without a callback nothing is asked.
  SelectCrossSectionCurveSteps({}, properties, {});
}

}  // namespace
}  // namespace vrk::curves::gui
