#pragma once
// User formulas: results the user defines as a formula over existing result
// quantities, with a description and a unit text. The definitions belong to
// the user, not to a project, and live in "GlobalCalcDB.XML" in the user's
// settings folder. The feature exists only while the hidden toggle
// "FORMULA_EDITOR" is on: without it the list stays empty and nothing is
// written.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "files/contour_type_list.h"

namespace pugi {
class xml_node;
}

namespace vrk::files {

class TCalculatedResult {
 public:
  TCalculatedResult() = default;
  std::unique_ptr<TCalculatedResult> Clone() const { return std::make_unique<TCalculatedResult>(*this); }

  // Fill from, or add to, the XML element of one result.
  void LoadFromXML(const pugi::xml_node& root);
  void SaveToXML(pugi::xml_node& root) const;

  std::string Description;
  std::string Units;
  std::string Formula;
  // Not stored: a result read from the file starts disabled.
  bool Enabled = false;
  TExtendedContourTypeList Variables;
};

class TCalculatedResults {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TCalculatedResult& operator[](int index) { return *FItems.at(static_cast<std::size_t>(index)); }
  const TCalculatedResult& operator[](int index) const { return *FItems.at(static_cast<std::size_t>(index)); }
  void Add(std::unique_ptr<TCalculatedResult> item) { FItems.push_back(std::move(item)); }
  void Clear() { FItems.clear(); }

  // "<user settings folder>/Gorvan/Output/GlobalCalcDB.XML" (the folders are
  // made when missing); beside the executable when there is no settings
  // folder.
  static std::string GetGlobalFilename();
  // Far more than any user defines (some 100000 formulas): a larger file
  // is not read at all.
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{32} << 20;
  // Replaces the list by the file's contents and answers why it was not
  // read: empty when it was, when it is missing and with the toggle off
  // (the list is then empty too). A file that does not read (also one that
  // is no plain file, one over "maxBytes", which is not read at all, or one
  // that fails half way) gives an empty list, a log line naming the file
  // and the reason, and the reason as the answer ("it holds 40000000
  // bytes; at most 33554432 are read"), for the user.
  std::string LoadFromFile(const std::string& fileName, std::uintmax_t maxBytes = kMaxFileBytes);
  // Writes the list through a temporary file renamed over the old one, so a
  // failure never leaves a partial file. With the toggle off nothing is
  // written. Raises EFCreateError naming the file when it cannot be written.
  void SaveToFile(const std::string& fileName) const;

 private:
  std::vector<std::unique_ptr<TCalculatedResult>> FItems;
};

// The program-wide list, made on first use.
TCalculatedResults& GlobalCalculatedResults();

}  // namespace vrk::files
