#include "materials/pages/soil_tree_controllers.h"

#include <initializer_list>
#include <memory>
#include <string>

#include "materials/soil/soil_strategy.h"
#include "materials/soil/strategies/anisotropic_strategies.h"
#include "materials/soil/strategies/concrete_strategy.h"
#include "materials/soil/strategies/elastic_strategies.h"
#include "materials/soil/strategies/hardening_soil_strategy.h"
#include "materials/soil/strategies/rock_strategies.h"
#include "materials/soil/strategies/soft_soil_strategies.h"
#include "materials/soil/strategies/ubc3d_strategy.h"
#include "materials/soil/strategies/user_defined_strategy.h"

namespace vrk::materials {

namespace {

using TSoilRows = std::initializer_list<TMatPropKind>;

std::string SoilRowName(TMatPropKind kind) { return TMaterialTreeController::PropertyName(kind); }

TTreeDefinitionGroup& AddSoilRows(TTreeDefinitionGroup& group, TSoilRows rows, int identification = -1) {
  for (TMatPropKind kind : rows) group.AddIntrinsicProperty(SoilRowName(kind), identification);
  return group;
}

TTreeDefinitionGroup& AddSoilGroup(TTreeDefinitionGroup& parent, const char* caption, TSoilRows rows) {
  return AddSoilRows(*parent.AddGroup(caption), rows);
}

// The group most model trees end their "Advanced" group with.
void AddUndrainedGroup(TTreeDefinitionGroup& advanced) {
  AddSoilGroup(advanced, "Undrained behaviour",
               {ppUndrainedBehaviour, ppSkemptonB, ppNuU, ppBiotAlpha, ppKw, ppKwRefN});
}

// A row inserted right after an existing row of the tree.
void InsertSoilRowAfter(TTreeDefinitionGroup& root, TMatPropKind kind, TMatPropKind after) {
  root.AddIntrinsicProperty(SoilRowName(kind), SoilRowName(after), -1);
}

const TSoilRows kInterfaceGroundwaterRows = {ppCrossPermeability, ppHydraulicResistance, ppDrainageConductivity,
                                             ppDrainageConductivity1, ppDrainageConductivity2};

// A controller of one target class; the class itself is declared with
// VRK_SOIL_CONTROLLER so that the registry tells the controllers apart.
template <class TBase, class TStrategy>
class TSoilControllerFor : public TBase {
 public:
  const objectmodel::TClassDescriptor* TargetClass() const override { return &TStrategy::StaticClass(); }
};

#define VRK_SOIL_CONTROLLER(Name, Base, Strategy)          \
  class Name : public TSoilControllerFor<Base, Strategy> { \
    VRK_CLASS(Name)                                        \
   public:                                                 \
    Name();                                                \
  };

// ---- interfaces ----

VRK_SOIL_CONTROLLER(TCommonSoilInterfacesTreeController, TSoilInterfacesTreeController, TMatSoilStrategy)
VRK_SOIL_CONTROLLER(TModifiedCamClayInterfacesTreeController, TSoilInterfacesTreeController,
                    TMatSoilModifiedCamClayStrategy)
VRK_SOIL_CONTROLLER(TSekiguchiOhtaInterfacesTreeController, TSoilInterfacesTreeController,
                    TMatSoilSekiguchiOhtaStrategy)
VRK_SOIL_CONTROLLER(TUserDefinedInterfacesTreeController, TSoilInterfacesTreeController, TMatSoilUserDefinedStrategy)

TCommonSoilInterfacesTreeController::TCommonSoilInterfacesTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  AddSoilGroup(root, "Stiffness", {ppInterfaceStiffness, ppInterfaceKn, ppInterfaceKs});
  AddSoilGroup(root, "Strength", {ppInterfaceStrength, ppRInter, ppRInterRsdStrength, ppConsiderGapClosure});
  AddSoilGroup(root, "Real interface thickness", {ppDInter});
  AddSoilGroup(root, "Groundwater", kInterfaceGroundwaterRows);
  AddSoilGroup(root, "Thermal", {ppThermalInsulance});
}

TModifiedCamClayInterfacesTreeController::TModifiedCamClayInterfacesTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  AddSoilGroup(root, "Interface material properties", {ppCRef, ppPhi, ppPsi});
  AddSoilGroup(root, "Groundwater", kInterfaceGroundwaterRows);
}

