/*
 * Feeds small hand-made catalogues to the consistency check. Each catalogue is built through a
 * registrar into its own local manager, so the global catalogue is not touched. The first test
 * expects an exact message for each broken rule, the second expects a nested category tree to
 * pass.
 */
#include "reports/consistency_check.h"

#include <gtest/gtest.h>

#include <functional>

#include "reports/report_registration.h"

namespace vrk::reports {
namespace {

using namespace vrk::model;

// One faulty catalogue: What labels it in failure output, Build registers its contents, and
// Message is the full text the check must raise.
struct TBrokenCase {
  const char* What;
  std::function<void(TReportRegistrar&)> Build;
  const char* Message;
};

// The least a report needs here; a shortcut of 0 means none. Flag sets stay at their defaults
// unless a case fills them.
TReportInitializationRecord Record(int id, TShortCut shortcut = 0) {
  TReportInitializationRecord rec;
  rec.ID = id;
  rec.OutputType = otTable;
  rec.MenuShortcut = shortcut;
  return rec;
}

TEST(ConsistencyCheck, BrokenCataloguesFailWithTheFirstBrokenRule) {
  const TBrokenCase cases[] = {
      {"duplicate ID",
       [](TReportRegistrar& r) {
         r.AddReportCategory("A", "", "", 0, 0, false, true);
         r.AddReportInformation({}, 1, Record(41));
         // A different ID stands between the two equal ones, so comparing neighbours alone would
         // not find the duplicate.
         r.AddReportInformation({}, 1, Record(42));
         r.AddReportInformation({}, 1, Record(41));
       },
       "Duplicate key found: 41"},
      {"duplicate shortcut",
       [](TReportRegistrar& r) {
         r.AddReportCategory("A", "", "", 0, 0, false, true);
         r.AddReportInformation({}, 1, Record(54, CtrlKey('3')));
         r.AddReportInformation({}, 1, Record(56));
         r.AddReportInformation({}, 1, Record(57));
         // The message names the report registered later, 55, and not 54, which had the shortcut
         // first.
         r.AddReportInformation({}, 1, Record(55, CtrlKey('3')));
       },
       "Duplicate shortcut found: Ctrl+3 in 55"},
      {"conflicting geometry flags",
       [](TReportRegistrar& r) {
         r.AddReportCategory("A", "", "", 0, 0, false, true);
         TReportInitializationRecord rec = Record(7);
         // Only flag 14 is in both sets; 20 is enabled alone and causes no conflict.
         rec.EnabledGeometryFlags = {14, 20};
         rec.DisabledGeometryFlags = {14};
         r.AddReportInformation({}, 1, rec);
       },
       "CheckConsistencyOfReportInfoManager: 7 has conflicting geometry flags."},
      {"conflicting view flags",
       [](TReportRegistrar& r) {
         r.AddReportCategory("A", "", "", 0, 0, false, true);
         TReportInitializationRecord rec = Record(8);
         rec.EnabledViewFlags = {vfLegend};
         rec.DisabledViewFlags = {vfLegend, vfAxes};
         r.AddReportInformation({}, 1, rec);
       },
       "CheckConsistencyOfReportInfoManager: 8 has conflicting view flags."},
      {"unused category",
       [](TReportRegistrar& r) {
         r.AddReportCategory("A", "", "", 0, 0, false, true);
         r.AddReportInformation({}, 1, Record(1));
         // Registered after a category that is in use, so the check has to look past the first
         // one.
         r.AddReportCategory("Lonely", "", "", 0, 0, false, true);
       },
       "CheckConsistencyOfReportInfoManager: Category \"Lonely\" is not used."},
      {"unused category without a name",
       [](TReportRegistrar& r) { r.AddReportCategory("", "", "", 0, 0, false, true); },
       "CheckConsistencyOfReportInfoManager: Category \"\" is not used."},
  };
  for (const TBrokenCase& c : cases) {
    TReportInfoManager manager;
    TReportRegistrar registrar(manager);
    c.Build(registrar);
    try {
      CheckConsistencyOfReportInfoManager(manager);
      // Reached only when the check raises nothing; without this line such a case would pass
      // unnoticed. An exception of another type is not caught here and fails the test.
      ADD_FAILURE() << c.What;
    } catch (const EConsistency& error) {
      EXPECT_STREQ(error.what(), c.Message) << c.What;
    }
  }
}

TEST(ConsistencyCheck, ACategoryIsInUseThroughAReportAnywhereBelow) {
  TReportInfoManager manager;
  TReportRegistrar registrar(manager);
  // The fourth argument is the number of the parent, counted from 1 in order of registration. All
  // reports go into category 3, so 1 and 2 are in use only through their descendants.
  registrar.AddReportCategory("Top", "", "", 0, 0, false, true);
  registrar.AddReportCategory("Middle", "", "", 1, 0, false, true);
  registrar.AddReportCategory("Leaf", "", "", 2, 0, false, true);
  registrar.AddReportInformation({}, 3, Record(1, CtrlKey('1')));
  registrar.AddReportInformation({}, 3, Record(2));  // no shortcut never collides
  registrar.AddReportInformation({}, 3, Record(3));
  EXPECT_NO_THROW(CheckConsistencyOfReportInfoManager(manager));
}

}  // namespace
}  // namespace vrk::reports
