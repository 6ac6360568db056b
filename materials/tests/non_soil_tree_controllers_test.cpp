// The pages of structure materials as start-up leaves them: golden text of
// the 14 trees written by hand from the pages' tables (row names as the
// intrinsic properties are named, so the parameter-kind table is checked
// too), the order of registration and the look-ups the views make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/pages/non_soil_tree_controllers.h"
#include "materials/structures/anchor_materials.h"
#include "materials/structures/beam_materials.h"
#include "materials/structures/embedded_beam_materials.h"
#include "materials/structures/geogrid_material.h"
#include "materials/structures/plate_materials.h"
#include "materials/structures/structure_material.h"

namespace vrk::materials {
namespace {

// One line per node: two blanks per level below the root, a group in
// brackets ("+" when advanced), a row by its property name.
void Dump(const TTreeDefinitionGroup& group, std::string& text) {
  for (int i = 0; i < group.ItemCount(); ++i) {
    const TTreeDefinitionNode* item = group.GetItem(i);
    text += std::string(static_cast<std::size_t>(2 * (item->Level() - 1)), ' ');
    if (const auto* child = dynamic_cast<const TTreeDefinitionGroup*>(item)) {
      text += "[" + child->Caption() + (child->IsAdvanced() ? "+" : "") + "]\n";
      Dump(*child, text);
    } else {
      text += dynamic_cast<const TTreeDefinitionIntrinsicProperty*>(item)->IntrinsicPropertyName() + "\n";
    }
  }
}

std::string Golden(const TMaterialTreeController& controller) {
  std::string text = controller.RootCaption() + "\n";
  Dump(controller.TreeDefinition(), text);
  return text;
}

const std::string kMaterialSet = "[Material set]\n  MaterialNumber\n  MaterialName\n  Comments\n  Colour\n";
const std::string kThermal =
    "Thermal\n[Parameters]\n  MaterialNumber\n  NonSoilSpecificHeatCapacity\n  ThermalConductivity\n  Density\n"
    "  ThermalExpansion\n";

std::string Rows(std::initializer_list<const char*> names) {
  std::string text;
  for (const char* name : names) text += std::string("  ") + name + "\n";
  return text;
}

TEST(NonSoilTreeControllers, GoldenTextOfTheFourteenPagesAfterStartUp) {
  const std::vector<TMaterialTreeController*> family =
      TMaterialTreeControllers::GetAssociatedObjectList(&TNonSoilTreeController::StaticClass());
  const std::string mechanical = "Mechanical\n" + kMaterialSet;
  const std::string elastic = mechanical + "  Elasticity\n";
  const std::string embeddedPileProperties =
      Rows({"E", "w", "BeamType", "PredefinedBeamType", "Diameter", "Width", "Thickness", "A"});
  const std::vector<std::string> expected = {
      // 2D anchor
      elastic + "[Properties]\n" + Rows({"EA", "Lspacing", "FMaxTens", "FMaxComp", "FResidualTens", "FResidualComp"}),
      // 3D anchor
      elastic + "[Properties]\n" + Rows({"EA", "FMaxTens", "FMaxComp", "FResidualTens", "FResidualComp"}),
      // geogrid
      elastic + "[Properties]\n" +
          Rows({"IsIsotropic", "EA1", "EA2", "GA", "EA1Short", "EA2Short", "GAShort", "EA1Long", "EA2Long", "Np1",
                "Np2", "N1Eps1", "N2Eps2", "RetardationTime"}),
      // 2D plate
      elastic + "[Properties]\n" +
          Rows({"IsIsotropic", "EA", "EA2", "EI", "d", "w", "nu", "Mp", "Np", "Np2", "ElastoplasticMK", "RayleighAlpha",
                "RayleighBeta", "PreventPunching"}),
      // ground anchor: three levels below the root
      mechanical + "[Anchor properties]\n" + Rows({"Elasticity", "EA", "Fmax"}) + "[Grout body properties]\n" +
          Rows({"E", "d"}) + "  [Axial skin resistance]\n    Tstart\n    Tend\n",
      // embedded pile
      elastic + "[Properties]\n" + embeddedPileProperties +
          Rows({"Izz", "Iyy", "sigy", "CriticalDirection", "W2", "W3", "RayleighAlpha", "RayleighBeta"}) +
          "[Axial skin resistance]\n" +
          Rows({"SkinResistance", "Tstart", "Tend", "SkinResistanceMultiLinear", "Tmax"}) + "[Base resistance]\n" +
          Rows({"Fmax"}),
      // spring: no material type
      mechanical + "[Properties]\n" + Rows({"IsLinear", "EA", "XYListNu"}),
      // 3D plate
      elastic + "[Properties]\n" +
          Rows({"d", "w", "IsIsotropic", "E1", "E2", "Nu12", "G12", "G13", "G23", "sigy11", "sigy22", "W11", "W22",
                "RayleighAlpha", "RayleighBeta", "PreventPunching"}),
      // beam
      elastic + "[Properties]\n" +
          Rows({"E", "w", "BeamType", "PredefinedBeamType", "Diameter", "Height", "Width", "Thickness", "A", "Izz",
                "Iyy", "Iyz", "sigy", "CriticalDirection", "W2", "W3", "RayleighAlpha", "RayleighBeta"}),
      // 2D embedded pile
      elastic + "[Properties]\n" + embeddedPileProperties +
          Rows({"I", "Lspacing", "MpPerPile", "NpPerPile", "ElastoplasticMK", "RayleighAlpha", "RayleighBeta"}) +
          "[Axial skin resistance]\n" +
          Rows({"SkinResistance", "Tstart", "Tend", "SkinResistanceMultiLinear", "Tmax"}) + "[Lateral resistance]\n" +
          Rows({"LateralResistance", "TLateralStart", "TLateralEnd", "LateralResistanceMultiLinear"}) +
          "[Base resistance]\n" + Rows({"Fmax"}) + "[Interface stiffness factor]\n" +
          Rows({"DefaultStiffnessFactors", "AxialSkinStiffnessFactor", "LateralSkinStiffnessFactor",
                "PileBaseStiffnessFactor"}),
      // thermal, then thermal with area for geogrids, anchors, 2D anchors
      kThermal,
      kThermal + "  A\n",
      kThermal + "  A\n",
      kThermal + "  A\n",
  };
  ASSERT_EQ(family.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(Golden(*family[i]), expected[i]) << family[i]->ClassType().ClassName();
  for (const TMaterialTreeController* controller : family)
    EXPECT_EQ(controller->ColumnsDefinition(), &MaterialPropertyColumns()) << controller->ClassType().ClassName();
}

TEST(NonSoilTreeControllers, TheViewsFindTheNearestPageAndTheMechanicalBeforeTheThermal) {
  const objectmodel::TClassDescriptor* mechanicalPage = &TNonSoilTreeController::StaticClass();
  const objectmodel::TClassDescriptor* thermalPage = &TNonSoilThermalParametersTreeController::StaticClass();
  const struct {
    const objectmodel::TClassDescriptor* Material;
    const objectmodel::TClassDescriptor* Page;
    const char* Root;
    const char* Controller;
  } cases[] = {
      // The exact class at distance 0, not its parent's controller.
      {&TMatEmbeddedPile2D::StaticClass(), mechanicalPage, "Mechanical", "TEmbeddedPile2DTreeController"},
      {&TMatEmbeddedPile::StaticClass(), mechanicalPage, "Mechanical", "TEmbeddedPileTreeController"},
      // Walls and floors: the 3D plate's page at distance 2.
      {&TMatWall::StaticClass(), mechanicalPage, "Mechanical", "TMatPlate3DTreeController"},
      {&TMatFloor::StaticClass(), mechanicalPage, "Mechanical", "TMatPlate3DTreeController"},
      // Mechanical and thermal with area both at 0: the earlier wins.
      {&TMatGeoGrid::StaticClass(), mechanicalPage, "Mechanical", "TGeoGridTreeController"},
      {&TMatAnchor2D::StaticClass(), mechanicalPage, "Mechanical", "TAnchor2DTreeController"},
      // The thermal page: only the general thermal controller is of that
      // class.
      {&TMatGeoGrid::StaticClass(), thermalPage, "Thermal", "TNonSoilThermalParametersTreeController"},
      {&TMatBeam::StaticClass(), thermalPage, "Thermal", "TNonSoilThermalParametersTreeController"},
  };
  for (const auto& c : cases) {
    const TMaterialTreeController* found = TMaterialTreeControllers::GetAssociatedObjectByClass(c.Material, c.Page);
    ASSERT_NE(found, nullptr) << c.Material->ClassName();
    EXPECT_EQ(found->ClassType().ClassName(), c.Controller) << c.Material->ClassName();
    EXPECT_EQ(found->RootCaption(), c.Root) << c.Material->ClassName();
  }
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectByClass(&TMatWall::StaticClass(), mechanicalPage)
                ->GetSupportLevel(&TMatWall::StaticClass()),
            2);
  // A soil material has no page of this family.
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectByClass(&TVrkMaterial::StaticClass(), mechanicalPage),
            nullptr);
}

}  // namespace
}  // namespace vrk::materials
