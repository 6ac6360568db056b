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

struct GenInfoTest : ::testing::Test {
  objectmodel::TVrkObjectManager manager;
  objectmodel::TVrkOwned<TGenInfo> info = VrkNew<TGenInfo>(&manager);
};

TEST_F(GenInfoTest, StartsWithTheDocumentedValues) {
  EXPECT_EQ(info->GravityAngle, -90.0);
  EXPECT_EQ(info->Gravity, 9.8);
  EXPECT_EQ(info->NumSeg, 1);
  EXPECT_EQ(info->AnalysisType, atPlaneStrain);
  EXPECT_EQ(info->ProjectType, ptUndefined);
  EXPECT_EQ(info->UnitF(), "");
  EXPECT_FALSE(info->Axisymmetric());
  const TMagnitudeExtents extents{};
  for (int type = 0; type < kMagnitudeTypeCount; ++type) {
    EXPECT_EQ(extents.GetMinimum(static_cast<TMagnitudeType>(type)), 0.0);
    EXPECT_EQ(extents.GetMaximum(static_cast<TMagnitudeType>(type)), 0.0);
  }
  TMagnitudeExtents changed;
  changed.SetMaximum(mtWaterLoad, 4.5);
  changed.SetMinimum(mtWaterLoad, -1.0);
  EXPECT_EQ(changed.FMaximum[mtWaterLoad], 4.5);
  EXPECT_EQ(changed.FMinimum[mtWaterLoad], -1.0);
  EXPECT_EQ(changed.GetMaximum(mtPointLoad), 0.0);
}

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
  for (const auto& entry : cases) {
    ((*info).*entry.Set)("  ");
    EXPECT_EQ(((*info).*entry.Get)(), entry.Default);
    ((*info).*entry.Set)(entry.Other);
    EXPECT_EQ(((*info).*entry.Get)(), entry.Other);
    for (const un::TUnitConverter* converter : {&info->StorageUnitConverter(), &info->PresentationUnitConverter(),
                                                &info->BackupUnitConverter()})
      EXPECT_EQ(converter->UnitPrototype(entry.Quantity).ProjectUnit(), entry.Other) << entry.Default;
  }
}

TEST_F(GenInfoTest, UnitSymbolsFollowTheDimension) {
  info->SetUnitF("kN");
  info->SetUnitL("m");
  info->SetUnitT("day");
  info->Is3D = true;
  const std::string force = info->PresentationUnitConverter().UnitPrototype(un::unForce).TranslatedSymbolicProjectUnit();
  const std::string lineLoad =
      info->PresentationUnitConverter().UnitPrototype(un::unLinload).TranslatedSymbolicProjectUnit();
  const std::string flowPerRadian =
      info->PresentationUnitConverter().UnitPrototype(un::unFlowratePerAngleRad).TranslatedSymbolicProjectUnit();
  EXPECT_EQ(force, "kN");
  EXPECT_EQ(info->UnitTypeToString(utPointLoad), force);
  info->Is3D = false;
  EXPECT_EQ(info->UnitTypeToString(utPointLoad), lineLoad);
  info->AnalysisType = atAxisymmetric;
  EXPECT_EQ(info->UnitTypeToString(utPointLoad), lineLoad);
  EXPECT_EQ(info->UnitTypeToString(utTotalDischarge), flowPerRadian);
  EXPECT_NE(flowPerRadian, lineLoad);
  EXPECT_TRUE(info->Axisymmetric());
  info->Is3D = true;
  EXPECT_FALSE(info->Axisymmetric());
}

TEST_F(GenInfoTest, ApplyUnitConversionGoesFromStorageToPresentationUnits) {
  info->SetUnitL("m");
  info->PresentationUnitConverter().Length().SetProjectUnit("mm");
  double value = 1.25;
  info->ApplyUnitConversion(value, utDeformation);
  EXPECT_NEAR(value, 1250.0, 1e-9);
}

