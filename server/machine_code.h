#pragma once
// The machine code and the default password of the scripting server.
//
// The default password is never stored: it is derived at run time from the
// application name, the computer name and a machine code, and the same
// inputs always give the same password. The machine code is a short digest
// of the computer's BIOS date and version, read on Linux from
// /sys/class/dmi/id (bios_date, bios_version), with fixed fallbacks where
// the firmware gives none.
//
//   BIOS description = date + kBiosSeparator + version lines each followed
//                      by CR LF
//   machine code     = the first 16 digits of MD5(description as Latin-1)
//                      in upper-case hexadecimal, in groups of four joined
//                      by "-"
//   password         = for the first 16 bytes b of SHA-256(UTF-16LE of
//                      application + computer + machine code + kSalt):
//                      kPasswordAlphabet[b & 63]
//
// Programs that must derive the same password use the same constants.

#include <string>
#include <string_view>

namespace vrk::server {

inline constexpr std::string_view kPasswordSalt = "vRk0ut$3rv3r#S4l";
inline constexpr std::string_view kPasswordAlphabet =
    "pkceEK#8jbCiYudR9ISqnNoZ42g0fGl6hyPAUM1vLF5xWaDHmT%sOBV73wtXJzQr";
inline constexpr std::string_view kFallbackBiosDate = "01/2000";
inline constexpr std::string_view kFallbackBiosVersion = "NO_BIOS_VERSION_SET";
inline constexpr std::string_view kBiosSeparator = " |";
inline constexpr char kMachineCodeSeparator = '-';

// The description from a date and the version's text (lines); empty parts
// take the fallbacks.
std::string MakeBiosDescription(std::string_view date, std::string_view versionText);
// The description of this computer from "folder" (bios_date, bios_version);
// files that are missing or unreadable count as empty.
std::string ReadBiosDescription(const std::string& folder = "/sys/class/dmi/id");
std::string MachineCodeOfDescription(std::string_view description);
// MachineCodeOfDescription(ReadBiosDescription()).
std::string GetMachineCode();
std::string MakeDefaultServerPassword(std::string_view applicationName, std::string_view computerName,
                                      std::string_view machineCode);
// The host name, at most 15 characters; raises std::system_error when the
// system cannot give it.
std::string ComputerNameForPassword();

}  // namespace vrk::server
