#pragma once
// TSF4Loader: reads the calculation-control file of a phase (the settings
// the kernel calculated with: iteration control, solver, deformation
// options, dynamic sub-steps and the number of steps) into the data model's
// calculation settings and step count. A missing block is no error (its
// values take defaults or stay); a too short "DEFORM_" integer or "DYNAMIC"
// block is recorded as "Wrong size of %s" and the other blocks are still
// read. Run through TBaseloader::Load.

#include <string>

#include "results/loaders/base_loader.h"

namespace vrk::results {

class TSF4Loader : public TBaseloader {
 public:
  TSF4Loader(std::string fileName, TDataModel& dataModel);

 protected:
  void ReadBlocks() override;
};

}  // namespace vrk::results
