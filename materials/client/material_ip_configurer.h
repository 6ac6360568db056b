#pragma once
// Property configurers: adjustments that the material client applies to the
// intrinsic properties of every newly created material.
//
// TMaterialIPCExcludeSoilModel disables chosen soil-model values of a soil
// material's "SoilModel" enumeration (the enumeration positions are the
// soil-model values of soil_model_names.h). It never enables a value, and
// it changes the current value only when changes are allowed.

#include <memory>

#include "materials/base/material_enums.h"

namespace vrk::materials {

class TVrkMaterial;

class TMaterialIPConfigurer {
 public:
  virtual ~TMaterialIPConfigurer() = default;
  // "hasChangedPropValues" tells whether the configurer changed a value.
  virtual void Configure(TVrkMaterial& material, bool allowChangePropValues, bool& hasChangedPropValues) = 0;
};

class TMaterialIPCExcludeSoilModel : public TMaterialIPConfigurer {
 public:
  // Values outside 0 to 103 are never excluded.
  explicit TMaterialIPCExcludeSoilModel(TSoilModelEnumerationValueSet excludedMatSets)
      : FExcludedMatSets(excludedMatSets) {}

  // Materials that are no soil materials, and soil materials without a
  // "SoilModel" enumeration, are left alone. With changes allowed, a
  // disabled current value moves to the lowest enabled one (unchanged when
  // every value is disabled).
  void Configure(TVrkMaterial& material, bool allowChangePropValues, bool& hasChangedPropValues) override;

  // Leaves only the values 0, 1 and 2 (none, linear elastic, Mohr-Coulomb)
  // for soil in the material-point variant.
  static std::unique_ptr<TMaterialIPCExcludeSoilModel> GetMPMSoilMaterialsConfigurer();

  const TSoilModelEnumerationValueSet& ExcludedMatSets() const { return FExcludedMatSets; }

 private:
  TSoilModelEnumerationValueSet FExcludedMatSets;
};

}  // namespace vrk::materials
