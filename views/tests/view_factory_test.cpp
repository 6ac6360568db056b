// The view factory: the start of a project's first model view, and stored
// views reopened through the view creators the form code registers.
#include "views/view_factory.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "views/tests/logged_view.h"
#include "visualization/tests/model_view_fake_project.h"
#include "visualization/visualization_data_structural_forces.h"

namespace vrk::views {
namespace {

using model::TCallType;
using test_fakes::TLoggedView;
using visualization::TVisualizationDataBase;
using visualization::test_fakes::TFakeViewData;

// Three kinds of stored view data: cross sections, structural forces (not
// reopened) and a kind no form registered.
template <int kKind>
class TFactoryKindData : public TFakeViewData {
 public:
  using TFakeViewData::TFakeViewData;
  // The factory opens a view from a clone, so the clone must keep the derived type. A plain
  // TFakeViewData would be matched with another creator.
  std::unique_ptr<TVisualizationDataBase> Clone() const override {
    auto copy = std::make_unique<TFactoryKindData>(ProjectManager());
    copy->FCaption = FCaption;
    return copy;
  }
};
using TFactorySectionData = TFactoryKindData<1>;
using TFactoryForcesData = TFactoryKindData<2>;
using TFactoryOrphanData = TFactoryKindData<3>;

// Records the lock calls in order, so a test can see that each lock is followed by its unlock,
// also when a creator throws.
class TRecordingRedraw : public IMainWindowRedraw {
 public:
  void LockMainWindowRedraw() override { Calls.push_back("lock"); }
  void UnlockMainWindowRedraw() override { Calls.push_back("unlock"); }
  std::vector<std::string> Calls;
};

TEST(ModelViewStart, FollowsTheCallType) {
  // The flow flag matters only for results in 2D: call type 5 gives report 129 with flow and 235
  // without, while in 3D it stays 235. Types 4 and 5 also show that the dimension can change the
  // report.
  const struct {
    int CallType;
    bool Is3D;
    bool Flow;
    bool TakeActive;
    int Report;
    bool NodeSelectionOff;
  } cases[] = {
      {1, true, false, false, 278, false},  {9, false, false, false, 278, false}, {2, true, false, false, 278, true},
      {3, false, false, false, 128, false}, {4, true, false, true, 235, false},   {4, false, false, false, 128, false},
      {5, true, true, true, 235, false},    {5, false, true, true, 129, false},   {5, false, false, true, 235, false},
      {10, false, true, true, 129, false},  {11, true, false, true, 235, false},
  };
  for (const auto& c : cases) {
    const auto start = ModelViewStartFor(static_cast<TCallType>(c.CallType), c.Is3D, c.Flow);
    // An assertion rather than an expectation, since the lines below dereference the optional.
    ASSERT_TRUE(start.has_value()) << c.CallType;
    EXPECT_EQ(start->TakeActiveDisplayManager, c.TakeActive) << c.CallType;
    EXPECT_EQ(start->ReportID, c.Report) << c.CallType;
    EXPECT_EQ(start->NodeSelectionOff, c.NodeSelectionOff) << c.CallType;
  }
  // Curve results are a known call type without a model view, so the answer is empty. Unknown
  // numbers throw instead, as the loop below checks.
  EXPECT_FALSE(ModelViewStartFor(TCallType::CurveResults, true, false).has_value());
  for (int callType : {0, 7, 8, 12}) {
    try {
      ModelViewStartFor(static_cast<TCallType>(callType), true, false);
      // Reached only when nothing was thrown, so the missing exception is reported with its call
      // type.
      ADD_FAILURE() << callType;
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), "Unexpected CallType: " + std::to_string(callType));
    }
  }
}

