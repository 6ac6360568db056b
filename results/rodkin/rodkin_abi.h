#pragma once
// The C interface between this program and the package's in-house results
// library, a shared library ("librodkin.so") that the program loads on first
// use from its own library folder (see rodkin_library.h). Plain C so that the
// library may be built by any compiler; nothing here throws.
//
// Three entry points create the interfaces. Each interface is an object whose
// first member points to a table of functions; the first two functions of
// every table count references (AddRef, Release: the object frees itself when
// the count reaches 0). A created interface starts with one reference, which
// the caller owns.
//
// Every other function returns a status: 0 or positive for success, negative
// for failure; on failure its out-arguments are unspecified. Texts are UTF-8.
// A text answer points into memory owned by the interface and stays valid
// until the interface is released. Indices are zero-based.

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef int32_t TRodkinStatus;

typedef struct TRodkinProject TRodkinProject;
typedef struct TRodkinMesh TRodkinMesh;
typedef struct TRodkinResults TRodkinResults;

typedef struct TRodkinProjectTable {
  uint32_t (*AddRef)(TRodkinProject* self);
  uint32_t (*Release)(TRodkinProject* self);
  // The first and last global step of the phase entry "phaseIndex" of the
  // project information file.
  TRodkinStatus (*GetPhaseFirstStep)(TRodkinProject* self, uint64_t phaseIndex, int64_t* step);
  TRodkinStatus (*GetPhaseLastStep)(TRodkinProject* self, uint64_t phaseIndex, int64_t* step);
  // The index of a global step in the results; negative when it has none.
  TRodkinStatus (*GetStepResultIndex)(TRodkinProject* self, uint64_t globalStep, int64_t* resultIndex);
} TRodkinProjectTable;

struct TRodkinProject {
  const TRodkinProjectTable* Table;
};

typedef struct TRodkinMeshTable {
  uint32_t (*AddRef)(TRodkinMesh* self);
  uint32_t (*Release)(TRodkinMesh* self);
  TRodkinStatus (*GetClusterCount)(TRodkinMesh* self, uint64_t* count);
  TRodkinStatus (*GetElementCount)(TRodkinMesh* self, uint64_t* count);
  TRodkinStatus (*GetNodeCount)(TRodkinMesh* self, uint64_t* count);
  TRodkinStatus (*GetStressPointCount)(TRodkinMesh* self, uint64_t* count);
  TRodkinStatus (*GetMaterialPointCount)(TRodkinMesh* self, uint64_t* count);
  TRodkinStatus (*GetClusterElementCount)(TRodkinMesh* self, uint64_t cluster, uint64_t* count);
  TRodkinStatus (*GetElementNodeCount)(TRodkinMesh* self, uint64_t element, uint64_t* count);
  TRodkinStatus (*GetElementMaterialPointCount)(TRodkinMesh* self, uint64_t element, uint64_t* count);
  TRodkinStatus (*GetClusterMaterialPointCount)(TRodkinMesh* self, uint64_t cluster, uint64_t* count);
  // The global element index of the element at "position" in the cluster.
  TRodkinStatus (*GetClusterElement)(TRodkinMesh* self, uint64_t cluster, uint64_t position, uint64_t* element);
  // The node index of local node "localNode" of the element.
  TRodkinStatus (*GetElementNode)(TRodkinMesh* self, uint64_t element, uint64_t localNode, uint64_t* node);
  TRodkinStatus (*GetNodeCoordinates)(TRodkinMesh* self, uint64_t node, double* x, double* y, double* z);
  TRodkinStatus (*GetStressPointCoordinates)(TRodkinMesh* self, uint64_t element, uint64_t localStressPoint, double* x,
                                             double* y, double* z);
  // The identifier of the k-th material point of the element.
  TRodkinStatus (*GetElementMaterialPointID)(TRodkinMesh* self, uint64_t element, uint64_t k, uint64_t* id);
  // The index of the cluster of that name, negative when none.
  TRodkinStatus (*GetClusterIndex)(TRodkinMesh* self, const char* clusterName, int32_t* index);
} TRodkinMeshTable;

