/*
 * Keeps the values of embedded piles consistent: one size parameter feeds diameter and width, and
 * from these come area, moments and, for the 2D row, default stiffness factors. On initialization
 * the flow is reversed, and the size is recovered from the stored area and moment before the
 * section is recomputed. The 2D update wraps the pile update: it passes its single moment of
 * inertia down first and reads it back afterwards. Both classes then show just the resistance
 * inputs that belong to the selected type. The order of these steps matters, because later ones
 * overwrite what earlier ones read.
 */
#include "materials/structures/embedded_beam_materials.h"

#include <cmath>
#include <numbers>

#include "materials/base/material_declarations.h"
#include "materials/client/material_client.h"
#include "materials/kinds/elastoplastic_tables.h"
#include "objectmodel/derived_property.h"
#include "objectmodel/property_kinds.h"
#include "runtime/translation.h"

namespace vrk::materials {

using objectmodel::TVrkIntrinsicProperty;
using objectmodel::VrkNew;

namespace {

// A derived enumeration that reads and writes the enumeration of "kind".
void AddMirroredEnumeration(objectmodel::TVrkIntrinsicPropertyDeclarationList& list, const std::string& name,
                            TMatPropKind kind, const std::vector<std::string>& texts) {
  const objectmodel::TClassDescriptor& declaringClass = TMatEmbeddedPile::StaticClass();
  // Finds the real enumeration anew at each access, through the owner of the property, and yields
  // null if the owner is not an embedded pile or lacks the enumeration. The descriptor is captured
  // by reference, so it must outlive the declaration.
  auto target = [&declaringClass, kind](const TVrkIntrinsicProperty& property) -> objectmodel::TIPEnumeration* {
    auto* owner = dynamic_cast<TVrkMaterial*>(property.Owner());
    if (owner == nullptr || !owner->ClassType().InheritsFrom(&declaringClass)) return nullptr;
    return dynamic_cast<objectmodel::TIPEnumeration*>(owner->GetIntrinsicPropertyByEnum(kind));
  };
  list.Add(std::make_unique<objectmodel::TIPEnumeration_DerivedExternalDeclaration>(
      name, objectmodel::TIPEnumeration_DerivedExternal::StaticClass(),
      objectmodel::TVrkIntrinsicPropertyConfig{objectmodel::TVrkIntrinsicPropertyKind::ipkNotPublished}, texts,
      [target](const TVrkIntrinsicProperty& property) {
        const objectmodel::TIPEnumeration* enumeration = target(property);
        return enumeration != nullptr ? enumeration->IntValue() : 0;
      },
      [target](TVrkIntrinsicProperty& property, std::int32_t value) {
        if (objectmodel::TIPEnumeration* enumeration = target(property)) enumeration->SetIntValue(value);
      },
      name));
}

// Maps the older pile texts to the beam texts now in use. If the list has no enumeration
// declaration under the given name, nothing happens, so this must be called after the declaration
// has been added.
void AddPileLegacyNames(objectmodel::TVrkIntrinsicPropertyDeclarationList& list, const std::string& name) {
  if (auto* declaration = dynamic_cast<objectmodel::TIPEnumerationDeclaration*>(list.GetDeclarationFor(name))) {
    declaration->AddLegacyStringMapping("Massive circular pile", "Massive circular beam");
    declaration->AddLegacyStringMapping("Massive square pile", "Massive square beam");
  }
}

std::string CaptionOf(TMatPropKind kind) { return runtime::TranslateUiText(ParameterInfoOf(kind).UserDescription); }

}  // namespace

// --- TMatEmbeddedPile ---

TMatEmbeddedPile::TMatEmbeddedPile(objectmodel::TVrkObjectManager* objectManager, TBeamPlasticity plasticity)
    : TMatBeamWithPredefinedTypes(objectManager, plasticity) {
  AddParameter(VrkNew<TMatParameter>(this, ppE, -1, true, true));
  AddParameter(VrkNew<TMatParameter>(this, ppW3d, -1, true, true));
  AddParameter(VrkNew<TMatParameter>(this, ppSize, -1, false, false));
  for (TMatPropKind kind : {ppA, ppIyy, ppIzz, ppIyz, ppTtop, ppTbottom, ppTmax, ppFmax})
    AddParameter(VrkNew<TMatParameter>(this, kind, -1, true, true));
  AddParameter(VrkNew<TMatParameter>(this, ppNu, -1, false, false));
  const bool dynamics = MaterialClientDynamics();
  for (TMatPropKind kind : {ppRayleighAlpha, ppRayleighBeta})
    AddParameter(VrkNew<TMatParameter>(this, kind, -1, true, dynamics));
  SetNameOfMaterial(GetMaterialTypeName());
}

void TMatEmbeddedPile::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  // The mirrored enumerations have no value of their own; they exchange the integer value with the
  // beam enumeration. Their texts must therefore stay in the same order as those in the base
  // declaration.
  AddMirroredEnumeration(list, "PileType", ppBeamType, {"Predefined", "User-defined"});
  AddMirroredEnumeration(list, "PredefinedPileType", ppPredefinedBeamType,
                         {"Massive circular beam", "Circular tube", "Massive square beam", "Massive rectangular beam"});
  AddMaterialEnumerationIntrinsicPropertyDeclaration(list, ppSkinResistance, TIPSkinResistance::StaticClass(),
                                                     {"Linear", "Multi-linear", "Layer dependent"}, kAdvancedProperty);
  AddMaterialIntrinsicPropertyDeclaration(list, ppSkinResistanceMultiLinear, objectmodel::TIPText::StaticClass(),
                                          kAdvancedProperty);
  AddMaterialIntrinsicPropertyDeclaration(list, ppSkinResistanceTable, TIPSkinResistanceTable::StaticClass(),
                                          kAdvancedProperty);
  AddPileLegacyNames(list, PropertyName(ppPredefinedBeamType));
  AddPileLegacyNames(list, "PredefinedPileType");
}

