// The result-grid dialog and the phase tree of the developer menu.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeWidget>
#include <cmath>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include "model/phases/phase_data.h"
#include "runtime/gui/value_edit.h"

#include "reports/flag_manager.h"
#include "reports/report_information.h"
#include "views/gui/display_man_form.h"
#include "views/gui/grid_result_size_form.h"
#include "views/gui/phase_tree_form.h"

namespace vrk::views::gui {
namespace {

// Sizes and steps give the counts: 100 / 2 = 50 points along X and 50 / 5 = 10 along Y. The Z size
// of 0 is raised to 1, which with a step of 1 makes the single layer of the total 50 * 10 * 1 =
// 500.
TEST(GridResultSizeForm, RowsAndCountsByGridType) {
  TGridResultSizeForm form;
  form.SetGridData(TGridResultType::grtxy, {0, 0, 0}, {2, 5, 1}, {100, 50, 0});
  EXPECT_EQ(form.lblAxis[0]->text(), "X");
  // The form is not shown here, so isVisible would be false for every child; isVisibleTo tells
  // whether the row would appear once the form does.
  EXPECT_FALSE(form.lblAxis[2]->isVisibleTo(&form)) << "a 2D grid has no third row";
  EXPECT_FALSE(form.edtDistance[2]->isVisibleTo(&form));
  EXPECT_DOUBLE_EQ(form.Grid().TotalSize.Z, 1) << "the Z size is at least 1";
  EXPECT_DOUBLE_EQ(form.edtNrPoints[0]->Value(), 50);
  EXPECT_DOUBLE_EQ(form.edtNrPoints[1]->Value(), 10);
  EXPECT_EQ(form.lbltotalNrGridPoints->text(), "Total number of gridpoints = 500") << "one layer";

  // The same form is used again, so the captions and rows of the grid before must be undone: the
  // second row goes with one axis and has to come back with two.
  form.SetGridData(TGridResultType::grt1, {0, 0, 0}, {1, 1, 1}, {10, 10, 10});
  EXPECT_EQ(form.lblAxis[0]->text(), "Axis 1");
  EXPECT_FALSE(form.lblAxis[1]->isVisibleTo(&form));
  form.SetGridData(TGridResultType::grt12, {0, 0, 0}, {1, 1, 1}, {10, 10, 10});
  EXPECT_EQ(form.lblAxis[1]->text(), "Axis 2");
  EXPECT_TRUE(form.lblAxis[1]->isVisibleTo(&form));
}

// A step of 0 allows no division, and one of 1e300 leaves no whole interval in the size. Both end
// at the largest size over thirty, 60 / 30 = 2, used for all three axes: 30, 15 and 7.5 points.
TEST(GridResultSizeForm, StepsWithoutCountsFallBackToAThirtiethOfTheLargestSize) {
  TResultGridSize grid;
  for (const geometry::TVrkPointRec step :
       {geometry::TVrkPointRec{0, 0, 0}, geometry::TVrkPointRec{1e300, 1e300, 1e300}}) {
    grid.SetGridData(TGridResultType::grtxyz, {}, step, {60, 30, 15});
    EXPECT_DOUBLE_EQ(grid.Step.X, 2);
    EXPECT_DOUBLE_EQ(grid.Counts.X, 30);
    EXPECT_EQ(grid.TotalPoints(), 30 * 15 * 8);  // 7.5 rounds up to 8
  }
}

// An edited count recomputes the step (100 / 4 = 25) and an edited step the count (100 / 50 = 2).
// With Z still at 100 / 10 = 10 points the total is 4 * 2 * 10 = 80.
TEST(GridResultSizeForm, LeavingAnEditKeepsCountsAndStepsConsistent) {
  TGridResultSizeForm form;
  form.SetGridData(TGridResultType::grtxyz, {1, 2, 3}, {10, 10, 10}, {100, 100, 100});
  form.edtNrPoints[0]->SetValue(4);
  // The signal is emitted by hand to stand for the user leaving the edit after typing.
  emit form.edtNrPoints[0]->editingFinished();
  EXPECT_DOUBLE_EQ(form.GetResultGridStep().X, 25);
  EXPECT_DOUBLE_EQ(form.edtDistance[0]->Value(), 25);
  form.edtDistance[1]->SetValue(50);
  emit form.edtDistance[1]->editingFinished();
  EXPECT_DOUBLE_EQ(form.edtNrPoints[1]->Value(), 2);
  EXPECT_EQ(form.lbltotalNrGridPoints->text(), "Total number of gridpoints = 80");
  form.edtOffset[2]->SetValue(-7);
  emit form.edtOffset[2]->editingFinished();
  EXPECT_DOUBLE_EQ(form.GetResultGridOffSet().Z, -7);
  // No editingFinished follows here, so the limit is shown to lie in the edit itself and not in
  // the form's handler.
  form.edtDistance[2]->SetValue(0);
  EXPECT_DOUBLE_EQ(form.edtDistance[2]->Value(), 0.001) << "the edit's minimum refuses 0";
}

std::unique_ptr<model::TPhaseData> Phase(int id, int start, int first, int last) {
  auto phase = std::make_unique<model::TPhaseData>();
  phase->SetID(id);
  phase->Parameters().StartPhase = start;
  phase->SetFirstStep(first);
  phase->SetLastStep(last);
  phase->ParameterStrings().Desc = "Phase_" + std::to_string(id);
  return phase;
}

// Phase 0, with start phase -1, becomes the only top item; 1 and 2 hang below it and 3 below 1. An
// unknown start phase does not make a phase a second root, so 4 stays out of the tree.
TEST(PhaseTreeForm, PhasesByStartPhase) {
  model::TPhaseDataList phases;
  phases.Add(Phase(0, -1, 0, 1));
  phases.Add(Phase(1, 0, 2, 5));
  phases.Add(Phase(2, 0, 6, 9));
  phases.Add(Phase(3, 1, 10, 12));
  phases.Add(Phase(4, 17, 13, 14));  // start phase not in the list
  phases.Add(Phase(5, 6, 15, 15));   // 5 and 6 start from each other
  phases.Add(Phase(6, 5, 16, 16));
  TPhaseTreeForm form(nullptr, phases);
  QTreeWidget& tree = *form.VirtualStringTree;
  EXPECT_EQ(tree.headerItem()->text(2), "First step");
  ASSERT_EQ(tree.topLevelItemCount(), 1);
  QTreeWidgetItem* root = tree.topLevelItem(0);
  EXPECT_EQ(root->text(0), "Phase_0");
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(0)->text(1), "1");
  EXPECT_EQ(root->child(0)->text(2), "2");
  EXPECT_EQ(root->child(0)->text(3), "5");
  ASSERT_EQ(root->child(0)->childCount(), 1);
  EXPECT_EQ(root->child(0)->child(0)->text(1), "3");
  // Counts the items at every depth. Four of the seven phases means that 4, 5 and 6 appear
  // nowhere, and that the pair starting from each other does not keep the building from ending.
  int items = 0;
  for (QTreeWidgetItemIterator it(&tree); *it; ++it) ++items;
  EXPECT_EQ(items, 4);
}

TEST(DisplayManForm, LoadsAndWritesBackTheDisplayState) {
  // Two image reports with a table between them, so that a report's place in the catalogue (2 for
  // the last) differs from its row in the combo box (1), which skips the table.
  reports::TReportInformationList catalogue;
  for (const auto& [type, output] :
       {std::pair{model::ctUtot, reports::otImage}, std::pair{model::ctUx, reports::otTable},
        std::pair{model::ctUx, reports::otImage}}) {
    auto report = std::make_unique<reports::TReportInformation>();
    report->SetOutputType(output);
    if (output == reports::otImage)
      report->SetScalarContour(0, type);
    else
      report->SetContourCount(0);
    catalogue.Add(std::move(report));
  }
  visualization::TDisplayManager display(catalogue.Items(2), visualization::TDisplayManProjectData{},
                                         reports::TFlagManager::Create<reports::TFlagManager>(5, true));
  // Only these two plot types are allowed. The button ids are the plot type values, so button 3
  // must be enabled and button 4 not.
  display.ApplyPlotTypeSet({plot::ptNone, static_cast<plot::TPlotType>(3)}, static_cast<plot::TPlotType>(3));
  display.SetPlotType(static_cast<plot::TPlotType>(3));
  display.SetScanLineType(visualization::TScanLineType::sltPosition);
  display.SetSoilTransparent(true);
  TDisplayManForm form(nullptr, catalogue);
  EXPECT_EQ(form.cbDisplayType->count(), 2) << "only image reports";
  EXPECT_EQ(form.clBGeometryFlag->count(), 92);
  EXPECT_EQ(form.clbViewFlag->count(), 7);
  form.SetDisplayMan(&display);
  EXPECT_EQ(form.cbDisplayType->currentIndex(), 1) << "the report of the same main quantity";
  EXPECT_TRUE(form.PlotTypeButtons->button(3)->isEnabled());
  EXPECT_FALSE(form.PlotTypeButtons->button(4)->isEnabled());
  EXPECT_TRUE(form.PlotTypeButtons->button(3)->isChecked());
  EXPECT_TRUE(form.cbScalinePos->isChecked());
  EXPECT_TRUE(form.cbSoilTransparent->isChecked());
  // List rows count from 0 and geometry flags from 1: row 17 is flag 18, and row 0 is flag 1.
  EXPECT_EQ(form.clBGeometryFlag->item(17)->checkState(), Qt::Checked) << "flag 18 is on in every new manager";

  int draws = 0;
  form.DoDraw = [&] { ++draws; };
  form.cbScalinePos->setChecked(false);
  form.cbSoilTransparent->setChecked(false);
  form.clBGeometryFlag->item(17)->setCheckState(Qt::Unchecked);
  form.clBGeometryFlag->item(0)->setCheckState(Qt::Checked);
  // Cleared after the edits and just before the click, so that the changed mark checked at the end
  // can come only from the update.
  display.SetChangedDisplaySettings(false);
  form.btnUpdate->click();
  // The counter has run since before the edits, so the one draw is for the whole batch and none is
  // made per box.
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(display.ScanLineType(), visualization::TScanLineType::sltPosition)
      << "an unticked box does not switch off a position scan line";
  EXPECT_FALSE(display.SoilTransparent());
  EXPECT_FALSE(display.FlagManager()->IsGeometryFlagSet(18));
  EXPECT_TRUE(display.FlagManager()->IsGeometryFlagSet(1));
  EXPECT_TRUE(display.ChangedDisplaySettings());
}

}  // namespace
}  // namespace vrk::views::gui