// Registers creators for stored view data and notes what they are given. The creators are static
// state of the factory and capture this fixture, so they are cleared before each test and again
// after it, before the fixture goes away.
class ViewFactory : public ::testing::Test {
 protected:
  void SetUp() override {
    TViewFactory::ClearViewCreators();
    // A null creator marks a kind that is known but must not be reopened.
    TViewFactory::RegisterViewCreator<TFactoryForcesData>(nullptr);
    TViewFactory::RegisterViewCreator<TFactorySectionData>(
        [this](std::unique_ptr<TVisualizationDataBase> data, visualization::IVisualizationProject*, int number) {
          // Thrown after the factory has handed out a cross-section number, so a test can check
          // that the number is given back.
          if (FRefuse) throw std::runtime_error("no form");
          auto view = std::make_unique<TLoggedView>("section", TLoggedView::kCrossSection, FLog);
          view->FCrossSectionNumber = number;
          FOpened.push_back(static_cast<TFakeViewData&>(*data).FCaption);
          return view;
        },
        true);
    // The other kinds derive from TFakeViewData, so this general creator is registered after
    // theirs. It leaves out the flag that asks for a cross-section number and therefore expects
    // -1.
    TViewFactory::RegisterViewCreator<TFakeViewData>(
        [this](std::unique_ptr<TVisualizationDataBase> data, visualization::IVisualizationProject*, int number) {
          EXPECT_EQ(number, -1);
          FOpened.push_back(static_cast<TFakeViewData&>(*data).FCaption);
          return std::make_unique<TLoggedView>("model", TLoggedView::kModel, FLog);
        });
  }
  void TearDown() override { TViewFactory::ClearViewCreators(); }

  // Wraps new view data of the given kind in a stored view. The stored view takes over the data,
  // and the caption lets a test recognise it once it reaches a creator.
  template <class TData>
  static std::unique_ptr<TStoredView> Stored(const std::string& caption) {
    auto data = std::make_unique<TData>(nullptr);
    data->FCaption = caption;
    auto stored = std::make_unique<TStoredView>();
    stored->SetVisualizationDataBase(std::move(data));
    return stored;
  }

  std::vector<std::string> FLog;
  std::vector<std::string> FOpened;
  bool FRefuse = false;
};

TEST_F(ViewFactory, OpensAStoredViewAsAClone) {
  TOutputViewList list(nullptr);
  TRecordingRedraw redraw;
  auto stored = Stored<TFakeViewData>("plan");
  // The caller's wiring sees the made view before it joins the list, after
  // the redraw lock.
  std::vector<std::string> seen;
  EXPECT_TRUE(TViewFactory::AddFromStoredView(list, *stored, &redraw, [&](TMDIViewBase& view) {
    seen.push_back(list.IndexOfView(&view) < 0 ? "outside" : "inside");
    seen.push_back(redraw.Calls.empty() ? "" : redraw.Calls.back());
  }));
  // The view is not yet in the list when the wiring runs, and the redraw lock has already been
  // released by then.
  EXPECT_EQ(seen, (std::vector<std::string>{"outside", "unlock"}));
  // The creator received the caption, so Clone carried it over from the stored data.
  EXPECT_EQ(FOpened, (std::vector<std::string>{"plan"}));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_NE(list.VisualisationData(0), stored->VisualizationDataBase());
  EXPECT_EQ(redraw.Calls, (std::vector<std::string>{"lock", "unlock"}));
}

TEST_F(ViewFactory, AStoredCrossSectionGetsAFreshNumber) {
  TOutputViewList list(nullptr);
  int notices = 0;
  objectmodel::TObserver observer([&](objectmodel::TRootObject*) { ++notices; });
  list.CrossSectionObserver().AttachObserver(&observer);
  // Takes number 0 before the view is opened, so the view must get 1 instead of the first number
  // there is.
  list.ReserveCrossSectionNumber();  // 0 is in use
  auto stored = Stored<TFactorySectionData>("cut");
  EXPECT_TRUE(TViewFactory::AddFromStoredView(list, *stored, nullptr));
  EXPECT_EQ(list.Views(0)->CrossSectionNumber(), 1);
  // The observer was attached before the reservation, yet there is one notice in all. Opening the
  // view reports a change, reserving a number by hand does not.
  EXPECT_EQ(notices, 1);

  // Numbers 0 and 1 are taken, and 254 more fill the range up to 255. The next request finds
  // nothing free and must fail without adding a view.
  for (int i = 0; i < 254; ++i) list.ReserveCrossSectionNumber();
  EXPECT_FALSE(TViewFactory::AddFromStoredView(list, *stored, nullptr));  // all 256 in use
  EXPECT_EQ(list.Count(), 1);
  // The observer is a local declared after the list and is destroyed first, so it has to be
  // detached while both still exist.
  list.CrossSectionObserver().DetachObserver(&observer);
}

