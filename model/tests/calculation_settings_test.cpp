// The step's settings and reached values: defaults, resets, the calculation
// mode's side effects, the testable type, look-ups through the reached
// values and the read-only property tables.

#include "model/phases/calculation_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectmodel/object_manager.h"
#include "runtime/translation.h"

namespace vrk::model {
namespace {

using objectmodel::TVrkIntrinsicProperty;
using objectmodel::VrkNew;

std::string Text(const objectmodel::TVrkObservableObject& owner, const char* name) {
  return dynamic_cast<objectmodel::TIPText&>(*owner.GetIntrinsicPropertyByName(name)).Value();
}

std::string EnumText(const objectmodel::TVrkObservableObject& owner, const char* name) {
  return dynamic_cast<objectmodel::TIPEnumeration&>(*owner.GetIntrinsicPropertyByName(name)).StrValueOriginal();
}

struct TSettingsFixture : ::testing::Test {
  objectmodel::TVrkObjectManager manager;
  objectmodel::TVrkOwned<TReached> reached = VrkNew<TReached>(&manager);
  objectmodel::TVrkOwned<TCalcInfo> info = VrkNew<TCalcInfo>(&manager, reached.get());
};

TEST_F(TSettingsFixture, DefaultsAfterCreate) {
  EXPECT_EQ(info->FacPre, 1.0);
  EXPECT_EQ(info->TolError, -1.0);
  EXPECT_EQ(info->MaxIter, -1);
  EXPECT_EQ(info->KernelVersion, runtime::TranslateUiText("Unknown"));
  EXPECT_EQ(info->CalcMode2D(), cmClassic);
  EXPECT_EQ(info->CalculationType, calUndefined);
  EXPECT_EQ(info->Reached(), reached.get());
  EXPECT_EQ(reached->SumMSf, 1.0);
  EXPECT_EQ(reached->SumMWeight, 1.0);
  EXPECT_EQ(reached->SumMArea, 1.0);
  EXPECT_EQ(reached->ForceX, 0.0);
  EXPECT_EQ(reached->MSf, 0.0);
  EXPECT_EQ(info->GetObjectTypeName(), "InputSettings");
}

TEST_F(TSettingsFixture, ResetKeepsTheLoadedValuesItShould) {
  reached->ForceY = 12.5;
  reached->PseudoStaticAccelerationZ = 0.3;
  reached->MSf = 1.4;
  reached->SumMSf = 0.6;
  info->SolverType = stPardiso;
  info->MaximumCPUs = 8;
  info->IgnoreSuction = true;
  info->MaxIter = 60;
  info->TolError = 0.01;
  info->FacPre = 2.0;
  info->KernelVersion = "24.1";
  info->SetCalculationTypeFromPhase(15);
  info->IterInfo().push_back(TIterInfo{});
  reached->ResetData();
  info->ResetData();
  EXPECT_EQ(reached->ForceY, 12.5);
  EXPECT_EQ(reached->PseudoStaticAccelerationZ, 0.3);
  EXPECT_EQ(reached->MSf, 0.0);
  EXPECT_EQ(reached->SumMSf, 1.0);
  EXPECT_EQ(info->SolverType, stPardiso);
  EXPECT_EQ(info->MaximumCPUs, 8);
  EXPECT_TRUE(info->IgnoreSuction);
  EXPECT_EQ(info->FacPre, 2.0);
  EXPECT_EQ(info->MaxIter, -1);
  EXPECT_EQ(info->TolError, -1.0);
  EXPECT_EQ(info->KernelVersion, runtime::TranslateUiText("Unknown"));
  EXPECT_EQ(info->CalculationTypeFromPhase(), 0);
  EXPECT_TRUE(info->IterInfo().empty());
}

TEST_F(TSettingsFixture, SetCalcMode2DSwitchesCutOffsOnlyForClassic2D) {
  struct Case {
    const char* Label;
    bool Is3D;
    TCalculationMode Mode;
    bool TensionOn;
    double TensionValue;
    bool ExpectTension, ExpectCavitation;
    double ExpectTensionValue;
  };
  const Case cases[] = {
      {"2D classic, both off", false, cmClassic, false, 7.0, true, true, 0.0},
      {"2D classic, tension on at 5", false, cmClassic, true, 5.0, true, true, 5.0},
      {"3D classic", true, cmClassic, false, 7.0, false, false, 7.0},
      {"2D advanced", false, cmAdvanced, false, 7.0, false, false, 7.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Label);
    auto settings = VrkNew<TCalcInfo>(&manager, reached.get());
    settings->Is3D = c.Is3D;
    settings->SetCalcMode2D(cmFlow);  // away from the reset mode first
    settings->UseTensionCutoff = c.TensionOn;
    settings->TensionCutoffValue = c.TensionValue;
    settings->CavitationCutoffValue = 3.0;
    settings->SetCalcMode2D(c.Mode);
    EXPECT_EQ(settings->CalcMode2D(), c.Mode);
    EXPECT_EQ(settings->UseTensionCutoff, c.ExpectTension);
    EXPECT_EQ(settings->TensionCutoffValue, c.ExpectTensionValue);
    EXPECT_EQ(settings->UseCavitationCutoff, c.ExpectCavitation);
    EXPECT_EQ(settings->CavitationCutoffValue, c.ExpectCavitation ? 0.0 : 3.0);
  }
}

TEST_F(TSettingsFixture, TestableCalculationTypeInOrder) {
  struct Case {
    bool Is3D;
    TCalculationMode Mode;
    std::uint16_t Code;
    TTestableCalculationType Expected;
  };
  const Case cases[] = {
      {true, cmClassic, 4, tctOther},
      {false, cmAdvanced, 4, tct2DDynamics},
      {false, cmFlow, 10, tct2DDynamics},
      {false, cmClassic, 2, tct2DClassicEPP},
      {false, cmClassic, 0, tct2DClassic},
      {false, cmFlow, 2, tct2DFlow},
      {false, cmAdvanced, 13, tct2DAdvancedTPP},
      {false, cmAdvanced, 2, tct2DAdvanced},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.Code << " mode " << int(c.Mode) << " 3D " << c.Is3D);
    info->Is3D = c.Is3D;
    info->SetCalcMode2D(c.Mode);
    info->SetCalculationTypeFromPhase(c.Code);
    EXPECT_EQ(info->TestableCalculationType(), c.Expected);
  }
  info->SetCalculationTypeFromPhase(4);
  EXPECT_TRUE(info->IsDynamic());
  info->SetCalculationTypeFromPhase(303);
  EXPECT_TRUE(info->IsSafety());
  info->SetCalculationTypeFromPhase(15);
  EXPECT_TRUE(info->IsFullyCoupled());
  EXPECT_FALSE(info->IsDynamic());
}

TEST_F(TSettingsFixture, LoadTypeNameByCode) {
  info->SetLoadType(13);
  EXPECT_EQ(info->LoadTypeName(), "ConsolidationTotalPorePressures");
  info->SetLoadTypeName("Safety");
  EXPECT_EQ(info->LoadType(), 303);
  info->SetLoadTypeName("safety");  // names compare with case: nothing changes
  EXPECT_EQ(info->LoadType(), 303);
  info->SetLoadTypeName("NoSuchLoad");
  EXPECT_EQ(info->LoadType(), 303);
  EXPECT_EQ(Text(*info, "LoadingType"), "Safety");
}

TEST_F(TSettingsFixture, LookUpsFallBackToReachedAndKnowLegacyNames) {
  TVrkIntrinsicProperty* msf = reached->GetIntrinsicPropertyByName("Msf");
  ASSERT_NE(msf, nullptr);
  EXPECT_EQ(info->GetSubObjectByIdentifier("Msf"), msf);
  EXPECT_EQ(reached->GetSubObjectByIdentifier("PStop"), reached->GetIntrinsicPropertyByName("Pmax"));
  EXPECT_EQ(info->GetSubObjectByIdentifier("PStop"), reached->GetIntrinsicPropertyByName("Pmax"));
  EXPECT_EQ(info->GetSubObjectByIdentifier("Is64Bits"), info->GetIntrinsicPropertyByName("Is64Bit"));
  EXPECT_EQ(info->GetSubObjectByIdentifier("DesignApproach"), info->GetIntrinsicPropertyByName("DesignApproachID"));
  EXPECT_EQ(info->GetSubObjectByIdentifier("NoSuchValue"), nullptr);
  auto alone = VrkNew<TCalcInfo>(&manager, nullptr);
  EXPECT_EQ(alone->GetSubObjectByIdentifier("Msf"), nullptr);
}

TEST_F(TSettingsFixture, PropertiesShowTheFieldsReadOnly) {
  struct Case {
    const char* Name;
    const char* Caption;
    bool Hidden;
  };
  const Case calcCases[] = {
      {"TimeInterval", "Time interval", false},
      {"MultiplierFactor", "Multiplier factor", true},
      {"KernelVersion", "Kernel version", true},
      {"MaxNIter", "Max iteration count.", true},
      {"CalculationMode2D", "Calculation mode 2D", true},
      {"DeformCalcType", "Calculation type", false},
      {"LoadingType", "Load type name", false},
      {"DesignApproachIndex", "Design approach index.", true},
      {"Solver", "Solver type", false},
      {"MaxCores", "Max cores to use", false},
  };
  for (const Case& c : calcCases) {
    SCOPED_TRACE(c.Name);
    TVrkIntrinsicProperty* property = info->GetIntrinsicPropertyByName(c.Name);
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->Declaration()->Caption(), c.Caption);
    EXPECT_TRUE(property->ReadOnly());
    EXPECT_EQ(property->NotPublished(), c.Hidden);
  }
  const Case reachedCases[] = {
      {"SumMweight", "\u03A3M_weight#", false}, {"SumMsf", "\u01A9M_sf#", false},
      {"SumMstage", "\u03A3M_stage#", false},   {"Pmax", "Maximum excess pore pressure", false},
      {"GlobalError", "Global error", false},
  };
  for (const Case& c : reachedCases) {
    SCOPED_TRACE(c.Name);
    TVrkIntrinsicProperty* property = reached->GetIntrinsicPropertyByName(c.Name);
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(property->Declaration()->Caption(), c.Caption);
    EXPECT_TRUE(property->ReadOnly());
  }
  // Values written by a loader after the properties exist are what they show.
  info->MaximumCPUs = 6;
  info->SolverType = stTarvel;
  info->TolError = 0.005;
  info->KernelVersion = "24.1";
  info->SetCalcMode2D(cmFlow);
  reached->SumMSf = 1.25;
  EXPECT_EQ(dynamic_cast<objectmodel::TIPInteger&>(*info->GetIntrinsicPropertyByName("MaxCores")).Value(), 6);
  EXPECT_EQ(EnumText(*info, "Solver"), "Tarvel (multicore iterative)");
  EXPECT_EQ(EnumText(*info, "CalculationMode2D"), "Flow");
  EXPECT_EQ(Text(*info, "KernelVersion"), "24.1");
  EXPECT_EQ(dynamic_cast<objectmodel::TIPDouble&>(*info->GetIntrinsicPropertyByName("ToleratedError")).Value(), 0.005);
  EXPECT_EQ(dynamic_cast<objectmodel::TIPDouble&>(*reached->GetIntrinsicPropertyByName("SumMsf")).Value(), 1.25);
  // Members without a row are no properties.
  EXPECT_EQ(info->GetIntrinsicPropertyByName("Reached"), nullptr);
  EXPECT_EQ(info->GetIntrinsicPropertyByName("IterInfo"), nullptr);
  EXPECT_EQ(reached->GetIntrinsicPropertyByName("ParentStep"), nullptr);
  EXPECT_EQ(info->GetIntrinsicPropertyByName("TestableCalculationType"), nullptr);
}

