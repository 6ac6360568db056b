// The property pages of soil sets as start-up leaves them: golden text of
// the 25 trees written by hand from the pages' tables (rows by their
// intrinsic-property names, so the parameter-kind table is checked too),
// header groups and number rows of the amendment, and the look-ups the
// views make per page with a set's strategy class.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/base/material_parameter.h"
#include "materials/pages/non_soil_tree_controllers.h"
#include "materials/pages/soil_tree_controllers.h"
#include "materials/soil/soil_material.h"
#include "materials/soil/strategies/anisotropic_strategies.h"
#include "materials/soil/strategies/concrete_strategy.h"
#include "materials/soil/strategies/elastic_strategies.h"
#include "materials/soil/strategies/hardening_soil_strategy.h"
#include "materials/soil/strategies/rock_strategies.h"
#include "materials/soil/strategies/soft_soil_strategies.h"
#include "materials/soil/strategies/ubc3d_strategy.h"
#include "materials/soil/strategies/user_defined_strategy.h"
#include "materials/tests/material_test_classes.h"
#include "objectmodel/errors.h"
#include "objectmodel/object_manager.h"

namespace vrk::materials {
namespace {

// One line per node: two blanks per level below the root, a group in
// brackets ("+" advanced, "!" header), a row by its property name.
void SoilPageDump(const TTreeDefinitionGroup& group, std::string& text) {
  // Walks depth first and appends to one shared text, so the lines come out in the order in which
  // the tree shows them.
  for (int i = 0; i < group.ItemCount(); ++i) {
    const TTreeDefinitionNode* item = group.GetItem(i);
    // Children of the root have level 1 and get no blanks; a node at level 3 gets 2 * (3 - 1) = 4.
    // The root itself must not be passed through here, since level 0 would give a negative count.
    text += std::string(static_cast<std::size_t>(2 * (item->Level() - 1)), ' ');
    if (const auto* child = dynamic_cast<const TTreeDefinitionGroup*>(item)) {
      // An advanced group gives "[Advanced+]" and a header group "[Material set!]"; one that is
      // both would end in "+!".
      text += "[" + child->Caption() + (child->IsAdvanced() ? "+" : "") + (child->IsHeader() ? "!" : "") + "]\n";
      SoilPageDump(*child, text);
    } else {
      // Any node that is not a group has to be an intrinsic-property row, because the result of
      // the cast is used directly.
      text += dynamic_cast<const TTreeDefinitionIntrinsicProperty*>(item)->IntrinsicPropertyName() + "\n";
    }
  }
}

// The dump begins with the root's children, so the root's caption is put in front here, without
// brackets.
std::string SoilPageGolden(const TMaterialTreeController& controller) {
  std::string text = controller.RootCaption() + "\n";
  SoilPageDump(controller.TreeDefinition(), text);
  return text;
}

// Rows at a depth: "  " per level below the root.
std::string SoilRowsAt(int level, std::initializer_list<const char*> names) {
  // This level is one less than the node's own Level(): level 1 here means two blanks, which the
  // dump writes for a node whose Level() is 2.
  std::string text;
  for (const char* name : names) text += std::string(static_cast<std::size_t>(2 * level), ' ') + name + "\n";
  return text;
}
// Puts the rows one level below the caption. A subgroup is expressed by appending another call
// with a level one higher straight after its parent's rows, so the order of concatenation is the
// order of the tree. There is no way to ask for the header mark "!" here.
std::string SoilGroupAt(int level, const char* caption, std::initializer_list<const char*> rows,
                        bool advanced = false) {
  return std::string(static_cast<std::size_t>(2 * level), ' ') + "[" + caption + (advanced ? "+" : "") + "]\n" +
         SoilRowsAt(level + 1, rows);
}

// Spelled out by hand because SoilGroupAt cannot write the "!" mark. The parameters, interfaces,
// initial and groundwater pages start with it; the general, thermal and contact pages do not.
const std::string kSoilHeader =
    "[Material set!]\n" + SoilRowsAt(1, {"MaterialNumber", "MaterialName", "SoilModel", "DrainageType", "Colour"});
// Written at level 1, so it has to follow the text of a level 0 group, which in these pages is the
// advanced one. Placed after another group it would describe a subgroup of that group instead.
const std::string kUndrained =
    SoilGroupAt(1, "Undrained behaviour", {"UndrainedBehaviour", "SkemptonB", "nuu", "biotalpha", "Kw", "KwRefN"});
// A level 0 group shared by the four interface pages, unlike kUndrained, which is a subgroup.
const std::string kInterfaceGroundwater =
    SoilGroupAt(0, "Groundwater",
                {"CrossPermeability", "HydraulicResistance", "DrainageConductivity", "DrainageConductivity1",
                 "DrainageConductivity2"});

// The body must begin with a level 0 group. Beginning deeper would nest its first group under the
// "Material set" header.
std::string Parameters(const std::string& body) { return "Parameters\n" + kSoilHeader + body; }

// Kept apart from HardeningSoilAdvanced so that the small-strain page can put a group of its own
// between the two halves.
std::string HardeningSoilBody() {
  return SoilGroupAt(0, "Stiffness", {"E50ref", "EoedRef", "EurRef", "powerm"}) +
         SoilGroupAt(0, "Alternatives", {"UseAlternatives", "Cc", "Cs", "einit"}) +
         SoilGroupAt(0, "Strength", {"cref", "phi", "psi"});
}
// Ends while the advanced group is still open: a level 1 group appended to this text becomes one
// more of its subgroups, which is how page 9 adds "Failure criterion".
std::string HardeningSoilAdvanced() {
  return SoilGroupAt(0, "Advanced", {"DefaultValuesAdvanced"}, true) +
         SoilGroupAt(1, "Stiffness", {"nu", "Pref", "K0nc"}) +
         SoilGroupAt(1, "Strength", {"cinc", "verticalref", "Rf", "TensionCutOff", "TensileStrength"}) + kUndrained;
}

// The two soft soil pages differ just in these two lists: the creep page adds MuModified to the
// first and Ca to the second. Here the undrained group stands between the advanced "Stiffness" and
// "Strength" groups, whereas the hardening soil text has it after both.
std::string SoftSoilTree(std::initializer_list<const char*> stiffness,
                         std::initializer_list<const char*> alternatives) {
  return Parameters(SoilGroupAt(0, "Stiffness", stiffness) + SoilGroupAt(0, "Alternatives", alternatives) +
                    SoilGroupAt(0, "Strength", {"cref", "phi", "psi"}) +
                    SoilGroupAt(0, "Advanced", {"DefaultValuesAdvanced"}, true) +
                    SoilGroupAt(1, "Stiffness", {"nu", "K0nc", "M"}) + kUndrained +
                    SoilGroupAt(1, "Strength", {"TensionCutOff", "TensileStrength"}));
}
// Differs from SoftSoilTree in more than the lists: M is a strength row here instead of an
// advanced stiffness row, and the advanced group has no "Strength" subgroup.
std::string SekiguchiOhtaTree(std::initializer_list<const char*> stiffness,
                              std::initializer_list<const char*> alternatives) {
  return Parameters(SoilGroupAt(0, "Stiffness", stiffness) + SoilGroupAt(0, "Alternatives", alternatives) +
                    SoilGroupAt(0, "Strength", {"M"}) + SoilGroupAt(0, "Advanced", {"DefaultValuesAdvanced"}, true) +
                    SoilGroupAt(1, "Stiffness", {"nu", "K0nc"}) + kUndrained);
}

std::string JointedRockTree() {
  // The "Strength" group stays open after its single row, so the plane groups added by the loop
  // become its subgroups.
  std::string text = SoilGroupAt(0, "Stiffness", {"Eref1", "nu1", "Eref2", "nu2", "G2"}) +
                     SoilGroupAt(0, "Strength", {"NumberOfPlanesIndex"});
  // Plane 2, for example, gives "  [Plane 2]", then cref2, phi2, psi2, alpha12 and alpha22 with
  // four blanks, then its own "[Advanced+]" with TensionCutOff2 and TensileStrength2 with six.
  for (int plane = 1; plane <= 3; ++plane) {
    const std::string i = std::to_string(plane);
    // The c_str() pointers refer to temporary strings that live until the end of this full
    // statement. SoilRowsAt copies the names before then; moving the lists into variables would
    // leave dangling pointers.
    text += "  [Plane " + i + "]\n" +
            SoilRowsAt(2, {("cref" + i).c_str(), ("phi" + i).c_str(), ("psi" + i).c_str(), ("alpha1" + i).c_str(),
                           ("alpha2" + i).c_str()}) +
            "    [Advanced+]\n" + SoilRowsAt(3, {("TensionCutOff" + i).c_str(), ("TensileStrength" + i).c_str()});
  }
  // This advanced group belongs to the root and is separate from those inside the planes. Its
  // caption is written out because it has no rows of its own before the undrained subgroup.
  return Parameters(text + "[Advanced+]\n" + kUndrained);
}

std::string UserDefinedTree() {
  std::string users;
  // The rows run from User1 to User50 in numeric order, with two blanks for level 1. The number is
  // fixed, so the page definition lists all fifty whatever model a set uses.
  for (int i = 1; i <= 50; ++i) users += "  User" + std::to_string(i) + "\n";
  return Parameters(SoilGroupAt(0, "User-defined model", {"UserDLLName", "UserModel"}) + "[Parameters]\n" + users +
                    "[Advanced+]\n" + kUndrained);
}

// The golden test pairs these texts with the registered controllers by index, so their order is
// the registration order. A new page has to be inserted at its own place, with the numbers in the
// comments below moved along.
std::vector<std::string> ExpectedSoilPages() {
  // Nesting is carried by indentation alone. On page 20 "[K0 settings]" has no blanks, its rows
  // have two, "[Overconsolidation]" has two as its subgroup, and OCR and POP have four. One wrong
  // level therefore fails the comparison of the whole page.
  return {
      // 1 general: an ordinary "Material set" group with the number first
      "General\n" +
          SoilGroupAt(0, "Material set",
                      {"MaterialNumber", "MaterialName", "SoilModel", "DrainageType", "Colour", "Comments"}) +
          SoilGroupAt(0, "General properties", {"gammaUnsat", "gammaSat"}) + "[Advanced+]\n" +
          SoilGroupAt(1, "Void ratio", {"DilatancyCutOff", "einit", "emin", "emax"}) +
          SoilGroupAt(1, "Damping", {"RayleighAlpha", "RayleighBeta"}),
      // 2 linear elastic
      Parameters(SoilGroupAt(0, "Stiffness", {"Eref", "nu"}) + SoilGroupAt(0, "Alternatives", {"Gref", "Eoed"}) +
                 SoilGroupAt(0, "Velocities", {"Vs", "Vp"}) +
                 SoilGroupAt(0, "Advanced", {"DefaultValuesAdvanced"}, true) +
                 SoilGroupAt(1, "Stiffness", {"Einc", "verticalref"}) + kUndrained +
                 SoilGroupAt(1, "Consolidation", {"CVRef"})),
      // 3 Mohr-Coulomb: verticalref twice
      Parameters(SoilGroupAt(0, "Stiffness", {"Eref", "nu"}) + SoilGroupAt(0, "Alternatives", {"Gref", "Eoed"}) +
                 SoilGroupAt(0, "Strength", {"cref", "phi", "psi"}) + SoilGroupAt(0, "Velocities", {"Vs", "Vp"}) +
                 SoilGroupAt(0, "Advanced", {"DefaultValuesAdvanced"}, true) +
                 SoilGroupAt(1, "Stiffness", {"Einc", "verticalref"}) +
                 SoilGroupAt(1, "Strength", {"cinc", "verticalref", "TensionCutOff", "TensileStrength"}) + kUndrained +
                 SoilGroupAt(1, "Consolidation", {"CVRef"})),
      // 4 soft soil, 5 soft soil creep
      SoftSoilTree({"lambdaModified", "kappaModified"}, {"UseAlternatives", "Cc", "Cs", "einit"}),
      SoftSoilTree({"lambdaModified", "kappaModified", "MuModified"}, {"UseAlternatives", "Cc", "Cs", "Ca", "einit"}),
      // 6 Sekiguchi-Ohta, 7 its viscid variant
      SekiguchiOhtaTree({"lambdaModified", "kappaModified"}, {"UseAlternatives", "Cc", "Cs", "einit"}),
      SekiguchiOhtaTree({"lambdaModified", "kappaModified", "MuModified", "CoefficientOfSecondaryCompression",
                         "InitialVolumetricStrainRate"},
                        {"UseAlternatives", "Cc", "Cs", "Ca", "einit"}),
      // 8 hardening soil, 9 HS small: "Small strain" before "Advanced",
      // "Failure criterion" last in it
      Parameters(HardeningSoilBody() + HardeningSoilAdvanced()),
      Parameters(HardeningSoilBody() + SoilGroupAt(0, "Small strain", {"gamma07", "G0ref"}) + HardeningSoilAdvanced() +
                 SoilGroupAt(1, "Failure criterion", {"FailureCriterion"})),
      // 10 Modified Cam-Clay
      Parameters(SoilGroupAt(0, "Stiffness", {"lambda", "kappa", "nu", "einit"}) +
                 SoilGroupAt(0, "Strength", {"M", "K0nc"}) + "[Advanced+]\n" + kUndrained),
      // 11 jointed rock
      JointedRockTree(),
      // 12 NGI-ADP
      Parameters(SoilGroupAt(0, "Stiffness",
                             {"UnloadingShearStiffness", "AxialFailureStrainTriaxialCompression",
                              "AxialFailureStrainTriaxialExtension", "ShearFailureStrainDirectSimpleShear"}) +
                 SoilGroupAt(0, "Strength",
                             {"ReferenceShearStrength", "RelativeTriaxialCompressiveShearStrength", "verticalref",
                              "IncreaseOfShearStrengthWithVerticalRef", "RelativePassiveStrength",
                              "InitialMobilization", "RelativeDirectShearStrength"}) +
                 SoilGroupAt(0, "Advanced", {"nu"}, true) + kUndrained),
      // 13 Hoek-Brown
      Parameters(SoilGroupAt(0, "Stiffness", {"Eref", "nu"}) +
                 SoilGroupAt(0, "Hoek-Brown parameters",
                             {"UnconfinedCompressiveStrength", "HoekBrownParameter", "GeologicalStrengthIndex",
                              "DisturbanceFactor"}) +
                 SoilGroupAt(1, "Hoek-Brown criterion", {"mb", "s", "a"}) +
                 SoilGroupAt(1, "Rock mass parameters", {"sigt", "sigc"}) +
                 SoilGroupAt(1, "Dilatation angle", {"MaximumDilitationAngle", "MinorPrincipalStress"}) +
                 "[Advanced+]\n" + kUndrained),
      // 14 user-defined
      UserDefinedTree(),
      // 15 concrete: no "Advanced", no undrained group
      Parameters(
          SoilGroupAt(0, "Stiffness", {"ppE28", "nu"}) + "[Strength]\n" +
          SoilGroupAt(1, "Compression", {"fc28", "fc0n", "fcfn", "fcun", "Gc28", "phimax", "concretePsi", "gammafc"}) +
          SoilGroupAt(1, "Tension", {"ft28", "ftun", "Gt28", "gammaft"}) +
          SoilGroupAt(0, "Time dependency", {"IsTimeDependentBehaviour", "thyd"}) +
          SoilGroupAt(1, "Stiffness", {"E1E28"}) + SoilGroupAt(1, "Strength", {"StrengthFunction", "fc1fc28"}) +
          SoilGroupAt(1, "Ductility", {"epscp1", "epscp2", "epscp3", "epscpp", "concreteA"}) +
          SoilGroupAt(1, "Shrinkage", {"IsShrinkageBehaviour", "epsshr", "t50shr"}) +
          SoilGroupAt(1, "Creep", {"IsCreepBehaviour", "phicr", "t50cr"})),
      // 16 common interfaces
      "Interfaces\n" + kSoilHeader + SoilGroupAt(0, "Stiffness", {"InterfaceStiffness", "InterfaceKn", "InterfaceKs"}) +
          SoilGroupAt(0, "Strength", {"InterfaceStrength", "Rinter", "RinterResidualStrength", "ConsiderGapClosure"}) +
          SoilGroupAt(0, "Real interface thickness", {"Dinter"}) + kInterfaceGroundwater +
          SoilGroupAt(0, "Thermal", {"ThermalInsulance"}),
      // 17 Modified Cam-Clay interfaces
      "Interfaces\n" + kSoilHeader + SoilGroupAt(0, "Interface material properties", {"cref", "phi", "psi"}) +
          kInterfaceGroundwater,
      // 18 Sekiguchi-Ohta interfaces
      "Interfaces\n" + kSoilHeader + SoilGroupAt(0, "Strength", {"cref", "phi", "psi"}) + kInterfaceGroundwater,
      // 19 user-defined interfaces
      "Interfaces\n" + kSoilHeader + "[Interface material properties]\n" +
          SoilGroupAt(1, "Stiffness",
                      {"InterfaceStiffness", "EoedRef", "UDPower", "UDPRef", "InterfaceKn", "InterfaceKs"}) +
          SoilGroupAt(1, "Strength", {"cref", "phi", "psi", "ConsiderGapClosure"}) + kInterfaceGroundwater +
          SoilGroupAt(0, "Thermal", {"ThermalInsulance"}),
      // 20 initial
      "Initial\n" + kSoilHeader +
          SoilGroupAt(0, "K0 settings", {"K0Determination", "K0PrimaryIsK0Secondary", "K0Primary", "K0Secondary"}) +
          SoilGroupAt(1, "Overconsolidation", {"OCR", "POP"}),
      // 21 groundwater
      "Groundwater\n" + kSoilHeader + SoilGroupAt(0, "Model", {"DataSetFlow", "ModelFlow", "UDModelFlow"}) +
          SoilGroupAt(0, "Soil",
                      {"LowerUpper", "SoilTypeFlow", "UsdaSoilType", "StaringUpperSoilType", "StaringLowerSoilType",
                       "SoilRatioSmall", "SoilRatioMedium", "SoilRatioLarge"}) +
          SoilGroupAt(0, "Model parameters", {"Sres", "Ssat", "Gn", "Ga", "Gl", "PsiK", "PsiS"}) +
          SoilGroupAt(0, "Flow parameters",
                      {"UseDefaultsFlow", "perm_primary_horizontal_axis", "perm_secondary_horizontal_axis",
                       "perm_vertical_axis", "PsiUnsat", "einit", "VolumetricSpecificStorage"}) +
          SoilGroupAt(0, "Change of permeability", {"ck"}),
      // 22 thermal: not amended
      "Thermal\n" + SoilGroupAt(0, "Parameters",
                                {"SpecificHeatCapacity", "ThermalConductivity", "Density", "SolidThermalExpansion",
                                 "SolidThermalExpansionTotal", "SolidThermalExpansionX", "SolidThermalExpansionY",
                                 "SolidThermalExpansionZ", "VapourDiffusion", "VapourDiffusionEnhancementFactor",
                                 "UnfrozenWaterContent", "Dg", "SSA"}),
      // 23 contact: not amended
      "Contact\n" + SoilGroupAt(0, "Parameters", {"PhiContact", "CContact"}),
      // 24 UBC3D-QLM
      Parameters(SoilGroupAt(0, "Stiffness", {"kBeModified", "kGeModified", "kGpModified", "me", "ne", "ubcnp"}) +
                 SoilGroupAt(0, "Strength", {"phicv", "phip", "c", "sigt"}) + SoilGroupAt(0, "Field data", {"N160"}) +
                 SoilGroupAt(0, "Advanced", {"DefaultValuesAdvanced"}, true) +
                 SoilGroupAt(1, "Stiffness", {"fdens", "fepost", "Pref"}) + SoilGroupAt(1, "Strength", {"Rf"}) +
                 kUndrained),
      // 25 UDCAM-S
      Parameters(SoilGroupAt(0, "Stiffness", {"gmaxtauC", "gammaC", "gammaE", "gammaDSS"}) +
                 SoilGroupAt(0, "Strength", {"tauC", "verticalref", "tauCInc", "tauEtauC", "tau0tauC", "tauDSStauC"}) +
                 SoilGroupAt(0, "Advanced", {"nu"}, true) + kUndrained),
  };
}

TEST(SoilTreeControllers, GoldenTextOfTheTwentyFivePagesAfterStartUp) {
  // Asks for the whole soil family through its common base class, in registration order, without
  // naming a strategy.
  const std::vector<TMaterialTreeController*> family =
      TMaterialTreeControllers::GetAssociatedObjectList(&TSoilTreeController::StaticClass());
  const std::vector<std::string> expected = ExpectedSoilPages();
  // Has to stop the test on a mismatch, because the loop below indexes both lists with the same
  // counter.
  ASSERT_EQ(family.size(), expected.size());
  // Each page is compared as one text. A failure prints the page's number, counted from 1 as in
  // ExpectedSoilPages, and its class name.
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(SoilPageGolden(*family[i]), expected[i]) << i + 1 << " " << family[i]->ClassType().ClassName();
  for (const TMaterialTreeController* controller : family) {
    // Compares addresses: the pages must share the one column definition, and an equal copy would
    // fail.
    EXPECT_EQ(controller->ColumnsDefinition(), &MaterialPropertyColumns()) << controller->ClassType().ClassName();
    // The advanced group, where there is one, is the root's last group.
    const TTreeDefinitionGroup& root = controller->TreeDefinition();
    // Visits all root items but the last, so an advanced group is accepted in the last place and
    // nowhere before it. Only direct children of the root are looked at, which leaves the advanced
    // groups inside the jointed rock planes out of the rule. Writing i + 1 < count also copes with
    // an empty root.
    for (int i = 0; i + 1 < root.ItemCount(); ++i) {
      // A plain row directly under the root gives null here and passes the check.
      const auto* group = dynamic_cast<const TTreeDefinitionGroup*>(root.GetItem(i));
      EXPECT_FALSE(group != nullptr && group->IsAdvanced()) << controller->ClassType().ClassName();
    }
  }
  // 14 structure-material pages, then these 25: 39 in all.
  EXPECT_EQ(TMaterialTreeControllers::Count(), 39);
  // A null class sets no restriction, so the list must be as long as the total count. The suffix
  // makes the literal unsigned, like size().
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectList(nullptr).size(), 39u);
}

// Runs a table of look-ups by strategy class and page family. The level acts as a distance: 0
// where a controller is made for that very strategy, more where it is reached through a more
// general one. TMatSoilSekiguchiOhtaEVPStrategy shows both: level 1 on the interfaces page, which
// it shares with TMatSoilSekiguchiOhtaStrategy, and level 0 on its own parameters page.
TEST(SoilTreeControllers, EachPageFindsTheNearestModelController) {
  const auto* parameters = &TSoilParametersTreeController::StaticClass();
  const auto* interfaces = &TSoilInterfacesTreeController::StaticClass();
  const auto* general = &TSoilGeneralTreeController::StaticClass();
  // The table holds class descriptors, so no strategy or material object has to be created for
  // these look-ups.
  const struct {
    const objectmodel::TClassDescriptor* Strategy;
    const objectmodel::TClassDescriptor* Page;
    const char* Controller;
    int Level;
  } cases[] = {
      // Interfaces: own controllers at 0 or 1, the common one otherwise.
      {&TMatSoilSekiguchiOhtaEVPStrategy::StaticClass(), interfaces, "TSekiguchiOhtaInterfacesTreeController", 1},
      {&TMatSoilSekiguchiOhtaStrategy::StaticClass(), interfaces, "TSekiguchiOhtaInterfacesTreeController", 0},
      {&TMatSoilModifiedCamClayStrategy::StaticClass(), interfaces, "TModifiedCamClayInterfacesTreeController", 0},
      {&TMatSoilUserDefinedStrategy::StaticClass(), interfaces, "TUserDefinedInterfacesTreeController", 0},
      {&TMatSoilHardeningSoilSmallStrainStrategy::StaticClass(), interfaces, "TCommonSoilInterfacesTreeController", 2},
      {&TMatSoilMohrCoulombStrategy::StaticClass(), interfaces, "TCommonSoilInterfacesTreeController", 1},
      // Parameters: every model its own, at 0.
      {&TMatSoilLinearElasticStrategy::StaticClass(), parameters, "TLinearElasticParametersTreeController", 0},
      {&TMatSoilMohrCoulombStrategy::StaticClass(), parameters, "TMohrCoulombParametersTreeController", 0},
      {&TMatSoilHardeningSoilSmallStrainStrategy::StaticClass(), parameters,
       "THardeningSoilSmallStrainParametersTreeController", 0},
      {&TMatSoilSekiguchiOhtaEVPStrategy::StaticClass(), parameters, "TSekiguchiOhtaEVPParametersTreeController", 0},
      {&TMatSoilSoftSoilCreepStrategy::StaticClass(), parameters, "TSoftSoilCreepParametersTreeController", 0},
      {&TMatSoilConcreteStrategy::StaticClass(), parameters, "TConcreteTreeController", 0},
      {&TMatSoilUDCAMSimplifiedStrategy::StaticClass(), parameters, "TUDCAMSimplifiedTreeController", 0},
      {&TMatSoilUBC3DQLMStrategy::StaticClass(), parameters, "TUBC3DQLMTreeController", 0},
      {&TMatSoilHoekBrownStrategy::StaticClass(), parameters, "THoekBrownParametersTreeController", 0},
      {&TMatSoilJointedRockStrategy::StaticClass(), parameters, "TJointedRockParametersTreeController", 0},
      {&TMatSoilAnisotropicShearStrengthStrategy::StaticClass(), parameters, "TAnisotropicShearStrengthTreeController",
       0},
      // The general page serves every model.
      {&TMatSoilHardeningSoilSmallStrainStrategy::StaticClass(), general, "TSoilGeneralTreeController", 2},
  };
  for (const auto& c : cases) {
    const TMaterialTreeController* found = TMaterialTreeControllers::GetAssociatedObjectByClass(c.Strategy, c.Page);
    // The controller is dereferenced next, so a missing one ends the test here and the remaining
    // cases are not tried.
    ASSERT_NE(found, nullptr) << c.Strategy->ClassName();
    EXPECT_EQ(found->ClassType().ClassName(), c.Controller) << c.Strategy->ClassName();
    // Checks the distance as well as the name, so the right controller found at an unexpected
    // level still fails.
    EXPECT_EQ(found->GetSupportLevel(c.Strategy), c.Level) << c.Strategy->ClassName();
  }
  // The interfaces family in registration order.
  std::vector<std::string> names;
  // The order counts, since the vectors are compared element by element. It is also the order of
  // pages 16 to 19 in ExpectedSoilPages.
  for (const TMaterialTreeController* controller : TMaterialTreeControllers::GetAssociatedObjectList(interfaces))
    names.push_back(controller->ClassType().ClassName());
  // The extra parentheses keep the macro from splitting the braced list into several arguments at
  // its commas.
  EXPECT_EQ(names, (std::vector<std::string>{
                       "TCommonSoilInterfacesTreeController", "TModifiedCamClayInterfacesTreeController",
                       "TSekiguchiOhtaInterfacesTreeController", "TUserDefinedInterfacesTreeController"}));
  // A soil strategy has no structure-material page, nor a structure
  // material a soil page.
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectByClass(&TMatSoilMohrCoulombStrategy::StaticClass(),
                                                                 &TNonSoilTreeController::StaticClass()),
            nullptr);
  // The general page accepts the soil strategies, yet it must not serve as a fallback for a class
  // outside them: the answer has to be null.
  EXPECT_EQ(TMaterialTreeControllers::GetAssociatedObjectByClass(&TVrkMaterial::StaticClass(), general), nullptr);
}