TEST_F(ViewFactory, ARefusedViewReleasesItsNumberAndTheRedrawLock) {
  TOutputViewList list(nullptr);
  TRecordingRedraw redraw;
  FRefuse = true;
  auto stored = Stored<TFactorySectionData>("cut");
  // The creator's exception reaches the caller. The checks below show that the factory tidies up
  // on the way: the lock is released, number 0 is free again and the list is still empty.
  EXPECT_THROW(TViewFactory::AddFromStoredView(list, *stored, &redraw), std::runtime_error);
  EXPECT_EQ(redraw.Calls, (std::vector<std::string>{"lock", "unlock"}));
  EXPECT_EQ(list.PeekCrossSectionNumber(), 0);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(ViewFactory, KindsWithoutViewAreNotReopened) {
  TOutputViewList list(nullptr);
  EXPECT_FALSE(TViewFactory::AddFromStoredView(list, *Stored<TFactoryForcesData>("forces"), nullptr));
  // A stored view without any data is refused in the same way as a kind without a view.
  TStoredView empty;
  EXPECT_FALSE(TViewFactory::AddFromStoredView(list, empty, nullptr));
  // Clearing also removes the creator for the base type TFakeViewData, so nothing is left that
  // could match the orphan.
  TViewFactory::ClearViewCreators();
  EXPECT_FALSE(TViewFactory::AddFromStoredView(list, *Stored<TFactoryOrphanData>("orphan"), nullptr));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(FOpened.empty());
}

// The first model view of a project: a registered model-view creator that
// records what it was handed.
class AddModelView : public ::testing::Test {
 protected:
  // Values copied out of the view data while the creator runs. The creator owns the data and
  // destroys it on return, so keeping a pointer into it would not work.
  struct TOpened {
    int Report = -1;
    bool NodeSelection = false;
    double ExplodeFactor = 0;
    geometry::TVrkPointRec Center;
  };
  // The project must exist before the list that points to it, hence the member order. The
  // catalogue gets the reports that the tests of results and previews expect to find.
  AddModelView() : FProject(true), FList(&FProject) {
    for (int id : {235, 128, 129}) {
      auto report = std::make_unique<reports::TReportInformation>();
      report->SetID(id);
      FProject.Catalogue.Add(std::move(report));
    }
    TViewFactory::ClearViewCreators();
    TViewFactory::RegisterViewCreator<visualization::TVisualizationDataModel>(
        [this](std::unique_ptr<TVisualizationDataBase> data, visualization::IVisualizationProject* project, int) {
          EXPECT_EQ(project, &FProject);
          auto& model = static_cast<visualization::TVisualizationDataModel&>(*data);
          // Null in 3D, where the recorded centre then stays at its default.
          const auto* world2D = dynamic_cast<const plot::TPlotWorld2D*>(&model.PlotWorld());
          FOpened.push_back({model.DisplayManager().DisplayType()->ID(), model.DisplayManager().NodeSelection(),
                             model.DisplayManager().ExplodeFactor(),
                             world2D != nullptr ? world2D->CenterView() : geometry::TVrkPointRec{}});
          return std::make_unique<TLoggedView>("model", TLoggedView::kModel, FLog);
        });
  }
  ~AddModelView() override { TViewFactory::ClearViewCreators(); }
  // Sets call type and dimension on the shared project before each view is added. Views opened
  // earlier in a test are not affected in FOpened, since that holds copies.
  bool Add(TCallType callType, bool is3D, bool flow, TRecordingRedraw* redraw = nullptr,
           const TInitialCamera* camera = nullptr) {
    FProject.Base.Call = callType;
    FProject.Base.ThreeD = is3D;
    return TViewFactory::AddModelView(FList, &FProject, flow, camera, redraw);
  }

  visualization::viewdata_test::TModelViewFakeProject FProject;
  std::vector<std::string> FLog;
  // Declared after the project and the log, so the list and its views are destroyed before the
  // things they use.
  TOutputViewList FList;
  std::vector<TOpened> FOpened;
};

TEST_F(AddModelView, StartsAsTheCallTypeAsks) {
  TRecordingRedraw redraw;
  // Curve results have no model view. The factory finds that out before it touches the redraw
  // lock.
  EXPECT_FALSE(Add(TCallType::CurveResults, true, false, &redraw));
  EXPECT_TRUE(redraw.Calls.empty());
  EXPECT_FALSE(TViewFactory::AddModelView(FList, nullptr, false, nullptr, &redraw));
  EXPECT_EQ(FList.Count(), 0);

  ASSERT_TRUE(Add(TCallType::MeshPointSelection, true, false, &redraw));
  // Exactly one pair of calls, so the refused call with a null project just before did not lock
  // either.
  EXPECT_EQ(redraw.Calls, (std::vector<std::string>{"lock", "unlock"}));
  ASSERT_TRUE(Add(TCallType::WaterPreview, false, false));
  ASSERT_TRUE(Add(TCallType::CalculationResults, false, true));
  ASSERT_TRUE(Add(TCallType::CalculationResults, true, true));
  ASSERT_EQ(FOpened.size(), 4u);
  EXPECT_EQ(FOpened[0].Report, 278);
  // Picking points in a mesh starts with node selection switched off.
  EXPECT_FALSE(FOpened[0].NodeSelection);
  EXPECT_EQ(FOpened[1].Report, 128);
  // The two result views differ only in dimension, and both ask for flow: 129 in 2D, 235 in 3D.
  EXPECT_EQ(FOpened[2].Report, 129);
  EXPECT_EQ(FOpened[3].Report, 235);
  EXPECT_EQ(FList.Count(), 4);
  // The exception for an unknown call type passes through AddModelView to the caller.
  EXPECT_THROW(Add(static_cast<TCallType>(7), true, false), std::invalid_argument);
}

// A plot view over a real model view data, as the active view whose display
// state results views take over.
class TActiveModelView : public TMDIViewBase {
 public:
  explicit TActiveModelView(visualization::viewdata_test::TModelViewFakeProject& project)
      : TMDIViewBase(std::make_unique<visualization::TVisualizationDataModel>(project, nullptr, nullptr), &project) {}
  std::string GetDescription() const override { return "active"; }
  bool IsPlotView() const override { return true; }
  visualization::TDisplayManager* DisplayManager() const override {
    // The cast holds because the constructor always creates a TVisualizationDataModel.
    return &static_cast<visualization::TVisualizationData*>(VisualizationData())->DisplayManager();
  }
  void ReInitializeDisplay() override {}
  void UnitsChanged(const runtime::units::TUnitConverter&, const runtime::units::TUnitConverter&) override {}
};

TEST_F(AddModelView, ResultsAndPreviewsIn3DTakeOverTheActiveView) {
  auto active = std::make_unique<TActiveModelView>(FProject);
  // The list takes ownership on the next line, so this plain pointer is what the test keeps for
  // later use. It is valid as long as the view stays in the list.
  TActiveModelView* raw = active.get();
  FList.AddView(std::move(active));
  FList.ActiveFormChanged(raw);
  // 1.75 serves as a marker. A new view starts with 1, so finding 1.75 in one proves that it took
  // over the state of the active view.
  raw->DisplayManager()->SetExplodeFactor(1.75);
  ASSERT_TRUE(Add(TCallType::CalculationResults, true, false));
  ASSERT_TRUE(Add(TCallType::Preview, true, false));
  ASSERT_TRUE(Add(TCallType::Preview, false, false));
  ASSERT_TRUE(Add(TCallType::GeneratedMesh, true, false));
  ASSERT_EQ(FOpened.size(), 4u);
  EXPECT_EQ(FOpened[0].ExplodeFactor, 1.75);
  EXPECT_EQ(FOpened[0].Report, 235);
  EXPECT_EQ(FOpened[1].ExplodeFactor, 1.75);
  // A preview in 2D starts afresh although the same call type in 3D takes over the active view. A
  // generated mesh starts afresh in 3D as well.
  EXPECT_EQ(FOpened[2].ExplodeFactor, 1);
  EXPECT_EQ(FOpened[2].Report, 128);
  EXPECT_EQ(FOpened[3].ExplodeFactor, 1);
}

TEST_F(AddModelView, TheHandedOverViewportCentresA2DView) {
  TInitialCamera camera;
  camera.Has2DViewPort = true;
  // The centre is the middle of the two corners: (2 + 6) / 2 = 4 and (8 + 4) / 2 = 6. Without a
  // camera the view stays centred at 0.
  camera.TopLeft = {2, 8, 0};
  camera.BottomRight = {6, 4, 0};
  ASSERT_TRUE(Add(TCallType::WaterPreview, false, false, nullptr, &camera));
  ASSERT_TRUE(Add(TCallType::WaterPreview, false, false, nullptr, nullptr));
  ASSERT_EQ(FOpened.size(), 2u);
  EXPECT_EQ(FOpened[0].Center.X, 4);
  EXPECT_EQ(FOpened[0].Center.Y, 6);
  EXPECT_EQ(FOpened[1].Center.X, 0);
}

TEST_F(AddModelView, NoViewWithoutAFormForModelViews) {
  TViewFactory::ClearViewCreators();
  EXPECT_FALSE(Add(TCallType::CalculationResults, true, false));
  EXPECT_EQ(FList.Count(), 0);
}

// A results project whose views start with the display state of results.
class TResultsViewProject : public visualization::viewdata_test::TModelViewFakeProject {
 public:
  using TModelViewFakeProject::TModelViewFakeProject;
  // Asks Is3D at every call instead of storing the answer, so one project can serve the 3D and the
  // 2D round of the test below.
  visualization::TDisplayManProjectData DisplayProjectData() const override {
    visualization::TDisplayManProjectData data;
    data.CallType = TCallType::CalculationResults;
    data.ProjectType = Is3D() ? model::pt3DKindA : model::ptUndefined;
    return data;
  }
};

// Opens a forces view from a 3D and then a 2D parent and notes which creator was used. The
// creators capture locals of this test, so they are cleared before it ends.
TEST(AddSoilStructureForcesView, TheViewFitsItsParent) {
  TResultsViewProject project(true);
  std::vector<std::string> kinds;
  std::vector<std::string> log;
  TOutputViewList list(&project);
  TViewFactory::ClearViewCreators();
  TViewFactory::RegisterViewCreator<visualization::TVisualizationDataStructuralForces3D>(
      [&](std::unique_ptr<TVisualizationDataBase>, visualization::IVisualizationProject*, int) {
        kinds.push_back("piles");
        return std::make_unique<TLoggedView>("piles", TLoggedView::kModel, log);
      });
  TViewFactory::RegisterViewCreator<visualization::TVisualizationDataStructuralForces2D>(
      [&](std::unique_ptr<TVisualizationDataBase>, visualization::IVisualizationProject*, int) {
        kinds.push_back("plates");
        return std::make_unique<TLoggedView>("plates", TLoggedView::kModel, log);
      });
  project.Base.Call = TCallType::CalculationResults;
  for (const bool is3D : {true, false}) {
    // Must be set before the parent is built, as the parent's dimension decides between the two
    // kinds of forces view.
    project.Base.ThreeD = is3D;
    visualization::TVisualizationDataModel parent(project, nullptr, nullptr);
    EXPECT_TRUE(TViewFactory::OffersSoilStructureForcesView(parent));
    TRecordingRedraw redraw;
    ASSERT_TRUE(TViewFactory::AddSoilStructureForcesView(list, &project, parent, &redraw));
    EXPECT_EQ(redraw.Calls, (std::vector<std::string>{"lock", "unlock"}));
    // A null project is refused even with a suitable parent, and the count at the end shows that
    // no view was added.
    EXPECT_FALSE(TViewFactory::AddSoilStructureForcesView(list, nullptr, parent, nullptr));
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"piles", "plates"}));
  // A structural-forces view is no parent of another, and is not reopened
  // from a stored view.
  project.Base.ThreeD = true;
  visualization::TVisualizationDataStructuralForces3D piles(project);
  EXPECT_FALSE(TViewFactory::OffersSoilStructureForcesView(piles));
  EXPECT_FALSE(TViewFactory::AddSoilStructureForcesView(list, &project, piles, nullptr));
  TStoredView stored;
  stored.SetVisualizationDataBase(piles.Clone());
  // Refused although a creator for this very kind is registered, so the refusal comes from the
  // kind of data and not from a missing form.
  EXPECT_FALSE(TViewFactory::AddFromStoredView(list, stored, nullptr));
  EXPECT_EQ(kinds.size(), 2u);
  EXPECT_EQ(list.Count(), 2);
  // Without a form: nothing.
  TViewFactory::ClearViewCreators();
  // A parent that would be accepted if a creator were registered, so only the missing form can be
  // the reason for the refusal.
  visualization::TVisualizationDataModel parent(project, nullptr, nullptr);
  EXPECT_FALSE(TViewFactory::AddSoilStructureForcesView(list, &project, parent, nullptr));
  list.CloseAllViews();
}

}  // namespace
}  // namespace vrk::views