TSekiguchiOhtaInterfacesTreeController::TSekiguchiOhtaInterfacesTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  AddSoilGroup(root, "Strength", {ppCRef, ppPhi, ppPsi});
  AddSoilGroup(root, "Groundwater", kInterfaceGroundwaterRows);
}

TUserDefinedInterfacesTreeController::TUserDefinedInterfacesTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  TTreeDefinitionGroup& properties = *root.AddGroup("Interface material properties");
  AddSoilGroup(properties, "Stiffness",
               {ppInterfaceStiffness, ppEOedRef, ppUDPower, ppUDPRef, ppInterfaceKn, ppInterfaceKs});
  AddSoilGroup(properties, "Strength", {ppCRef, ppPhi, ppPsi, ppConsiderGapClosure});
  AddSoilGroup(root, "Groundwater", kInterfaceGroundwaterRows);
  AddSoilGroup(root, "Thermal", {ppThermalInsulance});
}

// ---- model parameters ----

VRK_SOIL_CONTROLLER(TLinearElasticParametersTreeController, TSoilParametersTreeController,
                    TMatSoilLinearElasticStrategy)
VRK_SOIL_CONTROLLER(TMohrCoulombParametersTreeController, TSoilParametersTreeController, TMatSoilMohrCoulombStrategy)
VRK_SOIL_CONTROLLER(THardeningSoilParametersTreeController, TSoilParametersTreeController,
                    TMatSoilHardeningSoilStrategy)
VRK_SOIL_CONTROLLER(TSoftSoilParametersTreeController, TSoilParametersTreeController, TMatSoilSoftSoilStrategy)
VRK_SOIL_CONTROLLER(TSekiguchiOhtaParametersTreeController, TSoilParametersTreeController,
                    TMatSoilSekiguchiOhtaStrategy)
VRK_SOIL_CONTROLLER(TJointedRockParametersTreeController, TSoilParametersTreeController, TMatSoilJointedRockStrategy)
VRK_SOIL_CONTROLLER(TModifiedCamClayParametersTreeController, TSoilParametersTreeController,
                    TMatSoilModifiedCamClayStrategy)
VRK_SOIL_CONTROLLER(TAnisotropicShearStrengthTreeController, TSoilParametersTreeController,
                    TMatSoilAnisotropicShearStrengthStrategy)
VRK_SOIL_CONTROLLER(THoekBrownParametersTreeController, TSoilParametersTreeController, TMatSoilHoekBrownStrategy)
VRK_SOIL_CONTROLLER(TUserDefinedTreeController, TSoilParametersTreeController, TMatSoilUserDefinedStrategy)
VRK_SOIL_CONTROLLER(TConcreteTreeController, TSoilParametersTreeController, TMatSoilConcreteStrategy)
VRK_SOIL_CONTROLLER(TUBC3DQLMTreeController, TSoilParametersTreeController, TMatSoilUBC3DQLMStrategy)
VRK_SOIL_CONTROLLER(TUDCAMSimplifiedTreeController, TSoilParametersTreeController, TMatSoilUDCAMSimplifiedStrategy)
// Derived models: the parent's tree, then changed.
VRK_SOIL_CONTROLLER(THardeningSoilSmallStrainParametersTreeController, THardeningSoilParametersTreeController,
                    TMatSoilHardeningSoilSmallStrainStrategy)
VRK_SOIL_CONTROLLER(TSoftSoilCreepParametersTreeController, TSoftSoilParametersTreeController,
                    TMatSoilSoftSoilCreepStrategy)
VRK_SOIL_CONTROLLER(TSekiguchiOhtaEVPParametersTreeController, TSekiguchiOhtaParametersTreeController,
                    TMatSoilSekiguchiOhtaEVPStrategy)
