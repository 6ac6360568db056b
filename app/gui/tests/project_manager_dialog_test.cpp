// The project manager window over opened copies of the footing project:
// the tree, the pop-up menu and what its items ask of the main window.

#include "app/gui/project_manager_dialog.h"

#include <gtest/gtest.h>

#include <QMenu>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/output_project_manager.h"
#include "app/project_manager_tree.h"
#include "app/tests/opened_project_support.h"

namespace vrk::app::gui {
namespace {

using opened_project_testing::TFootingCopy;

// The main window's side: a list of view captions per project, and a log
// of what the window asked for.
class TManagerHost : public IProjectManagerWindowHost {
 public:
  // The host hands out the address of each caption inside Views as the view's identity, so two
  // views with the same text stay distinct. A change to the vector can move the captions, so
  // addresses from an earlier call must be fetched again. A project without an entry gets an empty
  // list.
  std::vector<TProjectViewEntry> ProjectViews(TOutputProjectManager& project) override {
    std::vector<TProjectViewEntry> entries;
    for (const std::string& caption : Views[&project]) entries.push_back({caption, &caption});
    return entries;
  }
  void ShowView(const void* view) override { Log.push_back("show " + Caption(view)); }
  void AddModelView(TOutputProjectManager& project) override {
    Log.push_back("add model view to " + project.ProjectName());
  }
  void CloseView(TOutputProjectManager& project, const void* view) override {
    // The caption is logged before the erase, because afterwards the next view's text sits at this
    // address: closing entry 1 of three moves "Cross section A-A*" there.
    Log.push_back("close " + Caption(view));
    std::vector<std::string>& views = Views[&project];
    // Compares addresses and not texts, so exactly the asked view goes even if another has the
    // same caption.
    std::erase_if(views, [view](const std::string& caption) { return &caption == view; });
  }
  void CloseAllViews(TOutputProjectManager& project) override {
    // Logs the call type, since both opened projects are named footing2d and the project name
    // could not tell them apart. The captions themselves stay in Views.
    Log.push_back("close all views of " + project.GetCallTypeName());
  }
  void ShowGeneralInformation(TOutputProjectManager& project, QWidget* owner) override {
    Log.push_back(std::string("general information") + (owner != nullptr ? " owned" : ""));
  }
  bool ShowLoadInformation(TOutputProjectManager& project, QWidget* owner) override {
    Log.push_back("load information");
    // False makes the window tell the user that there is nothing to show.
    return HasLoads;
  }
  void ShowMaterialInformation(TOutputProjectManager& project, QWidget* owner) override {
    Log.push_back("material information");
  }
  void ShowCalculationInformation(TOutputProjectManager& project, QWidget* owner) override {
    Log.push_back("calculation information");
  }

  // Works only on addresses that ProjectViews handed out and whose captions still exist; any other
  // pointer must not get here.
  static std::string Caption(const void* view) { return *static_cast<const std::string*>(view); }

  std::map<const TOutputProjectManager*, std::vector<std::string>> Views;
  std::vector<std::string> Log;
  bool HasLoads = true;
};

// Rows of the tree, depth first: two blanks of indent per level.
std::vector<std::string> TreeRows(const QTreeWidget& tree) {
  std::vector<std::string> rows;
  for (int i = 0; i < tree.topLevelItemCount(); ++i) {
    const QTreeWidgetItem* project = tree.topLevelItem(i);
    rows.push_back(project->text(0).toStdString());
    // Only the views directly below a project are read; a deeper level would not show up in the
    // rows.
    for (int j = 0; j < project->childCount(); ++j) rows.push_back("  " + project->child(j)->text(0).toStdString());
  }
  return rows;
}

// Opens the project twice, as calculation results at step 4 and as a preview at step 1, so that
// the tests can tell two nodes of one project file apart. Tests address nodes by their place in
// the tree.
class ProjectManagerDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto results = Copy.Open(model::TCallType::CalculationResults, 4);
    auto preview = Copy.Open(model::TCallType::Preview, 1);
    // The plain pointers are taken before the owners are moved into the list below.
    Results = results.get();
    Preview = preview.get();
    Host.Views[Results] = {"Deformed mesh |u|", "Total displacements", "Cross section A-A*"};
    Host.Views[Preview] = {"Connectivity plot"};
    Projects.Add(std::move(results));
    // A project base that is no opened project of this program is not shown.
    Projects.Add(
        std::make_unique<TProjectManager>(nullptr, "tester", Copy.ProjectFile(), model::TCallType::GeneratedMesh));
    // The preview is entry 2 of the list but node 1 of the tree, because the entry before it is
    // not shown.
    Projects.Add(std::move(preview));
    // Runs after projects and captions are in place, so each test starts from two project nodes
    // with three views and one view.
    Window.OnUpdate();
  }

  // Takes tree positions, not indexes in Projects. A negative view selects the project's own node.
  void Select(int project, int view = -1) {
    QTreeWidgetItem* item = Window.trvProjectTree()->topLevelItem(project);
    Window.trvProjectTree()->setCurrentItem(view < 0 ? item : item->child(view));
  }

