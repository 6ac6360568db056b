// The view data of structure views: stored views read back by Python's
// xml.etree, the shown structures taken from the selection, the title lines
// of tunnel contraction and total discharge (the discharge against an
// integral computed apart), the description, and the filters of each plot
// type, each applied in one update bracket.

#include "visualization/visualization_data_structures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "model/definitions/contour_type_classes.h"
#include "model/definitions/data_model_texts.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines_2d.h"
#include "reports/rich_text_conversions.h"
#include "test_support/numpy_check.h"
#include "test_support/requirements.h"
#include "visualization/tests/structure_view_fake_project.h"

namespace vrk::visualization::structure_test {
namespace {

class VisualizationDataStructures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    model::InitializeDataModelTexts();
    reports::InitializeOutputReports();
  }
  static void TearDownTestSuite() { reports::FinalizeOutputReports(); }

  // Three 2D plates along x, each of two nodes.
  void AddPlates(std::int32_t tunnelA, std::int32_t tunnelB, std::int32_t tunnelC) {
    const std::int32_t tunnels[] = {tunnelA, tunnelB, tunnelC};
    for (int i = 0; i < 3; ++i) {
      auto plate = std::make_unique<model::TStructurePlate2D>(i + 1, 2);
      plate->SetTunnelID(tunnels[i]);
      plate->SetRealizedContraction(0.5);
      plate->SetTotalContraction(1.25);
      Plates.push_back(&Project.Add(std::move(plate), {&Project.Node(2 * i, 0), &Project.Node(2 * i + 2, 0)}));
    }
  }
  std::unique_ptr<TVisualizationDataStructures> View(model::TModelComponentSet types,
                                                     const std::vector<std::int32_t>& numbers) {
    return std::make_unique<TVisualizationDataStructures>(Project, nullptr, types, &numbers);
  }

  TStructureViewFakeProject Project{false};
  std::vector<model::TStructurePlate2D*> Plates;
};

TEST_F(VisualizationDataStructures, StoredViewsKeepTheNumbersInOrderWithRepeats) {
  AddPlates(0, 0, 0);
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "structure_views";
  std::filesystem::create_directories(folder);
  for (const std::vector<std::int32_t>& numbers : {std::vector<std::int32_t>{2, 0, 2}, std::vector<std::int32_t>{}}) {
    auto view = View({model::esPlate}, numbers);
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("View");
    view->SaveToXML(root);
    const std::string path = (folder / ("view" + std::to_string(numbers.size()) + ".xml")).string();
    ASSERT_TRUE(document.save_file(path.c_str()));
    const auto read = test_support::RunNumpy(
        "import xml.etree.ElementTree as ET\n"
        "root = ET.parse('" +
        path +
        "').getroot()\n"
        "groups = root.findall('Structures')\n"
        "print(len(groups), *[int(e.text) for e in groups[0].findall('StrId')])\n");
    if (!read) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not available";
    std::vector<double> expected{1};
    for (const std::int32_t n : numbers) expected.push_back(n);
    EXPECT_EQ(*read, expected);

    TVisualizationDataStructures loaded(&Project);
    loaded.LoadFromXML(root);
    EXPECT_EQ(loaded.StructureIndices(), numbers);
    EXPECT_TRUE(loaded.StructureTypes().Contains(model::esPlate));
  }
  std::filesystem::remove_all(folder);
}

