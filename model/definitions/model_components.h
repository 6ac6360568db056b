#pragma once
// The mapping of selectable model components to structure types, and which
// structure types have results in a project of a given dimension.

#include "model/definitions/data_model_types.h"

namespace vrk::model {

// The structure type a component stands for in a 3D (is3D) or 2D project;
// fsNone for components that stand for no structure.
TStructureType GetStructureTypeOfComponent(bool is3D, TModelComponentType component);

// The structure types of all components in the set.
TStructureTypeSet ComponentsToStructureTypes(bool is3D, TModelComponentSet components);

// The one structure type the components stand for, fsNone for an empty set.
// Components are visited in ascending order: those standing for no structure
// are ignored until the first structural one, after which any component of
// another type (fsNone included) raises EModelError "Structure type
// ambiguous.".
TStructureType GetStructureTypeForComponents(bool is3D, TModelComponentSet components);

// Whether results of the structure type appear in a project of that
// dimension (the result-type tree and the structure contours of a view).
bool IsStructureTypeInResultTree(TStructureType structureType, bool is3D);

}  // namespace vrk::model