  TFootingCopy Copy;
  TProjectManagerList Projects;
  TManagerHost Host;
  // Declared after the list and the host whose addresses it holds, so it is destroyed before them.
  TFrmOutputProjectManagerDialog Window{nullptr, &Projects, &Host};
  // These two own nothing: the list does. Once a project is closed, its pointer may be compared
  // but no longer followed.
  TOutputProjectManager* Results = nullptr;
  TOutputProjectManager* Preview = nullptr;
};

TEST_F(ProjectManagerDialogTest, TreeOfProjectsAndViews) {
  EXPECT_EQ(Window.windowTitle().toStdString(), "Project manager");
  const std::vector<std::string> expected = {
      "footing2d - Calculation results, Footing load [Phase_2] (2/4)",
      "  Deformed mesh |u|",
      "  Total displacements",
      "  Cross section A-A*",
      "footing2d - Staged construction preview, Settlement [Phase_1]",
      "  Connectivity plot",
  };
  EXPECT_EQ(TreeRows(*Window.trvProjectTree()), expected);

  // Closing a view through "Close window" and updating leaves two.
  Select(0, 1);
  // The click only asks the host, which drops the caption; the row leaves the tree with the update
  // that follows.
  Window.OnPopupCloseWindowClick();
  Window.OnUpdate();
  // Only expected[2], "Total displacements", is missing; the other project's rows are untouched.
  EXPECT_EQ(TreeRows(*Window.trvProjectTree()),
            (std::vector<std::string>{expected[0], expected[1], expected[3], expected[4], expected[5]}));
  EXPECT_EQ(Host.Log, std::vector<std::string>{"close Total displacements"});
}

TEST_F(ProjectManagerDialogTest, PopupItemsFollowTheSelectedNode) {
  struct Case {
    int Project;
    int View;  // -1: the project node; -2: no node
    bool CloseProject;
    bool CloseAllWindows;
    bool CloseWindow;
  };
  // Each row starts from the visibility the row before left.
  const Case cases[] = {
      {0, -1, true, true, false}, {0, 2, false, false, true}, {0, -2, false, false, true},  // no node: nothing changes
      {1, -1, true, true, false}, {1, 0, false, false, true},
  };
  for (const Case& c : cases) {
    if (c.View == -2) {
      // With no current node the menu keeps the visibility of the row before: after view 2 of
      // project 0, only "Close window" stays visible.
      Window.trvProjectTree()->setCurrentItem(nullptr);
    } else {
      Select(c.Project, c.View);
    }
    Window.OnMenuPopup();
    EXPECT_EQ(Window.mnuPopupCloseProject()->isVisible(), c.CloseProject) << c.Project << " " << c.View;
    EXPECT_EQ(Window.mnuPopupCloseAllWindows()->isVisible(), c.CloseAllWindows) << c.Project << " " << c.View;
    EXPECT_EQ(Window.mnuPopupCloseWindow()->isVisible(), c.CloseWindow) << c.Project << " " << c.View;
  }
  std::vector<std::string> captions;
  // The list of actions includes hidden ones, so all the captions are compared whatever the last
  // case left visible.
  for (const QAction* action : Window.ProjectPopupMenu()->actions()) {
    captions.push_back(action->isSeparator() ? "-" : action->text().toStdString());
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Open model view", "-", "Close project", "Close all windows",
                                                "Close window", "-", "General project information", "Load information",
                                                "Material information", "Calculation information"}));
}

TEST_F(ProjectManagerDialogTest, ActionsReachTheProjectOfTheNode) {
  // Must exist before the clicks, as the message about missing loads is read from it at the end.
  runtime::TMessageBoxRecorder boxes;
  Select(0, 2);
  Window.trvProjectTreeDblClick();
  // A view is selected, not a project, so this checks that the items find the project above the
  // view's node.
  Window.OnPopupOpenModelViewClick();
  Window.OnPopupGeneralInformationClick();
  Window.OnPopupMaterialInformationClick();
  Window.OnPopupCalculationInformationClick();
  Select(1);
  // On a project's node the double click also shows a view; the preview has just one, so which one
  // is taken is not tested here.
  Window.trvProjectTreeDblClick();
  Window.OnPopupCloseAllWindowsClick();
  Host.HasLoads = false;
  Window.mnuLoadInformationClick();
  // The log is compared as a whole, so an extra request or another order fails too. The load
  // request is logged although it answers false.
  EXPECT_EQ(Host.Log, (std::vector<std::string>{"show Cross section A-A*", "add model view to footing2d",
                                                "general information owned", "material information",
                                                "calculation information", "show Connectivity plot",
                                                "close all views of Staged construction preview", "load information"}));
  ASSERT_EQ(boxes.Entries().size(), 1u);
  EXPECT_EQ(boxes.Entries()[0].Text, "There is no load information to show");
  EXPECT_EQ(boxes.Entries()[0].Caption, "Load information");
}

