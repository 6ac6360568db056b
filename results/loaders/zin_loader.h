#pragma once
// TZinLoader reads the 3D input file ".zin": the global counts and constants
// of the calculated 3D model (elements, nodes, nodes and stress points per
// element, side nodes, water weight, gravity) into the data model's general
// information, and the interface virtual thicknesses into the structure
// builder. It runs before the 3D mesh file, whose size rules use its counts.
//
// Problems become message lines of the loader (see TBaseloader); nothing of
// the general data is written unless its three required blocks are sound.

#include <string>
#include <utility>

#include "results/loaders/base_loader.h"

namespace vrk::results {

class TZinLoader : public TBaseloader {
 public:
  TZinLoader(std::string fileName, TDataModel& dataModel) : TBaseloader(std::move(fileName), dataModel, "ZIN") {}

 protected:
  void ReadBlocks() override;

 private:
  void ReadGeneralData();
  void ReadInterfaceThicknesses();
};

}  // namespace vrk::results
