// The data model's answers about materials and the loaded step: the facts
// its soil set-up reads, the embedded-pile sections of the store, and the
// provider view (IProviderProject) of the result providers.
#include <cmath>

#include "materials/base/material.h"
#include "materials/base/material_queries.h"
#include "materials/base/soil_model_names.h"
#include "results/datamodel/data_model.h"

namespace vrk::results {

namespace {

// The summary the clusters keep; null for a cluster without material
// services or material.
const materials::TMaterialProperties* ClusterSummary(const model::TCluster& cluster) {
  return cluster.Material() == nullptr ? nullptr : cluster.MaterialProperties();
}

}  // namespace

TSoilMaterialFacts TDataModel::GetMaterialFacts(const model::TCluster& cluster) const {
  TSoilMaterialFacts facts;
  const materials::TMaterialProperties* summary = ClusterSummary(cluster);
  facts.HasMaterial = cluster.Material() != nullptr;
  if (summary == nullptr) return facts;
  facts.IsCamClay = summary->IsMaterialCamClay;
  facts.IsSoftening = summary->IsMaterialSoftening;
  facts.IsUserDefined = summary->IsMaterialUserDefined;
  facts.SoilModelType = materials::GetSoilModelType(cluster.Material());
  return facts;
}

// Looked up by the pile's MatSet, as the model finds a structure's material.
bool TDataModel::GetEmbeddedPileSection(std::int32_t materialNumber, double& area, double& izz, double& iyy) const {
  const materials::TVrkMaterial* material =
      materials::GetStructureMaterialByNumber(*FMaterialList, model::fsEmbeddedPile, materialNumber);
  if (material == nullptr) return false;
  area = material->GetParameterValue(materials::ppA);
  izz = material->GetParameterValue(materials::ppIzz);
  iyy = material->GetParameterValue(materials::ppIyy);
  return true;
}

TProviderStepInfo TDataModel::StepInfo() const {
  // The step's files hold storage units; the providers work in the units
  // shown, like every value they take from the store.
  const auto shown = [this](double value, model::TUnitType unitType) {
    FGenInfo->ApplyUnitConversion(value, unitType);
    return value;
  };
  TProviderStepInfo info;
  info.SumMTime = shown(FReached->SumMTime, model::utTime);
  info.SumMSF = FReached->SumMSf;
  info.SumMWeight = FReached->SumMWeight;
  info.PseudoStaticAcceleration = {FReached->PseudoStaticAccelerationX, FReached->PseudoStaticAccelerationY,
                                   FReached->PseudoStaticAccelerationZ};
  info.UseTensionCutoff = FCalcInfo->UseTensionCutoff;
  info.TensionCutoffValue = shown(FCalcInfo->TensionCutoffValue, model::utStress);
  info.Gravity = shown(FGenInfo->Gravity, model::utAcceleration);
  info.WWater = shown(FGenInfo->WWater, model::utVolumetricWeight);
  return info;
}

TSoilMaterialGates TDataModel::MaterialGates(const model::TCluster& cluster) const {
  TSoilMaterialGates gates;
  const materials::TMaterialProperties* summary = ClusterSummary(cluster);
  if (summary == nullptr) return gates;
  gates.IsMaterialHssmall = summary->IsMaterialHssmall;
  gates.IsMaterialASS = summary->IsMaterialASS;
  gates.IsMaterialConcrete = summary->IsMaterialConcrete;
  gates.IsMaterialUBC3DQLM = summary->IsMaterialUBC3DQLM;
  return gates;
}

TMaterialProperties TDataModel::SoilMaterialProperties(const model::TCluster& cluster) const {
  TMaterialProperties properties;
  const materials::TMaterialProperties* summary = ClusterSummary(cluster);
  if (summary == nullptr) return properties;
  properties.HasMaterial = true;
  properties.HasUserParameter = cluster.Material()->HasUserParameter();
  properties.IsMaterialIsotropic = summary->IsMaterialIsotropic;
  properties.IsMaterialCamClay = summary->IsMaterialCamClay;
  properties.IsMaterialModiefiedCamClay = summary->IsMaterialModiefiedCamClay;
  properties.IsMaterialSoftening = summary->IsMaterialSoftening;
  properties.IsMaterialHoekBrown = summary->IsMaterialHoekBrown;
  properties.IsMaterialSekiguchiOhta = summary->IsMaterialSekiguchiOhta;
  properties.SoilProLay31 = summary->SoilProLay31;
  properties.SoilPropSinPhi = summary->SoilPropSinPhi;
  properties.SoilPropPhi = summary->SoilPropPhi;
  properties.SoilPropCRef = summary->SoilPropCRef;
  properties.SoilPropCIncr = summary->SoilPropCIncr;
  properties.SoilPropYRef = summary->SoilPropYRef;
  properties.SoilPropSigCi = summary->SoilPropSigCi;
  properties.SoilPropMi = summary->SoilPropMi;
  properties.SoilPropGSI = summary->SoilPropGSI;
  properties.SoilPropDisturbance = summary->SoilPropDisturbance;
  properties.SoilPropK0nc = summary->SoilPropK0nc;
  properties.SoilPropInitialVoidRatio = summary->SoilPropInitialVoidRatio;
  return properties;
}

bool TDataModel::InterfaceStrength(std::int32_t soilMaterialNumber, TInterfaceStrength& strength) const {
  const materials::TVrkMaterial* material =
      FClusterMaterials == nullptr ? nullptr : FClusterMaterials->GetSoilMaterialByNumber(soilMaterialNumber);
  if (material == nullptr) return false;
  strength.RInter = materials::MaterialRInter(material);
  strength.SinPhi = materials::MaterialSinPhi(material);
  strength.CRef = materials::MaterialCRef(material);
  strength.CIncr = materials::MaterialCIncr(material);
  strength.YRef = materials::MaterialVerticalRef(material);
  return true;
}

bool TDataModel::StructureSpacing(model::TStructureType structureType, std::int32_t materialNumber,
                                  double& spacing) const {
  if (!materials::StructureTypeHasMaterial(structureType)) return false;
  const materials::TVrkMaterial* material =
      materials::GetStructureMaterialByNumber(*FMaterialList, structureType, materialNumber);
  if (material == nullptr) return false;
  spacing = materials::MaterialLSpacing(material);
  return true;
}

}  // namespace vrk::results
