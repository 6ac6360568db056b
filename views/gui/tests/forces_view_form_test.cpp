// The forces view window and its "Forces" settings dialog: the dialog's
// controls and flags, its change notification, the keys and the menu entry
// that show it again, the forces table opened once and replaced when the
// view is drawn anew or its force model is rebuilt, and menus without the
// catalogue's result entries.
#include "views/gui/frm_visualization_forces.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>
#include <vector>

#include "reports/flag_manager.h"
#include "reports/report_registration.h"
#include "views/tests/fake_manipulator_view.h"
#include "visualization/tests/model_view_fake_project.h"
#include "visualization/visualization_data_forces.h"

namespace vrk::views::gui {
namespace {

// A click on the box or circle of a check box or radio button.
void Click(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, button->height() / 2));
}

// The fake model-view project of the view-data tests, showing results.
class TResultsProject : public visualization::viewdata_test::TModelViewFakeProject {
 public:
  TResultsProject() : TModelViewFakeProject(false) {}
  visualization::TDisplayManProjectData DisplayProjectData() const override {
    visualization::TDisplayManProjectData data;
    data.CallType = model::TCallType::CalculationResults;
    return data;
  }
};

TEST(ForceSettingsDialog, FlagsGoToTheControlsWithoutTellingAndClicksTell) {
  TFrmForceSettingsDialog dialog(nullptr);
  int changes = 0;
  dialog.OnChange = [&changes](TFrmForceSettingsDialog&) { ++changes; };
  // "Total stress" until flags are written.
  EXPECT_TRUE(dialog.rbStressandWater->isChecked());
  // The flags a new forces view starts with: water and normal stress both.
  dialog.SetGeometryFlags({52, 45, 48, 46, 47, 50, 49});
  EXPECT_EQ(changes, 0);
  EXPECT_TRUE(dialog.rbStressNormalStress->isChecked());
  EXPECT_FALSE(dialog.rbStressWater->isChecked());
  EXPECT_TRUE(dialog.cbShowStresses->isChecked());
  EXPECT_TRUE(dialog.cbStructures->isChecked());
  EXPECT_TRUE(dialog.cbForceGravity->isChecked());
  EXPECT_FALSE(dialog.cbShowForces->isChecked());
  const reports::TGeometryFlagSet read = dialog.GeometryFlags();
  EXPECT_TRUE(read.Contains(50));
  EXPECT_FALSE(read.Contains(49));
  EXPECT_FALSE(read.Contains(53));
  EXPECT_FALSE(read.Contains(55));

  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  Click(dialog.rbStressWater);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(dialog.GeometryFlags().Contains(49));
  EXPECT_FALSE(dialog.GeometryFlags().Contains(50));
  Click(dialog.cbShowForces);
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(dialog.GeometryFlags().Contains(54));
  // Turned over without a click (by code, or by an accessibility tool):
  // told as well, a radio button once.
  dialog.cbForceWater->toggle();
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(dialog.GeometryFlags().Contains(56));
  dialog.rbStressShearStress->setChecked(true);
  EXPECT_EQ(changes, 4);
  EXPECT_TRUE(dialog.GeometryFlags().Contains(51));
  // The radio buttons set one kind at most.
  dialog.SetGeometryFlags({49, 50, 51, 58});
  EXPECT_TRUE(dialog.rbStressandWater->isChecked());
  EXPECT_EQ(changes, 4);

  QTest::mouseClick(dialog.btClose, Qt::LeftButton);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(dialog.windowTitle(), "Forces");
}

struct TForcesFormRig {
  TForcesFormRig() : Render(&Data) {
    auto data = std::make_unique<visualization::TVisualizationDataForces>(Project);
    View = data.get();
    Form = std::make_unique<TFrmVisualizationForces>(std::move(data), &Project,
                                                     TViewModeContext{TViewModeSet::vmsForces, false, 5});
    Form->resize(800, 600);
    Form->SetRenderData(&Render, &Data, &Camera);
    Form->OnInvalidate = [this](bool everything) { everything ? ++Rebuilds : ++Redraws; };
    Form->show();
    Form->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    Form->Plot().setFocus();
  }
  TFrmForceSettingsDialog& Dialog() { return *Form->ForceSettingsDialog(); }

