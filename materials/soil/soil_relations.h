#pragma once
// The closed-form relations of the soil material: the default lateral earth
// pressure coefficients, the isotropic elastic relations between G, E and
// the oedometer modulus, Skempton's B and the undrained Poisson's ratio of
// the three undrained behaviours, and the captions that depend on the
// drainage type and on the vertical axis. Pure functions, safe on any
// thread; captions use the caption mark-up ("_" opens a subscript, "#"
// closes it).

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "materials/base/material_client_settings.h"
#include "materials/kinds/material_types.h"
#include "materials/soil/soil_enumerations.h"

namespace vrk::materials {

// A K0 value not derived yet, and a default meaning "the model has none".
inline constexpr double kK0NotDerived = 1e10;

// (1 - sin phi) OCR^sin phi, phi in degrees; a phi of 0 (within 1e-7)
// counts as 30 degrees.
double K0FromFrictionAngle(double phiDegrees, double ocr);
// K0nc OCR - nu / (1 - nu) (OCR - 1), never below 1e-9.
double K0FromK0ncAndOCR(double k0nc, double nu, double ocr);
// The model's default when POP is 0 (within 1e-8), else 1.
double DefaultK0(double pop, double modelDefaultK0);
// Whether a default K0 is a real default (differs from 1e10, relative 1e-12).
bool HasOverconsolidationUI(double defaultK0);

// Isotropic elasticity.
double YoungsModulusFromShear(double g, double nu);         // 2G(1 + nu)
double OedometerModulusFromShear(double g, double nu);      // 2G(1 - nu)/(1 - 2nu)
double ShearModulusFromYoungs(double e, double nu);         // E/(2(1 + nu))
double OedometerModulusFromYoungs(double e, double nu);     // E(1 - nu)/((1 + nu)(1 - 2nu))
double YoungsModulusFromOedometer(double eoed, double nu);  // Eoed(1 + nu)(1 - 2nu)/(1 - nu)
double ShearModulusFromOedometer(double eoed, double nu);   // Eoed(1 - 2nu)/(2(1 - nu))
double EffectiveBulkModulus(double g, double nu);           // 2G(1 + nu)/(3(1 - 2nu))

// 3(nuU - nu)/((1 + nuU)(1 - 2nu)).
double SkemptonBFromPoissonRatios(double nuU, double nu);
// (3nu + t)/(3 - t) with t = alpha B (1 - 2nu).
double UndrainedPoissonFromSkemptonB(double b, double nu, double alpha = 1.0);

// What an undrained behaviour derives.
struct TUndrainedValues {
  double SkemptonB = 0;
  double NuU = 0;
  double KwRefN = 0;
};

// Standard, with the undrained ratio "nuU" the rule chose (0.495, or nu for
// an Undrained (C) material not just switched to it): B from the two ratios clipped to [0, 0.995], Kw,ref/n the
// difference of the undrained and effective bulk moduli.
TUndrainedValues UndrainedStandard(double g, double nu, double nuU);
// Stiffness-dependent Kw: B clipped to [0, 0.995], nuU from B clipped to
// [0, 0.499], Kw,ref/n = B/(1 - B) K'.
TUndrainedValues UndrainedStiffnessDependentKw(double g, double nu, double b);
// Constant Kw: Kw,ref/n = Kw/n with n = e/(e + 1); B and nuU only when K'
// = E/(3(1 - 2nu)) and Kw are both non-zero (otherwise they are empty).
struct TConstantKwValues {
  double KwRefN = 0;
  std::optional<double> SkemptonB;
  std::optional<double> NuU;
};
TConstantKwValues UndrainedConstantKw(double e, double nu, double kw, double voidRatio, double alpha);

// The undrained behaviour a material is given when it is re-decided: the
// rule of the undrained update (step 3). "current" is kept where the values
// decide nothing.
TUndrainedBehaviour DecideUndrainedBehaviour(TDrainageSetting drainage, double kw, double alpha, double nuU,
                                             bool hasStiffnessDependentRule, TUndrainedBehaviour current);
// Soil-model values whose models have no stiffness-dependent Kw rule:
// 7, 8, 9, 10, 15 and 100.
bool HasStiffnessDependentRule(int soilModelValue);

// The caption of a stiffness or strength parameter under a drainage type,
// for ppERef, ppEIncr, ppEOed, ppCRef, ppCIncr, ppPhi and ppNu (with
// "unloadingReloadingNu" for models whose nu is the unloading-reloading
// ratio); empty for other kinds. Raises EMaterialError "Unexpected drainage
// setting: %d" for a drainage value outside the enumeration.
std::string_view DrainageCaption(TMatPropKind kind, TDrainageSetting drainage, bool unloadingReloadingNu);
// The kinds DrainageCaption captions, in the order they are set.
inline constexpr std::array<TMatPropKind, 7> kDrainageCaptionKinds = {ppERef,  ppEIncr, ppEOed, ppCRef,
                                                                      ppCIncr, ppPhi,   ppNu};

// Whether phi and psi are inputs under a drainage type (false for Undrained
// (B) and (C), where they are 0). Raises EMaterialError "Unexpected drainage
// type: %d" outside the enumeration.
bool FrictionAnglesEditable(TDrainageSetting drainage);

// Captions that follow the vertical axis: the K0 flag, K0 primary and
// secondary; the reference level and its increment; the permeabilities k1,
// k2 and kv.
struct TK0Captions {
  std::string_view Tied, Primary, Secondary;
};
TK0Captions K0Captions(TCoordinateAxis verticalAxis);
struct TVerticalCaptions {
  std::string_view Ref, Incr;
};
TVerticalCaptions VerticalReferenceCaptions(TCoordinateAxis verticalAxis);
struct TPermeabilityCaptions {
  std::string_view PrimaryHorizontal, SecondaryHorizontal, Vertical;
};
TPermeabilityCaptions PermeabilityCaptions(TCoordinateAxis verticalAxis);

// Porosity n = e/(e + 1) and void ratio e = n/(1 - n).
double PorosityFromVoidRatio(double voidRatio);
double VoidRatioFromPorosity(double porosity);

// The interface strength a loaded material is given from its two strength
// ratios.
TStrengthEnumerationValue InterfaceStrengthFromValues(double rInter, double rInterResidual);

}  // namespace vrk::materials
