/*
 * Lets the user pick a DLL and one of its models, and shows as many parameter slots as that model
 * has. Both picks are text lists owned by the strategy, and a change of either runs the material's
 * update with its kind as trigger. The update compares the names with those it last handled: a new
 * DLL name refills the model list, and a new model name looks up the model and resets the slots.
 * The strategy also keeps the interface's shear and oedometer moduli in step.
 */
#include "materials/soil/strategies/user_defined_strategy.h"
#include "runtime/text_utils.h"

#include <algorithm>

#include "materials/base/material_declarations.h"
#include "materials/soil/soil_material.h"
#include "materials/soil/strategies/strategy_rules.h"
#include "materials/soil/udsm/user_dlls.h"
#include "runtime/format.h"

namespace vrk::materials {

namespace {

constexpr int kUserParameterCount = 50;
// The interface's oedometer modulus assumes this Poisson's ratio.
constexpr double kInterfaceNu = 0.45;

// Gives null if the property is missing or is not a text list; the getters then return an empty
// name and the setters do nothing.
TIPTextFromList* TextList(const TMatSoilStrategy& strategy, TMatPropKind kind) {
  return dynamic_cast<TIPTextFromList*>(
      strategy.GetIntrinsicPropertyByName(std::string(ParameterInfoOf(kind).Description)));
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  // Needed because substr throws when it starts at npos. Only blanks are stripped, so a name made
  // of a tab does not count as empty.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string TMatSoilUserDefinedStrategy::DLLName() const {
  const TIPTextFromList* list = TextList(*this, ppUserDLLName);
  return list != nullptr ? list->Value() : std::string();
}

void TMatSoilUserDefinedStrategy::SetDLLName(const std::string& value) {
  if (TIPTextFromList* list = TextList(*this, ppUserDLLName)) list->SetValue(value);
}

std::string TMatSoilUserDefinedStrategy::UserModelName() const {
  const TIPTextFromList* list = TextList(*this, ppUserModel);
  return list != nullptr ? list->Value() : std::string();
}

void TMatSoilUserDefinedStrategy::SetUserModelName(const std::string& value) {
  if (TIPTextFromList* list = TextList(*this, ppUserModel)) list->SetValue(value);
}

std::string TMatSoilUserDefinedStrategy::FullyQualifiedUserModelName() const {
  return runtime::Format("%s - %s", {DLLName(), UserModelName()});
}

// A model with 3 parameters shows slots 1 to 3 and hides 4 to 50; without a model all are hidden.
// Values are zeroed, in hidden slots too, because they belonged to the previous model. With
// ppInitialize they are kept, since they were loaded or copied together with the model.
void TMatSoilUserDefinedStrategy::UpdateUserParameterVisibility(TMatPropKind trigger) {
  const int count = FUserModel != nullptr ? static_cast<int>(FUserModel->Parameters.size()) : 0;
  for (int i = 1; i <= kUserParameterCount; ++i) {
    TMatParameter* parameter = MatSoil().GetParameterWithID(ppUser, i);
    if (parameter == nullptr) continue;
    parameter->SetVisible(count >= i);
    parameter->SetEditable(count >= i);
    if (trigger != ppInitialize) parameter->Value().SetPresentationValue(0);
  }
}

void TMatSoilUserDefinedStrategy::FillUserModelList() {
  TIPTextFromList* list = TextList(*this, ppUserModel);
  if (list == nullptr) return;
  list->Clear();
  const std::string dllName = DLLName();
  // The value left after Clear is compared with each caption regardless of case. It stays if the
  // DLL offers it; otherwise the selection is emptied, which the update then sees as a changed
  // model name.
  const std::string current = runtime::LowerCase(list->Value());
  bool offered = false;
  for (int i = 0; i < UserDLLs().UserModelCount(dllName); ++i) {
    const std::string caption = UserDLLs().UserModelCaption(dllName, i);
    list->AddListItem(caption);
    offered = offered || runtime::LowerCase(caption) == current;
  }
  if (!offered) list->SetValue("");
}

void TMatSoilUserDefinedStrategy::UpdateModelParameters(TMatPropKind trigger) {
  TMatSoil& m = MatSoil();
  // With nu 0.45 the factor is 2 * 0.55 / 0.1 = 11, so G 1000 gives 11000, and the branch below
  // turns 11000 back into 1000. On loading G leads and the oedometer modulus is recomputed. Other
  // triggers touch neither, which keeps the two from drifting by repeated rounding.
  if (trigger == ppInitialize || trigger == ppGRef) {
    m.SetValue(ppEOedRef, 2 * m.GetValue(ppGRef) * (1 - kInterfaceNu) / (1 - 2 * kInterfaceNu));
  } else if (trigger == ppEOedRef) {
    m.SetValue(ppGRef, 0.5 * m.GetValue(ppEOedRef) * (1 - 2 * kInterfaceNu) / (1 - kInterfaceNu));
  }
  const std::string dllName = DLLName();
  TIPTextFromList* modelList = TextList(*this, ppUserModel);
  if (modelList != nullptr) modelList->SetReadOnly(dllName.empty());
  // The index follows the list only when the model itself was picked; without a DLL it is 0.
  if (trigger == ppUserModel) {
    m.SetChoice(ppUserDefinedIndex, modelList == nullptr || dllName.empty() ? 0 : modelList->ValueAsIndex());
  }
  if (dllName != FOldSelectedDLLName) {
    try {
      FillUserModelList();
    } catch (...) {
      // The name is remembered even on failure, so a DLL that throws is not tried again at each
      // later update, only after the selection changes.
      FOldSelectedDLLName = dllName;
      throw;
    }
    FOldSelectedDLLName = dllName;
  }
  UpdateUndrainedBehaviour(m, trigger);
  // Read after the refill above, which may have emptied the selection; a name taken earlier could
  // be one the new DLL does not offer.
  const std::string modelName = UserModelName();
  if (modelName != FOldSelectedUserModel) {
    try {
      FUserModel = UserDLLs().UserModel(dllName, modelName);
      UpdateUserParameterVisibility(trigger);
    } catch (...) {
      FOldSelectedUserModel = modelName;
      throw;
    }
    FOldSelectedUserModel = modelName;
  }
}

bool TMatSoilUserDefinedStrategy::Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) {
  bool result = TMatSoilStrategy::Validate(validateEventFunc, continueValidating);
  const TMatSoil& m = MatSoil();
  const auto report = [&](bool failed, TValidateEventType type, const std::string& text, TMatPropKind kind) {
    ReportValidation(failed, type, text, validateEventFunc, kind, continueValidating, result);
  };
  // The advice speaks of the shear modulus because the oedometer modulus is derived from it.
  report(IsZeroWithin(m.GetValue(ppEOedRef), 1e-5), veError,
         JoinedStrategyText("Interface stiffness is zero!", "Enter proper shear modulus."), ppEOedRef);
  report(IsZeroWithin(m.GetValue(ppCRef), 1e-5), veWarning,
         JoinedStrategyText("Interface cohesion is zero!", "Use small cohesion to improve calculation performance.") +
             std::string(kCrLf) + std::string(kCrLf) + TrStrategyText("Do you want to change this value?"),
         ppCRef);
  // A zero friction angle is an error only without cohesion: phi 0 with c 5 passes, phi 0 with c 0
  // fails and also brings the cohesion warning above.
  report(IsZeroWithin(m.GetValue(ppPhi), 1e-9) && IsZeroWithin(m.GetValue(ppCRef), 1e-9), veError,
         JoinedStrategyText("Interface friction angle is zero!", "Enter effective friction angle."), ppPhi);
  report(m.GetValue(ppPsi) - m.GetValue(ppPhi) > 1e-10, veError,
         JoinedStrategyText("Interface dilatancy angle is larger than interface friction angle!",
                            "Enter proper dilatancy/friction angle."),
         ppPsi);
  report(Trimmed(DLLName()).empty(), veError, TrStrategyText("User DLL not selected."), ppUserDLLName);
  report(Trimmed(UserModelName()).empty(), veError, TrStrategyText("User model not selected."), ppUserModel);
  return result;
}

void TMatSoilUserDefinedStrategy::UpdateInterfaceStiffness() {
  TMatSoilStrategy::UpdateInterfaceStiffness();
  const bool first = MatSoil().GetChoice(ppInterfaceStiffness) == 0;
  // These belong to the first choice of interface stiffness and are hidden for any other.
  for (TMatPropKind kind : {ppEOedRef, ppUDPower, ppUDPRef}) MatSoil().SetShown(kind, first);
}

void TMatSoilUserDefinedStrategy::DeclareModelParameters(std::vector<TLentParameter>& lent) const {
  TMatSoilStrategy::DeclareModelParameters(lent);
  lent.push_back({ppEOedRef, -1});
  lent.push_back({ppPower, -1});
  lent.push_back({ppPref, -1});
  // Slot i gets index 29 + i, so the 50 slots take 30 to 79. The same constant bounds the
  // visibility loop, which keeps declared and updated slots equal in number.
  for (int i = 1; i <= kUserParameterCount; ++i)
    lent.push_back({ppUser, 29 + i, TLentParameter::TValueKind::vkPlain, i, true});
}

void TMatSoilUserDefinedStrategy::InitializeIntrinsicPropsWithoutRevert() {
  TMatSoilStrategy::InitializeIntrinsicPropsWithoutRevert();
  // A marker that differs from an empty name. Starting with an empty string, a material without a
  // selection would look unchanged at its first update, and the slots would never be hidden.
  FOldSelectedDLLName = "EMPTY__";
  FOldSelectedUserModel = "EMPTY__";
  MatSoil().SetValue(ppUDPRef, 100);
  if (TIPTextFromList* list = TextList(*this, ppUserDLLName)) {
    list->Clear();
    for (int i = 0; i < UserDLLs().Count(); ++i) list->AddListItem(UserDLLs().GetUserDLLName(i));
  }
  for (TMatPropKind kind : {ppGRef, ppEOedRef, ppNu, ppCRef, ppPhi, ppPsi})
    MatSoil().SetShownAndEditable(kind, true, true);
}

// A strategy of another class is ignored. The DLL name is set before the list is filled, since
// filling reads it, and the model is taken over before the slots are updated, since their number
// comes from it. ppInitialize keeps the parameter values. The remembered names are copied last, so
// the next update judges changes as the source would.
void TMatSoilUserDefinedStrategy::AssignStrategyContents(const TMatSoilStrategy& source) {
  const auto* other = dynamic_cast<const TMatSoilUserDefinedStrategy*>(&source);
  if (other == nullptr) return;
  SetDLLName(other->DLLName());
  SetUserModelName(other->UserModelName());
  FillUserModelList();
  FUserModel = other->FUserModel;
  UpdateUserParameterVisibility(ppInitialize);
  FOldSelectedDLLName = other->FOldSelectedDLLName;
  FOldSelectedUserModel = other->FOldSelectedUserModel;
}

void TMatSoilUserDefinedStrategy::SubObjectChanged(objectmodel::TRootObject* subObject) {
  TMatSoilStrategy::SubObjectChanged(subObject);
  // Changes of other sub-objects give ppNull and go no further than the base class.
  if (const TMatPropKind kind = StrategyPropertyKindOf(subObject); kind != ppNull) MatSoil().UpdateParameters(kind);
}

void TMatSoilUserDefinedStrategy::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  // Both must be declared as TIPTextFromList, the type TextList casts to; with another type the
  // names would read as empty.
  for (TMatPropKind kind : {ppUserDLLName, ppUserModel})
    AddMaterialIntrinsicPropertyDeclaration(list, kind, TIPTextFromList::StaticClass(),
                                            {objectmodel::TVrkIntrinsicPropertyKind::ipkAdvanced});
}

}  // namespace vrk::materials
