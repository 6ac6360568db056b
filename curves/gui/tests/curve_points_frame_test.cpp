// The choice of curve points as the result views dock it ("Select points"):
// which chosen points "Delete" and "Rename" act on before and after the
// calculation (a point is the user's to change only in the selection mode
// it was chosen in), the Delete key, the last point deleted, and the
// search's cut to the 50 nearest points. Over a small model of nodes, the
// curves manager of a copy of footing2d (whose post-calculation list the
// selection fills, as in the program) and the selection on its lists.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <string>
#include <vector>

#include "curves/charts/curves_manager.h"
#include "curves/charts/curves_project.h"
#include "curves/data/curve_points.h"
#include "curves/gui/curve_points_frame.h"
#include "curves/tests/curves_test_support.h"
#include "model/mesh/node.h"
#include "model/phases/phase_data.h"
#include "objectmodel/object_manager.h"
#include "results/datamodel/data_model.h"
#include "visualization/selection_manager.h"

namespace vrk::curves::gui {
namespace {

class TChoiceProject : public ICurvesProject {
 public:
  TChoiceProject(TCurvesManager& manager, TCurvePoints& points, visualization::TSelectionManager& selection)
      : FManager(manager), FPoints(points), FSelection(selection) {}
  TCurvesManager* CurvesManager() override { return &FManager; }
  TCurvePoints* CurvePointObjects() override { return &FPoints; }
  visualization::IVisualizationProject* VisualizationProject() override { return nullptr; }
  views::TOutputViewList* ViewList() override { return nullptr; }
  tables::ITableProject* TableProject() override { return nullptr; }
  visualization::TSelectionManager* SelectionManager() override { return &FSelection; }
  std::string ProjectFile() const override { return "/tmp/choice/footing.v2dx"; }
  model::TCallType CallType() const override { return model::TCallType::CalculationResults; }
  std::string CallTypeName() const override { return "Calculation results"; }
  std::string PhaseStepDescription() const override { return {}; }
  std::string CurrentProjectDescription() const override { return "choice"; }
  plot::TPlotFrameData PlotFrameData() const override { return {}; }
  bool Is3D() const override { return false; }
  bool IsPostCalc() const override { return Mode != nsmPreCalc; }
  TNodeSelectionMode NodeSelectionMode() const override { return Mode; }
  TStepSelectionSource StepSelectionSource() override { return {}; }
  std::string LengthUnit() const override { return "m"; }
  bool AddView(std::unique_ptr<visualization::TVisualizationDataBase>) override { return false; }
  void ChartsChanged() override {}

  TNodeSelectionMode Mode = nsmPostCalc;

 private:
  TCurvesManager& FManager;
  TCurvePoints& FPoints;
  visualization::TSelectionManager& FSelection;
};

class CurvePointsFrameTest : public ::testing::Test {
 protected:
  CurvePointsFrameTest() {
    for (int id = 1; id <= 80; ++id) Model.Nodes().AddNode(id, id, 0.5 * id, 0);
    Manager.PreCalc().Clear();
    Manager.PostCalc().Clear();
  }
  model::TNodeStressPoint NodePoint(int id) {
    return model::TNodeStressPoint{model::TPointVariant(Model.Nodes().GetNodeByID(id))};
  }
  // The node chosen in "mode" (in that selection list, named for its
  // origin).
  void Choose(int id, TNodeSelectionMode mode) {
    Selection.SetNodeSelectionMode(static_cast<visualization::TNodeSelectionMode>(static_cast<int>(mode)));
    ASSERT_TRUE(Selection.Add(NodePoint(id)));
    Points->AddPoint(NodePoint(id), mode == nsmPreCalc ? model::cpcoPreCalc : model::cpcoPostCalc);
  }
  // The list's entries as "<name> <origin>".
  static std::vector<std::string> Entries(const QTreeWidget& list) {
    std::vector<std::string> entries;
    for (int i = 0; i < list.topLevelItemCount(); ++i)
      entries.push_back(list.topLevelItem(i)->text(0).toStdString() + " " +
                        list.topLevelItem(i)->text(3).toStdString());
    return entries;
  }

