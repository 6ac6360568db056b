// The geometry flags of a plot as scripts see them.
#include "views/mesh_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectmodel/object_manager.h"
#include "reports/flag_types.h"

namespace vrk::views {
namespace {

// One expected property. The rows stand in the order in which the settings offer their properties,
// so a new flag must be inserted at the matching place. Names and captions are compared letter by
// letter, including unusual spellings and the trailing space of flag 68.
struct TFlagPropertyRow {
  int Flag;
  const char* Name;
  const char* Caption;
};

// The scripting names and captions of the switchable flags.
const TFlagPropertyRow kFlagPropertyRows[] = {
    {1, "ElementContours", "Element contours"},
    {2, "ElementDeformationContours", "Element deformation contours"},
    {3, "Materials", "Materials"},
    {4, "PhreaticLevel", "Phreatic level"},
    {7, "ViscousBoundary", "Viscous boundary"},
    {10, "Fixities", "Fixities"},
    {12, "InputNodes", "Input nodes"},
    {14, "CrossSectionSoilBoundries", "Cross section soil boundries"},
    {15, "ClusterContours", "Cluster contours"},
    {16, "CrossSectionContour", "CrossSection contour"},
    {17, "NodeNumbers", "Node numbers"},
    {18, "InputNodeNumbers", "Input node numbers"},
    {19, "StressPointNumbers", "Stress point numbers"},
    {21, "ChainNumbers", "Chain numbers"},
    {24, "ClusterSubClusterNumbers", "Cluster/subcluster numbers"},
    {40, "PlasticPointsFailure", "Plastic points: Failure"},
    {41, "PlasticPointsTensionCutoff", "Plastic points: Tension cutoff"},
    {42, "PlasticPointsCap", "Plastic points: Cap"},
    {43, "PlasticPointsCapAndHardening", "Plastic points: Cap + hardening"},
    {44, "PlasticPointsHardening", "Plastic points: Hardening"},
    {45, "GravityForce", "Gravity force"},
    {46, "ForcesLoadsLoad", "Load force load"},
    {47, "ForcesPresDisplLoad", "Prescribed displacement force load"},
    {48, "StructureForce", "Structure force"},
    {49, "WaterPressureForce", "Water pressure"},
    {50, "NormalSoilStress", "Normal soil stress"},
    {51, "ShearSoilStress", "Shear soil stress"},
    {52, "ForcesAsLoads", "Forces as loads"},
    {53, "ForcesAsForces", "Forces as forces"},
    {54, "ForcesAsEquivalentForces", "Forces as equivalent forces"},
    {55, "ForcesAsTotalForces", "Forces as total forces"},
    {56, "ForcesWaterPressureForce", "Water equivalent force"},
    {57, "ForcesSoilStressForce", "Soil stress equivalent force"},
    {58, "ForcesTotalStress", "Total stress"},
    {59, "ForcesLoadsForce", "Loads equivalent force"},
    {60, "ForcesPresDisplForce", "Prescribed displacement equivalent force"},
    {61, "CSElementContours", "Cross section element contours"},
    {62, "StructureAxes", "Structure axes"},
    {63, "ClosedBoundary", "Closed boundary"},
    {64, "SeepageBoundary", "Seepage boundary"},
    {65, "InfiltrationBoundary", "Infiltration boundary"},
    {66, "FluxBoundary", "Flux boundary"},
    {67, "HeadBoundary", "Head boundary"},
    {68, "StructuresInCrossSection", "Structures in cross section "},
    {69, "WholeStructuresInCrossSection", "WholeStructures in cross section"},
    {74, "Frames", "Frames"},
    {75, "SelectionLabels", "selection labels"},
    {76, "PlasticPointsFailureInaccurate", "Plastic points: Failure (Inaccurate)"},
    {77, "PlasticPointsTensionCutoffInaccurate", "Plastic points: Tension cutoff (Inaccurate)"},
    {78, "PlasticPointsCapInaccurate", "Plastic points: Cap (Inaccurate)"},
    {79, "PlasticPointsCapAndHardeningInaccurate", "Plastic points: Cap + hardening (Inaccurate)"},
    {80, "PlasticPointsHardeningInaccurate", "Plastic points: Hardening (Inaccurate)"},
    {81, "StructureMaterialNumbers", "Structure material numbers"},
    {82, "GroupClusters", "Group numbering"},
    {85, "ElasticPoint", "Elastic point"},
    {86, "FrostSurface", "Frost surface"},
    {87, "ShowEquivalentForces", "Show equivalent forces"},
    {88, "PlasticPointsFailureDirection1", "Plastic points: Failure in local 1 direction"},
    {89, "PlasticPointsFailureDirection2", "Plastic points: Failure in local 2 direction"},
    {90, "PlasticPointsFailureDirectionBoth", "Plastic points: Failure in local 1 and 2 direction"},
    {92, "PlasticPointsLiquefaction", "Plastic points: Liquefaction"},
};

// Ties a settings object to a real flag manager, so that the tests can change a flag from either
// side and look at it from the other. The settings get a plain pointer to the flags; as the last
// member they are released first, while flags and object manager still exist.
class MeshSettings : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flag table is filled before a flag manager is created.
    reports::InitGeometryFlagTable();
    FFlags = reports::TFlagManager::Create<reports::TFlagManager>(5, false);
    FSettings = objectmodel::VrkNew<TMeshSettings>(&FManager, FFlags.get());
  }
  objectmodel::TVrkObjectManager FManager;
  std::unique_ptr<reports::TFlagManager> FFlags;
  objectmodel::TVrkOwned<TMeshSettings> FSettings;
};

