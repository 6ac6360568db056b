#pragma once
// A 2D data model of 6-node triangles on a regular grid, set up as the mesh
// loaders leave it (nodes, one cluster, elements placed through the soil
// set-up, stress points, counts in the general information), and the block
// file writer the step-file tests, the fuzz target's replay and the
// benchmark use to write step files.
//
// Nodes: (2 nx + 1) x (2 ny + 1), ID = row x (2 nx + 1) + column + 1;
// every square of the grid holds two triangles, so the model has
// 2 nx ny elements of 3 stress points.

#include <map>
#include <string>
#include <vector>

#include "files/binary_file.h"
#include "files/numerical_block.h"
#include "model/mesh/cluster.h"
#include "model/mesh/node.h"
#include "model/mesh/soil_element.h"
#include "model/phases/gen_info.h"
#include "results/datamodel/data_model.h"

namespace vrk::results::testing {

inline void BuildStep2DGrid(TDataModel& model, int nx, int ny, double h = 1.0) {
  model.GenInfo().NrNodesPerElement = 6;
  model.GenInfo().NrStressPointsPerElement = 3;
  const int columns = 2 * nx + 1;
  for (int j = 0; j <= 2 * ny; ++j)
    for (int i = 0; i < columns; ++i) model.Nodes().Add(0.5 * h * i, 0.5 * h * j, 0);
  model::TCluster& cluster = model.SoilSetUp().AddCluster(1);
  auto node = [&](int i, int j) { return &model.Nodes()[j * columns + i]; };
  int id = 0;
  for (int cy = 0; cy < ny; ++cy)
    for (int cx = 0; cx < nx; ++cx) {
      const int i = 2 * cx, j = 2 * cy;
      const model::TNode* const triangles[2][6] = {
          {node(i, j), node(i + 2, j), node(i + 2, j + 2), node(i + 1, j), node(i + 2, j + 1), node(i + 1, j + 1)},
          {node(i, j), node(i + 2, j + 2), node(i, j + 2), node(i + 1, j + 1), node(i + 1, j + 2), node(i, j + 1)}};
      for (const auto& corners : triangles) {
        model::TSoilElem* element = model.SoilSetUp().CreateNewSoilElement(
            model::TSoilElem::TGlobalID::CreateFromOneBasedIndex(++id), &cluster, false, 0, false);
        std::vector<model::TNode*> nodes;
        for (const model::TNode* n : corners) nodes.push_back(const_cast<model::TNode*>(n));
        element->SetNodes(nodes);
        element->CreateStressPoints(model.StressPoints());
        element->SetIsActive(true);
      }
    }
  model.GenInfo().NrNodes = model.Nodes().Count();
  model.GenInfo().NrSoilElements = model.SoilElementList().Count();
  model.SoilSetUp().InitializeSoilElements();
}

// Block contents of one block file: name -> values.
struct TStep2DFileContent {
  std::string Header = "KERNEL 9.5 step file";
  std::map<std::string, std::vector<double>> Doubles;
  std::map<std::string, std::vector<std::int32_t>> Integers;
};

inline void WriteStep2DFile(const std::string& path, const TStep2DFileContent& content) {
  files::TBinaryFile file;
  file.SetHeader(content.Header);
  for (const auto& [name, values] : content.Doubles) {
    auto& block = static_cast<files::TDoubleBlock&>(file.GetOrCreateDataBlock(name, files::btDouble, true));
    if (!values.empty()) block.CopyValuesFromBuffer(values.data(), static_cast<int>(values.size()), -1);
  }
  for (const auto& [name, values] : content.Integers) {
    auto& block = static_cast<files::TIntegerBlock&>(file.GetOrCreateDataBlock(name, files::btInteger, true));
    if (!values.empty()) block.CopyValuesFromBuffer(values.data(), static_cast<int>(values.size()), -1);
  }
  file.SaveAsBinary(path);
}

}  // namespace vrk::results::testing