TEST_F(ProjectManagerDialogTest, CloseProjectOnlyOnProjectNodes) {
  Select(0, 0);
  Window.OnPopupCloseProjectClick();
  // Nothing was closed: the two opened projects and the entry that is not shown are still there.
  EXPECT_EQ(Projects.Count(), 3);

  Select(0);
  Window.OnPopupCloseProjectClick();
  EXPECT_EQ(Projects.Count(), 2);
  // Looks up the address only; the project behind it is already gone.
  EXPECT_EQ(Projects.IndexOf(Results), -1);
  // The tree is not rebuilt yet: its nodes of the closed project lead nowhere.
  Select(0, 1);
  // The old node still exists but no longer answers a project, so the clicks below have nothing to
  // act on.
  EXPECT_EQ(Window.SelectedProject(), nullptr);
  Window.OnPopupCloseWindowClick();
  Window.OnPopupOpenModelViewClick();
  Window.trvProjectTreeDblClick();
  // The log was never cleared in this test, so closing the project has asked nothing of the host
  // either.
  EXPECT_TRUE(Host.Log.empty());

  Window.OnUpdate();
  EXPECT_EQ(TreeRows(*Window.trvProjectTree()),
            (std::vector<std::string>{"footing2d - Staged construction preview, Settlement [Phase_1]",
                                      "  Connectivity plot"}));
  // Shown first, since a window that was never visible would pass the last check without being
  // closed.
  Window.show();
  Window.OnCloseClick();
  EXPECT_FALSE(Window.isVisible());
}

// A step change renames the project's node and keeps the items (so the
// selection stays); views that come, go or change places build the tree
// anew, a renamed view is renamed in place.
TEST_F(ProjectManagerDialogTest, TheTreeFollowsStepsAndViews) {
  QTreeWidget& tree = *Window.trvProjectTree();
  Select(0, 2);
  // Kept to compare the address later: an equal text would not prove that the item survived the
  // update.
  const QTreeWidgetItem* selected = tree.currentItem();
  // Step 3 belongs to Phase_2 as step 4 does, so the node's text changes while the views stay the
  // same.
  ASSERT_EQ(Results->SetStep(3), model::ceNone);
  Window.OnUpdate();
  const std::vector<std::string> rows = TreeRows(tree);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_NE(rows[0], "footing2d - Calculation results, Footing load [Phase_2] (2/4)");
  EXPECT_EQ(rows[0], ProjectTreeNodeText(*Results));
  EXPECT_EQ(tree.currentItem(), selected);
  EXPECT_EQ(Window.SelectedProject(), Results);

  struct TCase {
    const char* What;
    std::function<void()> Change;
    std::vector<std::string> Views;  // the rows of the first project's views
  };
  // A map keeps its values in place, so this reference goes on naming the first project's list,
  // even after the last case swaps the contents.
  std::vector<std::string>& views = Host.Views[Results];
  const std::vector<TCase> cases = {
      {"renamed",
       [&] { views[0] = "Deformed mesh |u| (2)"; },
       {"  Deformed mesh |u| (2)", "  Total displacements", "  Cross section A-A*"}},
      {"added",
       [&] { views.push_back("Plastic points"); },
       {"  Deformed mesh |u| (2)", "  Total displacements", "  Cross section A-A*", "  Plastic points"}},
      {"removed",
       [&] { views.erase(views.begin() + 1); },
       {"  Deformed mesh |u| (2)", "  Cross section A-A*", "  Plastic points"}},
      {"other order", [&] { std::swap(Host.Views[Results], Host.Views[Preview]); }, {"  Connectivity plot"}},
  };
  // The cases build on each other: "removed" drops "Total displacements" from the four captions
  // that "added" left, and the swap then gives the preview the remaining three.
  for (const TCase& entry : cases) {
    SCOPED_TRACE(entry.What);
    entry.Change();
    // Adding or removing a caption can move the others in memory, so the update must also renew
    // the view addresses behind the nodes.
    Window.OnUpdate();
    std::vector<std::string> expected = {ProjectTreeNodeText(*Results)};
    expected.insert(expected.end(), entry.Views.begin(), entry.Views.end());
    expected.push_back(ProjectTreeNodeText(*Preview));
    for (const std::string& caption : Host.Views[Preview]) expected.push_back("  " + caption);
    EXPECT_EQ(TreeRows(tree), expected);
    // Each view node still leads to its own view.
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
      for (int j = 0; j < tree.topLevelItem(i)->childCount(); ++j) {
        tree.setCurrentItem(tree.topLevelItem(i)->child(j));
        // Cleared for each node, so that the log holds the request of this double click alone.
        Host.Log.clear();
        Window.trvProjectTreeDblClick();
        // The node's text must equal the caption found through its address, which fails if a row
        // kept the address of another view.
        EXPECT_EQ(Host.Log, std::vector<std::string>{"show " + tree.currentItem()->text(0).toStdString()});
      }
  }
}

}  // namespace
}  // namespace vrk::app::gui
