// The automatic centre-line tool's wizard. On the opened reference footings
// without a main window: the tabs of each strategy, the materials checking
// their clusters, Space over a selection, the symmetry labels and the
// buttons. Then as a new user would, in the main window under a private X
// server: samples/footing2d (volume plates) and samples/footing3d (volume
// piles) opened, the structural-forces view opened from its button, the
// automatic tool chosen on the mode panel, the sand chosen in the wizard
// (in 3D with the symmetry planes x min and y min), Detect: the commands
// run in order, the detected line is listed in the wizard and drawn in the
// view.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/center_line_wizard_strategy.h"
#include "app/center_lines_manager.h"
#include "app/gui/custom_tabs.h"
#include "app/gui/frm_center_line_wizard.h"
#include "app/gui/main_window.h"
#include "app/gui/tests/opened_sample_window.h"
#include "app/gui/tests/settle.h"
#include "app/gui/tests/window_pictures.h"
#include "app/output_project_manager.h"
#include "app/project_views.h"
#include "app/tests/opened_project_support.h"
#include "commands/interpreter.h"
#include "plot/color_table.h"
#include "plot/gui/opengl_window_output.h"
#include "reports/report_registration.h"
#include "results/centerlines/center_line_criteria.h"
#include "results/centerlines/center_line_helper.h"
#include "results/crosssections/cross_section_points.h"
#include "results/crosssections/mesh_cross_section.h"
#include "runtime/message_box.h"
#include "test_support/private_xserver.h"
#include "views/gui/center_lines_model_explorer.h"
#include "views/gui/frm_visualization_structural_forces.h"
#include "views/mousemodes/interactive_modes.h"
#include "views/observable_plot.h"
#include "visualization/global_settings.h"
#include "visualization/visualization_data_structural_forces.h"
#include "visualization/visualization_structural_forces.h"

namespace vrk::app {
namespace {

using opened_project_testing::CallType;
using opened_project_testing::TFootingCopy;

// The captions of the strip's tabs in order, "-" for a separator.
std::vector<std::string> WizardTabCaptions(const TframeCustomTabs& strip) {
  std::vector<std::string> captions;
  for (int i = 0; i < strip.TabsCount(); ++i)
    captions.push_back(strip.GetCustomTab(i)->IsSelectable() ? strip.GetCustomTab(i)->Caption().toStdString() : "-");
  return captions;
}

QListWidgetItem* WizardEntryNamed(QListWidget& list, const char* text) {
  const QList<QListWidgetItem*> found = list.findItems(text, Qt::MatchExactly);
  return found.size() == 1 ? found[0] : nullptr;
}

bool IsEntryEnabled(const QListWidgetItem& item) { return (item.flags() & Qt::ItemIsEnabled) != 0; }

// A click in the middle of a tab of the strip, as the user chooses a page.
void ClickWizardTab(TframeCustomTabs& strip, int tab) {
  const QPainterPath* outline = strip.TabOutline(tab);
  ASSERT_NE(outline, nullptr) << "tab " << tab;
  QTest::mouseClick(&strip, Qt::LeftButton, Qt::NoModifier, outline->boundingRect().center().toPoint());
}

class CenterLineWizardTest : public ::testing::Test {
 protected:
  CenterLineWizardTest() {
    plot::InitColorTable();
    reports::InitializeOutputReports();
  }
  ~CenterLineWizardTest() override {
    Project.reset();
    Copy.reset();
    visualization::TGlobalSettings::ResetInstance();
    reports::FinalizeOutputReports();
  }