struct TRodkinMesh {
  const TRodkinMeshTable* Table;
};

typedef struct TRodkinResultsTable {
  uint32_t (*AddRef)(TRodkinResults* self);
  uint32_t (*Release)(TRodkinResults* self);
  TRodkinStatus (*GetResultCount)(TRodkinResults* self, uint64_t* count);
  TRodkinStatus (*GetResultName)(TRodkinResults* self, uint64_t result, const char** name);
  // The number of components of a result (1, 3 or 6).
  TRodkinStatus (*GetResultDataSize)(TRodkinResults* self, uint64_t result, uint32_t* size);
  // "Node", "StressPoint" or "MaterialPoint".
  TRodkinStatus (*GetResultLocation)(TRodkinResults* self, uint64_t result, const char** location);
  // "FullyContinuous", "PartiallyContinuous" or "Discontinuous".
  TRodkinStatus (*GetNodeResultContinuity)(TRodkinResults* self, uint64_t result, const char** continuity);
  // Element -1: "node" is the node's ID minus one; otherwise the local node.
  TRodkinStatus (*GetNodeScalar)(TRodkinResults* self, uint64_t result, int64_t element, int64_t node, double* value);
  TRodkinStatus (*GetNodeVector)(TRodkinResults* self, uint64_t result, int64_t element, int64_t node,
                                 double values[3]);
  TRodkinStatus (*GetNodeTensor)(TRodkinResults* self, uint64_t result, int64_t element, int64_t node,
                                 double values[6]);
  TRodkinStatus (*GetStressPointScalar)(TRodkinResults* self, uint64_t result, int64_t element, int64_t stressPoint,
                                        double* value);
  TRodkinStatus (*GetStressPointVector)(TRodkinResults* self, uint64_t result, int64_t element, int64_t stressPoint,
                                        double values[3]);
  TRodkinStatus (*GetStressPointTensor)(TRodkinResults* self, uint64_t result, int64_t element, int64_t stressPoint,
                                        double values[6]);
  TRodkinStatus (*GetMaterialPointScalar)(TRodkinResults* self, uint64_t result, uint64_t materialPoint, double* value);
  TRodkinStatus (*GetMaterialPointVector)(TRodkinResults* self, uint64_t result, uint64_t materialPoint,
                                          double values[3]);
  TRodkinStatus (*GetMaterialPointTensor)(TRodkinResults* self, uint64_t result, uint64_t materialPoint,
                                          double values[6]);
  TRodkinStatus (*GetMaterialPointCoordinates)(TRodkinResults* self, uint64_t materialPoint, double* x, double* y,
                                               double* z);
  // 1 for an active element.
  TRodkinStatus (*GetElementStatus)(TRodkinResults* self, uint64_t element, int64_t* status);
  // The material identification of a cluster; empty for none.
  TRodkinStatus (*GetClusterMaterial)(TRodkinResults* self, uint64_t cluster, const char** materialID);
  // FacPre, ForceX, ForceY, ForceZ, MTime, MDynTime, MSf, MStage, PPMax,
  // SumMTime, SumMDynTime, SumMSf, SumMStage, RelStiff.
  TRodkinStatus (*GetCalculationInfo)(TRodkinResults* self, uint64_t globalStep, double values[14]);
} TRodkinResultsTable;

struct TRodkinResults {
  const TRodkinResultsTable* Table;
};

// The entry points, by these names. "is3D": 1 for a 3D project, 0 for 2D.
typedef TRodkinStatus (*TCreateProjectEntry)(const char* fileName, int32_t is3D, TRodkinProject** project);
typedef TRodkinStatus (*TCreateMeshEntry)(const char* fileName, const char* phaseName, int32_t is3D,
                                          TRodkinMesh** mesh);
typedef TRodkinStatus (*TCreateResultsEntry)(const char* fileName, const char* phaseName, uint64_t resultIndex,
                                             int32_t is3D, TRodkinResults** results);

#ifdef __cplusplus
}
#endif
