#pragma once
// Three small value holders of the data model:
// - TBoundaryConditions: the node numbers that carry each kind of boundary
//   condition of the loaded step, drawn as markers in the model views;
// - TClusterBorder3D: the edges that outline the soil clusters of a 3D
//   model, as hard and soft line pieces (node-number pairs without
//   duplicates);
// - TMaterialPoint and TMaterialPointWithCoordinateRec: the identity of a
//   material point, alone and with a position.

#include <cstdint>
#include <string>
#include <unordered_set>

#include "geometry/point.h"
#include "objectmodel/id_list.h"
#include "runtime/double_list.h"

namespace vrk::model {

// Every list is owned, created empty with the object. The loaders fill the
// viscous, flow, consolidation, closed, seepage and head lists; the
// infiltration and flux lists and the value lists are kept for completeness.
class TBoundaryConditions {
 public:
  objectmodel::TVrkIntegerList& ViscousNodes() { return FViscousNodes; }
  objectmodel::TVrkIntegerList& FlowNodes() { return FFlowNodes; }
  objectmodel::TVrkIntegerList& ConsolidationNodes() { return FConsolidationNodes; }
  objectmodel::TVrkIntegerList& ClosedNodes() { return FClosedNodes; }
  objectmodel::TVrkIntegerList& SeepageNodes() { return FSeepageNodes; }
  objectmodel::TVrkIntegerList& InfiltrationNodes() { return FInfiltrationNodes; }
  runtime::TDoubleListCom& InfiltrationValues() { return FInfiltrationValues; }
  objectmodel::TVrkIntegerList& FluxNodes() { return FFluxNodes; }
  runtime::TDoubleListCom& FluxValues() { return FFluxValues; }
  objectmodel::TVrkIntegerList& HeadNodes() { return FHeadNodes; }
  runtime::TDoubleListCom& HeadValues() { return FHeadValues; }

 private:
  objectmodel::TVrkIntegerList FViscousNodes;
  objectmodel::TVrkIntegerList FFlowNodes;
  objectmodel::TVrkIntegerList FConsolidationNodes;
  objectmodel::TVrkIntegerList FClosedNodes;
  objectmodel::TVrkIntegerList FSeepageNodes;
  objectmodel::TVrkIntegerList FInfiltrationNodes;
  runtime::TDoubleListCom FInfiltrationValues;
  objectmodel::TVrkIntegerList FFluxNodes;
  runtime::TDoubleListCom FFluxValues;
  objectmodel::TVrkIntegerList FHeadNodes;
  runtime::TDoubleListCom FHeadValues;
};

// An edge between two border faces that meet at a sharp angle. P1 <= P2.
struct THardLinePiece {
  std::int32_t P1 = 0;
  std::int32_t P2 = 0;
  static THardLinePiece Create(std::int32_t p1, std::int32_t p2);
  bool operator==(const THardLinePiece&) const = default;
};

// An edge between two border faces at a mild angle, with the normals of the
// two faces; each normal stays paired with the end point it was given with.
// Identity is (P1, P2) only.
struct TSoftLinePiece {
  std::int32_t P1 = 0;
  std::int32_t P2 = 0;
  geometry::TVrkPointRec Normal1;
  geometry::TVrkPointRec Normal2;
  // Orders the ends; the normals are swapped together with them.
  static TSoftLinePiece Create(std::int32_t p1, std::int32_t p2, const geometry::TVrkPointRec& normal1,
                               const geometry::TVrkPointRec& normal2);
};

struct THardLinePieceHash {
  std::size_t operator()(const THardLinePiece& piece) const;
};
// lookup3 (hashlittle) over the 8 bytes of P1 and P2 with initial value 0.
struct TSoftLinePieceHash {
  std::size_t operator()(const TSoftLinePiece& piece) const;
};
struct TSoftLinePieceEqual {
  bool operator()(const TSoftLinePiece& a, const TSoftLinePiece& b) const { return a.P1 == b.P1 && a.P2 == b.P2; }
};

using THardLinePieceSet = std::unordered_set<THardLinePiece, THardLinePieceHash>;
using TSoftLinePieceSet = std::unordered_set<TSoftLinePiece, TSoftLinePieceHash, TSoftLinePieceEqual>;

// Adding a piece already present (same ends after ordering) keeps the stored
// one: a second soft piece for an edge does not replace its normals. The two
// sets are independent. Enumeration order is the sets' own.
class TClusterBorder3D {
 public:
  void AddHardLine(std::int32_t p1, std::int32_t p2);
  void AddSoftLine(std::int32_t p1, std::int32_t p2, const geometry::TVrkPointRec& normal1,
                   const geometry::TVrkPointRec& normal2);
  void Clear();
  const THardLinePieceSet& HardLines() const { return FHardLines; }
  const TSoftLinePieceSet& SoftLines() const { return FSoftLines; }

 private:
  THardLinePieceSet FHardLines;
  TSoftLinePieceSet FSoftLines;
};

struct TMaterialPoint {
  std::uint64_t ID = 0;

  void Initialize(std::uint64_t id) { ID = id; }
  bool operator==(const TMaterialPoint& other) const { return ID == other.ID; }
  // The translated "Material point", a blank and the ID: "Material point 1207".
  std::string ToString() const;
};

struct TMaterialPointWithCoordinateRec {
  TMaterialPoint MaterialPoint;
  geometry::TVrkPointRec Coord;

  void Initialize(std::uint64_t id, double x, double y, double z);
  void Initialize(const TMaterialPoint& materialPoint, double x, double y, double z) {
    Initialize(materialPoint.ID, x, y, z);
  }
};

}  // namespace vrk::model
