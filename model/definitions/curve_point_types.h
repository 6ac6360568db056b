#pragma once
// The kinds of curve and selection point and the kind of curve point each
// stands for.

#include "model/definitions/data_model_enums.h"

namespace vrk::model {

// nspmpNode and nspmpStructureNode give cptNode; nspmpStressPoint and
// nspmpStructureStressPoint give cptStressPoint; nspmpSoilMaterialPoint gives
// cptMaterialPoint. The other kinds have no curve point: EModelError
// "Unsupported NSPMP type encountered: <ordinal>".
TCurvePointType NSPMPTypeToCurvePointType(TNSPMPType kind);

}  // namespace vrk::model
