#pragma once
// The few material services the mesh entities use. Materials live in a
// library above this one: the model holds them as forward-declared pointers
// and reaches them through IClusterMaterials, which the material layer
// implements for a project's material list and hands to the clusters.

#include <cstdint>
#include <memory>

// Declared by the material layer.
namespace vrk::materials {
class TVrkMaterial;
// The summary of a soil material's flags and soil parameters.
struct TMaterialProperties;
}  // namespace vrk::materials

namespace vrk::model {

using materials::TMaterialProperties;
using materials::TVrkMaterial;

class IClusterMaterials {
 public:
  virtual ~IClusterMaterials() = default;
  // The number-th (one-based) soil material of the list in list order, or
  // null when the number is below 1 or above the number of soil materials.
  virtual TVrkMaterial* GetSoilMaterialByNumber(std::int32_t number) const = 0;
  // The material's display colour (red in the low byte).
  virtual std::int32_t GetColor(const TVrkMaterial& material) const = 0;
  // The material summary read from a material; null "material" gives the
  // defaults.
  virtual std::shared_ptr<const TMaterialProperties> ReadSettings(const TVrkMaterial* material) const = 0;
};

}  // namespace vrk::model
