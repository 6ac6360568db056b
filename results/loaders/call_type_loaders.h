#pragma once
// The data loaders of each kind of call (TDataLoader::GetDataLoader picks
// one): each fixes the order in which the calculation-control file, the
// input, the mesh, the materials and the step results are read, which
// data-model steps run between them, what a change of step or phase
// reloads and whether every step's settings can be read for the table of
// phase results. Contracts as TDataLoader.

#include <string>

#include "results/loaders/data_loader.h"

namespace vrk::results {

// Call types 1 and 2 in 2D.
class TDataLoader2DGeneratedMesh : public TDataLoader2D {
 public:
  using TDataLoader2D::TDataLoader2D;
  bool Load(int step, int phase) override;
};

// Call types 3 and 4 in 2D. A soil cluster without material is reported
// but Load still answers true.
class TDataLoader2DCalculationPreview : public TDataLoader2D {
 public:
  using TDataLoader2D::TDataLoader2D;
  bool Load(int step, int phase) override;
  bool Reload(int step, int phase) override;
};

// Call types 5, 6, 10 and 11 in 2D.
class TDataLoader2DCalculationResults : public TDataLoader2D {
 public:
  using TDataLoader2D::TDataLoader2D;
  bool Load(int step, int phase) override;
  bool Reload(int step, int phase) override;
  bool LoadPhaseResults(files::TPhaseResults& phaseResults) override;
};

// Call type 1 in 3D.
class TDataLoader3DGeneratedMesh : public TDataLoader3D {
 public:
  using TDataLoader3D::TDataLoader3D;
  bool Load(int step, int phase) override;
};

// Call type 2 in 3D: the same sequence as the generated mesh.
class TDataLoader3DMeshPointSelection : public TDataLoader3DGeneratedMesh {
 public:
  using TDataLoader3DGeneratedMesh::TDataLoader3DGeneratedMesh;
};

// Call types 3 and 4 in 3D. A soil cluster without material fails Load.
class TDataLoader3DPreview : public TDataLoader3D {
 public:
  using TDataLoader3D::TDataLoader3D;
  bool Load(int step, int phase) override;
  bool Reload(int step, int phase) override;
};

// Call types 5, 10 and 11 in 3D.
class TDataLoader3DCalculationResults : public TDataLoader3D {
 public:
  using TDataLoader3D::TDataLoader3D;
  bool Load(int step, int phase) override;
  bool Reload(int step, int phase) override;
  bool LoadPhaseResults(files::TPhaseResults& phaseResults) override;
};

// Call type 6 in 3D (the curve computations' private model).
class TDataLoader3DCurveResults : public TDataLoader3D {
 public:
  using TDataLoader3D::TDataLoader3D;
  bool Load(int step, int phase) override;
  bool Reload(int step, int phase) override;
  const std::string& RodkinMeshAndResultsFileName() const { return FRodkinMeshAndResultsFileName; }

 private:
  void ApplyRodkinResults();
  std::string FRodkinMeshAndResultsFileName;
};

// Call type 9 in 3D: input, mesh and materials; every structure on; no
// result file.
class TDataLoader3DGenerateLine : public TDataLoader3D {
 public:
  using TDataLoader3D::TDataLoader3D;
  bool Load(int step, int phase) override;
};

}  // namespace vrk::results
