#pragma once
// Whether this program is a beta build: fixed when it is built (the CMake
// option VRK_BETA_BUILD, on in the continuous-integration build). A beta
// build runs its self-checks from the command-line key "run-testsuite".

namespace vrk::app {

bool IsBetaBuild();

}  // namespace vrk::app
