// The scripting factory of structure, forces and cross-section plots.
#include "views/plot_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/interpreter.h"
#include "model/structures/structure_lines.h"
#include "objectmodel/errors.h"
#include "views/tests/logged_view.h"
#include "visualization/tests/model_view_fake_project.h"

namespace vrk::views {
namespace {

using visualization::viewdata_test::TModelViewFakeProject;

// Records what the factory asks; views it "adds" become plots of the list.
class TFactoryProject : public IPlotFactoryProject {
 public:
  // The manager is held by reference because Added() makes every new plot under it, so it has to
  // outlive this object.
  explicit TFactoryProject(objectmodel::TVrkObjectManager& manager) : FManager(manager) {}
  // Assigning replaces the earlier selection instead of adding to it. The pointers are copied out
  // of the span, so the caller's array may go afterwards, but the structures themselves are not
  // owned.
  void SelectOnly(std::span<model::TStructure* const> structures) override {
    Selected.assign(structures.begin(), structures.end());
  }
  bool SelectionHasElementTypes() const override { return HasElementTypes; }
  int PlotCount() const override { return static_cast<int>(Plots.size()); }
  // There is no range check: the index must lie from 0 to PlotCount() - 1. The list keeps
  // ownership of the plot it hands out.
  TObservablePlot* PlotAt(int index) const override { return Plots[static_cast<std::size_t>(index)].get(); }
  // The request is logged before Added() decides, so refused requests show up in the log as well.
  bool AddStructuresView() override {
    Log.push_back("structures of " + std::to_string(Selected.size()));
    return Added();
  }
  bool AddSoilStructureForcesView(visualization::TVisualizationData& parent) override {
    Log.push_back("forces");
    return Added();
  }
  // Kinds are told apart by address alone. While StructuresData is null no parent matches, so
  // every section request counts as a soil section until a test sets it.
  bool IsStructuresViewData(const visualization::TVisualizationData& data) const override {
    return &data == StructuresData;
  }
  // Log and Sections record the request even when it is refused. A refusal answers -1. The other
  // answer is not an index into Plots: the soil variant answers 4 even when the list holds a
  // single plot.
  int AddCSStructureView(visualization::TVisualizationData&, const TPlotCrossSectionPoints& points,
                         bool withParentIndices, std::string& reason) override {
    // The reason is touched only on refusal. An empty Refusal is assigned too, which is how the
    // command test reaches the general "No plot created." text.
    if (!Accept) reason = Refusal;
    Log.push_back(std::string("structure section ") + (withParentIndices ? "with indices" : "without indices"));
    Sections.push_back(points);
    return Added() ? 3 : -1;
  }
  int AddCrossSectionView(visualization::TVisualizationData&, const TPlotCrossSectionPoints& points,
                          std::string& reason) override {
    if (!Accept) reason = Refusal;
    Log.push_back("soil section");
    Sections.push_back(points);
    return Added() ? 4 : -1;
  }
  // The lookup goes by address, so resetting OpenData to null makes a view that was found before
  // count as closed.
  TMDIViewBase* FindOpenView(const visualization::TVisualizationDataBase* data) const override {
    return data == OpenData ? OpenView : nullptr;
  }
  // The request is only recorded. Nothing is closed or deleted, so a test may pass a view that
  // lives on its stack.
  void DelayedCloseView(TMDIViewBase& view) override { Closing.push_back(&view); }

  // All the adding methods decide here. An accepted plot goes to the end of the list, so
  // Plots.back() is the newest one; a refusal leaves the list unchanged.
  bool Added() {
    if (!Accept) return false;
    Plots.push_back(objectmodel::VrkNew<TObservablePlot>(&FManager));
    return true;
  }