void TMatEmbeddedPile::InitializeMaterialProps() {
  TMatBeamWithPredefinedTypes::InitializeMaterialProps();
  EnableEnumValuesExclusively(ppElasticity, {esElastic, esElastoPlastic});
  // The rectangle is left out because a pile has one size that serves as both diameter and width,
  // and the derivation in DoUpdateParameters has no case for a second side.
  EnableEnumValuesExclusively(ppPredefinedBeamType, {pptMassiveCircularBeam, pptCircularTube, pptMassiveSquareBeam});
  SetUnitTable(ppSkinResistanceTable);
  SetTextValue(ppSkinResistanceMultiLinear, CaptionOf(ppSkinResistanceTable));
  for (TMatPropKind kind : {ppE, ppW3d, ppSize, ppThickness, ppTtop, ppTbottom}) SetValue(kind, 0.0);
  SetValueDirectly(ppTmax, 1e15);
  SetValue(ppFmax, 0.0);
  SetValue(ppNu, 0.0);
}

// Makes the inputs of the selected skin resistance available and hides the others: top and bottom
// values for linear, the table for multi-linear, the maximum for layer dependent. The trigger is
// only passed on for the default table name.
void TMatEmbeddedPile::UpdateSkinResistance(TMatPropKind trigger) {
  const TSkinResistance skin = SkinResistanceType();
  const bool linear = skin == ipsrLinear;
  SetParameterState(ppTtop, linear, linear);
  SetParameterState(ppTbottom, linear, linear);
  PublishTable(ppSkinResistanceMultiLinear, ppSkinResistanceTable, skin == ipsrMultiLinear);
  DefaultTableName(ppSkinResistanceMultiLinear, ppSkinResistanceTable, trigger);
  const bool layerDependent = skin == ipsrLayerDependent;
  SetParameterState(ppTmax, layerDependent, layerDependent);
}

