// The structure view's menu states by dimension, kind of call and shown
// kinds, its curve pop-up over nodes and stress points, and the coordinates
// of its status bar.
#include "views/structure_view_menus.h"

#include <gtest/gtest.h>

#include "model/definitions/data_model_texts.h"
#include "model/structures/structure_interface.h"
#include "model/structures/structure_lines.h"
#include "model/structures/structure_lines_2d.h"

namespace vrk::views {
namespace {

TMenuState Adjusted(const TStructureMenuContext& context) {
  TMenuState menus;
  for (const char* name : kStructureMenuItems) menus[name];
  AdjustStructureMenus(menus, context);
  return menus;
}

TEST(StructureViewMenus, TwoDimensionalViewsDropTheSoilItemsAndOfferCrossSectionCurves) {
  TStructureMenuContext context;
  context.Is3D = false;
  context.StructureTypes = {model::esPlate};
  const TMenuState menus = Adjusted(context);
  for (const char* hidden :
       {"mnuCrossSection", "mnuFreeCrossSection", "mnuHorizontalCrossSection", "mnuDistanceMeasurement",
        "mnuDisplayPhreaticLevel", "mnuDisplayFrostLine", "mnuDisplayElementContours", "mnuMaterials",
        "mnuDisplayChainNumbers", "mnuCrossSectionHeight", "mnuStresses", "mnuForces", "mnuCrosssectionStructures"}) {
    EXPECT_FALSE(menus.IsVisible(hidden)) << hidden;
    EXPECT_FALSE(menus.IsEnabled(hidden)) << hidden;
  }
  // Numbering items are only made invisible.
  EXPECT_FALSE(menus.IsVisible("mnuDisplayElementNumbers"));
  EXPECT_TRUE(menus.IsEnabled("mnuDisplayElementNumbers"));
  EXPECT_FALSE(menus.IsEnabled("mnuLegend"));
  EXPECT_TRUE(menus.IsVisible("mnuCSCurve"));
  EXPECT_TRUE(menus.IsEnabled("mnuCSCurve"));
  // Plates after a calculation: forces, not interface stresses.
  EXPECT_TRUE(menus.IsVisible("mnuMainForces"));
  EXPECT_FALSE(menus.IsVisible("mnuMainInterfaceStresses"));
  context.StructureTypes = {model::esInterface};
  const TMenuState interfaces = Adjusted(context);
  EXPECT_FALSE(interfaces.IsVisible("mnuMainForces"));
  EXPECT_TRUE(interfaces.IsVisible("mnuMainInterfaceStresses"));
}

TEST(StructureViewMenus, ThreeDimensionalViewsByKindAndCallType) {
  TStructureMenuContext context;
  context.Is3D = true;
  context.StructureTypes = {model::esPlate};
  // Plates only: no cross-section curves, the element contours stay.
  TMenuState plates = Adjusted(context);
  EXPECT_FALSE(plates.IsVisible("mnuCSCurve"));
  EXPECT_TRUE(plates.IsVisible("mnuDisplayElementContours"));
  // A beam among them: the structure-view adjustments.
  context.StructureTypes = {model::esPlate, model::esBeam};
  TMenuState beams = Adjusted(context);
  EXPECT_TRUE(beams.IsVisible("mnuCSCurve"));
  EXPECT_FALSE(beams.IsVisible("mnuDisplayElementContours"));
  // A mesh: neither result menu, deformations invisible.
  context.CallType = model::TCallType::GeneratedMesh;
  TMenuState mesh = Adjusted(context);
  EXPECT_FALSE(mesh.IsVisible("mnuMainForces"));
  EXPECT_FALSE(mesh.IsVisible("mnuMainInterfaceStresses"));
  EXPECT_FALSE(mesh.IsVisible("mnuDeformations"));
  context.CallType = model::TCallType::MeshPointSelection;
  TMenuState points = Adjusted(context);
  EXPECT_FALSE(points.IsVisible("mnuMainForces"));
  EXPECT_TRUE(points.IsVisible("mnuDeformations"));
  // The scan line follows the view data.
  context.CanDisplayScanline = true;
  TMenuState scan;
  for (const char* name : kStructureMenuItems) scan[name];
  EXPECT_TRUE(AdjustStructureMenus(scan, context));
  EXPECT_TRUE(scan.IsEnabled("mnuScanLine"));
  context.IgnoreDiscontinuities = true;
  EXPECT_EQ(Adjusted(context).Find("mnuIgnoreDiscontinuities")->Caption, "checked");
}

TEST(StructureViewMenus, CurveItemsNameOnlyShownStructures) {
  model::InitializeDataModelTexts();
  model::TStructurePlate2D plate(3, 2);
  model::TStructureInterface2D interface(5, 2);
  const std::vector<const model::TStructure*> users = {&interface, &plate};
  // A node shared by a plate and an interface, only plates shown.
  const TCurvePopup popup = StructureCurvePopupForNode(7, users, {model::esPlate}, true);
  EXPECT_TRUE(popup.UseInCurvesVisible);
  EXPECT_TRUE(popup.CreateChartVisible);
  ASSERT_EQ(popup.SubItems.size(), 1u);
  EXPECT_EQ(popup.SubItems[0].Caption, "Node 7 of " + model::StructureTypeCaptions()[model::fsPlate2D] + " 3");
  EXPECT_EQ(popup.SubItems[0].Tag, 3);
  EXPECT_EQ(popup.SubItems[0].HelpContext, static_cast<int>(model::fsPlate2D));
  // A node of no structure: hidden.
  EXPECT_FALSE(StructureCurvePopupForNode(7, {}, {model::esPlate}, true).UseInCurvesVisible);
  // A stress point: its own structure, nothing of an earlier pick.
  const TCurvePopup point = StructureCurvePopupForStressPoint(12, &interface, false);
  ASSERT_EQ(point.SubItems.size(), 1u);
  EXPECT_EQ(point.SubItems[0].Tag, 5);
  EXPECT_EQ(point.SubItems[0].HelpContext, static_cast<int>(model::fsInterface));
  EXPECT_FALSE(point.CreateChartVisible);
  EXPECT_FALSE(StructureCurvePopupForStressPoint(12, nullptr, true).UseInCurvesVisible);
}

TEST(StructureViewMenus, StatusBarCoordinatesWithThreeDecimals) {
  EXPECT_EQ(StatusBarCoordinates({1, -2.5, 0.0004}, '.'), "(1.000 -2.500 0.000)");
  EXPECT_EQ(StatusBarCoordinates({1234.56789, 0, -0.0005}, ','), "(1234,568 0,000 -0,001)");
  EXPECT_EQ(StatusBarCoordinates({12345678901.0, 0, 0}, '.'), "(1.234567890E+10 0.000 0.000)");
}

}  // namespace
}  // namespace vrk::views
