#include "app/mru_list.h"

#include <algorithm>

#include "runtime/user_registry.h"

namespace vrk::app {

TMruList::TMruList(runtime::TUserRegistry& registry) : FRegistry(registry) {
  for (int i = 0; i < kMaxMruEntries; ++i) {
    const std::optional<std::string> entry = FRegistry.ReadString(kMruKey, std::to_string(i));
    if (entry && !entry->empty()) FEntries.push_back(*entry);
  }
}

void TMruList::Add(const std::string& entry) {
  if (entry.empty()) return;
  FEntries.erase(std::remove(FEntries.begin(), FEntries.end(), entry), FEntries.end());
  FEntries.insert(FEntries.begin(), entry);
  if (FEntries.size() > static_cast<std::size_t>(kMaxMruEntries)) FEntries.resize(kMaxMruEntries);
  Save();
}

void TMruList::Save() {
  FRegistry.DeleteKey(kMruKey);
  for (std::size_t i = 0; i < FEntries.size(); ++i) FRegistry.WriteString(kMruKey, std::to_string(i), FEntries[i]);
}

bool SplitRecentFileEntry(const std::string& entry, const std::string& stepWord, std::string& path,
                          std::string& stepText) {
  const std::size_t open = entry.rfind('(');
  if (open == std::string::npos) return false;
  path = open >= 1 ? entry.substr(0, open - 1) : std::string();
  std::string rest = entry.substr(open + 1);
  const std::string lead = stepWord + " ";
  if (rest.rfind(lead, 0) == 0) rest.erase(0, lead.size());
  if (!rest.empty() && rest.back() == ')') rest.pop_back();
  stepText = rest;
  return true;
}

}  // namespace vrk::app