void TMatEmbeddedPile::DoUpdateParameters(TMatPropKind trigger) {
  TMatBeamWithPredefinedTypes::DoUpdateParameters(trigger);
  // An edited diameter or width must reach the size first. The size is copied back to both further
  // down, so without this step the edit would be lost for a predefined pile.
  if (trigger == ppDiameter) SetValue(ppSize, Value(ppDiameter));
  if (trigger == ppWidth) SetValue(ppSize, Value(ppWidth));
  if (BeamType() == ptPredefined) {
    // On initialization the dimensions are derived from the stored area, and this must happen
    // before UpdateCrossSection replaces that area. A circle with A = 0.7854 gets size 1, a square
    // with A = 0.09 gets size 0.3.
    if (trigger == ppInitialize) {
      constexpr double pi = std::numbers::pi;
      const double a = Value(ppA);
      double size = 0.0;
      double thickness = 0.0;
      switch (PredefinedBeamType()) {
        case pptMassiveCircularBeam: size = std::sqrt(std::abs(4.0 * a / pi)); break;
        case pptMassiveSquareBeam: size = std::sqrt(std::abs(a)); break;
        case pptCircularTube:
          // Also keeps the formulas below from dividing by a zero area. A positive size is paired
          // with thickness 0, which again gives area 0; without a positive size the thickness is
          // left as it is.
          if (std::abs(a) <= 1e-15) {
            // Nothing to derive from: keep what is there.
            size = IsPositive(Value(ppSize)) ? Value(ppSize) : 0.0;
            thickness = IsPositive(Value(ppSize)) ? 0.0 : Value(ppThickness);
          } else {
            // For a tube, 16 * I / A is the sum of the squared outer and inner diameters and 4 * A
            // / pi their difference; half the sum minus half the difference is the inner square.
            // With A = 0.2827 and I = 0.02898 this gives 0.82 - 0.18 = 0.64, so d = sqrt(0.64 +
            // 0.36) = 1 and thickness = (1 - 0.8) / 2 = 0.1. The absolute values keep a slightly
            // negative rounding result from turning into NaN.
            const double innerSquared = 8.0 * Value(ppIyy) / a - 2.0 * a / pi;
            const double d = std::sqrt(std::abs(innerSquared + 4.0 * a / pi));
            size = d;
            thickness = (d - std::sqrt(std::abs(innerSquared))) / 2.0;
          }
          break;
        default: break;
      }
      SetValue(ppSize, size);
      SetValue(ppThickness, thickness);
    }
    // Both dimensions get the size whatever the shape is, so switching from circle to square keeps
    // the number. UpdateCrossSection reads these two and not the size, so they must be set before
    // it runs.
    SetValue(ppDiameter, Value(ppSize));
    SetValue(ppWidth, Value(ppSize));
    SetValue(ppIyz, 0.0);
  }
  UpdateCrossSection();
  const bool userDefined = BeamType() == ptUserDefined;
  for (TMatPropKind kind : {ppA, ppIyy, ppIzz, ppIyz}) SetParameterState(kind, ParameterVisible(kind), userDefined);
  UpdateSkinResistance(trigger);
}

// --- TMatEmbeddedPile2D ---

TMatEmbeddedPile2D::TMatEmbeddedPile2D(objectmodel::TVrkObjectManager* objectManager)
    : TMatEmbeddedPile(objectManager, TBeamPlasticity::bpBeamRow) {
  for (TMatPropKind kind : {ppI, ppLSpacing, ppAxialSkinStiffnessFactor, ppLateralSkinStiffnessFactor,
                            ppPileBaseStiffnessfactor, ppLateralTStart, ppLateralTEnd})
    AddParameter(VrkNew<TMatParameter>(this, kind, -1, true, true));
  // The name is set again because a virtual call in the base constructor cannot reach an override
  // in this class.
  SetNameOfMaterial(GetMaterialTypeName());
}