#undef VRK_SOIL_CONTROLLER

TLinearElasticParametersTreeController::TLinearElasticParametersTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  AddSoilGroup(root, "Stiffness", {ppERef, ppNu});
  AddSoilGroup(root, "Alternatives", {ppGRef, ppEOed});
  AddSoilGroup(root, "Velocities", {ppVs, ppVp});
  TTreeDefinitionGroup& advanced = AddSoilRows(*root.AddAdvancedGroup("Advanced"), {ppSetToDefaultsAdvanced});
  AddSoilGroup(advanced, "Stiffness", {ppEIncr, ppVerticalRef});
  AddUndrainedGroup(advanced);
  AddSoilGroup(advanced, "Consolidation", {ppCVRef});
}

TMohrCoulombParametersTreeController::TMohrCoulombParametersTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  AddSoilGroup(root, "Stiffness", {ppERef, ppNu});
  AddSoilGroup(root, "Alternatives", {ppGRef, ppEOed});
  AddSoilGroup(root, "Strength", {ppCRef, ppPhi, ppPsi});
  AddSoilGroup(root, "Velocities", {ppVs, ppVp});
  TTreeDefinitionGroup& advanced = AddSoilRows(*root.AddAdvancedGroup("Advanced"), {ppSetToDefaultsAdvanced});
  AddSoilGroup(advanced, "Stiffness", {ppEIncr, ppVerticalRef});
  AddSoilGroup(advanced, "Strength", {ppCIncr, ppVerticalRef, ppTensionCutOff, ppTension});
  AddUndrainedGroup(advanced);
  AddSoilGroup(advanced, "Consolidation", {ppCVRef});
}

THardeningSoilParametersTreeController::THardeningSoilParametersTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  AddSoilGroup(root, "Stiffness", {ppE50Ref, ppEOedRef, ppEUrRef, ppPower});
  AddSoilGroup(root, "Alternatives", {ppUseAlternatives, ppCc, ppCs, ppEinit});
  AddSoilGroup(root, "Strength", {ppCRef, ppPhi, ppPsi});
  TTreeDefinitionGroup& advanced = AddSoilRows(*root.AddAdvancedGroup("Advanced"), {ppSetToDefaultsAdvanced});
  AddSoilGroup(advanced, "Stiffness", {ppNu, ppPref, ppK0Nc});
  AddSoilGroup(advanced, "Strength", {ppCIncr, ppVerticalRef, ppRf, ppTensionCutOff, ppTension});
  AddUndrainedGroup(advanced);
}

THardeningSoilSmallStrainParametersTreeController::THardeningSoilSmallStrainParametersTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  // In front of the parent's "Advanced" group, which stays last.
  AddSoilGroup(root, "Small strain", {ppGamma07, ppG0ref});
  AddSoilGroup(*root.GetGroup("Advanced"), "Failure criterion", {ppFailureCriterion});
}

TSoftSoilParametersTreeController::TSoftSoilParametersTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  AddSoilGroup(root, "Stiffness", {ppLambdaModified, ppKappaModified});
  AddSoilGroup(root, "Alternatives", {ppUseAlternatives, ppCc, ppCs, ppEinit});
  AddSoilGroup(root, "Strength", {ppCRef, ppPhi, ppPsi});
  TTreeDefinitionGroup& advanced = AddSoilRows(*root.AddAdvancedGroup("Advanced"), {ppSetToDefaultsAdvanced});
  AddSoilGroup(advanced, "Stiffness", {ppNu, ppK0Nc, ppM});
  AddUndrainedGroup(advanced);
  AddSoilGroup(advanced, "Strength", {ppTensionCutOff, ppTension});
}

TSoftSoilCreepParametersTreeController::TSoftSoilCreepParametersTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  InsertSoilRowAfter(root, ppMuModified, ppKappaModified);
  InsertSoilRowAfter(root, ppCa, ppCs);
}