  TResultsProject Project;
  plot::TPlotData Data;
  test_views::TClientRenderer Render;
  test_views::TCountingCamera2D Camera;
  visualization::TVisualizationDataForces* View = nullptr;
  std::unique_ptr<TFrmVisualizationForces> Form;
  int Rebuilds = 0, Redraws = 0;
};

TEST(FrmVisualizationForces, DialogShowsWithTheViewAndSetsItsForceFlags) {
  TForcesFormRig rig;
  ASSERT_NE(rig.Form->ForceSettingsDialog(), nullptr);
  EXPECT_TRUE(rig.Dialog().isVisible());
  EXPECT_TRUE(rig.Dialog().rbStressNormalStress->isChecked());
  reports::TFlagManager& flags = *rig.View->DisplayManager().FlagManager();
  // The view's flags hold both kinds until the user clicks.
  EXPECT_TRUE(flags.IsGeometryFlagSet(49));
  EXPECT_TRUE(flags.IsGeometryFlagSet(50));
  const int before = rig.Rebuilds;
  Click(rig.Dialog().cbForceGravity);
  EXPECT_EQ(rig.Rebuilds, before + 1);
  EXPECT_FALSE(flags.IsGeometryFlagSet(45));
  EXPECT_FALSE(flags.IsGeometryFlagSet(49));
  EXPECT_TRUE(flags.IsGeometryFlagSet(50));
}

TEST(FrmVisualizationForces, MenuEntryAndKeysShowTheClosedDialog) {
  TForcesFormRig rig;
  const auto closeDialog = [&rig] {
    QTest::mouseClick(rig.Dialog().btClose, Qt::LeftButton);
    ASSERT_FALSE(rig.Dialog().isVisible());
  };
  closeDialog();
  QAction* forces = rig.Form->MenuItem("mnuForces");
  ASSERT_NE(forces, nullptr);
  EXPECT_EQ(forces->text(), "Forces");
  forces->trigger();
  EXPECT_TRUE(rig.Dialog().isVisible());
  for (const QKeyCombination keys : {Qt::CTRL | Qt::ALT | Qt::Key_F, Qt::CTRL | Qt::SHIFT | Qt::Key_F}) {
    closeDialog();
    rig.Form->Plot().setFocus();
    QTest::keyClick(&rig.Form->Plot(), keys.key(), keys.keyboardModifiers());
    EXPECT_TRUE(rig.Dialog().isVisible()) << keys.toCombined();
  }
  closeDialog();
  QTest::keyClick(&rig.Form->Plot(), Qt::Key_F, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_FALSE(rig.Dialog().isVisible());
  // Hidden with the view while another is active, back with it.
  forces->trigger();
  rig.Form->FormDeactivate();
  EXPECT_FALSE(rig.Dialog().isVisible());
  rig.Form->FormActivate();
  EXPECT_TRUE(rig.Dialog().isVisible());
}

// A forces table factory for the tests: a plain window that counts what
// it was made for.
struct TCountingForcesTables {
  TCountingForcesTables() {
    TFrmVisualizationForces::SetForcesTableFactory(
        [this](QWidget* parent, visualization::IVisualizationProject*, const visualization::TForceData& data) {
          ++Made;
          Data = &data;
          auto* table = new QWidget(parent, Qt::Window);
          table->setAttribute(Qt::WA_DeleteOnClose);
          table->resize(300, 200);
          return table;
        });
  }
  ~TCountingForcesTables() { TFrmVisualizationForces::SetForcesTableFactory(nullptr); }
  int Made = 0;
  const visualization::TForceData* Data = nullptr;
};

TEST(FrmVisualizationForces, TableOpensOnceAndIsReplacedWhenTheViewIsDrawnAnew) {
  TCountingForcesTables tables;
  TForcesFormRig rig;
  ASSERT_TRUE(rig.Form->OnTableClick);
  EXPECT_EQ(rig.Form->ForcesTable(), nullptr);
  rig.Form->OnTableClick();
  QWidget* first = rig.Form->ForcesTable();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->isVisible());
  EXPECT_EQ(tables.Data, &rig.View->ForceData());
  rig.Form->OnTableClick();
  EXPECT_EQ(rig.Form->ForcesTable(), first);
  EXPECT_EQ(tables.Made, 1);
  const QPointer<QWidget> old(first);
  rig.Form->ReInitializeDisplay();
  EXPECT_TRUE(old.isNull());
  ASSERT_NE(rig.Form->ForcesTable(), nullptr);
  EXPECT_EQ(tables.Made, 2);
  // Closing the table forgets it.
  rig.Form->ForcesTable()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(rig.Form->ForcesTable(), nullptr);
  rig.Form->ReInitializeDisplay();
  EXPECT_EQ(rig.Form->ForcesTable(), nullptr);
  EXPECT_EQ(tables.Made, 2);
}

