#pragma once
// Start-up and shut-down of the intrinsic property kinds beyond their class
// table entries, called by the object-model unit: the graphic classes of
// image properties and the access strategies. Unregistration runs in reverse
// order and also forgets the non-multipliable table properties.

namespace vrk::objectmodel {

void RegisterIntrinsicPropertyKinds();
void UnregisterIntrinsicPropertyKinds();

}  // namespace vrk::objectmodel
