/*
 * Answers the result store's questions from public fields that a test fills directly, with no
 * loader or project file behind them. Each query reads its field at the moment of the call, so a
 * change between two calls shows in the second. The converters are handed out by reference and the
 * counts by value: a unit change reaches a converter reference already held, while a count already
 * fetched stays as it was.
 */
#pragma once
// A fake of the opened project for the result-store tests: real unit
// converters (storage, presentation, backup) whose project units a test
// sets, mesh counts taken from a test mesh, and embedded-pile sections by
// material number.

#include <map>
#include <tuple>

#include "model/definitions/data_model_enums.h"
#include "results/store/result_project.h"
#include "runtime/units.h"

namespace vrk::results::testing {

class TStoreTestProject : public IResultProject {
 public:
  runtime::units::TUnitConverter Storage, Presentation, Backup;
  // Nothing ties these counts to each other or to a mesh, so a test has to keep them consistent
  // itself; left alone, they describe an empty mesh.
  std::int32_t SoilElements = 0, StressPointsPerElement = 0, Nodes = 0, NodesPerElement = 0;
  TStrainGenInfo Strain;
  bool UpdatedMesh = false;
  std::int32_t SoilMaterials = 2;
  std::map<std::int32_t, std::tuple<double, double, double>> PileSections;  // area, Izz, Iyy

  // Sets the project unit of length (force) in all three converters, as
  // loading a project does.
  void SetAllUnits(const char* length, const char* force) {
    // The loop runs over addresses because a list of the converters themselves would hold copies,
    // leaving the members unchanged.
    for (runtime::units::TUnitConverter* c : {&Storage, &Presentation, &Backup}) {
      c->Length().SetProjectUnit(length);
      c->SetForceProjectUnit(force);
    }
  }

  const runtime::units::TUnitConverter& StorageUnitConverter() const override { return Storage; }
  const runtime::units::TUnitConverter& PresentationUnitConverter() const override { return Presentation; }
  const runtime::units::TUnitConverter& BackupUnitConverter() const override { return Backup; }
  const runtime::units::TUnitPrototype& UnitOfType(const runtime::units::TUnitConverter& converter,
                                                   model::TUnitType unitType) const override {
    using namespace runtime::units;
    switch (unitType) {
      case model::utDistance:
      case model::utDeformation: return converter.UnitPrototype(unLength);
      case model::utStress: return converter.UnitPrototype(unPressure);
      // Velocity and flow field map to separate prototypes, so merging the two cases would change
      // the unit of one.
      case model::utVelocity: return converter.UnitPrototype(unSpeedAlwaysPerSecond);
      case model::utFlowField: return converter.UnitPrototype(unSpeed);
      case model::utAcceleration: return converter.UnitPrototype(unGravity);
      case model::utTemperature: return converter.UnitPrototype(unTemperature);
      case model::utTemperaturePerLength: return converter.UnitPrototype(unHeatFlux);
      case model::utForce: return converter.UnitPrototype(unForce);
      case model::utLinearForce: return converter.UnitPrototype(unLinload);
      // An unlisted type gets the dummy unit instead of an error, so a test of such a type needs
      // its own case here.
      default: return converter.UnitPrototype(unDummy);
    }
  }
  std::int32_t NrSoilElements() const override { return SoilElements; }
  std::int32_t NrStressPointsPerElement() const override { return StressPointsPerElement; }
  std::int32_t NrNodes() const override { return Nodes; }
  std::int32_t NrNodesPerElement() const override { return NodesPerElement; }
  TStrainGenInfo StrainGenInfo() const override { return Strain; }
  bool IsUpdatedMesh() const override { return UpdatedMesh; }
  std::int32_t CountSoilMaterials() const override { return SoilMaterials; }
  bool GetEmbeddedPileSection(std::int32_t materialNumber, double& area, double& izz, double& iyy) const override {
    const auto found = PileSections.find(materialNumber);
    // An unknown material leaves the three outputs untouched, so callers must check the result
    // before using them.
    if (found == PileSections.end()) return false;
    // Assigned by position: an entry {0.5, 0.02, 0.03} gives area 0.5, izz 0.02 and iyy 0.03.
    std::tie(area, izz, iyy) = found->second;
    return true;
  }
};

}  // namespace vrk::results::testing
