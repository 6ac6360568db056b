#pragma once
// The availability sets of the result catalogue under the short codes its
// rows use: P project kinds, C kinds of call, S structure types, N kinds of
// curve point, M soil models, X cross-section kinds, T calculation classes.
// Each kCodes array holds the sets of one letter, entry 0 for code 1.
//
// Copied from the catalogue's own code tables; a set not listed here is not
// used by any report.

#include <array>

#include "model/definitions/data_model_types.h"
#include "model/definitions/project_type.h"

namespace vrk::reports::catalogue {

using namespace vrk::model;  // the set values read as in the code tables

// P sets (ProjectTypeSet).
inline constexpr TProjectTypeSet P1{pt3DKindB, pt2DKindA, pt2DKindB, pt3DKindD,
                                    pt3DKindE, pt3DKindF, pt3DKindG, pt2DKindE};
inline constexpr TProjectTypeSet P2{pt2DKindA, pt2DKindB, pt2DKindE};
inline constexpr TProjectTypeSet P3{pt3DKindD, pt3DKindF, pt3DKindG};
inline constexpr TProjectTypeSet P4{pt3DKindB, pt3DKindD, pt3DKindE, pt3DKindF, pt3DKindG};
inline constexpr TProjectTypeSet P5{};
inline constexpr TProjectTypeSet P6{pt3DKindA, pt3DKindB, pt2DKindA, pt2DKindB, pt3DKindD,
                                    pt3DKindE, pt3DKindF, pt3DKindG, pt2DKindE};
inline constexpr TProjectTypeSet P7{pt2DKindA, pt2DKindB, pt2DKindC, pt2DKindE};
inline constexpr TProjectTypeSet P8{pt3DKindA, pt3DKindB, pt3DKindD, pt3DKindE, pt3DKindF, pt3DKindG};
inline constexpr TProjectTypeSet P9{pt2DKindA, pt2DKindB, pt3DKindD, pt2DKindE};
inline constexpr TProjectTypeSet P10{pt2DKindA, pt2DKindB, pt2DKindC, pt3DKindD, pt2DKindE};
inline constexpr TProjectTypeSet P11{pt3DKindB, pt3DKindD, pt3DKindE};
inline constexpr TProjectTypeSet P12{pt3DKindB, pt2DKindA, pt2DKindB, pt2DKindC,
                                     pt3DKindD, pt3DKindE, pt3DKindF, pt3DKindG};
inline constexpr TProjectTypeSet P13{pt3DKindB, pt2DKindA, pt2DKindB, pt2DKindC, pt3DKindD,
                                     pt3DKindE, pt3DKindF, pt3DKindG, pt2DKindE};
inline constexpr TProjectTypeSet P14{pt3DKindD};
inline constexpr TProjectTypeSet P15{pt3DKindA, pt3DKindB, pt3DKindC, pt3DKindD, pt3DKindE, pt3DKindF, pt3DKindG};
inline constexpr TProjectTypeSet P16{pt3DKindD, pt3DKindF, pt3DKindG, pt2DKindE};
inline constexpr TProjectTypeSet P17{pt2DKindE};
inline constexpr TProjectTypeSet P18{pt3DKindA, pt3DKindB, pt2DKindA, pt2DKindB, pt2DKindC,
                                     pt3DKindD, pt3DKindE, pt3DKindF, pt3DKindG, pt2DKindE};
inline constexpr TProjectTypeSet P19{pt3DKindB, pt2DKindA, pt2DKindB, pt2DKindC, pt3DKindD, pt2DKindE};
inline constexpr TProjectTypeSet P20{pt2DKindA, pt2DKindB, pt2DKindC, pt3DKindD,
                                     pt3DKindE, pt3DKindF, pt3DKindG, pt2DKindE};
inline constexpr TProjectTypeSet P21{pt3DKindB};
inline constexpr TProjectTypeSet P22{pt3DKindD, pt3DKindE, pt3DKindF, pt3DKindG};
inline constexpr TProjectTypeSet P23{pt3DKindA, pt3DKindB};
inline constexpr TProjectTypeSet P24{pt3DKindB, pt2DKindA, pt2DKindB, pt2DKindE};
inline constexpr TProjectTypeSet P25{pt2DKindA, pt2DKindB, pt2DKindC};
inline constexpr TProjectTypeSet P26{pt2DKindB, pt3DKindD, pt2DKindE};
inline constexpr TProjectTypeSet P27{pt3DKindA, pt3DKindB, pt2DKindA, pt2DKindB, pt2DKindC,
                                     pt3DKindD, pt3DKindE, pt3DKindF, pt3DKindG};
inline constexpr TProjectTypeSet P28{pt3DKindB, pt2DKindA, pt2DKindB, pt2DKindC, pt3DKindD, pt3DKindE};
inline constexpr TProjectTypeSet P29{pt2DKindA, pt2DKindB, pt2DKindC, pt3DKindE, pt2DKindE};
inline constexpr TProjectTypeSet P30{pt2DKindA, pt2DKindB, pt2DKindC, pt3DKindE, pt3DKindF, pt3DKindG};
inline constexpr TProjectTypeSet P31{pt2DKindA, pt2DKindB, pt2DKindC, pt3DKindE, pt3DKindF, pt3DKindG, pt2DKindE};
inline constexpr TProjectTypeSet P32{pt2DKindA, pt2DKindB, pt3DKindD, pt3DKindE, pt3DKindF, pt3DKindG, pt2DKindE};
inline constexpr TProjectTypeSet P33{pt2DKindA, pt2DKindC, pt3DKindD, pt2DKindE};
inline constexpr TProjectTypeSet P34{pt3DKindA, pt3DKindB, pt2DKindA, pt2DKindB,
                                     pt2DKindC, pt3DKindC, pt3DKindD, pt3DKindE};
inline constexpr TProjectTypeSet P35{pt3DKindA, pt3DKindB, pt2DKindA, pt2DKindB, pt2DKindC,
                                     pt3DKindC, pt3DKindD, pt3DKindE, pt3DKindF, pt3DKindG};
inline constexpr TProjectTypeSet P36{pt3DKindA, pt3DKindB, pt2DKindA, pt2DKindB,
                                     pt3DKindD, pt3DKindE, pt3DKindF, pt3DKindG};
inline constexpr TProjectTypeSet P37{pt3DKindB, pt2DKindA, pt2DKindB, pt3DKindD, pt3DKindE, pt3DKindF, pt3DKindG};
inline constexpr TProjectTypeSet P38{pt3DKindB, pt2DKindE};
inline constexpr TProjectTypeSet P39{pt3DKindB, pt3DKindD};
inline constexpr TProjectTypeSet P40{pt3DKindB, pt3DKindD, pt3DKindE, pt3DKindF, pt3DKindG, pt2DKindE};
inline constexpr TProjectTypeSet P41{pt3DKindE, pt3DKindF, pt3DKindG};
inline constexpr std::array<TProjectTypeSet, 41> kPCodes = {
    P1,  P2,  P3,  P4,  P5,  P6,  P7,  P8,  P9,  P10, P11, P12, P13, P14, P15, P16, P17, P18, P19, P20, P21,
    P22, P23, P24, P25, P26, P27, P28, P29, P30, P31, P32, P33, P34, P35, P36, P37, P38, P39, P40, P41};

// C sets (CallTypeSet).
inline constexpr TCallTypeSet C1{TCallType::CalculationResults, TCallType::PreviewIntermediateResults};
inline constexpr TCallTypeSet C2{TCallType::CalculationResults};
inline constexpr TCallTypeSet C3{TCallType::GeneratedMesh, TCallType::WaterPreview, TCallType::Preview,
                                 TCallType::CalculationResults, TCallType::PreviewIntermediateResults};
inline constexpr TCallTypeSet C4{TCallType::CalculationResults, TCallType::CurveResults,
                                 TCallType::PreviewIntermediateResults};
inline constexpr TCallTypeSet C5{TCallType::WaterPreview, TCallType::Preview, TCallType::CalculationResults,
                                 TCallType::PreviewIntermediateResults};
inline constexpr TCallTypeSet C6{TCallType::GeneratedMesh, TCallType::WaterPreview, TCallType::Preview,
                                 TCallType::CalculationResults};
inline constexpr TCallTypeSet C7{};
inline constexpr TCallTypeSet C8{TCallType::GeneratedMesh, TCallType::MeshPointSelection, TCallType::Preview,
                                 TCallType::CalculationResults, TCallType::PreviewIntermediateResults};
inline constexpr TCallTypeSet C9{TCallType::GeneratedMesh, TCallType::MeshPointSelection, TCallType::GeneratedMeshQOV2D,
                                 TCallType(9)};
inline constexpr TCallTypeSet C10{TCallType::GeneratedMesh, TCallType::MeshPointSelection, TCallType(9)};
inline constexpr TCallTypeSet C11{TCallType::GeneratedMesh,
                                  TCallType::MeshPointSelection,
                                  TCallType::WaterPreview,
                                  TCallType::Preview,
                                  TCallType::CalculationResults,
                                  TCallType::CurveResults,
                                  TCallType::Surface,
                                  TCallType::GeneratedMeshQOV2D,
                                  TCallType(9),
                                  TCallType::PreviewIntermediateResults};
inline constexpr TCallTypeSet C12{TCallType::GeneratedMesh,      TCallType::MeshPointSelection,
                                  TCallType::WaterPreview,       TCallType::Preview,
                                  TCallType::CalculationResults, TCallType::GeneratedMeshQOV2D};
inline constexpr TCallTypeSet C13{TCallType::GeneratedMesh, TCallType::MeshPointSelection, TCallType::WaterPreview,
                                  TCallType::Preview,       TCallType::GeneratedMeshQOV2D, TCallType(9)};
inline constexpr TCallTypeSet C14{TCallType::WaterPreview, TCallType::Preview};
inline constexpr TCallTypeSet C15{TCallType::WaterPreview, TCallType::Preview, TCallType::CalculationResults};
inline constexpr std::array<TCallTypeSet, 15> kCCodes = {C1, C2,  C3,  C4,  C5,  C6,  C7, C8,
                                                         C9, C10, C11, C12, C13, C14, C15};

// S sets (StructureTypeSet).
inline constexpr TStructureTypeSet S1{fsSoil};
inline constexpr TStructureTypeSet S2{fsSoil,      fsPlate2D,        fsFixedAnchor, fsNodeToNodeAnchor,
                                      fsGeoGrid2D, fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S3{fsRigidBody};
inline constexpr TStructureTypeSet S4{fsInterface};
inline constexpr TStructureTypeSet S5{
    fsSoil,         fsBeam,       fsPlate,       fsPlate2D,          fsWall,  fsInterface, fsGeoGrid,
    fsEmbeddedPile, fsVolumePile, fsFixedAnchor, fsNodeToNodeAnchor, fsFloor, fsGeoGrid2D, fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S6{fsInterface, fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S7{fsSoil, fsBeam,    fsPlate,     fsPlate2D,
                                      fsWall, fsGeoGrid, fsGeoGrid2D, fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S8{fsBeam,
                                      fsPlate,
                                      fsPlate2D,
                                      fsWall,
                                      fsInterface,
                                      fsGeoGrid,
                                      fsEmbeddedPile,
                                      fsVolumePile,
                                      fsNodeToNodeAnchor,
                                      fsAnchorGroutBody,
                                      fsFloor,
                                      fsGeoGrid2D,
                                      fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S9{fsNone};
inline constexpr TStructureTypeSet S10{fsPlate};
inline constexpr TStructureTypeSet S11{fsPlate, fsWall, fsFloor};
inline constexpr TStructureTypeSet S12{fsBeam, fsEmbeddedPile, fsVolumePile, fsNodeToNodeAnchor, fsAnchorGroutBody};
inline constexpr TStructureTypeSet S13{fsPlate, fsWall, fsInterface, fsGeoGrid, fsFloor};
inline constexpr TStructureTypeSet S14{fsBeam, fsEmbeddedPile};
inline constexpr TStructureTypeSet S15{fsBeam, fsPlate, fsGeoGrid, fsPointLoad, fsPointSupport, fsEmbeddedPile};
inline constexpr TStructureTypeSet S16{fsEmbeddedPile, fsNodeToNodeAnchor, fsAnchorGroutBody};
inline constexpr TStructureTypeSet S17{fsSoil,           fsBeam,         fsPlate,       fsPlate2D,          fsGeoGrid,
                                       fsLineLoad,       fsEmbeddedPile, fsFixedAnchor, fsNodeToNodeAnchor, fsGeoGrid2D,
                                       fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S18{fsSoil,      fsBeam,           fsPlate,        fsPlate2D,     fsGeoGrid,
                                       fsPointLoad, fsPointSupport,   fsEmbeddedPile, fsFixedAnchor, fsNodeToNodeAnchor,
                                       fsGeoGrid2D, fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S19{fsSoil, fsPlate, fsInterface, fsGeoGrid, fsDistLoad};
inline constexpr TStructureTypeSet S20{};
inline constexpr TStructureTypeSet S21{fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S22{fsFixedAnchor, fsNodeToNodeAnchor};
inline constexpr TStructureTypeSet S23{fsNone, fsPointLoad};
inline constexpr TStructureTypeSet S24{fsPlate, fsPlate2D, fsGeoGrid, fsGeoGrid2D};
inline constexpr TStructureTypeSet S25{fsPlate, fsWall, fsGeoGrid, fsFloor};
inline constexpr TStructureTypeSet S26{fsPlate2D};
inline constexpr TStructureTypeSet S27{fsBeam,         fsPlate,     fsPlate2D,        fsInterface,
                                       fsEmbeddedPile, fsGeoGrid2D, fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S28{fsBeam, fsPlate2D, fsInterface, fsEmbeddedPile, fsGeoGrid2D, fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S29{fsEmbeddedPile, fsAnchorGroutBody};
inline constexpr TStructureTypeSet S30{fsEmbeddedPile, fsNodeToNodeAnchor, fsAnchorGroutBody, fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S31{fsFixedAnchor};
inline constexpr TStructureTypeSet S32{fsGeoGrid};
inline constexpr TStructureTypeSet S33{fsNodeToNodeAnchor};
inline constexpr TStructureTypeSet S34{fsNone, fsDistLoad};
inline constexpr TStructureTypeSet S35{fsPlate, fsPlate2D, fsFloor, fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S36{fsPlate, fsPlate2D, fsGeoGrid, fsFloor, fsGeoGrid2D, fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S37{fsPlate, fsWall};
inline constexpr TStructureTypeSet S38{fsPlate2D, fsGeoGrid2D};
inline constexpr TStructureTypeSet S39{fsBeam,    fsPlate,        fsPlate2D, fsWall,      fsInterface,
                                       fsGeoGrid, fsEmbeddedPile, fsFloor,   fsGeoGrid2D, fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S40{fsBeam,
                                       fsPlate,
                                       fsPlate2D,
                                       fsWall,
                                       fsInterface,
                                       fsGeoGrid,
                                       fsEmbeddedPile,
                                       fsVolumePile,
                                       fsNodeToNodeAnchor,
                                       fsAnchorGroutBody,
                                       fsGeoGrid2D,
                                       fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S41{fsBeam, fsVolumePile};
inline constexpr TStructureTypeSet S42{fsGeoGrid, fsGeoGrid2D};
inline constexpr TStructureTypeSet S43{fsNone, fsFixedAnchor};
inline constexpr TStructureTypeSet S44{fsNone, fsLineLoad};
inline constexpr TStructureTypeSet S45{fsNone, fsNodeToNodeAnchor};
inline constexpr TStructureTypeSet S46{fsNone, fsSoil};
inline constexpr TStructureTypeSet S47{
    fsNone,    fsSoil,         fsBeam,       fsPlate,       fsPlate2D,         fsWall,  fsInterface,
    fsGeoGrid, fsEmbeddedPile, fsVolumePile, fsFixedAnchor, fsAnchorGroutBody, fsFloor, fsGeoGrid2D};
inline constexpr TStructureTypeSet S48{fsNone, fsWDistLoad};
inline constexpr TStructureTypeSet S49{fsPlate, fsFloor};
inline constexpr TStructureTypeSet S50{fsPlate, fsGeoGrid, fsNodeToNodeAnchor};
inline constexpr TStructureTypeSet S51{fsPlate, fsInterface, fsGeoGrid, fsNodeToNodeAnchor};
inline constexpr TStructureTypeSet S52{fsPlate, fsPlate2D, fsFloor};
inline constexpr TStructureTypeSet S53{fsPlate, fsPlate2D, fsWall, fsInterface, fsGeoGrid, fsFloor};
inline constexpr TStructureTypeSet S54{fsPlate, fsWall, fsInterface, fsGeoGrid, fsEmbeddedPile, fsNodeToNodeAnchor,
                                       fsFloor};
inline constexpr TStructureTypeSet S55{fsPlate2D, fsFloor, fsGeoGrid2D, fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S56{fsPlate2D, fsNodeToNodeAnchor, fsGeoGrid2D};
inline constexpr TStructureTypeSet S57{fsPointSupport, fsFixedAnchor};
inline constexpr TStructureTypeSet S58{fsSoil, fsBeam, fsPlate, fsPlate2D, fsWall, fsGeoGrid2D, fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S59{fsSoil,      fsBeam,     fsPlate,        fsPlate2D,    fsWall,
                                       fsInterface, fsGeoGrid,  fsEmbeddedPile, fsVolumePile, fsNodeToNodeAnchor,
                                       fsFloor,     fsGeoGrid2D};
inline constexpr TStructureTypeSet S60{fsSoil,      fsBeam,      fsPlate,          fsPlate2D,    fsWall,
                                       fsInterface, fsGeoGrid,   fsEmbeddedPile,   fsVolumePile, fsNodeToNodeAnchor,
                                       fsFloor,     fsGeoGrid2D, fsEmbeddedPileRow};
inline constexpr TStructureTypeSet S61{fsSoil,         fsBeam,       fsPlate,           fsWall, fsInterface, fsGeoGrid,
                                       fsEmbeddedPile, fsVolumePile, fsNodeToNodeAnchor};
inline constexpr std::array<TStructureTypeSet, 61> kSCodes = {
    S1,  S2,  S3,  S4,  S5,  S6,  S7,  S8,  S9,  S10, S11, S12, S13, S14, S15, S16, S17, S18, S19, S20, S21,
    S22, S23, S24, S25, S26, S27, S28, S29, S30, S31, S32, S33, S34, S35, S36, S37, S38, S39, S40, S41, S42,
    S43, S44, S45, S46, S47, S48, S49, S50, S51, S52, S53, S54, S55, S56, S57, S58, S59, S60, S61};

// N sets (NSPMPTypeSet).
inline constexpr TNSPMPTypeSet N1{nspmpNode, nspmpStructureNode};
inline constexpr TNSPMPTypeSet N2{nspmpStructureNode};
inline constexpr TNSPMPTypeSet N3{nspmpStressPoint};
inline constexpr TNSPMPTypeSet N4{nspmpStressPoint, nspmpSoilMaterialPoint};
inline constexpr TNSPMPTypeSet N5{nspmpNode, nspmpStressPoint};
inline constexpr TNSPMPTypeSet N6{nspmpNode, nspmpStressPoint, nspmpStructureNode};
inline constexpr TNSPMPTypeSet N7{nspmpNode};
inline constexpr TNSPMPTypeSet N8{};
inline constexpr TNSPMPTypeSet N9{nspmpStructureElement};
inline constexpr TNSPMPTypeSet N10{nspmpStructureNode, nspmpStructureStressPoint};
inline constexpr TNSPMPTypeSet N11{nspmpStressPoint, nspmpStructureStressPoint};
inline constexpr TNSPMPTypeSet N12{nspmpStructureStressPoint};
inline constexpr TNSPMPTypeSet N13{nspmpSoilElement};
inline constexpr TNSPMPTypeSet N14{nspmpNode, nspmpStressPoint, nspmpStructureNode, nspmpStructureStressPoint};
inline constexpr TNSPMPTypeSet N15{nspmpNode, nspmpStressPoint, nspmpStructureNode, nspmpSoilMaterialPoint};
inline constexpr TNSPMPTypeSet N16{nspmpNode, nspmpSoilMaterialPoint};
inline constexpr TNSPMPTypeSet N17{nspmpNode, nspmpStressPoint, nspmpSoilElement};
inline constexpr TNSPMPTypeSet N18{nspmpNode, nspmpStructureNode, nspmpSoilMaterialPoint};
inline constexpr TNSPMPTypeSet N19{nspmpStructureNode, nspmpSoilMaterialPoint};
inline constexpr std::array<TNSPMPTypeSet, 19> kNCodes = {N1,  N2,  N3,  N4,  N5,  N6,  N7,  N8,  N9, N10,
                                                          N11, N12, N13, N14, N15, N16, N17, N18, N19};

// M sets (SoilModelSet).
inline constexpr TSoilModelTypeSet M1{smNone,
                                      smLinearElastic,
                                      smMohrCoulomb,
                                      smHardeningSoil,
                                      smHSSmall,
                                      smSoftSoil,
                                      smSoftSoilCreep,
                                      smJointedRock,
                                      smModifiedCamClay,
                                      smUserDefined,
                                      smAnisotropicShearStrength,
                                      smHoekBrown,
                                      smSekiguchiOhta,
                                      smSekiguchiOhtaEVP,
                                      smConcrete,
                                      smUBC3DQLM};
inline constexpr TSoilModelTypeSet M2{
    smLinearElastic, smMohrCoulomb,   smHardeningSoil,    smHSSmall,     smSoftSoil,
    smSoftSoilCreep, smJointedRock,   smModifiedCamClay,  smUserDefined, smAnisotropicShearStrength,
    smHoekBrown,     smSekiguchiOhta, smSekiguchiOhtaEVP, smConcrete,    smUBC3DQLM};
inline constexpr TSoilModelTypeSet M3{smNone};
inline constexpr TSoilModelTypeSet M4{};
inline constexpr TSoilModelTypeSet M5{smConcrete};
inline constexpr TSoilModelTypeSet M6{smNone,     smLinearElastic, smMohrCoulomb, smHardeningSoil,   smHSSmall,
                                      smSoftSoil, smSoftSoilCreep, smJointedRock, smModifiedCamClay, smUserDefined,
                                      smConcrete, smUBC3DQLM};
inline constexpr TSoilModelTypeSet M7{smUBC3DQLM};
inline constexpr TSoilModelTypeSet M8{smHSSmall};
inline constexpr TSoilModelTypeSet M9{
    smLinearElastic, smMohrCoulomb,   smHardeningSoil,   smHSSmall,     smSoftSoil,
    smSoftSoilCreep, smJointedRock,   smModifiedCamClay, smUserDefined, smAnisotropicShearStrength,
    smHoekBrown,     smSekiguchiOhta, smSekiguchiOhtaEVP};
inline constexpr TSoilModelTypeSet M10{smMohrCoulomb,     smHardeningSoil, smHSSmall,
                                       smSoftSoil,        smSoftSoilCreep, smJointedRock,
                                       smModifiedCamClay, smUserDefined,   smAnisotropicShearStrength,
                                       smHoekBrown,       smSekiguchiOhta, smSekiguchiOhtaEVP,
                                       smConcrete,        smUBC3DQLM};
inline constexpr TSoilModelTypeSet M11{smAnisotropicShearStrength};
inline constexpr TSoilModelTypeSet M12{smHardeningSoil,   smHSSmall,       smSoftSoil,        smSoftSoilCreep,
                                       smModifiedCamClay, smSekiguchiOhta, smSekiguchiOhtaEVP};
inline constexpr TSoilModelTypeSet M13{smHardeningSoil, smHSSmall};
inline constexpr TSoilModelTypeSet M14{smHardeningSoil, smHSSmall, smSoftSoil, smSoftSoilCreep};
inline constexpr TSoilModelTypeSet M15{smUserDefined, smConcrete, smUBC3DQLM};
inline constexpr TSoilModelTypeSet M16{smLinearElastic, smMohrCoulomb,   smUserDefined,      smAnisotropicShearStrength,
                                       smHoekBrown,     smSekiguchiOhta, smSekiguchiOhtaEVP, smConcrete,
                                       smUBC3DQLM};
inline constexpr TSoilModelTypeSet M17{smLinearElastic, smUBC3DQLM};
inline constexpr TSoilModelTypeSet M18{smMohrCoulomb,
                                       smHardeningSoil,
                                       smHSSmall,
                                       smSoftSoil,
                                       smSoftSoilCreep,
                                       smUserDefined,
                                       smAnisotropicShearStrength,
                                       smHoekBrown,
                                       smSekiguchiOhta,
                                       smSekiguchiOhtaEVP};
inline constexpr TSoilModelTypeSet M19{smMohrCoulomb, smModifiedCamClay, smUserDefined,     smAnisotropicShearStrength,
                                       smHoekBrown,   smSekiguchiOhta,   smSekiguchiOhtaEVP};
inline constexpr TSoilModelTypeSet M20{smSoftSoil, smSoftSoilCreep, smModifiedCamClay, smSekiguchiOhta,
                                       smSekiguchiOhtaEVP};
inline constexpr std::array<TSoilModelTypeSet, 20> kMCodes = {M1,  M2,  M3,  M4,  M5,  M6,  M7,  M8,  M9,  M10,
                                                              M11, M12, M13, M14, M15, M16, M17, M18, M19, M20};

// X sets (CrossSectionModeSet).
inline constexpr TCrossSectionSet X1{cstNone, cstHorizontal, cstVertical, cstFree, cst2D, cst3DLine};
inline constexpr TCrossSectionSet X2{cstNone};
inline constexpr TCrossSectionSet X3{cstNone, cstHorizontal, cstVertical, cstFree};
inline constexpr TCrossSectionSet X4{cstNone, cstHorizontal, cstVertical, cstFree, cst2D};
inline constexpr TCrossSectionSet X5{};
inline constexpr TCrossSectionSet X6{cstNone, cstHorizontal, cstVertical, cstFree, cst3DLine};
inline constexpr TCrossSectionSet X7{cstVertical};
inline constexpr TCrossSectionSet X8{cst2D};
inline constexpr TCrossSectionSet X9{cstVertical, cst2D};
inline constexpr TCrossSectionSet X10{cstHorizontal, cstVertical, cstFree};
inline constexpr TCrossSectionSet X11{cstHorizontal, cstVertical, cstFree, cst2D};
inline constexpr std::array<TCrossSectionSet, 11> kXCodes = {X1, X2, X3, X4, X5, X6, X7, X8, X9, X10, X11};

// T sets (TestableCalculationTypeSet).
inline constexpr TTestableCalculationTypeSet T1{tctOther,     tct2DDynamics,   tct2DFlow,    tct2DAdvancedTPP,
                                                tct2DClassic, tct2DClassicEPP, tct2DAdvanced};
inline constexpr TTestableCalculationTypeSet T2{tctOther,     tct2DDynamics,   tct2DAdvancedTPP,
                                                tct2DClassic, tct2DClassicEPP, tct2DAdvanced};
inline constexpr TTestableCalculationTypeSet T3{};
inline constexpr TTestableCalculationTypeSet T4{tctOther, tct2DDynamics};
inline constexpr TTestableCalculationTypeSet T5{tctOther,         tct2DDynamics, tct2DFlow,
                                                tct2DAdvancedTPP, tct2DClassic,  tct2DClassicEPP};
inline constexpr TTestableCalculationTypeSet T6{tctOther, tct2DDynamics, tct2DClassic, tct2DClassicEPP, tct2DAdvanced};
inline constexpr TTestableCalculationTypeSet T7{tct2DClassicEPP};
inline constexpr TTestableCalculationTypeSet T8{tctOther, tct2DDynamics, tct2DFlow, tct2DAdvancedTPP};
inline constexpr std::array<TTestableCalculationTypeSet, 8> kTCodes = {T1, T2, T3, T4, T5, T6, T7, T8};

}  // namespace vrk::reports::catalogue