TEST_F(VisualizationDataStructures, ANewViewTakesTheSelectedStructuresOrElseEveryOneOfTheSelectedKinds) {
  AddPlates(0, 0, 0);
  // Two elements of the second plate selected: its number twice.
  for (int element : {5, 6}) {
    model::T3DElemSide side(model::esPlate, element);
    side.SetStructure(Plates[1], Plates[1]->ID(), 0);
    Project.Base.Selection.AddElement(side);
  }
  TVisualizationDataStructures fromSelection(Project, nullptr, {}, nullptr);
  EXPECT_EQ(fromSelection.StructureIndices(), (std::vector<std::int32_t>{1, 1}));
  EXPECT_TRUE(fromSelection.StructureTypes().Contains(model::esPlate));
  // No selection and no kinds: nothing, and an empty names part.
  Project.Base.Selection.RemoveAllElements();
  TVisualizationDataStructures empty(Project, nullptr, {}, nullptr);
  EXPECT_TRUE(empty.StructureIndices().empty());
  EXPECT_EQ(empty.GetDescription(),
            "Calculation results, , Phase_2 [Phase_2], Step 3, " + empty.DisplayManager().GetTitle());
  // Kinds given: every structure of them.
  TVisualizationDataStructures plates(Project, nullptr, {model::esPlate}, nullptr);
  EXPECT_EQ(plates.StructureIndices(), (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(plates.GetStructureNames(), "Plate");
  Project.PhaseStep.clear();
  EXPECT_EQ(plates.GetDescription(), "Calculation results, Plate, " + plates.DisplayManager().GetTitle());
}

TEST_F(VisualizationDataStructures, TheContractionLineOfOneTunnelOnly) {
  const std::string contraction = "Realised contraction increment " + reports::FloatToRichText(0.5, 3) +
                                  "% - Total realised contraction " + reports::FloatToRichText(1.25, 3) + "%";
  const struct {
    std::int32_t A, B;
    bool Line;
  } cases[] = {{3, 3, true}, {3, 4, false}, {0, 0, false}};
  for (const auto& c : cases) {
    Project.Base.Model_.Structures.Clear();
    Project.Base.Model_.TypeLists.clear();
    Plates.clear();
    AddPlates(c.A, c.B, c.A);
    auto view = View({model::esPlate}, {0, 1});
    view->Initialize();
    const TTitleTextArray lines = view->DetermineTitleText();
    // Without a legend range the inherited line 2 is a single blank, which
    // the contraction takes.
    EXPECT_EQ(lines[2] == contraction, c.Line) << c.A << " " << c.B << ": " << lines[2];
    if (!c.Line) {
      EXPECT_EQ(lines[2], " ");
    }
  }
  // A number that names no structure is left out (and stays stored).
  auto stale = View({model::esPlate}, {99, 0});
  EXPECT_NO_THROW(stale->DetermineTitleText());
  EXPECT_EQ(stale->StructureIndices(), (std::vector<std::int32_t>{99, 0}));
  EXPECT_EQ(stale->ShownStructures().size(), 1u);
}

TEST_F(VisualizationDataStructures, TotalDischargeOfTheShownInterfacesAgainstItsIntegral) {
  // Two interfaces in a chain, 3 nodes each, along a bent line; the flow
  // grows linearly with the length along the chain.
  const geometry::TVrkPointRec points[] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1.5, 0}, {2, 3, 0}};
  const double q0 = 0.2, slope = 0.05;
  std::vector<double> arc{0};
  for (int i = 1; i < 5; ++i) arc.push_back(arc.back() + geometry::TVrkPointRec::Distance(points[i - 1], points[i]));
  std::vector<model::TNode*> nodes;
  for (const auto& p : points) nodes.push_back(&Project.Node(p.X, p.Y));
  for (int k = 0; k < 2; ++k) {
    auto owned = std::make_unique<model::TStructureInterface2D>(k + 1, 3);
    auto& interface = Project.Add(std::move(owned), {nodes[2 * k], nodes[2 * k + 1], nodes[2 * k + 2]});
    interface.CreateForces();
    for (int i = 0; i < 3; ++i)
      interface.Forces()[i].SetResultVector(model::TStructureForces::rtvWaterFlow, {0, q0 + slope * arc[2 * k + i], 0});
  }
  auto view = View({model::esInterface}, {0, 1});
  const auto integral = test_support::RunNumpy(
      "from numpy import polynomial\n"
      "print(" +
      std::to_string(q0) + " * " + std::to_string(arc.back()) + " + 0.5 * " + std::to_string(slope) + " * " +
      std::to_string(arc.back()) + " ** 2)\n");
  if (!integral) VRK_SKIP_UNLESS_CI() << "python3 with numpy is not available";
  EXPECT_NEAR(view->CalculateTotalDischarge(), (*integral)[0], 1e-9);
  // Stored numbers that name no structure (a view of an older mesh) are
  // passed over, and kept.
  auto stale = View({model::esInterface}, {0, 7, -1, 1});
  EXPECT_NEAR(stale->CalculateTotalDischarge(), (*integral)[0], 1e-9);
  EXPECT_EQ(stale->StructureIndices(), (std::vector<std::int32_t>{0, 7, -1, 1}));
  // A view without interfaces has none.
  auto plates = View({model::esPlate}, {0, 1});
  EXPECT_EQ(plates->CalculateTotalDischarge(), 0);

  // The discharge line goes to line 3 when line 2 holds the blank.
  const reports::TReportInformationList& catalogue = Project.ReportCatalogue();
  const reports::TReportInformation* flow = nullptr;
  for (int i = 0; i < catalogue.Count() && flow == nullptr; ++i) {
    const reports::TReportInformation* report = catalogue.Items(i);
    if (report->OutputType() == reports::otImage && !report->HasPlasticPoints() &&
        model::IsFlowContourType(report->GetMainContourType()))
      flow = report;
  }
  ASSERT_NE(flow, nullptr);
  view->DisplayManager().SetDisplayType(flow);
  const TTitleTextArray lines = view->DetermineTitleText();
  EXPECT_EQ(lines[2], " ");
  EXPECT_EQ(lines[3],
            "Total discharge is " + reports::FloatToRichText(view->CalculateTotalDischarge(), 4) + " m^3/day/m#");
}

