#pragma once
// The project information file of a calculated project (".opi", and the
// project file itself holds the same sections): the project's version,
// title, comment and units in "[Project]", and one "[Phase<n>]" section per
// phase in file order.

#include <cstdint>
#include <string>
#include <vector>

namespace vrk::files {

// The largest step number a phase may name. Every step from a phase's
// first to its last is listed and may be opened, so the numbers are bounded
// by the step files' names (six digits at most); -1 is the number of no
// step.
inline constexpr int kLargestStepNumber = 999999;

struct TOPIPhase {
  int ID = 0;
  int PreviousPhase = -1;
  std::string Description;
  int CalcType = 0;
  int LoadInput = 0;
  int PorePressureType = 0;
  int CalcStatus = 0;
  int StartStep = 0;
  int EndStep = 0;
  // The kernel's log information, as the file holds it.
  std::string LogInfo;
};

class TOutputProjectInformation {
 public:
  // Reads the file. False when it does not exist or does not read (a
  // number that is no whole number, a step number outside -1 to
  // kLargestStepNumber); then LoadError names the file and what is wrong,
  // and the values read before stay cleared.
  bool Load(const std::string& fileName);

  int Version = 0;
  std::string Title;
  std::string Comment;
  std::string UnitLength;
  std::string UnitForce;
  std::string UnitTime;
  std::string UnitTemperature;
  std::string UnitMass;
  std::string UnitEnergy;
  std::string UnitPower;
  std::vector<TOPIPhase> Phases;
  std::string LoadError;
};

// What the input program tells the viewer about itself.
struct TIOCommunicationData {
  // A project kind (TProjectType) by ordinal.
  int FInputProductType = 0;
  int FInputCompatibilityVersion = 0;
};

}  // namespace vrk::files