void TMatEmbeddedPile2D::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  AddMaterialIntrinsicPropertyDeclaration(list, ppElastoplasticMK, objectmodel::TIPText::StaticClass(),
                                          kAdvancedProperty);
  AddMaterialIntrinsicPropertyDeclaration(list, ppElastoplasticMKTable, TIPElastoplasticBeamRowMKTable::StaticClass(),
                                          kAdvancedProperty);
  AddMaterialIntrinsicPropertyDeclaration(list, ppDefaultStiffnessFactors, objectmodel::TIPBoolean::StaticClass(),
                                          kAdvancedProperty);
  AddMaterialIntrinsicPropertyDeclaration(list, ppSkinResistanceTable, TIPSkinResistanceTable::StaticClass(),
                                          kAdvancedProperty);
  AddMaterialEnumerationIntrinsicPropertyDeclaration(list, ppLateralResistance, TIPLateralResistance::StaticClass(),
                                                     {"Unlimited", "Linear", "Multi-linear"}, kAdvancedProperty);
  AddMaterialIntrinsicPropertyDeclaration(list, ppLateralResistanceMultiLinear, objectmodel::TIPText::StaticClass(),
                                          kAdvancedProperty);
  AddMaterialIntrinsicPropertyDeclaration(list, ppLateralResistanceTable, TIPLateralResistanceTable::StaticClass(),
                                          kAdvancedProperty);
}

void TMatEmbeddedPile2D::InitializeMaterialProps() {
  TMatEmbeddedPile::InitializeMaterialProps();
  SetUnitTable(ppLateralResistanceTable);
  SetUnitTable(ppElastoplasticMKTable);
  SetValue(ppLSpacing, 1.0);
  SetDefaultStiffnessFactors(true);
  // Replaces the narrower choice made by the pile base, so it has to follow the base call. The M-K
  // option is enabled just for the 2D row.
  EnableEnumValuesExclusively(ppElasticity, {esElastic, esElastoPlastic, esElastoPlasticMK});
  SetTextValue(ppLateralResistanceMultiLinear, CaptionOf(ppLateralResistanceTable));
  SetTextValue(ppElastoplasticMK, CaptionOf(ppElastoplasticMK));
}

// Computes the three factors from the ratio of pile spacing to equivalent diameter. A zero spacing
// sets them all to 0, which DoValidate then reports.
void TMatEmbeddedPile2D::CalculateDefaultStiffnessFactors() {
  const double spacing = Value(ppLSpacing);
  if (SameValue(spacing, 0.0)) {
    for (TMatPropKind kind : {ppAxialSkinStiffnessFactor, ppLateralSkinStiffnessFactor, ppPileBaseStiffnessfactor})
      SetValue(kind, 0.0);
    return;
  }
  double deq = 0.0;
  const TPredefinedBeamType shape = PredefinedBeamType();
  if (BeamType() == ptPredefined && (shape == pptMassiveCircularBeam || shape == pptCircularTube)) {
    deq = Value(ppDiameter);
  } else {
    const double i = Value(ppI);
    const double a = Value(ppA);
    // The side of a square with the same I / A ratio: I = 0.000675 and A = 0.09 give 0.3. If
    // either is zero, no diameter can be formed and the method returns with the factors unchanged.
    if (!SameValue(i, 0.0) && !SameValue(a, 0.0)) deq = std::sqrt(12.0 * i / a);
  }
  if (SameValue(deq, 0.0)) return;
  // With spacing 2 and diameter 0.5 the ratio is 4, so f = 2.5 * 0.3536 = 0.884 and the base
  // factor is 8.84. A wider spacing lowers all three.
  const double f = 2.5 * std::pow(spacing / deq, -0.75);
  SetValue(ppAxialSkinStiffnessFactor, f);
  SetValue(ppLateralSkinStiffnessFactor, f);
  SetValue(ppPileBaseStiffnessfactor, 10.0 * f);
}

