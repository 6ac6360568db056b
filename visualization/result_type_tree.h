#pragma once
// The result-type tree: the scripting object "ResultTypes" that names every
// result quantity the opened project can show. Below the root hangs one
// node per kind of structure of the project's dimension ("Soil", "Plate",
// ...) and a "CenterLine" node; each node holds one read-only value per
// quantity that kind offers (by the result-type mapper), named by the
// quantity's clean code ("Utot"), a "StateParameters" node with the state
// parameters of the project's user-defined soil models and, for kinds that
// carry loads, a "Loads" node with the quantities of point, line and
// surface loads on that kind. A value (TIPResultTypeValue) is what a
// plot's result type takes: "Soil.Utot" names one quantity of one kind.
//
// The nodes are user features: each hangs below its parent, named "RT_" +
// its base name (made unique in the object manager), and the parent offers
// it through a read-only object property of the plain base name. The state
// parameters are borrowed from the data model and must outlive the tree.

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"
#include "objectmodel/user_feature.h"
#include "results/datamodel/state_parameter_declarations.h"
#include "visualization/result_type_mapper.h"

namespace vrk::visualization {

// One quantity of one kind of entity. The state index counts only for the
// state-parameter quantity.
class TIPResultTypeValue : public objectmodel::TVrkIntrinsicProperty {
  VRK_CLASS(TIPResultTypeValue, .typeName = "ResultType")
 public:
  TIPResultTypeValue(objectmodel::TVrkObservableObject* owner,
                     const objectmodel::TVrkIntrinsicPropertyDeclaration* declaration)
      : TVrkIntrinsicProperty(owner, declaration) {}

  model::TContourType ContourType() const { return FContourType; }
  // Also sets the state index back to 0.
  void SetContourType(model::TContourType value);
  model::TStructureType StructureType() const { return FStructureType; }
  void SetStructureType(model::TStructureType value) { FStructureType = value; }
  // The kind a load quantity belongs to; the structure type elsewhere.
  model::TStructureType FilterStructureType() const { return FFilterStructureType; }
  void SetFilterStructureType(model::TStructureType value) { FFilterStructureType = value; }
  // 0 unless the quantity is the state-parameter quantity; setting it
  // makes the quantity the state-parameter quantity.
  std::int32_t StateIndex() const;
  void SetStateIndex(std::int32_t value);

  // Takes quantity, structure type and state index (not the filter
  // structure type) of another value and tells the owner.
  void AssignContents(const objectmodel::TVrkObject& source) override;
  // The value's own name.
  bool SaveValue(objectmodel::TVarRec& value) const override;
  bool HasSameValueAs(const objectmodel::TVrkIntrinsicProperty& other) const override;

 private:
  model::TContourType FContourType = model::ctUndefined;
  model::TStructureType FStructureType = model::fsNone;
  model::TStructureType FFilterStructureType = model::fsNone;
  std::int32_t FStateIndex = 0;
};

class TResultTypes : public objectmodel::TVrkUserFeature {
  VRK_CLASS(TResultTypes, .typeName = "ResultTypes")
 public:
  explicit TResultTypes(objectmodel::TVrkObjectManager* manager, objectmodel::TVrkObservableObject* parent = nullptr)
      : TVrkUserFeature(manager, parent) {}
  ~TResultTypes() override;

  // The whole tree for the project; "stateParameters" may be null (no
  // state parameters). Runs in the manager's high-performance mode.
  static objectmodel::TVrkOwned<TResultTypes> CreateHierarchy(
      const std::string& name, objectmodel::TVrkObjectManager* manager,
      const results::TStateParameterDeclarations* stateParameters, const TResultTypeMapper& mapper, bool is3D);

  bool Is3D() const { return FIs3D; }
  // The state parameters of the nearest node above that has them.
  const results::TStateParameterDeclarations* StateParameterDeclarations() const;

