/*
 * Drives a single display manager through its setters and checks what follows: the plot type it
 * settles on, the legend and scale derived from a range of values, the explode factor, the title
 * and the stored XML. A range passed to SetMinMaxValues reaches the legend, the automatic scale
 * factor of the report's group and the change event, so those tests feed values in and read the
 * effects. The XML tests save one manager and load into another, with a report catalogue to turn
 * the stored ID back into a report. A load that fails has to leave the target as it was.
 */
#include "visualization/display_manager.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "cmake/test_support/numpy_check.h"
#include "cmake/test_support/requirements.h"

#include "model/definitions/data_model_texts.h"
#include "runtime/multicast_event.h"
#include "runtime/number_format.h"

namespace vrk::visualization {
namespace {

// Counts how often an event reaches it. Registration lasts exactly as long as the object, so the
// address bound into an event handler is known to the event manager while the listener lives and
// withdrawn when it ends.
struct TCountingListener {
  TCountingListener() { runtime::TMulticastEventManager::Register(this); }
  ~TCountingListener() { runtime::TMulticastEventManager::Unregister(this); }
  void Heard() { ++Count; }
  int Count = 0;
};

// Gives each caller a manager of its own, without a report unless one is passed. The mesh diagonal
// of 10 enters the expected scale factors below, so changing it changes those numbers.
std::unique_ptr<TDisplayManager> MakeManager(const reports::TReportInformation* report = nullptr) {
  TDisplayManProjectData data;
  data.CallType = model::TCallType::CalculationResults;
  data.MeshDiagonal = 10;
  return std::make_unique<TDisplayManager>(report, data,
                                           reports::TFlagManager::Create<reports::TFlagManager>(5, false));
}

// Unlike its namesake for structure views, this test sets the current type with SetPlotType,
// without an allowed set, and also checks that the new set is stored.
TEST(DisplayManagerTest, ApplyPlotTypeSetChoosesAnAllowedType) {
  using plot::TPlotType;
  struct TCase {
    TPlotType Current;
    TPlotTypeSet Allowed;
    TPlotType Default;
    TPlotType Expected;
  };
  // The order inside a set does not matter: ptDistribution is taken although ptDistributionPlane
  // is written first, and ptIsoAreas although ptGradient is. In the first row the current
  // ptShadings beats the default, because it is still allowed.
  const TCase cases[] = {
      {plot::ptShadings, {plot::ptShadings, plot::ptContourLines}, plot::ptContourLines, plot::ptShadings},
      {plot::ptShadings, {plot::ptContourLines, plot::ptDistribution}, plot::ptContourLines, plot::ptContourLines},
      {plot::ptShadings, {plot::ptDistributionPlane, plot::ptDistribution}, plot::ptNodeArrows, plot::ptDistribution},
      {plot::ptShadings, {plot::ptDistributionPlane, plot::ptGradient}, plot::ptNodeArrows, plot::ptDistributionPlane},
      {plot::ptShadings, {plot::ptGradient, plot::ptIsoAreas}, plot::ptNodeArrows, plot::ptIsoAreas},
      {plot::ptShadings, {}, plot::ptNodeArrows, plot::ptNone},
  };
  for (const TCase& c : cases) {
    auto manager = MakeManager();
    manager->SetPlotType(c.Current);
    manager->ApplyPlotTypeSet(c.Allowed, c.Default);
    EXPECT_EQ(manager->PlotType(), c.Expected);
    // The set is kept exactly as given, the empty one included; choosing the current type does not
    // add to it.
    EXPECT_EQ(manager->PlotTypeSet(), c.Allowed);
  }
}

TEST(DisplayManagerTest, TheDisplayedRangeSetsTheAutomaticScaleOfTheReportsGroup) {
  reports::TReportInformation report;
  // Names the group whose factor follows the range. Without it the manager would not know which
  // factor to change, as the last part of the test shows.
  report.SetScaleGroup(model::sgDeformation);
  auto manager = MakeManager(&report);
  // Mesh diagonal 10, largest of |max|, |min|, |max - min| 0.05:
  // 0.03 x 10 / 0.05 = 6, rounded to 5.
  manager->SetMinMaxValues(0.01, 0.05, 1, 2, 1, 2, TMeshPointType::mptNode, TMeshPointType::mptNode);
  EXPECT_DOUBLE_EQ(manager->ScaleFactors().GetScaleFactor(model::sgDeformation), 5);
  // The factor is applied to the vector as it stands: -0.05 x 5 = -0.25, sign kept.
  EXPECT_DOUBLE_EQ(manager->ScaleDeformation({0, -0.05, 0}).Y, -0.25);
  // |max - min| decides when the range crosses zero: 0.03 x 10 / 0.6 = 0.5
  // (the power of ten is single precision).
  manager->SetMinMaxValues(-0.3, 0.3, 1, 2, 1, 2, TMeshPointType::mptNode, TMeshPointType::mptNode);
  EXPECT_NEAR(manager->ScaleFactors().GetScaleFactor(model::sgDeformation), 0.5, 1e-7);
  // No range found: the factor stays.
  manager->SetMinMaxValues(1e100, -1e100, -1, -1, -1, -1, TMeshPointType::mptNode, TMeshPointType::mptNode);
  EXPECT_NEAR(manager->ScaleFactors().GetScaleFactor(model::sgDeformation), 0.5, 1e-7);
  // A report without a scale group leaves every group alone.
  auto plain = MakeManager();
  plain->SetMinMaxValues(0.01, 0.05, 1, 2, 1, 2, TMeshPointType::mptNode, TMeshPointType::mptNode);
  // 1 is the factor a new manager starts with, so it also shows that the range was not applied to
  // some other default group.
  EXPECT_DOUBLE_EQ(plain->ScaleFactors().GetScaleFactor(model::sgDeformation), 1);
}

TEST(DisplayManagerTest, MinMaxValuesRaiseTheEventOnlyOnChange) {
  auto manager = MakeManager();
  // A new manager has no range, and that state has to differ from a range that happens to be zero.
  EXPECT_FALSE(manager->HasMinMax());
  TCountingListener listener;
  // Added before the first range so that the count covers each change from the beginning; the
  // expected totals below build on one another.
  manager->OnMinMaxChanged().AddHandler(TDisplayChangedEvent::Bind<&TCountingListener::Heard>(&listener));
  // The arguments come in pairs, minimum before maximum: values -2 and 8, mesh points 11 and 12,
  // elements 3 and 4, then the kinds of point. The checks read one side of each pair with distinct
  // numbers, so a swap would show.
  manager->SetMinMaxValues(-2, 8, 11, 12, 3, 4, TMeshPointType::mptNode, TMeshPointType::mptStress);
  EXPECT_EQ(listener.Count, 1);
  EXPECT_TRUE(manager->HasMinMax());
  EXPECT_EQ(manager->MeshPointNumberMaxValue(), 12);
  EXPECT_EQ(manager->ElementNumberMinValue(), 3);
  EXPECT_EQ(manager->MaxMeshPointType(), TMeshPointType::mptStress);
  EXPECT_DOUBLE_EQ(manager->LegendData().MinDisplayedValue(), -2);
  // The same values found elsewhere move the extremes; only a repeat of
  // everything is ignored.
  manager->SetMinMaxValues(-2, 8, 0, 0, 0, 0, TMeshPointType::mptNode, TMeshPointType::mptNode);
  EXPECT_EQ(listener.Count, 2);
  EXPECT_EQ(manager->MeshPointNumberMaxValue(), 0);
  EXPECT_EQ(manager->MaxMeshPointType(), TMeshPointType::mptNode);
  // All eight arguments equal those of the call before, so no event is raised and the count stays
  // at 2.
  manager->SetMinMaxValues(-2, 8, 0, 0, 0, 0, TMeshPointType::mptNode, TMeshPointType::mptNode);
  EXPECT_EQ(listener.Count, 2);

  // A locked range keeps the legend once it has a valid range.
  manager->SetMinMaxLocked(true);
  // The lock holds the legend, not the manager: the legend stays at 8 while the displayed maximum
  // moves to 100. The change still raises the event, which is the third of the four counted below.
  manager->SetMinMaxValues(0, 100, 1, 2, 1, 2, TMeshPointType::mptNode, TMeshPointType::mptNode);
  EXPECT_DOUBLE_EQ(manager->LegendData().MaxDisplayedValue(), 8);
  EXPECT_DOUBLE_EQ(manager->MaxDisplayedValue(), 100);

  // A reset is a change too and raises the event: first range, moved extremes, locked range and
  // reset make 4.
  manager->ResetMinMaxValues();
  EXPECT_EQ(listener.Count, 4);
  EXPECT_FALSE(manager->HasMinMax());
  // -1 stands for "no element", since 0 was accepted as a number above.
  EXPECT_EQ(manager->ElementNumberMaxValue(), -1);
}

TEST(DisplayManagerTest, ExplodeAndNodeSelection) {
  auto manager = MakeManager();
  // A factor close to 1 counts as not exploded. The values place the tolerance: a difference of
  // 0.00001 on either side is still ignored, 0.0001 is not.
  for (const auto& [factor, explode] :
       {std::pair{1.0, false}, {1.000005, false}, {1.00001, false}, {0.99999, false}, {1.0001, true}, {0.5, true}}) {
    manager->SetExplodeFactor(factor);
    EXPECT_EQ(manager->DoExplode(), explode) << factor;
  }
  // Cleared first, because setting the explode factors above may have marked the view and would
  // hide what node selection does.
  manager->SetChangedDisplaySettings(false);
  // On a new manager this alters nothing, so the view must not be marked as changed; the call with
  // true below has to mark it.
  manager->SetNodeSelection(false);
  EXPECT_FALSE(manager->ChangedDisplaySettings());
  manager->SetNodeSelection(true);
  EXPECT_TRUE(manager->ChangedDisplaySettings());
}

TEST(DisplayManagerTest, ExplodeStepsTheFactorAwayFromOneAndBack) {
  using TType = TDisplayManager::TExplodeType;
  using TDir = TDisplayManager::TExplodeDir;
  // One call of Explode and the factor expected after it. The steps form a chain: each starts from
  // the factor the one before left.
  struct TStep {
    TType Type;
    TDir Dir;
    double Factor;
  };
  // Steps are 0.1 and stop at 1. Exploding inward at 0.8 does nothing, since 0.8 lies on the
  // imploded side. Exploding outward from 0.8 goes to 1.1 and imploding outward from 1.1 goes to
  // 0.9: a change of side starts from 1 instead of stepping across it.
  const TStep steps[] = {
      {TType::exExplode, TDir::exOut, 1.1}, {TType::exExplode, TDir::exOut, 1.2}, {TType::exExplode, TDir::exIn, 1.1},
      {TType::exExplode, TDir::exIn, 1.0},  {TType::exExplode, TDir::exIn, 1.0},  {TType::exImplode, TDir::exOut, 0.9},
      {TType::exImplode, TDir::exOut, 0.8}, {TType::exExplode, TDir::exIn, 0.8},  {TType::exExplode, TDir::exOut, 1.1},
      {TType::exImplode, TDir::exOut, 0.9}, {TType::exImplode, TDir::exIn, 1.0},  {TType::exImplode, TDir::exIn, 1.0}};
  auto manager = MakeManager();
  for (const TStep& step : steps) {
    // The flag is cleared before each step, else the mark of an earlier step would pass for one of
    // this step where the factor stands still.
    manager->SetChangedDisplaySettings(false);
    const double before = manager->ExplodeFactor();
    manager->Explode(step.Type, step.Dir);
    EXPECT_DOUBLE_EQ(manager->ExplodeFactor(), step.Factor);
    EXPECT_EQ(manager->ChangedDisplaySettings(), before != step.Factor) << "only a change marks the view";
  }
  EXPECT_FALSE(manager->DoExplode()) << "back at 1 exactly";
  // The factor stays within 0.1 .. 10.
  for (int i = 0; i < 200; ++i) manager->Explode(TType::exExplode, TDir::exOut);
  // Without the limit, 200 steps of 0.1 from 1 would end at 21.
  EXPECT_DOUBLE_EQ(manager->ExplodeFactor(), 10);
  // Starts from 10, so the first step changes sides to 0.9 and the rest run down to the lower
  // limit. A factor of 0 or below would collapse or mirror the parts, which the limit rules out.
  for (int i = 0; i < 200; ++i) manager->Explode(TType::exImplode, TDir::exOut);
  EXPECT_DOUBLE_EQ(manager->ExplodeFactor(), 0.1);
}

TEST(DisplayManagerTest, PlotsOfDisplacementVectorsShowTheDeformedMesh) {
  using model::TContourType;
  // Vector and Scalars hold contour types as numbers, cast when the report is built. An empty
  // Vector means a report without a vector; otherwise three entries are read.
  struct TCase {
    const char* Name;
    reports::TReportOutputType OutputType;
    std::vector<int> Vector;
    std::vector<int> Scalars;
    bool Deformed;
    // A report with a vector draws the mesh, no values in colours: it has
    // no legend.
    bool Legend;
  };
  // The vector decides, not the scalar: type 7 with the displacement vector gives a deformed mesh,
  // the same type alone gives shadings. Connectivity and stress vectors have no legend either, but
  // leave the mesh undeformed, so the two answers cannot be derived from each other.
  const TCase cases[] = {
      {"deformed mesh", reports::otImage, {4, 5, 6}, {7}, true, false},
      {"displacement vector alone", reports::otImage, {4, 5, 6}, {}, true, false},
      {"connectivity plot", reports::otImage, {191, 192, 193}, {}, false, false},
      {"displacement shadings", reports::otImage, {}, {7}, false, true},
      {"stress vector", reports::otImage, {67, 68, 69}, {70}, false, false},
      {"displacement table", reports::otTable, {}, {4, 5, 7}, false, false},
  };
  // One manager is kept across the cases, so a state left over from the former report would show;
  // the order of the cases alternates between deformed and undeformed for that reason at the
  // connectivity plot.
  auto manager = MakeManager();
  for (const TCase& c : cases) {
    reports::TReportInformation report;
    report.SetOutputType(c.OutputType);
    // Images and tables store their quantities differently: an image has a vector and scalar
    // contours, a table has contour types by column. The table below lists displacement
    // quantities, yet must not count as a deformed mesh.
    if (c.OutputType == reports::otImage) {
      report.SetHasVector(!c.Vector.empty());
      if (!c.Vector.empty())
        report.SetVectorContour(reports::TContourVectorType{static_cast<TContourType>(c.Vector[0]),
                                                            static_cast<TContourType>(c.Vector[1]),
                                                            static_cast<TContourType>(c.Vector[2])});
      for (std::size_t i = 0; i < c.Scalars.size(); ++i)
        report.SetScalarContour(static_cast<int>(i), static_cast<TContourType>(c.Scalars[i]));
    } else {
      for (std::size_t i = 0; i < c.Scalars.size(); ++i)
        report.SetContourType(static_cast<int>(i), static_cast<TContourType>(c.Scalars[i]));
    }
    // A fresh manager and one switching from the report before agree.
    EXPECT_EQ(MakeManager(&report)->IsDeformedMesh(), c.Deformed) << c.Name;
    manager->SetDisplayType(&report);
    EXPECT_EQ(manager->IsDeformedMesh(), c.Deformed) << c.Name;
    EXPECT_EQ(manager->CanDisplayLegend(), c.Legend) << c.Name;
  }
  // Without a report there is no vector to ask, and the answer has to be false rather than that of
  // the last report.
  manager->SetDisplayType(nullptr);
  EXPECT_FALSE(manager->IsDeformedMesh());
}

// The title names the shown state parameter or calculated result by what
// the look-ups stored at creation give for the view's index; without a
// look-up (or a name) by its kind and number; other reports by their
// description with the quantity.
TEST(DisplayManagerTest, TheTitleNamesTheShownParameter) {
  // The "|u|" expected for total displacements is not part of any description set in this test; it
  // is the text of the quantity, so the texts have to be loaded before a title is asked for.
  model::InitializeDataModelTexts();
  const auto image = [](reports::TReportInformation& report, const char* description, model::TContourType contourType) {
    report.SetOutputType(reports::otImage);
    report.SetDescription(description);
    report.SetScalarContour(0, contourType);
  };
  reports::TReportInformation state, calculated, displacements;
  image(state, "State parameter", model::ctStateParameter);
  image(calculated, "Calulated results", model::ctCalcParameter);
  image(displacements, "Total displacements", model::ctUtot);
  // Both look-ups write to this one log by reference, so it has to outlive the managers that hold
  // them. Calls for a calculated result are entered as 100 + index, which tells the two apart.
  std::vector<std::int32_t> asked;
  TDisplayManProjectData named;
  named.CallType = model::TCallType::CalculationResults;
  named.GetStateParameterData = [&asked](std::int32_t index, model::TStateParameterRec& parameter,
                                         model::TUnitType& unitType) {
    asked.push_back(index);
    // Only index 1 has a name. The others return an empty one, which stands for "unknown" and
    // sends the title back to kind and number.
    parameter = {index == 1 ? "[ClayModel] kappa" : "", "kPa", index};
    unitType = model::utStress;
  };
  named.GetCalcParameterData = [&asked](std::int32_t index, std::string& name, std::string& units,
                                        model::TUnitType& unitType) {
    asked.push_back(100 + index);
    name = index == 0 ? "Shear ratio" : "";
    units = "-";
    unitType = model::utUndefined;
  };
  TDisplayManProjectData unnamed;
  unnamed.CallType = model::TCallType::CalculationResults;
  struct TCase {
    const char* Name;
    const reports::TReportInformation* Report;
    bool Named;
    std::int32_t Index;
    std::string Title;
    // The complete list of questions expected for the case, so it also proves that the wrong
    // look-up, or the right one a second time, was not called.
    std::vector<std::int32_t> Asked;
  };
  // Indices count from 0, the numbers in titles from 1: index 4 without a look-up gives "State
  // parameter 5". A quantity that is no parameter ignores the index and asks neither look-up.
  const TCase cases[] = {
      {"named state parameter", &state, true, 1, "[ClayModel] kappa", {1}},
      {"state parameter without name", &state, true, 0, "State parameter 1", {0}},
      {"state parameter without look-up", &state, false, 4, "State parameter 5", {}},
      {"named calculated result", &calculated, true, 0, "Shear ratio", {100}},
      {"calculated result without name", &calculated, true, 2, "Calculated result 3", {102}},
      {"calculated result without look-up", &calculated, false, 2, "Calculated result 3", {}},
      {"other quantity", &displacements, true, 1, "Total displacements |u|", {}},
      {"no report", nullptr, true, 1, "", {}},
  };
  for (const TCase& c : cases) {
    asked.clear();
    TDisplayManager manager(c.Report, c.Named ? named : unnamed, nullptr);
    manager.SetStateParameterIndex(c.Index);
    EXPECT_EQ(manager.GetTitle(), c.Title) << c.Name;
    // Covers creation, the change of index and the title together: one question in all, or none,
    // so the name is not fetched before the title needs it.
    EXPECT_EQ(asked, c.Asked) << c.Name;
    EXPECT_EQ(manager.HasStateParamInfoGetter(), c.Named) << c.Name;
    EXPECT_EQ(manager.HasCalcParamInfoGetter(), c.Named) << c.Name;
    // The look-ups are kept once, apart from the project facts.
    EXPECT_FALSE(manager.ProjectData().GetStateParameterData) << c.Name;
    EXPECT_FALSE(manager.ProjectData().GetCalcParameterData) << c.Name;
  }

  // Look-ups installed later replace those of creation; empty ones leave
  // the number.
  TDisplayManager manager(&state, named, nullptr);
  manager.SetStateParameterIndex(1);
  manager.SetStateParamInfoGetter([](std::int32_t index, model::TStateParameterRec& parameter, model::TUnitType&) {
    parameter = {"other " + std::to_string(index), "", index};
  });
  EXPECT_EQ(manager.GetTitle(), "other 1");
  // An empty function removes the look-up. The title falls back to the number, index 1 giving 2,
  // and not to the name the look-up of creation would have supplied.
  manager.SetStateParamInfoGetter({});
  EXPECT_EQ(manager.GetTitle(), "State parameter 2");
}

TEST(DisplayManagerTest, XmlRoundTripAndUnknownReport) {
  reports::TReportInformationList catalogue;
  auto report = std::make_unique<reports::TReportInformation>();
  report->SetID(42);
  // The catalogue takes the report over and returns its address, so the catalogue has to live as
  // long as the managers that show the report.
  const reports::TReportInformation* stored = catalogue.Add(std::move(report));

  auto source = MakeManager(stored);
  source->SetPlotType(plot::ptContourLines);
  source->SetStateParameterIndex(3);
  source->SetUseSmoothing(true);
  source->SetContourTransparent(true);
  source->SetScanLineType(TScanLineType::sltUser);
  source->SetExplodeFactor(1.5);
  pugi::xml_document doc;
  pugi::xml_node view = doc.append_child("View");
  source->SaveToXML(view);
  ASSERT_TRUE(view.child("DisplayManager"));
  // The report is stored by its ID alone, which is why loading needs a catalogue that holds a
  // report with that ID.
  EXPECT_STREQ(view.child("DisplayManager").child("DisplayType").text().get(), "42");

  auto target = MakeManager();
  target->LoadFromXML(view, catalogue);
  ASSERT_NE(target->DisplayType(), nullptr);
  EXPECT_EQ(target->DisplayType()->ID(), 42);
  EXPECT_EQ(target->PlotType(), plot::ptContourLines);
  EXPECT_EQ(target->StateParameterIndex(), 3);
  EXPECT_TRUE(target->UseSmoothing());
  EXPECT_TRUE(target->ContourTransparent());
  // Never set on the source. Checked next to the contour flag, it shows that the two
  // transparencies are not stored in place of one another.
  EXPECT_FALSE(target->SoilTransparent());
  EXPECT_EQ(target->ScanLineType(), TScanLineType::sltUser);
  EXPECT_DOUBLE_EQ(target->ExplodeFactor(), 1.5);

  // A report the catalogue lacks raises and leaves the manager as it was.
  view.child("DisplayManager").child("DisplayType").text().set("7");
  // A valid new plot type beside the unknown report. If loading took over values one by one,
  // ptShadings would remain after the exception, and the check on ptContourLines below would fail.
  view.child("DisplayManager").child("PlotType").text().set(static_cast<int>(plot::ptShadings));
  try {
    target->LoadFromXML(view, catalogue);
    FAIL() << "expected EDisplayManagerError";
  } catch (const EDisplayManagerError& e) {
    EXPECT_NE(std::string(e.what()).find("DisplayType 7"), std::string::npos) << e.what();
  }
  EXPECT_EQ(target->PlotType(), plot::ptContourLines);
  EXPECT_EQ(target->DisplayType()->ID(), 42);

  // No element: nothing changes.
  pugi::xml_document empty;
  // The View node has no DisplayManager child here. That is accepted without an exception and
  // leaves the current settings.
  target->LoadFromXML(empty.append_child("View"), catalogue);
  EXPECT_EQ(target->PlotType(), plot::ptContourLines);
}

// Checks the stored form twice: by a separate reader in Python and by loading it back. A name or
// value that is wrong in the same way in saving and loading would pass the second check but not
// the first.
TEST(DisplayManagerTest, XmlKeepsSchemeGridScanLineAndSafetySwitch) {
  reports::TReportInformationList catalogue;
  auto source = MakeManager();
  source->SetColorScheme(4);
  source->SetResultGridStep({0.25, 1.5, 0});
  source->SetResultGridOffSet({-3, 0.125, 7});
  source->SetScanLineType(TScanLineType::sltUser);
  source->SetScanlineLabel(true);
  source->SetShowInactiveSafetyClusters(true);
  // The constructor takes X, Y, Z, value and ID. The points are chosen for precision and range:
  // 0.1 and 1e-7 have no exact binary form, and 2147483647 is the largest 32-bit signed ID.
  source->UserScanline().Add(model::TDataPoint(1.5, -2, 0.1, 12.75, 9));
  source->UserScanline().Add(model::TDataPoint(-4, 8, 1e-7, -0.5, 2147483647));
  pugi::xml_document doc;
  source->SaveToXML(doc.append_child("View"));
  // The process ID keeps test processes that run at the same time from writing to the same file.
  const std::string path = ::testing::TempDir() + "display_manager_" + std::to_string(::getpid()) + ".xml";
  ASSERT_TRUE(doc.save_file(path.c_str()));

  // An independent reader sees every field with its value.
  const auto parsed = test_support::RunNumpy(
      "import xml.etree.ElementTree as ET\n"
      "d = ET.parse('" +
      path +
      "').getroot().find('DisplayManager')\n"
      "out = [int(d.findtext('ColorScheme')), d.findtext('ScanlineLabel') == 'true',\n"
      "       d.findtext('ShowInactiveSafetyClusters') == 'true', int(d.findtext('ScanLineType'))]\n"
      "for name in ('ResultGridStep', 'ResultGridOffSet'):\n"
      "    out += [float(d.find(name).findtext(c)) for c in 'XYZ']\n"
      "points = d.find('UserScanline').findall('DataPoint')\n"
      "out.append(len(points))\n"
      "for p in points:\n"
      "    out += [float(p.findtext(c)) for c in ('X', 'Y', 'Z', 'Value')] + [int(p.findtext('ID'))]\n"
      "print(*[float(v) for v in out])\n");
  // Removed before the result is judged, so a failed comparison leaves no file behind.
  std::remove(path.c_str());
  // Where Python or numpy is missing, the comparison alone is left out; the test goes on with
  // loading.
  if (VRK_AVAILABLE(parsed.has_value(), "python3 with numpy")) {
    // In the order the script prints: scheme, two flags as 1, scan line type, three steps, three
    // offsets, the number of points, then five values per point. Exact equality is meant, so the
    // file has to keep the full precision of 1e-7.
    const std::vector<double> expected = {4,   1,  1,   2,     0.25, 1.5, 0, -3,   0.125, 7,         2,
                                          1.5, -2, 0.1, 12.75, 9,    -4,  8, 1e-7, -0.5,  2147483647};
    EXPECT_EQ(*parsed, expected);
  }

  auto target = MakeManager();
  target->LoadFromXML(doc, catalogue);
  EXPECT_EQ(target->ColorScheme(), 4);
  EXPECT_EQ(target->ResultGridStep().X, 0.25);
  EXPECT_EQ(target->ResultGridStep().Y, 1.5);
  EXPECT_EQ(target->ResultGridOffSet().X, -3);
  EXPECT_EQ(target->ResultGridOffSet().Z, 7);
  EXPECT_TRUE(target->ScanlineLabel());
  EXPECT_TRUE(target->ShouldShowInactiveSafetyClusters());
  ASSERT_EQ(target->UserScanline().Count(), 2);
  EXPECT_TRUE(target->UserScanline().GetItems(0).IsIdenticalTo(source->UserScanline().GetItems(0)));
  EXPECT_TRUE(target->UserScanline().GetItems(1).IsIdenticalTo(source->UserScanline().GetItems(1)));

  // A bad value anywhere changes nothing, the scan line included.
  struct TBadCase {
    const char* Element;
    const char* Text;
    const char* Message;
  };
  // One step outside the range on either side: 4 was accepted above, 5 and -1 are refused. The
  // message has to name both the element and the value.
  for (const TBadCase& bad :
       {TBadCase{"ColorScheme", "5", "ColorScheme 5"}, TBadCase{"ColorScheme", "-1", "ColorScheme -1"}}) {
    pugi::xml_document copy;
    // A deep copy for each case, so the damage does not reach the good document used again further
    // down.
    copy.reset(doc);
    copy.child("View").child("DisplayManager").child(bad.Element).text().set(bad.Text);
    // A second difference that is valid in itself: the copy has one point left. Had the scan line
    // been taken over before the scheme was refused, the count below would be 1 instead of 2.
    copy.child("View").child("DisplayManager").child("UserScanline").remove_child("DataPoint");
    try {
      target->LoadFromXML(copy, catalogue);
      ADD_FAILURE() << bad.Element << " " << bad.Text << " was taken";
    } catch (const EDisplayManagerError& e) {
      EXPECT_NE(std::string(e.what()).find(bad.Message), std::string::npos) << e.what();
    }
    EXPECT_EQ(target->ColorScheme(), 4);
    EXPECT_EQ(target->UserScanline().Count(), 2);
  }
  pugi::xml_document copy;
  copy.reset(doc);
  // 2147483647 + 1 no longer fits a 32-bit signed ID. It has to be refused, not wrapped to a
  // negative number.
  copy.child("View").child("DisplayManager").child("UserScanline").last_child().child("ID").text().set("2147483648");
  EXPECT_THROW(target->LoadFromXML(copy, catalogue), EDisplayManagerError);
  // Makes the ID valid again so that the grid step is the one bad value left. The choice of 1 also
  // serves the last check: a scan line loaded in part would show ID 1 instead of 2147483647.
  copy.child("View").child("DisplayManager").child("UserScanline").last_child().child("ID").text().set("1");
  copy.child("View").child("DisplayManager").child("ResultGridStep").child("X").text().set("one");
  // Text that is no number raises a different exception from a number out of range, so a caller
  // that catches EDisplayManagerError alone may not see this one.
  EXPECT_THROW(target->LoadFromXML(copy, catalogue), runtime::EConvertError);
  EXPECT_EQ(target->ResultGridStep().X, 0.25);
  EXPECT_EQ(target->UserScanline().GetItems(1).ID, 2147483647);

  // A view stored before these settings existed keeps the current ones.
  pugi::xml_document older;
  // Holds the plot type and nothing else. Each missing element has to leave its setting alone
  // rather than reset it, so the scheme, the scan line and its label are still those loaded
  // before.
  older.append_child("View").append_child("DisplayManager").append_child("PlotType").text().set("0");
  target->LoadFromXML(older, catalogue);
  EXPECT_EQ(target->ColorScheme(), 4);
  EXPECT_EQ(target->UserScanline().Count(), 2);
  EXPECT_TRUE(target->ScanlineLabel());
}

}  // namespace
}  // namespace vrk::visualization