  void Open(bool is3D) {
    Copy = is3D ? std::make_unique<TFootingCopy>("footing3d", "footing3d.v3d") : std::make_unique<TFootingCopy>();
    Project = Copy->NewProject(CallType(10));
    AttachProjectViews(*Project);
    ASSERT_TRUE(Project->InitializeProject(-1));
    ASSERT_NE(Project->CenterLines(), nullptr);
    Criteria = objectmodel::VrkNew<results::TCenterLineCriteriaObject>(nullptr, &Project->Data());
  }
  std::unique_ptr<gui::TFrmCenterLineWizard> Wizard(int strategy) {
    auto wizard = std::make_unique<gui::TFrmCenterLineWizard>(nullptr, *Project, strategy);
    wizard->SetCriteriaObject(Criteria.get());
    return wizard;
  }

  std::unique_ptr<TFootingCopy> Copy;
  std::unique_ptr<TOutputProjectManager> Project;
  objectmodel::TVrkOwned<results::TCenterLineCriteriaObject> Criteria;
};

// The pages follow the strategy; so does the generation command, whose
// text the interpreter makes; an unknown strategy is refused by number.
TEST_F(CenterLineWizardTest, TheTabsAndTheGenerationCommandFollowTheStrategy) {
  Open(true);
  ASSERT_TRUE(Project->Interpreter().Interpret("centerlineconfig (Sand) (SandLayer)"))
      << Project->Interpreter().LastExtraInfo();
  objectmodel::TVrkObject* criteria = Project->Interpreter().Environment().FindObject("CenterLineCriteriaObject_1");
  objectmodel::TVrkObject* phase = Project->Interpreter().Environment().FindObject("Phase_1");
  ASSERT_NE(criteria, nullptr);
  ASSERT_NE(phase, nullptr);
  const struct {
    TCenterLineWizardStrategyType Type;
    std::vector<std::string> Tabs;
    bool Symmetry;
    std::string Generate;
  } cases[] = {
      {cws2DVolume, {"Criteria", "-", "Center lines"}, false, "generate Phase_1 CenterLineCriteriaObject_1"},
      {cws3DCrossSection,
       {"Criteria", "-", "Center lines"},
       false,
       "generate Soils Phase_1 CenterLineCriteriaObject_1"},
      {cws3DVolume, {"Criteria", "Symmetry", "-", "Center lines"}, true, "generate Phase_1 CenterLineCriteriaObject_1"},
  };
  // Any named object stands in for the plot: the text is all that counts.
  objectmodel::TVrkObject* plot = Project->Interpreter().Environment().FindObject("Soils");
  ASSERT_NE(plot, nullptr);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Type);
    std::unique_ptr<gui::TFrmCenterLineWizard> wizard = Wizard(c.Type);
    EXPECT_EQ(wizard->windowTitle(), "Automatic center lines wizard");
    EXPECT_EQ(WizardTabCaptions(*wizard->frCustomTabs), c.Tabs);
    EXPECT_EQ(wizard->SymmetryPage != nullptr, c.Symmetry);
    EXPECT_EQ(wizard->WizardStrategy().AreSymmetryPlanesSupported(), c.Symmetry);
    EXPECT_EQ(wizard->WizardStrategy().MakeGenerateCenterlineCommand(Project->Interpreter(), *phase, *plot, *criteria),
              c.Generate);
    // The first page shows; the tool bar is a hidden feature.
    EXPECT_EQ(wizard->frCustomTabs->ActiveTabIndex(), 0);
    EXPECT_FALSE(wizard->CriteriaPage->isHidden());
    EXPECT_TRUE(wizard->CenterLinesPage->isHidden());
    EXPECT_TRUE(wizard->tbDefault->isHidden());
    EXPECT_EQ(wizard->PageOfTab(wizard->CenterLinesTab()), wizard->CenterLinesPage);
  }
  try {
    CreateCenterLineWizardStrategy(7);
    ADD_FAILURE() << "no strategy 7";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Fatal error: unexpected center line strategy type 7");
  }
}