TSekiguchiOhtaParametersTreeController::TSekiguchiOhtaParametersTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  AddSoilGroup(root, "Stiffness", {ppLambdaModified, ppKappaModified});
  AddSoilGroup(root, "Alternatives", {ppUseAlternatives, ppCc, ppCs, ppEinit});
  AddSoilGroup(root, "Strength", {ppM});
  TTreeDefinitionGroup& advanced = AddSoilRows(*root.AddAdvancedGroup("Advanced"), {ppSetToDefaultsAdvanced});
  AddSoilGroup(advanced, "Stiffness", {ppNu, ppK0Nc});
  AddUndrainedGroup(advanced);
}

TSekiguchiOhtaEVPParametersTreeController::TSekiguchiOhtaEVPParametersTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  InsertSoilRowAfter(root, ppMuModified, ppKappaModified);
  InsertSoilRowAfter(root, ppCa, ppCs);
  InsertSoilRowAfter(root, ppAlphaModified, ppMuModified);
  InsertSoilRowAfter(root, ppDotV0, ppAlphaModified);
}

TJointedRockParametersTreeController::TJointedRockParametersTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  TTreeDefinitionGroup& stiffness = *root.AddGroup("Stiffness");
  AddSoilRows(stiffness, {ppERef, ppNu}, 1);
  AddSoilRows(stiffness, {ppERef, ppNu, ppG}, 2);
  TTreeDefinitionGroup& strength = AddSoilRows(*root.AddGroup("Strength"), {ppNumberOfPlanesIndex});
  const TMatPropKind tensionCutOffs[] = {ppTensionCutOff1, ppTensionCutOff2, ppTensionCutOff3};
  for (int plane = 1; plane <= 3; ++plane) {
    TTreeDefinitionGroup& group = *strength.AddGroup("Plane " + std::to_string(plane));
    AddSoilRows(group, {ppCRef, ppPhi, ppPsi, ppAlpha, ppAlpha2}, plane);
    TTreeDefinitionGroup& advanced = AddSoilRows(*group.AddAdvancedGroup("Advanced"), {tensionCutOffs[plane - 1]});
    AddSoilRows(advanced, {ppTension}, plane);
  }
  AddUndrainedGroup(*root.AddAdvancedGroup("Advanced"));
}

TModifiedCamClayParametersTreeController::TModifiedCamClayParametersTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  AddSoilGroup(root, "Stiffness", {ppLambda, ppKappa, ppNu, ppEinit});
  AddSoilGroup(root, "Strength", {ppM, ppK0Nc});
  AddUndrainedGroup(*root.AddAdvancedGroup("Advanced"));
}

TAnisotropicShearStrengthTreeController::TAnisotropicShearStrengthTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  AddSoilGroup(root, "Stiffness", {ppGurSu, ppGammafA, ppGammafP, ppGammafDSS});
  AddSoilGroup(root, "Strength", {ppSuARef, ppSuCTX, ppVerticalRef, ppDSu, ppSuP, ppTau0, ppSuDSS});
  AddUndrainedGroup(AddSoilRows(*root.AddAdvancedGroup("Advanced"), {ppNu}));
}

THoekBrownParametersTreeController::THoekBrownParametersTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  AddSoilGroup(root, "Stiffness", {ppERef, ppNu});
  TTreeDefinitionGroup& hoekBrown = AddSoilGroup(root, "Hoek-Brown parameters", {ppSigCi, ppMi, ppGSI, ppDisturbance});
  AddSoilGroup(hoekBrown, "Hoek-Brown criterion", {ppMb, ppHBs, ppHBa});
  AddSoilGroup(hoekBrown, "Rock mass parameters", {ppSigt, ppSigc});
  AddSoilGroup(hoekBrown, "Dilatation angle", {ppPsiMax, ppSigPsi});
  AddUndrainedGroup(*root.AddAdvancedGroup("Advanced"));
}

TUserDefinedTreeController::TUserDefinedTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  AddSoilGroup(root, "User-defined model", {ppUserDLLName, ppUserModel});
  // Fifty rows whatever the model: a set shows those it publishes.
  TTreeDefinitionGroup& parameters = *root.AddGroup("Parameters");
  for (int index = 1; index <= 50; ++index) parameters.AddIntrinsicProperty(SoilRowName(ppUser), index);
  AddUndrainedGroup(*root.AddAdvancedGroup("Advanced"));
}

