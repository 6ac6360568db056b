#pragma once
// Declarations of material properties by parameter kind.
//
// Most properties of materials and soil-model strategies stand for one
// parameter kind (TMatPropKind); their declarations carry the kind, so that a
// material learns from a changed property which kind changed, and parameter
// declarations create their parameter when the property is made. The name and
// caption of such a property always come from the kind's row of
// ParameterInfoArray, so the property of kind K is named by K's identifier.
//
// Also here: the material layer's own text property classes and its typed
// enumeration properties.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "materials/base/material_enums.h"
#include "materials/base/material_parameter.h"
#include "materials/kinds/material_types.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/intrinsic_property.h"
#include "objectmodel/property_kinds.h"

namespace vrk::materials {

// A plain declaration for a kind.
class TMaterialIntrinsicPropertyDeclaration : public objectmodel::TVrkIntrinsicPropertyDeclaration {
  VRK_CLASS(TMaterialIntrinsicPropertyDeclaration, .typeName = "DeclarationMaterial")
 public:
  using TVrkIntrinsicPropertyDeclaration::TVrkIntrinsicPropertyDeclaration;
  TMatPropKind MatPropKind() const { return FMatPropKind; }
  void SetMatPropKind(TMatPropKind value) { FMatPropKind = value; }
  void Assign(const objectmodel::TVrkIntrinsicPropertyDeclaration& source) override;
  std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const override;

 private:
  TMatPropKind FMatPropKind = ppNull;
};

// An enumeration declaration for a kind.
class TMaterialEnumerationIntrinsicPropertyDeclaration : public objectmodel::TIPEnumerationDeclaration {
  VRK_CLASS(TMaterialEnumerationIntrinsicPropertyDeclaration, .typeName = "DeclarationMaterialEnumeration")
 public:
  using TIPEnumerationDeclaration::TIPEnumerationDeclaration;
  TMatPropKind MatPropKind() const { return FMatPropKind; }
  void SetMatPropKind(TMatPropKind value) { FMatPropKind = value; }
  void Assign(const objectmodel::TVrkIntrinsicPropertyDeclaration& source) override;
  std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const override;

 private:
  TMatPropKind FMatPropKind = ppNull;
};

// The fields shared by the two parameter declarations: the kind, the
// parameter's position in the material's array of doubles and its indexer.
struct TMatParameterDeclarationFields {
  TMatPropKind MatPropKind = ppNull;
  int ProlayIndex = -1;
  int Indexer = -1;
};

// Declares a TIPMatParameter whose instance, made for a soil-model strategy,
// comes with a new parameter of the associated class (TMatParameter or a
// subclass) for the strategy's soil material: not editable, not visible.
// Attaching the parameter to the material is the strategy's step. An owner
// that is no strategy, or a property class other than TIPMatParameter, fails
// with the object model's invalid-cast error.
class TIPMatParameterDeclaration : public objectmodel::TVrkIntrinsicPropertyDeclaration {
  VRK_CLASS(TIPMatParameterDeclaration, .typeName = "DeclarationMatParameter")
 public:
  using TVrkIntrinsicPropertyDeclaration::TVrkIntrinsicPropertyDeclaration;
  TMatPropKind MatPropKind() const { return FFields.MatPropKind; }
  void SetMatPropKind(TMatPropKind value) { FFields.MatPropKind = value; }
  int ProlayIndex() const { return FFields.ProlayIndex; }
  void SetProlayIndex(int value) { FFields.ProlayIndex = value; }
  int Indexer() const { return FFields.Indexer; }
  void SetIndexer(int value) { FFields.Indexer = value; }
  void Assign(const objectmodel::TVrkIntrinsicPropertyDeclaration& source) override;
  std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const override;
  objectmodel::TVrkOwned<objectmodel::TVrkIntrinsicProperty> CreateInstanceOfProperty(
      objectmodel::TVrkObservableObject* owner) const override;

 private:
  TMatParameterDeclarationFields FFields;
};

// The enumeration form of TIPMatParameterDeclaration.
class TIPMatEnumerationParameterDeclaration : public objectmodel::TIPEnumerationDeclaration {
  VRK_CLASS(TIPMatEnumerationParameterDeclaration, .typeName = "DeclarationMatEnumerationParameter")
 public:
  using TIPEnumerationDeclaration::TIPEnumerationDeclaration;
  TMatPropKind MatPropKind() const { return FFields.MatPropKind; }
  void SetMatPropKind(TMatPropKind value) { FFields.MatPropKind = value; }
  int ProlayIndex() const { return FFields.ProlayIndex; }
  void SetProlayIndex(int value) { FFields.ProlayIndex = value; }
  int Indexer() const { return FFields.Indexer; }
  void SetIndexer(int value) { FFields.Indexer = value; }
  void Assign(const objectmodel::TVrkIntrinsicPropertyDeclaration& source) override;
  std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const override;
  objectmodel::TVrkOwned<objectmodel::TVrkIntrinsicProperty> CreateInstanceOfProperty(
      objectmodel::TVrkObservableObject* owner) const override;

