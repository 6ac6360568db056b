// The rows of the parameter-kind table, one per TMatPropKind in ordinal
// order, and the value names of the kinds. Constant-initialised, so the
// table is complete before any code runs.

#include <string>
#include <string_view>

#include "materials/kinds/material_types.h"

namespace vrk::materials {

namespace un = runtime::units;

// Rows with no unit and no bounds hold unDummy and 0, 0 (unlimited).
// 1/15 and 2/15 are written as quotients so they are the nearest doubles.
constinit const std::array<TParameterInfo, kMatPropKindCount> ParameterInfoArray = {{
    {"Not set", "Not set", un::unDummy, 0.0, 0.0},                               // ppNull
    {"Not set", "Not set", un::unDummy, 0.0, 0.0},                               // ppInitialize
    {"Eref", "E", un::unPressure, 0.0, 1E38},                                    // ppERef
    {"nu", "ν (nu)", un::unDummy, 0.0, 0.499},                                   // ppNu
    {"Gref", "G", un::unPressure, 0.0, 1E38},                                    // ppGRef
    {"Eoed", "E_oed#", un::unPressure, 0.0, 1E38},                               // ppEOed
    {"Rinter", "R_inter#", un::unDummy, 0.01, 1.0},                              // ppRInter
    {"RinterResidualStrength", "R_inter, residual#", un::unDummy, 0.0, 1.0},     // ppRInterRsdStrength
    {"ConsiderGapClosure", "Consider gap closure", un::unDummy, 0.0, 0.0},       // ppConsiderGapClosure
    {"Dinter", "δ_inter#", un::unDummy, 0.0, 1E38},                              // ppDInter
    {"phi", "φ (phi)", un::unAngle, 0.0, 89.0},                                  // ppPhi
    {"kappa", "κ (kappa)", un::unDummy, 1E-10, 1E38},                            // ppKappa
    {"lambda", "λ (lambda)", un::unDummy, 1E-10, 1E38},                          // ppLambda
    {"kappaModified", "κ* (kappa*)", un::unDummy, -1E38, 1E38},                  // ppKappaModified
    {"lambdaModified", "λ* (lambda*)", un::unDummy, -1E38, 1E38},                // ppLambdaModified
    {"Cc", "C_c#", un::unDummy, -1E38, 1E38},                                    // ppCc
    {"Cs", "C_s#", un::unDummy, -1E38, 1E38},                                    // ppCs
    {"Ca", "C_α#", un::unDummy, -1E38, 1E38},                                    // ppCa
    {"cref", "c_ref#", un::unPressure, 0.0, 1E38},                               // ppCRef
    {"psi", "ψ (psi)", un::unAngle, -89.0, 89.0},                                // ppPsi
    {"EA", "EA_1#", un::unLinload, -1E38, 1E38},                                 // ppEAy
    {"EI", "EI", un::unBendingStiffnessPerLength, -1E38, 1E38},                  // ppEI
    {"d", "d", un::unLength, -1E38, 1E38},                                       // ppD
    {"EA", "EA", un::unForce, 0.0, 1E38},                                        // ppEA
    {"EAPerLength", "EA/L_spacing#", un::unLinload, -1E38, 1E38},                // ppEAPerLength
    {"Lspacing", "L_spacing#", un::unLength, 0.0, 1E38},                         // ppLSpacing
    {"E50ref", "E_50#^ref#", un::unPressure, 0.0, 1E38},                         // ppE50Ref
    {"EoedRef", "E_oed#^ref#", un::unPressure, -1E38, 1E38},                     // ppEOedRef
    {"EurRef", "E_ur#^ref#", un::unPressure, -1E38, 1E38},                       // ppEUrRef
    {"powerm", "power (m)", un::unDummy, 0.0, 1.0},                              // ppPower
    {"Eref50", "E_ref50#", un::unPressure, -1E38, 1E38},                         // ppERef50
    {"ErefOed", "E_ref#^oed#", un::unPressure, -1E38, 1E38},                     // ppERefOed
    {"ErefUr", "E_ur#^ref#", un::unPressure, -1E38, 1E38},                       // ppERefUr
    {"ErefOed50", "E_oed#^ref#/E_50#^ref#", un::unDummy, -1E38, 1E38},           // ppERefOedDiv50
    {"ErefUr50", "E_ur#^ref#/E_50#^ref#", un::unDummy, -1E38, 1E38},             // ppERefUrDiv50
    {"LambdaKappa", "λ/κ", un::unDummy, -1E38, 1E38},                            // ppLambdaDivKappa
    {"Mp", "M_p#", un::unBendingMomentPerLength, -1E38, 1E38},                   // ppMp
    {"Np", "N_p,1#", un::unLinload, -1E38, 1E38},                                // ppNp
    {"FMaxTens", "| F_max,tens# |", un::unForce, 0.0, 1E38},                     // ppMaxTens
    {"FMaxComp", "| F_max,comp# |", un::unForce, 0.0, 1E38},                     // ppMaxComp
    {"FMaxTensPerLength", "FMaxTensPerLength", un::unLinload, -1E38, 1E38},      // ppMaxTensPerLength
    {"FMaxCompPerLength", "FMaxCompPerLength", un::unLinload, -1E38, 1E38},      // ppMaxCompPerLength
    {"Pref", "p_ref#", un::unPressure, 0.0, 1E38},                               // ppPref
    {"Rf", "R_f#", un::unDummy, 0.001, 1.0},                                     // ppRf
    {"M", "M", un::unDummy, 0.0, 1E38},                                          // ppM
    {"Kfac", "K_fac#", un::unDummy, -1E38, 1E38},                                // ppKFac
    {"Gi0ref", "G_i0#^ref#", un::unPressure, 0.0, 1E38},                         // ppGi0Ref
    {"K0nc", "K_0#^nc#", un::unDummy, 0.0, 1.0},                                 // ppK0Nc
    {"einit", "e_init#", un::unDummy, 0.0, 999.0},                               // ppEinit
    {"emin", "e_min#", un::unDummy, 0.0, 999.0},                                 // ppEMin
    {"emax", "e_max#", un::unDummy, 0.0, 999.0},                                 // ppEMax
    {"User", "User-defined", un::unDummy, -1E38, 1E38},                          // ppUser
    {"alpha1", "α_1# (alpha 1)", un::unAngle, -180.0, 180.0},                    // ppAlpha
    {"alpha2", "α_2# (alpha 2)", un::unAngle, -180.0, 180.0},                    // ppAlpha2
    {"G", "G", un::unPressure, 0.0, 1E38},                                       // ppG
    {"MuModified", "μ*", un::unDummy, -1E38, 1E38},                              // ppMuModified
    {"G0ref", "G_0#^ref#", un::unPressure, -1E38, 1E38},                         // ppG0ref
    {"gamma07", "γ_0.7#", un::unDummy, -1E38, 1E38},                             // ppGamma07
    {"verticalref", "verticalref", un::unLength, -1E38, 1E38},                   // ppVerticalRef
    {"cinc", "c_inc#", un::unPressurePerLength, -1E38, 1E38},                    // ppCIncr
    {"K0", "K_0#", un::unDummy, -1E38, 1E38},                                    // ppK0
    {"gammaUnsat", "γ_unsat#", un::unVolumetricWeight, 0.0, 1E38},               // ppGammaUnsat
    {"gammaSat", "γ_sat#", un::unVolumetricWeight, 0.0, 1E38},                   // ppGammaSat
    {"perm_primary_horizontal_axis", "k_primary#", un::unSpeed, 0.0, 1E38},      // ppPermPrimaryHorizontal
    {"perm_vertical_axis", "k_vertical#", un::unSpeed, 0.0, 1E38},               // ppPermVertical
    {"perm_secondary_horizontal_axis", "k_secondary#", un::unSpeed, 0.0, 1E38},  // ppPermSecondaryHorizontal
    {"TensileStrength", "Tensile strength", un::unPressure, 0.0, 1E38},          // ppTension
    {"UDPower", "UD-Power", un::unDummy, 0.0, 1.0},                              // ppUDPower
    {"verticalinc", "vertical_inc#", un::unDummy, -1E38, 1E38},                  // ppVerticalIncr
    {"Ginc", "G_inc#", un::unPressurePerLength, -1E38, 1E38},                    // ppGIncr
    {"ninit", "n_init#", un::unDummy, -1E38, 1E38},                              // ppNinit
    {"nmin", "n_min#", un::unDummy, -1E38, 1E38},                                // ppNMin
    {"nmax", "n_max#", un::unDummy, -1E38, 1E38},                                // ppNMax
    {"gammaPore", "γ_pore#", un::unDummy, 0.0, 1E38},                            // ppGammaPore
    {"RayleighAlpha", "Rayleigh α", un::unDummy, -1000.0, 1000.0},               // ppRayleighAlpha
    {"RayleighBeta", "Rayleigh β", un::unDummy, -1000.0, 1000.0},                // ppRayleighBeta
    {"ck", "c_k#", un::unDummy, -1E38, 1E38},                                    // ppCk
    {"nuu", "ν_u#", un::unDummy, -1E38, 1E38},                                   // ppNuU
    {"UDPRef", "UD-P^ref#", un::unPressure, -1E38, 1E38},                        // ppUDPRef
    {"w", "w", un::unLinloadPerLength, 0.0, 1E38},                               // ppW2d
    {"w", "γ", un::unVolumetricWeight, 0.0, 1E38},                               // ppW3d
    {"EA", "EA", un::unForce, 0.0, 1E38},                                        // ppEAAnchor
    {"Fmax", "| F_max# |", un::unForce, 0.0, 1E38},                              // ppFmaxAnchor
    {"E", "E", un::unPressure, 0.0, 1E38},                                       // ppE
    {"A", "A", un::unArea, 0.0, 1E38},                                           // ppA
    {"Tstart", "T_skin, start, max#", un::unLinload, 0.0, 1E38},                 // ppTtop
    {"Tend", "T_skin, end, max#", un::unLinload, 0.0, 1E38},                     // ppTbottom
    {"Iyy", "I_3#", un::unLength4, 0.0, 1E38},                                   // ppIyy
    {"Izz", "I_2#", un::unLength4, 0.0, 1E38},                                   // ppIzz
    {"Iyz", "I_23#", un::unLength4, 0.0, 1E38},                                  // ppIyz
    {"EA", "EA/L", un::unLinload, 0.0, 1E38},                                    // ppEAL
    {"EA1", "EA_1#", un::unLinload, 0.0, 1E38},                                  // ppEA1
    {"EA2", "EA_2#", un::unLinload, 0.0, 1E38},                                  // ppEA2
    {"Np1", "N_p,1#", un::unLinload, 0.0, 1E38},                                 // ppNp1
    {"Np2", "N_p,2#", un::unLinload, 0.0, 1E38},                                 // ppNp2
    {"GA", "GA", un::unLinload, 0.0, 1E38},                                      // ppGAShearStiffness
    {"E1", "E_1#", un::unPressure, 0.0, 1E38},                                   // ppExx
    {"E2", "E_2#", un::unPressure, 0.0, 1E38},                                   // ppEyy
    {"Nu12", "ν_12#", un::unDummy, 0.0, 0.495},                                  // ppNuxx
    {"G12", "G_12#", un::unPressure, 0.0, 1E38},                                 // ppGxx
    {"G13", "G_13#", un::unPressure, 0.0, 1E38},                                 // ppGyy
    {"G23", "G_23#", un::unPressure, 0.0, 1E38},                                 // ppGxy
    {"Size", "Size", un::unLength, 0.0, 1E38},                                   // ppSize
    {"Diameter", "Diameter", un::unLength, 0.0, 1E38},                           // ppDiameter
    {"Height", "Height", un::unLength, 0.0, 1E38},                               // ppHeight
    {"Width", "Width", un::unLength, 0.0, 1E38},                                 // ppWidth
    {"Thickness", "Thickness", un::unLength, 0.0, 1E38},                         // ppThickness
    {"Tmax", "T_max#", un::unLinload, 0.0, 1E38},                                // ppTmax
    {"Fmax", "F_max#", un::unForce, 0.0, 1E38},                                  // ppFmax
    {"Vs", "V_s#", un::unSpeedAlwaysPerSecond, -1E38, 1E38},                     // ppVs
    {"Vp", "V_p#", un::unSpeedAlwaysPerSecond, -1E38, 1E38},                     // ppVp
    {"Einc", "E_inc#", un::unPressurePerLength, -1E38, 1E38},                    // ppEIncr
    {"SkemptonB", "Skempton-B", un::unDummy, -1E38, 1E38},                       // ppSkemptonB
    {"KwRefN", "K_w,ref# / n", un::unPressure, -1E38, 1E38},                     // ppKwRefN
    {"CVRef", "C_v,ref#", un::unKinematicViscosity, -1E38, 1E38},                // ppCVRef
    {"Kw", "K_w", un::unPressure, 0.0, 1E38},                                    // ppKw
    {"Colour", "Colour", un::unDummy, 0.0, 0.0},                                 // ppColor
    {"MaterialName", "Identification", un::unDummy, 0.0, 0.0},                   // ppMaterialName
    {"MaterialParValue", "Material value", un::unDummy, 0.0, 0.0},               // ppMaterialParValue
    {"NormalX", "Normal X", un::unDummy, 0.0, 0.0},                              // ppNormalX
    {"NormalY", "Normal Y", un::unDummy, 0.0, 0.0},                              // ppNormalY
    {"NormalZ", "Normal Z", un::unDummy, 0.0, 0.0},                              // ppNormalZ
    {"IsLinear", "Linear", un::unDummy, 0.0, 0.0},                               // ppIsLinear
    {"SkinResistance", "Axial skin resistance", un::unDummy, 0.0, 0.0},          // ppSkinResistance
    {"Elasticity", "Material type", un::unDummy, 0.0, 0.0},                      // ppElasticity
    {"IsIsotropic", "Isotropic", un::unDummy, 0.0, 0.0},                         // ppIsIsotropic
    {"PreventPunching", "Prevent punching", un::unDummy, 0.0, 0.0},              // ppPreventPunching
    {"BeamType", "Beam type", un::unDummy, 0.0, 0.0},                            // ppBeamType
    {"PredefinedBeamType", "Predefined beam type", un::unDummy, 0.0, 0.0},       // ppPredefinedBeamType
    {"UseAlternatives", "Use alternatives", un::unDummy, 0.0, 0.0},              // ppUseAlternatives
    {"DilatancyCutOff", "Dilatancy cut-off", un::unDummy, 0.0, 0.0},             // ppDilatancyCutOff
    {"SoilModel", "Material model", un::unDummy, 0.0, 0.0},                      // ppSoilModel
    {"UserDefinedIndex", "User-defined index", un::unDummy, 0.0, 0.0},           // ppUserDefinedIndex
    {"DrainageType", "Drainage type", un::unDummy, 0.0, 0.0},                    // ppDrainage
    {"UndrainedBehaviour", "Undrained behaviour", un::unDummy, 0.0, 0.0},        // ppUndrainedBehaviour
    {"InterfaceStrength", "Strength", un::unDummy, 0.0, 0.0},                    // ppInterfaceStrength
    {"TensionCutOff", "Tension cut-off", un::unDummy, 0.0, 0.0},                 // ppTensionCutOff
    {"FailureCriterion", "Failure criterion", un::unDummy, 0.0, 0.0},            // ppFailureCriterion
    {"NumberOfPlanes", "Number of planes", un::unDummy, 0.0, 0.0},               // ppNumberOfPlanes
    {"NumberOfPlanesIndex", "Number of planes", un::unDummy, 0.0, 0.0},          // ppNumberOfPlanesIndex
    {"TensionCutOff1", "Tension cut-off", un::unDummy, 0.0, 0.0},                // ppTensionCutOff1
    {"TensionCutOff2", "Tension cut-off", un::unDummy, 0.0, 0.0},                // ppTensionCutOff2
    {"TensionCutOff3", "Tension cut-off", un::unDummy, 0.0, 0.0},                // ppTensionCutOff3
    {"UserDLLName", "DLL file", un::unDummy, 0.0, 0.0},                          // ppUserDLLName
    {"UserModel", "Model in DLL", un::unDummy, 0.0, 0.0},                        // ppUserModel
    {"XYListNu", "N#-u", un::unDummy, 0.0, 0.0},                                 // ppXYListNu
    {"XYListNXXEpsilonXX", "N_1#-ε_1#", un::unDummy, 0.0, 0.0},                  // ppXYListNXXEpsilonXX
    {"XYListNYYEpsilonYY", "N_2#-ε_2#", un::unDummy, 0.0, 0.0},                  // ppXYListNYYEpsilonYY
    {"XYListQXYGammaXX", "Q_12#-γ_12#", un::unDummy, 0.0, 0.0},                  // ppXYListQXYGammaXX
    {"XYListQXZPsiXX", "Q_13#-γ_13#", un::unDummy, 0.0, 0.0},                    // ppXYListQXZPsiXX
    {"XYListQYZPsiYX", "Q_23#-γ_23#", un::unDummy, 0.0, 0.0},                    // ppXYListQYZPsiYX
    {"XYListMXXKappaXX", "M_11#-κ_11#", un::unDummy, 0.0, 0.0},                  // ppXYListMXXKappaXX
    {"XYListMYYKappaYY", "M_22#-κ_22#", un::unDummy, 0.0, 0.0},                  // ppXYListMYYKappaYY
    {"XYListMXYKappaXY", "M_12#-κ_12#", un::unDummy, 0.0, 0.0},                  // ppXYListMXYKappaXY
    {"XYListNEpsilon", "N-ε", un::unDummy, 0.0, 0.0},                            // ppXYListNEpsilon
    {"XYListMYYKappa", "M_2#-κ_2#", un::unDummy, 0.0, 0.0},                      // ppXYListMYYKappa
    {"XYListMZZKappa", "M_3#-κ_3#", un::unDummy, 0.0, 0.0},                      // ppXYListMZZKappa
    {"SkinResistanceMultiLinear", "Multi-linear axial resistance", un::unDummy, 0.0,
     0.0},                                                                          // ppSkinResistanceMultiLinear
    {"SkinResistanceTable", "Axial skin resistance table", un::unDummy, 0.0, 0.0},  // ppSkinResistanceTable
    {"DefaultValuesAdvanced", "Set to default values", un::unDummy, 0.0, 0.0},      // ppSetToDefaultsAdvanced
    {"K0Determination", "K_0# determination", un::unDummy, 0.0, 0.0},               // ppK0CalculationType
    {"K0DeterminationAssumption", "K_0# determination assumption", un::unDummy, 0.0,
     0.0},                                                      // ppK0CalculationTypeAssumption
    {"K0Primary", "K_0,primary#", un::unDummy, 0.0, 1E38},      // ppK0Primary
    {"K0Secondary", "K_0,secondary#", un::unDummy, 0.0, 1E38},  // ppK0Secondary
    {"K0PrimaryIsK0Secondary", "K_0,primary# = K_0,secondary#", un::unDummy, 0.0, 0.0},  // ppK0PrimaryIsK0Secondary
    {"OCR", "OCR", un::unDummy, 1.0, 1E38},                                              // ppOCR
    {"POP", "POP", un::unPressure, 0.0, 1E38},                                           // ppPOP
    {"DataSetFlow", "Data set", un::unDummy, 0.0, 0.0},                                  // ppDataSetFlow
    {"ModelFlow", "Model", un::unDummy, 0.0, 0.0},                                       // ppModelFlow
    {"UDModelFlow", "Model", un::unDummy, 0.0, 0.0},                                     // ppUDModelFlow
    {"LowerUpper", "Subsoil/Topsoil", un::unDummy, 0.0, 0.0},                            // ppLowerUpper
    {"SoilTypeFlow", "Type", un::unDummy, 0.0, 0.0},                                     // ppSoilTypeFlow
    {"UsdaSoilType", "Type", un::unDummy, 0.0, 0.0},                                     // ppUsdaSoilType
    {"StaringUpperSoilType", "Type", un::unDummy, 0.0, 0.0},                             // ppStaringUpperSoilType
    {"StaringLowerSoilType", "Type", un::unDummy, 0.0, 0.0},                             // ppStaringLowerSoilType
    {"M50", "M50", un::unDummy, 0.0, 0.0},                                               // ppM50
    {"SoilRatioSmall", "< 2 μm", un::unPercentage, 0.0, 100.0},                          // ppSoilRatioSmall
    {"SoilRatioMedium", "2 μm - 50 μm", un::unPercentage, 0.0, 100.0},                   // ppSoilRatioMedium
    {"SoilRatioLarge", "50 μm - 2 mm", un::unPercentage, 0.0, 100.0},                    // ppSoilRatioLarge
    {"StaringSoilRatioSmall", "< 2 μm", un::unPercentage, 0.0, 100.0},                   // ppStaringSoilRatioSmall
    {"StaringSoilRatioMedium", "2 μm - 63 μm", un::unPercentage, 0.0, 100.0},            // ppStaringSoilRatioMedium
    {"StaringSoilRatioLarge", "63 μm - 2 mm", un::unPercentage, 0.0, 100.0},             // ppStaringSoilRatioLarge
    {"PsiUnsat", "-@y_unsat#", un::unLength, 0.0, 1E38},                                 // ppPsiUnsat
    {"Sres", "S_res#", un::unDummy, 0.0, 1.0},                                           // ppSres
    {"Ssat", "S_sat#", un::unDummy, 0.0, 1.0},                                           // ppSsat
    {"Gn", "g_n#", un::unDummy, 0.0, 0.0},                                               // ppGn
    {"Ga", "g_a#", un::unPerLength, 0.0, 0.0},                                           // ppGa
    {"Gl", "g_l#", un::unDummy, 0.0, 0.0},                                               // ppGl
    {"PsiS", "@y_s#", un::unLength, 0.0, 0.0},                                           // ppPsiS
    {"PsiK", "@y_k#", un::unLength, 0.0, 0.0},                                           // ppPsiK
    {"TablePsiPermSat", "Table perm. / sat.", un::unDummy, 0.0, 0.0},                    // ppTablePsiPermSat
    {"SplinePsiPerm", "Spline perm.", un::unDummy, 0.0, 0.0},                            // ppSplinePsiPerm
    {"SplinePsiSat", "Spline sat.", un::unDummy, 0.0, 0.0},                              // ppSplinePsiSat
    {"HydraulicModel", "Hydraulic model", un::unDummy, 0.0, 0.0},                        // ppHydraulicModel
    {"FlowDataModel", "Flow data model", un::unDummy, 0.0, 0.0},                         // ppFlowDataModel
    {"UnconfinedCompressiveStrength", "|σ_ci#|", un::unPressure, 0.0, 1E38},             // ppSigCi
    {"HoekBrownParameter", "m_i#", un::unDummy, 0.0, 50.0},                              // ppMi
    {"GeologicalStrengthIndex", "GSI", un::unDummy, 5.0, 100.0},                         // ppGSI
    {"DisturbanceFactor", "D", un::unDummy, 0.0, 1.0},                                   // ppDisturbance
    {"MaximumDilitationAngle", "ψ_max#", un::unAngle, 0.0, 90.0},                        // ppPsiMax
    {"MinorPrincipalStress", "σ_ψ#", un::unPressure, 0.0, 1E38},                         // ppSigPsi
    {"InitialStiffnessAtSigma0", "G_ini#", un::unPressure, 0.0, 0.0},                    // ppGIni
    {"CrackClosureStress", "σ_cc#", un::unPressure, 0.0, 0.0},                           // ppSigCc
    {"FactorOfSafety", "FS", un::unDummy, 0.0, 0.0},                                     // ppFS
    {"YieldSurfaceType", "xMod", un::unDummy, 0.0, 0.0},                                 // ppXMod
    {"PotentialFunction", "iPot", un::unDummy, 0.0, 0.0},                                // ppIPot
    {"UnloadingShearStiffness", "G_ur#/s_u#^A", un::unDummy, 0.0, 1E38},                 // ppGurSu
    {"RelativeTriaxialCompressiveShearStrength", "s_u#^C,TX#/S_u#^A", un::unDummy, 0.0, 0.99},            // ppSuCTX
    {"IncreaseOfShearStrengthWithVerticalRef", "s_u#^A#_inc#", un::unPressurePerLength, -1E38, 1E38},     // ppDSu
    {"ReferenceShearStrength", "s_u#^A#_ref#", un::unPressure, 0.0, 1E38},                                // ppSuARef
    {"RelativeDirectShearStrength", "s_u#^DSS#/s_u#^A", un::unDummy, 0.0, 1E38},                          // ppSuDSS
    {"RelativePassiveStrength", "s_u#^P#/s_u#^A", un::unDummy, 0.0, 1.0},                                 // ppSuP
    {"InitialMobilization", "τ_0#/s_u#^A", un::unDummy, 0.0, 1.0},                                        // ppTau0
    {"EpsilonAxialFailureStrainTriaxialCompression", "ε_1f#^C,TX", un::unPercentage, 1.0 / 15.0, 100.0},  // ppEps1fCTX
    {"AxialFailureStrainTriaxialCompression", "γ_f#^C", un::unPercentage, 0.1, 75.0},                     // ppGammafA
    {"ShearFailureStrainDirectSimpleShear", "γ_f#^DSS", un::unPercentage, 0.1, 150.0},                    // ppGammafDSS
    {"EpsilonAxialFailureStrainTriaxialExtension", "ε_1f#^E,TX", un::unPercentage, 2.0 / 15.0, 100.0},    // ppEps1fETX
    {"AxialFailureStrainTriaxialExtension", "γ_f#^E", un::unPercentage, 0.2, 150.0},                      // ppGammafP
    {"AdvancedParameterDivFailureStrainTriaxBiax", "a2", un::unDummy, 0.0, 1.0},                          // ppA2
    {"CoefficientOfSecondaryCompression", "α*", un::unDummy, 0.0, 1E38},                 // ppAlphaModified
    {"InitialVolumetricStrainRate", "dot V_0#", un::unPerTime, 0.0, 1E38},               // ppDotV0
    {"I", "I", un::unLength4, 0.0, 1E38},                                                // ppI
    {"DefaultStiffnessFactors", "Default values", un::unDummy, 0.0, 0.0},                // ppDefaultStiffnessFactors
    {"AxialSkinStiffnessFactor", "Axial stiffness factor", un::unDummy, 0.0, 1E38},      // ppAxialSkinStiffnessFactor
    {"LateralSkinStiffnessFactor", "Lateral stiffness factor", un::unDummy, 0.0, 1E38},  // ppLateralSkinStiffnessFactor
    {"PileBaseStiffnessFactor", "Base stiffness factor", un::unDummy, 0.0, 1E38},        // ppPileBaseStiffnessfactor
    {"FResidualTens", "| F_residual,tens# |", un::unForce, 0.0, 1E38},                   // ppAnchrResidualTens
    {"FResidualComp", "| F_residual,comp# |", un::unForce, 0.0, 1E38},                   // ppAnchrResidualComp
    {"FResidualTensPerLength", "FResidualTensPerLength", un::unLinload, -1E38, 1E38},    // ppAnchrResidualTensPerLength
    {"FResidualCompPerLength", "FResidualCompPerLength", un::unLinload, -1E38, 1E38},    // ppAnchrResidualCompPerLength
    {"UseDefaultsFlow", "Use defaults", un::unDummy, 0.0, 0.0},                          // ppUseDefaultsFlow
    {"Dg", "d_g#", un::unLengthAlwaysMM, 0.0, 0.0},                                      // ppDg
    {"SSA", "SSA", un::unSpecificSurfaceArea, 0.0, 0.0},                                 // ppSSA
    {"ThermalParameters", "Thermal parameters", un::unDummy, 0.0, 0.0},                  // ppThermalParameters
    {"SpecificHeatCapacity", "c_s#", un::unSpecificHeat, -1E38, 1E38},                   // ppSpecificHeatCapacity
    {"ThermalConductivity", "λ_s#", un::unThermalConductivity, -1E38, 1E38},             // ppThermalConductivity
    {"Density", "ρ_s#", un::unMassDensity, -1E38, 1E38},                                 // ppDensity
    {"SolidThermalExpansion", "Solid thermal expansion", un::unDummy, 0.0, 0.0},         // ppSolidThermalExpansion
    {"SolidThermalExpansionTotal", "α_s", un::unPerTemperature, -1E38, 1E38},            // ppSolidThermalExpansionTotal
    {"SolidThermalExpansionX", "α_x#", un::unPerTemperature, -1E38, 1E38},               // ppSolidThermalExpansionX
    {"SolidThermalExpansionY", "α_y#", un::unPerTemperature, -1E38, 1E38},               // ppSolidThermalExpansionY
    {"SolidThermalExpansionZ", "α_z#", un::unPerTemperature, -1E38, 1E38},               // ppSolidThermalExpansionZ
    {"VapourDiffusion", "D_v#", un::unVapourDiffusion, -1E38, 1E38},                     // ppVapourDiffusion
    {"VapourDiffusionEnhancementFactor", "f_Tv#", un::unDummy, -1E38, 1E38},    // ppVapourDiffusionEnhancementFactor
    {"UnfrozenWaterContent", "Unfrozen water content", un::unDummy, 0.0, 0.0},  // ppUnfrozenWaterContent
    {"TableUnfrozenWaterContent", "Unfrozen water content table", un::unDummy, 0.0,
     0.0},                                                                  // ppTableUnfrozenWaterContent
    {"ThermalInsulance", "R", un::unThermalInsulance, -1E38, 1E38},         // ppThermalInsulance
    {"NonSoilSpecificHeatCapacity", "c", un::unSpecificHeat, -1E38, 1E38},  // ppNonSoilSpecificHeatCapacity
    {"ThermalConductivity", "λ", un::unThermalConductivity, -1E38, 1E38},   // ppNonSoilThermalConductivity
    {"Density", "ρ", un::unMassDensity, -1E38, 1E38},                       // ppNonSoilDensity
    {"ThermalExpansion", "α", un::unPerTemperature, -1E38, 1E38},           // ppThermalExpansion
    {"biotalpha", "α_Biot#", un::unDummy, 0.0, 1.0},                        // ppBiotAlpha
    {"LateralResistance", "Lateral resistance", un::unDummy, 0.0, 0.0},     // ppLateralResistance
    {"TLateralStart", "T_lat, start, max#", un::unLinload, 0.0, 1E38},      // ppLateralTStart
    {"TLateralEnd", "T_lat, end, max#", un::unLinload, 0.0, 1E38},          // ppLateralTEnd
    {"LateralResistanceMultiLinear", "Multi-linear lateral resistance", un::unDummy, 0.0,
     0.0},                                                                          // ppLateralResistanceMultiLinear
    {"LateralResistanceTable", "Lateral resistance table", un::unDummy, 0.0, 0.0},  // ppLateralResistanceTable
    {"ElastoplasticMK", "M-K diagram", un::unDummy, 0.0, 0.0},                      // ppElastoplasticMK
    {"ElastoplasticMKTable", "M-K table", un::unDummy, 0.0, 0.0},                   // ppElastoplasticMKTable
    {"MpPerPile", "M_p#", un::unBendingMoment, 0.0, 1E38},                          // ppMpPerPile
    {"NpPerPile", "N_p#", un::unForce, 0.0, 1E38},                                  // ppNpPerPile
    {"VolumetricSpecificStorage", "S_s#", un::unPerLength, -1E38, 1E38},            // ppVolumetricSpecificStorage
    {"", "", un::unDummy, 0.0, 0.0},                                                // ppTableTemperatureDepWater
    {"N1Eps1", "N_1#-eps_1# diagram", un::unDummy, 0.0, 0.0},                       // ppN1Eps1
    {"N2Eps2", "N_2#-eps_2# diagram", un::unDummy, 0.0, 0.0},                       // ppN2Eps2
    {"N1Eps1Table", "N-epsilon diagram", un::unDummy, 0.0, 0.0},                    // ppN1Eps1Table
    {"N2Eps2Table", "N-epsilon diagram", un::unDummy, 0.0, 0.0},                    // ppN2Eps2Table
    {"GAShort", "GA_short#", un::unLinload, 0.0, 1E38},                             // ppGAShort
    {"EA1Short", "EA_1,short#", un::unLinload, 0.0, 1E38},                          // ppEA1Short
    {"EA2Short", "EA_2,short#", un::unLinload, 0.0, 1E38},                          // ppEA2Short
    {"EA1Long", "EA_1,long#", un::unLinload, 0.0, 1E38},                            // ppEA1Long
    {"EA2Long", "EA_2,long#", un::unLinload, 0.0, 1E38},                            // ppEA2Long
    {"RetardationTime", "Retardation time", un::unTime, 0.0, 1E38},                 // ppRetardationTime
    {"PhiContact", "φ_contact#", un::unAngle, 0.0, 89.0},                           // ppContactPhi
    {"CContact", "c_contact#", un::unPressure, 0.0, 1E38},                          // ppContactC
    {"CrossPermeability", "Cross permeability", un::unDummy, 0.0, 0.0},             // ppCrossPermeability
    {"HydraulicResistance", "Hydraulic resistance, d/k", un::unTime, 0.0, 1E38},    // ppHydraulicResistance
    {"DrainageConductivity", "Drainage conductivity, dk", un::unDrainageConductivity, 0.0,
     1E38},  // ppDrainageConductivity
    {"DrainageConductivity1", "Drainage conductivity_1#, dk", un::unDrainageConductivity, 0.0,
     1E38},  // ppDrainageConductivity1
    {"DrainageConductivity2", "Drainage conductivity_2#, dk", un::unDrainageConductivity, 0.0,
     1E38},                                                                            // ppDrainageConductivity2
    {"sigy", "Yield stress σ_y#", un::unPressure, 0.0, 1E38},                          // ppSigy
    {"CriticalDirection", "Critical direction", un::unDummy, 0.0, 0.0},                // ppCriticalDirection
    {"W2", "W_2#", un::unVolume, 0.0, 1E38},                                           // ppW2
    {"W3", "W_3#", un::unVolume, 0.0, 1E38},                                           // ppW3
    {"Mp2eq", "M_p,2,eq#", un::unMomentOfForce, 0.0, 1E38},                            // ppMp2eq
    {"Mp3eq", "M_p,3,eq#", un::unMomentOfForce, 0.0, 1E38},                            // ppMp3eq
    {"Npeq", "N_p,eq#", un::unForce, 0.0, 1E38},                                       // ppNpeq
    {"W2eq", "W_2,eq#", un::unVolume, 0.0, 1E38},                                      // ppW2eq
    {"W3eq", "W_3,eq#", un::unVolume, 0.0, 1E38},                                      // ppW3eq
    {"h2eq", "h_2,eq#", un::unLength, 0.0, 1E38},                                      // ppH2eq
    {"h3eq", "h_3,eq#", un::unLength, 0.0, 1E38},                                      // ppH3eq
    {"Sigyeq", "σ_y,eq#", un::unPressure, 0.0, 1E38},                                  // ppSigyeq
    {"Aeq", "A_eq#", un::unArea, 0.0, 1E38},                                           // ppAeq
    {"sigy11", "Yield stress σ_y,11#", un::unPressure, 0.0, 1E38},                     // ppSigy11
    {"sigy22", "Yield stress σ_y,22#", un::unPressure, 0.0, 1E38},                     // ppSigy22
    {"W11", "W_11#", un::unLength3PerLength, 0.0, 1E38},                               // ppW11
    {"W22", "W_22#", un::unLength3PerLength, 0.0, 1E38},                               // ppW22
    {"AxialStiffness1", "E_1#d", un::unLinload, 0.0, 1E38},                            // ppAxialStiffness1
    {"AxialStiffness2", "E_2#d", un::unLinload, 0.0, 1E38},                            // ppAxialStiffness2
    {"FlexuralRigidity1", "E_1#d^3#/12", un::unFlexuralRigidityPerLength, 0.0, 1E38},  // ppFlexuralRigidity1
    {"FlexuralRigidity2", "E_2#d^3#/12", un::unFlexuralRigidityPerLength, 0.0, 1E38},  // ppFlexuralRigidity2
    {"Mp11eq", "M_p,11,eq#", un::unBendingMomentPerLength, 0.0, 1E38},                 // ppMp11eq
    {"Mp22eq", "M_p,22,eq#", un::unBendingMomentPerLength, 0.0, 1E38},                 // ppMp22eq
    {"Np1eq", "N_p,1,eq#", un::unLinload, 0.0, 1E38},                                  // ppNp1eq
    {"Np2eq", "N_p,2,eq#", un::unLinload, 0.0, 1E38},                                  // ppNp2eq
    {"ppE28", "E_28", un::unPressure, 0.0, 1E38},                                      // ppE28
    {"fc28", "f_c,28#", un::unPressure, 0.0, 1E38},                                    // ppFc28
    {"fc0n", "f_c0n#", un::unDummy, 0.0, 1.0},                                         // ppFcOn
    {"fcfn", "f_cfn#", un::unDummy, 0.0, 1.0},                                         // ppFcFn
    {"fcun", "f_cun#", un::unDummy, 0.0, 1.0},                                         // ppFcUn
    {"Gc28", "G_c,28#", un::unLinload, 0.0, 1E38},                                     // ppGc28
    {"phimax", "φ_max#", un::unAngle, 0.0, 90.0},                                      // ppPhimax
    {"concretePsi", "ψ", un::unAngle, 0.0, 90.0},                                      // ppConcretePsi
    {"gammafc", " γ_fc#", un::unDummy, 1.0, 1E38},                                     // ppGammaFc
    {"ft28", "f_t,28#", un::unPressure, 0.0, 1E38},                                    // ppFt28
    {"ftun", "f_tun#", un::unDummy, 0.0, 1.0},                                         // ppFtun
    {"Gt28", "G_t,28#", un::unLinload, 0.0, 1E38},                                     // ppGt28
    {"gammaft", "γ_ft#", un::unDummy, 1.0, 1E38},                                      // ppGammaFt
    {"thyd", " t_hyd#", un::unTime, 0.0, 1E38},                                        // ppThyd
    {"E1E28", "E_1#/E_28#", un::unDummy, 0.0, 1.0},                                    // ppE1E28
    {"fc1fc28", "f_c,1#/f_c,28#", un::unDummy, 0.0, 1.0},                              // ppFc1Fc28
    {"epscp1", " ε_cp,1h#^p", un::unDummy, -1E38, 0.0},                                // ppEpsCp1
    {"epscp2", "ε_cp,8h#^p", un::unDummy, -1E38, 0.0},                                 // ppEpsCp2
    {"epscp3", "ε_cp,24h#^p", un::unDummy, -1E38, 0.0},                                // ppEpsCp3
    {"concreteA", "a", un::unDummy, 0.0, 1E38},                                        // ppConcreteA
    {"epscpp", "ε_cp#^p", un::unDummy, -1E38, 0.0},                                    // ppEpsCpp
    {"epsshr", " ε_∞#^shr", un::unDummy, -1E38, 0.0},                                  // ppEpsShr
    {"t50shr", "t_50,shr#^p", un::unTime, 0.0, 1E38},                                  // ppT50Shr
    {"phicr", "φ_#^cr", un::unDummy, 0.0, 1E38},                                       // ppPhiCr
    {"t50cr", "t_50#^cr", un::unTime, 0.0, 1E38},                                      // ppT50Cr
    {"StrengthFunction", "Strength function", un::unDummy, 0.0, 0.0},                  // ppStrengthFunction
    {"IsTimeDependentBehaviour", "Time dependent behaviour", un::unDummy, 0.0, 0.0},   // ppIsTimeDependentBehaviour
    {"IsShrinkageBehaviour", "Shrinkage behaviour", un::unDummy, 0.0, 0.0},            // ppIsShrinkageBehaviour
    {"IsCreepBehaviour", "Creep behaviour", un::unDummy, 0.0, 0.0},                    // ppIsCreepBehaviour
    {"mb", "m_b#", un::unDummy, 0.0, 0.0},                                             // ppMb
    {"s", "s", un::unDummy, 0.0, 0.0},                                                 // ppHBs
    {"a", "a", un::unDummy, 0.0, 0.0},                                                 // ppHBa
    {"sigc", "σ_c#", un::unPressure, -1E38, 0.0},                                      // ppSigc
    {"hbEi", "E_i#", un::unPressure, 0.0, 0.0},                                        // ppHBEi
    {"MR", "MR", un::unDummy, 0.0, 0.0},                                               // ppMR
    {"N160", "(N_1#)_60#", un::unDummy, 0.0, 1E38},                                    // ppN160
    {"kBeModified", "k^*#_B#^e", un::unDummy, 0.0, 1E38},                              // ppKBeModified
    {"kGeModified", "k^*#_G#^e", un::unDummy, 0.0, 1E38},                              // ppKGeModified
    {"kGpModified", "k^*#_G#^p", un::unDummy, 0.0, 1E38},                              // ppKGpModified
    {"me", "me", un::unDummy, 0.0, 1.0},                                               // ppMe
    {"ne", "ne", un::unDummy, 0.0, 1.0},                                               // ppNe
    {"ubcnp", "np", un::unDummy, 0.0, 1.0},                                            // ppUBCNp
    {"phicv", "φ_cv#", un::unAngle, 0.0, 90.0},                                        // ppPhiCv
    {"phip", "φ_p#", un::unAngle, 0.0, 90.0},                                          // ppPhip
    {"sigt", "σ_t#", un::unPressure, 0.0, 1E38},                                       // ppSigt
    {"c", "c", un::unPressure, 0.0, 1E38},                                             // ppC
    {"fdens", "f_dens#", un::unDummy, 0.1, 1E38},                                      // ppFDens
    {"fepost", "f_Epost#", un::unDummy, 0.1, 1E38},                                    // ppFEPost
    {"gmaxtauC", "G_max#/τ#^C#", un::unDummy, 0.0, 1E38},                              // ppGmaxTauC
    {"gammaC", "γ_f#^C#", un::unPercentage, 0.0, 75.0},                                // ppGammaC
    {"gammaE", "γ_f#^E#", un::unPercentage, 0.0, 150.0},                               // ppGammaE
    {"gammaDSS", "γ_f#^DSS#", un::unPercentage, 0.0, 150.0},                           // ppGammaDSS
    {"tauC", "τ^C#_ref#", un::unPressure, 0.0, 1E38},                                  // ppTauC
    {"tauCInc", "τ^C#_inc#", un::unPressurePerLength, 0.0, 1E38},                      // ppTauCInc
    {"tauEtauC", "τ^E#/τ^C#", un::unDummy, 0.0, 1E38},                                 // ppTauETauC
    {"tau0tauC", "τ_0#/τ^C#", un::unDummy, 0.0, 1E38},                                 // ppTau0TauC
    {"tauDSStauC", "τ^DSS#/τ^C#", un::unDummy, 0.0, 1E38},                             // ppTauDSSTauC
    {"InterfaceStiffness", "Stiffness", un::unDummy, 0.0, 0.0},                        // ppInterfaceStiffness
    {"InterfaceKn", "K_n#", un::unVolumetricWeight, 0.0, 1E38},                        // ppInterfaceKn
    {"InterfaceKs", "K_s#", un::unVolumetricWeight, 0.0, 1E38},                        // ppInterfaceKs
}};

namespace {

// Indexed by the ordinal of the kind, just like ParameterInfoArray: entry 3 is "ppNu" and row 3 of
// the table is "nu". A new kind therefore needs an entry at the same position in both. The array
// size catches surplus entries at compile time, but a forgotten one only leaves an empty name at
// the end and shifts all names after the gap. The views point to string literals, so they stay
// valid for the whole run.
constexpr std::array<std::string_view, kMatPropKindCount> kMatPropKindNames = {{
    "ppNull",
    "ppInitialize",
    "ppERef",
    "ppNu",
    "ppGRef",
    "ppEOed",
    "ppRInter",
    "ppRInterRsdStrength",
    "ppConsiderGapClosure",
    "ppDInter",
    "ppPhi",
    "ppKappa",
    "ppLambda",
    "ppKappaModified",
    "ppLambdaModified",
    "ppCc",
    "ppCs",
    "ppCa",
    "ppCRef",
    "ppPsi",
    "ppEAy",
    "ppEI",
    "ppD",
    "ppEA",
    "ppEAPerLength",
    "ppLSpacing",
    "ppE50Ref",
    "ppEOedRef",
    "ppEUrRef",
    "ppPower",
    "ppERef50",
    "ppERefOed",
    "ppERefUr",
    "ppERefOedDiv50",
    "ppERefUrDiv50",
    "ppLambdaDivKappa",
    "ppMp",
    "ppNp",
    "ppMaxTens",
    "ppMaxComp",
    "ppMaxTensPerLength",
    "ppMaxCompPerLength",
    "ppPref",
    "ppRf",
    "ppM",
    "ppKFac",
    "ppGi0Ref",
    "ppK0Nc",
    "ppEinit",
    "ppEMin",
    "ppEMax",
    "ppUser",
    "ppAlpha",
    "ppAlpha2",
    "ppG",
    "ppMuModified",
    "ppG0ref",
    "ppGamma07",
    "ppVerticalRef",
    "ppCIncr",
    "ppK0",
    "ppGammaUnsat",
    "ppGammaSat",
    "ppPermPrimaryHorizontal",
    "ppPermVertical",
    "ppPermSecondaryHorizontal",
    "ppTension",
    "ppUDPower",
    "ppVerticalIncr",
    "ppGIncr",
    "ppNinit",
    "ppNMin",
    "ppNMax",
    "ppGammaPore",
    "ppRayleighAlpha",
    "ppRayleighBeta",
    "ppCk",
    "ppNuU",
    "ppUDPRef",
    "ppW2d",
    "ppW3d",
    "ppEAAnchor",
    "ppFmaxAnchor",
    "ppE",
    "ppA",
    "ppTtop",
    "ppTbottom",
    "ppIyy",
    "ppIzz",
    "ppIyz",
    "ppEAL",
    "ppEA1",
    "ppEA2",
    "ppNp1",
    "ppNp2",
    "ppGAShearStiffness",
    "ppExx",
    "ppEyy",
    "ppNuxx",
    "ppGxx",
    "ppGyy",
    "ppGxy",
    "ppSize",
    "ppDiameter",
    "ppHeight",
    "ppWidth",
    "ppThickness",
    "ppTmax",
    "ppFmax",
    "ppVs",
    "ppVp",
    "ppEIncr",
    "ppSkemptonB",
    "ppKwRefN",
    "ppCVRef",
    "ppKw",
    "ppColor",
    "ppMaterialName",
    "ppMaterialParValue",
    "ppNormalX",
    "ppNormalY",
    "ppNormalZ",
    "ppIsLinear",
    "ppSkinResistance",
    "ppElasticity",
    "ppIsIsotropic",
    "ppPreventPunching",
    "ppBeamType",
    "ppPredefinedBeamType",
    "ppUseAlternatives",
    "ppDilatancyCutOff",
    "ppSoilModel",
    "ppUserDefinedIndex",
    "ppDrainage",
    "ppUndrainedBehaviour",
    "ppInterfaceStrength",
    "ppTensionCutOff",
    "ppFailureCriterion",
    "ppNumberOfPlanes",
    "ppNumberOfPlanesIndex",
    "ppTensionCutOff1",
    "ppTensionCutOff2",
    "ppTensionCutOff3",
    "ppUserDLLName",
    "ppUserModel",
    "ppXYListNu",
    "ppXYListNXXEpsilonXX",
    "ppXYListNYYEpsilonYY",
    "ppXYListQXYGammaXX",
    "ppXYListQXZPsiXX",
    "ppXYListQYZPsiYX",
    "ppXYListMXXKappaXX",
    "ppXYListMYYKappaYY",
    "ppXYListMXYKappaXY",
    "ppXYListNEpsilon",
    "ppXYListMYYKappa",
    "ppXYListMZZKappa",
    "ppSkinResistanceMultiLinear",
    "ppSkinResistanceTable",
    "ppSetToDefaultsAdvanced",
    "ppK0CalculationType",
    "ppK0CalculationTypeAssumption",
    "ppK0Primary",
    "ppK0Secondary",
    "ppK0PrimaryIsK0Secondary",
    "ppOCR",
    "ppPOP",
    "ppDataSetFlow",
    "ppModelFlow",
    "ppUDModelFlow",
    "ppLowerUpper",
    "ppSoilTypeFlow",
    "ppUsdaSoilType",
    "ppStaringUpperSoilType",
    "ppStaringLowerSoilType",
    "ppM50",
    "ppSoilRatioSmall",
    "ppSoilRatioMedium",
    "ppSoilRatioLarge",
    "ppStaringSoilRatioSmall",
    "ppStaringSoilRatioMedium",
    "ppStaringSoilRatioLarge",
    "ppPsiUnsat",
    "ppSres",
    "ppSsat",
    "ppGn",
    "ppGa",
    "ppGl",
    "ppPsiS",
    "ppPsiK",
    "ppTablePsiPermSat",
    "ppSplinePsiPerm",
    "ppSplinePsiSat",
    "ppHydraulicModel",
    "ppFlowDataModel",
    "ppSigCi",
    "ppMi",
    "ppGSI",
    "ppDisturbance",
    "ppPsiMax",
    "ppSigPsi",
    "ppGIni",
    "ppSigCc",
    "ppFS",
    "ppXMod",
    "ppIPot",
    "ppGurSu",
    "ppSuCTX",
    "ppDSu",
    "ppSuARef",
    "ppSuDSS",
    "ppSuP",
    "ppTau0",
    "ppEps1fCTX",
    "ppGammafA",
    "ppGammafDSS",
    "ppEps1fETX",
    "ppGammafP",
    "ppA2",
    "ppAlphaModified",
    "ppDotV0",
    "ppI",
    "ppDefaultStiffnessFactors",
    "ppAxialSkinStiffnessFactor",
    "ppLateralSkinStiffnessFactor",
    "ppPileBaseStiffnessfactor",
    "ppAnchrResidualTens",
    "ppAnchrResidualComp",
    "ppAnchrResidualTensPerLength",
    "ppAnchrResidualCompPerLength",
    "ppUseDefaultsFlow",
    "ppDg",
    "ppSSA",
    "ppThermalParameters",
    "ppSpecificHeatCapacity",
    "ppThermalConductivity",
    "ppDensity",
    "ppSolidThermalExpansion",
    "ppSolidThermalExpansionTotal",
    "ppSolidThermalExpansionX",
    "ppSolidThermalExpansionY",
    "ppSolidThermalExpansionZ",
    "ppVapourDiffusion",
    "ppVapourDiffusionEnhancementFactor",
    "ppUnfrozenWaterContent",
    "ppTableUnfrozenWaterContent",
    "ppThermalInsulance",
    "ppNonSoilSpecificHeatCapacity",
    "ppNonSoilThermalConductivity",
    "ppNonSoilDensity",
    "ppThermalExpansion",
    "ppBiotAlpha",
    "ppLateralResistance",
    "ppLateralTStart",
    "ppLateralTEnd",
    "ppLateralResistanceMultiLinear",
    "ppLateralResistanceTable",
    "ppElastoplasticMK",
    "ppElastoplasticMKTable",
    "ppMpPerPile",
    "ppNpPerPile",
    "ppVolumetricSpecificStorage",
    "ppTableTemperatureDepWater",
    "ppN1Eps1",
    "ppN2Eps2",
    "ppN1Eps1Table",
    "ppN2Eps2Table",
    "ppGAShort",
    "ppEA1Short",
    "ppEA2Short",
    "ppEA1Long",
    "ppEA2Long",
    "ppRetardationTime",
    "ppContactPhi",
    "ppContactC",
    "ppCrossPermeability",
    "ppHydraulicResistance",
    "ppDrainageConductivity",
    "ppDrainageConductivity1",
    "ppDrainageConductivity2",
    "ppSigy",
    "ppCriticalDirection",
    "ppW2",
    "ppW3",
    "ppMp2eq",
    "ppMp3eq",
    "ppNpeq",
    "ppW2eq",
    "ppW3eq",
    "ppH2eq",
    "ppH3eq",
    "ppSigyeq",
    "ppAeq",
    "ppSigy11",
    "ppSigy22",
    "ppW11",
    "ppW22",
    "ppAxialStiffness1",
    "ppAxialStiffness2",
    "ppFlexuralRigidity1",
    "ppFlexuralRigidity2",
    "ppMp11eq",
    "ppMp22eq",
    "ppNp1eq",
    "ppNp2eq",
    "ppE28",
    "ppFc28",
    "ppFcOn",
    "ppFcFn",
    "ppFcUn",
    "ppGc28",
    "ppPhimax",
    "ppConcretePsi",
    "ppGammaFc",
    "ppFt28",
    "ppFtun",
    "ppGt28",
    "ppGammaFt",
    "ppThyd",
    "ppE1E28",
    "ppFc1Fc28",
    "ppEpsCp1",
    "ppEpsCp2",
    "ppEpsCp3",
    "ppConcreteA",
    "ppEpsCpp",
    "ppEpsShr",
    "ppT50Shr",
    "ppPhiCr",
    "ppT50Cr",
    "ppStrengthFunction",
    "ppIsTimeDependentBehaviour",
    "ppIsShrinkageBehaviour",
    "ppIsCreepBehaviour",
    "ppMb",
    "ppHBs",
    "ppHBa",
    "ppSigc",
    "ppHBEi",
    "ppMR",
    "ppN160",
    "ppKBeModified",
    "ppKGeModified",
    "ppKGpModified",
    "ppMe",
    "ppNe",
    "ppUBCNp",
    "ppPhiCv",
    "ppPhip",
    "ppSigt",
    "ppC",
    "ppFDens",
    "ppFEPost",
    "ppGmaxTauC",
    "ppGammaC",
    "ppGammaE",
    "ppGammaDSS",
    "ppTauC",
    "ppTauCInc",
    "ppTauETauC",
    "ppTau0TauC",
    "ppTauDSSTauC",
    "ppInterfaceStiffness",
    "ppInterfaceKn",
    "ppInterfaceKs",
}};

}  // namespace

// Gives the identifier of the kind, not the name in its table row. That tells kinds apart whose
// rows share a name, such as ppEA and ppEAAnchor, which are both "EA" there.
std::string MatPropKindName(TMatPropKind kind) {
  // Unlike ParameterInfoOf, a kind outside the table raises no EMaterialError here but is shown by
  // its number, for example "TMatPropKind(1000)". The function can therefore be used to describe a
  // bad kind in a message.
  if (kind >= kMatPropKindCount) return "TMatPropKind(" + std::to_string(static_cast<int>(kind)) + ")";
  // The text is copied, so the caller owns its string and may change it without touching the
  // table.
  return std::string(kMatPropKindNames[kind]);
}

}  // namespace vrk::materials
