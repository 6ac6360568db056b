#pragma once
// The strategy of soil sets whose model lives in a user-defined soil-model
// library (soil-model value 100; kernel numbers 21 to 30). The set names the
// library and the model, both chosen from lists filled from UserDLLs()
// (udsm/user_dlls.h); up to 50 user parameters follow (kernel indices 30 to
// 79), of which exactly as many are shown as the model has. The model
// record belongs to the library list.

#include <string>

#include "materials/soil/soil_strategy.h"

namespace vrk::materials {

class TMatSoilUserDefinedStrategy : public TMatSoilStrategy {
  VRK_CLASS(TMatSoilUserDefinedStrategy)
 public:
  using TMatSoilStrategy::TMatSoilStrategy;
  int SoilModelValue() const override { return 100; }
  double ModelDefaultK0() const override { return K0FromFrictionAngle(0); }
  bool HasModelOverconsolidation() const override { return true; }
  void UpdateModelParameters(TMatPropKind trigger) override;
  bool Validate(const TValidateEventFunc& validateEventFunc, bool& continueValidating) override;
  void UpdateInterfaceStiffness() override;
  void DeclareModelParameters(std::vector<TLentParameter>& lent) const override;
  void InitializeIntrinsicPropsWithoutRevert() override;
  void AssignStrategyContents(const TMatSoilStrategy& source) override;
  void SubObjectChanged(objectmodel::TRootObject* subObject) override;

  std::string DLLName() const;
  void SetDLLName(const std::string& value);
  std::string UserModelName() const;
  void SetUserModelName(const std::string& value);
  // "library - model".
  std::string FullyQualifiedUserModelName() const;
  const TUserModel* UserModel() const override { return FUserModel; }
  std::string UserDefinedDLLName() const override { return DLLName(); }
  std::string UserDefinedModelName() const override { return UserModelName(); }

  // The user parameters 1 to the model's count shown, the rest hidden;
  // their values are cleared unless the set is being read.
  void UpdateUserParameterVisibility(TMatPropKind trigger);
  // The model list from the selected library; a model name the library does
  // not offer is cleared.
  void FillUserModelList();

  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);

 private:
  std::string FOldSelectedDLLName = "EMPTY__";
  std::string FOldSelectedUserModel = "EMPTY__";
  const TUserModel* FUserModel = nullptr;
};

}  // namespace vrk::materials
