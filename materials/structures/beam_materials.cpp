/*
 * Turns the shape, dimensions and elasticity choice of a beam into section values, and checks
 * them. A final class calls UpdateCrossSection from its own DoUpdateParameters once the dimensions
 * are current. That method writes area, moments and section moduli for a predefined shape, then
 * calls the virtual UpdateElastoplasticParameters, which reads those values back to build the
 * equivalent rectangular section. The parameter values held by the material are the shared state,
 * so each step relies on what the previous one stored. Validation reads the same stored values and
 * passes one result and one continue flag through all its checks.
 */
#include "materials/structures/beam_materials.h"

#include <array>
#include <cmath>
#include <numbers>

#include "materials/base/material_declarations.h"
#include "materials/client/material_client.h"
#include "materials/kinds/material_types.h"
#include "objectmodel/property_kinds.h"
#include "runtime/format.h"

namespace vrk::materials {

using objectmodel::VrkNew;

namespace {

// The results of UpdateElastoplasticParameters, which are shown and hidden together and are not
// editable. The constructor creates the same nine kinds for a single beam; a kind added there has
// to be added here too, or its visibility will not follow the elasticity setting.
constexpr TMatPropKind kEquivalentSection[] = {ppH2eq, ppH3eq,  ppAeq,   ppSigyeq, ppW2eq,
                                               ppW3eq, ppMp2eq, ppMp3eq, ppNpeq};

}  // namespace

// The plasticity arrives as an argument because a virtual call made here would not yet reach the
// final class. It decides which parameters exist at all, so code shared by both variants must
// check Plasticity() before it relies on yield stress or section moduli.
TMatBeamWithPredefinedTypes::TMatBeamWithPredefinedTypes(objectmodel::TVrkObjectManager* objectManager,
                                                         TBeamPlasticity plasticity)
    : TMatNonSoil(objectManager, false), FPlasticity(plasticity) {
  AddParameter(VrkNew<TMatParameter>(this, ppHeight, -1, false, false));
  AddParameter(VrkNew<TMatParameter>(this, ppWidth, -1, true, true));
  AddParameter(VrkNew<TMatParameter>(this, ppDiameter, -1, true, true));
  AddParameter(VrkNew<TMatParameter>(this, ppThickness, -1, false, false));
  // The plastic parameters of the final class.
  if (plasticity == TBeamPlasticity::bpBeamRow) {
    AddParameter(VrkNew<TMatParameter>(this, ppMpPerPile, -1, true, true));
    AddParameter(VrkNew<TMatParameter>(this, ppNpPerPile, -1, true, true));
  } else {
    for (TMatPropKind kind : {ppSigy, ppW2, ppW3}) AddParameter(VrkNew<TMatParameter>(this, kind, -1, true, true));
    for (TMatPropKind kind : {ppMp2eq, ppMp3eq, ppNpeq, ppW2eq, ppW3eq, ppH2eq, ppH3eq, ppAeq, ppSigyeq})
      AddParameter(VrkNew<TMatParameter>(this, kind, -1, false, true));
  }
}

void TMatBeamWithPredefinedTypes::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  AddElasticityDeclaration(list);
  // Declaration lists are inherited, so a row of piles has the critical
  // direction too; it keeps it unpublished.
  AddMaterialEnumerationIntrinsicPropertyDeclaration(list, ppCriticalDirection, TIPCriticalDirection::StaticClass(),
                                                     {"Local direction 2", "Local direction 3"}, kAdvancedProperty);
  AddMaterialEnumerationIntrinsicPropertyDeclaration(list, ppBeamType, TIPBeamType::StaticClass(),
                                                     {"Predefined", "User-defined"}, kAdvancedProperty);
  AddMaterialEnumerationIntrinsicPropertyDeclaration(
      list, ppPredefinedBeamType, TIPPredefinedBeamType::StaticClass(),
      {"Massive circular beam", "Circular tube", "Massive square beam", "Massive rectangular beam"}, kAdvancedProperty);
}