TConcreteTreeController::TConcreteTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  AddSoilGroup(root, "Stiffness", {ppE28, ppNu});
  TTreeDefinitionGroup& strength = *root.AddGroup("Strength");
  AddSoilGroup(strength, "Compression", {ppFc28, ppFcOn, ppFcFn, ppFcUn, ppGc28, ppPhimax, ppConcretePsi, ppGammaFc});
  AddSoilGroup(strength, "Tension", {ppFt28, ppFtun, ppGt28, ppGammaFt});
  TTreeDefinitionGroup& time = AddSoilGroup(root, "Time dependency", {ppIsTimeDependentBehaviour, ppThyd});
  AddSoilGroup(time, "Stiffness", {ppE1E28});
  AddSoilGroup(time, "Strength", {ppStrengthFunction, ppFc1Fc28});
  AddSoilGroup(time, "Ductility", {ppEpsCp1, ppEpsCp2, ppEpsCp3, ppEpsCpp, ppConcreteA});
  AddSoilGroup(time, "Shrinkage", {ppIsShrinkageBehaviour, ppEpsShr, ppT50Shr});
  AddSoilGroup(time, "Creep", {ppIsCreepBehaviour, ppPhiCr, ppT50Cr});
}

TUBC3DQLMTreeController::TUBC3DQLMTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  AddSoilGroup(root, "Stiffness", {ppKBeModified, ppKGeModified, ppKGpModified, ppMe, ppNe, ppUBCNp});
  AddSoilGroup(root, "Strength", {ppPhiCv, ppPhip, ppC, ppSigt});
  AddSoilGroup(root, "Field data", {ppN160});
  TTreeDefinitionGroup& advanced = AddSoilRows(*root.AddAdvancedGroup("Advanced"), {ppSetToDefaultsAdvanced});
  AddSoilGroup(advanced, "Stiffness", {ppFDens, ppFEPost, ppPref});
  AddSoilGroup(advanced, "Strength", {ppRf});
  AddUndrainedGroup(advanced);
}

TUDCAMSimplifiedTreeController::TUDCAMSimplifiedTreeController() {
  TTreeDefinitionGroup& root = TreeDefinition();
  AddSoilGroup(root, "Stiffness", {ppGmaxTauC, ppGammaC, ppGammaE, ppGammaDSS});
  AddSoilGroup(root, "Strength", {ppTauC, ppVerticalRef, ppTauCInc, ppTauETauC, ppTau0TauC, ppTauDSSTauC});
  AddUndrainedGroup(AddSoilRows(*root.AddAdvancedGroup("Advanced"), {ppNu}));
}

}  // namespace

const objectmodel::TClassDescriptor* TSoilTreeController::TargetClass() const {
  return &TMatSoilStrategy::StaticClass();
}

TSoilGeneralTreeController::TSoilGeneralTreeController() : TSoilTreeController("General") {
  TTreeDefinitionGroup& root = TreeDefinition();
  AddSoilGroup(root, "Material set", {ppMaterialName, ppSoilModel, ppDrainage, ppColor})
      .AddIntrinsicProperty("Comments");
  AddSoilGroup(root, "General properties", {ppGammaUnsat, ppGammaSat});
  TTreeDefinitionGroup& advanced = *root.AddAdvancedGroup("Advanced");
  AddSoilGroup(advanced, "Void ratio", {ppDilatancyCutOff, ppEinit, ppEMin, ppEMax});
  AddSoilGroup(advanced, "Damping", {ppRayleighAlpha, ppRayleighBeta});
}

