#include "app/recent_files.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "runtime/text_utils.h"
#include "runtime/translation.h"
#include "runtime/user_registry.h"

namespace vrk::app {

namespace {

bool EndsWithTextMRU(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && runtime::SameText(text.substr(text.size() - ending.size()), ending);
}

}  // namespace

files::TProductType MRUEntryProductType(std::string_view entry) {
  const std::size_t bracket = entry.rfind('(');
  // The text before the blank in front of "(".
  const std::string_view base =
      bracket == std::string_view::npos || bracket == 0 ? std::string_view() : entry.substr(0, bracket - 1);
  if (EndsWithTextMRU(base, ".vrk")) {
    const std::size_t delimiter = entry.find_last_of("\\/");
    if (delimiter != std::string_view::npos && delimiter >= 8 && entry.substr(delimiter - 8, 8) == ".v2dxdat")
      return files::pt2DX;
    return files::pt3D;
  }
  if (EndsWithTextMRU(base, ".v2dx")) return files::pt2DX;
  if (EndsWithTextMRU(base, ".v3d")) return files::pt3D;
  return files::ptUnsupported;
}

bool AcceptMRUFile(files::TProductType productType, std::string_view entry) {
  return productType == files::ptUnsupported || MRUEntryProductType(entry) == productType;
}

TRecentFileRequest ParseRecentFileEntry(std::string_view entry) {
  const std::size_t bracket = entry.rfind('(');
  if (bracket == std::string_view::npos) return {std::string(entry), {}};
  TRecentFileRequest request;
  request.Path = std::string(entry.substr(0, bracket == 0 ? 0 : bracket - 1));
  std::string_view step = entry.substr(bracket + 1);
  const std::string prefix = runtime::TranslateUiText("step") + " ";
  if (runtime::StartsWithText(step, prefix)) step.remove_prefix(prefix.size());
  if (!step.empty() && step.back() == ')') step.remove_suffix(1);
  request.StepText = std::string(step);
  return request;
}

TRecentFilesList::TRecentFilesList(runtime::TUserRegistry& registry) : FRegistry(registry) {}

std::vector<std::string> TRecentFilesList::AcceptedEntries(files::TProductType productType, int limit) const {
  std::vector<std::string> result;
  for (const std::string& entry : FEntries) {
    if (static_cast<int>(result.size()) >= limit) break;
    if (AcceptMRUFile(productType, entry)) result.push_back(entry);
  }
  return result;
}

void TRecentFilesList::Load() {
  FEntries.clear();
  for (int i = 0; i < kMaxRecentFiles; ++i) {
    const std::optional<std::string> entry = FRegistry.ReadString(kRecentFilesKey, std::to_string(i));
    if (!entry) break;
    if (!entry->empty() && std::find(FEntries.begin(), FEntries.end(), *entry) == FEntries.end())
      FEntries.push_back(*entry);
  }
}

void TRecentFilesList::Add(const std::string& entry) {
  if (entry.empty()) return;
  std::erase(FEntries, entry);
  FEntries.insert(FEntries.begin(), entry);
  if (FEntries.size() > kMaxRecentFiles) FEntries.resize(kMaxRecentFiles);
  Save();
}

void TRecentFilesList::Remove(const std::string& entry) {
  if (std::erase(FEntries, entry) > 0) Save();
}

void TRecentFilesList::Save() {
  // The key is written whole each time, so no stale entries stay behind,
  // in one write of the store (not one synced write an entry).
  std::vector<std::pair<std::string, std::string>> values;
  values.reserve(FEntries.size());
  for (std::size_t i = 0; i < FEntries.size(); ++i) values.emplace_back(std::to_string(i), FEntries[i]);
  FRegistry.ReplaceKeyStrings(kRecentFilesKey, values);
}

}  // namespace vrk::app
