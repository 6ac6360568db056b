#pragma once
// TINPLoader: reads the 2D input file ".inp" of a calculated 2D project:
// the mesh counts, the element family, the analysis type, gravity, water
// weight, acceleration and declination into the general information, and
// the interface clusters, interface virtual thicknesses and fixed-end
// anchor data into the structure builder. It runs before the 2D mesh file,
// whose size rules use the counts set here. Messages name blocks "INP.".

#include <string>

#include "results/loaders/base_loader.h"

namespace vrk::results {

class TINPLoader : public TBaseloader {
 public:
  TINPLoader(std::string fileName, TDataModel& dataModel) : TBaseloader(std::move(fileName), dataModel, "INP") {}

 protected:
  void ReadBlocks() override;

 private:
  void ReadGeneralData();
  void ReadGeneralValues();
  void ReadInterfaceClusters();
  void ReadInterfaceThicknesses();
  void ReadFixedAnchors();
};

}  // namespace vrk::results
