#pragma once
// The questions other subsystems ask about materials: the material of the
// n-th soil cluster or of a structure of a given type and material number,
// how many there are, the soil model and drainage of a material, and the
// values of a handful of parameters.
//
// Every function takes whatever a lookup gave: a nil material gets a fixed
// answer (false, 0, an empty text; the void ratio 1e100) instead of a
// failure. Material numbers are 1-based positions among the list's materials
// of the matching class, in list order. Parameter functions answer values in
// presentation units, 0 for a missing parameter.

#include <functional>
#include <string>

#include "materials/base/material.h"
#include "materials/base/material_enums.h"
#include "model/definitions/data_model_enums.h"

namespace vrk::materials {

class TVrkMaterialList;

// --- lookup in a material list ---
// Nil below 1 or above the number of soil materials.
TVrkMaterial* GetSoilMaterialByNumber(const TVrkMaterialList& list, int number);
int CountSoilMaterials(const TVrkMaterialList& list);
// The number among the soil materials of the first whose object name equals
// "text" exactly; 0 when none.
int FindMaterialByIdentification(const TVrkMaterialList& list, const std::string& text);
// The class of the structure type (subclasses allowed); a point support
// falls back to anchors when the list has no spring material. Nil for a
// number of 0 or less, past the count, or a type without material class.
TVrkMaterial* GetStructureMaterialByNumber(const TVrkMaterialList& list, model::TStructureType structureType,
                                           int number);
// 0 for a type without class, and for 2D geogrids.
int CountStructureMaterials(const TVrkMaterialList& list, model::TStructureType structureType);
bool StructureTypeHasMaterial(model::TStructureType structureType);

// --- soil model and drainage ---
// The value of the soil-model property (kind ppSoilModel); 0 without one.
int GetMaterialSoilModel(const TVrkMaterial& material);
bool IsMaterialElastic(const TVrkMaterial* material);
bool IsMaterialIsotropic(const TVrkMaterial* material);
bool IsMaterialUserDefined(const TVrkMaterial* material);
bool IsMaterialCamClay(const TVrkMaterial* material);
bool IsMaterialModifiedCamClay(const TVrkMaterial* material);
bool IsMaterialSoftening(const TVrkMaterial* material);
bool IsMaterialHssmall(const TVrkMaterial* material);
bool IsMaterialASS(const TVrkMaterial* material);
bool IsMaterialHoekBrown(const TVrkMaterial* material);
bool IsMaterialJointedRock(const TVrkMaterial* material);
bool IsMaterialSekiguchiOhta(const TVrkMaterial* material);
bool IsMaterialConcrete(const TVrkMaterial* material);
bool IsMaterialUBC3DQLM(const TVrkMaterial* material);
// The drainage property (kind ppDrainage); false without one.
bool IsMaterialNonporous(const TVrkMaterial* material);
bool IsMaterialUnDrainedC(const TVrkMaterial* material);
// Whether a structure material is elastic: its elasticity enumeration (kind
// ppElasticity, 0 = esElastic); true without a material or without the
// property.
bool IsMaterialElasticStructure(const TVrkMaterial* material);

// --- parameter values ---
double MaterialGammaSat(const TVrkMaterial* material);
double MaterialGammaUnsat(const TVrkMaterial* material);
// ppW2d when the material has it, else ppW3d.
double MaterialWeight(const TVrkMaterial* material);
double MaterialGamma07(const TVrkMaterial* material);
double MaterialD(const TVrkMaterial* material);
double MaterialA(const TVrkMaterial* material);
double MaterialNp(const TVrkMaterial* material);
double MaterialMp(const TVrkMaterial* material);
double MaterialM(const TVrkMaterial* material);
double MaterialCRef(const TVrkMaterial* material);
double MaterialCIncr(const TVrkMaterial* material);
double MaterialVerticalRef(const TVrkMaterial* material);
double MaterialLSpacing(const TVrkMaterial* material);
double MaterialRInter(const TVrkMaterial* material);
double MaterialSigCi(const TVrkMaterial* material);
double MaterialMi(const TVrkMaterial* material);
double MaterialGSI(const TVrkMaterial* material);
double MaterialDisturbance(const TVrkMaterial* material);
double MaterialK0Nc(const TVrkMaterial* material);
// sin of the friction angle (ppPhi, degrees).
double MaterialSinPhi(const TVrkMaterial* material);
// n / (1 - n) of the initial porosity (ppNinit); 1e100 for n = 1 and nil.
double MaterialInitialVoidRatio(const TVrkMaterial* material);

// --- user-defined soil models ---
// Finds a model of the registered model libraries by library and model name
// (the registry of user-defined models lives with the soil-model strategies).
using TUserModelLookup = std::function<const TUserModel*(const std::string& libraryName, const std::string& modelName)>;
void SetUserModelLookup(TUserModelLookup lookup);
// The texts of the properties of kinds ppUserDLLName and ppUserModel of a
// soil material with the user-defined strategy; empty for any other.
std::string GetUserDefinedModelDLLName(const TVrkMaterial* material);
std::string GetUserDefinedModelName(const TVrkMaterial* material);
// Library name immediately followed by model name.
std::string GetUserDefinedModelKey(const TVrkMaterial* material);
// The state variables of the registered model; 0 when none is found.
int GetUserDefinedStateVariableCount(const TVrkMaterial* material);
// Empty texts unless the strategy's model has a state variable at "index".
void GetUserDefinedStateVariableNameAndUnit(const TVrkMaterial* material, int index, std::string& name,
                                            std::string& unit);

// The answers for one soil material, gathered once for code that evaluates
// stress measures per stress point.
struct TMaterialProperties {
  const TVrkMaterial* Material = nullptr;
  bool IsMaterialElastic = false;
  bool IsMaterialIsotropic = false;
  bool IsMaterialUserDefined = false;
  bool IsMaterialCamClay = false;
  bool IsMaterialModiefiedCamClay = false;
  bool IsMaterialSoftening = false;
  bool IsMaterialHssmall = false;
  bool IsMaterialASS = false;
  bool IsMaterialHoekBrown = false;
  bool IsMaterialSekiguchiOhta = false;
  bool IsMaterialConcrete = false;
  bool IsMaterialUBC3DQLM = false;
  bool IsMaterialNonporous = false;
  bool IsMaterialUnDrainedC = false;
  double SoilPropInitialVoidRatio = 0.0;
  double SoilProLay31 = 0.0;
  double SoilPropSinPhi = 0.0;
  double SoilPropCosPhi = 0.0;
  double SoilPropPhi = 0.0;
  double SoilPropCRef = 0.0;
  double SoilPropCIncr = 0.0;
  double SoilPropYRef = 0.0;
  double SoilPropRInter = 0.0;
  double SoilPropSigCi = 0.0;
  double SoilPropMi = 0.0;
  double SoilPropGSI = 0.0;
  double SoilPropDisturbance = 0.0;
  double SoilPropK0nc = 0.0;

  // With nil: Clear.
  void ReadSettings(const TVrkMaterial* material);
  // Every field: nil material, flags false, numbers 0.
  void Clear();
  // All 14 flags true; the material and the numbers stay.
  void SetAllToTrue();
};

}  // namespace vrk::materials