  objectmodel::TVrkObjectManager& FManager;
  std::vector<objectmodel::TVrkOwned<TObservablePlot>> Plots;
  std::vector<model::TStructure*> Selected;
  std::vector<std::string> Log;
  std::vector<TPlotCrossSectionPoints> Sections;
  std::vector<TMDIViewBase*> Closing;
  const visualization::TVisualizationData* StructuresData = nullptr;
  const visualization::TVisualizationDataBase* OpenData = nullptr;
  TMDIViewBase* OpenView = nullptr;
  bool Accept = true;
  // What a refused section is told (the view factory's note).
  std::string Refusal;
  bool HasElementTypes = false;
};

class PlotFactory : public ::testing::Test {
 protected:
  // The members are built in the order of their declaration, whatever the order written here. Each
  // view gets its own project, one 3D and one 2D, and each parent plot wraps one of these views.
  PlotFactory()
      : FProject3D(true),
        FProject2D(false),
        FView3D(FProject3D, nullptr, nullptr),
        FView2D(FProject2D, nullptr, nullptr),
        FFactoryProject(FManager),
        FFactory(objectmodel::VrkNew<TPlotFactory>(&FManager, &FFactoryProject)),
        FParent3D(objectmodel::VrkNew<TObservablePlot>(&FManager, &FView3D, TAvailablePlotTypes{})),
        FParent2D(objectmodel::VrkNew<TObservablePlot>(&FManager, &FView2D, TAvailablePlotTypes{})) {}

