#pragma once
// The recent-files list of the main window: at most ten entries, newest
// first, kept per user under "\Software\Gorvan\Output\MRU" as the values
// "0" to "9" (the key is erased and written whole on every save). An entry
// is the text an opened project gives for itself: the project file's full
// name, a blank, "(", the translated word "step", a blank, the step's name
// and ")".

#include <string>
#include <vector>

namespace vrk::runtime {
class TUserRegistry;
}

namespace vrk::app {

inline constexpr const char* kMruKey = "\\Software\\Gorvan\\Output\\MRU";
inline constexpr int kMaxMruEntries = 10;

class TMruList {
 public:
  // Reads the list; a missing key gives an empty list.
  explicit TMruList(runtime::TUserRegistry& registry);

  const std::vector<std::string>& Entries() const { return FEntries; }
  // An equal entry is removed, the text goes to the top, entries beyond
  // ten drop; then the list is saved. An empty text changes nothing.
  void Add(const std::string& entry);
  void Save();

 private:
  runtime::TUserRegistry& FRegistry;
  std::vector<std::string> FEntries;
};

// The parts of an entry as a click on it reads them: the project path (the
// entry's text up to the blank before its last "(") and the step text
// (after "(" + "step" + a blank, without the closing ")"). False for an
// entry without "(".
bool SplitRecentFileEntry(const std::string& entry, const std::string& stepWord, std::string& path,
                          std::string& stepText);

}  // namespace vrk::app
