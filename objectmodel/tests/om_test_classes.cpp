/*
 * Supplies the class implementations behind the test classes and, through InstallTestDeclarations,
 * gives three of them a step that lists their declared properties by name and kind.
 */
#include "om_test_classes.h"

namespace vrk::objectmodel::testing {

VRK_IMPLEMENT_CLASS(TPlate, TVrkObject)
VRK_IMPLEMENT_PROPERTY_CLASS_NAMED(TTestIntProperty, TVrkIntrinsicProperty, "TestInteger")
VRK_IMPLEMENT_CLASS(TBeam, TVrkObservableObject)
VRK_IMPLEMENT_CLASS(TSteelBeam, TBeam)
VRK_IMPLEMENT_CLASS(TColumn, TVrkObservableObject)
VRK_IMPLEMENT_CLASS_NAMED(TLabelFeature, TVrkUserFeature, "LabelFeature")
VRK_IMPLEMENT_CLASS_NAMED(TBoldLabelFeature, TLabelFeature, "BoldLabelFeature")
VRK_IMPLEMENT_CLASS_NAMED(TColourFeature, TVrkUserFeature, "ColourFeature")

void InstallTestDeclarations() {
  TBeam::StaticClass().SetDeclareStep([](TVrkIntrinsicPropertyDeclarationList& list) {
    list.Add("Length", TTestIntProperty::StaticClass(), {}, "Length of the beam");
  });
  // Lists Grade alone: Length comes from the step of the base class TBeam, so a class names just
  // what it adds.
  TSteelBeam::StaticClass().SetDeclareStep([](TVrkIntrinsicPropertyDeclarationList& list) {
    list.Add("Grade", TTestIntProperty::StaticClass(), {}, "");
  });
  TLabelFeature::StaticClass().SetDeclareStep([](TVrkIntrinsicPropertyDeclarationList& list) {
    list.Add("Size", TTestIntProperty::StaticClass(), {}, "");
  });
}

}  // namespace vrk::objectmodel::testing
