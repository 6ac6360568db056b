/*
 * Installs, on the host class, the step that declares its twelve intrinsic properties by name,
 * kind, limits and digits. The header describes the same properties a second time as typed keys,
 * so a changed name, bound or digit count has to be carried over to the matching key there.
 */
#include "property_kinds_test_host.h"

namespace vrk::objectmodel::kinds_testing {

VRK_IMPLEMENT_CLASS(TKindsHost, TVrkObservableObject)

void DeclareHostProperties() {
  // C++ runs the initializer of a local static once, so repeated or concurrent calls set the
  // declare step a single time.
  static const bool declared = [] {
    TKindsHost::StaticClass().SetDeclareStep([](TVrkIntrinsicPropertyDeclarationList& list) {
      list.Add("Flag", TIPBoolean::StaticClass(), {}, "");
      list.Add(std::make_unique<TIPIntegerDeclaration>("Count", TVrkIntrinsicPropertyConfig{}, 0, 0, ""));
      list.Add(std::make_unique<TIPIntegerDeclaration>("Limited", TVrkIntrinsicPropertyConfig{}, 5, 10, ""));
      list.Add(std::make_unique<TIPIntegerDeclaration>("Swapped", TVrkIntrinsicPropertyConfig{}, 10, 5, ""));
      list.Add(std::make_unique<TIPDoubleDeclaration>("Ratio", TVrkIntrinsicPropertyConfig{}, 0.0, 0.0, "", 2));
      list.Add(std::make_unique<TIPDoubleDeclaration>("Precise", TVrkIntrinsicPropertyConfig{}, 0.0, 0.0, "", 8));
      list.Add(std::make_unique<TIPDoubleDeclaration>("Bounded", TVrkIntrinsicPropertyConfig{}, 1.5, 3.0, ""));
      list.Add("Label", TIPText::StaticClass(), {}, "");
      list.Add("Notes", TIPFreeText::StaticClass(), {}, "");
      list.Add("Secret", TIPPassword::StaticClass(), {}, "");
      list.Add("Tint", TIPColor::StaticClass(), {}, "");
      list.Add("Title", TIPName::StaticClass(), {}, "");
    });
    return true;
  }();
  (void)declared;
}

}  // namespace vrk::objectmodel::kinds_testing
