#pragma once
// The summary of one soil material as the stress measures read it: which
// soil-model family the material belongs to and its strength parameters.
// A plain record, copied by value into each query. Filled by whoever knows
// the material (the soil-element providers); a record for no material has
// every flag false and every value 0.

namespace vrk::results {

struct TMaterialProperties {
  // A material is assigned; without one the strength measures give 0.
  bool HasMaterial = false;
  // The material belongs to a user-defined soil model; the strength measures
  // give NaN for it.
  bool HasUserParameter = false;

  bool IsMaterialIsotropic = false;         // soil models with an isotropic cap
  bool IsMaterialCamClay = false;           // soft-soil and Cam-Clay family
  bool IsMaterialModiefiedCamClay = false;  // Modified Cam-Clay
  bool IsMaterialSoftening = false;
  bool IsMaterialHoekBrown = false;
  bool IsMaterialSekiguchiOhta = false;

  double SoilProLay31 = 0;         // M, the slope of the critical-state line
  double SoilPropSinPhi = 0;       // sine of the friction angle
  double SoilPropPhi = 0;          // friction angle, radians
  double SoilPropCRef = 0;         // cohesion at the reference level
  double SoilPropCIncr = 0;        // increase of cohesion per unit depth
  double SoilPropYRef = 0;         // reference level of the cohesion
  double SoilPropSigCi = 0;        // Hoek-Brown: uniaxial compressive strength of intact rock
  double SoilPropMi = 0;           // Hoek-Brown: intact rock parameter
  double SoilPropGSI = 0;          // Hoek-Brown: geological strength index
  double SoilPropDisturbance = 0;  // Hoek-Brown: disturbance factor D
  double SoilPropK0nc = 0;         // K0 of normal consolidation
  double SoilPropInitialVoidRatio = 0;
};

}  // namespace vrk::results
