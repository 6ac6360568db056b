// The window of cross-section structure views: its section's definition
// by kind (the height of a horizontal section, the points of the others,
// read-only), the keys that move the section (Ctrl 1 %, Ctrl+Shift 0.1 % of
// the mesh diagonal; without Ctrl nothing), a move that leaves the plate
// taken back, a pop-up without curve entries, "Table" (menu, pop-up, the
// main window's button) and "Cross section curves" while the program gives
// the view them.
#include "views/gui/frm_visualization_cs_structures.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <memory>
#include <vector>

#include "model/definitions/data_model_texts.h"
#include "reports/report_registration.h"
#include "visualization/tests/cs_structure_view_project.h"

namespace vrk::views::gui {
namespace {

using results::TCrossSectionPoints;
using visualization::structure_test::TCSStructureViewProject;

class CSStructuresViewForm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    model::InitializeDataModelTexts();
    reports::InitializeOutputReports();
  }
  static void TearDownTestSuite() { reports::FinalizeOutputReports(); }
  CSStructuresViewForm() { visualization::structure_test::AddCutPlate(Project.DataModel); }

  std::unique_ptr<TFormVisualizationCSStructures> Form(const TCrossSectionPoints& points) {
    const std::vector<std::int32_t> plate = {0};
    auto data = std::make_unique<visualization::TVisualizationDataCSStructures>(
        Project, nullptr, model::TModelComponentSet{model::esPlate}, &plate, 3, points);
    TViewModeContext modes;
    modes.Set = TViewModeSet::vmsStructures;
    modes.Is3D = true;
    modes.CallType = static_cast<int>(model::TCallType::CalculationResults);
    modes.ShowsPlanarStructures = true;
    return std::make_unique<TFormVisualizationCSStructures>(std::move(data), &Project, modes);
  }

  TCSStructureViewProject Project;
};

TEST_F(CSStructuresViewForm, TheDefinitionByTheSectionsKindReadOnly) {
  struct TCase {
    TCrossSectionPoints Points;
    bool Height;
    int PointCount;  // 0: the height form; 2 with the plan form of two points
  };
  const TCase cases[] = {
      {TCrossSectionPoints::CreateHorizontalCSPoints(1), true, 0},
      {TCrossSectionPoints::CreateVerticalCSPoints({1, 0, 0}, {1, 2, 0}, true), false, 2},
      {TCrossSectionPoints::CreateFreeCSPoints({1, 0, 0}, {1, 2, 0}, {1.2, 0, 2}), false, 3},
      {TCrossSectionPoints::Create3DLineCSPoints({1, 0.5, 0}, {1, 0.5, 2}, false), false, 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Points.ToString());
    std::unique_ptr<TFormVisualizationCSStructures> form = Form(c.Points);
    EXPECT_EQ(form->CrossSectionNumber(), 3);
    EXPECT_EQ(form->GetDescription(), "Cross section structures D-D*");
    EXPECT_EQ(form->ViewTypeImage(), 36) << "a 3D project's section too";
    ASSERT_NE(form->CrossSectionMenuItem("mnuCrossSectionHeight"), nullptr);
    EXPECT_EQ(form->CrossSectionMenuItem("mnuCrossSectionHeight")->isVisible(), c.Height);
    EXPECT_EQ(form->CrossSectionMenuItem("mnuCrossSectionPoints")->isVisible(), !c.Height);
    EXPECT_EQ(form->CrossSectionMenuItem("mnuCrossSectionHeight")->isEnabled(), c.Height);
    form->ShowDefinition();
    TFrmCrossSectionDefinition* definition = form->DefinitionForm();
    ASSERT_NE(definition, nullptr);
    EXPECT_FALSE(definition->OkButton()->isVisible()) << "read-only";
    if (c.Height) {
      auto* height = dynamic_cast<TFrmCrossSectionHeight*>(definition);
      ASSERT_NE(height, nullptr);
      EXPECT_NEAR(height->Height(), 1, 1e-12);
    } else if (c.Points.CSType == model::cstVertical) {
      EXPECT_NE(dynamic_cast<TFrmCrossSectionPoints*>(definition), nullptr);
    } else {
      auto* points = dynamic_cast<TFrmCrossSectionNPoints*>(definition);
      ASSERT_NE(points, nullptr);
      EXPECT_EQ(points->PointCount(), c.PointCount);
      EXPECT_EQ(points->Point(1).Y, c.Points.P2.Y);
    }
    definition->close();
  }
}

