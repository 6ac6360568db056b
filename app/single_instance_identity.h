#pragma once
// What makes two starts of the program "the same instance": the same
// executable name and the same temporary project folder. A second start
// finds the first through a per-user socket named from both (see
// app/gui/single_instance.h).

#include <string>

namespace vrk::app {

// The temporary project folder as an identity: with a trailing delimiter,
// lower-cased, every "\" and "/" removed, trimmed.
std::string SingleInstanceIdentity(const std::string& tempProjectFolder);

// The socket file name (no folder) for the executable's file name (without
// folder) and the identity: "gorvan-output-instance-" and 16 hexadecimal
// digits of a hash of both, so that any folder name gives a short, safe
// file name.
std::string SingleInstanceSocketName(const std::string& executableFileName, const std::string& identity);

}  // namespace vrk::app
