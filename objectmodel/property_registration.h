#pragma once
// Start-up and shut-down of the intrinsic property kinds, called by the
// object-model unit after its core: type names of the kinds, their
// registration by type name (object classes and declaration classes), the
// graphic classes of image properties, the default access strategy and the
// persisters of settings objects. Unregistration runs in reverse order.

namespace vrk::objectmodel {

void RegisterIntrinsicPropertyKinds();
void UnregisterIntrinsicPropertyKinds();

}  // namespace vrk::objectmodel
