#pragma once
// IProviderProject: what the result providers need of the opened project
// beyond the result store's own IResultProject, so that results/ need not
// reach into the material library: the dimension of the model, the
// calculation time reached in the step, and the model-family answers of a
// cluster's soil material. The object that implements IResultProject for a
// store also implements this interface; ProviderProjectOf finds it.

#include "model/mesh/cluster.h"

namespace vrk::results {

class TResultData;

// Which optional result sets a soil material has.
struct TSoilMaterialGates {
  bool IsMaterialHssmall = false;
  bool IsMaterialASS = false;
  bool IsMaterialConcrete = false;
  bool IsMaterialUBC3DQLM = false;
};

class IProviderProject {
 public:
  virtual ~IProviderProject() = default;
  // Whether the model is three-dimensional.
  virtual bool Is3D() const = 0;
  // The summed calculation time reached at the end of the loaded step.
  virtual double ReachedSumMTime() const = 0;
  // The gates of the cluster's soil material; every gate false without one.
  virtual TSoilMaterialGates MaterialGates(const model::TCluster& cluster) const = 0;
};

// The provider view of the store's project. Raises runtime::ERuntimeError
// "The project of the result store gives no provider information." when
// the project does not implement IProviderProject.
const IProviderProject& ProviderProjectOf(const TResultData& resultData);

}  // namespace vrk::results
