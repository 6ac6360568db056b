// The project information: defaults, unit setters and unit services, the
// soil element kind and the read-only property table.
#include "model/phases/gen_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/model_errors.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/object_manager.h"
#include "objectmodel/property_kinds.h"

namespace vrk::model {
namespace {

using objectmodel::VrkNew;
namespace un = runtime::units;

// FManager is declared before FInfo because members are destroyed in reverse order: the
// information object has to go before the manager it was created with.
struct GenInfoTest : ::testing::Test {
  objectmodel::TVrkObjectManager FManager;
  objectmodel::TVrkOwned<TGenInfo> FInfo = VrkNew<TGenInfo>(&FManager);
};

// The fixture builds a fresh object for each test, so these are the values the constructor leaves.
// Code that reads UnitF before a setter has run must cope with an empty text, because the "kN"
// default comes from the setter and not from construction.
TEST_F(GenInfoTest, StartsWithTheDocumentedValues) {
  EXPECT_EQ(FInfo->GravityAngle, -90.0);
  EXPECT_EQ(FInfo->Gravity, 9.8);
  EXPECT_EQ(FInfo->NumSeg, 1);
  EXPECT_EQ(FInfo->AnalysisType, atPlaneStrain);
  EXPECT_EQ(FInfo->ProjectType, ptUndefined);
  EXPECT_EQ(FInfo->UnitF(), "");
  EXPECT_FALSE(FInfo->Axisymmetric());
  const TMagnitudeExtents extents{};
  for (int type = 0; type < kMagnitudeTypeCount; ++type) {
    EXPECT_EQ(extents.GetMinimum(static_cast<TMagnitudeType>(type)), 0.0);
    EXPECT_EQ(extents.GetMaximum(static_cast<TMagnitudeType>(type)), 0.0);
  }
  // The two setters write separate arrays indexed by the magnitude type. The last check reads a
  // type that was not written and expects 0.0, so a write must not spill over into another type's
  // entry.
  TMagnitudeExtents changed;
  changed.SetMaximum(mtWaterLoad, 4.5);
  changed.SetMinimum(mtWaterLoad, -1.0);
  EXPECT_EQ(changed.FMaximum[mtWaterLoad], 4.5);
  EXPECT_EQ(changed.FMinimum[mtWaterLoad], -1.0);
  EXPECT_EQ(changed.GetMaximum(mtPointLoad), 0.0);
}

// Each row pairs a setter with its getter through member pointers, so one loop body covers seven
// quantities. A new unit needs a row with two different texts, or the second half of the loop
// could pass on the value left by the first.
TEST_F(GenInfoTest, UnitSettersStoreTheDefaultForBlanksAndSetAllThreeConverters) {
  const struct {
    void (TGenInfo::*Set)(const std::string&);
    const std::string& (TGenInfo::*Get)() const;
    un::TUnit Quantity;
    const char* Default;
    const char* Other;
  } cases[] = {{&TGenInfo::SetUnitF, &TGenInfo::UnitF, un::unForce, "kN", "N"},
               {&TGenInfo::SetUnitL, &TGenInfo::UnitL, un::unLength, "m", "mm"},
               {&TGenInfo::SetUnitT, &TGenInfo::UnitT, un::unTime, "day", "s"},
               {&TGenInfo::SetUnitTemp, &TGenInfo::UnitTemp, un::unTemperature, "K", "°C"},
               {&TGenInfo::SetUnitMass, &TGenInfo::UnitMass, un::unMass, "kg", "t"},
               {&TGenInfo::SetUnitEnergy, &TGenInfo::UnitEnergy, un::unEnergy, "J", "kJ"},
               {&TGenInfo::SetUnitPower, &TGenInfo::UnitPower, un::unPower, "kW", "W"}};
  // A text of blanks is stored as the default, so after "  " the force getter answers "kN". The
  // other unit is then set, which proves that the default does not stick and that a later call
  // replaces it.
  for (const auto& entry : cases) {
    ((*FInfo).*entry.Set)("  ");
    EXPECT_EQ(((*FInfo).*entry.Get)(), entry.Default);
    ((*FInfo).*entry.Set)(entry.Other);
    EXPECT_EQ(((*FInfo).*entry.Get)(), entry.Other);
    // A setter has to reach storage, presentation and backup alike. If one converter were left
    // behind, values would be scaled between units the user never chose. The message prints the
    // row's default text, which is enough to identify the quantity.
    for (const un::TUnitConverter* converter :
         {&FInfo->StorageUnitConverter(), &FInfo->PresentationUnitConverter(), &FInfo->BackupUnitConverter()})
      EXPECT_EQ(converter->UnitPrototype(entry.Quantity).ProjectUnit(), entry.Other) << entry.Default;
  }
}

// The same unit type gets a different symbol depending on Is3D and AnalysisType. The expected
// texts come from the converter's own prototypes rather than from literals, so the test checks
// which quantity is picked and not how its symbol is spelled.
TEST_F(GenInfoTest, UnitSymbolsFollowTheDimension) {
  FInfo->SetUnitF("kN");
  FInfo->SetUnitL("m");
  FInfo->SetUnitT("day");
  FInfo->Is3D = true;
  const std::string force =
      FInfo->PresentationUnitConverter().UnitPrototype(un::unForce).TranslatedSymbolicProjectUnit();
  const std::string lineLoad =
      FInfo->PresentationUnitConverter().UnitPrototype(un::unLinload).TranslatedSymbolicProjectUnit();
  const std::string flowPerRadian =
      FInfo->PresentationUnitConverter().UnitPrototype(un::unFlowratePerAngleRad).TranslatedSymbolicProjectUnit();
  EXPECT_EQ(force, "kN");
  EXPECT_EQ(FInfo->UnitTypeToString(utPointLoad), force);
  // In 2D a point load is a load per unit of length out of the plane, so its symbol changes from
  // that of a force to that of a line load. Switching to axisymmetric leaves this one alone but
  // gives the total discharge a symbol per radian.
  FInfo->Is3D = false;
  EXPECT_EQ(FInfo->UnitTypeToString(utPointLoad), lineLoad);
  FInfo->AnalysisType = atAxisymmetric;
  EXPECT_EQ(FInfo->UnitTypeToString(utPointLoad), lineLoad);
  EXPECT_EQ(FInfo->UnitTypeToString(utTotalDischarge), flowPerRadian);
  EXPECT_NE(flowPerRadian, lineLoad);
  EXPECT_TRUE(FInfo->Axisymmetric());
  // AnalysisType is still atAxisymmetric here. Axisymmetric() has to look at Is3D as well, so a 3D
  // project answers false whatever the analysis type says.
  FInfo->Is3D = true;
  EXPECT_FALSE(FInfo->Axisymmetric());
}

TEST_F(GenInfoTest, ApplyUnitConversionGoesFromStorageToPresentationUnits) {
  FInfo->SetUnitL("m");
  // Only the presentation converter is changed. SetUnitL would move all three converters together,
  // and the conversion from storage to presentation would then have a factor of 1. With metres
  // stored and millimetres shown, 1.25 becomes 1250 in place.
  FInfo->PresentationUnitConverter().Length().SetProjectUnit("mm");
  double value = 1.25;
  FInfo->ApplyUnitConversion(value, utDeformation);
  EXPECT_NEAR(value, 1250.0, 1e-9);
}

// The texts are dimension formulas, not units, which is why "kN" is undefined while "F/L^2" is a
// stress. Upper and lower case are read alike ("l/t", "S"), blanks around the text are ignored ("
// % "), and unknown or empty text gives utUndefined instead of an exception.
TEST(GenInfoUnitTypeTest, NamesOfUnitTypes) {
  const struct {
    const char* Text;
    TUnitType Expected;
  } cases[] = {{"F/L_2#", utUndefined},  {"kN", utUndefined},     {"deg", utAngle},          {"\u00B0", utAngle},
               {"l/t", utFlowField},     {"s", utDynamicTime},    {"S", utDynamicTime},      {"t", utTime},
               {"L/s^2", utVelocity},    {"F/L^2", utStress},     {"@F_L#", utLinearMoment}, {" % ", utPercentage},
               {"L^3/T/L", utFlowField}, {"temp", utTemperature}, {"", utUndefined}};
  for (const auto& entry : cases) EXPECT_EQ(TGenInfo::GetUnitTypeFromString(entry.Text), entry.Expected) << entry.Text;
}

// The kind depends on the pair of Is3D and the node count. Fifteen nodes mean a prism in 3D and a
// triangle in 2D, so neither value is enough alone.
TEST_F(GenInfoTest, SoilElementKindFromNodesPerElement) {
  const struct {
    bool Is3D;
    int Nodes;
    TSoilElemType Expected;
  } cases[] = {{true, 10, set3DTetra10Nodes},   {true, 15, set3DPrism15Nodes},   {true, 4, set3DTetra4Nodes},
               {false, 3, set2DTriangle3Nodes}, {false, 6, set2DTriangle6Nodes}, {false, 15, set2DTriangle15Nodes}};
  for (const auto& entry : cases) {
    FInfo->Is3D = entry.Is3D;
    FInfo->NrNodesPerElement = entry.Nodes;
    EXPECT_EQ(FInfo->GetSoilElemType(), entry.Expected) << entry.Nodes;
  }
  // Counts that are valid in the other dimension must be refused too: 4 nodes exist only in 3D and
  // 6 only in 2D. ADD_FAILURE, unlike FAIL, lets the loop go on to the remaining pairs.
  for (const auto& [is3D, nodes] : {std::pair{false, 4}, std::pair{false, 0}, std::pair{true, 6}}) {
    FInfo->Is3D = is3D;
    FInfo->NrNodesPerElement = nodes;
    try {
      FInfo->GetSoilElemType();
      ADD_FAILURE() << nodes;
    } catch (const EModelError& error) {
      EXPECT_STREQ(error.what(), "TGenInfo.GetSoilElemType Unknown Type");
    }
  }
}

TEST_F(GenInfoTest, PropertiesAreReadOnlyRowsInTableOrder) {
  std::vector<std::string> names;
  for (const auto& declaration : FInfo->IntrinsicPropertyDeclarations().Items())
    names.push_back(declaration->OriginalName());
  // The number 4 is tied to the base class: a declaration added to or removed from it shifts the
  // names and makes the comparison below fail, although this class's table is unchanged.
  names.erase(names.begin(), names.begin() + 4);  // the observable base's own
  EXPECT_EQ(names, (std::vector<std::string>{"Title",
                                             "Filename",
                                             "UnitForce",
                                             "UnitLength",
                                             "UnitTime",
                                             "UnitTemperature",
                                             "UnitMass",
                                             "UnitEnergy",
                                             "UnitPower",
                                             "GravityAngle",
                                             "AccelerationX",
                                             "AccelerationY",
                                             "Gravity",
                                             "GroundwaterWeight",
                                             "StressPointsPerElement",
                                             "MaterialPointsPerElement",
                                             "NodeCount",
                                             "NodesPerPlane",
                                             "InterfaceCount",
                                             "Cluster2DCount",
                                             "Cluster3DCount",
                                             "SoilElementCount",
                                             "NodesPerSoilElement",
                                             "SmallestElementSize",
                                             "SegmentCount",
                                             "SideNodeCount",
                                             "SideStressPointCount",
                                             "HasEffectiveSaturation",
                                             "AnalysisType",
                                             "Axisymmetric",
                                             "ProjectType",
                                             "Is3D",
                                             "SoilElementType"}));
  FInfo->SetUnitF(" kN ");
  EXPECT_EQ(dynamic_cast<objectmodel::TIPText&>(*FInfo->GetIntrinsicPropertyByName("UnitForce")).Value(), " kN ");
  // The text goes to the converters as it stands; they read it without the
  // blanks.
  EXPECT_EQ(FInfo->PresentationUnitConverter().Force().ProjectUnit(), "kN");
  FInfo->ProjectType = pt2DKindB;
  EXPECT_EQ(
      dynamic_cast<objectmodel::TIPEnumeration&>(*FInfo->GetIntrinsicPropertyByName("ProjectType")).StrValueOriginal(),
      "2DKindB");
  EXPECT_EQ(
      dynamic_cast<objectmodel::TIPEnumeration&>(*FInfo->GetIntrinsicPropertyByName("AnalysisType")).StrValueOriginal(),
      "PlaneStrain");
  // The reference is taken once and read twice, which shows that the property computes its value
  // at each read. With the initial node count the read throws, and after NrNodesPerElement becomes
  // 6 the same object answers "Triangle6Nodes".
  auto& soilType = dynamic_cast<objectmodel::TIPEnumeration&>(*FInfo->GetIntrinsicPropertyByName("SoilElementType"));
  EXPECT_THROW(soilType.StrValueOriginal(), EModelError);
  FInfo->NrNodesPerElement = 6;
  EXPECT_EQ(soilType.StrValueOriginal(), "Triangle6Nodes");
  EXPECT_THROW(dynamic_cast<objectmodel::TIPDouble&>(*FInfo->GetIntrinsicPropertyByName("Gravity")).SetValue(1.0),
               std::exception);
}

}  // namespace
}  // namespace vrk::model
