#pragma once
// The password the scripting server makes for a user who has set none: 24
// characters of the URL-safe Base64 alphabet (A-Z, a-z, 0-9, "-", "_"),
// each carrying 6 bits drawn from the system's secure random generator, 144
// bits in all. Nothing on this computer can compute it; a client reads it
// where the program keeps it for its user.

#include <cstddef>
#include <string>

namespace vrk::server {

inline constexpr std::size_t kRandomPasswordLength = 24;

// A new password; ECryptoError when the random generator fails.
std::string MakeRandomServerPassword();

}  // namespace vrk::server