TEST_F(CSStructuresViewForm, CtrlKeysMoveTheSectionAndAMoveOffThePlateIsTakenBack) {
  std::unique_ptr<TFormVisualizationCSStructures> form = Form(TCrossSectionPoints::CreateHorizontalCSPoints(1));
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  const results::TBaseCrossSection& section = form->CSStructureData().CrossSectionData();
  const double diagonal = Project.DataModel.MeshDiag();
  QTest::keyClick(form.get(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_NEAR(section.HeightValue(), 1 + 0.01 * diagonal, 1e-12);
  QTest::keyClick(form.get(), Qt::Key_Minus, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_NEAR(section.HeightValue(), 1 + 0.009 * diagonal, 1e-12);
  QTest::keyClick(form.get(), Qt::Key_BracketLeft, Qt::ControlModifier);
  EXPECT_NEAR(section.HeightValue(), 1 - 0.001 * diagonal, 1e-12);
  QTest::keyClick(form.get(), Qt::Key_Plus);
  QTest::keyClick(form.get(), Qt::Key_Minus, Qt::ShiftModifier);
  EXPECT_NEAR(section.HeightValue(), 1 - 0.001 * diagonal, 1e-12) << "no move without Ctrl";
  // "Move cross section backward" until below the plate's foot at 0.4:
  // the last move is taken back.
  QAction* backward = form->CrossSectionMenuItem("mnuMoveCrossSectionDown");
  ASSERT_NE(backward, nullptr);
  for (int i = 0; i < 30; ++i) backward->trigger();
  EXPECT_GE(section.HeightValue(), 0.4);
  EXPECT_LT(section.HeightValue(), 0.4 + 0.01 * diagonal);
  EXPECT_TRUE(form->CSStructureData().CSVisualization()->HasCorrectData());
  // The pop-up offers no curve entries.
  form->OnPopupMenuPopup({10, 10});
  for (const char* name : {"mnuUseinCurves", "mnuCreateChart"}) {
    ASSERT_NE(form->StructureMenuItem(name), nullptr);
    EXPECT_FALSE(form->StructureMenuItem(name)->isVisible()) << name;
  }
}

TEST_F(CSStructuresViewForm, TableAndCrossSectionCurvesWhileTheProgramGivesThem) {
  std::unique_ptr<TFormVisualizationCSStructures> form = Form(TCrossSectionPoints::CreateHorizontalCSPoints(1));
  QAction* table = form->StructureMenuItem("mnuTable");
  QAction* popupTable = form->StructureMenuItem("mnuPopupTable");
  ASSERT_NE(table, nullptr);
  ASSERT_NE(popupTable, nullptr);
  using TButton = TFrmMDIViewBase::TMainViewButton;
  QAction* curves = form->StructureMenuItem("mnuCSCurve");
  ASSERT_NE(curves, nullptr);
  // Without a table or curves nothing offers them.
  form->OnPopupMenuPopup({10, 10});
  EXPECT_FALSE(curves->isVisible());
  EXPECT_FALSE(table->isVisible());
  EXPECT_FALSE(popupTable->isVisible());
  EXPECT_FALSE(form->MainViewButtonState(TButton::mvbTable).Visible);
  // With them, the menu, the pop-up and the main window's button open the
  // table; "Cross section curves" the curves, for a plate cut by a section
  // (which the structure views of 3D projects offer for beams and piles
  // only).
  int opened = 0;
  int curvesAsked = 0;
  form->OnTableClick = [&opened] { ++opened; };
  form->OnCrossSectionCurves = [&curvesAsked] { ++curvesAsked; };
  form->AdjustMenuToCurrentView();
  form->OnPopupMenuPopup({10, 10});
  EXPECT_TRUE(table->isVisible() && table->isEnabled());
  EXPECT_TRUE(popupTable->isVisible() && popupTable->isEnabled());
  EXPECT_TRUE(form->MainViewButtonState(TButton::mvbTable).Enabled);
  table->trigger();
  popupTable->trigger();
  form->MainViewButtonClicked(TButton::mvbTable);
  EXPECT_EQ(opened, 3);
  EXPECT_TRUE(curves->isVisible() && curves->isEnabled());
  curves->trigger();
  EXPECT_EQ(curvesAsked, 1);
  // Not what concerns the model or other sections.
  for (const char* name : {"mnuDisplayElementContours", "mnuShowWholeStructures", "mnuFilter",
                           "mnuCrosssectionStructures", "mnuDisplayElementNumbers"}) {
    ASSERT_NE(form->StructureMenuItem(name), nullptr) << name;
    EXPECT_FALSE(form->StructureMenuItem(name)->isVisible()) << name;
  }
}

}  // namespace
}  // namespace vrk::views::gui
