// Cross-section views through the view factory and the stored views, on
// the reference projects: a section that cuts no soil opens nothing and
// gives its number back, the next one gets it; a stored cross-section view
// whose kind is missing or unknown is dropped while the others load, and
// a stored view opens with a fresh number.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "reports/report_registration.h"
#include "views/stored_views.h"
#include "views/tests/logged_view.h"
#include "views/view_factory.h"
#include "visualization/tests/cross_section_project.h"
#include "visualization/visualization_data_cross_section.h"
#include "visualization/visualization_data_manager.h"

namespace vrk::views {
namespace {

using results::TCrossSectionPoints;
using test_fakes::TLoggedView;
using visualization::TVisualizationDataCrossSection;
using visualization::cross_section_testing::kFooting3D;
using visualization::cross_section_testing::TSectionProject;

// Drives the real view factory with a creator that records what it opens: the points of a section
// go to Opened as text, and the view put in the list is a TLoggedView. A test that must look into
// the section data itself sets Keep first.
class CrossSectionViews : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { reports::InitializeOutputReports(); }
  static void TearDownTestSuite() { reports::FinalizeOutputReports(); }
  void SetUp() override {
    // The creators are held statically by the factory and outlast a test, so the setup starts from
    // none.
    TViewFactory::ClearViewCreators();
    // The kind registry is static as well and is not cleared in TearDown, so the kind is
    // registered just when it is absent.
    if (visualization::TVisualizationDataManager::GetVisualizationDataBaseClass(visualization::kCrossSectionViewKind) ==
        nullptr)
      visualization::RegisterCrossSectionViewKind();
    TViewFactory::RegisterViewCreator<TVisualizationDataCrossSection>(
        [this](std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject*,
               int number) {
          // The reference cast throws for any other view data before ownership is released. The
          // pointer cast further down therefore cannot yield null and lose the object.
          auto& section = dynamic_cast<TVisualizationDataCrossSection&>(*data);
          // A negative number means that none was assigned, and the section keeps its own.
          if (number >= 0) section.CrossSectionData().SetCrossSectionNumber(number);
          Opened.push_back(section.CrossSectionData().GetCSPoints().ToString());
          // The logged view keeps a view data of its own: the section's is
          // kept where the test asks (its project outliving it).
          if (Keep != nullptr)
            Keep->push_back(std::unique_ptr<TVisualizationDataCrossSection>(
                dynamic_cast<TVisualizationDataCrossSection*>(data.release())));
          auto view = std::make_unique<TLoggedView>("section", TLoggedView::kCrossSection, Log);
          view->FCrossSectionNumber = number;
          return view;
        },
        true);
  }
  // The registered creator captures this fixture, so it must be gone before the fixture is
  // destroyed.
  void TearDown() override { TViewFactory::ClearViewCreators(); }