// Publishes just the dimensions that the chosen shape needs: a tube gets diameter and thickness, a
// rectangle width and height, a user-defined beam none. The cross section is not computed here,
// because a derived class may first have to bring the dimensions up to date.
void TMatBeamWithPredefinedTypes::DoUpdateParameters(TMatPropKind trigger) {
  TMatNonSoil::DoUpdateParameters(trigger);
  const bool predefined = BeamType() == ptPredefined;
  const TPredefinedBeamType shape = PredefinedBeamType();
  SetPublishedAndEditable(ppPredefinedBeamType, predefined);
  SetPublishedAndEditable(ppDiameter, predefined && (shape == pptMassiveCircularBeam || shape == pptCircularTube));
  SetPublishedAndEditable(ppHeight, predefined && shape == pptMassiveRectangularBeam);
  SetPublishedAndEditable(ppWidth, predefined && (shape == pptMassiveSquareBeam || shape == pptMassiveRectangularBeam));
  SetPublishedAndEditable(ppThickness, predefined && shape == pptCircularTube);
}

void TMatBeamWithPredefinedTypes::UpdateCrossSection() {
  // For a user-defined beam this block is skipped, so the entered area, moments and moduli survive
  // and only the elastoplastic part below is refreshed.
  if (BeamType() == ptPredefined) {
    constexpr double pi = std::numbers::pi;
    const double d = Value(ppDiameter);
    const double t = Value(ppThickness);
    const double w = Value(ppWidth);
    const double h = Value(ppHeight);
    double a = 0.0;
    double iyy = 0.0;
    double izz = 0.0;
    double w2 = 0.0;
    double w3 = 0.0;
    switch (PredefinedBeamType()) {
      case pptMassiveCircularBeam:
        a = pi * d * d / 4.0;
        iyy = izz = pi * std::pow(d, 4) / 64.0;
        w2 = w3 = pi * d * d * d / 32.0;
        break;
      case pptCircularTube: {
        // The tube is the outer circle minus the inner one. With d = 1 and t = 0.1, di is 0.8, the
        // area is pi * 0.36 / 4 = 0.283 and both moments are pi * 0.5904 / 64 = 0.0290.
        const double di = d - 2.0 * t;
        a = pi * (d * d - di * di) / 4.0;
        iyy = izz = pi * (std::pow(d, 4) - std::pow(di, 4)) / 64.0;
        // The modulus is the moment divided by d / 2. This is the one shape formula that divides
        // by a dimension, hence the guard for a diameter that has not been entered yet.
        w2 = w3 = d > 0.0 ? pi * (std::pow(d, 4) - std::pow(di, 4)) / (32.0 * d) : 0.0;
        break;
      }
      case pptMassiveSquareBeam:
        a = w * w;
        iyy = izz = std::pow(w, 4) / 12.0;
        w2 = w3 = w * w * w / 6.0;
        break;
      case pptMassiveRectangularBeam:
        a = w * h;
        // Iyy takes the height cubed and Izz the width cubed, while W2 belongs to Izz and W3 to
        // Iyy. For w = 0.3 and h = 0.6: Iyy = 0.0054, Izz = 0.00135, W2 = 0.009 and W3 = 0.018.
        // Swapping one pair without the other would break the equivalent section.
        iyy = w * h * h * h / 12.0;
        izz = h * w * w * w / 12.0;
        w2 = h * w * w / 6.0;
        w3 = w * h * h / 6.0;
        break;
      default:
        throw EMaterialError(
            runtime::Format("Unknown predefined beam type: %d", {static_cast<int>(PredefinedBeamType())}));
    }
    SetValue(ppA, a);
    SetValue(ppIyy, iyy);
    SetValue(ppIzz, izz);
    SetValue(ppW2, w2);
    SetValue(ppW3, w3);
  }
  // Has to come after the values above are stored, since the equivalent section is computed from
  // them. The call is virtual, so a row of piles runs its own version here.
  UpdateElastoplasticParameters();
}

