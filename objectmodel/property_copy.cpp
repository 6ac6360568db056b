// Copying and comparing property values between observable objects, the
// feature copy operations, and the dump of the registered observable
// classes with their declarations.

#include <algorithm>
#include <fstream>
#include <map>
#include <vector>

#include "objectmodel/class_registry.h"
#include "objectmodel/names.h"
#include "objectmodel/observable_object.h"
#include "objectmodel/user_feature.h"

namespace vrk::objectmodel {

// The names come from the less derived of the two classes, so that only properties known to both
// are copied. If the source's class descends from this one, this object's list is used; if this
// class descends from the source's, the source's list is. Unrelated classes copy nothing, without
// an error, unless cipoIgnoreInheritance is given; then this object's names are looked up in the
// source.
void TVrkObservableObject::CopyIntrinsicPropertiesFrom(const TVrkObservableObject& source, TCopyIPOptions options) {
  const TVrkIntrinsicPropertyList* names = nullptr;
  if (options.Has(TCopyIPOption::cipoIgnoreInheritance) || source.ClassType().InheritsFrom(&ClassType())) {
    names = &GetIntrinsicPropertyList();
  } else if (ClassType().InheritsFrom(&source.ClassType())) {
    names = &source.GetIntrinsicPropertyList();
  } else {
    return;
  }
  CopyIntrinsicPropertiesFrom(*names, source.GetIntrinsicPropertyList(), options);
}

// Works in two passes within one undo snapshot: values first, then, with
// cipoForceIdenticalConfigurations, the configurations of the pairs gathered on the way. No value
// is therefore assigned after a configuration has been taken over.
void TVrkObservableObject::CopyIntrinsicPropertiesFrom(const TVrkIntrinsicPropertyList& propertyNamesList,
                                                       const TVrkIntrinsicPropertyList& propertyValuesList,
                                                       TCopyIPOptions options) {
  InUndoSnapshot(*this, "Copy intrinsic properties", [&] {
    std::vector<std::pair<TVrkIntrinsicProperty*, const TVrkIntrinsicProperty*>> marked;
    for (TVrkIntrinsicProperty* named : propertyNamesList.Items()) {
      const std::string name = named->GetName();
      const TVrkIntrinsicProperty* source = propertyValuesList.GetByName(name);
      TVrkIntrinsicProperty* target = GetIntrinsicPropertyByName(name);
      // A name missing on either side is passed over, so lists of different classes can be
      // combined.
      if (source == nullptr || target == nullptr) continue;
      // This test comes before the one for derived properties, so a read-only target is also left
      // out of the configuration pass unless cipoIncludeReadonly is given.
      if (target->ReadOnly_Internal() && !options.Has(TCopyIPOption::cipoIncludeReadonly)) continue;
      // The target's property class must be the source's or descend from it; a more general target
      // is skipped rather than converted.
      if (!target->ClassType().InheritsFrom(&source->ClassType())) continue;
      // A derived property does not get the source's value. It can still take over the
      // configuration, which is why it may be added to the list before being skipped.
      if (target->GetIsDerived()) {
        if (options.Has(TCopyIPOption::cipoForceIdenticalConfigurations)) marked.emplace_back(target, source);
        continue;
      }
      marked.emplace_back(target, source);
      InUndoSnapshot(*target, std::string(), [&] { AssignIntrinsicPropertyValue(*target, *source); });
    }
    if (options.Has(TCopyIPOption::cipoForceIdenticalConfigurations)) {
      for (auto& [target, source] : marked) target->AssignConfiguration(*source);
    }
  });
}

void TVrkObservableObject::MakeAllPropertiesWritable(bool skipIfDeclaredAsReadonly) {
  for (TVrkIntrinsicProperty* property : GetIntrinsicPropertyList().Items()) {
    // A property without a declaration cannot have been declared read-only, so it is made writable
    // even when skipIfDeclaredAsReadonly is set.
    if (skipIfDeclaredAsReadonly && property->Declaration() != nullptr && property->Declaration()->ReadOnly()) continue;
    property->SetReadOnly(false);
  }
}

// Both objects must have the very same class descriptor; a subclass does not count as equal. The
// property counts are compared before any exclusion, so "skip" cannot make up for a differing
// number. "UserFeatures" and "Parent" are left out whatever the caller asks, and a null "other"
// gives false.
bool TVrkObservableObject::HasSameIntrinsicPropertyValues(const TVrkObservableObject* other, bool compareName,
                                                          const TSkipIPFunction& skip) const {
  if (other == nullptr || &other->ClassType() != &ClassType()) return false;
  if (other->IntrinsicPropertiesCount() != IntrinsicPropertiesCount()) return false;
  for (TVrkIntrinsicProperty* property : GetIntrinsicPropertyList().Items()) {
    const std::string name = property->GetName();
    if (!compareName && SameTextAscii(name, "Name")) continue;
    if (name == "UserFeatures" || name == "Parent") continue;
    if (skip && skip(*property)) continue;
    const TVrkIntrinsicProperty* otherProperty = other->GetIntrinsicPropertyByName(name);
    if (otherProperty == nullptr || !property->HasSameValueAs(*otherProperty)) return false;
  }
  return true;
}

// --- features ---

void TVrkObservableObject::CopyIntrinsicPropertiesAndUserFeaturesFrom(const TVrkObservableObject& source,
                                                                      TCopyIPOptions options) {
  InUndoSnapshot(*this, "Copy IPs and UFs", [&] {
    // Missing features have to be added before the loop below, which walks this object's features
    // and so reaches the new ones too. Their values were copied with default options while they
    // were added; the loop copies again with the caller's options, for instance to include
    // read-only properties.
    if (!options.Has(TCopyIPOption::cipoIgnoreNewUserFeatures)) AssignUserFeaturesFrom(source);
    CopyIntrinsicPropertiesFrom(source, options);
    for (int i = 0; i < UserFeaturesCount(); ++i) {
      TVrkUserFeature* target = GetUserFeature(i);
      // Features are paired by exact class, not by position. One without a counterpart in the
      // source keeps its values. The call recurses, so nested features are treated the same way.
      if (TVrkUserFeature* match = source.GetFirstFeatureOfType(target->ClassType(), false, 0)) {
        target->CopyIntrinsicPropertiesAndUserFeaturesFrom(*match, options);
      }
    }
  });
}

namespace {
std::string FeatureFailure(const TVrkObservableObject& target, const TVrkUserFeature& copy,
                           const TVrkUserFeature& source, const char* reason) {
  return VrkFormat("(%s:\"%s\").(%s:\"%s\").AssignUserFeaturesFrom(%s:\"%s\") failed: %s",
                   target.ClassType().ClassName().c_str(), target.GetName().c_str(),
                   copy.ClassType().ClassName().c_str(), copy.GetName().c_str(), source.ClassType().ClassName().c_str(),
                   source.GetName().c_str(), reason);
}
}  // namespace

// Adds to the features of this object and removes none. A class that AddFeatureOfType refuses is
// passed over. Each copy is filled recursively and its direct subfeatures are then checked against
// the source's.
void TVrkObservableObject::AssignUserFeaturesFrom(const TVrkObservableObject& source) {
  InUndoSnapshot(*this, "Assign UFs", [&] {
    for (int i = 0; i < source.UserFeaturesCount(); ++i) {
      TVrkUserFeature* sourceFeature = source.GetUserFeature(i);
      TVrkUserFeature* copy = nullptr;
      if (!AddFeatureOfType(sourceFeature->ClassType(), copy)) continue;
      copy->CopyIntrinsicPropertiesAndUserFeaturesFrom(*sourceFeature, TCopyIPOptions{});
      bool samePositions = copy->UserFeaturesCount() == sourceFeature->UserFeaturesCount();
      for (int k = 0; samePositions && k < copy->UserFeaturesCount(); ++k) {
        samePositions = &copy->GetUserFeature(k)->ClassType() == &sourceFeature->GetUserFeature(k)->ClassType();
      }
      // Equal classes in equal order need no further check. Otherwise the classes are counted, so
      // that order alone is no failure: [A, B] against [B, A] passes.
      if (samePositions) continue;
      std::map<const TClassDescriptor*, int> counts;
      for (int k = 0; k < sourceFeature->UserFeaturesCount(); ++k)
        ++counts[&sourceFeature->GetUserFeature(k)->ClassType()];
      // Each subfeature of the copy uses up one count. Source [A, A, B] and copy [A, B] leave A
      // with 1, which the next loop judges. Copy [A, B, B] fails here, as B was used up by the
      // first one.
      for (int k = 0; k < copy->UserFeaturesCount(); ++k) {
        auto it = counts.find(&copy->GetUserFeature(k)->ClassType());
        if (it == counts.end()) {
          throw EVrkException(FeatureFailure(*this, *copy, *sourceFeature,
                                             "a new feature was found that was not present in the source."));
        }
        if (--it->second == 0) counts.erase(it);
      }
      // What is left was in the source but did not reach the copy. That is accepted only for
      // classes that allow a copy failure.
      for (const auto& entry : counts) {
        if (!TVrkUserFeature::AllowCopyFailure(*entry.first)) {
          throw EVrkException(FeatureFailure(*this, *copy, *sourceFeature, "subfeatures are not fully copied."));
        }
      }
    }
  });
}

namespace {
void CollectFeatureNames(const TVrkObservableObject& object, std::map<std::string, std::string>& names) {
  // Keyed by type name, so when a type occurs more than once in the tree, the name visited last is
  // kept.
  names[object.GetObjectTypeName()] = object.GetName();
  for (int i = 0; i < object.UserFeaturesCount(); ++i) CollectFeatureNames(*object.GetUserFeature(i), names);
}
}  // namespace

TVrkUserFeature* TVrkObservableObject::SwapFeature(const TClassDescriptor& currentUFClass,
                                                   const TClassDescriptor* newUFClass, bool withPropsValuesCopy) {
  TVrkUserFeature* old = GetFirstFeatureOfType(currentUFClass, false, 0);
  // Swapping a class for itself returns the present feature, which is null when there is none. A
  // null newUFClass only removes the old feature, and the result is then null.
  if (newUFClass == &currentUFClass) return old;
  TVrkUserFeature* created = nullptr;
  InUndoSnapshot(*this, std::string(), [&] {
    if (newUFClass != nullptr && !AddFeatureOfType(*newUFClass, created)) {
      throw EVrkException(VrkFormat("Failed to add feature of %s", newUFClass->ClassName().c_str()));
    }
    if (old != nullptr && created != nullptr) {
      // The old and new classes may be unrelated, and without cipoIgnoreInheritance the copy would
      // then do nothing. cipoIgnoreNewUserFeatures keeps subfeatures of the old feature from being
      // added to the new one; only those present in both pass on their values.
      created->CopyIntrinsicPropertiesAndUserFeaturesFrom(
          *old, TCopyIPOptions{TCopyIPOption::cipoIncludeReadonly, TCopyIPOption::cipoIgnoreInheritance,
                               TCopyIPOption::cipoIgnoreNewUserFeatures});
    }
    if (old != nullptr) {
      std::map<std::string, std::string> names;
      // The names are copied out while the old feature is still in place and given to the new one
      // only after the old one has been freed.
      CollectFeatureNames(*old, names);
      // The list removes the feature when it is freed with undo.
      old->FreeWithUndo();
      if (created != nullptr) {
        for (const auto& [typeName, name] : names) {
          TVrkObservableObject* target =
              typeName == created->GetObjectTypeName()
                  ? created
                  : dynamic_cast<TVrkObservableObject*>(created->GetSubObjectByIdentifier(typeName));
          // A name whose type has no observable counterpart in the new feature is dropped.
          if (target != nullptr) target->SetName(name);
        }
      }
    }
  });
  return created;
}

// --- dump ---

std::vector<std::string> TVrkObservableObject::RegisteredObjectsAndPropertiesLines() {
  std::vector<const TClassDescriptor*> classes;
  TVrkObjectClassRegistry().EnumClasses(&TVrkObservableObject::StaticClass(),
                                        [&](const TClassDescriptor& aClass) { classes.push_back(&aClass); });
  // Sorting ignores ASCII case, and classes whose names differ only in case keep the order in
  // which the registry gave them.
  std::stable_sort(classes.begin(), classes.end(), [](const TClassDescriptor* a, const TClassDescriptor* b) {
    return AsciiLowerCase(a->ClassName()) < AsciiLowerCase(b->ClassName());
  });
  std::vector<std::string> lines;
  int number = 0;
  for (const TClassDescriptor* aClass : classes) {
    lines.push_back(VrkFormat("%d. %s", ++number, aClass->TypeName().c_str()));
    const TVrkIntrinsicPropertyDeclarationList& declarations = ClassIntrinsicPropertyDeclarations(*aClass);
    int propertyNumber = 0;
    for (const auto& declaration : declarations.Items()) {
      lines.push_back(VrkFormat("  %d. %s (%s)", ++propertyNumber, declaration->OriginalName().c_str(),
                                declaration->CleanName().c_str()));
    }
  }
  return lines;
}

void TVrkObservableObject::SaveRegisteredObjectsAndProperties(const std::string& fileName) {
  // The lines are complete before the file is opened, so a failure while collecting them does not
  // truncate an existing file.
  const std::vector<std::string> lines = RegisteredObjectsAndPropertiesLines();
  // Binary mode keeps the CR LF written below from being changed by the platform's line-end
  // translation.
  std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
  if (!file) throw EVrkException("Cannot create file \"" + fileName + "\"");
  file << "\xEF\xBB\xBF";
  for (const std::string& line : lines) file << line << "\r\n";
  if (!file) throw EVrkException("Cannot write file \"" + fileName + "\"");
}

}  // namespace vrk::objectmodel