  std::vector<std::string> Log;
  std::vector<std::string> Opened;
  // Borrowed from the test, null by default. When it is null the section data is freed as the
  // creator returns.
  std::vector<std::unique_ptr<TVisualizationDataCrossSection>>* Keep = nullptr;
};

TEST_F(CrossSectionViews, ASectionOfNoSoilOpensNothingAndGivesItsNumberBack) {
  TSectionProject project(kFooting3D);
  TOutputViewList list(&project);
  int notices = 0;
  objectmodel::TObserver observer([&](objectmodel::TRootObject*) { ++notices; });
  list.CrossSectionObserver().AttachObserver(&observer);
  std::string error;
  // The cut at 40 misses the soil and the one at -1.3 below meets it. The failure has to leave no
  // trace: no view, no notice to the observer, and 0 still the next number.
  EXPECT_EQ(TViewFactory::AddCrossSectionView(
                list, &project, nullptr, TCrossSectionPoints::CreateHorizontalCSPoints(40), false, nullptr, {}, &error),
            -1);
  EXPECT_EQ(error, "Cross section does not intersect any soil elements.");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(notices, 0);
  EXPECT_EQ(list.PeekCrossSectionNumber(), 0);
  EXPECT_EQ(TViewFactory::AddCrossSectionView(list, &project, nullptr,
                                              TCrossSectionPoints::CreateHorizontalCSPoints(-1.3), false, nullptr),
            0);
  EXPECT_EQ(TViewFactory::AddCrossSectionView(list, &project, nullptr,
                                              TCrossSectionPoints::CreateVerticalCSPoints({5, 0, 0}, {5, 10, 0}, true),
                                              false, nullptr),
            1);
  EXPECT_EQ(list.Count(), 2);
  // One notice per opened view, read before RemoveView so that closing a view cannot affect the
  // count.
  EXPECT_EQ(notices, 2);
  // Closing the first gives 0 back.
  list.RemoveView(list.Views(0));
  // 1 is still in use by the remaining view, so the next number is the lowest free one and not one
  // past the highest.
  EXPECT_EQ(list.PeekCrossSectionNumber(), 0);
  // The observer was declared after the list and is destroyed before it, so it is detached while
  // both still exist.
  list.CrossSectionObserver().DetachObserver(&observer);
}

// Visibility states that can hide the sand (the first cluster) of footing3d.
class TSandStates : public visualization::viewdata_test::TViewDataNodeStates {
 public:
  TSandStates() = default;
  // HideSand has to be copied along with the base, because Clone goes through this constructor; a
  // clone without it would show the sand again.
  TSandStates(const TSandStates& other) : TViewDataNodeStates(other), HideSand(other.HideSand) {}
  std::unique_ptr<plot::IVisibilityStates> Clone() const override { return std::make_unique<TSandStates>(*this); }
  // Overriding this overload hides the base's other IsVisible functions by name; the
  // using-declaration below brings them back.
  bool IsVisible(const model::TSoilElem& soilElem) const override { return !HideSand || soilElem.ClusterNo() != 0; }
  using TViewDataNodeStates::IsVisible;
  bool HideSand = false;
};

// Supplies TSandStates wherever visibility states are made for this project, which the cast to
// TSandStates in the test below relies on.
class TSandProject : public TSectionProject {
 public:
  TSandProject() : TSectionProject(kFooting3D) {}
  std::unique_ptr<plot::IVisibilityStates> CreateVisibilityStates() override { return std::make_unique<TSandStates>(); }
};

TEST_F(CrossSectionViews, ASectionOfAParentShowsWhatTheParentShows) {
  TSandProject project;
  // Declared after the project, so the kept section data is destroyed while the project it borrows
  // still exists.
  std::vector<std::unique_ptr<TVisualizationDataCrossSection>> kept;
  Keep = &kept;
  TOutputViewList list(&project);
  visualization::TVisualizationDataModel parent(project, nullptr, nullptr);
  auto& states = dynamic_cast<TSandStates&>(parent.VisibilityManager().States());
  // Set before the sections are opened, so that the second one is made from a parent that already
  // hides the sand.
  states.HideSand = true;
  const TCrossSectionPoints vertical = TCrossSectionPoints::CreateVerticalCSPoints({5, 0, 0}, {5, 10, 0}, true);
  // The same cut is opened twice, first without a parent and then with one, so a difference
  // between the two can come just from the parent.
  ASSERT_EQ(TViewFactory::AddCrossSectionView(list, &project, nullptr, vertical, false, nullptr), 0);
  ASSERT_EQ(TViewFactory::AddCrossSectionView(list, &project, nullptr, vertical, false, nullptr, {}, nullptr, &parent),
            1);
  ASSERT_EQ(kept.size(), 2U);
  const model::TSoilElem* sand = project.Copy.Model->SoilElementList().Items(0);
  // Confirms the premise that the first soil element belongs to cluster 0, the one TSandStates
  // hides.
  ASSERT_EQ(sand->ClusterNo(), 0);
  EXPECT_FALSE(parent.EntityVisibility().IsVisible(*sand));
  EXPECT_FALSE(kept[1]->EntityVisibility().IsVisible(*sand));
  const auto cut = [&kept](int view) {
    return &kept[static_cast<std::size_t>(view)]->CrossSectionData().CrossSectionSoilElemList();
  };
  const int all = cut(0)->Count();
  const int clay = cut(1)->Count();
  // The two bounds rule out both trivial outcomes: a section that lost everything and one that
  // lost nothing.
  EXPECT_GT(clay, 0);
  EXPECT_LT(clay, all);
  for (const auto& element : *cut(1)) EXPECT_NE(element->SoilElem()->ClusterNo(), 0);
}

// A stored-views file: one view of a section, one of a kind it does not
// know, one without kind.
std::filesystem::path WriteStoredViews(TSectionProject& project) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("StoredViews");
  // Carries the number 5, so a view that reopened with its stored number would be told apart from
  // one that got a new number.
  TVisualizationDataCrossSection good(project, nullptr, 5, TCrossSectionPoints::CreateHorizontalCSPoints(-1.3));
  const char* kinds[] = {"1", "9", nullptr};
  const char* names[] = {"good", "unknown kind", "no kind"};
  // The same section is written three times and then only its CSType is altered: left at "1", set
  // to "9", or removed. The ID is valid in all three, so the bad entries fail while the view data
  // is read and not when its kind is looked up.
  for (int i = 0; i < 3; ++i) {
    pugi::xml_node entry = root.append_child("StoredView");
    entry.append_child("Description").text().set(names[i]);
    pugi::xml_node data = entry.append_child("VisualizationData");
    data.append_attribute("ID") = visualization::kCrossSectionViewKind;
    good.SaveToXML(data);
    pugi::xml_node type = data.child("CSPoints").child("CSType");
    if (kinds[i] == nullptr)
      data.child("CSPoints").remove_child(type);
    else
      type.text().set(kinds[i]);
  }
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / ("stored_sections_" + std::to_string(::getpid()) + ".xml");
  // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
  EXPECT_TRUE(document.save_file(file.c_str()));
  return file;
}

TEST_F(CrossSectionViews, StoredViewsWithoutValidKindAreDroppedAndTheOthersOpenWithAFreshNumber) {
  TSectionProject project(kFooting3D);
  const std::filesystem::path file = WriteStoredViews(project);
  TStoredViewList stored;
  stored.LoadFromFile(file, &project);
  std::filesystem::remove(file);
  // Fatal, since StoredViews(0) would throw on an empty list. The good entry comes first in the
  // file, and the two after it must be dropped without ending the load.
  ASSERT_EQ(stored.Count(), 1);
  EXPECT_EQ(stored.StoredViews(0).Description(), "good");
  TOutputViewList list(&project);
  list.ReserveCrossSectionNumber();  // 0 is in use
  EXPECT_TRUE(TViewFactory::AddFromStoredView(list, stored.StoredViews(0), nullptr));
  ASSERT_EQ(list.Count(), 1);
  // With 0 reserved above, the next free number is 1; the stored 5 is not used.
  EXPECT_EQ(list.Views(0)->CrossSectionNumber(), 1);
  // The points match those of the original section, so the cut itself survived the way through the
  // file.
  EXPECT_EQ(Opened, (std::vector<std::string>{TCrossSectionPoints::CreateHorizontalCSPoints(-1.3).ToString()}));
}

}  // namespace
}  // namespace vrk::views
