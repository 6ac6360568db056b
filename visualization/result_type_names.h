#pragma once
// The names under which the result-type tree offers quantities and kinds of
// structure to the command language ("Utot", "SigmaEffective1", "Plate"),
// and the "RT_" prefix of its node names. The curves also name quantities by
// the clean contour code. Needs the data model's identifier tables, which
// the model unit fills when it is initialised.

#include <string>
#include <string_view>

#include "model/definitions/contour_type.h"
#include "model/definitions/data_model_enums.h"

namespace vrk::visualization {

// The contour type's identifier without "ct" (rigid-body types also without
// "RB"), a leading "2D" or "3D" moved to the end, and a leading
// "LinearStructure" or "PlaneStructure" removed (ignoring case):
// "ctUtot" -> "Utot", "ctRBXRef" -> "XRef", "ct2DNx" -> "Nx2D",
// "ctLinearStructureN" -> "N".
std::string GetCleanContourCode(model::TContourType contourType);
// The structure type's identifier without "fs" and a trailing "2D"; in 2D
// fsDrain is "Drain" (in 3D "LineDrain").
std::string GetCleanStructureCode(model::TStructureType structureType, bool is3D);
// "RT_" + name, unless the name already holds "RT_".
std::string ResultTypeNameWithEnvelope(std::string_view name);
// Every "RT_" (case-sensitive) removed, then trimmed.
std::string ResultTypeNameWithoutEnvelope(std::string_view name);
// Quantities the tree never offers as a value of their own for the
// dimension: the state-parameter type (offered per state parameter), in 3D
// the types that exist only in 2D, in 2D the types hidden from 2D trees.
bool IsIgnoredContourType(model::TContourType contourType, bool is3D);

}  // namespace vrk::visualization
