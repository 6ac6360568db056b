#pragma once
// The texts of structural-forces views: views of the forces and moments of
// structures modelled with volume elements (volume piles in 3D, plates of
// soil elements in 2D), integrated along centre lines. A view shows one
// force quantity; its title, unit and description name that quantity.

#include <string>

#include "model/definitions/contour_type.h"
#include "reports/report_manager.h"
#include "results/datamodel/data_model.h"

namespace vrk::visualization {

inline constexpr const char* kStructuralForces3DKindText = "Structural forces in volume piles";
inline constexpr const char* kStructuralForces2DKindText = "Structural forces in volume plates";

// What the view shows forces of.
std::string StructuralForcesKindText(bool is3D);
// The description of the first image report whose main quantity is
// "contourType" (the connectivity plot when there is none), a blank and
// the quantity's caption.
std::string StructuralForcesContourTitle(const reports::TOutputReportInfoManager& catalogue,
                                         model::TContourType contourType);
// The shear forces Q23 and Q13 of plate quantities and the 2D normal force
// are point forces along a centre line, not forces per length.
bool IsStructuralForcesPointForce(model::TContourType contourType);
// The unit of the quantity: the point-force unit for those above, else
// the data model's unit of the quantity.
std::string StructuralForcesUnitText(model::TContourType contourType, const results::TDataModel& dataModel);
// "<call type>, <kind>[, <phase and step>], <contour title>".
std::string StructuralForcesDescription(const std::string& callTypeName, const std::string& kindText,
                                        const std::string& phaseStepDescription, const std::string& contourTitle);

}  // namespace vrk::visualization