// Counts the brackets and records what the filters change.
class TCountingFilterTarget : public IStructureFilterTarget {
 public:
  void BeginUpdate() override { ++Depth; }
  void EndUpdate(bool notify) override {
    if (--Depth == 0 && notify) ++Notifications;
  }
  bool GetFilterState(const model::TNode& node) const override { return !NodeOff.contains(&node); }
  void SetFilterState(const model::TNode& node, bool state) override {
    if (state)
      NodeOff.erase(&node);
    else
      NodeOff.insert(&node);
  }
  bool GetFilterState(const model::TStressPoint& point) const override { return !PointOff.contains(&point); }
  void SetFilterState(const model::TStressPoint& point, bool state) override {
    if (state)
      PointOff.erase(&point);
    else
      PointOff.insert(&point);
  }
  bool GetVisibility(const model::TStructure& structure) const override { return !Hidden.contains(&structure); }
  void SetVisibility(const model::TStructure& structure, bool visible) override {
    if (visible)
      Hidden.erase(&structure);
    else
      Hidden.insert(&structure);
  }
  int Depth = 0;
  int Notifications = 0;
  std::set<const void*> NodeOff, PointOff, Hidden;
};

TEST_F(VisualizationDataStructures, FiltersPerPlotTypeEachAppliedInOneBracket) {
  AddPlates(0, 0, 0);
  auto view = View({model::esPlate}, {0, 1, 2});
  using F = TStructureViewFilter::TFunction;
  using K = TStructureViewFilter::TKind;
  const struct {
    plot::TPlotType Type;
    std::vector<std::pair<K, F>> Filters;
  } table[] = {
      {plot::ptNone, {{K::fkCoordinates, F::FilterStructuresByBounds}}},
      {plot::ptNodeLabels, {{K::fkCoordinates, F::FilterNodesByCoordinate}, {K::fkValue, F::FilterNodesByValue}}},
      {plot::ptDistribution,
       {{K::fkCoordinates, F::FilterStructuresByBounds}, {K::fkValue, F::FilterStructuresByValueRange}}},
      {plot::ptStressPointColoring,
       {{K::fkCoordinates, F::FilterStressPointsByCoordinate}, {K::fkValue, F::FilterStressPointsByValue}}},
      {plot::ptGradient, {}},
  };
  for (const auto& row : table) {
    view->DisplayManager().SetPlotType(row.Type);
    const std::vector<TStructureViewFilter> filters = view->GetFilters();
    ASSERT_EQ(filters.size(), row.Filters.size()) << static_cast<int>(row.Type);
    for (std::size_t i = 0; i < filters.size(); ++i) {
      EXPECT_EQ(filters[i].Kind, row.Filters[i].first);
      EXPECT_EQ(filters[i].Function, row.Filters[i].second);
      EXPECT_EQ(filters[i].StartPos, TFilterStartPos::fspKeepOldResults);
      EXPECT_EQ(filters[i].EnableDisable, TFilterEnableDisable::fedDisable);
    }
  }
  // The bounds filter over the first plate only: the others are hidden,
  // and the view hears of it once.
  TCountingFilterTarget target;
  view->SetFilterTarget(&target);
  view->DisplayManager().SetPlotType(plot::ptDistribution);
  TStructureViewFilter bounds = view->GetFilters()[0];
  EXPECT_EQ(bounds.MinText, "m");
  bounds.Low = {-1, -1, -1};
  bounds.High = {2.5, 1, 1};
  view->ApplyFilter(bounds);
  EXPECT_EQ(target.Notifications, 1);
  EXPECT_EQ(target.Hidden, (std::set<const void*>{Plates[1], Plates[2]}));
  // A new selection first shows all again (disable: states set true), then
  // tests: the same result, one more notification.
  bounds.StartPos = TFilterStartPos::fspNewSelection;
  view->ApplyFilter(bounds);
  EXPECT_EQ(target.Notifications, 2);
  EXPECT_EQ(target.Hidden.size(), 2u);
  // Stored numbers that name no structure are passed over by the filter.
  {
    auto stale = View({model::esPlate}, {0, 99, 1, -3, 2});
    TCountingFilterTarget staleTarget;
    stale->SetFilterTarget(&staleTarget);
    stale->DisplayManager().SetPlotType(plot::ptDistribution);
    TStructureViewFilter staleBounds = stale->GetFilters()[0];
    staleBounds.Low = {-1, -1, -1};
    staleBounds.High = {2.5, 1, 1};
    stale->ApplyFilter(staleBounds);
    EXPECT_EQ(staleTarget.Notifications, 1);
    EXPECT_EQ(staleTarget.Hidden, (std::set<const void*>{Plates[1], Plates[2]}));
  }
  // Nodes by value (x here) in node labels.
  view->DisplayManager().SetPlotType(plot::ptNodeLabels);
  TStructureViewFilter values = view->GetFilters()[1];
  values.MinValue = 1;
  values.MaxValue = 3;
  view->ApplyFilter(values);
  EXPECT_EQ(target.Notifications, 3);
  EXPECT_EQ(target.NodeOff.size(), 4u);  // x = 0, 4, 4, 6 of the six nodes
  // The connectivity plot offers none.
  const int index = Project.ReportCatalogue().IndexOfID(kReportConnectivityPlotID);
  view->DisplayManager().SetDisplayType(Project.ReportCatalogue().Items(index));
  EXPECT_TRUE(view->GetFilters().empty());
}

}  // namespace
}  // namespace vrk::visualization::structure_test
