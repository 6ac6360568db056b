#include "results/providers/derived_soil_providers.h"

#include <cmath>

#include "model/definitions/contour_type_tables.h"
#include "results/providers/provider_project.h"
#include "results/store/result_data.h"

namespace vrk::results {

using namespace model;

// ---- stresses ----

bool TDerivedStressDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  const TContourType contourType = context.FContourType;
  const auto root = [&](TContourType t) { return GetRootScalarData(context.CreateModifiedCopy(t)); };
  const auto stress = [&] { return GetRootStressTensorData(context.CreateModifiedCopy(ctSig)); };
  const auto pActive = [&] { return root(ctPActive); };
  switch (contourType) {
    case ctSigxxE: value = stress().Sxx; return true;
    case ctSigyyE: value = stress().Syy; return true;
    case ctSigzzE: value = stress().Szz; return true;
    case ctSigxy: value = stress().Sxy; return true;
    case ctSigyz: value = stress().Syz; return true;
    case ctSigzx: value = stress().Szx; return true;
    case ctSigxxT: value = root(ctSigxxE) + pActive(); return true;
    case ctSigyyT: value = root(ctSigyyE) + pActive(); return true;
    case ctSigzzT: value = root(ctSigzzE) + pActive(); return true;
    case ctMeanEffStress: value = stress().GetMeanEffectiveStress(); return true;
    case ctMeanTotStress: value = root(ctMeanEffStress) + pActive(); return true;
    case ctDeviatoricStress: value = stress().GetDeviatoricStress(); return true;
    case ctMobilizedShearStrength: value = stress().MobilizedShearStrength(); return true;
    case ctSigmaEffective1: value = stress().Sigma1(); return true;
    case ctSigmaEffective2: value = stress().Sigma2(); return true;
    case ctSigmaEffective3: value = stress().Sigma3(); return true;
    case ctSigmaTotal1: value = root(ctSigmaEffective1) + pActive(); return true;
    case ctSigmaTotal2: value = root(ctSigmaEffective2) + pActive(); return true;
    case ctSigmaTotal3: value = root(ctSigmaEffective3) + pActive(); return true;
    case ctPrincipalTotalStress:
    case ctPrincipalEffectiveStress: value = GetRootVectorData(context).GetVectorLength(); return true;
    case ctSigmaTSum2: value = stress().GetSigmaTSum2(pActive()); return true;
    case ctSigmaTMin2: value = stress().GetSigmaTMin2(); return true;
    case ctSigmaTAngle: value = stress().GetSigmaAngle2D(); return true;
    case ctSigmaTRotation: value = stress().GetSigmaRotation(); return true;
    case ctSigmaESum2: value = stress().GetSigmaESum2(); return true;
    default: return TDerivedDataProvider::DoGetScalarData(context, value);
  }
}

bool TDerivedStressDataProvider::DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) {
  const auto root = [&](TContourType t) { return GetRootScalarData(context.CreateModifiedCopy(t)); };
  value = geometry::TVrkPointRec{0, 0, 0};
  switch (context.FContourType) {
    case ctSigmaTotal1:
    case ctSigmaEffective1: value.X = GetRootScalarData(context); return true;
    case ctSigmaTotal2:
    case ctSigmaEffective2: value.Y = GetRootScalarData(context); return true;
    case ctSigmaTotal3:
    case ctSigmaEffective3: value.Z = GetRootScalarData(context); return true;
    case ctPrincipalTotalStress: value = {root(ctSigmaTotal1), root(ctSigmaTotal2), root(ctSigmaTotal3)}; return true;
    case ctPrincipalEffectiveStress:
      value = {root(ctSigmaEffective1), root(ctSigmaEffective2), root(ctSigmaEffective3)};
      return true;
    default: return TDerivedDataProvider::DoGetVectorData(context, value);
  }
}

// ---- strains ----

namespace {

// The measure of a strain quantity within its family (total, incremental,
// phase); kNoStrainMeasure for other quantities.
enum TStrainMeasure {
  smXX,
  smYY,
  smZZ,
  smXY,
  smYZ,
  smZX,
  smEps1,
  smEps2,
  smEps3,
  smVolumetric,
  smDeviatoric,
  smPrincipalVector,
  smSum2,
  smMin2,
  smAngle,
  smRotation,
  kNoStrainMeasure
};

TStrainMeasure StrainMeasureOf(TContourType contourType) {
  switch (static_cast<int>(contourType)) {
    case 24:
    case 30:
    case 36: return smXX;
    case 25:
    case 31:
    case 37: return smYY;
    case 26:
    case 32:
    case 38: return smZZ;
    case 27:
    case 33:
    case 39: return smXY;
    case 28:
    case 34:
    case 40: return smYZ;
    case 29:
    case 35:
    case 41: return smZX;
    case 42:
    case 45:
    case 48: return smEps1;
    case 43:
    case 46:
    case 49: return smEps2;
    case 44:
    case 47:
    case 50: return smEps3;
    case 66:
    case 61:
    case 51: return smVolumetric;
    case 62:
    case 57:
    case 52: return smDeviatoric;
    case 202:
    case 203:
    case 53: return smPrincipalVector;
    case 227:
    case 231:
    case 235: return smSum2;
    case 228:
    case 232:
    case 236: return smMin2;
    case 229:
    case 233:
    case 237: return smAngle;
    case 230:
    case 234:
    case 238: return smRotation;
    default: return kNoStrainMeasure;
  }
}

}  // namespace