// Shows the plastic inputs and derives a rectangle with the same moment to area ratios as the real
// section. The numbers are recomputed for elastic beams too; just their visibility depends on the
// elasticity setting.
void TMatBeamWithPredefinedTypes::UpdateElastoplasticParameters() {
  const bool plastic = ElasticityType() == esElastoPlastic;
  const TCriticalDirection direction = CriticalDirection();
  const bool userDefined = BeamType() == ptUserDefined;
  SetParameterState(ppSigy, plastic, plastic);
  SetPublishedAndEditable(ppCriticalDirection, plastic);
  // Only the modulus of the critical direction is shown, and it can be edited only for a
  // user-defined beam, because UpdateCrossSection overwrites it for a predefined one.
  const bool w2Shown = plastic && direction == cdLocalDirection2;
  const bool w3Shown = plastic && direction == cdLocalDirection3;
  SetParameterState(ppW2, w2Shown, w2Shown && userDefined);
  SetParameterState(ppW3, w3Shown, w3Shown && userDefined);

  const double a = Value(ppA);
  // From I = A * h * h / 12 follows h = sqrt(12 * I / A). The 0.3 by 0.6 rectangle gives h2 = 0.6
  // and h3 = 0.3, its own sides. A zero area gives zero for both and thus for all values derived
  // below.
  const double h2 = a > 0.0 ? std::sqrt(12.0 * Value(ppIyy) / a) : 0.0;
  const double h3 = a > 0.0 ? std::sqrt(12.0 * Value(ppIzz) / a) : 0.0;
  const double aeq = h2 * h3;
  const double w2eq = std::sqrt(3.0) / 6.0 * aeq * h3;
  const double w3eq = std::sqrt(3.0) / 6.0 * aeq * h2;
  // Scales the yield stress so that the equivalent section has the moment capacity W * Sigy in the
  // critical direction. For the same rectangle with direction 3 and Sigy = 240000, W3eq is 0.0312
  // and the result about 138564, so Mp3eq comes out as 0.018 * 240000 = 4320. It stays 0 while the
  // equivalent modulus is 0, which avoids a division by zero.
  double sigyeq = 0.0;
  if (direction == cdLocalDirection3 && w3eq > 0.0) sigyeq = Value(ppW3) * Value(ppSigy) / w3eq;
  if (direction == cdLocalDirection2 && w2eq > 0.0) sigyeq = Value(ppW2) * Value(ppSigy) / w2eq;
  SetValue(ppH2eq, h2);
  SetValue(ppH3eq, h3);
  SetValue(ppAeq, aeq);
  SetValue(ppSigyeq, sigyeq);
  SetValue(ppW2eq, w2eq);
  SetValue(ppW3eq, w3eq);
  SetValue(ppMp2eq, w2eq * sigyeq);
  SetValue(ppMp3eq, w3eq * sigyeq);
  SetValue(ppNpeq, aeq * sigyeq);
  for (TMatPropKind kind : kEquivalentSection) SetParameterState(kind, plastic, false);
}

void TMatBeamWithPredefinedTypes::ValidateCrossSection(const TValidateEventFunc& validateEventFunc,
                                                       bool& continueValidating, bool& result) {
  if (BeamType() == ptUserDefined) {
    ReportError(!IsPositive(Value(ppA)), ValidationMessage("A is zero", "Enter proper value for A.", true), ppA,
                validateEventFunc, continueValidating, result);
    ReportError(!IsPositive(Value(ppIyy)), ValidationMessage("I2 is zero", "Enter proper value for I2.", true), ppIyy,
                validateEventFunc, continueValidating, result);
    ReportError(!IsPositive(Value(ppIzz)), ValidationMessage("I3 is zero", "Enter proper value for I3.", true), ppIzz,
                validateEventFunc, continueValidating, result);
    // The remaining checks concern dimensions, which a user-defined beam does not use.
    return;
  }
  const TPredefinedBeamType shape = PredefinedBeamType();
  if (shape == pptCircularTube) {
    // The area check below cannot catch this case: with d = 1 and t = 0.6 the inner diameter is
    // -0.2, and its square still leaves a positive area.
    ReportError(Value(ppThickness) >= Value(ppDiameter) / 2.0,
                ValidationMessage("Thickness is too large!",
                                  "Enter proper thickness value or make the beam diameter larger.", true),
                ppThickness, validateEventFunc, continueValidating, result);
  }
  // The zero area is reported on a dimension the user can edit, because the area itself is
  // computed. For a rectangle that is the width if it is not positive, otherwise the height.
  TMatPropKind reportKind = ppDiameter;
  switch (shape) {
    case pptMassiveCircularBeam:
    case pptCircularTube: reportKind = ppDiameter; break;
    case pptMassiveSquareBeam: reportKind = ppWidth; break;
    case pptMassiveRectangularBeam: reportKind = IsPositive(Value(ppWidth)) ? ppHeight : ppWidth; break;
    default: throw EMaterialError(runtime::Format("Unexpected predefined beam type: %d", {static_cast<int>(shape)}));
  }
  ReportError(!IsPositive(Value(ppA)),
              ValidationMessage("The beam has zero surface area.", "Enter proper beam dimensions.", true), reportKind,
              validateEventFunc, continueValidating, result);
}

