/*
 * Moves the values of intrinsic properties between property objects and storage nodes. The base
 * persister deals with node naming, base properties and error recording, and leaves the value
 * itself to the WritePropertyValue and ReadPropertyValue overrides of the single kinds. Simple
 * kinds are built from a pair of lambdas, the others have a class of their own. An object arrives
 * as TRootObject and is narrowed by checked casts, first to a property, then to its kind. The
 * registration functions at the end hand the persisters to the THierarchicPersisters registry,
 * which owns them from then on.
 */
#include "objectmodel/storage/property_persisters.h"

#include "objectmodel/blob_property.h"
#include "objectmodel/enum_property.h"
#include "objectmodel/object_property.h"
#include "objectmodel/property_kinds.h"
#include "objectmodel/storage/simple_value_persisters.h"
#include "runtime/translation.h"

namespace vrk::objectmodel {

namespace {

// Translates first and fills in afterwards, so the lookup sees the constant text. The second
// search starts behind the inserted text, so a "%s" inside a property name is not taken for a
// placeholder: with "a %s b %s" and first = "x%s", the first hit is at 2 and the search goes on at
// 5. A translation with fewer placeholders simply drops the surplus arguments.
std::string TranslatedWith(const char* text, const std::string& first, const std::string& second = "") {
  std::string translated = runtime::TranslateUiText(text);
  std::size_t at = translated.find("%s");
  if (at != std::string::npos) {
    translated.replace(at, 2, first);
    at = translated.find("%s", at + first.size());
    if (at != std::string::npos) translated.replace(at, 2, second);
  }
  return translated;
}

// A null object ends in the same exception as one of a foreign class, because dynamic_cast of a
// null pointer yields null.
TVrkIntrinsicProperty& AsProperty(TRootObject* object) {
  auto* property = dynamic_cast<TVrkIntrinsicProperty*>(object);
  if (property == nullptr) throw EStorageError("THPIntrinsicProperty cannot persist an object that is no property");
  return *property;
}

// Narrows to the kind a persister works on. Classes derived from TKind pass the cast too, which
// lets one persister serve a whole branch of kinds.
template <class TKind>
TKind& AsKind(TVrkIntrinsicProperty& property) {
  auto* kind = dynamic_cast<TKind*>(&property);
  if (kind == nullptr)
    throw EStorageError("The property " + property.GetName() + " of class " + property.ClassType().ClassName() +
                        " is not a " + TKind::StaticClass().ClassName());
  return *kind;
}

// A persister of one plain kind, reading and writing through two callables.
template <class TKind, class TWrite, class TRead>
class THPIPPlain : public THPIntrinsicProperty {
 public:
  THPIPPlain(TWrite write, TRead read) : FWrite(write), FRead(read) {}
  const TClassDescriptor* SupportedClass() const override { return &TKind::StaticClass(); }
  void WritePropertyValue(TVrkIntrinsicProperty& property, THierarchicStorage& node) const override {
    FWrite(AsKind<TKind>(property), node);
  }
  void ReadPropertyValue(TVrkIntrinsicProperty& property, THierarchicStorage& node,
                         THPReadErrorList* errors) const override {
    FRead(AsKind<TKind>(property), node, errors);
  }

