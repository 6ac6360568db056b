/*
 * Turns a constant table of names and colour numbers into property declarations of one class, and
 * answers look-ups by name from those declarations. A colour's number lives in its declaration,
 * and a property reads it from there each time it is asked. The look-up walks the class's
 * declaration list, so a name is found only if DeclareOwnProperties put it there.
 */
#include "materials/pages/default_colors.h"

#include "objectmodel/intrinsic_property.h"

namespace vrk::materials {

namespace {

struct TPaletteColor {
  const char* Name;
  // Red is the lowest byte: Teal, 8421376, is 0 + 256 * 128 + 65536 * 128, so red 0, green 128 and
  // blue 128.
  std::int32_t Value;
};

// In declaration order; the values are red + 256 green + 65536 blue.
constexpr TPaletteColor kPalette[] = {
    {"Apple", 4635038},      {"Aqua", 16776960},       {"BabyBlue", 16764325},  {"Black", 0},
    {"BlackBerry", 4070959}, {"Blue", 16711680},       {"Brown", 2238009},      {"Bubblegum", 12279807},
    {"Cherry", 460398},      {"Chocolate", 2107202},   {"Fig", 6708127},        {"Fuchsia", 16711935},
    {"Gray", 8421504},       {"Green", 32768},         {"Latte", 6719402},      {"LeafGreen", 2063948},
    {"Lime", 65280},         {"Mango", 234493},        {"Maroon", 128},         {"Melon", 4960441},
    {"Mint", 8966030},       {"Navy", 8388608},        {"OceanBlue", 6376249},  {"Olive", 32896},
    {"Orange", 2509238},     {"Pink", 9995775},        {"Pistachio", 13171879}, {"GorvanBlue", 15707648},
    {"GorvanRed", 3805392},  {"GorvanGreen", 2670185}, {"GorvanGrey", 7894644}, {"GorvanOrange", 33769},
    {"Pumpkin", 2124520},    {"Purple", 8388736},      {"Raspberry", 7692778},  {"Red", 255},
    {"Sand", 3583720},       {"Salmon", 7639777},      {"Silver", 12632256},    {"Slate", 11375248},
    {"SteelBlue", 7558984},  {"Strawberry", 533481},   {"Sun", 4776178},        {"Teal", 8421376},
    {"Yellow", 65535},       {"WaterMelon", 4621426},  {"White", 16777215},
};

objectmodel::TVrkIntrinsicPropertyConfig PaletteConfig() {
  using K = objectmodel::TVrkIntrinsicPropertyKind;
  return objectmodel::TVrkIntrinsicPropertyConfig{K::ipkReadOnly, K::ipkNotPublished};
}

}  // namespace

TDefaultColorDeclaration::TDefaultColorDeclaration(const std::string& propName, std::int32_t value)
    : TVrkIntrinsicPropertyDeclaration(propName, TIPDefaultColor::StaticClass(), PaletteConfig(), ""), FValue(value) {}

// The source must be a TDefaultColorDeclaration: the cast is unchecked, although the signature
// accepts any declaration.
void TDefaultColorDeclaration::Assign(const objectmodel::TVrkIntrinsicPropertyDeclaration& source) {
  TVrkIntrinsicPropertyDeclaration::Assign(source);
  FValue = static_cast<const TDefaultColorDeclaration&>(source).FValue;
}

std::unique_ptr<objectmodel::TVrkIntrinsicPropertyDeclaration> TDefaultColorDeclaration::CreateDuplicate() const {
  auto copy = std::make_unique<TDefaultColorDeclaration>(OriginalName(), FValue);
  // The constructor sets the name, the value and the fixed palette settings; Assign then brings
  // over whatever else the base declaration copies.
  copy->Assign(*this);
  return copy;
}

// A declaration of another class, or none, reads as 0, which is the same number as Black.
std::int32_t TIPDefaultColor::GetValue() const {
  const auto* declaration = dynamic_cast<const TDefaultColorDeclaration*>(Declaration());
  return declaration != nullptr ? declaration->Value() : 0;
}

void TDefaultColors::DeclareOwnProperties(objectmodel::TVrkIntrinsicPropertyDeclarationList& list) {
  for (const TPaletteColor& colour : kPalette)
    list.Add(std::make_unique<TDefaultColorDeclaration>(colour.Name, colour.Value));
}

void TDefaultColors::InitializeNewObject() {
  TVrkObservableObject::InitializeNewObject();
  try {
    SetName(GetObjectTypeName());
  } catch (const std::exception&) {
    // Another object of the name: this one keeps the name it has.
  }
}

bool FindDefaultColor(const std::string& name, std::int32_t& value) {
  // Cleaned once before the loop, because it is compared with each declaration's CleanName and not
  // with the name as declared.
  const std::string wanted = objectmodel::CleanPropertyName(name);
  const objectmodel::TVrkIntrinsicPropertyDeclarationList& list =
      objectmodel::ClassIntrinsicPropertyDeclarations(TDefaultColors::StaticClass());
  for (int i = 0; i < list.Count(); ++i)
    if (const auto* colour = dynamic_cast<const TDefaultColorDeclaration*>(list.GetItem(i));
        colour != nullptr && colour->CleanName() == wanted) {
      value = colour->Value();
      return true;
    }
  // The caller's value has not been touched when the name is not found, so it keeps what it held
  // before.
  return false;
}

}  // namespace vrk::materials
