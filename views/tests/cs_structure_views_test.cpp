// Cross-section structure views through the view factory and the stored
// views: a section that cuts none of the shown structures opens nothing,
// names why and gives its number back; the parent's visibility and the
// given structures go to the new view; a stored view whose kind is unknown
// is dropped while the others open with a fresh number.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "model/definitions/data_model_texts.h"
#include "reports/report_registration.h"
#include "views/stored_views.h"
#include "views/tests/logged_view.h"
#include "views/view_factory.h"
#include "visualization/tests/cs_structure_view_project.h"
#include "visualization/visualization_data_cs_structures.h"
#include "visualization/visualization_data_manager.h"

namespace vrk::views {
namespace {

using results::TCrossSectionPoints;
using test_fakes::TLoggedView;
using visualization::TVisualizationDataCSStructures;
using visualization::structure_test::TCSStructureViewProject;

// Fixture that registers a recording view creator with the factory. A test calls the factory, the
// factory hands the finished data to the creator, and the creator notes the section in Opened,
// keeps the data in Kept and returns a logged view, so a test can inspect what would have been
// displayed.
class CSStructureViews : public ::testing::Test {
 protected:
  // The texts and the output reports are set up once for the whole suite and not per test;
  // FinalizeOutputReports in TearDownTestSuite is the counterpart of the second call.
  static void SetUpTestSuite() {
    model::InitializeDataModelTexts();
    reports::InitializeOutputReports();
  }
  static void TearDownTestSuite() { reports::FinalizeOutputReports(); }
  // The plate is added first because the sections need a structure to cut. Creators left by other
  // tests are cleared before this fixture registers its own.
  void SetUp() override {
    visualization::structure_test::AddCutPlate(Project.DataModel);
    TViewFactory::ClearViewCreators();
    // Clearing the view creators does not touch the registry of data kinds, which outlives a
    // single test. The kind is therefore registered just when the lookup finds nothing, so a
    // second test does not register it again.
    if (visualization::TVisualizationDataManager::GetVisualizationDataBaseClass(visualization::kCSStructureViewKind) ==
        nullptr)
      visualization::RegisterCSStructureViewKind();
    // The creator captures this, so it must not outlive the fixture; TearDown clears it for that
    // reason.
    TViewFactory::RegisterViewCreator<TVisualizationDataCSStructures>(
        [this](std::unique_ptr<visualization::TVisualizationDataBase> data, visualization::IVisualizationProject*,
               int number) {
          auto& view = dynamic_cast<TVisualizationDataCSStructures&>(*data);
          // A negative number means that none was given, and the data then keeps the number it
          // already holds.
          if (number >= 0) view.CrossSectionData().SetCrossSectionNumber(number);
          Opened.push_back(view.CrossSectionData().GetCSPoints().ToString());
          // Ownership moves from the base pointer to Kept. The reference cast above has already
          // thrown if the type were wrong, so this pointer cast cannot yield null and lose the
          // released object.
          Kept.push_back(std::unique_ptr<TVisualizationDataCSStructures>(
              dynamic_cast<TVisualizationDataCSStructures*>(data.release())));
          // The view gets the section number as well, while its data stays in Kept and so can be
          // read after the view is gone.
          auto logged = std::make_unique<TLoggedView>("structures", TLoggedView::kCrossSection, Log);
          logged->FCrossSectionNumber = number;
          return logged;
        },
        true);
  }
  void TearDown() override { TViewFactory::ClearViewCreators(); }