void TMatBeamWithPredefinedTypes::ValidateElastoplasticParameters(const TValidateEventFunc& validateEventFunc,
                                                                  bool& continueValidating, bool& result) {
  // A row has neither yield stress nor section moduli, so there is nothing to read here.
  if (Plasticity() == TBeamPlasticity::bpBeamRow) return;
  ReportError(Value(ppSigy) <= 0.0,
              ValidationMessage("Yield stress is zero", "Enter proper value for yield stress.", true), ppSigy,
              validateEventFunc, continueValidating, result);
  if (CriticalDirection() == cdLocalDirection3) {
    ReportError(Value(ppW3) <= 0.0, ValidationMessage("W3 is zero", "Enter proper value for W3.", true), ppW3,
                validateEventFunc, continueValidating, result);
  } else {
    ReportError(Value(ppW2) <= 0.0, ValidationMessage("W2 is zero", "Enter proper value for W2.", true), ppW2,
                validateEventFunc, continueValidating, result);
  }
}

bool TMatBeamWithPredefinedTypes::DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatNonSoil::DoValidate(validateEventFunc, continueValidating);
  ReportError(!IsPositive(Value(ppE)), ValidationMessage("E is zero!", "Enter proper E value.", true), ppE,
              validateEventFunc, continueValidating, result);
  ValidateCrossSection(validateEventFunc, continueValidating, result);
  if (ElasticityType() == esElastoPlastic)
    ValidateElastoplasticParameters(validateEventFunc, continueValidating, result);
  return result;
}

// --- TMatBeam ---

TMatBeam::TMatBeam(objectmodel::TVrkObjectManager* objectManager)
    : TMatBeamWithPredefinedTypes(objectManager, TBeamPlasticity::bpBeam) {
  for (TMatPropKind kind : {ppA, ppW3d, ppE, ppIyy, ppIzz, ppIyz, ppNu})
    AddParameter(VrkNew<TMatParameter>(this, kind, -1, true, true));
  const bool dynamics = MaterialClientDynamics();
  for (TMatPropKind kind : {ppRayleighAlpha, ppRayleighBeta})
    AddParameter(VrkNew<TMatParameter>(this, kind, -1, true, dynamics));
  SetNameOfMaterial("Beam");
}

void TMatBeam::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  AddIsLinearDeclaration(list, StaticClass());
  for (TMatPropKind kind : {ppNormalX, ppNormalY, ppNormalZ})
    AddMaterialIntrinsicPropertyDeclaration(list, kind, objectmodel::TIPDouble::StaticClass(), kAdvancedProperty);
}

void TMatBeam::InitializeMaterialProps() {
  TMatBeamWithPredefinedTypes::InitializeMaterialProps();
  // Narrows the choices inherited from the base declarations. The square is left out here,
  // although UpdateCrossSection still handles it for other classes.
  EnableEnumValuesExclusively(ppElasticity, {esElastic, esElastoPlastic});
  EnableEnumValuesExclusively(ppPredefinedBeamType,
                              {pptMassiveCircularBeam, pptCircularTube, pptMassiveRectangularBeam});
  SetBeamType(ptUserDefined);
  SetPredefinedBeamType(pptMassiveRectangularBeam);
  SetNormal(0.0, 1.0, 0.0);
}

void TMatBeam::DoUpdateParameters(TMatPropKind trigger) {
  TMatBeamWithPredefinedTypes::DoUpdateParameters(trigger);
  // Runs after the base has updated the published dimensions and before the states below are set.
  // Area and moments keep their visibility, but are locked for a predefined beam, where an entered
  // value would be overwritten by the next update.
  UpdateCrossSection();
  const bool userDefined = BeamType() == ptUserDefined;
  for (TMatPropKind kind : {ppA, ppIyy, ppIzz}) SetParameterState(kind, ParameterVisible(kind), userDefined);
  SetValue(ppIyz, 0.0);
  SetParameterState(ppIyz, false, userDefined);
}

bool TMatBeam::DoValidate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatBeamWithPredefinedTypes::DoValidate(validateEventFunc, continueValidating);
  if (ParameterVisible(ppIyz)) {
    ReportError(Value(ppIyz) > Value(ppIyy), ValidationMessage("I23 > I2!", "Enter proper I23 value."), ppIyz,
                validateEventFunc, continueValidating, result);
    ReportError(Value(ppIyz) > Value(ppIzz), ValidationMessage("I23 > I3!", "Enter proper I23 value."), ppIyz,
                validateEventFunc, continueValidating, result);
  }
  return result;
}

}  // namespace vrk::materials
