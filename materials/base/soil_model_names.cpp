#include "materials/base/soil_model_names.h"

#include "materials/base/material_queries.h"

namespace vrk::materials {
namespace {

constexpr const char* kSoilModelNames[] = {
    "",
    "Linear elastic",
    "Mohr-Coulomb",
    "Hardening soil",
    "HS small",
    "Soft soil",
    "Soft soil creep",
    "Jointed rock",
    "Modified Cam-Clay",
    "NGI-ADP",
    "Hoek-Brown",
    "Sekiguchi-Ohta (Inviscid)",
    "Sekiguchi-Ohta (Viscid)",
    "Concrete",
    "UBC3D-QLM",
    "UDCAM-S",
};

constexpr std::array<TSoilModelEnumerationValue, 16> kSoilModelVisualOrder = {0, 1, 2, 3,  4,  14, 5,  6,
                                                                              7, 8, 9, 15, 10, 11, 12, 13};

// Indexed by the kernel's number.
constexpr std::array<TSoilModelEnumerationValue, kSoilModelTypeCount> kKernelToSoilModelValue = {
    0, 1, 2, 0,   5,   8,   3,   0,   6,   0,   0,   0,   9,   0,  0,  10, 0,  0,
    7, 4, 0, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 11, 12, 13, 14, 15};

}  // namespace

std::string SoilModelName(TSoilModelEnumerationValue value) {
  if (value < std::size(kSoilModelNames)) return kSoilModelNames[value];
  if (value == kUserDefinedSoilModel) return "User-defined";
  return "Unused " + std::to_string(value);
}

const std::array<TSoilModelEnumerationValue, 16>& SoilModelVisualOrder() { return kSoilModelVisualOrder; }

std::vector<std::string> SoilModelVisualOrderNames(const std::vector<std::string>& enumerationStrings) {
  std::vector<std::string> names = enumerationStrings;
  for (std::size_t i = 0; i < kSoilModelVisualOrder.size() && i < names.size(); ++i)
    names[i] = SoilModelName(kSoilModelVisualOrder[i]);
  return names;
}

std::vector<std::string> SoilModelEnumerationStrings() {
  std::vector<std::string> names;
  for (int value = 0; value <= kUserDefinedSoilModel; ++value)
    names.push_back(SoilModelName(static_cast<TSoilModelEnumerationValue>(value)));
  return names;
}

TSoilModelEnumerationValue KernelSoilModelToSoilModelValue(TSoilModelType soilModelType) {
  const auto index = static_cast<std::size_t>(soilModelType);
  return index < kKernelToSoilModelValue.size() ? kKernelToSoilModelValue[index] : 0;
}

model::TSoilModelType GetSoilModelType(const TVrkMaterial* material) {
  if (material == nullptr) return model::smNone;
  const int value = GetMaterialSoilModel(*material);
  switch (value) {
    case 0: return model::smNone;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: return static_cast<model::TSoilModelType>(value);
    case 9:
    case 15: return model::smAnisotropicShearStrength;
    case 10: return model::smHoekBrown;
    case 11: return model::smSekiguchiOhta;
    case 12: return model::smSekiguchiOhtaEVP;
    case 13: return model::smConcrete;
    case 14: return model::smUBC3DQLM;
    case kUserDefinedSoilModel: return model::smUserDefined;
    default: throw EMaterialError("Unknown Material Type");
  }
}

}  // namespace vrk::materials