bool TDerivedStrainDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  const TStrainMeasure measure = StrainMeasureOf(context.FContourType);
  if (measure == kNoStrainMeasure) return TDerivedDataProvider::DoGetScalarData(context, value);
  if (measure == smPrincipalVector) {
    value = GetRootVectorData(context).GetVectorLength();
    return true;
  }
  const TStrainRec e =
      GetRootStrainTensorData(context.CreateModifiedCopy(GetVectorContourTypeOfComponent(context.FContourType)));
  switch (measure) {
    case smXX: value = e.Exx; break;
    case smYY: value = e.Eyy; break;
    case smZZ: value = e.Ezz; break;
    case smXY: value = e.Gxy; break;
    case smYZ: value = e.Gyz; break;
    case smZX: value = e.Gzx; break;
    case smEps1: value = e.Eps1(); break;
    case smEps2: value = e.Eps2(); break;
    case smEps3: value = e.Eps3(); break;
    case smVolumetric: value = e.VolumetricStrain(context.GetResultData().Project().IsUpdatedMesh()); break;
    case smDeviatoric: value = e.DeviatoricStrain(); break;
    case smSum2: value = e.GetEpsSum2(); break;
    case smMin2: value = e.GetEpsMin2(); break;
    case smAngle: value = e.GetAngle(); break;
    default: value = e.GetRotation(); break;  // smRotation
  }
  return true;
}

bool TDerivedStrainDataProvider::DoGetVectorData(const TDataQueryContext& context, geometry::TVrkPointRec& value) {
  const auto root = [&](TContourType t) { return GetRootScalarData(context.CreateModifiedCopy(t)); };
  const auto tensor = [&] {
    return GetRootStrainTensorData(context.CreateModifiedCopy(GetVectorContourTypeOfComponent(context.FContourType)));
  };
  value = geometry::TVrkPointRec{0, 0, 0};
  switch (context.FContourType) {
    case ctEps1:
    case ctdEps1:
    case ctPEps1: value = tensor().Dir1(); return true;
    case ctEps2:
    case ctdEps2:
    case ctPEps2: value = tensor().Dir2(); return true;
    case ctEps3:
    case ctdEps3:
    case ctPEps3: value = tensor().Dir3(); return true;
    case ctTotPrincipalStrain: value = {root(ctEps1), root(ctEps2), root(ctEps3)}; return true;
    case ctIncPrincipalStrain: value = {root(ctdEps1), root(ctdEps2), root(ctdEps3)}; return true;
    case ctPhasePrincipalStrain: value = {root(ctPEps1), root(ctPEps2), root(ctPEps3)}; return true;
    default: return TDerivedDataProvider::DoGetVectorData(context, value);
  }
}

// ---- material measures ----

bool TDerivedSoilDataProvider::DoGetScalarData(const TDataQueryContext& context, double& value) {
  const TContourType contourType = context.FContourType;
  switch (contourType) {
    case ctTotalShearStrength:
    case ctRelativeShearStress:
    case ctEquivalentIsotropicStress:
    case ctIsotropicOCR:
    case ctPhi:
    case ctVoidRatio: break;
    default: return TDerivedDataProvider::DoGetScalarData(context, value);
  }
  TResultData& store = context.GetResultData();
  const IProviderProject& project = ProviderProjectOf(store);
  const TMaterialProperties material = project.SoilMaterialProperties(context.GetCluster());
  const auto root = [&](TContourType t) { return GetRootScalarData(context.CreateModifiedCopy(t)); };
  if (contourType == ctVoidRatio) {
    value = GetRootStrainTensorData(context.CreateModifiedCopy(ctEps))
                .GetVoidRatio(material.SoilPropInitialVoidRatio, store.Project().IsUpdatedMesh());
    return true;
  }
  const TStressRec stress = GetRootStressTensorData(context.CreateModifiedCopy(ctSig));
  const runtime::units::TUnitConverter& units = store.Project().PresentationUnitConverter();
  switch (contourType) {
    case ctTotalShearStrength:
    case ctRelativeShearStress: {
      const double sumMSF = project.StepInfo().SumMSF;
      const double height = root(ctHeight);
      const geometry::TVrkPointRec position = GetRootVectorData(context.CreateModifiedCopy(ctXYZ));
      value = contourType == ctTotalShearStrength
                  ? stress.GetTauMax(material, sumMSF, height, position, store.ElasticZones())
                  : stress.GetRelativeShearStress(material, sumMSF, height, position, store.ElasticZones());
      break;
    }
    case ctEquivalentIsotropicStress:
      value = stress.GetEquivalentIsotropicStress(material, root(ctC), project.Is3D(), units);
      break;
    case ctIsotropicOCR:
      value =
          stress.GetIsotropicOCR(material, root(ctC), root(ctIsotropicPreconsolidationStress), project.Is3D(), units);
      break;
    default: value = stress.GetMobilizedPhi(material); break;  // ctPhi
  }
  return true;
}

}  // namespace vrk::results