TEST(FrmVisualizationForces, RebuiltForceModelReplacesTheOpenTableInItsPlace) {
  TCountingForcesTables tables;
  TForcesFormRig rig;
  // The fake project has no force model to build: its announcement stands
  // for a build (the real chain runs in the program's new-user test).
  ASSERT_TRUE(rig.View->OnForceModelBuilt);
  // No table open: a rebuild opens none.
  rig.View->OnForceModelBuilt();
  EXPECT_EQ(rig.Form->ForcesTable(), nullptr);
  rig.Form->OnTableClick();
  const QPointer<QWidget> first(rig.Form->ForcesTable());
  ASSERT_FALSE(first.isNull());
  first->setGeometry(QRect(40, 60, 320, 240));
  const QRect placement = first->geometry();
  rig.View->OnForceModelBuilt();
  EXPECT_TRUE(first.isNull());
  ASSERT_NE(rig.Form->ForcesTable(), nullptr);
  EXPECT_EQ(rig.Form->ForcesTable()->geometry(), placement);
  EXPECT_EQ(tables.Made, 2);
}

TEST(FrmVisualizationForces, NoTableIsOfferedUntilTheProgramGivesOne) {
  TForcesFormRig rig;
  EXPECT_FALSE(rig.Form->OnTableClick);
  rig.Form->OpenForcesTable();
  EXPECT_EQ(rig.Form->ForcesTable(), nullptr);
  QAction* table = rig.Form->MenuItem("mnuTable");
  ASSERT_NE(table, nullptr);
  EXPECT_FALSE(table->isVisible());
}

// Every action of the menus, sub-menus included.
void CollectMenuActions(const QList<QAction*>& actions, std::vector<QAction*>& into) {
  for (QAction* action : actions) {
    if (action->isSeparator()) continue;
    into.push_back(action);
    if (action->menu() != nullptr) CollectMenuActions(action->menu()->actions(), into);
  }
}

std::vector<QAction*> NotOwnMenuActions(TFrmVisualization& form) {
  std::vector<QAction*> actions, foreign;
  for (QMenu* menu : form.Menus()) CollectMenuActions(menu->actions(), actions);
  for (QAction* action : actions)
    if (action->menu() == nullptr && form.MenuItem(action->objectName()) != action) foreign.push_back(action);
  return foreign;
}

TEST(FrmVisualizationForces, MenusCarryNoResultEntriesOfTheCatalogue) {
  reports::InitializeOutputReports();
  {
    // A model view of the same project has the catalogue's entries ...
    TResultsProject project;
    TFrmVisualizationModel model(std::make_unique<visualization::TVisualizationDataForces>(project), &project,
                                 TViewModeContext{TViewModeSet::vmsModel, false, 5});
    EXPECT_FALSE(NotOwnMenuActions(model).empty());
    // ... a forces view none, and no "Stresses" or "Local axes".
    TForcesFormRig rig;
    const std::vector<QAction*> foreign = NotOwnMenuActions(*rig.Form);
    EXPECT_TRUE(foreign.empty()) << foreign.front()->text().toStdString();
    for (const char* name : {"mnuMainStresses", "mnuStructureAxes", "mnuMainForces", "mnuForcesView"}) {
      const QAction* item = rig.Form->MenuItem(name);
      EXPECT_TRUE(item == nullptr || !item->isVisible()) << name;
    }
    const QAction* forces = rig.Form->MenuItem("mnuForces");
    ASSERT_NE(forces, nullptr);
    EXPECT_TRUE(forces->isVisible());
  }
  reports::FinalizeOutputReports();
}

}  // namespace
}  // namespace vrk::views::gui
