#pragma once
// TSF4Loader: reads the calculation-control file of a phase (the settings
// the kernel calculated with: iteration control, solver, deformation
// options, dynamic sub-steps and the number of steps) into the data model's
// calculation settings and step count. A missing block is no error (its
// values take defaults or stay); a too short "DEFORM_" integer or "DYNAMIC"
// block is recorded as "Wrong size of %s" and the other blocks are still
// read. Run through TBaseloader::Load.

#include <cstdint>
#include <optional>
#include <string>

#include "model/phases/calculation_settings.h"
#include "results/loaders/base_loader.h"

namespace vrk::results {

// What the file sets, so that a caller can keep it and set it again while
// the file is unchanged: the same as reading the file again.
struct TSNNSettings {
  struct TDeformation {
    bool UseUpdatedWaterPressures = false;
    bool IgnoreUndrainedBehavior = false;
    std::int32_t MaxStepCount = 0;
    bool IgnoreSuction = false;
    bool IgnoreUndrainedActivatedClusters = false;
  };
  std::int32_t NStep = -1;
  std::int32_t MaxNIter = 1000;
  std::int32_t ArcLengthControl = -1;
  std::int32_t MinIter = -1;
  std::int32_t MaxIter = -1;
  // Those a missing block leaves as they are.
  std::optional<model::TSolverType> SolverType;
  std::optional<std::int32_t> MaximumCPUs;
  std::optional<TDeformation> Deformation;
  std::optional<std::int32_t> SubStepCount;
  double TolError = 0.0;
  double RelaxationFactor = 0.0;

  void ApplyTo(TDataModel& dataModel) const;
};

class TSF4Loader : public TBaseloader {
 public:
  TSF4Loader(std::string fileName, TDataModel& dataModel);
  // What the last Load set.
  const TSNNSettings& Settings() const { return FSettings; }

 protected:
  void ReadBlocks() override;

 private:
  TSNNSettings FSettings;
};

}  // namespace vrk::results
