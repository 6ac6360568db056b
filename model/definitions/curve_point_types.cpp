#include "model/definitions/curve_point_types.h"

#include <string>

#include "model/model_errors.h"
#include "runtime/translation.h"

namespace vrk::model {

TCurvePointType NSPMPTypeToCurvePointType(TNSPMPType kind) {
  switch (kind) {
    case nspmpNode:
    case nspmpStructureNode: return cptNode;
    case nspmpStressPoint:
    case nspmpStructureStressPoint: return cptStressPoint;
    case nspmpSoilMaterialPoint: return cptMaterialPoint;
    default: break;
  }
  std::string message = runtime::TranslateUiText("Unsupported NSPMP type encountered: %d");
  const std::string number = std::to_string(static_cast<int>(kind));
  if (const auto at = message.find("%d"); at != std::string::npos)
    message.replace(at, 2, number);
  else
    message += " " + number;
  throw EModelError(message);
}

}  // namespace vrk::model
