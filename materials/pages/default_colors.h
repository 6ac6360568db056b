#pragma once
// The palette of 47 named colours that command text may name a colour by
// (TDefaultColors, type name "Colours"): one read-only, unpublished colour
// property per name, in the palette's own order (not sorted). Every opened
// project lists one instance among the objects of its command language;
// the colour editor looks names up in the class's declaration list without
// making an object.
//
// Values are colour values with red in the low byte, then green, then blue.
// The palette cannot change: writing a colour property does nothing.

#include <cstdint>
#include <string>

#include "objectmodel/observable_object.h"
#include "objectmodel/property_kinds.h"

namespace vrk::materials {

// The declaration of one palette colour: its name and value.
class TDefaultColorDeclaration : public objectmodel::TVrkIntrinsicPropertyDeclaration {
  VRK_CLASS(TDefaultColorDeclaration, .typeName = "DeclarationDefaultColour")
 public:
  // Of the property class TIPDefaultColor, read-only and not published, no
  // caption.
  TDefaultColorDeclaration(const std::string& propName, std::int32_t value);

  std::int32_t Value() const { return FValue; }

  void Assign(const objectmodel::TVrkIntrinsicPropertyDeclaration& source) override;
  std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclaration> CreateDuplicate() const override;

 private:
  std::int32_t FValue;
};

// A colour property whose value is its declaration's.
class TIPDefaultColor : public objectmodel::TIPColor {
  VRK_CLASS(TIPDefaultColor, .typeName = "DefaultColour")
 public:
  TIPDefaultColor(objectmodel::TVrkObservableObject* owner,
                  const objectmodel::TVrkIntrinsicPropertyDeclaration* declaration)
      : TIPColor(owner, declaration) {}

  std::int32_t GetValue() const override;
  // The palette stays as it is.
  void SetValue(std::int32_t) override {}
};

class TDefaultColors : public objectmodel::TVrkObservableObject {
  VRK_CLASS(TDefaultColors, .typeName = "Colours")
 public:
  explicit TDefaultColors(objectmodel::TVrkObjectManager* manager) : TVrkObservableObject(manager) {}

  // The 47 colours and nothing else.
  static void DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list);

 protected:
  // Named after its type, "Colours" (a name already taken leaves it as it
  // is).
  void InitializeNewObject() override;
};

// The palette colour of a name, whatever its case; false when the palette
// has no such name.
bool FindDefaultColor(const std::string& name, std::int32_t& value);

}  // namespace vrk::materials