 private:
  TMatParameterDeclarationFields FFields;
};

// Raises EMaterialError "Property %s has no description in ParameterInfoArray
// (MaterialsTypes)" naming the kind when its identifier is empty.
void CheckParameterInfo(TMatPropKind kind);

// Builds a declaration from the kind's identifier (name) and caption.
using TMaterialDeclarationFactory = std::function<std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclaration>(
    const std::string& name, const std::string& caption)>;
// Appends the factory's declaration unless "list" already declares that name
// (the first declaration wins).
void AddMaterialDeclarationForKind(objectmodel::TVrkIntrinsicPropertyDeclarationList& list, TMatPropKind kind,
                                   const TMaterialDeclarationFactory& factory);
void AddMaterialIntrinsicPropertyDeclaration(objectmodel::TVrkIntrinsicPropertyDeclarationList& list, TMatPropKind kind,
                                             const objectmodel::TClassDescriptor& propertyClass,
                                             objectmodel::TVrkIntrinsicPropertyConfig config);
void AddMaterialEnumerationIntrinsicPropertyDeclaration(objectmodel::TVrkIntrinsicPropertyDeclarationList& list,
                                                        TMatPropKind kind,
                                                        const objectmodel::TClassDescriptor& propertyClass,
                                                        const std::vector<std::string>& texts,
                                                        objectmodel::TVrkIntrinsicPropertyConfig config);
void AddMaterialEnumerationIntrinsicPropertyDeclaration(objectmodel::TVrkIntrinsicPropertyDeclarationList& list,
                                                        TMatPropKind kind,
                                                        const objectmodel::TClassDescriptor& propertyClass,
                                                        const std::vector<std::string>& texts,
                                                        const std::vector<std::string>& visualOrder,
                                                        objectmodel::TVrkIntrinsicPropertyConfig config);
// The kind of a changed property's declaration; ppNull for a declaration of
// another class.
TMatPropKind MatPropKindOfDeclaration(const objectmodel::TVrkIntrinsicPropertyDeclaration* declaration);

// The identification of a material ("MaterialName"): a text that views can
// tell from other texts.
class TIPIdentification : public objectmodel::TIPText {
  VRK_CLASS(TIPIdentification)
 public:
  using TIPText::TIPText;
};

// A text that also offers a list of texts (the library and model names of
// user-defined soil models).
class TIPTextFromList : public objectmodel::TIPText {
  VRK_CLASS(TIPTextFromList)
 public:
  using TIPText::TIPText;
  void Clear() { FStrings.clear(); }
  void AddListItem(const std::string& listItemCaption) { FStrings.push_back(listItemCaption); }
  int GetListCount() const { return static_cast<int>(FStrings.size()); }
  int ListCount() const { return GetListCount(); }
  // Empty at or beyond the end; raises runtime::EIndexOutOfBounds for a
  // negative index.
  std::string GetListItem(int index) const;
  // The first offered text equal to the current one ignoring case; -1.
  int GetValueAsIndex() const;
  int ValueAsIndex() const { return GetValueAsIndex(); }

 private:
  std::vector<std::string> FStrings;
};

// Typed enumeration properties of the material layer: the integer value is
// the ordinal.
using TIPDrainageSetting = objectmodel::TIPEnumerationTyped<TDrainageSetting>;
using TIPCrossPermeability = objectmodel::TIPEnumerationTyped<TCrossPermeability>;
using TIPFlowDataSet = objectmodel::TIPEnumerationTyped<TFlowDataSet>;
using TIPFlowSoilType = objectmodel::TIPEnumerationTyped<TFlowSoilType>;
using TIPUsdaSoilType = objectmodel::TIPEnumerationTyped<TUsdaSoilType>;
using TIPK0CalculationType = objectmodel::TIPEnumerationTyped<TK0CalculationType>;
using TIPFlowModel = objectmodel::TIPEnumerationTyped<TFlowModel>;
using TIPUDFlowModel = objectmodel::TIPEnumerationTyped<TUDFlowModel>;
using TIPLowerOrUpper = objectmodel::TIPEnumerationTyped<TLowerOrUpper>;
using TIPStaringUpperSoilType = objectmodel::TIPEnumerationTyped<TStaringUpperSoilType>;
using TIPStaringLowerSoilType = objectmodel::TIPEnumerationTyped<TStaringLowerSoilType>;
using TIPM50 = objectmodel::TIPEnumerationTyped<TM50>;
using TIPSoilModelEnumerationValue = objectmodel::TIPEnumerationTyped<TSoilModelEnumerationValue>;
using TIPSolidThermalExpansion = objectmodel::TIPEnumerationTyped<TSolidThermalExpansion>;
using TIPStrengthEnumerationValue = objectmodel::TIPEnumerationTyped<TStrengthEnumerationValue>;

class TIPUseDefaultsFlow : public objectmodel::TIPEnumerationTyped<TUseDefaultsFlow> {
  VRK_CLASS(TIPUseDefaultsFlow)
 public:
  using TIPEnumerationTyped::TIPEnumerationTyped;
};

// Whether the project is thermal decides whether the unfrozen-water-content
// properties are derived. A query installed here answers; without one the
// material client does (Thermal).
using TThermalProjectQuery = std::function<bool()>;
void SetThermalProjectQuery(TThermalProjectQuery query);
bool IsThermalProject();

class TIPUnfrozenWaterContent : public objectmodel::TIPEnumerationTyped<TUnfrozenWaterContent> {
  VRK_CLASS(TIPUnfrozenWaterContent)
 public:
  using TIPEnumerationTyped::TIPEnumerationTyped;
  bool GetIsDerived() const override { return !IsThermalProject(); }
};

}  // namespace vrk::materials
