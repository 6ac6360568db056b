/*
 * Drives a registrar that fills a report manager, then reads back both the manager's lists and the
 * pointers the registrar returned. Order matters throughout: a category has to be registered
 * before whatever hangs below it, because parents are found among the categories registered so
 * far, and pruning comes after the last registration. Every test has its own manager, so the
 * counts start from zero.
 */
#include "reports/report_registration.h"

#include <gtest/gtest.h>

#include "reports/consistency_check.h"
#include "reports/report_manager.h"

namespace vrk::reports {
namespace {

using namespace vrk::model;

// Only the ID, output type and vector flag differ between tests. The shortcut is deliberately
// wider than 16 bits, so 0x12345 has to come back as 0x2345.
TReportInitializationRecord Record(int id, TReportOutputType type, bool vector = false) {
  TReportInitializationRecord rec;
  rec.ID = id;
  rec.OutputType = type;
  rec.HasVectorData = vector;
  rec.MenuShortcut = 0x12345;  // only the low 16 bits are kept
  return rec;
}

TEST(ReportRegistration, ContourTypesAreTakenByOutputType) {
  TReportInfoManager manager;
  TReportRegistrar registrar(manager);
  registrar.AddReportCategory("Top", "", "", 0, 0, false, true);
  // With the vector flag set, the first three types form the vector and the rest become scalars:
  // these four give the vector Ux, Uy, Uz and one scalar, Utot, at index 0.
  TReportInformation* vector = registrar.AddReportInformation({ctUx, ctUy, ctUz, ctUtot}, 1, Record(1, otImage, true));
  TReportInformation* vectorOnly = registrar.AddReportInformation({ctCUx, ctCUy, ctCUz}, 1, Record(2, otImage, true));
  TReportInformation* scalars = registrar.AddReportInformation({ctUtot, ctUx}, 1, Record(3, otImage));
  // A table keeps its types in the given order as columns, while the name-value list below drops
  // them: its ctX and ctY end as an empty array.
  TReportInformation* table = registrar.AddReportInformation({ctX, ctY, ctZ, ctUx}, 1, Record(4, otTable));
  TReportInformation* list = registrar.AddReportInformation({ctX, ctY}, 1, Record(5, otNameValuePair));
  TReportInformation* empty = registrar.AddReportInformation({}, 1, Record(6, otTable));
  EXPECT_EQ(vector->VectorContour(), (TContourVectorType{ctUx, ctUy, ctUz}));
  EXPECT_EQ(vector->ScalarCount(), 1);
  EXPECT_EQ(vector->GetScalarContour(0), ctUtot);
  EXPECT_TRUE(vectorOnly->HasVector());
  EXPECT_FALSE(vectorOnly->HasScalar());
  EXPECT_EQ(scalars->GetContourTypes(), (TContourTypeArray{ctUtot, ctUx}));
  EXPECT_EQ(table->GetContourTypes(), (TContourTypeArray{ctX, ctY, ctZ, ctUx}));
  EXPECT_TRUE(list->GetContourTypes().empty());
  EXPECT_TRUE(empty->GetContourTypes().empty());
  EXPECT_EQ(vector->Shortcut(), 0x2345);
  EXPECT_EQ(manager.ReportInformationList().Count(), 6);
}

TEST(ReportRegistration, VectorWithFewerThanThreeTypesIsRefusedAndNotAdded) {
  TReportInfoManager manager;
  TReportRegistrar registrar(manager);
  registrar.AddReportCategory("Top", "", "", 0, 0, false, true);
  try {
    registrar.AddReportInformation({ctUx, ctUy}, 1, Record(1, otImage, true));
    // Reached only when nothing was thrown; FAIL also leaves the test at once.
    FAIL();
  } catch (const EReportException& error) {
    EXPECT_STREQ(error.what(), "Data marked as vector, but less than 3 values supplied.");
  }
  // The refusal must not leave a half-filled report in the list.
  EXPECT_EQ(manager.ReportInformationList().Count(), 0);
}

// A report or category of level n hangs under the latest category of level n - 1, so registration
// order alone decides the tree.
TEST(ReportRegistration, ParentsAreTheLastCategoryOfTheLevelAbove) {
  TReportInfoManager manager;
  TReportRegistrar registrar(manager);
  TReportCategory* a = registrar.AddReportCategory("A", "", "", 0, 0, false, true);
  TReportCategory* a1 = registrar.AddReportCategory("A1", "", "", 1, 0, false, true);
  TReportCategory* b = registrar.AddReportCategory("B", "", "", 0, 0, false, true);
  // Level 1 still holds A1, although B was registered after it.
  TReportInformation* report = registrar.AddReportInformation({}, 2, Record(1, otTable));
  // Level 0 now holds B instead of A, so B1 goes under B, while the report registered just before
  // went under A1.
  TReportCategory* b1 = registrar.AddReportCategory("B1", "", "", 1, 0, false, true);
  EXPECT_EQ(a->Parent(), nullptr);
  EXPECT_EQ(a1->Parent(), a);
  EXPECT_EQ(report->ReportCategory(), a1);
  EXPECT_EQ(b1->Parent(), b);
  // A level never filled gives a report without category.
  EXPECT_EQ(registrar.AddReportInformation({}, 4, Record(2, otTable))->ReportCategory(), nullptr);
}

// Categories take levels 0..9 and reports 1..10, because a report looks for its category one level
// higher up: level 10 still finds a category of level 9.
TEST(ReportRegistration, LevelsOutsideTheTableAndUnknownLinksNameTheCulprit) {
  TReportInfoManager manager;
  TReportRegistrar registrar(manager);
  registrar.AddReportCategory("Top", "", "", 0, 0, false, true);
  registrar.AddReportInformation({}, 1, Record(7, otTable));
  const struct {
    std::function<void()> Call;
    const char* Message;
  } cases[] = {
      {[&] { registrar.AddReportCategory("Deep", "", "", 10, 0, false, true); },
       "Category \"Deep\" has level 10, outside 0..9"},
      {[&] { registrar.AddReportCategory("Neg", "", "", -1, 0, false, true); },
       "Category \"Neg\" has level -1, outside 0..9"},
      {[&] { registrar.AddReportInformation({}, 0, Record(8, otTable)); }, "Report 8 has level 0, outside 1..10"},
      {[&] { registrar.AddReportInformation({}, 11, Record(9, otTable)); }, "Report 9 has level 11, outside 1..10"},
      {[&] { registrar.LinkAlternative(7, 999); }, "Alternative link 7 -> 999: no report has ID 999"},
      {[&] { registrar.LinkAlternative(998, 7); }, "Alternative link 998 -> 7: no report has ID 998"},
  };
  // ADD_FAILURE notes a call that did not throw but lets the remaining cases run, unlike FAIL.
  for (const auto& c : cases) {
    try {
      c.Call();
      ADD_FAILURE() << c.Message;
    } catch (const EReportException& error) {
      EXPECT_STREQ(error.what(), c.Message);
    }
  }
  // Just the category and the report made before the loop are left, so the refused calls added
  // nothing.
  EXPECT_EQ(manager.ReportCategoryList().Count(), 1);
  EXPECT_EQ(manager.ReportInformationList().Count(), 1);
}

// EmptyTop can only go once its children are gone, and EmptyMiddle once EmptyLeaf is, hence the
// bottom-up order. Kept has no report of its own and stays because KeptChild has one.
TEST(ReportRegistration, FinalizationPrunesEmptyBranchesBottomUp) {
  TReportInfoManager manager;
  TReportRegistrar registrar(manager);
  registrar.AddReportCategory("Kept", "", "", 0, 0, false, true);
  registrar.AddReportCategory("KeptChild", "", "", 1, 0, false, true);
  registrar.AddReportInformation({}, 2, Record(1, otTable));
  registrar.AddReportCategory("EmptyTop", "", "", 0, 0, false, true);
  registrar.AddReportCategory("EmptyMiddle", "", "", 1, 0, false, true);
  registrar.AddReportCategory("EmptyLeaf", "", "", 2, 0, false, true);
  // The latest level 0 category is EmptyTop, so Leaf is its second empty child and must vanish
  // with that branch.
  registrar.AddReportCategory("Leaf", "", "", 1, 0, false, true);
  registrar.FinalizeReportCategories();
  const TReportCategoryList& categories = manager.ReportCategoryList();
  ASSERT_EQ(categories.Count(), 2);
  EXPECT_EQ(categories.GetItems(0)->Name(), "Kept");
  EXPECT_EQ(categories.GetItems(1)->Name(), "KeptChild");
  EXPECT_NO_THROW(CheckConsistencyOfReportInfoManager(manager));
}

}  // namespace
}  // namespace vrk::reports