TEST_F(MeshSettings, OffersTheSixtyOneFlagsWithTheirCaptions) {
  // An object of the base class shows how many properties each object has anyway. Counting them
  // here keeps the indexes below right when the base class gains or loses one.
  objectmodel::TVrkOwned<objectmodel::TVrkObservableObject> plain =
      objectmodel::VrkNew<objectmodel::TVrkObservableObject>(&FManager);
  const int common = plain->IntrinsicPropertiesCount();
  // After the common properties comes DisplayedElementNumber, then the 61 flags. This has to be an
  // assertion that stops the test, because the loop below reads up to index common + 61.
  ASSERT_EQ(FSettings->IntrinsicPropertiesCount(), common + 1 + 61);
  EXPECT_EQ(FSettings->GetIntrinsicProperty(common)->Name(), "DisplayedElementNumber");
  for (int i = 0; i < 61; ++i) {
    const TFlagPropertyRow& row = kFlagPropertyRows[i];
    // Row 0, ElementContours, is at common + 1, and the last row, flag 92, at common + 61.
    objectmodel::TVrkIntrinsicProperty* property = FSettings->GetIntrinsicProperty(common + 1 + i);
    EXPECT_EQ(property->Name(), row.Name) << row.Flag;
    EXPECT_EQ(property->Caption(), row.Caption) << row.Flag;
    // Input nodes (12) and input node numbers (18) can be reached as properties but are not
    // published.
    EXPECT_EQ(property->IsPublished(), row.Flag != 12 && row.Flag != 18) << row.Flag;
  }
}

TEST_F(MeshSettings, FlagPropertiesSwitchTheViewsFlags) {
  auto* frames = dynamic_cast<objectmodel::TIPBoolean*>(FSettings->GetIntrinsicPropertyByName("Frames"));
  ASSERT_NE(frames, nullptr);
  frames->SetValue(true);
  EXPECT_TRUE(FFlags->IsGeometryFlagSet(74));
  EXPECT_TRUE(frames->Value());
  // The flag is cleared behind the property's back. The property must answer false, so it has to
  // read the manager each time and keep no copy of its own.
  FFlags->RemoveGeometryFlag(74);
  EXPECT_FALSE(frames->Value());
  // The identifier and the caption, "Load force load", differ, so scripts must look the property
  // up by its name.
  auto* load = dynamic_cast<objectmodel::TIPBoolean*>(FSettings->GetIntrinsicPropertyByName("ForcesLoadsLoad"));
  ASSERT_NE(load, nullptr);  // "gf" dropped from the identifier
  load->SetValue(true);
  EXPECT_TRUE(FFlags->IsGeometryFlagSet(46));
}

TEST_F(MeshSettings, DisplayedElementNumberChoosesOneKindOfNumbers) {
  // Several kinds of numbers are switched on at once, which the flags allow but the property
  // cannot express. The getter then settles on one kind, here the element numbers.
  for (int flag : {20, 26, 24, 21}) FFlags->AddGeometryFlag(flag);
  EXPECT_EQ(FSettings->GetDisplayedElementNumber(), denElement);
  auto& property =
      dynamic_cast<objectmodel::TIPEnumeration&>(*FSettings->GetIntrinsicPropertyByName("DisplayedElementNumber"));
  property.SetStrValueCompact("ClusterNumbers");
  // Choosing a kind first clears the other number flags, whoever set them, and then sets its own:
  // 20, 26, 24 and 21 go off and 23 comes on. Without the clearing, the getter could still report
  // one of the old kinds.
  for (int flag : {20, 26, 24, 21}) EXPECT_FALSE(FFlags->IsGeometryFlagSet(flag)) << flag;
  EXPECT_TRUE(FFlags->IsGeometryFlagSet(23));
  EXPECT_EQ(FSettings->GetDisplayedElementNumber(), denCluster);
  EXPECT_EQ(property.StrValueOriginal(), "ClusterNumbers");
  // None is a choice too: flag 23 has to go off without another taking its place, or the getter
  // would still answer denCluster.
  FSettings->SetDisplayedElementNumber(denNone);
  EXPECT_EQ(FSettings->GetDisplayedElementNumber(), denNone);
}

}  // namespace
}  // namespace vrk::views
