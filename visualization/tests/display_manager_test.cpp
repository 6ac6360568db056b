#include "visualization/display_manager.h"

#include <gtest/gtest.h>

#include <sstream>

#include "runtime/multicast_event.h"

namespace vrk::visualization {
namespace {

struct TCountingListener {
  TCountingListener() { runtime::TMulticastEventManager::Register(this); }
  ~TCountingListener() { runtime::TMulticastEventManager::Unregister(this); }
  void Heard() { ++Count; }
  int Count = 0;
};

std::unique_ptr<TDisplayManager> MakeManager(const reports::TReportInformation* report = nullptr) {
  TDisplayManProjectData data;
  data.CallType = model::TCallType::CalculationResults;
  data.MeshDiagonal = 10;
  return std::make_unique<TDisplayManager>(report, data,
                                           reports::TFlagManager::Create<reports::TFlagManager>(5, false));
}

TEST(DisplayManagerTest, ApplyPlotTypeSetChoosesAnAllowedType) {
  using plot::TPlotType;
  struct TCase {
    TPlotType Current;
    TPlotTypeSet Allowed;
    TPlotType Default;
    TPlotType Expected;
  };
  const TCase cases[] = {
      {plot::ptShadings, {plot::ptShadings, plot::ptContourLines}, plot::ptContourLines, plot::ptShadings},
      {plot::ptShadings, {plot::ptContourLines, plot::ptDistribution}, plot::ptContourLines, plot::ptContourLines},
      {plot::ptShadings, {plot::ptDistributionPlane, plot::ptDistribution}, plot::ptNodeArrows,
       plot::ptDistribution},
      {plot::ptShadings, {plot::ptDistributionPlane, plot::ptGradient}, plot::ptNodeArrows,
       plot::ptDistributionPlane},
      {plot::ptShadings, {plot::ptGradient, plot::ptIsoAreas}, plot::ptNodeArrows, plot::ptIsoAreas},
      {plot::ptShadings, {}, plot::ptNodeArrows, plot::ptNone},
  };
  for (const TCase& c : cases) {
    auto manager = MakeManager();
    manager->SetPlotType(c.Current);
    manager->ApplyPlotTypeSet(c.Allowed, c.Default);
    EXPECT_EQ(manager->PlotType(), c.Expected);
    EXPECT_EQ(manager->PlotTypeSet(), c.Allowed);
  }
}

TEST(DisplayManagerTest, MinMaxValuesRaiseTheEventOnlyOnChange) {
  auto manager = MakeManager();
  EXPECT_FALSE(manager->HasMinMax());
  TCountingListener listener;
  manager->OnMinMaxChanged().AddHandler(TDisplayChangedEvent::Bind<&TCountingListener::Heard>(&listener));
  manager->SetMinMaxValues(-2, 8, 11, 12, 3, 4, TMeshPointType::mptNode, TMeshPointType::mptStress);
  EXPECT_EQ(listener.Count, 1);
  EXPECT_TRUE(manager->HasMinMax());
  EXPECT_EQ(manager->MeshPointNumberMaxValue(), 12);
  EXPECT_EQ(manager->ElementNumberMinValue(), 3);
  EXPECT_EQ(manager->MaxMeshPointType(), TMeshPointType::mptStress);
  EXPECT_DOUBLE_EQ(manager->LegendData().MinDisplayedValue(), -2);
  manager->SetMinMaxValues(-2, 8, 0, 0, 0, 0, TMeshPointType::mptNode, TMeshPointType::mptNode);
  EXPECT_EQ(listener.Count, 1);
  EXPECT_EQ(manager->MeshPointNumberMaxValue(), 12);

  // A locked range keeps the legend once it has a valid range.
  manager->SetMinMaxLocked(true);
  manager->SetMinMaxValues(0, 100, 1, 2, 1, 2, TMeshPointType::mptNode, TMeshPointType::mptNode);
  EXPECT_DOUBLE_EQ(manager->LegendData().MaxDisplayedValue(), 8);
  EXPECT_DOUBLE_EQ(manager->MaxDisplayedValue(), 100);

  manager->ResetMinMaxValues();
  EXPECT_EQ(listener.Count, 3);
  EXPECT_FALSE(manager->HasMinMax());
  EXPECT_EQ(manager->ElementNumberMaxValue(), -1);
}

TEST(DisplayManagerTest, ExplodeAndNodeSelection) {
  auto manager = MakeManager();
  for (const auto& [factor, explode] : {std::pair{1.0, false}, {1.000005, false}, {1.00001, false}, {0.99999, false}, {1.0001, true}, {0.5, true}}) {
    manager->SetExplodeFactor(factor);
    EXPECT_EQ(manager->DoExplode(), explode) << factor;
  }
  manager->SetChangedDisplaySettings(false);
  manager->SetNodeSelection(false);
  EXPECT_FALSE(manager->ChangedDisplaySettings());
  manager->SetNodeSelection(true);
  EXPECT_TRUE(manager->ChangedDisplaySettings());
}

TEST(DisplayManagerTest, XmlRoundTripAndUnknownReport) {
  reports::TReportInformationList catalogue;
  auto report = std::make_unique<reports::TReportInformation>();
  report->SetID(42);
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
  EXPECT_STREQ(view.child("DisplayManager").child("DisplayType").text().get(), "42");

  auto target = MakeManager();
  target->LoadFromXML(view, catalogue);
  ASSERT_NE(target->DisplayType(), nullptr);
  EXPECT_EQ(target->DisplayType()->ID(), 42);
  EXPECT_EQ(target->PlotType(), plot::ptContourLines);
  EXPECT_EQ(target->StateParameterIndex(), 3);
  EXPECT_TRUE(target->UseSmoothing());
  EXPECT_TRUE(target->ContourTransparent());
  EXPECT_FALSE(target->SoilTransparent());
  EXPECT_EQ(target->ScanLineType(), TScanLineType::sltUser);
  EXPECT_DOUBLE_EQ(target->ExplodeFactor(), 1.5);

  // A report the catalogue lacks raises and leaves the manager as it was.
  view.child("DisplayManager").child("DisplayType").text().set("7");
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
  target->LoadFromXML(empty.append_child("View"), catalogue);
  EXPECT_EQ(target->PlotType(), plot::ptContourLines);
}

}  // namespace
}  // namespace vrk::visualization
