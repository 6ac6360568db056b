#pragma once
// TMshLoader: reads the 2D mesh file ".msh" written beside the input file:
// node coordinates, fixities and input nodes, prescribed-displacement
// fixities, soil clusters, the mesh contour, soil elements with their
// stress points and the contraction nodes, then the structures, loads,
// drains and wells, which go to the data model's structure builder. The 2D
// input file must have been read first (TINPLoader): its counts fix the
// sizes demanded here. A mesh file of version 7 (7th header character "7")
// holds only nodes, clusters, soil elements and interfaces.
//
// Every reader does nothing once an error is recorded or when the model is
// backed by the in-house library's mesh; the structure readers, apart from
// the tunnel numbers and the loads, also skip their work when the model
// does not read structures. Messages name blocks "MSH.".

#include <cstdint>
#include <string>

#include "results/loaders/base_mesh_loader.h"

namespace vrk::model {
class TNode;
}

namespace vrk::results {

class TMshLoader : public TBaseMeshLoader {
 public:
  TMshLoader(std::string fileName, TDataModel& dataModel) : TBaseMeshLoader(std::move(fileName), dataModel, "MSH") {}

  // The soil mesh.
  void ReadNodeCoordinates();
  void ReadFixities();
  void ReadPrescribedFixities();
  void ReadClusters();
  void ReadContour();
  void ReadSoilElements();
  void ReadStressPoints();

  // Structures, loads and hydraulic conditions.
  void ReadInterfaces();
  void ReadPlates();
  void ReadTunnelNumbers();
  void ReadGeoTextiles();
  void ReadAnchors();
  void ReadLoads();
  void ReadPrescribedDisplacements();
  void ReadEmbeddedBeams();
  void ReadDrains();
  void ReadWells();
  void ReadBoundaryConditionDrains();
  void ReadBoundaryConditionWells();
  void ReadLineDrains();
  void ReadWellLines();

 protected:
  void ReadBlocks() override;

 private:
  // The guard of every reader of this file; "structure" adds the
  // structure-reading flag.
  bool MayRead(bool structure) const;
  void ReadPointLoads();
  void ReadLineLoads();
  // Calls "build" (node count, chain number from 1, node numbers) once per
  // value of "countsBlock", taking the node numbers in turn from
  // "nodesBlock", when both hold values and the node numbers suffice.
  template <class TBuild>
  void ReadBoundaryConditionChains(const char* countsBlock, const char* nodesBlock, TBuild build);
};

}  // namespace vrk::results
