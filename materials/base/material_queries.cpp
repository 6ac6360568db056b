/*
 * Answers questions about materials: which one a structure type's number refers to, which soil
 * model and drainage it has, and what its parameter values are. List lookups choose a material
 * class first, then filter the list by it and count from 1. Questions about one material go
 * through a few small readers that turn a null material or an absent property into a fixed
 * default. The lookup function for user-defined models is the shared state here and has to be set
 * before state variables can be counted. TMaterialProperties gathers many of these answers into
 * one snapshot, which does not follow later changes of the material.
 */
#include "materials/base/material_queries.h"

#include <cmath>
#include <optional>

#include "materials/base/material_classes.h"
#include "materials/base/material_list.h"
#include "materials/base/soil_model_names.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/property_kinds.h"

namespace vrk::materials {

using model::TStructureType;
using objectmodel::TClassDescriptor;

namespace {

// Falls back to the TMatSoil_Virtual class when the soil role has no class, so the result is never
// nil and the soil filters can use it unchecked.
const TClassDescriptor* SoilClass() {
  const TClassDescriptor* soil = MaterialClassOf(TMaterialClassRole::mcrSoil);
  return soil != nullptr ? soil : &TMatSoil_Virtual::StaticClass();
}

// The material classes of a structure type, by role; nullopt: none.
struct TStructureClasses {
  // ByNumber serves the lookup of a material, Count the counting. They are separate because a type
  // may support the first without the second.
  std::optional<TMaterialClassRole> ByNumber;
  std::optional<TMaterialClassRole> Count;
  // Takes precedence over both roles: ClassOf then answers the soil class, with its fallback,
  // instead of asking for a role.
  bool Soil = false;
};

// A type not listed gets empty roles and no soil flag, which callers turn into a nil material or a
// count of 0.
TStructureClasses ClassesOf(TStructureType structureType) {
  using R = TMaterialClassRole;
  switch (structureType) {
    case model::fsBeam: return {R::mcrBeam, R::mcrBeam};
    case model::fsPlate: return {R::mcrPlate3D, R::mcrPlate3D};
    case model::fsPlate2D: return {R::mcrPlate2D, R::mcrPlate2D};
    case model::fsInterface:
    // Interfaces and volume piles take their materials from the soil materials, so their numbers
    // run over the same sequence as GetSoilMaterialByNumber.
    case model::fsVolumePile: return {std::nullopt, std::nullopt, true};
    case model::fsGeoGrid: return {R::mcrGeoGrid, R::mcrGeoGrid};
    case model::fsPointSupport: return {R::mcrSpring, R::mcrSpring};
    case model::fsEmbeddedPile: return {R::mcrEmbeddedPile, R::mcrEmbeddedPile};
    case model::fsFixedAnchor:
    case model::fsNodeToNodeAnchor: return {R::mcrAnchor, R::mcrAnchor};
    case model::fsAnchorGroutBody: return {R::mcrGroundAnchor, R::mcrGroundAnchor};
    // Shares the geogrid class for lookup by number but has no count role, so
    // CountStructureMaterials answers 0 for it even when the list holds geogrid materials.
    case model::fsGeoGrid2D: return {R::mcrGeoGrid, std::nullopt};
    case model::fsEmbeddedPileRow: return {R::mcrEmbeddedPile2D, R::mcrEmbeddedPile2D};
    default: return {};
  }
}

// Nil means that the structure type has no role or that the role has no class; callers treat both
// alike.
const TClassDescriptor* ClassOf(const std::optional<TMaterialClassRole>& role, bool soil) {
  if (soil) return SoilClass();
  return role ? MaterialClassOf(*role) : nullptr;
}

// The cast gives nil both for an absent property and for one that is not an enumeration, so
// "missing" covers the two cases. Choose a value for it that gives the wanted answer in the
// caller's comparison.
int EnumerationValue(const TVrkMaterial& material, TMatPropKind kind, int missing) {
  const auto* property = dynamic_cast<const objectmodel::TIPEnumeration*>(material.GetIntrinsicPropertyByEnum(kind));
  return property != nullptr ? property->IntValue() : missing;
}

// False for a null material. A material without a soil model property reads as model 0, which is
// in none of the literal number sets below.
bool SoilModelIs(const TVrkMaterial* material, const TSoilModelEnumerationValueSet& values) {
  return material != nullptr && values.Contains(GetMaterialSoilModel(*material));
}

// Passes -1 for a missing drainage property, so that a material without one is not taken for a
// drainage type whose value is 0.
bool DrainageIs(const TVrkMaterial* material, TDrainageSetting drainage) {
  return material != nullptr && EnumerationValue(*material, ppDrainage, -1) == drainage;
}

// A null material reads as 0.0, so callers cannot tell it from a parameter that really is zero.
double ValueOf(const TVrkMaterial* material, TMatPropKind kind) {
  return material != nullptr ? material->GetParameterValue(kind) : 0.0;
}

// The soil material with the user-defined strategy, else nil.
const TMatSoil_Virtual* UserDefinedSoil(const TVrkMaterial* material) {
  const auto* soil = dynamic_cast<const TMatSoil_Virtual*>(material);
  const TClassDescriptor* strategy = MaterialClassOf(TMaterialClassRole::mcrSoilUserDefinedStrategy);
  // Each of these can be absent: the material may be null or no soil, the strategy role may have
  // no class, and the soil may have no strategy. InheritsFrom is called only once both classes are
  // known.
  if (soil == nullptr || strategy == nullptr || soil->StrategyClass() == nullptr) return nullptr;
  return soil->StrategyClass()->InheritsFrom(strategy) ? soil : nullptr;
}

std::string TextOf(const TVrkMaterial& material, TMatPropKind kind) {
  const auto* property = dynamic_cast<const objectmodel::TIPText*>(material.GetIntrinsicPropertyByEnum(kind));
  return property != nullptr ? property->Value() : std::string();
}

// A local static is constructed on first use, so the lookup can be set during the start-up of
// another module without depending on initialization order.
TUserModelLookup& UserModelLookup() {
  static TUserModelLookup lookup;
  return lookup;
}

}  // namespace

// --- lookup ---

TVrkMaterial* GetSoilMaterialByNumber(const TVrkMaterialList& list, int number) {
  TVrkMaterialListFilter soils(list, true, SoilClass());
  // Numbers start at 1 and filter positions at 0: number 3 reads position 2. Zero, negative
  // numbers and numbers above the count give nil.
  return number >= 1 && number <= soils.Count() ? soils.GetMaterial(number - 1) : nullptr;
}

int CountSoilMaterials(const TVrkMaterialList& list) { return TVrkMaterialListFilter(list, true, SoilClass()).Count(); }

// Compares names exactly, including case, and the first match wins when names repeat. The result
// is a number for GetSoilMaterialByNumber; 0 means not found and gives nil there.
int FindMaterialByIdentification(const TVrkMaterialList& list, const std::string& text) {
  TVrkMaterialListFilter soils(list, true, SoilClass());
  for (int i = 0; i < soils.Count(); ++i) {
    if (soils.GetMaterial(i)->GetName() == text) return i + 1;
  }
  return 0;
}

TVrkMaterial* GetStructureMaterialByNumber(const TVrkMaterialList& list, TStructureType structureType, int number) {
  if (number <= 0) return nullptr;
  const TStructureClasses classes = ClassesOf(structureType);
  const TClassDescriptor* materialClass = ClassOf(classes.ByNumber, classes.Soil);
  if (structureType == model::fsPointSupport) {
    const TClassDescriptor* spring = MaterialClassOf(TMaterialClassRole::mcrSpring);
    // Point supports use anchor materials when there is no spring class or the list holds no
    // spring. One spring in the list is enough to make the numbers refer to springs alone.
    // CountStructureMaterials does not make this switch and counts springs only.
    if (spring == nullptr || TVrkMaterialListFilter(list, true, spring).Count() == 0)
      materialClass = MaterialClassOf(TMaterialClassRole::mcrAnchor);
  }
  // Must come before the filter is built, which needs a class to select by.
  if (materialClass == nullptr) return nullptr;
  TVrkMaterialListFilter filter(list, true, materialClass);
  return number <= filter.Count() ? filter.GetMaterial(number - 1) : nullptr;
}

int CountStructureMaterials(const TVrkMaterialList& list, TStructureType structureType) {
  const TStructureClasses classes = ClassesOf(structureType);
  const TClassDescriptor* materialClass = ClassOf(classes.Count, classes.Soil);
  return materialClass != nullptr ? TVrkMaterialListFilter(list, true, materialClass).Count() : 0;
}

// Independent of the table in ClassesOf. The default is true, so a new structure type without a
// material has to be added to this list, and one with a material needs its entry in ClassesOf.
bool StructureTypeHasMaterial(TStructureType structureType) {
  switch (structureType) {
    case model::fsNone:
    case model::fsSoil:
    case model::fsDistLoad:
    case model::fsLineLoad:
    case model::fsPointLoad:
    case model::fsWDistLoad:
    case model::fsPrediscDispl:
    case model::fsWell:
    case model::fsDrain:
    case model::fsHeatpipe:
    case model::fsSurfaceDrain: return false;
    default: return true;
  }
}

// --- soil model and drainage ---

int GetMaterialSoilModel(const TVrkMaterial& material) { return EnumerationValue(material, ppSoilModel, 0); }

// The tests from here to IsMaterialUBC3DQLM compare soil model numbers, and their sets overlap on
// purpose of the question asked: a material with model 4 is isotropic, softening and Hssmall at
// once. A new soil model has to be entered in each set that applies to it.
bool IsMaterialElastic(const TVrkMaterial* material) { return SoilModelIs(material, {1}); }
bool IsMaterialIsotropic(const TVrkMaterial* material) { return SoilModelIs(material, {3, 4, 5, 6, 8, 11, 12, 13}); }
bool IsMaterialUserDefined(const TVrkMaterial* material) { return SoilModelIs(material, {kUserDefinedSoilModel}); }
bool IsMaterialCamClay(const TVrkMaterial* material) { return SoilModelIs(material, {5, 6, 8}); }
bool IsMaterialModifiedCamClay(const TVrkMaterial* material) { return SoilModelIs(material, {8}); }
bool IsMaterialSoftening(const TVrkMaterial* material) {
  return SoilModelIs(material, {3, 4, 9, kUserDefinedSoilModel});
}
bool IsMaterialHssmall(const TVrkMaterial* material) { return SoilModelIs(material, {4}); }
bool IsMaterialASS(const TVrkMaterial* material) { return SoilModelIs(material, {9}); }
bool IsMaterialHoekBrown(const TVrkMaterial* material) { return SoilModelIs(material, {10}); }
bool IsMaterialJointedRock(const TVrkMaterial* material) { return SoilModelIs(material, {7}); }
bool IsMaterialSekiguchiOhta(const TVrkMaterial* material) { return SoilModelIs(material, {11, 12}); }
bool IsMaterialConcrete(const TVrkMaterial* material) { return SoilModelIs(material, {13}); }
bool IsMaterialUBC3DQLM(const TVrkMaterial* material) { return SoilModelIs(material, {14}); }
bool IsMaterialNonporous(const TVrkMaterial* material) { return DrainageIs(material, dsNonPorous); }
bool IsMaterialUnDrainedC(const TVrkMaterial* material) { return DrainageIs(material, dsUndrainedC); }

bool IsMaterialElasticStructure(const TVrkMaterial* material) {
  // Structure materials hold their elasticity as an enumeration, never as a
  // parameter: reading a parameter would call every plate elastic.
  if (material == nullptr) return true;
  // The default for a missing property is esElastic itself, so a material without the enumeration
  // counts as elastic, as a null one does.
  return EnumerationValue(*material, ppElasticity, esElastic) == esElastic;
}

// --- parameter values ---

double MaterialGammaSat(const TVrkMaterial* material) { return ValueOf(material, ppGammaSat); }
double MaterialGammaUnsat(const TVrkMaterial* material) { return ValueOf(material, ppGammaUnsat); }
double MaterialWeight(const TVrkMaterial* material) {
  if (material == nullptr) return 0.0;
  // Chooses by the presence of the ppW2d parameter, not by its value: a ppW2d of 0 is returned as
  // 0 and does not lead on to ppW3d.
  return material->GetParameter(ppW2d) != nullptr ? material->GetParameterValue(ppW2d)
                                                  : material->GetParameterValue(ppW3d);
}
double MaterialGamma07(const TVrkMaterial* material) { return ValueOf(material, ppGamma07); }
double MaterialD(const TVrkMaterial* material) { return ValueOf(material, ppD); }
double MaterialA(const TVrkMaterial* material) { return ValueOf(material, ppA); }
double MaterialNp(const TVrkMaterial* material) { return ValueOf(material, ppNp); }
double MaterialMp(const TVrkMaterial* material) { return ValueOf(material, ppMp); }
double MaterialM(const TVrkMaterial* material) { return ValueOf(material, ppM); }
double MaterialCRef(const TVrkMaterial* material) { return ValueOf(material, ppCRef); }
double MaterialCIncr(const TVrkMaterial* material) { return ValueOf(material, ppCIncr); }
double MaterialVerticalRef(const TVrkMaterial* material) { return ValueOf(material, ppVerticalRef); }
double MaterialLSpacing(const TVrkMaterial* material) { return ValueOf(material, ppLSpacing); }
double MaterialRInter(const TVrkMaterial* material) { return ValueOf(material, ppRInter); }
double MaterialSigCi(const TVrkMaterial* material) { return ValueOf(material, ppSigCi); }
double MaterialMi(const TVrkMaterial* material) { return ValueOf(material, ppMi); }
double MaterialGSI(const TVrkMaterial* material) { return ValueOf(material, ppGSI); }
double MaterialDisturbance(const TVrkMaterial* material) { return ValueOf(material, ppDisturbance); }
double MaterialK0Nc(const TVrkMaterial* material) { return ValueOf(material, ppK0Nc); }

// Takes ppPhi in degrees and converts it to radians for the sine: 30 gives 0.5. A null material
// gives 0.
double MaterialSinPhi(const TVrkMaterial* material) {
  return std::sin(ValueOf(material, ppPhi) * 3.141592653589793 / 180.0);
}

// Turns porosity n into the void ratio e = n / (1 - n): 0.5 gives 1 and 0.2 gives 0.25. As n nears
// 1 the ratio grows without limit, so within 1e-10 of 1 the result is 1e100. A null material gives
// the same 1e100, not the 0 of the other readers.
double MaterialInitialVoidRatio(const TVrkMaterial* material) {
  if (material == nullptr) return 1e100;
  const double porosity = material->GetParameterValue(ppNinit);
  return std::fabs(porosity - 1.0) > 1e-10 ? porosity / (1.0 - porosity) : 1e100;
}

// --- user-defined soil models ---

void SetUserModelLookup(TUserModelLookup lookup) { UserModelLookup() = std::move(lookup); }

std::string GetUserDefinedModelDLLName(const TVrkMaterial* material) {
  const TMatSoil_Virtual* soil = UserDefinedSoil(material);
  // The names live with the user-defined strategy; a material that keeps
  // them as its own properties answers those.
  if (soil == nullptr) return {};
  // The strategy's name comes first; only when it is empty is the soil's own text property read.
  // The result is empty if neither holds a name.
  const std::string name = soil->UserDefinedDLLName();
  return name.empty() ? TextOf(*soil, ppUserDLLName) : name;
}

std::string GetUserDefinedModelName(const TVrkMaterial* material) {
  const TMatSoil_Virtual* soil = UserDefinedSoil(material);
  if (soil == nullptr) return {};
  const std::string name = soil->UserDefinedModelName();
  return name.empty() ? TextOf(*soil, ppUserModel) : name;
}

// The DLL name followed directly by the model name; empty for a material that is not user-defined
// soil.
std::string GetUserDefinedModelKey(const TVrkMaterial* material) {
  return GetUserDefinedModelDLLName(material) + GetUserDefinedModelName(material);
}

// Finds the model by its DLL and model names through the function given to SetUserModelLookup. The
// test for an empty function is needed because calling an empty std::function throws. An unknown
// model counts as 0 variables.
int GetUserDefinedStateVariableCount(const TVrkMaterial* material) {
  if (UserDefinedSoil(material) == nullptr || !UserModelLookup()) return 0;
  const TUserModel* model = UserModelLookup()(GetUserDefinedModelDLLName(material), GetUserDefinedModelName(material));
  return model != nullptr ? static_cast<int>(model->StateVariables.size()) : 0;
}

void GetUserDefinedStateVariableNameAndUnit(const TVrkMaterial* material, int index, std::string& name,
                                            std::string& unit) {
  // Cleared first, so that every early return leaves both texts empty instead of keeping what the
  // caller passed in.
  name.clear();
  unit.clear();
  const TMatSoil_Virtual* soil = UserDefinedSoil(material);
  // Takes the model from the soil itself, so unlike the count above this works without a lookup
  // function.
  const TUserModel* model = soil != nullptr ? soil->UserModel() : nullptr;
  // The index starts at 0, unlike the material numbers: a model with 3 state variables accepts 0
  // to 2.
  if (model == nullptr || index < 0 || index >= static_cast<int>(model->StateVariables.size())) return;
  name = model->StateVariables[static_cast<std::size_t>(index)].Name;
  unit = model->StateVariables[static_cast<std::size_t>(index)].Units;
}

// --- TMaterialProperties ---

void TMaterialProperties::ReadSettings(const TVrkMaterial* material) {
  // A null material resets the whole snapshot, so no value of a previously read material remains.
  if (material == nullptr) {
    Clear();
    return;
  }
  Material = material;
  // The materials:: qualifier is needed: the members have the same names as the free functions and
  // would hide them here.
  IsMaterialElastic = materials::IsMaterialElastic(material);
  IsMaterialIsotropic = materials::IsMaterialIsotropic(material);
  IsMaterialUserDefined = materials::IsMaterialUserDefined(material);
  IsMaterialCamClay = materials::IsMaterialCamClay(material);
  IsMaterialModiefiedCamClay = materials::IsMaterialModifiedCamClay(material);
  IsMaterialSoftening = materials::IsMaterialSoftening(material);
  IsMaterialHssmall = materials::IsMaterialHssmall(material);
  IsMaterialASS = materials::IsMaterialASS(material);
  IsMaterialHoekBrown = materials::IsMaterialHoekBrown(material);
  IsMaterialSekiguchiOhta = materials::IsMaterialSekiguchiOhta(material);
  IsMaterialConcrete = materials::IsMaterialConcrete(material);
  IsMaterialUBC3DQLM = materials::IsMaterialUBC3DQLM(material);
  IsMaterialNonporous = materials::IsMaterialNonporous(material);
  IsMaterialUnDrainedC = materials::IsMaterialUnDrainedC(material);
  SoilPropInitialVoidRatio = MaterialInitialVoidRatio(material);
  SoilProLay31 = MaterialM(material);
  SoilPropSinPhi = MaterialSinPhi(material);
  // Uses cos = sqrt(1 - sin²), which gives the root that is not negative and so fits angles from
  // -90 to 90 degrees. A sine of 0.5 gives about 0.866.
  SoilPropCosPhi = std::sqrt(1.0 - SoilPropSinPhi * SoilPropSinPhi);
  // In radians, while the ppPhi parameter is read in degrees: 30 degrees becomes about 0.5236.
  SoilPropPhi = std::asin(SoilPropSinPhi);
  SoilPropCRef = MaterialCRef(material);
  SoilPropCIncr = MaterialCIncr(material);
  SoilPropYRef = MaterialVerticalRef(material);
  SoilPropRInter = MaterialRInter(material);
  SoilPropSigCi = MaterialSigCi(material);
  SoilPropMi = MaterialMi(material);
  SoilPropGSI = MaterialGSI(material);
  SoilPropDisturbance = MaterialDisturbance(material);
  SoilPropK0nc = MaterialK0Nc(material);
}

// Assigns a newly made object, so a field added later is reset too without a change here.
void TMaterialProperties::Clear() { *this = TMaterialProperties{}; }

// Sets the flags only; the material and the numeric values stay as they were. The flags are listed
// by hand, so a new one has to be added to the list to be included.
void TMaterialProperties::SetAllToTrue() {
  for (bool* flag : {&IsMaterialElastic, &IsMaterialIsotropic, &IsMaterialUserDefined, &IsMaterialCamClay,
                     &IsMaterialModiefiedCamClay, &IsMaterialSoftening, &IsMaterialHssmall, &IsMaterialASS,
                     &IsMaterialHoekBrown, &IsMaterialSekiguchiOhta, &IsMaterialConcrete, &IsMaterialUBC3DQLM,
                     &IsMaterialNonporous, &IsMaterialUnDrainedC})
    *flag = true;
}

}  // namespace vrk::materials