// Replaces the base version completely, since a row has capacities per pile in place of yield
// stress, moduli and equivalent section. It is also reached through UpdateCrossSection. The M-K
// option counts as not plastic here, so the capacities are hidden for it.
void TMatEmbeddedPile2D::UpdateElastoplasticParameters() {
  const bool plastic = ElasticityType() == esElastoPlastic;
  SetParameterState(ppMpPerPile, plastic, plastic);
  SetParameterState(ppNpPerPile, plastic, plastic);
  SetPublishedAndEditable(ppCriticalDirection, false);
}

void TMatEmbeddedPile2D::DoUpdateParameters(TMatPropKind trigger) {
  if (trigger == ppI) {
    SetValue(ppIyy, Value(ppI));
    SetValue(ppIzz, Value(ppI));
  }
  TMatEmbeddedPile::DoUpdateParameters(trigger);
  SetValue(ppI, Value(ppIyy));
  if (const TMatParameter* iyy = GetParameter(ppIyy)) SetParameterState(ppI, ParameterVisible(ppI), iyy->Editable());
  switch (trigger) {
    case ppInitialize:
    case ppLSpacing:
    case ppA:
    case ppDiameter:
    case ppI:
    case ppDefaultStiffnessFactors:
      if (DefaultStiffnessFactors()) CalculateDefaultStiffnessFactors();
      break;
    default: break;
  }
  const bool manualFactors = !DefaultStiffnessFactors();
  for (TMatPropKind kind : {ppAxialSkinStiffnessFactor, ppLateralSkinStiffnessFactor, ppPileBaseStiffnessfactor})
    SetParameterState(kind, ParameterVisible(kind), manualFactors);
  UpdateSkinResistance(trigger);
  const TLateralResistance lateral = LateralResistanceType();
  const bool linear = lateral == iplrLinear;
  SetParameterState(ppLateralTStart, linear, linear);
  SetParameterState(ppLateralTEnd, linear, linear);
  PublishTable(ppLateralResistanceMultiLinear, ppLateralResistanceTable, lateral == iplrMultiLinear);
  DefaultTableName(ppLateralResistanceMultiLinear, ppLateralResistanceTable, trigger);
  PublishTable(ppElastoplasticMK, ppElastoplasticMKTable, ElasticityType() == esElastoPlasticMK);
  DefaultTableName(ppElastoplasticMK, ppElastoplasticMK, trigger);
  UpdateElastoplasticParameters();
}

bool TMatEmbeddedPile2D::DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatEmbeddedPile::DoValidate(validateEventFunc, continueValidating);
  // One positive factor is enough to pass; the error is raised just when none of the three is
  // positive, and it is attached to the axial factor.
  const bool noFactor = !IsPositive(Value(ppAxialSkinStiffnessFactor)) &&
                        !IsPositive(Value(ppLateralSkinStiffnessFactor)) &&
                        !IsPositive(Value(ppPileBaseStiffnessfactor));
  ReportError(noFactor, ValidationMessage("All stiffness factors are zero!", "Enter proper stiffness factor value."),
              ppAxialSkinStiffnessFactor, validateEventFunc, continueValidating, result);
  // These tables are checked only while their property is published, so rows left in a table that
  // is not selected do not block the material.
  if (IsPropertyPublished(ppElastoplasticMK))
    ValidateTable(ppElastoplasticMKTable, ppElastoplasticMK, "M-K table contains invalid values!", validateEventFunc,
                  continueValidating, result);
  if (IsPropertyPublished(ppSkinResistanceMultiLinear))
    ValidateTable(ppSkinResistanceTable, ppSkinResistanceMultiLinear,
                  "Axial skin resistance table contains invalid values!", validateEventFunc, continueValidating,
                  result);
  return result;
}

}  // namespace vrk::materials