 private:
  // Both callables are invoked from const methods, so they need a const call operator, as a lambda
  // without "mutable" has.
  TWrite FWrite;
  TRead FRead;
};

// Lambda types cannot be spelled out as template arguments, so this function deduces them and the
// caller names only TKind.
template <class TKind, class TWrite, class TRead>
std::unique_ptr<THPObject> MakePlain(TWrite write, TRead read) {
  return std::make_unique<THPIPPlain<TKind, TWrite, TRead>>(write, read);
}

// Stores a reference as the unique ID text of the object it points to, not the object's content.
// Reading hands only the ID back to the property.
class THPIPVrkObject : public THPIntrinsicProperty {
 public:
  const TClassDescriptor* SupportedClass() const override { return &TIPVrkObject::StaticClass(); }
  void WritePropertyValue(TVrkIntrinsicProperty& property, THierarchicStorage& node) const override {
    const TVrkObject* value = AsKind<TIPVrkObject>(property).Value();
    // No referenced object is written as an empty text, the counterpart of the empty case in
    // ReadPropertyValue.
    node.SetValueAsString(value != nullptr ? value->UniqueID().AsText() : std::string());
  }
  void ReadPropertyValue(TVrkIntrinsicProperty& property, THierarchicStorage& node, THPReadErrorList*) const override {
    const std::string text = node.GetValueAsString("");
    // An empty text becomes a default-constructed ID and bypasses TUniqueID::FromText.
    AsKind<TIPVrkObject>(property).SetObjectIDFromStorage(text.empty() ? TUniqueID() : TUniqueID::FromText(text));
  }
};

// Blobs and images: the bytes as the node's blob value (compressed above
// the threshold like every blob).
class THPIntrinsicPropertyBlob : public THPIntrinsicProperty {
 public:
  const TClassDescriptor* SupportedClass() const override { return &TIPBlob::StaticClass(); }
  void WritePropertyValue(TVrkIntrinsicProperty& property, THierarchicStorage& node) const override {
    node.SetValueAsBlob(AsKind<TIPBlob>(property).Bytes());
  }
  void ReadPropertyValue(TVrkIntrinsicProperty& property, THierarchicStorage& node, THPReadErrorList*) const override {
    // The stream is local, so the pointer given to SetValue is valid only during that call.
    const TBytesStream stream(node.GetValueAsBlob());
    AsKind<TIPBlob>(property).SetValue(&stream);
  }
};

// Differs from the blob persister in the supported class alone. The inherited methods cast to
// TIPBlob, so this works only while TIPImage derives from it.
class THPIntrinsicPropertyImage : public THPIntrinsicPropertyBlob {
 public:
  const TClassDescriptor* SupportedClass() const override { return &TIPImage::StaticClass(); }
};

}  // namespace

// ---- THPIntrinsicProperty -----------------------------------------------------

const TClassDescriptor* THPIntrinsicProperty::SupportedClass() const { return &TVrkIntrinsicProperty::StaticClass(); }

// Base properties and value share one child node. LoadObjectFromSubStorage looks the child up by
// the same GetDefaultStorageName, so a changed name makes nodes already stored unfindable.
void THPIntrinsicProperty::PersistObjectInSubStorage(TRootObject* object, THierarchicStorage& parent) const {
  THierarchicStorage& child = *parent.AddChild(GetDefaultStorageName(object));
  PersistBaseProperties(AsProperty(object), child);
  PersistObjectDirectlyInStorage(object, child);
}

// A missing child raises even when an error list is given; the list is only passed on to the
// loading of the base properties and the value.
void THPIntrinsicProperty::LoadObjectFromSubStorage(TRootObject* object, THierarchicStorage& parent,
                                                    THPReadErrorList* errors) const {
  const std::string name = GetDefaultStorageName(object);
  THierarchicStorage* child = parent.GetChildByName(name);
  if (child == nullptr)
    throw EStorageError("Expected to find substorage \"" + name + "\" in \"" + parent.Name() + "\", but it's missing!");
  LoadBaseProperties(AsProperty(object), *child, errors);
  LoadObjectDirectlyFromStorage(object, *child, errors);
}

void THPIntrinsicProperty::DoPersistObject(TRootObject* object, THierarchicStorage& storage) const {
  WritePropertyValue(AsProperty(object), storage);
}

// The error list decides how a refused value is treated: without one the exception reaches the
// caller, with one it turns into a warning.
void THPIntrinsicProperty::DoLoadObject(TRootObject* object, THierarchicStorage& storage,
                                        THPReadErrorList* errors) const {
  TVrkIntrinsicProperty& property = AsProperty(object);
  if (errors == nullptr) {
    ReadPropertyValue(property, storage, errors);
    return;
  }
  // Only EVrkException and its descendants become warnings; other exceptions still leave the
  // method. The entry is filed under the owner's name, or under the property's own name if the
  // owner's is empty, because THPReadError ignores targets with an empty name.
  try {
    ReadPropertyValue(property, storage, errors);
  } catch (const EVrkException& error) {
    // The node holds a value the property cannot take: keep the value and
    // let the reader go on with the other nodes.
    errors->AddError(hresWarning,
                     TranslatedWith("Value of property \"%s\" could not be read (%s), keeping current value",
                                    property.GetName(), error.what()),
                     property.OwnerName().empty() ? property.GetName() : property.OwnerName(), &property);
  }
}

// ---- Enumerations -------------------------------------------------------------

const TClassDescriptor* THPIPEnumeration::SupportedClass() const { return &TIPEnumeration::StaticClass(); }

// Writes the value twice, so that a reader can fall back on the position when the text is no
// longer accepted.
void THPIPEnumeration::WritePropertyValue(TVrkIntrinsicProperty& property, THierarchicStorage& node) const {
  auto& enumeration = AsKind<TIPEnumeration>(property);
  node.AddChild("IntegerValue")->SetValueAsInteger(enumeration.IntValue());
  node.AddChild("TextValue")->SetValueAsString(enumeration.StrValueOriginal());
}

void THPIPEnumeration::ReadPropertyValue(TVrkIntrinsicProperty& property, THierarchicStorage& node,
                                         THPReadErrorList* errors) const {
  auto& enumeration = AsKind<TIPEnumeration>(property);
  THierarchicStorage* textNode = node.GetChildByName("TextValue");
  THierarchicStorage* integerNode = node.GetChildByName("IntegerValue");
  if (textNode == nullptr && integerNode == nullptr) {
    // Setting -1 would either fail or leave an invalid position: keep the
    // value and say so.
    const std::string text =
        TranslatedWith("No value stored for enumeration property \"%s\", keeping current value", property.GetName());
    // Raised here, the exception is not converted by DoLoadObject, which catches only when there
    // is a list.
    if (errors == nullptr) throw EStorageError(text);
    errors->AddError(hresWarning, text, property.OwnerName().empty() ? property.GetName() : property.OwnerName(),
                     &property);
    return;
  }
  // A missing text node is treated as an empty text, and that too goes through the conversion hook
  // before the property is asked about it.
  const std::string text = ConvertLegacyTextValue(textNode != nullptr ? textNode->GetValueAsString("") : "");
  // The -1 arises only if there is a text node but no integer node, as the case of neither has
  // returned above.
  const std::int32_t number = integerNode != nullptr ? integerNode->GetValueAsInteger(0) : -1;
  // The text wins over the number. With "TextValue" = "Left" and "IntegerValue" = 2, a property
  // that accepts "Left" ignores the 2; one that refuses the text gets position 2.
  if (enumeration.WouldAcceptStringValue(text))
    enumeration.SetStrValueCompact(text);
  else
    enumeration.SetIntValue(number);
}

// ---- Registration -------------------------------------------------------------

void RegisterPropertyPersisters() {
  // The base persister itself is registered for kinds without a persister of their own; its value
  // methods are empty.
  THierarchicPersisters::RegisterPersister(std::make_unique<THPIntrinsicProperty>());
  THierarchicPersisters::RegisterPersister(
      MakePlain<TIPBoolean>([](TIPBoolean& p, THierarchicStorage& node) { node.SetValueAsBoolean(p.Value()); },
                            [](TIPBoolean& p, THierarchicStorage& node, THPReadErrorList*) {
                              p.SetValue(node.GetValueAsBoolean(p.Value()));
                            }));
  THierarchicPersisters::RegisterPersister(
      MakePlain<TIPInteger>([](TIPInteger& p, THierarchicStorage& node) { node.SetValueAsInteger(p.Value()); },
                            [](TIPInteger& p, THierarchicStorage& node, THPReadErrorList*) {
                              p.SetValue(node.GetValueAsInteger(p.Value()));
                            }));
  // A reader that collects errors learns of a number that is no number (the
  // property keeps its value); one that does not keeps the old leniency.
  THierarchicPersisters::RegisterPersister(MakePlain<TIPDouble>(
      [](TIPDouble& p, THierarchicStorage& node) { node.SetValueAsDouble(p.Value()); },
      [](TIPDouble& p, THierarchicStorage& node, THPReadErrorList* errors) {
        // The checked read is tied to the list because DoLoadObject catches exceptions only when
        // there is one.
        p.SetValue(errors != nullptr ? node.GetValueAsCheckedDouble(p.Value()) : node.GetValueAsDouble(p.Value()));
      }));
  THierarchicPersisters::RegisterPersister(MakePlain<TIPText>(
      [](TIPText& p, THierarchicStorage& node) { node.SetValueAsString(p.Value()); },
      [](TIPText& p, THierarchicStorage& node, THPReadErrorList*) { p.SetValue(node.GetValueAsString(p.Value())); }));
  THierarchicPersisters::RegisterPersister(std::make_unique<THPIPVrkObject>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPIPEnumeration>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPIntrinsicPropertyBlob>());
  // Needs its own registration, since a persister reports just one class in SupportedClass.
  THierarchicPersisters::RegisterPersister(std::make_unique<THPIntrinsicPropertyImage>());
  THierarchicPersisters::RegisterPersister(std::make_unique<THPNilObject>());
}

void InitialisePersisters() {
  RegisterObjectPersisters();
  RegisterPropertyPersisters();
  RegisterSimpleValuePersisters();
}

// Empties the whole registry, not just the property persisters. A pointer to a persister must not
// be used after this call.
void FinalisePersisters() { THierarchicPersisters::Clear(); }

}  // namespace vrk::objectmodel
