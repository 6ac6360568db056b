#pragma once
// The enumerations shared by the whole data model. Ordinals are fixed: they
// are stored in files, settings and sets. Each is stored in one byte.
// Generated table; edit with care: every entry is pinned by model_tests.

#include <cstdint>
#include <initializer_list>

namespace vrk::model {

// The kinds of structural element, and soil.
// Nine values are spelled differently in StructureTypeIdentifiers.
enum TStructureType : std::uint8_t {
  fsNone = 0,
  fsSoil = 1,
  fsBeam = 2,
  fsPlate = 3,
  fsPlate2D = 4,
  fsWall = 5,
  fsInterface = 6,
  fsGeoGrid = 7,
  fsDistLoad = 8,
  fsLineLoad = 9,
  fsPointLoad = 10,
  fsPointSupport = 11,
  fsWDistLoad = 12,
  fsPrediscDispl = 13,
  fsWell = 14,
  fsDrain = 15,
  fsHeatpipe = 16,
  fsEmbeddedPile = 17,
  fsVolumePile = 18,
  fsFixedAnchor = 19,
  fsNodeToNodeAnchor = 20,
  fsAnchorGroutBody = 21,
  fsFloor = 22,
  fsGeoGrid2D = 23,
  fsHingePoint = 24,
  fsSurfaceDrain = 25,
  fsEmbeddedPileRow = 26,
  fsRigidBody = 27,
};
inline constexpr int kStructureTypeCount = 28;

// Whether "type" is one of "types".
constexpr bool IsOneOf(TStructureType type, std::initializer_list<TStructureType> types) {
  for (TStructureType t : types)
    if (t == type) return true;
  return false;
}

// The soil-model classes of the data model (the material library numbers
// its soil models on its own).
enum TSoilModelType : std::uint8_t {
  smNone = 0,
  smLinearElastic = 1,
  smMohrCoulomb = 2,
  smHardeningSoil = 3,
  smHSSmall = 4,
  smSoftSoil = 5,
  smSoftSoilCreep = 6,
  smJointedRock = 7,
  smModifiedCamClay = 8,
  smUserDefined = 9,
  smAnisotropicShearStrength = 10,
  smHoekBrown = 11,
  smSekiguchiOhta = 12,
  smSekiguchiOhtaEVP = 13,
  smConcrete = 14,
  smUBC3DQLM = 15,
};
inline constexpr int kSoilModelTypeCount = 16;

// The kinds of cross section.
enum TCrossSectionType : std::uint8_t {
  cstNone = 0,
  cstHorizontal = 1,
  cstVertical = 2,
  cstFree = 3,
  cst2D = 4,
  cst3DLine = 5,
};
inline constexpr int kCrossSectionTypeCount = 6;

// The kinds of soil element.
enum TSoilElemType : std::uint8_t {
  set3DTetra10Nodes = 0,
  set3DPrism15Nodes = 1,
  set3DTetra4Nodes = 2,
  set2DTriangle3Nodes = 3,
  set2DTriangle6Nodes = 4,
  set2DTriangle15Nodes = 5,
};
inline constexpr int kSoilElemTypeCount = 6;

// The load system of a load.
enum TLoadType : std::uint8_t {
  LoadTypeNone = 0,
  LoadTypeA = 1,
  LoadTypeB = 2,
};
inline constexpr int kLoadTypeCount = 3;

// The analysis type of a 2D project.
enum TAnalysisType : std::uint8_t {
  atPlaneStrain = 0,
  atAxisymmetric = 1,
  atUndefined = 2,
};
inline constexpr int kAnalysisTypeCount = 3;

// The calculation mode of a project.
enum TCalculationMode : std::uint8_t {
  cmClassic = 0,
  cmAdvanced = 1,
  cmFlow = 2,
};
inline constexpr int kCalculationModeCount = 3;

// The calculation type of a phase.
enum TCalculationType : std::uint8_t {
  calUndefined = 0,
  calInitial = 1,
  calUpdatedMesh = 2,
  calElastic = 3,
  calPlastic = 4,
  calConsolidation = 5,
  calViscous = 6,
  calGroundwater = 7,
  calDynamic = 8,
  calCoupled = 9,
  calTransient = 10,
  calSteadyState = 11,
};
inline constexpr int kCalculationTypeCount = 12;

// Families of calculations that the tests of the kernel tell apart.
enum TTestableCalculationType : std::uint8_t {
  tctOther = 0,
  tct2DDynamics = 1,
  tct2DFlow = 2,
  tct2DAdvancedTPP = 3,
  tct2DClassic = 4,
  tct2DClassicEPP = 5,
  tct2DAdvanced = 6,
};
inline constexpr int kTestableCalculationTypeCount = 7;

// The kinds of point a curve is drawn for.
enum TCurvePointType : std::uint8_t {
  cptNode = 0,
  cptStressPoint = 1,
  cptMaterialPoint = 2,
};
inline constexpr int kCurvePointTypeCount = 3;

// The kinds of curve and selection point.
enum TNSPMPType : std::uint8_t {
  nspmpNode = 0,
  nspmpStressPoint = 1,
  nspmpStructureNode = 2,
  nspmpStructureStressPoint = 3,
  nspmpSoilElement = 4,
  nspmpStructureElement = 5,
  nspmpSoilMaterialPoint = 6,
  nspmpStructureMaterialPoint = 7,
};
inline constexpr int kNSPMPTypeCount = 8;

// Whether a curve point was chosen before or after the calculation.
enum TCurvePointCalcOrigin : std::uint8_t {
  cpcoPreCalc = 0,
  cpcoPostCalc = 1,
};
inline constexpr int kCurvePointCalcOriginCount = 2;

// The physical kind of a value, deciding its unit and conversion.
enum TUnitType : std::uint8_t {
  utUndefined = 0,
  utNone = 1,
  utRatio = 2,
  utPercentage = 3,
  utTemperature = 4,
  utDistance = 5,
  utAngle = 6,
  utVelocity = 7,
  utAcceleration = 8,
  utDeformation = 9,
  utStrain = 10,
  utStress = 11,
  utRelativeStress = 12,
  utLinearMoment = 13,
  utPlaneMoment = 14,
  utForce = 15,
  utLinearForce = 16,
  utEnergy = 17,
  utFlowField = 18,
  utTime = 19,
  utPointForce = 20,
  utVolume = 21,
  utArea = 22,
  utTotalDischarge = 23,
  utDynamicTime = 24,
  utTemperaturePerLength = 25,
  utVapourflux = 26,
  utGlobalLinearForce = 27,
  utPointLoad = 28,
  utLineLoad = 29,
  utAreaLoad = 30,
  utTotalDischargeHeatFlux = 31,
  utTotalDischargeVapourFlux = 32,
  utAccelerationInG = 33,
  utFlowRatePerLength = 34,
  utStressPerLength = 35,
  utRotationalVelocity = 36,
  utRotationalAcceleration = 37,
  utVolumetricWeight = 38,
};
inline constexpr int kUnitTypeCount = 39;

// The kind of row a result table shows.
enum TTableDataType : std::uint8_t {
  tdtUndefined = 0,
  tdElementNodes = 1,
  tdElementStressPoints = 2,
  tdStructureNodes = 3,
  tdStructureStressPoints = 4,
  tdSoilElements = 5,
  tdStructureElements = 6,
  tdSoilMaterialPoints = 7,
  tdStructureMaterialPoints = 8,
};
inline constexpr int kTableDataTypeCount = 9;

// The kinds of model component that views and tables can select, show or
// hide. Values 4 to 12 also code the sides of soil elements. Ordinals 18,
// 33, 38 and 39 have no identifier and an empty caption.
enum TModelComponentType : std::uint8_t {
  esNone = 0,
  esPhreaticSurface = 1,
  esModelSurface = 2,
  esSoil_Triangle_2D = 3,
  esSoil_Tr_Front = 4,
  esSoil_Tr_Rear = 5,
  esSoil_Rect_SideA = 6,
  esSoil_Rect_SideB = 7,
  esSoil_Rect_SideC = 8,
  esSoil_TSide_1 = 9,
  esSoil_TSide_2 = 10,
  esSoil_TSide_3 = 11,
  esSoil_TSide_4 = 12,
  esDistWaterLoad = 13,
  esDistLoad = 14,
  esLineLoad = 15,
  esPointLoad = 16,
  esBeam = 17,
  // 18: no name
  esPlate = 19,
  esPointSupport = 20,
  esInterface = 21,
  esGeoGrid = 22,
  esHeatpipe = 23,
  esEmbeddedPile = 24,
  esVolumePile = 25,
  esFixedNodeAnchor = 26,
  esNodeToNodeAnchor = 27,
  esAnchorGroutBody = 28,
  esNode = 29,
  esStressPoint = 30,
  esDrain = 31,
  esWell = 32,
  // 33: no name
  esPrescribedDispl = 34,
  esClusterBorder = 35,
  esHingePoint = 36,
  esEmbeddedPileRow = 37,
  // 38: no name
  // 39: no name
};
inline constexpr int kModelComponentTypeCount = 40;

// Why the viewer was started, that is which data of the project it shows.
// The names are the texts of the command-line key "calltype"; 9 and 10
// have none.
enum class TCallType : std::uint8_t {
  Undefined = 0,
  GeneratedMesh = 1,
  MeshPointSelection = 2,
  WaterPreview = 3,
  Preview = 4,
  CalculationResults = 5,
  CurveResults = 6,
  Surface = 7,
  GeneratedMeshQOV2D = 8,
  // 9: no name
  // 10: no name
  PreviewIntermediateResults = 11,
};
inline constexpr int kCallTypeCount = 12;

// The groups of quantities that share one scale factor of a plot.
enum TScaleGroup : std::uint8_t {
  sgUndefined = 0,
  sgDeformation = 1,
  sgConnectivityPlot = 2,
  sgTotalDisplacement = 3,
  sgIncrementalDisplacement = 4,
  sgVelocity = 5,
  sgAcceleration = 6,
  sgTotalStrain = 7,
  sgIncrementalStrain = 8,
  sgPhaseStrain = 9,
  sgStress = 10,
  sgFlow = 11,
  sgOCR = 12,
  sgGWHead = 13,
  sgSaturation = 14,
  sgTemperature = 15,
  sgForce = 16,
  sgMoment = 17,
  sgE = 18,
  sgC = 19,
  sgPhi = 20,
  sgVoidRatio = 21,
  sgStateParameter = 22,
  sgPhaseDisplacement = 23,
  sgLoadPoint = 24,
  sgWaterLoad = 25,
  sgForcesLoad = 26,
  sgForcesForce = 27,
  sgAngle = 28,
  sgPrescDispl = 29,
  sgAccelerationInG = 30,
  sgVolume = 31,
  sgArea = 32,
  sgLoadLine = 33,
  sgLoadArea = 34,
  sgTemperaturePerLength = 35,
  sgStructuralForcesNormalForce = 36,
  sgStructuralForcesShearForce = 37,
  sgStructuralForcesBendingMoment = 38,
  sgReactionForce = 39,
  sgBendingMomentX = 40,
  sgBendingMomentY = 41,
  sgBendingMomentZ = 42,
  sgLocalAxes = 43,
};
inline constexpr int kScaleGroupCount = 44;

// The plasticity indicator of a stress point. Its values have no names in
// the program: they are shown by PlasticPointCaptions() and tested by ordinal.
enum TPlasticPointType : std::uint8_t {};
inline constexpr int kPlasticPointTypeCount = 19;

}  // namespace vrk::model
