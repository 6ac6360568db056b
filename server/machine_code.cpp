#include "server/machine_code.h"

#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "runtime/encodings.h"
#include "server/crypto.h"

namespace vrk::server {

namespace {

std::string ReadSmallFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::string text(1000, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// Each piece of the text between control characters, followed by CR LF.
std::string VersionLines(std::string_view text) {
  std::string lines;
  std::string piece;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || static_cast<unsigned char>(text[i]) < 32) {
      if (!piece.empty()) lines += piece + "\r\n";
      piece.clear();
      if (i < text.size() && text[i] == '\0') break;
    } else {
      piece += text[i];
    }
  }
  return lines;
}

std::string TrimmedLine(std::string_view text) {
  std::size_t end = text.find_first_of("\r\n");
  if (end == std::string_view::npos) end = text.size();
  std::string line(text.substr(0, end));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.pop_back();
  return line;
}

// The single-byte form of a UTF-8 text: code points up to 255 as one byte,
// others as "?".
std::string Latin1(std::string_view utf8) {
  const std::u16string wide = runtime::Utf8ToUtf16(utf8);
  std::string bytes;
  for (std::size_t i = 0; i < wide.size(); ++i) {
    const char16_t c = wide[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size()) ++i;  // a pair stands for one code point
    bytes += c <= 0xFF ? static_cast<char>(c) : '?';
  }
  return bytes;
}

}  // namespace

std::string MakeBiosDescription(std::string_view date, std::string_view versionText) {
  std::string dateText = TrimmedLine(date);
  std::string version = VersionLines(versionText);
  if (dateText.empty()) dateText = std::string(kFallbackBiosDate);
  if (version.empty()) version = std::string(kFallbackBiosVersion);
  return dateText + std::string(kBiosSeparator) + version;
}

std::string ReadBiosDescription(const std::string& folder) {
  return MakeBiosDescription(ReadSmallFile(folder + "/bios_date"), ReadSmallFile(folder + "/bios_version"));
}

std::string MachineCodeOfDescription(std::string_view description) {
  const std::string digits = Md5HexUpper(Latin1(description)).substr(0, 16);
  std::string code;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && i % 4 == 0) code += kMachineCodeSeparator;
    code += digits[i];
  }
  return code;
}

std::string GetMachineCode() { return MachineCodeOfDescription(ReadBiosDescription()); }

std::string MakeDefaultServerPassword(std::string_view applicationName, std::string_view computerName,
                                      std::string_view machineCode) {
  const std::string joined =
      std::string(applicationName) + std::string(computerName) + std::string(machineCode) + std::string(kPasswordSalt);
  const std::u16string wide = runtime::Utf8ToUtf16(joined);
  std::string bytes;
  bytes.reserve(wide.size() * 2);
  for (char16_t c : wide) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  const std::array<std::uint8_t, 32> digest = Sha256(bytes);
  std::string password;
  for (int i = 0; i < 16; ++i) password += kPasswordAlphabet[digest[static_cast<std::size_t>(i)] & 63];
  return password;
}

std::string ComputerNameForPassword() {
  char name[256] = {};
  if (::gethostname(name, sizeof(name) - 1) != 0)
    throw std::system_error(errno, std::generic_category(), "gethostname");
  return std::string(name).substr(0, 15);
}

}  // namespace vrk::server
