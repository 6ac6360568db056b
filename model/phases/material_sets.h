#pragma once
// Material data sets keyed by material number, in the flat form of the
// calculation kernel: soil sets with 500 parameter values, the definitions
// of soil models (built-in or from a user-defined library) with the names and
// units of their extra parameters, and beam sets with their stiffness values.
// They are the lightweight look-up by number; the observable material objects
// of the material layer are a separate, richer representation. Lists own
// their sets and answer the first set of a number.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vrk::model {

enum TMatType : std::uint8_t { mtDrained, mtUndrained, mtNonPorous };

struct TBeamMatSet {
  explicit TBeamMatSet(std::int32_t matNo) : No(matNo) {}
  std::string Name;  // at most 255 single-byte characters in the files
  std::int32_t No;
  std::uint8_t Behaviour = 0;
  double EIx = 0, EIz = 0, EAx = 0, EAz = 0, D = 0, W = 0, Nu = 0, Mp = 0, Np = 0, G = 0;
};

// A soil model; its extra parameters fill the slots 31 to 500 of the soil
// sets that use it.
class TSoilModelDef {
 public:
  static constexpr int kFirstExtraSlot = 31;
  static constexpr int kLastSlot = 500;

  TSoilModelDef(std::string modelName, std::string dllName, std::int32_t modelID)
      : DLL(std::move(dllName)), Name(std::move(modelName)), No(modelID) {}

  std::string DLL;   // the file name of the model's library
  std::string Name;  // the model name
  std::int32_t No;   // the model number within its library
  std::int32_t NumParams = 0;

  // Name and unit of parameter slot 31 to 500; another slot raises
  // runtime::EIndexOutOfBounds.
  std::string& ProLayNames(int slot);
  std::string& ProLayUnits(int slot);

 private:
  std::array<std::string, kLastSlot - kFirstExtraSlot + 1> FProLayNames;
  std::array<std::string, kLastSlot - kFirstExtraSlot + 1> FProLayUnits;
};

class TSoilMatSet {
 public:
  static constexpr std::int32_t kDefaultDBaseID = 15262367;
  static constexpr int kProLayCount = 500;
  static constexpr int kPorositySlot = 20;

  // A number outside 0 to 65535 raises runtime::ERangeError.
  explicit TSoilMatSet(std::int32_t num);

  std::int32_t SoilModel() const { return FModel; }
  void SetSoilModel(std::int32_t value) { FModel = value; }
  TMatType MatType() const { return FMatType; }
  void SetMatType(TMatType value) { FMatType = value; }
  // Not owned; null when none was set.
  TSoilModelDef* ModelDef() const { return FSoilModel; }
  void SetModelDef(TSoilModelDef* value) { FSoilModel = value; }
  std::int32_t NStateParam() const { return FNStateParam; }
  void SetNStateParam(std::int32_t value) { FNStateParam = value; }

  // Parameter slot 1 to 500; another slot raises runtime::EIndexOutOfBounds.
  double ProLay(int slot) const;
  void SetProLay(int slot, double value);

  // Soil-model numbers above 20 are user-defined.
  bool IsUserDefinedSoilModel() const { return FModel > 20; }
  // n / (1 - n) with the porosity n of slot 20; 1e100 when |n - 1| <= 1e-10.
  double InitialVoidRatio() const;

  std::string Name;
  std::int32_t dBaseID = kDefaultDBaseID;
  std::string DLL;  // library of a user-defined model
  std::uint16_t No;
  double CosPhi = 0;
  double CotanPhi = 0;

 private:
  std::int32_t FModel = 0;
  TMatType FMatType = mtDrained;
  TSoilModelDef* FSoilModel = nullptr;
  std::int32_t FNStateParam = 0;
  std::array<double, kProLayCount> FProLay{};
};

class TBeamMatSetList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TBeamMatSet* Get(std::int32_t matNum) const;
  // The existing set of that number, else a new one appended.
  TBeamMatSet& Add(std::int32_t matNum);

 private:
  std::vector<std::unique_ptr<TBeamMatSet>> FItems;
};

class TSoilModelDefList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // The first definition of that library name (case-sensitive) and number.
  TSoilModelDef* Get(const std::string& dllName, std::int32_t modelID) const;
  // The existing definition (which keeps its name), else a new one.
  TSoilModelDef& Add(const std::string& modelName, std::int32_t modelID, const std::string& dllName);

 private:
  std::vector<std::unique_ptr<TSoilModelDef>> FItems;
};

class TSoilMatSetList;

// Starts before the first set: MoveNext, then Current.
class TSoilMatSetListEnumerator {
 public:
  explicit TSoilMatSetListEnumerator(const TSoilMatSetList& list) : FList(list) {}
  bool MoveNext();
  TSoilMatSet& Current() const;

 private:
  std::int32_t FIndex = -1;
  const TSoilMatSetList& FList;
};

class TSoilMatSetList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TSoilMatSet* Get(std::int32_t matNum) const;
  TSoilMatSet& Add(std::int32_t matNum);
  // The set at a list position; outside raises runtime::EIndexOutOfBounds.
  TSoilMatSet& GetSoilMatSet(int index) const;
  // The set's Name, or the translated "Unknown" when there is none.
  std::string GetMatDescription(std::int32_t matNum) const;
  TSoilMatSetListEnumerator GetEnumerator() const { return TSoilMatSetListEnumerator(*this); }

 private:
  std::vector<std::unique_ptr<TSoilMatSet>> FItems;
};

}  // namespace vrk::model