  // Declared first and therefore destroyed last: the data in Kept was built on this project and
  // goes before it.
  TCSStructureViewProject Project;
  std::vector<std::string> Log;
  std::vector<std::string> Opened;
  std::vector<std::unique_ptr<TVisualizationDataCSStructures>> Kept;
};

TEST_F(CSStructureViews, ASectionMissingTheStructuresOpensNothingAndGivesItsNumberBack) {
  TOutputViewList list(&Project);
  int notices = 0;
  objectmodel::TObserver observer([&](objectmodel::TRootObject*) { ++notices; });
  list.CrossSectionObserver().AttachObserver(&observer);
  const std::vector<std::int32_t> plate = {0};
  const model::TModelComponentSet plates{model::esPlate};
  std::string error;
  // Above the plate (z 0.4 to 1.8).
  EXPECT_EQ(
      TViewFactory::AddCSStructureView(list, &Project, nullptr, nullptr, plates, &plate,
                                       TCrossSectionPoints::CreateHorizontalCSPoints(1.9), false, nullptr, {}, &error),
      -1);
  EXPECT_EQ(error, "Cross section does not intersect any structures");
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(notices, 0);
  // Peeking shows the next number without taking it. A 0 here proves that the refused section did
  // not use one up.
  EXPECT_EQ(list.PeekCrossSectionNumber(), 0);
  // Through it: numbers 0 and 1, the given structures and the parent's
  // visibility states.
  visualization::TVisualizationDataCSStructures parent(Project, nullptr, plates, &plate, 9,
                                                       TCrossSectionPoints::CreateHorizontalCSPoints(1));
  EXPECT_EQ(TViewFactory::AddCSStructureView(list, &Project, nullptr, nullptr, plates, &plate,
                                             TCrossSectionPoints::CreateHorizontalCSPoints(1), false, nullptr),
            0);
  // The second section is vertical, along x = 1 from y = 0 to y = 2, and takes its visibility
  // states from the parent's display manager.
  EXPECT_EQ(TViewFactory::AddCSStructureView(list, &Project, &parent.DisplayManager(), &parent, plates, &plate,
                                             TCrossSectionPoints::CreateVerticalCSPoints({1, 0, 0}, {1, 2, 0}, false),
                                             false, nullptr),
            1);
  EXPECT_EQ(list.Count(), 2);
  // One notice for each opened view; the refused call sent none.
  EXPECT_EQ(notices, 2);
  ASSERT_EQ(Kept.size(), 2U);
  EXPECT_EQ(Kept[1]->StructureIndices(), plate);
  // The new data carries its own number 1, not the 9 of the parent it was opened from.
  EXPECT_EQ(Kept[1]->CrossSectionData().CrossSectionNumber(), 1);
  EXPECT_TRUE(Kept[1]->CSVisualization()->HasCorrectData());
  // With view 0 gone and number 1 still in use, the next number is the freed 0 and not 2: gaps are
  // filled first.
  list.RemoveView(list.Views(0));
  EXPECT_EQ(list.PeekCrossSectionNumber(), 0);
  // The observer is a local declared after the list and so dies before it; it is detached while
  // both still exist.
  list.CrossSectionObserver().DetachObserver(&observer);
}

TEST_F(CSStructureViews, StoredViewsOfUnknownKindAreDroppedAndTheOthersOpenWithAFreshNumber) {
  pugi::xml_document document;
  pugi::xml_node root = document.append_child("StoredViews");
  const std::vector<std::int32_t> plate = {0};
  const TCrossSectionPoints vertical = TCrossSectionPoints::CreateVerticalCSPoints({1, 0, 0}, {1, 2, 0}, false);
  // Stored with number 5, which must not come back when the view is opened again.
  TVisualizationDataCSStructures good(Project, nullptr, model::TModelComponentSet{model::esPlate}, &plate, 5, vertical);
  const char* kinds[] = {"2", "7"};
  const char* names[] = {"the wall", "unknown kind"};
  // Both entries hold the same data and differ in description and section kind, so the kind alone
  // decides which one is dropped.
  for (int i = 0; i < 2; ++i) {
    pugi::xml_node entry = root.append_child("StoredView");
    entry.append_child("Description").text().set(names[i]);
    pugi::xml_node data = entry.append_child("VisualizationData");
    data.append_attribute("ID") = visualization::kCSStructureViewKind;
    // Saving has to come before the next line, which overwrites the CSType text written here. In
    // the other order pugixml would find no such child and ignore the change without an error.
    good.SaveToXML(data);
    data.child("CSPoints").child("CSType").text().set(kinds[i]);
  }
  // The process id in the name keeps test runs going on at the same time from sharing a file.
  const std::filesystem::path file =
      std::filesystem::path(::testing::TempDir()) / ("stored_cs_structures_" + std::to_string(::getpid()) + ".xml");
  ASSERT_TRUE(document.save_file(file.c_str()));
  TStoredViewList stored;
  stored.LoadFromFile(file, &Project);
  // Removed before the first assertion on the result, because a failing ASSERT returns at once and
  // would leave the file behind.
  std::filesystem::remove(file);
  ASSERT_EQ(stored.Count(), 1);
  EXPECT_EQ(stored.StoredViews(0).Description(), "the wall");
  TOutputViewList list(&Project);
  list.ReserveCrossSectionNumber();  // 0 is in use
  EXPECT_TRUE(TViewFactory::AddFromStoredView(list, stored.StoredViews(0), nullptr));
  ASSERT_EQ(list.Count(), 1);
  // Number 0 is reserved, so the view gets 1, neither the stored 5 nor a number already in use.
  EXPECT_EQ(list.Views(0)->CrossSectionNumber(), 1);
  EXPECT_EQ(Opened, (std::vector<std::string>{vertical.ToString()}));
  ASSERT_EQ(Kept.size(), 1U);
  EXPECT_EQ(Kept[0]->StructureIndices(), plate);
  EXPECT_TRUE(Kept[0]->StructureTypes().Contains(model::esPlate));
}

}  // namespace
}  // namespace vrk::views
