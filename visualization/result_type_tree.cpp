/*
 * Builds the tree of read-only result quantities below one root node and resolves names in it.
 * CreateHierarchy goes through the structure types, gives each accepted one a node, hangs
 * state-parameter and load nodes below that, and asks the mapper which quantities belong there.
 * Properties pass through AddOwnProperty, which keeps each property's declaration with the node,
 * and the destructor takes the properties out before those declarations go. Children find the
 * state parameters by climbing to an ancestor, so the root's fields have to be set before nodes
 * are filled. A state-parameter node fills itself once, after its structure node has received its
 * quantities.
 */
#include "visualization/result_type_tree.h"

#include <algorithm>

#include "model/definitions/model_components.h"
#include "objectmodel/derived_property.h"
#include "objectmodel/errors.h"
#include "objectmodel/names.h"
#include "objectmodel/object_manager.h"
#include "runtime/text_utils.h"
#include "visualization/result_type_names.h"

namespace vrk::visualization {

namespace {

using objectmodel::TVrkIntrinsicProperty;
using objectmodel::TVrkIntrinsicPropertyConfig;
using objectmodel::TVrkIntrinsicPropertyKind;
using objectmodel::TVrkObject;

// Shared by the quantity values and by the object properties that lead to child nodes.
constexpr TVrkIntrinsicPropertyConfig kTreeReadOnly{TVrkIntrinsicPropertyKind::ipkReadOnly};
constexpr const char* kCenterLineNodeName = "CenterLine";

// The length test keeps a shorter text from matching; an empty prefix matches every text.
bool TreeStartsWithText(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && runtime::SameText(text.substr(0, prefix.size()), prefix);
}

// Every occurrence of "word" removed, ignoring case.
std::string TreeWithoutWord(const std::string& text, const std::string& word) {
  // Matches are found in the lower-cased copies but cut from the original, so the result keeps its
  // spelling and both must have equal offsets. The word must not be empty: it would be found at
  // the same place again and again and the loop would not end. "LinearStructureN" without
  // "linearstructure" is matched at 0, from becomes 15, and "N" remains.
  const std::string lowerText = runtime::LowerCase(text);
  const std::string lowerWord = runtime::LowerCase(word);
  std::string result;
  std::size_t from = 0;
  for (std::size_t at = lowerText.find(lowerWord); at != std::string::npos; at = lowerText.find(lowerWord, from)) {
    result += text.substr(from, at - from);
    from = at + word.size();
  }
  // Adds what follows the last match; with no match from is still 0 and the whole text comes back.
  return result + text.substr(from);
}

bool TreeContainsText(const std::string& text, const std::string& word) {
  return runtime::LowerCase(text).find(runtime::LowerCase(word)) != std::string::npos;
}

// Kinds of structure the tree has no node for.
bool TreeHasNoNodeFor(model::TStructureType type) {
  return type == model::fsNone || type == model::fsWall || type == model::fsHeatpipe || type == model::fsVolumePile ||
         type == model::fsAnchorGroutBody || type == model::fsFloor;
}

// Decides which structure nodes get a "Loads" child in CreateHierarchy. A type that is not listed
// gets none, whatever load quantities the mapper knows.
bool TreeCarriesLoads(model::TStructureType type) {
  switch (type) {
    case model::fsSoil:
    case model::fsBeam:
    case model::fsPlate:
    case model::fsPlate2D:
    case model::fsGeoGrid:
    case model::fsEmbeddedPile:
    case model::fsGeoGrid2D:
    case model::fsEmbeddedPileRow: return true;
    default: return false;
  }
}

// The first feature of the property's owner named "RT_" + the property's
// name and more.
TVrkObject* TreeNodeOfProperty(const TVrkIntrinsicProperty& property) {
  const objectmodel::TVrkObservableObject* owner = property.Owner();
  if (owner == nullptr || property.Declaration() == nullptr) return nullptr;
  // Only the start of the name is compared, because the object manager may have extended it to
  // make it unique: property "Soil" looks for a feature whose name begins with "RT_Soil".
  const std::string prefix = ResultTypeNameWithEnvelope(property.Declaration()->OriginalName());
  for (int i = 0; i < owner->UserFeaturesCount(); ++i) {
    objectmodel::TVrkUserFeature* feature = owner->GetUserFeature(i);
    if (TreeStartsWithText(feature->GetName(), prefix)) return feature;
  }
  return nullptr;
}

// The last result-type value among the properties of "node".
const TIPResultTypeValue* TreeLastValueOf(const objectmodel::TVrkObservableObject& node) {
  // AddOwnProperty appends, so the search from the end meets the newest value first. Object
  // properties that lead to child nodes fail the cast and are passed over.
  for (int i = node.IntrinsicPropertiesCount() - 1; i >= 0; --i)
    if (const auto* value = dynamic_cast<const TIPResultTypeValue*>(node.GetIntrinsicProperty(i))) return value;
  return nullptr;
}

}  // namespace

// ---- values ----

void TIPResultTypeValue::SetContourType(model::TContourType value) {
  FContourType = value;
  // An index belongs to one state parameter and would mean nothing for the new quantity.
  // SetStateIndex therefore has to be called after this method, as AddStateParameter does, or the
  // index is lost.
  FStateIndex = 0;
}

std::int32_t TIPResultTypeValue::StateIndex() const {
  return FContourType == model::ctStateParameter ? FStateIndex : 0;
}

void TIPResultTypeValue::SetStateIndex(std::int32_t value) {
  FContourType = model::ctStateParameter;
  FStateIndex = value;
}

void TIPResultTypeValue::AssignContents(const TVrkObject& source) {
  // Only the quantity travels: a writable result type (a plot's) stays
  // writable, with its own caption, after it took a read-only value of the
  // tree.
  const auto* other = dynamic_cast<const TIPResultTypeValue*>(&source);
  // A source of another class is refused before any field is touched.
  if (other == nullptr)
    throw objectmodel::EIntrinsicPropertyAssignError(objectmodel::VrkFormat(
        "Cannot assign a %s to the property %s", source.ClassType().ClassName().c_str(), GetName().c_str()));
  // Stands before the first write, so that a refusal by exception leaves the old quantity whole.
  CheckOwnerNotReadOnly();
  FContourType = other->FContourType;
  FStructureType = other->FStructureType;
  FStateIndex = other->FStateIndex;
  // Comes after all three fields are copied, so whoever reacts sees a consistent value.
  Changed();
}

bool TIPResultTypeValue::SaveValue(objectmodel::TVarRec& value) const {
  value = objectmodel::StringVarRec(GetName());
  return true;
}

// The filter structure type is left out of the comparison. The same point-load quantity below a
// plate and below a beam carries fsPointLoad as structure type in both places, so the two values
// count as equal.
bool TIPResultTypeValue::HasSameValueAs(const TVrkIntrinsicProperty& other) const {
  const auto* value = dynamic_cast<const TIPResultTypeValue*>(&other);
  return value != nullptr && value->FContourType == FContourType && value->FStructureType == FStructureType &&
         value->StateIndex() == StateIndex();
}

// ---- nodes ----

TResultTypes::~TResultTypes() {
  // The properties read their declarations: they go first. A list freed
  // already took them along; none is made here only to find them absent.
  if (objectmodel::TVrkIntrinsicPropertyList* list = MadeIntrinsicPropertyList())
    for (TVrkIntrinsicProperty* property : FOwnProperties) list->Remove(property);
}

void TResultTypes::RegisterLegacyPropertyNameMappings(const objectmodel::TClassDescriptor& builtClass) {
  static const char* const kMappings[][2] = {
      {"PlasticPoint", "PlasticPointTypeText"}, {"InterfaceShearStress2", "InterfaceShearStressZ"},
      {"CurvatureFactor", "CurvedFac"},         {"Temperature", "SoilTemperatures"},
      {"QualitySpheres", "QualityVolumeQ"},     {"QualityCircles", "QualityQ"},
  };
  for (const auto& mapping : kMappings) AddLegacyPropertyNameMapping(builtClass, mapping[0], mapping[1]);
}

const results::TStateParameterDeclarations* TResultTypes::StateParameterDeclarations() const {
  // The climb starts at this node and ends at the first parent that is not a result-type node.
  // CreateHierarchy sets the pointer on the root alone, so all nodes below share that one list,
  // and the result is null when the tree was built without state parameters.
  for (const TResultTypes* node = this; node != nullptr; node = dynamic_cast<const TResultTypes*>(node->GetParent()))
    if (node->FStateParameterDeclarations != nullptr) return node->FStateParameterDeclarations;
  return nullptr;
}

// Makes the property from its declaration and registers both with this node. The property list
// owns the property after release(); FOwnProperties keeps plain pointers only so that the
// destructor can remove them from that list.
TVrkIntrinsicProperty* TResultTypes::AddOwnProperty(
    std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclaration> declaration) {
  objectmodel::TVrkOwned<TVrkIntrinsicProperty> property = declaration->CreateInstanceOfProperty(this);
  TVrkIntrinsicProperty* raw = property.get();
  GetIntrinsicPropertyList().Add(property.release());
  FOwnProperties.push_back(raw);
  // Moving the unique_ptr does not move the declaration itself, so the address the property uses
  // stays valid, also when the vector grows later.
  FKeptDeclarations.push_back(std::move(declaration));
  return raw;
}

void TResultTypes::AddObjectProperty(const std::string& name,
                                     std::function<TVrkObject*(const TVrkIntrinsicProperty&)> getter) {
  AddOwnProperty(std::make_unique<objectmodel::TIPVrkObject_DerivedExternalDeclaration>(
      name, &TResultTypes::StaticClass(), kTreeReadOnly, std::move(getter), nullptr, name));
}

objectmodel::TVrkUserFeature* TResultTypes::AddUFWithCorrespondingIP(
    const std::string& baseName, const objectmodel::TClassDescriptor& featureClass) {
  objectmodel::TVrkUserFeature* feature = nullptr;
  // When the feature cannot be added, no property is made either, so no name leads to a missing
  // node.
  if (!AddFeatureOfType(featureClass, feature) || feature == nullptr) return nullptr;
  // TreeNodeOfProperty finds the node by this name, so it must keep starting with "RT_" and the
  // base name.
  feature->SetNameBasedOnString(ResultTypeNameWithEnvelope(baseName));
  // A second feature with the same base name gets no property of its own; the existing one keeps
  // leading to the first match.
  if (GetIntrinsicPropertyByName(baseName) == nullptr) AddObjectProperty(baseName, TreeNodeOfProperty);
  return feature;
}

TResultTypes* TResultTypes::AddUFResultTypesWithCorrespondingIP(const std::string& baseName,
                                                                const objectmodel::TClassDescriptor& nodeClass,
                                                                bool is3D) {
  auto* node = dynamic_cast<TResultTypes*>(AddUFWithCorrespondingIP(baseName, nodeClass));
  // Set before the caller adds quantities, because AddContourType filters by this flag and load
  // groups pass it on to their own children.
  if (node != nullptr) node->FIs3D = is3D;
  return node;
}

TIPResultTypeValue* TResultTypes::AddValue(const std::string& name, model::TContourType contourType,
                                           model::TStructureType structureType,
                                           model::TStructureType filterStructureType) {
  // The declaration names TIPResultTypeValue as the class to create, which is why the cast result
  // is used without a test.
  auto* value =
      dynamic_cast<TIPResultTypeValue*>(AddOwnProperty(std::make_unique<objectmodel::TVrkIntrinsicPropertyDeclaration>(
          name, TIPResultTypeValue::StaticClass(), kTreeReadOnly, name)));
  value->SetContourType(contourType);
  value->SetStructureType(structureType);
  value->SetFilterStructureType(filterStructureType);
  return value;
}

void TResultTypes::AddContourType(model::TContourType contourType, model::TStructureType structureType) {
  AddContourType(contourType, structureType, structureType);
}

void TResultTypes::AddContourType(model::TContourType contourType, model::TStructureType structureType,
                                  model::TStructureType filterStructureType) {
  // The state-parameter quantity is among the ignored ones, so it reaches the tree only through
  // AddStateParameter, which calls AddValue directly.
  if (IsIgnoredContourType(contourType, FIs3D)) return;
  const std::string name = GetCleanContourCode(contourType);
  // The first property with a name wins, whether it is a quantity or leads to a child node such as
  // "Loads". This also lets a list name a quantity twice without creating a second value.
  if (GetIntrinsicPropertyByName(name) != nullptr) return;
  AddValue(name, contourType, structureType, filterStructureType);
}

void TResultTypes::AddContourTypes(std::span<const model::TContourType> contourTypes,
                                   model::TStructureType structureType) {
  for (model::TContourType contourType : contourTypes) AddContourType(contourType, structureType);
}

// The lookups run from the most specific to the most tolerant, and the first hit ends the search.
// The inherited version is called by its qualified name, because a plain call would come back to
// this override.
TVrkObject* TResultTypes::GetSubObjectByIdentifier(const std::string& identifier) const {
  // Tested before everything else, so in 3D no feature or property can take this name over; in 2D
  // the identifier goes through the normal search.
  if (FIs3D && runtime::SameText(identifier, "QualityMesh"))
    return TVrkUserFeature::GetSubObjectByIdentifier(GetCleanContourCode(model::ctQualitySpheres));
  for (int i = 0; i < UserFeaturesCount(); ++i) {
    objectmodel::TVrkUserFeature* feature = GetUserFeature(i);
    const std::string name = feature->GetName();
    // A feature named "Sand_StateParameters" answers to "Sand". Without an underscore find gives
    // npos and the whole name is compared. Nodes named "RT_Plate" yield just "RT" here, so "Plate"
    // reaches them through the object property in the next step.
    if (runtime::SameText(name.substr(0, name.find('_')), identifier)) return feature;
  }
  if (TVrkObject* found = TVrkUserFeature::GetSubObjectByIdentifier(identifier)) return found;
  // Tried only after the full identifier failed: "LinearStructureN" is looked up again as "N". The
  // first word contained in the identifier decides the result, even when that result is null.
  for (const char* word : {"LinearStructure", "PlaneStructure"})
    if (TreeContainsText(identifier, word))
      return TVrkUserFeature::GetSubObjectByIdentifier(TreeWithoutWord(identifier, word));
  return nullptr;
}

objectmodel::TVrkOwned<TResultTypes> TResultTypes::CreateHierarchy(
    const std::string& name, objectmodel::TVrkObjectManager* manager,
    const results::TStateParameterDeclarations* stateParameters, const TResultTypeMapper& mapper, bool is3D) {
  // Every node may carry any number of nodes below it.
  TVrkUserFeature::SetCanBeAppliedTo(
      StaticClass(), [](const objectmodel::TVrkObservableObject& object, objectmodel::TVrkUserFeature*& conflicting) {
        conflicting = nullptr;
        return dynamic_cast<const TResultTypes*>(&object) != nullptr;
      });
  if (manager != nullptr) manager->BeginHighPerformanceMode();
  // Ends the mode on every way out, including an exception. As it is declared before the root, a
  // partly built tree is destroyed first and the mode ends afterwards.
  struct TEndHighPerformance {
    objectmodel::TVrkObjectManager* Manager;
    ~TEndHighPerformance() {
      if (Manager != nullptr) Manager->EndHighPerformanceMode();
    }
  } endHighPerformance{manager};

  objectmodel::TVrkOwned<TResultTypes> root = objectmodel::VrkNew<TResultTypes>(manager);
  root->SetNameBasedOnString(name);
  // Must be set before the loop, since the state-parameter nodes climb up to this pointer while
  // they are filled there.
  root->FStateParameterDeclarations = stateParameters;
  root->FIs3D = is3D;
  for (int ordinal = 0; ordinal < model::kStructureTypeCount; ++ordinal) {
    const auto type = static_cast<model::TStructureType>(ordinal);
    if (TreeHasNoNodeFor(type) || !model::IsStructureTypeInResultTree(type, is3D)) continue;
    TResultTypes* node =
        root->AddUFResultTypesWithCorrespondingIP(GetCleanStructureCode(type, is3D), StaticClass(), is3D);
    // Stays null for rigid bodies, which get no "StateParameters" node, and so skips the filling
    // step at the end of the loop.
    TStateParameters* states = nullptr;
    if (type != model::fsRigidBody)
      states = dynamic_cast<TStateParameters*>(
          node->AddUFResultTypesWithCorrespondingIP("StateParameters", TStateParameters::StaticClass(), is3D));
    if (TreeCarriesLoads(type)) {
      auto* loads =
          dynamic_cast<TLoads*>(node->AddUFResultTypesWithCorrespondingIP("Loads", TLoads::StaticClass(), is3D));
      loads->AddLoadTypeGroups(type, mapper);
    }
    // Ordinal 0 is left out. The child nodes were added before this loop, so their names are
    // already taken when the quantities arrive.
    for (std::size_t c = 1; c < model::kContourTypeCount; ++c) {
      const auto contourType = static_cast<model::TContourType>(c);
      if (mapper.IsContourOfStructure(contourType, type)) node->AddContourType(contourType, type, type);
    }
    // Filled last because the state parameters take the structure type of the node's last
    // quantity. The default covers a kind for which the mapper offered no quantity; in this tree
    // both ways give the same type.
    if (states != nullptr) {
      states->FDefaultStructureType = type;
      states->EnsureHierarchyAndValuesExist();
    }
  }
  // The center line belongs to no single structure type, so its quantities come from fixed lists
  // instead of the mapper and carry fsNone as structure and filter type.
  TResultTypes* centerLine = root->AddUFResultTypesWithCorrespondingIP(kCenterLineNodeName, StaticClass(), is3D);
  using namespace model;
  // ctPlaneStructureQ13 and ctPlaneStructureQ23 occur twice; AddContourType skips the repeats, so
  // their first position sets the order.
  static constexpr TContourType kCenterLine3D[] = {ctX,
                                                   ctY,
                                                   ctZ,
                                                   ctLinearStructureN,
                                                   ctPlaneStructureQ13,
                                                   ctPlaneStructureQ23,
                                                   ctLinearStructureM2,
                                                   ctLinearStructureM3,
                                                   ctPlaneStructureN11,
                                                   ctPlaneStructureN22,
                                                   ctPlaneStructureQ12,
                                                   ctPlaneStructureQ23,
                                                   ctPlaneStructureQ13,
                                                   ctPlaneStructureM11,
                                                   ctPlaneStructureM22,
                                                   ctPlaneStructureM12};
  // The clean codes move the dimension to the end, so the last three are offered as "Nx2D", "Q2D"
  // and "M2D".
  static constexpr TContourType kCenterLine2D[] = {ctX, ctY, ct2DNx, ct2DQ, ct2DM};
  if (is3D)
    centerLine->AddContourTypes(kCenterLine3D, fsNone);
  else
    centerLine->AddContourTypes(kCenterLine2D, fsNone);
  return root;
}

// ---- state parameters ----

int TStateParameters::Count() {
  EnsureHierarchyAndValuesExist();
  return static_cast<int>(FStateParameterIPs.size());
}

TIPResultTypeValue* TStateParameters::GetTypeResult(int stateIndex) {
  EnsureHierarchyAndValuesExist();
  // The index is a position in this node's list. On a node below a structure it equals the global
  // index, as the parameters are added in that order. In a slice it does not: if a container
  // declares only global parameter 3, position 0 returns the value whose StateIndex is 3.
  if (stateIndex < 0 || stateIndex >= static_cast<int>(FStateParameterIPs.size())) return nullptr;
  return FStateParameterIPs[static_cast<std::size_t>(stateIndex)];
}

TIPResultTypeValue* TStateParameters::AddStateParameter(const std::string& name, int globalIndex,
                                                        model::TStructureType structureType) {
  // A repeated short name reuses the value made first, with its index. It is still appended to the
  // list, so later positions keep matching the global index: for names a, b, a, position 2 returns
  // the value of index 0.
  auto* existing = dynamic_cast<TIPResultTypeValue*>(GetIntrinsicPropertyByName(name));
  TIPResultTypeValue* value = existing;
  if (value == nullptr) {
    value = AddValue(name, model::ctStateParameter, structureType, structureType);
    value->SetStateIndex(globalIndex);
  }
  FStateParameterIPs.push_back(value);
  return value;
}

void TStateParameters::EnsureHierarchyAndValuesExist() {
  if (FFilled) return;
  // Set before any work, so a nested call returns at once. A node that finds no declarations also
  // counts as filled and stays empty, even if some are supplied later.
  FFilled = true;
  const results::TStateParameterDeclarations* declarations = StateParameterDeclarations();
  if (declarations == nullptr) return;
  model::TStructureType structureType = FDefaultStructureType;
  if (const auto* parent = dynamic_cast<const objectmodel::TVrkObservableObject*>(GetParent()))
    if (const TIPResultTypeValue* last = TreeLastValueOf(*parent)) structureType = last->StructureType();
  for (int i = 0; i < declarations->GetCount(); ++i) {
    std::string name = declarations->GetShortName(i);
    // The substitute name counts from 1: the parameter at index 0 becomes "StateParameter_1". The
    // slices use the same name as this node.
    if (!objectmodel::IsValidObjectName(name)) name = "StateParameter_" + std::to_string(i + 1);
    AddStateParameter(name, i, structureType);
    declarations->EnumerateContainersOfParameter(i, [&](const std::string& container) {
      // The lower-cased key joins "Sand" and "sand" in one slice, which keeps the spelling met
      // first in its own name. Indexing the map creates an empty entry for a new container, filled
      // just below.
      objectmodel::TVrkOwned<TStateParameters>& slice = FNamedSlices[runtime::LowerCase(container)];
      if (!slice) {
        slice = objectmodel::VrkNew<TStateParameters>(GetObjectManager(), this);
        slice->SetNameBasedOnString(container + "_StateParameters");
        slice->FIs3D = FIs3D;
        // Marks the slice as filled so that Count() or GetTypeResult() does not load every
        // declared parameter into it; it holds only those added here.
        slice->FFilled = true;
      }
      slice->AddStateParameter(name, i, structureType);
    });
  }
  // The map keeps its keys sorted.
  for (const auto& [key, slice] : FNamedSlices) {
    if (!objectmodel::IsValidObjectName(key) || slice->FStateParameterIPs.empty()) continue;
    // A container whose name is already a state parameter, or already resolves to something
    // through this node's lookup, gets no property, so existing names keep their meaning.
    if (GetIntrinsicPropertyByName(key) != nullptr || TResultTypes::GetSubObjectByIdentifier(key) != nullptr) continue;
    // The getter holds a plain pointer; the slice itself is owned by FNamedSlices, from which this
    // code removes no entries.
    TStateParameters* target = slice.get();
    AddObjectProperty(key, [target](const TVrkIntrinsicProperty&) -> TVrkObject* { return target; });
  }
}

// ---- loads ----

void TLoads::AddLoadTypeGroups(model::TStructureType structureType, const TResultTypeMapper& mapper) {
  std::vector<TLoads*> groups;
  groups.push_back(
      dynamic_cast<TLoads*>(AddUFResultTypesWithCorrespondingIP("Point", TPointLoads::StaticClass(), FIs3D)));
  groups.push_back(
      dynamic_cast<TLoads*>(AddUFResultTypesWithCorrespondingIP("Line", TLineLoads::StaticClass(), FIs3D)));
  if (FIs3D && (structureType == model::fsSoil || structureType == model::fsPlate || structureType == model::fsGeoGrid))
    groups.push_back(
        dynamic_cast<TLoads*>(AddUFResultTypesWithCorrespondingIP("Surface", TSurfaceLoads::StaticClass(), FIs3D)));
  // The virtual call lets each group choose its own load type; a group that could not be created
  // is skipped.
  for (TLoads* group : groups)
    if (group != nullptr) group->AddRelevantIPs(structureType, mapper);
}

namespace {

// The load type becomes the structure type of the values and the carrying structure their filter
// type: a value under "Plate", "Loads", "Point" has fsPointLoad and fsPlate. The mapper is asked
// about the load type alone, so the carrying structure does not change which quantities are
// offered.
void TreeAddLoadValues(TResultTypes& group, model::TStructureType loadType, model::TStructureType structureType,
                       const TResultTypeMapper& mapper) {
  for (std::size_t c = 1; c < model::kContourTypeCount; ++c) {
    const auto contourType = static_cast<model::TContourType>(c);
    if (mapper.IsContourOfStructure(contourType, loadType)) group.AddContourType(contourType, loadType, structureType);
  }
}

}  // namespace

void TPointLoads::AddRelevantIPs(model::TStructureType structureType, const TResultTypeMapper& mapper) {
  TreeAddLoadValues(*this, model::fsPointLoad, structureType, mapper);
}

void TLineLoads::AddRelevantIPs(model::TStructureType structureType, const TResultTypeMapper& mapper) {
  TreeAddLoadValues(*this, model::fsLineLoad, structureType, mapper);
}

// The mapper and the values use fsDistLoad for this group, although its node is called "Surface".
void TSurfaceLoads::AddRelevantIPs(model::TStructureType structureType, const TResultTypeMapper& mapper) {
  TreeAddLoadValues(*this, model::fsDistLoad, structureType, mapper);
}

}  // namespace vrk::visualization
