/*
 * Fills the record from one ini file so that a caller sees either complete data or an empty record
 * with a message. Load resets the object before reading; its lambdas share one failure text, which
 * keeps the first problem and makes later number reads return their defaults. That text is looked
 * at once, after the last phase section, and a failure resets the object again before LoadError is
 * written.
 */
#include "files/project/output_project_information.h"

#include <cctype>
#include <cstdint>
#include <filesystem>

#include "files/files_errors.h"
#include "files/ini_file.h"

namespace vrk::files {

namespace {

// The first value of a key in a section read once.
const std::string* Find(const TIniFile::TKeyValues& values, std::string_view key) {
  for (const auto& [name, value] : values) {
    if (name.size() != key.size()) continue;
    bool same = true;
    // The casts matter: tolower is undefined for a negative char, which bytes above 127 can be.
    for (std::size_t i = 0; i < key.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(name[i])) == std::tolower(static_cast<unsigned char>(key[i]));
    if (same) return &value;
  }
  // Null means an absent key, which differs from a key with an empty value: for a number the first
  // gives the default, the second is still parsed.
  return nullptr;
}

}  // namespace

bool TOutputProjectInformation::Load(const std::string& fileName) {
  *this = TOutputProjectInformation();
  // With the error code a failed lookup does not raise; it counts as a file that does not exist.
  std::error_code exists;
  if (!std::filesystem::is_regular_file(fileName, exists)) {
    LoadError = "The project information file \"" + fileName + "\" does not exist";
    return false;
  }
  try {
    const TIniFile ini(fileName);
    std::string failure;
    const auto text = [](const TIniFile::TKeyValues& values, std::string_view key) {
      const std::string* value = Find(values, key);
      return value != nullptr ? *value : std::string();
    };
    // A number that is present but does not read makes the file damaged;
    // an absent one keeps its default.
    const auto number = [&](const TIniFile::TKeyValues& values, const std::string& section, std::string_view key,
                            int fallback) {
      const std::string* value = Find(values, key);
      if (value == nullptr || !failure.empty()) return fallback;
      const auto parsed = TIniFile::ParseInteger(*value);
      // The range is checked before the cast: 2147483648 is refused here instead of turning into
      // another number.
      if (!parsed || *parsed < INT32_MIN || *parsed > INT32_MAX) {
        failure = "the value \"" + *value + "\" of " + std::string(key) + " in [" + section + "] is not a whole number";
        return fallback;
      }
      return static_cast<int>(*parsed);
    };

    // A step number names step files and step objects one by one: a
    // number no step file can have would list steps without end.
    const auto stepNumber = [&](const TIniFile::TKeyValues& values, const std::string& section, std::string_view key) {
      const int value = number(values, section, key, 0);
      if (failure.empty() && (value < -1 || value > kLargestStepNumber))
        failure = "the value " + std::to_string(value) + " of " + std::string(key) + " in [" + section +
                  "] is no step number (-1 to " + std::to_string(kLargestStepNumber) + ")";
      return failure.empty() ? value : 0;
    };

    const TIniFile::TKeyValues project = ini.ReadSection("Project");
    // An empty list can also come from a section without keys, so only a section that is really
    // absent counts as damage.
    if (project.empty() && !ini.SectionExists("Project")) failure = "the section [Project] is missing";
    Version = number(project, "Project", "Version", 0);
    Title = text(project, "Title");
    Comment = text(project, "Comment");
    UnitLength = text(project, "UnitLength");
    UnitForce = text(project, "UnitForce");
    UnitTime = text(project, "UnitTime");
    UnitTemperature = text(project, "UnitTemperature");
    UnitMass = text(project, "UnitMass");
    UnitEnergy = text(project, "UnitEnergy");
    UnitPower = text(project, "UnitPower");

    for (const std::string& section : ini.ReadSections()) {
      // The case must match and any text may follow: "Phase12" is read, a bare "Phase" is skipped.
      if (section.size() <= 5 || section.compare(0, 5, "Phase") != 0) continue;
      const TIniFile::TKeyValues values = ini.ReadSection(section);
      TOPIPhase phase;
      phase.ID = number(values, section, "ID", 0);
      phase.PreviousPhase = number(values, section, "PreviousPhase", -1);
      phase.Description = text(values, "Description");
      phase.CalcType = number(values, section, "CalcType", 0);
      phase.LoadInput = number(values, section, "LoadInput", 0);
      phase.PorePressureType = number(values, section, "PorePressureType", 0);
      phase.CalcStatus = number(values, section, "CalcStatus", 0);
      phase.StartStep = stepNumber(values, section, "StartStep");
      phase.EndStep = stepNumber(values, section, "EndStep");
      phase.LogInfo = text(values, "LogInfo");
      Phases.push_back(std::move(phase));
    }
    if (!failure.empty()) {
      *this = TOutputProjectInformation();
      // Set after the reset, which would otherwise clear the message too.
      LoadError = "The project information file \"" + fileName + "\" is damaged: " + failure;
      return false;
    }
    return true;
  } catch (const EFilesError& error) {
    *this = TOutputProjectInformation();
    // Only EFilesError becomes a message; other exceptions pass on to the caller.
    LoadError = error.what();
    return false;
  }
}

}  // namespace vrk::files