// Relies on start-up having registered the pages already. The first registration of the repeated
// call is then refused with an exception, so none of the later ones is reached.
TEST(SoilTreeControllers, RegisteringThemAgainFailsOnTheGeneralPageAndChangesNothing) {
  try {
    RegisterSoilTreeControllers();
    // Reached just when nothing was thrown. It records the failure and returns from the test, so
    // the handler below does not swallow it.
    FAIL() << "no error";
  } catch (const std::exception& error) {
    // The exact text also proves which class was refused first: a changed registration order would
    // name another controller.
    EXPECT_EQ(std::string(error.what()),
              "An association object of type \"TSoilGeneralTreeController\" has already been registered");
  }
  // The count from the golden test must still hold, which shows that the refused call left no
  // partial registration behind.
  EXPECT_EQ(TMaterialTreeControllers::Count(), 39);
}

// A set that made its properties before its soil model lent the model's
// parameters (the first set of a model in the process) still gets a
// property for each of them, so that its parameters page shows them.
TEST(SoilTreeControllers, ASetShowsTheParametersItsModelLentAfterItsPropertiesWereMade) {
  // The soil class is registered for this test only.
  const testing::TMaterialTestBase registrations;
  // Declared after the registrations and before the set. Locals are destroyed in reverse order, so
  // the set goes first, then its manager, and the class registrations last.
  objectmodel::TVrkObjectManager manager;
  RegisterSoilMaterialClass();
  objectmodel::TVrkOwned<TMatSoil> soil = TMatSoil::CreateSoil(&manager, smMC);
  ASSERT_NE(soil, nullptr);
  // Looks the page up through the set's target object, where the earlier tests passed a strategy
  // class.
  const TMaterialTreeController* page = TMaterialTreeControllers::GetAssociatedObjectFor(
      soil->TreeTargetObject(), &TSoilParametersTreeController::StaticClass());
  ASSERT_NE(page, nullptr);
  const auto* stiffness = page->TreeDefinition().GetGroup("Stiffness");
  ASSERT_NE(stiffness, nullptr);
  // Relies on Eref being the first row of the "Stiffness" group. The row belongs to the page and
  // not to a set, so PropertyOf has to be given the set whose property is wanted.
  const auto* eref = dynamic_cast<const TTreeDefinitionIntrinsicProperty*>(stiffness->GetItem(0));
  ASSERT_NE(eref, nullptr);
  // The property of a lent parameter gone from the set's list, as when the
  // list was made before the model declared it: binding makes it again.
  soil->GetIntrinsicPropertyList().RemoveByName("Eref");
  // Makes sure the removal took effect. Without this check the assertions below could pass on the
  // old property, with binding having done nothing.
  ASSERT_EQ(eref->PropertyOf(soil.get()), nullptr);
  // The step under test: it has to notice that the parameter still exists while its property is
  // missing.
  soil->BindParameterProperties();
  // Asks the same row again, now expecting a result; the page itself was not rebuilt. The cast
  // also requires the new property to be of the material-parameter kind.
  auto* property = dynamic_cast<TIPMatParameter*>(eref->PropertyOf(soil.get()));
  ASSERT_NE(property, nullptr);
  // Compares pointers: the new property must refer to this set's own parameter object and not to
  // another one with the same value.
  EXPECT_EQ(property->Parameter(), soil->GetParameter(ppERef));
  EXPECT_TRUE(property->IsPublished());
}

}  // namespace
}  // namespace vrk::materials