// Footing2d: Sand (cluster "Sand layer") and Clay ("Clay layer"). A material
// checks and enables its own clusters only, unchecking takes them back
// even while "Specify clusters" is on; the clusters reach the criteria
// only with "Specify clusters".
TEST_F(CenterLineWizardTest, AMaterialChecksItsClusters) {
  Open(false);
  std::unique_ptr<gui::TFrmCenterLineWizard> wizard = Wizard(cws2DVolume);
  gui::TFraMaterialClusterSelection& page = *wizard->CriteriaPage;
  QListWidgetItem* sand = WizardEntryNamed(*page.clbMaterials, "Sand");
  QListWidgetItem* clay = WizardEntryNamed(*page.clbMaterials, "Clay");
  QListWidgetItem* sandLayer = WizardEntryNamed(*page.clbClusters, "Sand layer");
  QListWidgetItem* clayLayer = WizardEntryNamed(*page.clbClusters, "Clay layer");
  ASSERT_TRUE(sand && clay && sandLayer && clayLayer);
  EXPECT_EQ(page.clbClusters->count(), 2);
  EXPECT_EQ(page.lblSelectMaterials->text(), "Select materials");
  for (const QListWidgetItem* entry : {sand, clay, sandLayer, clayLayer})
    EXPECT_EQ(entry->checkState(), Qt::Unchecked) << entry->text().toStdString();
  EXPECT_FALSE(IsEntryEnabled(*sandLayer));
  EXPECT_FALSE(page.clbClusters->isEnabled()) << "until clusters are specified";

  sand->setCheckState(Qt::Checked);
  EXPECT_EQ(sandLayer->checkState(), Qt::Checked);
  EXPECT_TRUE(IsEntryEnabled(*sandLayer));
  EXPECT_EQ(clayLayer->checkState(), Qt::Unchecked);
  EXPECT_FALSE(IsEntryEnabled(*clayLayer));
  const results::TCenterLineCriteriaObject& written = wizard->CriteriaObject();
  EXPECT_EQ(&written, Criteria.get());
  ASSERT_EQ(written.MaterialsIDs().Count(), 1);
  EXPECT_EQ(written.MaterialsIDs().Get(0),
            Project->Data()
                .MaterialList()
                .GetMaterialByUniqueID(gui::TFraMaterialClusterSelection::MaterialIDOf(*sand))
                ->UniqueID());
  EXPECT_EQ(Project->Data().MaterialList().GetMaterialByUniqueID(written.MaterialsIDs().Get(0))->Name(), "Sand");
  EXPECT_TRUE(written.ClustersIDs().empty()) << "clusters not specified";

  page.chkSpecifyClusters->click();
  EXPECT_TRUE(page.clbClusters->isEnabled());
  clay->setCheckState(Qt::Checked);
  EXPECT_EQ(wizard->CriteriaObject().ClustersIDs(), (results::TClustersIDsList{1, 2}));
  // A chosen cluster can be left out again.
  sandLayer->setCheckState(Qt::Unchecked);
  EXPECT_EQ(wizard->CriteriaObject().ClustersIDs(), (results::TClustersIDsList{2}));
  // A change of any material applies every material anew: the sand's
  // layer is chosen again.
  clay->setCheckState(Qt::Unchecked);
  EXPECT_EQ(clayLayer->checkState(), Qt::Unchecked);
  EXPECT_FALSE(IsEntryEnabled(*clayLayer));
  EXPECT_EQ(wizard->CriteriaObject().ClustersIDs(), (results::TClustersIDsList{1}));
  ASSERT_EQ(wizard->CriteriaObject().MaterialsIDs().Count(), 1);
  page.chkSpecifyClusters->click();
  EXPECT_FALSE(page.clbClusters->isEnabled());

  // Without a criteria object there is nothing to write into.
  gui::TFraMaterialClusterSelection bare(nullptr, *Project);
  try {
    bare.GetCriteriaObject();
    ADD_FAILURE() << "no criteria object";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "criteria object is not assigned");
  }
}

