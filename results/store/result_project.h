#pragma once
// IResultProject: what the result store needs of the opened project, which
// the data model implements (from its general information, calculation
// information and material list) and hands to the store it creates. Tests
// implement it with small fakes. Every operation only reads and may be
// called from any thread while no project unit changes.

#include <cstdint>

#include "model/definitions/data_model_enums.h"
#include "results/buffers/strain_buffer.h"
#include "runtime/units.h"

namespace vrk::results {

class IResultProject {
 public:
  virtual ~IResultProject() = default;

  // The units the result files are written in, the units values are shown
  // in, and the presentation units before the last change of units.
  virtual const runtime::units::TUnitConverter& StorageUnitConverter() const = 0;
  virtual const runtime::units::TUnitConverter& PresentationUnitConverter() const = 0;
  virtual const runtime::units::TUnitConverter& BackupUnitConverter() const = 0;
  // The unit object of "converter" that serves values of "unitType" (some
  // depend on the dimension of the model).
  virtual const runtime::units::TUnitPrototype& UnitOfType(const runtime::units::TUnitConverter& converter,
                                                           model::TUnitType unitType) const = 0;

  // Mesh counts of the project.
  virtual std::int32_t NrSoilElements() const = 0;
  virtual std::int32_t NrStressPointsPerElement() const = 0;
  virtual std::int32_t NrNodes() const = 0;
  virtual std::int32_t NrNodesPerElement() const = 0;
  // What the strain computation needs (element kind, analysis type).
  virtual TStrainGenInfo StrainGenInfo() const = 0;
  // Whether the step was calculated on the updated mesh.
  virtual bool IsUpdatedMesh() const = 0;
  // The number of soil materials of the project.
  virtual std::int32_t CountSoilMaterials() const = 0;
  // The cross section of the embedded-pile material with that number (the
  // structure's MatSet): area and the two moments of inertia. False when
  // there is no such embedded-pile material.
  virtual bool GetEmbeddedPileSection(std::int32_t materialNumber, double& area, double& izz, double& iyy) const = 0;
};

}  // namespace vrk::results