  // The order of these members matters: destruction runs backwards, so the parents, the factory
  // and the project's plots go before the manager they were made with, and the views before the
  // projects they refer to.
  TModelViewFakeProject FProject3D, FProject2D;
  visualization::TVisualizationDataModel FView3D, FView2D;
  objectmodel::TVrkObjectManager FManager;
  TFactoryProject FFactoryProject;
  objectmodel::TVrkOwned<TPlotFactory> FFactory;
  // FParent3D is made before FParent2D, which gives them the names Plot_1 and Plot_2 that the
  // command test types.
  objectmodel::TVrkOwned<TObservablePlot> FParent3D, FParent2D;
};

TEST_F(PlotFactory, AStructurePlotReplacesTheSelectionAndAnswersTheNewPlot) {
  model::TStructureBeam first(1), second(2);
  model::TStructure* structures[] = {&first, &second};
  TObservablePlot* plot = FFactory->CreateStructurePlot(structures);
  EXPECT_EQ(plot, FFactoryProject.Plots.back().get());
  EXPECT_EQ(FFactoryProject.Selected, (std::vector<model::TStructure*>{&first, &second}));
  TObservablePlot* forces = FFactory->CreateStructuralForcesPlot(*FParent3D);
  EXPECT_EQ(forces, FFactoryProject.Plots.back().get());
  // Nothing added: an error naming it.
  FFactoryProject.Accept = false;
  // Kind 0 asks for a structure plot and kind 1 for a forces plot, so both are held to the same
  // error.
  for (int kind = 0; kind < 2; ++kind) {
    try {
      if (kind == 0)
        FFactory->CreateStructurePlot(structures);
      else
        FFactory->CreateStructuralForcesPlot(*FParent3D);
      // Reached only if nothing was thrown. The failure is not fatal, so the other kind is still
      // tried.
      ADD_FAILURE() << kind;
    } catch (const objectmodel::EVrkException& error) {
      EXPECT_STREQ(error.what(), "No plot created.");
    }
  }
  // A parent without plot view is of the wrong kind.
  auto bare = objectmodel::VrkNew<TObservablePlot>(&FManager);
  EXPECT_THROW(FFactory->CreateStructuralForcesPlot(*bare), objectmodel::EInvalidCast);
  // Two accepted and two refused requests make four entries. The bare parent adds no third
  // "forces", so its wrong kind is found before the project is asked.
  EXPECT_EQ(FFactoryProject.Log, (std::vector<std::string>{"structures of 2", "forces", "structures of 2", "forces"}));
}

TEST_F(PlotFactory, CrossSectionsByTheKindAndDimensionOfTheParent) {
  const geometry::TVrkPointRec a{0, 0, 0}, b{1, 0, 0}, c{0, 1, 0};
  EXPECT_NE(FFactory->CreateLineCrossSectionPlot(*FParent3D, a, b), nullptr);
  EXPECT_NE(FFactory->CreateLineCrossSectionPlot(*FParent2D, a, b), nullptr);
  EXPECT_NE(FFactory->CreatePlaneCrossSectionPlot(*FParent3D, a, b, c), nullptr);
  // This check is fatal because the lines below index the first three entries.
  ASSERT_EQ(FFactoryProject.Sections.size(), 3u);
  EXPECT_EQ(FFactoryProject.Sections[0].Kind, TPlotCrossSectionKind::cskLine3D);
  EXPECT_FALSE(FFactoryProject.Sections[0].Infinite);
  EXPECT_EQ(FFactoryProject.Sections[1].Kind, TPlotCrossSectionKind::cskLine2D);
  EXPECT_EQ(FFactoryProject.Sections[2].Kind, TPlotCrossSectionKind::cskPlane3D);
  EXPECT_TRUE(FFactoryProject.Sections[2].Infinite);
  EXPECT_EQ(FFactoryProject.Sections[2].Points.size(), 3u);
  // A structures view: a structure section, with the parent's indices only
  // while the selection names no element types.
  FFactoryProject.StructuresData = &FView3D;
  // HasElementTypes is still false here, so this request is logged "with indices"; the same call
  // after the switch is logged "without indices".
  FFactory->CreateLineCrossSectionPlot(*FParent3D, a, b);
  FFactoryProject.HasElementTypes = true;
  FFactory->CreateLineCrossSectionPlot(*FParent3D, a, b);
  // Refused: no plot, no error, the factory's reason for the caller.
  FFactoryProject.Accept = false;
  FFactoryProject.Refusal = "Cross section does not intersect any structures";
  // The preset text shows that a refusal overwrites what the caller's string held.
  std::string reason = "stale";
  // Unlike the structure and forces plots, a refused section answers null and does not throw, so a
  // caller has to check the result.
  EXPECT_EQ(FFactory->CreateLineCrossSectionPlot(*FParent3D, a, b, &reason), nullptr);
  EXPECT_EQ(reason, "Cross section does not intersect any structures");
  // The sixth entry is the refused request. It says "without indices" because HasElementTypes is
  // still set.
  EXPECT_EQ(FFactoryProject.Log,
            (std::vector<std::string>{"soil section", "soil section", "soil section", "structure section with indices",
                                      "structure section without indices", "structure section without indices"}));
}

TEST_F(PlotFactory, DestroyingClosesTheOpenViewLaterAndFailsWithoutOne) {
  std::vector<std::string> log;
  test_fakes::TLoggedView view("view", test_fakes::TLoggedView::kModel, log);
  // FParent3D was made with this view data, so the lookup by address finds the view for it.
  FFactoryProject.OpenData = &FView3D;
  FFactoryProject.OpenView = &view;
  FFactory->DestroyStructurePlot(*FParent3D);
  EXPECT_EQ(FFactoryProject.Closing, (std::vector<TMDIViewBase*>{&view}));
  // Once the view has closed, a second destroy fails.
  FFactoryProject.OpenData = nullptr;
  try {
    FFactory->DestroyStructurePlot(*FParent3D);
    ADD_FAILURE();
  } catch (const objectmodel::EVrkException& error) {
    EXPECT_STREQ(error.what(), "Tried to destroy non-existent plot object");
  }
  // The 2D parent's view data was never registered as open, so it fails the same way without an
  // earlier destroy.
  EXPECT_THROW(FFactory->DestroyStructurePlot(*FParent2D), objectmodel::EVrkException);
}

// The command language's cross sections: the new plot is the answer; a
// refused section fails with the view factory's reason (or "No plot
// created." without one) instead of answering "OK" for nothing; a bad point
// is an error.
TEST_F(PlotFactory, CrossSectionCommandsAnswerTheNewPlot) {
  // The names the objects got when they were made.
  ASSERT_EQ(FFactory->Name(), "PlotFactory_1");
  // The commands below find the plots by these names, so a different name has to stop the test
  // here.
  ASSERT_EQ(FParent3D->Name(), "Plot_1");
  ASSERT_EQ(FParent2D->Name(), "Plot_2");
  // The interpreter works on the manager that holds the factory and the parents, which lets it
  // resolve their names.
  commands::TVrkInterpreter interpreter(&FManager);
  ASSERT_TRUE(interpreter.Interpret("createlinecrosssectionplot PlotFactory_1 Plot_2 (9.3, 10) (9.3, 0)"))
      << interpreter.LastExtraInfo();
  ASSERT_EQ(interpreter.ReturnedObjects().size(), 1u);
  EXPECT_EQ(interpreter.ReturnedObjects()[0].Object, FFactoryProject.Plots.back().get());
  ASSERT_EQ(FFactoryProject.Sections.size(), 1u);
  EXPECT_EQ(FFactoryProject.Sections[0].Kind, TPlotCrossSectionKind::cskLine2D);
  // A point of two numbers gets z = 0: "(9.3, 10)" arrives as 9.3, 10, 0.
  EXPECT_EQ(FFactoryProject.Sections[0].Points[0], (geometry::TVrkPointRec{9.3, 10, 0}));
  ASSERT_TRUE(interpreter.Interpret("createplanecrosssectionplot PlotFactory_1 Plot_1 (0, 5, 0) (10, 5, 0) (0, 5, -5)"))
      << interpreter.LastExtraInfo();
  EXPECT_EQ(FFactoryProject.Sections.back().Kind, TPlotCrossSectionKind::cskPlane3D);
  EXPECT_EQ(FFactoryProject.Sections.back().Points[2], (geometry::TVrkPointRec{0, 5, -5}));
  FFactoryProject.Accept = false;
  // Two sections were accepted so far; the count must be the same after the refused commands.
  const std::size_t plots = FFactoryProject.Plots.size();
  // Each row gives the command, the reason the project reports and the text the interpreter must
  // show. The last row has no reason, so the general text is expected.
  const struct {
    const char* Command;
    const char* Refusal;
    const char* Answer;
  } refused[] = {
      {"createlinecrosssectionplot PlotFactory_1 Plot_2 (0, 10) (20, 10)",
       "Cross section does not intersect any soil elements.", "Cross section does not intersect any soil elements."},
      {"createplanecrosssectionplot PlotFactory_1 Plot_1 (0, 0, 900) (1, 0, 900) (0, 1, 900)",
       "Cross section does not intersect any soil elements.", "Cross section does not intersect any soil elements."},
      {"createlinecrosssectionplot PlotFactory_1 Plot_2 (900, 10) (900, 0)", "", "No plot created."},
  };
  for (const auto& run : refused) {
    FFactoryProject.Refusal = run.Refusal;
    EXPECT_FALSE(interpreter.Interpret(run.Command)) << run.Command;
    EXPECT_EQ(interpreter.LastExtraInfo(), run.Answer) << run.Command;
    // The plots answered by the earlier commands must not linger after a failure.
    EXPECT_TRUE(interpreter.ReturnedObjects().empty()) << run.Command;
  }
  EXPECT_EQ(FFactoryProject.Plots.size(), plots);
  // "(1)" has one number too few. The project still refuses with an empty reason, so only the
  // message about points proves that the point was the cause.
  EXPECT_FALSE(interpreter.Interpret("createlinecrosssectionplot PlotFactory_1 Plot_2 (1) (2, 3)"));
  EXPECT_NE(interpreter.LastExtraInfo().find("A point is a list of two or three numbers"), std::string::npos)
      << interpreter.LastExtraInfo();
}

}  // namespace
}  // namespace vrk::views