// With a cross section, only the clusters its plane cuts are offered:
// footing3d's sand is its top 2 m, the clay below; a horizontal section at
// z = -1 cuts the sand only, a vertical one at x = 5 both.
TEST_F(CenterLineWizardTest, ACrossSectionOffersTheClustersItCuts) {
  Open(true);
  const struct {
    const char* Points;
    std::vector<std::string> Clusters;
  } cases[] = {
      {"cstHorizontal -1", {"Sand layer"}},
      {"cstVertical 5 0 0 5 10 0", {"Sand layer", "Clay layer"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Points);
    std::unique_ptr<results::TBaseCrossSection> section = results::TBaseCrossSection::CreateFromCSPoints(
        Project->Data(), 1, results::TCrossSectionPoints::FromString(c.Points), results::csdmSoil, nullptr);
    section->BuildCrossSectionList();
    auto wizard = std::make_unique<gui::TFrmCenterLineWizard>(nullptr, *Project, cws3DCrossSection);
    wizard->SetCrossSection(section.get());
    wizard->SetCriteriaObject(Criteria.get());
    EXPECT_EQ(wizard->CrossSection(), section.get());
    std::vector<std::string> listed;
    for (int i = 0; i < wizard->CriteriaPage->clbClusters->count(); ++i)
      listed.push_back(wizard->CriteriaPage->clbClusters->item(i)->text().toStdString());
    EXPECT_EQ(listed, c.Clusters);
    EXPECT_EQ(wizard->CriteriaPage->clbMaterials->count(), Project->Data().MaterialList().Count()) << "all materials";
  }
}

// Space toggles every selected, enabled entry; the focused one once.
// Ctrl+A selects all materials while their list has the focus.
TEST_F(CenterLineWizardTest, SpaceTogglesTheSelection) {
  Open(false);
  std::unique_ptr<gui::TFrmCenterLineWizard> wizard = Wizard(cws2DVolume);
  wizard->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
  gui::TFraMaterialClusterSelection& page = *wizard->CriteriaPage;
  QListWidget& materials = *page.clbMaterials;
  ASSERT_EQ(materials.count(), 2);
  materials.setFocus();
  materials.setCurrentRow(0);
  QTest::keyClick(&materials, Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(materials.selectedItems().size(), 2);
  QTest::keyClick(&materials, Qt::Key_Space);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(materials.item(i)->checkState(), Qt::Checked) << i;
  // Both materials' clusters follow.
  for (int i = 0; i < page.clbClusters->count(); ++i)
    EXPECT_EQ(page.clbClusters->item(i)->checkState(), Qt::Checked) << i;
  QTest::keyClick(&materials, Qt::Key_Space);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(materials.item(i)->checkState(), Qt::Unchecked) << i;
  // One selected entry: only it.
  materials.clearSelection();
  materials.setCurrentRow(1);
  QTest::keyClick(&materials, Qt::Key_Space);
  EXPECT_EQ(materials.item(0)->checkState(), Qt::Unchecked);
  EXPECT_EQ(materials.item(1)->checkState(), Qt::Checked);

  // In the cluster list a disabled entry stays as it is.
  page.chkSpecifyClusters->click();
  QListWidget& clusters = *page.clbClusters;
  QListWidgetItem* enabled = WizardEntryNamed(clusters, "Clay layer");
  QListWidgetItem* disabled = WizardEntryNamed(clusters, "Sand layer");
  ASSERT_TRUE(enabled && disabled);
  ASSERT_TRUE(IsEntryEnabled(*enabled));
  ASSERT_FALSE(IsEntryEnabled(*disabled));
  clusters.setFocus();
  disabled->setSelected(true);
  clusters.setCurrentItem(enabled, QItemSelectionModel::Select);
  QTest::keyClick(&clusters, Qt::Key_Space);
  EXPECT_EQ(enabled->checkState(), Qt::Unchecked);
  EXPECT_EQ(disabled->checkState(), Qt::Unchecked);
}

// The symmetry page: a click on "x_min#" (drawn x with a subscript min)
// toggles its box and with it the flag; Detect raises OnAccept and then
// shows the centre lines, without a handler it does nothing; Close and the
// title bar's close raise OnClose and leave the window to the tool.
TEST_F(CenterLineWizardTest, TheSymmetryLabelsAndTheButtons) {
  Open(true);
  std::unique_ptr<gui::TFrmCenterLineWizard> wizard = Wizard(cws3DVolume);
  wizard->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
  gui::TFraSymmetryAxesSelection& symmetry = *wizard->SymmetryPage;
  ClickWizardTab(*wizard->frCustomTabs, 1);
  EXPECT_EQ(wizard->frCustomTabs->ActiveTabIndex(), 1);
  EXPECT_TRUE(wizard->CriteriaPage->isHidden());
  ASSERT_TRUE(symmetry.isVisible());
  EXPECT_EQ(symmetry.Label1->text(), "Symmetry planes");
  EXPECT_EQ(symmetry.lblXMin->text(), "x<sub>min</sub>");
  const struct {
    QLabel* Label;
    QCheckBox* Box;
    bool (results::TCenterLineCriteriaObject::*Flag)() const;
  } planes[] = {
      {symmetry.lblXMin, symmetry.cbXMin, &results::TCenterLineCriteriaObject::XMinSymmetry},
      {symmetry.lblXMax, symmetry.cbXMax, &results::TCenterLineCriteriaObject::XMaxSymmetry},
      {symmetry.lblYMin, symmetry.cbYMin, &results::TCenterLineCriteriaObject::YMinSymmetry},
      {symmetry.lblYMax, symmetry.cbYMax, &results::TCenterLineCriteriaObject::YMaxSymmetry},
  };
  for (const auto& plane : planes) {
    SCOPED_TRACE(plane.Label->objectName().toStdString());
    EXPECT_FALSE(plane.Box->isChecked());
    QTest::mouseClick(plane.Label, Qt::LeftButton);
    EXPECT_TRUE(plane.Box->isChecked());
    EXPECT_TRUE((Criteria.get()->*plane.Flag)());
  }
  QTest::mouseClick(symmetry.lblXMin, Qt::LeftButton);
  EXPECT_FALSE(symmetry.cbXMin->isChecked());
  EXPECT_FALSE(Criteria->XMinSymmetry());
  EXPECT_TRUE(Criteria->YMaxSymmetry()) << "the others stay";
  QTest::mouseClick(symmetry.cbXMin, Qt::LeftButton);
  EXPECT_TRUE(Criteria->XMinSymmetry());

  // Detect without handler: no change of page.
  wizard->btnDetect->click();
  EXPECT_EQ(wizard->frCustomTabs->ActiveTabIndex(), 1);
  int accepted = 0, closed = 0;
  wizard->OnAccept = [&] { ++accepted; };
  wizard->OnClose = [&] { ++closed; };
  QTest::keyClick(wizard.get(), Qt::Key_Return);
  EXPECT_EQ(accepted, 1) << "Detect is the default button";
  EXPECT_EQ(wizard->frCustomTabs->ActiveTabIndex(), wizard->CenterLinesTab());
  EXPECT_FALSE(wizard->CenterLinesPage->isHidden());
  EXPECT_TRUE(symmetry.isHidden());
  wizard->btnClose->click();
  EXPECT_EQ(closed, 1);
  wizard->close();
  EXPECT_EQ(closed, 2);
  QTest::keyClick(wizard.get(), Qt::Key_Escape);
  EXPECT_EQ(closed, 3);
  EXPECT_TRUE(wizard->isVisible()) << "the tool decides";
}

// The "Center lines" page is the explorer of the project's centre lines:
// automatic lines only.
TEST_F(CenterLineWizardTest, TheCentreLinesPageListsOnlyAutomaticLines) {
  Open(false);
  std::unique_ptr<gui::TFrmCenterLineWizard> wizard = Wizard(cws2DVolume);
  results::TObservableCenterLines& lines = Project->CenterLines()->CenterLines();
  for (const results::TCenterLineType type :
       {results::TCenterLineType::cltManual, results::TCenterLineType::cltAutomatic}) {
    objectmodel::TVrkOwned<results::TCenterLine> line = results::TCenterLineHelper::PointsToCenterLine(
        {{4, 4.5, 0}, {16, 4.5, 0}}, lines.GetObjectManager(), type, false, 0);
    lines.Add(line.release());
  }
  views::gui::TCenterLinesModelExplorer& explorer = *wizard->CenterLinesPage;
  ASSERT_EQ(explorer.topLevelItemCount(), 1);
  EXPECT_EQ(explorer.topLevelItem(0)->text(0), "Automatic");
  ASSERT_EQ(explorer.topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(explorer.topLevelItem(0)->child(0)->text(0).toStdString(), lines.CenterLine(1)->Name());
  EXPECT_EQ(explorer.NodeOf(*lines.CenterLine(0)), nullptr);
}

// ---- as a new user would ----

// The mode panel's button of the automatic tool (its picture 33).
QToolButton* AutomaticToolButton(TQovOutMainForm& window) {
  QWidget* panel = window.findChild<QWidget*>("pnlManipulators");
  if (panel == nullptr) return nullptr;
  for (QToolButton* button : panel->findChildren<QToolButton*>())
    if (button->isVisible() && button->property("imageIndex").toInt() == 33) return button;
  return nullptr;
}

void CheckWizardAsANewUser(bool is3D) {
  gui_testing::TOpenedSampleWindow sample(is3D ? files::pt3D : files::pt2DX, is3D ? "footing3d" : "footing2d");
  ASSERT_TRUE(sample.OpenInitialPhase(is3D ? "footing3d.v3d" : "footing2d.v2dx"));
  TQovOutMainForm* window = sample.Window.get();
  auto* button = window->findChild<QAction*>("btnSoilStructureForces");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->isVisible());
  button->trigger();
  gui_testing::Settle(1200);
  auto* form = window->MdiArea()->findChild<views::gui::TFrmVisualizationStructuralForces*>();
  ASSERT_NE(form, nullptr);
  ASSERT_EQ(window->MdiArea()->currentSubWindow(), form);
  visualization::TVisualizationDataStructuralForces* data = form->StructuralForcesData();
  ASSERT_NE(data, nullptr);
  TOutputProjectManager* opened = window->GetActiveProject();
  ASSERT_NE(opened, nullptr);
  views::TObservablePlot* plot = opened->GetPlotFromVisualizationData(data);
  ASSERT_NE(plot, nullptr);

  // The automatic tool on the mode panel opens the wizard.
  QToolButton* tool = AutomaticToolButton(*window);
  ASSERT_NE(tool, nullptr);
  ASSERT_TRUE(tool->isEnabled());
  EXPECT_NE(tool->toolTip().indexOf("Detect center lines automatically"), -1) << tool->toolTip().toStdString();
  QTest::mouseClick(tool, Qt::LeftButton);
  gui_testing::Settle(300);
  ASSERT_NE(dynamic_cast<views::TManipulatorAutomaticCenterLine*>(&form->ManipulatorList().ActiveManipulator()),
            nullptr);
  gui::TFrmCenterLineWizard* wizard = gui::CenterLineWizardOf(*form);
  ASSERT_NE(wizard, nullptr);
  ASSERT_TRUE(wizard->isVisible());
  EXPECT_EQ(wizard->SymmetryPage != nullptr, is3D);

  // Detect with nothing chosen: said so, nothing run.
  {
    runtime::TMessageBoxRecorder boxes;
    const std::size_t before = opened->AllCommands().Count();
    QTest::mouseClick(wizard->btnDetect, Qt::LeftButton);
    ASSERT_EQ(boxes.Entries().size(), 1u);
    EXPECT_EQ(boxes.Entries()[0].Caption, "Detect center lines automatically");
    EXPECT_EQ(boxes.Entries()[0].Text, "Select the materials to detect center lines in.");
    EXPECT_EQ(opened->AllCommands().Count(), before);
  }

  // The sand, checked with Space; its layer follows; clusters specified.
  gui::TFraMaterialClusterSelection& page = *wizard->CriteriaPage;
  QListWidgetItem* sand = WizardEntryNamed(*page.clbMaterials, "Sand");
  ASSERT_NE(sand, nullptr);
  page.clbMaterials->setFocus();
  page.clbMaterials->setCurrentItem(sand);
  QTest::keyClick(page.clbMaterials, Qt::Key_Space);
  ASSERT_EQ(sand->checkState(), Qt::Checked);
  QTest::mouseClick(page.chkSpecifyClusters, Qt::LeftButton, Qt::NoModifier,
                    QPoint(8, page.chkSpecifyClusters->height() / 2));
  ASSERT_TRUE(page.chkSpecifyClusters->isChecked());
  QListWidgetItem* sandLayer = WizardEntryNamed(*page.clbClusters, "Sand layer");
  ASSERT_NE(sandLayer, nullptr);
  EXPECT_EQ(sandLayer->checkState(), Qt::Checked);
  if (is3D) {
    ClickWizardTab(*wizard->frCustomTabs, 1);
    QTest::mouseClick(wizard->SymmetryPage->lblXMin, Qt::LeftButton);
    QTest::mouseClick(wizard->SymmetryPage->lblYMin, Qt::LeftButton);
  }
  gui_testing::Settle(200);
  window->grab().save(QString::fromStdString(
      gui_testing::TestPictureFile(is3D ? "footing3d_center_line_wizard.png" : "footing2d_center_line_wizard.png")
          .string()));
  wizard->grab().save(QString::fromStdString(
      gui_testing::TestPictureFile(is3D ? "footing3d_wizard_alone.png" : "footing2d_wizard_alone.png").string()));

  const std::size_t before = opened->SuccessfulCommands().Texts().size();
  QTest::mouseClick(wizard->btnDetect, Qt::LeftButton);
  gui_testing::Settle(1500);
  const std::vector<std::string> texts = opened->SuccessfulCommands().Texts();
  std::vector<std::string> ran(texts.begin() + static_cast<std::ptrdiff_t>(before), texts.end());
  const std::string criteria = "CenterLineCriteriaObject_1";
  std::vector<std::string> expected = {"centerlineconfig Sand SandLayer"};
  if (is3D)
    for (const char* flag : {"xmin_symmetry True", "xmax_symmetry False", "ymin_symmetry True", "ymax_symmetry False"})
      expected.push_back("set " + criteria + "." + flag);
  expected.push_back("add " + plot->Name() + " " + criteria);
  // The current stage of the first phase, the one shown.
  expected.push_back("generate InitialPhase " + criteria);
  expected.push_back("add " + plot->Name() + " CenterLine_1");
  EXPECT_EQ(ran, expected) << opened->Interpreter().LastExtraInfo();

  // The line is listed on the "Center lines" page, shown now, and drawn.
  EXPECT_EQ(wizard->frCustomTabs->ActiveTabIndex(), wizard->CenterLinesTab());
  views::gui::TCenterLinesModelExplorer& explorer = *wizard->CenterLinesPage;
  ASSERT_TRUE(explorer.isVisible());
  ASSERT_EQ(explorer.topLevelItem(0)->childCount(), 1);
  EXPECT_EQ(explorer.topLevelItem(0)->child(0)->text(0), "CenterLine_1");
  ASSERT_EQ(data->GetCenterLines().Count(), 1);
  results::TStructuralForcesCenterLine& line = *data->GetCenterLines().Item(0);
  // The diagram and the soil line of the line (the piles' builder draws
  // only lines of this view).
  const auto itemsOfLine = [&]() -> std::vector<plot::TVisualizationItem*> {
    if (auto* plates = dynamic_cast<visualization::TVisualizationSoilStructureForces*>(data->Visualization()))
      return plates->ItemsOf(line);
    if (auto* piles = dynamic_cast<visualization::TVisualizationStructuralForces*>(data->Visualization()))
      return piles->CenterLineItems();
    return {};
  };
  ASSERT_EQ(itemsOfLine().size(), 2u);
  EXPECT_TRUE(line.IsCalculated());
  const results::TCenterLine& detected = *opened->CenterLines()->CenterLines().CenterLine(0);
  if (!is3D) {
    // The sand layer, 20 wide between y = 8 and 10: its middle, taken to
    // both sides of the model.
    for (int i = 0; i < detected.Count(); ++i) EXPECT_NEAR(detected.GetPoint(i).Y, 9, 0.05) << "point " << i;
    EXPECT_NEAR(std::min(detected.GetPoint(0).X, detected.GetPoint(detected.Count() - 1).X), 0, 1e-9);
    EXPECT_NEAR(std::max(detected.GetPoint(0).X, detected.GetPoint(detected.Count() - 1).X), 20, 1e-9);
  }
  auto* canvas = form->findChild<plot::gui::TOpenGLWindowOutput*>("PlotCanvas");
  ASSERT_NE(canvas, nullptr);
  gui_testing::Settle(300);
  const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  window->grab().save(QString::fromStdString(
      gui_testing::TestPictureFile(is3D ? "footing3d_detected_center_line.png" : "footing2d_detected_center_line.png")
          .string()));
  EXPECT_GT(gui_testing::DistinctColourCount(shot.copy(QRect(canvas->mapTo(window, QPoint(0, 0)), canvas->size()))),
            4u);

  // Its box hides the line by "set", and the view's items follow.
  QTreeWidgetItem* node = explorer.topLevelItem(0)->child(0);
  node->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(opened->SuccessfulCommands().Texts().back(), "set CenterLine_1.Visible False");
  EXPECT_TRUE(itemsOfLine().empty() || !itemsOfLine()[0]->IsVisible());
  node->setCheckState(0, Qt::Checked);
  ASSERT_EQ(itemsOfLine().size(), 2u);
  EXPECT_TRUE(itemsOfLine()[0]->IsVisible());

  // Close: the wizard goes, the default tool is back; the tool again shows
  // the same wizard.
  QTest::mouseClick(wizard->btnClose, Qt::LeftButton);
  QTest::qWait(100);
  EXPECT_FALSE(wizard->isVisible());
  EXPECT_EQ(&form->ManipulatorList().ActiveManipulator(), &form->ManipulatorList().GetManipulator(0));
  QTest::mouseClick(tool, Qt::LeftButton);
  QTest::qWait(100);
  EXPECT_EQ(gui::CenterLineWizardOf(*form), wizard);
  EXPECT_TRUE(wizard->isVisible());
  form->SetDefaultManipulator();
  EXPECT_FALSE(wizard->isVisible());
}

TEST(CenterLineWizardWindow, DISABLED_PlatesAsANewUserInChild) { CheckWizardAsANewUser(false); }
TEST(CenterLineWizardWindow, DISABLED_PilesAsANewUserInChild) { CheckWizardAsANewUser(true); }

TEST(CenterLineWizardWindow, PlatesAsANewUser) {
  test_support::RunInPrivateXServer("CenterLineWizardWindow.DISABLED_PlatesAsANewUserInChild", "1280x1024x24");
}

TEST(CenterLineWizardWindow, PilesAsANewUser) {
  test_support::RunInPrivateXServer("CenterLineWizardWindow.DISABLED_PilesAsANewUserInChild", "1280x1024x24");
}

}  // namespace
}  // namespace vrk::app