  // A node of "nodeClass" (TResultTypes or below) under this one, named
  // from "RT_" + "baseName", with an object property "baseName" when this
  // node has none of that name yet.
  TResultTypes* AddUFResultTypesWithCorrespondingIP(const std::string& baseName,
                                                    const objectmodel::TClassDescriptor& nodeClass, bool is3D);
  objectmodel::TVrkUserFeature* AddUFWithCorrespondingIP(const std::string& baseName,
                                                         const objectmodel::TClassDescriptor& featureClass);
  // A value named by the quantity's clean code; nothing for quantities the
  // tree ignores in this dimension or a name already present.
  void AddContourType(model::TContourType contourType, model::TStructureType structureType);
  void AddContourType(model::TContourType contourType, model::TStructureType structureType,
                      model::TStructureType filterStructureType);
  void AddContourTypes(std::span<const model::TContourType> contourTypes, model::TStructureType structureType);

  // A feature whose name up to its first underscore is the identifier
  // (ignoring case); then properties, legacy names and features; then the
  // identifier without "LinearStructure" or "PlaneStructure"; in 3D
  // "QualityMesh" is always "QualitySpheres".
  objectmodel::TVrkObject* GetSubObjectByIdentifier(const std::string& identifier) const override;
  static void RegisterLegacyPropertyNameMappings(const objectmodel::TClassDescriptor& builtClass);

 protected:
  // Keeps "declaration" for the node's lifetime and adds a property of it.
  objectmodel::TVrkIntrinsicProperty* AddOwnProperty(
      std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclaration> declaration);
  TIPResultTypeValue* AddValue(const std::string& name, model::TContourType contourType,
                               model::TStructureType structureType, model::TStructureType filterStructureType);
  // The read-only object property "name" whose value "getter" finds.
  void AddObjectProperty(const std::string& name,
                         std::function<objectmodel::TVrkObject*(const objectmodel::TVrkIntrinsicProperty&)> getter);

  const results::TStateParameterDeclarations* FStateParameterDeclarations = nullptr;
  bool FIs3D = false;

 private:
  std::vector<std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclaration>> FKeptDeclarations;
  std::vector<objectmodel::TVrkIntrinsicProperty*> FOwnProperties;
};

// The state parameters of the node above (a structure node): one value per
// declared parameter, in global index order, and one slice per soil model
// or material that declares parameters, offered as an object property of
// the container's lower-cased name.
class TStateParameters : public TResultTypes {
  VRK_CLASS(TStateParameters)
 public:
  using TResultTypes::TResultTypes;

  // Fills the node on first use.
  int Count();
  // Null for an index outside the parameters.
  TIPResultTypeValue* GetTypeResult(int stateIndex);
  void EnsureHierarchyAndValuesExist();

 private:
  TIPResultTypeValue* AddStateParameter(const std::string& name, int globalIndex, model::TStructureType structureType);

  friend class TResultTypes;
  // The kind the values take when the node above has no value yet.
  model::TStructureType FDefaultStructureType = model::fsNone;
  bool FFilled = false;
  std::vector<TIPResultTypeValue*> FStateParameterIPs;
  std::map<std::string, objectmodel::TVrkOwned<TStateParameters>> FNamedSlices;
};

// The loads of a structure node, by kind of load.
class TLoads : public TResultTypes {
  VRK_CLASS(TLoads)
 public:
  using TResultTypes::TResultTypes;
  // "Point" and "Line" groups; in 3D for soil, plates and geogrids also
  // "Surface"; each with the load quantities on "structureType".
  void AddLoadTypeGroups(model::TStructureType structureType, const TResultTypeMapper& mapper);
  virtual void AddRelevantIPs(model::TStructureType structureType, const TResultTypeMapper& mapper) {}
};

class TPointLoads : public TLoads {
  VRK_CLASS(TPointLoads)
 public:
  using TLoads::TLoads;
  void AddRelevantIPs(model::TStructureType structureType, const TResultTypeMapper& mapper) override;
};

class TLineLoads : public TLoads {
  VRK_CLASS(TLineLoads)
 public:
  using TLoads::TLoads;
  void AddRelevantIPs(model::TStructureType structureType, const TResultTypeMapper& mapper) override;
};

class TSurfaceLoads : public TLoads {
  VRK_CLASS(TSurfaceLoads)
 public:
  using TLoads::TLoads;
  void AddRelevantIPs(model::TStructureType structureType, const TResultTypeMapper& mapper) override;
};

}  // namespace vrk::visualization
