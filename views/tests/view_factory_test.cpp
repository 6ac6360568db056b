// The view factory: the start of a project's first model view, and stored
// views reopened through the view creators the form code registers.
#include "views/view_factory.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "views/tests/logged_view.h"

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
  std::unique_ptr<TVisualizationDataBase> Clone() const override {
    auto copy = std::make_unique<TFactoryKindData>(ProjectManager());
    copy->FCaption = FCaption;
    return copy;
  }
};
using TFactorySectionData = TFactoryKindData<1>;
using TFactoryForcesData = TFactoryKindData<2>;
using TFactoryOrphanData = TFactoryKindData<3>;

class TRecordingRedraw : public IMainWindowRedraw {
 public:
  void LockMainWindowRedraw() override { Calls.push_back("lock"); }
  void UnlockMainWindowRedraw() override { Calls.push_back("unlock"); }
  std::vector<std::string> Calls;
};

TEST(ModelViewStart, FollowsTheCallType) {
  const struct {
    int CallType;
    bool Is3D;
    bool Flow;
    bool TakeActive;
    int Report;
    bool NodeSelectionOff;
  } cases[] = {
      {1, true, false, false, 278, false},  {9, false, false, false, 278, false},
      {2, true, false, false, 278, true},   {3, false, false, false, 128, false},
      {4, true, false, true, 235, false},   {4, false, false, false, 128, false},
      {5, true, true, true, 235, false},    {5, false, true, true, 129, false},
      {5, false, false, true, 235, false},  {10, false, true, true, 129, false},
      {11, true, false, true, 235, false},
  };
  for (const auto& c : cases) {
    const auto start = ModelViewStartFor(static_cast<TCallType>(c.CallType), c.Is3D, c.Flow);
    ASSERT_TRUE(start.has_value()) << c.CallType;
    EXPECT_EQ(start->TakeActiveDisplayManager, c.TakeActive) << c.CallType;
    EXPECT_EQ(start->ReportID, c.Report) << c.CallType;
    EXPECT_EQ(start->NodeSelectionOff, c.NodeSelectionOff) << c.CallType;
  }
  EXPECT_FALSE(ModelViewStartFor(TCallType::CurveResults, true, false).has_value());
  for (int callType : {0, 7, 8, 12}) {
    try {
      ModelViewStartFor(static_cast<TCallType>(callType), true, false);
      ADD_FAILURE() << callType;
    } catch (const std::invalid_argument& error) {
      EXPECT_EQ(std::string(error.what()), "Unexpected CallType: " + std::to_string(callType));
    }
  }
}

class ViewFactory : public ::testing::Test {
 protected:
  void SetUp() override {
    TViewFactory::ClearViewCreators();
    TViewFactory::RegisterViewCreator<TFactoryForcesData>(nullptr);
    TViewFactory::RegisterViewCreator<TFactorySectionData>(
        [this](std::unique_ptr<TVisualizationDataBase> data, visualization::IVisualizationProject*, int number) {
          if (FRefuse) throw std::runtime_error("no form");
          auto view = std::make_unique<TLoggedView>("section", TLoggedView::kCrossSection, FLog);
          view->FCrossSectionNumber = number;
          FOpened.push_back(static_cast<TFakeViewData&>(*data).FCaption);
          return view;
        },
        true);
    TViewFactory::RegisterViewCreator<TFakeViewData>(
        [this](std::unique_ptr<TVisualizationDataBase> data, visualization::IVisualizationProject*, int number) {
          EXPECT_EQ(number, -1);
          FOpened.push_back(static_cast<TFakeViewData&>(*data).FCaption);
          return std::make_unique<TLoggedView>("model", TLoggedView::kModel, FLog);
        });
  }
  void TearDown() override { TViewFactory::ClearViewCreators(); }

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
  EXPECT_TRUE(TViewFactory::AddFromStoredView(list, *stored, &redraw));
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
  list.ReserveCrossSectionNumber();  // 0 is in use
  auto stored = Stored<TFactorySectionData>("cut");
  EXPECT_TRUE(TViewFactory::AddFromStoredView(list, *stored, nullptr));
  EXPECT_EQ(list.Views(0)->CrossSectionNumber(), 1);
  EXPECT_EQ(notices, 1);

  for (int i = 0; i < 254; ++i) list.ReserveCrossSectionNumber();
  EXPECT_FALSE(TViewFactory::AddFromStoredView(list, *stored, nullptr));  // all 256 in use
  EXPECT_EQ(list.Count(), 1);
  list.CrossSectionObserver().DetachObserver(&observer);
}

TEST_F(ViewFactory, ARefusedViewReleasesItsNumberAndTheRedrawLock) {
  TOutputViewList list(nullptr);
  TRecordingRedraw redraw;
  FRefuse = true;
  auto stored = Stored<TFactorySectionData>("cut");
  EXPECT_THROW(TViewFactory::AddFromStoredView(list, *stored, &redraw), std::runtime_error);
  EXPECT_EQ(redraw.Calls, (std::vector<std::string>{"lock", "unlock"}));
  EXPECT_EQ(list.PeekCrossSectionNumber(), 0);
  EXPECT_EQ(list.Count(), 0);
}

TEST_F(ViewFactory, KindsWithoutViewAreNotReopened) {
  TOutputViewList list(nullptr);
  EXPECT_FALSE(TViewFactory::AddFromStoredView(list, *Stored<TFactoryForcesData>("forces"), nullptr));
  TStoredView empty;
  EXPECT_FALSE(TViewFactory::AddFromStoredView(list, empty, nullptr));
  TViewFactory::ClearViewCreators();
  EXPECT_FALSE(TViewFactory::AddFromStoredView(list, *Stored<TFactoryOrphanData>("orphan"), nullptr));
  EXPECT_EQ(list.Count(), 0);
  EXPECT_TRUE(FOpened.empty());
}

}  // namespace
}  // namespace vrk::views
