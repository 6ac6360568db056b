#pragma once
// The recent-files list of the main window: at most ten entries, newest
// first, kept in the user registry under "\Software\Gorvan\Output\MRU" as
// the values "0" to "9". An entry is the project's own text: the full
// project file name, a blank and "(step <name>)".

#include <string>
#include <string_view>
#include <vector>

#include "files/project/compatibility_checker.h"

namespace vrk::runtime {
class TUserRegistry;
}

namespace vrk::app {

inline constexpr std::string_view kRecentFilesKey = "\\Software\\Gorvan\\Output\\MRU";
inline constexpr int kMaxRecentFiles = 10;

// The product that can open the project of an entry: 2D for ".v2dx" (and
// for a ".vrk" inside a ".v2dxdat" folder), 3D for ".v3d" and other ".vrk",
// unsupported otherwise.
files::TProductType MRUEntryProductType(std::string_view entry);
// Whether the program of "productType" lists the entry; an unsupported
// product type lists every entry.
bool AcceptMRUFile(files::TProductType productType, std::string_view entry);

// The project path and the step text of an entry ("" when the entry has no
// "(step ...)" part).
struct TRecentFileRequest {
  std::string Path;
  std::string StepText;
};
TRecentFileRequest ParseRecentFileEntry(std::string_view entry);

class TRecentFilesList {
 public:
  explicit TRecentFilesList(runtime::TUserRegistry& registry);

  const std::vector<std::string>& Entries() const { return FEntries; }
  // The entries "productType" lists, in order, at most "limit" of them.
  std::vector<std::string> AcceptedEntries(files::TProductType productType, int limit = kMaxRecentFiles) const;

  // Reads the entries from the registry (missing values end the list).
  void Load();
  // Puts "entry" at the top (removing an equal one) and saves; an empty
  // entry changes nothing. Raises runtime::ERegistryError when the store
  // cannot be written (the list in memory is updated).
  void Add(const std::string& entry);
  void Remove(const std::string& entry);

 private:
  void Save();

  runtime::TUserRegistry& FRegistry;
  std::vector<std::string> FEntries;
};

}  // namespace vrk::app
