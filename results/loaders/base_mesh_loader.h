#pragma once
// TBaseMeshLoader: the common base of the 2D and 3D mesh-file loaders. It
// adds the reader of the tunnel-contraction nodes (block CONTRAC of type I,
// optional), whose values the step files' contraction block follows.

#include <string>
#include <string_view>

#include "results/loaders/base_loader.h"

namespace vrk::results {

class TBaseMeshLoader : public TBaseloader {
 public:
  using TBaseloader::TBaseloader;

  // Appends every value of CONTRAC above 0, in file order, to the data
  // model's contraction nodes (the list is not cleared). Nothing once an
  // error is recorded, when the model is backed by the in-house library's
  // mesh, or when the block is absent or empty.
  void ReadContractionNodes();
};

}  // namespace vrk::results
