#pragma once
// IProviderProject: what the result providers need of the opened project
// beyond the result store's own IResultProject, so that results/ need not
// reach into the material library: the dimension of the model, the
// values reached in the loaded step, the water and gravity constants, and
// the answers of a cluster's soil material. The object that implements IResultProject for a
// store also implements this interface; ProviderProjectOf finds it.

#include <cstdint>

#include "geometry/point.h"
#include "model/definitions/data_model_enums.h"
#include "model/mesh/cluster.h"
#include "results/tensors/material_properties.h"

namespace vrk::results {

class TResultData;

// Which optional result sets a soil material has.
struct TSoilMaterialGates {
  bool IsMaterialHssmall = false;
  bool IsMaterialASS = false;
  bool IsMaterialConcrete = false;
  bool IsMaterialUBC3DQLM = false;
};

// What the loaded step reached, and the constants of the water pressures;
// in the presentation units.
struct TProviderStepInfo {
  double SumMTime = 0;    // summed calculation time
  double SumMSF = 1;      // summed strength-reduction multiplier
  double SumMWeight = 1;  // summed weight multiplier
  // NaN in X when the step has none.
  geometry::TVrkPointRec PseudoStaticAcceleration{0, 0, 0};
  bool UseTensionCutoff = false;
  double TensionCutoffValue = 0;
  double Gravity = 9.81;  // the gravity acceleration g
  double WWater = 10;     // the unit weight of water
};

// The strength of an interface's soil material.
struct TInterfaceStrength {
  double RInter = 1;  // strength reduction of the interface
  double SinPhi = 0;
  double CRef = 0;
  double CIncr = 0;  // increase of cohesion per unit depth
  double YRef = 0;   // reference level of the cohesion
};

class IProviderProject {
 public:
  virtual ~IProviderProject() = default;
  // Whether the model is three-dimensional.
  virtual bool Is3D() const = 0;
  virtual TProviderStepInfo StepInfo() const = 0;
  // The gates of the cluster's soil material; every gate false without one.
  virtual TSoilMaterialGates MaterialGates(const model::TCluster& cluster) const = 0;
  // The summary of the cluster's soil material for the stress measures; the
  // record of no material without one.
  virtual TMaterialProperties SoilMaterialProperties(const model::TCluster& cluster) const = 0;
  // Whether the 2D model is axisymmetric.
  virtual bool IsAxisymmetric() const = 0;
  // The strength of the soil material with that number; false when there
  // is none.
  virtual bool InterfaceStrength(std::int32_t soilMaterialNumber, TInterfaceStrength& strength) const = 0;
  // The out-of-plane spacing of the structure material with that number for
  // the structure type; false when there is none.
  virtual bool StructureSpacing(model::TStructureType structureType, std::int32_t materialNumber,
                                double& spacing) const = 0;
};

// The provider view of the store's project. Raises runtime::ERuntimeError
// "The project of the result store gives no provider information." when
// the project does not implement IProviderProject.
const IProviderProject& ProviderProjectOf(const TResultData& resultData);

}  // namespace vrk::results