std::vector<std::string> OwnNames(const objectmodel::TVrkObservableObject& object) {
  std::vector<std::string> names;
  const auto& items = object.IntrinsicPropertyDeclarations().Items();
  for (const auto& declaration : items) names.push_back(declaration->OriginalName());
  // The observable base's own properties come first.
  names.erase(names.begin(), names.begin() + 4);
  return names;
}

TEST_F(TSettingsFixture, PropertiesAreDeclaredInTableOrder) {
  EXPECT_EQ(OwnNames(*reached),
            (std::vector<std::string>{
                "Msf", "Mstage", "Pmax", "Time", "DynamicTime", "SumMweight", "SumMarea", "SumMsf", "SumMstage",
                "Marea", "ForceX", "ForceY", "ForceZ", "PseudoStaticAccelerationX", "PseudoStaticAccelerationY",
                "PseudoStaticAccelerationZ", "Extrapolation", "RelativeStiffness", "GlobalError"}));
  EXPECT_EQ(OwnNames(*info), (std::vector<std::string>{"TimeInterval",
                                                       "TimeIntervalSeconds",
                                                       "MultiplierFactor",
                                                       "KernelVersion",
                                                       "MaxStepCount",
                                                       "SubStepCount",
                                                       "MaxNIter",
                                                       "ArcLengthControl",
                                                       "MinIterations",
                                                       "MaxIterations",
                                                       "ToleratedError",
                                                       "OverRelaxation",
                                                       "Is64Bit",
                                                       "CalculationMode2D",
                                                       "UseTensionCutoff",
                                                       "TensionCutOff",
                                                       "UseCavitationCutOff",
                                                       "CavitationCutOff",
                                                       "IgnoreSuction",
                                                       "UseUpdatedWaterPressures",
                                                       "IgnoreUndrainedBehaviour",
                                                       "ForceFullyDrainedOnActivation",
                                                       "DeformCalcType",
                                                       "LoadingType",
                                                       "UseUpdatedMesh",
                                                       "Is3D",
                                                       "HasDesignApproach",
                                                       "DesignApproachIndex",
                                                       "DesignApproachID",
                                                       "Solver",
                                                       "MaxCores"}));
}