TEST(GenInfoUnitTypeTest, NamesOfUnitTypes) {
  const struct {
    const char* Text;
    TUnitType Expected;
  } cases[] = {{"F/L_2#", utUndefined}, {"kN", utUndefined},   {"deg", utAngle},         {"\u00B0", utAngle},
               {"l/t", utFlowField},    {"s", utDynamicTime},  {"S", utDynamicTime},     {"t", utTime},
               {"L/s^2", utVelocity},   {"F/L^2", utStress},   {"@F_L#", utLinearMoment}, {" % ", utPercentage},
               {"L^3/T/L", utFlowField}, {"temp", utTemperature}, {"", utUndefined}};
  for (const auto& entry : cases) EXPECT_EQ(TGenInfo::GetUnitTypeFromString(entry.Text), entry.Expected) << entry.Text;
}

TEST_F(GenInfoTest, SoilElementKindFromNodesPerElement) {
  const struct {
    bool Is3D;
    int Nodes;
    TSoilElemType Expected;
  } cases[] = {{true, 10, set3DTetra10Nodes},    {true, 15, set3DPrism15Nodes},   {true, 4, set3DTetra4Nodes},
               {false, 3, set2DTriangle3Nodes}, {false, 6, set2DTriangle6Nodes}, {false, 15, set2DTriangle15Nodes}};
  for (const auto& entry : cases) {
    info->Is3D = entry.Is3D;
    info->NrNodesPerElement = entry.Nodes;
    EXPECT_EQ(info->GetSoilElemType(), entry.Expected) << entry.Nodes;
  }
  for (const auto& [is3D, nodes] : {std::pair{false, 4}, std::pair{false, 0}, std::pair{true, 6}}) {
    info->Is3D = is3D;
    info->NrNodesPerElement = nodes;
    try {
      info->GetSoilElemType();
      ADD_FAILURE() << nodes;
    } catch (const EModelError& error) {
      EXPECT_STREQ(error.what(), "TGenInfo.GetSoilElemType Unknown Type");
    }
  }
}

TEST_F(GenInfoTest, PropertiesAreReadOnlyRowsInTableOrder) {
  std::vector<std::string> names;
  for (const auto& declaration : info->IntrinsicPropertyDeclarations().Items())
    names.push_back(declaration->OriginalName());
  names.erase(names.begin(), names.begin() + 4);  // the observable base's own
  EXPECT_EQ(names, (std::vector<std::string>{
                       "Title", "Filename", "UnitForce", "UnitLength", "UnitTime", "UnitTemperature", "UnitMass",
                       "UnitEnergy", "UnitPower", "GravityAngle", "AccelerationX", "AccelerationY", "Gravity",
                       "GroundwaterWeight", "StressPointsPerElement", "MaterialPointsPerElement", "NodeCount",
                       "NodesPerPlane", "InterfaceCount", "Cluster2DCount", "Cluster3DCount", "SoilElementCount",
                       "NodesPerSoilElement", "SmallestElementSize", "SegmentCount", "SideNodeCount",
                       "SideStressPointCount", "HasEffectiveSaturation", "AnalysisType", "Axisymmetric",
                       "ProjectType", "Is3D", "SoilElementType"}));
  info->SetUnitF(" kN ");
  EXPECT_EQ(dynamic_cast<objectmodel::TIPText&>(*info->GetIntrinsicPropertyByName("UnitForce")).Value(), " kN ");
  // The text goes to the converters as it stands; they read it without the
  // blanks.
  EXPECT_EQ(info->PresentationUnitConverter().Force().ProjectUnit(), "kN");
  info->ProjectType = pt2DKindB;
  EXPECT_EQ(dynamic_cast<objectmodel::TIPEnumeration&>(*info->GetIntrinsicPropertyByName("ProjectType"))
                .StrValueOriginal(),
            "2DKindB");
  EXPECT_EQ(dynamic_cast<objectmodel::TIPEnumeration&>(*info->GetIntrinsicPropertyByName("AnalysisType"))
                .StrValueOriginal(),
            "PlaneStrain");
  auto& soilType = dynamic_cast<objectmodel::TIPEnumeration&>(*info->GetIntrinsicPropertyByName("SoilElementType"));
  EXPECT_THROW(soilType.StrValueOriginal(), EModelError);
  info->NrNodesPerElement = 6;
  EXPECT_EQ(soilType.StrValueOriginal(), "Triangle6Nodes");
  EXPECT_THROW(dynamic_cast<objectmodel::TIPDouble&>(*info->GetIntrinsicPropertyByName("Gravity")).SetValue(1.0),
               std::exception);
}

}  // namespace
}  // namespace vrk::model
