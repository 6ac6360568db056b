/*
 * Pins the contents of the registered result catalogue: counts, sets of report IDs, shortcuts,
 * links between reports and texts. The tests read the one global catalogue through Catalogue(),
 * Reports(), IdsWhere() and ReportOf(), so it must have been registered before they run. One test
 * registers it a second time and expects equal contents in new objects, which is why the helpers
 * look everything up afresh on each call. A deliberate change to the catalogue needs the matching
 * numbers here changed as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "reports/catalogue_codes.h"
#include "reports/catalogue_dump.h"
#include "reports/catalogue_rows.h"
#include "reports/consistency_check.h"
#include "reports/report_manager.h"
#include "reports/report_registration.h"

namespace vrk::reports {
namespace {

using namespace vrk::model;

// Copied from the catalogue's category table and code tables.
// {reports, sub-categories} of categories 1..121.
const std::array<std::pair<int, int>, 121> kCategoryCounts = {{
    {2, 1},  {11, 0}, {1, 1}, {13, 0}, {0, 3}, {1, 6},  {5, 2},  {8, 0},  {8, 0},  {5, 2},  {8, 0},  {8, 0}, {0, 6},
    {5, 0},  {5, 0},  {5, 0}, {8, 0},  {8, 0}, {5, 0},  {0, 2},  {0, 3},  {11, 0}, {11, 0}, {11, 0}, {0, 3}, {3, 0},
    {12, 0}, {3, 0},  {5, 2}, {8, 0},  {8, 0}, {1, 0},  {1, 10}, {5, 0},  {0, 11}, {2, 0},  {6, 0},  {8, 0}, {9, 0},
    {3, 0},  {4, 0},  {5, 0}, {3, 0},  {7, 0}, {10, 0}, {2, 0},  {17, 0}, {0, 2},  {7, 0},  {7, 0},  {0, 2}, {1, 3},
    {9, 0},  {2, 0},  {3, 0}, {1, 3},  {6, 0}, {2, 0},  {3, 0},  {12, 1}, {5, 0},  {2, 0},  {3, 2},  {5, 0}, {5, 0},
    {7, 0},  {2, 0},  {3, 3}, {2, 0},  {4, 0}, {10, 0}, {0, 6},  {14, 7}, {1, 0},  {3, 0},  {4, 0},  {5, 0}, {2, 0},
    {3, 0},  {1, 0},  {4, 6}, {2, 0},  {3, 0}, {3, 0},  {1, 0},  {8, 0},  {8, 0},  {3, 6},  {2, 0},  {6, 0}, {8, 0},
    {2, 0},  {3, 0},  {2, 0}, {0, 15}, {5, 0}, {5, 0},  {5, 0},  {4, 0},  {0, 3},  {5, 0},  {4, 0},  {4, 0}, {10, 0},
    {3, 0},  {4, 0},  {4, 0}, {4, 0},  {3, 0}, {3, 0},  {3, 0},  {7, 0},  {11, 0}, {1, 3},  {7, 0},  {2, 0}, {4, 0},
    {0, 3},  {9, 0},  {4, 0}, {4, 0},
}};
// One entry per code of the table, in table order. Each of these seven lists adds up to 565, the
// number of reports, since every report has exactly one code of each kind; moving a report to
// another code lowers one entry and raises another.
const std::vector<int> kPCodeCounts = {168, 77, 68, 33, 27, 27, 22, 20, 13, 12, 10, 8, 7, 7, 6, 6, 5, 5, 5, 4, 4,
                                       4,   3,  3,  2,  2,  2,  2,  1,  1,  1,  1,  1, 1, 1, 1, 1, 1, 1, 1, 1};
const std::vector<int> kCCodeCounts = {408, 99, 25, 10, 6, 4, 2, 2, 2, 2, 1, 1, 1, 1, 1};
const std::vector<int> kSCodeCounts = {233, 64, 55, 26, 20, 15, 14, 11, 11, 8, 6, 5, 5, 4, 4, 4, 4, 4, 4, 3, 3,
                                       3,   3,  3,  3,  3,  2,  2,  2,  2,  2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1,
                                       1,   1,  1,  1,  1,  1,  1,  1,  1,  1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
const std::vector<int> kNCodeCounts = {160, 81, 73, 66, 52, 46, 17, 15, 13, 10, 8, 8, 7, 3, 2, 1, 1, 1, 1};
const std::vector<int> kMCodeCounts = {211, 162, 103, 18, 17, 10, 10, 9, 4, 4, 3, 3, 2, 2, 2, 1, 1, 1, 1, 1};
const std::vector<int> kXCodeCounts = {251, 211, 35, 23, 15, 13, 6, 4, 3, 2, 2};
const std::vector<int> kTCodeCounts = {361, 136, 27, 15, 12, 6, 5, 3};

// The manager is asked for on each call instead of being stored, so the reference is current after
// a second registration too.
const TOutputReportInfoManager& Catalogue() { return *OutputReportInfoManager(); }

// The pointers belong to the catalogue and hold only until it is registered again. The order is
// that of the report list.
std::vector<const TReportInformation*> Reports() {
  std::vector<const TReportInformation*> reports;
  const TReportInformationList& list = Catalogue().ReportInformationList();
  for (int i = 0; i < list.Count(); ++i) reports.push_back(list.Items(i));
  return reports;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture anything. The result is
// a sorted set, which is why the expected IDs may be listed in any order.
std::set<int> IdsWhere(bool (*test)(const TReportInformation&)) {
  std::set<int> ids;
  for (const TReportInformation* report : Reports())
    if (test(*report)) ids.insert(report->ID());
  return ids;
}

// The ID must be a registered one, because the index found is used directly.
const TReportInformation& ReportOf(int id) {
  const TReportInformationList& list = Catalogue().ReportInformationList();
  return *list.Items(list.IndexOfID(id));
}

TEST(Catalogue, HoldsTheRegisteredCountsOfEachKind) {
  // Every category and report counts here, so adding one changes these totals together with the
  // tables above: the first numbers of kCategoryCounts add up to 565, and the second to 117, which
  // leaves four categories without a parent.
  EXPECT_EQ(Catalogue().ReportCategoryList().Count(), 121);
  EXPECT_EQ(Catalogue().ReportInformationList().Count(), 565);
  std::map<TReportOutputType, int> perType;
  int emptyMenuTexts = 0;
  for (const TReportInformation* report : Reports()) {
    ++perType[report->OutputType()];
    if (report->MenuText().empty()) {
      ++emptyMenuTexts;
      // An empty menu text is accepted only for an image without a vector; a table or a vector
      // image must have one.
      EXPECT_EQ(report->OutputType(), otImage) << report->ID();
      EXPECT_FALSE(report->HasVector()) << report->ID();
    }
  }
  // The three output types cover the whole catalogue: 450 + 110 + 5 = 565.
  EXPECT_EQ(perType[otImage], 450);
  EXPECT_EQ(perType[otTable], 110);
  EXPECT_EQ(perType[otNameValuePair], 5);
  EXPECT_EQ(emptyMenuTexts, 386);
}

TEST(Catalogue, ListsTheReportsThatStandApart) {
  EXPECT_EQ(IdsWhere([](const TReportInformation& r) { return !r.IsStepDependent(); }),
            (std::set<int>{170, 182, 477, 478, 5, 389, 199, 391, 395, 184, 621, 559}));
  EXPECT_EQ(IdsWhere([](const TReportInformation& r) { return !r.IsAvailableForMPM(); }),
            (std::set<int>{177, 181, 148, 479,  122,  127,  128,  129, 397, 452, 454, 475, 484, 559, 614, 615, 686,
                           692, 695, 696, 697,  709,  93,   94,   95,  99,  236, 237, 238, 244, 245, 246, 247, 398,
                           558, 90,  250, 249,  307,  492,  248,  560, 561, 562, 563, 564, 362, 363, 364, 369, 371,
                           448, 450, 451, 1900, 1901, 1902, 1903, 772, 775, 457, 459, 355, 424, 493}));
  const std::set<int> modelContourOff =
      IdsWhere([](const TReportInformation& r) { return r.DisabledViewFlags().Contains(vfModelContour); });
  EXPECT_EQ(modelContourOff,
            (std::set<int>{121, 604, 641, 642, 643, 644, 645, 1886, 149, 150, 151, 354, 152, 153, 353, 1884,
                           155, 215, 216, 693, 694, 351, 352, 714,  140, 141, 142, 143, 144, 145, 146, 147,
                           156, 157, 158, 159, 160, 481, 482, 526,  161, 162, 164, 165, 698, 699, 700, 264}));
  // Guards the list above against a repeated ID, which the set would silently swallow: 48 IDs are
  // written out, and a duplicate would leave fewer elements.
  EXPECT_EQ(modelContourOff.size(), 48u);
  EXPECT_EQ(IdsWhere([](const TReportInformation& r) { return r.IsAxissymetricDependent(); }),
            (std::set<int>{80, 62, 294, 149}));
  EXPECT_EQ(IdsWhere([](const TReportInformation& r) { return r.OutputType() == otImage && r.HasVector(); }),
            (std::set<int>{235, 278}));
}

TEST(Catalogue, OffersReportsBy2DAnd3DProjectKinds) {
  // A report is classed by whether its project types meet these two groups, so one shared kind is
  // enough. A report that meets neither group counts as "none".
  const TProjectTypeSet kinds2D{pt2DKindA, pt2DKindB, pt2DKindC, pt2DKindD, pt2DKindE};
  const TProjectTypeSet kinds3D{pt3DKindA, pt3DKindB, pt3DKindC, pt3DKindD, pt3DKindE, pt3DKindF, pt3DKindG, pt3DKindH};
  std::map<std::string, int> perClass;
  for (const TReportInformation* report : Reports()) {
    const bool has2D = !(report->ProjectTypeSet() & kinds2D).IsEmpty();
    const bool has3D = !(report->ProjectTypeSet() & kinds3D).IsEmpty();
    ++perClass[has2D ? (has3D ? "both" : "2D") : (has3D ? "3D" : "none")];
  }
  // The four classes exclude each other and add up to all reports: 106 + 157 + 275 + 27 = 565.
  EXPECT_EQ(perClass, (std::map<std::string, int>{{"2D", 106}, {"3D", 157}, {"both", 275}, {"none", 27}}));
}

TEST(Catalogue, HasEightCtrlDigitShortcuts) {
  // Keyed by report ID and compared as a whole, so an additional shortcut fails the test just as a
  // missing or changed one does. A shortcut of 0 means none.
  std::map<int, std::string> shortcuts;
  for (const TReportInformation* report : Reports())
    if (report->Shortcut() != 0) shortcuts[report->ID()] = ShortCutToText(report->Shortcut());
  EXPECT_EQ(shortcuts, (std::map<int, std::string>{{278, "Ctrl+0"},
                                                   {235, "Ctrl+1"},
                                                   {41, "Ctrl+2"},
                                                   {49, "Ctrl+3"},
                                                   {55, "Ctrl+4"},
                                                   {73, "Ctrl+5"},
                                                   {121, "Ctrl+6"},
                                                   {127, "Ctrl+7"}}));
}

TEST(Catalogue, EachCategoryHoldsItsReportsAndSubCategories) {
  const TReportCategoryList& categories = Catalogue().ReportCategoryList();
  // The first number counts the reports placed directly in a category, the second its direct
  // sub-categories. Neither includes what lies deeper in the tree.
  std::map<const TReportCategory*, std::pair<int, int>> counts;
  for (const TReportInformation* report : Reports()) ++counts[report->ReportCategory()].first;
  for (int i = 0; i < categories.Count(); ++i)
    if (categories.GetItems(i)->Parent()) ++counts[categories.GetItems(i)->Parent()].second;
  // A category with no reports and no children has no entry yet; the lookup then creates {0, 0}.
  // The table starts at index 0 while categories are numbered from 1, hence the i + 1 in the
  // message.
  for (int i = 0; i < categories.Count(); ++i)
    EXPECT_EQ(counts[categories.GetItems(i)], kCategoryCounts[static_cast<std::size_t>(i)]) << "category " << i + 1;
}

// Counts the reports whose set, read through the given getter, equals each code. The search stops
// at the first match, so if a table held the same set twice, the later one would get 0; no
// expected list contains a 0, so such a duplicate or an unused code shows up.
template <typename TSet, std::size_t N>
std::vector<int> CountsPerCode(const std::array<TSet, N>& codes, TSet (TReportInformation::*get)() const) {
  std::vector<int> counts(N, 0);
  for (const TReportInformation* report : Reports()) {
    const auto found = std::find(codes.begin(), codes.end(), (report->*get)());
    // EXPECT is needed here, as the ASSERT macros return without a value and work only in void
    // functions. The test therefore goes on after a failure, and the condition below keeps an
    // unmatched report from indexing past the counts.
    EXPECT_NE(found, codes.end()) << report->ID();
    if (found != codes.end()) ++counts[static_cast<std::size_t>(found - codes.begin())];
  }
  return counts;
}

TEST(Catalogue, EachAvailabilityCodeServesItsNumberOfReports) {
  using namespace catalogue;
  EXPECT_EQ(CountsPerCode(kPCodes, &TReportInformation::ProjectTypeSet), kPCodeCounts);
  EXPECT_EQ(CountsPerCode(kCCodes, &TReportInformation::CallTypeSet), kCCodeCounts);
  EXPECT_EQ(CountsPerCode(kSCodes, &TReportInformation::StructureTypeSet), kSCodeCounts);
  EXPECT_EQ(CountsPerCode(kNCodes, &TReportInformation::NSPMPTypeSet), kNCodeCounts);
  EXPECT_EQ(CountsPerCode(kMCodes, &TReportInformation::SoilModelSet), kMCodeCounts);
  EXPECT_EQ(CountsPerCode(kXCodes, &TReportInformation::CrossSectionModeSet), kXCodeCounts);
  EXPECT_EQ(CountsPerCode(kTCodes, &TReportInformation::TestableCalculationTypeSet), kTCodeCounts);
}

TEST(Catalogue, AlternativeChainsEndWithinFiveSteps) {
  std::vector<int> longest;
  int links = 0;
  for (const TReportInformation* report : Reports()) {
    // Adds 1 when the report has an alternative and 0 when the pointer is null.
    links += report->AlternativeReportInformation() != nullptr;
    // The chain starts with the report itself, so six entries mean five steps.
    std::vector<int> chain{report->ID()};
    for (const TReportInformation* next = report->AlternativeReportInformation(); next;
         next = next->AlternativeReportInformation()) {
      chain.push_back(next->ID());
      // Also ends the loop when links form a cycle: ASSERT leaves the test at the seventh entry,
      // where following the pointers would otherwise never stop.
      ASSERT_LE(chain.size(), 6u) << "cycle from " << report->ID();
    }
    // The strict comparison keeps the first of several equally long chains, so the expected chain
    // below also depends on the order of the report list.
    if (chain.size() > longest.size()) longest = chain;
  }
  EXPECT_EQ(links, 144);
  EXPECT_EQ(longest, (std::vector<int>{102, 379, 156, 351, 352, 145}));
  // The link list decides the targets; 621, without a contour type of its
  // own, still leads to the velocity image 208.
  EXPECT_EQ(ReportOf(605).AlternativeReportInformation()->ID(), 42);
  EXPECT_EQ(ReportOf(621).AlternativeReportInformation()->ID(), 208);
}

TEST(Catalogue, ReportVariablesPointAtTheirReports) {
  // The list copies the pointer values at this moment, so it has to be built after registration,
  // inside the test, and not as a constant of the file.
  const std::vector<std::pair<TReportInformation*, int>> variables = {{ReportTotalDisplacement, 41},
                                                                      {ReportSteadyStatePorePressure, 128},
                                                                      {ReportGroundwaterHead, 129},
                                                                      {ReportDrainsTable, 148},
                                                                      {ReportStateParameter, 222},
                                                                      {ReportStateParameterTable, 223},
                                                                      {ReportTotalDisplacementTable, 225},
                                                                      {ReportDeformedMesh, 235},
                                                                      {ReportConnectivityPlot, 278},
                                                                      {ReportSpringForcesTable, 355},
                                                                      {ReportMeshQuality, 385},
                                                                      {ReportMeshQualityTable, 387},
                                                                      {ReportForcesPlot, 395},
                                                                      {ReportNodeToNodeAnchorsTable2D, 424},
                                                                      {ReportVirtualInterfaceThicknessTable, 455},
                                                                      {ReportWellsTable, 479},
                                                                      {ReportNodeToNodeAnchorsTable3D, 493},
                                                                      {ReportCalculatedResults, 527},
                                                                      {ReportCalculatedResultsTable, 528},
                                                                      {ReportFixedAnchorsTable, 550}};
  for (const auto& [variable, id] : variables) {
    ASSERT_NE(variable, nullptr) << id;
    // Compares addresses: the variable has to point at the very object in the list, not at one
    // with equal fields.
    EXPECT_EQ(variable, &ReportOf(id));
  }
  EXPECT_EQ(ReportCalculatedResults->MenuText(), "Calulated results");
}

TEST(Catalogue, VectorReportsTakeTheirContourTypes) {
  // The deformed mesh combines both kinds: three vector components and one scalar, and the scalar
  // is its main contour type.
  EXPECT_EQ(ReportDeformedMesh->VectorContour(), (TContourVectorType{ctUx, ctUy, ctUz}));
  EXPECT_EQ(ReportDeformedMesh->ScalarCount(), 1);
  EXPECT_EQ(ReportDeformedMesh->GetMainContourType(), ctUtot);
  // The connectivity plot has contour types although it has no scalar.
  EXPECT_EQ(ReportConnectivityPlot->GetContourTypes().size(), 3u);
  EXPECT_FALSE(ReportConnectivityPlot->HasScalar());
  // The same flag is expected in the enabled and in the read-only set; the consistency check,
  // which the registered catalogue has to pass, does not treat that as a conflict.
  EXPECT_EQ(ReportConnectivityPlot->EnabledGeometryFlags(), TGeometryFlagSet{27});
  EXPECT_EQ(ReportConnectivityPlot->ReadOnlyGeometryFlags(), TGeometryFlagSet{27});
  EXPECT_TRUE(ReportOf(621).GetContourTypes().empty());
}

TEST(Catalogue, PassesTheConsistencyCheckAndLosesNoCategory) {
  EXPECT_NO_THROW(CheckConsistencyOfReportInfoManager());
  const std::span<const TCategoryRow> rows = CatalogueCategoryRows();
  const TReportCategoryList& categories = Catalogue().ReportCategoryList();
  // ASSERT because the loop uses one index for both lists; with different lengths it could run
  // past the rows.
  ASSERT_EQ(static_cast<std::size_t>(categories.Count()), rows.size());
  for (int i = 0; i < categories.Count(); ++i) {
    EXPECT_EQ(categories.GetItems(i)->Name(), rows[static_cast<std::size_t>(i)].Name);
    // Parent is a category number starting at 1, with 0 for a category at the top. Parent 3, for
    // example, is the item at index 2.
    const int parent = rows[static_cast<std::size_t>(i)].Parent;
    EXPECT_EQ(categories.GetItems(i)->Parent(), parent ? categories.GetItems(parent - 1) : nullptr);
  }
}

TEST(Catalogue, SecondRegistrationGivesEqualFieldsInNewObjects) {
  // The dump is text of its own and so outlives the objects it describes. The old pointers below
  // are only compared with the new ones, never followed, because the second registration may have
  // done away with their objects.
  const std::string before = DumpCatalogue(Catalogue());
  const TReportInformation* oldDeformedMesh = ReportDeformedMesh;
  const TReportCategory* oldFirstCategory = Catalogue().ReportCategoryList().GetItems(0);
  InitializeOutputReports();
  EXPECT_EQ(DumpCatalogue(Catalogue()), before);
  EXPECT_NE(ReportDeformedMesh, oldDeformedMesh);
  EXPECT_NE(Catalogue().ReportCategoryList().GetItems(0), oldFirstCategory);
  // The report variables have to follow to the new objects; one left behind would still point at
  // the earlier registration.
  EXPECT_EQ(ReportDeformedMesh, &ReportOf(235));
}

TEST(Catalogue, KeepsTheTextsAsWritten) {
  // Indexes start at 0, so index 116 is category 117.
  EXPECT_EQ(Catalogue().ReportCategoryList().GetItems(116)->Description(), "area and length");
  // A category may have an empty name and still carry a description, so a name is no reliable key
  // for finding a category.
  EXPECT_EQ(Catalogue().ReportCategoryList().GetItems(40)->Name(), "");
  EXPECT_EQ(Catalogue().ReportCategoryList().GetItems(40)->Description(), "Actual permeability");
  // Categories 73 and 81 share one menu text, so menu texts are not unique across the catalogue
  // either.
  EXPECT_EQ(Catalogue().ReportCategoryList().GetItems(72)->MenuText(), "&Forces");
  EXPECT_EQ(Catalogue().ReportCategoryList().GetItems(80)->MenuText(), "&Forces");
}

}  // namespace
}  // namespace vrk::reports