TEST_F(TSettingsFixture, ClonesShareReachedAndCopyEveryValue) {
  info->MaxStepCount = 250;
  info->SetCalcMode2D(cmAdvanced);
  info->SetCalculationTypeFromPhase(13);
  info->SetLoadType(2);
  info->DesignApproachName = "DA2";
  info->SolverType = stPardiso;
  info->MaximumCPUs = 4;
  info->KernelVersion = "24.1";
  TIterInfo iteration;
  iteration.Data[0] = 0.02;
  info->IterInfo().push_back(iteration);
  auto copy = info->Clone();
  EXPECT_EQ(copy->Reached(), reached.get());
  EXPECT_EQ(copy->ObjectManager(), &manager);
  EXPECT_EQ(copy->MaxStepCount, 250);
  EXPECT_EQ(copy->CalcMode2D(), cmAdvanced);
  EXPECT_FALSE(copy->UseTensionCutoff);
  EXPECT_EQ(copy->TestableCalculationType(), tct2DAdvancedTPP);
  EXPECT_EQ(copy->LoadTypeName(), "Consolidation");
  EXPECT_EQ(copy->DesignApproachName, "DA2");
  EXPECT_EQ(copy->SolverType, stPardiso);
  EXPECT_EQ(copy->MaximumCPUs, 4);
  EXPECT_EQ(copy->KernelVersion, "24.1");
  ASSERT_EQ(copy->IterInfo().size(), 1u);
  EXPECT_EQ(copy->IterInfo()[0].Data[0], 0.02);

  auto step = VrkNew<TReached>(&manager);
  reached->SetParentStep(step.get());
  reached->MSf = 1.3;
  reached->ForceX = -4.0;
  auto reachedCopy = reached->Clone();
  EXPECT_EQ(reachedCopy->MSf, 1.3);
  EXPECT_EQ(reachedCopy->ForceX, -4.0);
  EXPECT_EQ(reachedCopy->ParentStep(), nullptr);
}

}  // namespace
}  // namespace vrk::model