  testing::TReferenceProjectCopy Copy{"footing2d", "footing2d.v2dx"};
  objectmodel::TUniqueIDRegister Register;
  objectmodel::TVrkObjectManager Objects{&Register};
  model::TPhaseDataList Phases;
  results::TDataModel Model{&Phases, &Objects};
  TCurvesManager Manager{nullptr, *Copy.Dir, Model, nullptr};
  objectmodel::TVrkOwned<TCurvePoints> Points = objectmodel::VrkNew<TCurvePoints>(&Objects, &Model);
  visualization::TSelectionManager Selection{nullptr, Manager.PreCalc(), Manager.PostCalc(), nullptr};
  TChoiceProject Project{Manager, *Points, Selection};
};

// Node 1 chosen before the calculation, node 2 before and after it, node 3
// after it.
TEST_F(CurvePointsFrameTest, OnlyThePointsOfTheSelectionModeCanBeDeletedOrRenamed) {
  Choose(1, nsmPreCalc);
  Choose(2, nsmPreCalc);
  Choose(2, nsmPostCalc);
  Choose(3, nsmPostCalc);
  struct TCase {
    TNodeSelectionMode Mode;
    std::vector<std::string> Listed;
    std::vector<bool> Editable;
  };
  const TCase cases[] = {
      // After the calculation the points chosen before it are listed first
      // and stay as they are, also node 2's earlier entry: it is among the
      // points chosen after the calculation.
      {nsmPostCalc,
       {"Node 1 Pre-calc", "Node 2 Pre-calc", "Node 2 Post-calc", "Node 3 Post-calc"},
       {false, true, true, true}},
      {nsmPostCalcStructures,
       {"Node 1 Pre-calc", "Node 2 Pre-calc", "Node 2 Post-calc", "Node 3 Post-calc"},
       {false, true, true, true}},
      // Before it only those are listed; node 2 is not the user's to change
      // while it is chosen after the calculation too.
      {nsmPreCalc, {"Node 1 Pre-calc", "Node 2 Pre-calc"}, {true, false}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    Project.Mode = c.Mode;
    TFrameCurvePoints frame(nullptr, &Project);
    QTreeWidget& list = *frame.Points();
    ASSERT_EQ(Entries(list), c.Listed);
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
      list.setCurrentItem(list.topLevelItem(i));
      EXPECT_EQ(frame.DeleteButton()->isEnabled(), c.Editable[static_cast<std::size_t>(i)]) << "entry " << i;
      EXPECT_EQ(frame.RenameButton()->isEnabled(), c.Editable[static_cast<std::size_t>(i)]) << "entry " << i;
    }
    // Neither acts on a point that is not the user's to change.
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
      if (c.Editable[static_cast<std::size_t>(i)]) continue;
      list.setCurrentItem(list.topLevelItem(i));
      const std::string name = list.topLevelItem(i)->text(0).toStdString();
      frame.RenameSelectedPoint("Renamed");
      frame.DeleteSelectedPoint();
      EXPECT_EQ(Entries(list), c.Listed);
      EXPECT_EQ(list.topLevelItem(i)->text(0).toStdString(), name);
    }
  }
}

TEST_F(CurvePointsFrameTest, DeletingLeavesTheNextPointSelectedAndTheLastNone) {
  Choose(4, nsmPostCalc);
  Choose(5, nsmPostCalc);
  TFrameCurvePoints frame(nullptr, &Project);
  QTreeWidget& list = *frame.Points();
  ASSERT_EQ(Entries(list), (std::vector<std::string>{"Node 4 Post-calc", "Node 5 Post-calc"}));
  // The first entry is selected; the Delete key acts as "Delete".
  ASSERT_TRUE(frame.DeleteButton()->isEnabled());
  QTest::keyClick(&frame, Qt::Key_Delete);
  EXPECT_EQ(Manager.PostCalc().Count(), 1) << "the point left the selection";
  ASSERT_EQ(Entries(list), std::vector<std::string>{"Node 5 Post-calc"});
  EXPECT_EQ(list.currentItem(), list.topLevelItem(0)) << "the same index selected again";
  EXPECT_TRUE(frame.DeleteButton()->isEnabled());
  QTest::mouseClick(frame.DeleteButton(), Qt::LeftButton);
  EXPECT_EQ(list.topLevelItemCount(), 0);
  EXPECT_EQ(Manager.PostCalc().Count(), 0);
  EXPECT_FALSE(frame.DeleteButton()->isEnabled());
  EXPECT_FALSE(frame.RenameButton()->isEnabled());
  // Nothing selected, the key does nothing.
  QTest::keyClick(&frame, Qt::Key_Delete);
  EXPECT_EQ(list.topLevelItemCount(), 0);
}

TEST_F(CurvePointsFrameTest, TheSearchShowsTheFirstFiftyPointsFoundAndTicksChooseThem) {
  TFrameCurveSelectPoints search(nullptr, &Project);
  QTreeWidget& found = *search.Found();
  // Without a search "Search closest" is not offered.
  EXPECT_FALSE(search.SearchPointsButton()->isEnabled());
  search.SearchClosest();
  EXPECT_EQ(found.topLevelItemCount(), 0);
  // 80 points in the search's order, farthest first here.
  geometry::TVrkPointRec asked{};
  search.SetCurvePointSearchFunc([this, &asked](const geometry::TVrkPointRec& point) {
    asked = point;
    auto list = std::make_unique<model::TNodeStressPointList>(nullptr, nullptr, nullptr);
    for (int id = 80; id >= 1; --id) list->AddIfNotExists(model::TPointVariant(Model.Nodes().GetNodeByID(id)));
    return list;
  });
  ASSERT_TRUE(search.SearchPointsButton()->isEnabled());
  EXPECT_EQ(found.headerItem()->columnCount(), 4) << "no Z column in 2D";
  search.SetSelectedPoint({2.5, 1.25, 0});
  QTest::mouseClick(search.SearchPointsButton(), Qt::LeftButton);
  EXPECT_EQ(asked.X, 2.5);
  EXPECT_EQ(asked.Y, 1.25);
  ASSERT_EQ(found.topLevelItemCount(), 50);
  EXPECT_EQ(found.topLevelItem(0)->text(0).toStdString(), "Node 80");
  EXPECT_EQ(found.topLevelItem(49)->text(0).toStdString(), "Node 31");
  EXPECT_EQ(found.topLevelItem(49)->text(2).toStdString(), "15.50");
  // A tick chooses the point in the project's selection mode, an untick
  // takes it back.
  Project.Mode = nsmPostCalcStructures;
  found.topLevelItem(1)->setCheckState(0, Qt::Checked);
  ASSERT_EQ(Manager.PostCalc().Count(), 1);
  EXPECT_TRUE(Manager.PostCalc().GetNodeStresspoint(0).IsEqual(NodePoint(79)));
  found.topLevelItem(1)->setCheckState(0, Qt::Unchecked);
  EXPECT_EQ(Manager.PostCalc().Count(), 0);
  // A search that finds nothing leaves an empty list.
  search.SetCurvePointSearchFunc([](const geometry::TVrkPointRec&) {
    return std::make_unique<model::TNodeStressPointList>(nullptr, nullptr, nullptr);
  });
  QTest::mouseClick(search.SearchPointsButton(), Qt::LeftButton);
  EXPECT_EQ(found.topLevelItemCount(), 0);
}

}  // namespace
}  // namespace vrk::curves::gui