TSoilFlowParametersTreeController::TSoilFlowParametersTreeController() : TSoilTreeController("Groundwater") {
  TTreeDefinitionGroup& root = TreeDefinition();
  AddSoilGroup(root, "Model", {ppDataSetFlow, ppModelFlow, ppUDModelFlow});
  AddSoilGroup(root, "Soil",
               {ppLowerUpper, ppSoilTypeFlow, ppUsdaSoilType, ppStaringUpperSoilType, ppStaringLowerSoilType,
                ppSoilRatioSmall, ppSoilRatioMedium, ppSoilRatioLarge});
  AddSoilGroup(root, "Model parameters", {ppSres, ppSsat, ppGn, ppGa, ppGl, ppPsiK, ppPsiS});
  AddSoilGroup(root, "Flow parameters",
               {ppUseDefaultsFlow, ppPermPrimaryHorizontal, ppPermSecondaryHorizontal, ppPermVertical, ppPsiUnsat,
                ppEinit, ppVolumetricSpecificStorage});
  AddSoilGroup(root, "Change of permeability", {ppCk});
}

TSoilThermalParametersTreeController::TSoilThermalParametersTreeController() : TSoilTreeController("Thermal") {
  AddSoilGroup(
      TreeDefinition(), "Parameters",
      {ppSpecificHeatCapacity, ppThermalConductivity, ppDensity, ppSolidThermalExpansion, ppSolidThermalExpansionTotal,
       ppSolidThermalExpansionX, ppSolidThermalExpansionY, ppSolidThermalExpansionZ, ppVapourDiffusion,
       ppVapourDiffusionEnhancementFactor, ppUnfrozenWaterContent, ppDg, ppSSA});
}

TSoilInitialTreeController::TSoilInitialTreeController() : TSoilTreeController("Initial") {
  TTreeDefinitionGroup& k0 = AddSoilGroup(TreeDefinition(), "K0 settings",
                                          {ppK0CalculationType, ppK0PrimaryIsK0Secondary, ppK0Primary, ppK0Secondary});
  AddSoilGroup(k0, "Overconsolidation", {ppOCR, ppPOP});
}

TSoilContactTreeController::TSoilContactTreeController() : TSoilTreeController("Contact") {
  AddSoilGroup(TreeDefinition(), "Parameters", {ppContactPhi, ppContactC});
}

void RegisterSoilTreeControllers() {
  auto add = [](std::unique_ptr<TMaterialTreeController> controller) {
    TMaterialTreeControllers::RegisterMaterialTreeController(std::move(controller));
  };
  add(std::make_unique<TSoilGeneralTreeController>());
  add(std::make_unique<TLinearElasticParametersTreeController>());
  add(std::make_unique<TMohrCoulombParametersTreeController>());
  add(std::make_unique<TSoftSoilParametersTreeController>());
  add(std::make_unique<TSoftSoilCreepParametersTreeController>());
  add(std::make_unique<TSekiguchiOhtaParametersTreeController>());
  add(std::make_unique<TSekiguchiOhtaEVPParametersTreeController>());
  add(std::make_unique<THardeningSoilParametersTreeController>());
  add(std::make_unique<THardeningSoilSmallStrainParametersTreeController>());
  add(std::make_unique<TModifiedCamClayParametersTreeController>());
  add(std::make_unique<TJointedRockParametersTreeController>());
  add(std::make_unique<TAnisotropicShearStrengthTreeController>());
  add(std::make_unique<THoekBrownParametersTreeController>());
  add(std::make_unique<TUserDefinedTreeController>());
  add(std::make_unique<TConcreteTreeController>());
  add(std::make_unique<TCommonSoilInterfacesTreeController>());
  add(std::make_unique<TModifiedCamClayInterfacesTreeController>());
  add(std::make_unique<TSekiguchiOhtaInterfacesTreeController>());
  add(std::make_unique<TUserDefinedInterfacesTreeController>());
  add(std::make_unique<TSoilInitialTreeController>());
  add(std::make_unique<TSoilFlowParametersTreeController>());
  add(std::make_unique<TSoilThermalParametersTreeController>());
  add(std::make_unique<TSoilContactTreeController>());
  add(std::make_unique<TUBC3DQLMTreeController>());
  add(std::make_unique<TUDCAMSimplifiedTreeController>());
}

}  // namespace vrk::materials
