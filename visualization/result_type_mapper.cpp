#include "visualization/result_type_mapper.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "model/definitions/contour_type_classes.h"
#include "model/definitions/data_model_texts.h"
#include "model/definitions/model_components.h"
#include "model/structures/structure_connection.h"
#include "results/data_provider_errors.h"
#include "results/store/data_provider_registry.h"
#include "runtime/errors.h"

namespace vrk::visualization {

namespace {

constexpr model::TContourType kInHouseSoilContourTypes[] = {
    model::ctX,
    model::ctY,
    model::ctZ,
    model::ctUx,
    model::ctUy,
    model::ctUz,
    model::ctUtot,
    model::ctdUx,
    model::ctdUy,
    model::ctdUz,
    model::ctdUtot,
    model::ctPUy,
    model::ctPUz,
    model::ctPUx,
    model::ctPUtot,
    model::ctVx,
    model::ctVy,
    model::ctVz,
    model::ctVtot,
    model::ctAx,
    model::ctAy,
    model::ctAz,
    model::ctAtot,
    model::ctEpsxx,
    model::ctEpsyy,
    model::ctEpszz,
    model::ctGamxy,
    model::ctGamyz,
    model::ctGamzx,
    model::ctdEpsxx,
    model::ctdEpsyy,
    model::ctdEpszz,
    model::ctdGamxy,
    model::ctdGamyz,
    model::ctdGamzx,
    model::ctPEpsxx,
    model::ctPEpsyy,
    model::ctPEpszz,
    model::ctPGamxy,
    model::ctPGamyz,
    model::ctPGamzx,
    model::ctEps1,
    model::ctEps2,
    model::ctEps3,
    model::ctdEps1,
    model::ctdEps2,
    model::ctdEps3,
    model::ctPEps1,
    model::ctPEps2,
    model::ctPEps3,
    model::ctPhaseVolumetricStrain,
    model::ctPhaseDeviatoricStrain,
    model::ctPhasePrincipalStrain,
    model::ctIncrementalDeviatoricStrain,
    model::ctIncrementalVolumetricStrain,
    model::ctTotalDeviatoricStrain,
    model::ctTotalVolumetricStrain,
    model::ctSigxxE,
    model::ctSigyyE,
    model::ctSigzzE,
    model::ctSigxxT,
    model::ctSigyyT,
    model::ctSigzzT,
    model::ctSigxy,
    model::ctSigyz,
    model::ctSigzx,
    model::ctMeanEffStress,
    model::ctMeanTotStress,
    model::ctRelativeShearStress,
    model::ctDeviatoricStress,
    model::ctPExcess,
    model::ctPActive,
    model::ctGWHead,
    model::ctPSteady,
    model::ctTemperature,
    model::ctFlowField,
    model::ctQx,
    model::ctQy,
    model::ctQz,
    model::ctSaturation,
    model::ctIsotropicOCR,
    model::ctPlasticPoint,
    model::ctSigmaTotal1,
    model::ctSigmaTotal2,
    model::ctSigmaTotal3,
    model::ctPrincipalTotalStress,
    model::ctMobilizedShearStrength,
    model::ctTotPrincipalStrain,
    model::ctIncPrincipalStrain,
    model::ctPrincipalEffectiveStress,
    model::ctSigmaEffective1,
    model::ctSigmaEffective2,
    model::ctSigmaEffective3,
    model::ctEquivalentIsotropicStress,
    model::ctIsotropicPreconsolidationStress,
    model::ctStateParameter,
    model::ctVoidRatio,
    model::ctE,
    model::ctC,
    model::ctPhi,
    model::ctQualityLength,
    model::ctQualityArea,
    model::ctQualityAngle,
    model::ctQualityCircles,
    model::ctQualitySpheres,
    model::ctSigmaTSum2,
    model::ctSigmaTMin2,
    model::ctSigmaTAngle,
    model::ctSigmaTRotation,
    model::ctSigmaESum2,
    model::ctEpsSum2,
    model::ctEpsMin2,
    model::ctEpsAngle,
    model::ctEpsRotation,
    model::ctdEpsSum2,
    model::ctdEpsMin2,
    model::ctdEpsAngle,
    model::ctdEpsRotation,
    model::ctPEpsSum2,
    model::ctPEpsMin2,
    model::ctPEpsAngle,
    model::ctPEpsRotation,
    model::ctHardParam,
    model::ctStrainHistory_xx,
    model::ctStrainHistory_yy,
    model::ctStrainHistory_zz,
    model::ctStrainHistory_xy,
    model::ctStrainHistory_zx,
    model::ctStrainHistory_yz,
    model::ctCurrentStiff,
    model::ctMinRelStiff,
    model::ctAgx,
    model::ctAgy,
    model::ctAgz,
    model::ctAgtot,
    model::ctRelPermeability,
    model::ctSuction,
    model::ctEffSaturationAsPercentage,
    model::ctVolume,
    model::ctArea,
    model::ctHeight,
    model::ctPSteadyWithSuction,
    model::ctIsCurved,
    model::ctCurvatureFactor,
    model::ctEur,
    model::ctTotalShearStrength,
    model::ctASSGammaP,
    model::ctASSRKappa,
    model::ctQualityMesh,
    model::ctQtx,
    model::ctQty,
    model::ctQtz,
    model::ctQtTot,
    model::ctQEPP,
    model::ctQEPPx,
    model::ctQEPPy,
    model::ctQEPPz,
    model::ctActualPermeabilityX,
    model::ctActualPermeabilityY,
    model::ctActualPermeabilityZ,
    model::ctVapourFluxX,
    model::ctVapourFluxY,
    model::ctVapourFluxZ,
    model::ctVapourFluxTot,
    model::ctMaterialID,
    model::ctUxMin,
    model::ctUyMin,
    model::ctUzMin,
    model::ctUxMax,
    model::ctUyMax,
    model::ctUzMax,
    model::ctUtotMax,
    model::ctVxMin,
    model::ctVyMin,
    model::ctVzMin,
    model::ctVxMax,
    model::ctVyMax,
    model::ctVzMax,
    model::ctVtotMax,
    model::ctAxMin,
    model::ctAyMin,
    model::ctAzMin,
    model::ctAxMax,
    model::ctAyMax,
    model::ctAzMax,
    model::ctAtotMax,
    model::ctAgxMin,
    model::ctAgyMin,
    model::ctAgzMin,
    model::ctAgxMax,
    model::ctAgyMax,
    model::ctAgzMax,
    model::ctAgtotMax,
    model::ctPExcessTotalMin,
    model::ctPExcessTotalMax,
    model::ctPlasticPointHistoryMohrCoulomb,
    model::ctPlasticPointHistoryTensionCutOff,
    model::ctPlasticPointHistoryCap,
    model::ctPlasticPointHistoryHardening,
    model::ctPlasticPointHistoryCapHardening,
    model::ctPExcessPhaseMin,
    model::ctPExcessPhaseMax,
    model::ctPUxMin,
    model::ctPUyMin,
    model::ctPUzMin,
    model::ctPUxMax,
    model::ctPUyMax,
    model::ctPUzMax,
    model::ctPUtotMax,
    model::ctPVxMin,
    model::ctPVyMin,
    model::ctPVzMin,
    model::ctPVxMax,
    model::ctPVyMax,
    model::ctPVzMax,
    model::ctPVtotMax,
    model::ctPAxMin,
    model::ctPAyMin,
    model::ctPAzMin,
    model::ctPAxMax,
    model::ctPAyMax,
    model::ctPAzMax,
    model::ctPAtotMax,
    model::ctPAgxMin,
    model::ctPAgyMin,
    model::ctPAgzMin,
    model::ctPAgxMax,
    model::ctPAgyMax,
    model::ctPAgzMax,
    model::ctPAgtotMax,
    model::ctSPUx,
    model::ctSPUy,
    model::ctSPUz,
    model::ctSPUtot,
    model::ctPActivePhase,
    model::ctPWater,
    model::ctActualPermeability,
    model::ctEffSuction,
    model::ctEffSaturationAsRatio,
    model::ctIceSaturationAsRatio,
    model::ctIceSaturationAsPercentage,
    model::ctSig1_0,
    model::ctPorePressureRatio,
    model::ctMaterialPointID,
    model::ctHydraulicGradientTot,
    model::ctHydraulicGradientx,
    model::ctHydraulicGradienty,
    model::ctHydraulicGradientz,
};

constexpr model::TContourType kPlasticPointHistoryTypes[] = {
    model::ctPlasticPointHistoryMohrCoulomb,  model::ctPlasticPointHistoryTensionCutOff,
    model::ctPlasticPointHistoryCap,          model::ctPlasticPointHistoryHardening,
    model::ctPlasticPointHistoryCapHardening, model::ctPlasticPointHistoryLiquefaction};

// Kinds the result tree has no node of: nothing to probe.
bool IsStructureTypeWithoutProbe(model::TStructureType type) {
  return type == model::fsNone || type == model::fsSoil || type == model::fsWall || type == model::fsHeatpipe ||
         type == model::fsVolumePile || type == model::fsAnchorGroutBody || type == model::fsFloor;
}

}  // namespace

TResultTypeMapper::TResultTypeMapper(bool is3D, model::TCallType callType, bool isMPM,
                                     const results::TResultData& resultStore,
                                     const TResultTypeProbeModelFactory& probeModels) {
  if (resultStore.IsRodkin()) {
    for (model::TContourType contourType : kInHouseSoilContourTypes)
      FStructureContourTypes.insert({model::fsSoil, contourType});
    return;
  }
  const std::unique_ptr<IResultTypeProbeModel> model = probeModels ? probeModels(is3D, callType, isMPM) : nullptr;
  if (!model) return;
  ProbeSoil(*model);
  ProbeStructures(*model, is3D);
}

std::span<const model::TContourType> TResultTypeMapper::InHouseSoilContourTypes() { return kInHouseSoilContourTypes; }

bool TResultTypeMapper::IsExcludedFromProbe(model::TContourType contourType, model::TStructureType structureType) {
  using namespace model;
  switch (contourType) {
    case ctUndefined:
    case ctCUx:
    case ctCUy:
    case ctCUz:
    case ctCUtot:
    case ctNone:
    case ctLinearStructureT2_EnvelopeMin:
    case ctLinearStructureT2_EnvelopeMax:
    case ctLinearStructureT3_EnvelopeMin:
    case ctLinearStructureT3_EnvelopeMax: return true;
    default: break;
  }
  bool excluded = IsTotalMinimumContourType(contourType);
  if (structureType == fsHingePoint && (contourType == ctNodeID || contourType == ctLocalNumber)) excluded = true;
  if (structureType == fsRigidBody) excluded = !IsRigidBodyContourType(contourType);
  if (structureType != fsSoil && structureType != fsInterface &&
      std::find(std::begin(kPlasticPointHistoryTypes), std::end(kPlasticPointHistoryTypes), contourType) !=
          std::end(kPlasticPointHistoryTypes))
    excluded = true;
  return excluded;
}

void TResultTypeMapper::ProbeChain(const results::TDataQueryContext& context, model::TStructureType structureType,
                                   results::TRootDataProvider& root) {
  bool failed = false;
  results::TDataQueryContext probe = context;
  probe.FErrorReportingMode = results::ermSetErrorStatus;
  probe.SetErrorStatusPointer(&failed);
  for (std::size_t ordinal = 0; ordinal < model::kContourTypeCount; ++ordinal) {
    const auto contourType = static_cast<model::TContourType>(ordinal);
    if (IsExcludedFromProbe(contourType, structureType)) continue;
    probe.FContourType = contourType;
    failed = false;
    double value = 0;
    try {
      if (root.GetScalarData(probe, value) && !std::isnan(value) && !failed)
        FStructureContourTypes.insert({structureType, contourType});
    } catch (const results::EDataProvider&) {
      // The quantity cannot be asked of this kind of entity.
    }
  }
}

results::TRootDataProvider& IResultTypeProbeModel::ChainFor(const results::TDataQueryContext& context) {
  using results::TDataProviderRegistry;
  if (context.FStructure != nullptr) {
    if (context.FStressPoint != nullptr)
      return TDataProviderRegistry::GetDataProviderFor(context.FResultData, context.FStructure, context.FStressPoint);
    if (context.FNode != nullptr)
      return TDataProviderRegistry::GetDataProviderFor(context.FResultData, context.FStructure, context.FNode);
    return TDataProviderRegistry::GetDataProviderFor(context.FResultData, context.FStructure);
  }
  if (context.FStressPoint != nullptr)
    return TDataProviderRegistry::GetDataProviderFor(context.FResultData, context.FSoilElem, context.FStressPoint);
  if (context.FNode != nullptr)
    return TDataProviderRegistry::GetDataProviderFor(context.FResultData, context.FSoilElem, context.FNode);
  return TDataProviderRegistry::GetDataProviderFor(context.FResultData, context.FSoilElem);
}

void TResultTypeMapper::ProbeEntity(IResultTypeProbeModel& model, const results::TDataQueryContext& context,
                                    model::TStructureType structureType) {
  ProbeChain(context, structureType, model.ChainFor(context));
}

void TResultTypeMapper::ProbeSoil(IResultTypeProbeModel& model) {
  results::TResultData* store = model.ResultData();
  model::TSoilElem* element = model.StubSoilElement();
  ProbeEntity(model, results::TDataQueryContext::InitializeRecord(store, model::ctUndefined, element), model::fsSoil);
  ProbeEntity(model,
              results::TDataQueryContext::InitializeRecord(store, model::ctUndefined, element, model.StubSoilNode()),
              model::fsSoil);
  ProbeEntity(model,
              results::TDataQueryContext::InitializeRecord(store, model::ctUndefined, element, model.StubStressPoint()),
              model::fsSoil);
}

void TResultTypeMapper::ProbeStructures(IResultTypeProbeModel& model, bool is3D) {
  results::TResultData* store = model.ResultData();
  for (int ordinal = 0; ordinal < model::kStructureTypeCount; ++ordinal) {
    const auto type = static_cast<model::TStructureType>(ordinal);
    if (IsStructureTypeWithoutProbe(type) || !model::IsStructureTypeInResultTree(type, is3D)) continue;
    const std::unique_ptr<model::TStructure> structure = model.CreateStructure(type);
    if (!structure)
      throw runtime::ERuntimeError("Unimplemented stub structure " + model::StructureTypeIdentifiers()[type]);
    ProbeEntity(model, results::TDataQueryContext::InitializeRecord(store, model::ctUndefined, structure.get()), type);
    model::TNode* node = nullptr;
    if (type == model::fsHingePoint) {
      const auto* connection = dynamic_cast<const model::TStructureConnection*>(structure.get());
      if (connection != nullptr && connection->NodePairCount() > 0) node = connection->NodePair(0).ReferenceNode();
    } else if (structure->NodeCount() > 0) {
      node = structure->GetNode(0);
    }
    ProbeEntity(model, results::TDataQueryContext::InitializeRecord(store, model::ctUndefined, structure.get(), node),
                type);
    if (structure->NrStressPoints() > 0)
      ProbeEntity(model,
                  results::TDataQueryContext::InitializeRecord(
                      store, model::ctUndefined, structure.get(),
                      static_cast<model::TStressPoint*>(structure->GetStressPoints(0))),
                  type);
  }
}

}  // namespace vrk::visualization
