#include "app/single_instance_identity.h"

#include <cstdint>
#include <cstdio>

#include "app/start_handler.h"
#include "runtime/text_utils.h"

namespace vrk::app {

std::string SingleInstanceIdentity(const std::string& tempProjectFolder) {
  std::string folder = tempProjectFolder;
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  std::string identity;
  for (const char c : runtime::LowerCase(folder)) {
    if (c != '\\' && c != '/') identity += c;
  }
  return runtime::Trimmed(identity);
}

std::string SingleInstanceSocketName(const std::string& executableFileName, const std::string& identity) {
  // FNV-1a over the name, a separator that neither part can hold, and the
  // identity.
  std::uint64_t hash = 14695981039346656037ULL;
  const auto add = [&hash](char c) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  };
  for (const char c : executableFileName) add(c);
  add('\0');
  for (const char c : identity) add(c);
  char digits[17];
  std::snprintf(digits, sizeof(digits), "%016llx", static_cast<unsigned long long>(hash));
  return std::string(kProgramSocketPrefix) + "instance-" + digits;
}

}  // namespace vrk::app
