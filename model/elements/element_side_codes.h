#pragma once
// The side code that identifies a drawn or picked structural element by its
// structure type, and the codes of the items that are no element side.
// Element-side identities keep one of these codes (a TModelComponentType
// value); soil element sides use their element's side types 9 to 12.

#include "model/definitions/data_model_enums.h"

namespace vrk::model {

// A generic link to any other object; the value has no identifier of its
// own.
inline constexpr auto kGenericLinkSide = static_cast<TModelComponentType>(38);

// The side code of a structural element of that type: beams 17, plates and
// floors 19, ..., embedded pile rows 37; types without a drawn element of
// their own (soil, walls, loads, water loads, prescribed displacements, heat
// pipes, rigid bodies) give 0. A value outside the enumeration gives 0.
TModelComponentType StructureTypeSideCode(TStructureType structureType);

}  // namespace vrk::model
